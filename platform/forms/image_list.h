#pragma once

#include "platform/classes/component.h"
#include "platform/forms/colors.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <span>
#include <vector>

class TBitmap;
class TCanvas;
class TIcon;
class TStream;

// ---- The image list functions (image_list_handles.cpp)

struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;

inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLORDDB = 0x00FE;
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR16 = 0x0010;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;

inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
inline constexpr UINT ILD_BLEND25 = 0x0002;
inline constexpr UINT ILD_FOCUS = 0x0002;
inline constexpr UINT ILD_BLEND50 = 0x0004;
inline constexpr UINT ILD_SELECTED = 0x0004;
inline constexpr UINT ILD_BLEND = 0x0004;
inline constexpr UINT ILD_MASK = 0x0010;
inline constexpr UINT ILD_IMAGE = 0x0020;

inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;

struct IMAGEINFO
{
    HBITMAP hbmImage = nullptr; // the list's own bitmaps: not to be deleted or selected elsewhere
    HBITMAP hbmMask = nullptr;
    int Unused1 = 0;
    int Unused2 = 0;
    TRect rcImage{}; // the image's cell in them
};

// Image lists hold glyphs: a cell side beyond this is refused by every function that makes a list.
inline constexpr int kMaxImageListCellSide = 256;

// A list of same-sized images kept as one 32-bit picture and one 1-bit mask (white: transparent),
// four cells to a row. An image whose pixels carry alpha (from a 32-bit DIB) is blended by it;
// any other is drawn through its mask.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Changes the size and removes every image.
BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy);
// Adds image's width / cx images (at least one); answers the index of the first, -1 on failure.
// With a mask, its white pixels are transparent.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The same, with every pixel of maskColor transparent.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
// Index -1 adds the icon; answers its index, -1 on failure.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
int ImageList_AddIcon(HIMAGELIST list, HICON icon);
// Index -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST list, int index);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info);
HIMAGELIST ImageList_Duplicate(HIMAGELIST list);
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
// Draws image index at (x, y), cut to dx x dy (0: the whole image). background: CLR_NONE draws
// transparently, CLR_DEFAULT the list's background colour, any colour fills under the image.
// foreground is the colour ILD_BLEND25 and ILD_BLEND50 mix in (CLR_DEFAULT, CLR_NONE: the
// highlight colour).
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// The stream form: a 28-byte header ("IL", version 0x101, count, capacity, growth, cx, cy,
// background, flags, four overlay indices), then the images and the mask as BMP files.
bool ImageList_Write(HIMAGELIST list, std::vector<std::uint8_t>& out);
// nullptr for bytes it cannot read; bytesRead tells how many it took.
HIMAGELIST ImageList_Read(std::span<const std::uint8_t> bytes, std::size_t* bytesRead = nullptr);

// ---- The image list component

enum TDrawingStyle
{
    dsFocus,
    dsSelected,
    dsNormal,
    dsTransparent
};

enum TImageType
{
    itImage,
    itMask
};

extern const TEnumInfo DrawingStyleInfo;
extern const TEnumInfo ImageTypeInfo;

class TCustomImageList;

// Tells a control that uses an image list about its changes; the list clears Sender when it goes.
class TChangeLink : public TObject
{
public:
    TChangeLink() = default;
    ~TChangeLink() override;

    TCustomImageList* Sender = nullptr;
    TNotifyEvent OnChange;

    void Change();
};

// The image list of forms and controls. The list's handle is made when first needed, from Width,
// Height and Masked; changing the size empties the list.
class TCustomImageList : public TComponent
{
    DECLARE_CLASS(TCustomImageList, TComponent)

public:
    explicit TCustomImageList(TComponent* owner);
    ~TCustomImageList() override;

    void Assign(TPersistent* source) override;

    // Answers the new index; raises EInvalidOperation "Invalid image size" when the image cannot be
    // added.
    Integer Add(TBitmap* image, TBitmap* mask);
    Integer AddMasked(TBitmap* image, TColor maskColor);
    Integer AddIcon(TIcon* icon);
    void Replace(Integer index, TBitmap* image, TBitmap* mask);
    void ReplaceMasked(Integer index, TBitmap* image, TColor maskColor);
    // Raises EInvalidOperation "Invalid ImageList Index" for an index outside.
    void Delete(Integer index);
    void Clear();

    // Draws with DrawingStyle and ImageType; a disabled image is drawn as a greyed outline.
    void Draw(TCanvas* canvas, Integer x, Integer y, Integer index, bool enabled = true);
    void Draw(TCanvas* canvas, Integer x, Integer y, Integer index, TDrawingStyle drawingStyle,
              TImageType imageType, bool enabled = true);
    // The image on a bitmap of the list's size (over what the bitmap shows).
    bool GetBitmap(Integer index, TBitmap* image);
    void GetIcon(Integer index, TIcon* icon);

    Integer GetCount();
    HIMAGELIST GetHandle();
    bool HandleAllocated() const { return FHandle != nullptr; }

    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer value);
    Integer GetHeight() const { return FHeight; }
    void SetHeight(Integer value);
    void SetSize(Integer width, Integer height);
    Integer GetAllocBy() const { return FAllocBy; }
    void SetAllocBy(Integer value) { FAllocBy = value > 0 ? value : 1; }
    TColor GetBkColor() const { return FBkColor; }
    void SetBkColor(TColor value);
    TColor GetBlendColor() const { return FBlendColor; }
    void SetBlendColor(TColor value);
    TDrawingStyle GetDrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle value);
    TImageType GetImageType() const { return FImageType; }
    void SetImageType(TImageType value);
    bool GetMasked() const { return FMasked; }
    void SetMasked(bool value);
    // Shared lists are not destroyed with the component (a list handle the caller keeps).
    bool GetShareImages() const { return FShareImages; }
    void SetShareImages(bool value) { FShareImages = value; }

    void RegisterChanges(TChangeLink* link);
    void UnRegisterChanges(TChangeLink* link);
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    void DefineProperties(TFiler& filer) override;
    void ReadData(TStream& stream);
    void WriteData(TStream& stream);

    TNotifyEvent OnChange;

protected:
    // Makes the handle; a descendant may make its own.
    virtual void Initialize();
    virtual void DoDraw(Integer index, TCanvas* canvas, Integer x, Integer y, UINT style, bool enabled);
    virtual void Change();
    void SetHandle(HIMAGELIST value);

private:
    void CheckIndex(Integer index);
    void FreeHandle();
    void Recreate();

    HIMAGELIST FHandle = nullptr;
    Integer FWidth = 16;
    Integer FHeight = 16;
    Integer FAllocBy = 4;
    TColor FBkColor = clNone;
    TColor FBlendColor = clNone;
    TDrawingStyle FDrawingStyle = dsNormal;
    TImageType FImageType = itImage;
    bool FMasked = true;
    bool FShareImages = false;
    int FUpdateCount = 0;
    bool FChanged = false;
    std::vector<TChangeLink*> FClients; // links, cleared of their Sender when the list goes
};

// A list that can also show one of its images while dragging. The drag image and its hot spot are
// kept here; showing it on screen belongs to the window manager's drag loop.
class TDragImageList : public TCustomImageList
{
    DECLARE_CLASS(TDragImageList, TCustomImageList)

public:
    using TCustomImageList::TCustomImageList;

    bool SetDragImage(Integer index, Integer hotSpotX, Integer hotSpotY);
    Integer GetDragIndex() const { return FDragIndex; }
    TPoint GetHotSpot() const { return FDragHotspot; }

private:
    Integer FDragIndex = -1;
    TPoint FDragHotspot;
};

class TImageList : public TDragImageList
{
    DECLARE_CLASS(TImageList, TDragImageList)

public:
    using TDragImageList::TDragImageList;
};
