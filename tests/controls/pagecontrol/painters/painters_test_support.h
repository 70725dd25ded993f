/*
 * Gives the painter tests a form to put page controls on and a way to read back what they draw.
 * SetUp registers the tab styles and then the page control classes, and TearDown takes them away
 * in reverse once the form is gone. A test builds a control with MakePages and paints it off
 * screen with Snapshot. It can then probe single pixels, or turn a rectangle into text with
 * Picture so that a failed comparison prints as a small drawing.
 */
#pragma once

#include "controls/foundation/office2003_colors.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/pagecontrol/painters/flat_painters.h"
#include "controls/pagecontrol/painters/office11_painter.h"
#include "controls/pagecontrol/painters/painters_registration.h"
#include "controls/pagecontrol/painters/tabs_painter.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/image_list.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// A headless form with the tab styles and the page control classes registered.
class PainterTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        RegisterTabPainters();
        RegisterPageControlClasses();
        Form->SetBounds(20, 20, 700, 500);
    }
    void TearDown() override
    {
        // The form owns the controls MakePages created, so it is deleted first, while their
        // classes and styles are still registered.
        delete Form;
        Form = nullptr;
        UnregisterPageControlClasses();
        UnregisterTabPainters();
        FoundationFormTest::TearDown();
    }

    // A page control of the style with one sheet per caption.
    TcxPageControl* MakePages(int style, TcxTabPosition position, std::initializer_list<AnsiString> captions,
                              const TRect& bounds = {10, 10, 330, 150})
    {
        auto* pages = new TcxPageControl(Form);
        pages->SetParent(Form);
        pages->SetBoundsRect(bounds);
        pages->SetStyle(style);
        pages->SetTabPosition(position);
        for (const AnsiString& caption : captions) {
            // The form is the sheet's owner, but it is SetParent that puts the sheet into the page
            // control, so the pages follow the order of the captions.
            auto* sheet = new TcxTabSheet(Form);
            sheet->SetCaption(caption);
            sheet->SetParent(pages);
        }
        return pages;
    }

    // The control as it paints, pages included.
    static std::unique_ptr<TBitmap> Snapshot(TWinControl* control)
    {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetPixelFormat(pf32bit);
        bitmap->SetSize(control->GetWidth(), control->GetHeight());
        // Magenta marks whatever the control leaves unpainted, so a gap stands out from the
        // control's own colours.
        bitmap->GetCanvas()->GetBrush()->SetColor(TColor(0x00FF00FF));
        bitmap->GetCanvas()->FillRect({0, 0, control->GetWidth(), control->GetHeight()});
        control->PaintTo(bitmap->GetCanvas()->GetHandle(), 0, 0);
        return bitmap;
    }

    static COLORREF Rgb(TColor color) { return ColorToRGB(color); }
    static COLORREF PixelAt(TBitmap* bitmap, int x, int y) { return ColorToRGB(bitmap->GetCanvas()->GetPixels(x, y)); }

    // The pixels of a rectangle as text: one character per pixel, from the legend (colour to
    // character), '.' for anything else.
    static std::string Picture(TBitmap* bitmap, const TRect& r, const std::vector<std::pair<TColor, char>>& legend)
    {
        std::string text;
        // Right and Bottom are exclusive: {0, 0, 3, 2} gives two lines of three characters, each
        // ended by a newline.
        for (int y = r.Top; y < r.Bottom; ++y) {
            for (int x = r.Left; x < r.Right; ++x) {
                const COLORREF pixel = PixelAt(bitmap, x, y);
                char c = '.';
                // The first match wins, so if two legend colours resolve to the same RGB value the
                // earlier character is used.
                for (const auto& [color, ch] : legend)
                    if (Rgb(color) == pixel) {
                        c = ch;
                        break;
                    }
                text += c;
            }
            text += '\n';
        }
        return text;
    }
};
