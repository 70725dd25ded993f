#pragma once

#include "controls/editors/inner_memo.h"
#include "controls/editors/specialised/rich_edit_strings.h"
#include "controls/foundation/interfaced_persistent.h"
#include "platform/forms/std_rich_edit.h"
#include "platform/user/rich_edit.h"

#include <array>
#include <memory>
#include <vector>

class TcxCustomRichEdit;
class TcxRichInnerEdit;

using TcxRichEditNames = std::vector<AnsiString>;

// The rich edit libraries and window classes, oldest first, and the version of each class.
const TcxRichEditNames& RichEditLibraryNames();
const TcxRichEditNames& RichEditClassNames();
inline constexpr std::array<Integer, 5> RichEditClassVersions = {100, 200, 300, 410, 500};
// The rich edit library every rich inner edit shares: loaded by the first window made, freed by
// the unit's finalisation (FreeRichEditLibrary).
HMODULE RichEditLibraryHandle();
void FreeRichEditLibrary();

// The adapter through which the memo editor framework reaches a rich inner edit: the text and
// memo operations of the memo's inner edit, answered by the rich edit's own settings.
class TcxRichInnerEditHelper : public TcxInterfacedPersistent, public IcxInnerTextEdit, public IcxInnerMemo
{
    DECLARE_CLASS(TcxRichInnerEditHelper, TcxInterfacedPersistent)

public:
    // Switches the edit's PlainText and WordWrap off: the editor turns them on as its settings ask.
    explicit TcxRichInnerEditHelper(TcxRichInnerEdit* edit);

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return TcxInterfacedPersistent::_AddRef(); }
    Integer _Release() override { return TcxInterfacedPersistent::_Release(); }
    TcxRichInnerEdit* ServedEdit() const { return FEdit; }

    // IcxContainerInnerControl, IcxCustomInnerEdit
    TWinControl* InnerControlObject() override;
    TcxContainer* OwningContainer() override;
    LRESULT CallDefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    Variant GetEditValue() override;
    TNotifyEvent GetChangeHandler() override;
    bool GetReadOnly() override;
    void LockPlacement(bool lock) override;
    void SetFocus() override;
    // Rich text source loads through the lines (the editor's change events held); in memo mode,
    // or without a window, the value becomes the text.
    void SetEditValue(const Variant& value) override;
    void SetParent(TWinControl* parent) override;
    void SetChangeHandler(TNotifyEvent handler) override;
    void SetReadOnly(bool value) override;

    // IcxInnerTextEdit
    void ClearSelection() override;
    void CopyToClipboard() override;
    TAlignment GetAlignment() override;
    bool GetAutoSelect() override;
    TEditCharCase GetCharCase() override;
    TcxEditEchoMode GetEchoMode() override { return eemNormal; }
    bool GetHideSelection() override;
    char GetImeTrailByte() override { return '\0'; }
    TImeMode GetImeMode() override;
    AnsiString GetImeName() override;
    bool GetKeyConsumed() override;
    Integer GetMaxLength() override;
    bool GetMultiLine() override { return true; }
    bool GetOEMConvert() override;
    TNotifyEvent GetSelectionChangeHandler() override;
    char GetPasswordChar() override { return '\0'; }
    Integer GetSelLength() override;
    Integer GetSelStart() override;
    AnsiString GetSelText() override;
    void SelectAll() override;
    void SetAlignment(TAlignment value) override;
    void SetAutoSelect(bool value) override;
    void SetCharCase(TEditCharCase value) override;
    void SetEchoMode(TcxEditEchoMode) override {}
    void SetHideSelection(bool value) override;
    void SetKeyConsumed(bool value) override;
    void SetImeMode(TImeMode value) override;
    void SetImeName(const AnsiString& value) override;
    void SetMaxLength(Integer value) override;
    void SetOEMConvert(bool value) override;
    void SetSelectionChangeHandler(TNotifyEvent handler) override;
    void SetPasswordChar(char) override {}
    void SetSelLength(Integer value) override;
    void SetSelStart(Integer value) override;
    void SetSelText(const AnsiString& value) override;

    // IcxInnerMemo
    TStrings* GetLines() override;
    TScrollStyle GetScrollBars() override;
    void SetScrollBars(TScrollStyle value) override;
    bool GetWantReturns() override;
    void SetWantReturns(bool value) override;
    bool GetWantTabs() override;
    void SetWantTabs(bool value) override;
    bool GetWordWrap() override;
    void SetWordWrap(bool value) override;
    TPoint GetCaretPos() override;
    void SetMemoCaretPos(const TPoint& value) override;

private:
    bool IsEditorInplace() const;
    TcxRichInnerEdit* FEdit;
};

// The rich edit window a rich-text editor lays on its client area (or, without an editor, a plain
// rich edit, as the hidden measuring and converting edits are). It takes the newest rich edit
// class present, hands keys, mouse and focus to its editor first, and asks the editor before any
// change to the text or its formats; a refusal cancels the change.
class TcxRichInnerEdit : public TRichEdit, public IcxInnerEditSource
{
    DECLARE_CLASS(TcxRichInnerEdit, TRichEdit)

public:
    explicit TcxRichInnerEdit(TComponent* owner);
    ~TcxRichInnerEdit() override;

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    IcxInnerEditSource* AsInnerEditSource() { return this; }
    IcxCustomInnerEdit* GetInnerEdit() override { return FHelper.get(); }
    TcxRichInnerEditHelper* GetHelper() const { return FHelper.get(); }
    // The editor: the parent when it is a rich-text editor.
    TcxCustomRichEdit* GetEditor() const;

    // The document's lines, loading and saving through the window's streams.
    TcxRichEditStrings* GetRichLines() const { return FStrings.get(); }
    Integer GetRichVersion() const { return FRichVersion; }
    bool GetMemoMode() const { return FMemoMode; }
    // Changing it makes the window again.
    void SetMemoMode(bool value);
    // Off: the window's scroll bars stay, disabled, when the text does not need them.
    bool GetHideScrollBars() const { return FHideScrollBars; }
    void SetHideScrollBars(bool value);
    bool GetSelectionBar() const { return FSelectionBar; }
    void SetSelectionBar(bool value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool GetKeyHandledByContainer() const { return FKeyHandledByContainer; }
    void SetKeyHandledByContainer(bool value) { FKeyHandledByContainer = value; }
    void LockBounds(bool lock);
    bool GetUseCRLF() const { return FUseCRLF; }
    bool IsInKeyProcessing() const { return FInKeyProcessing; }
    bool IsInPaint() const { return FInPaint; }

    CHARRANGE GetSelection();
    bool CanRedo();
    void Redo();
    void Undo();
    void Print(const AnsiString& caption) override;

    bool CanFocus() override;
    void SetBounds(Integer left, Integer top, Integer width, Integer height) override;
    void DefaultHandler(void* message) override;
    void Click() override;
    void DblClick() override;
    void DragDrop(TObject* source, Integer x, Integer y) override;

protected:
    // Chooses the newest rich edit library and class present; raises EcxEditError "Cannot load a
    // RichEdit library" when none is.
    virtual void SelectRichEditClass(TCreateParams& params, Integer& version);
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage& message) override;
    void RequestSize(const TRect& rect) override;
    void SelectionChange() override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void KeyUp(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void DragOver(TObject* source, Integer x, Integer y, TDragState state, bool& accept) override;
    void DoEnter() override;
    bool DoMouseWheel(TShiftState, Integer, TPoint) override { return false; }

private:
    friend class TcxRichInnerEditHelper;
    TcxContainer* Container() const;
    void ApplyTextMode();
    bool IsEnterFiltered(TShiftState shift) const;
    bool AskEditor();
    bool IsEditorAsked();
    void HandleKeyDownMessage(TMessage& message);
    void HandleDialogCode(TMessage& message);
    void HandleClipboardMessage(TMessage& message);
    void HandleGetText(TMessage& message);
    void HandleFocusMessage(TMessage& message);
    void HandleFontMessage(TMessage& message);
    void FillSizeGrip();
    void UpdateEditorScrollBars();

    std::unique_ptr<TcxRichEditStrings> FStrings;
    std::unique_ptr<TcxRichInnerEditHelper> FHelper;
    TAlignment FAlignment = taLeftJustify;
    bool FEscapeInKeyDown = false;
    bool FKeyHandledByContainer = false;
    bool FInPaint = false;
    bool FInKeyProcessing = false;
    Integer FBoundsLockCount = 0;
    bool FMemoMode = false;
    Integer FRichVersion = 0;
    bool FSelectionBar = false;
    bool FHideScrollBars = true;
    bool FSavedPlainText = false;
    bool FUseCRLF = true;
    // Input-method settings are only kept: the platform has no input methods.
    TImeMode FImeMode = imDontCare;
    AnsiString FImeName;
    bool FOEMConvert = false;
    TNotifyEvent FSelectionChangeHandler;
};
