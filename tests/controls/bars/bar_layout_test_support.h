#pragma once

#include "controls/bars/bar_layout_store.h"
#include "controls/bars/bar_sub_items.h"
#include "platform/classes/ini_files.h"
#include "tests/controls/bars/bars_test_support.h"
#include "tests/support/test_data.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A layout file of tests/controls/bars/data.
inline std::string BarLayoutFixture(const std::string& name)
{
    return ReadWholeFile(OwnTestDataPath("../controls/bars/data/" + name));
}

// A manager on a form named MainForm (layout base "MainForm.BarManager.") with the design that
// bar_layout_main.ini describes: a main menu holding the File sub-item, a floating Tools bar
// whose links carry a user caption, a paint style, a hidden link and one counted use.
class BarLayoutTest : public BarsTest
{
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        Form->SetName("MainForm");
    }

    // The commands alone: what a program version has before any bar is built.
    void BuildItems()
    {
        NewManager();
        Open = NewItem<TdxBarButton>("bbOpen", "Open");
        Save = NewItem<TdxBarButton>("bbSave", "Save");
        Print = NewItem<TdxBarButton>("bbPrint", "Print");
        File = NewItem<TdxBarSubItem>("subFile", "File");
    }

    void BuildDesign()
    {
        BuildItems();
        File->GetItemLinks()->AddItem(Open);
        File->GetItemLinks()->AddItem(Save)->SetBeginGroup(true);
        TdxBar* menu = NewBar("Main menu");
        menu->GetItemLinks()->AddItem(File);
        menu->SetVisible(true);
        menu->DockToStyle(dsTop, 0, 0);
        TdxBar* tools = NewBar("Tools");
        tools->SetFloatLeft(200);
        tools->SetFloatTop(150);
        tools->SetFloatClientWidth(120);
        tools->SetFloatClientHeight(40);
        TdxBarItemLinks* links = tools->GetItemLinks();
        links->AddItem(Open);
        TdxBarItemLink* save = links->AddItem(Save);
        save->SetBeginGroup(true);
        save->SetUserCaption("Сохранить"_cp);
        TdxBarItemLink* print = links->AddItem(Print);
        print->SetUserPaintStyle(psCaptionGlyph);
        print->SetVisible(false);
        links->BringToTopInRecentList(save, true);
        tools->SetVisible(true);
    }

    AnsiString SaveText()
    {
        TMemIniFile ini("");
        Manager->SaveToIniFile(&ini, Manager->GetLayoutBase(), kBarLayoutIniKind);
        return ini.GetText();
    }

    void LoadText(std::string_view text)
    {
        TMemIniFile ini("");
        ini.SetText(text);
        Manager->LoadFromIniFile(&ini, Manager->GetLayoutBase(), kBarLayoutIniKind);
    }

    static std::vector<std::string> ItemNames(TdxBarItemLinks* links)
    {
        std::vector<std::string> names;
        for (Integer i = 0; i < links->Count(); ++i)
            names.push_back(links->GetLink(i)->GetItem() != nullptr ? links->GetLink(i)->GetItem()->Name() : "?");
        return names;
    }

    TdxBarItem* Open = nullptr;
    TdxBarItem* Save = nullptr;
    TdxBarItem* Print = nullptr;
    TdxBarSubItem* File = nullptr;
};
