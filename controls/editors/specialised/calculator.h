#pragma once

#include "controls/foundation/cx_control.h"
#include "platform/rtl/delegate.h"

#include <array>
#include <string_view>

// What the display shows after a division by zero or an overflow.
inline constexpr std::string_view kCalcError = "Error";

// The buttons of the calculator, by index; kCalcNoButton stands for none.
enum TcxCalcButtonKind : Byte
{
    cbBack,
    cbCancelEntry,
    cbClear,
    cbMemoryClear,
    cbMemoryRecall,
    cbMemoryStore,
    cbMemoryAdd,
    cbDigit0,
    cbDigit9 = cbDigit0 + 9,
    cbSign,
    cbDecimal,
    cbDivide,
    cbMultiply,
    cbSubtract,
    cbAdd,
    cbSqrt,
    cbPercent,
    cbReciprocal,
    cbEquals
};
inline constexpr Byte kCalcButtonCount = 27;
inline constexpr Byte kCalcNoButton = 27;

struct TcxCalcButton
{
    Byte Index = 0;
    AnsiString Caption;
    TColor CaptionColor = clBlack;
    TRect Bounds;
    bool Down = false;
    bool Grayed = false;
};

// The calculator's sizes for a button height.
struct TcxCalculatorMetrics
{
    int ButtonHeight = 22;
    int ButtonWidth = 28;
    int Gap = 3;
    int WideButtonWidth = 47;
    int FontSize = 8;
    int CalcWidth = 198;
    int CalcHeight = 131;
};

// The button height a client of the given size is scaled to: the heights from 22 upwards are
// tried while their grid comes closer to the height the width allows.
int ScaledCalculatorButtonHeight(int clientWidth, int clientHeight);
TcxCalculatorMetrics CalculatorMetricsFor(int buttonHeight);

using TcxCalcButtonPressEvent = TDelegate<void(TObject* sender, Byte& button)>;
using TcxCalcCloseRequestEvent = TDelegate<void(TObject* sender, Byte reason)>;

// A pocket calculator of 27 owner-drawn buttons. It has no display of its own: it reads and writes
// the number it works on through GetDisplayText and SetDisplayText, which a descendant shows.
class TcxCustomCalculator : public TcxControl
{
    DECLARE_CLASS(TcxCustomCalculator, TcxControl)

public:
    explicit TcxCustomCalculator(TComponent* owner);

    // The display read as a number: 0 in the error state, for a blank display, and for a text the
    // number reader cannot read (a lone "-"), so no button press ever fails on the display.
    long double GetDisplayValue();
    void SetDisplayValue(long double value);
    void PressButton(Byte index);
    void CopyToClipboard();
    void PasteFromClipboard();
    void ResetOperands();
    Byte HitTest(int x, int y) const;
    void InvalidateButton(Byte index);

    const TcxCalcButton& Button(Byte index) const { return FButtons[index]; }
    const TcxCalculatorMetrics& Metrics() const { return FMetrics; }
    long double GetMemory() const { return FMemory; }
    Byte GetEntryState() const { return FEntryState; }
    Byte GetPrecision() const { return FPrecision; }
    // 0 stands for the full 15 digits.
    void SetPrecision(Byte value) { FPrecision = value == 0 || value > 15 ? 15 : value; }
    bool GetBeepOnError() const { return FBeepOnError; }
    void SetBeepOnError(bool value) { FBeepOnError = value; }
    bool GetScaleFont() const { return FScaleFont; }
    void SetScaleFont(bool value);
    bool GetShowFocusFrame() const { return FShowFocusFrame; }
    void SetShowFocusFrame(bool value) { FShowFocusFrame = value; }
    bool GetIsPopup() const { return FIsPopup; }
    void SetIsPopup(bool value) { FIsPopup = value; }
    Byte GetKeyButton() const { return FKeyButton; }
    void ReleaseKeyboardButton();
    // Leaves the error state as C does, without writing the display: for a display that shows a
    // number again (the drop-down calculator's field after an error was undone).
    void CancelError();

    TNotifyEvent OnDisplayTextChanged;
    TcxCalcButtonPressEvent OnButtonPress;
    TNotifyEvent OnCalculated;
    TcxCalcCloseRequestEvent OnCloseRequest;

    virtual AnsiString GetDisplayText() { return {}; }
    virtual void SetDisplayText(const AnsiString&) {}
    virtual void RequestClose(Byte reason);

protected:
    virtual TcxCustomLookAndFeelPainter* GetButtonPainter();
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseLeave(TControl* control) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void KeyUp(Word& key, TShiftState shift) override;
    void FocusChanged() override;

private:
    void CalculateMetrics(int width, int height);
    void BuildGrid();
    void UpdateMemoryButtons();
    void StartEntry();
    void ShowError();
    void Beep();
    void ApplyOperation(Byte button);
    void PressKeyButton(Byte button);
    void SetHotButton(Byte button);

    std::array<TcxCalcButton, kCalcButtonCount> FButtons;
    TcxCalculatorMetrics FMetrics;
    bool FScaleFont = true;
    bool FBeepOnError = true;
    bool FShowFocusFrame = true;
    bool FIsPopup = false;
    long double FMemory = 0;
    long double FOperand = 0;
    Byte FLastOperation = cbEquals;
    Byte FPrecision = 15;
    Byte FEntryState = 0;
    Byte FHotButton = kCalcNoButton;
    Byte FMouseButton = kCalcNoButton;
    Byte FKeyButton = kCalcNoButton;
    bool FIsTracking = false;
    bool FResizing = false;
};

// The calculator as a control of its own, showing nothing but its buttons; its display text is
// kept in a field.
class TcxCalculator : public TcxCustomCalculator
{
    DECLARE_CLASS(TcxCalculator, TcxCustomCalculator)

public:
    using TcxCustomCalculator::TcxCustomCalculator;
    AnsiString GetDisplayText() override { return FText; }
    void SetDisplayText(const AnsiString& text) override { FText = text; }

private:
    AnsiString FText = "0";
};
