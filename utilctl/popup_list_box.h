#pragma once

#include "platform/forms/std_list_box.h"
#include "platform/rtl/ansi_string.h"

// The drop-down list of the utility grid's cell editor: a bordered tool window on top of
// everything, shown without taking the activation. Typing selects the first item that starts
// with what was typed lately.
class TPopupListbox : public TCustomListBox
{
    DECLARE_CLASS(TPopupListbox, TCustomListBox)

public:
    explicit TPopupListbox(TComponent* owner);

    const AnsiString& GetSearchText() const { return FSearchText; }

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void KeyPress(char& key) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;

private:
    // A pause this long (by the tick counter) starts a new search.
    static constexpr DWORD kSearchPauseMs = 4000;
    static constexpr std::size_t kMaxSearchLength = 32;

    AnsiString FSearchText;
    DWORD FSearchTickCount = 0; // when the last character was typed
};
