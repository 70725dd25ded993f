#pragma once

#include "platform/forms/colors.h"
#include "platform/rtl/windows_types.h"

#include <vector>

// A cache of solid brushes by colour, so the editors need not make and delete a brush for every
// fill of every paint. Colours are kept sorted and found by binary search; when the cache is full
// the least-used brush makes room. System colours answer the system's own brushes. The cache owns
// every brush it hands out: callers select and use one at once, never delete it and never keep it.
class TcxSolidBrushCache
{
public:
    static constexpr int kDefaultDepth = 128;

    explicit TcxSolidBrushCache(int maxDepth = kDefaultDepth);
    virtual ~TcxSolidBrushCache();
    TcxSolidBrushCache(const TcxSolidBrushCache&) = delete;
    TcxSolidBrushCache& operator=(const TcxSolidBrushCache&) = delete;

    HBRUSH GetBrush(TColor color);
    void ReleaseBrushes();
    // The system colours changed: every cached brush goes. The look-and-feel's system-colour
    // listener calls this on the shared cache.
    virtual void SystemPaletteChanged();

    int Depth() const { return FDepth; }
    int MaxDepth() const { return int(FColors.size()); }
    TColor ColorAt(int index) const { return FColors[std::size_t(index)]; }
    int CountAt(int index) const { return FCounts[std::size_t(index)]; }

private:
    bool FindColor(TColor color, int& index) const;
    HBRUSH AddBrush(TColor color, int index);
    int LeastUsedIndex() const;
    void RemoveAt(int index);
    void DeleteBrush(HBRUSH brush);
    void DeleteRetiredBrushes();

    std::vector<TColor> FColors;
    std::vector<HBRUSH> FBrushes;
    std::vector<int> FCounts;
    int FDepth = 0;
    // Brushes that left the cache while still selected into a DC; deleted once they are not.
    std::vector<HBRUSH> FRetired;
};

// The shared cache, made by InitializeSolidBrushCache and freed by FinalizeSolidBrushCache.
void InitializeSolidBrushCache();
void FinalizeSolidBrushCache();
TcxSolidBrushCache* SolidBrushCache();
HBRUSH GetCachedSolidBrush(TColor color);
