#include "controls/bars/bar_customize_dialog.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_customize_list_painters.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_name_dialogs.h"
#include "controls/bars/bar_sub_menu_editor.h"
#include "controls/bars/bars_strings.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/forms/screen.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_label.h"
#include "platform/forms/std_page_control.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/format.h"
#include "platform/user/sounds.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <memory>

namespace
{
// The dialog's own texts.
constexpr std::string_view SCustomize = "Customize";
constexpr std::string_view SClose = "Close";
constexpr std::string_view SToolbarsTab = " Toolbars ";
constexpr std::string_view SCommandsTab = " Commands ";
constexpr std::string_view SOptionsTab = " Options ";
constexpr std::string_view SToolbarsLabel = "Toolb&ars:";
constexpr std::string_view SNewToolbar = "&New...";
constexpr std::string_view SRenameToolbar = "R&ename...";
constexpr std::string_view SDeleteToolbar = "&Delete";
constexpr std::string_view SResetToolbar = "&Reset...";
constexpr std::string_view SCategoriesLabel = "Cate&gories:";
constexpr std::string_view SCommandsLabel = "Comman&ds:";
constexpr std::string_view SDescription = "Description  ";
constexpr std::string_view SLargeIcons = "&Large icons";
constexpr std::string_view SShowHint = "Show Tool&Tips on toolbars";
constexpr std::string_view SShowShortCut = "Show s&hortcut keys in ToolTips";
constexpr std::string_view SMenuAnimations = "&Menu animations:";
constexpr std::string_view SPersonalized = "Personalized Menus and Toolbars  ";
constexpr std::string_view SRecentFirst = "Me&nus show recently used commands first";
constexpr std::string_view SFullMenusAfterDelay = "Show f&ull menus after a short delay";
constexpr std::string_view SResetUsageData = "&Reset my usage data";
constexpr std::string_view SOther = "Other  ";
constexpr std::string_view SDeleteToolbarQuestion = "Are you sure you want to delete the '%s' toolbar?";
constexpr std::string_view SDeleteToolbarsQuestion = "Are you sure you want to delete selected toolbars?";
constexpr std::string_view kAnimations[] = {"(None)", "Random", "Unfold", "Slide", "Fade"};

TdxBarCustomizingForm* gForm = nullptr;
bool gEndingFromDialog = false;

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

template <typename T> T* TdxBarCustomizingForm::Part(const char* name) const
{
    auto* found = dynamic_cast<T*>(FindComponent(name));
    Verify(found != nullptr);
    return found;
}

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
    Part<TListBox>("lbBarsList")->SetItemHeight(Part<TListBox>("lbBarsList")->GetCanvas()->TextHeight("Zg") + 2);
    // The dialog follows the manager's bars and commands as they change.
    FSavedBarsHandler = manager->GetBars()->OnChange;
    manager->GetBars()->OnChange = TcxComponentCollectionChangeEvent(this, &TdxBarCustomizingForm::BarsChanged);
    FSavedItemsHandler = manager->Items().OnComponentListChanged;
    manager->Items().OnComponentListChanged =
        TdxComponentListChangedEvent(this, &TdxBarCustomizingForm::ItemsChanged);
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
    // The category and command editing buttons belong to design mode only.
    if (!FManager->IsDesigning()) {
        delete Part<TControl>("CategoriesPopupButtonPlace");
        delete Part<TControl>("CommandsPopupButtonPlace");
    }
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
    TForm::WndProc(message);
    // The application's form keeps an active caption while the dialog is active.
    if (message.Msg == WM_ACTIVATE && FManager != nullptr && !ComponentState().Contains(csDestroying)) {
        TCustomForm* form = ManagerForm(FManager);
        if (form != nullptr && form->HandleAllocated() && HWND(message.LParam) != form->GetHandle())
            SendMessage(form->GetHandle(), WM_NCACTIVATE, message.WParam != WA_INACTIVE, 0);
    }
}

TCustomForm* TdxBarCustomizingForm::ManagerForm(TdxBarManager* manager) const
{
    TWinControl* owner = manager->GetOwnerControl();
    if (owner == nullptr)
        return nullptr;
    if (auto* form = dynamic_cast<TCustomForm*>(owner))
        return form;
    return GetParentForm(owner);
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
    }
}

void TdxBarCustomizingForm::FormHide(TObject*)
{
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
    Part<TButton>("BHelp")->SetVisible(FManager->FShowHelpButton);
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
    UpdateOptions();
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
        for (Integer i = 0; i < categories->Count(); ++i)
            if (FManager->IsDesigning() || FManager->GetCategoryVisible(i))
                rows->Add(categories->Strings(i));
        rows->EndUpdate();
        list->SetItemIndex(previous >= 0 && previous < rows->Count() ? previous : (rows->Count() > 0 ? 0 : -1));
    } else if (name == "lbItems") {
        rows->BeginUpdate();
        rows->Clear();
        const Integer category = CategoryOfEntry(Part<TListBox>("lbCategories")->GetItemIndex());
        std::vector<TdxBarItem*> items;
        if (category >= 0)
            FManager->GetVisibleItemsByCategory(category, items);
        for (TdxBarItem* item : items)
            rows->AddObject(item->GetCaption(), item);
        rows->EndUpdate();
    }
}

void TdxBarCustomizingForm::TakeSelection(TListBox* list)
{
    if (FController == nullptr || list->Name() == "lbCategories")
        return;
    TStrings* rows = list->GetItems();
    Integer first = -1;
    if (list->GetMultiSelect()) {
        for (Integer i = 0; i < rows->Count(); ++i) {
            const bool selected = FController->IsComponentSelected(rows->Objects(i));
            list->SetSelected(i, selected);
            if (selected && first < 0)
                first = i;
        }
    } else {
        for (Integer i = 0; i < rows->Count(); ++i)
            if (FController->IsComponentSelected(rows->Objects(i)))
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
        auto* item = list->GetItemIndex() >= 0
                         ? static_cast<TdxBarItem*>(list->GetItems()->Objects(list->GetItemIndex()))
                         : nullptr;
        Part<TLabel>("DescriptionLabel")->SetCaption(item != nullptr ? item->GetDescription() : AnsiString());
    }
}

void TdxBarCustomizingForm::PushSelection(TListBox* list)
{
    if (FController == nullptr)
        return;
    FPushingList = list;
    std::vector<TObject*> chosen;
    for (Integer i = 0; i < list->GetItems()->Count(); ++i)
        if (list->GetMultiSelect() ? list->GetSelected(i) : i == list->GetItemIndex())
            chosen.push_back(list->GetItems()->Objects(i));
    if (chosen.empty()) {
        // Nothing chosen: the manager itself is selected, which drops the selected commands.
        FController->SelectComponent(nullptr, 2);
    } else {
        FController->SetSelection(chosen);
    }
    FPushingList = nullptr;
    SendMessage(list->GetHandle(), WM_DXBAR_UPDATEACTIONS, 0, 0);
}

void TdxBarCustomizingForm::SelectionChanged(TObject*)
{
    if (ComponentState().Contains(csDestroying))
        return;
    for (const char* name : {"lbBarsList", "lbItems"})
        if (TListBox* list = Part<TListBox>(name); list->HandleAllocated())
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

void TdxBarCustomizingForm::ItemsChanged(TObject* sender, TComponent* component, TdxComponentListChangeKind kind)
{
    if (FSavedItemsHandler)
        FSavedItemsHandler(sender, component, kind);
    if ((kind == clckDeleted || kind == clckExtracted) && FController != nullptr)
        FController->Forget(component);
    RefreshList(Part<TListBox>("lbItems"), kind == clckChanged ? component : nullptr);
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
    AnsiString caption = bar->GetCaption();
    if (EditBarOrCategoryName(caption, false, 1, bar, FManager)) {
        bar->SetCaption(caption);
        RefreshList(Part<TListBox>("lbBarsList"));
    }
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
    TListBox* list = Part<TListBox>("lbBarsList");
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
    std::vector<TdxBar*> doomed;
    for (Integer i = rows - 1; i >= 0; --i)
        if (isSelected(i))
            doomed.push_back(BarAt(i));
    for (TdxBar* bar : doomed) {
        if (FController != nullptr)
            FController->Forget(bar);
        delete bar;
    }
    RefreshList(list);
    const Integer index = list->GetItems()->IndexOfObject(next);
    list->SetItemIndex(index);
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
    if (button != mbRight)
        return;
    TListBox* list = Part<TListBox>("lbCategories");
    const Integer index = list->ItemAtPos({x, y}, true);
    if (index >= 0 && index != list->GetItemIndex()) {
        list->SetItemIndex(index);
        RefreshList(Part<TListBox>("lbItems"));
    }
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
    if (button == mbRight)
        list->SetFocus();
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
}
IMPLEMENT_CLASS(TdxBarCustomizingForm)

// --- Process-wide entry points ----------------------------------------------------------------------

TdxBarCustomizingForm* GetBarCustomizingForm() { return gForm; }

void ShowCustomizingForm(TdxBarManager* manager, bool show)
{
    if (show) {
        if (gForm != nullptr || GetClass("TdxBarCustomizingForm") == nullptr)
            return;
        auto* form = CreateForm<TdxBarCustomizingForm>(nullptr);
        gForm = form;
        form->Setup(manager);
        form->Show();
        return;
    }
    if (gEndingFromDialog || gForm == nullptr || gForm->GetManager() != manager)
        return;
    FreeSubMenuEditor();
    TdxBarCustomizingForm* form = gForm;
    gForm = nullptr;
    delete form;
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

void FollowOwnerVisibility(UINT windowPosFlags)
{
    if (gForm == nullptr || !gForm->HandleAllocated())
        return;
    if (windowPosFlags & SWP_SHOWWINDOW)
        ShowWindow(gForm->GetHandle(), SW_SHOW);
    else if (windowPosFlags & SWP_HIDEWINDOW)
        ShowWindow(gForm->GetHandle(), SW_HIDE);
}
