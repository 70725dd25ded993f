#include "controls/ribbon/bar_edit_item_control.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter.h"
#include "controls/editors/combo_box_view_data.h"
#include "controls/editors/dropdown_edit.h"
#include "controls/editors/dropdown_edit_properties.h"
#include "controls/editors/edit_buttons.h"
#include "controls/editors/edit_popup_window.h"
#include "controls/editors/edit_style.h"
#include "controls/editors/inplace_edit_cache.h"
#include "controls/editors/text_edit_view_data.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/container_routines.h"
#include "controls/foundation/object_links.h"
#include "controls/ribbon/bar_edit_item.h"
#include "platform/forms/application.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/graphics_objects.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <climits>
#include <utility>

IMPLEMENT_CLASS(TcxBarEditItemControl)
IMPLEMENT_CLASS(TcxBarEditItemVerticalButtonControl)

namespace
{
// Bits of the editor kinds' operations and features the control reads.
constexpr auto kTransparentDrawing = TcxEditSupportedOperation(10);
constexpr auto kCheckBoxFeature = TcxEditSupportedOperation(2);
// Given to a failed validation unless the settings' own validation handler words it otherwise.
constexpr std::string_view kEditValueInvalid = "The edit value is invalid";

// The borderless form that holds the editor over the editor part of the item that edits. Tab
// never moves inside it: the bar moves on.
class TEditorParentForm : public TCustomForm
{
public:
    explicit TEditorParentForm(TComponent* owner) : TCustomForm(owner)
    {
        SetName("EditorParentForm");
        SetBorderStyle(bsNone);
        SetPosition(poDesigned);
    }
    ~TEditorParentForm() override;
    void GetTabOrderList(TWinControlList&) override {}
    bool SetFocusedControl(TWinControl* control) override;
};

// Stands for the editor's window in the form the user works in, so that the form's focused
// control is the editor without the editor joining that form. It never makes a window of its
// own, and leaving a form forgets the borrowed one without destroying it.
class TFakeWinControl : public TWinControl
{
public:
    explicit TFakeWinControl(TComponent* owner) : TWinControl(owner) { SetName("FakeWinControl"); }
    // Takes wnd as its own window; only while it has no parent, so that joining a form makes none.
    void Borrow(HWND wnd) { FHandle = wnd; }

protected:
    void CreateWnd() override {}
    void DestroyWindowHandle() override { FHandle = nullptr; }
};

// The cache held by value: it is no base class to delete through.
struct EditorCache
{
    TcxInplaceEditList List;
};
// Null means not made yet. The accessor functions below make these objects on demand and keep
// ownership; FreeBarEditItemControlObjects deletes them and sets the pointers back to null, so a
// later call to an accessor would make new ones.
EditorCache* gEditorCache = nullptr;
TEditorParentForm* gParentForm = nullptr;
TFakeWinControl* gFakeWinControl = nullptr;

// The form can also be destroyed by something other than FreeBarEditItemControlObjects. Clearing
// the global here makes the next BarEditItemEditorParentForm call build a new form instead of
// handing out a dead pointer.
TEditorParentForm::~TEditorParentForm()
{
    if (gParentForm == this)
        gParentForm = nullptr;
}

// Moving the focus into the editor must not close the popup that holds the bar.
bool TEditorParentForm::SetFocusedControl(TWinControl* control)
{
    TcxCustomPopupWindow* popup = FindHostPopupWindow(this, true);
    if (popup == nullptr)
        return TCustomForm::SetFocusedControl(control);
    // Moving the focus runs event handlers, and these can free the popup. The closing lock is a
    // count, so the raise below must be matched by one drop on either way out, but only if the
    // popup is still there to take it.
    TcxObjectLinkGuard alive(popup);
    ChangeClosingLockCount(popup, true);
    bool result = false;
    try {
        result = TCustomForm::SetFocusedControl(control);
    } catch (...) {
        if (alive.Alive())
            ChangeClosingLockCount(popup, false);
        throw;
    }
    if (alive.Alive())
        ChangeClosingLockCount(popup, false);
    return result;
}

// Keeps the application's other windows from being activated by the focus moves that follow,
// while the application is not the active one.
class AppWindowsDisabled
{
public:
    // With no application object, or with an active one, the condition passed is false. The begin
    // call is made either way, so the unconditional end call in the destructor has its partner.
    AppWindowsDisabled() { BeginDisableAppWindows(Application() != nullptr && !Application()->Active()); }
    ~AppWindowsDisabled() { EndDisableAppWindows(); }
    AppWindowsDisabled(const AppWindowsDisabled&) = delete;
    AppWindowsDisabled& operator=(const AppWindowsDisabled&) = delete;
};

// Sets a value without the events the editor would fire for it.
class ChangeEventsLock
{
public:
    // The lock holds its own pointer to the editor, so the unlock reaches the editor that was
    // locked even if the control's FEdit has been changed in the meantime.
    explicit ChangeEventsLock(TcxCustomEdit* edit) : FEdit(edit) { FEdit->LockChangeEvents(true); }
    ~ChangeEventsLock() { FEdit->LockChangeEvents(false, false); }
    ChangeEventsLock(const ChangeEventsLock&) = delete;
    ChangeEventsLock& operator=(const ChangeEventsLock&) = delete;

private:
    TcxCustomEdit* FEdit;
};
} // namespace

// The list stays the property of this module. Editors taken from it are borrowed: the control
// drops its pointer at the end of an edit and does not delete the editor.
TcxInplaceEditList* BarEditItemEditorCache()
{
    if (gEditorCache == nullptr)
        gEditorCache = new EditorCache();
    return &gEditorCache->List;
}

TCustomForm* BarEditItemEditorParentForm()
{
    if (gParentForm == nullptr)
        gParentForm = new TEditorParentForm(nullptr);
    return gParentForm;
}

TWinControl* BarEditItemFakeWinControl()
{
    if (gFakeWinControl == nullptr)
        gFakeWinControl = new TFakeWinControl(nullptr);
    return gFakeWinControl;
}

void FreeBarEditItemControlObjects()
{
    delete gFakeWinControl;
    gFakeWinControl = nullptr;
    delete gEditorCache;
    gEditorCache = nullptr;
    delete gParentForm;
    gParentForm = nullptr;
}

// --- Control ------------------------------------------------------------------------------------------

TcxBarEditItemControl::~TcxBarEditItemControl()
{
    // The focus is given up here and not left to the base destructor: virtual calls made from this
    // destructor still reach this class's overrides, and the looks, the font and the brush they
    // may use still exist. Once this body has finished neither would hold.
    SetFocused(false);
    FKeptLooks.clear();
    FLook.ViewInfo.reset();
    if (FSolidBrush != nullptr)
        DeleteObject(FSolidBrush);
}

TcxCustomBarEditItem* TcxBarEditItemControl::GetEditItem() const
{
    // The item-class registry gives this control to edit items only.
    return static_cast<TcxCustomBarEditItem*>(GetItem());
}

// Keeps one brush and replaces it when another colour is asked for. The control owns the handle,
// so a caller must not delete it or hold it across a call with a different colour: asking for red,
// then blue, deletes the red brush.
HBRUSH TcxBarEditItemControl::SolidBrush(TColor color)
{
    if (FSolidBrush == nullptr || FSolidBrushColor != color) {
        if (FSolidBrush != nullptr)
            DeleteObject(FSolidBrush);
        FSolidBrush = CreateSolidBrush(ColorToRGB(color));
        FSolidBrushColor = color;
    }
    return FSolidBrush;
}

// True when the kind of editor set on the item supports the kTransparentDrawing operation, false
// when there is no item or no settings. The answer decides two things that must agree:
// GetEditStyle then takes the bar's own colour as background, and DrawBackgroundHook has the bar
// painter fill the background.
bool TcxBarEditItemControl::GetEditOptions()
{
    TcxCustomBarEditItem* item = GetEditItem();
    return item != nullptr && item->GetActiveProperties() != nullptr &&
           item->GetActiveProperties()->GetSupportedOperations().Contains(kTransparentDrawing);
}

bool TcxBarEditItemControl::ShowsCaption()
{
    TcxCustomBarEditItem* item = GetEditItem();
    if (item != nullptr && item->IsCaptionInEditor())
        return false;
    return TdxBarCustomEditControl::ShowsCaption();
}

// With the caption inside the editor there is no caption area to leave room for, so the left edge
// moves to just after the glyph area: an item starting at 10 with a glyph area of 20 gets an
// editor from 30. The other three sides stay as the base worked them out.
void TcxBarEditItemControl::GetEditRect(TRect& r)
{
    TdxBarCustomEditControl::GetEditRect(r);
    TcxCustomBarEditItem* item = GetEditItem();
    if (item != nullptr && item->IsCaptionInEditor())
        r.Left = GetItemRect().Left + GetGlyphAreaWidth();
}

TRect TcxBarEditItemControl::GetEditContentRect()
{
    TRect r;
    GetEditRect(r);
    TRect content;
    // The global function of the same name is called with its scope written out, because the
    // member would otherwise hide it. Without a painter there are no borders to take off and the
    // whole edit rectangle is the content.
    if (GetPainter() != nullptr)
        ::GetEditContentRect(GetPainter(), r, content);
    else
        content = r;
    return content;
}

// Zero means that the bar has no say in the button's width, and InitViewDataParams then leaves the
// editor's own default alone. Otherwise it is the bar's combo button width, less one pixel for a
// painter that reduces the wrapped edit height: 17 becomes 16.
int TcxBarEditItemControl::GetDropDownButtonWidth()
{
    TcxCustomBarEditItem* item = GetEditItem();
    TCustomdxBarControl* bar = GetBarControl();
    if (item == nullptr || !item->HasBarStyleDropDown() || bar == nullptr)
        return 0;
    int width = bar->FComboButtonWidth;
    if (GetPainter() != nullptr && GetPainter()->ReducesWrappedEditHeight())
        --width;
    return width;
}

// The style returned is shared and is prepared again for whichever control asks, so a caller has
// to use it or copy it before another control's turn. RefreshEditParams copies it into the
// editor's own style.
TcxCustomEditStyle* TcxBarEditItemControl::GetEditStyle()
{
    // Within the control's paint the parameters stand as the paint worked them out, unless a bar
    // painter's drawing has its canvas in them for now.
    if (!DrawParamsWorkedOutInPaint() || GetDrawParams()->Canvas != GetCanvas())
        CalcDrawParams(true);
    TColor text = clWindowText;
    TColor back = clWindow;
    TdxBarPainter* painter = GetPainter();
    if (painter != nullptr)
        painter->GetEditColors(this, text, back);
    // For kinds drawn transparently the painter's background colour gives way to the colour of the
    // brush the bar is filled with. GetObject returns zero when it cannot describe the brush, and
    // then the painter's colour stays.
    if (GetEditOptions()) {
        TCustomdxBarControl* bar = GetBarControl();
        LOGBRUSH lb{};
        if (bar != nullptr && GetObject(bar->GetBarBrush(), sizeof(lb), &lb) != 0)
            back = TColor(lb.lbColor);
    }
    TcxCustomBarEditItem* item = GetEditItem();
    TdxBarManager* manager = GetBarManager();
    const TdxBarManagerStyle style =
        painter != nullptr ? painter->GetEditorPaintStyle(manager) : (manager ? manager->GetPaintStyle() : bmsStandard);
    HFONT handle = GetEditFont();
    // The font object is a wrapper made once and reused. Its handle is set only when the bar's
    // font differs from the one it holds, and a null handle from GetEditFont leaves the previous
    // font in place.
    if (FEditFont == nullptr)
        FEditFont = std::make_unique<TFont>();
    if (handle != nullptr && FEditFont->GetHandle() != handle)
        FEditFont->SetHandle(handle);
    return PrepareBarEditStyle(item != nullptr ? item->GetActiveProperties() : nullptr, style, FEditFont.get(),
                               GetSelected(), text, back);
}

// --- Sizes and parts ------------------------------------------------------------------------------------

TcxEditContentParams TcxBarEditItemControl::EditorContentParams()
{
    TcxEditContentParams params;
    TdxBarPainter* painter = GetPainter();
    TcxCustomBarEditItem* item = GetEditItem();
    if (painter != nullptr) {
        TRect offsets;
        int height = 0;
        if (item != nullptr && item->IsCaptionInEditor()) {
            int extra = 0;
            painter->GetButtonBorders(offsets, extra);
        } else {
            CalcEditContentHeight(painter, offsets, height);
        }
        params.Offsets = offsets;
        params.Options = painter->EditHasBorder() ? 1 : 0;
    } else {
        params.Options = 0;
    }
    return params;
}

void TcxBarEditItemControl::InitViewDataParams(TcxCustomEditViewData* viewData)
{
    viewData->Enabled = GetEnabled();
    viewData->ContentParams = EditorContentParams();
    // The lambda holds this control, so view data set up here must not outlive it. The width
    // passed in is overwritten only by a positive one, which leaves the default for items without
    // the bar's drop-down button.
    viewData->OnGetDefaultButtonWidth =
        TcxEditGetDefaultButtonWidthEvent([this](TcxCustomEditViewData*, int, int& width) {
            if (const int w = GetDropDownButtonWidth(); w > 0)
                width = w;
        });
}

// Does not check the item or its active settings: both must exist before the call. CalcEditorSize,
// DrawEdit and MouseMoveAt make sure of that before they get here.
std::unique_ptr<TcxCustomEditViewData> TcxBarEditItemControl::CreateViewData()
{
    TcxCustomBarEditItem* item = GetEditItem();
    std::unique_ptr<TcxCustomEditViewData> viewData =
        item->GetActiveProperties()->CreateViewData(GetEditStyle(), true, false);
    InitViewDataParams(viewData.get());
    return viewData;
}

// Adds the smallest content to the fixed part around it. With a fixed part of 20 by 4, a border of
// 1 on each side and a minimum content of 0 by 13, the fixed part grows to 22 by 6, the content to
// 9 by 13, and the result is 31 by 19. Without an item, settings or a canvas the size is empty.
TSize TcxBarEditItemControl::CalcEditorSize()
{
    TcxCustomBarEditItem* item = GetEditItem();
    if (item == nullptr || item->GetActiveProperties() == nullptr || GetCanvas() == nullptr)
        return {};
    std::unique_ptr<TcxCustomEditViewData> viewData = CreateViewData();
    std::unique_ptr<TcxCustomEditViewInfo> viewInfo(
        static_cast<TcxCustomEditViewInfo*>(CreateObject(item->GetActiveProperties()->GetViewInfoClass())));
    // The measuring runs on a temporary view info without this control's hooks, in bounds as large
    // as an int allows. The pointer at -1, -1 lies outside those bounds, so the real pointer has
    // no influence on the size.
    viewData->Calculate(GetCanvas(), {0, 0, INT_MAX, INT_MAX}, {-1, -1}, 0, {}, viewInfo.get(), false);
    TcxEditSizeProperties sizeProperties;
    sizeProperties.MaxLineCount = 1;
    TSize fixed{};
    TSize minContent{};
    viewData->GetFixedPartSize(GetCanvas(), true, fixed, viewInfo.get(), minContent, sizeProperties);
    TRect border{};
    if (GetPainter() != nullptr)
        GetPainter()->GetEditBorderRect(border);
    fixed.cx += border.Left + border.Right;
    fixed.cy += border.Top + border.Bottom;
    TSize content{};
    // Only a caption shown in the editor is measured. The item's value is not, so the size asked
    // for here does not follow what the user enters.
    if (item->IsCaptionInEditor())
        content = viewData->GetEditContentSize(GetCanvas(), Variant(GetCaption()), sizeProperties);
    content.cx = std::max(content.cx, minContent.cx);
    content.cy = std::max(content.cy, minContent.cy);
    // Keeps at least 9 pixels of content width for an editor whose minimum is smaller. Kinds with
    // the check box feature are left out, as they may have no content beside their fixed part.
    if (!item->GetActiveProperties()->GetSpecialFeatures().Contains(kCheckBoxFeature))
        content.cx = std::max(content.cx, 9);
    return {content.cx + fixed.cx, content.cy + fixed.cy};
}

int TcxBarEditItemControl::GetMinEditWidth()
{
    return CalcEditorSize().cx;
}

// Takes the largest of the base height, the editor's own need and the height set on the item. With
// 19, 22 and 0 the result is 22, so a height set on the item can raise the row but not squeeze the
// editor. On a vertical bar the editor's need is left out.
int TcxBarEditItemControl::GetHeight()
{
    int height = TdxBarCustomEditControl::GetHeight();
    if (!IsVertical())
        height = std::max(height, CalcEditorSize().cy);
    if (TcxCustomBarEditItem* item = GetEditItem())
        height = std::max(height, int(item->GetHeight()));
    return height;
}

int TcxBarEditItemControl::GetWidth()
{
    TcxCustomBarEditItem* item = GetEditItem();
    if (item != nullptr && item->IsCaptionInEditor() && !IsVertical())
        return GetGlyphAreaWidth() + GetMinEditWidth();
    return TdxBarCustomEditControl::GetWidth();
}

// The bar-style drop-down button counts as one more part than the base control has. CalcParts and
// DrawButtonHook rely on it being there and check for at least four parts before they use it.
int TcxBarEditItemControl::GetPartCount()
{
    TcxCustomBarEditItem* item = GetEditItem();
    return TdxBarCustomEditControl::GetPartCount() + (item != nullptr && item->HasBarStyleDropDown() ? 1 : 0);
}

void TcxBarEditItemControl::CalcParts()
{
    TdxBarCustomEditControl::CalcParts();
    TcxCustomBarEditItem* item = GetEditItem();
    if (item == nullptr || !item->HasBarStyleDropDown() || GetPainter() == nullptr || FParts.size() < 4 ||
        IsVertical())
        return;
    TRect r;
    GetEditRect(r);
    // The painter gets a bare pointer to the parts and cannot know how many there are, which is
    // why the size is checked above. The base call comes first, since the combo layout replaces
    // parts it has already worked out.
    GetPainter()->CalcComboParts(GetDrawParams(), FParts.data(), r);
}

// The dropped-down state is filled in by a full calculation only, and it needs the focus as well
// as an open popup window. A caller that draws the button must therefore have asked for the full
// parameters.
void TcxBarEditItemControl::CalcDrawParams(bool full)
{
    TdxBarCustomEditControl::CalcDrawParams(full);
    if (full)
        GetDrawParams()->DroppedDown = FFocused && IsDroppedDown();
}

TdxBarItemViewLevels TcxBarEditItemControl::GetPossibleViewLevels()
{
    TdxBarItemViewLevels levels = TdxBarCustomEditControl::GetPossibleViewLevels();
    TcxCustomBarEditItem* item = GetEditItem();
    if (item != nullptr && item->IsCaptionInEditor())
        levels.Exclude(ivlSmallIconWithText);
    return levels;
}

// While the bar is being customized, an item that cannot be edited may still be selected, so that
// the user can work on the item itself. ResetEditText asks this method too before it puts the
// value into the editor.
bool TcxBarEditItemControl::CanSelect()
{
    TcxCustomBarEditItem* item = GetEditItem();
    TCustomdxBarControl* bar = GetBarControl();
    return TdxBarCustomEditControl::CanSelect() &&
           ((item != nullptr && item->CanEdit()) || (bar != nullptr && bar->IsCustomizing()));
}

void TcxBarEditItemControl::ControlInactivate(bool immediate)
{
    AppWindowsDisabled disabled;
    TdxBarCustomEditControl::ControlInactivate(immediate);
}

// A drop-down editor can refuse through CanProcessBarShortCut. With no editor, or one of another
// kind, the cast gives null and the base answer stands.
bool TcxBarEditItemControl::CanFocusEditor()
{
    if (!TdxBarCustomEditControl::CanFocusEditor())
        return false;
    auto* dropDown = dynamic_cast<TcxCustomDropDownEdit*>(FEdit);
    return dropDown == nullptr || dropDown->CanProcessBarShortCut();
}

bool TcxBarEditItemControl::WantsKey(Word key)
{
    if (TdxBarCustomEditControl::WantsKey(key))
        return true;
    TcxCustomBarEditItem* item = GetEditItem();
    // IsActivationKey takes a char, so a larger key code would be cut to its low byte and mistaken
    // for another key: 0x141 would arrive as 0x41, the letter A. Such codes are turned down first.
    if (item == nullptr || item->GetActiveProperties() == nullptr || key > 0xFF)
        return false;
    return item->GetActiveProperties()->IsActivationKey(char(key));
}

void TcxBarEditItemControl::KeyDown(Word& key)
{
    if (FFocused)
        return;
    // A key that reaches the idle control starts editing as a keyboard click and goes to the editor.
    FActivationKey = char(key);
    // The click runs the whole start of an edit, and ActivateAtCursor reads FActivationKey during
    // it. The control may be freed on the way, so the field is cleared only if it is still alive;
    // key belongs to the caller and can be zeroed in either case, which marks it as used.
    TcxObjectLinkGuard self(this);
    MouseDownClick(false, {});
    if (self.Alive())
        FActivationKey = 0;
    key = 0;
}

bool TcxBarEditItemControl::IsDroppedDown()
{
    auto* dropDown = dynamic_cast<TcxCustomDropDownEdit*>(FEdit);
    return dropDown != nullptr && dropDown->HasPopupWindow();
}

void TcxBarEditItemControl::ShowHostedWindow(bool show)
{
    auto* dropDown = dynamic_cast<TcxCustomDropDownEdit*>(FEdit);
    if (dropDown == nullptr || !dropDown->HasPopupWindow())
        return;
    TcxCustomEditPopupWindow* popup = dropDown->GetPopupWindow();
    // The list is shown without being activated, so the keyboard focus stays where it is. The
    // handle is asked for only when it already exists, as reading it would otherwise make the
    // window.
    if (popup != nullptr && popup->HandleAllocated())
        ShowWindow(popup->Handle(), show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

bool TcxBarEditItemControl::HasWindow(HWND wnd)
{
    return TdxBarCustomEditControl::HasWindow(wnd) || (FEdit != nullptr && FEdit->IsChildWindow(wnd));
}

HWND TcxBarEditItemControl::GetEditHandle()
{
    return FEdit != nullptr && FEdit->HandleAllocated() ? FEdit->Handle() : nullptr;
}

// --- Painting without a window ------------------------------------------------------------------------

TcxCustomEditViewInfo* TcxBarEditItemControl::GetViewInfo()
{
    TcxCustomBarEditItem* item = GetEditItem();
    TClass cls = item->GetActiveProperties()->GetViewInfoClass();
    if (FLook.ViewInfo == nullptr || FLook.ViewInfo->ClassType() != cls) {
        FLook.ViewData.reset();
        FKeptLooks.clear();
        FLook.ViewInfo.reset(static_cast<TcxCustomEditViewInfo*>(CreateObject(cls)));
    }
    return FLook.ViewInfo.get();
}

// In the designer, while customizing, or when the painter does not draw the edit as focused, the
// editor is treated as if the pointer were elsewhere. CalculateViewInfo then puts -1, -1 in place
// of the real position.
bool TcxBarEditItemControl::SeesPointer()
{
    TdxBarItem* item = GetItem();
    TCustomdxBarControl* bar = GetBarControl();
    return item != nullptr && !item->ComponentState().Contains(csDesigning) && bar != nullptr && !bar->IsCustomizing() &&
           CanFocusEditor() && GetPainter() != nullptr && GetPainter()->IsEditFocused(GetDrawParams());
}

// Fills a view info with the item's value, or its caption, and lays it out in r. The hooks go on
// first, so they are in place for whatever the calculation asks of them. The parts are worked out
// again afterwards because DrawButtonHook takes the button's rectangle from them.
void TcxBarEditItemControl::CalculateViewInfo(const TRect& r, const TPoint& mousePos,
                                              TcxCustomEditViewInfo* viewInfo, bool isMouseEvent)
{
    TcxCustomBarEditItem* item = GetEditItem();
    std::unique_ptr<TcxCustomEditViewData> viewData = CreateViewData();
    HookViewInfo(viewInfo);
    const Variant value = item->IsCaptionInEditor() ? Variant(GetCaption()) : item->GetEditValue();
    viewData->EditValueToDrawValue(GetCanvas(), value, viewInfo);
    const bool seen = SeesPointer();
    const TPoint pointer = seen ? mousePos : TPoint{-1, -1};
    viewData->Calculate(GetCanvas(), r, pointer, 0, {}, viewInfo, isMouseEvent);
    CalcParts();
    if (viewInfo != FLook.ViewInfo.get())
        return;
    // The look records what it was worked out from, and LookFits later compares against this
    // record. The view data is kept too, since it is what tells whether two pointer positions lie
    // in the same part of the editor.
    FLook.ViewData = std::move(viewData);
    FLook.Inputs = CurrentLookInputs(r);
    FLook.Pointer = pointer;
    FLook.PointerSeen = seen;
}

// Everything a kept look is compared by, apart from the pointer. Whatever else comes to influence
// the drawing has to be added here, or an outdated look will be painted. The value itself is not
// listed: a change of it is noticed through the item's look generation.
TcxBarEditItemControl::LookInputs TcxBarEditItemControl::CurrentLookInputs(const TRect& bounds)
{
    TcxCustomBarEditItem* item = GetEditItem();
    TCustomdxBarControl* bar = GetBarControl();
    LookInputs inputs;
    inputs.Bounds = bounds;
    inputs.ItemGeneration = item->GetLookGeneration();
    inputs.Properties = item->GetActiveProperties();
    inputs.Painter = GetPainter();
    inputs.Font = GetEditFont();
    inputs.HotPart = GetHotPartIndex();
    inputs.Enabled = GetEnabled();
    inputs.Selected = GetSelected();
    inputs.Focused = FFocused;
    inputs.Customizing = bar != nullptr && bar->IsCustomizing();
    return inputs;
}

namespace
{
// The kinds whose calculation reads the pointer only as the base one does (hot state, buttons);
// the others (a check box's hot mark, a button group's buttons) are worked out at every move.
bool ReadsPointerOnlyThroughParts(TClass viewDataClass)
{
    // The classes are compared exactly, so a class derived from one of these does not count and is
    // worked out at each move. Add a class here only if its calculation uses the pointer in no
    // further way.
    return viewDataClass == ClassOf<TcxCustomTextEditViewData>() ||
           viewDataClass == ClassOf<TcxCustomDropDownEditViewData>() ||
           viewDataClass == ClassOf<TcxCustomComboBoxViewData>() || viewDataClass == ClassOf<TcxCustomEditViewData>();
}
} // namespace

// A look stands when nothing it was worked out from changed and the pointer is in the same part
// of the editor as at its calculation: working it out again would give the same.
bool TcxBarEditItemControl::LookFits(const Look& look, const LookInputs& inputs, const TPoint& p)
{
    // A look without view data has a view info but has not been calculated yet, as after
    // KeepCurrentLook, so it fits nothing.
    if (look.ViewData == nullptr || !ReadsPointerOnlyThroughParts(look.ViewData->ClassType()) ||
        !(look.Inputs == inputs))
        return false;
    // With the same inputs the pointer is seen or not as it was.
    const TPoint pointer = look.PointerSeen ? p : TPoint{-1, -1};
    // A move within the text keeps the look, while a move from the text onto a button does not. A
    // look calculated without seeing the pointer is compared with -1, -1 on both sides, so the
    // real position makes no difference to it.
    return look.ViewData->IsSamePointerPart(look.ViewInfo.get(), look.Pointer, pointer);
}

bool TcxBarEditItemControl::IsLookKeptAt(const LookInputs& inputs, const TPoint& p)
{
    // The inputs do not contain the caption. A look that shows it in the editor is therefore not
    // reused but worked out again each time, here and in BringBackLook.
    return !GetEditItem()->IsCaptionInEditor() && LookFits(FLook, inputs, p);
}

TcxCustomEditViewInfo* TcxBarEditItemControl::BringBackLook(const LookInputs& inputs, const TPoint& p)
{
    if (GetEditItem()->IsCaptionInEditor())
        return nullptr;
    for (Look& look : FKeptLooks) {
        if (!LookFits(look, inputs, p))
            continue;
        // The fitting look becomes the current one and the former current look takes its slot, so
        // nothing is allocated and the number of kept looks stays the same. After the swap the
        // slot holds the old look, and its view info is returned for MouseMoveAt to compare with.
        // Null means that no kept look fits.
        std::swap(look, FLook);
        return look.ViewInfo.get();
    }
    return nullptr;
}

// Moves the current look to the front of the kept ones and leaves a current view info ready to be
// calculated. With six already kept, the last one is taken off and its view info reused, so there
// are at most seven looks in all. Needs a current view info; returns the one just put away, which
// stays valid while the kept looks are not changed.
TcxCustomEditViewInfo* TcxBarEditItemControl::KeepCurrentLook()
{
    constexpr std::size_t kMaxKeptLooks = 6;
    Look look;
    if (FKeptLooks.size() == kMaxKeptLooks) {
        look = std::move(FKeptLooks.back());
        FKeptLooks.pop_back();
    }
    // The current look is kept whole; the oldest look's view info, when of the class, is worked
    // out again as the current one.
    std::unique_ptr<TcxCustomEditViewInfo> next = std::move(look.ViewInfo);
    if (next == nullptr || next->ClassType() != FLook.ViewInfo->ClassType())
        next.reset(static_cast<TcxCustomEditViewInfo*>(CreateObject(FLook.ViewInfo->ClassType())));
    // A calculation starts from what the last one left (the border style, the buttons' states).
    next->Assign(*FLook.ViewInfo);
    // The current look is emptied and gets a view info but no view data, so it fits nothing until
    // CalculateViewInfo has filled it. That call has to follow before the look is painted.
    look = std::exchange(FLook, Look{});
    FLook.ViewInfo = std::move(next);
    FKeptLooks.insert(FKeptLooks.begin(), std::move(look));
    return FKeptLooks.front().ViewInfo.get();
}

void TcxBarEditItemControl::DrawEdit()
{
    TcxCustomBarEditItem* item = GetEditItem();
    if (item == nullptr || item->GetActiveProperties() == nullptr)
        return;
    // While editing the editor's own window shows the value.
    if (FFocused && FEdit != nullptr &&
        !(GetPainter()->ReducesWrappedEditHeight() && item->HasBarStyleDropDown()))
        return;
    TdxBarItemControlDrawParams* params = GetDrawParams();
    if (params->Canvas == nullptr)
        return;
    // Without a window for the bar the pointer cannot be placed, and -1, -1 stands for a pointer
    // outside the editor.
    TPoint cursor{-1, -1};
    TCustomdxBarControl* bar = GetBarControl();
    if (bar != nullptr && bar->HandleAllocated()) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(bar->Handle(), &p);
        cursor = {p.X, p.Y};
    }
    // Called for its effect and not its result: it creates the current view info or replaces one
    // of another class. The reuse below and KeepCurrentLook both depend on that.
    GetViewInfo();
    const TRect bounds = GetEditContentRect();
    const LookInputs inputs = CurrentLookInputs(bounds);
    if (IsLookKeptAt(inputs, cursor) || BringBackLook(inputs, cursor) != nullptr) {
        // The calculation would have prepared the shared style and the parts for this control.
        GetEditStyle();
        CalcParts();
    } else {
        KeepCurrentLook();
        CalculateViewInfo(bounds, cursor, FLook.ViewInfo.get(), false);
    }
    FLook.ViewInfo->PaintOn(params->Canvas);
}

void TcxBarEditItemControl::DoPaint(const TRect& r, int paintType)
{
    // The editor has a window of its own which the bar's painting does not cover, so it is told
    // separately to repaint. The handle is checked first because an idle control has no editor.
    if (FEdit != nullptr && FEdit->HandleAllocated())
        FEdit->Invalidate();
    TdxBarCustomEditControl::DoPaint(r, paintType);
}

// Tells whether the idle item's look can be updated directly as the pointer moves. It also vouches
// for the item, its settings, the bar's window and the current view info, which MouseMoveAt then
// uses without checking. While the editor's window is shown the answer is no.
bool TcxBarEditItemControl::FollowsPointerByLook()
{
    TcxCustomBarEditItem* item = GetEditItem();
    TCustomdxBarControl* bar = GetBarControl();
    return item != nullptr && item->GetActiveProperties() != nullptr && FLook.ViewInfo != nullptr && bar != nullptr &&
           bar->HandleAllocated() && !(FFocused && FEdit != nullptr) && GetCanvas() != nullptr;
}

void TcxBarEditItemControl::HotPartChanged()
{
    // A bar painter other than a skin draws the item without its hot part, and the drop-down
    // button the bar draws is the only piece of the item that reads it: otherwise the part shows
    // only through the editor's look, whose inputs hold it, and the move repaints what the new
    // look changes against the old (see MouseMoveAt).
    TdxBarPainter* painter = GetPainter();
    if (FollowsPointerByLook() && painter != nullptr && !painter->UsesSkin() && !GetEditItem()->HasBarStyleDropDown())
        return;
    TdxBarCustomEditControl::HotPartChanged();
}

void TcxBarEditItemControl::MouseMoveAt(const TPoint& p)
{
    // The base handles the move first, so that a hot part it changes is already in the inputs read
    // below.
    TdxBarCustomEditControl::MouseMoveAt(p);
    if (!FollowsPointerByLook())
        return;
    TCustomdxBarControl* bar = GetBarControl();
    const TRect bounds = GetEditContentRect();
    const LookInputs inputs = CurrentLookInputs(bounds);
    if (IsLookKeptAt(inputs, p))
        return;
    // Hot-tracked buttons: repaint only what the new position changed.
    TcxCustomEditViewInfo* previous = BringBackLook(inputs, p);
    if (previous == nullptr) {
        previous = KeepCurrentLook();
        CalculateViewInfo(bounds, p, FLook.ViewInfo.get(), true);
    }
    // The previous view info belongs to a look in the kept list, whichever branch supplied it.
    // Nothing between there and here may add or remove kept looks, or the pointer would be
    // dangling; CalculateViewInfo leaves the list alone.
    FLook.ViewInfo->Repaint(bar, previous);
}

// --- Drawing hooks ------------------------------------------------------------------------------------

TPoint TcxBarEditItemControl::CanvasOrigin(TcxCanvas* canvas)
{
    TCustomdxBarControl* bar = GetBarControl();
    if (canvas == GetDrawParams()->Canvas || FEdit == nullptr || !FEdit->HandleAllocated() || bar == nullptr ||
        !bar->HandleAllocated())
        return {0, 0};
    POINT p{0, 0};
    MapWindowPoints(FEdit->Handle(), bar->Handle(), &p, 1);
    return {p.X, p.Y};
}

// Lets a bar painter, which works in bar coordinates, draw on the editor's canvas. With an origin
// of 40, 3 the window origin is moved there, so something the painter draws at 100, 3 lands at 60,
// 0 in the editor. The canvas and the origin are put back on both ways out, as the parameters are
// shared with the bar's own painting.
template <typename Draw>
void TcxBarEditItemControl::DrawWithBarPainter(TcxCanvas* canvas, Draw draw)
{
    TdxBarItemControlDrawParams* params = GetDrawParams();
    // Has to come before the canvas in the parameters is exchanged: CanvasOrigin compares against
    // that canvas to tell the bar's from the editor's, and after the exchange it would find them
    // equal and return 0, 0.
    const TPoint origin = CanvasOrigin(canvas);
    HDC dc = canvas->GetHandle();
    POINT saved{};
    SetWindowOrgEx(dc, origin.X, origin.Y, &saved);
    TcxCanvas* previous = params->Canvas;
    params->Canvas = canvas;
    try {
        draw(params, origin);
    } catch (...) {
        params->Canvas = previous;
        SetWindowOrgEx(dc, saved.X, saved.Y, nullptr);
        throw;
    }
    params->Canvas = previous;
    SetWindowOrgEx(dc, saved.X, saved.Y, nullptr);
}

void TcxBarEditItemControl::DrawBackgroundHook(TcxCustomEditViewInfo* sender, TcxCanvas* canvas, bool& handled)
{
    if (!GetEditOptions())
        return;
    // The answer is set before the canvas is looked at. A null canvas thus still learns that the
    // bar draws this piece, and nothing is drawn; the other drawing hooks follow the same order.
    handled = true;
    if (canvas == nullptr)
        return;
    const TRect bounds = sender->Bounds;
    DrawWithBarPainter(canvas, [&](TdxBarItemControlDrawParams*, const TPoint& origin) {
        // The view info's bounds are in the editor's coordinates, so a copy is shifted by the
        // origin into the bar's. The shift and the moved window origin cancel out on the editor's
        // canvas, while the painter can still line up its background with the bar.
        TRect r = bounds;
        OffsetRect(r, origin.X, origin.Y);
        GetPainter()->DrawItemBarBackground(this, canvas, SolidBrush(sender->BackgroundColor), r);
    });
}

void TcxBarEditItemControl::DrawButtonHook(TcxCustomEditViewInfo*, TcxCanvas* canvas, int, bool& handled)
{
    TcxCustomBarEditItem* item = GetEditItem();
    if (item == nullptr || !item->HasBarStyleDropDown())
        return;
    handled = true;
    if (canvas == nullptr || FParts.size() < 4)
        return;
    DrawWithBarPainter(canvas, [&](TdxBarItemControlDrawParams* params, const TPoint&) {
        // No shift is needed here, since the parts are already held in bar coordinates.
        GetPainter()->DrawComboDropDownButton(params, FParts[kEditPartButton]);
    });
}

// Translates an editor button's state into the number the bar painters take. A button that is
// neither disabled, pressed nor selected still gets 3 while the hot part is the edit box, and 0
// otherwise.
int TcxBarEditItemControl::GetBarButtonState(TcxEditButtonState state)
{
    switch (state) {
    case ebsDisabled: return 1;
    case ebsPressed: return 5;
    case ebsSelected: return 2;
    default: return GetHotPartIndex() == kEditPartBox ? 3 : 0;
    }
}

void TcxBarEditItemControl::DrawButtonBackgroundHook(TcxCustomEditViewInfo* sender, TcxCanvas* canvas,
                                                     const TRect& r, int index, bool& handled)
{
    const TcxEditButtonViewInfo& button = sender->Button(index);
    const int state = GetBarButtonState(button.Data.State);
    // If the painter does not draw backgrounds for this state, handled is left untouched and the
    // editor goes on with its own drawing.
    if (!GetPainter()->PaintsEditorButtonBackground(state))
        return;
    handled = true;
    if (canvas == nullptr)
        return;
    DrawWithBarPainter(canvas, [&](TdxBarItemControlDrawParams* params, const TPoint& origin) {
        TRect moved = r;
        OffsetRect(moved, origin.X, origin.Y);
        GetPainter()->DrawEditorButtonBackground(params, state, SolidBrush(button.Data.BackgroundColor), moved);
    });
}

void TcxBarEditItemControl::DrawButtonBorderHook(TcxCustomEditViewInfo* sender, TcxCanvas* canvas, int index,
                                                 TRect& backgroundRect, TRect& contentRect, bool& handled)
{
    if (!GetPainter()->PaintsEditorButtonContent())
        return;
    handled = true;
    if (canvas == nullptr)
        return;
    const int state = GetBarButtonState(sender->Button(index).Data.State);
    DrawWithBarPainter(canvas, [&](TdxBarItemControlDrawParams* params, const TPoint& origin) {
        // Both rectangles belong to the caller, so they are moved into bar coordinates for the
        // painter and moved back afterwards instead of being left shifted.
        OffsetRect(backgroundRect, origin.X, origin.Y);
        OffsetRect(contentRect, origin.X, origin.Y);
        GetPainter()->DrawEditorButtonContent(params, state, backgroundRect);
        OffsetRect(backgroundRect, -origin.X, -origin.Y);
        OffsetRect(contentRect, -origin.X, -origin.Y);
    });
}

// Shows the bar-style drop-down button as selected while the item is focused or selected, even
// with the pointer elsewhere. Only the normal state is changed, so a pressed or disabled button
// keeps its look.
void TcxBarEditItemControl::GetButtonStateHook(TcxEditButtonViewInfo*, TcxEditButtonState& state)
{
    TcxCustomBarEditItem* item = GetEditItem();
    if (item != nullptr && item->HasBarStyleDropDown() && state == ebsNormal && (FFocused || GetSelected()))
        state = ebsSelected;
}

// Used on the view infos of the idle looks and on the live editor's own. The first belong to this
// control, but the editor goes back to the cache and outlives the edit, so EndEdit has to call
// UnhookViewInfo on it. The paint hook refreshes the draw parameters before the other hooks use
// them.
void TcxBarEditItemControl::HookViewInfo(TcxCustomEditViewInfo* viewInfo)
{
    viewInfo->SetOnDrawBackground(TcxEditDrawBackgroundEvent(this, &TcxBarEditItemControl::DrawBackgroundHook));
    viewInfo->OnDrawButton = TcxEditDrawButtonEvent(this, &TcxBarEditItemControl::DrawButtonHook);
    viewInfo->OnDrawButtonBackground =
        TcxEditDrawButtonBackgroundEvent(this, &TcxBarEditItemControl::DrawButtonBackgroundHook);
    viewInfo->OnDrawButtonBorder = TcxEditDrawButtonBorderEvent(this, &TcxBarEditItemControl::DrawButtonBorderHook);
    viewInfo->OnGetButtonState = TcxEditGetButtonStateEvent(this, &TcxBarEditItemControl::GetButtonStateHook);
    viewInfo->OnPaint = TcxEditPaintEvent([this](TcxCustomEditViewInfo*, TcxCanvas*) { CalcDrawParams(true); });
}

void TcxBarEditItemControl::UnhookViewInfo(TcxCustomEditViewInfo* viewInfo)
{
    viewInfo->SetOnDrawBackground(TcxEditDrawBackgroundEvent());
    viewInfo->OnDrawButton = TcxEditDrawButtonEvent();
    viewInfo->OnDrawButtonBackground = TcxEditDrawButtonBackgroundEvent();
    viewInfo->OnDrawButtonBorder = TcxEditDrawButtonBorderEvent();
    viewInfo->OnGetButtonState = TcxEditGetButtonStateEvent();
    viewInfo->OnPaint = TcxEditPaintEvent();
}

// --- Editing -------------------------------------------------------------------------------------------

void TcxBarEditItemControl::AssignEditorProperties()
{
    TcxCustomBarEditItem* item = GetEditItem();
    {
        ChangeEventsLock lock(FEdit);
        FEdit->GetProperties()->Assign(item->GetActiveProperties());
    }
    TcxCustomEditProperties* properties = FEdit->GetProperties();
    properties->BeginUpdate();
    try {
        TcxEditButtons* buttons = properties->GetButtons();
        for (Integer i = 0; i < buttons->Count(); ++i)
            if (TcxEditButton* button = buttons->GetItem(i); button->GetVisible() && button->GetWidth() == 0)
                button->SetWidth(GetDropDownButtonWidth());
    } catch (...) {
        properties->EndUpdate();
        throw;
    }
    properties->EndUpdate();
}

// Prepares the editor and can be called again during an edit: an editor already held is kept, and
// only its settings, style and position are refreshed. The draw parameters and parts come first
// because the style and the drawing hooks read them. Without settings there is no kind of editor
// to choose and FEdit stays as it was.
void TcxBarEditItemControl::RefreshEditParams()
{
    TcxCustomBarEditItem* item = GetEditItem();
    CalcDrawParams(true);
    CalcParts();
    if (item == nullptr || item->GetActiveProperties() == nullptr)
        return;
    if (FEdit == nullptr)
        FEdit = BarEditItemEditorCache()->GetEdit(item->GetActiveProperties()->ClassType());
    AssignEditorProperties();
    FEdit->GetStyle()->Assign(GetEditStyle());
    FEdit->SetInplaceContentParams(EditorContentParams());
    FEdit->SetInplacePosition(item, -1);  // a bar item has no records
    HookViewInfo(FEdit->GetEditViewInfo());
    HookEditorEvents();
}

void TcxBarEditItemControl::HookEditorEvents()
{
    // Hooking twice would save this control's own handlers as the originals. RestoreEditorEvents
    // would then put them back, and the cached editor would go on calling a control that may be
    // gone.
    if (FHooked)
        return;
    TcxCustomEditProperties* properties = FEdit->GetProperties();
    FSaved.Change = properties->OnChange;
    FSaved.ClosePopup = properties->OnClosePopup;
    FSaved.Validate = properties->OnValidate;
    FSaved.FocusChanged = FEdit->OnFocusChanged;
    FSaved.KeyDown = FEdit->OnKeyDown;
    FSaved.KeyPress = FEdit->OnKeyPress;
    FSaved.KeyUp = FEdit->OnKeyUp;
    FSaved.MouseMove = FEdit->OnMouseMove;
    FSaved.PostValue = FEdit->GetOnPostEditValue();
    FHooked = true;

    // The handler that was there before runs first, and it may free this control, so self is asked
    // before any member is touched again. Most of the hooks below keep to this pattern.
    // FTextUpdating is set while the control itself changes the text, which is not reported as a
    // change by the user.
    properties->OnChange = TNotifyEvent([this](TObject* sender) {
        TcxObjectLinkGuard self(this);
        if (FSaved.Change)
            FSaved.Change(sender);
        // The editor showing the item's value as it activates is no change of the user's.
        if (!self.Alive() || (FActivating && !FEdit->IsActivated()))
            return;
        if (TdxBarWindowItem* item = GetWindowItem(); item != nullptr && !FTextUpdating)
            item->CurChange();
    });
    properties->OnClosePopup = TcxEditClosePopupEvent([this](TObject* sender, Integer reason) {
        TcxObjectLinkGuard self(this);
        if (FSaved.ClosePopup)
            FSaved.ClosePopup(sender, reason);
        if (!self.Alive())
            return;
        // The reason the drop-down closed with decides how the edit goes on: Tab accepts and moves
        // on, Cancel goes back to the bar, Enter accepts and closes. With other reasons the
        // editing continues.
        switch (reason) {
        case crTab: ApplyAndTab(); break;
        case crCancel: ExitToBar(); break;
        case crEnter: ApplyAndClose(); break;
        default: break;
        }
    });
    properties->OnValidate =
        TcxEditValidateEvent([this](TObject* sender, Variant& displayValue, TCaption& errorText, bool& error) {
            errorText = AnsiString(kEditValueInvalid);
            if (FSaved.Validate)
                FSaved.Validate(sender, displayValue, errorText, error);
        });
    FEdit->OnFocusChanged = TNotifyEvent([this](TObject* sender) {
        TcxObjectLinkGuard self(this);
        if (FSaved.FocusChanged)
            FSaved.FocusChanged(sender);
        if (!self.Alive() || FEdit == nullptr || !FFocused || FEdit->IsFocused())
            return;
        // The focus went elsewhere: the bar closes with its menus, which ends editing.
        if (TCustomdxBarControl* bar = GetBarControl(); bar != nullptr && IsLiveBarControl(bar))
            bar->HideWithParentMenus();
    });
    FEdit->OnKeyDown = TKeyEvent([this](TObject* sender, Word& key, TShiftState shift) {
        TcxObjectLinkGuard self(this);
        if (FSaved.KeyDown)
            FSaved.KeyDown(sender, key, shift);
        // An open drop-down handles its own keys; the reason it closes with reaches the bar. Tab
        // is no key of the drop-down's unless it posts the drop-down's value (its closing reason
        // then moves on): otherwise it would be lost with the drop-down open.
        if (self.Alive() && key != 0 && (!IsDroppedDown() || (key == VK_TAB && !PostsPopupValueOnTab())))
            KeyDownHandler(key, shift);
    });
    FEdit->OnKeyPress = TKeyPressEvent([this](TObject* sender, char& key) {
        TcxObjectLinkGuard self(this);
        if (FSaved.KeyPress)
            FSaved.KeyPress(sender, key);
        if (self.Alive() && key != 0)
            KeyPressHandler(key);
    });
    FEdit->OnKeyUp = TKeyEvent([this](TObject* sender, Word& key, TShiftState shift) {
        TcxObjectLinkGuard self(this);
        if (FSaved.KeyUp)
            FSaved.KeyUp(sender, key, shift);
        if (self.Alive() && key != 0)
            KeyUpHandler(key, shift);
    });
    // The editor's window receives the moves the bar would otherwise get, so the position is
    // converted to bar coordinates and passed on to the control's own MouseMove.
    FEdit->OnMouseMove = TMouseMoveEvent([this](TObject* sender, TShiftState shift, int x, int y) {
        TcxObjectLinkGuard self(this);
        if (FSaved.MouseMove)
            FSaved.MouseMove(sender, shift, x, y);
        if (!self.Alive())
            return;
        TPoint p;
        EditPointToBar({x, y}, p);
        MouseMove(shift, p);
    });
    // Unlike the hooks above, this one does not call the saved handler: a posted value goes
    // straight to the item while the edit is still going on.
    FEdit->SetOnPostEditValue(TNotifyEvent([this](TObject*) {
        if (TcxCustomBarEditItem* item = GetEditItem(); item != nullptr && FEdit != nullptr)
            item->SetEditValue(FEdit->GetEditValue());
    }));
    HookDropDownEvents();
}

void TcxBarEditItemControl::HookDropDownEvents()
{
    auto* dropDown = dynamic_cast<TcxCustomDropDownEdit*>(FEdit);
    auto* properties = dropDown != nullptr ? dynamic_cast<TcxCustomDropDownEditProperties*>(FEdit->GetProperties()) : nullptr;
    TcxCustomEditPopupWindow* popup = properties != nullptr ? dropDown->GetPopupWindow() : nullptr;
    // Editors without a drop-down window leave here with nothing hooked and the saved popup events
    // empty.
    if (popup == nullptr)
        return;
    FSaved.PopupKeyDown = popup->OnKeyDown;
    FSaved.InitPopup = properties->OnInitPopup;
    FSaved.PopupBorder = popup->GetEditViewInfo()->OnCustomDrawPopupBorder;
    // Tab in the drop-down moves on along the bar: as a key the drop-down's controls take, and as
    // the dialog key that would otherwise move the focus among them.
    FSaved.PopupWindowProc = popup->WindowProc;
    popup->WindowProc = TWndMethod(this, &TcxBarEditItemControl::PopupWindowProc);
    popup->OnKeyDown = TKeyEvent([this](TObject* sender, Word& key, TShiftState shift) {
        TcxObjectLinkGuard self(this);
        if (FSaved.PopupKeyDown)
            FSaved.PopupKeyDown(sender, key, shift);
        if (self.Alive() && key == VK_TAB)
            KeyDownHandler(key, shift);
    });
    // In a menu and beside a vertical row of items the drop-down opens to the right of the item,
    // top-aligned.
    properties->OnInitPopup = TNotifyEvent([this, properties](TObject* sender) {
        TcxObjectLinkGuard self(this);
        if (FSaved.InitPopup)
            FSaved.InitPopup(sender);
        TCustomdxBarControl* bar = GetBarControl();
        if (!self.Alive() || bar == nullptr || (bar->GetPaintType() != kBarOrientationMenu && !bar->IsVerticalDocked()))
            return;
        properties->SetPopupDirection(pdHorizontal);
        properties->SetPopupVertAlignment(pwaBefore);
        properties->SetPopupHorzAlignment(pwaAfter);
    });
    // The drop-down's frame is the bar's edit frame in the popup's border colour.
    popup->GetEditViewInfo()->OnCustomDrawPopupBorder = TcxEditPopupBorderDrawEvent(
        [this, popup](TcxCustomEditPopupWindowViewInfo*, TcxCanvas* canvas, Integer& width, bool& handled, const TRect& r) {
            // The width is set even when the canvas is null, so the frame's thickness can be asked
            // for without drawing it. Without a painter handled stays untouched.
            TdxBarPainter* painter = GetPainter();
            if (painter == nullptr)
                return;
            width = painter->GetDefaultIndent();
            if (canvas != nullptr)
                painter->DrawEditFrame(canvas->GetHandle(), popup->GetStyle()->GetBorderColor(), r);
            handled = true;
        });
}

bool TcxBarEditItemControl::PostsPopupValueOnTab()
{
    auto* properties = FEdit != nullptr ? dynamic_cast<TcxCustomDropDownEditProperties*>(FEdit->GetProperties()) : nullptr;
    return properties != nullptr && properties->GetPostPopupValueOnTab();
}

void TcxBarEditItemControl::PopupWindowProc(TMessage& message)
{
    // Ending the edit gives the drop-down its own procedure back: call the one saved now.
    const TWndMethod saved = FSaved.PopupWindowProc;
    // GetKeyState is negative while a key is held down, so these tests let through Tab without Alt
    // or Ctrl. Shift is not tested; it reaches KeyDownHandler in the shift state, along with the
    // key.
    if (message.Msg == CM_DIALOGKEY && message.WParam == VK_TAB && GetKeyState(VK_MENU) >= 0 &&
        GetKeyState(VK_CONTROL) >= 0) {
        Word key = VK_TAB;
        KeyDownHandler(key, KeyboardStateToShiftState());
        // KeyDownHandler can end the edit or free the control, so after it only the message is
        // touched. The nonzero result says that the key has been dealt with.
        message.Result = 1;
        return;
    }
    saved(message);
}

// Gives the editor its own handlers back before it is left to the cache. The flag makes a second
// call do nothing, which matters because the saved events are emptied at the end and would
// otherwise overwrite the restored handlers.
void TcxBarEditItemControl::RestoreEditorEvents()
{
    if (!FHooked || FEdit == nullptr)
        return;
    FHooked = false;
    TcxCustomEditProperties* properties = FEdit->GetProperties();
    properties->OnChange = FSaved.Change;
    properties->OnClosePopup = FSaved.ClosePopup;
    properties->OnValidate = FSaved.Validate;
    FEdit->OnFocusChanged = FSaved.FocusChanged;
    FEdit->OnKeyDown = FSaved.KeyDown;
    FEdit->OnKeyPress = FSaved.KeyPress;
    FEdit->OnKeyUp = FSaved.KeyUp;
    FEdit->OnMouseMove = FSaved.MouseMove;
    FEdit->SetOnPostEditValue(FSaved.PostValue);
    auto* dropDown = dynamic_cast<TcxCustomDropDownEdit*>(FEdit);
    auto* dropDownProperties = dynamic_cast<TcxCustomDropDownEditProperties*>(properties);
    if (dropDown != nullptr && dropDownProperties != nullptr) {
        TcxCustomEditPopupWindow* popup = dropDown->GetPopupWindow();
        popup->OnKeyDown = FSaved.PopupKeyDown;
        // The other events may be restored as empty, but a window needs its procedure, so an empty
        // saved one is not put back.
        if (FSaved.PopupWindowProc)
            popup->WindowProc = FSaved.PopupWindowProc;
        dropDownProperties->OnInitPopup = FSaved.InitPopup;
        popup->GetEditViewInfo()->OnCustomDrawPopupBorder = FSaved.PopupBorder;
    }
    FSaved = SavedEvents();
}

// Moves the shared form into the bar's window, sizes it to the edit content and lets the editor
// fill it. The rectangle is in bar coordinates, which suit the form because the bar is its parent
// window. The form is placed before it is shown, so it does not appear first where the last edit
// left it.
void TcxBarEditItemControl::ShowEditorInParentForm()
{
    TCustomdxBarControl* bar = GetBarControl();
    if (FEdit == nullptr || bar == nullptr || !bar->HandleAllocated())
        return;
    TCustomForm* form = BarEditItemEditorParentForm();
    form->SetParentWindow(bar->Handle());
    const TRect r = GetEditContentRect();
    FWindowRect = r;
    form->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    FEdit->SetAlign(alClient);
    FEdit->SetParent(form);
    form->SetVisible(true);
    FEdit->SetVisible(true);
}

// Starts the visible part of an edit: prepare the editor, show it, load the value, then tell the
// item. The value is loaded after the window exists, as making the window sets the text once
// itself. DoEnter runs the item's handlers, hence the question to self before the repaint.
void TcxBarEditItemControl::ShowEditWindow()
{
    TcxCustomBarEditItem* item = GetEditItem();
    if (item == nullptr || item->GetActiveProperties() == nullptr)
        return;
    TcxObjectLinkGuard self(this);
    RefreshEditParams();
    if (FEdit == nullptr)
        return;
    {
        // The editor's window, made as it shows, takes its text: no change of the user's.
        const bool previous = FTextUpdating;
        FTextUpdating = true;
        try {
            ShowEditorInParentForm();
        } catch (...) {
            FTextUpdating = previous;
            throw;
        }
        FTextUpdating = previous;
    }
    ResetEditText();
    if (TdxBarWindowItem* windowItem = GetWindowItem())
        windowItem->DoEnter();
    if (self.Alive())
        Repaint();
}

// Loads the item's value into the editor, replacing anything typed and not yet stored. The locked
// events and FTextUpdating keep this from counting as a user's change.
void TcxBarEditItemControl::ResetEditText()
{
    TcxCustomBarEditItem* item = GetEditItem();
    if (FEdit == nullptr || item == nullptr)
        return;
    ChangeEventsLock lock(FEdit);
    const bool previous = FTextUpdating;
    FTextUpdating = true;
    try {
        if (CanSelect())
            FEdit->SetEditValue(item->GetEditValue());
        // Kinds with a caption of their own get the item's caption or an empty text. The empty one
        // is needed because a cached editor may still carry the caption of the item it served
        // last.
        if (FEdit->GetActiveProperties()->GetSupportedOperations().Contains(kOwnCaption))
            FEdit->SetText(item->IsCaptionInEditor() ? GetCaption() : AnsiString());
    } catch (...) {
        FTextUpdating = previous;
        throw;
    }
    FTextUpdating = previous;
}

void TcxBarEditItemControl::FocusFormOfActiveWindow()
{
    auto* form = dynamic_cast<TCustomForm*>(FindControl(GetActiveWindow()));
    if (form == nullptr || FEdit == nullptr || !FEdit->HandleAllocated() || form == BarEditItemEditorParentForm())
        return;
    auto* fake = static_cast<TFakeWinControl*>(BarEditItemFakeWinControl());
    fake->SetParent(nullptr);
    fake->Borrow(FEdit->Handle());
    fake->SetParent(form);
    form->SetFocusedControl(fake);
}

void TcxBarEditItemControl::ActivateAtCursor(bool byMouse)
{
    if (FEdit == nullptr)
        return;
    FocusFormOfActiveWindow();
    TcxCustomBarEditItem* item = GetEditItem();
    TcxCustomEditData* data = item->GetEditData();
    TcxCustomEditData* before = data;
    FActivating = true;
    TcxObjectLinkGuard self(this);
    // Clears the flag on whichever way the function is left, an early return or an exception
    // included, but only while the control that holds it still exists. The change hook reads the
    // flag to ignore the value shown during activation.
    struct Reset
    {
        TcxObjectLinkGuard& Self;
        bool& Flag;
        ~Reset()
        {
            if (Self.Alive())
                Flag = false;
        }
    } reset{self, FActivating};
    if (byMouse) {
        // The editor comes from the cache with the pointer state of its last use (a drop-down
        // button hot while the list was open, say, which would refuse this press): it learns
        // where the pointer is now, as a window appearing under the pointer does.
        FEdit->RefreshForMousePosition(true);
        POINT p;
        GetCursorPos(&p);
        if (FEdit->HandleAllocated())
            ScreenToClient(FEdit->Handle(), &p);
        TShiftState shift = KeyboardStateToShiftState();
        FEdit->ActivateByMouse(shift, p.X, p.Y, data);
    } else {
        // Started from the keyboard (Tab from the field before, a letter typed on the marked
        // field) no press puts the focus into the editor, and the editor's own request goes to
        // its holding form, which sits inside the bar and is never the active window: the focus
        // is given here, or the keys that follow go to the form behind the bar.
        if (FEdit->HandleAllocated() && FEdit->CanFocus() && !FEdit->IsChildWindow(GetFocus()))
            ::SetFocus(FEdit->Handle());
        // Setting the focus runs handlers that may free the control or end the edit, so both the
        // control and its editor are checked again.
        if (!self.Alive() || FEdit == nullptr)
            return;
        // The key is nonzero when KeyDown started the edit, and the editor then gets it as its
        // first input. An edit begun in another way, by Tab for instance, is activated without
        // one.
        if (FActivationKey != 0)
            FEdit->ActivateByKey(FActivationKey, data);
        else
            FEdit->Activate(data);
    }
    // The editor receives the data pointer by reference and may replace it. Only a new object is
    // handed to the item to own; passing on the unchanged pointer would give the same object a
    // second owner.
    if (data != before)
        item->SetEditData(std::unique_ptr<TcxCustomEditData>(data));
}

void TcxBarEditItemControl::SaveEditText()
{
    TcxCustomBarEditItem* item = GetEditItem();
    if (FEdit == nullptr || item == nullptr)
        return;
    // If the editor refuses to be deactivated, nothing is stored and the item keeps the value it
    // had.
    if (!FEdit->Deactivate())
        return;
    TcxCustomEditProperties* target = item->GetActiveProperties();
    // The editor worked on a copy of the settings, so what changed in them while editing has to be
    // carried back to the item's own. This happens before the value is set, and the batch is
    // closed on an exception as well.
    target->BeginUpdate();
    try {
        FEdit->GetActiveProperties()->CopyRuntimeDataTo(target);
    } catch (...) {
        target->EndUpdate(false);
        throw;
    }
    target->EndUpdate(false);
    item->SetEditValue(FEdit->GetEditValue());
}

void TcxBarEditItemControl::EndEdit(bool accept)
{
    if (FEdit == nullptr)
        return;
    TcxObjectLinkGuard self(this);
    // Editing ended because the item's form is being freed: the item's handlers are that form's
    // methods and the form is no longer whole, so nothing is stored and nobody is told.
    TcxCustomBarEditItem* editItem = GetEditItem();
    const bool itemGoing = editItem != nullptr && editItem->ComponentState().Contains(csDestroying);
    accept = accept && !itemGoing;
    if (!CanFocusEditor() && editItem != nullptr && !itemGoing)
        editItem->CatchLateEditorValues(FEdit->GetProperties());
    BarEditItemFakeWinControl()->SetParent(nullptr);
    TCustomForm* form = BarEditItemEditorParentForm();
    form->SetBounds(0, 0, 0, 0);
    auto* dropDown = dynamic_cast<TcxCustomDropDownEdit*>(FEdit);
    if (dropDown != nullptr && dropDown->HasPopupWindow())
        dropDown->SetDroppedDown(false);
    // Has to be asked before the editor leaves its form below, because that takes the focus away
    // from it. The answer decides whether the bar's window gets the focus, which keeps the
    // keyboard with the bar.
    const bool hadFocus = FEdit->HandleAllocated() && IsChild(FEdit->Handle(), GetFocus());
    {
        AppWindowsDisabled disabled;
        form->SetActiveControl(nullptr);
        FEdit->SetParent(nullptr);
        if (dropDown != nullptr)
            if (TcxCustomEditPopupWindow* popup = dropDown->GetPopupWindow())
                popup->SetActiveControl(nullptr);
    }
    if (hadFocus && GetBarControl() != nullptr && GetBarControl()->HandleAllocated() && !IsBarGoing())
        ::SetFocus(GetBarControl()->Handle());
    // From here on the editor has its own handlers again. The deactivation in SaveEditText
    // therefore no longer reaches the post hook, and SaveEditText sets the item's value itself.
    RestoreEditorEvents();
    UnhookViewInfo(FEdit->GetEditViewInfo());
    form->SetVisible(false);
    form->SetParentWindow(nullptr);
    FWindowRect = {};
    // The exit is announced before the value is stored below, so its handlers still find the
    // item's earlier value unless the editor posted a new one during the edit.
    if (TdxBarWindowItem* item = GetWindowItem(); item != nullptr && !itemGoing)
        item->DoExit();
    if (!self.Alive())
        return;
    if (accept) {
        try {
            SaveEditText();
        } catch (...) {
            // Storing can fail with an exception from a handler. The pointer is dropped even then,
            // so that the control does not go on as if it were editing with an editor that is
            // already unhooked and hidden.
            FEdit = nullptr;
            throw;
        }
        if (!self.Alive())
            return;
    }
    // Only the pointer is dropped; the editor stays with the cache for the next edit.
    FEdit = nullptr;
    if (!IsBarGoing())
        Repaint();
}

// --- Vertical button -----------------------------------------------------------------------------------

TcxCustomBarEditItem* TcxBarEditItemVerticalButtonControl::GetEditItem() const
{
    return dynamic_cast<TcxCustomBarEditItem*>(GetItem());
}

bool TcxBarEditItemVerticalButtonControl::CanEdit() const
{
    TcxCustomBarEditItem* item = GetEditItem();
    return item != nullptr && item->CanEdit();
}

bool TcxBarEditItemVerticalButtonControl::CanClicked()
{
    return CanEdit() && TdxBarButtonControl::CanClicked();
}

bool TcxBarEditItemVerticalButtonControl::CanSelect()
{
    return CanEdit() && TdxBarButtonControl::CanSelect();
}

TdxBarPaintStyle TcxBarEditItemVerticalButtonControl::GetPaintStyle()
{
    // An item that can be edited is painted as the base button decides. For one that cannot, the
    // item's own paint style is passed over: it shows its caption, together with the image if
    // there is one in the current icon size.
    if (CanEdit())
        return TdxBarButtonControl::GetPaintStyle();
    return HasImage(GetCurrentIconSize()) ? psCaptionGlyph : psCaption;
}
