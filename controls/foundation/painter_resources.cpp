#include "controls/foundation/painter_resources.h"

#include "controls/foundation/extended_painters.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/palette_notifier.h"
#include "controls/foundation/radio_images.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/gdi_object.h"
#include "platform/user/resource_names.h"
#include "platform/user/system_bitmaps.h"

#include <memory>

namespace {
constexpr int kIndicatorWidth = 12;
constexpr int kIndicatorHeight = 12;
constexpr int kPatternCell = 8;
// The page patterns are kept this large so that a page area is filled with one or two copies
// instead of one per 8 x 8 cell; the checkerboard repeats every two pixels, so tiles of any even
// size give the same pixels at every offset the cells would.
constexpr int kPatternSize = 128;

struct PainterResources
{
    std::unique_ptr<TImageList> Indicators;
    std::unique_ptr<TBitmap> Patterns[2];
    std::unique_ptr<TBitmap> AutoHide[2];
    TSize CheckBoxSize{};
    // The patterns and radio pictures are drawn in system colours: made again when they change.
    std::unique_ptr<TcxSystemPaletteChangedNotifier> PaletteNotifier;
};

PainterResources& Resources()
{
    static PainterResources resources;
    return resources;
}

// Draws picture rows ('#' black, anything else the white that is masked out) into a new bitmap.
std::unique_ptr<TBitmap> BitmapFromRows(std::initializer_list<const char*> rows)
{
    auto bitmap = std::make_unique<TBitmap>();
    const int height = int(rows.size());
    const int width = int(std::char_traits<char>::length(*rows.begin()));
    bitmap->SetSize(width, height);
    TCanvas* canvas = bitmap->GetCanvas();
    canvas->GetBrush()->SetColor(clWhite);
    canvas->FillRect({0, 0, width, height});
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; x < width; ++x)
            if (row[x] == '#')
                canvas->SetPixels(x, y, clBlack);
        ++y;
    }
    return bitmap;
}

std::unique_ptr<TBitmap> IndicatorBitmap(int index)
{
    switch (index) {
    case 0:  // the current row: a solid arrow
        return BitmapFromRows({"............", "............", "...#........", "...##.......", "...###......",
                               "...####.....", "...####.....", "...###......", "...##.......", "...#........",
                               "............", "............"});
    case 1:  // being edited: an I-beam
        return BitmapFromRows({"............", "...##.##....", ".....#......", ".....#......", ".....#......",
                               ".....#......", ".....#......", ".....#......", ".....#......", ".....#......",
                               "...##.##....", "............"});
    case 2:  // a new row: an asterisk
        return BitmapFromRows({"............", "............", ".....#......", "..#..#..#...", "...#.#.#....",
                               "....###.....", "..#######...", "....###.....", "...#.#.#....", "..#..#..#...",
                               ".....#......", "............"});
    case 3:  // several rows: three dots
        return BitmapFromRows({"............", "............", "............", "............", "............",
                               ".##..##..##.", ".##..##..##.", "............", "............", "............",
                               "............", "............"});
    case 4:  // several rows, the current one among them: a small arrow and dots
        return BitmapFromRows({"............", "............", "..#.........", "..##........", "..###.......",
                               "..####......", "..###.......", "..##........", "..#.........", "............",
                               ".......##.##", ".......##.##"});
    default:  // the filter row: a funnel
        return BitmapFromRows({"............", "............", ".#########..", "..#######...", "...#####....",
                               "....###.....", ".....#......", ".....#......", ".....#......", ".....##.....",
                               "............", "............"});
    }
}

std::unique_ptr<TBitmap> AutoHidePin(bool on)
{
    // A push pin: stuck in (seen from the front) when the window stays, lying on its side when it hides.
    if (on)
        return BitmapFromRows({"................", "................", "................", "....#######.....",
                               "....#....##.....", "....#....##.....", "....#....##.....", "....#....##.....",
                               "...##########...", ".......#........", ".......#........", ".......#........",
                               ".......#........", "................", "................", "................"});
    return BitmapFromRows({"................", "................", "................", "................",
                           "......#.........", "......#######...", "......#.....#...", "...####.....#...",
                           "......#######...", "......#######...", "......#.........", "................",
                           "................", "................", "................", "................"});
}

void PaintPattern(TBitmap* bitmap, TColor first, TColor second)
{
    TCanvas* canvas = bitmap->GetCanvas();
    for (int j = 0; j < kPatternCell; ++j)
        for (int i = 0; i < kPatternCell; ++i)
            canvas->SetPixels(i, j, (i + j) % 2 != 0 ? first : second);
    // The cell doubled across, then the row doubled down, until the bitmap is full.
    for (int w = kPatternCell; w < kPatternSize; w *= 2)
        canvas->CopyRect({w, 0, 2 * w, kPatternCell}, canvas, {0, 0, w, kPatternCell});
    for (int h = kPatternCell; h < kPatternSize; h *= 2)
        canvas->CopyRect({0, h, kPatternSize, 2 * h}, canvas, {0, 0, kPatternSize, h});
}

TSize MeasureCheckBox()
{
    HBITMAP sheet = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
    BITMAP info{};
    GetObject(sheet, sizeof(info), &info);
    DeleteObject(sheet);
    return {info.bmWidth / kCheckBoxSheetColumns, info.bmHeight / kCheckBoxSheetRows};
}
} // namespace

void InitializePainters()
{
    PainterResources& r = Resources();
    InitializeExtendedStylePainters();
    r.Indicators = std::make_unique<TImageList>(nullptr);
    r.Indicators->SetSize(kIndicatorWidth, kIndicatorHeight);
    for (int i = 0; i < 6; ++i)
        r.Indicators->AddMasked(IndicatorBitmap(i).get(), clWhite);
    RefreshScrollBarPatterns();
    for (int on = 0; on < 2; ++on)
        r.AutoHide[on] = AutoHidePin(on != 0);
    r.CheckBoxSize = MeasureCheckBox();
    // The Office 2003 painter reads the scheme colours on every call; they stay computed while the
    // painters are started.
    AddOffice11ColorsRef();
    InitializeRadioButtonImages();
    r.PaletteNotifier = std::make_unique<TcxSystemPaletteChangedNotifier>(/*isPrimary=*/true);
    r.PaletteNotifier->OnSystemPaletteChanged = TNotifyEvent([](TObject*) {
        RefreshScrollBarPatterns();
        ResetRadioButtonImages();
    });
}

void FinalizePainters()
{
    PainterResources& r = Resources();
    r.PaletteNotifier.reset();
    FinalizeRadioButtonImages();
    RemoveOffice11ColorsRef();
    for (auto& bitmap : r.AutoHide)
        bitmap.reset();
    for (auto& bitmap : r.Patterns)
        bitmap.reset();
    r.Indicators.reset();
    FinalizeExtendedStylePainters();
}

TCustomImageList* IndicatorImages() { return Resources().Indicators.get(); }

TBitmap* ScrollBarPattern(bool pressed) { return Resources().Patterns[pressed ? 1 : 0].get(); }

void RefreshScrollBarPatterns()
{
    PainterResources& r = Resources();
    for (int pressed = 0; pressed < 2; ++pressed) {
        if (!r.Patterns[pressed]) {
            r.Patterns[pressed] = std::make_unique<TBitmap>();
            r.Patterns[pressed]->SetSize(kPatternSize, kPatternSize);
        }
        if (pressed)
            PaintPattern(r.Patterns[pressed].get(), cl3DDkShadow, clBlack);
        else
            PaintPattern(r.Patterns[pressed].get(), clBtnHighlight, clBtnFace);
    }
}

TBitmap* AutoHideBitmap(bool on) { return Resources().AutoHide[on ? 1 : 0].get(); }

TSize PainterCheckBoxSize() { return Resources().CheckBoxSize; }
