// The banners, the about pages and the mail buttons of the main window, in the real program on
// the sample city.
#include "tests/app/program_test_support.h"

#include "app/card_window.h"
#include "app/web_links.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_link.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "directory/img_cache.h"
#include "directory/integer_list.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "imaging/gif_picture.h"
#include "platform/forms/application.h"
#include "platform/forms/colors.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/message_box.h"
#include "platform/forms/std_image.h"
#include "platform/forms/timer.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/program_paths.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/shell.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"
#include "platform/web/html_text.h"
#include "platform/web/web_browser.h"
#include "utilctl/gif_animator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
// The picture kind under which the image cache counts and numbers the bottom banners. Banner
// numbers within the kind start at 0.
constexpr Integer kBottomBannerPictures = 7;

// Which bottom banner control shows, and the organisation it advertises.
struct BottomBannerView
{
    // Tells which of the two stacked controls is meant: true for bnrBottomAny, false for
    // bnrBottom.
    bool Animated = false;
    Integer Code = 0;
    // Lets whole sequences of views be compared in one EXPECT_EQ.
    bool operator==(const BottomBannerView&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BottomBannerView. A failed comparison then prints, say, "animated 123" instead of raw bytes.
void PrintTo(const BottomBannerView& view, std::ostream* out)
{
    *out << (view.Animated ? "animated " : "still ") << view.Code;
}

// Reads the view from the running main window: the visible control decides Animated and its Tag
// gives the code, which ExpectedBottomBanner takes from the picture index instead. A failed
// visibility check does not stop the function: with both controls showing the animated one is
// returned, with neither the still one.
BottomBannerView ReadBottomBanner()
{
    auto* animated = dynamic_cast<TRxGIFAnimator*>(fmMain()->FindComponent("bnrBottomAny"));
    auto* still = dynamic_cast<TImage*>(fmMain()->FindComponent("bnrBottom"));
    // This also has to hold while the panel around the banners is hidden, because one test reads
    // the banner then. It therefore relies on GetVisible telling a control's own flag and not
    // whether its parent shows.
    EXPECT_NE(animated->GetVisible(), still->GetVisible()) << "exactly one bottom banner control shows";
    if (animated->GetVisible())
        return {true, animated->Tag()};
    return {false, still->Tag()};
}

// The bottom banner record n of the region: a GIF picture shows animated.
BottomBannerView ExpectedBottomBanner(Integer n)
{
    TPayedRecord record;
    ImgCache()->GetIndexRecordByNumber(n, kBottomBannerPictures, record);
    // The cast gives null for a picture of another class and also for no picture at all, so both
    // count as still.
    const bool gif = dynamic_cast<TGIFImage*>(ImgCache()->GetImageByNumber(n, kBottomBannerPictures)) != nullptr;
    return {gif, record.Code()};
}

// Clicks a banner control where the user sees it.
void ClickBanner(const char* name)
{
    // The assertion leaves only this helper, so a caller goes on after a missing control.
    auto* banner = dynamic_cast<TControl*>(fmMain()->FindComponent(name));
    ASSERT_NE(banner, nullptr) << name;
    // Left and Top are measured in the parent's client area, which is why the centre is converted
    // to screen coordinates through the parent's window handle. A control at (10, 20) sized 100 by
    // 60 is clicked at (60, 50) of its parent.
    const TPoint inside{banner->GetLeft() + banner->GetWidth() / 2, banner->GetTop() + banner->GetHeight() / 2};
    test_driver::Click(test_driver::ScreenPointOf(banner->GetParent()->GetHandle(), inside));
}

bool PanelShown(const char* name) { return dynamic_cast<TControl*>(fmMain()->FindComponent(name))->GetVisible(); }

// Gives only the file name of the page in the browser, so the result is the same whether the
// program runs from its own folder or from a copy.
AnsiString AboutPageShown()
{
    auto* browser = dynamic_cast<TWebBrowser*>(fmMain()->FindComponent("wbAbout"));
    return ExtractFileName(LocalPathOfAddress(browser->GetLocationURL()));
}

// Writes a screenshot of the screen under /tmp/shots/w-card/.
void ShootScreen(const std::string& name)
{
    // Pending paints are worked off first, so the picture holds the finished screen. Callers also
    // rely on this: ThePanelsTakeTheColourOfEachScheme reads a pixel right after the shot.
    test_driver::PumpUntilIdle();
    std::filesystem::create_directories("/tmp/shots/w-card");
    EXPECT_TRUE(test_driver::Screenshot("/tmp/shots/w-card/" + name));
}

// A pixel near the top left corner of a bar item's drawn link, as the user sees it.
COLORREF ItemPixel(const char* itemName)
{
    // An item can have several links, and some may have no bar, a bar without a window, a hidden
    // bar or an empty rectangle. The first link that passes all these checks is read, 4 pixels in
    // from its corner: a link whose rectangle starts at (100, 20) is read at (104, 24) of its bar.
    // With no such link the test is marked failed and 0 is returned.
    auto* item = dynamic_cast<TdxBarItem*>(fmMain()->FindComponent(itemName));
    for (Integer i = 0; i < item->GetLinkCount(); ++i) {
        TdxBarItemLink* link = item->GetLink(i);
        TCustomdxBarControl* bar = link != nullptr ? link->GetBarControl() : nullptr;
        if (bar == nullptr || !bar->HandleAllocated() || !bar->GetVisible() || link->GetItemRect().Width() <= 0)
            continue;
        const TRect rect = link->GetItemRect();
        return test_driver::ReadPixel(test_driver::ScreenPointOf(bar->GetHandle(), {rect.Left + 4, rect.Top + 4}));
    }
    ADD_FAILURE() << itemName << " is not drawn";
    return 0;
}

// Adds to the program fixture a private copy of the program folder and the removal of the shell
// recorder after each test.
class BannersTest : public ProgramTest
{
protected:
    void TearDown() override
    {
        // The recorder set by the mail button test holds a reference to a local vector of that
        // test's body. It must not stay installed once the test has ended, or a later shell call
        // would write to a dead object.
        SetShellExecuteRecorder(nullptr);
        ProgramTest::TearDown();
    }

    // A copy of the sample program whose files a test may change.
    std::string CopyProgram()
    {
        namespace fs = std::filesystem;
        // The trailing slash matters, since callers append relative paths such as
        // "base/78/logo.dat" directly.
        const std::string copy = TempRoot + "program/";
        fs::create_directories(copy);
        // With only the recursive option the copy throws when a file already exists at the target,
        // so the method can be called once for each TempRoot.
        fs::copy(ProgramRoot, copy, fs::copy_options::recursive);
        // Call CopyProgram before Run, so that the program starts with the copy as its folder.
        SetProgramFolderForTests(copy);
        return copy;
    }

    // The first step of each script here. The banner controls, the image cache and the
    // organisation list are looked at only in the steps after it.
    static std::function<void()> PickCity() { return PickRegion("nbiNorvel"); }
};
} // namespace

// The sample city has a still and an animated bottom banner: the rotation goes on past the
// animated one (which hides the still control) and wraps to the first.
TEST_F(BannersTest, BottomBannersAlternateEveryTenSecondsAnimatedOneIncluded)
{
    // Filled inside the steps, while the region is loaded, and compared after the program has
    // ended.
    std::vector<BottomBannerView> seen, expected;
    bool rotating = false;
    const auto look = [&] { seen.push_back(ReadBottomBanner()); };
    // One wait crosses one rotation tick. Counted from the first look, the 9 s advance and three
    // waits put the looks at 0, 19, 29 and 39 s, with the ticks at 10, 20 and 30 s falling between
    // them.
    const auto wait = [] {
        test_driver::AdvanceClock(10000);
        test_driver::PumpUntilIdle();
    };
    EXPECT_EQ(Run({PickCity(),
                   [&] {
                       // The expected sequence below is written out for two banners, so any other
                       // number would make it meaningless.
                       ASSERT_EQ(ImgCache()->CountOfKind(kBottomBannerPictures), 2);
                       // Banner 0 at the start, then 1, then 0 again after the wrap, then 1.
                       expected = {ExpectedBottomBanner(0), ExpectedBottomBanner(1), ExpectedBottomBanner(0),
                                   ExpectedBottomBanner(1)};
                       rotating = dynamic_cast<TTimer*>(fmMain()->FindComponent("tmBannerRotator"))->GetEnabled();
                       look();
                       // One second short of the period: the banner must still be the first one.
                       test_driver::AdvanceClock(9000);
                       test_driver::PumpUntilIdle();
                       EXPECT_EQ(ReadBottomBanner(), seen.front()) << "changed before 10 s";
                   },
                   [&] {
                       wait(), look();
                       ShootScreen("bottom_banner_second.png");
                   },
                   [&] { wait(), look(); }, [&] { wait(), look(); }, CloseMainWindow()}),
              0);
    EXPECT_TRUE(rotating);
    // A failed assertion inside a step leaves only that step's lambda, so expected can still be
    // empty here. This check stops the test before the elements are indexed.
    ASSERT_EQ(expected.size(), 4u);
    // If both were of one sort, the rotation would never switch between the two controls and the
    // test would miss that case.
    EXPECT_NE(expected[0].Animated, expected[1].Animated) << "the sample should hold one still and one animated banner";
    EXPECT_EQ(seen, expected);
}

// Pictures that cannot be read never stop the region: it loads without them, the user hears of
// it in one box, and the rotation goes on with the banners it can show.
TEST_F(BannersTest, UnreadablePicturesLoadTheRegionWithoutThemAndAreToldOnce)
{
    const auto pictureBoxes = [] {
        int boxes = 0;
        // rfind with position 0 can match only at the very start of the text, so a box counts when
        // it begins with this message, whatever follows it.
        for (const MessageBoxRecord& box : ShownMessageBoxes())
            boxes += box.Text.rfind("Не удалось прочитать изображения региона"_cp, 0) == 0;
        return boxes;
    };
    {
        const std::string program = CopyProgram();
        // The first half has no picture file at all. It must be removed before Run, so that the
        // region is already opened without it.
        std::filesystem::remove(program + "base/78/logo.dat");
        AnsiString caption;
        // The starting values of boxes and bottomShown are ones the checks below reject, so a step
        // that never ran cannot pass for a success.
        int boxes = -1;
        bool bottomShown = true;
        EXPECT_EQ(Run({PickCity(),
                       [&] {
                           caption = fmMain()->GetCaption();
                           bottomShown = PanelShown("pBottomAd");
                           // Lets one rotation period pass before counting, so a second report
                           // caused by the timer would be caught too.
                           test_driver::AdvanceClock(10000);
                           test_driver::PumpUntilIdle();
                           boxes = pictureBoxes();
                       },
                       CloseMainWindow()},
                      {mrOk}),
                  0);
        EXPECT_EQ(caption, "CD Ормилан. 2010 - Норвель и Норвельская область"_cp) << "without logo.dat";
        EXPECT_FALSE(bottomShown) << "no banner can be read";
        EXPECT_EQ(boxes, 1) << "without logo.dat";
        // Ends the first run and sets the fixture up anew, so the second half copies an undamaged
        // program and counts the boxes of its own run. The framework's closing TearDown then
        // belongs to this second SetUp.
        TearDown();
        SetUp();
    }
    const std::string program = CopyProgram();
    std::vector<BottomBannerView> seen;
    BottomBannerView first;
    int boxes = -1;
    EXPECT_EQ(Run({PickCity(),
                   [&] {
                       // Read before the file is damaged, as the banner that every later tick must
                       // still show.
                       first = ReadBottomBanner();
                       // The second banner's entry now announces more bytes than the file holds.
                       TPayedRecord record;
                       ImgCache()->GetIndexRecordByNumber(1, kBottomBannerPictures, record);
                       // Opening for both input and output keeps the existing contents, so only
                       // the bytes written below change. The stream closes at the end of this
                       // step, which puts the damage on disk before the next step moves the clock.
                       std::fstream logo(program + "base/78/logo.dat", std::ios::in | std::ios::out | std::ios::binary);
                       logo.seekp(record.Offset());
                       // The high bytes are character literals because a plain 0xff in braces is a
                       // narrowing error where char is signed.
                       const char cut[8] = {0, 0, 0, 0, '\xff', '\xff', '\xff', 0x7f}; // JPEG, 2 GB
                       logo.write(cut, sizeof cut);
                   },
                   [&] {
                       // With two banners the damaged one is next in turn at each tick, and
                       // passing over it leads back to the first. Three ticks therefore give the
                       // first banner three times, and the failure must still be told only once.
                       for (int tick = 0; tick < 3; ++tick) {
                           test_driver::AdvanceClock(10000);
                           test_driver::PumpUntilIdle();
                           seen.push_back(ReadBottomBanner());
                       }
                       boxes = pictureBoxes();
                   },
                   CloseMainWindow()},
                  {mrOk}),
              0);
    EXPECT_EQ(seen, std::vector<BottomBannerView>(3, first)) << "the damaged banner is passed over";
    EXPECT_EQ(boxes, 1) << "a damaged banner";
}

TEST_F(BannersTest, HiddenAdvertisementsStopTheRotationAndReleasingShowsEveryPanel)
{
    struct Panels
    {
        bool Left, Right, Bottom;
        bool operator==(const Panels&) const = default;
    };
    const auto read = [] { return Panels{PanelShown("pLeftAd"), PanelShown("pRightAd"), PanelShown("pBottomAd")}; };
    // Both start opposite to what is expected, so a step that stops early fails the checks at the
    // end.
    Panels hidden{true, true, true}, shownAgain{};
    BottomBannerView before, afterTick;
    EXPECT_EQ(Run({PickCity(),
                   [&] {
                       auto* ribbon = dynamic_cast<TdxRibbon*>(fmMain()->FindComponent("Ribbon"));
                       // The button is clicked where it is drawn, so its tab has to be in front
                       // first.
                       ASSERT_TRUE(ribbon_test_driver::PickTab(ribbon, "Настройки"_cp));
                       // The same button works both ways: this click hides the three panels and
                       // the second one below brings them back.
                       ASSERT_TRUE(ribbon_test_driver::ClickItem(fmMain(), "bbAdHide"));
                       hidden = read();
                       // Taken after hiding, so that only the clock advance lies between the two
                       // readings.
                       before = ReadBottomBanner();
                       test_driver::AdvanceClock(10000);
                       test_driver::PumpUntilIdle();
                       afterTick = ReadBottomBanner();
                       ASSERT_TRUE(ribbon_test_driver::ClickItem(fmMain(), "bbAdHide"));
                       shownAgain = read();
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_EQ(hidden, (Panels{false, false, false}));
    EXPECT_EQ(afterTick, before) << "a hidden bottom panel does not rotate";
    EXPECT_EQ(shownAgain, (Panels{true, true, true}));
}

// Each about button shows its page; a page that is missing leaves the one shown.
TEST_F(BannersTest, AboutButtonsShowTheirPagesAndAMissingPageLeavesTheShownOne)
{
    const std::string program = CopyProgram();
    // Removed before the program starts; the other two pages stay in place.
    std::filesystem::remove(program + "about/version.html");
    struct Step
    {
        const char* Button;
        const char* Page;
    };
    // The order matters. The window starts on index.html, so the first two steps each have to
    // change the page, and a click without effect would show. The last one asks for the removed
    // page and must leave index.html from the step before.
    const Step steps[] = {{"bbAboutAdvertisement", "advertisement.html"},
                          {"bbAboutHowToUse", "index.html"},
                          {"bbAboutVersion", "index.html"}};
    // Problems are collected instead of asserted, so one bad button does not hide the results of
    // the others.
    std::vector<std::string> failures;
    AnsiString atStart;
    EXPECT_EQ(Run({PickCity(),
                   [&] {
                       atStart = AboutPageShown();
                       auto* ribbon = dynamic_cast<TdxRibbon*>(fmMain()->FindComponent("Ribbon"));
                       ASSERT_TRUE(ribbon_test_driver::PickTab(ribbon, "Справка"_cp));
                       for (const Step& step : steps) {
                           if (!ribbon_test_driver::ClickItem(fmMain(), step.Button))
                               failures.push_back(std::string(step.Button) + ": not drawn");
                           else if (AboutPageShown() != step.Page)
                               failures.push_back(std::string(step.Button) + ": " + AboutPageShown());
                           // After each click all three buttons are looked at: the one clicked
                           // must be down and the other two up, even when its page is missing.
                           // Comparing the name pointers is enough, since both come from the same
                           // array.
                           for (const Step& other : steps)
                               if (dynamic_cast<TdxBarButton*>(fmMain()->FindComponent(other.Button))->GetDown() !=
                                   (other.Button == step.Button))
                                   failures.push_back(std::string(step.Button) + ": " + other.Button + " down wrong");
                       }
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_EQ(atStart, "index.html");
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

TEST_F(BannersTest, CheckingForUpdatesShowsTheVersionPageWithItsButtonDown)
{
    std::vector<bool> down;
    EXPECT_EQ(Run({PickCity(),
                   [&] {
                       // Clicks the item directly instead of through the mouse, so no ribbon tab
                       // has to be picked first.
                       dynamic_cast<TdxBarItem*>(fmMain()->FindComponent("bbDataUpdate"))->Click();
                       EXPECT_EQ(AboutPageShown(), "version.html");
                       for (const char* button : {"bbAboutHowToUse", "bbAboutAdvertisement", "bbAboutVersion"})
                           down.push_back(dynamic_cast<TdxBarButton*>(fmMain()->FindComponent(button))->GetDown());
                   },
                   CloseMainWindow()}),
              0);
    // In the order of the loop above: how to use, advertisement, version.
    EXPECT_EQ(down, (std::vector<bool>{false, false, true}));
}

TEST_F(BannersTest, TheMailButtonsOpenThePublishersAddressWithTheirSubjects)
{
    std::vector<std::pair<AnsiString, AnsiString>> calls;
    // Set before the program runs and taken away again in TearDown. Each call is kept as its verb
    // and target, in the order made.
    SetShellExecuteRecorder(
        [&calls](const AnsiString& verb, const AnsiString& target) { calls.emplace_back(verb, target); });
    EXPECT_EQ(Run({PickCity(),
                   [] {
                       auto* ribbon = dynamic_cast<TdxRibbon*>(fmMain()->FindComponent("Ribbon"));
                       ASSERT_TRUE(ribbon_test_driver::PickTab(ribbon, "Справка"_cp));
                       ASSERT_TRUE(ribbon_test_driver::ClickItem(fmMain(), "dxBarLargeButton1"));
                       ASSERT_TRUE(ribbon_test_driver::ClickItem(fmMain(), "dxBarLargeButton2"));
                   },
                   CloseMainWindow()}),
              0);
    // One call for each button in the order of the clicks; a missing, doubled or swapped call
    // fails the comparison.
    const std::vector<std::pair<AnsiString, AnsiString>> expected = {{"open", NewOrganisationMailLink()},
                                                                      {"open", FeedbackMailLink()}};
    EXPECT_EQ(calls, expected);
}

// On a machine where nothing takes a mail address, each mail button says that no program could
// open it: whether the desktop's opener gives up at once or only after the call has stopped
// waiting for it (xdg-email takes seconds to find no mail program), when the warning comes
// later through the program's loop.
TEST_F(BannersTest, WithoutAMailProgramTheMailButtonsSaySo)
{
    struct Case
    {
        const char* Name;
        const char* Script;
    };
    // A non-zero exit code is the refusal. The second script gives it only after 500 ms, well past
    // the 100 ms verdict time set below, so the call has returned by then.
    const Case cases[] = {
        {"refuses at once", "#!/bin/sh\nexit 3\n"},
        {"refuses late", "#!/bin/sh\nsleep 0.5\nexit 3\n"},
    };
    SetShellHandlerVerdictTime(100);
    for (const Case& c : cases) {
        const std::string refusing = TempRoot + "refusing-opener";
        // The temporary stream closes at the end of this statement, so the script is complete and
        // no longer open for writing when it is run. The second case overwrites the first one's
        // file.
        std::ofstream(refusing) << c.Script;
        // Replaces the permissions with read, write and execute for the owner; without the execute
        // bit the script could not be started.
        std::filesystem::permissions(refusing, std::filesystem::perms::owner_all);
        // Both commands lead to the script, so no real mail program or browser is started,
        // whichever of the two a mail address goes through.
        SetShellMailCommand(AnsiString(refusing));
        SetShellOpenCommand(AnsiString(refusing));
        // The count below expects exactly two warnings for each case, so those of the case before
        // must go.
        ClearShownMessageBoxes();
        // Picks the boxes that name the publisher's address and keeps their text up to the first
        // quotation mark. What remains is the fixed sentence, which is the same for both buttons
        // although their subjects differ.
        auto warningsShown = [] {
            std::vector<AnsiString> said;
            for (const MessageBoxRecord& box : ShownMessageBoxes())
                if (box.Text.find("mailto:info@kestor.ru"_cp) != AnsiString::npos)
                    said.push_back(box.Text.substr(0, box.Text.find('"')));
            return said;
        };
        EXPECT_EQ(Run({PickCity(),
                       [&] {
                           auto* ribbon = dynamic_cast<TdxRibbon*>(fmMain()->FindComponent("Ribbon"));
                           ASSERT_TRUE(ribbon_test_driver::PickTab(ribbon, "Справка"_cp));
                           for (const char* button : {"dxBarLargeButton1", "dxBarLargeButton2"}) {
                               // Counted before the click, since an early refusal can bring the
                               // warning while the click is still being handled; the loop below
                               // then ends at once.
                               const std::size_t before = warningsShown().size();
                               // Queued before the click for the same reason: the box may open
                               // inside it and needs its answer ready.
                               QueueMessageBoxAnswer(mrOk);
                               ASSERT_TRUE(ribbon_test_driver::ClickItem(fmMain(), button));
                               // A late warning comes through the program's loop.
                               for (int i = 0; i < 1000 && warningsShown().size() == before; ++i) {
                                   // The late warning is delivered by the program's loop, so the
                                   // test has to keep it turning. With 10 ms between turns, 1000
                                   // turns wait about 10 s at most before giving up.
                                   Application()->ProcessMessages();
                                   usleep(10000);
                               }
                               // An answer no message took must not answer the exit question.
                               ClearMessageBoxAnswers();
                           }
                       },
                       CloseMainWindow()}),
                  0)
            << c.Name;
        EXPECT_EQ(warningsShown(), (std::vector<AnsiString>(2, "Не удалось открыть адрес "_cp))) << c.Name;
        // The warning names the address with its subject readable.
        const auto& boxes = ShownMessageBoxes();
        // The closing quotation mark is part of the sought text, so the subject must be complete
        // and end the address. One box is enough, because only one of the two buttons carries this
        // subject.
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const MessageBoxRecord& box) {
            return box.Text.find("?subject=Kestor - обратная связь\""_cp) != AnsiString::npos;
        })) << c.Name;
    }
    // Puts the ordinary settings back for the tests that follow. A failed assertion in a step
    // leaves only that step, so these lines are still reached.
    SetShellHandlerVerdictTime(2000);
    SetShellMailCommand("xdg-email");
    SetShellOpenCommand("xdg-open");
}

// A banner of an organisation the region lacks finds nothing: no card opens, even when its code
// has an information page.
TEST_F(BannersTest, ABannerOfAnOrganisationTheRegionLacksOpensNoCard)
{
    constexpr Integer kMissing = 99999999;
    bool cardShown = false;
    EXPECT_EQ(Run({PickCity(),
                   [] {
                       // The banner's Tag is the organisation code it stands for, so changing it
                       // makes this banner advertise an organisation the region does not have.
                       fmMain()->FindComponent("bnrLeft1")->SetTag(kMissing);
                       // With the code listed as having an information page, the lack of a page
                       // cannot be the reason that no card opens.
                       InfoPageCodes()->Add(kMissing);
                       ClickBanner("bnrLeft1");
                   },
                   [&] {
                       // Runs inside the card's modal loop when a card was opened.
                       cardShown = CardWindow() != nullptr && CardWindow()->GetVisible();
                       // Without this an opened card would keep its modal loop, and the script
                       // could not go on to close the main window.
                       if (cardShown)
                           CardWindow()->SetModalResult(mrCancel);
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_FALSE(cardShown);
}

// Needs the search road's RunSearch (the search work): enable once it has landed.
TEST_F(BannersTest, ABannerClickSearchesItsOrganisationAndOpensItsCard)
{
    // The test writes a page under the region's folder, so it works on a copy.
    const std::string program = CopyProgram();
    Integer code = 0;
    AnsiString hint, description;
    // None of these starting values can satisfy the checks at the end.
    Integer found = -1, cardCode = 0, cardPage = -1;
    EXPECT_EQ(Run({PickCity(),
                   [&] {
                       // The banner's organisation gets an information page in the copy.
                       code = ReadBottomBanner().Code;
                       // Kept to be compared with the search description: a banner's search is
                       // described by the hint of the control clicked.
                       hint = dynamic_cast<TControl*>(fmMain()->FindComponent(
                                  ReadBottomBanner().Animated ? "bnrBottomAny" : "bnrBottom"))->GetHint();
                       // The region is already open at this point, so the code is entered in the
                       // list in memory as well as the page being written to disk.
                       InfoPageCodes()->Add(code);
                       // Each organisation has its own folder: code 123 would give
                       // base/78/html/123/default.html in the copy.
                       const std::string page = program + "base/78/html/" + std::to_string(code) + "/";
                       std::filesystem::create_directories(page);
                       std::ofstream(page + "default.html") << "<html><body><p>page</p></body></html>";
                       // The click comes last because the card's modal loop runs inside it; the
                       // page and the list entry must be ready before.
                       ClickBanner(ReadBottomBanner().Animated ? "bnrBottomAny" : "bnrBottom");
                   },
                   [&] {
                       ASSERT_NE(CardWindow(), nullptr);
                       // Everything about the card and the search is read here, while the card is
                       // still open.
                       cardCode = CardWindow()->GetOrgCode();
                       cardPage = dynamic_cast<TcxPageControl*>(CardWindow()->FindComponent("pcCard"))->GetActivePageIndex();
                       found = OrgList()->GetOrgCount();
                       description = fmMain()->GetSearchDescription();
                       // Ends the card's modal loop, which lets the click in the step before
                       // return.
                       CardWindow()->SetModalResult(mrOk);
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_EQ(cardCode, code);
    EXPECT_EQ(cardPage, 0);
    // The search goes by the banner's organisation and must find that one alone.
    EXPECT_EQ(found, 1);
    EXPECT_EQ(description, hint);
}

// On the about page the results pane is hidden; a banner's search must bring the found list
// back, whichever results page was current.
TEST_F(BannersTest, ABannerClickedBesideTheAboutPageShowsTheFoundList)
{
    struct Seen
    {
        bool ResultsShown = false;
        int ResultsPage = -1;
        AnsiString Tab;
    };
    std::vector<Seen> seen;
    EXPECT_EQ(Run({PickCity(),
                   [&] {
                       auto* ribbon = dynamic_cast<TdxRibbon*>(fmMain()->FindComponent("Ribbon"));
                       auto* results = dynamic_cast<TcxPageControl*>(fmMain()->FindComponent("pcResults"));
                       // Starting from page 0 alone would prove little, as the found list is
                       // expected on page 0. Starting from page 1 shows that the banner's search
                       // switches the page itself.
                       for (const int startPage : {0, 1}) {
                           results->SetActivePageIndex(startPage);
                           // Picked anew in each round, because the banner click of the round
                           // before has moved the ribbon to another tab.
                           ASSERT_TRUE(ribbon_test_driver::PickTab(ribbon, "Справка"_cp));
                           // Makes sure the pane really is hidden before the click, or its showing
                           // afterwards would mean nothing.
                           ASSERT_FALSE(results->GetVisible());
                           ClickBanner("bnrLeft1");
                           test_driver::PumpUntilIdle();
                           seen.push_back({results->GetVisible(), results->GetActivePageIndex(),
                                           ribbon->GetActiveTab()->Name()});
                       }
                   },
                   CloseMainWindow()}),
              0);
    // The loop below would pass on an empty list, so a step that stopped early has to be caught
    // here.
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.ResultsShown);
        EXPECT_EQ(s.ResultsPage, 0);
        EXPECT_EQ(s.Tab, "rtList");
    }
}

// The advertisement panels take each colour scheme's colour around the banners; the screens are
// written for a look.
TEST_F(BannersTest, ThePanelsTakeTheColourOfEachScheme)
{
    struct Scheme
    {
        const char* Button;
        const char* Shot;
    };
    const Scheme schemes[] = {{"bbBlue", "main_blue.png"}, {"bbGray", "main_silver.png"}, {"bbBlack", "main_black.png"}};
    std::vector<std::string> failures;
    EXPECT_EQ(Run({PickCity(),
                   [&] {
                       auto* left = dynamic_cast<TWinControl*>(fmMain()->FindComponent("pLeftAd"));
                       for (const Scheme& scheme : schemes) {
                           dynamic_cast<TdxBarItem*>(fmMain()->FindComponent(scheme.Button))->Click();
                           // The shot also works off the pending paints, so it must stay between
                           // the click and the pixel reading; otherwise the old scheme's colour
                           // could still be on the screen.
                           ShootScreen(scheme.Shot);
                           // Below the region's two left banners the panel shows.
                           const COLORREF shown = test_driver::ReadPixel(test_driver::ScreenPointOf(left->GetHandle(), {60, 400}));
                           // The advertisement colour may be a system colour, so it is turned into
                           // plain RGB before it is compared with what the screen gives.
                           if (shown != ColorToRGB(fmMain()->AdvertisementColor()))
                               failures.push_back(std::string(scheme.Button) + ": " + std::to_string(shown));
                       }
                       auto* ribbon = dynamic_cast<TdxRibbon*>(fmMain()->FindComponent("Ribbon"));
                       ASSERT_TRUE(ribbon_test_driver::PickTab(ribbon, "Справка"_cp));
                       ASSERT_TRUE(ribbon_test_driver::ClickItem(fmMain(), "bbAboutVersion"));
                       // Taken in the black scheme, the last one set by the loop, and only for a
                       // look: nothing on it is checked.
                       ShootScreen("about_version.png");
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

// Pressing one about button raises the one that was down, on the screen too: it looks as it does
// when the whole window is drawn afresh.
TEST_F(BannersTest, TheAboutButtonRaisedByAnotherIsDrawnUp)
{
    // Two different values, so the final comparison fails if the step stops before both readings.
    COLORREF raised = 0, redrawn = 1;
    EXPECT_EQ(Run({PickCity(),
                   [&] {
                       auto* ribbon = dynamic_cast<TdxRibbon*>(fmMain()->FindComponent("Ribbon"));
                       ASSERT_TRUE(ribbon_test_driver::PickTab(ribbon, "Справка"_cp));
                       // The button has to be down at first, or the click on the other one would
                       // raise nothing.
                       ASSERT_TRUE(dynamic_cast<TdxBarButton*>(fmMain()->FindComponent("bbAboutHowToUse"))->GetDown());
                       ASSERT_TRUE(ribbon_test_driver::ClickItem(fmMain(), "bbAboutVersion"));
                       // Takes the pointer away from the button just clicked, so that a hover
                       // effect does not enter the readings.
                       test_driver::MoveMouse({1, 1000});
                       test_driver::PumpUntilIdle();
                       // Must be read before the forced redraw below, which would hide a button
                       // that was left painted as pressed.
                       raised = ItemPixel("bbAboutHowToUse");
                       // Marks the window and all its children as needing paint and paints them at
                       // once, which gives the reference look for the second reading.
                       RedrawWindow(fmMain()->GetHandle(), nullptr, nullptr,
                                    RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                       test_driver::PumpUntilIdle();
                       redrawn = ItemPixel("bbAboutHowToUse");
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_EQ(raised, redrawn);
}
