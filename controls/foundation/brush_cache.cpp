/*
 * Solid brushes are handed out by colour, so that repeated fills share one GDI brush. Three
 * parallel vectors, sorted by colour as an unsigned number, hold colour, brush and use count, with
 * the first FDepth slots live; a lookup that misses leaves the position where the new entry goes.
 * System colours come from a separate table taken from the system. When the system colours change,
 * the shared notifier refills that table and empties the cache. InitializeSolidBrushCache must run
 * before GetCachedSolidBrush, which needs the cache to exist.
 */
#include "controls/foundation/brush_cache.h"

#include "controls/foundation/palette_notifier.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {
constexpr int kSystemBrushCount = 29;

struct SharedCache
{
    std::array<HBRUSH, kSystemBrushCount> SystemBrushes{};
    bool HasSystemBrushes = false;
    std::unique_ptr<TcxSolidBrushCache> Cache;
    // Told before the controls repaint, so that they find brushes of the new colours.
    std::unique_ptr<TcxSystemPaletteChangedNotifier> PaletteNotifier;
};

// GetSysColorBrush answers brushes the system owns, so the table is simply overwritten or cleared
// and its brushes are never deleted.
void TakeSystemBrushes(SharedCache& shared)
{
    for (int i = 0; i < kSystemBrushCount; ++i)
        shared.SystemBrushes[std::size_t(i)] = GetSysColorBrush(i);
    shared.HasSystemBrushes = true;
}

SharedCache& Shared()
{
    static SharedCache shared;
    return shared;
}

bool IsSelected(HBRUSH brush)
{
    const GdiObject* object = FindGdiObject(brush);
    return object != nullptr && object->SelectionCount > 0;
}

template <typename T>
void MoveBlock(std::vector<T>& items, int from, int to, int count)
{
    std::copy(items.begin() + from, items.begin() + from + count, items.begin() + to);
}
} // namespace

// A depth below 1 becomes 1, so AddBrush has a slot to fill. FColors is declared first, which lets
// the other two vectors take their size from it.
TcxSolidBrushCache::TcxSolidBrushCache(int maxDepth)
    : FColors(std::size_t(std::max(1, maxDepth))), FBrushes(FColors.size()), FCounts(FColors.size())
{
    FRetired.reserve(FColors.size());
}

TcxSolidBrushCache::~TcxSolidBrushCache()
{
    ReleaseBrushes();
}

HBRUSH TcxSolidBrushCache::GetBrush(TColor color)
{
    const auto value = static_cast<std::uint32_t>(color);
    // The 29 system colours are 0x80000000 to 0x8000001C: 0x8000000F, for example, reads entry 15.
    // Before the table is filled they go through the cache like other colours.
    if (value >= 0x80000000u && value <= 0x8000001Cu && Shared().HasSystemBrushes)
        return Shared().SystemBrushes[value - 0x80000000u];
    int index = 0;
    if (FindColor(color, index)) {
        ++FCounts[std::size_t(index)];
        return FBrushes[std::size_t(index)];
    }
    return AddBrush(color, index);
}

bool TcxSolidBrushCache::FindColor(TColor color, int& index) const
{
    const auto begin = FColors.begin();
    const auto it = std::lower_bound(begin, begin + FDepth, color, [](TColor a, TColor b) {
        return static_cast<std::uint32_t>(a) < static_cast<std::uint32_t>(b);
    });
    // On a miss this is the insertion position: with 10 and 30 cached, 20 gives index 1. The
    // bounds test comes first because slots from FDepth on are not live entries.
    index = int(it - begin);
    return index < FDepth && *it == color;
}

HBRUSH TcxSolidBrushCache::AddBrush(TColor color, int index)
{
    DeleteRetiredBrushes();
    if (FDepth == MaxDepth()) {
        const int victim = LeastUsedIndex();
        DeleteBrush(FBrushes[std::size_t(victim)]);
        RemoveAt(victim);
        // Removing an entry below the insertion position moves that position down: victim 2 turns
        // index 5 into 4.
        if (victim < index)
            --index;
    }
    // Moving from the back keeps the overlapping slots intact; the eviction above guarantees one
    // free slot.
    std::move_backward(FColors.begin() + index, FColors.begin() + FDepth, FColors.begin() + FDepth + 1);
    std::move_backward(FBrushes.begin() + index, FBrushes.begin() + FDepth, FBrushes.begin() + FDepth + 1);
    std::move_backward(FCounts.begin() + index, FCounts.begin() + FDepth, FCounts.begin() + FDepth + 1);
    ++FDepth;
    FColors[std::size_t(index)] = color;
    FBrushes[std::size_t(index)] = CreateSolidBrush(ColorToRGB(color));
    // A new entry counts its first use: starting at nothing would make it the first to go when the
    // next colour arrives, so a full cache would keep evicting the brush it just handed out.
    FCounts[std::size_t(index)] = 1;
    return FBrushes[std::size_t(index)];
}

int TcxSolidBrushCache::LeastUsedIndex() const
{
    const auto begin = FCounts.begin();
    // Among equal counts the first is taken, which is the lowest colour value.
    return int(std::min_element(begin, begin + FDepth) - begin);
}

void TcxSolidBrushCache::RemoveAt(int index)
{
    const int count = FDepth - index - 1;
    MoveBlock(FColors, index + 1, index, count);
    MoveBlock(FBrushes, index + 1, index, count);
    MoveBlock(FCounts, index + 1, index, count);
    --FDepth;
}

void TcxSolidBrushCache::DeleteBrush(HBRUSH brush)
{
    // A brush a caller still has selected is kept until it is deselected: deleting it now would
    // do nothing and lose it.
    if (IsSelected(brush))
        FRetired.push_back(brush);
    else
        DeleteObject(brush);
}

void TcxSolidBrushCache::DeleteRetiredBrushes()
{
    std::erase_if(FRetired, [](HBRUSH brush) {
        if (IsSelected(brush))
            return false;
        DeleteObject(brush);
        return true;
    });
}

void TcxSolidBrushCache::ReleaseBrushes()
{
    for (int i = 0; i < FDepth; ++i)
        DeleteBrush(FBrushes[std::size_t(i)]);
    // The vectors keep their size, since MaxDepth is read from it.
    FDepth = 0;
    DeleteRetiredBrushes();
}

void TcxSolidBrushCache::SystemPaletteChanged() { ReleaseBrushes(); }

void InitializeSolidBrushCache()
{
    SharedCache& shared = Shared();
    TakeSystemBrushes(shared);
    shared.Cache = std::make_unique<TcxSolidBrushCache>();
    shared.PaletteNotifier = std::make_unique<TcxSystemPaletteChangedNotifier>(/*isPrimary=*/true);
    shared.PaletteNotifier->OnSystemPaletteChanged = TNotifyEvent([](TObject*) {
        SharedCache& current = Shared();
        TakeSystemBrushes(current);
        current.Cache->SystemPaletteChanged();
    });
}

void FinalizeSolidBrushCache()
{
    // The notifier goes first because its handler uses the cache.
    SharedCache& shared = Shared();
    shared.PaletteNotifier.reset();
    shared.Cache.reset();
    shared.SystemBrushes.fill(nullptr);
    shared.HasSystemBrushes = false;
}

TcxSolidBrushCache* SolidBrushCache() { return Shared().Cache.get(); }

HBRUSH GetCachedSolidBrush(TColor color) { return SolidBrushCache()->GetBrush(color); }
