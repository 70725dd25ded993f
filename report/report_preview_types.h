#pragma once

#include "platform/rtl/enum_set.h"

// The zoom a preview window opens with; pzDefault keeps the zoom the last preview chose.
enum TfrPreviewZoom
{
    pzDefault,
    pzPageWidth,
    pzOnePage,
    pzTwoPages
};

// The preview tool bar's buttons a report shows (bits 0 to 7 of the stored set).
enum TfrPreviewButton
{
    pbZoom,
    pbLoad,
    pbSave,
    pbPrint,
    pbFind,
    pbHelp,
    pbExit,
    pbPageSetup
};
using TfrPreviewButtons = TSet<TfrPreviewButton>;

// Every button but page setup.
inline constexpr TfrPreviewButtons kDefaultPreviewButtons{pbZoom, pbLoad, pbSave, pbPrint, pbFind, pbHelp, pbExit};
