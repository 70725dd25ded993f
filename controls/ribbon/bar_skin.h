#pragma once

#include "platform/gdi/gdiplus.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TStream;
class TdxCustomBarSkin;

// One part of a skin: a rectangle copied out of a PNG atlas and drawn as a nine-grid at any size.
// The rendering at the last size drawn is kept, so repeated draws at one size cost one blend; the
// cells of the last two sizes of each are kept too, so a size that comes back is copied together.
class TdxSkinnedRect
{
public:
    explicit TdxSkinnedRect(bool hidden = false);
    virtual ~TdxSkinnedRect();
    TdxSkinnedRect(const TdxSkinnedRect&) = delete;
    TdxSkinnedRect& operator=(const TdxSkinnedRect&) = delete;

    virtual void CalculateParts(int width, int height);
    virtual void ResetSize();
    virtual void DrawDefault(HDC dc, const TRect& rect);
    virtual void DrawTo(HDC dc, const TRect& rect);
    virtual void GetTextBounds(const TRect& rect, TRect& textRect) const;

    // Copies `sourceRect` of the atlas (nearest neighbour, source copy) and cuts it into nine cells.
    void LoadFromBitmap(GpBitmap* atlas, const TRect& sourceRect, const TRect& margins);
    // Stores alpha; nothing for an empty rectangle; otherwise sizes the cells and draws when any
    // of the rectangle is visible on the DC.
    void Draw(HDC dc, const TRect& rect, BYTE alpha = 255);
    void SetSize(int width, int height);

    BYTE Alpha() const { return FAlpha; }
    TSize Size() const { return FSize; }
    TSize CacheSize() const { return FCacheSize; }
    TSize MinSize() const { return FMinSize; }
    TSize Cell(int index) const { return FCells[index]; }
    const TRect& SourceCell(int index) const { return FSourceCells[index]; }
    const TRect& Margins() const { return FMargins; }
    const TRect& ContentMargins() const { return FContentMargins; }
    GpBitmap* Image() const { return FImage; }
    int ID() const { return FID; }
    void SetID(int id) { FID = id; }
    const AnsiString& Name() const { return FName; }
    void SetName(const AnsiString& name) { FName = name; }
    int InterpolationMode() const { return FInterpolationMode; }
    void SetInterpolationMode(int mode) { FInterpolationMode = mode; }
    bool Hidden() const { return FHidden; }
    TdxCustomBarSkin* Owner() const { return FOwner; }
    void SetOwner(TdxCustomBarSkin* owner) { FOwner = owner; }
    // How many times the cache was rendered (a size change re-renders; a draw at one size does not).
    int CacheRenderCount() const { return FCacheRenderCount; }

private:
    void CalculateSourceRects(const TRect& source);
    void UpdateContentMargins();
    void UpdateCache();
    void RenderCache(std::uint32_t* cache);
    void RenderCell(int index, std::uint32_t* out, int stride);

    // A cell rendered at a size, kept so that a part drawn at a few sizes in turn (a group at its
    // full and its reduced width, a tab body as tabs come and go) re-renders its cache from copies
    // instead of sampling again.
    struct KeptCell
    {
        int Index = 0;
        int Mode = 0;
        TSize Size{0, 0};
        std::uint64_t LastUse = 0;
        std::vector<std::uint32_t> Pixels;
    };
    static constexpr int kKeptCellsPerIndex = 2;

    BYTE FAlpha = 255;
    TSize FSize{0, 0};
    std::array<TSize, 9> FCells{};
    TRect FMargins{0, 0, 0, 0};
    GpBitmap* FImage = nullptr;
    // FImage's premultiplied pixels, row by row: the cache is rendered from them directly.
    std::vector<std::uint32_t> FPixels;
    TSize FImageSize{0, 0};
    // The rendering at the last size, a top-down 32-bit DIB: a draw at that size only blends it.
    HBITMAP FCacheBitmap = nullptr;
    int FID = -1;
    int FInterpolationMode = 0;
    TSize FCacheSize{0, 0};
    TSize FMinSize{0, 0};
    AnsiString FName;
    bool FHidden = false;
    TdxCustomBarSkin* FOwner = nullptr;
    std::array<TRect, 9> FSourceCells{};
    TRect FContentMargins{8, 8, 8, 8};
    int FCacheRenderCount = 0;
    std::vector<KeptCell> FKeptCells;
    std::uint64_t FCellUses = 0;
};

// A named list of parts with unique IDs (other than -1) and unique non-empty names (case ignored).
// The list owns its parts; a part's index is how a skin refers to it.
class TdxCustomBarSkin
{
public:
    explicit TdxCustomBarSkin(const AnsiString& name);
    virtual ~TdxCustomBarSkin();
    TdxCustomBarSkin(const TdxCustomBarSkin&) = delete;
    TdxCustomBarSkin& operator=(const TdxCustomBarSkin&) = delete;

    virtual void Clear();
    virtual bool IsLocked() const { return false; }

    // -1 for nullptr. Raises Exception "ERROR: Duplicate part's ID = %d" or
    // "ERROR: Duplicate part's name = "%s"" and adds nothing on a clash; takes ownership otherwise.
    int AddPart(TdxSkinnedRect* part);
    int AddPlainPart(GpBitmap* atlas, const TRect& sourceRect, int id, const AnsiString& name = {},
                     int interpolationMode = 0);
    int AddVertPart(GpBitmap* atlas, const TRect& sourceRect, int topMargin, int bottomMargin, int id,
                    const AnsiString& name = {}, int interpolationMode = 0);
    int AddNineGridPart(GpBitmap* atlas, const TRect& sourceRect, const TRect& margins, int id,
                        const AnsiString& name = {}, int interpolationMode = 0);
    TdxSkinnedRect* GetPart(int index) const { return FParts[index].get(); }
    int Count() const { return static_cast<int>(FParts.size()); }
    const AnsiString& Name() const { return FName; }

protected:
    void SetSkinName(const AnsiString& name) { FName = name; }

private:
    std::vector<std::unique_ptr<TdxSkinnedRect>> FParts;
    AnsiString FName;
};

// Every skin of the program by name. The manager owns what it accepted.
class TdxBarSkinManager
{
public:
    TdxBarSkinManager() = default;
    virtual ~TdxBarSkinManager();
    TdxBarSkinManager(const TdxBarSkinManager&) = delete;
    TdxBarSkinManager& operator=(const TdxBarSkinManager&) = delete;

    // -1, taking nothing, without GDI+, for nullptr, an empty name or a name already registered
    // (case ignored); the caller then still owns the skin.
    int AddSkin(TdxCustomBarSkin* skin);
    // Frees and forgets a registered skin that is not locked. False for a locked skin and for one
    // that is not registered (nothing was removed).
    bool RemoveSkin(TdxCustomBarSkin* skin);
    bool CanRemoveSkin(const TdxCustomBarSkin* skin) const { return !skin->IsLocked(); }
    TdxCustomBarSkin* SkinByName(std::string_view name) const;
    int Count() const { return static_cast<int>(FSkins.size()); }
    TdxCustomBarSkin* GetSkin(int index) const { return FSkins[index]; }
    virtual void Changed() {}

private:
    std::vector<TdxCustomBarSkin*> FSkins;
};

// The program's one manager, made on the first call.
TdxBarSkinManager* BarSkinManager();
// Frees the manager and every skin it holds (library shut-down; tests).
void FinalizeBarSkinManager();

// A GDI+ bitmap decoded from the rest of a stream. The bitmap owns the memory it was decoded from
// for its whole life; dispose it with GdipDisposeImage. nullptr without GDI+.
GpBitmap* CreateGPBitmapFromStream(TStream* stream);

// The late-bound AlphaBlend of msimg32 with the given constant alpha over a premultiplied source;
// false when the entry is not bound or the blend failed.
bool SkinAlphaBlend(HDC destDC, const TRect& destRect, HDC srcDC, const TRect& srcRect, BYTE alpha);
// Binds msimg32's AlphaBlend again (after a test made the library absent or present).
void ReloadSkinAlphaBlend();

// Desktop composition. The binding loads only on Windows 6 or later when dwmapi is present.
void LoadDwmApi();
void UnloadDwmApi();
bool DwmApiAvailable();
// False without the binding, when the query is missing or fails, or when it reports off.
bool IsCompositionEnabled();
