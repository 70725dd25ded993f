#include "controls/editors/mask_edit_regex_ex_mode.h"

#include "controls/editors/mask_regex_text.h"
#include "platform/user/virtual_keys.h"

#include <algorithm>

TcxMaskEditRegExprExMode::TcxMaskEditRegExprExMode(MaskEditHost* edit, const MaskModeSettings& settings)
    : TcxMaskEditRegExprMode(edit, settings)
{
    FExpression.OnLiteralAdded = [this](char c) { FUpdate += c; };
    FExpression.OnLiteralRemoved = [this] { ++FDeleteCount; };
}

void TcxMaskEditRegExprExMode::ClearUpdate()
{
    FUpdate.clear();
    FDeleteCount = 0;
}

// Consumes c and then the characters the mask forces after it, collected in FUpdate.
bool TcxMaskEditRegExprExMode::NextCompleting(char& c)
{
    ClearUpdate();
    if (!FExpression.Next(c))
        return false;
    FExpression.SetLiteralCompletion(true);
    FExpression.SetLiteralCompletion(false);
    return true;
}

// Steps back over the last character of Head and the forced characters just before it, counted
// in FDeleteCount. Forced characters that Head stops short of are not counted.
bool TcxMaskEditRegExprExMode::PrevCompleting()
{
    ClearUpdate();
    FExpression.SetLiteralCompletion(true);
    const int pending = int(FUpdate.size());
    const bool stepped = FExpression.Prev();
    FExpression.SetLiteralCompletion(false);
    FDeleteCount -= pending;
    FUpdate.clear();
    return stepped;
}

// The characters the mask forces right after Head; the automaton stays where it is.
AnsiString TcxMaskEditRegExprExMode::PendingLiterals()
{
    ClearUpdate();
    FExpression.SetLiteralCompletion(true);
    FExpression.SetLiteralCompletion(false);
    const AnsiString literals = FUpdate;
    for (std::size_t i = 0; i < literals.size(); ++i)
        FExpression.Prev();
    ClearUpdate();
    return literals;
}

void TcxMaskEditRegExprExMode::RebuildFromHead()
{
    FExpression.Reset();
    AnsiString accepted;
    FExpression.NextText(FHead, accepted);
}

void TcxMaskEditRegExprExMode::SetEditMask(const AnsiString& mask)
{
    ClearUpdate();
    TcxMaskEditRegExprMode::SetEditMask(mask);
    FNeedUpdateEditValue = !HasInnerEdit();
    if (FExpression.IsCompiled())
        FUpdate = PendingLiterals();
}

void TcxMaskEditRegExprExMode::GetEmptyValue(AnsiString& text)
{
    text = FExpression.IsCompiled() ? LeadingLiterals(FExpression.Stream(), Settings().CaseInsensitive) : AnsiString();
}

void TcxMaskEditRegExprExMode::GetFormattedText(AnsiString& text, bool)
{
    text = FExpression.IsCompiled() ? FormatRegExprText(FExpression, text, true) : AnsiString();
    RebuildFromHead();
}

bool TcxMaskEditRegExprExMode::IsValid(const AnsiString& text)
{
    const MaskModeSettings settings = Settings();
    const RegExprValidity validity{settings.CaseInsensitive, settings.IgnoreMaskBlank, true};
    return FExpression.IsCompiled() && IsRegExprTextValid(FExpression.Stream(), text, validity);
}

void TcxMaskEditRegExprExMode::UpdateEditValue()
{
    if (!FNeedUpdateEditValue || !FEdit)
        return;
    AnsiString empty;
    GetEmptyValue(empty);
    Edit().InternalSetEditValueChecked(empty);
    FNeedUpdateEditValue = false;
}

void TcxMaskEditRegExprExMode::MoveRight()
{
    if (FTail.empty())
        return;
    char c = FTail.front();
    NextCompleting(c);
    // Only the forced characters that the text really holds go along; the automaton steps back
    // over the others.
    std::size_t held = 0;
    while (held < FUpdate.size() && held + 1 < FTail.size() && FTail[held + 1] == FUpdate[held])
        ++held;
    for (std::size_t i = held; i < FUpdate.size(); ++i)
        FExpression.Prev();
    FHead += FTail.substr(0, held + 1);
    FTail.erase(0, held + 1);
}

void TcxMaskEditRegExprExMode::MoveLeft()
{
    if (FHead.empty())
        return;
    PrevCompleting();
    std::size_t count = std::min(std::size_t(FDeleteCount) + 1, FHead.size());
    if (FExpression.IsStart())
        count = FHead.size();
    FTail.insert(0, FHead.substr(FHead.size() - count));
    FHead.resize(FHead.size() - count);
}

// Places the caret where Head ends after it was moved outside the mode, never inside a run of
// forced characters.
void TcxMaskEditRegExprExMode::ResyncEx()
{
    if (!HasInnerEdit())
        return;
    const AnsiString text = Edit().InnerText();
    if (FHead.empty() && FTail.empty() && !text.empty()) {
        FTail = text;
        FExpression.Reset();
        FMouseAction = true;
    }
    if (!FMouseAction)
        return;
    FMouseAction = false;
    const std::size_t start = std::size_t(Edit().SelStart());
    const std::size_t end = start + std::size_t(Edit().SelLength());
    const bool grew = FHead.size() < start;
    while (FHead.size() < start && !FTail.empty())
        MoveRight();
    if (grew && FHead.size() > start)
        MoveLeft();
    while (FHead.size() > start)
        MoveLeft();
    if (FHead.size() != start)
        Edit().SetSelStartSilently(int(FHead.size()));
    if (end > start) {
        const int selectionStart = int(FHead.size());
        while (FHead.size() < end && !FTail.empty())
            MoveRight();
        Edit().SetSelStartSilently(selectionStart);
        Edit().SetSelLengthSilently(int(FHead.size()) - selectionStart);
    }
}

// Forced characters that now fall at the end of the text are typed there; the caret returns.
void TcxMaskEditRegExprExMode::AppendTail()
{
    ClearUpdate();
    for (char original : FTail) {
        char c = original;
        FExpression.Next(c);
        Edit().SetSelStartSilently(Edit().SelStart() + 1);
    }
    FExpression.SetLiteralCompletion(true);
    FExpression.SetLiteralCompletion(false);
    for (char literal : FUpdate) {
        FTail += literal;
        Edit().SendChar(literal);
    }
    for (std::size_t i = 0; i < FTail.size(); ++i) {
        FExpression.Prev();
        Edit().SetSelStartSilently(Edit().SelStart() - 1);
    }
    ClearUpdate();
}

void TcxMaskEditRegExprExMode::DeleteSelection()
{
    TcxMaskEditRegExprMode::DeleteSelection();
    RebuildFromHead();
}

void TcxMaskEditRegExprExMode::RestoreSelection()
{
    TcxMaskEditRegExprMode::RestoreSelection();
    RebuildFromHead();
}

// Taking out a selection may leave Head just before forced characters that the selection began
// with: they stay in the text, join Head, and the selection shrinks to what follows them.
bool TcxMaskEditRegExprExMode::AbsorbPendingIntoSelection()
{
    const AnsiString literals = PendingLiterals();
    if (literals.empty() || !FSelection.starts_with(literals))
        return false;
    AnsiString accepted;
    FExpression.NextText(literals, accepted);
    FHead += literals;
    FTail.insert(0, FSelection.substr(literals.size()));
    FSelection.clear();
    const int start = Edit().SelStart() + int(literals.size());
    const int length = Edit().SelLength() - int(literals.size());
    Edit().SetSelStartSilently(start);
    Edit().SetSelLengthSilently(length);
    return true;
}

// When Head ends just before forced characters that the text holds next, they join Head and the
// caret moves past them (silently: the inner edit's own key would stop short of them).
bool TcxMaskEditRegExprExMode::TakePendingFromTail()
{
    const AnsiString literals = PendingLiterals();
    if (literals.empty() || !FTail.starts_with(literals))
        return false;
    MoveTailToHead(int(literals.size()));
    Edit().SetSelStartSilently(int(FHead.size()));
    return true;
}

// Head may end just before forced characters (after End, or a selection taken out): they are
// taken from the text when it holds them, else typed.
void TcxMaskEditRegExprExMode::AbsorbPendingAtCaret()
{
    if (TakePendingFromTail())
        return;
    const AnsiString literals = PendingLiterals();
    AnsiString accepted;
    FExpression.NextText(literals, accepted);
    FHead += literals;
    for (char literal : literals)
        Edit().SendChar(literal);
}

void TcxMaskEditRegExprExMode::PrepareSelectAll()
{
    ResyncEx();
    MoveTailToHead(int(FTail.size()));
}

bool TcxMaskEditRegExprExMode::PressEnd()
{
    PrepareSelectAll();
    return true;
}

bool TcxMaskEditRegExprExMode::PressHome()
{
    ResyncEx();
    if (!FHead.empty()) {
        FTail.insert(0, FHead);
        FHead.clear();
        FExpression.Reset();
    }
    return true;
}

bool TcxMaskEditRegExprExMode::PressSymbol(char& c)
{
    ResyncEx();
    if (Edit().SelLength() > 0) {
        DeleteSelection();
        if (AbsorbPendingIntoSelection())
            return PressSymbol(c);
    } else {
        AbsorbPendingAtCaret();
    }
    if (!NextCompleting(c)) {
        RestoreSelection();
        Beep();
        return false;
    }
    if (!CheckTail()) {
        // The rest of the text could not follow what is typed: refused, as Delete is.
        for (std::size_t i = 0; i <= FUpdate.size(); ++i)
            FExpression.Prev();
        ClearUpdate();
        RestoreSelection();
        Beep();
        return false;
    }
    FSelection.clear();
    FHead += c;
    FHead += FUpdate;
    const AnsiString typed = c + FUpdate;
    for (char ch : typed)
        Edit().SendChar(ch);
    AppendTail();
    return false;
}

bool TcxMaskEditRegExprExMode::PressBackspaceAfterHead()
{
    PrevCompleting();
    if (FExpression.IsStart() && Edit().SelStart() == FDeleteCount) {
        // Only forced characters precede the caret: they stay.
        RebuildFromHead();
        Beep();
        return false;
    }
    const std::size_t count = std::min(std::size_t(FDeleteCount) + 1, FHead.size());
    const AnsiString removed = FHead.substr(FHead.size() - count);
    FHead.resize(FHead.size() - count);
    if (!CheckTail()) {
        FHead += removed;
        RebuildFromHead();
        Beep();
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
        Edit().SendChar('\b');
    AppendTail();
    return false;
}

bool TcxMaskEditRegExprExMode::PressBackspace()
{
    ResyncEx();
    if (Edit().SelLength() > 0)
        return PressOverSelection([this] { return PressBackspace(); }, 0);
    if (FHead.empty())
        return false;
    return PressBackspaceAfterHead();
}

// Deleting forward is refused, with a beep, where the rest of the text would no longer fit:
// cutting it off would lose what the user typed there.
bool TcxMaskEditRegExprExMode::PressDeleteBeforeTail()
{
    if (!PendingLiterals().empty()) {
        Beep(); // forced characters at the caret cannot be deleted
        return false;
    }
    const std::size_t headLength = FHead.size();
    MoveRight();
    const std::size_t count = FHead.size() - headLength;
    const AnsiString removed = FHead.substr(headLength);
    MoveLeft();
    FTail.erase(0, removed.size());
    if (!CheckTail()) {
        FTail.insert(0, removed);
        Beep();
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
        Edit().SendKeyDown(VK_DELETE);
    AppendTail();
    return false;
}

bool TcxMaskEditRegExprExMode::PressDelete()
{
    ResyncEx();
    if (Edit().SelLength() > 0)
        return PressOverSelection([this] { return PressDelete(); }, VK_DELETE);
    if (FTail.empty())
        return false;
    return PressDeleteBeforeTail();
}

// Backspace or Delete over a selection: the inner edit deletes it (key 0 sends Backspace) and the
// forced characters after it are completed, or the deletion is refused when the rest of the text
// would not fit.
template <class Press>
bool TcxMaskEditRegExprExMode::PressOverSelection(Press pressAgain, WORD key)
{
    DeleteSelection();
    if (AbsorbPendingIntoSelection())
        return pressAgain();
    if (!CheckTail()) {
        RestoreSelection();
        Beep();
        return false;
    }
    FSelection.clear();
    if (key == 0)
        Edit().SendChar('\b');
    else
        Edit().SendKeyDown(key);
    AppendTail();
    return false;
}

bool TcxMaskEditRegExprExMode::PressLeft()
{
    ResyncEx();
    if (FHead.empty())
        return true;
    const bool shift = Edit().IsShiftSelecting();
    if (!shift && HasSelectionEndingAtCaret()) {
        MoveHeadToTail(Edit().SelLength());
        RebuildFromHead();
        return !TakePendingFromTail();
    }
    if (!shift && HasSelectionStartingAtCaret())
        return true;
    PrevCompleting();
    MoveHeadToTailWithoutStepping(1);
    const int start = Edit().SelStart();
    if (FExpression.IsStart() && (start == FDeleteCount || (start == 0 && Edit().SelLength() == FDeleteCount)))
        --FDeleteCount;
    for (int i = 0; i < FDeleteCount && !FHead.empty(); ++i) {
        MoveHeadToTailWithoutStepping(1);
        Edit().SendKeyDown(VK_LEFT);
    }
    return true;
}

bool TcxMaskEditRegExprExMode::PressRight()
{
    ResyncEx();
    if (FTail.empty())
        return true;
    const bool shift = Edit().IsShiftSelecting();
    if (!shift && HasSelectionStartingAtCaret()) {
        MoveTailToHead(Edit().SelLength());
        return !TakePendingFromTail();
    }
    if (!shift && HasSelectionEndingAtCaret())
        return true;
    const std::size_t headLength = FHead.size();
    MoveRight();
    for (std::size_t i = headLength + 1; i < FHead.size(); ++i)
        Edit().SendKeyDown(VK_RIGHT);
    return true;
}

void TcxMaskEditRegExprExMode::SetText(const AnsiString& text)
{
    FExpression.Reset();
    ClearUpdate();
    FHead = text;
    FTail.clear();
    AnsiString accepted;
    FExpression.NextText(FHead, accepted);
    if (HasInnerEdit()) {
        FMouseAction = true;
        ResyncEx();
    }
    FPastedLength = 0;
}
