#pragma once

#include "controls/foundation/cx_control.h"
#include "platform/classes/collection.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/delegate.h"

#include <memory>
#include <vector>

class TcxCanvas;
class TcxRegisteredClasses;
class TCustomImageList;
class TChangeLink;
class TBasicAction;
class TCustomForm;
class TdxThemeChangedNotificator;
class TdxCustomStatusBar;
class TdxStatusBarPanel;
class TdxStatusBarPanels;
class TdxStatusBarPainter;
class TdxStatusBarViewInfo;

enum TdxStatusBarPanelBevel : Byte
{
    dxpbNone,
    dxpbLowered,
    dxpbRaised
};

enum TdxStatusBarEllipsisType : Byte
{
    dxetNone,
    dxetTruncate,
    dxetSmartPath
};

enum TdxStatusBarPaintKind : Byte
{
    spkStandard,
    spkFlat,
    spkXP,
    spkOffice11,
    spkLookAndFeel
};

using TdxStatusBarTextEvent = TDelegate<void(TObject* sender, const TRect& r, AnsiString& text)>;
using TdxStatusBarDrawPanelEvent =
    TDelegate<void(TdxStatusBarPanel* sender, TcxCanvas* canvas, const TRect& r, bool& done)>;

// What a panel shows. A style belongs to one panel for its whole life; its class is the panel's
// style class, so switching the class replaces the object.
class TdxStatusBarPanelStyle : public TPersistent
{
    DECLARE_CLASS(TdxStatusBarPanelStyle, TPersistent)

public:
    using TOwnerType = TdxStatusBarPanel;
    explicit TdxStatusBarPanelStyle(TdxStatusBarPanel* panel);
    ~TdxStatusBarPanelStyle() override;

    void Assign(TPersistent* source) override;

    TdxStatusBarPanel* GetOwnerPanel() const { return FPanel; }
    TdxCustomStatusBar* GetStatusBar() const;

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    // The bar's Color until a colour is assigned.
    TColor GetColor() const { return FColorAssigned ? FColor : GetDefaultColor(); }
    void SetColor(TColor value);
    bool IsColorAssigned() const { return FColorAssigned; }
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* value) { FFont->Assign(value); }
    bool GetParentFont() const { return FParentFont; }
    void SetParentFont(bool value);

    virtual void AdjustTextColor(TColor& color, bool active);
    virtual bool CanDelete() { return true; }
    virtual bool CanSizing() { return true; }
    virtual void Changed();
    virtual void AdjustContentRect(TRect& r);
    virtual TColor GetDefaultColor() const;
    virtual void Draw(TcxCanvas* canvas, const TRect& r, TClass painter);
    virtual Integer GetMinWidth() { return 20; }
    // The toolbar style lives only on the ribbon status bar; a class operation, asked of the
    // class before any object exists.
    virtual bool IsRibbonStatusBarOnly() const { return false; }
    virtual bool DrawsOwnBorders() { return false; }
    virtual void Loaded() {}
    virtual void VisibleChanged() {}
    virtual void ParentFontChanged();
    virtual void RestoreDefaults();

protected:
    // Runs a style assignment inside an update of the panel collection.
    void BeginUpdate();
    void EndUpdate();

private:
    friend struct ClassDescription<TdxStatusBarPanelStyle>;
    void FontChanged(TObject* sender);
    bool IsFontStored() const { return !FParentFont; }

    TdxStatusBarPanel* FPanel;  // owner
    TAlignment FAlignment = taLeftJustify;
    TColor FColor = clBtnFace;
    bool FColorAssigned = false;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FSettingParentFont = false;
};

// One panel of a status bar. Width and MinWidth count only when assigned and the style can be
// sized; styles that size themselves give the width.
class TdxStatusBarPanel : public TCollectionItem
{
    DECLARE_CLASS(TdxStatusBarPanel, TCollectionItem)

public:
    explicit TdxStatusBarPanel(TCollection* collection);
    ~TdxStatusBarPanel() override;

    void Assign(TPersistent* source) override;
    AnsiString GetDisplayName() override;

    TdxCustomStatusBar* GetStatusBar() const;

    TdxStatusBarPanelBevel GetBevel() const { return FBevel; }
    void SetBevel(TdxStatusBarPanelBevel value);
    TBiDiMode GetBiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode value);
    bool GetParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool value);
    void ParentBiDiModeChanged();
    bool GetFixed() const { return FFixed; }
    void SetFixed(bool value);
    Integer GetMinWidth() const { return FMinWidth; }
    void SetMinWidth(Integer value);
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer value);
    const AnsiString& GetText() const { return FText; }
    void SetText(const AnsiString& value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);

    TdxStatusBarPanelStyle* GetPanelStyle() const { return FPanelStyle.get(); }
    // Copies the given style's properties into the panel's own style.
    void SetPanelStyle(TdxStatusBarPanelStyle* value);
    TClass GetPanelStyleClass() const { return FPanelStyleClass; }
    void SetPanelStyleClass(TClass value);
    AnsiString GetPanelStyleClassName() const;
    // Looks the class up in the panel-style registry; an unknown name gives no style.
    void SetPanelStyleClassName(const AnsiString& value);

    // The values the layout uses (see the comment on the class).
    Integer GetEffectiveMinWidth();
    Integer GetEffectiveWidth();
    bool GetEffectiveFixed();
    bool IsMinWidthAssigned() const { return FMinWidthAssigned; }
    bool IsWidthAssigned() const { return FWidthAssigned; }

    virtual void Click();
    virtual void DblClick();
    virtual Integer GetLayoutMinWidth();
    virtual Integer GetLayoutWidth();
    // Adds the panel border (unless the style draws its own) and, for the last panel while the
    // size grip shows, the grip area.
    virtual void AdjustLayoutWidth(Integer& width);
    virtual void StyleChanged() { Changed(false); }
    virtual void RestoreDefaults();
    // Takes the bar's BiDiMode and, unless the bar is loading, its default style class.
    void JoinedBar();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TdxStatusBarDrawPanelEvent OnDrawPanel;

protected:
    virtual void CreatePanelStyle();
    virtual void FreePanelStyle();

private:
    friend struct ClassDescription<TdxStatusBarPanel>;
    bool IsStyleCanSize();
    bool IsMinWidthStored() const { return FMinWidthAssigned; }
    bool IsWidthStored() const { return FWidthAssigned; }
    bool IsBiDiModeStored() const { return !FParentBiDiMode; }

    TdxStatusBarPanelBevel FBevel = dxpbLowered;
    TBiDiMode FBiDiMode = bdLeftToRight;
    std::unique_ptr<TdxStatusBarPanelStyle> FPanelStyle;
    TClass FPanelStyleClass = nullptr;
    bool FParentBiDiMode = true;
    AnsiString FText;
    bool FVisible = true;
    bool FFixed = true;
    Integer FMinWidth = 20;
    Integer FWidth = 50;
    bool FMinWidthAssigned = false;
    bool FWidthAssigned = false;
};

class TdxStatusBarPanels : public TCollection
{
    DECLARE_CLASS(TdxStatusBarPanels, TCollection)

public:
    TdxStatusBarPanels(TdxCustomStatusBar* owner, TClass panelClass);

    TdxStatusBarPanel* Add() { return static_cast<TdxStatusBarPanel*>(TCollection::Add()); }
    TdxStatusBarPanel* GetItem(Integer index) const { return static_cast<TdxStatusBarPanel*>(Items(index)); }
    TdxCustomStatusBar* GetStatusBar() const { return FStatusBar; }
    TPersistent* GetOwner() override;

protected:
    void Notify(TCollectionItem* item, TCollectionNotification action) override;
    void Update(TCollectionItem* item) override;

private:
    TdxCustomStatusBar* FStatusBar;  // owner
};

// The widths of the last layout: panel, separator, panel, ... (2n - 1 entries for n panels).
class TdxStatusBarViewInfo
{
public:
    explicit TdxStatusBarViewInfo(TdxCustomStatusBar* owner) : FOwner(owner) {}
    virtual ~TdxStatusBarViewInfo() = default;

    virtual void Calculate(const TRect& bounds);

    TdxCustomStatusBar* GetOwner() const { return FOwner; }
    Integer GetWidthCount() const { return Integer(FWidths.size()); }
    Integer GetWidth(Integer index) const { return FWidths[std::size_t(index)]; }
    // The panel's rectangle within r (the panel area) by the stored widths.
    TRect PanelRect(const TRect& r, Integer panelIndex) const;
    bool IsSizeGripOverlapped() const { return FSizeGripOverlapped; }

private:
    TdxCustomStatusBar* FOwner;
    std::vector<Integer> FWidths;
    bool FSizeGripOverlapped = false;
};

// A window docked at the bottom of a form that shows a row of panels, each drawn by its style
// through the bar's painter class, with a size grip at the form's bottom-right corner.
class TdxCustomStatusBar : public TcxControl
{
    DECLARE_CLASS(TdxCustomStatusBar, TcxControl)

public:
    explicit TdxCustomStatusBar(TComponent* owner);
    ~TdxCustomStatusBar() override;

    TdxStatusBarPanels* GetPanels() const { return FPanels.get(); }
    void SetPanels(TdxStatusBarPanels* value) { FPanels->Assign(value); }
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* value);
    bool GetSizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool value);
    Integer GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(Integer value);
    TdxStatusBarPaintKind GetStoredPaintKind() const { return FPaintKind; }
    void SetPaintStyle(TdxStatusBarPaintKind value);
    // The painter class chosen last by UpdatePainter.
    TClass GetPainter() const { return FPainter; }
    TdxStatusBarPainter* Painter() const;
    TdxStatusBarViewInfo* GetViewInfo() const { return FViewInfo.get(); }
    bool AreVisualStylesAvailableNow() const { return FThemeAvailable; }

    virtual void AdjustTextColor(TColor& color, bool active);
    virtual std::unique_ptr<TdxStatusBarViewInfo> CreateViewInfo();
    virtual TdxStatusBarPanel* CreatePanel();
    virtual std::unique_ptr<TdxStatusBarPanels> CreatePanels();
    virtual bool DoHint();
    virtual TClass GetDefaultPanelStyleClass();
    virtual TClass GetPainterClass();
    virtual TdxStatusBarPaintKind GetPaintKind();
    virtual TClass GetPanelClass();
    virtual void UpdatePainter();
    virtual void PaintKindChanged();
    virtual void Calculate();
    virtual bool IsSizeGripVisible();
    virtual void ThemeChanged() { PaintKindChanged(); }
    virtual void Changed();
    virtual bool CanAcceptPanelStyle(TClass styleClass);
    virtual TdxStatusBarPanel* GetPanelAt(Integer x, Integer y);

    // A hint action reaches the last text panel with AutoHint unless OnHint takes it.
    bool ExecuteAction(TBasicAction* action) override;
    // The panel area after the painter's insets.
    TRect PanelAreaBounds();

    TNotifyEvent OnHint;

protected:
    void Loaded() override;
    void Resize() override;
    void Paint() override;
    void WndProc(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) override { PaintKindChanged(); }
    bool HasScrollBars() override { return false; }
    bool IsFocusable() override { return false; }
    // A derived bar whose view info differs makes it again at the end of its constructor.
    void RecreateViewInfo() { FViewInfo = CreateViewInfo(); }

private:
    friend struct ClassDescription<TdxCustomStatusBar>;
    void Initialize();
    void ImageListChange(TObject* sender);
    // The bar's bottom-right corner in the form's client coordinates.
    TPoint CornerInForm(TCustomForm* form);

    std::unique_ptr<TdxStatusBarViewInfo> FViewInfo;
    std::unique_ptr<TdxStatusBarPanels> FPanels;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    std::unique_ptr<TdxThemeChangedNotificator> FThemeNotificator;
    TCustomImageList* FImages = nullptr;  // link; SetImages calls FreeNotification
    bool FSizeGrip = true;
    Integer FBorderWidth = 0;
    TdxStatusBarPaintKind FPaintKind = spkStandard;
    TClass FPainter = nullptr;
    bool FThemeAvailable = false;
    bool FHasColorsRef = false;
};

// The plain status bar of a form, with the painter kind published.
class TdxStatusBar : public TdxCustomStatusBar
{
    DECLARE_CLASS(TdxStatusBar, TdxCustomStatusBar)

public:
    explicit TdxStatusBar(TComponent* owner) : TdxCustomStatusBar(owner) {}
};

// The inherited control properties both status bars publish.
void DescribeStatusBarControlProperties(TClassTables& t, TColor defaultColor);

// The class operation IsRibbonStatusBarOnly, answered from the class alone: the toolbar style
// and its descendants.
bool IsRibbonStatusBarOnlyStyle(TClass styleClass);

// The registry of panel styles in registration order; made on first use.
TcxRegisteredClasses& GetRegisteredStatusBarPanelStyles();
// Registers the four panel styles and the streamed classes; the reverse frees the registry.
void InitializeStatusBarUnit();
void FinalizeStatusBarUnit();

extern const TEnumInfo StatusBarPanelBevelInfo;
extern const TEnumInfo StatusBarEllipsisTypeInfo;
extern const TEnumInfo StatusBarPaintKindInfo;
