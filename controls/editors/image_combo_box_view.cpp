// The image combo box's layout (image and text rectangles, the item shown) and painting.
#include "controls/editors/image_combo_box_view.h"

#include "controls/editors/image_combo_box.h"
#include "controls/editors/image_combo_box_layout.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "platform/forms/image_list.h"

// Lays out and paints the image combo box. The view data works out the rectangles in Calculate and
// the text and image index in PutDrawValue, where the edit-value and display-value paths meet, and
// stores them in the view info. The view info then paints from those fields alone, the image first
// and the text editor's part after it.
template <> void ClassDescription<TcxImageComboBoxViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxImageComboBoxViewInfo)

template <> void ClassDescription<TcxImageComboBoxViewData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxImageComboBoxViewData)

void TcxImageComboBoxViewInfo::Assign(const TcxContainerViewInfo& source)
{
    TcxCustomTextEditViewInfo::Assign(source);
    if (const auto* other = dynamic_cast<const TcxImageComboBoxViewInfo*>(&source)) {
        Images = other->Images;
        ImageIndex = other->ImageIndex;
        ImageRect = other->ImageRect;
        ImageAlign = other->ImageAlign;
        ShowDescriptions = other->ShowDescriptions;
    }
}

void TcxImageComboBoxViewInfo::MoveBy(int dx, int dy)
{
    TcxCustomTextEditViewInfo::MoveBy(dx, dy);
    // The rectangle shares the coordinates of the base class's parts and must move with them, or
    // the image would stay behind the text.
    ImageRect = RectOffset(ImageRect, dx, dy);
}

bool TcxImageComboBoxViewInfo::HasVisibleImage() const
{
    // With 4 images, indexes 0 to 3 pass; -1 stands for no image. The rectangle is empty when
    // Calculate found no image list.
    return Images != nullptr && ImageIndex >= 0 && ImageIndex < Images->GetCount() && !IsRectEmpty(ImageRect);
}

void TcxImageComboBoxViewInfo::PaintOn(TcxCanvas* canvas)
{
    if (HasVisibleImage()) {
        TRect clip;
        if (IntersectRect(clip, ImageRect, BorderRect)) {
            canvas->PushClipRegion();
            canvas->ClipToRect(clip);
            if (!Transparent)
                canvas->FillRectColor(ImageRect, BackgroundColor);
            Images->Draw(canvas->GetCanvas(), ImageRect.Left, ImageRect.Top, ImageIndex, Enabled);
            // The pop must come before the exclusion below, since restoring the saved clip region
            // would undo it.
            canvas->PopClipRegion();
            // An opaque image is done: the background must not be painted over it.
            if (!Transparent)
                canvas->ExcludeRectFromClip(clip);
        }
    }
    TcxCustomTextEditViewInfo::PaintOn(canvas);
}

// The cast is unchecked: this class works only with image combo box properties, whose
// GetViewDataClass names it.
TcxCustomImageComboBoxProperties* TcxImageComboBoxViewData::ImageProperties() const
{
    return static_cast<TcxCustomImageComboBoxProperties*>(GetProperties());
}

void TcxImageComboBoxViewData::Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button,
                                         TShiftState shift, TcxCustomEditViewInfo* viewInfo, bool isMouseEvent)
{
    // The base class goes first: the layout below starts from the client rectangle it leaves and
    // replaces its text rectangle.
    TcxCustomComboBoxViewData::Calculate(canvas, bounds, p, button, shift, viewInfo, isMouseEvent);
    auto* imageViewInfo = static_cast<TcxImageComboBoxViewInfo*>(viewInfo);
    TcxCustomImageComboBoxProperties* properties = ImageProperties();
    imageViewInfo->ImageAlign = properties->GetImageAlign();
    imageViewInfo->Images = properties->GetImages();
    imageViewInfo->ShowDescriptions = properties->GetShowDescriptions();
    // Cleared first, so that a view info used before with images does not keep an old rectangle
    // once there is no list.
    imageViewInfo->ImageRect = {};
    if (imageViewInfo->Images != nullptr) {
        const ImageComboEditLayout layout =
            CalculateImageComboEditLayout(viewInfo->ClientRect, ImageComboImageSize(imageViewInfo->Images),
                                          imageViewInfo->ShowDescriptions, imageViewInfo->ImageAlign);
        imageViewInfo->ImageRect = layout.ImageRect;
        imageViewInfo->TextPart.TextRect = layout.TextRect;
        if (!IsInplace()) {
            viewInfo->ClientRect = layout.ClientRect;
            imageViewInfo->TextPart.TextSelected = false;
        }
    }
    // PutDrawValue lets OnGetDisplayText fill in a text even when descriptions are off; it is
    // dropped here.
    if (!imageViewInfo->ShowDescriptions)
        imageViewInfo->TextPart.Text.clear();
}

void TcxImageComboBoxViewData::PutDrawValue(const Variant& value, TcxCustomTextEditViewInfo* viewInfo)
{
    TcxCustomImageComboBoxProperties* properties = ImageProperties();
    const TcxImageComboBoxItem* item = nullptr;
    auto* edit = Edit != nullptr ? dynamic_cast<TcxCustomImageComboBox*>(Edit->HostControl()) : nullptr;
    // A valid list index wins over the value. If items 0 and 2 both have the value 5 and the list
    // is on 2, item 2 is shown, where a search by value would give item 0. Without an editor, or
    // with an index out of range, the value decides.
    const Integer listItem = edit != nullptr ? edit->GetItemIndex() : -1;
    if (listItem >= 0 && listItem < properties->GetItems()->Count())
        item = properties->GetItems()->GetItem(listItem);
    else
        item = properties->FindItemByValue(value);
    const TcxImageComboBoxDisplayInfo info = properties->GetItemDisplayInfo(item);
    AnsiString text = info.Text;
    // The handler can change only the text; the image stays that of the item or the default.
    if (OnGetDisplayText)
        OnGetDisplayText(this, text);
    viewInfo->TextPart.Text = text;
    static_cast<TcxImageComboBoxViewInfo*>(viewInfo)->ImageIndex = info.ImageIndex;
}

void TcxImageComboBoxViewData::EditValueToDrawValue(TcxCanvas* canvas, const Variant& value,
                                                    TcxCustomEditViewInfo* viewInfo)
{
    TcxCustomComboBoxViewData::EditValueToDrawValue(canvas, value, viewInfo);
    PutDrawValue(value, static_cast<TcxCustomTextEditViewInfo*>(viewInfo));
}

void TcxImageComboBoxViewData::DisplayValueToDrawValue(const Variant&, TcxCustomTextEditViewInfo* viewInfo)
{
    // The display value is a description; the editor's value tells which item it is.
    auto* edit = Edit != nullptr ? dynamic_cast<TcxCustomImageComboBox*>(Edit->HostControl()) : nullptr;
    // Without an editor Null is looked up, which gives the defaults unless an item has a value
    // equal to Null.
    PutDrawValue(edit != nullptr ? edit->GetEditValue() : Variant(Null()), viewInfo);
}

void TcxImageComboBoxViewData::EditValueToDisplayText(const Variant& value, AnsiString& text)
{
    // Goes by the value alone: neither the list's current item nor OnGetDisplayText has a say
    // here.
    text = ImageProperties()->GetValueDisplayInfo(value).Text;
}

void TcxImageComboBoxViewData::GetFixedPartSize(TcxCanvas* canvas, bool isInplace, TSize& fixedSize,
                                                TcxCustomEditViewInfo* viewInfo, TSize& minContentSize,
                                                const TcxEditSizeProperties& sizeProperties)
{
    TcxCustomComboBoxViewData::GetFixedPartSize(canvas, isInplace, fixedSize, viewInfo, minContentSize,
                                                sizeProperties);
    const TSize imageSize = ImageComboImageSize(ImageProperties()->GetImages());
    if (imageSize.cx > 0) {
        // An image size of 16 by 16 adds 21 to the fixed width and raises a minimum content height
        // of 13 to 16. The small images count here, not LargeImages.
        fixedSize.cx += imageSize.cx + 5;
        minContentSize.cy = std::max(minContentSize.cy, imageSize.cy);
    } else {
        fixedSize.cx += 1;
    }
}
