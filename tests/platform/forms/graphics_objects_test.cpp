/*
 * Checks how colours, fonts, pens and brushes turn into GDI objects: system colours resolve
 * through the current scheme, and setters change a description from which GetHandle makes a handle
 * when asked. Several tests read the handle back with GetObject and compare the structure with
 * what was set. Others follow the life of a handle with GetObjectType, which gives 0 once the
 * object is deleted, so there the order of setters and GetHandle calls is part of what is tested.
 */
#include "platform/forms/colors.h"
#include "platform/forms/graphics_objects.h"

#include "forms_test_support.h"
#include "platform/classes/type_info.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

class Colors : public FormsGraphicsTest
{
};

TEST_F(Colors, ColorToRGBResolvesSystemColorsThroughTheCurrentScheme)
{
    // A COLORREF holds red in its low byte and blue in its third, so pure red is 0x0000FF and
    // navy, half-strength blue, is 0x800000.
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
    EXPECT_EQ(ColorToRGB(clNavy), 0x800000u);
    EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ColorToRGB(clInfoBk), GetSysColor(COLOR_INFOBK));
    const int index = COLOR_BTNFACE;
    const COLORREF green = 0x00FF00;
    SetSysColors(1, &index, &green);
    EXPECT_EQ(ColorToRGB(clBtnFace), green);
    // The scheme outlives the local variables, so it is put back here. The check above is an
    // EXPECT, which lets the test reach this line even when it fails.
    ResetSysColors();
}

TEST_F(Colors, NamesAndNumbersGoBothWays)
{
    struct Case
    {
        TColor color;
        const char* text;
    };
    // Colours with a name are written by name, the others as '$' and eight hex digits. The last
    // case has the system colour bit set but an index without a name, so it too must survive as a
    // number.
    const Case cases[] = {
        {clBtnFace, "clBtnFace"}, {clNone, "clNone"},      {clDefault, "clDefault"},
        {clMaroon, "clMaroon"},   {0x123456, "$00123456"}, {TColorOf(0x80000040u), "$80000040"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorToString(c.color), c.text);
        EXPECT_EQ(StringToColor(c.text), c.color) << c.text;
    }
    EXPECT_EQ(StringToColor("CLWINDOWTEXT"), clWindowText);
    // Plain decimal is read too: 255 is 0x0000FF, which is clRed.
    EXPECT_EQ(StringToColor("255"), clRed);
    EXPECT_THROW(StringToColor("clNoSuchColour"), EConvertError);
}

class Fonts : public FormsGraphicsTest
{
};

TEST_F(Fonts, HeightFollowsSizeAndPixelsPerInch)
{
    struct Case
    {
        int ppi;
        int size;
        int height;
    };
    // The height is minus size * ppi / 72, rounded to the nearest pixel: 8 points at 96 ppi give
    // 10.67, so -11, and 10 points give 13.33, so -13.
    const Case cases[] = {{96, 8, -11}, {96, 10, -13}, {96, 12, -16}, {120, 8, -13}, {72, 9, -9}};
    for (const Case& c : cases) {
        TFont font;
        font.SetPixelsPerInch(c.ppi);
        font.SetSize(c.size);
        EXPECT_EQ(font.GetHeight(), c.height) << c.ppi << " " << c.size;
        // Going back must round as well: 13 * 72 / 96 is 9.75, which has to read as 10, not 9.
        EXPECT_EQ(font.GetSize(), c.size);
    }
}

TEST_F(Fonts, HandleIsMadeLazilyAndRemadeAfterAChange)
{
    TFont font;
    int changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    EXPECT_FALSE(font.HandleAllocated());
    font.SetName("Arial");
    font.SetStyle({fsBold, fsStrikeOut});
    font.SetHeight(-20);
    EXPECT_EQ(changes, 3);
    font.SetHeight(-20); // unchanged: no event
    EXPECT_EQ(changes, 3);

    LOGFONT log;
    // GetObject returns the number of bytes it filled in. The ASSERT stops the test before it
    // reads an uninitialised LOGFONT.
    ASSERT_EQ(GetObject(font.GetHandle(), sizeof(log), &log), int(sizeof(log)));
    EXPECT_EQ(log.lfHeight, -20);
    EXPECT_EQ(log.lfWeight, FW_BOLD);
    EXPECT_EQ(log.lfItalic, 0);
    EXPECT_EQ(log.lfStrikeOut, 1);
    EXPECT_STREQ(log.lfFaceName, "Arial");

    // Nothing has changed since the last GetHandle, so this is the handle the next style change
    // makes stale.
    HFONT first = font.GetHandle();
    font.SetStyle({fsItalic});
    ASSERT_EQ(GetObject(font.GetHandle(), sizeof(log), &log), int(sizeof(log)));
    EXPECT_EQ(log.lfWeight, FW_NORMAL);
    EXPECT_EQ(log.lfItalic, 1);
    EXPECT_EQ(GetObjectType(first), 0u) << "the old handle is deleted once another is made";
}

// A canvas's font is set to each object's font in turn; one changed and changed back, or changed
// in colour only, keeps its handle rather than making another.
TEST_F(Fonts, ChangedBackItKeepsItsHandle)
{
    TFont font;
    font.SetName("Arial");
    int changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    const HFONT handle = font.GetHandle();
    // No handle is asked for between these two changes, so none is made for -30. By the time
    // GetHandle is called the description matches the existing handle again, and a colour is not
    // part of a LOGFONT.
    font.SetHeight(-30);
    font.SetHeight(kSystemFontHeight);
    font.SetColor(clRed);
    EXPECT_EQ(changes, 3) << "every change is still told";
    EXPECT_EQ(font.GetHandle(), handle);

    font.SetHeight(-30);
    // Asking while the height is still -30 is what forces a new handle, unlike the round trip
    // above.
    const HFONT taller = font.GetHandle();
    EXPECT_NE(taller, handle);
    EXPECT_EQ(GetObjectType(handle), 0u) << "the handle for the old size is deleted";
    LOGFONT log;
    ASSERT_EQ(GetObject(taller, sizeof(log), &log), int(sizeof(log)));
    EXPECT_EQ(log.lfHeight, -30);
}

TEST_F(Fonts, SetHandleReadsTheDescriptionBack)
{
    TFont font;
    // After the height come width, two angles and weight, then the italic, underline and strikeout
    // flags: 1, 1, 0. That is why the style read back has fsUnderline but not fsStrikeOut.
    HFONT handle =
        CreateFont(-15, 0, 0, 0, FW_BOLD, 1, 1, 0, RUSSIAN_CHARSET, 0, 0, 0, FIXED_PITCH, "Courier New");
    font.SetHandle(handle);
    EXPECT_EQ(font.GetName(), "Courier New");
    EXPECT_EQ(font.GetHeight(), -15);
    EXPECT_EQ(font.GetStyle(), (TFontStyles{fsBold, fsItalic, fsUnderline}));
    EXPECT_EQ(font.GetCharset(), RUSSIAN_CHARSET);
    EXPECT_EQ(font.GetPitch(), fpFixed);
    // The font uses the very handle it was given rather than making an equal one from the
    // description.
    EXPECT_EQ(font.GetHandle(), handle);
}

TEST_F(Fonts, AssignKeepsPointSizeAcrossResolutions)
{
    TFont screen, printer;
    screen.SetName("Tahoma");
    screen.SetSize(10);
    screen.SetColor(clRed);
    printer.SetPixelsPerInch(600);
    printer.Assign(&screen);
    EXPECT_EQ(printer.GetName(), "Tahoma");
    EXPECT_EQ(printer.GetSize(), 10);
    // The point size is kept and the height worked out again for the target: 10 * 600 / 72 is
    // 83.33, so -83. A copied pixel height would print far too small.
    EXPECT_EQ(printer.GetHeight(), -83);
    EXPECT_EQ(printer.GetColor(), clRed);
}

TEST_F(Fonts, PublishedPropertiesTakeNamesAsFormDescriptionsWriteThem)
{
    TFont font;
    SetSetProp(&font, "Style", "[fsBold,fsUnderline]");
    EXPECT_EQ(font.GetStyle(), (TFontStyles{fsBold, fsUnderline}));
    SetStrProp(&font, "Name", "Times New Roman");
    EXPECT_EQ(font.GetName(), "Times New Roman");
    const TPropInfo* color = GetPropInfo(&font, "Color");
    // Both pointers are dereferenced below, so the test must stop here if either is null.
    ASSERT_NE(color, nullptr);
    ASSERT_NE(color->Idents, nullptr);
    Int64 value = 0;
    ASSERT_TRUE(color->Idents->IdentToInt("clHighlight", value));
    SetOrdProp(&font, *color, value);
    // The property keeps the system colour itself, not the RGB value it resolves to, otherwise the
    // name could not be found again below.
    EXPECT_EQ(font.GetColor(), clHighlight);
    AnsiString name;
    ASSERT_TRUE(color->Idents->IntToIdent(GetOrdProp(&font, *color), name));
    EXPECT_EQ(name, "clHighlight");
    EXPECT_FALSE(IsStoredProp(&font, *GetPropInfo(&font, "Size"))) << "Height is what descriptions keep";
}

class PensAndBrushes : public FormsGraphicsTest
{
};

TEST_F(PensAndBrushes, HandlesDescribeTheirStyle)
{
    TPen pen;
    pen.SetColor(clBtnShadow);
    pen.SetStyle(psDash); // styles other than solid hold for one-pixel pens
    LOGPEN logPen;
    ASSERT_EQ(GetObject(pen.GetHandle(), sizeof(logPen), &logPen), int(sizeof(logPen)));
    EXPECT_EQ(logPen.lopnStyle, PS_DASH);
    EXPECT_EQ(logPen.lopnWidth.X, 1);
    // The pen was given a system colour, but its handle holds the resolved RGB value.
    EXPECT_EQ(logPen.lopnColor, GetSysColor(COLOR_BTNSHADOW));

    struct Case
    {
        TBrushStyle style;
        UINT logStyle;
        std::uintptr_t hatch;
    };
    const Case cases[] = {{bsSolid, BS_SOLID, 0},
                          {bsClear, BS_NULL, 0},
                          {bsHorizontal, BS_HATCHED, HS_HORIZONTAL},
                          {bsBDiagonal, BS_HATCHED, HS_BDIAGONAL},
                          {bsDiagCross, BS_HATCHED, HS_DIAGCROSS}};
    for (const Case& c : cases) {
        TBrush brush;
        brush.SetColor(clRed);
        brush.SetStyle(c.style);
        LOGBRUSH logBrush;
        ASSERT_EQ(GetObject(brush.GetHandle(), sizeof(logBrush), &logBrush), int(sizeof(logBrush)));
        EXPECT_EQ(logBrush.lbStyle, c.logStyle) << c.style;
        // The hatch field has a meaning only for hatched brushes, so the 0 in the solid and clear
        // cases is never compared.
        if (c.logStyle == BS_HATCHED) {
            EXPECT_EQ(logBrush.lbHatch, c.hatch) << c.style;
        }
    }
}

TEST_F(PensAndBrushes, ColouringAClearBrushMakesItSolid)
{
    TBrush brush;
    // The style has to come first: it is the later colour change that turns the clear brush solid.
    brush.SetStyle(bsClear);
    brush.SetColor(clYellow);
    EXPECT_EQ(brush.GetStyle(), bsSolid);
}

// A paint switches its canvas's brush between colours (a frame, then the background inside it):
// a solid brush keeps the handle of the colour it left, and switching back takes it up again
// instead of making and deleting a brush at every switch. A handle a program got stays valid at
// least until the brush has changed twice since, and every handle goes with the brush.
TEST_F(PensAndBrushes, ASolidBrushSwitchedBackTakesItsHandleUpAgain)
{
    const auto colorOf = [](HBRUSH handle) {
        LOGBRUSH log;
        EXPECT_EQ(GetObject(handle, sizeof(log), &log), int(sizeof(log)));
        // A brush that is not solid gives 0xFFFFFFFF, which no colour expected below can equal, as
        // those use only the low 24 bits.
        return log.lbStyle == BS_SOLID ? log.lbColor : ~0u;
    };
    // Declared outside the block so that the lime handle can still be queried after the brush is
    // destroyed.
    HBRUSH red, blue, lime, hatched;
    {
        TBrush brush;
        brush.SetColor(clRed);
        red = brush.GetHandle();
        brush.SetColor(clBlue);
        EXPECT_EQ(GetObjectType(red), OBJ_BRUSH) << "the handle left is kept";
        blue = brush.GetHandle();
        EXPECT_NE(blue, red);
        // The brush holds two handles, the current one and the one it left. Switching between two
        // colours only swaps them, so every round must give the same pair.
        for (int round = 0; round < 3; ++round) {
            brush.SetColor(clRed);
            EXPECT_EQ(brush.GetHandle(), red);
            brush.SetColor(clBlue);
            EXPECT_EQ(brush.GetHandle(), blue);
        }
        EXPECT_EQ(colorOf(red), 0x0000FFu);
        EXPECT_EQ(colorOf(blue), 0xFF0000u);

        // A third colour: the handle two changes back goes, the one just left stays.
        brush.SetColor(clLime);
        // Blue was current and red was kept. Now lime is current and blue is kept, which pushes
        // red out.
        lime = brush.GetHandle();
        EXPECT_EQ(GetObjectType(red), 0u);
        EXPECT_EQ(GetObjectType(blue), OBJ_BRUSH);
        EXPECT_EQ(colorOf(lime), 0x00FF00u);

        // A hatched brush between is made and deleted as before; the solid one waits.
        brush.SetStyle(bsDiagCross);
        // Lime takes the kept place and pushes blue out. The hatched handle is not kept when left,
        // so going back to solid deletes it and finds lime waiting.
        hatched = brush.GetHandle();
        EXPECT_EQ(GetObjectType(blue), 0u);
        brush.SetStyle(bsSolid);
        EXPECT_EQ(GetObjectType(hatched), 0u);
        EXPECT_EQ(brush.GetHandle(), lime);

        // A system colour is kept by what it resolves to when the handle is made.
        brush.SetColor(clBtnFace);
        const HBRUSH face = brush.GetHandle();
        EXPECT_EQ(colorOf(face), GetSysColor(COLOR_BTNFACE));
        // Lime becomes current again and the face handle takes the kept place, which sets up the
        // SetHandle case below.
        brush.SetColor(clLime);
        EXPECT_EQ(brush.GetHandle(), lime);

        // A handle given back to the brush is its own once, not kept besides.
        brush.SetHandle(face);
        EXPECT_EQ(brush.GetHandle(), face);
        EXPECT_EQ(GetObjectType(lime), OBJ_BRUSH);
        // The face handle was handed in through SetHandle, so it is deleted when left instead of
        // being kept as a solid handle the brush made itself would be.
        brush.SetColor(clRed);
        EXPECT_EQ(colorOf(brush.GetHandle()), 0x0000FFu);
        EXPECT_EQ(GetObjectType(face), 0u) << "a handle taken over is deleted at the change";
    }
    EXPECT_EQ(GetObjectType(lime), 0u) << "the kept handle goes with the brush";
}

TEST_F(PensAndBrushes, PenModesMapToTheirMixes)
{
    struct Case
    {
        TPenMode mode;
        int rop2;
    };
    const Case cases[] = {{pmBlack, R2_BLACK}, {pmNot, R2_NOT},          {pmCopy, R2_COPYPEN},
                          {pmXor, R2_XORPEN},  {pmNotXor, R2_NOTXORPEN}, {pmMaskPenNot, R2_MASKPENNOT}};
    for (const Case& c : cases)
        EXPECT_EQ(PenModeToRop2(c.mode), c.rop2) << c.mode;
}
