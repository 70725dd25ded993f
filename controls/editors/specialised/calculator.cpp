// The pocket calculator: its button grid, arithmetic, memory, keys and painting.
#include "controls/editors/specialised/calculator.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/painter.h"
#include "controls/foundation/painter_standard.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/clipboard_object.h"
#include "platform/forms/colors.h"
#include "platform/gdi/draw_text.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/string_routines.h"
#include "platform/user/clipboard.h"
#include "platform/user/sounds.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/gdi/clipping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Draws and runs a calculator whose current number lives in its display text: arithmetic parses
// that text and writes the formatted result back. Mouse clicks and keys both end in PressButton,
// which edits the text, works the memory or applies the pending operation. FEntryState steers
// this: 0 means the next digit starts a new number, 1 means an operand is being entered, 2 means
// an error is shown. FLastOperation and FOperand hold the operation waiting for its right-hand
// number. BuildGrid fills the button array that hit testing and painting read, so it must run
// again whenever the metrics change.
struct ButtonLook
{
    const char* Caption;
    TColor Color;
};

// A TColor keeps red in its low byte and blue in its high one, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr TColor kMaroon = TColor(0x000080);
constexpr TColor kRed = TColor(0x0000FF);
constexpr TColor kBlue = TColor(0xFF0000);
constexpr TColor kNavy = TColor(0x800000);

// Indexed by the cb button constants, so the rows must stay in the order of those constants. The
// comma is a placeholder: BuildGrid puts the locale's decimal separator there.
constexpr ButtonLook kButtonLooks[kCalcButtonCount] = {
    {"Back", kMaroon}, {"CE", kMaroon}, {"C", kMaroon},   {"MC", kRed},     {"MR", kRed},   {"MS", kRed},
    {"M+", kRed},      {"0", kBlue},    {"1", kBlue},     {"2", kBlue},     {"3", kBlue},   {"4", kBlue},
    {"5", kBlue},      {"6", kBlue},    {"7", kBlue},     {"8", kBlue},     {"9", kBlue},   {"+/-", kBlue},
    {",", kBlue},      {"/", kRed},     {"*", kRed},      {"-", kRed},      {"+", kRed},    {"sqrt", kNavy},
    {"%", kNavy},      {"1/x", kNavy},  {"=", kRed},
};

// Rounded a × b / c, as the grid's proportions are given.
int ScaleBy(int a, int b, int c)
{
    // The product is taken in 64 bits so that it cannot overflow an int. Adding half the divisor,
    // with the product's sign, rounds halves away from zero: 23 × 3 / 22 gives (69 + 11) / 22 = 3.
    const long long product = static_cast<long long>(a) * b;
    return int((product + (product >= 0 ? c / 2 : -c / 2)) / c);
}

bool IsArithmetic(Byte button)
{
    // Relies on the four operators having consecutive indexes, from divide to add.
    return button >= cbDivide && button <= cbAdd;
}

} // namespace

// Finds the button height whose five rows and six gaps come closest to the room available, and
// returns 22 at the least. For a client area of 196 by 128 the target is min(128, 130) = 128;
// height 22 needs 5 × 22 + 6 × 3 = 128, an exact fit, so 22 is chosen.
int ScaledCalculatorButtonHeight(int clientWidth, int clientHeight)
{
    const int target = std::min(clientHeight, ScaleBy(clientWidth, 131, 198));
    int best = target;
    int chosen = 22;
    for (int h = 22;; ++h) {
        const int needed = 5 * h + 6 * ScaleBy(h, 3, 22);
        const int difference = std::abs(needed - target);
        // The needed height grows with h, so the difference shrinks up to the best fit and then
        // grows; the first h that does not improve ends the search. On a tie the smaller height
        // stays.
        if (difference >= best)
            break;
        best = difference;
        chosen = h;
    }
    return chosen;
}

// Derives every measure from the button height, in the proportions of a button 22 high. For 22
// that gives buttons 28 wide, gaps of 3, wide buttons of 48, font size 8 and a calculator of 196
// by 128.
TcxCalculatorMetrics CalculatorMetricsFor(int h)
{
    TcxCalculatorMetrics m;
    m.ButtonHeight = h;
    m.ButtonWidth = ScaleBy(h, 28, 22);
    m.Gap = ScaleBy(h, 3, 22);
    m.WideButtonWidth = ScaleBy(m.ButtonWidth, 17, 10);
    m.FontSize = ScaleBy(h, 8, 22);
    m.CalcHeight = 5 * m.ButtonHeight + 6 * m.Gap;
    // Six columns, the gaps around them with one extra between the memory column and the keypad,
    // and 4 more pixels at that same place. BuildGrid's x0 uses the same sum, so the two must
    // change together.
    m.CalcWidth = 6 * m.ButtonWidth + 8 * m.Gap + 4;
    return m;
}

template <> void ClassDescription<TcxCustomCalculator>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomCalculator)
template <> void ClassDescription<TcxCalculator>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCalculator)

TcxCustomCalculator::TcxCustomCalculator(TComponent* owner) : TcxControl(owner)
{
    SetColor(clBtnFace);
    SetParentColor(false);
    SetTabStop(true);
    SetControlStyle({csCaptureMouse, csOpaque});
    SetKeys({kAll, kArrows, kChars, kTab});
    // The grid needs metrics before it can be laid out, and the bounds are set last because they
    // come from the same metrics.
    FMetrics = CalculatorMetricsFor(22);
    BuildGrid();
    ResetOperands();
    UpdateMemoryButtons();
    SetBounds(GetLeft(), GetTop(), FMetrics.CalcWidth, FMetrics.CalcHeight);
}

// --- Geometry -----------------------------------------------------------------------------------

void TcxCustomCalculator::CalculateMetrics(int width, int height)
{
    // The font is measured on the screen, so a calculator without a window yet can be sized.
    TcxScreenCanvas screen;
    // With a scaled font the size of the control decides the button height; otherwise the font
    // does, at twice its height.
    const int h = FScaleFont ? ScaledCalculatorButtonHeight(width, height) : 2 * screen.FontHeight(GetFont());
    FMetrics = CalculatorMetricsFor(std::max(h, 1));
    BuildGrid();
}

// Places each button from FMetrics and resets its pressed and grayed marks. The closing
// UpdateMemoryButtons call is needed to gray the memory buttons again.
void TcxCustomCalculator::BuildGrid()
{
    const int bw = FMetrics.ButtonWidth;
    const int bh = FMetrics.ButtonHeight;
    const int g = FMetrics.Gap;
    for (Byte i = 0; i < kCalcButtonCount; ++i) {
        TcxCalcButton& b = FButtons[i];
        b.Index = i;
        b.Caption = i == cbDecimal ? AnsiString(1, FormatSettings().DecimalSeparator) : kButtonLooks[i].Caption;
        b.CaptionColor = kButtonLooks[i].Color;
        b.Bounds = {};
        b.Down = false;
        b.Grayed = false;
    }
    // Row 0 holds the wide buttons and rows 1 to 4 the rest. With height 22 and gap 3, row 1 runs
    // from 28 to 50.
    const auto rowTop = [&](int r) { return r * (bh + g) + g; };
    const auto rowBottom = [&](int r) { return (r + 1) * (bh + g); };
    for (int r = 1; r <= 4; ++r)
        FButtons[cbMemoryClear + r - 1].Bounds = {g, rowTop(r), g + bw, rowBottom(r)};
    // Left edge of the keypad, before its first gap: 28 + 6 + 4 = 38 at the default size, so the
    // first keypad column spans 41 to 69.
    const int x0 = bw + 2 * g + 4;
    const Byte keypad[4][5] = {{Byte(cbDigit0 + 7), Byte(cbDigit0 + 8), Byte(cbDigit0 + 9), cbDivide, cbSqrt},
                               {Byte(cbDigit0 + 4), Byte(cbDigit0 + 5), Byte(cbDigit0 + 6), cbMultiply, cbPercent},
                               {Byte(cbDigit0 + 1), Byte(cbDigit0 + 2), Byte(cbDigit0 + 3), cbSubtract, cbReciprocal},
                               {cbDigit0, cbSign, cbDecimal, cbAdd, cbEquals}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            FButtons[keypad[r][c]].Bounds = {x0 + g + c * (g + bw), rowTop(r + 1), x0 + (c + 1) * (g + bw),
                                             rowBottom(r + 1)};
    // The wide buttons are laid from right to left, flush with the equals button. At the default
    // size C spans 145 to 193, CE 94 to 142 and Back 43 to 91.
    int right = FButtons[cbEquals].Bounds.Right;
    for (Byte wide : {cbClear, cbCancelEntry, cbBack}) {
        FButtons[wide].Bounds = {right - FMetrics.WideButtonWidth, rowTop(0), right, rowBottom(0)};
        right -= FMetrics.WideButtonWidth + g;
    }
    // Rebuilding only lays out: the memory and a pending operation stay, so a calculator that is
    // resized (as a drop-down one is each time it opens) keeps what the user stored.
    UpdateMemoryButtons();
}

void TcxCustomCalculator::Resize()
{
    // Setting the client size below can bring control back here, and the flag stops that
    // recursion.
    if (FResizing)
        return;
    FResizing = true;
    CalculateMetrics(GetClientWidth(), GetClientHeight());
    // The control snaps to the exact size of its grid, which may differ from the size asked for.
    SetClientWidth(FMetrics.CalcWidth);
    SetClientHeight(FMetrics.CalcHeight);
    FResizing = false;
    TcxControl::Resize();
}

void TcxCustomCalculator::SetScaleFont(bool value)
{
    if (FScaleFont == value)
        return;
    FScaleFont = value;
    Resize();
    Invalidate();
}

// Grayed buttons are reported too, so callers must check for them; a point in a gap gives
// kCalcNoButton.
Byte TcxCustomCalculator::HitTest(int x, int y) const
{
    for (const TcxCalcButton& b : FButtons)
        if (RectContainsPoint(b.Bounds, TPoint{x, y}))
            return b.Index;
    return kCalcNoButton;
}

void TcxCustomCalculator::InvalidateButton(Byte index)
{
    if (index >= kCalcButtonCount || !HandleAllocated())
        return;
    TRect r = FButtons[index].Bounds;
    InvalidateRect(GetHandle(), &r, false);
}

// A memory of 0 counts as empty, so storing 0 grays both buttons as well. This sets the marks
// without repainting them.
void TcxCustomCalculator::UpdateMemoryButtons()
{
    FButtons[cbMemoryClear].Grayed = FMemory == 0;
    FButtons[cbMemoryRecall].Grayed = FMemory == 0;
}

// --- Arithmetic ---------------------------------------------------------------------------------

long double TcxCustomCalculator::GetDisplayValue()
{
    // The error text is not a number, so it counts as 0.
    if (FEntryState == 2)
        return 0;
    AnsiString text = Trim(GetDisplayText());
    // The separators go first because TryStrToFloat does not accept them. Blank or unreadable text
    // then counts as 0.
    text.erase(std::remove(text.begin(), text.end(), FormatSettings().ThousandSeparator), text.end());
    Extended value = 0;
    if (text.empty() || !TryStrToFloat(text, value))
        return 0;
    return value;
}

void TcxCustomCalculator::SetDisplayValue(long double value)
{
    // A result beyond the float range is an error, as a division by zero is, not a number to show.
    if (!std::isfinite(value)) {
        ShowError();
        return;
    }
    // The text is rounded to the precision, with at least two digits, and later steps read the
    // rounded number back. At precision 3, 1 / 3 goes on as 0.333.
    const AnsiString text = FloatToStrF(value, ffGeneral, std::max<int>(2, FPrecision), 0);
    // Unchanged text is not written again and raises no change event.
    if (text == GetDisplayText())
        return;
    SetDisplayText(text);
    if (OnDisplayTextChanged)
        OnDisplayTextChanged(this);
}

// FOperand needs no reset: while the last operation is cbEquals, ApplyOperation does not use it
// before replacing it.
void TcxCustomCalculator::ResetOperands()
{
    FLastOperation = cbEquals;
    FEntryState = 0;
    FMemory = 0;
    UpdateMemoryButtons();
}

// Leaves the error state and drops the pending operation, but does not touch the display text.
void TcxCustomCalculator::CancelError()
{
    if (FEntryState != 2)
        return;
    FEntryState = 0;
    FLastOperation = cbEquals;
}

// Replaces a shown result with "0" when a new number begins. During an entry it does nothing, so
// digits go on being appended.
void TcxCustomCalculator::StartEntry()
{
    if (FEntryState != 0)
        return;
    FEntryState = 1;
    SetDisplayText("0");
}

void TcxCustomCalculator::Beep()
{
    if (FBeepOnError)
        MessageBeep(0);
}

void TcxCustomCalculator::ShowError()
{
    // The state is set before the text, so a value read while the text changes is already 0.
    FEntryState = 2;
    SetDisplayText(AnsiString(kCalcError));
    Beep();
}

// Finishes the pending operation with the number just entered, then makes the pressed button the
// pending one. Evaluation runs left to right without precedence: 2 + 3 × 4 = shows 5 at the × and
// 20 at the end. When no operand was entered since the last operator, the calculation is skipped,
// so pressing + and then × just changes the operator.
void TcxCustomCalculator::ApplyOperation(Byte button)
{
    if (FEntryState == 1) {
        // Must come before the calculation: ShowError sets the state to 2, and clearing it
        // afterwards would lose the error.
        FEntryState = 0;
        long double right = GetDisplayValue();
        // After × or ÷ a percentage is a plain fraction, after + or - it is a share of the left
        // operand: 200 × 10 % gives 20, while 200 + 10 % gives 200 + 20 = 220.
        if (button == cbPercent) {
            if (FLastOperation == cbDivide || FLastOperation == cbMultiply)
                right = right / 100;
            else if (FLastOperation == cbSubtract || FLastOperation == cbAdd)
                right = FOperand * right / 100;
        }
        switch (FLastOperation) {
        case cbDivide:
            if (right == 0) {
                ShowError();
                return;
            }
            SetDisplayValue(FOperand / right);
            break;
        case cbMultiply:
            SetDisplayValue(FOperand * right);
            break;
        case cbSubtract:
            SetDisplayValue(FOperand - right);
            break;
        case cbAdd:
            SetDisplayValue(FOperand + right);
            break;
        default:
            break;
        }
    }
    FLastOperation = button;
    FOperand = GetDisplayValue();
    if ((button == cbPercent || button == cbEquals) && OnCalculated)
        OnCalculated(this);
}

void TcxCustomCalculator::PressButton(Byte index)
{
    // The event comes before every check, so listeners also hear of presses that an error state
    // then refuses.
    if (OnButtonPress)
        OnButtonPress(this, index);
    if (index >= kCalcButtonCount)
        return;
    // While an error is shown only CE and C get through; other buttons show the error again.
    if (FEntryState == 2 && index != cbCancelEntry && index != cbClear) {
        ShowError();
        return;
    }
    const char separator = FormatSettings().DecimalSeparator;
    if (index == cbDecimal) {
        // Starting the entry first makes a separator pressed after a result give "0" plus the
        // separator. A second separator in the same number is ignored.
        StartEntry();
        const AnsiString text = GetDisplayText();
        if (text.find(separator) == AnsiString::npos)
            SetDisplayText(text + separator);
        return;
    }
    if (index >= cbDigit0 && index <= cbDigit9) {
        StartEntry();
        AnsiString text = GetDisplayText();
        // Drops the lone zero so that 0 followed by 5 reads 5, not 05.
        if (text == "0")
            text.clear();
        const std::size_t minus = text.find('-');
        // The limit counts characters, so the decimal separator uses up a place, while a leading
        // minus adds one: at precision 15 a negative number may have 16 characters.
        const std::size_t limit = std::max<std::size_t>(2, FPrecision) + (minus == AnsiString::npos ? 0 : minus + 1);
        if (text.size() < limit)
            SetDisplayText(text + char('0' + (index - cbDigit0)));
        else
            Beep();
        return;
    }
    switch (index) {
    case cbBack: {
        StartEntry();
        AnsiString text = GetDisplayText();
        // Neither an empty text nor a lone minus is left behind: both "7" and "-7" become "0".
        if (text.size() <= 1 || (text.size() == 2 && text[0] == '-'))
            SetDisplayText("0");
        else
            SetDisplayText(text.substr(0, text.size() - 1));
        break;
    }
    case cbSign:
        // The entry state is kept, so typing can go on after the change of sign: 5, +/-, 3 reads
        // -53.
        SetDisplayValue(-GetDisplayValue());
        break;
    case cbSqrt:
    case cbReciprocal: {
        // With an operator pending, the result has to count as its right operand: 9 + 16 sqrt =
        // must give 9 + 4 = 13. Without one, the next digit starts a new number. It is set before
        // the calculation so that an error can still override it.
        FEntryState = IsArithmetic(FLastOperation) ? 1 : 0;
        const long double value = GetDisplayValue();
        if (index == cbSqrt) {
            if (value < 0)
                ShowError();
            else
                SetDisplayValue(std::sqrt(value));
        } else {
            if (value == 0)
                ShowError();
            else
                SetDisplayValue(1 / value);
        }
        break;
    }
    case cbDivide:
    case cbMultiply:
    case cbSubtract:
    case cbAdd:
    case cbPercent:
    case cbEquals:
        ApplyOperation(index);
        break;
    case cbCancelEntry:
    case cbClear:
        // Leaves the error state first. Both buttons also drop the pending operation, and the
        // memory stays.
        FEntryState = 0;
        SetDisplayValue(0);
        FLastOperation = cbEquals;
        break;
    case cbMemoryAdd:
    case cbMemoryStore:
        // The display keeps its number, but the next digit starts a new one.
        FEntryState = 0;
        FMemory = index == cbMemoryAdd ? FMemory + GetDisplayValue() : GetDisplayValue();
        UpdateMemoryButtons();
        InvalidateButton(cbMemoryClear);
        InvalidateButton(cbMemoryRecall);
        break;
    case cbMemoryRecall:
        // Going back to 0 makes StartEntry open a fresh entry even in the middle of typing. The
        // recalled number then counts as an entered operand, so 5 + MR = adds the memory.
        FEntryState = 0;
        StartEntry();
        SetDisplayValue(FMemory);
        break;
    case cbMemoryClear:
        FMemory = 0;
        UpdateMemoryButtons();
        InvalidateButton(cbMemoryClear);
        InvalidateButton(cbMemoryRecall);
        break;
    default:
        break;
    }
}

void TcxCustomCalculator::CopyToClipboard()
{
    Clipboard()->SetAsText(GetDisplayText());
}

void TcxCustomCalculator::PasteFromClipboard()
{
    if (!Clipboard()->HasFormat(CF_TEXT))
        return;
    AnsiString text = Clipboard()->GetAsText();
    const AnsiString& currency = FormatSettings().CurrencyString;
    // An empty currency string would be found at position 0 without end, so it must not enter the
    // loop.
    if (!currency.empty())
        for (std::size_t at = text.find(currency); at != AnsiString::npos; at = text.find(currency))
            text.erase(at, currency.size());
    Extended value = 0;
    // Text that is not a number is pasted as 0.
    if (!TryStrToFloat(Trim(text), value))
        value = 0;
    SetDisplayValue(value);
    // A pasted number counts as an entered operand, so a pending operation will use it.
    FEntryState = 1;
}

void TcxCustomCalculator::RequestClose(Byte reason)
{
    if (OnCloseRequest)
        OnCloseRequest(this, reason);
}

// --- Mouse and keys -----------------------------------------------------------------------------

void TcxCustomCalculator::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    // A popup calculator does not take the focus when clicked.
    if (!IsDesigning() && !FIsPopup && CanFocus())
        SetFocus();
    const Byte hit = HitTest(x, y);
    if (button == mbLeft && hit != kCalcNoButton && !FButtons[hit].Grayed) {
        // The capture brings the moves and the release here even when the mouse leaves the
        // control. The press itself waits for MouseUp.
        SetMouseCapture(true);
        FIsTracking = true;
        FMouseButton = hit;
        FButtons[hit].Down = true;
        InvalidateButton(hit);
    }
    TcxControl::MouseDown(button, shift, x, y);
}

void TcxCustomCalculator::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TcxControl::MouseMove(shift, x, y);
    const Byte hit = HitTest(x, y);
    if (FIsTracking) {
        // The held button springs up when the mouse slides off it and goes down again on return;
        // hot tracking rests meanwhile.
        const bool down = hit == FMouseButton;
        if (FButtons[FMouseButton].Down != down) {
            FButtons[FMouseButton].Down = down;
            InvalidateButton(FMouseButton);
        }
        return;
    }
    if (GetButtonPainter()->ShowsHotParts() && GetEnabled() && !Dragging())
        SetHotButton(hit);
}

void TcxCustomCalculator::SetHotButton(Byte button)
{
    if (button == FHotButton)
        return;
    const Byte old = FHotButton;
    FHotButton = button;
    // Both the old and the new hot button need repainting; grayed ones look the same either way.
    for (Byte b : {old, button})
        if (b != kCalcNoButton && !FButtons[b].Grayed)
            InvalidateButton(b);
}

void TcxCustomCalculator::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxControl::MouseUp(button, shift, x, y);
    if (!FIsTracking)
        return;
    // The button and its state are copied and the tracking is fully ended before PressButton runs,
    // so its event handlers find the mouse state already settled.
    const Byte tracked = FMouseButton;
    const bool wasDown = FButtons[tracked].Down;
    FIsTracking = false;
    FButtons[tracked].Down = false;
    InvalidateButton(tracked);
    SetMouseCapture(false);
    FMouseButton = kCalcNoButton;
    // Releasing any mouse button ends the tracking, but only the left one, over the button first
    // pressed, counts as a click.
    if (wasDown && button == mbLeft)
        PressButton(tracked);
}

void TcxCustomCalculator::MouseLeave(TControl* control)
{
    TcxControl::MouseLeave(control);
    if (GetButtonPainter()->ShowsHotParts() && GetEnabled() && !Dragging())
        SetHotButton(kCalcNoButton);
}

void TcxCustomCalculator::ReleaseKeyboardButton()
{
    if (FKeyButton == kCalcNoButton)
        return;
    FButtons[FKeyButton].Down = false;
    InvalidateButton(FKeyButton);
    FKeyButton = kCalcNoButton;
    // Paints at once, so that a short key press is still seen.
    if (HandleAllocated())
        Update();
}

// Shows a button as held by the keyboard and presses it once. The keyboard's repeat brings the
// same button again and is ignored until KeyUp; Back is left to KeyPress, which lets it repeat.
void TcxCustomCalculator::PressKeyButton(Byte button)
{
    if (button == FKeyButton)
        return;
    ReleaseKeyboardButton();
    FKeyButton = button;
    FButtons[button].Down = true;
    InvalidateButton(button);
    if (HandleAllocated())
        Update();
    if (button != cbBack)
        PressButton(button);
}

// Handles keys that have no character of their own in KeyPress, and the letter shortcuts. For
// letters the key code is the capital letter, whatever the Shift state.
void TcxCustomCalculator::KeyDown(Word& key, TShiftState shift)
{
    TcxControl::KeyDown(key, shift);
    const bool ctrl = shift.Contains(ssCtrl);
    Byte button = kCalcNoButton;
    switch (key) {
    case VK_RETURN:
        button = cbEquals;
        break;
    case VK_ESCAPE:
        button = cbClear;
        break;
    case VK_DELETE:
        button = cbCancelEntry;
        break;
    case 'C':
        // Ctrl+C must not clear: it reaches KeyPress as character 3 and copies there.
        button = ctrl ? kCalcNoButton : Byte(cbClear);
        break;
    case 'L':
        button = ctrl ? Byte(cbMemoryClear) : kCalcNoButton;
        break;
    case 'M':
        button = ctrl ? Byte(cbMemoryStore) : kCalcNoButton;
        break;
    case 'P':
        button = ctrl ? Byte(cbMemoryAdd) : kCalcNoButton;
        break;
    case 'R':
        button = ctrl ? cbMemoryRecall : cbReciprocal;
        break;
    case VK_F9:
        button = cbSign;
        break;
    default:
        break;
    }
    if (button != kCalcNoButton)
        PressKeyButton(button);
}

void TcxCustomCalculator::KeyPress(char& key)
{
    TcxControl::KeyPress(key);
    // Ctrl+C and Ctrl+V arrive as the control characters 3 and 22.
    if (key == 3) {
        CopyToClipboard();
        return;
    }
    if (key == 22) {
        PasteFromClipboard();
        return;
    }
    Byte button = kCalcNoButton;
    switch (key) {
    case '\b':
        button = cbBack;
        break;
    case '%':
        button = cbPercent;
        break;
    case '*':
        button = cbMultiply;
        break;
    case '+':
        button = cbAdd;
        break;
    // Both characters stand for the decimal button, whatever the locale; PressButton inserts the
    // locale's own separator.
    case ',':
    case '.':
        button = cbDecimal;
        break;
    case '-':
        button = cbSubtract;
        break;
    case '/':
        button = cbDivide;
        break;
    case '=':
        button = cbEquals;
        break;
    case '@':
        button = cbSqrt;
        break;
    default:
        if (key >= '0' && key <= '9')
            button = Byte(cbDigit0 + (key - '0'));
        break;
    }
    if (button == kCalcNoButton)
        return;
    PressKeyButton(button);
    // Back repeats with the keyboard's own repeat: each Backspace character acts while it is held.
    if (button == cbBack && FKeyButton == cbBack)
        PressButton(cbBack);
}

void TcxCustomCalculator::KeyUp(Word& key, TShiftState shift)
{
    TcxControl::KeyUp(key, shift);
    ReleaseKeyboardButton();
}

void TcxCustomCalculator::FocusChanged()
{
    TcxControl::FocusChanged();
    // The equals button is drawn as the default one while focused, so a change of focus has to
    // repaint it.
    InvalidateButton(cbEquals);
}

// --- Painting -----------------------------------------------------------------------------------

TcxCustomLookAndFeelPainter* TcxCustomCalculator::GetButtonPainter()
{
    return PainterOf(ClassOf<TcxStandardLookAndFeelPainter>());
}

void TcxCustomCalculator::Paint()
{
    TcxCanvas* canvas = GetCxCanvas();
    TCanvas* target = canvas->GetCanvas();
    target->GetBrush()->SetStyle(bsSolid);
    target->GetBrush()->SetColor(GetColor());
    target->FillRect(GetClientRect());
    target->SetFont(GetFont());
    if (FScaleFont) {
        target->GetFont()->SetSize(FMetrics.FontSize);
        // The size reaches 10, and with it bold type, from a button height of 27: 27 × 8 / 22
        // rounds to 10.
        target->GetFont()->SetStyle(FMetrics.FontSize >= 10 ? TFontStyles{fsBold} : TFontStyles{});
    }
    TcxCustomLookAndFeelPainter* painter = GetButtonPainter();
    const bool focused = IsFocused();
    for (const TcxCalcButton& b : FButtons) {
        TRect r = b.Bounds;
        // Buttons outside the area being repainted are skipped, so invalidating one button redraws
        // little else.
        if (!RectVisible(target->GetHandle(), &r))
            continue;
        const bool disabled = b.Grayed || !GetEnabled();
        // The first match wins: disabled, pressed, hot, then default. A held button that the mouse
        // has slid off is kept from looking hot.
        TcxButtonState state = cxbsNormal;
        if (disabled)
            state = cxbsDisabled;
        else if (b.Down)
            state = cxbsPressed;
        else if (b.Index == FHotButton && b.Index != FMouseButton)
            state = cxbsHot;
        else if (b.Index == cbEquals && focused)
            state = cxbsDefault;
        // The face is drawn without a caption because the caption has its own colour and moves
        // with the pressed face.
        painter->DrawButton(canvas, r, AnsiString(), state);
        TRect text = r;
        if (state == cxbsPressed) {
            const int offset = painter->GetButtonPressedOffset();
            text = RectOffset(text, offset, offset);
        }
        // With a clear brush the text does not paint a background box over the button face.
        target->GetBrush()->SetStyle(bsClear);
        target->GetFont()->SetColor(b.CaptionColor);
        canvas->DrawText(b.Caption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, !disabled);
    }
    if (FShowFocusFrame && focused)
        canvas->DrawFocusRect(InflateRectBy(FButtons[cbEquals].Bounds, -3, -3));
}
