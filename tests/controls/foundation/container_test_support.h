#pragma once

#include "controls/foundation/container.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/shortcuts.h"
#include "platform/user/window_api.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

// A focusable window inside a container, as an editor's inner edit: it tells its container when
// the focus comes or goes, and paints itself in its colour.
class TTestInnerControl : public TCustomControl, public IcxContainerInnerControl
{
public:
    TTestInnerControl(TcxContainer* container) : TCustomControl(container), FContainer(container)
    {
        SetParent(container);
    }
    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IcxContainerInnerControl, IInterface>(this, iid, object);
    }
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    TWinControl* InnerControlObject() override { return this; }
    TcxContainer* OwningContainer() override { return FContainer; }

    bool WithVerticalBar = false; // a window scroll bar, as a memo has
    // Off: a plain window that leaves Tab to the form and keeps its keys to itself.
    bool HandsTabToContainer = true;

protected:
    void CreateParams(TCreateParams& params) override
    {
        TCustomControl::CreateParams(params);
        if (WithVerticalBar)
            params.Style |= WS_VSCROLL;
    }
    void WndProc(TMessage& message) override
    {
        // Like an edit window, it takes the focus when pressed and wants Tab, which its container
        // handles (an editor's inner edit passes its keys to the editor the same way).
        if (message.Msg == WM_LBUTTONDOWN && CanFocus())
            SetFocus();
        if (message.Msg == WM_GETDLGCODE) {
            message.Result = HandsTabToContainer ? DLGC_WANTTAB | DLGC_WANTARROWS : DLGC_WANTARROWS;
            return;
        }
        if (message.Msg == WM_KEYDOWN && HandsTabToContainer) {
            Word key = Word(message.WParam);
            CallControlKeyDown(FContainer, key, KeyboardStateToShiftState());
            if (key == 0)
                return;
        }
        TCustomControl::WndProc(message);
        // Like an editor's inner edit, it lets its container see the mouse move over it.
        if (message.Msg == WM_MOUSEMOVE) {
            const TPoint p = LParamToPoint(message.LParam);
            CallControlMouseMove(FContainer, KeysToShiftState(Word(message.WParam)), p.X + GetLeft(),
                                 p.Y + GetTop());
        }
        if (message.Msg == WM_SETFOCUS || message.Msg == WM_KILLFOCUS)
            FContainer->RefreshForMousePosition();
    }
    void Paint() override
    {
        GetCanvas()->GetBrush()->SetColor(GetColor());
        GetCanvas()->FillRect(GetClientRect());
        GetCanvas()->GetBrush()->SetStyle(bsClear);
        GetCanvas()->GetFont()->Assign(GetFont());
        GetCanvas()->TextOut(2, 1, GetText());
    }

private:
    TcxContainer* FContainer;
};

// A container with or without an inner control.
class TTestContainer : public TcxContainer
{
public:
    explicit TTestContainer(TComponent* owner, bool withInnerControl = true) : TcxContainer(owner)
    {
        if (withInnerControl) {
            Inner = new TTestInnerControl(this);
            SetInnerControl(Inner);
        }
    }
    TTestInnerControl* Inner = nullptr; // owned by the container
};
