#include "platform/gdi/system_colors.h"

#include "platform/gdi/brush.h"

#include <array>

namespace {

// The classic scheme: grey 3-D faces, navy captions and selection.
constexpr std::array<COLORREF, kSysColorCount> kClassicColors = {
    RGB(212, 208, 200), // COLOR_SCROLLBAR
    RGB(58, 110, 165),  // COLOR_BACKGROUND
    RGB(10, 36, 106),   // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(212, 208, 200), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(212, 208, 200), // COLOR_ACTIVEBORDER
    RGB(212, 208, 200), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(10, 36, 106),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(212, 208, 200), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),    // COLOR_3DDKSHADOW
    RGB(212, 208, 200), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(181, 181, 181), // 25: unused by the scheme
    RGB(0, 0, 128),     // COLOR_HOTLIGHT
    RGB(166, 202, 240), // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192), // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),   // COLOR_MENUHILIGHT
    RGB(212, 208, 200), // COLOR_MENUBAR
};

std::array<COLORREF, kSysColorCount> gColors = kClassicColors;
// Made on first request; a handle from before FinalizeGdi finds nothing and is made again.
std::array<HBRUSH, kSysColorCount> gBrushes{};
SysColorChangeListener gListener = nullptr;

bool IsValidIndex(int index)
{
    return index >= 0 && index < kSysColorCount;
}

// The brush keeps its handle and takes the new colour, so holders of it paint in the new scheme.
void UpdateSysColorBrush(int index, COLORREF color)
{
    if (BrushObject* brush = FindBrush(gBrushes[static_cast<std::size_t>(index)]))
        brush->Log.lbColor = color;
}

} // namespace

DWORD GetSysColor(int index)
{
    return IsValidIndex(index) ? gColors[static_cast<std::size_t>(index)] : 0;
}

HBRUSH GetSysColorBrush(int index)
{
    if (!IsValidIndex(index))
        return nullptr;
    HBRUSH& slot = gBrushes[static_cast<std::size_t>(index)];
    // The slot holds only a brush made here, and handles are never reused, so finding the handle
    // at all says it is still that brush; asking its class as well would cost a run-time cast on
    // every fill in a system colour.
    if (!FindGdiObject(slot)) {
        slot = CreateSolidBrush(gColors[static_cast<std::size_t>(index)]);
        if (GdiObject* object = FindGdiObject(slot))
            object->IsStock = true;
    }
    return slot;
}

BOOL SetSysColors(int count, const int* indices, const COLORREF* colors)
{
    if (count < 0 || (count > 0 && (!indices || !colors)))
        return FALSE;
    for (int i = 0; i < count; ++i) {
        if (!IsValidIndex(indices[i]))
            continue;
        gColors[static_cast<std::size_t>(indices[i])] = colors[i] & 0x00FFFFFF;
        UpdateSysColorBrush(indices[i], gColors[static_cast<std::size_t>(indices[i])]);
    }
    if (gListener && count > 0)
        gListener();
    return TRUE;
}

void ResetSysColors()
{
    if (gColors == kClassicColors)
        return;
    gColors = kClassicColors;
    for (int i = 0; i < kSysColorCount; ++i)
        UpdateSysColorBrush(i, gColors[static_cast<std::size_t>(i)]);
    if (gListener)
        gListener();
}

void SetSysColorChangeListener(SysColorChangeListener listener)
{
    gListener = listener;
}
