#include "controls/ribbon/ribbon_skin.h"

#include "tests/controls/ribbon/ribbon_test_support.h"

#include <cstring>
#include <vector>

namespace {

// An opaque colour that encodes a part ID.
std::uint32_t IdPixel(int id)
{
    return 0xFF000000u | std::uint32_t(id + 1) * 0x010203u % 0xFFFFFFu;
}

// "ID atlases": every part's rectangle a solid colour of its ID (a later part over an earlier one
// where rectangles are shared: those parts are the same picture), transparent elsewhere.
GpBitmap* MakeIdAtlas(TdxRibbonAtlas which)
{
    const TSize size = RibbonAtlasSize(which);
    std::vector<std::uint32_t> pixels(size_t(size.cx * size.cy), 0);
    for (const TdxRibbonPart& part : RibbonParts()) {
        if (part.Row->Atlas != which)
            continue;
        for (int y = part.Source.Top; y < part.Source.Bottom; ++y)
            for (int x = part.Source.Left; x < part.Source.Right; ++x)
                pixels[size_t(y * size.cx + x)] = IdPixel(part.ID);
    }
    GpBitmap* bitmap = nullptr;
    GdiPlus().GdipCreateBitmapFromScan0(size.cx, size.cy, 0, PixelFormat32bppPARGB, nullptr, &bitmap);
    BitmapData data;
    const GpRect all{0, 0, size.cx, size.cy};
    GdiPlus().GdipBitmapLockBits(bitmap, &all, ImageLockModeWrite, PixelFormat32bppPARGB, &data);
    for (int y = 0; y < size.cy; ++y)
        std::memcpy(static_cast<std::uint8_t*>(data.Scan0) + y * data.Stride, &pixels[size_t(y * size.cx)],
                    size_t(size.cx) * 4);
    GdiPlus().GdipBitmapUnlockBits(bitmap, &data);
    return bitmap;
}

class IdRibbonSkin : public TdxBlueRibbonSkin
{
public:
    GpBitmap* LoadCommonBitmap() override { return MakeIdAtlas(TdxRibbonAtlas::Common); }
    GpBitmap* LoadRibbonBitmap() override { return MakeIdAtlas(TdxRibbonAtlas::Scheme); }
    GpBitmap* LoadFormBitmap() override { return MakeIdAtlas(TdxRibbonAtlas::Form); }
};

constexpr TColor kPaper = TColor(RGB(1, 2, 3));

TColor IdColour(int id)
{
    const std::uint32_t p = IdPixel(id);
    return TColor(RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p)));
}


// The colour the ID atlas shows at the centre of the part with that ID (parts that share a
// rectangle are one picture, shown in the colour of the last of them).
TColor Seen(int id)
{
    const auto parts = RibbonParts();
    for (const TdxRibbonPart& part : parts) {
        if (part.ID != id)
            continue;
        const int x = (part.Source.Left + part.Source.Right) / 2, y = (part.Source.Top + part.Source.Bottom) / 2;
        int shown = id;
        for (const TdxRibbonPart& other : parts)
            if (other.Row->Atlas == part.Row->Atlas && x >= other.Source.Left && x < other.Source.Right &&
                y >= other.Source.Top && y < other.Source.Bottom)
                shown = other.ID;
        return IdColour(shown);
    }
    ADD_FAILURE() << "no part " << id;
    return clNone;
}

class RibbonSkinOperationsTest : public RibbonSkinTest
{
protected:
    void SetUp() override
    {
        RibbonSkinTest::SetUp();
        Skin = CreateRibbonSkin<IdRibbonSkin>();
    }
    // The ID of the part a skin part index stands for, as seen through its colour.
    TColor PartColour(std::string_view element, int slot) const
    {
        return Seen(Skin->GetPart(Skin->Parts(element)[slot])->ID());
    }
    std::unique_ptr<IdRibbonSkin> Skin;
};

}  // namespace

TEST_F(RibbonSkinOperationsTest, PartsTakeIdFirstPlusStateInLoadOrder)
{
    EXPECT_EQ(Skin->GetPart(0)->ID(), 0);  // the active caption is the first part
    EXPECT_EQ(Skin->GetPart(Skin->Parts("button")[5])->ID(), 195);
    EXPECT_EQ(Skin->GetPart(Skin->Parts("tab")[3])->ID(), 43);
    // The menu scroll area's states come from two atlases into one array.
    const auto& scroll = Skin->Parts("menu scroll area");
    EXPECT_EQ(Skin->GetPart(scroll[0])->ID(), 154);
    EXPECT_EQ(Skin->GetPart(scroll[2])->ID(), 156);
    EXPECT_EQ(Skin->GetPart(scroll[4])->ID(), 158);
    EXPECT_EQ(Skin->Parts("button")[0], 0);
    EXPECT_EQ(Skin->Parts("button")[1], 0);
    EXPECT_EQ(Skin->GetPart(Skin->Parts("application button")[0])->InterpolationMode(), 7);
    EXPECT_EQ(Skin->GetPart(Skin->Parts("caption glyph 2")[1])->InterpolationMode(), 5);
}

TEST_F(RibbonSkinOperationsTest, StatesWithoutAPartDrawNothing)
{
    using Draw = void (TdxCustomRibbonSkin::*)(HDC, const TRect&, int);
    const Draw draws[] = {&TdxCustomRibbonSkin::DrawButton, &TdxCustomRibbonSkin::DrawLargeButton,
                          &TdxCustomRibbonSkin::DrawSplitButtonMainPart,
                          &TdxCustomRibbonSkin::DrawSplitButtonArrowPart,
                          &TdxCustomRibbonSkin::DrawLargeSplitButtonMainPart,
                          &TdxCustomRibbonSkin::DrawLargeSplitButtonArrowPart,
                          &TdxCustomRibbonSkin::DrawGroupCaptionButton,
                          &TdxCustomRibbonSkin::DrawCollapsedGroupGlyphFrame};
    for (const Draw draw : draws) {
        for (const int state : {0, 1}) {
            if (draw == &TdxCustomRibbonSkin::DrawCollapsedGroupGlyphFrame && state == 0)
                continue;
            CanvasBitmap target(30, 30, kPaper);
            (Skin.get()->*draw)(target.DC(), {0, 0, 30, 30}, state);
            EXPECT_EQ(target.At(15, 15), kPaper) << state;
        }
    }
    CanvasBitmap target(30, 30, kPaper);
    Skin->DrawButton(target.DC(), {0, 0, 30, 30}, 2);
    EXPECT_EQ(target.At(15, 15), Seen(192));
}

TEST_F(RibbonSkinOperationsTest, CollapsedGroupFallsBackToStateZero)
{
    struct Case
    {
        int state, id;
    };
    for (const Case c : {Case{0, 163}, Case{1, 163}, Case{5, 163}, Case{2, 165}, Case{3, 166}, Case{4, 167}}) {
        CanvasBitmap target(40, 90, kPaper);
        Skin->DrawCollapsedGroup(target.DC(), {0, 0, 40, 90}, c.state);
        EXPECT_EQ(target.At(20, 45), Seen(c.id)) << c.state;
    }
}

TEST_F(RibbonSkinOperationsTest, CaptionButtonsDrawBackgroundAndCentredGlyphRow)
{
    // Kind 1 in a 25 x 25 button: the glyph sits at (8, 9) (one pixel below centre).
    struct Case
    {
        int state, background, glyph;
    };
    const Case cases[] = {
        {0, -1, 24}, {1, 17, 25}, {2, 18, 26}, {3, -1, 27}, {4, 19, 24},
    };
    for (const Case& c : cases) {
        CanvasBitmap target(25, 25, kPaper);
        Skin->DrawFormCaptionButton(target.DC(), {0, 0, 25, 25}, 1, c.state);
        EXPECT_EQ(target.At(1, 1), c.background < 0 ? kPaper : Seen(c.background)) << c.state;
        EXPECT_EQ(target.At(8, 9), Seen(c.glyph)) << c.state;
        EXPECT_EQ(target.At(16, 17), Seen(c.glyph)) << c.state;
        EXPECT_NE(target.At(8, 8), Seen(c.glyph)) << c.state;
    }
}

TEST_F(RibbonSkinOperationsTest, QuickAccessToolbarNeedsRoomForItsCap)
{
    CanvasBitmap narrow(20, 26, kPaper);
    Skin->DrawQuickAccessToolbar(narrow.DC(), {0, 0, 20, 26}, false, false, false, true);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(narrow.At(x, 13), kPaper) << x;

    // 40 wide: a 10-wide cap (15 with the application button) and a body up to 40 - 13 = 27. The
    // 12-wide body after the wider cap is split in two halves, and its empty left margin draws nothing.
    for (const bool withButton : {false, true}) {
        CanvasBitmap wide(40, 26, kPaper);
        Skin->DrawQuickAccessToolbar(wide.DC(), {0, 0, 40, 26}, false, false, withButton, true);
        const int capRight = withButton ? 15 : 10;
        EXPECT_EQ(wide.At(3, 13), Seen(withButton ? 59 : 61));
        if (!withButton) {
            EXPECT_EQ(wide.At(capRight, 13), Seen(63));
        }
        EXPECT_EQ(wide.At(26, 13), Seen(63));
        EXPECT_EQ(wide.At(27, 13), kPaper);
        EXPECT_EQ(wide.At(5, 2), kPaper);   // the cap starts 3 down
        EXPECT_EQ(wide.At(5, 22), kPaper);  // and ends 4 up
    }
    // In an inactive caption: the inactive look, one pixel lower.
    CanvasBitmap caption(40, 26, kPaper);
    Skin->DrawQuickAccessToolbar(caption.DC(), {0, 0, 40, 26}, false, true, false, false);
    EXPECT_EQ(caption.At(5, 3), kPaper);
    EXPECT_EQ(caption.At(5, 4), Seen(62));
    EXPECT_EQ(caption.At(20, 22), Seen(64));
}

TEST_F(RibbonSkinOperationsTest, MarkArrowsAndFormBordersGoWhereTheirRulesSay)
{
    CanvasBitmap target(30, 28, kPaper);
    Skin->DrawMarkArrow(target.DC(), {0, 0, 14, 28}, 2);  // h = 4: (3, 12)-(11, 20)
    EXPECT_EQ(target.At(2, 15), kPaper);
    EXPECT_EQ(target.At(3, 12), Seen(291));
    EXPECT_EQ(target.At(10, 19), Seen(291));
    EXPECT_EQ(target.At(10, 20), kPaper);
    Skin->DrawMarkArrowShifted(target.DC(), {14, 0, 28, 28}, 4);  // (19, 12)-(25, 20)
    EXPECT_EQ(target.At(19, 12), Seen(302));
    EXPECT_EQ(target.At(24, 19), Seen(302));
    EXPECT_EQ(target.At(25, 19), kPaper);

    CanvasBitmap form(60, 80, kPaper);
    Skin->DrawFormBorders(form.DC(), {0, 0, 60, 80}, {4, 0, 4, 1}, 30, false);
    EXPECT_EQ(form.At(1, 20), Seen(5));    // inactive caption left side
    EXPECT_EQ(form.At(58, 20), Seen(7));   // inactive caption right side
    EXPECT_EQ(form.At(1, 50), Seen(9));    // left border below the caption
    EXPECT_EQ(form.At(30, 79), Seen(13));  // bottom border
    EXPECT_EQ(form.At(30, 50), kPaper);
}

TEST_F(RibbonSkinOperationsTest, MdiAndHelpButtonsFillWhenNotHot)
{
    CanvasBitmap target(24, 24, kPaper);
    Skin->DrawHelpButton(target.DC(), {0, 0, 24, 24}, false, 0);
    EXPECT_EQ(target.At(0, 0), Skin->GetPartColor(65, 0));
    EXPECT_EQ(target.At(12, 12), Seen(87));
    Skin->DrawMDIButton(target.DC(), {0, 0, 24, 24}, 1, 2);  // pressed: button state 4, glyph kind 2 row 2
    EXPECT_EQ(target.At(0, 0), PartColour("button", 4));
    EXPECT_EQ(target.At(12, 13), Seen(20 + 8 + 2));
}

TEST_F(RibbonSkinOperationsTest, ColoursAreTheSchemesAndBothNamesAgree)
{
    EXPECT_EQ(Skin->GetPartColor(12, 4), TColor(RGB(123, 102, 69)));
    EXPECT_EQ(Skin->ColorOfPart(65, 0), Skin->GetPartColor(65, 0));
    EXPECT_EQ(Skin->GetName(), "Blue");
    CanvasBitmap target(10, 2, kPaper);
    Skin->DrawRibbonBottomLine(target.DC(), {0, 0, 10, 2});
    EXPECT_EQ(target.At(5, 0), TColor(RGB(164, 195, 235)));
    EXPECT_EQ(target.At(5, 1), TColor(RGB(213, 226, 243)));
}
