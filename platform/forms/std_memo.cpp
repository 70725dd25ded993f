/*
 * Shows the text of a multi-line edit as a list of lines and adds the window styles and dialog
 * keys of a memo. TMemoStrings works on the memo's text alone: reading a line splits the whole
 * text, and changing one splits it, edits the pieces, joins them and sets the text again. Settings
 * that are window styles go through RecreateWnd to CreateParams, while the answer about Enter and
 * Tab is worked out whenever a dialog asks. The last part registers that handler and the published
 * properties.
 */
#include "platform/forms/std_memo.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/control_stored.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/user/edit_control.h"
#include "platform/user/messages.h"

namespace
{
// Only the full pair separates lines; a lone carriage return or line feed stays inside its line.
constexpr std::string_view kLineBreak = "\r\n";
}  // namespace

// A break ends a line, so a final one adds no empty line. For "a\r\n" the first pass stores "a"
// and moves start to 3, the size of the text, and the loop stops with one line; "a\r\n\r\n" gives
// "a" and an empty line. Empty text gives no lines.
std::vector<AnsiString> TMemoStrings::Split() const
{
    const AnsiString text = FMemo->GetText();
    std::vector<AnsiString> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(kLineBreak, start);
        if (end == AnsiString::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + kLineBreak.size();
    }
    return lines;
}

// Must write text that Split reads back as the same lines. For "a" and an empty line the loop
// makes "a\r\n", which Split would read as one line; the extra break makes "a\r\n\r\n", which
// gives both. No lines at all give empty text.
void TMemoStrings::Join(const std::vector<AnsiString>& lines)
{
    AnsiString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0)
            text += kLineBreak;
        text += lines[i];
    }
    // A final line break ends the last line instead of starting one, so an empty last line
    // needs a break of its own; without it a blank line added at the end (as a form's lines
    // are read, one by one) was lost.
    if (!lines.empty() && lines.back().empty())
        text += kLineBreak;
    FMemo->SetText(text);
}

// Each call splits the whole text, so a loop over all lines by index does that work once per line.
AnsiString TMemoStrings::Get(Integer index) const
{
    const std::vector<AnsiString> lines = Split();
    if (index < 0 || index >= Integer(lines.size()))
        throw EStringListError(Format(SListIndexError, {index}));
    return lines[std::size_t(index)];
}

// Counts as Split does: empty text has 0 lines, and a final line break adds none.
Integer TMemoStrings::GetCount() const
{
    return Integer(Split().size());
}

void TMemoStrings::Clear()
{
    FMemo->SetText("");
}

// The index is checked before erase, which must not be given a position outside the vector.
void TMemoStrings::Delete(Integer index)
{
    std::vector<AnsiString> lines = Split();
    if (index < 0 || index >= Integer(lines.size()))
        throw EStringListError(Format(SListIndexError, {index}));
    lines.erase(lines.begin() + index);
    Join(lines);
}

// Unlike the other methods this accepts an index equal to the count, which appends: with 3 lines,
// 0 to 3 are valid, and an empty memo takes index 0.
void TMemoStrings::Insert(Integer index, const AnsiString& s)
{
    std::vector<AnsiString> lines = Split();
    if (index < 0 || index > Integer(lines.size()))
        throw EStringListError(Format(SListIndexError, {index}));
    lines.insert(lines.begin() + index, s);
    Join(lines);
}

// A line break inside s is not filtered out, so putting "x\r\ny" in place of one line makes the
// list one line longer the next time it is read.
void TMemoStrings::Put(Integer index, const AnsiString& s)
{
    std::vector<AnsiString> lines = Split();
    if (index < 0 || index >= Integer(lines.size()))
        throw EStringListError(Format(SListIndexError, {index}));
    lines[std::size_t(index)] = s;
    Join(lines);
}

AnsiString TMemoStrings::Text() const
{
    return FMemo->GetText();
}

// Hands the text over without Split and Join, so a final line break is passed on, where a join of
// the lines would leave it out after a non-empty last line.
void TMemoStrings::SetText(std::string_view text)
{
    FMemo->SetText(AnsiString(text));
}

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), FLines(std::make_unique<TMemoStrings>(this))
{
    FMultiLine = true;
    SetBounds(FLeft, FTop, 185, 89);
    // With AutoSelect on, entering the control would select its whole text, and the next key typed
    // would replace it.
    SetAutoSelect(false);
    // A memo may have any height, unlike a one-line edit, whose height follows its font.
    FControlStyle.Exclude(csFixedHeight);
}

// A null value or the memo's own list changes nothing; the lines of any other list are copied and
// the pointer is not kept.
void TCustomMemo::SetLines(TStrings* value)
{
    if (value != nullptr && value != FLines.get())
        FLines->SetStrings(*value);
}

// Call this after the base class has filled params: it takes ES_AUTOHSCROLL away, which works only
// once that bit has been set. With a horizontal scroll bar the bit stays, and the lines are not
// wrapped even if wordWrap is true.
void ApplyMemoWindowStyles(TCreateParams& params, TScrollStyle scrollBars, bool wordWrap, bool wantReturns)
{
    // The table is indexed by the TScrollStyle value, so its entries must keep the order of that
    // enum, and a new enum value needs an entry here.
    static constexpr DWORD kBars[] = {0, WS_HSCROLL, WS_VSCROLL, WS_HSCROLL | WS_VSCROLL};
    params.Style |= kBars[scrollBars];
    // The window itself turns Return into a new line only when told to.
    if (wantReturns)
        params.Style |= ES_WANTRETURN;
    // Wrapped lines never run past the right edge, so there is nothing to scroll sideways.
    if (wordWrap && (scrollBars == ssNone || scrollBars == ssVertical))
        params.Style &= ~ES_AUTOHSCROLL;
}

void TCustomMemo::CreateParams(TCreateParams& params)
{
    TCustomEdit::CreateParams(params);
    ApplyMemoWindowStyles(params, FScrollBars, FWordWrap, FWantReturns);
}

void TCustomMemo::SetScrollBars(TScrollStyle value)
{
    if (FScrollBars == value)
        return;
    FScrollBars = value;
    RecreateWnd();
}

// WantReturns acts in two places: as a style bit, which needs the new window, and in WMGetDlgCode,
// which reads the field directly.
void TCustomMemo::SetWantReturns(bool value)
{
    if (FWantReturns == value)
        return;
    FWantReturns = value;
    RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool value)
{
    if (FWordWrap == value)
        return;
    FWordWrap = value;
    RecreateWnd();
}

// A dialog sends this message to learn which keys the control wants for itself.
void TCustomMemo::WMGetDlgCode(TMessage& message)
{
    // The default answer must come first, because the lines below only change single bits of it;
    // the bits for arrows and characters stay as the window gave them.
    DefaultHandler(&message);
    // Enter and Tab belong to the dialog unless the memo asks for them.
    if (FWantTabs)
        message.Result |= DLGC_WANTTAB;
    else
        message.Result &= ~DLGC_WANTTAB;
    // With this bit gone, Enter goes to the dialog, which can press its default button.
    if (!FWantReturns)
        message.Result &= ~DLGC_WANTALLKEYS;
}

template <>
void ClassDescription<TCustomMemo>::Describe(TClassTables& t)
{
    t.Message(WM_GETDLGCODE, &TCustomMemo::WMGetDlgCode);
}
IMPLEMENT_CLASS(TCustomMemo)

template <>
void ClassDescription<TMemo>::Describe(TClassTables& t)
{
    // These defaults must equal the values a new memo starts with, because a property equal to its
    // default counts as not needing to be stored.
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("BorderStyle", &TCustomEdit::GetBorderStyle, &TCustomEdit::SetBorderStyle, BorderStyleInfo).Default(bsSingle);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clWindow)
                                .NamedValues(ColorIdentMap));
    t.Property("Ctl3D", &TWinControl::GetCtl3D, &TWinControl::SetCtl3D).Default(true);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("HideSelection", &TCustomEdit::GetHideSelection, &TCustomEdit::SetHideSelection).Default(true);
    // The setter copies into the existing line list, so the object returned by GetLines stays the
    // same one.
    t.Property("Lines", &TCustomMemo::GetLines, &TCustomMemo::SetLines);
    t.Property("MaxLength", &TCustomEdit::GetMaxLength, &TCustomEdit::SetMaxLength).Default(0);
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(false);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
    t.Property("ReadOnly", &TCustomEdit::GetReadOnly, &TCustomEdit::SetReadOnly).Default(false);
    t.Property("ScrollBars", &TCustomMemo::GetScrollBars, &TCustomMemo::SetScrollBars, ScrollStyleInfo).Default(ssNone);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(true);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Property("WantReturns", &TCustomMemo::GetWantReturns, &TCustomMemo::SetWantReturns).Default(true);
    t.Property("WantTabs", &TCustomMemo::GetWantTabs, &TCustomMemo::SetWantTabs).Default(false);
    t.Property("WordWrap", &TCustomMemo::GetWordWrap, &TCustomMemo::SetWordWrap).Default(true);
    t.Field("OnChange", &TCustomEdit::OnChange);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnKeyDown", &TWinControl::OnKeyDown);
    t.Field("OnKeyPress", &TWinControl::OnKeyPress);
    t.Field("OnKeyUp", &TWinControl::OnKeyUp);
}
IMPLEMENT_CLASS(TMemo)
