/*
 * Supplies a small working text editor and the fixture and event log that the editor tests use
 * with it. Keys, focus changes and left presses arrive at the inner edit window, which hands them
 * to the editor that owns it. Values go the other way: the editor puts its text into the inner
 * edit under a flag, so that this is not taken for typing. Stores end in a binding with a hook.
 * The container and editor units must be started before an editor is made, which the form fixture
 * does.
 */
#pragma once

#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_binding.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/editors_unit.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/container_routines.h"
#include "platform/forms/std_edit.h"
#include "platform/user/window_api.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

#include <functional>
#include <string>
#include <vector>

// A text kind for the tests: the value is the text, the properties compare values, validate,
// restore on Escape and let the inner edit report typing.
class TTestEditProperties : public TcxCustomEditProperties
{
    DECLARE_CLASS(TTestEditProperties, TcxCustomEditProperties)

public:
    using TcxCustomEditProperties::TcxCustomEditProperties;
    bool CanValidate() const override { return true; }
    bool CanCompareEditValue() const override { return true; }
    bool CanRestoreEditValue() const override { return true; }
    bool HasOwnChangeNotification() const override { return OwnChangeNotification; }
    // Defined out of the class because TTestEdit is declared further down and ClassOf needs the
    // type.
    TClass GetEditControlClass() const override;
    // While true, SetEditValue leaves OnChange to the kind itself; tests set it to false to see
    // Change for a value set from code.
    bool OwnChangeNotification = true;
};

// A plain edit window that passes its keys and focus changes to its editor, as the text kinds'
// inner edits do.
class TTestInnerEdit : public TCustomEdit, public IcxCustomInnerEdit
{
    DECLARE_CLASS(TTestInnerEdit, TCustomEdit)

public:
    // Borderless: the editor draws the frame around it.
    explicit TTestInnerEdit(TComponent* owner) : TCustomEdit(owner) { SetBorderStyle(bsNone); }

    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IcxCustomInnerEdit, IcxContainerInnerControl, IInterface>(this, iid, object);
    }
    // No reference counting: a constant is returned and nothing is freed at zero, since the
    // component's owner decides its lifetime.
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    TWinControl* InnerControlObject() override { return this; }
    TcxContainer* OwningContainer() override { return Edit(); }
    // Calls the base WndProc by its qualified name, so the message skips the override below and is
    // not forwarded to the editor a second time.
    LRESULT CallDefaultWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        TMessage message{msg, wParam, lParam, 0};
        TCustomEdit::WndProc(message);
        return message.Result;
    }
    Variant GetEditValue() override { return Variant(GetText()); }
    TNotifyEvent GetChangeHandler() override { return OnChange; }
    bool GetReadOnly() override { return TCustomEdit::GetReadOnly(); }
    void LockPlacement(bool) override {}
    void SetFocus() override { TCustomEdit::SetFocus(); }
    void SetEditValue(const Variant& value) override { SetText(VarToStr(value)); }
    void SetParent(TWinControl* parent) override { TCustomEdit::SetParent(parent); }
    void SetChangeHandler(TNotifyEvent handler) override { OnChange = handler; }
    void SetReadOnly(bool value) override { TCustomEdit::SetReadOnly(value); }

    // The cast is unchecked, so an inner edit must be created with its editor as owner.
    TcxCustomEdit* Edit() { return static_cast<TcxCustomEdit*>(GetOwner()); }

protected:
    // Lets the editor act on a key before the native edit does, but tells it of focus changes and
    // presses only after the native edit has handled them.
    void WndProc(TMessage& message) override
    {
        switch (message.Msg) {
        case WM_GETDLGCODE:
            TCustomEdit::WndProc(message);
            // The base answer is kept and only widened; Tab is claimed just when the editor wants
            // it, so otherwise it still moves the focus to the next control.
            message.Result |= DLGC_WANTCHARS | DLGC_WANTARROWS;
            if (Edit()->WantTabKey())
                message.Result |= DLGC_WANTTAB;
            if (Edit()->IsInplace())
                message.Result |= DLGC_WANTALLKEYS;
            return;
        case WM_KEYDOWN: {
            Word key = Word(message.WParam);
            // The key goes by reference: a handler that sets it to 0 consumes it, and any other
            // new value is what the native edit receives.
            CallControlKeyDown(Edit(), key, KeyboardStateToShiftState());
            if (key == 0)
                return;
            message.WParam = key;
            break;
        }
        case WM_CHAR: {
            char key = char(message.WParam);
            if (key == '\t')
                return;
            CallControlKeyPress(Edit(), key);
            // In place, Enter and Escape stop here after the editor has seen them, so the native
            // edit never gets their characters.
            if (key == 0 || (Edit()->IsInplace() && (key == '\r' || key == 27)))
                return;
            // The flag spans just the native handling of the character, so a change raised in that
            // time counts as the user's.
            Edit()->SetUserEdit(true);
            // Byte keeps characters above 127 positive: where char is signed, 0xCF is -49 and
            // would widen to a huge WPARAM, but as a Byte it stays 207.
            message.WParam = Byte(key);
            TCustomEdit::WndProc(message);
            Edit()->SetUserEdit(false);
            return;
        }
        default:
            break;
        }
        TCustomEdit::WndProc(message);
        // The message may arrive while the editor is being destroyed, and then it must not be
        // called back.
        if (Edit()->ComponentState().Contains(csDestroying))
            return;
        if (message.Msg == WM_SETFOCUS || message.Msg == WM_KILLFOCUS)
            Edit()->InnerEditFocusChanged();
        // The editor sees presses on its inner edit, in its own coordinates.
        if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) {
            // The message's point is relative to the inner edit: a press at (5, 3) in an inner
            // edit placed at (2, 2) is reported as (7, 5).
            const TPoint p = LParamToPoint(message.LParam);
            CallControlMouseDown(Edit(), mbLeft, KeysToShiftState(Word(message.WParam)), p.X + GetLeft(),
                                 p.Y + GetTop());
        }
    }
};

// A binding whose store the tests watch (the editors' own binding stores nothing).
class TTestEditDataBinding : public TcxEditDataBinding
{
    DECLARE_CLASS(TTestEditDataBinding, TcxEditDataBinding)

public:
    using TcxEditDataBinding::TcxEditDataBinding;
    // Without a hook the value is dropped. An exception from the hook passes to the caller, which
    // is how a test makes a store fail.
    void StoreValue(const Variant& value) override
    {
        if (OnStore)
            OnStore(value);
    }
    std::function<void(const Variant&)> OnStore;
};

// The test kind: its display value is the inner edit's text, and a validated text becomes its
// edit value.
class TTestEdit : public TcxCustomEdit
{
    DECLARE_CLASS(TTestEdit, TcxCustomEdit)

public:
    // The classes handed over here are what make the unchecked casts in the three accessors below
    // hold.
    explicit TTestEdit(TComponent* owner)
        : TcxCustomEdit(owner, {ClassOf<TTestEditProperties>(), ClassOf<TTestInnerEdit>(),
                                ClassOf<TTestEditDataBinding>(), nullptr})
    {
    }
    TTestInnerEdit* Inner() { return static_cast<TTestInnerEdit*>(GetInnerEdit()->InnerControlObject()); }
    TTestEditProperties* TestProperties() { return static_cast<TTestEditProperties*>(GetProperties()); }
    TTestEditDataBinding* TestBinding() { return static_cast<TTestEditDataBinding*>(GetDataBinding()); }
    using TcxCustomEdit::GetDisplayValue;
    void GetDisplayValue(AnsiString& text) override { text = Inner()->GetText(); }
    void SelectAll() override
    {
        Inner()->SelectAll();
        ++SelectAllCount;
    }
    void PasteFromClipboard() override
    {
        // Asking first lets a read-only editor or an OnEditing handler refuse the paste before the
        // text is touched.
        if (DoEditing())
            Inner()->PasteFromClipboard();
    }
    int SelectAllCount = 0;

protected:
    // Text the editor puts into its inner edit is no user change.
    void ShowText(const Variant& value)
    {
        // Setting the text makes the inner edit report a change; while the flag is up, DataChange
        // drops that report.
        FShowingText = true;
        Inner()->SetText(VarToStr(value));
        FShowingText = false;
    }
    void DataChange(TObject* sender) override
    {
        if (!FShowingText)
            TcxCustomEdit::DataChange(sender);
    }
    // Compared as a byte so that letters above 127 count as text where char is signed; Backspace
    // (8) and Escape (27) do not.
    bool CanKeyPressModifyEdit(char key) override { return Byte(key) >= 32; }
    void SynchronizeDisplayValue() override { ShowText(GetEditValue()); }
    void SetInnerEditDisplayValue(const Variant& value) override { ShowText(value); }
    void InternalSetDisplayValue(const Variant& value) override
    {
        ShowText(value);
        InternalSetEditValue(value, false);
    }

private:
    bool FShowingText = false;
};

// A shown form with the editor unit started.
class EditFormTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        // The editor unit is started after the container unit and finished before it.
        InitializeContainerUnit();
        InitializeEditorsUnit();
    }
    void TearDown() override
    {
        // The form goes first, taking the editors it owns with it while both units are still up.
        // The pointer is then cleared so that the base TearDown does not meet a deleted form.
        delete Form;
        Form = nullptr;
        FinalizeEditorsUnit();
        FinalizeContainerUnit();
        FoundationFormTest::TearDown();
    }
    // The form owns the editor, so a test does not delete it.
    TTestEdit* AddEdit(int left, int top)
    {
        auto* edit = new TTestEdit(Form);
        edit->SetParent(Form);
        edit->SetBounds(left, top, 120, 24);
        return edit;
    }
};

// Records the editor's events in the order they fire.
struct EditEventLog
{
    std::vector<std::string> Events;
    // The editor must be a TTestEdit, because its binding is reached by an unchecked cast. The
    // handlers keep a pointer to this log, so it has to stay in place for as long as the editor
    // can fire.
    void Attach(TcxCustomEdit* edit)
    {
        TcxCustomEditProperties* p = edit->GetProperties();
        p->OnChange = ([this](TObject*) { Events.push_back("Change"); });
        p->OnEditValueChanged = ([this](TObject*) { Events.push_back("EditValueChanged"); });
        // Leaves the value and the error flag alone, so logging does not change the outcome of
        // validation.
        p->OnValidate = ([this](TObject*, Variant&, TCaption&, bool&) { Events.push_back("Validate"); });
        edit->SetOnEditing([this](TObject*, bool&) { Events.push_back("Editing"); });
        edit->OnExit = [this](TObject*) { Events.push_back("Exit"); };
        static_cast<TTestEdit*>(edit)->TestBinding()->OnStore = [this](const Variant&) { Events.push_back("Store"); };
    }
    std::string Text() const
    {
        std::string s;
        for (const std::string& e : Events)
            s += (s.empty() ? "" : " ") + e;
        return s;
    }
    // Empties the log as well, so the next check sees only what fired since; after Change and
    // Store it returns "Change Store" and then "".
    std::string Take()
    {
        std::string s = Text();
        Events.clear();
        return s;
    }
};
