#pragma once

#include "tests/controls/bars/bars_test_support.h"

#include "controls/bars/bar_customize_dialog.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/message_box.h"
#include "platform/forms/std_list_box.h"
#include "platform/forms/std_page_control.h"
#include "platform/user/display_backend.h"

#include <algorithm>
#include <functional>
#include <vector>

// A form with two categories of commands, a main menu, a toolbar and a hidden bar, all made with
// the form (so that the toolbar can be reset and not renamed).
inline constexpr const char* kCustomizeFixture = R"(object fmBars: TBarsTestForm
  Left = 40
  Top = 30
  Width = 500
  Height = 380
  object BarManager: TdxBarManager
    Categories.Strings = (
      'File'
      'Edit'
      'Secret')
    Categories.ItemsVisibles = (
      2
      2
      2)
    Categories.Visibles = (
      True
      True
      False)
    Style = bmsFlat
    object bOpen: TdxBarButton
      Caption = '&Open...'
      Category = 0
      Description = 'Opens a saved list'
      Visible = ivAlways
    end
    object bSave: TdxBarButton
      Caption = '&Save'
      Category = 0
      Visible = ivAlways
    end
    object bCopy: TdxBarButton
      Caption = '&Copy'
      Category = 1
      Visible = ivAlways
    end
    object eFind: TdxBarEdit
      Caption = 'Find'
      Category = 1
      Visible = ivAlways
    end
    object cCity: TdxBarCombo
      Caption = 'City'
      Category = 1
      Visible = ivAlways
    end
    object sRecent: TdxBarSubItem
      Caption = 'Recent'
      Category = 1
      Visible = ivAlways
    end
    object bHidden: TdxBarButton
      Caption = 'Hidden'
      Category = 2
      Visible = ivAlways
    end
    object barMenu: TdxBar
      Caption = 'Menu'
      DockingStyle = dsTop
      IsMainMenu = True
      ItemLinks = <
        item
          ItemName = 'sRecent'
        end>
      Row = 0
      Visible = True
    end
    object barStandard: TdxBar
      Caption = 'Standard'
      DockingStyle = dsTop
      ItemLinks = <
        item
          ItemName = 'bOpen'
        end
        item
          ItemName = 'bSave'
        end>
      Row = 1
      Visible = True
    end
    object barSecret: TdxBar
      Caption = 'Secret bar'
      DockingStyle = dsTop
      Hidden = True
      Row = 2
      Visible = False
    end
  end
end
)";

class CustomizeDialog : public BarsTest
{
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        ReadComponentText(Form, kCustomizeFixture);
        Manager = dynamic_cast<TdxBarManager*>(Form->FindComponent("BarManager"));
        ASSERT_NE(Manager, nullptr);
        Form->Show();
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        test_driver::ClearIdleActions();
        if (Manager != nullptr)
            Manager->SetCustomizing(false);
        BarsTest::TearDown();
    }
    TdxBarCustomizingForm* Open()
    {
        Manager->SetCustomizing(true);
        test_driver::PumpUntilIdle();
        return GetBarCustomizingForm();
    }
    template <typename T = TControl>
    T* Find(const char* name)
    {
        auto* found = dynamic_cast<T*>(GetBarCustomizingForm()->FindComponent(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static std::vector<AnsiString> Rows(TListBox* list)
    {
        std::vector<AnsiString> rows;
        for (Integer i = 0; i < list->GetItems()->Count(); ++i)
            rows.push_back(list->GetItems()->Strings(i));
        return rows;
    }
    void ClickRow(TListBox* list, Integer index, Integer x = -1)
    {
        const TRect r = list->ItemRect(index);
        test_driver::Click(form_test_driver::ScreenPointOf(list, {x >= 0 ? x : r.Left + 40, (r.Top + r.Bottom) / 2}));
    }
    // Presses at from, moves in four steps to to and releases there, a second after the last click.
    static void Drag(const TPoint& from, const TPoint& to) { DragThrough({from, to}); }
    // Presses at the first point, moves in four steps to each further point in turn and releases at
    // the last one. Every move is queued before the press is handled, as a quick hand would make
    // them: the drag's own loop takes them.
    static void DragThrough(const std::vector<TPoint>& path)
    {
        test_driver::AdvanceClock(1000);
        PostNativeMouse(NativeMouseAction::Move, path.front());
        PostNativeMouse(NativeMouseAction::Press, path.front());
        for (std::size_t i = 1; i < path.size(); ++i) {
            const TPoint from = path[i - 1], to = path[i];
            for (int step = 1; step <= 4; ++step)
                PostNativeMouse(NativeMouseAction::Move,
                                {from.X + (to.X - from.X) * step / 4, from.Y + (to.Y - from.Y) * step / 4});
        }
        PostNativeMouse(NativeMouseAction::Release, path.back());
        test_driver::PumpUntilIdle();
    }
    // Runs a modal name dialog that the action opens: types the text and presses OK; a refused
    // text is answered and the dialog cancelled.
    void NameWith(const std::function<void()>& action, std::vector<AnsiString> texts)
    {
        test_driver::ClearIdleActions();
        for (const AnsiString& text : texts)
            test_driver::QueueIdleAction([text] {
                TCustomForm* dialog = form_test_driver::FindForm("dxBarNameEd");
                if (dialog == nullptr || dialog->GetModalResult() != mrNone)
                    return;
                form_test_driver::Click(form_test_driver::FindControl("dxBarNameEd.EName"));
                form_test_driver::PressKey('A', test_driver::kCtrl);
                form_test_driver::TypeText(text);
                form_test_driver::Click(form_test_driver::FindControl("dxBarNameEd.BOK"));
            });
        test_driver::QueueIdleAction([] {
            if (TCustomForm* dialog = form_test_driver::FindForm("dxBarNameEd"); dialog && dialog->GetModalResult() == mrNone)
                dialog->SetModalResult(mrCancel);
        });
        action();
        test_driver::ClearIdleActions();
    }
};

// What a form designer's selection answers: a plain list of the chosen objects.
class TestDesigner : public IdxBarDesigner
{
public:
    bool CanDeleteComponent(TComponent* component) override { return component != Undeletable; }
    void GetSelectionList(std::vector<TObject*>& list) override { list.insert(list.end(), Selection.begin(), Selection.end()); }
    int GetSelectionStatus(TObject* object) override
    {
        return std::find(Selection.begin(), Selection.end(), object) != Selection.end() ? 1 : 0;
    }
    void SelectComponent(TObject* object, int operation) override
    {
        if (operation == 2)
            Selection.clear();
        if (object != nullptr && GetSelectionStatus(object) == 0)
            Selection.push_back(object);
    }
    const std::vector<TObject*>& GetSelection() const { return Selection; }
    std::vector<TObject*> Selection;
    // The one component the designer refuses to delete.
    TComponent* Undeletable = nullptr;
};

// The dialog of a manager in design mode. A plain selection list stands in for the form designer,
// which has no host here.
class DesignCustomizeDialog : public CustomizeDialog
{
protected:
    void SetUp() override
    {
        CustomizeDialog::SetUp();
        Manager->SetDesigning(true, false);
        Manager->SetDesigner(&Designer);
    }
    void TearDown() override
    {
        Manager->SetCustomizing(false);
        Manager->SetDesigner(nullptr);
        Manager->SetDesigning(false, false);
        CustomizeDialog::TearDown();
    }
    TListBox* ShowPage(const char* page, const char* list)
    {
        auto* pages = Find<TPageControl>("PageControl");
        pages->SetActivePage(Find<TTabSheet>(page));
        test_driver::PumpUntilIdle();
        return Find<TListBox>(list);
    }
    void Key(TListBox* list, Word key, TShiftState shift = {})
    {
        list->SetFocus();
        form_test_driver::PressKey(key, shift == TShiftState{ssCtrl} ? test_driver::kCtrl : test_driver::kNoModifier);
    }
    TestDesigner Designer;
};

