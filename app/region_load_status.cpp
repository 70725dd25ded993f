/*
 * Reports a region load in one status bar panel while the loading code holds the thread. Time
 * counts from construction, and nothing is written until a percentage arrives after the quiet
 * period; that first text also opens the way for the preparing step and for clearing. Painting is
 * pumped by hand, since no message loop runs meanwhile.
 */
#include "app/region_load_status.h"

#include "controls/ribbon/status_bar.h"
#include "platform/rtl/int_text.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

namespace
{
constexpr Integer kLoadStatusPanel = 0;
constexpr auto kQuietLoad = std::chrono::milliseconds(500);
constexpr auto kLoadingRegion = "Загрузка данных региона: "_cpv;
constexpr auto kPreparingList = "Подготовка списка организаций…"_cpv;
} // namespace

void PaintWaitingWindows()
{
    MSG msg;
    // PM_REMOVE does not take WM_PAINT off the queue: the loop ends only because each window
    // validates its area while handling the message.
    while (PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessage(&msg);
}

RegionLoadStatus::RegionLoadStatus(TdxCustomStatusBar* bar) : FBar(bar), FStart(std::chrono::steady_clock::now())
{
}

RegionLoadStatus::~RegionLoadStatus()
{
    Clear();
}

void RegionLoadStatus::Clear()
{
    // A load that wrote nothing leaves the panel's present text alone, and a second call does
    // nothing.
    if (!FShowing)
        return;
    FShowing = false;
    FBar->GetPanels()->GetItem(kLoadStatusPanel)->SetText("");
}

void RegionLoadStatus::ShowPercent(int percent)
{
    // A quick load says nothing: the text would only flicker. Paints follow each tick all the
    // same, so that a window uncovered meanwhile does not stay blank.
    const bool worthSaying = std::chrono::steady_clock::now() - FStart >= kQuietLoad;
    if (worthSaying && percent != FShownPercent) {
        FShownPercent = percent;
        Show(AnsiString(kLoadingRegion) + IntToStr(percent) + "%");
        return;
    }
    PaintWaitingWindows();
}

void RegionLoadStatus::ShowPreparing()
{
    if (FShowing)
        Show(AnsiString(kPreparingList));
}

void RegionLoadStatus::Show(const AnsiString& text)
{
    FShowing = true;
    FBar->GetPanels()->GetItem(kLoadStatusPanel)->SetText(text);
    PaintWaitingWindows();
}
