#pragma once

#include "platform/forms/colors.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

class TdxCustomRibbonSkin;
class TFont;

// Where the quick-access strip sits, for the skin's quick-access button images.
struct TdxRibbonQuickAccessPlacement
{
    bool BelowRibbon = false;
    bool InFormCaption = false;
    bool FormActive = true;
};

// What the skin table asks of the ribbon at every call; the ribbon answers from its current state,
// so a skin or font change is followed at once and the table keeps nothing.
class IdxRibbonSkinTableHost
{
public:
    // The current skin, never null while the ribbon lives.
    virtual TdxCustomRibbonSkin* GetSkinForTable() = 0;
    virtual int GetGroupCaptionHeightForTable() = 0;
    // The group caption font, already coloured; borrowed.
    virtual TFont* GetGroupHeaderFontForTable() = 0;
    virtual TdxRibbonQuickAccessPlacement GetQuickAccessPlacement() = 0;
    // Runs right after the open application menu's header was drawn: the ribbon puts its pressed
    // button over the menu there.
    virtual void ApplicationMenuHeaderDrawn() = 0;

protected:
    ~IdxRibbonSkinTableHost() = default;
};

// The part codes a skinned bar painter and the status bar send.
enum TdxRibbonSkinPartCode : int
{
    rspGroup = 1,
    rspButton = 3,
    rspApplicationMenuHeader = 452,
    rspButtonGroup = 460,
    rspQuickAccessButton = 520,
    rspCollapsedGroup = 1000,
    rspCollapsedGroupGlyphFrame = 1001,
};

// The ribbon's side of the skinned painters' drawing interface: each part code the painters send
// mapped to one drawing operation of the current ribbon skin. An unknown code draws nothing and
// measures empty.
class TdxRibbonSkinTable
{
public:
    explicit TdxRibbonSkinTable(IdxRibbonSkinTableHost& host) : FHost(host) {}

    void DrawPart(HDC dc, const TRect& rect, int partCode, int state);
    // Only group captions (part 1) have text: centred on one line in the group caption font; the
    // DC's font, text colour and background mode are put back.
    void DrawPartText(HDC dc, const AnsiString& text, const TRect& rect, int partCode, int state);
    TRect GetPartContentRect(const TRect& rect, int partCode);
    TRect GetPartBorders(int partCode);
    TColor GetPartColor(int partCode, int state);
    int GetPartOffset(int partCode);

    // Whether the table maps that code to a skin operation.
    static bool IsKnownPart(int partCode);

private:
    IdxRibbonSkinTableHost& FHost;
};
