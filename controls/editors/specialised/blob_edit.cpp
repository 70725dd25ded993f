// The BLOB editor: an icon or a text in the cell, a memo or a picture in the popup with OK and
// Cancel.
#include "controls/editors/specialised/blob_edit.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_buttons.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_popup_window.h"
#include "controls/editors/memo_properties.h"
#include "controls/editors/specialised/push_button.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/grids.h"
#include "platform/forms/image_list.h"
#include "platform/forms/std_edit.h"
#include "platform/rtl/numbers.h"
#include "platform/user/messages.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <climits>

namespace {

// Shows a BLOB value as an icon or short text and lets the user edit it as a memo or picture in a
// popup. The settings resolve the kind of content, the view data turns the value into an icon
// index or a text, and the view info paints it. On opening, the edit builds or reuses the inner
// editor, loads the value into it and adds the dialog buttons. Keys and buttons end in
// CloseWithResult, whose close reason StorePopupValue reads later to decide whether the content is
// taken. The icon list is shared by all BLOB edits and lives until the unit is finalized.
constexpr std::string_view kBlobKindText = "BlobEdit|Represents the BLOB editor";

const TEnumInfo BlobEditKindInfo{{"bekAuto", "bekMemo", "bekPict", "bekOle", "bekBlob"}};
const TEnumInfo BlobPaintStyleInfo{{"bpsDefault", "bpsIcon", "bpsText"}};
const TEnumInfo PictureTransparencyInfo{{"gtDefault", "gtOpaque", "gtTransparent"}};

TCustomImageList* BlobImages = nullptr;

// One 18 x 16 icon on olive (the transparent colour): a sheet of the kind's content, or for an
// empty value the sheet alone in grey.
std::unique_ptr<TBitmap> BlobIcon(int kindIndex, bool hasValue)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(18, 16);
    TCanvas* c = bitmap->GetCanvas();
    // The whole bitmap starts in the mask colour, which GetBlobImages passes to AddMasked.
    // Whatever is drawn in olive later would turn transparent too.
    c->GetBrush()->SetColor(clOlive);
    c->FillRect({0, 0, 18, 16});
    const TColor ink = hasValue ? clBlack : clGray;
    c->GetBrush()->SetColor(hasValue ? clWhite : clSilver);
    c->GetPen()->SetColor(ink);
    c->Rectangle(3, 1, 15, 15);
    if (!hasValue)
        return bitmap;
    switch (kindIndex) {
    case 1: // memo: lines of text
        for (int y = 4; y <= 12; y += 2) {
            c->GetPen()->SetColor(clNavy);
            // The last of the five lines, at y = 12, stops at x = 10 instead of 13, like the end
            // of a paragraph.
            c->MoveTo(5, y);
            c->LineTo(y == 12 ? 10 : 13, y);
        }
        break;
    case 2: // picture: sky, a hill and the sun
        c->GetBrush()->SetColor(TColor(0xEBCE87));
        c->FillRect({4, 2, 14, 14});
        c->GetBrush()->SetColor(clGreen);
        c->GetPen()->SetColor(clGreen);
        c->FillRect({4, 10, 14, 14});
        c->Ellipse(6, 7, 13, 14);
        c->GetBrush()->SetColor(clYellow);
        c->GetPen()->SetColor(clYellow);
        c->Ellipse(5, 3, 9, 7);
        break;
    case 3: // object: two linked squares
        c->GetBrush()->SetColor(clRed);
        c->GetPen()->SetColor(clMaroon);
        c->Rectangle(5, 3, 11, 9);
        c->GetBrush()->SetColor(clBlue);
        c->GetPen()->SetColor(clNavy);
        c->Rectangle(8, 7, 14, 13);
        break;
    default: // plain data: rows of bits
        c->GetBrush()->SetColor(clTeal);
        for (int row = 0; row < 5; ++row)
            for (int bit = 0; bit < 4; ++bit)
                if ((row * 3 + bit * 5) % 3 != 0)
                    c->FillRect({5 + bit * 2, 3 + row * 2, 6 + bit * 2, 4 + row * 2});
        break;
    }
    return bitmap;
}

// Null, unassigned and the empty string all count as no value, so a memo holding "" gets the grey
// icon.
bool HasBlobValue(const Variant& value)
{
    return !VarIsNull(value) && !(VarIsStr(value) && VarToStr(value).empty()) && VarType(value) != varEmpty;
}

// Takes the drop-down kind and swaps only the view info factory, so that Calculate and
// EditValueToDrawValue can cast the view info they receive to TcxBlobEditViewInfo.
TcxCustomEditKind BlobKind(TClass propertiesClass)
{
    TcxCustomEditKind kind = DropDownEditKind(propertiesClass);
    kind.ViewInfoClass = CreateContainerViewInfoOf<TcxBlobEditViewInfo>;
    return kind;
}

} // namespace

AnsiString BlobDisplayText(const Variant& value, TcxBlobEditKind kind, TcxBlobPaintStyle style, bool full)
{
    const bool text = VarIsStr(value);
    // The full text wins over the paint style: a string memo comes back whole even with bpsIcon,
    // which otherwise gives no text.
    if (full && kind == bekMemo && text)
        return VarToStr(value);
    switch (style) {
    case bpsDefault:
        // Lower case marks a null value and upper case a present one. An empty string is not null,
        // so it shows as "(MEMO)".
        if (kind == bekMemo)
            return VarIsNull(value) ? "(memo)" : "(MEMO)";
        if (kind == bekPict)
            return VarIsNull(value) ? "(picture)" : "(PICTURE)";
        return {};
    case bpsText: {
        if (kind != bekMemo || !text)
            return {};
        const AnsiString s = VarToStr(value);
        // Only the first line is shown: "ab\r\ncd" gives "ab". Without a line break find_first_of
        // returns npos and substr keeps the whole text.
        return s.substr(0, s.find_first_of("\r\n"));
    }
    default:
        return {};
    }
}

int BlobIconIndex(const Variant& value, TcxBlobEditKind kind)
{
    // Each kind owns two neighbouring images, the empty one first. A filled picture is 4 + 1 = 5,
    // an empty object 6; the kinds without a case of their own use 0 and 1. GetBlobImages must add
    // the images in this same order.
    int index = 0;
    switch (kind) {
    case bekMemo: index = 2; break;
    case bekPict: index = 4; break;
    case bekOle: index = 6; break;
    default: break;
    }
    return HasBlobValue(value) ? index + 1 : index;
}

TCustomImageList* GetBlobImages()
{
    // The list is built on first use and has no owner component, so FinalizeBlobEditUnit deletes
    // it.
    if (BlobImages == nullptr) {
        BlobImages = new TCustomImageList(nullptr);
        BlobImages->SetSize(18, 16);
        for (int kind = 0; kind < 4; ++kind)
            for (bool hasValue : {false, true})
                BlobImages->AddMasked(BlobIcon(kind, hasValue).get(), clOlive);
    }
    return BlobImages;
}

bool ShouldStorePopupValue(bool modified, TModalResult result, bool alwaysSaveData)
{
    // An unmodified content is never stored. A modified one is stored on OK, dropped on Cancel,
    // and for any other way of closing, which arrives as mrNone, alwaysSaveData decides.
    return modified && (result == mrOk || (result != mrCancel && alwaysSaveData));
}

// --- Settings ------------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomBlobEditProperties>::Describe(TClassTables& t)
{
    using P = TcxCustomBlobEditProperties;
    // The Default values have to match what a new object holds, from its field initialisers or its
    // constructor. PictureGraphicClassName has no fixed default and asks a method instead.
    t.Property("AlwaysSaveData", &P::GetAlwaysSaveData, &P::SetAlwaysSaveData).Default(true);
    t.Property("BlobEditKind", &P::GetBlobEditKind, &P::SetBlobEditKind, BlobEditKindInfo).Default(bekAuto);
    t.Property("BlobPaintStyle", &P::GetBlobPaintStyle, &P::SetBlobPaintStyle, BlobPaintStyleInfo).Default(bpsIcon);
    t.Property("MemoAutoReplace", &P::GetMemoAutoReplace, &P::SetMemoAutoReplace).Default(false);
    t.Property("ImmediatePopup", &P::GetImmediatePopup, &P::SetImmediatePopup).Default(true);
    t.Property("MemoCharCase", &P::GetMemoCharCase, &P::SetMemoCharCase, EditCharCaseInfo).Default(ecNormal);
    t.Property("MemoMaxLength", &P::GetMemoMaxLength, &P::SetMemoMaxLength).Default(0);
    t.Property("MemoOEMConvert", &P::GetMemoOEMConvert, &P::SetMemoOEMConvert).Default(false);
    t.Property("MemoScrollBars", &P::GetMemoScrollBars, &P::SetMemoScrollBars, ScrollStyleInfo).Default(ssNone);
    t.Property("MemoWantReturns", &P::GetMemoWantReturns, &P::SetMemoWantReturns).Default(true);
    t.Property("MemoWantTabs", &P::GetMemoWantTabs, &P::SetMemoWantTabs).Default(true);
    t.Property("MemoWordWrap", &P::GetMemoWordWrap, &P::SetMemoWordWrap).Default(true);
    t.Property("PictureAutoSize", &P::GetPictureAutoSize, &P::SetPictureAutoSize).Default(true);
    t.Property("PictureFilter", &P::GetPictureFilter, &P::SetPictureFilter);
    t.Property("PictureGraphicClassName", &P::GetPictureGraphicClassName, &P::SetPictureGraphicClassName)
        .Stored(&P::IsPictureGraphicClassNameStored);
    t.Property("PictureTransparency", &P::GetPictureTransparency, &P::SetPictureTransparency,
               PictureTransparencyInfo)
        .Default(gtDefault);
    t.Property("PopupHeight", &P::GetPopupHeight, &P::SetPopupHeight).Default(200);
    t.Property("PopupWidth", &P::GetPopupWidth, &P::SetPopupWidth).Default(250);
    t.Property("ShowExPopupItems", &P::GetShowExPopupItems, &P::SetShowExPopupItems).Default(true);
    t.Property("ShowPicturePopup", &P::GetShowPicturePopup, &P::SetShowPicturePopup).Default(true);
}
IMPLEMENT_CLASS(TcxCustomBlobEditProperties)

template <> void ClassDescription<TcxBlobEditProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxBlobEditProperties)

TcxCustomBlobEditProperties::TcxCustomBlobEditProperties(TPersistent* owner)
    : TcxCustomPopupEditProperties(owner), FPictureLoadClass(GetDefaultImageGraphicClass())
{
    // The popup's minimum size replaces the 100 x 100 of the base class, leaving room for the
    // dialog buttons. CreateDialogButtons can raise the width further.
    SetImmediatePopup(true);
    SetPopupMinWidth(160);
    SetPopupMinHeight(140);
    SetPopupWidth(250);
    SetPopupHeight(200);
    SetPopupSizeable(true);
}

void TcxCustomBlobEditProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomBlobEditProperties*>(source);
    if (other == nullptr) {
        TcxCustomPopupEditProperties::Assign(source);
        return;
    }
    BeginUpdate();
    // The guard calls EndUpdate on every way out, also when a setter or the base class throws, so
    // the update count stays balanced.
    TcxEditScopeExit done([this] { EndUpdate(); });
    TcxCustomPopupEditProperties::Assign(source);
    FAlwaysSaveData = other->FAlwaysSaveData;
    // The kind and the paint style go through their setters because these also adjust the button
    // and report the change. The other fields are copied directly.
    SetBlobEditKind(other->FBlobEditKind);
    SetBlobPaintStyle(other->FBlobPaintStyle);
    FMemoAutoReplace = other->FMemoAutoReplace;
    FMemoCharCase = other->FMemoCharCase;
    FMemoOEMConvert = other->FMemoOEMConvert;
    FMemoMaxLength = other->FMemoMaxLength;
    FMemoScrollBars = other->FMemoScrollBars;
    FMemoWantReturns = other->FMemoWantReturns;
    FMemoWantTabs = other->FMemoWantTabs;
    FMemoWordWrap = other->FMemoWordWrap;
    FPictureAutoSize = other->FPictureAutoSize;
    FPictureFilter = other->FPictureFilter;
    FPictureLoadClass = other->FPictureLoadClass;
    FPictureTransparency = other->FPictureTransparency;
    FShowExPopupItems = other->FShowExPopupItems;
    FShowPicturePopup = other->FShowPicturePopup;
    OnAssignPicture = other->OnAssignPicture;
    OnGetGraphicClass = other->OnGetGraphicClass;
}

void TcxCustomBlobEditProperties::DefineProperties(TFiler& filer)
{
    TcxCustomPopupEditProperties::DefineProperties(filer);
    // A null class and the default class both leave PictureGraphicClassName unwritten. This extra
    // flag, written only for null, tells them apart: without it a null class would come back as
    // the default set by the constructor.
    filer.DefineProperty(
        "IsPictureGraphicClassNameEmpty",
        [this](TReader& reader) {
            if (reader.ReadBoolean())
                FPictureLoadClass = nullptr;
        },
        [](TWriter& writer) { writer.WriteBoolean(true); }, FPictureLoadClass == nullptr);
}

void TcxCustomBlobEditProperties::SetBlobEditKind(TcxBlobEditKind value)
{
    if (FBlobEditKind == value)
        return;
    FBlobEditKind = value;
    // The first button tells whether a popup is to be expected: a down arrow for memo and picture,
    // an ellipsis for the rest, bekAuto included. An edit whose buttons were all removed is left
    // alone.
    if (GetButtons()->Count() > 0)
        GetButtons()->GetItem(0)->SetKind(value == bekMemo || value == bekPict ? bkDown : bkEllipsis);
    Changed();
}

void TcxCustomBlobEditProperties::SetBlobPaintStyle(TcxBlobPaintStyle value)
{
    if (FBlobPaintStyle == value)
        return;
    FBlobPaintStyle = value;
    Changed();
}

AnsiString TcxCustomBlobEditProperties::GetPictureGraphicClassName() const
{
    return GraphicClassNameOf(FPictureLoadClass);
}

void TcxCustomBlobEditProperties::SetPictureGraphicClassName(const AnsiString& value)
{
    ApplyGraphicClassName(value, FPictureLoadClass);
}

bool TcxCustomBlobEditProperties::IsPictureGraphicClassNameStored() const
{
    return FPictureLoadClass != nullptr && FPictureLoadClass != GetDefaultImageGraphicClass();
}

// Settles bekAuto by the place of use: a cell editor becomes plain bekBlob, which has no popup,
// and a standalone editor becomes a memo. Callers use this instead of the raw field, so the result
// is never bekAuto.
TcxBlobEditKind TcxCustomBlobEditProperties::ResolvedKind(bool isInplace) const
{
    if (FBlobEditKind != bekAuto)
        return FBlobEditKind;
    return isInplace ? bekBlob : bekMemo;
}

// The handler receives the class already worked out from the settings and may replace it; without
// a handler that class stands.
TGraphicClass TcxCustomBlobEditProperties::ResolvePictureClass(TObject* item, int recordIndex, bool pasting)
{
    TGraphicClass result = GraphicClassForReading(FPictureLoadClass, pasting);
    if (OnGetGraphicClass)
        OnGetGraphicClass(item, recordIndex, pasting, result);
    return result;
}

// Asks as a standalone editor would, so bekAuto counts as a memo here even when the editor sits in
// a cell.
bool TcxCustomBlobEditProperties::CanValidate() const
{
    return ResolvedKind(false) == bekMemo;
}

TClass TcxCustomBlobEditProperties::GetViewDataClass() const { return ClassOf<TcxBlobEditViewData>(); }
TClass TcxCustomBlobEditProperties::GetEditControlClass() const { return ClassOf<TcxBlobEdit>(); }
TClass TcxCustomBlobEditProperties::GetViewInfoClass() const { return ClassOf<TcxBlobEditViewInfo>(); }

// Only two strings shown as memo text can be reported equal. In the other styles and kinds the
// answer is false even for identical values.
bool TcxCustomBlobEditProperties::CompareDisplayValues(const Variant& value1, const Variant& value2)
{
    return FBlobPaintStyle == bpsText && ResolvedKind(false) == bekMemo && VarIsStr(value1) && VarIsStr(value2) &&
           VarToStr(value1) == VarToStr(value2);
}

WideString TcxCustomBlobEditProperties::GetDisplayText(const Variant& editValue, bool fullText, bool isInplace)
{
    // Null ends here as an empty text, so the lower-case "(memo)" of BlobDisplayText does not come
    // out of this method.
    if (VarIsNull(editValue))
        return {};
    AnsiString text;
    switch (ResolvedKind(isInplace)) {
    case bekMemo: text = BlobDisplayText(editValue, bekMemo, FBlobPaintStyle, fullText); break;
    case bekPict: text = "(PICTURE)"; break;
    case bekOle: text = "OLE"; break;
    default: text = "BLOB"; break;
    }
    return Variant(text).AsWideString();
}

TcxEditSupportedOperations TcxCustomBlobEditProperties::GetSupportedOperations() const
{
    TcxEditSupportedOperations operations{TcxEditSupportedOperation(2)};
    if (GetButtons()->Count() > 0)
        operations.Include(TcxEditSupportedOperation(5));
    return operations;
}

// --- View ----------------------------------------------------------------------------------------

template <> void ClassDescription<TcxBlobEditViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxBlobEditViewInfo)

void TcxBlobEditViewInfo::Assign(const TcxContainerViewInfo& source)
{
    TcxCustomTextEditViewInfo::Assign(source);
    // The source may be a view info of another class; then the inherited part is copied and the
    // icon and text keep their old values.
    if (auto* other = dynamic_cast<const TcxBlobEditViewInfo*>(&source)) {
        IconRect = other->IconRect;
        IconIndex = other->IconIndex;
        BlobText = other->BlobText;
    }
}

void TcxBlobEditViewInfo::MoveBy(int dx, int dy)
{
    TcxCustomTextEditViewInfo::MoveBy(dx, dy);
    // The icon's rectangle is in the same coordinates as the client area, so it has to move along
    // or the icon would be painted at the old place.
    IconRect = RectOffset(IconRect, dx, dy);
}

void TcxBlobEditViewInfo::PaintOn(TcxCanvas* canvas)
{
    TCanvas* target = canvas->GetCanvas();
    target->GetBrush()->SetStyle(bsSolid);
    // Calls the painting of TcxCustomEditViewInfo directly, going past TcxCustomTextEditViewInfo,
    // since the content is drawn below.
    TcxCustomEditViewInfo::PaintOn(canvas);
    if (IconIndex >= 0) {
        canvas->PushClipRegion();
        TRect shown;
        // The icon is drawn from its full rectangle and cut by the clip region, so a cell smaller
        // than 18 x 16 shows its middle part. If nothing overlaps, nothing is drawn, but the clip
        // region is still popped.
        if (IntersectRects(shown, IconRect, ClientRect)) {
            canvas->ClipToRect(shown);
            GetBlobImages()->Draw(target, IconRect.Left, IconRect.Top, IconIndex);
        }
        canvas->PopClipRegion();
    } else if (!BlobText.empty()) {
        if (Font != nullptr)
            target->SetFont(Font);
        target->GetFont()->SetColor(TextColor);
        target->GetBrush()->SetStyle(bsClear);
        canvas->DrawText(BlobText, InflateRectBy(ClientRect, -2, -1), tfLeft | tfTop | tfWordBreak);
    }
    if (Focused && !IsInplace) {
        target->GetBrush()->SetStyle(bsSolid);
        target->GetBrush()->SetColor(clBlack);
        target->GetFont()->SetColor(clWhite);
        canvas->DrawFocusRect(InflateRectBy(ClientRect, -1, -1));
    }
}

template <> void ClassDescription<TcxBlobEditViewData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxBlobEditViewData)

void TcxBlobEditViewData::Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button,
                                    TShiftState shift, TcxCustomEditViewInfo* viewInfo, bool isMouseEvent)
{
    TcxCustomDropDownEditViewData::Calculate(canvas, bounds, p, button, shift, viewInfo, isMouseEvent);
    auto* info = static_cast<TcxBlobEditViewInfo*>(viewInfo);
    const TRect client = info->ClientRect;
    // Centres the 18 x 16 icon. A client area 118 wide puts it at offset 50; one only 10 wide
    // gives (10 - 18) / 2 = -4, outside the area, which PaintOn clips.
    const int left = client.Left + (client.Right - client.Left - 18) / 2;
    const int top = client.Top + (client.Bottom - client.Top - 16) / 2;
    info->IconRect = {left, top, left + 18, top + 16};
    // With a live editor its value is taken at once. Without one the icon index and text stay as
    // they are until EditValueToDrawValue is called with a value.
    if (auto* edit = dynamic_cast<TcxCustomEdit*>(Edit))
        EditValueToDrawValue(canvas, edit->GetEditValue(), viewInfo);
}

void TcxBlobEditViewData::EditValueToDrawValue(TcxCanvas*, const Variant& value, TcxCustomEditViewInfo* viewInfo)
{
    auto* info = static_cast<TcxBlobEditViewInfo*>(viewInfo);
    auto* properties = static_cast<TcxCustomBlobEditProperties*>(GetProperties());
    const TcxBlobEditKind kind = properties->ResolvedKind(IsInplace());
    // Exactly one of the two forms is active: the icon style clears the text, and the other styles
    // set the index to -1, which sends PaintOn to the text branch.
    if (properties->GetBlobPaintStyle() == bpsIcon) {
        info->BlobText.clear();
        info->IconIndex = BlobIconIndex(value, kind);
        return;
    }
    info->IconIndex = -1;
    info->BlobText = BlobDisplayText(value, kind, properties->GetBlobPaintStyle(), false);
}

// --- Popup editors -------------------------------------------------------------------------------

template <> void ClassDescription<TcxPopupMemo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxPopupMemo)

TcxPopupMemo::TcxPopupMemo(TComponent* owner) : TcxMemo(owner) {}

void TcxPopupMemo::KeyDown(Word& key, TShiftState shift)
{
    // The edit sees the key first, because closing keys belong to the popup. Plain Enter stays
    // with the memo while WantReturns is on.
    if (BlobEdit != nullptr && BlobEdit->HandlePopupKey(key, shift, GetProperties()->GetWantReturns())) {
        key = 0;
        // The character of the handled key must not reach the memo.
        MSG msg;
        // The null window handle makes PeekMessage look at the whole thread's queue. The memo's
        // handle is tested again on each round, before the next message is removed.
        while (HandleAllocated() && PeekMessage(&msg, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE)) {
        }
        return;
    }
    TcxMemo::KeyDown(key, shift);
}

template <> void ClassDescription<TcxPopupImage>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxPopupImage)

TcxPopupImage::TcxPopupImage(TComponent* owner) : TcxImage(owner) {}

void TcxPopupImage::KeyDown(Word& key, TShiftState shift)
{
    // A picture has no use for Enter, so wantsReturns is false and plain Enter confirms the popup.
    if (BlobEdit != nullptr && BlobEdit->HandlePopupKey(key, shift, false)) {
        key = 0;
        return;
    }
    TcxImage::KeyDown(key, shift);
}

// --- The editor ----------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomBlobEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomBlobEdit)

TcxCustomBlobEdit::TcxCustomBlobEdit(TComponent* owner)
    : TcxCustomBlobEdit(owner, ClassOf<TcxCustomBlobEditProperties>())
{
}

TcxCustomBlobEdit::TcxCustomBlobEdit(TComponent* owner, TClass propertiesClass)
    : TcxCustomPopupEdit(owner, BlobKind(propertiesClass))
{
    // With csSetCaption a control takes its component name as its text, which here would touch the
    // BLOB's content.
    SetControlStyle(GetControlStyle() - TControlStyle{csSetCaption});
    SetTabStop(true);
}

TcxCustomBlobEdit::~TcxCustomBlobEdit()
{
    DestroyPopupEditors();
}

TcxCustomBlobEditProperties* TcxCustomBlobEdit::GetBlobProperties() const
{
    // The cast is unchecked. It holds as long as every constructor passes a properties class
    // derived from TcxCustomBlobEditProperties.
    return static_cast<TcxCustomBlobEditProperties*>(TcxCustomEdit::GetProperties());
}

TcxCustomBlobEditProperties* TcxCustomBlobEdit::GetActiveBlobProperties()
{
    return static_cast<TcxCustomBlobEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

TcxBlobEditKind TcxCustomBlobEdit::Kind()
{
    return GetActiveBlobProperties()->ResolvedKind(IsInplace());
}

TGraphicClass TcxCustomBlobEdit::GetGraphicClass(bool pasting)
{
    // In a cell the settings' OnGetGraphicClass handler is asked too, with -1 in place of a record
    // index. A standalone edit goes by the configured class alone.
    if (IsInplace())
        return GetActiveBlobProperties()->ResolvePictureClass(this, -1, pasting);
    return GraphicClassForReading(GetActiveBlobProperties()->GetPictureLoadClass(), pasting);
}

// Object and plain data kinds have no editor to show. That includes bekAuto in a cell, which
// resolves to bekBlob.
bool TcxCustomBlobEdit::CanDropDown()
{
    const TcxBlobEditKind kind = Kind();
    return (kind == bekMemo || kind == bekPict) && TcxCustomPopupEdit::CanDropDown();
}

void TcxCustomBlobEdit::CreatePopupWindow()
{
    TcxCustomPopupEdit::CreatePopupWindow();
    // The popup's editor and buttons work in the application's own message loop.
    GetPopupWindow()->SetModalMode(false);
}

void TcxCustomBlobEdit::DoInitPopup()
{
    // Must come before the base call: it creates the inner editor and sets it as the popup
    // control, which the base class then checks.
    InitializePopupEditor();
    TcxCustomPopupEdit::DoInitPopup();
}

void TcxCustomBlobEdit::PopupEditorChanged(TObject*)
{
    // Only the user's change enables OK: showing the value is a change of the memo too.
    if (FOkButton == nullptr || FPopupEditor == nullptr ||
        !(FPopupEditor->GetModifiedAfterEnter() || FPopupEditor->GetValueModified()))
        return;
    FOkButton->SetEnabled(true);
    FOkButton->SetDefault(true);
}

void TcxCustomBlobEdit::PopupEditorEditing(TObject*, bool& canEdit)
{
    // The inner editor has no data rights of its own; whether typing may start is the BLOB edit's
    // decision.
    canEdit = CanModify();
}

void TcxCustomBlobEdit::DestroyPopupEditors()
{
    // The link is dropped before the editor is deleted, so the settings do not point at a freed
    // control. The editor and both buttons are created without an owner, so this class must delete
    // them.
    if (GetBlobProperties() != nullptr && GetBlobProperties()->GetPopupControl() == FPopupEditor)
        GetBlobProperties()->SetPopupControl(nullptr);
    delete FOkButton;
    FOkButton = nullptr;
    delete FCancelButton;
    FCancelButton = nullptr;
    delete FPopupEditor;
    FPopupEditor = nullptr;
}

void TcxCustomBlobEdit::EnsurePopupEditor(bool memo)
{
    // An editor of the right type is reused at each opening. When the kind has changed between
    // memo and picture, the editor goes together with its buttons and a new one is made.
    const bool isMemo = dynamic_cast<TcxPopupMemo*>(FPopupEditor) != nullptr;
    if (FPopupEditor != nullptr && isMemo != memo)
        DestroyPopupEditors();
    if (FPopupEditor == nullptr) {
        if (memo) {
            auto* editor = new TcxPopupMemo(nullptr);
            editor->BlobEdit = this;
            FPopupEditor = editor;
        } else {
            auto* editor = new TcxPopupImage(nullptr);
            editor->BlobEdit = this;
            FPopupEditor = editor;
        }
        FPopupEditor->SetOnEditing(TcxEditEditingEvent(this, &TcxCustomBlobEdit::PopupEditorEditing));
        FPopupEditor->GetStyle()->SetBorderStyle(TcxContainerBorderStyle(ebsNone));
        FPopupEditor->GetProperties()->OnChange = TNotifyEvent(this, &TcxCustomBlobEdit::PopupEditorChanged);
        FPopupEditor->SetBounds(0, 0, GetActiveBlobProperties()->GetPopupWidth(),
                                GetActiveBlobProperties()->GetPopupHeight());
    }
    // Rights can change between two openings, so read-only is set each time, while the events and
    // border above are wired once per editor.
    FPopupEditor->GetProperties()->SetReadOnly(!CanModify());
    GetBlobProperties()->SetPopupControl(FPopupEditor);
    GetBlobProperties()->SetPopupSysPanelStyle(true);
}

void TcxCustomBlobEdit::InitializePopupEditor()
{
    TcxCustomBlobEditProperties* properties = GetActiveBlobProperties();
    switch (Kind()) {
    case bekMemo: {
        EnsurePopupEditor(true);
        auto* memo = static_cast<TcxPopupMemo*>(FPopupEditor);
        TcxMemoProperties* memoProperties = memo->GetProperties();
        // The memo settings are copied at every opening, before the value is loaded, so changes
        // made since the last opening take effect.
        memoProperties->SetCharCase(properties->GetMemoCharCase());
        memoProperties->SetOEMConvert(properties->GetMemoOEMConvert());
        memoProperties->SetMaxLength(properties->GetMemoMaxLength());
        memoProperties->SetScrollBars(properties->GetMemoScrollBars());
        memoProperties->SetWantReturns(properties->GetMemoWantReturns());
        memoProperties->SetWantTabs(properties->GetMemoWantTabs());
        memoProperties->SetWordWrap(properties->GetMemoWordWrap());
        // A memo has no natural size, so the popup uses PopupWidth and PopupHeight.
        properties->SetPopupAutoSize(false);
        memo->SetEditValue(GetEditValue());
        memo->GetStyle()->GetFont()->Assign(GetStyle()->GetFont());
        memo->GetStyle()->SetColor(GetStyle()->GetColor());
        break;
    }
    case bekPict: {
        EnsurePopupEditor(false);
        auto* image = static_cast<TcxPopupImage*>(FPopupEditor);
        TcxImageProperties* imageProperties = image->GetProperties();
        imageProperties->SetShowFocusRect(false);
        imageProperties->SetStretch(true);
        imageProperties->SetCustomFilter(properties->GetPictureFilter());
        imageProperties->SetGraphicTransparency(properties->GetPictureTransparency());
        TcxPopupMenuItems items = imageProperties->GetPopupMenuLayout()->GetMenuItems();
        if (!properties->GetShowPicturePopup())
            items = {};
        else if (!properties->GetShowExPopupItems()) {
            items.Exclude(pmiLoad);
            items.Exclude(pmiSave);
        }
        imageProperties->GetPopupMenuLayout()->SetMenuItems(items);
        imageProperties->SetGraphicClass(properties->GetPictureLoadClass());
        image->OnGetGraphicClass = [this](TObject*, bool pasting, TGraphicClass& cls) { cls = GetGraphicClass(pasting); };
        image->OnClosePopup = [this](TcxCustomImage*, int reason) {
            // While the popup is open, its closing decides about the value. Without one, a
            // confirmed picture dialog is the last step, so the value is handed to StorePopupValue
            // here, where its own checks still apply.
            if (HasPopupWindow())
                return;
            if (reason == kImageDialogConfirmed)
                StorePopupValue();
        };
        LoadPictureFromValue(image->GetPicture(), GetGraphicClass(false), GetEditValue());
        // Loading the picture must not count as an edit. Flags left set would let StorePopupValue
        // write back an untouched value.
        image->SetModified(false);
        image->SetModifiedAfterEnter(false);
        properties->SetPopupAutoSize(properties->GetPictureAutoSize());
        break;
    }
    default:
        // For the other kinds no editor or button is prepared; CanDropDown refuses them as well.
        return;
    }
    FPopupEditor->SetModifiedAfterEnter(false);
    CreateDialogButtons();
}

void TcxCustomBlobEdit::CreateDialogButtons()
{
    const bool readOnly = !CanModify();
    const AnsiString cancelCaption = readOnly ? "&Close" : "&Cancel";
    TCanvas* canvas = GetCxCanvas()->GetCanvas();
    canvas->SetFont(GetStyle()->GetFont());
    // Both buttons share the wider of the two captions, with two digits' width added as margin.
    FDialogButtonWidth = std::max(canvas->TextWidth("&OK00"), canvas->TextWidth(cancelCaption + "00"));
    // Scales the height with the font: a text height of 13 gives 20, and 16 gives 25, as MulDiv
    // rounds 24.6.
    FButtonHeight = MulDiv(canvas->TextHeight("Wg"), 20, 13);
    if (FCancelButton == nullptr)
        FCancelButton = new TcxButton(nullptr);
    FCancelButton->SetText(cancelCaption);
    FCancelButton->GetFont()->Assign(GetStyle()->GetFont());
    FCancelButton->SetBounds(0, 0, FDialogButtonWidth, FButtonHeight);
    FCancelButton->SetCancel(true);
    FCancelButton->SetModalResult(mrCancel);
    FCancelButton->OnClick = [this](TObject*) { CloseWithResult(mrCancel); };
    // A read-only edit has nothing to confirm, so it keeps one button, captioned Close. An OK
    // button from an earlier, editable opening is removed.
    if (readOnly) {
        delete FOkButton;
        FOkButton = nullptr;
    } else {
        if (FOkButton == nullptr)
            FOkButton = new TcxButton(nullptr);
        FOkButton->SetText("&OK");
        FOkButton->GetFont()->Assign(GetStyle()->GetFont());
        FOkButton->SetBounds(0, 0, FDialogButtonWidth, FButtonHeight);
        FOkButton->SetModalResult(mrOk);
        FOkButton->OnClick = [this](TObject*) { CloseWithResult(mrOk); };
        // OK starts disabled at each opening; PopupEditorChanged enables it on the first real
        // change.
        FOkButton->SetEnabled(false);
    }
    const int buttons = FOkButton != nullptr ? 2 : 1;
    // Room for the buttons, their gaps and a scroll bar's width. Buttons 60 x 20 with a 17-pixel
    // scroll bar need 17 + 2 * (60 + 6) + 10 = 159, so a minimum of 160 stays. The value only
    // grows: a smaller need later leaves it as it was.
    GetBlobProperties()->SetPopupMinWidth(
        std::max(GetBlobProperties()->GetPopupMinWidth(),
                 GetSystemMetrics(SM_CXVSCROLL) + buttons * (FDialogButtonWidth + FButtonHeight / 3) + FButtonHeight / 2));
}

void TcxCustomBlobEdit::InitializePopupWindow()
{
    TcxCustomPopupEdit::InitializePopupWindow();
    if (FCancelButton == nullptr)
        return;
    TcxCustomEditPopupWindow* popup = GetPopupWindow();
    // The panel must hold a button with some air around it: a height of 20 asks for 26.
    popup->SetMinSysPanelHeight(FButtonHeight + FButtonHeight / 3);
    FCancelButton->SetParent(popup);
    if (FOkButton != nullptr)
        FOkButton->SetParent(popup);
}

void TcxCustomBlobEdit::PlaceDialogButtons()
{
    TcxCustomEditPopupWindow* popup = GetPopupWindow();
    if (popup == nullptr || FCancelButton == nullptr)
        return;
    TcxCustomEditPopupWindowViewInfo* info = popup->GetEditViewInfo();
    const bool top = info->HasSystemPanelAtTop();
    // The editor fills the client area the panel leaves, so the panel starts where it ends.
    const TRect content = FPopupEditor != nullptr ? FPopupEditor->GetBoundsRect() : info->InnerRect;
    const int panel = info->SysPanelHeight;
    const int panelTop = top ? content.Top - panel : content.Bottom;
    // Centres the buttons in the panel, one pixel away from the content. With the content ending
    // at 200, a panel of 26 and buttons of 20, y is 200 + 3 + 1 = 204.
    const int y = panelTop + (panel - FButtonHeight) / 2 + (top ? -1 : 1);
    const int gripWidth = info->IsGripAtLeft() ? 0 : info->SizeGripRect.Right - info->SizeGripRect.Left;
    const int right = popup->GetClientWidth() - gripWidth - FButtonHeight / 6;
    // Placed from the right edge, clear of the size grip when it is on that side. A client width
    // of 250, a grip of 15 and buttons 60 x 20 give right = 232, so Cancel starts at 172 and OK at
    // 106, six pixels apart.
    FCancelButton->SetBounds(right - FDialogButtonWidth, y, FDialogButtonWidth, FButtonHeight);
    if (FOkButton != nullptr)
        FOkButton->SetBounds(right - 2 * FDialogButtonWidth - FButtonHeight / 3, y, FDialogButtonWidth,
                             FButtonHeight);
}

void TcxCustomBlobEdit::PopupWindowShowed(TObject* sender)
{
    TcxCustomPopupEdit::PopupWindowShowed(sender);
    // The positions come from the shown popup's layout, so the buttons are placed only after the
    // base call.
    PlaceDialogButtons();
    if (FOpeningChar != 0 && dynamic_cast<TcxPopupMemo*>(FPopupEditor) != nullptr && CanModify() &&
        GetActiveBlobProperties()->GetMemoAutoReplace()) {
        // The character that opened the popup replaces the memo's text.
        auto* memo = static_cast<TcxPopupMemo*>(FPopupEditor);
        memo->SetEditValue(Variant(AnsiString(1, FOpeningChar)));
        memo->SetSelStart(1);
        // Set by hand because text put in by code is no user edit. It must precede
        // PopupEditorChanged, which enables OK only when the editor counts as modified.
        memo->SetModifiedAfterEnter(true);
        PopupEditorChanged(memo);
    }
    // Cleared even when it was not used, so that a later opening by mouse does not replace the
    // text. With MemoAutoReplace off the character only opens the popup.
    FOpeningChar = 0;
}

void TcxCustomBlobEdit::GetPopupWindowClientPreferredSize(TSize& size)
{
    if (Kind() == bekPict && GetActiveBlobProperties()->GetPictureAutoSize() && FPopupEditor != nullptr) {
        TPicture* picture = static_cast<TcxPopupImage*>(FPopupEditor)->GetPicture();
        if (!IsPictureEmpty(picture)) {
            // Four pixels are added in each direction: a picture of 100 x 80 asks for 104 x 84. An
            // empty picture falls through to the inherited size.
            size = {picture->GetWidth() + 4, picture->GetHeight() + 4};
            return;
        }
    }
    TcxCustomPopupEdit::GetPopupWindowClientPreferredSize(size);
}

TModalResult TcxCustomBlobEdit::PopupResult()
{
    // Any close reason besides Enter and Cancel gives mrNone, which leaves the choice to
    // AlwaysSaveData in ShouldStorePopupValue.
    switch (GetCloseReason()) {
    case crEnter: return mrOk;
    case crCancel: return mrCancel;
    default: return mrNone;
    }
}

// Answers true when the key closes the popup; the caller must then drop the key. With no open
// popup every key is left to the inner editor.
bool TcxCustomBlobEdit::HandlePopupKey(Word key, TShiftState shift, bool wantsReturns)
{
    TcxCustomEditPopupWindow* popup = GetPopupWindow();
    if (popup == nullptr || !HasPopupWindow())
        return false;
    const bool alt = shift.Contains(ssAlt);
    if ((key == VK_F4 && !alt) || key == VK_ESCAPE || (alt && (key == VK_UP || key == VK_DOWN))) {
        // F4 and Alt with an arrow close without a clear yes or no, so AlwaysSaveData picks the
        // result. Escape cancels in either case.
        CloseWithResult(GetActiveBlobProperties()->GetAlwaysSaveData() && key != VK_ESCAPE ? mrOk : mrCancel);
        return true;
    }
    if (key == VK_RETURN && (shift.Contains(ssCtrl) || !wantsReturns)) {
        CloseWithResult(mrOk);
        return true;
    }
    return false;
}

void TcxCustomBlobEdit::CloseWithResult(TModalResult result)
{
    // The popup runs in the application's loop: the result closes it at once, with the reason
    // that says whether the content is taken.
    if (TcxCustomEditPopupWindow* popup = GetPopupWindow())
        popup->SetModalResult(result);
    // The reason is what PopupResult reads when the popup has closed. Without it an OK could not
    // be told from a click elsewhere.
    ClosePopupWithReason(result == mrOk ? crEnter : crCancel);
}

void TcxCustomBlobEdit::StorePopupValue()
{
    if (FPopupEditor == nullptr)
        return;
    const bool modified = FPopupEditor->GetModifiedAfterEnter() || FPopupEditor->GetValueModified();
    // DoEditing comes last in the condition, so it is asked only when there is something to store;
    // a refusal leaves the old value.
    if (!ShouldStorePopupValue(modified, PopupResult(), GetActiveBlobProperties()->GetAlwaysSaveData()) ||
        !DoEditing())
        return;
    if (auto* image = dynamic_cast<TcxPopupImage*>(FPopupEditor)) {
        InternalSetEditValueChecked(image->GetEditValue());
        SetModifiedAfterEnter(true);
        // The edit value is locked while the handlers run. The guard in the inner block releases
        // the lock even if a handler throws, and before any posting below.
        LockEditValueChanging(true);
        {
            TcxEditScopeExit unlock([this] { LockEditValueChanging(false); });
            if (GetBlobProperties()->OnAssignPicture)
                GetBlobProperties()->OnAssignPicture(this, image->GetPicture());
            TcxCustomBlobEditProperties* active = GetActiveBlobProperties();
            // With a repository item the active settings can be a different object with a handler
            // of its own. The comparison prevents calling the same handler twice.
            if (GetRepositoryItem() != nullptr && active != GetBlobProperties() && active->OnAssignPicture)
                active->OnAssignPicture(this, image->GetPicture());
        }
    } else {
        InternalSetEditValueChecked(Variant(static_cast<TcxPopupMemo*>(FPopupEditor)->GetText()));
        SetModifiedAfterEnter(true);
    }
    // The checks run from left to right, so the value is validated only when immediate posting is
    // on and possible, and posted only if it passes.
    if (GetActiveBlobProperties()->GetImmediatePost() && CanPostEditValue() && ValidateEdit(true))
        PostEditValue();
}

void TcxCustomBlobEdit::PopupWindowClosed(TObject* sender)
{
    LockChangeEvents(true);
    {
        TcxEditScopeExit unlock([this] { LockChangeEvents(false); });
        // The content is read before the base class finishes the closing. Change events stay
        // locked through both steps, and the guard unlocks them on an exception as well.
        StorePopupValue();
        TcxCustomPopupEdit::PopupWindowClosed(sender);
    }
    if (HandleAllocated())
        RefreshAtCursor();
}

void TcxCustomBlobEdit::KeyPress(char& key)
{
    // A character typed into a closed memo BLOB opens it; with MemoAutoReplace it becomes the text.
    if (Byte(key) >= 32 && !HasPopupWindow() && Kind() == bekMemo && GetActiveBlobProperties()->GetImmediatePopup()) {
        // Must be set before the popup opens, as PopupWindowShowed reads it. The Byte cast above
        // keeps characters beyond 127 from turning negative where char is signed; control
        // characters below 32 take the normal path.
        FOpeningChar = key;
        key = 0;
        SetDroppedDown(true);
        return;
    }
    TcxCustomPopupEdit::KeyPress(key);
}

void TcxCustomBlobEdit::PropertiesChanged(TObject* sender)
{
    // Settings can still report changes while the edit is being torn down, when refreshing it
    // would touch parts already gone.
    if (IsDestroying())
        return;
    TcxCustomPopupEdit::PropertiesChanged(sender);
    if (HandleAllocated())
        RefreshAtCursor();
    // An existing picture editor gets the new graphic class at once. The cast gives null for a
    // memo or when no editor exists yet.
    if (auto* image = dynamic_cast<TcxPopupImage*>(FPopupEditor))
        image->GetProperties()->SetGraphicClass(GetActiveBlobProperties()->GetPictureLoadClass());
}

template <> void ClassDescription<TcxBlobEdit>::Describe(TClassTables& t)
{
    t.Property("Properties", &TcxBlobEdit::GetProperties, &TcxBlobEdit::SetProperties);
    // Read from descriptions that carry it; the edit value holds the same text and is written.
    t.Property("Text", &TcxBlobEdit::GetPublishedText, &TcxBlobEdit::SetText).Stored(false);
}
IMPLEMENT_CLASS(TcxBlobEdit)

TcxBlobEdit::TcxBlobEdit(TComponent* owner) : TcxCustomBlobEdit(owner, ClassOf<TcxBlobEditProperties>()) {}

TcxBlobEditProperties* TcxBlobEdit::GetProperties() const
{
    // The unchecked cast relies on the constructor passing TcxBlobEditProperties as the settings
    // class.
    return static_cast<TcxBlobEditProperties*>(TcxCustomEdit::GetProperties());
}

void TcxBlobEdit::SetProperties(TcxBlobEditProperties* value)
{
    GetProperties()->Assign(value);
}

void InitializeBlobEditUnit()
{
    // Builds the shared icons up front, so the first paint finds them ready.
    GetBlobImages();
    GetEditorKindRegistry().Register(ClassOf<TcxBlobEditProperties>(), AnsiString(kBlobKindText));
}

void FinalizeBlobEditUnit()
{
    GetEditorKindRegistry().Unregister(ClassOf<TcxBlobEditProperties>());
    delete BlobImages;
    // Reset to null so that a later GetBlobImages builds a new list instead of returning the
    // deleted one.
    BlobImages = nullptr;
}
