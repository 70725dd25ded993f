#include "app/main_window.h"

#include "platform/forms/custom_panel.h"
#include "platform/forms/std_splitter.h"

#include <algorithm>

// The results pane and the rubricator or map beside it share the width the banners leave.

namespace
{
// Below this the rubricator's names, the map and the found cards no longer show anything a user
// can work with.
constexpr Integer kMinPaneWidth = 240;
} // namespace

void TfmMain::WirePaneLayout()
{
    auto* splitter = Part<TSplitter>("spVertical");
    splitter->SetMinSize(kMinPaneWidth);
    splitter->OnMoved = TNotifyEvent(this, &TfmMain::RememberResultsWidth);
    FResultsWidth = Part<TControl>("pcResults")->GetWidth();
    Part<TPanel>("pnBase")->OnResize = TNotifyEvent(this, &TfmMain::KeepPanesUsable);
    KeepPanesUsable();
}

void TfmMain::RememberResultsWidth(TObject*)
{
    FResultsWidth = Part<TControl>("pcResults")->GetWidth();
}

void TfmMain::KeepPanesUsable(TObject*)
{
    auto* results = Part<TControl>("pcResults");
    if (!results->GetVisible())
        return;
    const Integer room = Part<TPanel>("pnBase")->GetClientWidth() - Part<TControl>("spVertical")->GetWidth();
    // With room for both, the other pane keeps its least width; without, they share it evenly.
    const Integer widest = room >= 2 * kMinPaneWidth ? room - kMinPaneWidth : room / 2;
    const Integer width = std::max<Integer>(1, std::min(FResultsWidth, widest));
    if (results->GetWidth() != width)
        results->SetWidth(width);
}
