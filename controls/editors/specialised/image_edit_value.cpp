// Picture values: the graphic classes, reading and writing a picture as a byte string, fitting it
// in proportion, and the picture menu's images.
#include "controls/editors/specialised/image_edit_value.h"

#include "controls/foundation/gdiplus_binding.h"
#include "controls/foundation/gdiplus_png_picture.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/icon.h"
#include "platform/forms/image_list.h"
#include "platform/forms/jpeg_image.h"
#include "platform/forms/metafile.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/collation.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// The class list and the menu images below are built on first request by their getters and kept as
// shared state until FreeImageEditResources deletes both. Null means not built yet, so every
// reader in this unit goes through the getter rather than the pointer.
std::vector<TGraphicClass>* GraphicClasses = nullptr;
TCustomImageList* MenuImages = nullptr;

// A class already listed keeps its first place, so the order of the calls is the order of the
// list.
void AddGraphicClass(std::vector<TGraphicClass>& list, TGraphicClass cls)
{
    if (std::find(list.begin(), list.end(), cls) == list.end())
        list.push_back(cls);
}

// The caller makes sure that at + size stays within bytes and that size is at most 4. Bytes 64 00
// 00 00 give 100.
std::uint32_t ReadLittleEndian(std::string_view bytes, std::size_t at, std::size_t size)
{
    std::uint32_t value = 0;
    // The cast to unsigned char comes before widening; a signed char of 0x80 would otherwise
    // spread its sign bit over the higher bytes.
    for (std::size_t i = 0; i < size; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// The picture menu's images as 16 x 16 rows: '.' is the masked background (the bottom-left pixel
// names it), the letters the 16-colour palette.
TColor ArtColor(char c)
{
    switch (c) {
    case 'k': return clBlack;
    case 'w': return clWhite;
    case 'g': return clGray;
    case 's': return clSilver;
    case 'B': return clBlue;
    case 'b': return clNavy;
    case 'o': return clOlive;
    case 'R': return clRed;
    case 'y': return clYellow;
    case 'G': return clGreen;
    // Besides '.', a letter missing from the cases also ends up as background and is masked out.
    default: return clFuchsia;
    }
}

// Takes exactly 16 rows of 16 letters: the columns are read by index without a length check, and y
// follows the number of rows.
std::unique_ptr<TBitmap> ArtBitmap(std::initializer_list<const char*> rows)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(16, 16);
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; x < 16; ++x)
            bitmap->GetCanvas()->SetPixels(x, y, ArtColor(row[x]));
        ++y;
    }
    return bitmap;
}

// The indexes follow the order of TcxPopupMenuItem, from pmiCut as 0 to pmiSave as 5. Each drawing
// keeps '.' in its bottom-left corner, since that pixel decides what is masked.
std::unique_ptr<TBitmap> MenuImage(int index)
{
    switch (index) {
    case 0: // cut: open scissors
        return ArtBitmap({"................", "...k.......k....", "...k.......k....", "....k.....k.....",
                          "....k.....k.....", ".....k...k......", ".....k...k......", "......k.k.......",
                          ".......k........", "......B.B.......", ".....B...B......", "..BBB.....BBB...",
                          ".B..B.....B..B..", ".B..B.....B..B..", "..BB.......BB...", "................"});
    case 1: // copy: a second page over the first
        return ArtBitmap({"................", ".kkkkkkkkk......", ".kwwwwwwwk......", ".kwgggggwk......",
                          ".kwwwwkkkkkkkkk.", ".kwgggkwwwwwwwk.", ".kwwwwkwBBBBBwk.", ".kwgggkwwwwwwwk.",
                          ".kwwwwkwBBBBBwk.", ".kwgggkwwwwwwwk.", ".kwwwwkwBBBBBwk.", ".kkkkkkwwwwwwwk.",
                          "......kwBBBBBwk.", "......kwwwwwwwk.", "......kkkkkkkkk.", "................"});
    case 2: // paste: a page on a clipboard
        return ArtBitmap({"................", "....kkkkk.......", ".kkkkssskkkk....", ".kookkkkkook....",
                          ".koooooooook....", ".koooooooook....", ".kooookkkkkkkkk.", ".kooookwwwwwwwk.",
                          ".kooookwBBBBBwk.", ".kooookwwwwwwwk.", ".kooookwBBBBBwk.", ".kooookwwwwwwwk.",
                          ".kooookwBBBBBwk.", ".kooookwwwwwwwk.", ".kooookwwwwwwwk.", ".kkkkkkkkkkkkkk."});
    case 3: // delete: a red cross
        return ArtBitmap({"................", "................", "................", "...RR.......RR..",
                          "....RR.....RR...", ".....RR...RR....", "......RR.RR.....", ".......RRR......",
                          ".......RRR......", "......RR.RR.....", ".....RR...RR....", "....RR.....RR...",
                          "...RR.......RR..", "................", "................", "................"});
    case 4: // load: an open folder with an arrow out of it
        return ArtBitmap({"...........GGG..", "............GG..", "...........G.G..", "..........G.....",
                          "..kkkk...G......", ".kyyyykkkkkkk...", ".kyyyyyyyyyyk...", ".kyyyyyyyyyyk...",
                          ".kykkkkkkkkkkkkk", ".kykoooooooooook", ".kykoooooooooook", ".kkoooooooooook.",
                          ".kkoooooooooook.", ".koooooooooook..", ".kkkkkkkkkkkkk..", "................"});
    default: // save: a diskette
        return ArtBitmap({"................", ".kkkkkkkkkkkkkk.", ".kbbkwwwwbbkbbk.", ".kbbkwwwwbbkbbk.",
                          ".kbbkwwwwbbkbbk.", ".kbbkwwwwbbkbbk.", ".kbbkkkkkkkkbbk.", ".kbbbbbbbbbbbbk.",
                          ".kbbbbbbbbbbbbk.", ".kbkkkkkkkkkkbk.", ".kbksssssssskbk.", ".kbksggggggskbk.",
                          ".kbksggggggskbk.", ".kbksssssssskbk.", ".kkkkkkkkkkkkkk.", "................"});
    }
}

} // namespace

const std::vector<TGraphicClass>& GetImageGraphicClasses()
{
    if (GraphicClasses == nullptr) {
        GraphicClasses = new std::vector<TGraphicClass>;
        // The bitmap goes in first because GetDefaultImageGraphicClass returns the front of the
        // list.
        AddGraphicClass(*GraphicClasses, ClassOf<TBitmap>());
        AddGraphicClass(*GraphicClasses, ClassOf<TIcon>());
        AddGraphicClass(*GraphicClasses, ClassOf<TMetafile>());
        // Checked only while the list is built, so the answer holds until the list is freed and
        // made again.
        if (GdiPlusAvailable())
            AddGraphicClass(*GraphicClasses, ClassOf<TdxPNGImage>());
        AddGraphicClass(*GraphicClasses, ClassOf<TJPEGImage>());
    }
    return *GraphicClasses;
}

TGraphicClass FindGraphicClassByName(std::string_view name)
{
    // Letter case is ignored, so "tbitmap" finds TBitmap; an unlisted name gives nullptr.
    for (TGraphicClass cls : GetImageGraphicClasses())
        if (SameText(ClassNameOf(cls), name))
            return cls;
    return nullptr;
}

TGraphicClass GetDefaultImageGraphicClass()
{
    const std::vector<TGraphicClass>& list = GetImageGraphicClasses();
    return list.empty() ? nullptr : list.front();
}

AnsiString GraphicClassNameOf(TGraphicClass cls)
{
    // No class becomes an empty name, which ApplyGraphicClassName turns back into no class.
    return cls == nullptr ? AnsiString() : ClassNameOf(cls);
}

bool ApplyGraphicClassName(std::string_view name, TGraphicClass& cls)
{
    TGraphicClass found = name.empty() ? nullptr : FindGraphicClassByName(name);
    // An unknown name leaves cls as it was. False therefore means "nothing changed", both here and
    // when the name gives the class already set.
    if (!name.empty() && found == nullptr)
        return false;
    const bool changed = found != cls;
    cls = found;
    return changed;
}

TGraphicClass GraphicClassForReading(TGraphicClass cls, bool pasting)
{
    return cls != nullptr ? cls : (pasting ? ClassOf<TBitmap>() : nullptr);
}

bool HasBlobGraphicHeader(std::string_view bytes)
{
    // The size test comes first so that the reads stay in bounds. The header is 8 bytes: the word
    // 1, the word 0x0100, then the length of the rest, which must match exactly. A 108-byte value
    // qualifies when it starts 01 00 00 01 64 00 00 00, as 108 - 8 = 100.
    return bytes.size() > 7 && ReadLittleEndian(bytes, 0, 2) == 1 && ReadLittleEndian(bytes, 2, 2) == 0x0100 &&
           ReadLittleEndian(bytes, 4, 4) == bytes.size() - 8;
}

void LoadPictureFromValue(TPicture* picture, TGraphicClass graphicClass, const Variant& value)
{
    // Null, other non-string values and strings under 8 bytes clear the picture without raising an
    // error.
    if (VarType(value) != varString || value.AsString().size() < 8) {
        picture->SetGraphic(nullptr);
        return;
    }
    const AnsiString bytes = value.AsString();
    TStringStream stream(bytes);
    // With a header the picture's own bytes start at 8; without one they are read from the start.
    if (HasBlobGraphicHeader(bytes))
        stream.SetPosition(8);
    try {
        if (graphicClass != nullptr) {
            std::unique_ptr<TGraphic> graphic(static_cast<TGraphic*>(CreateObject(graphicClass)));
            graphic->LoadFromStream(&stream);
            // The temporary graphic is freed when this block ends, so the picture must hold its
            // own copy and not this pointer.
            picture->SetGraphic(graphic.get());
        } else {
            // With no class given, the bytes are read as a bitmap.
            picture->GetBitmap()->LoadFromStream(&stream);
        }
    } catch (const Exception&) {
        // A failed read does not reach the caller as an exception; it shows as a picture left
        // without a graphic.
        picture->SetGraphic(nullptr);
    }
}

AnsiString SavePictureToString(TPicture* picture)
{
    TGraphic* graphic = picture->GetGraphic();
    if (graphic == nullptr || graphic->GetEmpty())
        return {};
    TStringStream stream;
    // Only the graphic's own bytes are written, so a value that was read with the 8-byte header is
    // saved without it.
    graphic->SaveToStream(&stream);
    return stream.DataString();
}

bool IsPictureEmpty(TPicture* picture)
{
    return picture == nullptr || picture->GetGraphic() == nullptr || picture->GetGraphic()->GetEmpty();
}

// Gives the largest rectangle of the picture's proportions at the top left of r, enlarging small
// pictures too; centring is left to the caller. In a 200 x 100 area a 50 x 50 picture becomes 100
// x 100 (10000 >= 5000, the height limits), and a 400 x 100 one becomes 200 x 50 (20000 < 40000,
// the width limits).
TRect FitRectProportionally(const TRect& r, int width, int height)
{
    const int w = r.Right - r.Left;
    const int h = r.Bottom - r.Top;
    // An empty area or picture returns r unchanged, which also keeps zero out of the divisions
    // below.
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0)
        return r;
    // Compared as products: w / h >= width / height.
    if (std::int64_t(w) * height >= std::int64_t(width) * h)
        return {r.Left, r.Top, r.Left + int(std::int64_t(h) * width / height), r.Bottom};
    // The product is taken in 64 bits because two large sizes can overflow an int; the division
    // truncates, so the result stays within r.
    return {r.Left, r.Top, r.Right, r.Top + int(std::int64_t(w) * height / width)};
}

TCustomImageList* GetImageMenuImages()
{
    if (MenuImages == nullptr) {
        // The list has no owner, so FreeImageEditResources has to delete it.
        MenuImages = new TCustomImageList(nullptr);
        MenuImages->SetSize(16, 16);
        for (int i = 0; i < 6; ++i)
            MenuImages->AddMasked(MenuImage(i).get(), clDefault);
    }
    return MenuImages;
}

// May be called before anything was built, or twice, since deleting null does nothing. Resetting
// the pointers lets the getters build anew, but references and pointers they returned earlier are
// no longer valid.
void FreeImageEditResources()
{
    delete MenuImages;
    MenuImages = nullptr;
    delete GraphicClasses;
    GraphicClasses = nullptr;
}
