/*
 * Answers the accessibility calls of a client (IAccessible, IDispatch, IOleWindow) by asking the
 * overridable methods of a helper that stands for one element and its children. Most calls pass
 * through AnswerChild or AnswerProperty, which check that the owner is alive, turn the client's
 * child id into an index and, for optional properties, ask whether the element supports them. Ids
 * count from 1, indexes from 0, and id 0 means the element itself. Once the owner object is gone,
 * these calls answer S_OK without asking the element anything. Results that name a child with a
 * helper of its own go through ChildToDispatch.
 */
#include "controls/foundation/accessibility.h"

#include "platform/rtl/char_case.h"
#include "platform/rtl/exceptions.h"

IMPLEMENT_CLASS(TcxAccessibilityHelper)

namespace
{

constexpr Integer NAVDIR_FIRSTCHILD = 7;
constexpr Integer NAVDIR_LASTCHILD = 8;

// The base answers of operations that every element with children, selectable children or
// values must override raise an exception with an empty message.
[[noreturn]] void RaiseNotAnswered()
{
    throw Exception("");
}

// accNavigate deals with the first-child and last-child codes before it calls this, so only the
// directions between neighbours are mapped. An unknown code counts as up.
TcxAccessibilityNavigationDirection NavigationDirection(Integer navDir)
{
    switch (navDir) {
    case 3:  // NAVDIR_LEFT
        return andLeft;
    case 1:  // NAVDIR_UP
        return andUp;
    case 4:  // NAVDIR_RIGHT
        return andRight;
    case 2:  // NAVDIR_DOWN
        return andDown;
    case 6:  // NAVDIR_PREVIOUS
        return andPrev;
    case 5:  // NAVDIR_NEXT
        return andNext;
    default:
        return andUp;
    }
}

// The accelerator character of a caption (the one after a single "&"), or 0.
char AcceleratorChar(const AnsiString& caption)
{
    // In "Save && E&xit" the first "&" is followed by another, so both are passed over, and the
    // later "&" yields 'x'. The bound i + 1 < size keeps a trailing "&" from reading past the end
    // and lets an empty caption fall through to 0.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            return caption[i + 1];
        ++i;
    }
    return 0;
}

}  // namespace

HRESULT TcxAccessibilityHelper::QueryInterface(const TGUID& iid, void** object)
{
    // Each base interface has its own address within the object, so every branch must cast to the
    // interface asked for before storing the pointer. IInterface is reached through
    // TInterfacedObject, which names one of several possible bases.
    if (iid == IInterface::IID)
        *object = static_cast<IInterface*>(static_cast<TInterfacedObject*>(this));
    else if (iid == IcxAccessibilityHelper::IID)
        *object = static_cast<IcxAccessibilityHelper*>(this);
    else if (iid == IAccessible::IID)
        *object = static_cast<IAccessible*>(this);
    else if (iid == IDispatch::IID)
        *object = static_cast<IDispatch*>(this);
    else if (iid == IOleWindow::IID)
        *object = static_cast<IOleWindow*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // A successful answer hands the caller a reference of its own, which the caller must release;
    // the failing branch returns earlier and adds none.
    _AddRef();
    return S_OK;
}

bool TcxAccessibilityHelper::IsSimpleChild(Integer)
{
    RaiseNotAnswered();
}

Integer TcxAccessibilityHelper::IndexOfChild(TcxAccessibilityHelper*)
{
    RaiseNotAnswered();
}

bool TcxAccessibilityHelper::GetSelectable()
{
    RaiseNotAnswered();
}

AnsiString TcxAccessibilityHelper::GetValue(Integer)
{
    RaiseNotAnswered();
}

Integer TcxAccessibilityHelper::NavigateToChild(Integer, TcxAccessibilityNavigationDirection)
{
    RaiseNotAnswered();
}

bool TcxAccessibilityHelper::GetFocusedObject(bool& isChild, Integer& index)
{
    isChild = false;
    index = -1;
    // With this default get_accFocus answers S_FALSE, provided the element lists aspFocus at all.
    return false;
}

TcxHitTestResult TcxAccessibilityHelper::HitTestChild(Integer, Integer, Integer& index)
{
    index = -1;
    return htrNothing;
}

void TcxAccessibilityHelper::GetKeyboardShortcut(Integer, TShortCut& shortCut, AnsiString& caption)
{
    shortCut = 0;
    caption.clear();
}

Integer TcxAccessibilityHelper::FindNextSelectableChild(Integer startIndex, bool forward)
{
    const Integer count = GetChildCount();
    // A start at or past the end is a caller's error, not an empty search; with no children even 0
    // raises, while a negative start gives -1.
    if (startIndex >= count)
        RaiseNotAnswered();
    // A negative start means "from outside": forward begins at index 0, backward at the last
    // child.
    if (startIndex < 0)
        startIndex = forward ? -1 : count;
    // The start itself is not examined and the search does not wrap: of 4 children, start 1 looks
    // at 2 and 3 going forward, and at 0 going backward.
    for (Integer i = forward ? startIndex + 1 : startIndex - 1; i >= 0 && i < count; i += forward ? 1 : -1) {
        TcxAccessibilityHelper* child = GetChild(i);
        if (child != nullptr && child->GetSelectable())
            return i;
    }
    return -1;
}

InterfacePtr<IDispatch> TcxAccessibilityHelper::DispatchOf(TcxAccessibilityHelper* helper)
{
    return helper != nullptr ? InterfacePtr<IDispatch>(static_cast<IDispatch*>(helper)) : nullptr;
}

bool TcxAccessibilityHelper::ValidateChildId(const TOleVariant& child, Integer& index, HRESULT& result)
{
    // False with S_OK means the call is over without an answer: AnswerChild returns that result
    // and leaves the caller's output as it was.
    if (!FOwnerObjectAlive) {
        result = S_OK;
        return false;
    }
    if (child.IntValue == 0) {
        index = 0;
        return true;
    }
    // The range must be tested first, so that IsSimpleChild is not asked about an index that does
    // not exist. A child that is not simple has a helper of its own, and the client must ask that
    // helper instead of using an id here.
    if (child.IntValue < 0 || child.IntValue > GetChildCount() || !IsSimpleChild(child.IntValue - 1)) {
        result = E_INVALIDARG;
        return false;
    }
    // Id 3 of 5 children becomes index 2.
    index = child.IntValue - 1;
    return true;
}

HRESULT TcxAccessibilityHelper::TextResult(const AnsiString& text, AnsiString& out)
{
    out = text;
    // S_FALSE tells the client that the call worked but there is no text.
    return text.empty() ? S_FALSE : S_OK;
}

template <typename Answer>
HRESULT TcxAccessibilityHelper::AnswerChild(const TOleVariant& child, Answer answer)
{
    Integer index = 0;
    HRESULT result = S_OK;
    if (!ValidateChildId(child, index, result))
        return result;
    return answer(index);
}

template <typename Answer>
HRESULT TcxAccessibilityHelper::AnswerProperty(const TOleVariant& child,
                                               TcxAccessibleSimpleChildElementProperty property, Answer answer)
{
    return AnswerChild(child, [&](Integer index) {
        // The answer runs only for a supported property. An element that does not list aspValue
        // therefore never reaches the base GetValue, which raises.
        return GetSupportedProperties(index).Contains(property) ? answer(index) : DISP_E_MEMBERNOTFOUND;
    });
}

void TcxAccessibilityHelper::ChildToDispatch(TOleVariant& result)
{
    // A simple child has no object, so its id stays a number, as does 0 for the element itself. An
    // id 3 whose child is not simple is replaced by the interface of GetChild(2). An empty result
    // passes through unchanged, because its type is not VT_I4.
    if (result.VType == VT_I4 && result.IntValue != 0 && !IsSimpleChild(result.IntValue - 1)) {
        result.DispatchValue = DispatchOf(GetChild(result.IntValue - 1));
        result.VType = VT_DISPATCH;
    }
}

HRESULT TcxAccessibilityHelper::get_accParent(InterfacePtr<IDispatch>& parent)
{
    parent = nullptr;
    if (!FOwnerObjectAlive)
        return S_OK;
    // Without the accessibility library no standard object stands for the owner window's
    // parent, so only a parent helper can answer.
    parent = DispatchOf(GetParentHelper());
    return parent ? S_OK : S_FALSE;
}

HRESULT TcxAccessibilityHelper::get_accChildCount(Integer& count)
{
    if (FOwnerObjectAlive)
        count = GetChildCount();
    return S_OK;
}

HRESULT TcxAccessibilityHelper::get_accChild(const TOleVariant& child, InterfacePtr<IDispatch>& object)
{
    // Cleared before any return, so the client holds no stale pointer when the owner is gone or
    // the id is refused.
    object = nullptr;
    if (!FOwnerObjectAlive)
        return S_OK;
    // Id 0 is refused here, unlike in ValidateChildId: the client already holds the element
    // itself.
    if (child.VType == VT_EMPTY || child.IntValue < 1 || child.IntValue > GetChildCount())
        return E_INVALIDARG;
    // S_FALSE with a null object tells the client to go on using this element together with the
    // child's id.
    if (IsSimpleChild(child.IntValue - 1))
        return S_FALSE;
    object = DispatchOf(GetChild(child.IntValue - 1));
    return S_OK;
}

HRESULT TcxAccessibilityHelper::get_accName(const TOleVariant& child, AnsiString& name)
{
    // The name is answered without a property check, as are role and state; value and description
    // are optional and go through AnswerProperty.
    return AnswerChild(child, [&](Integer index) { return TextResult(GetName(index), name); });
}

HRESULT TcxAccessibilityHelper::get_accValue(const TOleVariant& child, AnsiString& value)
{
    return AnswerProperty(child, aspValue, [&](Integer index) { return TextResult(GetValue(index), value); });
}

HRESULT TcxAccessibilityHelper::get_accDescription(const TOleVariant& child, AnsiString& description)
{
    return AnswerProperty(child, aspDescription,
                          [&](Integer index) { return TextResult(GetDescription(index), description); });
}

HRESULT TcxAccessibilityHelper::get_accRole(const TOleVariant& child, TOleVariant& role)
{
    return AnswerChild(child, [&](Integer index) {
        // ChildId serves here only to wrap a number in a variant. The role must not go through
        // ChildToDispatch, which would take it for a child.
        role = TOleVariant::ChildId(GetRole(index));
        return S_OK;
    });
}

HRESULT TcxAccessibilityHelper::get_accState(const TOleVariant& child, TOleVariant& state)
{
    return AnswerChild(child, [&](Integer index) {
        state = TOleVariant::ChildId(GetState(index));
        return S_OK;
    });
}

HRESULT TcxAccessibilityHelper::get_accHelp(const TOleVariant&, AnsiString& help)
{
    help.clear();
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT TcxAccessibilityHelper::get_accHelpTopic(AnsiString& helpFile, const TOleVariant&, Integer& topic)
{
    helpFile.clear();
    topic = 0;
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT TcxAccessibilityHelper::get_accKeyboardShortcut(const TOleVariant& child, AnsiString& shortcut)
{
    return AnswerProperty(child, aspKeyboardShortcut, [&](Integer index) {
        TShortCut shortCut = 0;
        AnsiString caption;
        GetKeyboardShortcut(index, shortCut, caption);
        const char accelerator = AcceleratorChar(caption);
        // An accelerator in the caption wins over the shortcut: "&open" gives "O", and only a
        // caption without one falls back to the text of the shortcut.
        return TextResult(accelerator != 0 ? AnsiUpperCase(AnsiString(1, accelerator)) : ShortCutToText(shortCut),
                          shortcut);
    });
}

HRESULT TcxAccessibilityHelper::get_accFocus(TOleVariant& child)
{
    child = {};
    if (!FOwnerObjectAlive)
        return S_OK;
    if (!GetSupportedProperties(0).Contains(aspFocus))
        return DISP_E_MEMBERNOTFOUND;
    bool isChild = false;
    Integer index = -1;
    if (!GetFocusedObject(isChild, index))
        return S_FALSE;
    // A focused child with index 2 is reported as id 3, and the next step swaps that for an
    // interface if the child has its own helper.
    child = TOleVariant::ChildId(isChild ? index + 1 : 0);
    ChildToDispatch(child);
    return S_OK;
}

HRESULT TcxAccessibilityHelper::get_accDefaultAction(const TOleVariant& child, AnsiString& action)
{
    return AnswerProperty(child, aspDefaultAction,
                          [&](Integer index) { return TextResult(GetDefaultActionDescription(index), action); });
}

HRESULT TcxAccessibilityHelper::accDoDefaultAction(const TOleVariant& child)
{
    return AnswerProperty(child, aspDefaultAction, [&](Integer index) {
        DoDefaultAction(index);
        return S_OK;
    });
}

HRESULT TcxAccessibilityHelper::accLocation(Integer& left, Integer& top, Integer& width, Integer& height,
                                            const TOleVariant& child)
{
    return AnswerChild(child, [&](Integer index) {
        if (!GetSupportedProperties(0).Contains(aspLocation))
            return DISP_E_MEMBERNOTFOUND;
        const TRect bounds = GetScreenBounds(index);
        left = bounds.Left;
        top = bounds.Top;
        // The client expects a size, not a second corner: Left 10 and Right 110 give a width of
        // 100.
        width = bounds.Width();
        height = bounds.Height();
        return S_OK;
    });
}

HRESULT TcxAccessibilityHelper::accHitTest(Integer x, Integer y, TOleVariant& child)
{
    child = {};
    if (!FOwnerObjectAlive)
        return S_OK;
    if (!GetSupportedProperties(0).Contains(aspLocation))
        return DISP_E_MEMBERNOTFOUND;
    // Outside the element's bounds HitTestChild is not asked; the result stays empty and the call
    // ends in S_FALSE.
    if (PtInRect(GetScreenBounds(0), {x, y})) {
        Integer index = -1;
        const TcxHitTestResult hit = HitTestChild(x, y, index);
        if (hit == htrSelf)
            child = TOleVariant::ChildId(0);
        else if (hit == htrChild)
            child = TOleVariant::ChildId(index + 1);
        ChildToDispatch(child);
    }
    return child.VType != VT_EMPTY ? S_OK : S_FALSE;
}

HRESULT TcxAccessibilityHelper::accNavigate(Integer navDir, const TOleVariant& start, TOleVariant& end)
{
    end = {};
    if (!FOwnerObjectAlive)
        return S_OK;
    HRESULT result = S_FALSE;
    if (navDir == NAVDIR_FIRSTCHILD || navDir == NAVDIR_LASTCHILD) {
        // First and last child can be asked only of the element itself, since a simple child has
        // no children here.
        if (start.IntValue != 0)
            return E_INVALIDARG;
        if (!GetSupportedProperties(0).Contains(aspLocation))
            return DISP_E_MEMBERNOTFOUND;
        if (GetChildCount() == 0)
            return S_FALSE;
        end = TOleVariant::ChildId(navDir == NAVDIR_FIRSTCHILD ? 1 : GetChildCount());
        result = S_OK;
    } else if (start.IntValue == 0) {
        // Neighbours of the element itself are known to its parent, so the question is passed up.
        // Without a living parent that supports locations there is nowhere to go, which is S_FALSE
        // and not an error.
        TcxAccessibilityHelper* parent = GetParentHelper();
        if (parent == nullptr || !parent->IsOwnerObjectAlive() || !parent->GetSupportedProperties(0).Contains(aspLocation))
            return S_FALSE;
        // The parent needs a start id in its own numbering: if this helper is its child 2, it
        // receives id 3 and takes the last branch. The parent must override IndexOfChild, because
        // the base raises.
        const TOleVariant self = TOleVariant::ChildId(parent->IndexOfChild(this) + 1);
        // Returning here skips the ChildToDispatch below. The parent has already converted the
        // result, and a number left in it is an id of the parent's children, not of this
        // element's.
        return parent->accNavigate(navDir, self, end) == S_OK ? S_OK : S_FALSE;
    } else {
        if (start.IntValue < 1 || start.IntValue > GetChildCount())
            return E_INVALIDARG;
        if (!GetSupportedProperties(0).Contains(aspLocation))
            return DISP_E_MEMBERNOTFOUND;
        const Integer index = NavigateToChild(start.IntValue - 1, NavigationDirection(navDir));
        // Getting the starting index back means there is no neighbour in that direction, and the
        // end stays empty.
        if (index == start.IntValue - 1)
            return S_FALSE;
        end = TOleVariant::ChildId(index + 1);
        result = S_OK;
    }
    ChildToDispatch(end);
    return result;
}

HRESULT TcxAccessibilityHelper::put_accValue(const TOleVariant& child, const AnsiString& value)
{
    return AnswerProperty(child, aspValue, [&](Integer index) {
        SetValue(index, value);
        return S_OK;
    });
}

HRESULT TcxAccessibilityHelper::GetWindow(HWND& wnd)
{
    wnd = GetOwnerWindow();
    return S_OK;
}
