#include "controls/bars/bar_customize_dialog.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_customize_commands_design.h"
#include "controls/bars/bar_customize_help_button.h"
#include "controls/bars/bar_customize_list_painters.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_mdi_client.h"
#include "controls/bars/bar_name_dialogs.h"
#include "controls/bars/bar_sub_menu_editor.h"
#include "controls/bars/bars_strings.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/type_info.h"
#include "platform/forms/application.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/message_box.h"
#include "platform/forms/screen.h"
#include "platform/forms/shortcuts.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_label.h"
#include "platform/forms/std_page_control.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/format.h"
#include "platform/rtl/int_text.h"
#include "platform/user/list_box_control.h"
#include "platform/user/sounds.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <memory>

namespace
{
// The dialog's own texts.
constexpr std::string_view SCustomize = "Настройка"_cpv;
constexpr std::string_view SClose = "Закрыть"_cpv;
constexpr std::string_view SToolbarsTab = " Панели "_cpv;
constexpr std::string_view SCommandsTab = " Команды "_cpv;
constexpr std::string_view SOptionsTab = " Параметры "_cpv;
constexpr std::string_view SToolbarsLabel = "&Панели инструментов:"_cpv;
constexpr std::string_view SNewToolbar = "&Создать..."_cpv;
constexpr std::string_view SRenameToolbar = "Пе&реименовать..."_cpv;
constexpr std::string_view SDeleteToolbar = "&Удалить"_cpv;
constexpr std::string_view SResetToolbar = "С&бросить..."_cpv;
constexpr std::string_view SCategoriesLabel = "&Категории:"_cpv;
constexpr std::string_view SCommandsLabel = "Ко&манды:"_cpv;
constexpr std::string_view SDescription = "Описание  "_cpv;
constexpr std::string_view SLargeIcons = "&Крупные значки"_cpv;
constexpr std::string_view SShowHint = "&Показывать подсказки на панелях"_cpv;
constexpr std::string_view SShowShortCut = "П&оказывать в подсказках сочетания клавиш"_cpv;
constexpr std::string_view SMenuAnimations = "&Анимация меню:"_cpv;
constexpr std::string_view SPersonalized = "Меню и панели, подстраиваемые под пользователя  "_cpv;
constexpr std::string_view SRecentFirst = "&Сначала показывать в меню недавние команды"_cpv;
constexpr std::string_view SFullMenusAfterDelay = "Показывать по&лные меню после паузы"_cpv;
constexpr std::string_view SResetUsageData = "С&бросить сведения об использовании"_cpv;
constexpr std::string_view SOther = "Другие  "_cpv;
constexpr std::string_view SDeleteToolbarQuestion = "Удалить панель «%s»?"_cpv;
constexpr std::string_view SDeleteToolbarsQuestion = "Удалить выбранные панели?"_cpv;
constexpr std::string_view kAnimations[] = {"(нет)"_cpv, "Случайная"_cpv, "Развёртывание"_cpv, "Выдвижение"_cpv, "Проявление"_cpv};
constexpr std::string_view SAllCommandsTab = " Все команды "_cpv;
constexpr std::string_view SGroupsTab = "Группы"_cpv;
constexpr std::string_view SShowCommandsWithShortCut = "Только команды, которым можно дать сочетание клавиш"_cpv;
constexpr std::string_view SGroupNamePrefix = "dxBarGroup";
// The group tool buttons: a short caption and the full command as the hint.
struct GroupButton
{
    const char* Name;
    std::string_view Caption;
    std::string_view Hint;
};
constexpr GroupButton kGroupButtons[] = {
    {"BAddGroup", "+", "Добавить группу (Ins)"_cpv},
    {"BDeleteGroup", "\x96", "Удалить группу (Del)"_cpv},
    {"BMoveUpGroup", "Выше"_cpv, "Переместить группу выше"_cpv},
    {"BMoveDownGroup", "Ниже"_cpv, "Переместить группу ниже"_cpv},
    {"BAddGroupItem", "+...", "Добавить в группу... (Ins)"_cpv},
    {"BDeleteGroupItem", "\x96", "Убрать из группы (Del)"_cpv},
    {"BMoveUpGroupItem", "Выше"_cpv, "Переместить элемент выше"_cpv},
    {"BMoveDownGroupItem", "Ниже"_cpv, "Переместить элемент ниже"_cpv},
};

TdxBarCustomizingForm* gForm = nullptr;
bool gEndingFromDialog = false;
// The manager the dialog is being read for, while its description is read.
TdxBarManager* gReadingFor = nullptr;
// The pages only a form designer shows (all commands, groups): 14 of the description's 54 objects.
const std::vector<AnsiString> kDesignPages = {"tsCommands", "tsGroups"};

Integer CaptionWidthWithoutAccel(TCanvas* canvas, const AnsiString& caption)
{
    return canvas->TextWidth(StripAccelChars(caption));
}

IdxBarSelectableItem* Selectable(TObject* object)
{
    return dynamic_cast<IdxBarSelectableItem*>(object);
}
} // namespace

// --- Run-time selection -----------------------------------------------------------------------------

bool TdxBarRunTimeSelectionController::IsComponentSelected(TObject* object)
{
    return std::find(FSelection.begin(), FSelection.end(), object) != FSelection.end();
}

void TdxBarRunTimeSelectionController::Add(TObject* object)
{
    FSelection.push_back(object);
    FChanged = true;
    if (IdxBarSelectableItem* item = Selectable(object))
        item->SelectionChanged();
}

void TdxBarRunTimeSelectionController::Remove(TObject* object)
{
    FSelection.erase(std::remove(FSelection.begin(), FSelection.end(), object), FSelection.end());
    FChanged = true;
    if (IdxBarSelectableItem* item = Selectable(object))
        item->SelectionChanged();
}

void TdxBarRunTimeSelectionController::SelectExclusive(TObject* component)
{
    if (component != nullptr && IsComponentSelected(component))
        return;
    const bool isBar = dynamic_cast<TdxBar*>(component) != nullptr;
    // Bars and commands only: the dialog follows their deletion through the manager's lists, while
    // links are the design controller's own selection.
    if (component != nullptr && !isBar && dynamic_cast<TdxBarItem*>(component) == nullptr)
        return;
    ++FUpdateCount;
    const std::vector<TObject*> before = FSelection;
    for (TObject* object : before) {
        const bool sameFamily = isBar ? dynamic_cast<TdxBar*>(object) != nullptr
                                      : dynamic_cast<TdxBarItem*>(object) != nullptr;
        if (sameFamily)
            Remove(object);
    }
    if (component != nullptr)
        Add(component);
    if (--FUpdateCount == 0 && FChanged) {
        FChanged = false;
        if (OnSelectionChanged)
            OnSelectionChanged(nullptr);
    }
}

void TdxBarRunTimeSelectionController::SelectComponent(TObject* component, int operation)
{
    if (operation == 0 || operation == 2)
        SelectExclusive(component);
}

void TdxBarRunTimeSelectionController::SetSelection(const std::vector<TObject*>& list)
{
    ++FUpdateCount;
    for (TObject* object : list)
        SelectExclusive(object);
    if (--FUpdateCount == 0 && FChanged) {
        FChanged = false;
        if (OnSelectionChanged)
            OnSelectionChanged(nullptr);
    }
}

void TdxBarRunTimeSelectionController::Forget(TObject* object)
{
    FSelection.erase(std::remove(FSelection.begin(), FSelection.end(), object), FSelection.end());
}

// --- The dialog -------------------------------------------------------------------------------------

TdxBarCustomizingForm::TdxBarCustomizingForm(TComponent* owner) : TForm(owner) {}

void TdxBarCustomizingForm::Setup(TdxBarManager* manager)
{
    FManager = manager;
    ApplyManagerFont(this, manager);
    SetClientWidth(366);
    SetClientHeight(310);
    if (!manager->IsDesigning()) {
        FController = std::make_unique<TdxBarRunTimeSelectionController>();
        FController->OnSelectionChanged = TNotifyEvent(this, &TdxBarCustomizingForm::SelectionChanged);
        // A designer already attached (a form designer's) keeps the selection.
        if (manager->GetDesigner() == nullptr)
            manager->SetDesigner(FController.get());
        if (manager->GetBars()->GetCount() > 0)
            FController->SelectComponent(manager->GetBars()->GetBar(0), 2);
    }
    SetupTexts();
    for (const char* name : {"lbBarsList", "lbCategories", "lbItems"})
        SubclassList(Part<TListBox>(name));
    if (manager->IsDesigning())
        for (const char* name : {"LAllCommands", "lbGroups", "lbGroupItems"})
            SubclassList(Part<TListBox>(name));
    Part<TListBox>("lbBarsList")->SetItemHeight(Part<TListBox>("lbBarsList")->GetCanvas()->TextHeight("Zg") + 2);
    // The dialog follows the manager's bars and commands as they change.
    FSavedBarsHandler = manager->GetBars()->OnChange;
    manager->GetBars()->OnChange = TcxComponentCollectionChangeEvent(this, &TdxBarCustomizingForm::BarsChanged);
    FSavedItemsHandler = manager->Items().OnComponentListChanged;
    manager->Items().OnComponentListChanged =
        TdxComponentListChangedEvent(this, &TdxBarCustomizingForm::ItemsChanged);
    FSavedGroupsHandler = manager->Groups().OnComponentListChanged;
    manager->Groups().OnComponentListChanged =
        TdxComponentListChangedEvent(this, &TdxBarCustomizingForm::GroupsChanged);
    FHooked = true;
    RefreshAll();
}

void TdxBarCustomizingForm::SetupTexts()
{
    SetCaption(AnsiString(SCustomize));
    TButton* close = Part<TButton>("BClose");
    close->SetCaption(AnsiString(SClose));
    GetCanvas()->SetFont(GetFont());
    const Integer closeWidth = CaptionWidthWithoutAccel(GetCanvas(), close->GetCaption()) + 49;
    close->SetBounds(366 - 7 - closeWidth, close->GetTop(), closeWidth, close->GetHeight());
    UpdateHelpButton();
    Part<TTabSheet>("tsToolbars")->SetCaption(AnsiString(SToolbarsTab));
    Part<TTabSheet>("tsItems")->SetCaption(AnsiString(SCommandsTab));
    Part<TTabSheet>("tsOptions")->SetCaption(AnsiString(SOptionsTab));
    Part<TLabel>("LabelToobars")->SetCaption(AnsiString(SToolbarsLabel));
    Part<TButton>("BBarNew")->SetCaption(AnsiString(SNewToolbar));
    Part<TButton>("BBarRename")->SetCaption(AnsiString(SRenameToolbar));
    Part<TButton>("BBarDelete")->SetCaption(AnsiString(SDeleteToolbar));
    Part<TButton>("BBarReset")->SetCaption(AnsiString(SResetToolbar));
    Part<TButton>("BBarReset")->SetVisible(!FManager->IsDesigning() && FManager->CanReset());
    Part<TListBox>("lbBarsList")->SetMultiSelect(FManager->IsDesigning());
    Part<TLabel>("LabelCategories")->SetCaption(AnsiString(SCategoriesLabel));
    Part<TLabel>("LabelCommands")->SetCaption(AnsiString(SCommandsLabel));
    Part<TLabel>("LabelDescription")->SetCaption(AnsiString(SDescription));
    Part<TListBox>("lbItems")->SetMultiSelect(FManager->IsDesigning());
    SetupCommandsDesign();
    SetupDesignPages();
    // Options: the personalised-menu panel for every style but the standard one.
    const bool standard = FManager->GetEffectiveStyle() == bmsStandard;
    Part<TControl>("StandardOptionsPanel")->SetVisible(standard);
    Part<TControl>("EnhancedOptionsPanel")->SetVisible(!standard);
    Part<TCheckBox>("CBLargeIcons")->SetCaption(AnsiString(SLargeIcons));
    Part<TCheckBox>("CBHint1")->SetCaption(AnsiString(SShowHint));
    Part<TCheckBox>("CBHint2")->SetCaption(AnsiString(SShowShortCut));
    Part<TCheckBox>("CBLargeIconsEx")->SetCaption(AnsiString(SLargeIcons));
    Part<TCheckBox>("CBHint1Ex")->SetCaption(AnsiString(SShowHint));
    Part<TCheckBox>("CBHint2Ex")->SetCaption(AnsiString(SShowShortCut));
    Part<TLabel>("Label3")->SetCaption(AnsiString(SPersonalized));
    Part<TLabel>("Label2")->SetCaption(AnsiString(SOther));
    Part<TCheckBox>("CBMenusShowRecentItemsFirst")->SetCaption(AnsiString(SRecentFirst));
    Part<TCheckBox>("CBShowFullMenusAfterDelay")->SetCaption(AnsiString(SFullMenusAfterDelay));
    TButton* reset = Part<TButton>("BResetUsageData");
    reset->SetCaption(AnsiString(SResetUsageData));
    reset->SetWidth(CaptionWidthWithoutAccel(GetCanvas(), reset->GetCaption()) + 17);
    reset->SetEnabled(!FManager->IsDesigning());
    const std::pair<const char*, const char*> combos[] = {{"LabelMenuAnimations", "ComboBoxMenuAnimations"},
                                                          {"Label1", "ComboBoxMenuAnimationsEx"}};
    for (const auto& [labelName, comboName] : combos) {
        TLabel* label = Part<TLabel>(labelName);
        TComboBox* combo = Part<TComboBox>(comboName);
        label->SetCaption(AnsiString(SMenuAnimations));
        Integer widest = 0;
        combo->GetItems()->Clear();
        for (std::string_view text : kAnimations) {
            combo->GetItems()->Add(AnsiString(text));
            widest = std::max<Integer>(widest, GetCanvas()->TextWidth(text));
        }
        const Integer left = std::max<Integer>(combo->GetLeft(),
                                               label->GetLeft() + GetCanvas()->TextWidth(StripAccelChars(label->GetCaption())) + 10);
        combo->SetBounds(left, combo->GetTop(), widest + 54, combo->GetHeight());
    }
}

TdxBarCustomizingForm::~TdxBarCustomizingForm()
{
    if (gForm == this)
        gForm = nullptr;
    FormHide(this);
    for (std::size_t i = 0; i < FLists.size(); ++i)
        FLists[i]->WindowProc = FSavedProcs[i];
    if (FManager != nullptr && FHooked) {
        FManager->GetBars()->OnChange = FSavedBarsHandler;
        FManager->Items().OnComponentListChanged = FSavedItemsHandler;
        FManager->Groups().OnComponentListChanged = FSavedGroupsHandler;
    }
    // Closing the dialog ends customizing; the manager's own call back to us is then ignored.
    if (FManager != nullptr && !FManager->IsDestroying()) {
        gEndingFromDialog = true;
        FManager->SetCustomizing(false);
        gEndingFromDialog = false;
    }
    if (FController != nullptr) {
        if (FManager != nullptr && FManager->GetDesigner() == FController.get())
            FManager->SetDesigner(nullptr);
        const std::vector<TObject*> selection = FController->GetSelection();
        for (TObject* object : selection)
            FController->Forget(object);
        for (TObject* object : selection)
            if (IdxBarSelectableItem* item = Selectable(object))
                item->SelectionChanged();
    }
}

void TdxBarCustomizingForm::ReadState(TReader& reader)
{
    // A running program never shows the design pages: rather than made and freed again at every
    // opening, they are left out of the read (nothing else in the description refers to them).
    if (gReadingFor != nullptr && !gReadingFor->IsDesigning())
        reader.LeaveOut(kDesignPages);
    TForm::ReadState(reader);
}

void TdxBarCustomizingForm::CreateParams(TCreateParams& params)
{
    TForm::CreateParams(params);
    params.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU;
    params.ExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
    if (FManager != nullptr)
        if (TWinControl* owner = FManager->GetOwnerControl(); owner != nullptr && owner->HandleAllocated())
            params.WndParent = owner->GetHandle();
}

void TdxBarCustomizingForm::WndProc(TMessage& message)
{
    if (message.Msg == CM_MOUSEWHEEL && ScrollListUnderCursor(message)) {
        message.Result = 1;
        return;
    }
    TForm::WndProc(message);
    // The application's form keeps an active caption while the dialog is active.
    if (message.Msg == WM_ACTIVATE && FManager != nullptr && !ComponentState().Contains(csDestroying)) {
        TCustomForm* form = ManagerForm(FManager);
        if (form != nullptr && form->HandleAllocated() && HWND(message.LParam) != form->GetHandle())
            SendMessage(form->GetHandle(), WM_NCACTIVATE, message.WParam != WA_INACTIVE, 0);
    }
}

bool TdxBarCustomizingForm::ScrollListUnderCursor(const TMessage& message)
{
    // The wheel turns for the focused control; a list under the pointer scrolls instead, unless a
    // list has the focus and scrolls itself.
    const auto& wheel = reinterpret_cast<const TCMMouseWheel&>(message);
    auto* list = dynamic_cast<TCustomListBox*>(FindControl(WindowFromPoint(POINT{wheel.XPos, wheel.YPos})));
    if (list == nullptr || dynamic_cast<TCustomListBox*>(GetActiveControl()) != nullptr)
        return false;
    UINT lines = 3;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    for (UINT i = 0; i < lines; ++i)
        SendMessage(list->GetHandle(), WM_VSCROLL, wheel.WheelDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return true;
}

TCustomForm* TdxBarCustomizingForm::ManagerForm(TdxBarManager* manager) const
{
    TWinControl* owner = manager->GetOwnerControl();
    if (owner == nullptr)
        return nullptr;
    // A designed form holds its manager itself; at run time the manager's bars belong to its
    // document form, or to the outermost form it sits in.
    if (manager->IsDesigning())
        return GetParentForm(owner);
    return FindBarOwnerForm(manager, true);
}

void TdxBarCustomizingForm::FormShow(TObject*)
{
    FDisabledWindows.clear();
    // The customized manager's own form goes too: its controls take no clicks while the dialog is
    // open, but its bars still take the links moved on them (the bars' mouse filter hands them the
    // presses) and the commands dragged out of the dialog (dropped by the point's bar window).
    for (TdxBarManager* manager : BarManagers()) {
        TCustomForm* form = ManagerForm(manager);
        if (form != nullptr && form != this && form->HandleAllocated() &&
            IsWindowEnabled(form->GetHandle())) {
            EnableWindow(form->GetHandle(), FALSE);
            FDisabledWindows.push_back(form->GetHandle());
        }
        if (manager != FManager)
            manager->DisableFloatingBarWindows();
    }
}

void TdxBarCustomizingForm::FormHide(TObject*)
{
    for (TdxBarManager* manager : BarManagers())
        manager->EnableFloatingBarWindows();
    for (HWND window : FDisabledWindows)
        if (IsWindow(window))
            EnableWindow(window, TRUE);
    FDisabledWindows.clear();
}

void TdxBarCustomizingForm::FormClose(TObject*, TCloseAction& action)
{
    action = caFree;
}

void TdxBarCustomizingForm::BCloseClick(TObject*)
{
    Close();
}

void TdxBarCustomizingForm::BHelpClick(TObject*)
{
    if (FManager->IsDesigning())
        return;
    if (FManager->OnHelpButtonClick)
        FManager->OnHelpButtonClick(FManager);
    if (FManager->FHelpContext != 0)
        Application()->HelpContext(FManager->FHelpContext);
}

void TdxBarCustomizingForm::UpdateHelpButton()
{
    auto* button = Part<TdxBarHelpButton>("BHelp");
    button->SetVisible(FManager->GetShowHelpButton());
    button->SetGlyph(FManager->GetHelpButtonGlyph());
}

// --- List protocol ----------------------------------------------------------------------------------

void TdxBarCustomizingForm::SubclassList(TListBox* list)
{
    FLists.push_back(list);
    FSavedProcs.push_back(list->WindowProc);
    list->WindowProc = TWndMethod([this, list](TMessage& message) { ListWndProc(list, message); });
}

void TdxBarCustomizingForm::ListWndProc(TListBox* list, TMessage& message)
{
    const auto index = std::size_t(std::find(FLists.begin(), FLists.end(), list) - FLists.begin());
    switch (message.Msg) {
    case WM_DXBAR_REFILL:
        FillList(list);
        break;
    case WM_DXBAR_TAKESELECTION:
        if (FPushingList != list)
            TakeSelection(list);
        break;
    case WM_DXBAR_UPDATEACTIONS:
        UpdateActions(list);
        break;
    default:
        break;
    }
    FSavedProcs[index](message);
}

void TdxBarCustomizingForm::RefreshList(TListBox* list, TObject* object)
{
    if (FManager == nullptr || FManager->IsDestroying())
        return;
    list->HandleNeeded();
    if (object != nullptr) {
        const Integer entry = list->GetItems()->IndexOfObject(object);
        if (entry >= 0) {
            const bool selected = list->GetSelected(entry);
            if (auto* bar = dynamic_cast<TdxBar*>(object))
                list->GetItems()->Put(entry, bar->GetCaption());
            else if (auto* item = dynamic_cast<TdxBarItem*>(object))
                list->GetItems()->Put(entry, item->GetCaption());
            list->SetSelected(entry, selected);
            list->Invalidate();
        }
        SendMessage(list->GetHandle(), WM_DXBAR_UPDATEACTIONS, 0, 0);
        return;
    }
    const Integer top = list->GetTopIndex();
    SendMessage(list->GetHandle(), WM_DXBAR_REFILL, 0, 0);
    SendMessage(list->GetHandle(), WM_DXBAR_TAKESELECTION, 0, 0);
    if (top < list->GetItems()->Count())
        list->SetTopIndex(top);
    SendMessage(list->GetHandle(), WM_DXBAR_UPDATEACTIONS, 0, 0);
}

void TdxBarCustomizingForm::RefreshAll()
{
    RefreshList(Part<TListBox>("lbBarsList"));
    RefreshList(Part<TListBox>("lbCategories"));
    RefreshList(Part<TListBox>("lbItems"));
    if (FManager->IsDesigning())
        for (const char* name : {"LAllCommands", "lbGroups", "lbGroupItems"})
            RefreshList(Part<TListBox>(name));
    UpdateOptions();
    if (FDesignMenus != nullptr)
        FDesignMenus->FollowManager(FManager);
    Part<TListBox>("lbItems")->SetColor(FManager->GetEffectiveStyle() == bmsFlat ? clWindow : clBtnFace);
}

TdxBar* TdxBarCustomizingForm::BarAt(Integer index) const
{
    return index >= 0 && index < Integer(FShownBars.size()) ? FShownBars[std::size_t(index)] : nullptr;
}

Integer TdxBarCustomizingForm::CategoryOfEntry(Integer entry) const
{
    if (entry < 0)
        return -1;
    return FManager->IsDesigning() ? entry : FManager->GetVisibleCategoryIndex(entry);
}

void TdxBarCustomizingForm::FillList(TListBox* list)
{
    TStrings* rows = list->GetItems();
    const AnsiString name = list->Name();
    if (name == "lbBarsList") {
        rows->BeginUpdate();
        rows->Clear();
        FShownBars.clear();
        TdxBars* bars = FManager->GetBars();
        for (Integer i = 0; i < bars->GetCount(); ++i) {
            TdxBar* bar = bars->GetBar(i);
            if (bar->FHidden && !FManager->IsDesigning())
                continue;
            FShownBars.push_back(bar);
            rows->AddObject(bar->GetCaption(), bar);
        }
        rows->EndUpdate();
    } else if (name == "lbCategories") {
        const Integer previous = list->GetItemIndex();
        rows->BeginUpdate();
        rows->Clear();
        TStrings* categories = FManager->GetCategoriesStrings();
        std::vector<std::pair<AnsiString, TObject*>> entries;
        for (Integer i = 0; i < categories->Count(); ++i)
            if (FManager->IsDesigning() || FManager->GetCategoryVisible(i))
                entries.emplace_back(categories->Strings(i), nullptr);
        list->AddItems(entries);
        rows->EndUpdate();
        list->SetItemIndex(previous >= 0 && previous < rows->Count() ? previous : (rows->Count() > 0 ? 0 : -1));
    } else if (name == "lbItems") {
        rows->BeginUpdate();
        rows->Clear();
        const Integer category = CategoryOfEntry(Part<TListBox>("lbCategories")->GetItemIndex());
        std::vector<TdxBarItem*> items;
        if (category >= 0)
            FManager->GetVisibleItemsByCategory(category, items);
        // A category's commands go in with one message rather than two per row.
        std::vector<std::pair<AnsiString, TObject*>> entries;
        entries.reserve(items.size());
        for (TdxBarItem* item : items)
            entries.emplace_back(item->GetCaption(), item);
        list->AddItems(entries);
        rows->EndUpdate();
    } else if (name == "LAllCommands") {
        FillAllCommands(list);
    } else if (name == "lbGroups") {
        rows->BeginUpdate();
        rows->Clear();
        for (Integer i = 0; i < FManager->GetGroupCount(); ++i)
            rows->AddObject(FManager->GetGroup(i)->Name(), FManager->GetGroup(i));
        rows->EndUpdate();
    } else if (name == "lbGroupItems") {
        FillGroupMembers(list);
    }
}

IdxBarDesigner* TdxBarCustomizingForm::Designer() const
{
    return FController != nullptr ? FController.get() : FManager->GetDesigner();
}

void TdxBarCustomizingForm::TakeSelection(TListBox* list)
{
    IdxBarDesigner* designer = Designer();
    if (designer == nullptr || list->Name() == "lbCategories" || list->Name() == "lbGroupItems")
        return;
    TStrings* rows = list->GetItems();
    // Taking the selection changes no rows: the count is asked once, not for every row.
    const Integer count = rows->Count();
    Integer first = -1;
    if (list->GetMultiSelect()) {
        for (Integer i = 0; i < count; ++i) {
            const bool selected = designer->IsComponentSelected(rows->Objects(i));
            list->SetSelected(i, selected);
            if (selected && first < 0)
                first = i;
        }
    } else {
        // The run-time selection holds the chosen bars and commands: a list of commands (or of
        // bars) none of which is chosen has no row worth reading back from its window.
        const bool bars = list->Name() == "lbBarsList";
        const bool mayHoldRows =
            FController == nullptr ||
            std::any_of(FController->GetSelection().begin(), FController->GetSelection().end(), [bars](TObject* object) {
                return bars ? dynamic_cast<TdxBar*>(object) != nullptr : dynamic_cast<TdxBarItem*>(object) != nullptr;
            });
        for (Integer i = 0; mayHoldRows && i < count; ++i)
            if (designer->IsComponentSelected(rows->Objects(i)))
                first = i;
        list->SetItemIndex(first);
    }
    if (first >= 0) {
        const Integer visible = std::max<Integer>(1, list->GetClientHeight() / std::max<Integer>(1, list->GetItemHeight()));
        if (first < list->GetTopIndex())
            list->SetTopIndex(first);
        else if (first >= list->GetTopIndex() + visible)
            list->SetTopIndex(first - visible + 1);
    }
}

TdxBar* TdxBarCustomizingForm::SelectedBar() const
{
    TListBox* list = Part<TListBox>("lbBarsList");
    return BarAt(list->GetItemIndex());
}

void TdxBarCustomizingForm::UpdateActions(TListBox* list)
{
    const AnsiString name = list->Name();
    if (name == "lbBarsList") {
        const Integer selectedCount = list->GetMultiSelect() ? list->GetSelCount() : (list->GetItemIndex() >= 0 ? 1 : 0);
        TdxBar* bar = selectedCount == 1 ? SelectedBar() : nullptr;
        Part<TButton>("BBarRename")->SetEnabled(bar != nullptr && (FManager->IsDesigning() || !bar->IsLoadedFromForm()));
        Part<TButton>("BBarReset")->SetEnabled(bar != nullptr && bar->IsLoadedFromForm() && bar->FAllowReset);
        Part<TButton>("BBarNew")->SetEnabled(true);
        Part<TButton>("BBarDelete")->SetEnabled(selectedCount > 0 && bar != nullptr &&
                                                       (Selectable(bar) == nullptr || Selectable(bar)->CanDeleteSelection(false)));
    } else if (name == "lbItems") {
        const Integer index = list->GetItemIndex();
        auto* item = index >= 0 && index < list->GetItems()->Count()
                         ? static_cast<TdxBarItem*>(list->GetItems()->Objects(index))
                         : nullptr;
        Part<TLabel>("DescriptionLabel")->SetCaption(item != nullptr ? item->GetDescription() : AnsiString());
    } else if (name == "lbGroups" || name == "lbGroupItems") {
        const bool members = name == "lbGroupItems";
        bool canDelete = false, up = false, down = false;
        ListActionStates(list, canDelete, up, down);
        Part<TButton>(members ? "BAddGroupItem" : "BAddGroup")->SetEnabled(members ? SelectedGroup() != nullptr : CanAddEntries());
        Part<TButton>(members ? "BDeleteGroupItem" : "BDeleteGroup")->SetEnabled(canDelete);
        Part<TButton>(members ? "BMoveUpGroupItem" : "BMoveUpGroup")->SetEnabled(up);
        Part<TButton>(members ? "BMoveDownGroupItem" : "BMoveDownGroup")->SetEnabled(down);
    }
}

std::vector<TObject*> TdxBarCustomizingForm::SelectedObjects(TListBox* list) const
{
    std::vector<TObject*> chosen;
    for (Integer i = 0; i < list->GetItems()->Count(); ++i)
        if (list->GetMultiSelect() ? list->GetSelected(i) : i == list->GetItemIndex())
            chosen.push_back(list->GetItems()->Objects(i));
    return chosen;
}

bool TdxBarCustomizingForm::CanAddEntries() const
{
    const TComponent* form = FManager->Owner();
    return !(FManager->IsDesigning() && form != nullptr &&
             (form->ComponentState().Contains(csAncestor) || form->ComponentState().Contains(csInline)));
}

void TdxBarCustomizingForm::ListActionStates(TListBox* list, bool& canDelete, bool& up, bool& down) const
{
    const Integer count = list->GetItems()->Count();
    std::vector<bool> selected;
    Integer chosen = 0;
    for (Integer i = 0; i < count; ++i) {
        selected.push_back(list->GetMultiSelect() ? list->GetSelected(i) : i == list->GetItemIndex());
        chosen += selected.back() ? 1 : 0;
    }
    canDelete = chosen > 0;
    if (canDelete)
        if (IdxBarDesigner* designer = Designer())
            for (Integer i = 0; i < count; ++i)
                if (selected[std::size_t(i)])
                    if (auto* component = dynamic_cast<TComponent*>(list->GetItems()->Objects(i)))
                        canDelete = canDelete && designer->CanDeleteComponent(component);
    // Moving is pointless when the chosen entries are exactly the first (or last) ones already.
    const bool atTop = std::all_of(selected.begin(), selected.begin() + chosen, [](bool b) { return b; });
    const bool atBottom = std::all_of(selected.end() - chosen, selected.end(), [](bool b) { return b; });
    up = chosen > 0 && !atTop;
    down = chosen > 0 && !atBottom;
}

std::vector<TObject*> MoveSelectedEntries(const std::vector<TObject*>& entries, const std::vector<bool>& selected,
                                          int direction)
{
    std::vector<TObject*> moving, rest;
    std::size_t first = entries.size(), last = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool chosen = i < selected.size() && selected[i];
        (chosen ? moving : rest).push_back(entries[i]);
        if (chosen) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (moving.empty())
        return entries;
    // Where the moved block starts in the new order; the entries before it are all unmoved.
    const std::size_t start = direction < 0 ? (first > 0 ? first - 1 : 0)
                                            : std::min(last + 1, entries.size() - 1) + 1 - moving.size();
    std::vector<TObject*> result(rest.begin(), rest.begin() + std::ptrdiff_t(start));
    result.insert(result.end(), moving.begin(), moving.end());
    result.insert(result.end(), rest.begin() + std::ptrdiff_t(start), rest.end());
    return result;
}

void TdxBarCustomizingForm::PushSelection(TListBox* list)
{
    IdxBarDesigner* designer = Designer();
    if (designer == nullptr) {
        SendMessage(list->GetHandle(), WM_DXBAR_UPDATEACTIONS, 0, 0);
        return;
    }
    FPushingList = list;
    const std::vector<TObject*> chosen = SelectedObjects(list);
    if (chosen.empty()) {
        // Nothing chosen: the manager itself is selected, which drops the selected commands.
        designer->SelectComponent(FController != nullptr ? nullptr : FManager, 2);
    } else if (FController != nullptr) {
        FController->SetSelection(chosen);
    } else {
        // A form designer: the first object alone, then the others added.
        for (std::size_t i = 0; i < chosen.size(); ++i)
            designer->SelectComponent(chosen[i], i == 0 ? 2 : 0);
    }
    FPushingList = nullptr;
    SendMessage(list->GetHandle(), WM_DXBAR_UPDATEACTIONS, 0, 0);
}

void TdxBarCustomizingForm::SelectionChanged(TObject*)
{
    if (ComponentState().Contains(csDestroying))
        return;
    for (const char* name : {"lbBarsList", "lbItems", "LAllCommands", "lbGroups"})
        if (auto* list = dynamic_cast<TListBox*>(FindComponent(name)); list != nullptr && list->HandleAllocated())
            SendMessage(list->GetHandle(), WM_DXBAR_TAKESELECTION, 0, 0);
}

void TdxBarCustomizingForm::BarsChanged(TObject* sender, TcxComponentCollectionItem* item,
                                        TcxComponentCollectionNotification action)
{
    if (FSavedBarsHandler)
        FSavedBarsHandler(sender, item, action);
    if (action == ccnDeleted || action == ccnExtracting)
        if (FController != nullptr)
            FController->Forget(item);
    RefreshList(Part<TListBox>("lbBarsList"), action == ccnChanged ? item : nullptr);
}

void TdxBarCustomizingForm::GroupsChanged(TObject* sender, TComponent* component, TdxComponentListChangeKind kind)
{
    if (FSavedGroupsHandler)
        FSavedGroupsHandler(sender, component, kind);
    // Groups created, deleted or renamed elsewhere show at once.
    if (FManager->IsDesigning()) {
        RefreshList(Part<TListBox>("lbGroups"));
        RefreshList(Part<TListBox>("lbGroupItems"));
    }
}

void TdxBarCustomizingForm::ItemsChanged(TObject* sender, TComponent* component, TdxComponentListChangeKind kind)
{
    if (FSavedItemsHandler)
        FSavedItemsHandler(sender, component, kind);
    if ((kind == clckDeleted || kind == clckExtracted) && FController != nullptr)
        FController->Forget(component);
    RefreshList(Part<TListBox>("lbItems"), kind == clckChanged ? component : nullptr);
    if (FManager->IsDesigning()) {
        RefreshList(Part<TListBox>("LAllCommands"), kind == clckChanged ? component : nullptr);
        RefreshList(Part<TListBox>("lbGroupItems"));
    }
}

// --- Toolbars page ----------------------------------------------------------------------------------

void TdxBarCustomizingForm::lbBarsListDrawItem(TWinControl*, Integer index, TRect rect, TOwnerDrawState state)
{
    TListBox* list = Part<TListBox>("lbBarsList");
    TCanvas* canvas = list->GetCanvas();
    TdxBar* bar = BarAt(index);
    if (bar == nullptr)
        return;
    HDC dc = canvas->GetHandle();
    const Integer side = rect.Height();
    TRect square{rect.Left, rect.Top, rect.Left + side, rect.Bottom};
    FillRectSolid(dc, square, clWindow);
    InflateRect(square, -1, -1);
    UINT flags = DFCS_BUTTONCHECK;
    if (bar->GetVisible())
        flags |= DFCS_CHECKED;
    if (!bar->CanClose())
        flags |= DFCS_INACTIVE;
    DrawFrameControl(dc, &square, DFC_BUTTON, flags);
    TRect text{rect.Left + side, rect.Top, rect.Right, rect.Bottom};
    const bool selected = state.Contains(odSelected);
    FillRectSolid(dc, text, selected ? clHighlight : clWindow);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(selected ? clHighlightText : clWindowText));
    text.Left += 2;
    AnsiString caption = bar->GetCaption();
    DrawText(dc, caption, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
}

void TdxBarCustomizingForm::ToggleBarVisible(Integer index)
{
    TdxBar* bar = BarAt(index);
    if (bar == nullptr)
        return;
    if (bar->CanClose()) {
        bar->SetVisible(!bar->GetVisible());
        Part<TListBox>("lbBarsList")->Invalidate();
    } else {
        MessageBeep(0);
    }
}

void TdxBarCustomizingForm::lbBarsListMouseDown(TObject*, TMouseButton button, TShiftState shift, int x, int y)
{
    TListBox* list = Part<TListBox>("lbBarsList");
    const Integer index = list->ItemAtPos({x, y}, true);
    if (button != mbLeft || index < 0)
        return;
    // A double click in the square is one press; the double click itself does not toggle again.
    if (x < list->GetItemHeight() && !shift.Contains(ssDouble))
        ToggleBarVisible(index);
}

void TdxBarCustomizingForm::lbBarsListDblClick(TObject*)
{
    TListBox* list = Part<TListBox>("lbBarsList");
    TPoint cursor{};
    GetCursorPos(&cursor);
    const TPoint local = list->ScreenToClient(cursor);
    if (local.X >= list->GetItemHeight())
        ToggleBarVisible(list->GetItemIndex());
}

void TdxBarCustomizingForm::lbBarsListClick(TObject*)
{
    PushSelection(Part<TListBox>("lbBarsList"));
}

void TdxBarCustomizingForm::lbBarsListKeyDown(TObject*, Word& key, TShiftState shift)
{
    if (!shift.Empty())
        return;
    if (key == VK_SPACE)
        ToggleBarVisible(Part<TListBox>("lbBarsList")->GetItemIndex());
    else if (key == VK_INSERT)
        aNewToolBarExecute(nullptr);
    else if (key == VK_DELETE && Part<TButton>("BBarDelete")->GetEnabled())
        aDeleteToolBarExecute(nullptr);
    else
        return;
    key = 0;
}

void TdxBarCustomizingForm::aNewToolBarExecute(TObject*)
{
    AnsiString caption = FManager->GetUniqueBarCaption(SdxCustomBarCaption);
    if (!EditBarOrCategoryName(caption, false, 0, nullptr, FManager))
        return;
    TdxBar* bar = FManager->AddToolbar(false);
    bar->SetCaption(caption);
    if (FController != nullptr)
        FController->SelectComponent(bar, 2);
    RefreshList(Part<TListBox>("lbBarsList"));
}

void TdxBarCustomizingForm::aRenameToolBarExecute(TObject*)
{
    TdxBar* bar = SelectedBar();
    if (bar == nullptr)
        return;
    if (FManager->RenameBarWithDialog(bar))
        RefreshList(Part<TListBox>("lbBarsList"));
}

void TdxBarCustomizingForm::aDeleteToolBarExecute(TObject*)
{
    TListBox* list = Part<TListBox>("lbBarsList");
    const Integer count = list->GetMultiSelect() ? list->GetSelCount() : (list->GetItemIndex() >= 0 ? 1 : 0);
    if (count == 0)
        return;
    const AnsiString question = count < 2 ? Format(SDeleteToolbarQuestion, {SelectedBar()->GetCaption()})
                                          : AnsiString(SDeleteToolbarsQuestion);
    if (BarMessageBox(question, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    DeleteSelectedBars();
}

void TdxBarCustomizingForm::DeleteSelectedBars()
{
    DeleteSelected(Part<TListBox>("lbBarsList"), true, nullptr);
}

void TdxBarCustomizingForm::DeleteSelected(TListBox* list, bool push, const std::function<void(TObject*)>& remove)
{
    const Integer rows = list->GetItems()->Count();
    auto isSelected = [&](Integer i) { return list->GetMultiSelect() ? list->GetSelected(i) : i == list->GetItemIndex(); };
    // The entry that stays selected: the first unselected one after the item index, else the
    // nearest unselected one before it.
    TObject* next = nullptr;
    for (Integer i = std::max<Integer>(list->GetItemIndex(), 0); i < rows && next == nullptr; ++i)
        if (!isSelected(i))
            next = list->GetItems()->Objects(i);
    for (Integer i = list->GetItemIndex(); i >= 0 && next == nullptr; --i)
        if (!isSelected(i))
            next = list->GetItems()->Objects(i);
    std::vector<TObject*> doomed;
    for (Integer i = rows - 1; i >= 0; --i)
        if (isSelected(i))
            doomed.push_back(list->GetItems()->Objects(i));
    for (TObject* object : doomed) {
        if (FController != nullptr)
            FController->Forget(object);
        if (remove)
            remove(object);
        else
            delete object;
    }
    RefreshList(list);
    const Integer index = list->GetItems()->IndexOfObject(next);
    if (list->GetMultiSelect())
        for (Integer i = 0; i < list->GetItems()->Count(); ++i)
            list->SetSelected(i, i == index);
    list->SetItemIndex(index);
    if (push)
        PushSelection(list);
    FManager->NotifyModified();
}

void TdxBarCustomizingForm::aResetToolBarExecute(TObject*)
{
    TdxBar* bar = SelectedBar();
    if (bar == nullptr)
        return;
    if (BarMessageBox(Format(SdxResetToolbar, {bar->GetCaption()}), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    FManager->ResetBar(bar);
    RefreshList(Part<TListBox>("lbBarsList"));
}

// --- Commands page ----------------------------------------------------------------------------------

void TdxBarCustomizingForm::lbCategoriesClick(TObject*)
{
    RefreshList(Part<TListBox>("lbItems"));
}

void TdxBarCustomizingForm::lbCategoriesMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y)
{
    TListBox* list = Part<TListBox>("lbCategories");
    const Integer index = list->ItemAtPos({x, y}, true);
    if (button == mbRight && index >= 0 && index != list->GetItemIndex()) {
        list->SetItemIndex(index);
        RefreshList(Part<TListBox>("lbItems"));
    }
    if (FDesignMenus != nullptr)
        CategoriesMouseDownInDesign(button, index, {x, y});
}

void TdxBarCustomizingForm::lbItemsClick(TObject*)
{
    PushSelection(Part<TListBox>("lbItems"));
}

void TdxBarCustomizingForm::lbItemsDrawItem(TWinControl*, Integer index, TRect rect, TOwnerDrawState state)
{
    TListBox* list = Part<TListBox>("lbItems");
    auto* item = static_cast<TdxBarItem*>(list->GetItems()->Objects(index));
    if (item == nullptr)
        return;
    const TdxBarCustomizingFormPainter& painter = GetCustomizingFormPainter(FManager);
    TCanvas* canvas = list->GetCanvas();
    DrawItemCustomizingRow(painter, canvas, rect, state, item);
    // Below the last row: the painter's unselected background down to the client height.
    if (index == list->GetItems()->Count() - 1 && rect.Bottom < list->GetClientHeight())
        FillRectSolid(canvas->GetHandle(), TRect{rect.Left, rect.Bottom, rect.Right, list->GetClientHeight()},
                      painter.GetBackgroundColor(false, item));
}

void TdxBarCustomizingForm::lbItemsMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y)
{
    TListBox* list = Part<TListBox>("lbItems");
    const Integer index = list->ItemAtPos({x, y}, true);
    if (index < 0)
        return;
    if (button == mbRight) {
        list->SetFocus();
        // A right press on a command outside a multiple choice chooses that command alone.
        if (list->GetMultiSelect() && !list->GetSelected(index))
            for (Integer i = 0; i < list->GetItems()->Count(); ++i)
                list->SetSelected(i, i == index);
    }
    list->SetItemIndex(index);
    PushSelection(list);
    if (button != mbLeft)
        return;
    // Only a move beyond the platform's drag distance starts dragging; a plain press just selects.
    const TPoint screen = list->ClientToScreen({x, y});
    if (DragDetect(list->GetHandle(), POINT{screen.X, screen.Y}))
        FManager->DoDragItem(static_cast<TdxBarItem*>(list->GetItems()->Objects(index)), nullptr, &screen);
}

// --- Options page -----------------------------------------------------------------------------------

void TdxBarCustomizingForm::SetOptionChecks(bool largeIcons, bool hint, bool shortcut)
{
    for (const char* name : {"CBLargeIcons", "CBLargeIconsEx"})
        Part<TCheckBox>(name)->SetChecked(largeIcons);
    for (const char* name : {"CBHint1", "CBHint1Ex"})
        Part<TCheckBox>(name)->SetChecked(hint);
    for (const char* name : {"CBHint2", "CBHint2Ex"})
        Part<TCheckBox>(name)->SetChecked(shortcut);
}

void TdxBarCustomizingForm::UpdateOptions()
{
    FUpdatingOptions = true;
    SetOptionChecks(FManager->GetImageOptions()->GetLargeIcons(), FManager->GetShowHint(),
                    FManager->GetShowShortCutInHint());
    Part<TCheckBox>("CBHint2Ex")->SetEnabled(FManager->GetShowHint());
    Part<TCheckBox>("CBMenusShowRecentItemsFirst")->SetChecked(FManager->GetMenusShowRecentItemsFirst());
    Part<TCheckBox>("CBShowFullMenusAfterDelay")->SetChecked(FManager->GetShowFullMenusAfterDelay());
    Part<TCheckBox>("CBShowFullMenusAfterDelay")->SetEnabled(FManager->GetMenusShowRecentItemsFirst());
    for (const char* name : {"ComboBoxMenuAnimations", "ComboBoxMenuAnimationsEx"})
        Part<TComboBox>(name)->SetItemIndex(Integer(FManager->GetMenuAnimations()));
    FUpdatingOptions = false;
}

void TdxBarCustomizingForm::CBLargeIconsClick(TObject* sender)
{
    if (!FUpdatingOptions)
        FManager->GetImageOptions()->SetLargeIcons(static_cast<TCheckBox*>(sender)->GetChecked());
}

void TdxBarCustomizingForm::CBHint1Click(TObject* sender)
{
    if (!FUpdatingOptions)
        FManager->SetShowHint(static_cast<TCheckBox*>(sender)->GetChecked());
}

void TdxBarCustomizingForm::CBHint2Click(TObject* sender)
{
    if (!FUpdatingOptions)
        FManager->SetShowShortCutInHint(static_cast<TCheckBox*>(sender)->GetChecked());
}

void TdxBarCustomizingForm::ComboBoxMenuAnimationsClick(TObject* sender)
{
    const Integer index = static_cast<TComboBox*>(sender)->GetItemIndex();
    if (!FUpdatingOptions && index >= 0)
        FManager->SetMenuAnimations(TdxBarMenuAnimations(index));
}

void TdxBarCustomizingForm::CBMenusShowRecentItemsFirstClick(TObject* sender)
{
    if (!FUpdatingOptions)
        FManager->SetMenusShowRecentItemsFirst(static_cast<TCheckBox*>(sender)->GetChecked());
}

void TdxBarCustomizingForm::CBShowFullMenusAfterDelayClick(TObject* sender)
{
    if (!FUpdatingOptions)
        FManager->SetShowFullMenusAfterDelay(static_cast<TCheckBox*>(sender)->GetChecked());
}

void TdxBarCustomizingForm::BResetUsageDataClick(TObject*)
{
    FManager->ResetUsageDataWithConfirmation();
}

// --- Design mode: categories, all commands, groups -------------------------------------------------

void TdxBarCustomizingForm::SetupDesignPages()
{
    // A running program never shows these pages.
    if (!FManager->IsDesigning()) {
        // Left out of the read when the dialog was opened for this manager.
        for (const AnsiString& name : kDesignPages)
            delete FindComponent(name);
        return;
    }
    Part<TTabSheet>("tsCommands")->SetCaption(AnsiString(SAllCommandsTab));
    Part<TTabSheet>("tsGroups")->SetCaption(AnsiString(SGroupsTab));
    Part<TCheckBox>("CBShowCommandsWithShortCut")->SetCaption(AnsiString(SShowCommandsWithShortCut));
    for (const GroupButton& button : kGroupButtons) {
        TButton* b = Part<TButton>(button.Name);
        b->SetCaption(AnsiString(button.Caption));
        b->SetHint(AnsiString(button.Hint));
        b->SetShowHint(true);
    }
}

void TdxBarCustomizingForm::FillAllCommands(TListBox* list)
{
    TStrings* rows = list->GetItems();
    const bool onlyWithShortCut = Part<TCheckBox>("CBShowCommandsWithShortCut")->GetChecked();
    SendMessage(list->GetHandle(), WM_SETREDRAW, FALSE, 0);
    rows->BeginUpdate();
    rows->Clear();
    TCanvas* canvas = list->GetCanvas();
    canvas->SetFont(list->GetFont());
    std::fill(std::begin(FAllCommandsColumns), std::end(FAllCommandsColumns), 0);
    for (Integer i = 0; i < FManager->GetItemCount(); ++i) {
        TdxBarItem* item = FManager->GetItem(i);
        if (item->GetCategory() < 0 || (onlyWithShortCut && GetPropInfo(item->ClassType(), "ShortCut") == nullptr))
            continue;
        rows->AddObject(item->Name(), item);
        FAllCommandsColumns[0] = std::max<Integer>(FAllCommandsColumns[0], canvas->TextWidth(item->Name()));
        FAllCommandsColumns[1] = std::max<Integer>(FAllCommandsColumns[1], canvas->TextWidth(item->GetCaption()));
        FAllCommandsColumns[2] =
            std::max<Integer>(FAllCommandsColumns[2], canvas->TextWidth(ShortCutToText(item->GetShortCut())));
    }
    rows->EndUpdate();
    SendMessage(list->GetHandle(), LB_SETHORIZONTALEXTENT,
                WPARAM(FAllCommandsColumns[0] + FAllCommandsColumns[1] + FAllCommandsColumns[2] + 30), 0);
    SendMessage(list->GetHandle(), WM_SETREDRAW, TRUE, 0);
    list->Invalidate();
}

void TdxBarCustomizingForm::LAllCommandsDrawItem(TWinControl*, Integer index, TRect rect, TOwnerDrawState)
{
    TListBox* list = Part<TListBox>("LAllCommands");
    auto* item = dynamic_cast<TdxBarItem*>(list->GetItems()->Objects(index));
    if (item == nullptr)
        return;
    TCanvas* canvas = list->GetCanvas();
    canvas->FillRect(rect);
    const Integer name = FAllCommandsColumns[0], caption = FAllCommandsColumns[1];
    const Integer top = rect.Top + (rect.Height() - canvas->TextHeight("Wg")) / 2;
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->TextOut(rect.Left + 5, top, item->Name());
    canvas->TextOut(rect.Left + name + 15, top, StripAccelChars(item->GetCaption()));
    canvas->TextOut(rect.Left + name + caption + 25, top, ShortCutToText(item->GetShortCut()));
    canvas->GetBrush()->SetStyle(bsSolid);
    // The column lines; after the last row they run on to the bottom of the list.
    const Integer bottom = index == list->GetItems()->Count() - 1 ? std::max<Integer>(list->GetClientHeight(), rect.Bottom)
                                                                  : rect.Bottom;
    HDC dc = canvas->GetHandle();
    for (const Integer x : {rect.Left + name + 10, rect.Left + name + caption + 20})
        FillRectSolid(dc, TRect{x, rect.Top, x + 1, bottom}, clBtnShadow);
    if (bottom > rect.Bottom)
        FillRectSolid(dc, TRect{rect.Left, rect.Bottom, rect.Left + name + 10, bottom}, list->GetColor());
}

void TdxBarCustomizingForm::LAllCommandsClick(TObject*)
{
    PushSelection(Part<TListBox>("LAllCommands"));
}

void TdxBarCustomizingForm::CBShowCommandsWithShortCutClick(TObject*)
{
    RefreshList(Part<TListBox>("LAllCommands"));
}

TdxBarGroup* TdxBarCustomizingForm::SelectedGroup() const
{
    TListBox* list = Part<TListBox>("lbGroups");
    for (TObject* object : SelectedObjects(list))
        if (auto* group = dynamic_cast<TdxBarGroup*>(object))
            return group;
    return nullptr;
}

void TdxBarCustomizingForm::FillGroupMembers(TListBox* list)
{
    TStrings* rows = list->GetItems();
    rows->BeginUpdate();
    rows->Clear();
    if (TdxBarGroup* group = SelectedGroup())
        for (Integer i = 0; i < group->GetMemberCount(); ++i)
            rows->AddObject(group->GetMember(i)->Name(), group->GetMember(i));
    rows->EndUpdate();
    // The members chosen before stay chosen.
    for (Integer i = 0; i < rows->Count(); ++i)
        list->SetSelected(i, std::find(FSelectedGroupItems.begin(), FSelectedGroupItems.end(), rows->Objects(i)) !=
                                 FSelectedGroupItems.end());
}

void TdxBarCustomizingForm::GroupListMeasureItem(TWinControl* control, Integer, Integer& height)
{
    TCanvas* canvas = static_cast<TListBox*>(control)->GetCanvas();
    canvas->SetFont(control->GetFont());
    height = canvas->TextHeight("Qq") + 2;
}

void TdxBarCustomizingForm::DrawGroupRow(TListBox* list, Integer index, const TRect& rect, TOwnerDrawState)
{
    TCanvas* canvas = list->GetCanvas();
    TObject* object = list->GetItems()->Objects(index);
    // Groups are drawn in bold, commands plain.
    TFontStyles style = canvas->GetFont()->GetStyle();
    if (dynamic_cast<TdxBarGroup*>(object) != nullptr)
        style.Include(fsBold);
    else
        style.Exclude(fsBold);
    canvas->GetFont()->SetStyle(style);
    canvas->FillRect(rect);
    canvas->TextOut(rect.Left + 2, rect.Top + 1, list->GetItems()->Strings(index));
}

void TdxBarCustomizingForm::lbGroupsDrawItem(TWinControl*, Integer index, TRect rect, TOwnerDrawState state)
{
    DrawGroupRow(Part<TListBox>("lbGroups"), index, rect, state);
}

void TdxBarCustomizingForm::lbGroupItemsDrawItem(TWinControl*, Integer index, TRect rect, TOwnerDrawState state)
{
    DrawGroupRow(Part<TListBox>("lbGroupItems"), index, rect, state);
}

void TdxBarCustomizingForm::lbGroupsClick(TObject*)
{
    PushSelection(Part<TListBox>("lbGroups"));
    RefreshList(Part<TListBox>("lbGroupItems"));
}

void TdxBarCustomizingForm::lbGroupItemsClick(TObject*)
{
    TListBox* list = Part<TListBox>("lbGroupItems");
    FSelectedGroupItems = SelectedObjects(list);
    SendMessage(list->GetHandle(), WM_DXBAR_UPDATEACTIONS, 0, 0);
}

void TdxBarCustomizingForm::GroupListKeyDown(bool members, Word& key, TShiftState shift)
{
    if (shift.Empty() && key == VK_INSERT) {
        if (members)
            aAddGroupItemExecute(nullptr);
        else
            aAddGroupExecute(nullptr);
    } else if (shift.Empty() && key == VK_DELETE) {
        if (members)
            aDeleteGroupItemExecute(nullptr);
        else
            aDeleteGroupExecute(nullptr);
    } else if (shift == TShiftState{ssCtrl} && (key == VK_UP || key == VK_DOWN)) {
        TButton* button =
            Part<TButton>(members ? (key == VK_UP ? "BMoveUpGroupItem" : "BMoveDownGroupItem")
                                  : (key == VK_UP ? "BMoveUpGroup" : "BMoveDownGroup"));
        if (members)
            aMoveGroupItemExecute(button);
        else
            aMoveGroupExecute(button);
    } else {
        return;
    }
    key = 0;
}

void TdxBarCustomizingForm::lbGroupsKeyDown(TObject*, Word& key, TShiftState shift)
{
    GroupListKeyDown(false, key, shift);
}

void TdxBarCustomizingForm::lbGroupItemsKeyDown(TObject*, Word& key, TShiftState shift)
{
    GroupListKeyDown(true, key, shift);
}

void TdxBarCustomizingForm::aAddGroupExecute(TObject*)
{
    TListBox* list = Part<TListBox>("lbGroups");
    TdxBarGroup* group = FManager->CreateGroup();
    // The designer names new components; without one the first free number follows the prefix.
    AnsiString name;
    if (IdxBarDesigner* designer = Designer())
        designer->GetUniqueName(AnsiString(SGroupNamePrefix), name);
    TComponent* owner = dynamic_cast<TComponent*>(group->GetOwner());
    for (Integer n = 1; name.empty() || (owner != nullptr && owner->FindComponent(name) != nullptr &&
                                         owner->FindComponent(name) != group);
         ++n)
        name = AnsiString(SGroupNamePrefix) + IntToStr(n);
    group->SetName(name);
    RefreshList(list);
    const Integer index = list->GetItems()->IndexOfObject(group);
    for (Integer i = 0; i < list->GetItems()->Count(); ++i)
        list->SetSelected(i, i == index);
    list->SetItemIndex(index);
    PushSelection(list);
    RefreshList(Part<TListBox>("lbGroupItems"));
    FManager->NotifyModified();
}

void TdxBarCustomizingForm::aDeleteGroupExecute(TObject*)
{
    TListBox* list = Part<TListBox>("lbGroups");
    if (SelectedObjects(list).empty())
        return;
    DeleteSelected(list, true, nullptr);
    RefreshList(Part<TListBox>("lbGroupItems"));
}

std::vector<TObject*> TdxBarCustomizingForm::MovedOrder(TListBox* list, TObject* sender, std::vector<TObject*>& entries) const
{
    const int direction = sender != nullptr ? int(static_cast<TComponent*>(sender)->Tag()) : 1;
    std::vector<bool> selected;
    for (Integer i = 0; i < list->GetItems()->Count(); ++i) {
        entries.push_back(list->GetItems()->Objects(i));
        selected.push_back(list->GetSelected(i));
    }
    return MoveSelectedEntries(entries, selected, direction);
}

void TdxBarCustomizingForm::aMoveGroupExecute(TObject* sender)
{
    TListBox* list = Part<TListBox>("lbGroups");
    std::vector<TObject*> entries;
    const std::vector<TObject*> order = MovedOrder(list, sender, entries);
    TdxBarComponentList& groups = FManager->Groups();
    groups.BeginUpdate();
    for (std::size_t i = 0; i < order.size(); ++i)
        groups.Move(groups.IndexOf(static_cast<TComponent*>(order[i])), Integer(i));
    groups.EndUpdate();
    const std::vector<TObject*> chosen = SelectedObjects(list);
    RefreshList(list);
    for (Integer i = 0; i < list->GetItems()->Count(); ++i)
        list->SetSelected(i, std::find(chosen.begin(), chosen.end(), list->GetItems()->Objects(i)) != chosen.end());
    SendMessage(list->GetHandle(), WM_DXBAR_UPDATEACTIONS, 0, 0);
    FManager->NotifyModified();
}

void TdxBarCustomizingForm::aAddGroupItemExecute(TObject*)
{
    TdxBarGroup* group = SelectedGroup();
    if (group == nullptr)
        return;
    std::vector<TComponent*> chosen;
    if (!ChooseGroupItems(group, chosen))
        return;
    FSelectedGroupItems.clear();
    for (TComponent* component : chosen)
        if (auto* member = dynamic_cast<TdxBarComponent*>(component)) {
            group->AddMember(member);
            FSelectedGroupItems.push_back(member);
        }
    RefreshList(Part<TListBox>("lbGroupItems"));
    FManager->NotifyModified();
}

void TdxBarCustomizingForm::aDeleteGroupItemExecute(TObject*)
{
    TdxBarGroup* group = SelectedGroup();
    TListBox* list = Part<TListBox>("lbGroupItems");
    if (group == nullptr || SelectedObjects(list).empty())
        return;
    DeleteSelected(list, false,
                   [group](TObject* object) { group->RemoveMember(static_cast<TdxBarComponent*>(object)); });
    FSelectedGroupItems = SelectedObjects(list);
    RefreshList(list);
}

void TdxBarCustomizingForm::aMoveGroupItemExecute(TObject* sender)
{
    TdxBarGroup* group = SelectedGroup();
    if (group == nullptr)
        return;
    TListBox* list = Part<TListBox>("lbGroupItems");
    std::vector<TObject*> entries;
    // Members are kept in order of addition: the group takes them again in the new order.
    const std::vector<TObject*> order = MovedOrder(list, sender, entries);
    for (TObject* member : entries)
        group->RemoveMember(static_cast<TdxBarComponent*>(member));
    for (TObject* member : order)
        group->AddMember(static_cast<TdxBarComponent*>(member));
    FSelectedGroupItems = SelectedObjects(list);
    RefreshList(list);
    FManager->NotifyModified();
}

template <> void ClassDescription<TdxBarCustomizingForm>::Describe(TClassTables& t)
{
    using F = TdxBarCustomizingForm;
    t.Method("FormClose", &F::FormClose);
    t.Method("FormShow", &F::FormShow);
    t.Method("FormHide", &F::FormHide);
    t.Method("BHelpClick", &F::BHelpClick);
    t.Method("BCloseClick", &F::BCloseClick);
    t.Method("lbBarsListClick", &F::lbBarsListClick);
    t.Method("lbBarsListDblClick", &F::lbBarsListDblClick);
    t.Method("lbBarsListDrawItem", &F::lbBarsListDrawItem);
    t.Method("lbBarsListKeyDown", &F::lbBarsListKeyDown);
    t.Method("lbBarsListMouseDown", &F::lbBarsListMouseDown);
    t.Method("aNewToolBarExecute", &F::aNewToolBarExecute);
    t.Method("aRenameToolBarExecute", &F::aRenameToolBarExecute);
    t.Method("aDeleteToolBarExecute", &F::aDeleteToolBarExecute);
    t.Method("aResetToolBarExecute", &F::aResetToolBarExecute);
    t.Method("lbCategoriesClick", &F::lbCategoriesClick);
    t.Method("lbCategoriesMouseDown", &F::lbCategoriesMouseDown);
    t.Method("lbItemsClick", &F::lbItemsClick);
    t.Method("lbItemsDrawItem", &F::lbItemsDrawItem);
    t.Method("lbItemsMouseDown", &F::lbItemsMouseDown);
    t.Method("CBLargeIconsClick", &F::CBLargeIconsClick);
    t.Method("CBHint1Click", &F::CBHint1Click);
    t.Method("CBHint2Click", &F::CBHint2Click);
    t.Method("ComboBoxMenuAnimationsClick", &F::ComboBoxMenuAnimationsClick);
    t.Method("CBMenusShowRecentItemsFirstClick", &F::CBMenusShowRecentItemsFirstClick);
    t.Method("CBShowFullMenusAfterDelayClick", &F::CBShowFullMenusAfterDelayClick);
    t.Method("BResetUsageDataClick", &F::BResetUsageDataClick);
    t.Method("lbCategoriesKeyDown", &F::lbCategoriesKeyDown);
    t.Method("lbItemsKeyDown", &F::lbItemsKeyDown);
    t.Method("lbItemsMouseUp", &F::lbItemsMouseUp);
    t.Method("LAllCommandsClick", &F::LAllCommandsClick);
    t.Method("LAllCommandsDrawItem", &F::LAllCommandsDrawItem);
    t.Method("CBShowCommandsWithShortCutClick", &F::CBShowCommandsWithShortCutClick);
    t.Method("GroupListMeasureItem", &F::GroupListMeasureItem);
    t.Method("lbGroupsClick", &F::lbGroupsClick);
    t.Method("lbGroupsDrawItem", &F::lbGroupsDrawItem);
    t.Method("lbGroupsKeyDown", &F::lbGroupsKeyDown);
    t.Method("lbGroupItemsClick", &F::lbGroupItemsClick);
    t.Method("lbGroupItemsDrawItem", &F::lbGroupItemsDrawItem);
    t.Method("lbGroupItemsKeyDown", &F::lbGroupItemsKeyDown);
    t.Method("aAddGroupExecute", &F::aAddGroupExecute);
    t.Method("aDeleteGroupExecute", &F::aDeleteGroupExecute);
    t.Method("aMoveGroupExecute", &F::aMoveGroupExecute);
    t.Method("aAddGroupItemExecute", &F::aAddGroupItemExecute);
    t.Method("aDeleteGroupItemExecute", &F::aDeleteGroupItemExecute);
    t.Method("aMoveGroupItemExecute", &F::aMoveGroupItemExecute);
}
IMPLEMENT_CLASS(TdxBarCustomizingForm)

// --- Process-wide entry points ----------------------------------------------------------------------

TdxBarCustomizingForm* GetBarCustomizingForm() { return gForm; }

void ShowCustomizingForm(TdxBarManager* manager, bool show)
{
    if (show) {
        if (gForm != nullptr || GetClass("TdxBarCustomizingForm") == nullptr)
            return;
        manager->RefreshOtherManagersBarWindows();
        gReadingFor = manager;
        TdxBarCustomizingForm* form = nullptr;
        try {
            form = CreateForm<TdxBarCustomizingForm>(nullptr);
        } catch (...) {
            gReadingFor = nullptr;
            throw;
        }
        gReadingFor = nullptr;
        gForm = form;
        form->Setup(manager);
        form->Show();
        return;
    }
    if (!gEndingFromDialog) {
        if (gForm == nullptr || gForm->GetManager() != manager)
            return;
        FreeSubMenuEditor();
        TdxBarCustomizingForm* form = gForm;
        gForm = nullptr;
        delete form;
    }
    manager->RefreshOtherManagersBarWindows();
}

void RefreshCustomizingForm()
{
    if (gForm != nullptr)
        gForm->RefreshAll();
}

void UpdateCustomizingFormHelpButton()
{
    if (gForm != nullptr)
        gForm->UpdateHelpButton();
}

void UpdateCustomizingFormOptions()
{
    if (gForm != nullptr)
        gForm->UpdateOptions();
}

void FollowWindowPosVisibility(HWND wnd, UINT windowPosFlags, int showCommand)
{
    if (windowPosFlags & SWP_SHOWWINDOW)
        ShowWindow(wnd, showCommand);
    else if (windowPosFlags & SWP_HIDEWINDOW)
        ShowWindow(wnd, SW_HIDE);
}

void FollowOwnerVisibility(UINT windowPosFlags)
{
    if (gForm != nullptr && gForm->HandleAllocated())
        FollowWindowPosVisibility(gForm->GetHandle(), windowPosFlags, SW_SHOW);
}
