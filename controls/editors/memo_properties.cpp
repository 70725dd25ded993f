// The memo's settings: scroll bars, Enter and Tab, word wrap and the visible line count.
#include "controls/editors/memo_properties.h"

#include "controls/editors/memo.h"
#include "controls/editors/memo_view_data.h"
#include "platform/classes/class_registry.h"

#include <algorithm>

// Holds the settings of a multi-line text editor, names the classes that edit and draw it, and
// cuts its value to one line for display. The setters of the memo's own fields share one path that
// stores a changed value and then calls Changed, and Assign sends a copied object through the same
// setters inside one update. Wrapping is worked out from two settings together. The trimming
// function stops at the first CR or LF or at maxLength, whichever comes first; without a line
// break the search gives npos, so the length limit decides, and a text that begins with a break
// gives an empty result.
WideString TrimToFirstLine(const WideString& text, std::size_t maxLength)
{
    const std::size_t lineEnd = text.find_first_of(u"\r\n");
    return text.substr(0, std::min(lineEnd, maxLength));
}

template <> void ClassDescription<TcxCustomMemoProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomMemoProperties)

template <> void ClassDescription<TcxMemoProperties>::Describe(TClassTables& t)
{
    using P = TcxMemoProperties;
    t.Property("Alignment", &P::GetMemoAlignment, &P::SetMemoAlignment, AlignmentInfo)
        .Stored(&P::IsMemoAlignmentStored);
    // The defaults from here on match the constructor and the field initializers. Change both
    // together, because a value equal to its default is left out when a form is saved and would
    // load as whatever a new object starts with.
    t.Property("AutoSelect", &P::GetAutoSelect, &P::SetAutoSelect).Default(false);
    t.Property("CharCase", &P::GetCharCase, &P::SetCharCase, EditCharCaseInfo).Default(ecNormal);
    t.Property("HideSelection", &P::GetHideSelection, &P::SetHideSelection).Default(true);
    t.Property("OEMConvert", &P::GetOEMConvert, &P::SetOEMConvert).Default(false);
    t.Property("ScrollBars", &P::GetScrollBars, &P::SetScrollBars, ScrollStyleInfo).Default(ssNone);
    t.Property("VisibleLineCount", &P::GetVisibleLineCount, &P::SetVisibleLineCount).Default(0);
    t.Property("WantReturns", &P::GetWantReturns, &P::SetWantReturns).Default(true);
    t.Property("WantTabs", &P::GetWantTabs, &P::SetWantTabs).Default(false);
    t.Property("WordWrap", &P::GetWordWrap, &P::SetWordWrap).Default(true);
}
IMPLEMENT_CLASS(TcxMemoProperties)

TcxCustomMemoProperties::TcxCustomMemoProperties(TPersistent* owner) : TcxCustomTextEditProperties(owner)
{
    GetAlignment()->SetVert(taTopJustify);
    SetAutoSelect(false);
}

// The field is written before Changed runs, so whoever reacts to it reads the new value. An equal
// value returns early and causes no notification.
template <typename T> void TcxCustomMemoProperties::SetAndNotify(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Changed();
}

void TcxCustomMemoProperties::Assign(TPersistent* source)
{
    auto* memo = dynamic_cast<TcxCustomMemoProperties*>(source);
    // A source that is not a memo's settings, or a null one, has none of the fields below, so only
    // the inherited part handles it.
    if (memo == nullptr) {
        TcxCustomTextEditProperties::Assign(source);
        return;
    }
    BeginUpdate();
    try {
        TcxCustomTextEditProperties::Assign(source);
        SetScrollBars(memo->FScrollBars);
        SetVisibleLineCount(memo->FVisibleLineCount);
        SetWantReturns(memo->FWantReturns);
        SetWantTabs(memo->FWantTabs);
        SetWordWrap(memo->FWordWrap);
    } catch (...) {
        // EndUpdate must match BeginUpdate on the failing path too, or the object would stay
        // locked for updates; the exception then goes on to the caller.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TcxCustomMemoProperties::SetScrollBars(TScrollStyle value) { SetAndNotify(FScrollBars, value); }
// The clamp comes before the comparison: setting -3 while 0 is stored compares 0 with 0 and
// notifies nobody.
void TcxCustomMemoProperties::SetVisibleLineCount(Integer value) { SetAndNotify(FVisibleLineCount, std::max(value, 0)); }
void TcxCustomMemoProperties::SetWantReturns(bool value) { SetAndNotify(FWantReturns, value); }
void TcxCustomMemoProperties::SetWantTabs(bool value) { SetAndNotify(FWantTabs, value); }
void TcxCustomMemoProperties::SetWordWrap(bool value) { SetAndNotify(FWordWrap, value); }

TAlignment TcxCustomMemoProperties::GetMemoAlignment() const
{
    return const_cast<TcxCustomMemoProperties*>(this)->GetAlignment()->GetHorz();
}

void TcxCustomMemoProperties::SetMemoAlignment(TAlignment value)
{
    GetAlignment()->SetHorz(value);
}

bool TcxCustomMemoProperties::IsMemoAlignmentStored() const
{
    return const_cast<TcxCustomMemoProperties*>(this)->GetAlignment()->IsHorzStored();
}

bool TcxCustomMemoProperties::WrapsWords() const
{
    // With WordWrap on, ssNone and ssVertical wrap, while ssHorizontal and ssBoth do not.
    // FWordWrap itself is left alone, so wrapping returns once the horizontal bar is taken away.
    return FWordWrap && FScrollBars != ssHorizontal && FScrollBars != ssBoth;
}

WideString TcxCustomMemoProperties::GetDisplayText(const Variant& editValue, bool fullText, bool isInplace)
{
    const WideString text = TcxCustomTextEditProperties::GetDisplayText(editValue, fullText, isInplace);
    // For a value such as "ab\r\ncd" the short form is "ab"; fullText keeps both lines and has no
    // length limit.
    return fullText ? text : TrimToFirstLine(text);
}

TClass TcxCustomMemoProperties::GetEditControlClass() const
{
    return ClassOf<TcxMemo>();
}

TClass TcxCustomMemoProperties::GetViewDataClass() const
{
    return ClassOf<TcxCustomMemoViewData>();
}

TClass TcxCustomMemoProperties::GetViewInfoClass() const
{
    return ClassOf<TcxCustomMemoViewInfo>();
}
