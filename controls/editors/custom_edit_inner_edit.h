#pragma once

#include "controls/foundation/container_routines.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/variant.h"

// The window an editor kind edits in (an edit, a memo), as the editor sees it. The kind's inner
// control implements it; the first two operations are those of every container's inner control.
class IcxCustomInnerEdit : public IcxContainerInnerControl
{
public:
    static constexpr TGUID IID = TGUID::FromText("{468D21B5-48AA-4077-8ED5-4C6112D460B1}");
    // The control's own window procedure, bypassing the editor's repaint lock.
    virtual LRESULT CallDefaultWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual Variant GetEditValue() = 0;
    virtual TNotifyEvent GetChangeHandler() = 0;
    virtual bool GetReadOnly() = 0;
    // While locked (counted), the control ignores SetBounds.
    virtual void LockPlacement(bool lock) = 0;
    virtual void SetFocus() = 0;
    virtual void SetEditValue(const Variant& value) = 0;
    virtual void SetParent(TWinControl* parent) = 0;
    virtual void SetChangeHandler(TNotifyEvent handler) = 0;
    virtual void SetReadOnly(bool value) = 0;

protected:
    ~IcxCustomInnerEdit() = default;
};

// An inner control that keeps its editor interface in a separate adapter object; the editor
// asks for this first.
class IcxInnerEditSource : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{35667555-6DC8-40D5-B705-B08D5697C621}");
    virtual IcxCustomInnerEdit* GetInnerEdit() = 0;

protected:
    ~IcxInnerEditSource() = default;
};
