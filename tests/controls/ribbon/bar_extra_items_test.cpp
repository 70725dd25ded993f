/*
 * Checks statics and large buttons on a toolbar: their sizes, clicks, image choice, index
 * synchronisation and painted pixels. Items are made and put on a bar by the fixture, and after
 * the message queue has run dry the tests ask the control that shows the item. A change to an item
 * can make the bar lay out again with new controls, so a control pointer is fetched afresh after
 * such a change. Expected sizes are worked out from measured text, not fixed numbers, so they hold
 * for different fonts. The last test needs no form and draws a glyph straight into a bitmap.
 */
#include "tests/controls/ribbon/extra_items_test_support.h"

#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/object_links.h"
#include "controls/foundation/style_repository.h"
#include "controls/ribbon/bar_extra_item_controls.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/drawing.h"

#include <gtest/gtest.h>

// An explicit specialisation must be declared before anything instantiates the general template,
// so it stands above the class macro. It ties the handlers to the names by which they can be
// looked up.
template <> void ClassDescription<TBarsTestForm>::Describe(TClassTables& t)
{
    t.Method("ItemClick", &TBarsTestForm::ItemClick);
    t.Method("ColorSchemeClick", &TBarsTestForm::ColorSchemeClick);
}
IMPLEMENT_CLASS(TBarsTestForm)

namespace
{
TEST_F(ExtraItems, BothKindsAreRegisteredWithTheirControls)
{
    TdxBarStatic* label = NewStatic("stCount", "Found: 12");
    TdxBarLargeButton* large = NewLarge("lbSearch", "Search");
    // Both kinds share one bar, and the control class expected for an item is named in its lookup
    // below.
    Toolbar({label, large});
    EXPECT_NE(ControlOf<TdxBarStaticControl>(label), nullptr);
    EXPECT_NE(ControlOf<TdxBarLargeButtonControl>(large), nullptr);
}

// The computed width of a caption-only static: caption + text height div 2, the indents and the frame.
TEST_F(ExtraItems, StaticWidthAddsIndentsAndTwiceTheBorder)
{
    TdxBarStatic* label = NewStatic("stCount", "Found: 12");
    Toolbar({label});
    struct Case
    {
        TdxBarStaticBorderStyle style;
        // The border is the thickness of the frame on one side; the formulas count it twice.
        int left, right, border;
    };
    // The indents differ from side to side, so that dropping one or counting one twice changes the
    // sum.
    for (const Case& c : {Case{sbsNone, 0, 0, 0}, Case{sbsLowered, 0, 0, 1}, Case{sbsRaised, 2, 0, 1},
                          Case{sbsEtched, 5, 3, 2}, Case{sbsBump, 0, 7, 2}}) {
        label->SetBorderStyle(c.style);
        label->SetLeftIndent(c.left);
        label->SetRightIndent(c.right);
        test_driver::PumpUntilIdle();
        // Looked up in each pass, because a static without fixed extents may have got a new
        // control from the changes above.
        auto* control = ControlOf<TdxBarStaticControl>(label);
        ASSERT_NE(control, nullptr);
        // Brings the measurements up to date before the caption width and the extents are
        // compared.
        control->CalcDrawParams(true);
        const int text = control->GetBarControl()->GetTextHeight();
        // Example for the etched case, with a caption 50 wide and text 13 high: 50 + 13 / 2 + 5 +
        // 3 + 2 * 2 = 68, the half being rounded down to 6.
        EXPECT_EQ(control->GetWidth(), control->GetCaptionWidth() + text / 2 + c.left + c.right + 2 * c.border)
            << int(c.style);
        // The indents play no part in the height. Text 13 high in an etched frame gives 13 - 3 + 4
        // = 14.
        EXPECT_EQ(control->GetHeight(), text - 3 + 2 * c.border) << int(c.style);
        EXPECT_EQ(control->GetItemRect().Width(), control->GetWidth()) << "the toolbar lays it out at that width";
    }
}

TEST_F(ExtraItems, StaticFixedExtentsAndNegativeValues)
{
    TdxBarStatic* label = NewStatic("stCount", "Found: 12");
    // A negative width or indent reads back as 0, so it cannot shrink the layout.
    label->SetWidth(-4);
    label->SetLeftIndent(-1);
    EXPECT_EQ(label->GetWidth(), 0);
    EXPECT_EQ(label->GetLeftIndent(), 0);
    label->SetWidth(120);
    label->SetHeight(30);
    Toolbar({label});
    auto* control = ControlOf<TdxBarStaticControl>(label);
    ASSERT_NE(control, nullptr);
    // Fixed extents replace the computed ones: exactly 120, with nothing added for caption or
    // frame.
    EXPECT_EQ(control->GetItemRect().Width(), 120);
    EXPECT_EQ(control->GetHeight(), 30);
}

// With both extents fixed, a new frame or caption only repaints: the bar keeps its controls. A
// static that can change size makes the bar lay out again (new controls).
TEST_F(ExtraItems, FixedStaticRepaintsWithoutRelayout)
{
    TdxBarStatic* fixed = NewStatic("stFixed", "Found: 0");
    // Both extents have to be fixed: with one left open, a new caption or frame could still change
    // the size.
    fixed->SetWidth(100);
    fixed->SetHeight(22);
    TdxBarStatic* free = NewStatic("stFree", "Ready");
    Toolbar({fixed, free});
    {
        // The guard watches the control object itself, so it tells a control that was kept from a
        // new one in the same place.
        TcxObjectLinkGuard alive(ControlOf<TdxBarStaticControl>(fixed));
        fixed->SetBorderStyle(sbsEtched);
        // Clearly longer than the old caption, so a computed width would have changed here.
        fixed->SetCaption("Found: 12345");
        // The layout must get its chance to run before the check; looking at once would prove
        // nothing.
        test_driver::PumpUntilIdle();
        EXPECT_TRUE(alive.Alive());
    }
    {
        TcxObjectLinkGuard alive(ControlOf<TdxBarStaticControl>(free));
        // The frame counts towards the computed size of this static, so the bar has to lay out
        // again and the old control goes.
        free->SetBorderStyle(sbsLowered);
        test_driver::PumpUntilIdle();
        EXPECT_FALSE(alive.Alive());
    }
}

// A static fills what its frame encloses with its style's colour in every frame and look; its
// indent strips keep the bar's background, and a command of the same style keeps its face. A new
// colour repaints at once.
TEST_F(ExtraItems, AStaticFillsItsInsideWithItsStyleColour)
{
    // The registration is shared by the whole process, so it is skipped if it has been done
    // already.
    if (GetClass("TcxStyle") == nullptr)
        RegisterStyleClasses();
    // Pixels are counted by exact colour, so these two must be colours that the looks do not paint
    // by themselves.
    const TColor sand = TColor(RGB(250, 214, 120)), sky = TColor(RGB(150, 210, 250));
    // One style object serves the statics and the button, so a single colour change later reaches
    // them together.
    auto* style = new TcxStyle(Form);
    style->SetColor(sand);
    std::vector<TdxBarStatic*> statics;
    int n = 0;
    for (auto [frame, caption] : {std::pair{sbsNone, "Без рамки"_cp}, std::pair{sbsLowered, "Вдавленная"_cp},
                                  std::pair{sbsRaised, "Выпуклая"_cp}, std::pair{sbsEtched, "Гравировка"_cp},
                                  std::pair{sbsBump, "Выступ"_cp}}) {
        const std::string name = "stStyled" + std::to_string(++n);
        TdxBarStatic* label = NewStatic(name.c_str(), caption.c_str());
        label->SetBorderStyle(frame);
        label->SetLeftIndent(5);
        label->SetRightIndent(5);
        label->SetStyle(style);
        statics.push_back(label);
    }
    auto* button = NewItem<TdxBarButton>("bbStyled", "Найти"_cp.c_str());
    button->SetPaintStyle(psCaption);
    button->SetStyle(style);
    TdxBar* bar = NewBar("Статусы"_cp.c_str());
    for (TdxBarStatic* label : statics)
        bar->GetItemLinks()->AddItem(label);
    bar->GetItemLinks()->AddItem(button);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    // The part of a static that its frame encloses: the item rectangle less the indent of 5 and
    // the frame at the sides, and less the frame at top and bottom. With a frame of 2, an item of
    // 100 x 20 leaves 7, 2 to 93, 18. The cast makes it fit for statics and not for the button.
    const auto inside = [](TdxBarItem* item) {
        TdxBarItemControl* control = item->GetLink(0)->GetControl();
        TRect r = control->GetItemRect();
        const int frame = StaticBorderWidth(static_cast<TdxBarStatic*>(item)->GetBorderStyle());
        InflateRect(r, -(5 + frame), -frame);
        return r;
    };
    for (TdxBarManagerStyle look : {bmsEnhanced, bmsFlat, bmsOffice11, bmsStandard}) {
        SCOPED_TRACE(int(look));
        // A new look is followed by a pump, and the controls are then fetched through the links
        // again.
        Manager->SetStyle(look);
        test_driver::PumpUntilIdle();
        for (TdxBarStatic* label : statics) {
            SCOPED_TRACE(label->Name());
            TdxBarItemControl* control = label->GetLink(0)->GetControl();
            ASSERT_NE(control, nullptr);
            const TRect fill = inside(label);
            // The caption covers part of the inside; the rest is the style's colour.
            EXPECT_GT(CountPixels(control->GetBarControl(), fill, sand), fill.Width() * fill.Height() / 2);
            const TRect r = control->GetItemRect();
            // The strip is as wide as the left indent and runs the full height, so the colour must
            // not spill outside the frame.
            EXPECT_EQ(CountPixels(control->GetBarControl(), {r.Left, r.Top, r.Left + 5, r.Bottom}, sand), 0)
                << "the indent strip shows the bar";
        }
        TdxBarItemControl* face = button->GetLink(0)->GetControl();
        // The button carries the same style, which shows that the fill belongs to statics and not
        // to items with a style in general.
        EXPECT_EQ(CountPixels(face->GetBarControl(), face->GetItemRect(), sand), 0);
        if (look == bmsOffice11) {
            EXPECT_TRUE(test_driver::Screenshot("extra_bar_items_static_styles.png"));
        }
    }
    // Nothing is called on the items here: the style itself must tell its users to repaint.
    style->SetColor(sky);
    test_driver::PumpUntilIdle();
    TdxBarItemControl* first = statics[0]->GetLink(0)->GetControl();
    EXPECT_EQ(CountPixels(first->GetBarControl(), first->GetItemRect(), sand), 0);
    EXPECT_GT(CountPixels(first->GetBarControl(), inside(statics[0]), sky), 0);
}

// Without AllowClick a static is neither clicked nor selected outside customizing; with it the
// pointer selects and clicks it like a command. Its caption accelerator is never active.
TEST_F(ExtraItems, StaticClicksOnlyWithAllowClick)
{
    TdxBarStatic* label = NewStatic("stCount", "&Found");
    // The handler is in place from the start, so an empty click list means that the click was held
    // back.
    label->OnClick = [this](TObject* sender) { Form->ItemClick(sender); };
    Toolbar({label});
    auto* control = ControlOf<TdxBarStaticControl>(label);
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->CanClicked());
    EXPECT_FALSE(control->CanSelect());
    EXPECT_FALSE(control->CanActivate());
    EXPECT_FALSE(label->IsClickable());
    EXPECT_FALSE(label->CanUseAccel(label->GetLink(0)));
    // Two ways in are tried, through the control and straight on the item; neither may reach the
    // handler.
    control->ControlClick(true);
    label->DoClick();
    EXPECT_TRUE(Form->Clicks.empty());

    label->SetAllowClick(true);
    // Asked without a pump in between and on the same control, so the answers must follow the
    // property at once.
    EXPECT_TRUE(control->CanClicked());
    EXPECT_TRUE(control->CanSelect());
    // Clicking makes it selectable by pointer; the keyboard still passes it by.
    EXPECT_FALSE(control->CanSelectByKeyboard());
    EXPECT_TRUE(label->IsClickable());
    EXPECT_FALSE(label->CanUseAccel(label->GetLink(0)));
    control->ControlClick(true);
    test_driver::PumpUntilIdle();
    // Exactly one entry: one call for this click, and nothing left over from the two attempts
    // before.
    EXPECT_EQ(Form->Clicks, (std::vector<std::string>{"stCount"}));
}

// Natural sizes: 20 x 20 without an image; captions under (top) or beside (left) the glyph.
TEST_F(ExtraItems, LargeButtonNaturalSizes)
{
    TdxBarLargeButton* large = NewLarge("lbSearch", "Search organisations");
    Toolbar({large});
    struct Case
    {
        int glyph;  // 0: no image
        bool caption;
        TdxBarGlyphLayout layout;
    };
    for (const Case& c : {Case{0, false, glTop}, Case{0, true, glTop}, Case{0, true, glLeft}, Case{32, false, glTop},
                          Case{32, true, glTop}, Case{32, true, glBottom}, Case{32, true, glLeft},
                          Case{32, true, glRight}}) {
        if (c.glyph > 0)
            DrawArt(*large->GetLargeGlyph(), Art::Lens, c.glyph);
        else
            large->GetLargeGlyph()->SetSize(0, 0);
        large->SetShowCaption(c.caption);
        large->SetGlyphLayout(c.layout);
        large->GlyphChanged();
        test_driver::PumpUntilIdle();
        auto* control = ControlOf<TdxBarLargeButtonControl>(large);
        ASSERT_NE(control, nullptr);
        control->CalcDrawParams(true);
        // Without an image a square of 20 takes the glyph's place in the same formulas, before the
        // margins are added.
        const int g = c.glyph > 0 ? c.glyph : 20;
        const int cw = control->GetCaptionWidth();
        const int th = control->GetCanvas()->GetTextHeight("Wg");
        const bool vertical = c.layout == glTop || c.layout == glBottom;
        // Margins are 10 across and 6 down, and a caption beside or under the glyph adds 6 to its
        // width. For a glyph of 32, a caption 100 wide and text 13 high, the top layout gives
        // max(32, 106) + 10 = 116 by 32 + 13 + 1 + 6 = 52, and the left layout 32 + 100 + 6 + 10 =
        // 148 by max(32, 13) + 6 = 38.
        const int width = !c.caption ? g + 10 : vertical ? std::max(g, cw + 6) + 10 : g + cw + 6 + 10;
        const int height = !c.caption ? g + 6 : vertical ? g + th + 1 + 6 : std::max(g, th) + 6;
        EXPECT_EQ(control->GetWidth(), width) << c.glyph << " " << c.caption << " " << int(c.layout);
        EXPECT_EQ(control->GetHeight(), height) << c.glyph << " " << c.caption << " " << int(c.layout);
    }
    // A fixed width takes the place of the computed one, caption and glyph notwithstanding.
    large->SetWidth(90);
    large->SetHeight(-3);  // ignored
    test_driver::PumpUntilIdle();
    EXPECT_EQ(ControlOf<TdxBarLargeButtonControl>(large)->GetWidth(), 90);
    EXPECT_EQ(large->GetHeight(), 0);
}

// Three ways to store the indexes: both with synchronisation off, the large one alone, and the
// small one alone. The last two leave SyncImageIndex out, so it must come out true by default.
const char* const kSyncForm = R"(object fmBars: TBarsTestForm
  object BarManager: TdxBarManager
    object lbBoth: TdxBarLargeButton
      Caption = 'Both'
      Category = 0
      Visible = ivAlways
      LargeImageIndex = 31
      ImageIndex = 43
      SyncImageIndex = False
    end
    object lbLarge: TdxBarLargeButton
      Caption = 'Large'
      Category = 0
      Visible = ivAlways
      LargeImageIndex = 22
    end
    object lbSmall: TdxBarLargeButton
      Caption = 'Small'
      Category = 0
      Visible = ivAlways
      ImageIndex = 17
    end
  end
end
)";

TEST_F(ExtraItems, ImageIndexSynchronisationOnLoadAndAtRunTime)
{
    // The text describes a whole form, so it is read into a fresh one; Form is set again so that
    // the fixture does not keep the deleted pointer.
    delete Form;
    Form = new TBarsTestForm(nullptr);
    ReadComponentText(Form, kSyncForm);
    auto* both = dynamic_cast<TdxBarLargeButton*>(Form->FindComponent("lbBoth"));
    auto* large = dynamic_cast<TdxBarLargeButton*>(Form->FindComponent("lbLarge"));
    auto* small = dynamic_cast<TdxBarLargeButton*>(Form->FindComponent("lbSmall"));
    ASSERT_TRUE(both && large && small);
    struct Row
    {
        TdxBarLargeButton* item;
        int large, small;
        bool sync;
    };
    // While loading, a lone index fills the other one in both directions: 22 gives 22 and 22, 17
    // gives 17 and 17. A small index read from the text must not switch synchronisation off, as
    // setting it at run time does.
    for (const Row& r : {Row{both, 31, 43, false}, Row{large, 22, 22, true}, Row{small, 17, 17, true}}) {
        EXPECT_EQ(r.item->GetLargeImageIndex(), r.large) << r.item->Name();
        EXPECT_EQ(r.item->GetImageIndex(), r.small) << r.item->Name();
        EXPECT_EQ(r.item->GetSyncImageIndex(), r.sync) << r.item->Name();
    }
    // The written form keeps what it read.
    TBarsTestForm again(nullptr);
    const AnsiString written = WriteComponentText(Form);
    // The number 43 occurs once in the source text, so finding it shows that the separate small
    // index was written out.
    EXPECT_NE(written.find("ImageIndex = 43"), AnsiString::npos);
    ReadComponentText(&again, written);
    // Writing, reading and writing again must give the same text; a property lost or changed on
    // the way would show as a difference.
    EXPECT_EQ(WriteComponentText(&again), written);

    // At run time the large index drags the small one along until the small one is set directly.
    large->SetLargeImageIndex(5);
    EXPECT_EQ(large->GetImageIndex(), 5);
    // Setting the small index directly ends the synchronisation and leaves the large one at 5.
    large->SetImageIndex(9);
    EXPECT_FALSE(large->GetSyncImageIndex());
    EXPECT_EQ(large->GetLargeImageIndex(), 5);
    // With synchronisation off the 6 stays with the large index, and the small one keeps its 9.
    large->SetLargeImageIndex(6);
    EXPECT_EQ(large->GetImageIndex(), 9);
    // Switching it on again copies at once, from large to small: the 9 becomes 6.
    large->SetSyncImageIndex(true);
    EXPECT_EQ(large->GetImageIndex(), 6);
}

TEST_F(ExtraItems, LargeButtonPicksHotImageFirstOnlyWhenHot)
{
    TdxBarLargeButton* large = NewLarge("lbSearch", "Search");
    DrawArt(*large->GetLargeGlyph(), Art::Lens);
    TBitmap hot;
    DrawArt(hot, Art::Palette);
    large->SetHotGlyph(&hot);
    Toolbar({large});
    auto* control = ControlOf<TdxBarLargeButtonControl>(large);
    ASSERT_NE(control, nullptr);
    TBitmap* glyph = nullptr;
    TCustomImageList* images = nullptr;
    int index = -1;
    // The result comes back through the last three arguments. The glyph is compared by address, so
    // it must be the item's own bitmap and not a copy.
    ASSERT_TRUE(control->GetImageData(2, true, glyph, images, index));
    EXPECT_EQ(glyph, large->GetLargeGlyph()) << "cold";
    // Hot means selected by the real pointer, so the mouse is moved and the queue emptied before
    // the image is asked for again.
    test_driver::MoveMouse(CentreOf(control));
    test_driver::PumpUntilIdle();
    control = ControlOf<TdxBarLargeButtonControl>(large);
    ASSERT_TRUE(control->GetSelected());
    ASSERT_TRUE(control->GetImageData(2, true, glyph, images, index));
    EXPECT_EQ(glyph, large->GetHotGlyph()) << "hot";
    EXPECT_FALSE(control->UseGrayScaleGlyph()) << "the hot button shows its colours";

    // Without glyphs nothing is found.
    large->GetLargeGlyph()->SetSize(0, 0);
    large->GetHotGlyph()->SetSize(0, 0);
    test_driver::PumpUntilIdle();
    control = ControlOf<TdxBarLargeButtonControl>(large);
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->GetImageData(2, true, glyph, images, index));
    // A failed search must leave -1, so that no caller takes the index for an image in a list.
    EXPECT_EQ(index, -1);
}

TEST_F(ExtraItems, GlyphLessLargeButtonOnAVerticalBarIsNotRotated)
{
    TdxBarLargeButton* large = NewLarge("lbZoom", "&Zoom");
    // Neither glyph nor caption is left to show, and the bar is docked at the side, where a
    // caption could otherwise be turned.
    large->SetShowCaption(false);
    TdxBar* bar = NewBar("Side");
    bar->GetItemLinks()->AddItem(large);
    bar->SetDockingStyle(dsLeft);
    bar->SetVisible(true);
    test_driver::PumpUntilIdle();
    auto* control = ControlOf<TdxBarLargeButtonControl>(large);
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->IsVertical());
    // The accelerator letter is part of the caption, so it works only while the caption is shown.
    EXPECT_FALSE(large->CanUseAccel(large->GetLink(0)));
    large->SetShowCaption(true);
    EXPECT_TRUE(large->CanUseAccel(large->GetLink(0)));
}

// The large glyph sits 2 pixels under the top of a caption-below button (not centred over the
// caption), and beside the caption with a left layout.
TEST_F(ExtraItems, LargeGlyphKeepsItsPlaceByLayout)
{
    TdxBarLargeButton* top = NewLarge("lbTop", "Search");
    TdxBarLargeButton* left = NewLarge("lbLeft", "Search");
    for (TdxBarLargeButton* b : {top, left}) {
        // TColor keeps red in its lowest byte, so 0x0000C0 is the RGB(0xC0, 0, 0) looked for
        // below.
        FillSolidGlyph(*b->GetLargeGlyph(), TColor(0x0000C0), 24);
        // In greys the red would be painted as its mean, 192 / 3 = 64, and the search for red
        // pixels would fail.
        b->SetAutoGrayScale(false);
    }
    left->SetGlyphLayout(glLeft);
    Toolbar({top, left});
    for (auto [item, layout] : {std::pair{top, glTop}, std::pair{left, glLeft}}) {
        auto* control = ControlOf<TdxBarLargeButtonControl>(item);
        ASSERT_NE(control, nullptr);
        const TRect r = control->GetItemRect();
        HWND bar = control->GetBarControl()->Handle();
        const COLORREF red = RGB(0xC0, 0, 0);
        if (layout == glTop) {
            // The middle column, as the glyph is centred across the button in this layout.
            const int x = (r.Left + r.Right) / 2;
            EXPECT_EQ(test_driver::ReadWindowPixel(bar, {x, r.Top + 2}), red);
            EXPECT_NE(test_driver::ReadWindowPixel(bar, {x, r.Top + 1}), red);
            // The 24 rows of the glyph run from 2 to 25 below the top, so both ends are tested
            // from inside and outside: 1 and 26 must not be red.
            EXPECT_EQ(test_driver::ReadWindowPixel(bar, {x, r.Top + 25}), red);
            EXPECT_NE(test_driver::ReadWindowPixel(bar, {x, r.Top + 26}), red) << "the caption starts below";
        } else {
            const int y = (r.Top + r.Bottom) / 2;
            // Beside the caption the 24 columns run from 4 to 27; 3 and 28 are the first ones
            // outside.
            EXPECT_EQ(test_driver::ReadWindowPixel(bar, {r.Left + 4, y}), red);
            EXPECT_NE(test_driver::ReadWindowPixel(bar, {r.Left + 3, y}), red);
            EXPECT_NE(test_driver::ReadWindowPixel(bar, {r.Left + 28, y}), red);
        }
    }
}

// An enabled glyph in greys: every covered pixel takes (r + g + b) div 3; the key colour lets the
// background through untouched.
TEST(GrayScaleGlyph, CoveredPixelsTakeTheMeanOfTheirChannels)
{
    TBitmap glyph;
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(4, 2);
    // Primaries, white and uneven mixtures, with the key colour once in each row. The values are
    // in blue, green, red order: 0x102030 is 48 + 32 + 16 = 96, which gives grey 32.
    const TColor colours[2][4] = {{TColor(0x0000FF), TColor(0x00FF00), TColor(0x102030), kKey},
                                  {kKey, TColor(0xFFFFFF), TColor(0x050403), TColor(0x7F0081)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            glyph.GetCanvas()->SetPixels(x, y, colours[y][x]);
    // Names the colour that counts as uncovered when the glyph is drawn.
    glyph.SetTransparentColor(kKey);

    TBitmap target;
    target.SetPixelFormat(pf32bit);
    target.SetSize(4, 2);
    // A background whose three channels differ, so a key pixel turned grey by mistake could not
    // pass for it.
    target.GetCanvas()->GetBrush()->SetColor(TColor(0x336699));
    target.GetCanvas()->FillRect({0, 0, 4, 2});
    TdxItemGlyphStates states;
    states.S1 = true;
    states.GrayScale = true;
    // The target rectangle has the size of the glyph, so nothing is scaled and a pixel can be
    // compared with the one at the same place.
    DrawItemGlyph(target.GetCanvas()->GetHandle(), true, {0, 0, 4, 2}, false, false, states, clNone, -1, nullptr, &glyph);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const COLORREF c = COLORREF(colours[y][x]);
            const COLORREF got = COLORREF(target.GetCanvas()->GetPixels(x, y));
            // A key pixel must still hold the background exactly, neither painted nor turned grey.
            if (colours[y][x] == kKey) {
                EXPECT_EQ(got, 0x336699u) << x << "," << y;
                continue;
            }
            // The channels are added as int, so 3 * 255 = 765 does not overflow a byte. The
            // division rounds down: 0x7F0081 is 129 + 0 + 127 = 256, which gives 85.
            const unsigned gray = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
            EXPECT_EQ(got, RGB(gray, gray, gray)) << x << "," << y;
        }
}
} // namespace
