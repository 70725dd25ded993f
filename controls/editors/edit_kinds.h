#pragma once

#include "controls/foundation/registered_classes.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/forms/control_types.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/variant.h"

#include <memory>

class TcxCanvas;
class TcxCustomEdit;
class TcxCustomEditProperties;
class TcxRegion;
class TcxValueType;
class TWinControl;

// --- Editor kinds -------------------------------------------------------------------------------

// The registry of editor kinds: properties classes with "Name|description" texts, sorted by
// description. Made on first use; FreeEditorKindRegistry frees it at shut-down.
TcxRegisteredClasses& GetEditorKindRegistry();
void FreeEditorKindRegistry();

// --- Filter editors -----------------------------------------------------------------------------

// Filter operators by number; 0 is never offered.
enum TcxFilterOperatorNumber : Byte
{
};
using TcxFilterOperators = TSet<TcxFilterOperatorNumber>;

// Turns an editor into an input field for a filter value. Used through its class only: each
// editor kind has a helper class, whose one stateless instance answers.
class TcxCustomFilterEditHelper : public TObject
{
    DECLARE_CLASS(TcxCustomFilterEditHelper, TObject)

public:
    virtual void ClearPropertiesEvents(TcxCustomEditProperties* properties) const;
    virtual void InitializeFilterEdit(TcxCustomEdit* edit, TcxCustomEditProperties* sourceProperties) const;
    virtual bool KeepsDefaultValuesProvider(TcxCustomEditProperties* sourceProperties) const;
    virtual bool KeepsEditButtons() const { return false; }
    // The editor control class of the kind; none here.
    virtual TClass GetFilterEditClass() const { return nullptr; }
    virtual void GetFilterValue(TcxCustomEdit* edit, TcxCustomEditProperties* properties, AnsiString& displayText,
                                Variant& value) const;
    virtual TcxFilterOperators GetSupportedFilterOperators(TcxCustomEditProperties* properties,
                                                           const TcxValueType* valueType,
                                                           bool extendedSet) const;
    virtual void InitializeProperties(TcxCustomEditProperties* properties, TcxCustomEditProperties* sourceProperties,
                                      bool keepButtons) const;
    virtual AnsiString GetFilterDisplayText(TcxCustomEditProperties* properties, const Variant& value) const;
    virtual void SetFilterValue(TcxCustomEdit*, TcxCustomEditProperties*, const Variant&) const {}
    virtual bool UseDisplayValue() const { return false; }
};

// Maps a properties class to its filter helper. A pair is kept under the parent class of the
// properties class given, so a helper registered for a kind's class serves its siblings too.
class TcxFilterEditsController : public TcxRegisteredClassList
{
public:
    void AddPair(TClass propertiesClass, TClass helperClass) override;
    void RemovePair(TClass propertiesClass, TClass helperClass) override;
    // The helper of the nearest registered ancestor of the class's parent; nullptr when none.
    TClass FindHelper(TClass propertiesClass);
    static TClass GetKeyClass(TClass propertiesClass);
};

// Made on first use; it frees itself when its last pair is removed.
TcxFilterEditsController& GetFilterEditsController();

// --- Unit routines ------------------------------------------------------------------------------

TShiftStateItem ButtonToShiftState(TMouseButton button);
// 0 none, 1 left, 2 right, 3 middle.
TShiftState MouseButtonCodeToShiftFlag(Integer code);
// Each of width and height becomes the larger of the two.
void EnlargeSize(TSize& size, const TSize& other);
TcxLookAndFeelKind GetEditLookAndFeelKind(TcxCustomEdit* edit);
// The first component on the owner chain of a persistent object, or nullptr.
TComponent* GetOwnerComponent(TPersistent* persistent);
bool IsBlankChar(char ch);
bool IsRegionEmpty(TcxRegion* region);
void UniteRegion(TcxRegion* region, TcxRegion* other);
void SendKeyDownToEdit(TWinControl* edit, Word key);
void SendCharToEdit(TWinControl* edit, char ch);
// One-pixel frames; the rectangle shrinks by one pixel on each side.
void DrawRaisedFrame(TcxCanvas* canvas, TRect& rect, TColor color1, TColor color2);
void DrawSolidFrame(TcxCanvas* canvas, TRect& rect, TColor color);

// --- In-place editor caches, as properties objects see them --------------------------------------

// A cache of in-place editors forgets its binding to a properties object that goes.
class IcxInplaceEditPropertiesCache
{
public:
    virtual void ReleaseProperties(TcxCustomEditProperties* properties) = 0;

protected:
    ~IcxInplaceEditPropertiesCache() = default;
};
// Each cache enters itself on creation and leaves on destruction; the list lives while a cache does.
void AddInplaceEditPropertiesCache(IcxInplaceEditPropertiesCache* cache);
void RemoveInplaceEditPropertiesCache(IcxInplaceEditPropertiesCache* cache);
// Called by the properties destructor: every cache drops its binding to the object.
void RemovePropertiesFromInplaceEditLists(TcxCustomEditProperties* properties);
