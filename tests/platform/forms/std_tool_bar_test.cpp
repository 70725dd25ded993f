/*
 * Builds tool bars and checks where their buttons land, how they react to clicks, menus and
 * actions, and what is painted. Each test starts from an empty bar on a white root and fills it in
 * the order of its Add calls, which is also the order of the button indexes. An open menu holds up
 * the call that opened it, so whatever must happen while it is open is queued as an idle action
 * beforehand. Painting tests pump until idle before they read pixels from the bar's window. The
 * last test reads a whole bar from a text description instead of building it in code.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/actions.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/colors.h"
#include "platform/forms/image_list.h"
#include "platform/forms/menus.h"
#include "platform/forms/std_tool_bar.h"
#include "platform/user/menus.h"

#include <string>
#include <vector>

namespace
{
class ToolBars : public StdControlsRootTest
{
protected:
    void SetUp() override
    {
        StdControlsRootTest::SetUp();
        InitializeMenus();
        FRoot->SetColor(clWhite);
        FBar = new TToolBar(FRoot);
        FBar->SetParent(FRoot);
    }
    void TearDown() override
    {
        // Queued actions refer to variables of the test by reference. One left over would run
        // after those are gone, so the queue is emptied before the base class pumps or destroys
        // anything.
        test_driver::ClearIdleActions();
        StdControlsRootTest::TearDown();
    }

    // The parent is set last, so the bar first sees the button with its style and caption in
    // place.
    TToolButton* Add(TToolButtonStyle style = tbsButton, const char* caption = "")
    {
        auto* button = new TToolButton(FRoot);
        button->SetStyle(style);
        button->SetCaption(caption);
        button->SetParent(FBar);
        return button;
    }

    // An image list of 16 x 16 images, each one colour.
    TImageList* Images(std::initializer_list<TColor> colours)
    {
        // The position of a colour in the argument is its image index: the first is 0.
        auto* list = new TImageList(FRoot);
        for (TColor colour : colours) {
            TBitmap image;
            image.SetSize(16, 16);
            image.GetCanvas()->GetBrush()->SetColor(colour);
            image.GetCanvas()->FillRect({0, 0, 16, 16});
            list->Add(&image, nullptr);
        }
        return list;
    }

    // A pixel of the bar's window.
    COLORREF BarPixel(Integer x, Integer y) { return test_driver::ReadWindowPixel(FBar->GetHandle(), {x, y}); }
    // Simulated clicks take screen points, while tests think in a button's own coordinates; this
    // converts between them.
    TPoint Screen(TControl* control, Integer x, Integer y) { return control->ClientToScreen({x, y}); }

    TToolBar* FBar = nullptr;
};

TEST_F(ToolBars, ButtonsGoLeftToRightAndHiddenOnesTakeNoRoom)
{
    FBar->SetIndent(4);
    TToolButton* open = Add();
    TToolButton* save = Add();
    TToolButton* gap = Add(tbsSeparator);
    TToolButton* hidden = Add();
    TToolButton* hiddenGap = Add(tbsSeparator);
    TToolButton* insert = Add(tbsDropDown);
    TToolButton* line = Add(tbsDivider);
    hidden->SetVisible(false);
    hiddenGap->SetVisible(false);
    // Hidden buttons still count and keep their index; only the layout passes over them. That is
    // why insert has index 5 although two buttons before it are hidden.
    EXPECT_EQ(FBar->ButtonCount(), 7);
    EXPECT_EQ(FBar->Buttons(5), insert);
    EXPECT_EQ(insert->GetIndex(), 5);

    // Rows start below the groove on top and a little room.
    struct Case
    {
        TToolButton* Button;
        Integer Left, Width;
    };
    // Traced from the indent of 4: open ends at 4 + 23 = 27, save at 50, and the separator, 8
    // wide, at 58. The hidden pair adds nothing, so insert starts right there, wider by its arrow.
    const Case cases[] = {
        {open, 4, 23},
        {save, 27, 23},
        {gap, 50, 8},
        {insert, 58, 23 + kDropDownArrowWidth},
        {line, 58 + 23 + kDropDownArrowWidth, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Button->GetLeft(), c.Left) << "button " << c.Button->GetIndex();
        EXPECT_EQ(c.Button->GetWidth(), c.Width) << "button " << c.Button->GetIndex();
        EXPECT_EQ(c.Button->GetTop(), 4) << "button " << c.Button->GetIndex();
        EXPECT_EQ(c.Button->GetHeight(), 22) << "button " << c.Button->GetIndex();
    }

    // Showing the hidden pair moves what follows; a new button width moves everything.
    hidden->SetVisible(true);
    hiddenGap->SetVisible(true);
    EXPECT_EQ(hidden->GetLeft(), 58);
    // The shown button takes 58 to 81 and its separator 8 more, which pushes insert to 89.
    EXPECT_EQ(insert->GetLeft(), 58 + 23 + 8);
    FBar->SetButtonWidth(30);
    // The indent stays and only the buttons grow: 4 + 30 = 34.
    EXPECT_EQ(save->GetLeft(), 34);
    EXPECT_EQ(save->GetWidth(), 30);
    EXPECT_EQ(FBar->GetRowCount(), 1);

    // A removed button leaves its place to the next.
    delete save;
    EXPECT_EQ(FBar->ButtonCount(), 6);
    // The separator now follows open directly, at the place save had.
    EXPECT_EQ(gap->GetLeft(), 34);
}

TEST_F(ToolBars, RowsEndAtWrapButtonsAndWhereTheBarEnds)
{
    std::vector<TToolButton*> buttons;
    for (int i = 0; i < 5; ++i)
        buttons.push_back(Add());
    buttons[1]->SetWrap(true);
    EXPECT_EQ(FBar->GetRowCount(), 2);
    EXPECT_EQ(buttons[2]->GetLeft(), 0);
    // The wrap button itself stays on the first row and the one after it starts the next, a button
    // height of 22 below the first row's top of 4.
    EXPECT_EQ(buttons[2]->GetTop(), 4 + 22);

    // A bar three buttons wide breaks the second row after three.
    buttons[1]->SetWrap(false);
    // An aligned bar would get its width from the parent, so the alignment is taken off before a
    // width is set.
    FBar->SetAlign(alNone);
    // This makes 74: three buttons need 69 and fit, while a fourth would end at 92 and so begins
    // the second row.
    FBar->SetWidth(3 * 23 + 5);
    EXPECT_EQ(FBar->GetRowCount(), 2);
    EXPECT_EQ(buttons[3]->GetLeft(), 0);
    EXPECT_EQ(buttons[3]->GetTop(), 4 + 22);
    // Not wrapable: one row, past the side.
    FBar->SetWrapable(false);
    EXPECT_EQ(FBar->GetRowCount(), 1);
    // The fifth button starts at 92, beyond the bar's width of 74, as nothing breaks the row any
    // more.
    EXPECT_EQ(buttons[4]->GetLeft(), 4 * 23);

    // AutoSize fits the bar to its rows.
    FBar->SetWrapable(true);
    FBar->SetAutoSize(true);
    FBar->Realign();
    // The height is 4 above the rows, two rows of 22 and 2 below them, 50 in all.
    EXPECT_EQ(FBar->GetHeight(), 4 + 2 * 22 + 2);
}

TEST_F(ToolBars, ButtonsGrowToHoldTheirImages)
{
    TToolButton* button = Add();
    struct Case
    {
        Integer ImageSize;
        TSize Button;
    };
    // Seven pixels across and six down around the image, never below the bar's button size.
    const Case cases[] = {{8, {23, 22}}, {16, {23, 22}}, {24, {31, 30}}};
    // An image of 8 would need only 15 x 14, so the button size of 23 x 22 holds. One of 16 needs
    // exactly 23 x 22, and one of 24 needs 24 + 7 = 31 by 24 + 6 = 30.
    for (const Case& c : cases) {
        auto* images = new TImageList(FRoot);
        images->SetSize(c.ImageSize, c.ImageSize);
        FBar->SetImages(images);
        EXPECT_EQ(button->GetWidth(), c.Button.cx) << "images of " << c.ImageSize;
        EXPECT_EQ(button->GetHeight(), c.Button.cy) << "images of " << c.ImageSize;
    }
}

TEST_F(ToolBars, CaptionsShownUnderImagesWidenEveryButton)
{
    FBar->SetImages(Images({clRed}));
    TToolButton* shortOne = Add(tbsButton, "A");
    TToolButton* longOne = Add(tbsButton, "Properties of the layer");
    // Taken while captions are hidden, when even a long one does not affect the width.
    const Integer plainWidth = longOne->GetWidth();
    FBar->SetShowCaptions(true);
    const TSize size = FBar->EffectiveButtonSize();
    EXPECT_GT(size.cx, plainWidth);
    // The caption stands under the image, so the buttons also grow taller than the plain 22.
    EXPECT_GT(size.cy, 22);
    EXPECT_EQ(shortOne->GetWidth(), size.cx) << "every button takes the widest caption's width";
    // The bar has no indent here, so the second button starts exactly one common width from the
    // left.
    EXPECT_EQ(longOne->GetLeft(), size.cx);
    // A longer caption grows them again.
    shortOne->SetCaption("A much longer caption than the other one");
    EXPECT_GT(FBar->EffectiveButtonSize().cx, size.cx);
}

TEST_F(ToolBars, CheckButtonsToggleAndGroupedOnesLetOneBeDown)
{
    // Not grouped, so each click simply turns it down or up.
    TToolButton* single = Add(tbsCheck);
    Add(tbsSeparator);
    TToolButton* left = Add(tbsCheck);
    TToolButton* centre = Add(tbsCheck);
    TToolButton* right = Add(tbsCheck);
    Add(tbsSeparator);
    TToolButton* apart = Add(tbsCheck);
    // The separators cut the grouped buttons in two: left, centre and right form one group, and
    // apart is alone in its own.
    for (TToolButton* b : {left, centre, right, apart})
        b->SetGrouped(true);
    std::vector<std::string> clicks;
    centre->OnClick = [&](TObject*) { clicks.push_back("centre"); };

    test_driver::Click(Screen(single, 5, 5));
    EXPECT_TRUE(single->GetDown());
    test_driver::Click(Screen(single, 5, 5));
    EXPECT_FALSE(single->GetDown());

    test_driver::Click(Screen(left, 5, 5));
    test_driver::Click(Screen(centre, 5, 5));
    test_driver::Click(Screen(apart, 5, 5));
    EXPECT_FALSE(left->GetDown());
    EXPECT_TRUE(centre->GetDown());
    EXPECT_TRUE(apart->GetDown()) << "a separator ends the group";
    // Only the button clicked reports a click. Its handler ran once, and the state of the others
    // changed without one.
    EXPECT_EQ(clicks, (std::vector<std::string>{"centre"}));

    // The down button of a group stays down, unless the group allows all up.
    test_driver::Click(Screen(centre, 5, 5));
    EXPECT_TRUE(centre->GetDown());
    // Set on one button, the permission holds for the whole group, as left shows in the next
    // check.
    right->SetAllowAllUp(true);
    EXPECT_TRUE(left->GetAllowAllUp());
    test_driver::Click(Screen(centre, 5, 5));
    EXPECT_FALSE(centre->GetDown());

    // Down set from code lets the others up too.
    left->SetDown(true);
    right->SetDown(true);
    // The left button was down from the line before; setting right down lifted it without a mouse
    // click.
    EXPECT_FALSE(left->GetDown());

    // A press released off the button is no click.
    test_driver::Drag(Screen(single, 5, 5), Screen(single, 5, 60));
    // The release point, 60 below the button's top, is well outside its height of 22, so the check
    // button must not toggle.
    EXPECT_FALSE(single->GetDown());
}

TEST_F(ToolBars, ADropDownButtonDropsItsMenuUnderItAndTheChosenItemRuns)
{
    auto* menu = new TPopupMenu(FRoot);
    std::vector<std::string> ran;
    for (const char* caption : {"&Load", "&Save"}) {
        auto* item = new TMenuItem(FRoot);
        item->SetCaption(caption);
        // The caption is captured by value because the loop variable changes, whereas all the
        // handlers write to the same list.
        item->OnClick = [&ran, caption](TObject*) { ran.push_back(caption); };
        menu->GetItems()->Add(item);
    }
    Add();
    TToolButton* insert = Add(tbsDropDown);
    insert->SetDropdownMenu(menu);

    // A left press sent to a button with only a menu drops it, top-left under the button.
    RECT menuRect{};
    bool droppedWhileOpen = false;
    // Runs while the menu is open, since the press below does not return until the menu has
    // closed. It notes the state in between and then picks the second item by its marked letter.
    test_driver::QueueIdleAction([&] {
        const auto windows = MenuWindows();
        // With no menu window, or more than one, the rectangle stays zero and the position check
        // below fails.
        if (windows.size() == 1)
            GetWindowRect(windows.front(), &menuRect);
        droppedWhileOpen = insert->IsMenuDropped();
        PostNativeKey('S', true, 's');
    });
    // The point is 0, 0, on the face and not on the arrow: without a click handler the whole
    // button drops the menu.
    insert->Perform(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    const TPoint below = insert->ClientToScreen({0, insert->GetHeight()});
    EXPECT_EQ((TPoint{menuRect.Left, menuRect.Top}), below);
    EXPECT_TRUE(droppedWhileOpen);
    EXPECT_FALSE(insert->IsMenuDropped());
    EXPECT_EQ(menu->GetPopupComponent(), insert);
    // The chosen item's click is only checked once waiting messages have been handled.
    test_driver::PumpUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"&Save"}));
    EXPECT_TRUE(MenuWindows().empty());

    // With a click handler of its own the face clicks and only the arrow drops the menu.
    int clicks = 0;
    insert->OnClick = [&](TObject*) { ++clicks; };
    test_driver::Click(Screen(insert, 5, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(MenuWindows().empty());
    std::size_t opened = 0;
    // Escape closes the menu without a choice, so the list of items run must still hold just the
    // one from before.
    test_driver::QueueIdleAction([&] {
        opened = MenuWindows().size();
        PostNativeKey(VK_ESCAPE, true, 0);
    });
    // Four pixels from the right edge lies within the arrow part, which tbsDropDown adds to the
    // button's width.
    test_driver::Click(Screen(insert, insert->GetWidth() - 4, 5));
    EXPECT_EQ(opened, 1u);
    EXPECT_EQ(clicks, 1) << "the arrow does not click";
    EXPECT_EQ(ran.size(), 1u);

    // A press on the arrow while the menu is open closes it and does not drop it again.
    int popups = 0;
    // Counts openings, because a menu that was closed and dropped again would look the same as one
    // opened once if only the end state were checked.
    menu->OnPopup = [&](TObject*) { ++popups; };
    const TPoint arrow = Screen(insert, insert->GetWidth() - 4, 5);
    // The second press and release reach the open menu at the very point that opened it. The menu
    // must take that press as a wish to close, not pass it on as a new drop.
    test_driver::QueueIdleAction([arrow] {
        PostNativeMouse(NativeMouseAction::Press, arrow, MouseButton::Left);
        PostNativeMouse(NativeMouseAction::Release, arrow, MouseButton::Left);
    });
    test_driver::Click(arrow);
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(MenuWindows().empty());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(insert->IsMenuDropped());
}

TEST_F(ToolBars, AButtonForAMenuItemShowsItsSubMenu)
{
    auto* menu = new TMainMenu(FRoot);
    auto* file = new TMenuItem(FRoot);
    file->SetCaption("&File");
    menu->GetItems()->Add(file);
    std::vector<std::string> ran;
    auto* exitItem = new TMenuItem(FRoot);
    exitItem->SetCaption("E&xit");
    exitItem->OnClick = [&](TObject*) { ran.push_back("exit"); };
    file->Add(exitItem);
    TToolButton* button = Add();
    button->SetMenuItem(file);
    // No caption was given to the button itself; it shows the one of its menu item.
    EXPECT_EQ(button->GetTextProperty(), "&File");
    // Queued before the click, which opens the submenu and waits in it. The key is the marked
    // letter of the Exit item and both chooses it and ends the menu.
    test_driver::QueueIdleAction([&] { PostNativeKey('X', true, 'x'); });
    test_driver::Click(Screen(button, 5, 5));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"exit"}));
}

TEST_F(ToolBars, ActionsDriveCaptionEnabledVisibleImageAndClick)
{
    auto* actions = new TActionList(FRoot);
    auto* remove = new TAction(FRoot);
    remove->SetActionList(actions);
    remove->SetCaption("Remove");
    remove->SetHint("Remove the layer");
    remove->SetImageIndex(3);
    int executed = 0;
    remove->OnExecute = [&](TObject*) { ++executed; };
    TToolButton* first = Add();
    TToolButton* button = Add();
    TToolButton* after = Add();
    // Caption, hint and image index come from the action at once, with nothing set on the button.
    button->SetAction(remove);
    EXPECT_EQ(button->GetTextProperty(), "Remove");
    EXPECT_EQ(button->GetHint(), "Remove the layer");
    EXPECT_EQ(button->GetImageIndex(), 3);

    test_driver::Click(Screen(button, 5, 5));
    // The button has no click handler of its own, so the click executes the action.
    EXPECT_EQ(executed, 1);

    remove->SetEnabled(false);
    EXPECT_FALSE(button->GetEnabled());
    test_driver::Click(Screen(button, 5, 5));
    // The count stays at 1: the disabled action also disabled the button, and the click had no
    // effect.
    EXPECT_EQ(executed, 1);
    remove->SetEnabled(true);

    // A hidden action hides its button, whose room goes to the next one.
    remove->SetVisible(false);
    EXPECT_FALSE(button->GetVisible());
    // The third button moves up to where the hidden one stood, directly after the first.
    EXPECT_EQ(after->GetLeft(), first->GetLeft() + first->GetWidth());
    remove->SetVisible(true);
    EXPECT_EQ(after->GetLeft(), button->GetLeft() + button->GetWidth());

    // Down belongs to check buttons, so the style changes before the action's checked state is
    // expected to show there.
    button->SetStyle(tbsCheck);
    remove->SetChecked(true);
    EXPECT_TRUE(button->GetDown());
}

TEST_F(ToolBars, PixelsShowTheGrooveImagesAndTheFlatHotFrame)
{
    FBar->SetFlat(true);
    FBar->SetImages(Images({clRed, clBlue}));
    TToolButton* button = Add();
    // Index 1 is the blue image; the red one at index 0 goes to the second button, so a mix-up of
    // images would show.
    button->SetImageIndex(1);
    TToolButton* other = Add();
    other->SetImageIndex(0);
    test_driver::PumpUntilIdle();
    // The groove on top: shadow, then highlight.
    EXPECT_EQ(BarPixel(100, 0), ColorToRGB(clBtnShadow));
    // At x = 100 the groove is read well to the right of the two buttons, which end at 46.
    EXPECT_EQ(BarPixel(100, 1), ColorToRGB(clBtnHighlight));
    // Images are centred in their buttons.
    const TPoint centre{button->GetLeft() + 11, button->GetTop() + 11};
    // The middle of a 23 x 22 button is about 11, 11, and a 16 x 16 image centred there starts 3
    // pixels in, so this point is inside the image.
    EXPECT_EQ(BarPixel(centre.X, centre.Y), ColorToRGB(clBlue));
    EXPECT_EQ(BarPixel(other->GetLeft() + 11, other->GetTop() + 11), ColorToRGB(clRed));

    // Flat: no frame until the pointer comes; then a raised one.
    const TPoint corner{button->GetLeft(), button->GetTop()};
    // The corner pixel is where a raised frame would show its highlight; without a frame it has
    // the bar's face colour.
    EXPECT_EQ(BarPixel(corner.X, corner.Y), ColorToRGB(clBtnFace));
    test_driver::MoveMouse(Screen(button, 5, 5));
    EXPECT_TRUE(button->IsHot());
    EXPECT_EQ(BarPixel(corner.X, corner.Y), ColorToRGB(clBtnHighlight));
    // This point is still on the bar but past its buttons, so the button alone loses the pointer.
    test_driver::MoveMouse(Screen(FBar, 200, 10));
    EXPECT_FALSE(button->IsHot());
    EXPECT_EQ(BarPixel(corner.X, corner.Y), ColorToRGB(clBtnFace));

    // Disabled: the image is greyed (no blue left), or taken from the disabled images.
    button->SetEnabled(false);
    test_driver::PumpUntilIdle();
    EXPECT_NE(BarPixel(centre.X, centre.Y), ColorToRGB(clBlue));
    FBar->SetDisabledImages(Images({clGreen, clYellow}));
    test_driver::PumpUntilIdle();
    // The disabled list is read with the same image index, 1, and so gives yellow and not green.
    EXPECT_EQ(BarPixel(centre.X, centre.Y), ColorToRGB(clYellow));

    // A down check button shows the checkered face around its image.
    other->SetStyle(tbsCheck);
    other->SetDown(true);
    test_driver::PumpUntilIdle();
    // The two points are neighbours in one row above the image, so in a checkered face they must
    // differ. Either may be the white one, depending on where the pattern starts.
    const COLORREF a = BarPixel(other->GetLeft() + 2, other->GetTop() + 2);
    const COLORREF b = BarPixel(other->GetLeft() + 3, other->GetTop() + 2);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a == ColorToRGB(clWhite) || b == ColorToRGB(clWhite));
}

TEST_F(ToolBars, ADescriptionBuildsTheBarWithItsMenusImagesAndHiddenButtons)
{
    // The bar names its image list and a button its menu before those objects appear, so such
    // references can only be resolved later in the reading. The Left values of the buttons do not
    // fit the Indent and ButtonWidth given, which lets the checks tell the bar's own layout from
    // the stored one.
    constexpr std::string_view kDialog = R"(object Dialog: TPanel
  Left = 0
  Top = 0
  Width = 300
  Height = 100
  object tbMap: TToolBar
    Left = 0
    Top = 0
    Width = 300
    Height = 29
    Flat = True
    Images = ilButtons
    ShowHint = True
    EdgeBorders = [ebTop, ebBottom]
    EdgeInner = esNone
    Indent = 2
    ButtonWidth = 25
    object tbAdd: TToolButton
      Left = 0
      Top = 0
      Hint = 'Add'
      DropdownMenu = pmInsert
      ImageIndex = 0
      Style = tbsDropDown
    end
    object tbProps: TToolButton
      Left = 37
      Top = 0
      ImageIndex = 1
      Visible = False
    end
    object tbSep: TToolButton
      Left = 60
      Top = 0
      Width = 8
      Style = tbsSeparator
      Visible = False
    end
    object tbClose: TToolButton
      Left = 68
      Top = 0
      Caption = 'Close'
      Grouped = True
      Style = tbsCheck
    end
  end
  object ilButtons: TImageList
  end
  object pmInsert: TPopupMenu
    object miLoad: TMenuItem
      Caption = 'Load'
    end
  end
end
)";
    // The image list class is not among the registered start-up classes yet.
    const bool imageListKnown = GetClass("TImageList") != nullptr;
    // Registered only if absent and taken out again after reading, so the class registry is left
    // as it was found for other tests.
    if (!imageListKnown)
        RegisterClass(ClassOf<TImageList>());
    auto* root = new TPanel(nullptr);
    ReadComponentText(root, kDialog);
    if (!imageListKnown)
        UnRegisterClass(ClassOf<TImageList>());
    // The panel has no parent control, so it is put straight into the host window.
    root->SetParentWindow(FHost);
    test_driver::PumpUntilIdle();
    // The buttons sit on the bar but are found through the root, which owns everything read from
    // the description.
    auto* bar = dynamic_cast<TToolBar*>(root->FindComponent("tbMap"));
    auto* add = dynamic_cast<TToolButton*>(root->FindComponent("tbAdd"));
    auto* props = dynamic_cast<TToolButton*>(root->FindComponent("tbProps"));
    auto* close = dynamic_cast<TToolButton*>(root->FindComponent("tbClose"));
    // Stops the test here if a component was not found, as the checks below use these pointers
    // directly.
    ASSERT_TRUE(bar && add && props && close);
    EXPECT_TRUE(bar->GetFlat());
    EXPECT_EQ(bar->GetEdgeBorders(), (TEdgeBorders{ebTop, ebBottom}));
    EXPECT_EQ(bar->GetEdgeInner(), esNone);
    // The indent of 2 wins over the stored Left of 0.
    EXPECT_EQ(add->GetLeft(), 2);
    EXPECT_EQ(add->GetTop(), 1 + 2) << "one edge drawn above the room on top";
    EXPECT_EQ(add->GetWidth(), 25 + kDropDownArrowWidth);
    EXPECT_EQ(bar->GetImages(), root->FindComponent("ilButtons"));
    EXPECT_EQ(add->GetDropdownMenu(), root->FindComponent("pmInsert"));
    EXPECT_EQ(add->GetStyle(), tbsDropDown);
    EXPECT_EQ(bar->ButtonCount(), 4);
    // The hidden button and separator keep indexes 1 and 2, so the last button is number 3.
    EXPECT_EQ(bar->Buttons(3), close);
    EXPECT_FALSE(props->GetVisible());
    EXPECT_TRUE(close->GetGrouped());
    // The hidden button and separator take no room.
    EXPECT_EQ(close->GetLeft(), add->GetLeft() + add->GetWidth());
    // The root was made without an owner, so the test has to free it, and the components it owns
    // go with it.
    delete root;
}
}  // namespace
