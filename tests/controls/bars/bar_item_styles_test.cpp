#include "controls/bars/bar_item_styles.h"
#include "controls/bars/bar_item_kinds.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/bitmap.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
// A style data object whose change reports are recorded.
class ItemStylesData : public BarsTest
{
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        Data = std::make_unique<TdxBarItemStylesData>(nullptr, 2);
        Data->OnChanged = TdxBarItemStylesData::TChangedEvent([this](int kind) { Reports.push_back(kind); });
    }
    TcxStyle* NewStyle()
    {
        auto* style = new TcxStyle(Form);
        return style;
    }
    std::unique_ptr<TdxBarItemStylesData> Data;
    std::vector<int> Reports;
};

// One style in both slots listens once and is let go only when both slots let it go.
TEST_F(ItemStylesData, AStyleInTwoSlotsListensOnce)
{
    TcxStyle* style = NewStyle();
    Data->SetStyle(0, style);
    Data->SetStyle(1, style);
    EXPECT_EQ(style->ListenerCount(), 1);
    Data->SetStyle(0, nullptr);
    EXPECT_EQ(style->ListenerCount(), 1) << "slot 1 still holds it";
    Data->SetStyle(1, nullptr);
    EXPECT_EQ(style->ListenerCount(), 0);
    EXPECT_EQ(Data->GetStyle(5), nullptr) << "a slot out of range holds nothing";
    Data->SetStyle(-1, style);
    EXPECT_EQ(style->ListenerCount(), 0) << "nor takes anything";
}

// What a change of the style's values reports: a font change asks for a new layout (and a colour
// changing with it does not lower that to a repaint), a colour a repaint, the same colour nothing.
TEST_F(ItemStylesData, ChangesReportTheLeastWorkTheyNeed)
{
    TcxStyle* style = NewStyle();
    Data->SetStyle(0, style);
    ASSERT_TRUE(Reports.empty()) << "a style that assigns nothing changes nothing";
    struct Case
    {
        const char* What;
        std::function<void()> Change;
        std::vector<int> Expected;
    } cases[] = {
        {"colour", [&] { style->SetColor(clYellow); }, {TdxBarItemStylesData::kRepaint}},
        {"same colour", [&] { style->SetColor(clYellow); }, {}},
        {"text colour", [&] { style->SetTextColor(clRed); }, {TdxBarItemStylesData::kRepaint}},
        {"font and colour at once",
         [&] {
             TFont font;
             font.SetName("DejaVu Serif");
             font.SetStyle(TFontStyles{fsBold});
             font.SetColor(clBlue);
             style->SetFont(&font);  // one notice: the font and its colour
         },
         {TdxBarItemStylesData::kRelayout}},
        {"assigned values taken away", [&] { style->SetAssignedValues({}); }, {TdxBarItemStylesData::kRelayout}},
    };
    for (const Case& c : cases) {
        Reports.clear();
        c.Change();
        EXPECT_EQ(Reports, c.Expected) << c.What;
    }
}

// Inside an update bracket the reports wait, and the strongest comes out once.
TEST_F(ItemStylesData, AnUpdateBracketReportsOnceAtItsEnd)
{
    TcxStyle* colours = NewStyle();
    TcxStyle* fonts = NewStyle();
    Data->BeginUpdate();
    Data->SetStyle(0, colours);
    Data->SetStyle(1, fonts);
    fonts->GetFont()->SetSize(14);
    fonts->SetAssignedValues(TcxStyleValues{svFont});
    colours->SetColor(clLime);
    EXPECT_TRUE(Reports.empty());
    Data->EndUpdate();
    EXPECT_EQ(Reports, std::vector<int>{TdxBarItemStylesData::kRelayout});
}

// A style that goes leaves every slot that held it, and that is reported.
TEST_F(ItemStylesData, AFreedStyleLeavesItsSlots)
{
    TcxStyle* style = NewStyle();
    style->SetColor(clAqua);
    Data->SetStyle(0, style);
    Data->SetStyle(1, style);
    Reports.clear();
    delete style;
    EXPECT_EQ(Data->GetStyle(0), nullptr);
    EXPECT_EQ(Data->GetStyle(1), nullptr);
    EXPECT_EQ(Reports, std::vector<int>{TdxBarItemStylesData::kRepaint});
}

class ItemStyles : public ToolbarTest
{
protected:
    void SetUp() override
    {
        ToolbarTest::SetUp();
        if (GetClass("TcxStyle") == nullptr)
            RegisterStyleClasses();
    }
    // The pixels near a colour inside the rectangle of a link's control on the screen (text is
    // smoothed, so its colour shows only in the strokes' cores).
    static int CountItemPixels(TdxBarItemLink* link, TColor color)
    {
        TdxBarItemControl* control = link->GetControl();
        EXPECT_NE(control, nullptr);
        return control != nullptr ? CountPixels(control->GetBarControl(), control->GetItemRect(), color, 90) : 0;
    }
};

// A form names the items' styles; an edit's editor has its own; the values an item gives its
// controls are only those its style assigns.
TEST_F(ItemStyles, ItemsReadTheirStylesFromTheForm)
{
    delete Manager;
    Manager = nullptr;
    ReadComponentText(Form, "object fmBars: TBarsTestForm\n"
                            "  object BarManager: TdxBarManager\n"
                            "    object bbFind: TdxBarButton\n      Caption = 'Find'\n      Style = csTitle\n"
                            "    end\n"
                            "    object beCity: TdxBarEdit\n      Caption = 'City'\n      Style = csTitle\n"
                            "      StyleEdit = csEditor\n    end\n"
                            "  end\n"
                            "  object csTitle: TcxStyle\n    TextColor = clMaroon\n  end\n"
                            "  object csEditor: TcxStyle\n    Color = clInfoBk\n  end\n"
                            "end\n");
    auto* find = dynamic_cast<TdxBarButton*>(Form->FindComponent("bbFind"));
    auto* city = dynamic_cast<TdxBarEdit*>(Form->FindComponent("beCity"));
    auto* title = dynamic_cast<TcxStyle*>(Form->FindComponent("csTitle"));
    ASSERT_TRUE(find != nullptr && city != nullptr && title != nullptr);
    EXPECT_EQ(find->GetStyle(), title);
    EXPECT_EQ(city->GetStyleEdit(), Form->FindComponent("csEditor"));
    EXPECT_EQ(find->GetStyleValues().TextColor, clMaroon);
    EXPECT_EQ(find->GetStyleValues().Color, clDefault) << "a colour the style does not assign";
    EXPECT_EQ(find->GetStyleValues().Font, nullptr);
    EXPECT_EQ(city->GetStyleEditValues().Color, clInfoBk);
    EXPECT_EQ(find->GetStyleKind(), 1);
    EXPECT_EQ(city->GetStyleKind(), 2);
    delete title;
    EXPECT_EQ(find->GetStyle(), nullptr) << "a freed style leaves its items";
}

// The styles show: a button's caption in its style's colour and font, an edit's box in its
// editor style's colours; changing a style repaints them, a larger font makes the bar taller.
TEST_F(ItemStyles, StylesColourAndSizeTheirItems)
{
    Form->SetCaption("Справочник организаций"_cp);
    TdxBar* bar = NewBar("Поиск"_cp.c_str());
    for (const AnsiString& caption : {"Найти"_cp, "Очистить"_cp})
        bar->GetItemLinks()->AddItem(NewButton(caption));
    auto* city = NewItem<TdxBarEdit>("beCity", "Город"_cp.c_str());
    city->SetShowCaption(true);
    city->SetText("Самара"_cp);
    bar->GetItemLinks()->AddItem(city);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    test_driver::PumpUntilIdle();
    TdxBarButton* find = static_cast<TdxBarButton*>(bar->GetItemLinks()->GetLink(0)->GetItem());
    TdxBarItemLink* findLink = bar->GetItemLinks()->GetLink(0);
    const int plainHeight = WindowOf(bar)->GetHeight();
    ASSERT_EQ(CountItemPixels(findLink, clRed), 0);

    auto* title = new TcxStyle(Form);
    title->SetTextColor(clRed);
    find->SetStyle(title);
    auto* editor = new TcxStyle(Form);
    editor->SetColor(clYellow);
    editor->SetTextColor(clNavy);
    city->SetStyleEdit(editor);
    test_driver::PumpUntilIdle();
    EXPECT_GT(CountItemPixels(findLink, clRed), 20) << "the caption takes the style's text colour";
    EXPECT_GT(CountItemPixels(bar->GetItemLinks()->GetLink(2), clYellow), 200)
        << "the editor takes its style's colour";

    TFont big;
    big.SetName(WindowOf(bar)->GetFont()->GetName());
    big.SetSize(16);
    big.SetStyle(TFontStyles{fsBold});
    title->SetFont(&big);
    test_driver::PumpUntilIdle();
    EXPECT_GT(WindowOf(bar)->GetHeight(), plainHeight) << "a larger style font lays the bar out anew";
    EXPECT_GT(CountItemPixels(bar->GetItemLinks()->GetLink(0), clRed), 20);
    EXPECT_TRUE(test_driver::Screenshot("bars_item_styles.png"));

    title->SetTextColor(clGreen);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(CountItemPixels(bar->GetItemLinks()->GetLink(0), clRed), 0) << "repainted at once";
}

// The items tell an attached designer of their changes (nothing is attached in the program).
class RecordingDesigner : public IdxBarDesigner
{
public:
    bool CanDeleteComponent(TComponent*) override { return true; }
    void GetSelectionList(std::vector<TObject*>&) override {}
    int GetSelectionStatus(TObject*) override { return 0; }
    void SelectComponent(TObject*, int) override {}
    void ItemChanged(TdxBarItem* item) override { Changed.push_back(item); }
    std::vector<TdxBarItem*> Changed;
};

TEST_F(ItemStyles, ItemsTellTheDesignerOfTheirChanges)
{
    RecordingDesigner designer;
    Manager->SetDesigner(&designer);
    TdxBar* bar = NewToolbar("Поиск"_cp.c_str(), {"Найти"_cp});
    auto* find = static_cast<TdxBarButton*>(bar->GetItemLinks()->GetLink(0)->GetItem());
    struct Case
    {
        const char* What;
        std::function<void()> Change;
    } cases[] = {
        {"caption", [&] { find->SetCaption("Искать"_cp); }},
        {"enabled", [&] { find->SetEnabled(false); }},
        {"style", [&] {
             auto* style = new TcxStyle(Form);
             style->SetColor(clRed);
             find->SetStyle(style);
         }},
    };
    for (const Case& c : cases) {
        designer.Changed.clear();
        c.Change();
        EXPECT_FALSE(designer.Changed.empty()) << c.What;
        for (TdxBarItem* item : designer.Changed)
            EXPECT_EQ(item, find) << c.What;
    }
    Manager->SetDesigner(nullptr);
}
} // namespace
