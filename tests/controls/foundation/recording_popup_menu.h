#pragma once

#include "controls/foundation/control_routines.h"
#include "platform/classes/component.h"
#include "platform/forms/control_messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <vector>

// A bar-style popup menu for tests: a component with the component-popup-menu interface that
// keeps the points it was shown at and, given a key, owns that key with Ctrl as its shortcut.
class TRecordingPopupMenu : public TComponent, public IcxComponentPopupMenu
{
public:
    explicit TRecordingPopupMenu(TComponent* owner, Word ctrlKey = 0) : TComponent(owner), FCtrlKey(ctrlKey) {}
    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IcxComponentPopupMenu, IInterface>(this, iid, object);
    }
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    bool IsShortCut(TWMKey& message) override
    {
        const bool isMine = FCtrlKey != 0 && message.CharCode == FCtrlKey && GetKeyState(VK_CONTROL) < 0;
        ShortCuts += isMine ? 1 : 0;
        return isMine;
    }
    void Popup(Integer x, Integer y) override { Shown.push_back({x, y}); }

    std::vector<TPoint> Shown;
    int ShortCuts = 0;

private:
    Word FCtrlKey;
};
