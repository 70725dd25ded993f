/*
 * Saves a navigation bar's layout to an INI store and loads it back, checking groups, items,
 * links, hosted controls, styles and the references between them, which are stored as indexes. The
 * fixture supplies one bar, Fill gives it varied contents, and MakeOther adds a second bar on the
 * same form, so that a round trip is judged on a bar that did not write the data. Most stores live
 * in memory, some with hand-written text holding bad values; two tests go through files on disk.
 * The flag passed to SaveLayout and LoadLayout decides whether styles take part.
 */
#include "tests/controls/navbar/navbar_test_support.h"

#include "controls/navbar/navbar_layout_store.h"
#include "platform/classes/ini_files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{

class NavBarLayoutStoreTest : public NavBarFormTest
{
protected:
    void SetUp() override
    {
        NavBarFormTest::SetUp();
        MakeBar();
    }
    // The second bar goes before the base teardown: Form is its owner, so the pointer could not be
    // used once the form is destroyed.
    void TearDown() override
    {
        delete Other;
        Other = nullptr;
        NavBarFormTest::TearDown();
    }
    // Call it at most once in a test: Other holds a single pointer, and that is the one TearDown
    // deletes.
    TdxNavBar* MakeOther()
    {
        Other = new TdxNavBar(Form);
        Other->SetParent(Form);
        return Other;
    }
    // The name may be empty; a load can then still match the group by its caption.
    TdxNavBarGroup* NamedGroup(TdxCustomNavBar* bar, const AnsiString& name, const AnsiString& caption)
    {
        TdxNavBarGroup* group = bar->GetGroups()->Add();
        group->SetName(name);
        group->SetCaption(caption);
        return group;
    }
    TdxNavBarItem* NamedItem(TdxCustomNavBar* bar, const AnsiString& name, const AnsiString& caption)
    {
        TdxNavBarItem* item = bar->GetItems()->Add();
        item->SetName(name);
        item->SetCaption(caption);
        return item;
    }
    // Three groups (the middle one hosting a control), four items, three styles, every kind of
    // reference; the hint style is style item 2.
    void Fill()
    {
        // The order of adding fixes the indexes the tests expect in the store: plain is 0, fonts
        // is 1 and picture is 2.
        TdxNavBarStyleItem* plain = Bar->GetStyles()->Add();
        plain->SetTag(7);
        TdxNavBarStyleItem* fonts = Bar->GetStyles()->Add();
        TdxNavBarStyle* style = fonts->GetStyle();
        style->SetBackColor(0x123456);
        style->SetBackColor2(clRed);
        style->SetAlphaBlending(100);
        style->GetFont()->SetName("Test Face");
        style->GetFont()->SetHeight(-15);
        style->GetFont()->SetColor(clNavy);
        style->GetFont()->SetStyle(TFontStyles{} + fsBold + fsUnderline);
        style->SetGradientMode(gmForwardDiagonal);
        style->SetHAlignment(haCenter);
        style->SetVAlignment(vaBottom);
        TdxNavBarStyleItem* picture = Bar->GetStyles()->Add();
        // This bitmap dies when Fill returns, while the style's picture is saved later, so the
        // picture must not depend on this object.
        TBitmap bitmap;
        bitmap.SetSize(3, 2);
        bitmap.GetCanvas()->GetBrush()->SetColor(clLime);
        bitmap.GetCanvas()->FillRect(TRect{0, 0, 3, 2});
        picture->GetStyle()->GetImage()->SetGraphic(&bitmap);
        Bar->SetBarStyle(TdxCustomNavBar::bsHint, picture);
        Bar->SetBarStyle(TdxCustomNavBar::bsBackground, fonts);

        // Items get the indexes 0 to 3 in this order; links are stored by these numbers. The third
        // has no name, just a caption.
        TdxNavBarItem* a = NamedItem(Bar, "nbiA", "Архангельск"_cp);
        TdxNavBarItem* b = NamedItem(Bar, "nbiB", "Brest");
        TdxNavBarItem* c = NamedItem(Bar, "", "Caption only");
        TdxNavBarItem* d = NamedItem(Bar, "nbiD", "Disabled");
        a->SetHint("Hint|long");
        a->SetTag(29);
        a->SetSmallImageIndex(3);
        b->SetStyle(fonts);
        b->SetStylePressed(plain);
        d->SetEnabled(false);
        d->SetVisible(false);

        TdxNavBarGroup* first = NamedGroup(Bar, "nbgFirst", "First");
        // The first item is linked twice, around the second. The links are stored as items 0, 1,
        // 0, so a load that merged repeated links would be noticed.
        first->CreateLink(a);
        first->CreateLink(b);
        first->CreateLink(a);
        first->SetStyleHeader(fonts);
        first->SetStyleControl(plain);  // not stored
        first->SetTopVisibleLinkIndex(1);
        TdxNavBarGroup* hosting = NamedGroup(Bar, "nbgHost", "Host");
        // Turning this on gives the group a control of its own, which the store later names as
        // nbgHostControl.
        hosting->SetUseControl(true);
        TdxNavBarGroup* last = NamedGroup(Bar, "nbgLast", "Северо-Запад"_cp);
        last->CreateLink(c);
        last->CreateLink(d);
        last->SetExpanded(false);
        last->SetShowAsIconView(true);
        last->SetTag(-4);
        // The last group, not the first, is made active, so that a load which ignored the stored
        // index would show.
        Bar->SetActiveGroupIndex(2);
        Bar->SetNavigationPaneMaxVisibleGroups(2);
    }
    // Copies a section's key names, in the order the store lists them, into a vector that can be
    // compared in one expectation.
    static std::vector<AnsiString> Keys(TCustomIniFile& store, const AnsiString& section)
    {
        TStringList keys;
        store.ReadSection(section, keys);
        std::vector<AnsiString> list;
        for (Integer i = 0; i < keys.Count(); ++i)
            list.push_back(keys.Strings(i));
        return list;
    }
    // Does the same for section names, so a test checks both which sections survive and where they
    // stand.
    static std::vector<AnsiString> Sections(TCustomIniFile& store)
    {
        TStringList sections;
        store.ReadSections(sections);
        std::vector<AnsiString> list;
        for (Integer i = 0; i < sections.Count(); ++i)
            list.push_back(sections.Strings(i));
        return list;
    }
    // Captions in group order; comparing the whole vector checks the number, the order and the
    // text of the groups at once.
    static std::vector<AnsiString> Captions(TdxCustomNavBar* bar)
    {
        std::vector<AnsiString> captions;
        for (Integer i = 0; i < bar->GetGroups()->Count(); ++i)
            captions.push_back(bar->GetGroups()->Items(i)->GetCaption());
        return captions;
    }
    TdxNavBar* Other = nullptr;
};

}  // namespace

TEST_F(NavBarLayoutStoreTest, ALayoutRoundTripsThroughMemoryWithEveryValueAndReference)
{
    Fill();
    TMemIniFile written("");
    Bar->SaveLayout(&written, true);
    // The fallback is an empty string, so a missing key fails here instead of passing as the
    // expected value.
    EXPECT_EQ(written.ReadString("Layout", "StyleHintStyleIndex", ""), "2");
    EXPECT_EQ(written.ReadString("Item0", "Enabled", ""), "1");
    EXPECT_EQ(written.ReadString("Item3", "Enabled", ""), "0");
    // Link 2 is the repeated link to the first item, hence index 0 again.
    EXPECT_EQ(written.ReadString("Group0", "Link2ItemIndex", ""), "0");
    EXPECT_EQ(written.ReadString("Group1", "ControlName", ""), "nbgHostControl");
    EXPECT_FALSE(written.ValueExists("Group0", "StyleControlStyleIndex"));
    EXPECT_EQ(written.ReadString("Style2", "ImageClass", ""), "TBitmap");
    const AnsiString image = written.ReadString("Style2", "Image", "");
    EXPECT_EQ(image.find_first_not_of("0123456789ABCDEF"), AnsiString::npos) << "upper-case pairs";
    // A byte takes two digits, so the length must be even.
    EXPECT_EQ(image.size() % 2, 0u);

    TdxNavBar* other = MakeOther();
    other->LoadLayout(&written, true);
    EXPECT_EQ(other->GetView(), Bar->GetView());
    ASSERT_EQ(other->GetStyles()->Count(), 3);
    // Compared with the second bar's own style 2: the reference has to be rebuilt from the index,
    // not point into the first bar.
    EXPECT_EQ(other->GetBarStyle(TdxCustomNavBar::bsHint), other->GetStyles()->Items(2));
    EXPECT_EQ(other->GetStyles()->Items(0)->Tag(), 7);
    TdxNavBarStyle* fonts = other->GetStyles()->Items(1)->GetStyle();
    EXPECT_EQ(fonts->GetBackColor(), 0x123456);
    EXPECT_EQ(fonts->GetFont()->GetStyle(), TFontStyles{} + fsBold + fsUnderline);
    EXPECT_EQ(fonts->GetFont()->GetName(), "Test Face");
    EXPECT_EQ(fonts->GetGradientMode(), gmForwardDiagonal);
    TGraphic* graphic = other->GetStyles()->Items(2)->GetStyle()->GetImage()->GetGraphic();
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->ClassName(), "TBitmap");
    // The picture is 3 by 2, so (2, 1) is its last pixel. Finding the colour there shows that both
    // the size and the far corner survived.
    EXPECT_EQ(static_cast<TBitmap*>(graphic)->GetCanvas()->GetPixels(2, 1), clLime);
    ASSERT_EQ(other->GetItems()->Count(), 4);
    EXPECT_EQ(other->GetItems()->Items(0)->GetCaption(), "Архангельск"_cp);
    EXPECT_EQ(other->GetItems()->Items(0)->Tag(), 29);
    EXPECT_EQ(other->GetItems()->Items(1)->GetStylePressed(), other->GetStyles()->Items(0));
    EXPECT_FALSE(other->GetItems()->Items(3)->GetVisible());
    ASSERT_EQ(Captions(other), (std::vector<AnsiString>{"First", "Host", "Северо-Запад"_cp}));
    TdxNavBarGroup* first = other->GetGroups()->Items(0);
    ASSERT_EQ(first->LinkCount(), 3);
    // Both links of the first item must lead to the same object again, not to a copy of it.
    EXPECT_EQ(first->Links(2)->GetItem(), other->GetItems()->Items(0));
    EXPECT_EQ(first->GetStyleControl(), nullptr);
    EXPECT_EQ(other->GetActiveGroupIndex(), 2);
    EXPECT_EQ(other->GetNavigationPaneMaxVisibleGroups(), 2);

    // What the loaded bar writes is what was read, except the hosted control: the second bar's
    // group names no control of its own (the first bar's stays with its group).
    TMemIniFile again("");
    other->SaveLayout(&again, true);
    // From here the expected text is edited to match what the second bar can know, and then
    // compared whole. That comparison includes the order of sections and keys, so a change in
    // writing order fails it too.
    written.DeleteKey("Group1", "ControlName");
    written.WriteBool("Group1", "UseControl", false);
    written.WriteBool("Group1", "ShowControl", false);
    for (const char* section : {"Item1", "Item2", "Item3", "Group0", "Group1", "Group2"})
        written.WriteString(section, "Name", "");  // new items and groups get no name
    written.WriteString("Item0", "Name", "");
    EXPECT_EQ(again.GetText(), written.GetText());
}

TEST_F(NavBarLayoutStoreTest, SavingErasesOnlyTheBarsOwnSectionsAndAnEmptyStyleWritesOnlyItsTag)
{
    Bar->GetStyles()->Add();
    TMemIniFile store("");
    // The first six sections resemble the bar's names but belong to someone else. The last three
    // are its own: [group7] and [LAYOUT] show that case does not matter, and [Item12] goes
    // although the bar has no items.
    store.SetText("[Items of mine]\nk=1\n[MyGroup]\nk=2\n[Group1x]\nk=3\n[Style]\nk=4\n[StyleSheet]\nk=5\n"
                  "[Layouts]\nk=6\n[group7]\nk=7\n[LAYOUT]\nOld=1\n[Item12]\nk=8\n");
    Bar->SaveLayout(&store, true);
    // Foreign sections keep their order, and the newly written ones follow them.
    EXPECT_EQ(Sections(store), (std::vector<AnsiString>{"Items of mine", "MyGroup", "Group1x", "Style", "StyleSheet",
                                                         "Layouts", "Layout", "Style0"}));
    // The old section is erased, not written over, so a key that the bar does not write does not
    // linger.
    EXPECT_FALSE(store.ValueExists("Layout", "Old"));
    EXPECT_EQ(Keys(store, "Style0"), std::vector<AnsiString>{"Tag"});

    // A store on disk is cleaned the same way, section by section.
    char folder[] = "/tmp/navbarsectionsXXXXXX";
    // mkdtemp replaces the six X characters in place, which is why the name is a writable array
    // and not a pointer to a literal.
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/settings.ini";
    std::ofstream(file) << "[MyGroup]\nk=2\n[Group3]\nk=3\n[Item1x]\nk=4\n";
    {
        // The inner scope destroys the store before its file is removed below.
        TIniFile disk(file);
        Bar->SaveLayout(&disk, false);
        // [Group3] is gone, while [Item1x] stays because something follows its digits.
        EXPECT_EQ(Sections(disk), (std::vector<AnsiString>{"MyGroup", "Item1x", "Layout"}));
    }
    std::remove(file.c_str());
    rmdir(folder);

    // A section is the bar's own if it is "Layout", or "Style", "Item" or "Group" followed by
    // nothing but digits, in upper or lower case. A sign, a space, a trailing letter or a missing
    // number makes it foreign.
    for (auto [name, own] : std::initializer_list<std::pair<const char*, bool>>{
             {"Layout", true}, {"layout", true}, {"Style0", true}, {"ITEM42", true}, {"Group", false},
             {"Group-1", false}, {"Item 1", false}, {"Style1a", false}, {"MyItem1", false}, {"Layout1", false}})
        EXPECT_EQ(IsNavBarLayoutSection(name), own) << name;
}

TEST_F(NavBarLayoutStoreTest, NamedGroupsAreReorderedAndUpdatedAndTheOthersKeepTheirPlaceAfterThem)
{
    // The store receives the order A, B, C; the bar is then rebuilt in another order to see the
    // load restore it.
    NamedGroup(Bar, "gA", "A");
    NamedGroup(Bar, "gB", "B");
    NamedGroup(Bar, "gC", "C");
    TMemIniFile store("");
    Bar->SaveLayout(&store, false);

    // Deleting a group takes it out of the collection, which is what ends this loop. Taking index
    // 0 each time avoids stepping over groups as the rest move down.
    while (Bar->GetGroups()->Count() > 0)
        delete Bar->GetGroups()->Items(0);
    // This group is unknown to the store and starts in front, so it has to move behind the three
    // stored ones.
    NamedGroup(Bar, "gX", "X");
    TdxNavBarGroup* b = NamedGroup(Bar, "gB", "old B");
    TdxNavBarGroup* c = NamedGroup(Bar, "", "C");  // found by its caption
    TdxNavBarGroup* a = NamedGroup(Bar, "gA", "old A");
    Bar->LoadLayout(&store, false);
    EXPECT_EQ(Captions(Bar), (std::vector<AnsiString>{"A", "B", "C", "X"}));
    // Pointers are compared, not captions: the existing groups must be moved and updated, since
    // code elsewhere may hold on to them, and not be replaced by new ones.
    EXPECT_EQ(Bar->GetGroups()->Items(0), a);
    EXPECT_EQ(Bar->GetGroups()->Items(1), b);
    EXPECT_EQ(Bar->GetGroups()->Items(2), c);
}

TEST_F(NavBarLayoutStoreTest, LoadingWithoutStylesLeavesEveryStyleAndReferenceAlone)
{
    Fill();
    TMemIniFile store("");
    // The store does contain styles; it is the false passed to the load further down that must
    // keep them out.
    Bar->SaveLayout(&store, true);
    TdxNavBar* other = MakeOther();
    TdxNavBarStyleItem* own = other->GetStyles()->Add();
    // A style the second bar already uses. If the load cleared or replaced the styles, this
    // reference would be lost.
    other->SetBarStyle(TdxCustomNavBar::bsBackground, own);
    other->LoadLayout(&store, false);
    EXPECT_EQ(other->GetStyles()->Count(), 1);
    EXPECT_EQ(other->GetBarStyle(TdxCustomNavBar::bsBackground), own);
    EXPECT_EQ(other->GetBarStyle(TdxCustomNavBar::bsHint), nullptr);
    // Item 1 was saved with a style, so its stored reference was there to be read and must have
    // been ignored.
    EXPECT_EQ(other->GetItems()->Items(1)->GetStyle(), nullptr);
    // Groups are still loaded: the flag holds back styles alone, not the rest of the layout.
    EXPECT_EQ(other->GetGroups()->Count(), 3);

    // Saved without styles: no style section and no style key.
    TMemIniFile plain("");
    Bar->SaveLayout(&plain, false);
    EXPECT_FALSE(plain.SectionExists("Style0"));
    EXPECT_FALSE(plain.ValueExists("Layout", "StyleCount"));
    EXPECT_FALSE(plain.ValueExists("Item1", "StyleStyleIndex"));
    EXPECT_FALSE(plain.ValueExists("Layout", "StyleHintStyleIndex"));
}

TEST_F(NavBarLayoutStoreTest, AStyleIndexOutsideTheStylesIsSkippedAndTheLoadGoesOn)
{
    TMemIniFile store("");
    // With two styles the valid indexes are 0 and 1. The text tries -1, 2 (the first past the
    // end), 5 and 99, with good references among them. The tags of the item and the group stand
    // after their bad indexes, so reading them shows that the load went on.
    store.SetText("[Layout]\nStyleCount=2\nItemCount=1\nGroupCount=1\nStyleHintStyleIndex=5\n"
                  "StyleBackgroundStyleIndex=1\nActiveGroup=0\n"
                  "[Style0]\nTag=1\n[Style1]\nTag=2\n"
                  "[Item0]\nCaption=I\nStyleStyleIndex=-1\nStylePressedStyleIndex=2\nStyleHotTrackedStyleIndex=1\nTag=9\n"
                  "[Group0]\nCaption=G\nStyleHeaderStyleIndex=99\nLinkCount=3\nLink0ItemIndex=0\nLink1ItemIndex=4\n"
                  "Link2ItemIndex=0\nTag=3\n");
    Bar->LoadLayout(&store, true);
    TdxNavBarItem* item = Bar->GetItems()->Items(0);
    EXPECT_EQ(item->GetStyle(), nullptr);
    EXPECT_EQ(item->GetStylePressed(), nullptr);
    // Index 1 is the last valid one, so a bound that was one too tight would fail here.
    EXPECT_EQ(item->GetStyleHotTracked(), Bar->GetStyles()->Items(1));
    EXPECT_EQ(item->Tag(), 9);
    TdxNavBarGroup* group = Bar->GetGroups()->Items(0);
    EXPECT_EQ(group->GetStyleHeader(), nullptr);
    EXPECT_EQ(group->LinkCount(), 2) << "the link to item 4 is skipped";
    EXPECT_EQ(group->Tag(), 3);
    EXPECT_EQ(Bar->GetBarStyle(TdxCustomNavBar::bsHint), nullptr);
    EXPECT_EQ(Bar->GetBarStyle(TdxCustomNavBar::bsBackground), Bar->GetStyles()->Items(1));
    EXPECT_EQ(Bar->GetActiveGroupIndex(), 0);
}

// A stored link count is followed no further than the group's section has keys, however large,
// and links naming no item are skipped wherever they stand.
TEST_F(NavBarLayoutStoreTest, AGroupsLinksGoNoFurtherThanItsKeys)
{
    // The links part is appended to the [Group0] section; expected lists the item indexes that the
    // group's links should then have.
    struct Case { const char* links; std::vector<Integer> expected; };
    const Case cases[] = {
        {"LinkCount=2000000000\nLink0ItemIndex=1\nLink1ItemIndex=0\n", {1, 0}},
        {"LinkCount=3\nLink0ItemIndex=2\nLink1ItemIndex=9\nLink2ItemIndex=1\n", {2, 1}},
        // Five keys with the caption: the sixth link is past them.
        {"LinkCount=6\nLink0ItemIndex=0\nLink2ItemIndex=1\nLink5ItemIndex=2\n", {0, 1}},
        {"LinkCount=-4\nLink0ItemIndex=0\n", {}},
    };
    // The walk stops at the stored count or at the number of keys, whichever is smaller. In the
    // third case the keys are Caption, LinkCount and three links, so links 0 to 4 are tried: 0 and
    // 2 name items 0 and 1, the gaps are skipped and link 5 is not reached. A count of -4 gives no
    // links.
    for (const Case& c : cases) {
        TMemIniFile store("");
        store.SetText(std::string("[Layout]\nItemCount=3\nGroupCount=1\n[Item0]\nName=i0\n[Item1]\nName=i1\n"
                                  "[Item2]\nName=i2\n[Group0]\nCaption=G\n") + c.links);
        // The same bar serves all the cases, so a load must also leave none of the previous case's
        // links in the group.
        Bar->LoadLayout(&store, false);
        TdxNavBarGroup* group = Bar->GetGroups()->Items(0);
        std::vector<Integer> linked;
        for (Integer j = 0; j < group->LinkCount(); ++j)
            linked.push_back(group->Links(j)->GetItem()->GetIndex());
        EXPECT_EQ(linked, c.expected) << c.links;
    }
}

TEST_F(NavBarLayoutStoreTest, APictureNeedsARegisteredGraphicClassAndWholeHexPairs)
{
    // Saves a real 1 by 1 bitmap through the store's own binary writer, which yields valid hex
    // text to spoil in the cases below.
    TBitmap bitmap;
    bitmap.SetSize(1, 1);
    TMemoryStream bytes;
    bitmap.SaveToStream(&bytes);
    // Saving leaves the stream at its end; without going back to the start there would be no bytes
    // to write.
    bytes.SetPosition(0);
    TMemIniFile good("");
    good.WriteBinaryStream("S", "Image", bytes);
    const AnsiString hex = good.ReadString("S", "Image", "");
    AnsiString lower = hex;
    // tolower is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // One stored picture: the class name, the hex text, and whether a picture should result from
    // the two.
    struct Case
    {
        const char* ImageClass;
        AnsiString Image;
        bool Shown;
    };
    const std::vector<Case> cases = {
        {"TBitmap", hex, true},
        {"TBitmap", lower, true},
        {"TBitmap", hex.substr(1), false},      // odd digit count
        {"TBitmap", hex + "G0", false},         // not hexadecimal
        {"TBitmap", "", false},                 // no bytes
        {"TNoSuchGraphic", hex, false},         // not registered
        {"TFont", hex, false},                  // registered, but no graphic
        {"TGraphic", hex, false},               // a graphic that cannot be made
        {"TIcon", hex, false},                  // the bytes are no icon
    };
    for (const Case& c : cases) {
        TMemIniFile store("");
        // HAlignment and VAlignment follow the picture in the section, so a bad picture must not
        // stop the rest of the style from being read.
        store.SetText("[Layout]\nStyleCount=1\n[Style0]\nTag=5\nImageClass=" + AnsiString(c.ImageClass) +
                      "\nImage=" + c.Image + "\nHAlignment=7\nVAlignment=2\n");
        Bar->LoadLayout(&store, true);
        ASSERT_EQ(Bar->GetStyles()->Count(), 1);
        TdxNavBarStyle* style = Bar->GetStyles()->Items(0)->GetStyle();
        TGraphic* graphic = style->GetImage()->GetGraphic();
        // Shown asks for a graphic that is also not empty, because an object may exist without
        // having read any bytes.
        EXPECT_EQ(graphic != nullptr && !graphic->Empty(), c.Shown) << c.ImageClass << " " << c.Image.size();
        if (graphic != nullptr) {
            // A failed case may leave no graphic or an empty bitmap, but not an icon or another
            // class that was tried.
            EXPECT_TRUE(graphic->InheritsFrom(ClassOf<TBitmap>()));
        }
        EXPECT_EQ(Bar->GetStyles()->Items(0)->Tag(), 5);
        EXPECT_EQ(style->GetHAlignment(), haLeft) << "an order outside the enumeration is skipped";
        EXPECT_EQ(style->GetVAlignment(), vaBottom);
    }
}

TEST_F(NavBarLayoutStoreTest, HostedControlsAreTakenBackByTheirGroupsOrFreed)
{
    TdxNavBarGroup* keeps = NamedGroup(Bar, "nbgKeeps", "Keeps");
    keeps->SetUseControl(true);
    TdxNavBarGroup* loses = NamedGroup(Bar, "nbgLoses", "Loses");
    loses->SetUseControl(true);
    TdxNavBarGroupControl* kept = keeps->GetControl();
    // Hidden while saving and shown again after it, so the store and the bar disagree and the load
    // has something to change.
    keeps->SetShowControl(false);
    TMemIniFile store("");
    Bar->SaveLayout(&store, false);
    // The edited store says that the second group hosts nothing, although the bar still has a
    // control there.
    store.WriteBool("Group1", "UseControl", false);
    keeps->SetShowControl(true);

    Bar->LoadLayout(&store, false);
    // The pointer is the same as before: the control is handed back to its group, not made anew,
    // so whatever it hosts can stay.
    EXPECT_EQ(keeps->GetControl(), kept);
    EXPECT_EQ(kept->GetGroup(), keeps);
    EXPECT_FALSE(keeps->GetShowControl());
    EXPECT_EQ(loses->GetControl(), nullptr);
    // Looked up by name, because a pointer to the control could not be used once it is freed.
    EXPECT_EQ(Form->FindComponent("nbgLosesControl"), nullptr) << "freed";

    // A control another group holds is not taken: two groups never share one.
    TdxNavBarGroup* third = NamedGroup(Bar, "nbgThird", "Third");
    // The store lists one group, and the control it names is the one made for another group,
    // nbgKeeps.
    store.SetText("[Layout]\nGroupCount=1\n[Group0]\nName=nbgThird\nUseControl=1\nControlName=nbgKeepsControl\n");
    loses->SetUseControl(false);
    // Off and on again gives the group a control under the load to come; it is fetched anew below
    // instead of relying on kept.
    keeps->SetUseControl(false);
    keeps->SetUseControl(true);
    TdxNavBarGroupControl* again = keeps->GetControl();
    ASSERT_NE(again, nullptr);
    // The detached control of keeps goes free only when nobody takes it back: third does.
    Bar->LoadLayout(&store, false);
    EXPECT_EQ(third->GetControl(), again);
    // With its control taken by third, keeps must be left with none.
    EXPECT_EQ(keeps->GetControl(), nullptr);
}

TEST_F(NavBarLayoutStoreTest, AWrittenFileReadsBackThroughPythonsConfigParser)
{
    // A non-zero status means that the shell found no python3; the test is then skipped, not
    // failed.
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    Fill();
    char folder[] = "/tmp/navbarlayoutXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/layout.ini";
    const std::string listing = std::string(folder) + "/listing.txt";
    {
        // The store is tied to the file, but its contents stay in memory until UpdateFile; without
        // that call python would find nothing to read.
        TMemIniFile store(file);
        Bar->SaveLayout(&store, true);
        store.UpdateFile();
    }
    // configparser lists every section and key=value in order (CP1251 text, no interpolation).
    const std::string command =
        "python3 -c \"import configparser,sys; c=configparser.ConfigParser(interpolation=None, strict=True); "
        "c.optionxform=str; c.read(sys.argv[1], encoding='cp1251'); "
        "o=open(sys.argv[2],'w',encoding='cp1251',newline=''); "
        "[o.write('['+s+']\\n'+''.join(k+'='+v+'\\n' for k,v in c[s].items())) for s in c.sections()]\" " +
        file + " " + listing;
    // configparser lowers key names by default, which optionxform=str turns off, and strict=True
    // raises an error on a repeated section or key. An error there ends python with a non-zero
    // status and fails this line. The paths go into the command unquoted, so they must hold no
    // spaces.
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Opened as binary so that the CP1251 bytes and line ends arrive unchanged.
    std::ifstream in(listing, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    TMemIniFile reread("");
    reread.SetText(text.str());
    TdxNavBar* other = MakeOther();
    other->LoadLayout(&reread, true);
    // Read again from the disk, so the comparisons below use what the file holds and not the store
    // that wrote it.
    TMemIniFile original(file);
    TMemIniFile fromPython("");
    // Loaded from what python read, the bar writes what was written (hosted control and names
    // apart, as in memory).
    other->SaveLayout(&fromPython, true);
    EXPECT_EQ(Captions(other), Captions(Bar));
    EXPECT_EQ(fromPython.ReadString("Item0", "Caption", ""), "Архангельск"_cp);
    // The two fallbacks differ, "" and "x", so a key missing on both sides cannot pass as equal.
    EXPECT_EQ(fromPython.ReadString("Style2", "Image", ""), original.ReadString("Style2", "Image", "x"));
    EXPECT_EQ(fromPython.ReadString("Layout", "StyleHintStyleIndex", ""), "2");
    EXPECT_EQ(reread.GetText(), original.GetText()) << "python read every section and key as written";
    // rmdir removes empty folders only, so both files have to go first.
    std::remove(file.c_str());
    std::remove(listing.c_str());
    rmdir(folder);
}
