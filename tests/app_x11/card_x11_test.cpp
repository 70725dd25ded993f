// The organisation card under X11: opened from the found list above the main window, its commands
// used (the toolbars' chevrons and context menus included, and once more after a maximise and
// restore), each window they open mapped above it and answering Escape, the card closed by its
// close box and by Escape, and the program left with Yes afterwards.
#include "tests/app_x11/x11_program_test.h"

#include "app/card_window.h"
#include "controls/bars/bar.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/ribbon/ribbon_form_caption.h"
#include "map/map_surface.h"
#include "platform/forms/custom_form.h"
#include "platform/user/clipboard.h"
#include "platform/user/window_api.h"
#include "utilctl/rx_draw_grid.h"

#include <algorithm>
#include <optional>

namespace
{
class CardX11Test : public X11ProgramTest
{
protected:
    static bool CardShown() { return CardWindow() != nullptr && CardWindow()->GetVisible(); }

    // The card's toolbars the user sees.
    static std::vector<TdxBarControl*> CardBars()
    {
        std::vector<TdxBarControl*> bars;
        for (Integer i = 0; i < CardWindow()->ComponentCount(); ++i) {
            auto* bar = dynamic_cast<TdxBar*>(CardWindow()->Components(i));
            TdxBarControl* control = bar ? bar->GetBarControl() : nullptr;
            if (control != nullptr && control->HandleAllocated() && IsWindowVisible(control->GetHandle()))
                bars.push_back(control);
        }
        return bars;
    }
    static std::string ButtonDown(const char* itemName)
    {
        return std::to_string(dynamic_cast<TdxBarButton&>(*CardWindow()->FindComponent(itemName)).GetDown());
    }
    // The hint window shown now, nullptr when none.
    static HWND ShownHint()
    {
        HWND found = nullptr;
        EnumWindows(
            [](HWND wnd, LPARAM result) -> BOOL {
                if (IsWindowVisible(wnd) && GetClassNameString(wnd).find("Hint") != AnsiString::npos)
                    *reinterpret_cast<HWND*>(result) = wnd;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }
    static std::string MapScale()
    {
        return std::to_string(dynamic_cast<ThsMapSurface&>(*CardWindow()->FindComponent("msMap")).GetXScale());
    }
    static TPoint ChevronPoint(TdxBarControl* bar)
    {
        const int mark = bar->GetPainter()->GetMarkSize();
        return bar->IsVertical() ? PointOf(bar, {bar->GetClientWidth() / 2, bar->GetClientHeight() - mark / 2})
                                 : PointOf(bar, {bar->GetClientWidth() - mark / 2, bar->GetClientHeight() / 2});
    }

    // A step that opens the card of the found list's first row with Enter.
    std::function<void()> OpenCard()
    {
        return [this] {
            auto* list = Find<TRxDrawGrid>("dgOrgList");
            const TRect r = list->CellRect(1, 1);
            Hands().Click(PointOf(list, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
            Hands().Key(XK_Return);
        };
    }

    // What one use of a command left behind.
    struct Use
    {
        std::string Name;
        std::vector<AnsiString> Opened;  // window classes the command showed
        bool OpenedAboveCard = true;     // each of them mapped above the card
        bool CardAfterEscape = false;    // the card still shown once Escape closed them
        bool ClosedByEscape = true;
        // What the command is for, read before and after the click: nothing to read for the
        // commands that open a window.
        std::optional<std::string> StateBefore, StateAfter;
    };

    // Steps that click a point of the card, look at what the click opened and close it with
    // Escape; the card must stay.
    void UseOnCard(std::vector<std::function<void()>>& steps, std::vector<Use>& uses, const std::string& name,
                   std::function<TPoint()> where, xtest::Button button = xtest::Button::Left,
                   std::function<std::string()> state = nullptr)
    {
        auto before = std::make_shared<std::vector<HWND>>();
        steps.push_back([this, before, where, button, state, &uses, name] {
            ASSERT_TRUE(CardShown()) << "the card is gone before " << name;
            *before = OpenWindows();
            uses.emplace_back();
            uses.back().Name = name;
            if (state)
                uses.back().StateBefore = state();
            Hands().Click(where(), button);
        });
        steps.push_back([this, before, state, &uses] {
            Use& use = uses.back();
            if (state)
                use.StateAfter = state();
            const int card = StackIndexOf(CardWindow()->GetHandle());
            for (HWND wnd : OpenWindows()) {
                if (std::find(before->begin(), before->end(), wnd) != before->end())
                    continue;
                use.Opened.push_back(GetClassNameString(wnd));
                // Popups that are not the card's own windows stand above it on the server.
                if (!NativeTitle(wnd).empty())
                    use.OpenedAboveCard = use.OpenedAboveCard && StackIndexOf(wnd) > card;
            }
            if (!use.Opened.empty())
                Hands().Key(XK_Escape);
        });
        steps.push_back([before, &uses] {
            Use& use = uses.back();
            use.CardAfterEscape = CardShown();
            use.ClosedByEscape = OpenWindows().size() <= before->size();
        });
    }
};

TEST_F(CardX11Test, TheCardOpensAboveItsOwnerTakesItsCommandsAndClosesByItsCloseBoxAndEscape)
{
    int cardIndex = -1, mainIndex = -1;
    bool closedByBox = false, closedByEscape = false;
    int chevrons = 0;
    std::vector<Use> uses;
    std::vector<std::function<void()>> steps = {OpenCard(), [&] {
                                                    ASSERT_TRUE(CardShown()) << "Enter in the found list opens the card";
                                                    cardIndex = StackIndexOf(CardWindow()->GetHandle());
                                                    mainIndex = StackIndexOf(MainWindow()->GetHandle());
                                                },
                                                // The card places its map a moment after it opens,
                                                // and only then shows the map's toolbar.
                                                WaitUntil("the card's map toolbar is shown", [] {
                                                    return HasShownLink("bbMapZoomIn", CardWindow());
                                                })};
    UseOnCard(steps, uses, "bbCardAddToFavorites", [] { return ItemPoint("bbCardAddToFavorites", CardWindow()); });
    // The map's commands, each with what it changes: the mouse mode of the map, its scale, the
    // clipboard.
    const std::pair<const char*, std::function<std::string()>> mapCommands[] = {
        {"bbMapZoomIn", [] { return ButtonDown("bbMapZoomIn"); }},
        {"bbZoomOut", MapScale},
        {"bbMapGoBack", MapScale},
        {"bbMapShowAll", MapScale},
        {"bbMapCopy", [] { return std::to_string(IsClipboardFormatAvailable(CF_BITMAP)); }},
        {"bbMapGrab", [] { return ButtonDown("bbMapGrab"); }},
    };
    steps.push_back([] {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
    });
    for (const auto& command : mapCommands) {
        const char* item = command.first;
        UseOnCard(
            steps, uses, item, [item] { return ItemPoint(item, CardWindow()); }, xtest::Button::Left, command.second);
    }
    // Each toolbar shows its chevron, which offers its buttons to add or remove.
    for (int bar = 0; bar < 2; ++bar) {
        UseOnCard(steps, uses, "chevron " + std::to_string(bar), [bar, &chevrons] {
            std::vector<TdxBarControl*> bars = CardBars();
            if (size_t(bar) >= bars.size() || !bars[size_t(bar)]->IsMarkVisible())
                return TPoint{};
            ++chevrons;
            return ChevronPoint(bars[size_t(bar)]);
        });
        UseOnCard(
            steps, uses, "context menu " + std::to_string(bar),
            [bar] {
                std::vector<TdxBarControl*> bars = CardBars();
                return size_t(bar) < bars.size() ? PointOf(bars[size_t(bar)], {3, bars[size_t(bar)]->GetClientHeight() / 2})
                                                 : TPoint{};
            },
            xtest::Button::Right);
    }
    // Maximised and restored, the card is shown again: the section dialog it opens next still comes
    // up above it, not under it.
    for (const bool maximised : {true, false}) {
        steps.push_back([this] { Hands().Click(CaptionButtonPoint(kCaptionButtonMaximize, CardWindow())); });
        steps.push_back(WaitUntil(maximised ? "the card is maximised" : "the card is restored",
                                  [maximised] { return bool(IsZoomed(CardWindow()->GetHandle())) == maximised; }));
    }
    UseOnCard(steps, uses, "bbCardAddToFavorites after a restore",
              [] { return ItemPoint("bbCardAddToFavorites", CardWindow()); });
    for (auto& step : std::vector<std::function<void()>>{
             [this] { Hands().Click(CaptionButtonPoint(kCaptionButtonClose, CardWindow())); },
             [&] { closedByBox = !CardShown(); },
             OpenCard(),
             [this] { Hands().Key(XK_Escape); },
             [&] { closedByEscape = !CardShown(); },
         })
        steps.push_back(std::move(step));
    RunOnCity(std::move(steps));
    EXPECT_GE(cardIndex, 0) << "the card is mapped";
    EXPECT_GT(cardIndex, mainIndex) << "the card is above the main window";
    EXPECT_EQ(chevrons, 2);
    for (const Use& use : uses) {
        SCOPED_TRACE(use.Name);
        EXPECT_TRUE(use.OpenedAboveCard);
        EXPECT_TRUE(use.ClosedByEscape);
        EXPECT_TRUE(use.CardAfterEscape);
        if (use.StateBefore)
            EXPECT_NE(use.StateBefore, use.StateAfter) << "the command changed nothing";
    }
    ASSERT_FALSE(uses.empty());
    EXPECT_FALSE(uses.front().Opened.empty()) << "adding to the favourites asks for the section";
    EXPECT_FALSE(uses.back().Opened.empty()) << "and asks again after a restore";
    EXPECT_TRUE(closedByBox);
    EXPECT_TRUE(closedByEscape);
}

// A command's hint shows over the toolbar below it: the very next click there, on the hint, is the
// toolbar's (as after the card's preview is closed with Escape, the pointer resting on "Печатать").
TEST_F(CardX11Test, AClickOnACommandsHintReachesTheToolbarBeneath)
{
    std::string scaleAtFirm, scaleAfterClick;
    bool hintOverTarget = false;
    RunOnCity({OpenCard(), WaitUntil("the card's map toolbar is shown",
                                     [] { return HasShownLink("bbMapShowAll", CardWindow()); }),
               [this, &scaleAtFirm] {
                   scaleAtFirm = MapScale();
                   Hands().MoveTo(ItemPoint("bbCardPrint", CardWindow()));
               },
               WaitUntil("the print command's hint shows", [] { return ShownHint() != nullptr; }),
               [this, &hintOverTarget] {
                   RECT hint;
                   GetWindowRect(ShownHint(), &hint);
                   hintOverTarget = PtInRect(hint, ItemPoint("bbMapShowAll", CardWindow()));
                   Hands().Click(ItemPoint("bbMapShowAll", CardWindow()));
               },
               [&scaleAfterClick, this] {
                   scaleAfterClick = MapScale();
                   Hands().Key(XK_Escape);
               }});
    EXPECT_TRUE(hintOverTarget) << "the hint covers the button clicked";
    EXPECT_NE(scaleAfterClick, scaleAtFirm) << "the whole map is shown";
}
} // namespace
