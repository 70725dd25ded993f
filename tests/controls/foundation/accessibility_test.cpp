/*
 * An accessibility helper is queried here as a client would do it, through IAccessible, with a
 * small test bar answering the questions behind it. Child ids count from 1 and id 0 means the bar
 * itself, while the helper's own methods count children from 0. Simple children are answered by
 * the bar, but the third has a helper of its own and is handed out as an object. Make returns the
 * counted reference that keeps a helper alive, and the raw pointer beside it serves only to change
 * the bar's answers.
 */
#include "controls/foundation/accessibility.h"

#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A bar with two simple items and one item that has its own helper.
class TTestItemHelper : public TcxAccessibilityHelper
{
public:
    using TcxAccessibilityHelper::TcxAccessibilityHelper;
    bool GetSelectable() override { return true; }
    AnsiString GetName(Integer) override { return "Submenu"; }
};

class TTestBarHelper : public TcxAccessibilityHelper
{
public:
    // The null argument leaves the bar without a parent, which the navigation test relies on.
    explicit TTestBarHelper(Integer childCount = 3) : TcxAccessibilityHelper(nullptr), FChildCount(childCount) {}
    ~TTestBarHelper() override
    {
        // Gives back the reference taken in GetChild; a client that still holds the child keeps it
        // alive beyond the bar.
        if (FObjectChild != nullptr)
            FObjectChild->_Release();
    }
    // Public so that a test can withdraw properties and see the matching calls refused.
    TcxAccessibleSimpleChildElementProperties Supported{aspLocation, aspKeyboardShortcut, aspFocus};
    AnsiString Name;
    AnsiString Caption = "&open";
    TShortCut ShortCut = 0;

    bool IsSimpleChild(Integer index) override { return index != 2; }
    Integer GetChildCount() override { return FChildCount; }
    TcxAccessibilityHelper* GetChild(Integer index) override
    {
        if (index != 2)
            return nullptr;
        if (FObjectChild == nullptr) {
            FObjectChild = new TTestItemHelper(nullptr);
            // The bar takes its own reference; otherwise the first client to release the child
            // would destroy it and leave FObjectChild dangling.
            FObjectChild->_AddRef();
        }
        return FObjectChild;
    }
    AnsiString GetName(Integer index) override { return index == 0 ? Name : "Item"; }
    TcxAccessibleSimpleChildElementProperties GetSupportedProperties(Integer) override { return Supported; }
    // The squares stand side by side: index 0 starts at 10, index 1 at 30 and index 2 at 50,
    // ending at 70.
    TRect GetScreenBounds(Integer index) override { return Bounds(10 + 20 * index, 5, 20, 20); }
    void GetKeyboardShortcut(Integer, TShortCut& shortCut, AnsiString& caption) override
    {
        shortCut = ShortCut;
        caption = Caption;
    }
    bool GetFocusedObject(bool& isChild, Integer& index) override
    {
        isChild = true;
        // Focus is put on the child with its own helper, so get_accFocus has to answer with an
        // object.
        index = 2;
        return true;
    }
    Integer NavigateToChild(Integer index, TcxAccessibilityNavigationDirection direction) override
    {
        // At the last child the index stays as it was, and the caller reads an unchanged index as
        // nothing further. With three children, index 2 gives min(3, 2) = 2.
        return direction == andNext ? std::min(index + 1, FChildCount - 1) : index;
    }

private:
    Integer FChildCount;
    TTestItemHelper* FObjectChild = nullptr;  // one reference held
};

// Helpers live by their references, as accessibility clients hold them.
template <typename T, typename... Args>
InterfacePtr<IAccessible> Make(T*& helper, Args... args)
{
    // The new helper is handed to the caller without a reference; it is valid only as long as the
    // returned InterfacePtr, or another holder, keeps it.
    helper = new T(args...);
    return InterfacePtr<IAccessible>(static_cast<IAccessible*>(helper));
}

}  // namespace

TEST(AccessibilityHelper, ChildIdsAndTextAnswers)
{
    TTestBarHelper* bar = nullptr;
    InterfacePtr<IAccessible> accessible = Make(bar);
    AnsiString name = "unchanged";
    EXPECT_EQ(accessible->get_accName(TOleVariant::ChildId(0), name), S_FALSE) << "an empty name";
    bar->Name = "Menu bar";
    EXPECT_EQ(accessible->get_accName(TOleVariant::ChildId(0), name), S_OK);
    EXPECT_EQ(name, "Menu bar");
    EXPECT_EQ(accessible->get_accName(TOleVariant::ChildId(2), name), S_OK);
    EXPECT_EQ(name, "Item") << "child id 2 is the simple child at index 1";
    EXPECT_EQ(accessible->get_accName(TOleVariant::ChildId(4), name), E_INVALIDARG) << "count + 1";
    EXPECT_EQ(accessible->get_accName(TOleVariant::ChildId(3), name), E_INVALIDARG) << "a child with its own object";

    InterfacePtr<IDispatch> child;
    // A simple child exists but has no object, so the answer is S_FALSE and not an invalid
    // argument.
    EXPECT_EQ(accessible->get_accChild(TOleVariant::ChildId(1), child), S_FALSE);
    EXPECT_FALSE(child);
    EXPECT_EQ(accessible->get_accChild(TOleVariant::ChildId(3), child), S_OK);
    EXPECT_TRUE(child);
    // An empty variant is no child id and must not be taken for id 0.
    EXPECT_EQ(accessible->get_accChild(TOleVariant{}, child), E_INVALIDARG);
    AnsiString value;
    // Supported lists location, shortcut and focus only, so the value counts as a missing member.
    EXPECT_EQ(accessible->get_accValue(TOleVariant::ChildId(0), value), DISP_E_MEMBERNOTFOUND);
}

TEST(AccessibilityHelper, KeyboardShortcutFromTheCaptionOrTheShortcut)
{
    TTestBarHelper* bar = nullptr;
    InterfacePtr<IAccessible> accessible = Make(bar);
    bar->ShortCut = ShortCut('S', TShiftState{ssCtrl});
    AnsiString text;
    EXPECT_EQ(accessible->get_accKeyboardShortcut(TOleVariant::ChildId(0), text), S_OK);
    EXPECT_EQ(text, "O") << "the accelerator in upper case, whatever the shortcut";
    // A doubled ampersand is a literal one, so this caption has no accelerator and the text of the
    // shortcut is used instead.
    bar->Caption = "Save && close";
    EXPECT_EQ(accessible->get_accKeyboardShortcut(TOleVariant::ChildId(0), text), S_OK);
    EXPECT_EQ(text, ShortCutToText(bar->ShortCut));
}

TEST(AccessibilityHelper, NavigationLocationAndHitTest)
{
    TTestBarHelper* bar = nullptr;
    InterfacePtr<IAccessible> accessible = Make(bar);
    TOleVariant end;
    EXPECT_EQ(accessible->accNavigate(7, TOleVariant::ChildId(0), end), S_OK);  // NAVDIR_FIRSTCHILD
    EXPECT_EQ(end.IntValue, 1);
    // Only the bar itself can be asked for its first child; a child id here is an error.
    EXPECT_EQ(accessible->accNavigate(7, TOleVariant::ChildId(1), end), E_INVALIDARG);
    // Id 1 is index 0; the next index is 1, which returns as the plain number 2 because that child
    // is simple.
    EXPECT_EQ(accessible->accNavigate(5, TOleVariant::ChildId(1), end), S_OK);  // NAVDIR_NEXT
    EXPECT_EQ(end.VType, VT_I4);
    EXPECT_EQ(end.IntValue, 2);
    EXPECT_EQ(accessible->accNavigate(5, TOleVariant::ChildId(2), end), S_OK);
    EXPECT_EQ(end.VType, VT_DISPATCH) << "a child with its own object comes as that object";
    EXPECT_EQ(accessible->accNavigate(5, TOleVariant::ChildId(3), end), S_FALSE) << "no further";
    EXPECT_EQ(accessible->accNavigate(5, TOleVariant::ChildId(0), end), S_FALSE) << "no parent";

    TOleVariant focus;
    EXPECT_EQ(accessible->get_accFocus(focus), S_OK);
    EXPECT_EQ(focus.VType, VT_DISPATCH);

    TOleVariant hit;
    // The point lies far outside the squares, which end at 70.
    EXPECT_EQ(accessible->accHitTest(500, 500, hit), S_FALSE);
    Integer left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(accessible->accLocation(left, top, width, height, TOleVariant::ChildId(2)), S_OK);
    EXPECT_EQ(left, 30) << "child id 2 is index 1";
    EXPECT_EQ(width, 20);

    TTestBarHelper* empty = nullptr;
    InterfacePtr<IAccessible> childless = Make(empty, 0);
    // Without children the call is still supported and only finds nothing; once Supported is
    // emptied, the same call is reported as a missing member.
    EXPECT_EQ(childless->accNavigate(7, TOleVariant::ChildId(0), end), S_FALSE);
    empty->Supported = {};
    EXPECT_EQ(childless->accNavigate(7, TOleVariant::ChildId(0), end), DISP_E_MEMBERNOTFOUND);
}

TEST(AccessibilityHelper, AGoneOwnerIsAnsweredWithoutTouchingAnything)
{
    TTestBarHelper* bar = nullptr;
    InterfacePtr<IAccessible> accessible = Make(bar);
    auto helperInterface = Supports<IcxAccessibilityHelper>(static_cast<IInterface*>(static_cast<IAccessible*>(bar)));
    ASSERT_TRUE(helperInterface);
    EXPECT_EQ(helperInterface->GetHelper(), bar);
    // From here on the helper must not ask the bar anything. It answers S_OK and leaves the
    // outputs as they were, which the -7 values and "kept" make visible.
    helperInterface->OwnerObjectDestroyed();
    Integer left = -7, top = -7, width = -7, height = -7;
    EXPECT_EQ(accessible->accLocation(left, top, width, height, TOleVariant::ChildId(0)), S_OK);
    EXPECT_EQ(left, -7);
    EXPECT_EQ(height, -7);
    AnsiString name = "kept";
    // Id 9 would be invalid for a living bar, so S_OK shows that the id is no longer checked.
    EXPECT_EQ(accessible->get_accName(TOleVariant::ChildId(9), name), S_OK);
    EXPECT_EQ(name, "kept");
}

TEST(AccessibilityHelper, SelectableChildrenAndTheBaseAnswers)
{
    TTestBarHelper* bar = nullptr;
    InterfacePtr<IAccessible> accessible = Make(bar);
    // Only index 2 is selectable. Starting from -1, a forward search begins at the first child and
    // a backward one at the last, and both find it. Beyond index 2 the search ends with -1 and
    // does not wrap round, and a start index of 3 is out of range.
    EXPECT_EQ(bar->FindNextSelectableChild(-1, /*forward=*/true), 2);
    EXPECT_EQ(bar->FindNextSelectableChild(-1, /*forward=*/false), 2);
    EXPECT_EQ(bar->FindNextSelectableChild(2, /*forward=*/true), -1);
    EXPECT_THROW(bar->FindNextSelectableChild(3, true), Exception);

    TcxAccessibilityHelper* plain = nullptr;
    InterfacePtr<IAccessible> base = Make(plain, static_cast<TObject*>(nullptr));
    // The base class raises an error here, so a helper that can be asked this has to override the
    // method.
    EXPECT_THROW(plain->GetSelectable(), Exception);
    EXPECT_TRUE(plain->IsVisible());
    // A non-null start value shows that GetWindow really writes the null handle.
    HWND wnd = reinterpret_cast<HWND>(1);
    EXPECT_EQ(static_cast<IOleWindow*>(plain)->GetWindow(wnd), S_OK);
    EXPECT_EQ(wnd, nullptr);
}
