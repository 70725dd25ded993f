/*
 * Runs three modal customizing dialogs: one asks for a toolbar or category name, one creates a bar
 * item of a chosen class, and one picks members for a bar group. Each entry function creates its
 * form without an owner, fills it, calls ShowModal and reads the answer before the unique_ptr
 * frees the form. Controls are found by component name through Part, and handlers are published by
 * name in the Describe functions so that the form descriptions can bind them. The registration
 * pair at the end remembers which classes it registered itself, so that shutdown removes just
 * those.
 */
#include "controls/bars/bar_name_dialogs.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_categories.h"
#include "controls/bars/bar_customize_dialog.h"
#include "controls/bars/bar_customize_help_button.h"
#include "controls/bars/bar_customize_list_painters.h"
#include "controls/bars/bar_sub_menu_editor.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_registry.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bars_strings.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/classes_errors.h"
#include "platform/forms/message_box.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_label.h"
#include "platform/gdi/draw_text.h"
#include "platform/rtl/format.h"

#include <memory>

void RegisterEmbeddedResources_controls_bars();

namespace
{
// A missing component and one of another type both come out of dynamic_cast as null, so the one
// Verify covers both. Renaming a control in a form description therefore shows up here at run
// time, not when compiling.
template <typename T>
T* Part(TComponent* form, const char* name)
{
    auto* found = dynamic_cast<T*>(form->FindComponent(name));
    Verify(found != nullptr);
    return found;
}

// Emptiness is tested first because a caption may be empty, and such a row counts as an ordinary
// one.
bool IsHeaderRow(const AnsiString& text) { return !text.empty() && text[0] == '~'; }
} // namespace

// Size and style stay as the form has them, so the layout keeps its proportions apart from the
// change of typeface. Without a manager the form keeps its own font.
void ApplyManagerFont(TCustomForm* form, TdxBarManager* manager)
{
    if (form == nullptr || manager == nullptr)
        return;
    form->GetFont()->SetName(manager->GetFont()->GetName());
    form->GetFont()->SetCharset(manager->GetFont()->GetCharset());
}

// --- Name dialog ----------------------------------------------------------------------------------

void TdxBarNameEd::ENameChange(TObject*)
{
    // The text is not trimmed, so a single space already enables OK.
    Part<TButton>(this, "BOK")->SetEnabled(!Part<TEdit>(this, "EName")->GetText().empty());
}

void TdxBarNameEd::FormCloseQuery(TObject*, bool& canClose)
{
    // Only OK on a toolbar name is checked. Cancel must get through whatever the text is, and
    // category names are not compared with each other.
    if (IsCategory || GetModalResult() != mrOk || Manager == nullptr)
        return;
    const AnsiString text = Part<TEdit>(this, "EName")->GetText();
    TdxBar* same = Manager->FindBarByCaption(text);
    // Finding the edited bar itself means the name was left as it was, which is allowed. With no
    // edited bar, as when adding, a match of any bar refuses the name.
    if (same == nullptr || same == EditedBar)
        return;
    canClose = false;
    BarMessageBox(Format(SdxBarToolbarExists, {text}), MB_OK | MB_ICONERROR);
}

template <> void ClassDescription<TdxBarNameEd>::Describe(TClassTables& t)
{
    // The form description refers to handlers by these strings, so a renamed method needs the
    // string and the description kept in step.
    t.Method("ENameChange", &TdxBarNameEd::ENameChange);
    t.Method("FormCloseQuery", &TdxBarNameEd::FormCloseQuery);
}
IMPLEMENT_CLASS(TdxBarNameEd)

bool EditBarOrCategoryName(AnsiString& name, bool isCategory, int mode, TdxBar* bar, TdxBarManager* manager)
{
    std::unique_ptr<TdxBarNameEd> dialog(CreateForm<TdxBarNameEd>(nullptr));
    ApplyManagerFont(dialog.get(), manager);
    // FormCloseQuery reads these three fields, so they have to be set before ShowModal.
    dialog->IsCategory = isCategory;
    dialog->Manager = manager;
    dialog->EditedBar = bar;
    static constexpr std::string_view kCategoryCaptions[] = {SdxBarAddCategory, SdxBarInsertCategory,
                                                              SdxBarRenameCategory};
    static constexpr std::string_view kToolbarCaptions[] = {SdxBarAddToolbar, SdxBarRenameToolbar};
    // A mode outside the table falls back to the add caption. For categories 2 gives rename and 3
    // gives add; for toolbars 1 gives rename, while 2 already falls back to add.
    if (isCategory)
        dialog->SetCaption(AnsiString(kCategoryCaptions[mode >= 0 && mode <= 2 ? mode : 0]));
    else
        dialog->SetCaption(AnsiString(kToolbarCaptions[mode == 1 ? 1 : 0]));
    Part<TLabel>(dialog.get(), "LName")->SetCaption(AnsiString(isCategory ? SdxBarCategoryName : SdxBarToolbarName));
    Part<TButton>(dialog.get(), "BOK")->SetCaption(AnsiString(SdxBarOK));
    Part<TButton>(dialog.get(), "BCancel")->SetCaption(AnsiString(SdxBarCancel));
    TEdit* edit = Part<TEdit>(dialog.get(), "EName");
    edit->SetText(name);
    // Called directly so that OK matches the starting text even if setting it raised no change
    // event: an empty name opens the dialog with OK disabled.
    dialog->ENameChange(edit);
    dialog->SetActiveControl(edit);
    if (dialog->ShowModal() != mrOk)
        return false;
    // Written only after OK, so a cancelled dialog leaves the caller's string as it was.
    name = edit->GetText();
    return true;
}

// --- Add-command dialog ---------------------------------------------------------------------------

void TdxBarItemAddEditor::Setup(TdxBarManager* manager, Integer category)
{
    // Must be set before the ComboBox1Click call at the end, which proposes no name while Manager
    // is null.
    Manager = manager;
    SetCaption(AnsiString(SdxBarAddItemCaption));
    Part<TLabel>(this, "LName")->SetCaption(AnsiString(SdxBarItemName));
    Part<TLabel>(this, "LCaption")->SetCaption(AnsiString(SdxBarItemCaption));
    Part<TLabel>(this, "LType")->SetCaption(AnsiString(SdxBarItemType));
    Part<TLabel>(this, "LCategory")->SetCaption(AnsiString(SdxBarItemCategory));
    Part<TButton>(this, "BOk")->SetCaption(AnsiString(SdxBarOK));
    Part<TButton>(this, "BCancel")->SetCaption(AnsiString(SdxBarCancel));
    Part<TEdit>(this, "Edit2")->SetText(AnsiString(SdxNewItemCaption));
    TComboBox* categories = Part<TComboBox>(this, "ComboBox2");
    TStrings* names = manager->GetCategoriesStrings();
    categories->GetItems()->SetStrings(*names);
    // A category outside the list falls back to the first one: with three categories 2 is kept,
    // while -1 and 3 both select 0.
    categories->SetItemIndex(category >= 0 && category < names->Count() ? category : 0);
    TComboBox* types = Part<TComboBox>(this, "ComboBox1");
    TdxBarItemList* registry = GetBarItemList();
    // FClasses is filled in the same loop as the type rows, so a row's index is also the index of
    // its class. Sorting the combo box would break that link.
    FClasses.clear();
    for (int i = 0; i < registry->CountOfferedClasses(); ++i) {
        TClass cls = registry->OfferedClassAt(i);
        FClasses.push_back(cls);
        types->GetItems()->Add(AnsiString(ClassNameOf(cls)));
    }
    types->SetItemIndex(FClasses.empty() ? -1 : 0);
    // Run by hand so that Edit1 already holds a proposed name for the first class when the dialog
    // opens.
    ComboBox1Click(types);
}

TClass TdxBarItemAddEditor::ChosenClass()
{
    // The index is -1 when nothing is chosen; the range check turns that into nullptr, which the
    // callers test for.
    const Integer index = Part<TComboBox>(this, "ComboBox1")->GetItemIndex();
    return index >= 0 && index < Integer(FClasses.size()) ? FClasses[std::size_t(index)] : nullptr;
}

void TdxBarItemAddEditor::ComboBox1Click(TObject*)
{
    // Each choice of a class replaces the text of Edit1, including a name the user has typed.
    if (TClass cls = ChosenClass(); cls != nullptr && Manager != nullptr)
        Part<TEdit>(this, "Edit1")->SetText(Manager->GetUniqueItemName(cls));
}

void TdxBarItemAddEditor::FormShow(TObject*)
{
    SetActiveControl(Part<TEdit>(this, "Edit1"));
}

// Creates the item first and then gives it its properties, since the name can only be tested by
// setting it. Without a chosen class nothing is created and CreatedItem stays null, so
// AddItemDialog returns null even after OK.
void TdxBarItemAddEditor::BOkClick(TObject*)
{
    TClass cls = ChosenClass();
    if (cls == nullptr || Manager == nullptr)
        return;
    TdxBarItem* item = Manager->CreateItem(cls);
    try {
        item->SetName(Part<TEdit>(this, "Edit1")->GetText());
        // The combo rows were copied in order from the manager's category list, so the row index
        // serves as the category index.
        item->SetCategory(Part<TComboBox>(this, "ComboBox2")->GetItemIndex());
        item->SetCaption(Part<TEdit>(this, "Edit2")->GetText());
    } catch (const Exception& error) {
        // A name that cannot be given is told to the user instead of being dropped silently; the
        // dialog stays open with a fresh name to try.
        delete item;
        // Clearing the modal result is what keeps the dialog open after a failed OK.
        SetModalResult(mrNone);
        BarMessageBox(error.Message(), MB_OK | MB_ICONERROR);
        Part<TEdit>(this, "Edit1")->SetText(Manager->GetUniqueItemName(cls));
        return;
    }
    // Reached only when all three setters succeeded, so CreatedItem never points to the item
    // deleted above.
    CreatedItem = item;
}

template <> void ClassDescription<TdxBarItemAddEditor>::Describe(TClassTables& t)
{
    t.Method("ComboBox1Click", &TdxBarItemAddEditor::ComboBox1Click);
    t.Method("BOkClick", &TdxBarItemAddEditor::BOkClick);
    t.Method("FormShow", &TdxBarItemAddEditor::FormShow);
}
IMPLEMENT_CLASS(TdxBarItemAddEditor)

TdxBarItem* AddItemDialog(TdxBarManager* manager, Integer category)
{
    std::unique_ptr<TdxBarItemAddEditor> dialog(CreateForm<TdxBarItemAddEditor>(nullptr));
    ApplyManagerFont(dialog.get(), manager);
    dialog->Setup(manager, category);
    if (dialog->ShowModal() != mrOk)
        return nullptr;
    // The form only points to the item and does not delete it, so the item outlives the dialog.
    return dialog->CreatedItem;
}

// --- Group items ----------------------------------------------------------------------------------

TfrmAddGroupItems::TfrmAddGroupItems(TComponent* owner) : TForm(owner) {}

// Puts the list's own window procedure back before the base destructor runs, as a message reaching
// the list during teardown would otherwise call into a partly destroyed form. FList is still null
// if Loaded never ran.
TfrmAddGroupItems::~TfrmAddGroupItems()
{
    if (FList != nullptr)
        FList->WindowProc = FSavedListProc;
}

void TfrmAddGroupItems::Loaded()
{
    TForm::Loaded();
    // The rows cover the list and the rest is filled by the row drawing, so the erase would only
    // flicker.
    FList = Part<TListBox>(this, "lbGroupItems");
    // The old procedure is saved before it is replaced, because ListWndProc passes messages on to
    // it.
    FSavedListProc = FList->WindowProc;
    FList->WindowProc = TWndMethod(this, &TfrmAddGroupItems::ListWndProc);
}

void TfrmAddGroupItems::ListWndProc(TMessage& message)
{
    if (message.Msg == WM_ERASEBKGND) {
        // A non-zero result tells Windows that the background has been erased.
        message.Result = 1;
        return;
    }
    // The list paints its rows first; the area below them is filled afterwards.
    FSavedListProc(message);
    if (message.Msg == WM_PAINT) {
        // Below the last row the list shows the button face.
        const Integer count = FList->GetItems()->Count();
        // An empty list is filled whole. With a client height of 200 and a last row ending at 75,
        // the strip from 75 to 200 is filled; when the rows reach the bottom, nothing is.
        TRect rest = FList->GetClientRect();
        if (count > 0)
            rest.Top = FList->ItemRect(count - 1).Bottom;
        if (rest.Top < rest.Bottom) {
            HDC dc = GetDC(FList->GetHandle());
            FillRectSolid(dc, rest, clBtnFace);
            ReleaseDC(FList->GetHandle(), dc);
        }
    }
}

// Needs a non-null group and a form whose Loaded has run, since that sets FList. Rows hold plain
// pointers to groups and items, which must stay alive while the dialog is open.
void TfrmAddGroupItems::Fill(TdxBarGroup* group)
{
    Group = group;
    TdxBarManager* manager = group->GetBarManager();
    SetCaption(AnsiString(SdxBarAddGroupItems));
    Part<TButton>(this, "btnOk")->SetCaption(AnsiString(SdxBarOK));
    Part<TButton>(this, "btnCancel")->SetCaption(AnsiString(SdxBarCancel));
    ApplyManagerFont(this, manager);
    TStrings* rows = FList->GetItems();
    rows->BeginUpdate();
    rows->Clear();
    // A count of one is taken to be the edited group alone, which is skipped below, so the section
    // would have a header and no rows.
    if (manager->GetGroupCount() > 1) {
        rows->Add(AnsiString(SdxBarGroupsHeader));
        for (Integer i = 0; i < manager->GetGroupCount(); ++i)
            if (TdxBarGroup* other = manager->GetGroup(i); other != group)
                rows->AddObject(other->Name(), other);
    }
    TStrings* categories = manager->GetCategoriesStrings();
    for (Integer c = 0; c < categories->Count(); ++c) {
        // A category without visible items gets no header either.
        std::vector<TdxBarItem*> items;
        if (manager->GetVisibleItemsByCategory(c, items) == 0)
            continue;
        rows->Add("~" + categories->Strings(c));
        for (TdxBarItem* item : items)
            rows->AddObject(item->GetCaption(), item);
    }
    rows->EndUpdate();
}

void TfrmAddGroupItems::lbGroupItemsMeasureItem(TWinControl*, Integer, Integer& height)
{
    // The sample has a capital and a descender, so the row fits both, with two pixels to spare: a
    // text height of 13 gives rows of 15.
    height = FList->GetCanvas()->TextHeight("Qq") + 2;
}

void TfrmAddGroupItems::lbGroupItemsDrawItem(TWinControl*, Integer index, TRect rect, TOwnerDrawState state)
{
    TCanvas* canvas = FList->GetCanvas();
    const AnsiString text = FList->GetItems()->Strings(index);
    if (IsHeaderRow(text)) {
        canvas->GetBrush()->SetColor(clBtnFace);
        canvas->GetFont()->SetColor(clBtnText);
        canvas->TextRect(rect, rect.Left + 2, rect.Top + 1, text.substr(1));
    } else {
        // The cast relies on Fill storing only groups and items as row objects.
        auto* object = static_cast<TdxBarComponent*>(FList->GetItems()->Objects(index));
        const bool selected = state.Contains(odSelected);
        const bool member = Group != nullptr && Group->IndexOfMember(object) >= 0;
        // Rows already in the group are drawn faintly, and these colours also replace the
        // selection colours.
        if (member) {
            canvas->GetBrush()->SetColor(clWindow);
            canvas->GetFont()->SetColor(clBtnFace);
        }
        canvas->FillRect(rect);
        // The clear brush is set before the handle is fetched, so that text is drawn over the
        // row's background without boxes of its own.
        canvas->GetBrush()->SetStyle(bsClear);
        HDC dc = canvas->GetHandle();
        // DT_NOPREFIX shows an ampersand in a caption as it is instead of underlining the next
        // letter.
        const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        auto* item = dynamic_cast<TdxBarItem*>(object);
        // An item row is split in two, caption left and component name right: a row from 0 to 200
        // has its line at 100 and the name from 101 on. A group row uses the full width.
        TRect left = rect;
        if (item != nullptr)
            left.Right = (rect.Left + rect.Right) / 2;
        AnsiString caption = "   " + text;
        DrawText(dc, caption, &left, flags);
        if (item != nullptr) {
            const Integer middle = left.Right;
            canvas->GetPen()->SetColor(selected ? clHighlightText : clWindowText);
            canvas->MoveTo(middle, rect.Top);
            canvas->LineTo(middle, rect.Bottom);
            TRect right{middle + 1, rect.Top, rect.Right, rect.Bottom};
            AnsiString name = "   " + item->Name();
            DrawText(dc, name, &right, flags);
        }
        // Restored so that the next row's fill is solid again.
        canvas->GetBrush()->SetStyle(bsSolid);
    }
}

// Selected header rows are passed over because they have no object. The list is added to, not
// cleared.
void TfrmAddGroupItems::CollectSelection(std::vector<TComponent*>& list)
{
    for (Integer i = 0; i < FList->GetItems()->Count(); ++i)
        if (FList->GetSelected(i))
            if (auto* object = static_cast<TComponent*>(FList->GetItems()->Objects(i)))
                list.push_back(object);
}

template <> void ClassDescription<TfrmAddGroupItems>::Describe(TClassTables& t)
{
    t.Method("lbGroupItemsDrawItem", &TfrmAddGroupItems::lbGroupItemsDrawItem);
    t.Method("lbGroupItemsMeasureItem", &TfrmAddGroupItems::lbGroupItemsMeasureItem);
}
IMPLEMENT_CLASS(TfrmAddGroupItems)

bool ChooseGroupItems(TdxBarGroup* group, std::vector<TComponent*>& list)
{
    std::unique_ptr<TfrmAddGroupItems> dialog(CreateForm<TfrmAddGroupItems>(nullptr));
    dialog->Fill(group);
    if (dialog->ShowModal() != mrOk)
        return false;
    // The selection lives in the list box, so it has to be read before the dialog is freed.
    dialog->CollectSelection(list);
    return true;
}

// --- Registration ---------------------------------------------------------------------------------

namespace
{
std::vector<TClass> gDialogClassesHere;
}

void RegisterBarDialogClasses()
{
    RegisterEmbeddedResources_controls_bars();
    const TClass needed[] = {ClassOf<TdxBarNameEd>(), ClassOf<TdxBarItemAddEditor>(), ClassOf<TfrmAddGroupItems>(),
                             ClassOf<TdxBarCustomizingForm>(), ClassOf<TCheckableButton>(), ClassOf<TdxBarSubMenuEditor>(),
                             ClassOf<TdxBarHelpButton>()};
    // A class that is already registered is neither registered again nor remembered, so a repeated
    // call adds nothing and shutdown leaves other registrations alone.
    for (TClass cls : needed)
        if (GetClass(ClassNameOf(cls)) == nullptr) {
            RegisterClass(cls);
            gDialogClassesHere.push_back(cls);
        }
}

void UnregisterBarDialogClasses()
{
    // The sub-menu editor and the customizing form are dealt with before the classes are
    // unregistered.
    FreeSubMenuEditor();
    ShowCustomizingForm(GetBarCustomizingForm() != nullptr ? GetBarCustomizingForm()->GetManager() : nullptr, false);
    for (TClass cls : gDialogClassesHere)
        UnRegisterClass(cls);
    // Emptied so that a later registration starts afresh and no class is unregistered twice.
    gDialogClassesHere.clear();
}
