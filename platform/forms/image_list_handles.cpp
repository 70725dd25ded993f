/*
 * Keeps image lists behind opaque handles and adds to, draws, copies and streams them. A handle is
 * a number that FindList looks up in a shared map, and the ImageListData found there owns a 32-bit
 * picture, a 1-bit mask and a memory DC for each. New images pass through ReadSource, which turns
 * a bitmap into plain 32-bit pixels, and then WriteCell, which fills a cell in both bitmaps and
 * decides whether it counts as an alpha image. That decision, kept in HasAlpha, later tells
 * ImageList_DrawEx whether to blend or to combine mask and picture. Reserve has to make room
 * before a cell is written, and it replaces both bitmaps when it grows them.
 */
#include "platform/forms/image_list.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/bmp_codec.h"
#include "platform/forms/canvas.h"
#include "platform/forms/forms_strings.h"
#include "platform/forms/icon.h"
#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_transfer.h"
#include "platform/gdi/top_down_dib.h"
#include "platform/user/cursors.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/byte_reader.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {
// Fixes the grid of the bitmaps in memory and of the pictures ImageList_Write puts out.
// ImageList_Read takes its column count from the picture instead.
constexpr int kColumns = 4;
// A few thousand images are far beyond any glyph list.
constexpr int kMaxImages = 4096;
constexpr std::uint16_t kStreamMagic = 0x4C49; // "IL"
constexpr std::uint16_t kStreamVersion = 0x0101;
// Seven 16-bit fields, the 32-bit background, the 16-bit flags and four 16-bit overlay indices: 14
// + 4 + 2 + 8 = 28.
constexpr std::size_t kStreamHeaderSize = 28;

// One list: the cells as a top-down 32-bit DIB and a 1-bit DIB mask, each kept selected into a
// memory DC of its own (so the handles IMAGEINFO gives out cannot be deleted under the list).
struct ImageListData
{
    int Cx = 0;
    int Cy = 0;
    // The ILC_MASK bit steers the code here; the colour depth bits are just kept, since the
    // picture has 32 bits whatever they say.
    UINT Flags = 0;
    // The least number of cells Reserve tries to add when the bitmaps are full.
    int Grow = 4;
    // Cells 0 to Count - 1 hold images. What lies in the cells from there up to Capacity has no
    // meaning.
    int Count = 0;
    int Capacity = 0; // cells the bitmaps have room for, a multiple of kColumns
    COLORREF BkColor = CLR_NONE;
    // One entry per image, set by WriteCell. It must move together with the cells, as RemoveAt
    // does, or an image is drawn the wrong way.
    std::vector<bool> HasAlpha;
    HBITMAP Image = nullptr;
    HBITMAP Mask = nullptr;
    HDC ImageDC = nullptr;
    HDC MaskDC = nullptr;
    // The bitmaps the two DCs were created with. They go back in before the DCs are deleted, which
    // frees the list's own bitmaps for deletion.
    HGDIOBJ OldImage = nullptr;
    HGDIOBJ OldMask = nullptr;

    ImageListData() = default;
    // The list owns GDI handles that its destructor deletes, so a copy would delete them a second
    // time.
    ImageListData(const ImageListData&) = delete;
    ImageListData& operator=(const ImageListData&) = delete;
    ~ImageListData() { Release(); }

    // Frees the bitmaps and DCs and drops the images, but leaves Cx, Cy, Flags, Grow and BkColor
    // alone. With everything reset to null and zero, Reserve can build the list anew, and a second
    // call does nothing.
    void Release()
    {
        if (ImageDC) {
            SelectObject(ImageDC, OldImage);
            DeleteDC(ImageDC);
        }
        if (MaskDC) {
            SelectObject(MaskDC, OldMask);
            DeleteDC(MaskDC);
        }
        if (Image)
            DeleteObject(Image);
        if (Mask)
            DeleteObject(Mask);
        ImageDC = MaskDC = nullptr;
        Image = Mask = nullptr;
        OldImage = OldMask = nullptr;
        Count = Capacity = 0;
        HasAlpha.clear();
    }

    // Cells run left to right, then down. With 16 x 16 cells, index 6 is column 2, row 1, so its
    // cell starts at (32, 16).
    TRect Cell(int index) const { return Bounds((index % kColumns) * Cx, (index / kColumns) * Cy, Cx, Cy); }
    // Null until Reserve has made the bitmaps. Pixel, IsTransparent and SetTransparent use the
    // result untested, so they may be called just for cells within Capacity.
    DibSectionBitmap* ImageBits() const { return dynamic_cast<DibSectionBitmap*>(FindBitmap(Image)); }
    DibSectionBitmap* MaskBits() const { return dynamic_cast<DibSectionBitmap*>(FindBitmap(Mask)); }
    std::uint32_t* Pixel(int x, int y) const
    {
        DibSectionBitmap* bits = ImageBits();
        const DibLayout& layout = bits->Layout();
        // The row offset is in bytes and is added before the cast; x is added after it and so
        // counts whole pixels.
        return reinterpret_cast<std::uint32_t*>(bits->Bits() +
                                                std::size_t(layout.MemoryRow(y)) * layout.RowBytes) +
               x;
    }
    bool IsTransparent(int x, int y) const
    {
        DibSectionBitmap* bits = MaskBits();
        const DibLayout& layout = bits->Layout();
        const std::uint8_t* row = bits->Bits() + std::size_t(layout.MemoryRow(y)) * layout.RowBytes;
        // The leftmost pixel of a byte is its highest bit: x = 10 is in byte 1, shifted down by 5.
        // A set bit means transparent.
        return (row[x / 8] >> (7 - x % 8)) & 1;
    }
    void SetTransparent(int x, int y, bool transparent) const
    {
        DibSectionBitmap* bits = MaskBits();
        const DibLayout& layout = bits->Layout();
        std::uint8_t* row = bits->Bits() + std::size_t(layout.MemoryRow(y)) * layout.RowBytes;
        // The same bit order as in IsTransparent: x = 10 gives 0x80 >> 2 = 0x20 in byte 1. The
        // other seven pixels of the byte keep their values.
        const std::uint8_t bit = std::uint8_t(0x80 >> (x % 8));
        row[x / 8] = transparent ? std::uint8_t(row[x / 8] | bit) : std::uint8_t(row[x / 8] & ~bit);
    }
};

// Made by the first AddList and deleted with the last list. The lists sit behind unique_ptr, so a
// pointer from FindList stays good while other lists are added or destroyed.
std::map<std::uintptr_t, std::unique_ptr<ImageListData>>* gLists = nullptr;
// Starts at 1 because a zero handle means no list. It keeps counting when the map is deleted, so
// the handle of a destroyed list does not come to mean a newer one.
std::uintptr_t gNextListId = 1;

// The handle is a map key and not an address, so it must not be dereferenced. Null, unknown and
// destroyed handles all give nullptr.
ImageListData* FindList(HIMAGELIST handle)
{
    if (!gLists || !handle)
        return nullptr;
    auto it = gLists->find(reinterpret_cast<std::uintptr_t>(handle));
    return it == gLists->end() ? nullptr : it->second.get();
}

HIMAGELIST AddList(std::unique_ptr<ImageListData> data)
{
    if (!gLists)
        gLists = new std::map<std::uintptr_t, std::unique_ptr<ImageListData>>();
    const std::uintptr_t id = gNextListId++;
    gLists->emplace(id, std::move(data));
    return reinterpret_cast<HIMAGELIST>(id);
}

HBITMAP CreateTopDownDib(int width, int height, int bits)
{
    BitmapInfoBuffer info{};
    info.Header.biSize = kBitmapInfoHeaderSize;
    info.Header.biWidth = width;
    // A negative height asks for the top row first in memory.
    info.Header.biHeight = -height;
    info.Header.biPlanes = 1;
    info.Header.biBitCount = WORD(bits);
    // Colour 0 is black and colour 1 white, so a set mask bit is a white, transparent pixel both
    // to blits and to IsTransparent.
    if (bits == 1) {
        info.Header.biClrUsed = 2;
        info.Colors[0] = RGBQUAD{0, 0, 0, 0};
        info.Colors[1] = RGBQUAD{255, 255, 255, 0};
    }
    return CreateDIBSection(nullptr, info.Info(), DIB_RGB_COLORS, nullptr, nullptr, 0);
}

// Makes room for count images, keeping the cells there are.
bool Reserve(ImageListData& list, int count)
{
    if (count <= list.Capacity)
        return true;
    if (count > kMaxImages)
        return false;
    // Grows by at least Grow cells, up to kMaxImages, and then to full rows. With Capacity 4, Grow
    // 1 and count 5 this gives 5 cells, rounded up to 8.
    const int cells = std::min(kMaxImages, std::max(count, list.Capacity + std::max(list.Grow, 1)));
    const int capacity = (cells + kColumns - 1) / kColumns * kColumns;
    const int width = kColumns * list.Cx, height = capacity / kColumns * list.Cy;
    // Refused before anything is allocated, so the list keeps its present bitmaps and images.
    if (height > kMaxBitmapSide)
        return false;
    HBITMAP image = CreateTopDownDib(width, height, 32);
    HBITMAP mask = CreateTopDownDib(width, height, 1);
    // Either both bitmaps are replaced or neither is, so picture and mask keep the same size.
    if (!image || !mask) {
        if (image)
            DeleteObject(image);
        if (mask)
            DeleteObject(mask);
        return false;
    }
    // The first reservation makes the DCs and notes their original bitmaps. Later ones must leave
    // OldImage and OldMask as they are, because SelectObject then answers the list's previous
    // bitmaps.
    if (!list.ImageDC) {
        list.ImageDC = CreateCompatibleDC(nullptr);
        list.MaskDC = CreateCompatibleDC(nullptr);
        list.OldImage = SelectObject(list.ImageDC, image);
        list.OldMask = SelectObject(list.MaskDC, mask);
    } else {
        // The present bitmaps are still selected into the list's DCs, which serve as the source,
        // so the new ones are filled through a temporary DC.
        HDC from = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(from, image);
        BitBlt(from, 0, 0, width, height, list.ImageDC, 0, 0, SRCCOPY);
        SelectObject(from, mask);
        BitBlt(from, 0, 0, width, height, list.MaskDC, 0, 0, SRCCOPY);
        SelectObject(from, old);
        DeleteDC(from);
        // Selecting the new bitmaps releases the old ones from the DCs, and that has to happen
        // before they are deleted.
        SelectObject(list.ImageDC, image);
        SelectObject(list.MaskDC, mask);
        DeleteObject(list.Image);
        DeleteObject(list.Mask);
    }
    list.Image = image;
    list.Mask = mask;
    list.Capacity = capacity;
    return true;
}

// A bitmap's pixels as 32-bit top-down rows, and whether it is a 32-bit DIB (whose alpha bytes mean
// something).
struct SourcePixels
{
    int Width = 0;
    int Height = 0;
    bool IsDib32 = false;
    std::vector<std::uint32_t> Pixels;
    // Does no range check; callers test x and y against Width and Height first.
    std::uint32_t At(int x, int y) const { return Pixels[std::size_t(y) * Width + x]; }
};

// Copies the pixels out whatever the bitmap's depth, so the callers handle one format. Answers
// false for an unknown bitmap or when GetDIBits delivers no rows.
bool ReadSource(HBITMAP bitmap, SourcePixels& out)
{
    BitmapObject* object = FindBitmap(bitmap);
    if (!object)
        return false;
    out.Width = object->Width();
    out.Height = object->Height();
    auto* dib = dynamic_cast<DibSectionBitmap*>(object);
    // For other bitmaps the top byte of the converted pixels is not taken as alpha.
    out.IsDib32 = dib && dib->BitsPerPixel() == 32;
    out.Pixels.assign(std::size_t(out.Width) * out.Height, 0);
    BITMAPINFO info = TopDownDib32Info(out.Width, out.Height);
    return GetDIBits(nullptr, bitmap, 0, UINT(out.Height), out.Pixels.data(), &info, DIB_RGB_COLORS) != 0;
}

// Writes one cell from column offset sourceX of the image (and mask), transparent where isMasked
// says so. The stored colour of a transparent pixel is 0, so drawing can OR the image in.
template <typename MaskTest>
void WriteCell(ImageListData& list, int index, const SourcePixels& image, int sourceX, MaskTest isMasked)
{
    const TRect cell = list.Cell(index);
    const bool useMask = (list.Flags & ILC_MASK) != 0;
    // Alpha means something only in a 32-bit DIB whose alpha bytes are neither all 0 nor all 255.
    bool anyZero = false, anyOther = false;
    if (image.IsDib32) {
        // Looks just at the part of the source this cell takes, so images cut from one strip can
        // differ in whether they have alpha.
        for (int y = 0; y < list.Cy && y < image.Height; ++y)
            for (int x = 0; x < list.Cx && sourceX + x < image.Width; ++x) {
                const std::uint32_t a = image.At(sourceX + x, y) >> 24;
                anyZero = anyZero || a == 0;
                anyOther = anyOther || (a != 0 && a != 255);
            }
    }
    // One partly transparent pixel is enough. If the bytes are just 0 and 255, a list with a mask
    // relies on the mask instead. Opaque images look like that when read back from a stream, since
    // their transparent pixels are stored as 0 and the others with 255.
    const bool alpha = image.IsDib32 && (anyOther || (anyZero && !useMask));
    for (int y = 0; y < list.Cy; ++y)
        for (int x = 0; x < list.Cx; ++x) {
            // Whatever the source does not cover becomes transparent: a 16 x 12 image in a list of
            // 16 x 16 cells leaves the last four rows empty.
            const bool inside = y < image.Height && sourceX + x < image.Width;
            std::uint32_t pixel = inside ? image.At(sourceX + x, y) : 0;
            // The inside test comes first because isMasked may index the mask's pixels with these
            // source coordinates. Without ILC_MASK it is not asked at all.
            bool transparent = !inside || (useMask && isMasked(sourceX + x, y, pixel));
            // Pixels with zero alpha also go into the mask, so it stays usable on its own, for
            // instance for icons. Images without alpha get 255 in the top byte.
            if (alpha)
                transparent = transparent || (pixel >> 24) == 0;
            else
                pixel |= 0xFF000000u;
            if (transparent)
                pixel = 0;
            *list.Pixel(cell.Left + x, cell.Top + y) = pixel;
            list.SetTransparent(cell.Left + x, cell.Top + y, transparent);
        }
    // A new image extends the vector; a replaced one already has its entry.
    if (int(list.HasAlpha.size()) <= index)
        list.HasAlpha.resize(index + 1);
    list.HasAlpha[index] = alpha;
}

// Adds the images of a strip, or writes over one image when replaceIndex is not negative. The
// whole source is read before the list is touched, so an unreadable bitmap changes nothing.
template <typename MaskTest>
int AddImages(HIMAGELIST handle, HBITMAP image, int replaceIndex, MaskTest isMasked)
{
    ImageListData* list = FindList(handle);
    SourcePixels pixels;
    if (!list || !ReadSource(image, pixels))
        return -1;
    if (replaceIndex >= 0) {
        if (replaceIndex >= list->Count)
            return -1;
        // A replacement takes the source's first cell, from column 0, and leaves Count as it is.
        WriteCell(*list, replaceIndex, pixels, 0, isMasked);
        return replaceIndex;
    }
    // Columns that do not fill a cell are dropped: a width of 50 with 16-pixel cells gives 3
    // images and leaves 2 columns unused. A source narrower than a cell still makes one image.
    const int count = std::max(1, pixels.Width / list->Cx);
    // Room for the whole strip is made before the first cell is written, so a refusal adds none of
    // its images.
    if (!Reserve(*list, list->Count + count))
        return -1;
    const int first = list->Count;
    for (int i = 0; i < count; ++i)
        WriteCell(*list, first + i, pixels, i * list->Cx, isMasked);
    list->Count += count;
    return first;
}

// The mask shares the image's coordinates, so the mask of a strip must be laid out like the strip.
// Pixels the mask does not reach count as opaque, and a mask that cannot be read counts as no
// mask.
int AddWithMask(HIMAGELIST handle, HBITMAP image, HBITMAP mask, int replaceIndex)
{
    SourcePixels maskPixels;
    const bool hasMask = mask != nullptr && ReadSource(mask, maskPixels);
    return AddImages(handle, image, replaceIndex, [&](int x, int y, std::uint32_t) {
        return hasMask && x < maskPixels.Width && y < maskPixels.Height && IsLightPixel(maskPixels.At(x, y));
    });
}

// weightOfB is in 256ths. Black mixed with a channel of 255 at weight 64 gives 255 * 64 >> 8 = 63.
// The top byte of the result is 0.
COLORREF Mix(COLORREF a, COLORREF b, int weightOfB)
{
    auto channel = [&](int shift) {
        const int x = int((a >> shift) & 0xFF), y = int((b >> shift) & 0xFF);
        return COLORREF((x * (256 - weightOfB) + y * weightOfB) >> 8) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// Works upwards so that each cell is read before it is overwritten: removing 2 of 5 copies 3 to 2,
// then 4 to 3. The bitmaps keep their size, and index must be below Count.
void RemoveAt(ImageListData& list, int index)
{
    // Every later image moves one cell back.
    for (int i = index; i + 1 < list.Count; ++i) {
        const TRect to = list.Cell(i), from = list.Cell(i + 1);
        for (int y = 0; y < list.Cy; ++y)
            for (int x = 0; x < list.Cx; ++x) {
                *list.Pixel(to.Left + x, to.Top + y) = *list.Pixel(from.Left + x, from.Top + y);
                list.SetTransparent(to.Left + x, to.Top + y, list.IsTransparent(from.Left + x, from.Top + y));
            }
        list.HasAlpha[i] = list.HasAlpha[i + 1];
    }
    --list.Count;
    list.HasAlpha.resize(list.Count);
}
} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow)
{
    if (cx <= 0 || cy <= 0 || cx > kMaxImageListCellSide || cy > kMaxImageListCellSide)
        return nullptr;
    auto data = std::make_unique<ImageListData>();
    data->Cx = cx;
    data->Cy = cy;
    data->Flags = flags;
    // Keeps the growth step at 1 or more, whatever the caller or a stream gives.
    data->Grow = std::clamp(grow, 1, kMaxImages);
    // Reserves at least one cell, so a list that gets a handle starts out with its bitmaps and
    // DCs. If this fails, data frees itself on return.
    if (!Reserve(*data, std::clamp(initial, 1, kMaxImages)))
        return nullptr;
    return AddList(std::move(data));
}

BOOL ImageList_Destroy(HIMAGELIST handle)
{
    if (!FindList(handle))
        return FALSE;
    // Erasing the entry runs the destructor of ImageListData, which frees the GDI objects.
    gLists->erase(reinterpret_cast<std::uintptr_t>(handle));
    if (gLists->empty()) {
        delete gLists;
        gLists = nullptr;
    }
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle)
{
    ImageListData* list = FindList(handle);
    return list ? list->Count : 0;
}

// Either pointer may be null when the caller wants just one of the sizes.
BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy)
{
    ImageListData* list = FindList(handle);
    if (!list)
        return FALSE;
    if (cx)
        *cx = list->Cx;
    if (cy)
        *cy = list->Cy;
    return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST handle, int cx, int cy)
{
    ImageListData* list = FindList(handle);
    if (!list || cx <= 0 || cy <= 0 || cx > kMaxImageListCellSide || cy > kMaxImageListCellSide)
        return FALSE;
    // The old cells are laid out for the old size, so they go before Cx and Cy change. A size
    // refused above leaves the images in place; a failing Reserve below comes after they are gone.
    list->Release();
    list->Cx = cx;
    list->Cy = cy;
    return Reserve(*list, 1);
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    return AddWithMask(list, image, mask, -1);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor)
{
    // The colour is taken through the pixel form and back so that it compares equal to what
    // ColorRefFromPixel gives for the source's pixels.
    const std::uint32_t key = ColorRefFromPixel(PixelFromColorRef(maskColor));
    return AddImages(list, image, -1,
                     [&](int, int, std::uint32_t pixel) { return ColorRefFromPixel(pixel) == key; });
}

BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask)
{
    // A negative index has to be stopped here, because AddWithMask would take it as a request to
    // append.
    return index >= 0 && AddWithMask(list, image, mask, index) == index;
}

// Turns the icon into a colour bitmap and a mask of the list's cell size and passes both on as an
// ordinary image. Negative indices append; one past the last image answers -1.
int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon)
{
    ImageListData* list = FindList(handle);
    ICONINFO info;
    // GetIconInfo creates bitmaps that the caller must delete, which the loop at the end does. The
    // list is tested first so that none are made for a bad handle.
    if (!list || !GetIconInfo(icon, &info))
        return -1;
    // The icon is drawn at the list's size onto black through its mask, giving the colours the
    // OR step needs, and the mask is scaled alongside.
    HBITMAP color = CreateTopDownDib(list->Cx, list->Cy, 32);
    HBITMAP mask = CreateBitmap(list->Cx, list->Cy, 1, 1, nullptr);
    int result = -1;
    if (color && mask) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, color);
        PatBlt(dc, 0, 0, list->Cx, list->Cy, BLACKNESS);
        DrawIconEx(dc, 0, 0, icon, list->Cx, list->Cy, 0, nullptr, DI_NORMAL);
        SelectObject(dc, mask);
        // Starts out all white, so places the icon's mask does not paint stay transparent.
        PatBlt(dc, 0, 0, list->Cx, list->Cy, WHITENESS);
        DrawIconEx(dc, 0, 0, icon, list->Cx, list->Cy, 0, nullptr, DI_MASK);
        // Both bitmaps must be out of the DC before AddWithMask, because GetDIBits expects a
        // bitmap that is not selected.
        SelectObject(dc, old);
        DeleteDC(dc);
        result = index < 0 ? AddWithMask(handle, color, mask, -1) : AddWithMask(handle, color, mask, index);
    }
    // Some of these can be null: a monochrome icon has no colour bitmap, and either creation above
    // may have failed.
    for (HBITMAP bitmap : {color, mask, info.hbmColor, info.hbmMask})
        if (bitmap)
            DeleteObject(bitmap);
    return result;
}

int ImageList_AddIcon(HIMAGELIST list, HICON icon)
{
    return ImageList_ReplaceIcon(list, -1, icon);
}

BOOL ImageList_Remove(HIMAGELIST handle, int index)
{
    ImageListData* list = FindList(handle);
    if (!list || index < -1 || index >= list->Count)
        return FALSE;
    if (index == -1) {
        // Empties the list but keeps its bitmaps and Capacity, so adding images again need not
        // allocate at once.
        list->Count = 0;
        list->HasAlpha.clear();
        return TRUE;
    }
    RemoveAt(*list, index);
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color)
{
    ImageListData* list = FindList(handle);
    if (!list)
        return CLR_NONE;
    const COLORREF old = list->BkColor;
    // Stored without touching the images. ImageList_DrawEx uses it when asked for CLR_DEFAULT.
    list->BkColor = color;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle)
{
    ImageListData* list = FindList(handle);
    return list ? list->BkColor : CLR_NONE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST handle, int index, IMAGEINFO* info)
{
    ImageListData* list = FindList(handle);
    if (!list || !info || index < 0 || index >= list->Count)
        return FALSE;
    // These stay the list's property and are good until it grows, changes its cell size or is
    // destroyed, since each of these deletes the bitmaps.
    info->hbmImage = list->Image;
    info->hbmMask = (list->Flags & ILC_MASK) ? list->Mask : nullptr;
    info->rcImage = list->Cell(index);
    return TRUE;
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST handle)
{
    ImageListData* list = FindList(handle);
    if (!list)
        return nullptr;
    // Sized by Count, not Capacity, so the copy can have fewer rows: 5 images in 12 cells with
    // Grow 4 give a copy of 8 cells. The blits below span the source's rows, and those past the
    // copy's end are clipped.
    HIMAGELIST copy = ImageList_Create(list->Cx, list->Cy, list->Flags, std::max(list->Count, 1), list->Grow);
    ImageListData* target = FindList(copy);
    if (!target)
        return nullptr;
    const int width = kColumns * list->Cx, height = list->Capacity / kColumns * list->Cy;
    BitBlt(target->ImageDC, 0, 0, width, height, list->ImageDC, 0, 0, SRCCOPY);
    BitBlt(target->MaskDC, 0, 0, width, height, list->MaskDC, 0, 0, SRCCOPY);
    target->Count = list->Count;
    target->HasAlpha = list->HasAlpha;
    target->BkColor = list->BkColor;
    return copy;
}

// The flags are ignored. The caller owns the icon and has to destroy it.
HICON ImageList_GetIcon(HIMAGELIST handle, int index, UINT)
{
    ImageListData* list = FindList(handle);
    if (!list || index < 0 || index >= list->Count)
        return nullptr;
    const TRect cell = list->Cell(index);
    HBITMAP color = CreateTopDownDib(list->Cx, list->Cy, 32);
    HBITMAP mask = CreateBitmap(list->Cx, list->Cy, 1, 1, nullptr);
    HICON icon = nullptr;
    if (color && mask) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, color);
        BitBlt(dc, 0, 0, list->Cx, list->Cy, list->ImageDC, cell.Left, cell.Top, SRCCOPY);
        SelectObject(dc, mask);
        BitBlt(dc, 0, 0, list->Cx, list->Cy, list->MaskDC, cell.Left, cell.Top, SRCCOPY);
        SelectObject(dc, old);
        DeleteDC(dc);
        ICONINFO info{TRUE, 0, 0, mask, color};
        // CreateIconIndirect copies the bitmaps, so both are deleted below whether or not it
        // succeeds. They must be out of the DC by now.
        icon = CreateIconIndirect(&info);
    }
    if (color)
        DeleteObject(color);
    if (mask)
        DeleteObject(mask);
    return icon;
}

// Takes one of three ways: the mask alone, the picture alone, or the image composed over the
// destination. In the last, background fill and tint come first, and HasAlpha then picks the kind
// of blit.
BOOL ImageList_DrawEx(HIMAGELIST handle, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style)
{
    ImageListData* list = FindList(handle);
    if (!list || index < 0 || index >= list->Count || !FindDC(dc))
        return FALSE;
    const TRect cell = list->Cell(index);
    // dx and dy cut the image but do not stretch it: with 16-pixel cells, 10 draws 10 columns,
    // while 40 or 0 draws 16.
    const int width = dx > 0 ? std::min(dx, list->Cx) : list->Cx;
    const int height = dy > 0 ? std::min(dy, list->Cy) : list->Cy;
    const bool masked = (list->Flags & ILC_MASK) != 0;
    // The list's own colour may be CLR_NONE, so this has to be settled before the fill is decided.
    if (background == CLR_DEFAULT)
        background = list->BkColor;

    // Monochrome sources take the destination's text and background colours; keep them plain.
    const COLORREF oldText = SetTextColor(dc, 0x000000);
    // With these colours a set mask bit becomes white and a clear one black, which the SRCAND step
    // depends on. The caller's colours are put back at the end.
    const COLORREF oldBk = SetBkColor(dc, 0xFFFFFF);
    BOOL ok = TRUE;
    if ((style & ILD_MASK) && masked) {
        ok = BitBlt(dc, x, y, width, height, list->MaskDC, cell.Left, cell.Top, SRCCOPY);
    } else if ((style & ILD_IMAGE) || !masked) {
        ok = BitBlt(dc, x, y, width, height, list->ImageDC, cell.Left, cell.Top, SRCCOPY);
    } else {
        if (background != CLR_NONE && !(style & ILD_TRANSPARENT)) {
            HBRUSH brush = CreateSolidBrush(background);
            const TRect area = Bounds(x, y, width, height);
            FillRect(dc, &area, brush);
            DeleteObject(brush);
        }
        // Blending mixes the image's own pixels with the foreground: a blended copy of the cell
        // is drawn in its place.
        HDC source = list->ImageDC;
        // Where the image starts in source: its cell in the list's picture, or (0, 0) once the
        // tinted copy takes over.
        int sourceX = cell.Left, sourceY = cell.Top;
        HDC blendDC = nullptr;
        HBITMAP blendBitmap = nullptr;
        HGDIOBJ oldBlend = nullptr;
        if (style & (ILD_BLEND25 | ILD_BLEND50)) {
            const COLORREF tint = (foreground == CLR_NONE || foreground == CLR_DEFAULT)
                                      ? GetSysColor(COLOR_HIGHLIGHT)
                                      : foreground;
            // 128 of 256 mixes in half of the tint, 64 a quarter. With both styles set, the half
            // wins.
            const int weight = (style & ILD_BLEND50) ? 128 : 64;
            blendBitmap = CreateTopDownDib(list->Cx, list->Cy, 32);
            auto* bits = dynamic_cast<DibSectionBitmap*>(FindBitmap(blendBitmap));
            // If the copy could not be made, source still points at the list's picture and the
            // image is drawn without the tint.
            if (bits) {
                auto* out = reinterpret_cast<std::uint32_t*>(bits->Bits());
                for (int row = 0; row < list->Cy; ++row)
                    for (int column = 0; column < list->Cx; ++column) {
                        const std::uint32_t pixel = *list->Pixel(cell.Left + column, cell.Top + row);
                        const bool transparent = list->IsTransparent(cell.Left + column, cell.Top + row);
                        // Transparent pixels stay 0, so neither the OR step nor alpha blending
                        // lets them change the destination.
                        std::uint32_t mixed = 0;
                        if (!transparent) {
                            const std::uint32_t alpha = list->HasAlpha[index] ? pixel >> 24 : 255;
                            const COLORREF color = Mix(ColorRefFromPixel(pixel), tint, weight);
                            mixed = PixelFromColorRef(color);
                            if (list->HasAlpha[index]) {
                                // Premultiplied again by the pixel's own alpha.
                                const std::uint32_t r = Div255(((mixed >> 16) & 0xFF) * alpha),
                                                    g = Div255(((mixed >> 8) & 0xFF) * alpha),
                                                    b = Div255((mixed & 0xFF) * alpha);
                                mixed = alpha << 24 | r << 16 | g << 8 | b;
                            }
                        }
                        out[std::size_t(row) * list->Cx + column] = mixed;
                    }
                blendDC = CreateCompatibleDC(nullptr);
                oldBlend = SelectObject(blendDC, blendBitmap);
                source = blendDC;
                sourceX = sourceY = 0;
            }
        }
        if (list->HasAlpha[index]) {
            // The constant alpha of 255 leaves the blending to the pixels' own alpha, and
            // AlphaBlend expects their colours premultiplied by it. Source and destination sizes
            // are equal, so nothing is scaled.
            ok = AlphaBlend(dc, x, y, width, height, source, sourceX, sourceY, width, height,
                            BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
        } else {
            // The AND turns opaque places black and keeps the destination where the mask is white;
            // the OR then fills in the image, whose transparent pixels are 0. The order matters,
            // as an OR onto the untouched background would mix the colours.
            ok = BitBlt(dc, x, y, width, height, list->MaskDC, cell.Left, cell.Top, SRCAND);
            ok = BitBlt(dc, x, y, width, height, source, sourceX, sourceY, SRCPAINT) && ok;
        }
        if (blendDC) {
            // The copy has to leave its DC before it can be deleted.
            SelectObject(blendDC, oldBlend);
            DeleteDC(blendDC);
        }
        if (blendBitmap)
            DeleteObject(blendBitmap);
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    return ok;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

// Appends to out without clearing it. When it answers false for want of a bitmap, the header has
// already been appended.
bool ImageList_Write(HIMAGELIST handle, std::vector<std::uint8_t>& out)
{
    ImageListData* list = FindList(handle);
    if (!list)
        return false;
    // Low byte first, as ReadU16LE expects; bits above the sixteenth are dropped.
    auto put16 = [&](std::uint32_t v) {
        out.push_back(std::uint8_t(v));
        out.push_back(std::uint8_t(v >> 8));
    };
    // Covers the rows in use, but at least one, so an empty list still has a picture to write.
    // Five images take 2 rows, and the capacity field then says 8.
    const int rows = std::max(1, (list->Count + kColumns - 1) / kColumns);
    put16(kStreamMagic);
    put16(kStreamVersion);
    put16(std::uint32_t(list->Count));
    put16(std::uint32_t(rows * kColumns));
    put16(std::uint32_t(list->Grow));
    put16(std::uint32_t(list->Cx));
    put16(std::uint32_t(list->Cy));
    // Low half first, so that ImageList_Read can take the two as one 32-bit value.
    put16(list->BkColor & 0xFFFF);
    put16(list->BkColor >> 16);
    put16(list->Flags);
    for (int i = 0; i < 4; ++i)
        put16(0xFFFF); // no overlay images

    // The cells as BMP files: 32-bit colours, and the mask at one bit.
    const int width = kColumns * list->Cx, height = rows * list->Cy;
    auto write = [&](HBITMAP bitmap, int bits) {
        BmpImage image;
        image.Header =
            BITMAPINFOHEADER{kBitmapInfoHeaderSize, width, height, 1, WORD(bits), BI_RGB, 0, 0, 0, 0, 0};
        image.Bits.assign(std::size_t(DibRowBytes(width, bits)) * height, 0);
        BitmapInfoBuffer info{};
        info.Header = image.Header;
        GetDIBits(nullptr, bitmap, 0, UINT(height), image.Bits.data(), info.Info(), DIB_RGB_COLORS);
        if (bits <= 8)
            image.Colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
        const std::vector<std::uint8_t> bytes = WriteBmp(image);
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    // The list's bitmaps run ahead of the count; the rows in use go into bitmaps of exactly their
    // height first.
    HBITMAP image = CreateTopDownDib(width, height, 32);
    HBITMAP mask = CreateTopDownDib(width, height, 1);
    if (!image || !mask) {
        if (image)
            DeleteObject(image);
        if (mask)
            DeleteObject(mask);
        return false;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, image);
    BitBlt(dc, 0, 0, width, height, list->ImageDC, 0, 0, SRCCOPY);
    SelectObject(dc, mask);
    BitBlt(dc, 0, 0, width, height, list->MaskDC, 0, 0, SRCCOPY);
    // Takes the mask out of the DC, as the image was before it, so that GetDIBits can read both.
    SelectObject(dc, old);
    DeleteDC(dc);
    write(image, 32);
    // ImageList_Read goes by the same flag to know whether a second picture follows.
    if (list->Flags & ILC_MASK)
        write(mask, 1);
    DeleteObject(image);
    DeleteObject(mask);
    return true;
}

// Rebuilds the list by sending each cell through WriteCell again, because HasAlpha is not part of
// the stream. The exceptions caught at the end turn unreadable data into nullptr.
HIMAGELIST ImageList_Read(std::span<const std::uint8_t> bytes, std::size_t* bytesRead)
{
    try {
        ByteReader reader(bytes);
        if (reader.ReadU16LE() != kStreamMagic || reader.ReadU16LE() != kStreamVersion)
            return nullptr;
        const int count = reader.ReadU16LE();
        reader.ReadU16LE(); // capacity
        const int grow = reader.ReadU16LE();
        const int cx = reader.ReadU16LE();
        const int cy = reader.ReadU16LE();
        const COLORREF bk = reader.ReadU32LE();
        const UINT flags = reader.ReadU16LE();
        reader.Skip(8); // overlay indices
        // Must come before the arithmetic below, which divides by cx.
        if (count > kMaxImages || cx <= 0 || cy <= 0 || cx > kMaxImageListCellSide || cy > kMaxImageListCellSide)
            return nullptr;
        std::size_t position = kStreamHeaderSize;
        const BmpLimits limits{.MaxPixels = std::int64_t(kColumns) * kMaxImageListCellSide * kMaxImages};
        const BmpImage image = ReadBmp(bytes.subspan(position), limits);
        // The mask's BMP starts right where the picture's ends.
        position += image.BytesRead;
        BmpImage mask;
        const bool hasMask = (flags & ILC_MASK) != 0;
        if (hasMask) {
            mask = ReadBmp(bytes.subspan(position), limits);
            position += mask.BytesRead;
        }
        // The pictures must hold every cell, four to a row.
        const int columns = image.Width() / cx;
        // The column count follows from the picture's width, so grids other than four across are
        // read as well. A picture 64 wide with 16-pixel cells has 4 columns, and 5 images then
        // need 2 rows, a height of 32.
        if (columns < 1 || (count > 0 && (count + columns - 1) / columns * cy > image.Height()))
            return nullptr;
        // Mask pixels are looked up at the picture's coordinates without a range check, so the
        // mask must be at least as large.
        if (hasMask && (mask.Width() < image.Width() || mask.Height() < image.Height()))
            return nullptr;

        HIMAGELIST handle = ImageList_Create(cx, cy, flags, std::max(count, 1), grow);
        ImageListData* list = FindList(handle);
        if (!list)
            return nullptr;
        list->BkColor = bk;
        // Makes a DIB section in the file's own format and copies the bits straight in. ReadSource
        // then does the conversion to 32-bit top-down pixels for any depth.
        auto section = [](const BmpImage& picture) {
            BitmapInfoBuffer info = MakeBitmapInfo(picture);
            void* bits = nullptr;
            HBITMAP h = CreateDIBSection(nullptr, info.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
            if (h && bits)
                std::copy(picture.Bits.begin(), picture.Bits.end(), static_cast<std::uint8_t*>(bits));
            return h;
        };
        HBITMAP imageBitmap = section(image);
        HBITMAP maskBitmap = hasMask ? section(mask) : nullptr;
        SourcePixels imagePixels, maskPixels;
        const bool read = imageBitmap && ReadSource(imageBitmap, imagePixels) &&
                          (!hasMask || (maskBitmap && ReadSource(maskBitmap, maskPixels)));
        if (read && Reserve(*list, std::max(count, 1))) {
            for (int i = 0; i < count; ++i) {
                // Cut cell i out of the picture's grid into a source of its own.
                SourcePixels cell;
                cell.Width = cx;
                cell.Height = cy;
                // Follows the file's depth, so WriteCell looks for alpha in 32-bit pictures and
                // treats others as opaque.
                cell.IsDib32 = image.Header.biBitCount == 32;
                cell.Pixels.resize(std::size_t(cx) * cy);
                // With 4 columns of 16 x 16 cells, image 5 starts at (16, 16).
                const int left = (i % columns) * cx, top = (i / columns) * cy;
                for (int y = 0; y < cy; ++y)
                    for (int x = 0; x < cx; ++x)
                        cell.Pixels[std::size_t(y) * cx + x] = imagePixels.At(left + x, top + y);
                // WriteCell passes coordinates within the cell, so the cell's corner is added to
                // find the pixel in the whole mask.
                WriteCell(*list, i, cell, 0, [&](int x, int y, std::uint32_t) {
                    return hasMask && IsLightPixel(maskPixels.At(left + x, top + y));
                });
            }
            // Set once all cells are written, since WriteCell does not count them.
            list->Count = count;
        } else {
            // The list is already registered, so it has to be destroyed through its handle.
            ImageList_Destroy(handle);
            handle = nullptr;
        }
        if (imageBitmap)
            DeleteObject(imageBitmap);
        if (maskBitmap)
            DeleteObject(maskBitmap);
        // Written on success alone; after a failure the caller's value is unchanged.
        if (handle && bytesRead)
            *bytesRead = position;
        return handle;
    } catch (const EReadError&) {
        return nullptr;
    } catch (const EInvalidGraphic&) {
        return nullptr;
    }
}
