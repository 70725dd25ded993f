/*
 * Checks that a page control which has already painted shows a later change exactly as a new
 * control given the same change does. Each case works on two controls built alike: one is painted
 * before the change, the other only after it. Their bitmaps are then compared byte for byte, so a
 * measurement wrongly kept from an earlier paint shows up as a difference.
 */
#include "tests/controls/pagecontrol/painters/painters_test_support.h"
#include "tests/controls/pagecontrol/painters/tab_pictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{

// The cast is unchecked; it holds here because MakePages adds nothing but TcxTabSheet pages.
TcxTabSheet* Sheet(TcxPageControl* pages, int index) { return static_cast<TcxTabSheet*>(pages->GetPage(index)); }

// Paints the control into the same bitmap each time, as repaints onto one DC do.
class Repainter
{
public:
    // The format is fixed at 32 bits because SamePixels counts four bytes to a pixel.
    explicit Repainter(TWinControl* control) : FControl(control) { FBitmap.SetPixelFormat(pf32bit); }
    TBitmap& Paint()
    {
        // The size is read again on each paint because a change may alter it: the bounds case goes
        // from 320 by 140 to 200 by 150. The fill then wipes the previous picture.
        FBitmap.SetSize(FControl->GetWidth(), FControl->GetHeight());
        FBitmap.GetCanvas()->GetBrush()->SetColor(TColor(0x00FF00FF));
        FBitmap.GetCanvas()->FillRect({0, 0, FControl->GetWidth(), FControl->GetHeight()});
        FControl->PaintTo(FBitmap.GetCanvas()->GetHandle(), 0, 0);
        return FBitmap;
    }

private:
    TWinControl* FControl;
    TBitmap FBitmap;
};

bool SamePixels(TBitmap& a, TBitmap& b)
{
    // Sizes are compared first, so the row loop reads the same number of bytes from both: a width
    // of 200 means 800 bytes a row.
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    for (int y = 0; y < a.GetHeight(); ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), std::size_t(a.GetWidth()) * 4) != 0)
            return false;
    return true;
}

}  // namespace

// What one repaint keeps for the next (caption sizes by text, font and DC) must follow every change
// to what it was worked out from: each change made between repaints of one control shows as in a
// control made with it from the start.
TEST_F(PainterTest, AChangeBetweenRepaintsShowsAsInAFreshControl)
{
    TImageList images(nullptr);
    AddSmallPictures(images);
    using Change = std::function<void(TcxPageControl*)>;
    // Each change runs twice, once on either control, so it must give the same result both times
    // and touch only the control passed in.
    const struct
    {
        const char* name;
        Change change;
    } cases[] = {
        {"caption", [](TcxPageControl* p) { Sheet(p, 1)->SetCaption("Населённые пункты области"_cp); }},
        {"caption of equal width", [](TcxPageControl* p) { Sheet(p, 1)->SetCaption("Крата"_cp); }},
        {"font", [](TcxPageControl* p) { p->GetFont()->SetSize(11); }},
        {"bold font", [](TcxPageControl* p) { p->GetFont()->SetStyle({fsBold}); }},
        {"bounds", [](TcxPageControl* p) { p->SetBounds(10, 10, 200, 150); }},
        {"image", [&images](TcxPageControl* p) {
             p->SetImages(&images);
             Sheet(p, 2)->SetImageIndex(1);
         }},
        {"tab position", [](TcxPageControl* p) { p->SetTabPosition(tpLeft); }},
        {"rotated", [](TcxPageControl* p) { p->SetRotate(true); }},
        {"style", [](TcxPageControl* p) { p->SetStyle(1); }},
        {"options", [](TcxPageControl* p) { p->SetOptions(p->GetOptions() + TcxPCOptions{pcoCloseButton}); }},
        {"main tab", [](TcxPageControl* p) { p->SetActivePageIndex(3); }},
        {"hot tab", [](TcxPageControl* p) { p->GetTabs()->SetHotTab(2); }},
        {"pressed tab", [](TcxPageControl* p) { p->SetTabPressed(2); }},
        {"disabled tab", [](TcxPageControl* p) { Sheet(p, 0)->SetEnabled(false); }},
    };
    // Five sheets make every page index used by the cases, up to 3, valid.
    const auto make = [&] {
        TcxPageControl* pages =
            MakePages(8, tpTop, {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp, "Телефоны"_cp, "Улицы"_cp});
        pages->SetHotTrack(true);
        return pages;
    };
    ShowForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TcxPageControl* changed = make();
        Repainter before(changed);
        // The first paint fills what the control keeps and the second runs with it in place, so
        // the change meets a control already using kept values.
        before.Paint();
        before.Paint();
        c.change(changed);
        TcxPageControl* fresh = make();
        c.change(fresh);
        Repainter after(fresh);
        EXPECT_TRUE(SamePixels(before.Paint(), after.Paint()));
        delete changed;
        delete fresh;
    }
}
