/*
 * Checks push buttons from their glyph images up to whole painted forms: splitting, caching and
 * placing the glyph, then size, colours, menus, focus, storage, actions and the choice of painter.
 * The fixture's MakeButton puts buttons on the shared Form, which owns them. Menu tests keep a
 * fixed order: queue an idle action that will act on the open menu, click or press the key that
 * opens it, then clear leftover actions and pump messages before checking. The contact sheet only
 * checks states and that the pictures could be saved, not how they look.
 */
#include "controls/editors/specialised/push_button.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "controls/foundation/control_routines.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/action_links.h"
#include "platform/forms/actions.h"
#include "platform/forms/bitmap.h"
#include "platform/rtl/numbers.h"
#include "platform/user/button_control.h"
#include "platform/forms/std_edit.h"
#include "platform/user/menu_window.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <gtest/gtest.h>

namespace
{

// A bitmap of count square cells of size, each cell filled with its own colour on an olive
// background corner (the bottom-left pixel, which the glyph takes as transparent).
std::unique_ptr<TBitmap> MakeStrip(int width, int height)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(width, height);
    TCanvas* c = bitmap->GetCanvas();
    c->GetBrush()->SetColor(clOlive);
    c->FillRect({0, 0, width, height});
    const TColor colours[] = {clRed, clBlue, clLime, clYellow, clFuchsia};
    // Cells are as wide as the bitmap is high, and the last may be cut off: 40 x 16 starts cells
    // at 0, 16 and 32. The height test is needed because with a height of 0 the product stays 0
    // and the loop would never end. More than five cells repeat the colours.
    for (int i = 0; height > 0 && i * height < width; ++i) {
        c->GetBrush()->SetColor(colours[i % 5]);
        // The border of 3 pixels stays olive. In a 16 x 16 cell the colour covers 3 to 12 on both
        // axes, so (8, 8) is coloured and the bottom-left pixel (0, 15) is background, which the
        // pixel checks below rely on.
        c->FillRect({i * height + 3, 3, (i + 1) * height - 3, height - 3});
    }
    return bitmap;
}

using ButtonGlyphTest = FoundationDrawingTest;

TEST_F(ButtonGlyphTest, ABitmapSetsTheImageCountFromItsWidth)
{
    struct Case
    {
        // Before is the image count set by hand, After the count expected once the bitmap has been
        // assigned.
        int Width, Height, Before, After;
    };
    const Case cases[] = {
        {64, 16, 1, 4},  // four square images
        {80, 16, 2, 1},  // five images are more than a glyph holds: one wide image
        {40, 16, 2, 2},  // not a multiple: the count stays
        {48, 16, 1, 3},
        {16, 16, 3, 1},
    };
    for (const Case& c : cases) {
        TcxButtonGlyph glyph;
        // The count is set before the bitmap, so the case shows whether the assignment replaces it
        // or leaves it alone.
        glyph.SetNumGlyphs(c.Before);
        auto strip = MakeStrip(c.Width, c.Height);
        glyph.SetGlyph(strip.get());
        EXPECT_EQ(glyph.GetNumGlyphs(), c.After) << c.Width << "x" << c.Height;
        // One image is the bitmap width divided by the resulting count: 80 / 1 = 80 for the
        // rejected strip, 40 / 2 = 20 where the old count stays.
        EXPECT_EQ(glyph.GlyphSize().cx, c.Width / c.After);
    }
}

TEST_F(ButtonGlyphTest, StateImagesAreSharedBySizeAndFreedSlotsReused)
{
    auto strip = MakeStrip(16, 16);
    auto big = MakeStrip(24, 24);
    {
        // The glyphs live in an inner block so that they are destroyed before the last check of
        // the cache.
        TcxButtonGlyph a, b, c;
        EXPECT_EQ(a.StateImageIndex(cxbsNormal), -1) << "an empty glyph has no image";
        a.SetGlyph(strip.get());
        b.SetGlyph(strip.get());
        c.SetGlyph(big.get());
        const int aUp = a.StateImageIndex(cxbsNormal);
        EXPECT_EQ(a.StateImageIndex(cxbsHot), aUp) << "made once";
        EXPECT_EQ(a.StateImageIndex(cxbsPressed), aUp) << "a one-image glyph shows its up image pressed";
        const int aDisabled = a.StateImageIndex(cxbsDisabled);
        EXPECT_NE(aDisabled, aUp);
        const int bUp = b.StateImageIndex(cxbsNormal);
        // Called only for its effect: the image for c is made on request, and without it there
        // would be no second list to count.
        c.StateImageIndex(cxbsNormal);
        ASSERT_NE(GlyphCache(), nullptr);
        EXPECT_EQ(a.GetGlyphList(), b.GetGlyphList()) << "one list per image size";
        EXPECT_NE(a.GetGlyphList(), c.GetGlyphList());
        EXPECT_EQ(GlyphCache()->ListCount(), 2);
        // Two images of a, up and disabled, and the up image of b. Glyphs of one size share the
        // list but not the images, even when their bitmaps are equal.
        EXPECT_EQ(a.GetGlyphList()->UsedCount(), 3);

        // Changing a's bitmap releases its two images; b's next image takes the first free slot.
        TcxGlyphList* list = a.GetGlyphList();
        // Even assigning the same bitmap again drops the images made from it. The list pointer was
        // taken beforehand because a gives up its slots here; the one slot still in use is b's.
        a.SetGlyph(strip.get());
        EXPECT_EQ(list->UsedCount(), 1);
        // If a had slots 0 and 1 and b slot 2, the disabled image of b now goes to slot 0 and the
        // list still has three entries.
        EXPECT_EQ(b.StateImageIndex(cxbsDisabled), std::min(aUp, aDisabled));
        EXPECT_EQ(list->GetCount(), 3) << "the list did not grow";
        EXPECT_NE(bUp, -1);
    }
    EXPECT_EQ(GlyphCache(), nullptr) << "the last glyph freed the empty cache";
}

TEST_F(ButtonGlyphTest, TheGeneratedDisabledImageIsGreyAndKeepsTheTransparentCorner)
{
    // A single cell has no disabled image of its own, so the glyph has to generate one.
    auto strip = MakeStrip(16, 16);
    TcxButtonGlyph glyph;
    glyph.SetGlyph(strip.get());
    CanvasBitmap up(16, 16), disabled(16, 16);
    const int upIndex = glyph.StateImageIndex(cxbsNormal);
    const int disabledIndex = glyph.StateImageIndex(cxbsDisabled);
    glyph.GetGlyphList()->Draw(up.Bitmap.GetCanvas(), 0, 0, upIndex, true);
    // Both images are drawn onto fresh canvases whose untouched pixels read as white, so white at
    // the corner means that nothing was drawn there.
    glyph.GetGlyphList()->Draw(disabled.Bitmap.GetCanvas(), 0, 0, disabledIndex, true);
    EXPECT_EQ(up.At(8, 8), clRed);
    EXPECT_EQ(up.At(0, 15), clWhite) << "olive is see-through";
    EXPECT_EQ(disabled.At(0, 15), clWhite) << "olive is see-through";
    // The exact shade is left open: the test asks only that it is no longer red and that its three
    // components are equal.
    const TColor grey = disabled.At(8, 8);
    EXPECT_NE(grey, clRed);
    EXPECT_EQ(GetRValue(grey), GetGValue(grey)) << "the disabled look has no colour";
    EXPECT_EQ(GetGValue(grey), GetBValue(grey));
}

TEST(ButtonGlyphLayout, PlacesGlyphAndCaptionAlongTheLayoutAxis)
{
    struct Case
    {
        TButtonLayout Layout;
        int Margin, Spacing;
        bool Bidi;
        // Glyph and Text are in the coordinates of the client rectangle, so its origin (10, 5) is
        // added to the offsets worked out in the cases. In the first, 25 gives x = 35 and 45 gives
        // 55. Across the axis the glyph is at 5 + (40 - 16) / 2 = 17 and the text at 5 + (40 - 13)
        // / 2 = 18, rounded down.
        TPoint Glyph;
        TRect Text;
    };
    // Client 100 x 40 at (10, 5); glyph 16 x 16; caption 30 x 13.
    const Case cases[] = {
        // Centred block: margin (100 - 16 - 30 - 4) / 2 = 25, text at 25 + 16 + 4.
        {blGlyphLeft, -1, 4, false, {35, 17}, {55, 18, 85, 31}},
        // Margin and spacing both free: (100 - 46) div 3 = 18 each, text at 18 + 16 + 18.
        {blGlyphLeft, -1, -1, false, {28, 17}, {62, 18, 92, 31}},
        // Right: glyph at 100 - 2 - 16 = 82, text at 82 - 4 - 30 = 48.
        {blGlyphRight, 2, 4, false, {92, 17}, {58, 18, 88, 31}},
        // Right to left swaps the sides.
        {blGlyphLeft, 2, 4, true, {92, 17}, {58, 18, 88, 31}},
        // Spacing free: (100 - 2 - 46) / 2 = 26.
        {blGlyphLeft, 2, -1, false, {12, 17}, {54, 18, 84, 31}},
        // Top: vertical margin (40 - 16 - 13 - 4) / 2 = 3; text centred across: (100 - 30) / 2 = 35.
        {blGlyphTop, -1, 4, false, {52, 8}, {45, 28, 75, 41}},
        // Bottom: glyph at 40 - 16 = 24, text above it at 24 - 2 - 13 = 9.
        {blGlyphBottom, 0, 2, false, {52, 29}, {45, 14, 75, 27}},
    };
    for (const Case& c : cases) {
        const TcxButtonGlyphLayout l =
            CalcButtonGlyphLayout({10, 5, 110, 45}, {16, 16}, {30, 13}, c.Layout, c.Margin, c.Spacing, {}, c.Bidi);
        EXPECT_EQ(l.GlyphPos, c.Glyph) << int(c.Layout) << " " << c.Margin << " " << c.Spacing;
        EXPECT_EQ(l.TextBounds, c.Text) << int(c.Layout) << " " << c.Margin << " " << c.Spacing;
    }
    // No caption: spacing drops out and the glyph is centred; the pressed offset moves both.
    const TcxButtonGlyphLayout alone =
        CalcButtonGlyphLayout({0, 0, 100, 40}, {16, 16}, {0, 0}, blGlyphLeft, -1, 4, {1, 1}, false);
    // (100 - 16) / 2 + 1 = 43 and (40 - 16) / 2 + 1 = 13. Had the spacing of 4 been counted, the
    // glyph would sit 2 pixels further left.
    EXPECT_EQ(alone.GlyphPos, (TPoint{43, 13}));
}

class PushButtonTest : public SpecialisedFormTest
{
protected:
    TcxButton* MakeButton(const AnsiString& caption, int left = 20, int top = 20, int width = 90, int height = 26)
    {
        // The form is both owner and parent: a button needs no delete of its own, and a test that
        // does delete one early must do so before the form goes.
        auto* button = new TcxButton(Form);
        button->SetParent(Form);
        button->SetText(caption);
        button->SetBounds(left, top, width, height);
        return button;
    }
};

TEST_F(PushButtonTest, OptimalSizeAndSetterLimits)
{
    TcxButton* button = MakeButton("&OK");
    TcxScreenCanvas* canvas = GetScreenCanvas();
    // The expected size is measured with the button's own font, else the two widths could not be
    // compared.
    canvas->GetFont()->Assign(button->GetFont());
    const int r = canvas->GetTextWidth("R");
    // Height is 14/8 of the text height, rounded to the nearest pixel by MulDiv: a text height of
    // 13 gives 22.75, so 23.
    const int height = MulDiv(canvas->GetTextHeight("Wg"), 14, 8);
    // The width is that of "OK" without the ampersand, which marks the access key and takes no
    // room, plus three times the width of an R.
    EXPECT_EQ(button->GetOptimalSize(), (TSize{canvas->GetTextWidth("OK") + 3 * r, height}));
    button->SetText("");
    EXPECT_EQ(button->GetOptimalSize().cx, canvas->GetTextWidth(" ") + 3 * r) << "an empty caption measures a space";
    button->SetAutoSizeEnabled(true);
    button->SetBounds(0, 0, 300, 80);
    EXPECT_EQ(button->GetWidth(), button->GetOptimalSize().cx) << "auto size overrides a requested size";

    button->SetMargin(5);
    // -1 is the lowest value taken and means a centred block; -2 leaves the earlier 5 in place.
    // The image count behaves differently: 7 is cut to the limit of 4.
    button->SetMargin(-2);
    EXPECT_EQ(button->GetMargin(), 5) << "below -1 is ignored";
    button->SetNumGlyphs(7);
    EXPECT_EQ(button->GetNumGlyphs(), 4);
}

TEST_F(PushButtonTest, StateColoursFallBackToNormalAndDefault)
{
    TcxButton* button = MakeButton("A");
    TcxButtonColors* colors = button->GetColors();
    // The loop needs the states to be consecutive values from cxbsDefault to cxbsDisabled.
    for (int s = cxbsDefault; s <= cxbsDisabled; ++s)
        EXPECT_EQ(colors->PaintColor(TcxButtonState(s)), clDefault) << "unassigned: the painter's face";
    colors->SetNormal(clAqua);
    // One assigned colour is enough for every state, the default state included.
    for (const TcxButtonState s : {cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled, cxbsDefault})
        EXPECT_EQ(colors->PaintColor(s), clAqua) << int(s);
    colors->SetDefault(clYellow);
    EXPECT_EQ(colors->PaintColor(cxbsDefault), clYellow);
    EXPECT_EQ(colors->PaintColor(cxbsNormal), clAqua);
    colors->SetNormal(clNone);
    EXPECT_EQ(colors->GetNormal(), clDefault) << "clNone resets";
    // Resetting takes the state out of the assigned set, so only the default state is left in it.
    // The fallback therefore works both ways between these two: whichever is unassigned takes the
    // other's colour.
    EXPECT_EQ(colors->GetAssignedColors(), TcxButtonAssignedColors{cxbsDefault});
    EXPECT_EQ(colors->PaintColor(cxbsNormal), clYellow) << "normal falls back to the default state's colour";
}

// A popup menu with one item; the test's idle action sees it open and closes it.
struct MenuWatch
{
    // The owner frees the menu and the menu its item; the watch frees nothing. The popup handler
    // keeps a pointer to the watch, so the watch must stay in place and alive for as long as the
    // menu can open.
    explicit MenuWatch(TComponent* owner) : Menu(new TPopupMenu(owner))
    {
        auto* item = new TMenuItem(Menu);
        item->SetCaption("Item");
        Menu->GetItems()->Add(item);
        Menu->OnPopup = [this](TObject*) { ++Opened; };
    }
    TPopupMenu* Menu;
    int Opened = 0;
};

// Must be called before the click or key that opens the menu, because the action has to run while
// the menu is up. The pointers are copied into it, so what they point to must outlive it.
void CloseMenuWhenIdle(bool* pressedWhileOpen = nullptr, TcxButton* button = nullptr)
{
    test_driver::QueueIdleAction([=] {
        // Passing pressedWhileOpen requires a button as well, since only the first pointer is
        // tested. The state is read before Escape is posted, as closing the menu would end it.
        if (pressedWhileOpen != nullptr)
            *pressedWhileOpen = button->IsMenuShowing() && button->CurrentState() == cxbsPressed;
        PostNativeKey(VK_ESCAPE, true);
        PostNativeKey(VK_ESCAPE, false);
    });
}

TEST_F(PushButtonTest, TheArrowPartOpensTheMenuAndTheRestClicks)
{
    TcxButton* button = MakeButton("Split", 20, 20, 100, 26);
    button->SetKind(cxbkDropDownButton);
    MenuWatch watch(Form);
    button->SetDropDownMenu(watch.Menu);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    ShowForm();

    bool pressedWhileOpen = false;
    CloseMenuWhenIdle(&pressedWhileOpen, button);
    // The button is 100 wide, so x = 92 is in the arrow part at its right end, while x = 30
    // further down is in the caption part.
    test_driver::Click(test_driver::ScreenPointOf(button->GetHandle(), {92, 13}));
    // If no menu opened, the action may still be queued and its Escape would disturb a later step.
    // Clearing comes first, then the pump handles input already posted.
    test_driver::ClearIdleActions();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(watch.Opened, 1);
    EXPECT_TRUE(pressedWhileOpen) << "drawn pressed while the menu shows";
    EXPECT_FALSE(button->IsMenuShowing());
    EXPECT_FALSE(button->IsArrowPressed());
    EXPECT_EQ(watch.Menu->GetPopupComponent(), button);

    // No closing action is queued for this click, since no menu is expected.
    test_driver::Click(test_driver::ScreenPointOf(button->GetHandle(), {30, 13}));
    EXPECT_EQ(watch.Opened, 1) << "the caption part opens nothing";
    EXPECT_EQ(clicks, 1);
}

TEST_F(PushButtonTest, AltOrShiftWithAnArrowOpensTheArrowPartsMenu)
{
    TcxButton* button = MakeButton("Split", 20, 20, 100, 26);
    button->SetKind(cxbkDropDownButton);
    MenuWatch watch(Form);
    button->SetDropDownMenu(watch.Menu);
    ShowForm();
    // Keys go to the focused window, so the button must have the focus before the first one is
    // pressed.
    button->SetFocus();
    test_driver::PumpUntilIdle();
    const struct
    {
        WORD Key;
        unsigned Modifiers;
        // Opened is the running total after the case: Alt+Down makes it 1, Shift+Up 2, and a plain
        // Down leaves it at 2.
        int Opened;
    } cases[] = {{VK_DOWN, test_driver::kAlt, 1}, {VK_UP, test_driver::kShift, 2}, {VK_DOWN, 0, 2}};
    for (const auto& c : cases) {
        CloseMenuWhenIdle();
        test_driver::PressKey(c.Key, c.Modifiers);
        test_driver::ClearIdleActions();
        test_driver::PumpUntilIdle();
        EXPECT_EQ(watch.Opened, c.Opened) << c.Key << " " << c.Modifiers;
    }
}

TEST_F(PushButtonTest, ThePopupEventCanSuppressOrReplaceTheMenu)
{
    TcxButton* button = MakeButton("Menu");
    button->SetKind(cxbkDropDown);
    MenuWatch first(Form), second(Form);
    button->SetDropDownMenu(first.Menu);
    bool handle = true;
    // The handler changes the menu and the handled flag through references. It offers the second
    // menu every time, so the first click also shows that handled wins over a replacement.
    button->OnDropDownMenuPopup = [&](TObject*, TPopupMenu*& menu, bool& handled) {
        handled = handle;
        menu = second.Menu;
    };
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    ShowForm();

    test_driver::Click(button->GetHandle());
    EXPECT_EQ(first.Opened + second.Opened, 0) << "handled: no menu";
    EXPECT_FALSE(button->IsArrowPressed());

    // The handler holds this variable by reference, so the same handler now lets the menu show.
    handle = false;
    CloseMenuWhenIdle();
    test_driver::Click(button->GetHandle());
    test_driver::ClearIdleActions();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(first.Opened, 0);
    EXPECT_EQ(second.Opened, 1) << "the replacement shows";
    EXPECT_EQ(clicks, 0) << "a drop-down button's click opens the menu instead";
}

TEST_F(PushButtonTest, AButtonAtTheScreenBottomOpensItsMenuAbove)
{
    // The form ends at the bottom of the 800 x 600 screen: the low button ends 11 pixels above it,
    // too little for the menu.
    Form->SetBounds(50, 300, 400, 300);
    TcxButton* low = MakeButton("Low", 20, 240);
    TcxButton* high = MakeButton("High", 20, 10);
    low->SetKind(cxbkDropDown);
    high->SetKind(cxbkDropDown);
    MenuWatch watch(Form);
    low->SetDropDownMenu(watch.Menu);
    high->SetDropDownMenu(watch.Menu);
    ShowForm();

    // The height is asked for rather than written down, because it depends on the menu's font and
    // frame.
    const int menuHeight = GetPopupMenuHeight(watch.Menu);
    for (TcxButton* button : {high, low}) {
        CloseMenuWhenIdle();
        test_driver::Click(button->GetHandle());
        test_driver::ClearIdleActions();
        test_driver::PumpUntilIdle();
        // The bottom-left corner of the button on the screen, where a menu that fits is opened.
        const TPoint below = button->ClientToScreen({0, button->GetHeight()});
        if (button == high)
            EXPECT_EQ(watch.Menu->GetPopupPoint(), below);
        else
            EXPECT_EQ(watch.Menu->GetPopupPoint(), (TPoint{below.X, below.Y - menuHeight - button->GetHeight() - 2}))
                << below.Y << " " << menuHeight;
    }
    EXPECT_EQ(watch.Opened, 2);
}

// Clicking the button again while its menu shows only closes the menu: the press that reaches the
// button after the menu neither opens it again nor clicks; the next click is an ordinary one.
TEST_F(PushButtonTest, TheClickThatClosesItsOwnMenuIsSwallowed)
{
    const struct
    {
        TcxButtonKind Kind;
        // Opener and Closer are client points of the button. The second case closes from the
        // caption part, which would normally click, so that swallowing is tested for clicks as
        // well as for menus.
        TPoint Opener;
        TPoint Closer;
        int OpenedByNextClick;
        int ClicksOfNextClick;
    } cases[] = {
        {cxbkDropDown, {45, 13}, {45, 13}, 2, 0},       // the whole button opens the menu
        {cxbkDropDownButton, {92, 13}, {30, 13}, 1, 1}, // the caption part clicks
    };
    for (const auto& c : cases) {
        TcxButton* button = MakeButton("Menu", 20, 20, 100, 26);
        button->SetKind(c.Kind);
        MenuWatch watch(Form);
        button->SetDropDownMenu(watch.Menu);
        int clicks = 0;
        button->OnClick = [&](TObject*) { ++clicks; };
        ShowForm();

        const TPoint closer = test_driver::ScreenPointOf(button->GetHandle(), c.Closer);
        bool openWhenPressed = false;
        // Instead of Escape this action posts a full press and release on the button while the
        // menu is up. It captures locals by reference, which holds because leftover actions are
        // cleared within the same pass.
        test_driver::QueueIdleAction([&] {
            openWhenPressed = button->IsMenuShowing();
            PostNativeMouse(NativeMouseAction::Press, closer);
            PostNativeMouse(NativeMouseAction::Release, closer);
        });
        test_driver::Click(test_driver::ScreenPointOf(button->GetHandle(), c.Opener));
        test_driver::ClearIdleActions();
        test_driver::PumpUntilIdle();
        EXPECT_TRUE(openWhenPressed) << c.Kind;
        EXPECT_EQ(watch.Opened, 1) << c.Kind << ": the closing press opens nothing";
        EXPECT_EQ(clicks, 0) << c.Kind << ": the closing press clicks nothing";
        EXPECT_FALSE(button->IsMenuShowing());
        EXPECT_FALSE(button->IsArrowPressed());

        // Only the plain drop-down kind opens a menu on this click; for the other kind the action
        // is not needed and is cleared.
        CloseMenuWhenIdle();
        test_driver::Click(closer);
        test_driver::ClearIdleActions();
        test_driver::PumpUntilIdle();
        EXPECT_EQ(watch.Opened, c.OpenedByNextClick) << c.Kind;
        EXPECT_EQ(clicks, c.ClicksOfNextClick) << c.Kind;
        // The next case puts its button at the same place, and this one's click handler refers to
        // a local of this pass.
        delete button;
    }
}

TEST_F(PushButtonTest, TheDefaultFrameFollowsTheFocus)
{
    TcxButton* ok = MakeButton("OK", 20, 20);
    TcxButton* other = MakeButton("Other", 20, 60);
    // An edit takes the focus away from the buttons without being one itself, which is when the
    // frame belongs to the button marked Default.
    auto* edit = new TEdit(Form);
    edit->SetParent(Form);
    edit->SetBounds(20, 100, 100, 22);
    ok->SetDefault(true);
    ShowForm();

    edit->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(ok->IsDefaultStyle()) << "focus elsewhere: the Default button";
    EXPECT_FALSE(other->IsDefaultStyle());
    other->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(ok->IsDefaultStyle());
    EXPECT_TRUE(other->IsDefaultStyle()) << "a focused button takes the frame";
    // The type bits must stay owner-drawn while the frame moves; a switch to the system's default
    // button type would let the system draw the button instead.
    EXPECT_EQ(GetWindowLong(ok->GetHandle(), GWL_STYLE) & BS_TYPEMASK, LONG(BS_OWNERDRAW)) << "the style stays";
}

TEST_F(PushButtonTest, PaintedStatesUseTheStateColour)
{
    // The empty caption keeps text off the centre (30, 13), so the pixel read there is the face
    // colour.
    TcxButton* button = MakeButton("", 20, 20, 60, 26);
    button->GetColors()->SetNormal(clLime);
    button->GetColors()->SetDisabled(clFuchsia);
    ShowForm();
    const TPoint inside{30, 13};
    EXPECT_EQ(TColor(test_driver::ReadWindowPixel(button->GetHandle(), inside)), clLime);
    button->SetEnabled(false);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(TColor(test_driver::ReadWindowPixel(button->GetHandle(), inside)), clFuchsia);
}

// Holds buttons as a form description does.
class TButtonRoot : public TForm
{
    DECLARE_CLASS(TButtonRoot, TForm)

public:
    using TForm::TForm;
};

} // namespace

// A specialisation must stand in a namespace that encloses its template, so the unnamed namespace
// is closed before it and opened again after. The class adds no published members, hence the empty
// body.
template <>
void ClassDescription<TButtonRoot>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TButtonRoot)

namespace
{

TEST_F(PushButtonTest, SettingsRoundTripStoringOnlyWhatDiffers)
{
    RegisterClasses({ClassOf<TcxButton>(), ClassOf<TButtonRoot>()});
    auto root = std::make_unique<TButtonRoot>(nullptr);
    // The root owns the button and the button has a name: the copy is later searched by that name.
    auto* button = new TcxButton(root.get());
    button->SetName("Button1");
    button->SetParent(root.get());
    // A button left as created gives the reference: settings that equal their defaults must not
    // appear in the text.
    const AnsiString plain = WriteComponentText(root.get());
    EXPECT_EQ(plain.find("Kind"), AnsiString::npos);
    EXPECT_EQ(plain.find("Colors"), AnsiString::npos);
    EXPECT_EQ(plain.find("Margin"), AnsiString::npos);

    button->SetKind(cxbkDropDownButton);
    button->SetMargin(3);
    button->SetLayout(blGlyphTop);
    button->GetColors()->SetHot(clYellow);
    auto strip = MakeStrip(32, 16);
    button->SetGlyph(strip.get());
    const AnsiString text = WriteComponentText(root.get());
    // Colours are stored one by one, so assigning the hot colour must not write the normal one.
    EXPECT_EQ(text.find("Colors.Normal"), AnsiString::npos) << text;

    auto copy = std::make_unique<TButtonRoot>(nullptr);
    ReadComponentText(copy.get(), text);
    auto* read = dynamic_cast<TcxButton*>(copy->FindComponent("Button1"));
    ASSERT_NE(read, nullptr) << text;
    EXPECT_EQ(read->GetKind(), cxbkDropDownButton);
    EXPECT_EQ(read->GetMargin(), 3);
    EXPECT_EQ(read->GetLayout(), blGlyphTop);
    EXPECT_EQ(read->GetColors()->GetHot(), clYellow);
    // Beyond the colour itself, reading must mark only the hot state as assigned, or the others
    // would stop falling back.
    EXPECT_EQ(read->GetColors()->GetAssignedColors(), TcxButtonAssignedColors{cxbsHot});
    // The strip of 32 x 16 holds 32 / 16 = 2 images.
    EXPECT_EQ(read->GetNumGlyphs(), 2);
    EXPECT_EQ(read->GetGlyph()->GetWidth(), 32);
}

TEST_F(PushButtonTest, AnActionNamedInTheDescriptionRunsOnTheClickAndLendsItsCaption)
{
    RegisterClasses({ClassOf<TcxButton>(), ClassOf<TButtonRoot>(), ClassOf<TAction>()});
    auto root = std::make_unique<TButtonRoot>(nullptr);
    // The button refers to the action by name and has no caption in the text, so the "Save"
    // checked below can only come from the action.
    ReadComponentText(root.get(), "object Root: TButtonRoot\n"
                                  "  object actSave: TAction\n    Caption = 'Save'\n  end\n"
                                  "  object Button1: TcxButton\n    Action = actSave\n  end\n"
                                  "end\n");
    auto* action = dynamic_cast<TAction*>(root->FindComponent("actSave"));
    auto* button = dynamic_cast<TcxButton*>(root->FindComponent("Button1"));
    ASSERT_NE(action, nullptr);
    ASSERT_NE(button, nullptr);
    int executed = 0;
    action->OnExecute = [&executed](TObject*) { ++executed; };
    EXPECT_EQ(GetControlAction(button), action);
    EXPECT_EQ(button->GetText(), "Save");
    button->Click();
    EXPECT_EQ(executed, 1);
    // The link stays live after reading: disabling the action disables the button too.
    action->SetEnabled(false);
    EXPECT_FALSE(button->GetEnabled());
    // The action is written back as a reference by name.
    EXPECT_NE(WriteComponentText(root.get()).find("Action = actSave"), AnsiString::npos);
}

} // namespace

#include "tests/controls/foundation/fake_theme.h"

namespace
{

// A tick on an olive (transparent) cell, drawn for the sheets.
std::unique_ptr<TBitmap> MakeTickGlyph()
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(16, 16);
    TCanvas* c = bitmap->GetCanvas();
    c->GetBrush()->SetColor(clOlive);
    c->FillRect({0, 0, 16, 16});
    c->GetPen()->SetColor(TColor(0x008000));
    c->GetPen()->SetWidth(2);
    // The tick stays clear of the bottom-left pixel, which must remain olive to be taken as the
    // transparent colour.
    const TPoint tick[] = {{3, 8}, {6, 11}, {12, 4}};
    c->Polyline(tick);
    return bitmap;
}

// Rows of buttons per look, columns per state and kind, and a row of glyph layouts; shot once with
// the pointer over a hot button and once holding a press.
TEST_F(PushButtonTest, ContactSheet)
{
    Form->SetBounds(0, 0, 800, 600);
    MenuWatch watch(Form);
    struct Look
    {
        const char* Name;
        TcxLookAndFeelKind Kind;
        bool Native;
    };
    const Look looks[] = {{"Standard", lfStandard, false},
                          {"Flat", lfFlat, false},
                          {"UltraFlat", lfUltraFlat, false},
                          {"Office11", lfOffice11, false}};
    const AnsiString captions[] = {"Обычная"_cp, "&По умолч."_cp, "Фокус"_cp, "Выкл."_cp, "Меню"_cp, "Части"_cp, "Цвет"_cp};
    auto tick = MakeTickGlyph();
    TcxButton* focusTarget = nullptr;
    TcxButton* hotTarget = nullptr;
    TcxButton* pressTarget = nullptr;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 7; ++col) {
            // A step of 110 by 36 leaves gaps of 8 around buttons of 102 x 28. The last column
            // starts at 8 + 6 * 110 = 668 and ends at 770, within the form's 800.
            TcxButton* b = MakeButton(captions[col], 8 + col * 110, 8 + row * 36, 102, 28);
            b->GetLookAndFeel()->SetKind(looks[row].Kind);
            b->GetLookAndFeel()->SetNativeStyle(looks[row].Native);
            if (col == 1)
                b->SetDefault(row == 0);
            // Only one control can have the focus, so focus, hot and pressed are each shown in one
            // row and not in every look.
            if (col == 2 && row == 1)
                focusTarget = b;
            if (col == 3)
                b->SetEnabled(false);
            if (col == 4) {
                b->SetKind(cxbkDropDown);
                b->SetDropDownMenu(watch.Menu);
            }
            if (col == 5) {
                b->SetKind(cxbkDropDownButton);
                b->SetDropDownMenu(watch.Menu);
            }
            if (col == 6)
                b->GetColors()->SetNormal(TColor(0xE0C8A0));
            if (col == 0 && row == 2)
                hotTarget = b;
            if (col == 0 && row == 3)
                pressTarget = b;
        }
    }
    const TButtonLayout layouts[] = {blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom};
    const AnsiString layoutNames[] = {"Слева"_cp, "Справа"_cp, "Сверху"_cp, "Снизу"_cp};
    for (int i = 0; i < 4; ++i) {
        // The four look rows end at 8 + 3 * 36 + 28 = 144, so y = 196 is free. Layouts with the
        // glyph above or below the text get 48 pixels of height instead of 30.
        TcxButton* b = MakeButton(layoutNames[i], 8 + i * 110, 196, 102, i < 2 ? 30 : 48);
        b->SetGlyph(tick.get());
        b->SetLayout(layouts[i]);
    }
    TcxButton* disabledGlyph = MakeButton("Выкл."_cp, 448, 196, 102, 30);
    disabledGlyph->SetGlyph(tick.get());
    disabledGlyph->SetEnabled(false);
    TcxButton* glyphOnly = MakeButton("", 558, 196, 30, 30);
    glyphOnly->SetGlyph(tick.get());
    TcxButton* spaced = MakeButton("Поля 2/-1"_cp, 596, 196, 140, 30);
    spaced->SetGlyph(tick.get());
    spaced->SetMargin(2);
    // With a spacing of -1 the room left after the margin of 2 is shared out around the caption.
    spaced->SetSpacing(-1);
    ShowForm();
    focusTarget->SetFocus();
    test_driver::PumpUntilIdle();

    test_driver::MoveMouse(test_driver::ScreenPointOf(hotTarget->GetHandle()));
    EXPECT_TRUE(hotTarget->IsHot());
    EXPECT_TRUE(test_driver::Screenshot(BuildFolderPath("push_buttons_hot.png")));

    // The press is posted without its release so that the button is still held down when the
    // picture is taken; the release follows afterwards so that no button stays pressed.
    PostNativeMouse(NativeMouseAction::Press, test_driver::ScreenPointOf(pressTarget->GetHandle()));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(pressTarget->CurrentState(), cxbsPressed);
    EXPECT_TRUE(test_driver::Screenshot(BuildFolderPath("push_buttons_pressed.png")));
    PostNativeMouse(NativeMouseAction::Release, test_driver::ScreenPointOf(pressTarget->GetHandle()));
    test_driver::PumpUntilIdle();
}

// Buttons have no Office 2003 look: the theme's button when it opens, else the standard look.
TEST_F(PushButtonTest, TheOfficeLookFallsBackToTheThemeOrTheStandardPainter)
{
    // A subclass is used to reach the painter from inside the class and report its style.
    class TPainterProbe : public TcxButton
    {
    public:
        using TcxButton::TcxButton;
        TcxLookAndFeelStyle Style() { return GetPainter()->GetPainterStyle(); }
    };
    auto* probe = new TPainterProbe(Form);
    probe->SetParent(Form);
    probe->GetLookAndFeel()->SetKind(lfOffice11);
    EXPECT_EQ(probe->Style(), lfsStandard);
    probe->GetLookAndFeel()->SetKind(lfUltraFlat);
    EXPECT_EQ(probe->Style(), lfsUltraFlat);

    FakeTheme::Reset(u"NormalColor", {u"Button"});
    FakeTheme::Install();
    // The kind was switched to ultra flat before the theme was installed, so this is a real change
    // back and the painter is chosen again with the theme present.
    probe->GetLookAndFeel()->SetKind(lfOffice11);
    EXPECT_EQ(probe->Style(), lfsNative);
    ShowForm();  // the themed branch paints (the fake theme draws nothing) without a fault
    // The form and the probe it owns go while the fake theme is still installed, as they have
    // painted with it. Form is then cleared so that the fixture does not use the deleted object.
    delete Form;
    Form = nullptr;
    FakeTheme::Remove();
}

} // namespace
