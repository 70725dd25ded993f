#pragma once

#include "controls/bars/bar_screen_tips.h"
#include "controls/bars/bars_fwd.h"
#include "platform/forms/custom_control.h"
#include "platform/rtl/geometry.h"

#include <functional>
#include <memory>
#include <vector>

class IInterface;
class IdxSkin;
class TCanvas;
class TdxBarHintWindow;
class TdxBarItem;
class TdxBarItemControl;

// What an object under the mouse answers the manager's hint routine: its hint and shortcut
// texts (false when it has none now, leaving hideWhenNone to say whether a shown hint goes), the
// view info of its hint, whether it is enabled and where its hint goes.
class IdxBarHintSource
{
public:
    virtual bool GetHintText(bool& hideWhenNone, AnsiString& hint, AnsiString& shortCut) = 0;
    virtual TObject* CreateHintViewInfo(const AnsiString& hint, const AnsiString& shortCut) = 0;
    virtual bool IsHintEnabled() = 0;
    virtual void GetHintPosition(const TPoint& cursorPos, int hintHeight, TPoint& position) = 0;

protected:
    ~IdxBarHintSource() = default;
};

// The hint source of an object: the object itself when it implements the interface, an adapter
// for an item control (its hint, shortcut, screen tip and placement through the bar window's
// painter) or for a caption button (likewise, while it is hot), else nullptr. The adapter lives
// until the next call.
IdxBarHintSource* HintSourceOf(TObject* object);

// --- View infos ----------------------------------------------------------------------------------

// One shown hint: its size and its painting, owned by the hint window.
class TdxBarCustomHintViewInfo : public TObject
{
    DECLARE_CLASS(TdxBarCustomHintViewInfo, TObject)

public:
    explicit TdxBarCustomHintViewInfo(TdxBarManager* manager) : FBarManager(manager) {}
    virtual void Calculate(TCanvas* canvas) = 0;
    virtual bool IsScreenTip() { return false; }
    virtual void Paint(TCanvas* canvas) = 0;
    virtual void PrepareWindow(TdxBarHintWindow* window);

    TdxBarManager* GetBarManager() const { return FBarManager; }
    const TRect& GetBoundsRect() const { return FBoundsRect; }

protected:
    TdxBarManager* FBarManager;
    TRect FBoundsRect{};
};

// A plain hint: word-wrapped text in a raised edge, in the status-bar font.
class TdxBarHintViewInfo : public TdxBarCustomHintViewInfo
{
    DECLARE_CLASS(TdxBarHintViewInfo, TdxBarCustomHintViewInfo)

public:
    // text is the hint, shortCut is appended to it (nothing shows without a hint).
    TdxBarHintViewInfo(TdxBarManager* manager, const AnsiString& text, const AnsiString& shortCut, const TPoint& pos);
    void Calculate(TCanvas* canvas) override;
    void Paint(TCanvas* canvas) override;
    void PrepareWindow(TdxBarHintWindow* window) override;

    virtual void GetExtraSize(TSize& size);
    virtual void GetTextRect(TRect& rect);
    virtual void DrawText(TCanvas* canvas);
    virtual void SetFont(TdxBarHintWindow* window);

    const AnsiString& GetText() const { return FText; }
    const TPoint& GetPos() const { return FPos; }

protected:
    AnsiString FText;
    TPoint FPos;
    TFont* FFont = nullptr;  // the window's font, set by SetFont
};

// The plain hint in the screen-tip look: the skin's panel (part 40) under the text.
class TdxBarLikeHintScreenTipViewInfo : public TdxBarHintViewInfo
{
    DECLARE_CLASS(TdxBarLikeHintScreenTipViewInfo, TdxBarHintViewInfo)

public:
    TdxBarLikeHintScreenTipViewInfo(TdxBarManager* manager, const AnsiString& text, const AnsiString& shortCut,
                                    const TPoint& pos, IInterface* skin);
    bool IsScreenTip() override { return true; }
    void Paint(TCanvas* canvas) override;
    void GetExtraSize(TSize& size) override;
    void GetTextRect(TRect& rect) override;

    IInterface* GetSkin() const { return FSkin; }

private:
    IInterface* FSkin;
};

class TdxBarScreenTipViewInfo;

// The layout of one band of a screen tip (lengths scaled from 96 dpi).
class TdxBarScreenTipBandViewInfo : public TObject
{
    DECLARE_CLASS(TdxBarScreenTipBandViewInfo, TObject)

public:
    TdxBarScreenTipBandViewInfo(TdxBarCustomScreenTipBand* band, const AnsiString& hintText, const AnsiString& shortCut);
    // Sizes the band for a panel of the width; the answer is its height (0: nothing to show).
    int Measure(TCanvas* canvas, int width);
    void Place(int width, int top, int height);
    void Paint(TCanvas* canvas, TColor separator1, TColor separator2);

    TdxBarCustomScreenTipBand* GetBand() const { return FBand; }
    AnsiString GetText() const;
    int GetTop() const { return FTop; }
    int GetWidth() const { return FWidth; }
    const TRect& GetTextBounds() const { return FTextBounds; }
    const TRect& GetGlyphBounds() const { return FGlyphBounds; }
    const TSize& GetTextSize() const { return FTextSize; }
    const TSize& GetGlyphSize() const { return FGlyphSize; }
    int TextIndent() const;
    int VerticalIndent() const;
    int GlyphColumnWidth() const;

private:
    TdxBarCustomScreenTipBand* FBand;
    AnsiString FHintText, FShortCut;
    int FTop = 0, FWidth = 0;
    TRect FTextBounds{}, FGlyphBounds{};
    TSize FTextSize{}, FGlyphSize{};
};

// A screen tip: the skin's panel with its header, description and footer bands.
class TdxBarScreenTipViewInfo : public TdxBarCustomHintViewInfo
{
    DECLARE_CLASS(TdxBarScreenTipViewInfo, TdxBarCustomHintViewInfo)

public:
    TdxBarScreenTipViewInfo(TdxBarManager* manager, TdxBarScreenTip* screenTip, const AnsiString& hint,
                            const AnsiString& shortCut, IInterface* skin);
    ~TdxBarScreenTipViewInfo() override;
    void Calculate(TCanvas* canvas) override;
    bool IsScreenTip() override { return true; }
    void Paint(TCanvas* canvas) override;
    virtual std::unique_ptr<TdxBarScreenTipBandViewInfo> CreateBandViewInfo(TdxBarCustomScreenTipBand* band);

    TdxBarScreenTip* GetScreenTip() const { return FScreenTip; }
    int GetWidth() const { return FWidth; }
    int GetBandCount() const { return int(FBands.size()); }
    TdxBarScreenTipBandViewInfo* GetBand(int index) const { return FBands[std::size_t(index)].get(); }

private:
    TdxBarScreenTip* FScreenTip;
    AnsiString FShortCut, FHintText;
    IInterface* FSkin;
    int FWidth = 0;
    std::vector<std::unique_ptr<TdxBarScreenTipBandViewInfo>> FBands;
};

// The view info of a bar hint: a screen tip when one is given and its repository shows
// descriptions; else the plain hint in the screen-tip look at the cursor, showing the tip's header
// text when the tip has one and does not use the hint as header, else the hint. The skin object is
// asked for its drawing interface at every paint (nothing is drawn without one).
TdxBarCustomHintViewInfo* CreateBarHintViewInfo(TdxBarManager* manager, const AnsiString& hint,
                                                const AnsiString& shortCut, TdxBarScreenTip* screenTip,
                                                IInterface* skinObject);

// --- Hint window ----------------------------------------------------------------------------------

// The one hint window of the program: a disabled topmost tool window the mouse passes through,
// showing whichever hint is current. Its screen-tip mode changes the window class (a drop shadow)
// and so re-creates the window.
class TdxBarHintWindow : public TCustomControl
{
    DECLARE_CLASS(TdxBarHintWindow, TCustomControl)

public:
    explicit TdxBarHintWindow(TComponent* owner);
    ~TdxBarHintWindow() override;

    // Builds and shows the hint of the manager's current hint object; true when something of
    // non-zero size was shown.
    bool ShowHint(TdxBarManager* manager, const AnsiString& text, const AnsiString& shortCut);
    void HideHint();
    bool IsHintVisible();
    UINT GetHideTimeout() const { return FScreenTipMode ? 200000 : 10000; }
    UINT GetShowPause() const { return FScreenTipMode ? 900 : 1000; }
    // Keeps a hint at p inside the work area of the monitor there.
    void AdjustPosition(TPoint& p);
    bool GetScreenTipMode() const { return FScreenTipMode; }
    void SetScreenTipMode(bool value);
    void RecreateWindow();
    TdxBarCustomHintViewInfo* GetViewInfo() const { return FViewInfo.get(); }
    // How many times a change of kind re-created the window.
    int RecreateCount() const { return FRecreateCount; }

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    void WndProc(TMessage& message) override;

private:
    std::unique_ptr<TdxBarCustomHintViewInfo> FViewInfo;
    bool FScreenTipMode = false;
    int FRecreateCount = 0;
};

// The shared hint window: made on first use, freed by FreeBarHintWindow (with the last manager).
TdxBarHintWindow* BarHintWindow();
bool BarHintWindowExists();
void FreeBarHintWindow();
