/*
 * Drives ribbons and bar items with simulated mouse and keyboard input, and reads status bar
 * texts, for tests. Targets are looked up by caption or component name, and the click goes to the
 * centre of their laid-out rectangle. Messages are then pumped until idle, so the click has been
 * handled when a helper returns. A target that is not shown gives false or nullptr instead of a
 * click.
 */
#include "controls/ribbon/ribbon_test_driver.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_link.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "controls/ribbon/ribbon_view_info.h"
#include "controls/ribbon/status_bar.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"

namespace ribbon_test_driver
{
namespace
{
void ClickClientPoint(TWinControl* control, const TPoint& client, MouseButton button = MouseButton::Left)
{
    test_driver::Click(test_driver::ScreenPointOf(control->GetHandle(), client), button);
    test_driver::PumpUntilIdle();
}

TPoint Centre(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
} // namespace

bool PickTab(TdxCustomRibbon* ribbon, const AnsiString& caption)
{
    TdxRibbonTabsViewInfo* tabs = ribbon->GetViewInfo()->GetTabsViewInfo();
    for (int i = 0; i < tabs->Count(); ++i) {
        TdxRibbonTabViewInfo* tab = tabs->Items(i);
        // A tab without width offers no point to click, and a later tab with the same caption may
        // still match.
        if (tab->GetTab()->GetCaption() != caption || tab->GetBounds().Width() <= 0)
            continue;
        ClickClientPoint(ribbon, Centre(tab->GetBounds()));
        return true;
    }
    return false;
}

TdxBarItemLink* ShownLink(TComponent* root, const AnsiString& itemName)
{
    auto* item = dynamic_cast<TdxBarItem*>(root->FindComponent(itemName));
    // An unknown name or a component of another type leaves item null, and the loop never starts.
    for (Integer i = 0; item != nullptr && i < item->GetLinkCount(); ++i) {
        TdxBarItemLink* link = item->GetLink(i);
        if (link == nullptr || link->GetControl() == nullptr)
            continue;
        TCustomdxBarControl* bar = link->GetBarControl();
        // HandleAllocated comes first because GetHandle would create a missing window.
        if (bar != nullptr && bar->HandleAllocated() && IsWindowVisible(bar->GetHandle()) &&
            link->GetItemRect().Width() > 0)
            return link;
    }
    return nullptr;
}

bool ClickItem(TComponent* root, const AnsiString& itemName, MouseButton button)
{
    TdxBarItemLink* link = ShownLink(root, itemName);
    if (link == nullptr)
        return false;
    ClickClientPoint(link->GetBarControl(), Centre(link->GetItemRect()), button);
    return true;
}

bool TypeIntoItem(TComponent* root, const AnsiString& itemName, const AnsiString& text)
{
    // The click puts the input focus where the text should go.
    if (!ClickItem(root, itemName))
        return false;
    test_driver::TypeText(text);
    test_driver::PumpUntilIdle();
    return true;
}

std::vector<AnsiString> StatusPanelTexts(TdxCustomStatusBar* statusBar)
{
    std::vector<AnsiString> texts;
    TdxStatusBarPanels* panels = statusBar->GetPanels();
    for (Integer i = 0; i < panels->Count(); ++i)
        texts.push_back(panels->GetItem(i)->GetText());
    return texts;
}

}  // namespace ribbon_test_driver
