/*
 * Wraps an image list handle in a component that makes the list on first need and keeps its
 * settings while there is no handle. Adding and writing create the list through RequireHandle,
 * while drawing, counting and clearing accept that none exists. Successful edits to the images end
 * in Change, which tells the registered links and then the OnChange handler; while the update
 * count is above zero it just notes the change, and EndUpdate sends a single notice. Links and
 * list clear each other's pointers on destruction, so either may go first. Streaming stores the
 * images as one binary block, from which the cell size is also restored.
 */
#include "platform/forms/image_list.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/forms_strings.h"
#include "platform/forms/icon.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

#include <algorithm>

// The names stand in the same order as the styles in Draw's kStyles, which the enum value indexes;
// a reordering must touch both.
const TEnumInfo DrawingStyleInfo{{"dsFocus", "dsSelected", "dsNormal", "dsTransparent"}};
const TEnumInfo ImageTypeInfo{{"itImage", "itMask"}};

namespace {
// Paints the brush where the monochrome source is black, leaves the destination where it is white.
constexpr DWORD kRopBrushWhereBlack = 0x00B8074A;
} // namespace

// ---- TChangeLink

TChangeLink::~TChangeLink()
{
    if (Sender != nullptr)
        Sender->UnRegisterChanges(this);
}

void TChangeLink::Change()
{
    if (OnChange)
        OnChange(Sender);
}

// ---- TCustomImageList

namespace {
COLORREF ListColor(TColor color)
{
    if (color == clNone)
        return CLR_NONE;
    if (color == clDefault)
        return CLR_DEFAULT;
    return ColorToRGB(color);
}

// The list's handle, or an exception: the component's callers expect one for a list that cannot
// be made.
HIMAGELIST RequireHandle(TCustomImageList& list)
{
    // GetHandle has tried to make the list by now, so null means creation failed, not that no
    // image was added yet.
    HIMAGELIST handle = list.GetHandle();
    if (handle == nullptr)
        throw EInvalidOperation(SInvalidImageList);
    return handle;
}
} // namespace

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner)
{
}

TCustomImageList::~TCustomImageList()
{
    // Done first, so a link destroyed later does not call UnRegisterChanges on a dead list.
    for (TChangeLink* link : FClients)
        link->Sender = nullptr;
    FClients.clear();
    FreeHandle();
}

// A shared list is let go without being destroyed, since others may still use it. No notice is
// sent; callers that need one call Change.
void TCustomImageList::FreeHandle()
{
    if (FHandle != nullptr && !FShareImages)
        ImageList_Destroy(FHandle);
    FHandle = nullptr;
}

void TCustomImageList::Initialize()
{
    FHandle = ImageList_Create(FWidth, FHeight, ILC_COLOR32 | (FMasked ? ILC_MASK : 0), FAllocBy, FAllocBy);
    // A new list does not know the background colour, which may have been set while there was no
    // handle.
    if (FHandle != nullptr)
        ImageList_SetBkColor(FHandle, ListColor(FBkColor));
}

HIMAGELIST TCustomImageList::GetHandle()
{
    if (FHandle == nullptr)
        Initialize();
    return FHandle;
}

void TCustomImageList::SetHandle(HIMAGELIST value)
{
    FreeHandle();
    FHandle = value;
    // The given list decides the cell size; a null handle keeps the last size for the list that
    // GetHandle makes next.
    if (FHandle != nullptr) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(FHandle, &cx, &cy);
        FWidth = cx;
        FHeight = cy;
    }
    Change();
}

// Builds nothing itself: the next GetHandle makes the new list from the current settings.
void TCustomImageList::Recreate()
{
    FreeHandle();
    Change();
}

// Asking for the count does not create a list. Zero for a missing handle also makes CheckIndex
// refuse any index, so methods that pass it can use FHandle directly.
Integer TCustomImageList::GetCount()
{
    return FHandle != nullptr ? ImageList_GetImageCount(FHandle) : 0;
}

void TCustomImageList::SetWidth(Integer value)
{
    SetSize(value, FHeight);
}

void TCustomImageList::SetHeight(Integer value)
{
    SetSize(FWidth, value);
}

void TCustomImageList::SetSize(Integer width, Integer height)
{
    if (width <= 0 || height <= 0 || width > kMaxImageListCellSide || height > kMaxImageListCellSide)
        throw EInvalidOperation(SInvalidImageSize);
    if (width == FWidth && height == FHeight)
        return;
    FWidth = width;
    FHeight = height;
    if (FHandle != nullptr) {
        // In the Win32 API this call also empties the list, so images must be added again after a
        // size change.
        ImageList_SetIconSize(FHandle, width, height);
        Change();
    }
}

void TCustomImageList::SetBkColor(TColor value)
{
    FBkColor = value;
    if (FHandle != nullptr)
        ImageList_SetBkColor(FHandle, ListColor(value));
    Change();
}

void TCustomImageList::SetBlendColor(TColor value)
{
    FBlendColor = value;
    Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle value)
{
    if (value != FDrawingStyle) {
        FDrawingStyle = value;
        Change();
    }
}

void TCustomImageList::SetImageType(TImageType value)
{
    if (value != FImageType) {
        FImageType = value;
        Change();
    }
}

void TCustomImageList::SetMasked(bool value)
{
    if (value == FMasked)
        return;
    FMasked = value;
    // The mask is part of the list's form: a new list, without the images.
    if (FHandle != nullptr)
        Recreate();
}

void TCustomImageList::CheckIndex(Integer index)
{
    if (index < 0 || index >= GetCount())
        throw EInvalidOperation(SImageIndexError);
}

Integer TCustomImageList::Add(TBitmap* image, TBitmap* mask)
{
    if (image == nullptr || image->Empty())
        return -1;
    // The result is the index of the first image added: a 64-pixel-wide strip with 16-pixel cells
    // adds four at once.
    const Integer index =
        ImageList_Add(RequireHandle(*this), image->GetHandle(), mask ? mask->GetHandle() : nullptr);
    if (index < 0)
        throw EInvalidOperation(SInvalidImageSize);
    Change();
    return index;
}

Integer TCustomImageList::AddMasked(TBitmap* image, TColor maskColor)
{
    if (image == nullptr || image->Empty())
        return -1;
    // clDefault takes the picture's own transparent colour, the bottom-left pixel by default.
    if (maskColor == clDefault)
        maskColor = image->GetTransparentColor();
    const Integer index =
        ImageList_AddMasked(RequireHandle(*this), image->GetHandle(), ColorToRGB(maskColor));
    if (index < 0)
        throw EInvalidOperation(SInvalidImageSize);
    Change();
    return index;
}

Integer TCustomImageList::AddIcon(TIcon* icon)
{
    if (icon == nullptr || icon->Empty())
        return -1;
    const Integer index = ImageList_AddIcon(RequireHandle(*this), icon->GetHandle());
    if (index < 0)
        throw EInvalidOperation(SInvalidImageSize);
    Change();
    return index;
}

void TCustomImageList::Replace(Integer index, TBitmap* image, TBitmap* mask)
{
    CheckIndex(index);
    if (image == nullptr ||
        !ImageList_Replace(FHandle, index, image->GetHandle(), mask ? mask->GetHandle() : nullptr))
        throw EInvalidOperation(SReplaceImage);
    Change();
}

void TCustomImageList::ReplaceMasked(Integer index, TBitmap* image, TColor maskColor)
{
    CheckIndex(index);
    if (image == nullptr || image->Empty())
        throw EInvalidOperation(SReplaceImage);
    // Added at the end, then moved into place: the masking is the same as AddMasked's.
    HIMAGELIST scratch = ImageList_Create(FWidth, FHeight, ILC_COLOR32 | ILC_MASK, 1, 1);
    IMAGEINFO info;
    // The scratch list starts empty, so a successful add returns 0; anything else means failure.
    bool ok = scratch && ImageList_AddMasked(scratch, image->GetHandle(), ColorToRGB(maskColor)) == 0 &&
              ImageList_GetImageInfo(scratch, 0, &info);
    if (ok) {
        TBitmap cell, cellMask;
        cell.SetPixelFormat(pf32bit);
        cell.SetSize(FWidth, FHeight);
        cellMask.SetSize(FWidth, FHeight);
        cellMask.SetMonochrome(true);
        // The picture and its mask are drawn apart, without background or blend colour, to get the
        // two bitmaps that ImageList_Replace wants.
        ImageList_DrawEx(scratch, 0, cell.GetCanvas()->GetHandle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE,
                         ILD_IMAGE);
        ImageList_DrawEx(scratch, 0, cellMask.GetCanvas()->GetHandle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE,
                         ILD_MASK);
        cell.Dormant();
        cellMask.Dormant();
        ok = ImageList_Replace(FHandle, index, cell.GetHandle(), cellMask.GetHandle());
    }
    // Freed before the throw, so a failed replacement does not leak it.
    if (scratch)
        ImageList_Destroy(scratch);
    if (!ok)
        throw EInvalidOperation(SReplaceImage);
    Change();
}

void TCustomImageList::Delete(Integer index)
{
    CheckIndex(index);
    // Later images move down by one: after deleting 2, the former 3 is 2.
    ImageList_Remove(FHandle, index);
    Change();
}

void TCustomImageList::Clear()
{
    if (FHandle != nullptr)
        ImageList_Remove(FHandle, -1);
    Change();
}

void TCustomImageList::Draw(TCanvas* canvas, Integer x, Integer y, Integer index, bool enabled)
{
    Draw(canvas, x, y, index, FDrawingStyle, FImageType, enabled);
}

void TCustomImageList::Draw(TCanvas* canvas, Integer x, Integer y, Integer index, TDrawingStyle drawingStyle,
                            TImageType imageType, bool enabled)
{
    if (FHandle == nullptr || canvas == nullptr)
        return;
    static constexpr UINT kStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
    UINT style = kStyles[drawingStyle];
    if (imageType == itMask)
        style |= ILD_MASK;
    DoDraw(index, canvas, x, y, style, enabled);
}

void TCustomImageList::DoDraw(Integer index, TCanvas* canvas, Integer x, Integer y, UINT style, bool enabled)
{
    if (FHandle == nullptr || index < 0 || index >= GetCount())
        return;
    HDC dc = canvas->GetHandle();
    if (enabled) {
        ImageList_DrawEx(FHandle, index, dc, x, y, 0, 0, ListColor(FBkColor), ListColor(FBlendColor), style);
        return;
    }
    // Greyed: the image's dark opaque pixels make a shape, drawn in the highlight colour one pixel
    // down and right and in the shadow colour in place, as disabled glyphs look.
    TBitmap shape;
    shape.SetSize(FWidth, FHeight);
    HDC shapeDC = shape.GetCanvas()->GetHandle();
    // The white ground matters: transparent pixels stay white and so drop out of the shape below.
    PatBlt(shapeDC, 0, 0, FWidth, FHeight, WHITENESS);
    ImageList_DrawEx(FHandle, index, shapeDC, 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
    shape.SetMonochrome(true);
    HDC monoDC = shape.GetCanvas()->GetHandle();
    // A monochrome source takes its black pixels from the text colour and its white ones from the
    // background colour of the target DC. The raster operation needs true black and white there,
    // and the caller's colours are put back at the end.
    const COLORREF oldText = SetTextColor(dc, 0x000000);
    const COLORREF oldBk = ::SetBkColor(dc, 0xFFFFFF);
    // Highlight first, shadow second, so the shadow covers where they overlap. Drawn at (10, 10),
    // the highlight starts at (11, 11).
    for (const auto& [offset, color] : {std::pair{1, COLOR_BTNHIGHLIGHT}, std::pair{0, COLOR_BTNSHADOW}}) {
        // System colour brushes belong to the system, so they are taken out of the DC again but
        // not deleted.
        HGDIOBJ old = SelectObject(dc, GetSysColorBrush(color));
        BitBlt(dc, x + offset, y + offset, FWidth, FHeight, monoDC, 0, 0, kRopBrushWhereBlack);
        SelectObject(dc, old);
    }
    SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBk);
}

bool TCustomImageList::GetBitmap(Integer index, TBitmap* image)
{
    if (image == nullptr || FHandle == nullptr || index < 0 || index >= GetCount())
        return false;
    image->SetSize(FWidth, FHeight);
    return ImageList_Draw(FHandle, index, image->GetCanvas()->GetHandle(), 0, 0, ILD_NORMAL);
}

void TCustomImageList::GetIcon(Integer index, TIcon* icon)
{
    if (icon == nullptr || FHandle == nullptr || index < 0 || index >= GetCount())
        return;
    // ImageList_GetIcon makes a new icon, and SetHandle passes its ownership to the TIcon.
    icon->SetHandle(ImageList_GetIcon(FHandle, index, ILD_NORMAL));
}

void TCustomImageList::Assign(TPersistent* source)
{
    if (source == nullptr) {
        Clear();
        return;
    }
    if (auto* list = dynamic_cast<TCustomImageList*>(source)) {
        if (list == this)
            return;
        // Must come before FShareImages is reset below, for that flag decides whether the old
        // handle is destroyed.
        FreeHandle();
        FWidth = list->FWidth;
        FHeight = list->FHeight;
        FAllocBy = list->FAllocBy;
        FBkColor = list->FBkColor;
        FBlendColor = list->FBlendColor;
        FDrawingStyle = list->FDrawingStyle;
        FImageType = list->FImageType;
        FMasked = list->FMasked;
        // The duplicate made below belongs to this list, so it must be destroyed with it, even if
        // the source shares its own.
        FShareImages = false;
        if (list->FHandle != nullptr)
            FHandle = ImageList_Duplicate(list->FHandle);
        Change();
        return;
    }
    TComponent::Assign(source);
}

void TCustomImageList::RegisterChanges(TChangeLink* link)
{
    if (link == nullptr)
        return;
    link->Sender = this;
    // Registering twice adds one entry, so the link is told once per change.
    if (std::find(FClients.begin(), FClients.end(), link) == FClients.end())
        FClients.push_back(link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* link)
{
    std::erase(FClients, link);
    if (link != nullptr && link->Sender == this)
        link->Sender = nullptr;
}

void TCustomImageList::EndUpdate()
{
    // Nested updates notify once, at the outermost end, and then only if something changed. The
    // count must reach 0 before Change runs, or Change would merely set the flag again. Extra
    // calls at 0 do nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChanged)
        Change();
}

void TCustomImageList::Change()
{
    if (FUpdateCount > 0) {
        FChanged = true;
        return;
    }
    FChanged = false;
    // A client may unregister itself while being told.
    const std::vector<TChangeLink*> clients = FClients;
    // The copy keeps the loop valid while FClients shrinks; the lookup skips links that an earlier
    // callback unregistered or destroyed, whose pointers must not be followed.
    for (TChangeLink* link : clients)
        if (std::find(FClients.begin(), FClients.end(), link) != FClients.end())
            link->Change();
    if (OnChange)
        OnChange(this);
}

void TCustomImageList::ReadData(TStream& stream)
{
    const Int64 position = stream.Position();
    const Int64 size = stream.Size();
    const Int64 remaining = size > position ? size - position : 0;
    if (remaining > Int64(64) << 20)
        throw EReadError(SImageReadFail);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(remaining));
    if (!bytes.empty())
        stream.ReadBuffer(bytes.data(), Longint(bytes.size()));
    std::size_t used = 0;
    // The new list is read in full before the old one is freed, so bad data leaves the present
    // images alone.
    HIMAGELIST handle = ImageList_Read(bytes, &used);
    if (handle == nullptr)
        throw EReadError(SImageReadFail);
    // The whole rest of the stream was read; stepping back leaves what follows the list to the
    // next reader. From position 100 with 5000 bytes used, it goes on at 5100.
    stream.SetPosition(position + Int64(used));
    int cx = 0, cy = 0;
    ImageList_GetIconSize(handle, &cx, &cy);
    FreeHandle();
    FHandle = handle;
    FWidth = cx;
    FHeight = cy;
    Change();
}

void TCustomImageList::WriteData(TStream& stream)
{
    std::vector<std::uint8_t> bytes;
    // Written to memory first, so a failure here puts nothing into the stream. A missing list is
    // created on the way.
    if (!ImageList_Write(RequireHandle(*this), bytes))
        throw EWriteError(SImageWriteFail);
    stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
}

void TCustomImageList::DefineProperties(TFiler& filer)
{
    TComponent::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "Bitmap", [this](TStream& stream) { ReadData(stream); },
        [this](TStream& stream) { WriteData(stream); }, GetCount() > 0);
}

bool TDragImageList::SetDragImage(Integer index, Integer hotSpotX, Integer hotSpotY)
{
    // A refused index leaves the earlier drag image and hot spot unchanged.
    if (index < 0 || index >= GetCount())
        return false;
    FDragIndex = index;
    FDragHotspot = Point(hotSpotX, hotSpotY);
    return true;
}

template <> void ClassDescription<TCustomImageList>::Describe(TClassTables& t)
{
    t.Property("AllocBy", &TCustomImageList::GetAllocBy, &TCustomImageList::SetAllocBy).Default(4);
    t.Property("BlendColor", &TCustomImageList::GetBlendColor, &TCustomImageList::SetBlendColor)
        .NamedValues(ColorIdentMap)
        .Default(clNone);
    t.Property("BkColor", &TCustomImageList::GetBkColor, &TCustomImageList::SetBkColor)
        .NamedValues(ColorIdentMap)
        .Default(clNone);
    t.Property("DrawingStyle", &TCustomImageList::GetDrawingStyle, &TCustomImageList::SetDrawingStyle,
               DrawingStyleInfo)
        .Default(dsNormal);
    // Width and Height are set one at a time; each setter hands SetSize the other's current value,
    // so they may come in either order.
    t.Property("Height", &TCustomImageList::GetHeight, &TCustomImageList::SetHeight).Default(16);
    t.Property("ImageType", &TCustomImageList::GetImageType, &TCustomImageList::SetImageType, ImageTypeInfo)
        .Default(itImage);
    t.Property("Masked", &TCustomImageList::GetMasked, &TCustomImageList::SetMasked).Default(true);
    t.Property("ShareImages", &TCustomImageList::GetShareImages, &TCustomImageList::SetShareImages)
        .Default(false);
    t.Property("Width", &TCustomImageList::GetWidth, &TCustomImageList::SetWidth).Default(16);
    t.Field("OnChange", &TCustomImageList::OnChange);
}

IMPLEMENT_CLASS(TCustomImageList)
IMPLEMENT_CLASS(TDragImageList)
IMPLEMENT_CLASS(TImageList)
