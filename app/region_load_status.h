#pragma once

#include "platform/rtl/ansi_string.h"

#include <chrono>

class TdxCustomStatusBar;

// What the main window shows while a region loads: the status bar's first panel says what is
// being done and how far it is, and whatever needs painting is painted. Nothing else is handled
// meanwhile: keys and clicks wait in the queue and are handled after the load, against the region
// it loaded.
class RegionLoadStatus
{
public:
    explicit RegionLoadStatus(TdxCustomStatusBar* bar);
    ~RegionLoadStatus();
    RegionLoadStatus(const RegionLoadStatus&) = delete;
    RegionLoadStatus& operator=(const RegionLoadStatus&) = delete;

    // "Загрузка данных региона: 45%", once the load has taken half a second.
    void ShowPercent(int percent);
    // The step after the files are in, when the load was long enough to say anything:
    // "Подготовка списка организаций…".
    void ShowPreparing();
    // Gives the panel back to whoever shows things there; the destructor does it too.
    void Clear();

private:
    void Show(const AnsiString& text);

    TdxCustomStatusBar* FBar;
    std::chrono::steady_clock::time_point FStart;
    int FShownPercent = -1;
    bool FShowing = false;
};

// Paints every window with a part waiting to be painted; no other message is handled.
void PaintWaitingWindows();
