/*
 * Keeps the process-wide tables that the editors share and the small routines around them: the
 * registry of editor kinds, the map from properties classes to filter helpers, and the list of
 * in-place caches. Each table is built on first need; the map and the cache list are freed when
 * their last entry goes, the registry by an explicit call. For a filter field, a helper class is
 * found through the controller and passed to GetFilterEdit, which has the helper prepare an
 * editor.
 */
#include "controls/editors/edit_kinds.h"

#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/inplace_edit_cache.h"
#include "controls/editors/value_types.h"
#include "controls/editors/variant_routines.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/region.h"
#include "platform/rtl/cp1251.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <vector>

namespace {

TcxRegisteredClasses* gEditorKindRegistry = nullptr;           // owned; made on first use
TcxFilterEditsController* gFilterEditsController = nullptr;    // owned; frees itself when emptied
std::vector<IcxInplaceEditPropertiesCache*>* gInplaceCaches = nullptr; // owned while a cache lives

// Filter operators 1..last.
TcxFilterOperators FilterOperatorsUpTo(int last)
{
    TcxFilterOperators operators;
    for (int number = 1; number <= last; ++number)
        operators.Include(TcxFilterOperatorNumber(number));
    return operators;
}

AnsiString DisplayTextAsAnsi(TcxCustomEditProperties* properties, const Variant& value)
{
    // The properties give UTF-16 text while the filter's strings are in code page 1251, so
    // characters outside that page cannot survive.
    return Utf16ToCp1251(properties->GetDisplayText(value, /*fullText=*/false, /*isInplace=*/true));
}

} // namespace

// --- Editor kinds -------------------------------------------------------------------------------

TcxRegisteredClasses& GetEditorKindRegistry()
{
    if (gEditorKindRegistry == nullptr) {
        gEditorKindRegistry = new TcxRegisteredClasses(/*registerClasses=*/false);
        // Set while the list is still empty, so that each later registration falls into place.
        gEditorKindRegistry->SetSorted(true);
    }
    return *gEditorKindRegistry;
}

void FreeEditorKindRegistry()
{
    // The pointer is cleared before the delete, so a later GetEditorKindRegistry builds a new,
    // empty registry. Deleting nullptr does nothing, so a call without a registry, or a second
    // call, is harmless.
    delete std::exchange(gEditorKindRegistry, nullptr);
}

// --- Filter helpers -----------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomFilterEditHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomFilterEditHelper)

void TcxCustomFilterEditHelper::ClearPropertiesEvents(TcxCustomEditProperties* properties) const
{
    if (properties == nullptr)
        return;
    // Left in place, handlers written for the source editor would run while a filter value is
    // being typed.
    properties->OnButtonClick = nullptr;
    properties->OnChange = nullptr;
    properties->OnEditValueChanged = nullptr;
    properties->OnValidate = nullptr;
}

void TcxCustomFilterEditHelper::InitializeFilterEdit(TcxCustomEdit* edit,
                                                     TcxCustomEditProperties* sourceProperties) const
{
    // Works on the editor's own active properties; the source object serves only as the model.
    InitializeProperties(edit->GetActiveProperties(), sourceProperties, KeepsEditButtons());
}

bool TcxCustomFilterEditHelper::KeepsDefaultValuesProvider(TcxCustomEditProperties*) const
{
    return true;
}

void TcxCustomFilterEditHelper::GetFilterValue(TcxCustomEdit* edit, TcxCustomEditProperties* properties,
                                               AnsiString& displayText, Variant& value) const
{
    // The text is made from the value just read, so the two agree.
    value = edit->GetEditValue();
    displayText = DisplayTextAsAnsi(properties, value);
}

TcxFilterOperators TcxCustomFilterEditHelper::GetSupportedFilterOperators(TcxCustomEditProperties*,
                                                                         const TcxValueType* valueType,
                                                                         bool extendedSet) const
{
    // For a type that is not a string, the short set comes out as 1 to 6, 9 and 10; a string type
    // gets 1 to 10.
    TcxFilterOperators operators = FilterOperatorsUpTo(extendedSet ? 14 : 10);
    // The two pattern operators apply to text only.
    if (valueType == nullptr || !valueType->IsString())
        operators -= TcxFilterOperators{TcxFilterOperatorNumber(7), TcxFilterOperatorNumber(8)};
    return operators;
}

void TcxCustomFilterEditHelper::InitializeProperties(TcxCustomEditProperties* properties,
                                                     TcxCustomEditProperties* sourceProperties,
                                                     bool keepButtons) const
{
    // Assign has to come first: it brings over the source's settings, and the lines after it
    // override those that do not suit a filter field, which must be editable even when the source
    // is read-only.
    properties->Assign(sourceProperties);
    properties->GetAlignment()->SetHorz(taLeftJustify);
    properties->GetAlignment()->SetVert(taTopJustify);
    properties->SetBeepOnError(false);
    if (!keepButtons)
        properties->GetButtons()->Clear();
    properties->SetReadOnly(false);
    properties->SetValidateOnEnter(true);
    // The hook is asked about the source, not the copy. The base class answers true, so the
    // provider is dropped only where a helper overrides it.
    if (!KeepsDefaultValuesProvider(sourceProperties))
        properties->SetDefaultValuesProvider(nullptr);
    ClearPropertiesEvents(properties);
}

AnsiString TcxCustomFilterEditHelper::GetFilterDisplayText(TcxCustomEditProperties* properties,
                                                           const Variant& value) const
{
    return DisplayTextAsAnsi(properties, value);
}

// The parent serves as the key. If B and C both derive from A, a helper registered for B is filed
// under A, and FindHelper(C) starts at A and finds it too. A class without a parent gives nullptr.
TClass TcxFilterEditsController::GetKeyClass(TClass propertiesClass)
{
    return propertiesClass != nullptr ? propertiesClass->Parent : nullptr;
}

void TcxFilterEditsController::AddPair(TClass propertiesClass, TClass helperClass)
{
    TcxRegisteredClassList::AddPair(GetKeyClass(propertiesClass), helperClass);
}

void TcxFilterEditsController::RemovePair(TClass propertiesClass, TClass helperClass)
{
    TcxRegisteredClassList::RemovePair(GetKeyClass(propertiesClass), helperClass);
    // Removing the last pair deletes this object, so a reference got earlier from
    // GetFilterEditsController is dead and has to be fetched anew. The comparison leaves an
    // instance created elsewhere alone.
    if (GetCount() == 0 && gFilterEditsController == this)
        delete std::exchange(gFilterEditsController, nullptr); // nothing of this object is used after
}

TClass TcxFilterEditsController::FindHelper(TClass propertiesClass)
{
    return FindRegisteredClass(GetKeyClass(propertiesClass));
}

TcxFilterEditsController& GetFilterEditsController()
{
    if (gFilterEditsController == nullptr)
        gFilterEditsController = new TcxFilterEditsController;
    return *gFilterEditsController;
}

// The helper class must derive from TcxCustomFilterEditHelper, as the cast is unchecked. The
// helper instance lives for this call only, while the editor outlives it.
TcxCustomEdit* GetFilterEdit(TClass helperClass, TcxCustomEditProperties* sourceProperties,
                             TcxInplaceEditList* editList)
{
    std::unique_ptr<TObject> instance(CreateObject(helperClass));
    const auto* helper = static_cast<const TcxCustomFilterEditHelper*>(instance.get());
    const TClass editClass = helper->GetFilterEditClass();
    // Without a list a new in-place editor is created on each call; a list is asked by the
    // properties class that belongs to the editor class.
    TcxCustomEdit* edit = editList == nullptr
                              ? TcxCustomEdit::CreateInplace(editClass, nullptr, false)
                              : editList->GetEdit(TcxCustomEdit::GetPropertiesClassOf(editClass));
    helper->InitializeFilterEdit(edit, sourceProperties);
    return edit;
}

// --- Unit routines ------------------------------------------------------------------------------

TShiftStateItem ButtonToShiftState(TMouseButton button)
{
    // Indexed by the button's numeric value, so the entries have to keep the order of TMouseButton
    // and the argument must be 0 to 2.
    constexpr TShiftStateItem kShiftOfButton[] = {ssLeft, ssRight, ssMiddle};
    return kShiftOfButton[button];
}

TShiftState MouseButtonCodeToShiftFlag(Integer code)
{
    switch (code) {
    case 1:
        return {ssLeft};
    case 2:
        return {ssRight};
    case 3:
        return {ssMiddle};
    default:
        return {};
    }
}

void EnlargeSize(TSize& size, const TSize& other)
{
    // Width and height are taken apart: 10 by 40 enlarged by 30 by 20 becomes 30 by 40.
    size.cx = std::max(size.cx, other.cx);
    size.cy = std::max(size.cy, other.cy);
}

TComponent* GetOwnerComponent(TPersistent* persistent)
{
    // The search begins with the object itself, so a component is its own answer.
    for (TPersistent* object = persistent; object != nullptr; object = GetPersistentOwner(object))
        if (auto* component = dynamic_cast<TComponent*>(object))
            return component;
    return nullptr;
}

bool IsBlankChar(char ch)
{
    // The zero character counts as blank along with tab, line feed, form feed, carriage return and
    // space; vertical tab (11) does not.
    switch (static_cast<unsigned char>(ch)) {
    case 0:
    case 9:
    case 10:
    case 12:
    case 13:
    case 32:
        return true;
    default:
        return false;
    }
}

bool IsRegionEmpty(TcxRegion* region)
{
    return region->IsEmpty();
}

void UniteRegion(TcxRegion* region, TcxRegion* other)
{
    region->Combine(*other, roAdd);
}

void SendKeyDownToEdit(TWinControl* edit, Word key)
{
    // Sent rather than posted, so the editor has handled the key by the time this returns.
    SendMessage(edit->GetHandle(), WM_KEYDOWN, key, 0);
}

void SendCharToEdit(TWinControl* edit, char ch)
{
    // A signed char above 127 would be sign-extended, and code 224 would arrive as a huge number;
    // the cast keeps it at 224.
    SendMessage(edit->GetHandle(), WM_CHAR, WPARAM(static_cast<unsigned char>(ch)), 0);
}

void DrawRaisedFrame(TcxCanvas* canvas, TRect& rect, TColor color1, TColor color2)
{
    canvas->DrawTwoColorFrame(rect, color1, color2);
    // A frame around (0, 0, 100, 20) leaves (1, 1, 99, 19), so a second call draws the next frame
    // just inside the first.
    InflateRect(rect, -1, -1);
}

void DrawSolidFrame(TcxCanvas* canvas, TRect& rect, TColor color)
{
    canvas->FrameRect(rect, color);
    InflateRect(rect, -1, -1);
}

// --- In-place editor caches ---------------------------------------------------------------------

void AddInplaceEditPropertiesCache(IcxInplaceEditPropertiesCache* cache)
{
    if (gInplaceCaches == nullptr)
        gInplaceCaches = new std::vector<IcxInplaceEditPropertiesCache*>;
    // The list holds bare pointers and owns no cache, so a cache has to leave it before it is
    // destroyed.
    gInplaceCaches->push_back(cache);
}

void RemoveInplaceEditPropertiesCache(IcxInplaceEditPropertiesCache* cache)
{
    if (gInplaceCaches == nullptr)
        return;
    // A cache that is not listed changes nothing. Once the list is empty it is freed, and the next
    // registration makes a new one.
    std::erase(*gInplaceCaches, cache);
    if (gInplaceCaches->empty())
        delete std::exchange(gInplaceCaches, nullptr);
}

void RemovePropertiesFromInplaceEditLists(TcxCustomEditProperties* properties)
{
    if (gInplaceCaches == nullptr)
        return;
    // The loop walks the live list, so ReleaseProperties must not create or destroy a cache.
    for (IcxInplaceEditPropertiesCache* cache : *gInplaceCaches)
        cache->ReleaseProperties(properties);
}
