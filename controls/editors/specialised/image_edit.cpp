// The image editor: a picture as the edit value, painted at its size, centred or stretched, with
// a menu for the clipboard and picture files.
#include "controls/editors/specialised/image_edit.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_published.h"
#include "controls/editors/edit_repository.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/control_scroll_bar.h"
#include "controls/foundation/geometry.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/application.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/clipboard_object.h"
#include "platform/forms/icon.h"
#include "platform/forms/jpeg_image.h"
#include "platform/forms/menus.h"
#include "platform/forms/metafile.h"
#include "platform/forms/open_save_dialog.h"
#include "platform/gdi/device_context.h"
#include "platform/user/clipboard.h"
#include "platform/user/virtual_keys.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::string_view kImageKindText = "Image|Represents an image editor";

// Each constructor passes its own settings class, so the published editor and the custom one get
// different settings objects, while both are painted through the same view info type.
TcxCustomEditKind ImageKind(TClass propertiesClass)
{
    TcxCustomEditKind kind;
    kind.PropertiesClass = propertiesClass;
    kind.ViewInfoClass = CreateContainerViewInfoOf<TcxImageViewInfo>;
    return kind;
}

const TEnumInfo PopupMenuItemsInfo{{"pmiCut", "pmiCopy", "pmiPaste", "pmiDelete", "pmiLoad", "pmiSave", "pmiCustom"}};
const TEnumInfo ImageTransparencyInfo{{"gtDefault", "gtOpaque", "gtTransparent"}};

// One row of the picture menu. Row order matters: UpdateStandardMenu pairs rows with its enabled
// array by index and addresses rows 4, 7 and 8 directly, so a row added or moved here needs the
// same change there.
struct MenuEntry
{
    const char* Caption;
    // Index into the list from GetImageMenuImages; -1 gives the row no image.
    int Image;
    // A TcxPopupMenuItem value, which MenuClick casts back to the command to run.
    int Tag;
};
// The picture menu: -1 tags the separators.
constexpr MenuEntry kMenuEntries[] = {
    {"Cu&t", 0, pmiCut},      {"&Copy", 1, pmiCopy}, {"&Paste", 2, pmiPaste},   {"&Delete", 3, pmiDelete},
    {"-", -1, -1},            {"&Load...", 4, pmiLoad}, {"Save &As...", 5, pmiSave}, {"-", -1, -1},
    {"", -1, pmiCustom},
};

} // namespace

// --- Menu layout ---------------------------------------------------------------------------------

template <> void ClassDescription<TcxPopupMenuLayout>::Describe(TClassTables& t)
{
    using L = TcxPopupMenuLayout;
    t.Property("MenuItems", &L::GetMenuItems, &L::SetMenuItems, PopupMenuItemsInfo).Stored(&L::IsMenuItemsStored);
    t.Property("CustomMenuItemCaption", &L::GetCustomMenuItemCaption, &L::SetCustomMenuItemCaption);
    t.Property("CustomMenuItemGlyph", &L::GetCustomMenuItemGlyph, &L::SetCustomMenuItemGlyph)
        .Stored(&L::IsGlyphStored);
}
IMPLEMENT_CLASS(TcxPopupMenuLayout)

TcxPopupMenuLayout::~TcxPopupMenuLayout() = default;

// Copies the glyph's contents into this layout's own bitmap, so the two layouts share nothing
// afterwards. A source without a glyph releases the one held here. A source of another class is
// left to the base class.
void TcxPopupMenuLayout::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxPopupMenuLayout*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    FMenuItems = other->FMenuItems;
    FCustomMenuItemCaption = other->FCustomMenuItemCaption;
    SetCustomMenuItemGlyph(other->FCustomMenuItemGlyph.get());
}

// Creates the bitmap on first request, so the result is not null, but merely asking leaves an
// empty bitmap behind. Code that just wants to know whether a glyph exists should test first, as
// UpdateStandardMenu does with HasCustomMenuItemGlyph.
TBitmap* TcxPopupMenuLayout::GetCustomMenuItemGlyph() const
{
    if (FCustomMenuItemGlyph == nullptr)
        FCustomMenuItemGlyph = std::make_unique<TBitmap>();
    return FCustomMenuItemGlyph.get();
}

// The caller keeps ownership of the bitmap passed in, since its contents are copied. Null drops
// the held bitmap altogether.
void TcxPopupMenuLayout::SetCustomMenuItemGlyph(TBitmap* value)
{
    if (value == nullptr) {
        FCustomMenuItemGlyph.reset();
        return;
    }
    GetCustomMenuItemGlyph()->Assign(value);
}

bool TcxPopupMenuLayout::IsGlyphStored() const
{
    // A bitmap may exist just because the getter was called, so the pointer alone does not prove
    // there is something to write.
    return FCustomMenuItemGlyph != nullptr && !FCustomMenuItemGlyph->Empty();
}

// --- Settings ------------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomImageProperties>::Describe(TClassTables& t)
{
    using P = TcxCustomImageProperties;
    t.Property("Caption", &P::GetCaption, &P::SetCaption);
    t.Property("Center", &P::GetCenter, &P::SetCenter).Default(true);
    t.Property("CustomFilter", &P::GetCustomFilter, &P::SetCustomFilter);
    t.Property("GraphicClassName", &P::GetGraphicClassName, &P::SetGraphicClassName)
        .Stored(&P::IsGraphicClassNameStored);
    t.Property("GraphicTransparency", &P::GetGraphicTransparency, &P::SetGraphicTransparency, ImageTransparencyInfo)
        .Default(gtDefault);
    t.Property("PopupMenuLayout", &P::GetPopupMenuLayout, &P::SetPopupMenuLayout);
    t.Property("ShowFocusRect", &P::GetShowFocusRect, &P::SetShowFocusRect).Default(true);
    t.Property("Stretch", &P::GetStretch, &P::SetStretch).Default(false);
}
IMPLEMENT_CLASS(TcxCustomImageProperties)

template <> void ClassDescription<TcxImageProperties>::Describe(TClassTables& t)
{
    using P = TcxCustomImageProperties;
    PublishEditProperties(t, "AssignedValues ClearKey OnChange OnEditValueChanged");
    // The events are described for this published class and not for its base, although the fields
    // themselves live in the base.
    t.Field("OnAssignPicture", &P::OnAssignPicture);
    t.Field("OnCustomClick", &P::OnCustomClick);
    t.Field("OnGetGraphicClass", &P::OnGetGraphicClass);
}
IMPLEMENT_CLASS(TcxImageProperties)

TcxCustomImageProperties::TcxCustomImageProperties(TPersistent* owner)
    : TcxCustomEditProperties(owner), FGraphicClass(GetDefaultImageGraphicClass()),
      FPopupMenuLayout(std::make_unique<TcxPopupMenuLayout>())
{
}

TcxCustomImageProperties::~TcxCustomImageProperties() = default;

// Goes through the setters, so each one compares and notifies as usual, inside one update bracket
// that the scope guard closes even if a step throws. The graphic class is copied as a class and
// not by name, so an explicit null survives. The menu layout is copied into the object already
// owned here.
void TcxCustomImageProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomImageProperties*>(source);
    if (other == nullptr) {
        TcxCustomEditProperties::Assign(source);
        return;
    }
    BeginUpdate();
    TcxEditScopeExit done([this] { EndUpdate(); });
    TcxCustomEditProperties::Assign(source);
    SetCaption(other->FCaption);
    SetCenter(other->FCenter);
    SetCustomFilter(other->FCustomFilter);
    SetGraphicClass(other->FGraphicClass);
    SetGraphicTransparency(other->FGraphicTransparency);
    FPopupMenuLayout->Assign(other->FPopupMenuLayout.get());
    SetShowFocusRect(other->FShowFocusRect);
    SetStretch(other->FStretch);
    OnAssignPicture = other->OnAssignPicture;
    OnCustomClick = other->OnCustomClick;
    OnGetGraphicClass = other->OnGetGraphicClass;
}

void TcxCustomImageProperties::DefineProperties(TFiler& filer)
{
    TcxCustomEditProperties::DefineProperties(filer);
    // An explicitly empty class is written as a flag of its own: the name alone would read back
    // as the default class.
    filer.DefineProperty(
        "IsGraphicClassNameEmpty", [this](TReader& reader) { ReadIsGraphicClassNameEmpty(reader); },
        [this](TWriter& writer) { WriteIsGraphicClassNameEmpty(writer); }, FGraphicClass == nullptr);
}

void TcxCustomImageProperties::ReadIsGraphicClassNameEmpty(TReader& reader)
{
    // A false flag leaves the class as it is.
    if (reader.ReadBoolean())
        SetGraphicClass(nullptr);
}

void TcxCustomImageProperties::WriteIsGraphicClassNameEmpty(TWriter& writer)
{
    // The property is defined with data only while the class is null, so true is the one value
    // there is to write.
    writer.WriteBoolean(true);
}

// Shared by the three Boolean setters. Changed runs just on a real change, so setting the same
// value again causes no recalculation or repaint.
void TcxCustomImageProperties::SetAndNotify(bool& field, bool value)
{
    if (field == value)
        return;
    field = value;
    Changed();
}

void TcxCustomImageProperties::SetCaption(const AnsiString& value)
{
    if (FCaption == value)
        return;
    FCaption = value;
    Changed();
}

void TcxCustomImageProperties::SetCenter(bool value) { SetAndNotify(FCenter, value); }
void TcxCustomImageProperties::SetShowFocusRect(bool value) { SetAndNotify(FShowFocusRect, value); }
void TcxCustomImageProperties::SetStretch(bool value) { SetAndNotify(FStretch, value); }

void TcxCustomImageProperties::SetCustomFilter(const AnsiString& value)
{
    if (FCustomFilter == value)
        return;
    FCustomFilter = value;
    Changed();
}

// Null is a valid value and differs from the default class; DefineProperties writes it as its own
// flag.
void TcxCustomImageProperties::SetGraphicClass(TGraphicClass value)
{
    if (FGraphicClass == value)
        return;
    FGraphicClass = value;
    Changed();
}

AnsiString TcxCustomImageProperties::GetGraphicClassName() const
{
    return GraphicClassNameOf(FGraphicClass);
}

void TcxCustomImageProperties::SetGraphicClassName(const AnsiString& value)
{
    // Starts from the current class and lets ApplyGraphicClassName replace it; when that returns
    // false the name is ignored and the setting stays.
    TGraphicClass cls = FGraphicClass;
    if (ApplyGraphicClassName(value, cls))
        SetGraphicClass(cls);
}

bool TcxCustomImageProperties::IsGraphicClassNameStored() const
{
    // Two cases leave the name unwritten: the default class, which a new object already has, and
    // null, which the separate flag in DefineProperties covers.
    return FGraphicClass != nullptr && FGraphicClass != GetDefaultImageGraphicClass();
}

void TcxCustomImageProperties::SetGraphicTransparency(TcxImageTransparency value)
{
    if (FGraphicTransparency == value)
        return;
    FGraphicTransparency = value;
    Changed();
}

// Works out which class should read a value. The configured class gives the starting point, and
// the event handler receives the result by reference and may replace it. The view data passes a
// null item and record -1, so a handler must cope with not knowing the record.
TGraphicClass TcxCustomImageProperties::ResolveGraphicClass(TObject* item, int recordIndex, bool pasting)
{
    TGraphicClass result = GraphicClassForReading(FGraphicClass, pasting);
    if (OnGetGraphicClass)
        OnGetGraphicClass(item, recordIndex, pasting, result);
    return result;
}

TClass TcxCustomImageProperties::GetViewDataClass() const { return ClassOf<TcxImageViewData>(); }
TClass TcxCustomImageProperties::GetEditControlClass() const { return ClassOf<TcxImage>(); }
TClass TcxCustomImageProperties::GetViewInfoClass() const { return ClassOf<TcxImageViewInfo>(); }

WideString TcxCustomImageProperties::GetDisplayText(const Variant& editValue, bool, bool)
{
    // The picture itself has no text, so any value other than null shows the caption. The caption
    // passes through a Variant to become a wide string.
    return VarIsNull(editValue) ? WideString() : Variant(FCaption).AsWideString();
}

TcxEditSpecialFeatures TcxCustomImageProperties::GetSpecialFeatures() const
{
    TcxEditSpecialFeatures features = TcxCustomEditProperties::GetSpecialFeatures();
    features.Include(TcxEditSupportedOperation(0));
    return features;
}

TcxEditSupportedOperations TcxCustomImageProperties::GetSupportedOperations() const
{
    TcxEditSupportedOperations operations = TcxCustomEditProperties::GetSupportedOperations();
    operations.Include(TcxEditSupportedOperation(1));
    operations.Include(TcxEditSupportedOperation(2));
    return operations;
}

// After the base check, gives the OnAssignPicture handlers a chance to alter the picture: first
// the one in these settings, then the one in the active settings when a repository item supplies
// them. Without an image control as the editor, just the base check takes place.
void TcxCustomImageProperties::ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error,
                                                    TcxCustomEdit* edit)
{
    TcxCustomEditProperties::ValidateDisplayValue(displayValue, errorText, error, edit);
    auto* image = dynamic_cast<TcxCustomImage*>(edit);
    if (image == nullptr)
        return;
    {
        // Held for the handlers alone. The enclosing block releases the lock, also when a handler
        // throws, before DoEditing is called below.
        image->LockEditValueChanging(true);
        TcxEditScopeExit unlock([image] { image->LockEditValueChanging(false); });
        if (OnAssignPicture)
            OnAssignPicture(image, image->GetPicture());
        TcxCustomImageProperties* active = image->GetActiveImageProperties();
        // The comparison with this keeps one handler from running twice when the active settings
        // are these very settings.
        if (image->GetRepositoryItem() != nullptr && active != this && active->OnAssignPicture)
            active->OnAssignPicture(image, image->GetPicture());
    }
    // The handlers may have changed the picture; the editor asks again whether it may be edited.
    const bool modified = image->GetValueModified();
    // DoEditing is asked with the modified mark cleared, and the mark is then put back, so
    // validation by itself neither sets nor loses it.
    image->SetModified(false);
    image->DoEditing();
    image->SetModified(modified);
}

// --- View ----------------------------------------------------------------------------------------

template <> void ClassDescription<TcxImageViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxImageViewInfo)

TcxImageViewInfo::TcxImageViewInfo() = default;
TcxImageViewInfo::~TcxImageViewInfo() = default;

void TcxImageViewInfo::Assign(const TcxContainerViewInfo& source)
{
    TcxCustomEditViewInfo::Assign(source);
    if (auto* other = dynamic_cast<const TcxImageViewInfo*>(&source)) {
        // A source showing its own private picture must not lend it out, because that picture dies
        // with the source; this object then keeps the pointer it has. A picture owned elsewhere,
        // such as the control's, is shared by pointer.
        Picture = other->Picture == other->FOwnPicture.get() ? Picture : other->Picture;
        // The buffer may hold the previous picture, so the next PaintOn has to draw it again.
        FScaledValid = false;
        Caption = other->Caption;
        Center = other->Center;
        KeepAspect = other->KeepAspect;
        ShowFocusRect = other->ShowFocusRect;
        ScrollOffset = other->ScrollOffset;
    }
}

// Holds a picture for values painted without a control behind them. It is created on first use and
// stays owned by the view info; callers must not delete it.
TPicture* TcxImageViewInfo::OwnPicture()
{
    if (FOwnPicture == nullptr)
        FOwnPicture = std::make_unique<TPicture>();
    return FOwnPicture.get();
}

bool TcxImageViewInfo::IsRepaintOnStateChangingNeeded() const
{
    // The same condition under which PaintOn draws the caption in TextColor instead of a picture.
    return IsPictureEmpty(Picture) && !Caption.empty();
}

// Where the whole picture lies, possibly reaching beyond the client area. For a client of 100 by
// 80 at the origin and a picture of 300 by 120, centring shifts by (100-300)/2 = -100 and
// (80-120)/2 = -20, giving (-100, -20) to (200, 100), so the middle shows. Picture must be set;
// PaintOn calls this after its empty test.
TRect TcxImageViewInfo::PictureRect() const
{
    const TRect client = ClientRect;
    const int width = Picture->GetWidth();
    const int height = Picture->GetHeight();
    TRect r = KeepAspect ? FitRectProportionally(client, width, height)
                         : TRect{client.Left, client.Top, client.Left + width, client.Top + height};
    if (Center)
        return RectOffset(r, ((client.Right - client.Left) - (r.Right - r.Left)) / 2,
                          ((client.Bottom - client.Top) - (r.Bottom - r.Top)) / 2);
    // Scrolling applies just to a picture at natural size in the top left corner. A centred one
    // has returned above, and a fitted one lies within the client area.
    if (!KeepAspect)
        return RectOffset(r, -ScrollOffset.X, -ScrollOffset.Y);
    return r;
}

// Paints in one of three ways: the caption for an empty picture, a direct draw for a transparent
// one, or a buffered copy for an opaque one. In each case the base class paints border and
// background first.
void TcxImageViewInfo::PaintOn(TcxCanvas* canvas)
{
    TCanvas* target = canvas->GetCanvas();
    target->GetBrush()->SetStyle(bsSolid);
    if (IsPictureEmpty(Picture)) {
        TcxCustomEditViewInfo::PaintOn(canvas);
        if (!Caption.empty()) {
            if (Font != nullptr)
                target->SetFont(Font);
            target->GetFont()->SetColor(TextColor);
            // A clear brush keeps the text from filling a box behind itself; the focus rectangle
            // below needs the solid one again.
            target->GetBrush()->SetStyle(bsClear);
            canvas->DrawText(Caption, ClientRect, tfCenterH | tfCenterV | tfSingleLine);
        }
        if (ShowFocusRect) {
            target->GetBrush()->SetStyle(bsSolid);
            canvas->DrawFocusRect(ClientRect);
        }
        return;
    }
    TGraphic* graphic = Picture->GetGraphic();
    const TRect pictureRect = PictureRect();
    TRect inner = ClientRect;
    // Both the editor and the graphic must be opaque. If either is transparent, the background has
    // to show through and must be painted in full.
    const bool opaque = !Transparent && !graphic->GetTransparent();
    // Border and background, leaving out what the picture covers when it hides it anyway.
    canvas->PushClipRegion();
    TRect covered;
    if (opaque && IntersectRects(covered, pictureRect, inner))
        canvas->ExcludeRectFromClip(covered);
    TcxCustomEditViewInfo::PaintOn(canvas);
    // The exclusion must end here: it covers exactly the area the picture is about to be drawn in.
    canvas->PopClipRegion();

    canvas->PushClipRegion();
    if (ShowFocusRect) {
        canvas->FrameRect(inner, TextColor);
        // The frame takes one pixel on each side, and the clip shrinks with it so the picture
        // cannot paint over it: a client of (0, 0, 100, 80) leaves (1, 1, 99, 79).
        inner = InflateRectBy(inner, -1, -1);
    }
    canvas->ClipToRect(inner);
    if (!opaque) {
        // Drawn straight onto the canvas, because an off-screen bitmap would not contain the
        // background that has to show through.
        target->StretchDraw(pictureRect, graphic);
    } else {
        // Drawn once into a bitmap of the picture's painted size, so a stretched picture is
        // scaled off-screen and copied in one operation.
        const int w = pictureRect.Right - pictureRect.Left;
        const int h = pictureRect.Bottom - pictureRect.Top;
        try {
            if (FStretchBuffer == nullptr)
                FStretchBuffer = std::make_unique<TBitmap>();
            // The buffer is reused while the flag holds, the graphic is the same object and the
            // painted size is unchanged. The pointer cannot reveal a graphic altered in place, so
            // whoever changes the contents must also call PictureChanged, as the control and the
            // view data do.
            if (!FScaledValid || FScaledGraphic != graphic || FStretchBuffer->GetWidth() != w ||
                FStretchBuffer->GetHeight() != h) {
                if (FStretchBuffer->GetWidth() != w || FStretchBuffer->GetHeight() != h)
                    FStretchBuffer->SetSize(w, h);
                // Averaged, so a photograph shrunk into the editor keeps its tones.
                SetStretchBltMode(FStretchBuffer->GetCanvas()->GetHandle(), HALFTONE);
                FStretchBuffer->GetCanvas()->StretchDraw({0, 0, w, h}, graphic);
                FScaledGraphic = graphic;
                FScaledValid = true;
            }
            target->Draw(pictureRect.Left, pictureRect.Top, FStretchBuffer.get());
        } catch (const EOutOfResources&) {
            // Without resources for the buffer, the picture is drawn directly. The fill comes
            // first because the base painting left the covered area out.
            canvas->FillRectColor(inner, BackgroundColor);
            target->StretchDraw(pictureRect, graphic);
        }
    }
    canvas->PopClipRegion();
}

template <> void ClassDescription<TcxImageViewData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxImageViewData)

void TcxImageViewData::Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button,
                                 TShiftState shift, TcxCustomEditViewInfo* viewInfo, bool isMouseEvent)
{
    TcxCustomEditViewData::Calculate(canvas, bounds, p, button, shift, viewInfo, isMouseEvent);
    // With empty bounds, the picture fields keep their earlier values.
    if (bounds.Right <= bounds.Left || bounds.Bottom <= bounds.Top)
        return;
    auto* info = static_cast<TcxImageViewInfo*>(viewInfo);
    auto* properties = static_cast<TcxCustomImageProperties*>(GetProperties());
    info->Caption = properties->GetCaption();
    info->Center = properties->GetCenter();
    // Stretching keeps the proportions: the Stretch setting ends up as a proportional fit in
    // PictureRect and not as a distortion to the full client area.
    info->KeepAspect = properties->GetStretch();
    // An editor placed inside another control shows no focus frame of its own, whatever the
    // setting says.
    info->ShowFocusRect = properties->GetShowFocusRect() && Focused && !IsInplace();
    // Drops an offset left from earlier scrolling. In the remaining case the offset written by
    // ApplyScroll has to survive this calculation.
    if (info->Center || info->KeepAspect)
        info->ScrollOffset = {};
}

// Decodes the value into the view info's own picture, so the control's picture is untouched.
// Anything but a non-empty string clears it. The transparency setting overrides the graphic's own
// unless it is gtDefault.
void TcxImageViewData::EditValueToDrawValue(TcxCanvas*, const Variant& value, TcxCustomEditViewInfo* viewInfo)
{
    auto* info = static_cast<TcxImageViewInfo*>(viewInfo);
    auto* properties = static_cast<TcxCustomImageProperties*>(GetProperties());
    TPicture* picture = info->OwnPicture();
    if (VarType(value) == varString && !value.AsString().empty()) {
        LoadPictureFromValue(picture, properties->ResolveGraphicClass(nullptr, -1, false), value);
        if (properties->GetGraphicTransparency() != gtDefault && !IsPictureEmpty(picture))
            picture->GetGraphic()->SetTransparent(properties->GetGraphicTransparency() == gtTransparent);
    } else {
        picture->SetGraphic(nullptr);
    }
    info->Picture = picture;
    // The same TPicture object is filled again for each value, so the cached scaling must be told
    // that its contents changed.
    info->PictureChanged();
}

// Three cases: a standalone editor reports the picture's natural size, or zero without a control;
// an in-place editor reports its present size less the borders; a cell painted without an editor
// derives the size from the value, which is decoded anew on each call.
TSize TcxImageViewData::GetEditContentSize(TcxCanvas* canvas, const Variant& value,
                                           const TcxEditSizeProperties& sizeProperties)
{
    auto* properties = static_cast<TcxCustomImageProperties*>(GetProperties());
    auto* image = dynamic_cast<TcxCustomImage*>(Edit);
    if (!IsInplace())
        return image != nullptr ? TSize{image->GetPicture()->GetWidth(), image->GetPicture()->GetHeight()}
                                : TSize{0, 0};
    if (image != nullptr) {
        const TRect extent = GetClientExtent(canvas, nullptr);
        return {image->GetWidth() - extent.Left - extent.Right, image->GetHeight() - extent.Top - extent.Bottom};
    }
    TSize size{0, properties->GetDefaultContentHeight()};
    if (VarType(value) == varString) {
        TPicture picture;
        LoadPictureFromValue(&picture, properties->ResolveGraphicClass(nullptr, -1, false), value);
        const int w = picture.GetWidth();
        const int h = picture.GetHeight();
        size = {w, h};
        // Height follows from the given width, with 0.5 added to round: at width 100, a 300 by 200
        // picture gives 66.67 + 0.5, cut to 67. Otherwise a given height determines the width,
        // also for a stretched picture when no width is given. The tests on w and h keep a picture
        // that failed to load from causing a division by zero.
        if (properties->GetStretch() && sizeProperties.Width > 0 && w > 0)
            size = {sizeProperties.Width, int(double(sizeProperties.Width) * h / w + 0.5)};
        else if (sizeProperties.Height > 0 && h > 0)
            size = {int(double(sizeProperties.Height) * w / h + 0.5), sizeProperties.Height};
    } else if (!properties->GetCaption().empty()) {
        // The caption is measured with the canvas's current font, so the style's font has to be
        // set first.
        canvas->GetCanvas()->SetFont(GetStyle()->GetFont());
        size = canvas->GetTextExtentSize(properties->GetCaption());
    }
    return size;
}

// --- The control ---------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomImage>::Describe(TClassTables& t)
{
    t.Property("Picture", &TcxCustomImage::GetPicture, &TcxCustomImage::SetPicture);
    // An image starts without sizing itself to its picture, so that is what goes unwritten.
    t.Property("AutoSize", &TcxCustomEdit::GetAutoSize, &TcxCustomEdit::SetAutoSize).Default(false);
}
IMPLEMENT_CLASS(TcxCustomImage)

TcxCustomImage::TcxCustomImage(TComponent* owner) : TcxCustomImage(owner, ClassOf<TcxCustomImageProperties>()) {}

TcxCustomImage::TcxCustomImage(TComponent* owner, TClass propertiesClass)
    : TcxCustomEdit(owner, ImageKind(propertiesClass))
{
    Initialize();
}

void TcxCustomImage::Initialize()
{
    // Sizing to the picture is switched off before the starting size of 140 by 100 is set.
    SetAutoSize(false);
    SetBounds(GetLeft(), GetTop(), 140, 100);
    FPictureClipboardFormat = ClipboardPictureFormat();
    FPicture = std::make_unique<TPicture>();
    // From here on, each change of the picture, whether by value, file, clipboard or application
    // code, arrives in PictureChanged, which does the follow-up work for all of them.
    FPicture->OnChange = TNotifyEvent(this, &TcxCustomImage::PictureChanged);
    ImageViewInfo()->Picture = FPicture.get();
}

TcxCustomImage::~TcxCustomImage()
{
    // Detached first, so that tearing down the picture cannot call back into a control that is
    // already being destroyed.
    FPicture->OnChange = nullptr;
    // The menu was created without an owner, so this control must delete it. The pointer is null
    // if the menu was never requested.
    delete FStandardMenu;
}

TcxCustomImageProperties* TcxCustomImage::GetImageProperties() const
{
    return static_cast<TcxCustomImageProperties*>(GetProperties());
}

TcxCustomImageProperties* TcxCustomImage::GetActiveImageProperties()
{
    return static_cast<TcxCustomImageProperties*>(GetActiveProperties());
}

TcxImageViewInfo* TcxCustomImage::ImageViewInfo() const
{
    return static_cast<TcxImageViewInfo*>(GetEditViewInfo());
}

void TcxCustomImage::InitializeViewData(TcxCustomEditViewData* viewData)
{
    TcxCustomEdit::InitializeViewData(viewData);
    // Points the view info back at the control's live picture, in case EditValueToDrawValue had
    // switched it to its private one.
    ImageViewInfo()->Picture = FPicture.get();
}

void TcxCustomImage::GetEditValue(Variant& value)
{
    if (IsPictureEmpty(FPicture.get())) {
        // Either Null or a string that could not be read as a picture. Returning that string
        // unchanged keeps data in an unknown format from being lost when the editor's value is
        // written back.
        value = FUnreadValue;
        return;
    }
    value = SavePictureToString(FPicture.get());
}

void TcxCustomImage::InternalSetEditValue(const Variant& value, bool)
{
    // Tells PictureChanged that the change comes from loading a value: no modified mark, no change
    // event, no immediate post, and FUnreadValue is left alone. The guard clears the modified mark
    // before it drops the flag, also after an exception.
    FSettingValue = true;
    TcxEditScopeExit done([this] {
        SetModified(false);
        FSettingValue = false;
    });
    FUnreadValue = Null();
    if (VarType(value) == varString)
        LoadPictureFromValue(FPicture.get(), GetGraphicClass(false), value);
    else
        FPicture->SetGraphic(nullptr);
    // A non-empty string that yields no picture is kept as it came, for GetEditValue to return.
    if (IsPictureEmpty(FPicture.get()) && VarType(value) == varString && !value.AsString().empty())
        FUnreadValue = value;
}

bool TcxCustomImage::IsContainerFocused()
{
    // While a file dialog is open, the window focus is elsewhere, but the editor still has to
    // count as focused.
    return FInDialog || TcxCustomEdit::IsContainerFocused();
}

// In place, the settings' event decides, with the item and record at hand. Standalone, the
// settings give just the starting class and the control's own OnGetGraphicClass may replace it;
// the settings' event is not fired on that path.
TGraphicClass TcxCustomImage::GetGraphicClass(bool pasting)
{
    if (IsInplace())
        return GetActiveImageProperties()->ResolveGraphicClass(GetInplaceItem(), GetInplaceRecordIndex(), pasting);
    TGraphicClass result = GraphicClassForReading(GetActiveImageProperties()->GetGraphicClass(), pasting);
    if (OnGetGraphicClass)
        OnGetGraphicClass(this, pasting, result);
    return result;
}

// The single place where a changed picture takes effect: it drops the scaled copy, applies
// transparency, rewinds scrolling, reports the change and may post it. FSettingValue and
// FUserAction, set by the callers, decide how much of this happens.
void TcxCustomImage::PictureChanged(TObject*)
{
    LockChangeEvents(true);
    {
        TcxEditScopeExit unlock([this] { LockChangeEvents(false); });
        // A new picture from the user or the application replaces the unreadable value, which must
        // not come back from GetEditValue later.
        if (!FSettingValue)
            FUnreadValue = Null();
        ImageViewInfo()->PictureChanged();
        TcxCustomImageProperties* properties = GetActiveImageProperties();
        if (properties->GetGraphicTransparency() != gtDefault && !IsPictureEmpty(FPicture.get())) {
            // Changing the transparency can itself raise OnChange, so the handler is taken off
            // meanwhile to keep this method from entering itself again.
            FPicture->OnChange = nullptr;
            FPicture->GetGraphic()->SetTransparent(properties->GetGraphicTransparency() == gtTransparent);
            FPicture->OnChange = TNotifyEvent(this, &TcxCustomImage::PictureChanged);
        }
        if (!IsLoading())
            ResetScroll();
        if (!FSettingValue) {
            // A picture assigned by application code raises the change event but is not marked as
            // a user's edit; RunUserAction, KeyDown and KeyPress set the flag.
            if (FUserAction)
                SetModifiedAfterEnter(true);
            DoChange();
            if (HandleAllocated())
                RefreshAtCursor();
        }
        // Validation stands last because it runs handlers; it is reached only when posting is both
        // wanted and possible.
        if (!FSettingValue && properties->GetImmediatePost() && CanPostEditValue() && ValidateEdit(true))
            PostEditValue();
    }
    UpdateScrollBars();
    Invalidate();
}

void TcxCustomImage::PropertiesChanged(TObject* sender)
{
    // Settings may change before Initialize has created the picture. Afterwards PictureChanged is
    // reused to apply a new transparency setting to the present picture and rewind the scroll
    // position.
    if (FPicture != nullptr) {
        PictureChanged(nullptr);
        UpdateScrollBars();
    }
    TcxCustomEdit::PropertiesChanged(sender);
}

bool TcxCustomImage::CanAutoSize()
{
    // An empty picture has no size to fit to, so the control then keeps its bounds.
    return TcxCustomEdit::CanAutoSize() && !IsPictureEmpty(FPicture.get());
}

// --- Scrolling -----------------------------------------------------------------------------------

void TcxCustomImage::InitScrollBarsParameters()
{
    TcxCustomImageProperties* properties = GetActiveImageProperties();
    const TRect client = ImageViewInfo()->ClientRect;
    // Scroll bars make sense just for a standalone editor of fixed size that shows its picture at
    // natural size from the top left. In the other cases no parameters are set.
    if (IsInplace() || GetAutoSize() || client.Right <= client.Left || client.Bottom <= client.Top ||
        IsPictureEmpty(FPicture.get()) || properties->GetCenter() || properties->GetStretch())
        return;
    const TPoint offset = ImageViewInfo()->ScrollOffset;
    // The range counts pixels and the page is the visible part: a picture 300 wide in a client of
    // 100 gives the range 0 to 299 with page 100, so the last useful position is 200.
    SetScrollBarInfo(sbHorizontal, 0, FPicture->GetWidth() - 1, 8, client.Right - client.Left, offset.X, true, true);
    SetScrollBarInfo(sbVertical, 0, FPicture->GetHeight() - 1, 8, client.Bottom - client.Top, offset.Y, true, true);
}

void TcxCustomImage::Scroll(TScrollBarKind kind, TScrollCode code, Integer& position)
{
    TcxControlScrollBar* bar = kind == sbHorizontal ? GetHScrollBar() : GetVScrollBar();
    // Arrow clicks move by 8 pixels, the same step given to the bars above. For other codes the
    // position passed in is used.
    if (code == scLineUp)
        position = bar->GetPosition() - 8;
    else if (code == scLineDown)
        position = bar->GetPosition() + 8;
    const int extent = kind == sbHorizontal ? FPicture->GetWidth() : FPicture->GetHeight();
    // Keeps the picture's far edge from leaving the client's: extent 300 and page 100 allow at
    // most 200. With a picture smaller than the page the limit is negative, and the outer max
    // brings it back to 0.
    position = std::max(0, std::min<Integer>(position, extent - bar->GetPageSize()));
    bar->SetPosition(position);
    // Read back, so the caller and the picture follow the position the bar really took.
    position = bar->GetPosition();
    ApplyScroll();
}

void TcxCustomImage::UpdateScrollBars()
{
    // Must come first: ApplyScroll reads visibility and position from the bars as the base class
    // leaves them.
    TcxCustomEdit::UpdateScrollBars();
    ApplyScroll();
}

void TcxCustomImage::ApplyScroll()
{
    if (!HandleAllocated())
        return;
    TcxControlScrollBar* h = GetHScrollBar();
    TcxControlScrollBar* v = GetVScrollBar();
    // A hidden bar counts as 0 even if it still holds an old position; otherwise a picture that
    // now fits would stay shifted.
    ImageViewInfo()->ScrollOffset = {h != nullptr && GetHScrollBarVisible() ? h->GetPosition() : 0,
                                     v != nullptr && GetVScrollBarVisible() ? v->GetPosition() : 0};
    RefreshAtCursor();
    Invalidate();
}

void TcxCustomImage::ResetScroll()
{
    if (TcxControlScrollBar* h = GetHScrollBar())
        h->SetPosition(0);
    if (TcxControlScrollBar* v = GetVScrollBar())
        v->SetPosition(0);
    ApplyScroll();
}

// --- Commands ------------------------------------------------------------------------------------

bool TcxCustomImage::CanModifyPicture()
{
    return CanModify();
}

void TcxCustomImage::Clear()
{
    // Asks for permission to edit before touching the picture. Removing the graphic raises
    // OnChange, and PictureChanged does the rest.
    if (DoEditing())
        FPicture->SetGraphic(nullptr);
}

void TcxCustomImage::CopyToClipboard()
{
    if (IsPictureEmpty(FPicture.get()))
        return;
    TGraphic* graphic = FPicture->GetGraphic();
    if (dynamic_cast<TBitmap*>(graphic) != nullptr || dynamic_cast<TMetafile*>(graphic) != nullptr) {
        Clipboard()->Assign(FPicture.get());
        return;
    }
    // A class without a clipboard format of its own (JPEG, PNG, icon) goes there as its picture.
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(graphic->GetWidth(), graphic->GetHeight());
    // A 24-bit bitmap has no transparency, so transparent parts of the graphic come out white.
    bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
    bitmap.GetCanvas()->FillRect({0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
    bitmap.GetCanvas()->Draw(0, 0, graphic);
    Clipboard()->Assign(&bitmap);
}

void TcxCustomImage::CutToClipboard()
{
    // Copies before clearing. When editing is refused, the copy remains on the clipboard and the
    // picture stays.
    CopyToClipboard();
    Clear();
}

bool TcxCustomImage::CanPasteFromClipboard()
{
    // Looks at the configured class and not at GetGraphicClass, so no event handler runs when the
    // menu is merely being updated.
    const TGraphicClass cls = GetActiveImageProperties()->GetGraphicClass();
    if (cls == ClassOf<TBitmap>() || cls == ClassOf<TJPEGImage>())
        return Clipboard()->HasFormat(CF_BITMAP);
    if (cls == ClassOf<TIcon>())
        return false;
    if (cls == ClassOf<TMetafile>())
        return Clipboard()->HasFormat(CF_METAFILEPICT);
    if (cls != nullptr)
        return Clipboard()->HasFormat(FPictureClipboardFormat);
    return Clipboard()->HasFormat(ClipboardPictureFormat());
}

void TcxCustomImage::PasteFromClipboard()
{
    // The clipboard is tested first, so a paste that cannot succeed does not put the editor into
    // editing.
    if (!CanPasteFromClipboard() || !DoEditing())
        return;
    if (!Clipboard()->HasFormat(CF_BITMAP)) {
        FPicture->Assign(Clipboard());
        return;
    }
    // Here the handlers are consulted, with pasting set. For JPEG the clipboard's bitmap is read
    // into a temporary bitmap and converted from there.
    if (GetGraphicClass(true) == ClassOf<TJPEGImage>()) {
        TJPEGImage jpeg;
        TBitmap bitmap;
        bitmap.Assign(Clipboard());
        jpeg.Assign(&bitmap);
        FPicture->SetGraphic(&jpeg);
        return;
    }
    FPicture->GetBitmap()->Assign(Clipboard());
}

void TcxCustomImage::LoadPicture()
{
    if (!CanModifyPicture())
        return;
    TOpenPictureDialog dialog(nullptr);
    TcxCustomImageProperties* properties = GetActiveImageProperties();
    const TGraphicClass cls = properties->GetGraphicClass();
    dialog.SetFilter(!properties->GetCustomFilter().empty() ? properties->GetCustomFilter()
                                                            : GraphicFilter(cls != nullptr ? cls : ClassOf<TGraphic>()));
    bool confirmed = false;
    {
        FInDialog = true;
        TcxEditScopeExit done([this] { FInDialog = false; });
        // Permission to edit is requested only after a file was chosen, so cancelling leaves the
        // editor's state alone. The flag covers both calls and is cleared before the file is
        // loaded.
        confirmed = dialog.Execute() && DoEditing();
    }
    if (confirmed)
        FPicture->LoadFromFile(dialog.GetFileName());
    // Reported after loading, so a handler that is told of a confirmed dialog already sees the new
    // picture.
    if (OnClosePopup)
        OnClosePopup(this, confirmed ? kImageDialogConfirmed : kImageDialogCancelled);
}

void TcxCustomImage::SavePicture()
{
    if (IsPictureEmpty(FPicture.get()))
        return;
    TSavePictureDialog dialog(Application());
    TcxCustomImageProperties* properties = GetActiveImageProperties();
    // Filter and extension follow the class of the picture actually held, which may differ from
    // the configured one. Saving does not require permission to modify.
    const TGraphicClass cls = FPicture->GetGraphic()->ClassType();
    dialog.SetFilter(!properties->GetCustomFilter().empty() ? properties->GetCustomFilter() : GraphicFilter(cls));
    dialog.SetDefaultExt(GraphicExtension(cls));
    bool confirmed = false;
    {
        FInDialog = true;
        TcxEditScopeExit done([this] { FInDialog = false; });
        confirmed = dialog.Execute();
    }
    if (confirmed)
        FPicture->SaveToFile(dialog.GetFileName());
}

// Runs the handler in the control's own settings, then the repository item's if the active
// settings are a different object, so neither is called twice.
void TcxCustomImage::DoCustomClick()
{
    if (GetImageProperties()->OnCustomClick)
        GetImageProperties()->OnCustomClick(this);
    TcxCustomImageProperties* active = GetActiveImageProperties();
    if (GetRepositoryItem() != nullptr && active != GetImageProperties() && active->OnCustomClick)
        active->OnCustomClick(this);
}

void TcxCustomImage::RunUserAction(TcxPopupMenuItem command)
{
    // Marks changes made during the command as the user's, for PictureChanged to see; it stays set
    // while a file dialog is open, and the guard clears it in every case.
    FUserAction = true;
    TcxEditScopeExit done([this] { FUserAction = false; });
    switch (command) {
    case pmiCut: CutToClipboard(); break;
    case pmiCopy: CopyToClipboard(); break;
    case pmiPaste: PasteFromClipboard(); break;
    case pmiDelete: Clear(); break;
    case pmiLoad: LoadPicture(); break;
    case pmiSave: SavePicture(); break;
    case pmiCustom: DoCustomClick(); break;
    }
}

void TcxCustomImage::MenuClick(TObject* sender)
{
    if (auto* item = dynamic_cast<TMenuItem*>(sender); item != nullptr && item->Tag() >= 0)
        RunUserAction(TcxPopupMenuItem(item->Tag()));
}

// Builds the menu once, in the order of kMenuEntries, and refreshes its captions, visibility and
// enabled states on each request.
TPopupMenu* TcxCustomImage::GetStandardMenu()
{
    if (FStandardMenu == nullptr) {
        FStandardMenu = new TPopupMenu(nullptr);
        FStandardMenu->SetImages(GetImageMenuImages());
        for (const MenuEntry& entry : kMenuEntries) {
            // Each item is owned by the menu, so deleting the menu in the destructor is enough.
            auto* item = new TMenuItem(FStandardMenu);
            item->SetCaption(entry.Caption);
            item->SetImageIndex(entry.Image);
            item->SetTag(entry.Tag);
            if (entry.Tag >= 0)
                item->OnClick = TNotifyEvent(this, &TcxCustomImage::MenuClick);
            FStandardMenu->GetItems()->Add(item);
        }
    }
    UpdateStandardMenu();
    return FStandardMenu;
}

void TcxCustomImage::UpdateStandardMenu()
{
    if (FStandardMenu == nullptr)
        return;
    TcxCustomImageProperties* properties = GetActiveImageProperties();
    TcxPopupMenuLayout* layout = properties->GetPopupMenuLayout();
    const TcxPopupMenuItems shown = layout->GetMenuItems();
    const bool modify = CanModifyPicture();
    const bool picture = !IsPictureEmpty(FPicture.get());
    const bool icon = properties->GetGraphicClass() == ClassOf<TIcon>();
    TMenuItem* items = FStandardMenu->GetItems();
    // One entry per row of kMenuEntries, separators included, in the same order. A read-only
    // editor with a bitmap, for example, leaves copy, save and the custom command enabled. Icons
    // can be neither cut nor copied here.
    const bool enabled[] = {modify && picture && !icon, picture && !icon, modify && CanPasteFromClipboard(),
                            modify && picture, true, modify, picture, true, true};
    for (int i = 0; i < items->Count(); ++i) {
        TMenuItem* item = items->Items(i);
        item->SetCaption(kMenuEntries[i].Caption);
        item->SetEnabled(enabled[i]);
        if (item->Tag() >= 0)
            item->SetVisible(shown.Contains(TcxPopupMenuItem(item->Tag())));
    }
    // A separator shows only if some command below it does, so the menu does not end in a line.
    items->Items(4)->SetVisible(shown.Contains(pmiLoad) || shown.Contains(pmiSave) || shown.Contains(pmiCustom));
    items->Items(7)->SetVisible(shown.Contains(pmiCustom));
    TMenuItem* custom = items->Items(8);
    custom->SetCaption(layout->GetCustomMenuItemCaption());
    // Tested before the getter is called, because the getter would create an empty bitmap. The
    // glyph is then copied, so making it transparent does not alter the layout's own.
    if (layout->HasCustomMenuItemGlyph() && !layout->GetCustomMenuItemGlyph()->Empty()) {
        custom->GetBitmap()->Assign(layout->GetCustomMenuItemGlyph());
        custom->GetBitmap()->SetTransparent(true);
        custom->SetImageIndex(-1);
    }
}

// Returns false, leaving the request to the base class, when the application has assigned its own
// menu or the layout lists no commands.
bool TcxCustomImage::ShowPictureMenu(TPoint clientPoint)
{
    if (GetPopupMenu() != nullptr || GetActiveImageProperties()->GetPopupMenuLayout()->GetMenuItems().Empty())
        return false;
    // A keyboard request carries no position, so the menu opens just inside the top left corner.
    if (clientPoint.X == -1 && clientPoint.Y == -1)
        clientPoint = {10, 10};
    const TPoint screen = ClientToScreen(clientPoint);
    GetStandardMenu()->Popup(screen.X, screen.Y);
    return true;
}

void TcxCustomImage::DoContextPopup(TPoint mousePos, bool& handled)
{
    // The platform hands a keyboard request as (-1, -1), a mouse one in client coordinates.
    if (ShowPictureMenu(mousePos)) {
        handled = true;
        return;
    }
    TcxCustomEdit::DoContextPopup(mousePos, handled);
}

void TcxCustomImage::KeyDown(Word& key, TShiftState shift)
{
    // The base class runs first and receives the key by reference; if it changes the key, the
    // shortcuts below no longer match. The shift state must match exactly, so Ctrl+Shift+Insert
    // does nothing here.
    TcxCustomEdit::KeyDown(key, shift);
    FUserAction = true;
    TcxEditScopeExit done([this] { FUserAction = false; });
    if (key == VK_INSERT && shift == TShiftState{ssShift})
        PasteFromClipboard();
    else if (key == VK_INSERT && shift == TShiftState{ssCtrl})
        CopyToClipboard();
    else if (key == VK_DELETE && shift == TShiftState{ssShift})
        CutToClipboard();
}

void TcxCustomImage::KeyPress(char& key)
{
    TcxCustomEdit::KeyPress(key);
    FUserAction = true;
    TcxEditScopeExit done([this] { FUserAction = false; });
    // Ctrl with a letter arrives as the letter's place in the alphabet: C is 3, V is 22 and X is
    // 24.
    switch (key) {
    case 3: CopyToClipboard(); break;
    case 22: PasteFromClipboard(); break;
    case 24: CutToClipboard(); break;
    default: break;
    }
}

// --- The published editor ------------------------------------------------------------------------

template <> void ClassDescription<TcxImage>::Describe(TClassTables& t)
{
    t.Property("Properties", &TcxImage::GetProperties, &TcxImage::SetProperties);
    t.Field("OnGetGraphicClass", &TcxImage::OnGetGraphicClass);
}
IMPLEMENT_CLASS(TcxImage)

TcxImage::TcxImage(TComponent* owner) : TcxCustomImage(owner, ClassOf<TcxImageProperties>()) {}

TcxImageProperties* TcxImage::GetProperties() const
{
    // The cast holds because the constructor hands TcxImageProperties to the base as the settings
    // class.
    return static_cast<TcxImageProperties*>(TcxCustomEdit::GetProperties());
}

void TcxImage::SetProperties(TcxImageProperties* value)
{
    // Copies the settings; the object passed in stays the caller's.
    GetProperties()->Assign(value);
}

void InitializeImageEditUnit()
{
    GetImageMenuImages();
    GetEditorKindRegistry().Register(ClassOf<TcxImageProperties>(), AnsiString(kImageKindText));
}

void FinalizeImageEditUnit()
{
    // Undoes the registration before the resources are freed, the reverse of the order in
    // InitializeImageEditUnit.
    GetEditorKindRegistry().Unregister(ClassOf<TcxImageProperties>());
    FreeImageEditResources();
}
