#pragma once

#include "controls/editors/mask_edit_keys.h"
#include "platform/user/virtual_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>

// A masked editor reduced to what its mode touches: an inner edit with a text, an anchor and a
// caret, which reports every selection change to the mode as the real one does, and the editor's
// key routing in front of it.
class FakeMaskEdit : public MaskEditHost
{
public:
    MaskModeSettings Settings;
    TcxMaskEditCustomMode* Mode = nullptr;
    AnsiString EditValue;
    int AfterKeyDownCount = 0;

    MaskModeSettings MaskSettings() const override { return Settings; }
    bool HasInnerEdit() const override { return true; }
    AnsiString InnerText() const override { return FText; }
    int SelStart() const override { return std::min(FAnchor, FCaret); }
    int SelLength() const override { return std::abs(FCaret - FAnchor); }
    void SetSelStart(int value) override { SetSelStartSilently(value), Report(); }
    void SetSelLength(int value) override { SetSelLengthSilently(value), Report(); }
    void SetSelStartSilently(int value) override { FAnchor = FCaret = Clamp(value); }
    void SetSelLengthSilently(int value) override
    {
        FAnchor = SelStart();
        FCaret = Clamp(FAnchor + value);
    }
    // Keys the mode sends itself do not come back to it.
    void SendKeyDown(WORD key) override
    {
        FInternal = true;
        InnerKeyDown(key, FShiftSelecting);
        FInternal = false;
    }
    void SendChar(char c) override
    {
        FInternal = true;
        InnerChar(c);
        FInternal = false;
    }
    bool IsShiftSelecting() const override { return FShiftSelecting; }
    void SetShiftSelecting(bool value) override { FShiftSelecting = value; }
    void SetInnerEditDisplayValue(const AnsiString& text) override
    {
        FText = text;
        FAnchor = FCaret = 0;
    }
    void InternalSetEditValueChecked(const AnsiString& value) override { EditValue = value; }
    bool CanTypeCharAt(char&, int) override { return true; }
    bool IsModifiedAfterEnter() const override { return false; }
    AnsiString EditValueDisplayText() const override { return EditValue; }

    // Shows text as the editor does when it gets the focus, with the caret at position.
    void Show(std::string_view text, int caret = 0)
    {
        EditValue = AnsiString(text);
        Mode->ShowEditValue();
        SetSelStart(caret);
    }

    void Key(WORD key, TShiftState shift = {})
    {
        const MaskKeyOutcome outcome = RouteMaskKeyDown(*Mode, *this, key, shift, false);
        AfterKeyDownCount += outcome.FireAfterKeyDown;
        if (!outcome.PassOn)
            return;
        if (key == VK_DELETE && shift.Contains(ssShift))
            Cut();
        else
            InnerKeyDown(key, shift.Contains(ssShift));
    }

    // The editor's cut of a masked text: the mode deletes, or leaves it to a Backspace.
    void Cut()
    {
        if (Mode->PressDelete())
            SendChar('\b');
    }

    void Type(std::string_view characters)
    {
        for (char c : characters)
            if (RouteMaskKeyPress(*Mode, c) != MaskCharOutcome::Drop)
                InnerChar(c);
    }

    // The selection as the table shows it: "12|-34" for a caret, "12[-]34" for a selection.
    AnsiString Picture() const
    {
        AnsiString picture = FText;
        if (SelLength() == 0)
            return picture.insert(std::size_t(SelStart()), "|");
        picture.insert(std::size_t(SelStart() + SelLength()), "]");
        return picture.insert(std::size_t(SelStart()), "[");
    }

private:
    int Clamp(int value) const { return std::clamp(value, 0, int(FText.size())); }
    void Report()
    {
        if (Mode && !FInternal)
            Mode->UpdateSelection();
    }
    void MoveCaret(int to, bool extend)
    {
        FCaret = Clamp(to);
        if (!extend)
            FAnchor = FCaret;
        Report();
    }
    void ReplaceSelection(std::string_view with)
    {
        const int start = SelStart();
        FText.replace(std::size_t(start), std::size_t(SelLength()), with);
        FAnchor = FCaret = start + int(with.size());
        Report();
    }
    void InnerKeyDown(WORD key, bool shift)
    {
        const bool collapse = !shift && SelLength() > 0;
        switch (key) {
        case VK_LEFT: MoveCaret(collapse ? SelStart() : FCaret - 1, shift); break;
        case VK_RIGHT: MoveCaret(collapse ? SelStart() + SelLength() : FCaret + 1, shift); break;
        case VK_HOME: MoveCaret(0, shift); break;
        case VK_END: MoveCaret(int(FText.size()), shift); break;
        case VK_DELETE:
            if (SelLength() == 0)
                FCaret = Clamp(FCaret + 1);
            ReplaceSelection("");
            break;
        default: break;
        }
    }
    void InnerChar(char c)
    {
        if (c == '\b') {
            if (SelLength() == 0)
                FCaret = Clamp(FCaret - 1);
            ReplaceSelection("");
        } else if (c != '\r') {
            ReplaceSelection(std::string_view(&c, 1));
        }
    }

    AnsiString FText;
    int FAnchor = 0;
    int FCaret = 0;
    bool FShiftSelecting = false;
    bool FInternal = false;
};

// A mode of type Mode serving a fake editor, with a mask set.
template <class Mode>
struct MaskedEditor
{
    FakeMaskEdit Edit;
    std::unique_ptr<Mode> TheMode;

    explicit MaskedEditor(std::string_view mask, MaskModeSettings settings = {})
    {
        Edit.Settings = settings;
        TheMode = std::make_unique<Mode>(&Edit, settings);
        Edit.Mode = TheMode.get();
        TheMode->SetEditMask(AnsiString(mask));
    }

    // Shows text with the caret at position, as a click there leaves it.
    void ShowAt(std::string_view text, int caret)
    {
        Edit.Show(text);
        Edit.SetSelStart(caret);
    }

    void Select(int start, int length)
    {
        Edit.SetSelStart(start);
        Edit.SetSelLength(length);
    }

    // The mode's Head and Tail make up the inner edit's text.
    void ExpectInStep() const { EXPECT_EQ(TheMode->Head() + TheMode->Tail(), Edit.InnerText()); }
};
