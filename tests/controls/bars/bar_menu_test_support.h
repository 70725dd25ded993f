#pragma once

#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_item_controls.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "platform/user/monitors.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/bars/bar_control_test_support.h"

#include <string>
#include <vector>

// A manager on a shown form, a popup menu of buttons and helpers to open it without waiting.
class MenuTest : public BarControlTest
{
protected:
    void TearDown() override
    {
        delete Popup;
        Popup = nullptr;
        ResetWorkArea();
        SetFullMenusFlag(false);
        SubMenuAnimationRandom = nullptr;
        BarControlTest::TearDown();
    }
    // A popup menu of count buttons captioned "Item 1" ... "Item count".
    TdxBarPopupMenu* NewPopup(int count)
    {
        Popup = new TdxBarPopupMenu(Form);
        for (int i = 1; i <= count; ++i) {
            const std::string name = "Item" + std::to_string(i);
            auto* button = NewItem<TdxBarButton>(name.c_str(), ("Item " + std::to_string(i)).c_str());
            Popup->GetItemLinks()->AddItem(button);
        }
        return Popup;
    }
    // Opens the popup at a screen point and returns at once with its window.
    TdxBarSubMenuControl* Open(int x, int y)
    {
        Popup->WaitForCloseUp = false;
        Popup->Popup(x, y);
        Popup->WaitForCloseUp = true;
        test_driver::PumpUntilIdle();
        return Popup->GetBarControl();
    }
    static void Key(TCustomdxBarControl* window, WORD key, LPARAM data = 0)
    {
        SendMessage(window->Handle(), WM_KEYDOWN, key, data);
        test_driver::PumpUntilIdle();
    }
    // Holds a modifier for the length of a scope.
    struct Held
    {
        explicit Held(WORD key) : Key(key)
        {
            PostNativeKey(key, true);
            test_driver::PumpUntilIdle();
        }
        ~Held()
        {
            PostNativeKey(Key, false);
            test_driver::PumpUntilIdle();
        }
        WORD Key;
    };
    static TPoint CentreOf(TdxBarSubMenuControl* menu, TdxBarItemControl* control)
    {
        const TRect r = control->GetItemRect();
        return menu->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }

    TdxBarPopupMenu* Popup = nullptr;
};
