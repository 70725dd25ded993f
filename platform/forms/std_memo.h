#pragma once

#include "platform/forms/grids.h"
#include "platform/forms/std_edit.h"
#include "platform/rtl/string_list.h"

#include <memory>

// The lines of a memo (any multi-line edit): every read and change goes to the memo's own text, so
// the list and what the window shows never disagree, with or without a window.
class TMemoStrings : public TStrings
{
public:
    explicit TMemoStrings(TCustomEdit* memo) : FMemo(memo) {}

    void Clear() override;
    void Delete(Integer index) override;
    void Insert(Integer index, const AnsiString& s) override;
    void Put(Integer index, const AnsiString& s) override;
    AnsiString Text() const override;
    void SetText(std::string_view text) override;

protected:
    AnsiString Get(Integer index) const override;
    Integer GetCount() const override;

private:
    std::vector<AnsiString> Split() const;
    void Join(const std::vector<AnsiString>& lines);
    TCustomEdit* FMemo;
};

// The window styles of a multi-line edit: its scroll bars, Return as a new line when wanted, and
// no sideways scrolling while words wrap without a horizontal scroll bar.
void ApplyMemoWindowStyles(TCreateParams& params, TScrollStyle scrollBars, bool wordWrap, bool wantReturns);

// A multi-line text field over the standard EDIT window.
class TCustomMemo : public TCustomEdit
{
    DECLARE_CLASS(TCustomMemo, TCustomEdit)

public:
    explicit TCustomMemo(TComponent* owner);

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

protected:
    void CreateParams(TCreateParams& params) override;
    void WMGetDlgCode(TMessage& message);

private:
    std::unique_ptr<TMemoStrings> FLines;
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
    bool FWantReturns = true;
    bool FWantTabs = false;
};

class TMemo : public TCustomMemo
{
    DECLARE_CLASS(TMemo, TCustomMemo)

public:
    explicit TMemo(TComponent* owner) : TCustomMemo(owner) {}
};
