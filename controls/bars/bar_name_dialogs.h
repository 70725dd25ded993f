#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/std_list_box.h"

#include <vector>

class TdxBarGroup;
class TdxBarItem;
class TdxBarManager;

// The small modal dialogs of customizing: the name of a toolbar or category, a new command of a
// chosen kind, and the members to add to a group. Each comes from its form description in
// resources/bars, has no owner and is freed after use.

// Asks for the name of a toolbar or a category. OK is enabled only while the name is not empty; a
// toolbar name that another toolbar already has (exactly, case counting) keeps the dialog open.
class TdxBarNameEd : public TForm
{
    DECLARE_CLASS(TdxBarNameEd, TForm)

public:
    explicit TdxBarNameEd(TComponent* owner) : TForm(owner) {}

    // Handlers bound by the description.
    void ENameChange(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);

    bool IsCategory = false;
    TdxBarManager* Manager = nullptr;
    TdxBar* EditedBar = nullptr;
};

// Mode: 0 add, 1 insert (categories) or rename (toolbars), 2 rename (categories). True when the
// user pressed OK; name then holds the text.
bool EditBarOrCategoryName(AnsiString& name, bool isCategory, int mode, TdxBar* bar, TdxBarManager* manager);

// Creates a command of a chosen item class in a chosen category.
class TdxBarItemAddEditor : public TForm
{
    DECLARE_CLASS(TdxBarItemAddEditor, TForm)

public:
    explicit TdxBarItemAddEditor(TComponent* owner) : TForm(owner) {}

    void Setup(TdxBarManager* manager, Integer category);
    // The item class chosen in the type list; nullptr when none.
    TClass ChosenClass();

    // Handlers bound by the description.
    void ComboBox1Click(TObject* sender);
    void BOkClick(TObject* sender);
    void FormShow(TObject* sender);

    TdxBarManager* Manager = nullptr;
    TdxBarItem* CreatedItem = nullptr;

private:
    std::vector<TClass> FClasses;  // the offered classes, in the type list's order
};

// The new item, or nullptr when the user cancelled.
TdxBarItem* AddItemDialog(TdxBarManager* manager, Integer category);

// Picks the groups and commands to add to a group: headers ("~" rows) carry no object.
class TfrmAddGroupItems : public TForm
{
    DECLARE_CLASS(TfrmAddGroupItems, TForm)

public:
    explicit TfrmAddGroupItems(TComponent* owner);
    ~TfrmAddGroupItems() override;

    void Fill(TdxBarGroup* group);
    // The objects of the selected rows, in list order.
    void CollectSelection(std::vector<TComponent*>& list);

    // Handlers bound by the description.
    void lbGroupItemsDrawItem(TWinControl* control, Integer index, TRect rect, TOwnerDrawState state);
    void lbGroupItemsMeasureItem(TWinControl* control, Integer index, Integer& height);

    TdxBarGroup* Group = nullptr;

private:
    void Loaded() override;
    void ListWndProc(TMessage& message);
    TListBox* FList = nullptr;
    TWndMethod FSavedListProc;
};

// True when the user pressed OK; the chosen objects are then appended to list.
bool ChooseGroupItems(TdxBarGroup* group, std::vector<TComponent*>& list);

// The form's font name and character set become those of the manager's font.
void ApplyManagerFont(TCustomForm* form, TdxBarManager* manager);

// Registers the dialogs' classes and form descriptions (the library's start-up calls it).
void RegisterBarDialogClasses();
void UnregisterBarDialogClasses();
