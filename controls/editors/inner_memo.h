#pragma once

#include "controls/editors/inner_text_edit.h"
#include "platform/forms/grids.h"
#include "platform/forms/std_memo.h"

#include <memory>

class TcxCustomInnerMemo;

// What the memo editor asks of its inner memo beyond a text edit's: the lines, the multi-line
// settings and the caret as a column and a line.
class IcxInnerMemo : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{9D0DFE35-58DC-4C0C-9C98-65C5AAD757C9}");

    virtual TStrings* GetLines() = 0;
    virtual TAlignment GetAlignment() = 0;
    virtual void SetAlignment(TAlignment value) = 0;
    virtual TScrollStyle GetScrollBars() = 0;
    virtual void SetScrollBars(TScrollStyle value) = 0;
    virtual bool GetWantReturns() = 0;
    virtual void SetWantReturns(bool value) = 0;
    virtual bool GetWantTabs() = 0;
    virtual void SetWantTabs(bool value) = 0;
    virtual bool GetWordWrap() = 0;
    virtual void SetWordWrap(bool value) = 0;
    // X is the column, Y the line.
    virtual TPoint GetCaretPos() = 0;
    virtual void SetMemoCaretPos(const TPoint& value) = 0;

protected:
    ~IcxInnerMemo() = default;
};

// What the inner memo asks of the memo editor that owns it, beyond a text editor's answers.
class IcxInnerMemoHost
{
public:
    // The editor is clearing its selection through the inner memo: WM_CLEAR is the window's own.
    virtual bool IsClearingSelection() = 0;
    // Text changed by the window itself (a new line, a replaced selection) becomes the value.
    virtual void TakeEditValueFromText() = 0;
    virtual void LockEditChangeEvents(bool lock) = 0;
    // The editor paints the scroll bars itself instead of the window's system ones.
    virtual bool PaintsOwnScrollBars() = 0;

protected:
    ~IcxInnerMemoHost() = default;
};

// The adapter through which the memo editor reaches its inner memo: a text edit's adapter that is
// multi-line and gives the lines and the multi-line settings too.
class TcxCustomInnerMemoHelper : public TcxCustomInnerTextEditHelper, public IcxInnerMemo
{
    DECLARE_CLASS(TcxCustomInnerMemoHelper, TcxCustomInnerTextEditHelper)

public:
    explicit TcxCustomInnerMemoHelper(TcxCustomInnerMemo* memo);

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return TcxCustomInnerTextEditHelper::_AddRef(); }
    Integer _Release() override { return TcxCustomInnerTextEditHelper::_Release(); }
    bool GetMultiLine() override { return true; }
    // With a window the lines take the value (an inplace memo that wraps words is cleared first,
    // so no old row width lingers); the change is the editor's, not the user's.
    void SetEditValue(const Variant& value) override;

    TStrings* GetLines() override;
    TAlignment GetAlignment() override { return TcxCustomInnerTextEditHelper::GetAlignment(); }
    void SetAlignment(TAlignment value) override { TcxCustomInnerTextEditHelper::SetAlignment(value); }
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
    TcxCustomInnerMemo* FMemo;
};

// Line breaks of text made uniform: every lone CR, lone LF and LF CR pair becomes one CR LF, and
// a CR LF stays as it is.
AnsiString NormalizeLineBreaks(std::string_view text);

// The multi-line edit a memo editor lays on its client area. It is the text editor's inner edit
// made multi-line, with the lines, scroll bars, word wrap and the Enter and Tab rules of a memo;
// text the window changes by itself (a replaced selection, a WM_SETTEXT from outside) becomes the
// editor's value.
class TcxCustomInnerMemo : public TcxCustomInnerTextEdit
{
    DECLARE_CLASS(TcxCustomInnerMemo, TcxCustomInnerTextEdit)

public:
    explicit TcxCustomInnerMemo(TComponent* owner);
    ~TcxCustomInnerMemo() override;

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    TcxCustomInnerMemoHelper* GetMemoHelper() const;

    TStrings* GetLines() const { return FLines.get(); }
    void SetLines(TStrings* value);
    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    bool GetWantReturns() const { return FWantReturns; }
    void SetWantReturns(bool value);
    bool GetWantTabs() const { return FWantTabs; }
    void SetWantTabs(bool value) { FWantTabs = value; }
    bool IsEscapePressed() const { return FEscapePressed; }
    // While raised, text put into the window is the editor's own and is not taken back as a value.
    void LockInternalText(bool lock);
    bool IsInternalTextLocked() const { return FInternalTextCount > 0; }

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWindowHandle(const TCreateParams& params) override;
    void CreateWnd() override;
    void WndProc(TMessage& message) override;
    void KeyPress(char& key) override;
    void KeyUp(Word& key, TShiftState shift) override;
    void DoEnter() override;

private:
    IcxInnerMemoHost* GetMemoHost() const { return dynamic_cast<IcxInnerMemoHost*>(Owner()); }
    void HandleMemoKeyDown(TMessage& message);
    void HandleDialogCode(TMessage& message);
    void HandleSetText(TMessage& message);
    void HandleReplaceSel(TMessage& message);
    void HandleNonClientPaint(TMessage& message);
    void UpdateContainerScrollBars();
    void ClearMargins();

    std::unique_ptr<TMemoStrings> FLines;
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
    bool FWantReturns = true;
    bool FWantTabs = false;
    bool FEscapePressed = false;
    Integer FInternalTextCount = 0;
};
