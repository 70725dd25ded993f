#pragma once

#include "controls/editors/custom_edit_inner_edit.h"
#include "controls/editors/kept_cross_cast.h"
#include "controls/editors/text_edit_routines.h"
#include "controls/foundation/container.h"
#include "controls/foundation/container_routines.h"
#include "controls/foundation/interfaced_persistent.h"
#include "platform/forms/std_edit.h"
#include "platform/rtl/variant.h"

#include <memory>

class TcxContainer;
class TcxCustomInnerTextEdit;

enum TcxEditEchoMode : Byte
{
    eemNormal,
    eemPassword
};

// What the inner text edit asks of the text editor that owns it, beyond what every container
// answers (keys, mouse and focus go to the owner's own handlers). The editor implements it.
class IcxInnerTextEditHost
{
public:
    // A key the edit did nothing with, offered to whoever hosts the editor.
    virtual void DoAfterKeyDown(Word& key, TShiftState shift) = 0;
    virtual bool WantTabKey() = 0;
    // Whether the next Enter or Escape character is to be dropped because the editor already
    // acted on its key; cleared once a character is dropped.
    virtual bool GetSwallowKeyPress() = 0;
    virtual void SetSwallowKeyPress(bool value) = 0;
    virtual bool GetBeepOnEnter() const = 0;
    // The editor's list of values, while it shows in a popup, takes its keys directly.
    virtual bool IsLookupListKey(Word key, TShiftState shift) = 0;
    virtual HWND GetLookupListWindow() = 0;
    // The text was being changed by the lookup list; a typed character ends that.
    virtual void EndLookupDataUpdate() = 0;
    virtual bool GetSelectionShown() = 0;
    virtual void SetSelectionShown(bool value) = 0;
    virtual bool DoEditing() = 0;
    virtual bool UseLeftAlignmentOnEditing() = 0;
    // The edit turns WM_CUT, WM_PASTE and WM_CLEAR into these, run as the user's own edit; the
    // editor changes the text through the selection (SetSelText), never by those messages again.
    virtual void SetUserEdit(bool value) = 0;
    virtual void CopyToClipboard() = 0;
    virtual void CutToClipboard() = 0;
    virtual void PasteFromClipboard() = 0;
    virtual void ClearSelection() = 0;

protected:
    ~IcxInnerTextEditHost() = default;
};

// The editor's view of its inner text edit: value, placement and the EDIT control's text settings.
class IcxInnerTextEdit : public IcxCustomInnerEdit
{
public:
    static constexpr TGUID IID = TGUID::FromText("{263EBB8D-1EA9-4CAC-8367-ADD74D2A9651}");

    virtual void ClearSelection() = 0;
    virtual void CopyToClipboard() = 0;
    virtual TAlignment GetAlignment() = 0;
    virtual bool GetAutoSelect() = 0;
    virtual TEditCharCase GetCharCase() = 0;
    virtual TcxEditEchoMode GetEchoMode() = 0;
    virtual bool GetHideSelection() = 0;
    virtual char GetImeTrailByte() = 0;
    virtual TImeMode GetImeMode() = 0;
    virtual AnsiString GetImeName() = 0;
    virtual bool GetKeyConsumed() = 0;
    virtual Integer GetMaxLength() = 0;
    virtual bool GetMultiLine() = 0;
    virtual bool GetOEMConvert() = 0;
    virtual TNotifyEvent GetSelectionChangeHandler() = 0;
    virtual char GetPasswordChar() = 0;
    virtual Integer GetSelLength() = 0;
    virtual Integer GetSelStart() = 0;
    virtual AnsiString GetSelText() = 0;
    virtual void SelectAll() = 0;
    virtual void SetAlignment(TAlignment value) = 0;
    virtual void SetAutoSelect(bool value) = 0;
    virtual void SetCharCase(TEditCharCase value) = 0;
    virtual void SetEchoMode(TcxEditEchoMode value) = 0;
    virtual void SetHideSelection(bool value) = 0;
    virtual void SetKeyConsumed(bool value) = 0;
    virtual void SetImeMode(TImeMode value) = 0;
    virtual void SetImeName(const AnsiString& value) = 0;
    virtual void SetMaxLength(Integer value) = 0;
    virtual void SetOEMConvert(bool value) = 0;
    virtual void SetSelectionChangeHandler(TNotifyEvent handler) = 0;
    virtual void SetPasswordChar(char value) = 0;
    virtual void SetSelLength(Integer value) = 0;
    virtual void SetSelStart(Integer value) = 0;
    virtual void SetSelText(const AnsiString& value) = 0;
    // Selects length characters from start (a negative length selects backwards) and scrolls the
    // caret into view.
    virtual void Select(Integer start, Integer length)
    {
        SetSelStart(start);
        SetSelLength(length);
    }

    // The edit's text (its edit value as a string).
    AnsiString GetText() { return GetEditValue().AsString(); }

protected:
    ~IcxInnerTextEdit() = default;
};

// The adapter through which the editor reaches its inner text edit. While an input method is
// composing a character the selection is read from and written to a cache, and put into the
// control once the character has arrived.
class TcxCustomInnerTextEditHelper : public TcxInterfacedPersistent, public IcxInnerTextEdit
{
    DECLARE_CLASS(TcxCustomInnerTextEditHelper, TcxInterfacedPersistent)

public:
    explicit TcxCustomInnerTextEditHelper(TcxCustomInnerTextEdit* edit);

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return TcxInterfacedPersistent::_AddRef(); }
    Integer _Release() override { return TcxInterfacedPersistent::_Release(); }

    TWinControl* InnerControlObject() override;
    TcxContainer* OwningContainer() override;
    LRESULT CallDefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    Variant GetEditValue() override;
    TNotifyEvent GetChangeHandler() override;
    bool GetReadOnly() override;
    void LockPlacement(bool lock) override;
    void SetFocus() override;
    void SetEditValue(const Variant& value) override;
    void SetParent(TWinControl* parent) override;
    void SetChangeHandler(TNotifyEvent handler) override;
    void SetReadOnly(bool value) override;

    void ClearSelection() override;
    void CopyToClipboard() override;
    TAlignment GetAlignment() override;
    bool GetAutoSelect() override;
    TEditCharCase GetCharCase() override;
    TcxEditEchoMode GetEchoMode() override;
    bool GetHideSelection() override;
    char GetImeTrailByte() override;
    TImeMode GetImeMode() override;
    AnsiString GetImeName() override;
    bool GetKeyConsumed() override;
    Integer GetMaxLength() override;
    bool GetMultiLine() override { return false; }
    bool GetOEMConvert() override;
    TNotifyEvent GetSelectionChangeHandler() override;
    char GetPasswordChar() override;
    Integer GetSelLength() override;
    Integer GetSelStart() override;
    AnsiString GetSelText() override;
    void SelectAll() override;
    void SetAlignment(TAlignment value) override;
    void SetAutoSelect(bool value) override;
    void SetCharCase(TEditCharCase value) override;
    void SetEchoMode(TcxEditEchoMode value) override;
    void SetHideSelection(bool value) override;
    void SetKeyConsumed(bool value) override;
    void SetImeMode(TImeMode value) override;
    void SetImeName(const AnsiString& value) override;
    void SetMaxLength(Integer value) override;
    void SetOEMConvert(bool value) override;
    void SetSelectionChangeHandler(TNotifyEvent handler) override;
    void SetPasswordChar(char value) override;
    void SetSelLength(Integer value) override;
    void SetSelStart(Integer value) override;
    void SetSelText(const AnsiString& value) override;
    void Select(Integer start, Integer length) override;

    // Keeps the selection while an input method composes a character.
    void CacheSelection(Integer start, Integer length);
    Integer GetCachedSelStart() const { return FCachedSelStart; }
    Integer GetCachedSelLength() const { return FCachedSelLength; }

private:
    TcxCustomInnerTextEdit* FEdit;
    Integer FCachedSelLength = 0;
    Integer FCachedSelStart = 0;
};

// The platform EDIT control that a text editor lays on its client area. It paints neither frame
// nor background (the editor paints around and under it), keeps its text flush left with one
// spare pixel on the right, and hands every key, character and mouse action to the editor first.
// Code that asks the control itself for IcxContainerInnerControl gets the adapter's, which answers
// the same control and container.
class TcxCustomInnerTextEdit : public TCustomEdit, public IcxInnerEditSource
{
    DECLARE_CLASS(TcxCustomInnerTextEdit, TCustomEdit)

public:
    explicit TcxCustomInnerTextEdit(TComponent* owner);
    ~TcxCustomInnerTextEdit() override;

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    TWinControl* InnerControlObject() { return this; }
    TcxContainer* OwningContainer() { return FContainer; }
    IcxCustomInnerEdit* GetInnerEdit() override { return FHelper.get(); }

    // The adapter the editor talks to.
    TcxCustomInnerTextEditHelper* GetHelper() const { return FHelper.get(); }
    // The owner as a text editor: the base editor creates this edit while its own constructor
    // runs, before the text editor around it exists, and the answer is nullptr again once the text
    // editor's part of the owner is destroyed.
    IcxInnerTextEditHost* GetHost() const { return FHostOfOwner(Owner()); }

    TAlignment GetAlignment() const { return FAlignment; }
    // Stores the alignment and recreates the window when it changes.
    void SetStoredAlignment(TAlignment value);
    TcxEditEchoMode GetEchoMode() const { return FEchoMode; }
    void SetEchoMode(TcxEditEchoMode value);
    char GetEditPasswordChar() const { return FPasswordChar; }
    void SetEditPasswordChar(char value);
    TImeMode GetImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode value) { FImeMode = value; }
    const AnsiString& GetImeName() const { return FImeName; }
    void SetImeName(const AnsiString& value) { FImeName = value; }
    bool GetOEMConvert() const { return FOEMConvert; }
    void SetOEMConvert(bool value) { FOEMConvert = value; }

    bool GetKeyConsumed() const { return FKeyConsumed; }
    void SetKeyConsumed(bool value) { FKeyConsumed = value; }
    Integer GetImeState() const { return FImeState; }
    char GetImeByte() const { return FImeByte; }
    void LockBounds(bool lock);
    TNotifyEvent OnSelChange;
    // Hides the caret until the edit has painted: a change of text and selection before the paint
    // then erases and draws the caret once, not at every move and again around the paint.
    void HideCaretUntilPainted();
    // Shows a caret hidden until the paint at once when no paint is due.
    void ShowCaretUnlessPaintDue();
    // The text the edit shows. An editor reads it several times around every change; it is read
    // through the edit's messages again only after the edit has handled a message that can change
    // it, and a text the edit was given outright is known without reading it back.
    AnsiString KnownText();
    // For a message given straight to the platform edit, past the handler that forgets the text.
    void ForgetKnownText() { FKnownTextWindow = nullptr; }

    bool CanFocus() override;
    void SetBounds(Integer left, Integer top, Integer width, Integer height) override;
    void DefaultHandler(void* message) override;
    void Change() override { TCustomEdit::Change(); }
    void Click() override;
    void DblClick() override;
    void DragDrop(TObject* source, Integer x, Integer y) override;

protected:
    // A descendant with a richer adapter puts it in place of the plain one while it is made.
    void ReplaceHelper(std::unique_ptr<TcxCustomInnerTextEditHelper> helper) { FHelper = std::move(helper); }
    void CreateParams(TCreateParams& params) override;
    void CreateWindowHandle(const TCreateParams& params) override;
    void CreateWnd() override;
    void CreateHandle() override;
    void WndProc(TMessage& message) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void KeyUp(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void DragOver(TObject* source, Integer x, Integer y, TDragState state, bool& accept) override;
    bool DoMouseWheel(TShiftState, Integer, TPoint) override { return false; }

private:
    void ApplyPasswordChar();
    void SetMargins();
    bool IsEditorInplace();
    void HandleKeyDownMessage(TMessage& message);
    void HandleCharMessage(TMessage& message);
    void HandleImeChar(TMessage& message);
    void HandleFocusMessage(TMessage& message);
    void HandleClipboardMessage(IcxInnerTextEditHost& host, TMessage& message);
    void HandleDialogCode(TMessage& message);
    void ShowHeldCaret();

    TAlignment FAlignment = taLeftJustify;
    TcxEditEchoMode FEchoMode = eemNormal;
    std::unique_ptr<TcxCustomInnerTextEditHelper> FHelper;
    // Input-method state: 0 normally; 1 or 2 (a double-byte character) after WM_IME_CHAR, counted
    // down by each WM_CHAR that follows.
    Integer FImeState = 0;
    char FImeByte = '\0';
    bool FKeyConsumed = false;
    bool FIsCreating = false;
    Integer FBoundsLock = 0; // SetBounds is ignored while above 0
    char FPasswordChar = '\0'; // '\0' shows '*'
    TImeMode FImeMode = imDontCare;
    AnsiString FImeName;
    bool FOEMConvert = false;
    TcxContainer* FContainer = nullptr; // the owner as a container, when it is one
    bool FCaretHiddenUntilPaint = false;
    // The text last read or given while no message was being handled, and the window it holds
    // for (none once a message that can change it was handled since).
    AnsiString FKnownText;
    HWND FKnownTextWindow = nullptr;
    Integer FHandlingMessages = 0;
    // Counts the messages handled that can change the text.
    unsigned FTextChangingMessages = 0;
    TcxKeptCrossCast<IcxInnerTextEditHost> FHostOfOwner;

    static bool LeavesTextAlone(UINT message);
};
