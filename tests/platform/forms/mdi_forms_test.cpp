// Multiple documents on forms: a frame form holds its documents in a client window over the area
// its aligned controls leave, knows which document is active, arranges its documents and names a
// maximised one in its caption.
#include "platform/forms/application.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/menus.h"
#include "platform/user/menus.h"
#include "platform/user/scroll_bars.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/mdi_client.h"
#include "tests/platform/forms/forms_app_test_support.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// Each test starts with a shown frame form, 500 x 400, that is the application's main form and
// carries a panel 30 pixels high at its top. Documents are made by Document and owned by the
// frame, so a test need not delete them.
class MdiForms : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        Frame = new TForm(nullptr);
        Frame->SetFormStyle(fsMDIForm);
        Frame->SetBounds(20, 20, 500, 400);
        // A document finds its frame through the application's main form; without this, showing
        // one raises EInvalidOperation.
        Application()->SetMainForm(Frame);
        Top = new TPanel(Frame);
        Top->SetParent(Frame);
        Top->SetHeight(30);
        Top->SetAlign(alTop);
        Frame->Show();
    }
    void TearDown() override
    {
        // Cleared before the frame is deleted, so that the application does not keep a pointer to
        // a freed form. Deleting the frame also frees the panel and the documents still alive.
        Application()->SetMainForm(nullptr);
        delete Frame;
        FormsAppTest::TearDown();
    }

    // Makes and shows a document, which becomes the active one. The style is set before Show,
    // because the window must be created as a child of the client. The frame owns the result, but
    // a test may delete it earlier.
    TForm* Document(const AnsiString& caption)
    {
        auto* form = new TForm(Frame);
        form->SetFormStyle(fsMDIChild);
        form->SetCaption(caption);
        form->SetBounds(10, 10, 200, 150);
        form->Show();
        return form;
    }

    // A document's bounds in the client's coordinates.
    TRect PlaceOf(TForm* form) const
    {
        TRect bounds;
        GetWindowRect(form->Handle(), &bounds);
        TPoint corners[2] = {{bounds.Left, bounds.Top}, {bounds.Right, bounds.Bottom}};
        // GetWindowRect answers in screen coordinates; a null source window tells MapWindowPoints
        // to convert from the screen, here for both corners at once.
        MapWindowPoints(nullptr, Frame->GetClientHandle(), corners, 2);
        return {corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
    }

    TForm* Frame = nullptr;
    TPanel* Top = nullptr;
};

TEST_F(MdiForms, TheClientTakesTheAreaTheAlignedControlsLeave)
{
    const HWND client = Frame->GetClientHandle();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(GetClassNameString(client), kMdiClientClassName);
    TRect bounds;
    GetWindowRect(client, &bounds);
    TPoint corners[2] = {{bounds.Left, bounds.Top}, {bounds.Right, bounds.Bottom}};
    // Here the corners are mapped to the frame rather than the client, to be compared with the
    // frame's own client rectangle.
    MapWindowPoints(nullptr, Frame->Handle(), corners, 2);
    bounds = {corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
    const TRect area = Frame->GetClientRect();
    // The panel takes the top 30 pixels, so the client window starts at y = 30 and reaches the
    // other three edges.
    EXPECT_EQ(bounds, (TRect{0, 30, area.Right, area.Bottom}));
    Frame->SetBounds(20, 20, 600, 450);
    GetWindowRect(client, &bounds);
    EXPECT_EQ(bounds.Width(), Frame->GetClientRect().Width()) << "the client follows the frame";
}

TEST_F(MdiForms, DocumentsLiveInTheClientAndTheShownOneIsActive)
{
    TForm* first = Document("Первый"_cp);
    TForm* second = Document("Второй"_cp);
    // The parent is the client window and not the frame itself.
    EXPECT_EQ(GetParent(first->Handle()), Frame->GetClientHandle());
    EXPECT_NE(GetWindowLong(second->Handle(), GWL_EXSTYLE) & WS_EX_MDICHILD, 0);
    EXPECT_EQ(Frame->GetActiveMDIChild(), second);
    ASSERT_EQ(Frame->GetMDIChildCount(), 2);
    // The children are listed in stacking order, so the document shown last comes first.
    EXPECT_EQ(Frame->GetMDIChildren(0), second) << "topmost first";
    EXPECT_EQ(Frame->GetMDIChildren(1), first);

    SendMessage(Frame->GetClientHandle(), WM_MDIACTIVATE, WPARAM(first->Handle()), 0);
    EXPECT_EQ(Frame->GetActiveMDIChild(), first);
    // Deleting a document directly must also take it off the frame's list and hand activation to
    // the one that is left.
    delete first;
    EXPECT_EQ(Frame->GetActiveMDIChild(), second) << "the other document takes over";
    EXPECT_EQ(Frame->GetMDIChildCount(), 1);
}

TEST_F(MdiForms, ADocumentNeedsAFrameAsTheMainForm)
{
    Application()->SetMainForm(nullptr);
    auto* orphan = new TForm(nullptr);
    orphan->SetFormStyle(fsMDIChild);
    // Setting the style is accepted without a frame; the exception comes only when the form is
    // shown.
    EXPECT_THROW(orphan->Show(), EInvalidOperation);
    delete orphan;
    Application()->SetMainForm(Frame);
}

TEST_F(MdiForms, DocumentsTileAndCascadeInsideTheClient)
{
    const std::vector<TForm*> documents = {Document("Организации"_cp), Document("Рубрики"_cp),
                                           Document("Телефоны"_cp)};
    const HWND client = Frame->GetClientHandle();
    TRect area;
    GetClientRect(client, &area);
    const auto placeOf = [client](TForm* form) {
        TRect bounds;
        GetWindowRect(form->Handle(), &bounds);
        TPoint corners[2] = {{bounds.Left, bounds.Top}, {bounds.Right, bounds.Bottom}};
        MapWindowPoints(nullptr, client, corners, 2);
        return TRect{corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
    };

    // MDITILE_VERTICAL places the documents side by side, each with the client's full height.
    ASSERT_TRUE(SendMessage(client, WM_MDITILE, MDITILE_VERTICAL, 0));
    test_driver::PumpUntilIdle();
    // Carries the right edge of one document over as the expected left edge of the next. Ending at
    // area.Right proves that the row has no gaps, even when the width does not divide by three.
    int left = 0;
    for (TForm* form : {documents[2], documents[1], documents[0]}) {
        const TRect place = placeOf(form);
        EXPECT_EQ(place, (TRect{left, 0, place.Right, area.Bottom})) << "side by side, topmost first";
        // The client moved the window, so the form's stored bounds must have been updated from
        // that move.
        EXPECT_EQ(form->GetBoundsRect(), place) << "the form knows where it went";
        left = place.Right;
    }
    EXPECT_EQ(left, area.Right);
    EXPECT_TRUE(form_test_driver::Screenshot("mdi_forms_tiled.png"));

    ASSERT_TRUE(SendMessage(client, WM_MDICASCADE, 0, 0));
    test_driver::PumpUntilIdle();
    // The cascade starts with the bottom document, the first one made, at the origin. Later ones
    // are shifted further right, and the active one comes last.
    EXPECT_EQ(placeOf(documents[0]).TopLeft(), (TPoint{0, 0}));
    EXPECT_LT(placeOf(documents[1]).Left, placeOf(documents[2]).Left);
    EXPECT_EQ(Frame->GetActiveMDIChild(), documents[2]) << "the active document stays in front";
    EXPECT_TRUE(form_test_driver::Screenshot("mdi_forms_cascaded.png"));
}

TEST_F(MdiForms, TheFrameCaptionNamesAMaximisedDocument)
{
    Frame->SetCaption("Справочник"_cp);
    Document("Организации"_cp);
    TForm* second = Document("Рубрики"_cp);
    second->SetWindowState(wsMaximized);
    test_driver::PumpUntilIdle();
    // While a document is maximised the window text is the frame's caption followed by the
    // document's in brackets.
    EXPECT_EQ(GetWindowTextString(Frame->Handle()), "Справочник - [Рубрики]"_cp);
    EXPECT_TRUE(form_test_driver::Screenshot("mdi_forms_maximised.png"));
    // The frame's own caption changed meanwhile is what comes back.
    Frame->SetCaption("Организации города"_cp);
    // Setting the caption now replaces only the frame's part. That part is kept apart from the
    // window text, so restoring the document below brings back the new caption alone.
    EXPECT_EQ(GetWindowTextString(Frame->Handle()), "Организации города - [Рубрики]"_cp);
    second->SetWindowState(wsNormal);
    EXPECT_EQ(GetWindowTextString(Frame->Handle()), "Организации города"_cp);
}
// The frame's own calls arrange its documents through the client.
TEST_F(MdiForms, TheFrameArrangesItsDocumentsThroughItsOwnCalls)
{
    TForm* a = Document("A");
    TForm* b = Document("B");
    TForm* c = Document("C");
    TRect area;
    GetClientRect(Frame->GetClientHandle(), &area);
    // Call acts on the frame and Done looks at the outcome, after the loop has let pending
    // messages run.
    struct Step
    {
        const char* What;
        std::function<void()> Call;
        std::function<bool()> Done;
    };
    // The order matters, since each step starts from the state the last one left. The document c
    // was made last, so it is topmost and tiles come first to it: at the top with b right below,
    // then at the left with b beside it. Next moves activation away from c and Previous must bring
    // it back. The last step moves the minimised a to (40, 40) first, so that only ArrangeIcons
    // can explain its place at the bottom left.
    const Step steps[] = {
        {"Tile across (the default mode)", [&] { Frame->Tile(); },
         [&] { return PlaceOf(c).Top == 0 && PlaceOf(c).Width() == area.Width() && PlaceOf(b).Top == PlaceOf(c).Bottom; }},
        {"Tile side by side", [&] { Frame->SetTileMode(tbVertical); Frame->Tile(); },
         [&] { return PlaceOf(c).Left == 0 && PlaceOf(c).Height() == area.Height() && PlaceOf(b).Left == PlaceOf(c).Right; }},
        {"Cascade", [&] { Frame->Cascade(); },
         [&] { return PlaceOf(a).TopLeft() == TPoint{0, 0} && PlaceOf(b).Left > 0 && PlaceOf(c).Left > PlaceOf(b).Left; }},
        {"Next", [&] { Frame->Next(); }, [&] { return Frame->GetActiveMDIChild() != c; }},
        {"Previous", [&] { Frame->Previous(); }, [&] { return Frame->GetActiveMDIChild() == c; }},
        {"ArrangeIcons", [&] { a->SetWindowState(wsMinimized); SetWindowPos(a->Handle(), nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); Frame->ArrangeIcons(); },
         [&] { return PlaceOf(a).Left == 0 && PlaceOf(a).Bottom == area.Bottom; }},
    };
    for (const Step& step : steps) {
        step.Call();
        test_driver::PumpUntilIdle();
        EXPECT_TRUE(step.Done()) << step.What;
    }

    // A form that is no frame has nothing to arrange.
    auto* plain = new TForm(nullptr);
    plain->Show();
    // On an ordinary form these calls must return without doing anything, as there is no client
    // window to pass them to.
    plain->Tile();
    plain->Cascade();
    plain->Next();
    EXPECT_EQ(plain->GetClientHandle(), nullptr);
    delete plain;
}

// The window menu named on the frame lists the documents, and keeps listing them when the menu bar
// is made anew.
TEST_F(MdiForms, TheWindowMenuListsTheDocumentsAcrossMenuChanges)
{
    auto* menu = new TMainMenu(Frame);
    auto* window = new TMenuItem(Frame);
    window->SetCaption("&Окно"_cp);
    menu->GetItems()->Add(window);
    auto* tile = new TMenuItem(Frame);
    tile->SetCaption("&Мозаика"_cp);
    window->Add(tile);
    Frame->SetMenu(menu);
    // Names the item whose submenu receives the document list, after the items it already has.
    Frame->SetWindowMenu(window);
    Document("Организации"_cp);
    TForm* second = Document("Рубрики"_cp);
    // Reads the submenu of the bar's first entry as text, with a dash for a separator and a star
    // after a checked item. The menu handles are fetched on every call because a rebuilt bar has
    // new ones. It fits only while the window menu is entry 0.
    const auto windowMenuTexts = [this] {
        const HMENU sub = GetSubMenu(GetMenu(Frame->Handle()), 0);
        std::vector<std::string> texts;
        for (int i = 0; i < GetMenuItemCount(sub); ++i) {
            const UINT state = GetMenuState(sub, UINT(i), MF_BYPOSITION);
            texts.push_back((state & MF_SEPARATOR) != 0 ? std::string("-")
                                                         : GetMenuStringValue(sub, UINT(i), MF_BYPOSITION) +
                                                               ((state & MF_CHECKED) != 0 ? " *" : ""));
        }
        return texts;
    };
    // The item's own child comes first, then a separator and the documents, numbered in the order
    // they were made. The star marks the active one.
    const std::vector<std::string> listed = {"&Мозаика"_cp, "-", "&1 Организации"_cp, "&2 Рубрики *"_cp};
    EXPECT_EQ(windowMenuTexts(), listed);

    // A changed item makes the bar anew: the list goes into the new window menu.
    auto* file = new TMenuItem(Frame);
    file->SetCaption("&Файл"_cp);
    file->Add(new TMenuItem(Frame));
    menu->GetItems()->Insert(0, file);
    // Inserting File at 0 moved the window menu to position 1, so it is read here directly and not
    // through the helper.
    const HMENU sub = GetSubMenu(GetMenu(Frame->Handle()), 1);
    ASSERT_NE(sub, nullptr);
    // Four entries are the one fixed item, the separator and the two documents; more would mean
    // that the list had been added twice.
    EXPECT_EQ(GetMenuItemCount(sub), 4) << "the window menu is the second entry now";
    EXPECT_EQ(GetMenuStringValue(sub, 3, MF_BYPOSITION), "&2 Рубрики"_cp);

    // The frame's command activates the chosen document.
    SendMessage(Frame->Handle(), WM_COMMAND, 0xFF00, 0);
    // The second document was active until now, so the command must have moved activation away
    // from it.
    EXPECT_NE(Frame->GetActiveMDIChild(), second);
    delete window;
    EXPECT_EQ(Frame->GetWindowMenu(), nullptr) << "the link is cleared when the item goes";
}

// A document taller than the frame's client: the client's scroll bar brings its bottom into sight.
TEST_F(MdiForms, ADocumentTallerThanTheClientIsScrolledIntoSight)
{
    TForm* tall = Document("Отчёт"_cp);
    auto* footer = new TPanel(tall);
    footer->SetParent(tall);
    footer->SetAlign(alBottom);
    footer->SetHeight(40);
    footer->SetCaption("Итого: 12 страниц"_cp);
    // The bottom edge at 10 + 600 = 610 is far below a frame 400 pixels high, while the right edge
    // at 10 + 300 = 310 fits its width. So a vertical scroll bar is expected and no horizontal
    // one.
    tall->SetBounds(10, 10, 300, 600);
    test_driver::PumpUntilIdle();
    const HWND client = Frame->GetClientHandle();
    EXPECT_NE(GetWindowLong(client, GWL_STYLE) & WS_VSCROLL, 0);
    EXPECT_EQ(GetWindowLong(client, GWL_STYLE) & WS_HSCROLL, 0);
    EXPECT_TRUE(form_test_driver::Screenshot("mdi_forms_scroll_top.png"));

    // Scrolling to the end moves the document up until its bottom edge meets the client's.
    SendMessage(client, WM_VSCROLL, SB_BOTTOM, 0);
    test_driver::PumpUntilIdle();
    TRect area;
    GetClientRect(client, &area);
    EXPECT_EQ(PlaceOf(tall).Bottom, area.Bottom);
    // Scrolling moves the document's window, and the form's bounds must follow, even to a negative
    // top: 600 pixels ending less than 400 down start above -200.
    EXPECT_EQ(tall->GetBoundsRect(), PlaceOf(tall)) << "the form knows where it went";
    EXPECT_TRUE(form_test_driver::Screenshot("mdi_forms_scroll_bottom.png"));
}
} // namespace
