/*
 * Gives the design tests a manager in design mode with a test designer whose selection is an open
 * list. The tests set and read that list directly, while the code under test reaches it through
 * the designer interface. SetUp attaches the designer once the manager exists, and TearDown
 * detaches it before the base class cleans up.
 */
#pragma once

#include "controls/bars/bar.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bars_strings.h"
#include "tests/controls/bars/bars_test_support.h"

#include <algorithm>
#include <string>
#include <vector>

// A designer holding a plain list of selected objects, standing in for a form designer.
class TTestBarDesigner : public IdxBarDesigner
{
public:
    bool CanDeleteComponent(TComponent*) override { return true; }
    void GetSelectionList(std::vector<TObject*>& list) override { list = Selection; }
    int GetSelectionStatus(TObject* object) override
    {
        return std::find(Selection.begin(), Selection.end(), object) != Selection.end() ? 1 : 0;
    }
    // Operation 2 replaces the selection, 1 toggles the object and other values add it. With a and
    // b selected, 1 on a leaves b, 2 on c leaves c alone, and 2 on null empties the list.
    void SelectComponent(TObject* object, int operation) override
    {
        const auto it = std::find(Selection.begin(), Selection.end(), object);
        // Clearing makes the iterator found above invalid; it is used for operation 1 alone.
        if (operation == 2)
            Selection.clear();
        if (operation == 1 && it != Selection.end()) {
            Selection.erase(it);
            return;
        }
        if (object != nullptr && std::find(Selection.begin(), Selection.end(), object) == Selection.end())
            Selection.push_back(object);
    }
    void Modified(int) override { ++ModifiedCount; }
    // Names the way this designer's host would, once a suffix is set; otherwise gives no answer.
    void GetUniqueName(const AnsiString& prefix, AnsiString& name) override
    {
        if (!NameSuffix.empty())
            name = prefix + NameSuffix;
    }

    std::vector<TObject*> Selection;
    int ModifiedCount = 0;
    AnsiString NameSuffix;
};

// A manager in design mode with the test designer attached.
class DesignSelectionTest : public BarsTest
{
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        NewManager();
        Manager->SetDesigning(true, false);
        Manager->SetDesigner(&Designer);
    }
    void TearDown() override
    {
        // The controller is not owned by the fixture, so what it holds from this test is released
        // before the base class tears down.
        GetBarDesignController()->SetPopupLinks(nullptr);
        GetBarDesignController()->ClosePopup();
        GetBarDesignController()->ClearTemporaryItems();
        Manager->SetDesigner(nullptr);
        BarsTest::TearDown();
    }
    // A bar with count buttons, each its own item named dl1, dl2, ...
    TdxBar* NewDesignBar(int count)
    {
        TdxBar* bar = NewBar("Design");
        for (int i = 0; i < count; ++i) {
            // The counter runs on across bars, so names stay unique within a test: bars of 2 and 1
            // buttons get dl1, dl2 and dl3.
            const std::string name = "dl" + std::to_string(++FItemCount);
            auto* button = NewItem<TdxBarButton>(name.c_str(), name.c_str());
            button->SetDesigning(true, false);
            bar->GetItemLinks()->AddItem(button);
        }
        return bar;
    }
    void SetPopupLinks(TdxBarItemLinks* links) { GetBarDesignController()->SetPopupLinks(links); }
    static std::vector<AnsiString> CaptionsOf(TdxBarItemLinks* links)
    {
        std::vector<AnsiString> captions;
        for (Integer i = 0; i < links->Count(); ++i)
            captions.push_back(links->GetLink(i)->GetItem()->GetCaption());
        return captions;
    }

    TTestBarDesigner Designer;

private:
    int FItemCount = 0;
};
