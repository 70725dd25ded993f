#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/windows_types.h"

#include <memory>

class THintWindow;
class TObject;
class TTimer;

// The tip a browser shows for the title of what lies under the pointer (a link's "title"): after
// the application's hint pause, just below the pointer, for the application's hint time, and gone
// as soon as the pointer leaves it, the user presses a button or a key, or the browser is hidden
// (its window closed under the pointer).
class LinkTitleTip
{
public:
    LinkTitleTip();
    ~LinkTitleTip();
    LinkTitleTip(const LinkTitleTip&) = delete;
    LinkTitleTip& operator=(const LinkTitleTip&) = delete;

    // The title under the pointer in the owner window now, "" for none: a new title waits for
    // the pause again.
    void Follow(HWND owner, const AnsiString& title);
    void Hide();
    // The text of the tip on the screen, "" while none shows.
    AnsiString ShownText() const;

private:
    void TimerFired(TObject* sender);
    bool IsPointerOnOwner() const;
    void Show();

    HWND FOwner = nullptr;
    AnsiString FTitle;
    int FShownTicks = 0; // watch ticks since the tip came up
    std::unique_ptr<TTimer> FTimer;
    std::unique_ptr<THintWindow> FWindow;
};
