#pragma once

#include "controls/ribbon/bar_skin.h"
#include "controls/ribbon/ribbon_skin_colors.h"
#include "controls/ribbon/ribbon_skin_parts.h"

#include <array>
#include <map>
#include <memory>
#include <string_view>

// The part indexes of one element by state (or by slot, for the active/inactive pairs and the
// three-image elements). 0 means no part.
using TdxRibbonPartStates = std::array<int, 9>;

// The ribbon look: about 230 parts cut from three atlases and one drawing operation per element.
// Make skins with CreateRibbonSkin<T>(): cutting the parts calls the virtual atlas loaders, which a
// constructor cannot.
class TdxCustomRibbonSkin : public TdxCustomBarSkin
{
public:
    explicit TdxCustomRibbonSkin(const AnsiString& name) : TdxCustomBarSkin(name) {}

    // Loads the form atlas, then the common and the scheme atlas, disposing each after cutting.
    void LoadSkin();

    // Decodes the RT_RCDATA resource of that name; raises when it is missing.
    static GpBitmap* LoadBitmapFromResource(const char* resourceName);

    virtual AnsiString GetName() const = 0;
    virtual GpBitmap* LoadCommonBitmap();
    virtual GpBitmap* LoadRibbonBitmap() = 0;
    virtual GpBitmap* LoadFormBitmap() = 0;

    virtual void DrawApplicationButton(HDC dc, const TRect& r, int state);
    virtual void DrawApplicationMenuBorder(HDC dc, const TRect& r);
    virtual void DrawApplicationMenuHeader(HDC dc, const TRect& r);
    virtual void DrawApplicationMenuFooter(HDC dc, const TRect& r);
    virtual void DrawDropDownArrow(HDC dc, const TRect& r, int state);
    virtual void DrawDropDownButtonPart(HDC dc, const TRect& r);
    virtual void DrawButtonGroup(HDC dc, const TRect& r, int state);
    virtual void DrawButtonGroupBorderLeft(HDC dc, const TRect& r);
    virtual void DrawButtonGroupSeparator(HDC dc, const TRect& r, int state);
    virtual void DrawButtonGroupBorderRight(HDC dc, const TRect& r);
    virtual void DrawButtonGroupSplitButtonSeparator(HDC dc, const TRect& r, int state);
    virtual void DrawCollapsedGroup(HDC dc, const TRect& r, int state);
    virtual void DrawCollapsedGroupGlyphFrame(HDC dc, const TRect& r, int state);
    virtual void DrawEditFrame(HDC dc, const TRect& r);
    virtual void DrawEditButton(HDC dc, const TRect& r, int state);
    virtual void DrawFormBorders(HDC dc, const TRect& r, const TRect& borders, int captionHeight, bool active);
    virtual void DrawFormCaptionButton(HDC dc, const TRect& r, int kind, int state);
    virtual void DrawFormCaption(HDC dc, const TRect& r, bool active, bool noSideEdges);
    virtual void DrawHelpButton(HDC dc, const TRect& r, bool flag, int state);
    virtual void DrawGroupScrollButton(HDC dc, const TRect& r, int kind, int state);
    virtual void DrawLargeButton(HDC dc, const TRect& r, int state);
    virtual void DrawLargeSplitButtonMainPart(HDC dc, const TRect& r, int state);
    virtual void DrawLargeSplitButtonArrowPart(HDC dc, const TRect& r, int state);
    virtual void DrawGroupCaptionButton(HDC dc, const TRect& r, int state);
    virtual void DrawGroupCaptionButtonGlyphFrame(HDC dc, const TRect& r, int state);
    virtual void DrawMDIButton(HDC dc, const TRect& r, int button, int state);
    virtual void DrawMenuCheckMark(HDC dc, const TRect& r, int state);
    virtual void DrawMenuCheckFrame(HDC dc, const TRect& r, int state);
    virtual void DrawMenuBackgroundRight(HDC dc, const TRect& r);
    virtual void DrawMenuGlyphColumn(HDC dc, const TRect& r, int state);
    virtual void DrawMenuBackgroundLeft(HDC dc, const TRect& r);
    virtual void DrawMenuDetachGrip(HDC dc, const TRect& r);
    virtual void DrawMenuSeparator(HDC dc, const TRect& r);
    virtual void DrawMenuBackgroundFill(HDC dc, const TRect& r);
    virtual void DrawMenuScrollArea(HDC dc, const TRect& r, int state);
    virtual void DrawProgressBar(HDC dc, const TRect& r);
    virtual void DrawProgressFrame(HDC dc, const TRect& r);
    virtual void DrawProgressBarCap(HDC dc, const TRect& r);
    virtual void DrawRibbonBottomLine(HDC dc, const TRect& r);
    virtual void DrawRibbonTopBand(HDC dc, const TRect& r);
    virtual void DrawButton(HDC dc, const TRect& r, int state);
    virtual void DrawSplitButtonMainPart(HDC dc, const TRect& r, int state);
    virtual void DrawSplitButtonArrowPart(HDC dc, const TRect& r, int state);
    virtual void DrawArrow(HDC dc, const TRect& r);
    virtual void DrawScreenTip(HDC dc, const TRect& r);
    virtual void DrawTab(HDC dc, const TRect& r, int state);
    virtual void DrawTabGroupBackground(HDC dc, const TRect& r, int state);
    virtual void DrawTabGroupCaption(HDC dc, const TRect& r, int state);
    virtual void DrawMarkArrow(HDC dc, const TRect& r, int state);
    virtual void DrawMarkArrowShifted(HDC dc, const TRect& r, int state);
    virtual void DrawTabGroupsArea(HDC dc, const TRect& r);
    virtual void DrawTabScrollButton(HDC dc, const TRect& r, int kind, int state);
    virtual void DrawTabSeparator(HDC dc, const TRect& r, BYTE alpha);
    virtual void DrawQuickAccessToolbar(HDC dc, const TRect& r, bool belowRibbon, bool inFormCaption,
                                        bool hasApplicationButton, bool active);
    virtual void DrawDefaultGlyph(HDC dc, const TRect& r);
    virtual void DrawQuickAccessToolbarButton(HDC dc, const TRect& r, bool belowRibbon, bool inFormCaption,
                                              bool formActive, int state);
    virtual void DrawQuickAccessToolbarPopup(HDC dc, const TRect& r);
    virtual void DrawStatusBarBackground(HDC dc, const TRect& r);
    virtual void DrawStatusBarGripBackground(HDC dc, const TRect& r);
    virtual void DrawStatusBarPanel(HDC dc, const TRect& r, bool lowered);
    virtual void DrawStatusBarPanelSeparator(HDC dc, const TRect& r);
    virtual void DrawStatusBarToolbarSeparator(HDC dc, const TRect& r);
    virtual TSize GetApplicationButtonSize() const { return {42, 42}; }
    virtual TColor GetPartColor(int colorId, int state = 0) const;
    virtual int GetApplicationButtonIndent(bool hasApplicationButton) const { return hasApplicationButton ? 13 : 0; }
    virtual TColor GetTextColor(int index) const;

    // The same operation as GetPartColor, by the name the application's windows use.
    TColor ColorOfPart(int colorId, int state = 0) const { return GetPartColor(colorId, state); }

    // The part indexes of a row of the part table (the element's name there).
    const TdxRibbonPartStates& Parts(std::string_view element) const;

protected:
    // Cuts every part of the rows of one atlas, in table order.
    void LoadElements(GpBitmap* atlas, TdxRibbonAtlas which);
    // Draws the part of that state when it has one.
    void DrawPartState(const TdxRibbonPartStates& parts, HDC dc, int state, const TRect& r);
    void DrawIndex(int index, HDC dc, const TRect& r, BYTE alpha = 255);
    void FillPart(HDC dc, const TRect& r, TColor color);

private:
    void DrawCaptionGlyph(HDC dc, const TRect& r, int kind, int row);
    void DrawMdiBackground(HDC dc, const TRect& r, int state);

    std::map<std::string_view, TdxRibbonPartStates> FParts;
};

// A skin of one of the three schemes.
class TdxSchemeRibbonSkin : public TdxCustomRibbonSkin
{
public:
    explicit TdxSchemeRibbonSkin(TdxRibbonColorScheme scheme);
    AnsiString GetName() const override;
    GpBitmap* LoadRibbonBitmap() override;
    GpBitmap* LoadFormBitmap() override;
    void DrawRibbonBottomLine(HDC dc, const TRect& r) override;
    TColor GetPartColor(int colorId, int state = 0) const override;
    TColor GetTextColor(int index) const override;
    TdxRibbonColorScheme Scheme() const { return FScheme; }

private:
    TdxRibbonColorScheme FScheme;
};

class TdxBlueRibbonSkin : public TdxSchemeRibbonSkin
{
public:
    TdxBlueRibbonSkin() : TdxSchemeRibbonSkin(TdxRibbonColorScheme::Blue) {}
};

class TdxBlackRibbonSkin : public TdxSchemeRibbonSkin
{
public:
    TdxBlackRibbonSkin() : TdxSchemeRibbonSkin(TdxRibbonColorScheme::Black) {}

protected:
    explicit TdxBlackRibbonSkin(TdxRibbonColorScheme scheme) : TdxSchemeRibbonSkin(scheme) {}
};

class TdxSilverRibbonSkin : public TdxBlackRibbonSkin
{
public:
    TdxSilverRibbonSkin() : TdxBlackRibbonSkin(TdxRibbonColorScheme::Silver) {}
};

// Makes a skin and cuts its parts.
template <typename Skin, typename... Args>
std::unique_ptr<Skin> CreateRibbonSkin(Args&&... args)
{
    auto skin = std::make_unique<Skin>(std::forward<Args>(args)...);
    skin->LoadSkin();
    return skin;
}

// Creates Blue, Black and Silver and hands each to the skin manager when GDI+ is available; a skin
// the manager refuses is freed here.
void RegisterRibbonSkins();
// Removes every ribbon skin from the manager, last first.
void UnregisterRibbonSkins();
