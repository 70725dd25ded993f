#pragma once

#include "controls/editors/text_edit_properties.h"
#include "platform/forms/grids.h"

// The longest display text a memo gives for a grid cell.
inline constexpr std::size_t kMemoDisplayTextMaxLength = 250;

// The first line of text, cut to at most maxLength characters.
WideString TrimToFirstLine(const WideString& text, std::size_t maxLength = kMemoDisplayTextMaxLength);

// The settings of the multi-line text editor: scroll bars, whether Enter and Tab go into the text,
// word wrap, and how many lines an automatically sized memo is high.
class TcxCustomMemoProperties : public TcxCustomTextEditProperties
{
    DECLARE_CLASS(TcxCustomMemoProperties, TcxCustomTextEditProperties)

public:
    explicit TcxCustomMemoProperties(TPersistent* owner);

    void Assign(TPersistent* source) override;

    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    // 0: the height is not made for a line count; a negative value is stored as 0.
    Integer GetVisibleLineCount() const { return FVisibleLineCount; }
    void SetVisibleLineCount(Integer value);
    bool GetWantReturns() const { return FWantReturns; }
    void SetWantReturns(bool value);
    bool GetWantTabs() const { return FWantTabs; }
    void SetWantTabs(bool value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    // The horizontal part of the text alignment.
    TAlignment GetMemoAlignment() const;
    void SetMemoAlignment(TAlignment value);
    bool IsMemoAlignmentStored() const;
    // Words wrap when WordWrap is on and no horizontal scroll bar asks for long lines.
    bool WrapsWords() const;

    // --- Overrides of the text editor settings ------------------------------------------------
    WideString GetDisplayText(const Variant& editValue, bool fullText = false, bool isInplace = true) override;
    TClass GetEditControlClass() const override;
    TClass GetViewDataClass() const override;
    TClass GetViewInfoClass() const override;
    bool HandlesTabKey() const override { return FWantTabs; }
    bool IsMultiLine() override { return true; }

private:
    friend struct ClassDescription<TcxCustomMemoProperties>;
    template <typename T> void SetAndNotify(T& field, const T& value);

    TScrollStyle FScrollBars = ssNone;
    Integer FVisibleLineCount = 0;
    bool FWantReturns = true;
    bool FWantTabs = false;
    bool FWordWrap = true;
};

// The published settings of the memo.
class TcxMemoProperties : public TcxCustomMemoProperties
{
    DECLARE_CLASS(TcxMemoProperties, TcxCustomMemoProperties)

public:
    using TcxCustomMemoProperties::TcxCustomMemoProperties;
};
