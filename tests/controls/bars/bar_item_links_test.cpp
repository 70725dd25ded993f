#include "tests/controls/bars/bars_test_support.h"

#include "platform/user/keyboard_layout.h"
#include "platform/user/virtual_keys.h"

#include <string>

namespace
{
class Links : public BarsTest
{
protected:
    // A bar whose links are made from a pattern: 'b' a button, 's' a separator, 'h' a hidden
    // button, 'g' a button beginning a group, 'H' a hidden button beginning a group.
    TdxBarItemLinks* Build(const std::string& pattern)
    {
        if (Manager == nullptr)
            NewManager();
        TdxBar* bar = NewBar(("Bar " + std::to_string(++FBars)).c_str());
        TdxBarItemLinks* links = bar->GetItemLinks();
        for (char kind : pattern) {
            TdxBarItem* item = kind == 's' ? static_cast<TdxBarItem*>(NewSeparator())
                                           : NewItem<TdxBarButton>(("i" + std::to_string(++FItems)).c_str());
            TdxBarItemLink* link = links->AddLink();
            AddItemTo(link, item);
            link->SetBeginGroup(kind == 'g' || kind == 'H');
            if (kind == 'h' || kind == 'H')
                link->SetVisible(false);
        }
        links->RebuildLists();
        return links;
    }
    // Separators refuse every owner, so tests put them in the way a form read does.
    static void AddItemTo(TdxBarItemLink* link, TdxBarItem* item)
    {
        link->LoadedItemName = item->Name();
        link->GetLinks()->ResolveLoadedItemNames();
    }
    TdxBarSeparator* NewSeparator() { return NewItem<TdxBarSeparator>(("s" + std::to_string(++FItems)).c_str()); }
    static std::string Shown(TdxBarItemLinks* links)
    {
        std::string text;
        for (Integer i = 0; i < links->GetShownLinkCount(); ++i)
            text += dynamic_cast<TdxBarSeparator*>(links->GetShownLink(i)->GetItem()) != nullptr ? 's' : 'b';
        return text;
    }
    int FBars = 0;
    int FItems = 0;
};

TEST_F(Links, ACopiedLinkKeepsItsUnnamedItemWhileTheManagerUpdates)
{
    NewManager();
    auto* first = NewItem<TdxBarButton>("", "First");
    auto* second = NewItem<TdxBarButton>("", "Second");
    ASSERT_NE(first, nullptr);
    TdxBarItemLink* original = NewBar("Source")->GetItemLinks()->AddLink();
    original->SetItem(second);
    Manager->BeginUpdate();
    TdxBarItemLink* copy = NewBar("Copy")->GetItemLinks()->AddLink();
    copy->Assign(original);
    Manager->EndUpdate();
    EXPECT_EQ(copy->GetItem(), second);
}

TEST_F(Links, BeginGroupOfTheShownLinks)
{
    struct Case { const char* pattern; const char* groups; };  // one mark per link: 1 begins a group
    const Case cases[] = {
        {"gb", "00"},      // the first shown link never shows a separator
        {"bgb", "010"},
        {"gbgg", "0011"},  // every link shown: each mark but the first shown link's stands
        {"bHb", "011"},    // a hidden link keeps its mark and passes it to the next shown link
        {"hgb", "000"},    // the first shown link, even when a hidden one precedes it
        {"bhb", "000"},
        {"bhHhb", "00101"}, // a mark several hidden links back still reaches the next shown link
        {"bHgHhbHb", "01110111"},
    };
    for (const Case& c : cases) {
        TdxBarItemLinks* links = Build(c.pattern);
        std::string groups;
        for (Integer i = 0; i < links->Count(); ++i) {
            TdxBarItemLink* link = links->GetLink(i);
            groups += link->GetBeginGroup() ? '1' : '0';
        }
        EXPECT_EQ(groups, c.groups) << c.pattern;
        // A single walk along the shown links, as a toolbar measures them, gives the same marks.
        Integer from = 0;
        for (Integer i = 0; i < links->GetShownLinkCount(); ++i)
            EXPECT_EQ(links->ShownLinkBeginsGroup(i, from), links->GetShownLink(i)->GetBeginGroup())
                << c.pattern << " shown link " << i;
    }
}

TEST_F(Links, SeparatorsCollapseOutsideCustomizing)
{
    struct Case { const char* pattern; const char* normal; };
    const Case cases[] = {{"bssb", "bsb"}, {"bs", "b"}, {"sb", "sb"}, {"bsbs", "bsb"}, {"bshsb", "bsb"}};
    for (const Case& c : cases)
        EXPECT_EQ(Shown(Build(c.pattern)), c.normal) << c.pattern;
    TdxBarItemLinks* links = Build("bssb");
    Manager->SetCustomizing(true);
    EXPECT_EQ(Shown(links), "bssb");
    Manager->SetCustomizing(false);
    EXPECT_EQ(Shown(links), "bsb");
}

// While the manager is being destroyed a freed link only leaves the lists, which are not rebuilt
// for every link that goes: they keep the links left, in order, and none that was freed.
TEST_F(Links, LinksFreedWhileTheManagerGoesOnlyLeaveTheLists)
{
    TdxBarItemLinks* links = Build("bsbhsb");   // i1 s2 i3 i4 s5 i6
    EXPECT_EQ(Shown(links), "bsbsb");
    Manager->Destroying();
    delete Manager->FindItemByName("i6");
    delete Manager->FindItemByName("i1");
    EXPECT_EQ(Shown(links), "sbs");
    EXPECT_EQ(links->GetPresentLinkCount(), 4);   // s2 i3 i4 s5
    EXPECT_EQ(links->GetShowableLinkCount(), 3);
    EXPECT_EQ(links->ShownIndexOf(links->GetLink(1)), 1);
}

TEST_F(Links, UserValuesAndTheirFlags)
{
    TdxBarItemLinks* links = Build("b");
    TdxBarItemLink* link = links->GetLink(0);
    link->GetItem()->SetPaintStyle(psCaptionGlyph);
    link->SetUserPaintStyle(psCaptionGlyph);
    EXPECT_FALSE(link->GetUserDefine().Contains(udPaintStyle));
    link->SetUserCaption("Own");
    EXPECT_TRUE(link->GetUserDefine().Contains(udCaption));
    EXPECT_EQ(link->GetCaption(), "Own");
    link->SetUserWidth(40);
    link->SetUserDefine({udWidth});
    EXPECT_EQ(link->GetUserCaption(), "");
    EXPECT_EQ(link->GetCaption(), link->GetItem()->GetCaption());
    EXPECT_EQ(link->GetEffectiveWidth(), 40);
}

TEST_F(Links, ShortCutsClickTheFirstEnabledCommand)
{
    TdxBarItemLinks* links = Build("bb");
    auto* first = static_cast<TdxBarButton*>(links->GetLink(0)->GetItem());
    auto* second = static_cast<TdxBarButton*>(links->GetLink(1)->GetItem());
    const TShortCut ctrlP = ShortCut('P', {ssCtrl});
    first->SetShortCut(ctrlP);
    second->SetShortCut(ctrlP);
    std::vector<std::string> clicks;
    first->OnClick = TNotifyEvent([&clicks](TObject*) { clicks.push_back("first"); });
    second->OnClick = TNotifyEvent([&clicks](TObject*) { clicks.push_back("second"); });
    EXPECT_FALSE(links->IsShortCut(0));
    EXPECT_TRUE(links->IsShortCut(ctrlP));
    first->SetEnabled(false);
    EXPECT_TRUE(links->IsShortCut(ctrlP));
    EXPECT_FALSE(links->IsShortCut(ShortCut('Q', {ssCtrl})));
    EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second"}));
}

TEST_F(Links, AcceleratorsOfCaptions)
{
    SetActiveKeyboardLayout(LayoutUS());
    struct Case { AnsiString caption; Word key; TShiftState shift; bool matches; };
    const Case cases[] = {
        {"&Alpha", 'A', {ssAlt}, true},
        {"&Alpha", 'A', {ssAlt, ssShift}, true},
        {"&alpha", 'A', {ssAlt, ssShift}, false},
        {"&alpha", 'A', {}, true},
        {"Fish && Chips", 'C', {ssAlt}, false},
        {"Step &2", '2', {}, true},
        {"Step &2", '2', {ssShift}, false},
        {"&Файл"_cp, 'A', {ssAlt}, true},  // the Cyrillic letter's key on the Russian layout
        {"No accelerator", 'N', {}, false},
    };
    for (const Case& c : cases) {
        TShiftState shift = c.shift;
        shift.Exclude(ssAlt);  // the search drops Alt before it compares
        EXPECT_EQ(TdxBarItemLinks::MatchesAccel(c.caption, c.key, shift), c.matches) << c.caption;
    }
    TdxBarItemLinks* links = Build("bb");
    links->GetLink(1)->GetItem()->SetCaption("&Open");
    // On a toolbar only a button whose caption shows has an accelerator.
    EXPECT_EQ(links->FindLinkByAccel('O', {ssAlt}, nullptr), nullptr);
    links->GetLink(1)->GetItem()->SetPaintStyle(psCaptionGlyph);
    EXPECT_EQ(links->FindLinkByAccel('O', {ssAlt}, nullptr), links->GetLink(1));
}
} // namespace
