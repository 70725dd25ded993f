#pragma once

#include "controls/foundation/foundation_fwd.h"
#include "platform/forms/std_speed_button.h"
#include "platform/forms/colors.h"
#include "platform/forms/image_list.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/object.h"

#include <memory>
#include <vector>

class TBitmap;
class TcxCanvas;

// The glyph of a push button: one bitmap holding up to four images side by side (up, disabled,
// down, exclusive). Each state's image is cut out once, on first use, into an image list shared by
// every glyph of the same image size; the list reuses freed slots before it grows.

// An image list of one image size that knows which of its slots are in use.
class TcxGlyphList : public TImageList
{
    DECLARE_CLASS(TcxGlyphList, TImageList)

public:
    TcxGlyphList(int width, int height);

    // Puts the image in the first free slot (or a new one); answers its index.
    int AddMaskedImage(TBitmap* image, TColor maskColor);
    // Frees a slot; the image stays until the slot is reused.
    void ReleaseImage(int index);
    int UsedCount() const { return FUsedCount; }

private:
    std::vector<bool> FUsed;
    int FUsedCount = 0;
};

// The process-wide set of glyph lists, one per image size.
class TcxGlyphCache
{
public:
    ~TcxGlyphCache();
    TcxGlyphList* GetList(int width, int height);
    // Frees the list when none of its images is in use any more.
    void ReturnList(TcxGlyphList* list);
    bool Empty() const { return FLists.empty(); }
    int ListCount() const { return int(FLists.size()); }

private:
    std::vector<std::unique_ptr<TcxGlyphList>> FLists;
};

// The cache while one exists (nullptr otherwise): for tests that check the sharing.
TcxGlyphCache* GlyphCache();

// Where the glyph and the caption go inside a button's content rectangle.
struct TcxButtonGlyphLayout
{
    TPoint GlyphPos;
    TRect TextBounds;
};

// Lays out a glyph of glyphSize and a caption of textSize in client (steps along the layout axis
// and centring across it); margin and spacing -1 mean "centre". bidiRight swaps left and right.
TcxButtonGlyphLayout CalcButtonGlyphLayout(const TRect& client, TSize glyphSize, TSize textSize, TButtonLayout layout,
                                           int margin, int spacing, const TPoint& offset, bool bidiRight);

class TcxButtonGlyph : public TObject
{
    DECLARE_CLASS(TcxButtonGlyph, TObject)

public:
    TcxButtonGlyph();
    ~TcxButtonGlyph() override;

    TBitmap* GetGlyph() const { return FGlyph.get(); }
    // Copies the bitmap; a bitmap whose width is a multiple of its height sets NumGlyphs.
    void SetGlyph(TBitmap* value);
    int GetNumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int value);
    TColor GetTransparentColor() const { return FTransparentColor; }

    // The image of a button state in the glyph list, made on first use; -1 for an empty bitmap.
    virtual int StateImageIndex(TcxButtonState state);
    // The space kept beside the caption: none when there is a glyph, else 1 left and 2 right.
    virtual TRect GetTextOffsets();

    TSize GlyphSize() const;
    TcxGlyphList* GetGlyphList() const { return FGlyphList; }
    // Measures the caption as the layout does (DT_CALCRECT within the client's width).
    TSize MeasureCaption(TcxCanvas* canvas, const AnsiString& caption, const TRect& client, unsigned bidiFlags);
    // Lays out and draws the glyph and the caption; textColor is used for an enabled caption and for
    // the second pass of a disabled one.
    TcxButtonGlyphLayout Draw(TcxCanvas* canvas, const TRect& client, const AnsiString& caption,
                              TButtonLayout layout, int margin, int spacing, TcxButtonState state,
                              unsigned bidiFlags, const TPoint& offset, TColor textColor);

    TNotifyEvent OnChange;

private:
    void GlyphChanged(TObject* sender);
    void ReleaseImages();
    int MakeImage(int imageIndex);

    std::unique_ptr<TBitmap> FGlyph;
    TcxGlyphList* FGlyphList = nullptr;
    int FIndexes[4] = {-1, -1, -1, -1};  // up, disabled, down, exclusive
    TColor FTransparentColor = clOlive;
    int FNumGlyphs = 1;
};
