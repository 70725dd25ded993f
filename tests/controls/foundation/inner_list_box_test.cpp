/*
 * Drives the inner list box with typed text, clicks and repaints on a real form, both alone and
 * inside a container, and compares its selection, window pixels and painted scroll bars with what
 * Windows reports. The test container logs the input that reaches it in arrival order. Painting
 * and scroll bar updates are driven by messages, so the tests pump until idle before they read
 * pixels or bars. Typed search depends on elapsed time, which the tests control through a virtual
 * clock.
 */
#include "controls/foundation/inner_list_box.h"

#include "controls/foundation/container.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/scroll_bar.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/drawing.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/foundation/foundation_app_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <string>
#include <vector>

namespace
{

// A container hosting an inner list box, as the list box control of the editors does.
class TListContainer : public TcxContainer
{
public:
    // The container owns the list box and frees it, so ListBox is a plain pointer. The two are
    // linked in both directions: the list box is told its container, and the container is told its
    // inner control.
    explicit TListContainer(TComponent* owner) : TcxContainer(owner)
    {
        ListBox = new TcxCustomInnerListBox(this);
        ListBox->SetParent(this);
        ListBox->SetContainer(this);
        SetInnerControl(ListBox);
        OnKeyPress = [this](TObject*, char& key) { Calls.push_back(std::string("key press ") + key); };
        OnClick = [this](TObject*) { Calls.push_back("click"); };
    }
    TcxCustomInnerListBox* ListBox = nullptr;
    std::vector<std::string> Calls;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override
    {
        // Logged before the inherited handler runs, so the press comes ahead of whatever that
        // handler triggers. The inner-control flag has to be read here as well, because it is gone
        // once the press is over.
        Calls.push_back("mouse down " + std::to_string(x) + "," + std::to_string(y) +
                        (IsInnerControlClicked() ? " inner" : ""));
        TcxContainer::MouseDown(button, shift, x, y);
    }
};

class InnerListBoxTest : public FoundationFormTest
{
protected:
    // Container support is started before the form is shown, and TearDown ends it before the base
    // fixture is torn down.
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        InitializeContainerUnit();
        ShowForm();
    }
    void TearDown() override
    {
        FinalizeContainerUnit();
        FoundationFormTest::TearDown();
    }
    // The form owns the list and frees it, so tests keep plain pointers and may add several lists
    // to one form.
    TcxCustomInnerListBox* AddPlainList(const TRect& bounds)
    {
        auto* list = new TcxCustomInnerListBox(Form);
        list->SetParent(Form);
        list->SetBoundsRect(bounds);
        return list;
    }
    TListContainer* AddContainerList(const TRect& bounds)
    {
        auto* container = new TListContainer(Form);
        container->SetParent(Form);
        container->SetBoundsRect(bounds);
        container->GetStyle()->SetBorderStyle(cbsSingle);
        container->GetStyle()->GetFont()->Assign(Form->GetFont());
        return container;
    }
    // Twelve names in alphabetical order. The tests depend on the positions, for example Банан at
    // 2, Бергамот at 3, Вишня at 4 and Груша at 5, and on there being more rows than a list 110
    // pixels high can show.
    static void AddFruit(TcxCustomInnerListBox* list)
    {
        for (const AnsiString& name : {"Абрикос"_cp, "Апельсин"_cp, "Банан"_cp, "Бергамот"_cp, "Вишня"_cp, "Груша"_cp,
                                       "Дыня"_cp, "Ежевика"_cp, "Инжир"_cp, "Клубника"_cp, "Лимон"_cp, "Малина"_cp})
            list->GetItems()->Add(name);
    }
};

TEST_F(InnerListBoxTest, TypingSelectsTheFirstItemStartingWithTheTextTypedInTime)
{
    TcxCustomInnerListBox* list = AddPlainList(Rect(10, 10, 150, 120));
    AddFruit(list);
    list->SetFocus();
    test_driver::PumpUntilIdle();

    struct Step
    {
        AnsiString Typed;  // "\b" is Backspace
        DWORD PauseBefore;  // milliseconds on the virtual clock
        Integer Expected;
    };
    // The rows are not independent: each starts from the search text, selection and time left by
    // the one before, so adding or moving a row changes what the later ones should expect. The
    // pauses lie on both sides of the search delay: after 499 ms a letter still extends the text,
    // after 600 ms it starts a new one.
    const Step steps[] = {
        {"Б"_cp, 0, 2},   {"е"_cp, 100, 3},  // two letters quickly: "Бе"
        {"В"_cp, 600, 4},                     // after the delay a letter searches on its own
        {"А"_cp, 499, 4},                     // within the delay "ВА" finds nothing: the selection stays
        {"\b", 100, 4},                      // back to "В"
        {"\b", 100, 0},                      // an empty search text selects the first item
        {"Я"_cp, 600, 0},                     // nothing starts with it
    };
    for (const Step& step : steps) {
        // The clock moves before the key is sent, so the value is the pause since the previous
        // key.
        test_driver::AdvanceClock(step.PauseBefore);
        if (step.Typed == "\b")
            test_driver::PressKey(VK_BACK);
        else
            test_driver::TypeText(step.Typed);
        EXPECT_EQ(list->GetItemIndex(), step.Expected) << &step - steps;
    }

    list->SetAutoComplete(false);
    // The pause is long enough to begin a new search, so the old text can only remain if the
    // letter is ignored altogether.
    test_driver::AdvanceClock(600);
    test_driver::TypeText("Д"_cp);
    EXPECT_EQ(list->GetSearchText(), "Я"_cp) << "switched off, nothing is collected";
}

TEST_F(InnerListBoxTest, SearchInAMultiSelectListLeavesOnlyTheFoundItemSelected)
{
    TcxCustomInnerListBox* list = AddPlainList(Rect(10, 10, 150, 120));
    list->SetMultiSelect(true);
    AddFruit(list);
    // Two other rows are selected beforehand, so a count of 1 afterwards proves that the search
    // cleared them.
    list->SetSelected(0, true);
    list->SetSelected(1, true);
    list->SetFocus();
    // The clock is not moved between the letters, so both belong to one search text, which fits
    // only Груша at index 5.
    test_driver::TypeText("Гр"_cp);
    EXPECT_EQ(list->GetSelCount(), 1);
    EXPECT_TRUE(list->GetSelected(5));
    EXPECT_EQ(list->GetItemIndex(), 5);
}

TEST_F(InnerListBoxTest, OwnerDrawnItemsGetTheSelectionColoursAndAFocusRectangleOnlyWhenAskedFor)
{
    for (const bool ownDrawing : {false, true}) {
        // The two lists stand side by side because the first stays on the form while the second is
        // tested.
        TcxCustomInnerListBox* list = AddPlainList(ownDrawing ? Rect(170, 10, 310, 120) : Rect(10, 10, 150, 120));
        list->SetStyle(lbOwnerDrawFixed);
        AddFruit(list);
        // One entry for each name AddFruit adds, since the handler below indexes it by row without
        // a check. Starting from clNone makes a row that was not drawn fail the colour checks.
        std::vector<TColor> brushOfItem(12, clNone);
        if (ownDrawing)
            list->OnDrawItem = [&](TWinControl*, Integer index, TRect rect, TOwnerDrawState) {
                // The list has already set the brush when it calls the handler. Recording the
                // colour shows what each row was offered: the highlight for the selected one, the
                // list's own colour for the others.
                brushOfItem[index] = list->GetCxCanvas()->GetBrush()->GetColor();
                list->GetCxCanvas()->FillRect(rect);
            };
        // The focus rectangle belongs to the current item of a focused list, so both the focus and
        // the item index are set before the repaint.
        list->SetFocus();
        list->SetItemIndex(1);
        list->Repaint();
        test_driver::PumpUntilIdle();
        const TRect item = list->ItemRect(1);
        // The focus rectangle inverts the item's corner pixel; an own drawing gets none.
        const COLORREF corner = test_driver::ReadWindowPixel(list->GetHandle(), item.TopLeft());
        // One pixel further in lies inside the focus rectangle's outline, so it shows the plain
        // background to compare the corner with.
        const COLORREF inside = test_driver::ReadWindowPixel(list->GetHandle(), {item.Left + 1, item.Top + 1});
        EXPECT_EQ(corner == inside, ownDrawing) << ownDrawing;
        if (ownDrawing) {
            EXPECT_EQ(brushOfItem[1], clHighlight);
            EXPECT_EQ(brushOfItem[0], list->GetColor());
            list->OnDrawItem = nullptr;  // brushOfItem goes out of scope
        }
    }
}

TEST_F(InnerListBoxTest, ARepaintCoversWhatWasOnTheWindowWithTheListsColourWhereNoRowIs)
{
    // The list's own paint fills its client, so it needs no erase first: what was drawn on the
    // window before must still be gone, below the rows and in an empty list, however it paints.
    struct Case
    {
        bool rows;
        bool doubleBuffered;
    };
    int left = 10;
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        TcxCustomInnerListBox* list = AddPlainList(Rect(left, 10, left + 100, 150));
        // Each case gets a window of its own, 100 wide with a gap of 10, at left positions 10,
        // 120, 230 and 340.
        left += 110;
        list->SetColor(TColor(RGB(200, 230, 250)));
        list->SetDoubleBuffered(c.doubleBuffered);
        if (c.rows)
            list->GetItems()->Add("Абрикос"_cp);
        // Lets the first paint finish. If it were still pending, it could cover the magenta before
        // that is checked.
        test_driver::PumpUntilIdle();
        // The list is 140 high and holds one row at most, so this point lies well below the rows.
        const TPoint belowRows{50, 120};
        HDC dc = GetDC(list->GetHandle());
        HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
        const TRect client = list->GetClientRect();
        FillRect(dc, &client, magenta);
        // FillRect takes the brush as an argument and does not leave it selected in the device
        // context, so it can be deleted before the context is released.
        DeleteObject(magenta);
        ReleaseDC(list->GetHandle(), dc);
        // Confirms that the magenta really reached the window; otherwise the last check could pass
        // without anything having been painted over.
        ASSERT_EQ(test_driver::ReadWindowPixel(list->GetHandle(), belowRows), RGB(255, 0, 255));
        InvalidateRect(list->GetHandle(), nullptr, TRUE);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(test_driver::ReadWindowPixel(list->GetHandle(), belowRows), RGB(200, 230, 250))
            << c.rows << c.doubleBuffered;
    }
}

TEST_F(InnerListBoxTest, PaintedBarCoversTheListsOwnBarOnTheContainerWithTheSameRange)
{
    TListContainer* container = AddContainerList(Rect(170, 10, 330, 120));
    TcxCustomInnerListBox* list = container->ListBox;
    test_driver::PumpUntilIdle();
    // The painted bar exists from the start and is only hidden while the rows fit.
    ASSERT_NE(list->GetVScrollBar(), nullptr);
    EXPECT_FALSE(list->GetVScrollBar()->GetVisible()) << "an empty list needs no bar";

    AddFruit(list);
    test_driver::PumpUntilIdle();
    TcxScrollBar* bar = list->GetVScrollBar();
    ASSERT_TRUE(bar->GetVisible());
    EXPECT_EQ(bar->GetParent(), container);
    SCROLLBARINFO info;
    ASSERT_TRUE(GetScrollBarInfo(list->GetHandle(), OBJID_VSCROLL, &info));
    // GetScrollBarInfo answers in screen coordinates, while the painted bar's bounds are relative
    // to its parent, the container. Subtracting the screen position of the container's client
    // origin brings both into the same system.
    const TPoint origin = container->ClientToScreen(TPoint{0, 0});
    EXPECT_EQ(bar->GetBoundsRect(), Rect(info.rcScrollBar.Left - origin.X, info.rcScrollBar.Top - origin.Y,
                                         info.rcScrollBar.Right - origin.X, info.rcScrollBar.Bottom - origin.Y));
    SCROLLINFO range;
    range.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(list->GetHandle(), SB_VERT, &range));
    // The painted bar has to mirror the range and page size of the list's native bar, or its thumb
    // would show a wrong size or position.
    EXPECT_EQ(bar->GetMax(), range.nMax);
    EXPECT_EQ(bar->GetPageSize(), Integer(range.nPage));
    // No horizontal extent has been set, so there is only one bar, and the corner between two bars
    // is empty.
    EXPECT_FALSE(list->GetHScrollBar()->GetVisible());
    EXPECT_TRUE(IsRectEmpty(list->GetSizeGripRect()));

    // The painted bar's lower arrow scrolls the list, and the bar follows it.
    const TRect arrow = bar->GetLayout().Rect(sbpLineDown);
    // Three pixels in from the corner lands inside the arrow button. One click scrolls by one row,
    // from top index 0 to 1.
    test_driver::Click(test_driver::ScreenPointOf(bar->GetHandle(), {arrow.Left + 3, arrow.Top + 3}));
    EXPECT_EQ(list->GetTopIndex(), 1);
    EXPECT_EQ(bar->GetPosition(), 1);
    // Now the other direction: the list is scrolled by code and the painted bar has to catch up.
    list->SetTopIndex(3);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(bar->GetPosition(), 3);

    list->GetItems()->Clear();
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(bar->GetVisible());
}

// Behind a hidden container the list's own bars read as hidden: what changed meanwhile shows in
// the painted bars once the container is shown again.
TEST_F(InnerListBoxTest, PaintedBarsFollowChangesMadeWhileTheContainerWasHidden)
{
    TListContainer* container = AddContainerList(Rect(170, 10, 330, 120));
    TcxCustomInnerListBox* list = container->ListBox;
    TcxScrollBar* bar = list->GetVScrollBar();
    ASSERT_NE(bar, nullptr);
    struct Case
    {
        const char* What;
        void (*Change)(TcxCustomInnerListBox*);
        bool BarShown;
    };
    // The cases run in this order on one list: scrolling needs the rows added by the first case,
    // and the last one removes them again.
    const Case cases[] = {
        {"rows added", [](TcxCustomInnerListBox* l) { AddFruit(l); }, true},
        {"scrolled", [](TcxCustomInnerListBox* l) { l->SetTopIndex(4); }, true},
        {"rows cleared", [](TcxCustomInnerListBox* l) { l->GetItems()->Clear(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The change is made strictly between hiding and showing, with the messages pumped on both
        // sides, so the bar can only be right if it is brought up to date when the container
        // reappears.
        container->SetVisible(false);
        test_driver::PumpUntilIdle();
        c.Change(list);
        container->SetVisible(true);
        test_driver::PumpUntilIdle();
        ASSERT_EQ(bar->GetVisible(), c.BarShown);
        // A hidden bar has no range worth comparing.
        if (!c.BarShown)
            continue;
        SCROLLINFO range;
        range.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(list->GetHandle(), SB_VERT, &range));
        EXPECT_EQ(bar->GetMax(), range.nMax);
        EXPECT_EQ(bar->GetPosition(), range.nPos);
        // The native position counts rows, so it equals the index of the top row; after the second
        // case both are 4.
        EXPECT_EQ(range.nPos, list->GetTopIndex());
        EXPECT_TRUE(IsWindowVisible(bar->GetHandle()));
    }
}

TEST_F(InnerListBoxTest, InputReachesTheContainerInItsCoordinates)
{
    TListContainer* container = AddContainerList(Rect(170, 10, 330, 120));
    TcxCustomInnerListBox* list = container->ListBox;
    AddFruit(list);
    test_driver::PumpUntilIdle();
    const TPoint inList{5, 3};
    test_driver::Click(test_driver::ScreenPointOf(list->GetHandle(), inList));
    // The container must see the press in its own coordinates, so the list's offset within it is
    // added: a list at 2,2 would turn 5,3 into 7,5.
    const std::string expected = "mouse down " + std::to_string(inList.X + list->GetLeft()) + "," +
                                 std::to_string(inList.Y + list->GetTop()) + " inner";
    ASSERT_FALSE(container->Calls.empty());
    EXPECT_EQ(container->Calls.front(), expected);
    EXPECT_FALSE(container->IsInnerControlClicked()) << "the flag lasts for the press only";
    EXPECT_NE(std::find(container->Calls.begin(), container->Calls.end(), "click"), container->Calls.end());

    // Drops the mouse entries, so the whole log can be compared with the single key press.
    container->Calls.clear();
    test_driver::TypeText("x");
    EXPECT_EQ(container->Calls, std::vector<std::string>{"key press x"});

    EXPECT_EQ(FindContainerOf(container), container);
    EXPECT_EQ(FindContainerOf(list), container) << "through the inner control's interface";
    // A list placed directly on the form has no container, and neither has the form itself.
    EXPECT_EQ(FindContainerOf(AddPlainList(Rect(10, 10, 100, 100))), nullptr);
    EXPECT_EQ(FindContainerOf(Form), nullptr);
}

TEST_F(InnerListBoxTest, ContactSheetOfAPlainListAndOneInAContainer)
{
    TcxCustomInnerListBox* plain = AddPlainList(Rect(10, 10, 150, 120));
    AddFruit(plain);
    plain->SetItemIndex(2);
    TListContainer* container = AddContainerList(Rect(170, 10, 330, 120));
    container->GetStyle()->GetLookAndFeel()->SetKind(lfOffice11);
    // The list box has a look-and-feel object of its own, which its scroll bars follow, so it is
    // set as well as the container's.
    container->ListBox->GetLookAndFeel()->SetKind(lfOffice11);
    AddFruit(container->ListBox);
    // An extent of 260 is wider than the container's 160 pixels, which brings up the horizontal
    // bar beside the vertical one that twelve rows already need.
    container->ListBox->SetHorizontalExtent(260);
    container->ListBox->SetItemIndex(4);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(container->ListBox->GetHorizontalExtent(), 260);
    EXPECT_TRUE(container->ListBox->GetHScrollBar()->GetVisible());
    EXPECT_FALSE(IsRectEmpty(container->ListBox->GetSizeGripRect())) << "both bars: a grip square between them";
    EXPECT_EQ(container->ListBox->GetVScrollBar()->GetLookAndFeel()->GetKind(), lfOffice11)
        << "the bars follow the list box's look-and-feel";
    // The picture is for looking at: the check only demands that it could be saved and compares no
    // pixels.
    EXPECT_TRUE(test_driver::Screenshot(BuildFolderPath("foundation_inner_list_box.png")));
}

}  // namespace
