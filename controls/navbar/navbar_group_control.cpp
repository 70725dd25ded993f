/*
 * Hosts a group's client area in a panel and keeps apart the height that was asked for, held in
 * FOriginalHeight, and the rectangle the bar's layout assigns through Place. Outside changes of
 * bounds or visibility reach the group as Changed(true); while FLockCount is above zero they count
 * as the layout's own and go unreported. Panel and group point at each other, and each clears the
 * other's pointer when it goes. The group must be set before the parent, except while a form
 * loads, when ReadState finds the group by its stored index.
 */
#include "controls/navbar/navbar_group_control.h"

#include "controls/foundation/cx_routines.h"
#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_items.h"
#include "controls/navbar/navbar_views.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/control_stored.h"

template <>
void ClassDescription<TdxNavBarGroupControl>::Describe(TClassTables& t)
{
    using C = TdxNavBarGroupControl;
    t.Property("Alignment", &TCustomPanel::GetAlignment, &TCustomPanel::SetAlignment, AlignmentInfo).Default(taCenter);
    t.Property("BiDiMode", &TControl::GetBiDiMode, &TControl::SetBiDiMode, BiDiModeInfo).Default(bdLeftToRight);
    t.Property("Caption", &TControl::GetTextProperty, &TControl::SetText);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clBtnFace)
                                .NamedValues(ColorIdentMap));
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("ParentBiDiMode", &TControl::GetParentBiDiMode, &TControl::SetParentBiDiMode).Default(true);
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(false);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    t.Property("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(false);
    t.Property("UseStyle", &C::GetUseStyle, &C::SetUseStyle).Default(false);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnContextPopup", &TControl::OnContextPopup);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
    t.Message(CM_VISIBLECHANGED, &C::CMVisibleChanged);
}
IMPLEMENT_CLASS(TdxNavBarGroupControl)

TdxNavBarGroupControl::TdxNavBarGroupControl(TComponent* owner) : TCustomPanel(owner)
{
    SetBevelInner(bvNone);
    SetBevelOuter(bvNone);
    SetColor(clBtnFace);
    SetDoubleBuffered(true);
}

TdxNavBarGroupControl::~TdxNavBarGroupControl()
{
    // The group may by now hold no panel or a different one, so its pointer is cleared only if it
    // still names this panel.
    if (FGroup != nullptr && FGroup->FControl == this)
        FGroup->FControl = nullptr;
    FGroup = nullptr;
}

void TdxNavBarGroupControl::InvalidParentOrGroup() const
{
    throw EInvalidOperation(ResolveResourceString(sdxNavBarInvalidGroupControl));
}

void TdxNavBarGroupControl::SetUseStyle(bool value)
{
    if (FUseStyle == value)
        return;
    FUseStyle = value;
    Invalidate();
}

void TdxNavBarGroupControl::ReportLayoutChange()
{
    // Silent during Place, where a report would ask for a new layout because of the layout's own
    // work, and during loading, when the group may not be attached yet.
    if (FLockCount == 0 && FGroup != nullptr && !ComponentState().Contains(csLoading))
        FGroup->Changed(true);
}

void TdxNavBarGroupControl::SetBounds(Integer left, Integer top, Integer width, Integer height)
{
    // Outside a placement the height passed in is the one the panel's user wants, so it is
    // remembered even if the panel is not resized below.
    if (FLockCount == 0)
        FOriginalHeight = height;
    // A hidden panel keeps its bounds. SetBounds(0, 0, 100, 80) on one just sets FOriginalHeight
    // to 80 and tells the group.
    if (GetVisible() || FLockCount > 0 || ComponentState().Contains(csLoading))
        TCustomPanel::SetBounds(left, top, width, height);
    ReportLayoutChange();
}

void TdxNavBarGroupControl::CMVisibleChanged(TMessage& message)
{
    TWinControl::CMVisibleChanged(message);
    ReportLayoutChange();
}

// The lock covers SetVisible, whose message ends in ReportLayoutChange, and the base SetBounds is
// called directly to pass by the override. A panel that asked for a height of 200 and is placed in
// a rectangle 150 high becomes 150 high, with FOriginalHeight still 200.
void TdxNavBarGroupControl::Place(bool visible, const TRect& bounds)
{
    ++FLockCount;
    const Integer requested = FOriginalHeight;
    SetVisible(visible);
    TCustomPanel::SetBounds(bounds.Left, bounds.Top, bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
    FOriginalHeight = requested;
    --FLockCount;
}

void TdxNavBarGroupControl::ChangeScale(Integer m, Integer d)
{
    TCustomPanel::ChangeScale(m, d);
    if (m != d)
        FOriginalHeight = FOriginalHeight * m / d;
}

void TdxNavBarGroupControl::SetParent(TWinControl* parent)
{
    const bool reading = ComponentState().Contains(csLoading);
    // Removing the parent is allowed at any time. During loading a bar is accepted without a
    // group, because ReadState makes that connection later; otherwise the parent must be the bar
    // of the group already set.
    if (parent != nullptr && !(reading && dynamic_cast<TdxCustomNavBar*>(parent) != nullptr)) {
        if (FGroup == nullptr || FGroup->GetNavBar() != parent)
            InvalidParentOrGroup();
    }
    TCustomPanel::SetParent(parent);
}

void TdxNavBarGroupControl::ReadState(TReader& reader)
{
    TCustomPanel::ReadState(reader);
    auto* bar = dynamic_cast<TdxCustomNavBar*>(GetParent());
    // The index refers to the bar's group list, so the groups must have been read before the
    // panel. An index left at -1, because none was stored, fails here too.
    if (bar == nullptr || FGroupIndex < 0 || FGroupIndex >= bar->GetGroups()->Count())
        InvalidParentOrGroup();
    TdxNavBarGroup* group = bar->GetGroups()->Items(FGroupIndex);
    if (group->FControl != nullptr && group->FControl != this)
        InvalidParentOrGroup();
    group->AttachControl(this);
    // The flags are set directly: the panel already exists, so nothing has to be created or
    // reported as it would be through SetUseControl.
    group->FUseControl = true;
    group->FShowControl = true;
}

void TdxNavBarGroupControl::DefineProperties(TFiler& filer)
{
    TCustomPanel::DefineProperties(filer);
    // The last argument decides whether the entry is written, so the writer does not run without a
    // group to ask for its index.
    filer.DefineProperty(
        "GroupIndex", [this](TReader& reader) { FGroupIndex = Integer(reader.ReadInteger()); },
        [this](TWriter& writer) { writer.WriteInteger(FGroup->GetIndex()); }, FGroup != nullptr);
    filer.DefineProperty(
        "OriginalHeight", [this](TReader& reader) { FOriginalHeight = Integer(reader.ReadInteger()); },
        [this](TWriter& writer) { writer.WriteInteger(FOriginalHeight); }, true);
}

void TdxNavBarGroupControl::Paint()
{
    TdxCustomNavBar* bar = FGroup != nullptr ? FGroup->GetNavBar() : nullptr;
    // The bar paints the panel only if UseStyle is on and a group leads to a bar; a panel without
    // either paints as a plain one.
    if (!FUseStyle || bar == nullptr) {
        TCustomPanel::Paint();
        return;
    }
    bar->PaintGroupControl(this, GetCanvas(), GetClientRect());
}
