#pragma once

#include "controls/navbar/navbar_types.h"
#include "platform/forms/custom_panel.h"

// The panel a group can host as its client area. It belongs to the group's owner and sits on the
// bar; the bar's layout places it.
class TdxNavBarGroupControl : public TCustomPanel
{
    DECLARE_CLASS(TdxNavBarGroupControl, TCustomPanel)

public:
    explicit TdxNavBarGroupControl(TComponent* owner);
    ~TdxNavBarGroupControl() override;

    TdxNavBarGroup* GetGroup() const { return FGroup; }
    Integer GetOriginalHeight() const { return FOriginalHeight; }
    bool GetUseStyle() const { return FUseStyle; }
    void SetUseStyle(bool value);

    void SetBounds(Integer left, Integer top, Integer width, Integer height) override;
    void SetParent(TWinControl* parent) override;
    // The layout's placement: visible or hidden at a rectangle, keeping the requested height.
    void Place(bool visible, const TRect& bounds);
    void DefineProperties(TFiler& filer) override;

protected:
    void ReadState(TReader& reader) override;
    void Paint() override;
    void ChangeScale(Integer m, Integer d) override;
    void CMVisibleChanged(TMessage& message);

private:
    friend class TdxNavBarGroup;
    friend struct ClassDescription<TdxNavBarGroupControl>;
    [[noreturn]] void InvalidParentOrGroup() const;
    void ReportLayoutChange();

    TdxNavBarGroup* FGroup = nullptr;
    Integer FGroupIndex = -1;
    Integer FOriginalHeight = 0;
    Integer FLockCount = 0;
    bool FUseStyle = false;
};
