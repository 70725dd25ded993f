// Arranging the client's documents: tiled side by side or one above another, cascaded down from the
// top-left corner, and the minimised ones lined up as icons along the bottom edge. A maximised
// document is restored first; the icons' rows are kept free of tiled and cascaded documents.
#include "platform/user/mdi_client.h"
#include "platform/user/mdi_internal.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>
#include <cmath>

namespace mdi_internal
{
namespace
{
constexpr UINT kMdiArrangeMoveOnly = SWP_NOZORDER | SWP_NOACTIVATE;

TPoint IconSpacing()
{
    return {std::max(1, GetSystemMetrics(SM_CXMINSPACING)), std::max(1, GetSystemMetrics(SM_CYMINSPACING))};
}

TRect ClientArea(HWND client)
{
    RECT area;
    GetClientRect(client, &area);
    return area;
}

int IconsPerRow(HWND client)
{
    return std::max(1, ClientArea(client).Width() / IconSpacing().X);
}

// The place of the slot-th icon, left to right along the bottom, then the row above.
TPoint IconSlot(HWND client, int slot)
{
    const TPoint spacing = IconSpacing();
    const int perRow = IconsPerRow(client);
    return {(slot % perRow) * spacing.X, ClientArea(client).Height() - (slot / perRow + 1) * spacing.Y};
}

TPoint OriginInClient(HWND client, HWND child)
{
    RECT bounds;
    GetWindowRect(child, &bounds);
    TPoint origin{bounds.Left, bounds.Top};
    ScreenToClient(client, &origin);
    return origin;
}

std::vector<HWND> IconicDocuments(HWND client)
{
    std::vector<HWND> icons;
    for (HWND document : DocumentsInOrder(client))
        if (IsWindowVisible(document) && IsIconic(document))
            icons.push_back(document);
    return icons;
}

// The documents a tile or cascade places, topmost first: visible, not minimised, and enabled when
// the disabled ones are skipped. A maximised active document is restored first.
std::vector<HWND> DocumentsToArrange(HWND client, UINT how)
{
    const ClientState* state = StateOf(client);
    if (state != nullptr && state->Active != nullptr && IsZoomed(state->Active))
        ShowWindow(state->Active, SW_SHOWNOACTIVATE);
    std::vector<HWND> documents = VisibleChildrenOf(client);
    std::erase_if(documents, [how](HWND document) {
        return IsIconic(document) || ((how & MDITILE_SKIPDISABLED) != 0 && !IsWindowEnabled(document));
    });
    return documents;
}

// The client's area above the rows of icons, which are arranged first.
TRect AreaAboveIcons(HWND client)
{
    TRect area = ClientArea(client);
    const int icons = int(IconicDocuments(client).size());
    if (icons == 0)
        return area;
    ArrangeIcons(client);
    const int perRow = IconsPerRow(client);
    const int rows = (icons + perRow - 1) / perRow;
    area.Bottom = std::max(area.Top + IconSpacing().Y, area.Bottom - rows * IconSpacing().Y);
    return area;
}

// The share of [0, length) the part-th of parts takes, the parts together covering it exactly.
std::pair<int, int> Share(int length, int part, int parts)
{
    const int from = length * part / parts;
    return {from, length * (part + 1) / parts - from};
}
} // namespace

bool ArrangeIcons(HWND client)
{
    const std::vector<HWND> icons = IconicDocuments(client);
    for (std::size_t slot = 0; slot < icons.size(); ++slot) {
        const TPoint at = IconSlot(client, int(slot));
        SetWindowPos(icons[slot], nullptr, at.X, at.Y, 0, 0, SWP_NOSIZE | kMdiArrangeMoveOnly);
    }
    return !icons.empty();
}

void PlaceIcon(HWND client, HWND child)
{
    std::vector<TPoint> taken;
    for (HWND icon : IconicDocuments(client))
        if (icon != child)
            taken.push_back(OriginInClient(client, icon));
    for (int slot = 0;; ++slot) {
        const TPoint at = IconSlot(client, slot);
        if (std::find(taken.begin(), taken.end(), at) == taken.end()) {
            SetWindowPos(child, nullptr, at.X, at.Y, 0, 0, SWP_NOSIZE | kMdiArrangeMoveOnly);
            return;
        }
    }
}

bool TileChildren(HWND client, UINT how)
{
    const std::vector<HWND> documents = DocumentsToArrange(client, how);
    if (documents.empty())
        return false;
    const TRect area = AreaAboveIcons(client);
    const int count = int(documents.size());
    // Lines of documents: columns of documents one above another when tiled horizontally, rows of
    // documents side by side when tiled vertically; the later lines take the odd ones.
    const int lines = std::max(1, int(std::sqrt(double(count))));
    const bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
    const int lineLength = horizontal ? area.Width() : area.Height();
    const int alongLength = horizontal ? area.Height() : area.Width();
    int next = 0;
    for (int line = 0; line < lines; ++line) {
        const int inLine = count / lines + (line >= lines - count % lines ? 1 : 0);
        const auto [lineFrom, lineSize] = Share(lineLength, line, lines);
        for (int place = 0; place < inLine; ++place, ++next) {
            const auto [alongFrom, alongSize] = Share(alongLength, place, inLine);
            const TRect bounds = horizontal ? Bounds(area.Left + lineFrom, area.Top + alongFrom, lineSize, alongSize)
                                            : Bounds(area.Left + alongFrom, area.Top + lineFrom, alongSize, lineSize);
            SetWindowPos(documents[std::size_t(next)], nullptr, bounds.Left, bounds.Top, bounds.Width(),
                         bounds.Height(), kMdiArrangeMoveOnly);
        }
    }
    return true;
}

bool CascadeChildren(HWND client, UINT how)
{
    const std::vector<HWND> documents = DocumentsToArrange(client, how);
    if (documents.empty())
        return false;
    const TRect area = AreaAboveIcons(client);
    // Each step down and right shows one more caption; the steps start over near the bottom.
    const int step = std::max(1, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME));
    const int steps = std::max(1, area.Height() / (3 * step));
    const int width = std::max(2 * step, area.Width() - steps * step);
    const int height = std::max(2 * step, area.Height() - steps * step);
    // The bottom document takes the first step, so the topmost lies in front at the last.
    int place = 0;
    for (auto it = documents.rbegin(); it != documents.rend(); ++it, ++place) {
        const int offset = step * (place % (steps + 1));
        const bool sizeable = (GetWindowLong(*it, GWL_STYLE) & WS_THICKFRAME) != 0;
        SetWindowPos(*it, nullptr, area.Left + offset, area.Top + offset, width, height,
                     kMdiArrangeMoveOnly | (sizeable ? 0u : SWP_NOSIZE));
    }
    return true;
}

} // namespace mdi_internal
