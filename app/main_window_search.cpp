#include "app/main_window.h"

#include "app/main_window_lists.h"
#include "app/main_window_parts.h"
#include "app/picker_support.h"
#include "app/search_quick.h"
#include "app/search_request.h"
#include "app/settlement_picker.h"
#include "app/street_picker.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_link.h"
#include "controls/editors/combo_box_properties.h"
#include "controls/editors/custom_edit.h"
#include "controls/editors/dropdown_edit.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/ribbon/bar_edit_item.h"
#include "directory/constraints.h"
#include "directory/integer_list.h"
#include "directory/lookup_lists.h"
#include "directory/region_data.h"
#include "directory/rubric_list.h"
#include "platform/forms/screen.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "utilctl/rx_draw_grid.h"

#include <utility>

// The search panel, the quick search and the one road every search of the window takes.

namespace
{
// The names of the fields "Очистить поля" empties.
constexpr const char* kClearedSearchTexts[] = {"beSearchRubric", "beSearchName",  "beSearchLine", "beSearchPhone",
                                               "beSearchCity",   "beSearchStreet", "beSearchHouse"};

TcxBarEditItem* SearchField(TComponent* window, const char* name)
{
    return MainWindowPart<TcxBarEditItem>(window, name);
}

AnsiString SearchFieldText(TComponent* window, const char* name)
{
    return VarToStr(SearchField(window, name)->GetEditValue());
}

void SetSearchFieldText(TComponent* window, const char* name, const AnsiString& text)
{
    SearchField(window, name)->SetEditValue(Variant(text));
}

bool SearchFieldChecked(TComponent* window, const char* name)
{
    const Variant& value = SearchField(window, name)->GetEditValue();
    return !VarIsNull(value) && VarToStr(value) != "" && bool(value);
}

// The position of a drop-down list's value among its strings, -1 when it shows none of them.
Integer SearchListPosition(TComponent* window, const char* name)
{
    TcxBarEditItem* item = SearchField(window, name);
    TStrings* strings = static_cast<TcxComboBoxProperties*>(item->GetProperties())->GetItems();
    const Variant& value = item->GetEditValue();
    return VarIsNull(value) ? -1 : strings->IndexOf(VarToStr(value));
}

// The chosen name of a drop-down list whose position 0 is the empty string; "" when none is chosen.
AnsiString ChosenListName(TComponent* window, const char* name)
{
    return SearchListPosition(window, name) > 0 ? SearchFieldText(window, name) : AnsiString();
}

// The region the pickers start in: the loaded region itself when the region list names it, else
// the first region record; -2 while there is none. Every data set lists the same regions in the
// same order, so starting in the first one would show a data set of another region no settlement
// and no street until the user chose its region.
Integer PickerStartRegionCode()
{
    if (RegionList() == nullptr || RegionList()->GetCount() == 0)
        return -2;
    const Integer loaded = RegionCodeOfFolder(std::string_view(DataFolder()));
    if (loaded >= 0 && RegionList()->IndexOfCode(loaded) >= 0)
        return loaded;
    TRegionRecord region;
    RegionList()->GetRegion(0, region);
    return region.Code();
}
} // namespace

// --- The road ------------------------------------------------------------------------------------

void TfmMain::RunSearch(TConstraintList* constraints, const AnsiString& description)
{
    RunSearch(constraints, SearchKey::Typed(description));
}

void TfmMain::RunSearch(TConstraintList* constraints, const SearchKey& key)
{
    TScreenCursorScope hourglass;
    ShowSearchResult(FRoad.Run(constraints, key));
}

void TfmMain::ShowSearchResult(const SearchRunResult& result)
{
    if (result.Step == SearchRunStep::Unchanged) {
        // The same search again (a banner clicked twice) still shows its list.
        ShowFoundListPage();
        return;
    }
    SetSearchDescription(FRoad.CurrentDescription());
    if (result.HistoryChanged)
        ShowHistoryTop();
    ShowFoundListPage();
    ShowFoundList();
    Part<TdxBarItem>("lOrgCount")->SetCaption(AnsiString("Найдено: "_cpv) + std::to_string(result.FoundCount));
    Part<TcxTabSheet>("tsHistory")->SetTabVisible(true);
}

// --- The search command --------------------------------------------------------------------------

SearchFieldValues TfmMain::ReadSearchFields() const
{
    auto* self = const_cast<TfmMain*>(this);
    SearchFieldValues fields;
    fields.Name = SearchFieldText(self, "beSearchName");
    fields.Rubric = SearchFieldText(self, "beSearchRubric");
    fields.City = SearchFieldText(self, "beSearchCity");
    fields.Street = SearchFieldText(self, "beSearchStreet");
    fields.House = SearchFieldText(self, "beSearchHouse");
    fields.District = ChosenListName(self, "bcSearchDistrict");
    fields.MetroStation = ChosenListName(self, "bcSearchMetroSt");
    fields.Phone = SearchFieldText(self, "beSearchPhone");
    fields.Keywords = SearchFieldText(self, "beSearchLine");
    fields.InfoPage = SearchFieldChecked(self, "beSearchInfoPage");
    fields.Area = Part<TdxBarButton>("bbSearchUseRegion")->GetDown() ? MapSearchArea(RegionMap()) : SearchArea();
    return fields;
}

void TfmMain::bbSearchDoClick(TObject* sender)
{
    auto* line = Part<TcxBarEditItem>("bcSearchSimpleLine");
    // However the search ends, the found list fills its page and the cursor comes back.
    TScreenCursorScope hourglass;
    struct StretchOnExit
    {
        TfmMain* Window;
        ~StretchOnExit() { Window->StretchFoundListNameColumn(); }
    } stretch{this};
    if (sender != line)
        line->SetEditValue(Variant(AnsiString(kQuickSearchPlaceholder)));
    if (OrgList() == nullptr || RubricList() == nullptr || PickerSettlementCodes == nullptr)
        return;

    TConstraintList constraints;
    const AnsiString description = BuildFieldSearch(ReadSearchFields(), *PickerSettlementCodes, *RubricList(),
                                                    InfoPageCodes(), constraints);
    RunSearch(&constraints, description);
    Part<TcxPageControl>("pcResults")->SetActivePage(Part<TcxTabSheet>("tsList"));
    // "Найти" pressed with the mouse or from the keyboard hands the keys back as a field's Return
    // does: where nothing had them before, the list just filled takes them.
    PostMessage(GetHandle(), kKeysAfterSearchMessage, 0, 0);
}

void TfmMain::bbSimpleSearchDoClick(TObject* sender)
{
    auto* line = Part<TcxBarEditItem>("bcSearchSimpleLine");
    const Variant value = line->GetEditValue();
    const AnsiString text = VarIsNull(value) ? AnsiString() : VarToStr(value);
    if (!HasQuickSearchText(text))
        return;
    Part<TdxBarItem>("bbSearchClear")->Click();
    line->SetEditValue(Variant(text));

    SearchFieldValues placed;
    PlaceQuickSearchText(SearchListPosition(this, "bcSearchSimpleType"), text, placed);
    const std::pair<const char*, const AnsiString*> targets[] = {
        {"beSearchName", &placed.Name},     {"beSearchLine", &placed.Keywords}, {"beSearchRubric", &placed.Rubric},
        {"beSearchStreet", &placed.Street}, {"beSearchHouse", &placed.House},   {"beSearchPhone", &placed.Phone}};
    for (const auto& [name, placedText] : targets)
        if (!placedText->empty())
            SetSearchFieldText(this, name, *placedText);
    bbSearchDoClick(sender);
}

void TfmMain::bbSearchClearClick(TObject*)
{
    SetSearchFieldText(this, "bcSearchSimpleLine", AnsiString(kQuickSearchPlaceholder));
    for (const char* name : kClearedSearchTexts)
        SetSearchFieldText(this, name, AnsiString());
    for (const char* name : {"bcSearchDistrict", "bcSearchMetroSt"})
        SearchField(this, name)->SetEditValue(Null());
    for (const char* name : {"beSearchEMail", "beSearchInfoPage"})
        SearchField(this, name)->SetEditValue(Variant(false));
    if (RubricList() != nullptr)
        RubricList()->CheckAll();
    Part<TRxDrawGrid>("dgRubrics")->Invalidate();
}

// --- Fields and keys -----------------------------------------------------------------------------

void TfmMain::beSearchFieldCurChange(TObject* sender)
{
    if (auto* item = dynamic_cast<TcxBarEditItem*>(sender))
        item->SetEditValue(item->GetCurEditValue());
}

void TfmMain::beSearchFieldKeyDown(TObject* sender, Word& key, TShiftState)
{
    if (key == VK_DELETE && sender == Part<TcxBarEditItem>("bcSearchDistrict")) {
        SetEditItemValue(Part<TcxBarEditItem>("bcSearchDistrict"), Null());
    } else if (key == VK_RETURN) {
        if (auto* item = dynamic_cast<TcxBarEditItem*>(sender))
            item->SetEditValue(item->GetCurEditValue());
        bbSearchDoClick(sender);
    }
}

void TfmMain::beSimpleSearchFieldKeyDown(TObject* sender, Word& key, TShiftState)
{
    if (key != VK_RETURN)
        return;
    if (auto* item = dynamic_cast<TcxBarEditItem*>(sender))
        item->SetEditValue(item->GetCurEditValue());
    bbSimpleSearchDoClick(sender);
}

void TfmMain::bcSearchSimpleLineEnter(TObject*)
{
    auto* line = Part<TcxBarEditItem>("bcSearchSimpleLine");
    if (VarToStr(line->GetCurEditValue()) != AnsiString(kQuickSearchPlaceholder))
        return;
    SetEditItemValue(line, Variant(AnsiString()));
}

void TfmMain::bcSearchSimpleLineExit(TObject*)
{
    auto* line = Part<TcxBarEditItem>("bcSearchSimpleLine");
    if (VarToStr(line->GetEditValue()).empty())
        line->SetEditValue(Variant(AnsiString(kQuickSearchPlaceholder)));
}

void TfmMain::beSearchRubricKeyDown(TObject*, Word& key, TShiftState)
{
    if (key != VK_DOWN || Part<TcxPageControl>("pcCondition")->GetActivePage() != Part<TcxTabSheet>("tsRubricator"))
        return;
    auto* rubrics = Part<TRxDrawGrid>("dgRubrics");
    if (!rubrics->CanFocus())
        return;
    rubrics->SetFocus();
    // The key has done its work: passed on, it would reach the field's bar, which hands the focus
    // it no longer has back to the form.
    key = 0;
}

// A pick from the district, the metro or the quick search type list, by a click or by Return, stores
// the value and ends the field's editing; so does a picker's dialog opened from the city or the street field, which takes
// the focus from the field's editor. The keys then went back to the form's active control or to
// no control at all: the Return that should search next opened the found list's card, or did
// nothing. Once the list or the dialog has closed the field is entered again from the keyboard, so
// that it keeps the keys: Return searches (not in "Метро", which has no key handler), Delete
// clears a district, Alt+Down opens a list again and Tab moves on.

namespace
{
// The drop-down lists come first.
constexpr const char* kReenteredSearchFields[] = {"bcSearchDistrict", "bcSearchMetroSt", "bcSearchSimpleType",
                                                  "beSearchCity", "beSearchStreet", "beSearchName"};
constexpr WPARAM kSearchListCount = 3;
constexpr WPARAM kCityField = 3;
constexpr WPARAM kStreetField = 4;
// Not reentered but entered first: the name field leads the rubricator's bar shown after a load.
constexpr WPARAM kNameField = 5;
} // namespace

void TfmMain::WireSearchLists()
{
    OnActivate = TNotifyEvent([this](TObject*) {
        if (FSearchFieldKeysPending)
            ReenterSearchFieldLater(kNameField);
    });
    Part<TRxDrawGrid>("dgOrgList")->OnContextPopup =
        TContextPopupEvent([this](TObject* sender, TPoint mousePos, bool& handled) {
            dgOrgListContextPopup(sender, mousePos, handled);
        });
    for (WPARAM index = 0; index < kSearchListCount; ++index) {
        auto* properties = dynamic_cast<TcxCustomDropDownEditProperties*>(
            Part<TcxBarEditItem>(kReenteredSearchFields[index])->GetProperties());
        if (properties == nullptr)
            continue;
        properties->OnCloseUp = TNotifyEvent([this, index](TObject* sender) {
            auto* edit = dynamic_cast<TcxCustomDropDownEdit*>(sender);
            if (edit != nullptr && edit->GetCloseReason() == crEnter)
                ReenterSearchFieldLater(index);
        });
    }
}

void TfmMain::KeysToSearchFieldWhenActive()
{
    // At start-up or after a region switch no control had the keys until one was clicked or Tab
    // pressed. The window may not be active yet (the window manager activates it later, or the
    // region dialog is still closing), so the field is entered on the activation that follows.
    FSearchFieldKeysPending = true;
    FFocusAtLoad = GetFocus();
    ReenterSearchFieldLater(kNameField);
}

void TfmMain::ReenterSearchFieldLater(WPARAM field)
{
    if (HandleAllocated())
        PostMessage(GetHandle(), kReenterSearchFieldMessage, field, 0);
}

void TfmMain::WMReenterSearchField(TMessage& message)
{
    if (message.WParam >= std::size(kReenteredSearchFields) || !Active())
        return;
    if (message.WParam == kNameField) {
        if (!std::exchange(FSearchFieldKeysPending, false))
            return;
        // A control the user has reached since the load keeps the keys; the one that had them
        // before (the list the region dialog was opened from) gives them up with the old region.
        if (HWND focus = GetFocus(); focus != nullptr && focus != GetHandle() && focus != FFocusAtLoad)
            return;
    }
    auto* item = Part<TcxBarEditItem>(kReenteredSearchFields[message.WParam]);
    for (Integer i = 0; i < item->GetLinkCount(); ++i) {
        TdxBarItemLink* link = item->GetLink(i);
        auto* control = link != nullptr ? dynamic_cast<TdxBarWinControl*>(link->GetControl()) : nullptr;
        TCustomdxBarControl* bar = control != nullptr ? link->GetBarControl() : nullptr;
        if (bar == nullptr || !bar->HandleAllocated() || !IsWindowVisible(bar->GetHandle()))
            continue;
        // As a click on the field would: the bar takes the keyboard (so that Tab walks on from the
        // field) and the field edits.
        if (!control->GetFocused()) {
            bar->ActivateForKeyboard(control);
            control->MouseDownClick(false, {});
        }
        return;
    }
    // With the ribbon minimised the field is not shown: the rubricator's list takes the keys.
    if (auto* rubrics = Part<TRxDrawGrid>("dgRubrics"); message.WParam == kNameField && rubrics->CanFocus())
        rubrics->SetFocus();
}

void TfmMain::WMKeysAfterSearch(TMessage&)
{
    // A field's editing hands the keys back to what had them before it; when that was no control
    // (the field had them from the start-up, or from a click while nothing else had them), the
    // keys went nowhere and arrows and letters did nothing. The list just filled takes them then.
    if (!Active() || (GetFocus() != nullptr && GetFocus() != GetHandle()))
        return;
    if (auto* list = Part<TRxDrawGrid>("dgOrgList"); list->CanFocus())
        list->SetFocus();
}

// --- The pickers ---------------------------------------------------------------------------------

namespace
{
// Empties a button editor's field and the text being edited in it.
void ClearPickedField(TcxBarEditItem* item, TObject* editor)
{
    if (auto* edit = dynamic_cast<TcxCustomEdit*>(editor))
        edit->SetEditValue(Variant(AnsiString()));
    item->SetEditValue(Variant(AnsiString()));
}

constexpr Integer kPickerButton = 0;
} // namespace

void TfmMain::beSearchCityPropertiesButtonClick(TObject* sender, Integer buttonIndex)
{
    auto* city = Part<TcxBarEditItem>("beSearchCity");
    if (buttonIndex != kPickerButton) {
        ClearPickedField(city, sender);
        return;
    }
    Integer region = PickerStartRegionCode();
    Integer settlement = -2;
    AnsiString name;
    const bool picked = SelectSettlement(region, settlement, FColorSchemeName, name);
    ReenterSearchFieldLater(kCityField);
    if (!picked || PickerSettlementCodes == nullptr)
        return;
    PickerSettlementCodes->Clear();
    if (settlement != -2)
        PickerSettlementCodes->Add(settlement);
    if (auto* edit = dynamic_cast<TcxCustomEdit*>(sender))
        edit->SetEditValue(Variant(name));
    city->SetEditValue(Variant(name));
}

void TfmMain::beSearchStreetPropertiesButtonClick(TObject* sender, Integer buttonIndex)
{
    auto* street = Part<TcxBarEditItem>("beSearchStreet");
    if (buttonIndex != kPickerButton) {
        ClearPickedField(street, sender);
        return;
    }
    if (PickerSettlementCodes == nullptr)
        return;
    Integer region = PickerStartRegionCode();
    Integer settlement = PickerSettlementCodes->GetCount() > 0 ? PickerSettlementCodes->First() : -2;
    Integer streetCode = -2;
    AnsiString streetName = VarToStr(street->GetCurEditValue());
    const bool picked = SelectStreet(region, settlement, FColorSchemeName, streetName, streetCode);
    ReenterSearchFieldLater(kStreetField);
    if (!picked)
        return;
    PickerSettlementCodes->Clear();
    PickerSettlementCodes->Add(settlement);
    AnsiString cityName;
    if (SettlementList() != nullptr) {
        TSettlementRecord record;
        SettlementList()->FindByCode(settlement, record);
        cityName = AnsiString(record.Name());
    }
    Part<TcxBarEditItem>("beSearchCity")->SetEditValue(Variant(cityName));
    if (auto* edit = dynamic_cast<TcxCustomEdit*>(sender))
        edit->SetEditValue(Variant(streetName));
    street->SetEditValue(Variant(streetName));
}
