#pragma once

#include "platform/classes/interfaces.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

class TcxAccessibilityHelper;

// The small part of OLE automation the accessibility protocol speaks: variants that carry nothing,
// a child id (VT_I4) or a child object (VT_DISPATCH).
inline constexpr Word VT_EMPTY = 0;
inline constexpr Word VT_I4 = 3;
inline constexpr Word VT_DISPATCH = 9;

class IDispatch : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{00020400-0000-0000-C000-000000000046}");
    virtual HRESULT GetTypeInfoCount(Integer& count) = 0;
    virtual HRESULT GetTypeInfo(Integer index, Integer localeId, void** typeInfo) = 0;
    virtual HRESULT GetIDsOfNames(const TGUID& iid, const char* const* names, Integer count, Integer localeId,
                                  Integer* dispIds) = 0;
    virtual HRESULT Invoke(Integer dispId, const TGUID& iid, Integer localeId, Word flags, void* params,
                           void* result, void* exceptionInfo, Cardinal* argumentError) = 0;

protected:
    ~IDispatch() = default;
};

struct TOleVariant
{
    Word VType = VT_EMPTY;
    Integer IntValue = 0;                   // VT_I4
    InterfacePtr<IDispatch> DispatchValue;  // VT_DISPATCH
    static TOleVariant ChildId(Integer id) { return {VT_I4, id, nullptr}; }
};

// The accessible-object protocol. Texts are the system's CP1251 strings.
class IAccessible : public IDispatch
{
public:
    static constexpr TGUID IID = TGUID::FromText("{618736E0-3C3D-11CF-810C-00AA00389B71}");
    virtual HRESULT get_accParent(InterfacePtr<IDispatch>& parent) = 0;
    virtual HRESULT get_accChildCount(Integer& count) = 0;
    virtual HRESULT get_accChild(const TOleVariant& child, InterfacePtr<IDispatch>& object) = 0;
    virtual HRESULT get_accName(const TOleVariant& child, AnsiString& name) = 0;
    virtual HRESULT get_accValue(const TOleVariant& child, AnsiString& value) = 0;
    virtual HRESULT get_accDescription(const TOleVariant& child, AnsiString& description) = 0;
    virtual HRESULT get_accRole(const TOleVariant& child, TOleVariant& role) = 0;
    virtual HRESULT get_accState(const TOleVariant& child, TOleVariant& state) = 0;
    virtual HRESULT get_accHelp(const TOleVariant& child, AnsiString& help) = 0;
    virtual HRESULT get_accHelpTopic(AnsiString& helpFile, const TOleVariant& child, Integer& topic) = 0;
    virtual HRESULT get_accKeyboardShortcut(const TOleVariant& child, AnsiString& shortcut) = 0;
    virtual HRESULT get_accFocus(TOleVariant& child) = 0;
    virtual HRESULT get_accSelection(TOleVariant& children) = 0;
    virtual HRESULT get_accDefaultAction(const TOleVariant& child, AnsiString& action) = 0;
    virtual HRESULT accSelect(Integer flags, const TOleVariant& child) = 0;
    virtual HRESULT accLocation(Integer& left, Integer& top, Integer& width, Integer& height,
                                const TOleVariant& child) = 0;
    virtual HRESULT accNavigate(Integer navDir, const TOleVariant& start, TOleVariant& end) = 0;
    virtual HRESULT accHitTest(Integer x, Integer y, TOleVariant& child) = 0;
    virtual HRESULT accDoDefaultAction(const TOleVariant& child) = 0;
    virtual HRESULT put_accName(const TOleVariant& child, const AnsiString& name) = 0;
    virtual HRESULT put_accValue(const TOleVariant& child, const AnsiString& value) = 0;

protected:
    ~IAccessible() = default;
};

class IOleWindow : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{00000114-0000-0000-C000-000000000046}");
    virtual HRESULT GetWindow(HWND& wnd) = 0;
    virtual HRESULT ContextSensitiveHelp(bool enterMode) = 0;

protected:
    ~IOleWindow() = default;
};

// Gives the helper object behind an interface, and tells it that its owner was destroyed.
class IcxAccessibilityHelper : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{D4890860-09B2-4648-BD9E-DFFBD140E5F1}");
    virtual TcxAccessibilityHelper* GetHelper() = 0;
    virtual void OwnerObjectDestroyed() = 0;

protected:
    ~IcxAccessibilityHelper() = default;
};

// What an element can report beyond its name, role and state.
enum TcxAccessibleSimpleChildElementProperty
{
    aspDefaultAction,  // 1
    aspDescription,    // 2
    aspFocus,          // 4
    aspLocation,       // 8: also hit testing and navigation
    aspKeyboardShortcut,
    aspValue
};
using TcxAccessibleSimpleChildElementProperties = TSet<TcxAccessibleSimpleChildElementProperty>;

enum TcxAccessibilityNavigationDirection : Integer
{
    andLeft,
    andUp,
    andRight,
    andDown,
    andPrev,
    andNext
};

enum TcxHitTestResult : Integer
{
    htrNothing,
    htrSelf,
    htrChild
};

// The base of the descriptions of owner-drawn elements (bars, item links, ribbon groups) for
// accessibility clients: it turns the protocol's conventions (child ids, texts answered S_FALSE
// when empty, navigation through the parent) into a few virtual operations, and answers S_OK
// without touching anything once its owner element is destroyed. Its life follows interface
// references.
class TcxAccessibilityHelper : public TInterfacedObject,
                               public IcxAccessibilityHelper,
                               public IAccessible,
                               public IOleWindow
{
    DECLARE_CLASS(TcxAccessibilityHelper, TInterfacedObject)

public:
    explicit TcxAccessibilityHelper(TObject* ownerObject) : FOwnerObject(ownerObject) {}

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return TInterfacedObject::_AddRef(); }
    Integer _Release() override { return TInterfacedObject::_Release(); }

    // The element's next (or previous) child whose helper is selectable, or -1. A negative start
    // begins before the first child (forward) or after the last (backward).
    Integer FindNextSelectableChild(Integer startIndex, bool forward);
    bool IsVisible() { return (GetState(0) & 0x8000) == 0; }
    bool IsOwnerObjectAlive() const { return FOwnerObjectAlive; }
    TObject* GetOwnerObject() const { return FOwnerObject; }

    // --- IcxAccessibilityHelper -----------------------------------------------------------
    TcxAccessibilityHelper* GetHelper() override { return this; }
    void OwnerObjectDestroyed() override { FOwnerObjectAlive = false; }

    // --- The element's description: descendants answer for their element and children ------
    virtual bool IsSimpleChild(Integer index);
    virtual void DoDefaultAction(Integer) {}
    virtual bool GetFocusedObject(bool& isChild, Integer& index);
    virtual TcxAccessibilityHelper* GetChild(Integer) { return nullptr; }
    virtual Integer GetChildCount() { return 0; }
    virtual Integer IndexOfChild(TcxAccessibilityHelper* child);
    virtual AnsiString GetDefaultActionDescription(Integer) { return {}; }
    virtual AnsiString GetDescription(Integer) { return {}; }
    virtual TcxHitTestResult HitTestChild(Integer screenX, Integer screenY, Integer& index);
    virtual void GetKeyboardShortcut(Integer index, TShortCut& shortCut, AnsiString& caption);
    virtual AnsiString GetName(Integer) { return {}; }
    virtual HWND GetOwnerWindow() { return nullptr; }
    virtual TcxAccessibilityHelper* GetParentHelper() { return nullptr; }
    virtual Integer GetRole(Integer) { return 0; }
    virtual TRect GetScreenBounds(Integer) { return {}; }
    virtual bool GetSelectable();
    virtual Integer GetState(Integer) { return 0; }
    virtual TcxAccessibleSimpleChildElementProperties GetSupportedProperties(Integer) { return {}; }
    virtual AnsiString GetValue(Integer index);
    virtual Integer NavigateToChild(Integer index, TcxAccessibilityNavigationDirection direction);
    virtual void SetValue(Integer, const AnsiString&) {}

    // --- IDispatch --------------------------------------------------------------------------
    HRESULT GetTypeInfoCount(Integer&) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(Integer, Integer, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const TGUID&, const char* const*, Integer, Integer, Integer*) override { return E_NOTIMPL; }
    HRESULT Invoke(Integer, const TGUID&, Integer, Word, void*, void*, void*, Cardinal*) override { return E_NOTIMPL; }

    // --- IAccessible ------------------------------------------------------------------------
    HRESULT get_accParent(InterfacePtr<IDispatch>& parent) override;
    HRESULT get_accChildCount(Integer& count) override;
    HRESULT get_accChild(const TOleVariant& child, InterfacePtr<IDispatch>& object) override;
    HRESULT get_accName(const TOleVariant& child, AnsiString& name) override;
    HRESULT get_accValue(const TOleVariant& child, AnsiString& value) override;
    HRESULT get_accDescription(const TOleVariant& child, AnsiString& description) override;
    HRESULT get_accRole(const TOleVariant& child, TOleVariant& role) override;
    HRESULT get_accState(const TOleVariant& child, TOleVariant& state) override;
    HRESULT get_accHelp(const TOleVariant& child, AnsiString& help) override;
    HRESULT get_accHelpTopic(AnsiString& helpFile, const TOleVariant& child, Integer& topic) override;
    HRESULT get_accKeyboardShortcut(const TOleVariant& child, AnsiString& shortcut) override;
    HRESULT get_accFocus(TOleVariant& child) override;
    HRESULT get_accSelection(TOleVariant&) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT get_accDefaultAction(const TOleVariant& child, AnsiString& action) override;
    HRESULT accSelect(Integer, const TOleVariant&) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT accLocation(Integer& left, Integer& top, Integer& width, Integer& height,
                        const TOleVariant& child) override;
    HRESULT accNavigate(Integer navDir, const TOleVariant& start, TOleVariant& end) override;
    HRESULT accHitTest(Integer x, Integer y, TOleVariant& child) override;
    HRESULT accDoDefaultAction(const TOleVariant& child) override;
    HRESULT put_accName(const TOleVariant&, const AnsiString&) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT put_accValue(const TOleVariant& child, const AnsiString& value) override;

    // --- IOleWindow -------------------------------------------------------------------------
    HRESULT GetWindow(HWND& wnd) override;
    HRESULT ContextSensitiveHelp(bool) override { return S_OK; }

private:
    // 0 for the element itself, the child's index for a simple child; false with result set
    // otherwise (the owner gone, an id out of range, a child that has its own object).
    bool ValidateChildId(const TOleVariant& child, Integer& index, HRESULT& result);
    // A text answer: S_OK when it is not empty, S_FALSE when it is.
    static HRESULT TextResult(const AnsiString& text, AnsiString& out);
    // An answer for a valid child id.
    template <typename Answer>
    HRESULT AnswerChild(const TOleVariant& child, Answer answer);
    // A property answer behind ValidateChildId and a supported-property test.
    template <typename Answer>
    HRESULT AnswerProperty(const TOleVariant& child, TcxAccessibleSimpleChildElementProperty property, Answer answer);
    void ChildToDispatch(TOleVariant& result);
    InterfacePtr<IDispatch> DispatchOf(TcxAccessibilityHelper* helper);

    bool FOwnerObjectAlive = true;
    TObject* FOwnerObject;  // link; the owner tells us when it goes
};
