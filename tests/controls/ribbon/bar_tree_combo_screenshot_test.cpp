/*
 * Builds one picture showing a tree-view combo's open drop-down twice, once on a docked toolbar
 * and once in a ribbon group. The fixture draws the node pictures, fills the combos with a small
 * city tree and copies pixels from the screen. The test puts both combos on show, then opens,
 * checks, captures and closes them one at a time, so the two captures never hold both drop-downs.
 * It works on real windows, which is why the message queue is pumped before controls are looked up
 * and before pixels are read.
 */
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_links.h"
#include "controls/ribbon/bar_extra_items_unit.h"
#include "controls/ribbon/bar_tree_view_combo.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/image_list.h"
#include "platform/user/window_api.h"
#include "tests/controls/foundation/foundation_test_support.h"
#include "tests/controls/ribbon/ribbon_view_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr TColor kTreeComboKey = clFuchsia;

// 16 x 16 node pictures on the transparent key: a city (towers), a street (a road sign) and a
// square (a paved square with a monument).
void DrawNodeArt(TBitmap& b, int kind)
{
    // The key colour fills the whole bitmap first; whatever the shapes below leave uncovered is
    // what AddMasked in NodeImages turns transparent. The shapes must therefore avoid clFuchsia.
    b.SetPixelFormat(pf24bit);
    b.SetSize(16, 16);
    TCanvas* c = b.GetCanvas();
    c->GetBrush()->SetColor(kTreeComboKey);
    c->FillRect({0, 0, 16, 16});
    c->GetPen()->SetColor(TColor(0x303030));
    switch (kind) {
    case 0:
        c->GetBrush()->SetColor(TColor(0x3050C0));
        c->Rectangle(1, 6, 7, 15);
        c->GetBrush()->SetColor(TColor(0x4080E0));
        c->Rectangle(6, 2, 11, 15);
        c->GetBrush()->SetColor(TColor(0x2060A0));
        c->Rectangle(10, 8, 15, 15);
        c->GetPen()->SetColor(TColor(0xF0F0F0));
        // Dots at y = 4, 7 and 10, drawn with the light pen, make lit windows on the middle tower.
        for (int y = 4; y < 13; y += 3)
            c->Rectangle(8, y, 9, y + 1);
        break;
    case 1:
        c->GetBrush()->SetColor(TColor(0x8A5A20));
        c->Rectangle(7, 6, 9, 16);
        c->GetBrush()->SetColor(TColor(0xC07020));
        c->Rectangle(1, 1, 15, 7);
        c->GetPen()->SetColor(clWhite);
        c->MoveTo(3, 4);
        c->LineTo(13, 4);
        break;
    default:
        c->GetBrush()->SetColor(TColor(0xB0B0B0));
        c->Rectangle(1, 9, 15, 15);
        c->GetBrush()->SetColor(TColor(0x208020));
        c->Rectangle(6, 2, 10, 10);
        c->GetBrush()->SetColor(TColor(0x50A050));
        c->Ellipse(5, 0, 11, 5);
        break;
    }
}

// The pictures are added in the order of kind, so the image index equals the kind: 0 city, 1
// street, 2 square. NewCombo relies on these numbers.
std::unique_ptr<TImageList> NodeImages()
{
    auto list = std::make_unique<TImageList>(nullptr);
    list->SetWidth(16);
    list->SetHeight(16);
    for (int kind = 0; kind < 3; ++kind) {
        TBitmap b;
        DrawNodeArt(b, kind);
        list->AddMasked(&b, kTreeComboKey);
    }
    return list;
}

// The drop-down of a tree-view combo, with its size grip and close button, in the Office 2003
// look (a floating toolbar) and in the ribbon's skinned look (a ribbon group), side by side.
class TreeComboScreenshotTest : public RibbonViewTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes up before the extra bar items unit; TearDown undoes the two in
        // reverse order.
        RibbonViewTest::SetUp();
        InitializeExtraBarItemsUnit();
    }
    void TearDown() override
    {
        // The form goes before Images, because the combos were given the image list as a plain
        // pointer. Form is then cleared so that the base TearDown does not meet a dangling
        // pointer.
        delete Form;
        Form = nullptr;
        Images.reset();
        FinalizeExtraBarItemsUnit();
        RibbonViewTest::TearDown();
    }
    // The tree has three cities at the root; the deepest node is Пушкинская площадь, under Москва
    // and Тверская. With full expansion asked for, the drop-down shows three levels at once.
    TdxBarTreeViewCombo* NewCombo(const char* name)
    {
        auto* combo = static_cast<TdxBarTreeViewCombo*>(Manager->CreateItem(ClassOf<TdxBarTreeViewCombo>()));
        combo->SetName(name);
        combo->SetCaption("Адрес"_cp);
        combo->SetShowCaption(true);
        combo->SetWidth(150);
        combo->SetImages(Images.get());
        combo->SetFullExpand(true);
        TTreeNodes* n = combo->GetItems();
        auto add = [&](TTreeNode* parent, const char* text, int image) {
            TTreeNode* node = n->AddChild(parent, Utf8ToCp1251(text));
            node->SetImageIndex(image);
            // The selected index repeats the normal one, so a node keeps its picture while it is
            // selected.
            node->SetSelectedIndex(image);
            return node;
        };
        TTreeNode* moscow = add(nullptr, "Москва", 0);
        add(moscow, "Арбат", 1);
        TTreeNode* tverskaya = add(moscow, "Тверская", 1);
        add(tverskaya, "Пушкинская площадь", 2);
        add(moscow, "Маросейка", 1);
        TTreeNode* spb = add(nullptr, "Санкт-Петербург", 0);
        add(spb, "Невский проспект", 1);
        add(spb, "Дворцовая площадь", 2);
        add(nullptr, "Казань", 0);
        // Set after the nodes are in place, so that the text has a node to match; the test expects
        // that node to be selected in the open tree.
        combo->SetText("Тверская"_cp);
        return combo;
    }
    TdxBarTreeViewComboControl* ControlOf(TdxBarTreeViewCombo* combo)
    {
        // An item can have several links, so the first link with a control of the right class
        // wins. The dynamic_cast also passes over a link without a control, and null comes back if
        // none fits.
        for (Integer i = 0; i < combo->GetLinkCount(); ++i)
            if (auto* control = dynamic_cast<TdxBarTreeViewComboControl*>(GetLinkControl(combo->GetLink(i))))
                return control;
        return nullptr;
    }
    // The screen from the bar window's top-left to the drop-down's bottom-right, as the user sees it.
    TBitmap* Shoot(HWND bar, HWND dropDown)
    {
        // The area is the union of both windows plus 6 pixels a side, wherever the drop-down
        // opens. A bar at (100,100)-(300,130) with a drop-down at (120,130)-(270,330) gives
        // (94,94)-(306,336), a 212 x 242 picture. The caller owns the bitmap returned.
        RECT a, b;
        ::GetWindowRect(bar, &a);
        ::GetWindowRect(dropDown, &b);
        const TRect r{std::min(a.Left, b.Left) - 6, std::min(a.Top, b.Top) - 6, std::max(a.Right, b.Right) + 6,
                      std::max(a.Bottom, b.Bottom) + 6};
        auto* picture = new TBitmap;
        picture->SetPixelFormat(pf32bit);
        picture->SetSize(r.Width(), r.Height());
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                picture->GetCanvas()->SetPixels(x, y, TColor(test_driver::ReadPixel({r.Left + x, r.Top + y})));
        return picture;
    }
    // Built with the fixture object, before SetUp, so the list exists by the time NewCombo hands
    // it out.
    std::unique_ptr<TImageList> Images = NodeImages();
};

TEST_F(TreeComboScreenshotTest, DropDownWithGripAndCloseButtonInBothLooks)
{
    NewRibbon({"Главная"_cp}, 640, 560);
    Manager->SetStyle(bmsOffice11);
    // The group is filled and attached to the tab inside one update, so the ribbon takes the
    // changes together.
    Ribbon->BeginUpdate();
    TdxBar* group = Manager->GetBars()->AddBar();
    group->SetCaption("Поиск"_cp);
    TdxBarTreeViewCombo* ribbonCombo = NewCombo("tcRibbon");
    group->GetItemLinks()->AddItem(ribbonCombo);
    group->SetVisible(true);
    Tab(0)->GetGroups()->Add()->SetToolBar(group);
    Ribbon->EndUpdate();

    TdxBar* floating = Manager->GetBars()->AddBar();
    floating->SetCaption("Адреса"_cp);
    TdxBarTreeViewCombo* barCombo = NewCombo("tcBar");
    floating->GetItemLinks()->AddItem(barCombo);
    // This bar is docked along the bottom edge and belongs to no ribbon group, so its combo is
    // drawn in the manager's bar style.
    floating->SetDockingStyle(dsBottom);
    floating->SetVisible(true);
    Ribbon->SetActiveTab(Tab(0));
    test_driver::PumpUntilIdle();

    std::unique_ptr<TBitmap> office, ribbon;
    for (TdxBarTreeViewCombo* combo : {barCombo, ribbonCombo}) {
        TdxBarTreeViewComboControl* control = ControlOf(combo);
        ASSERT_NE(control, nullptr) << (combo == barCombo ? "toolbar" : "ribbon") << " "
                                    << (GetLinkControl(combo->GetLink(0)) != nullptr
                                            ? GetLinkControl(combo->GetLink(0))->ClassName().c_str()
                                            : "none");
        // Focused first, as a press on the combo focuses it, so the tree selects the shown node.
        control->SetFocused(true);
        control->SetDroppedDown(true);
        // The drop-down has to be painted before Shoot reads the screen.
        test_driver::PumpUntilIdle();
        ASSERT_TRUE(combo->GetDroppedDown());
        TdxBarTreeView* tree = combo->GetTreeView();
        ASSERT_TRUE(IsWindowVisible(tree->Handle()));
        EXPECT_GT(tree->GetGripRect().Width(), 0);
        EXPECT_GT(tree->GetCloseRect().Width(), 0);
        ASSERT_NE(tree->GetSelected(), nullptr);
        EXPECT_EQ(tree->GetSelected()->GetText(), "Тверская"_cp);
        (combo == barCombo ? office : ribbon).reset(Shoot(control->GetBarControl()->Handle(), tree->Handle()));
        // Closed before the next combo opens, or this drop-down could cover part of the second
        // capture.
        control->SetDroppedDown(false);
        test_driver::PumpUntilIdle();
    }
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    // The extra 12 is three 4-pixel margins: left, between and right; the extra 8 is top and
    // bottom. The second picture therefore starts at the first one's width + 8.
    sheet.SetSize(office->GetWidth() + ribbon->GetWidth() + 12, std::max(office->GetHeight(), ribbon->GetHeight()) + 8);
    TCanvas* c = sheet.GetCanvas();
    c->GetBrush()->SetColor(clWhite);
    c->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
    c->Draw(4, 4, office.get());
    c->Draw(office->GetWidth() + 8, 4, ribbon.get());
    SaveScreenshot(sheet, "bar_tree_combo");
}
}  // namespace
