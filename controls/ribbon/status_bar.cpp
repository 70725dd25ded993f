/*
 * Lays out, paints and handles input for a status bar made of panels, where a replaceable style
 * object gives a panel its look and minimum width. Setters on a style or panel report a change to
 * the panel collection, whose Update calls the bar's Changed, which recalculates the widths and
 * then repaints. The view info caches those widths as alternating panel and separator slots, and
 * painting and hit testing both walk that cache, so it has to match the collection. The painter is
 * held as a class reference, chosen again when the paint kind or the theme changes. Style classes
 * sit in a shared registry that is filled at unit start, so that panels can find them by name.
 */
#include "controls/ribbon/status_bar.h"

#include "controls/foundation/auto_width.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/registered_classes.h"
#include "controls/foundation/visual_styles.h"
#include "controls/ribbon/status_bar_painters.h"
#include "controls/ribbon/status_bar_strings.h"
#include "controls/ribbon/status_bar_styles.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/actions.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/control_published.h"
#include "platform/forms/control_stored.h"
#include "platform/forms/control_strings.h"
#include "platform/forms/control_types.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/image_list.h"
#include "platform/forms/watched_image_list.h"
#include "platform/rtl/format.h"
#include "platform/user/window_api.h"

const TEnumInfo StatusBarPanelBevelInfo{{"dxpbNone", "dxpbLowered", "dxpbRaised"}};
const TEnumInfo StatusBarEllipsisTypeInfo{{"dxetNone", "dxetTruncate", "dxetSmartPath"}};
const TEnumInfo StatusBarPaintKindInfo{{"spkStandard", "spkFlat", "spkXP", "spkOffice11", "spkLookAndFeel"}};

// --- Panel style ---------------------------------------------------------------------------

template <>
void ClassDescription<TdxStatusBarPanelStyle>::Describe(TClassTables& t)
{
    using S = TdxStatusBarPanelStyle;
    t.Property("Alignment", &S::GetAlignment, &S::SetAlignment, AlignmentInfo).Default(taLeftJustify);
    // Written out only when a colour was set explicitly. Reading a stored value goes through
    // SetColor, which marks the colour as assigned, so storing an inherited one would pin it.
    t.Property("Color", &S::GetColor, &S::SetColor).Stored(&S::IsColorAssigned).NamedValues(ColorIdentMap);
    t.Property("Font", &S::GetFont, &S::SetFont).Stored(&S::IsFontStored);
    t.Property("ParentFont", &S::GetParentFont, &S::SetParentFont).Default(true);
}
IMPLEMENT_CLASS(TdxStatusBarPanelStyle)

TdxStatusBarPanelStyle::TdxStatusBarPanelStyle(TdxStatusBarPanel* panel) : FPanel(panel), FFont(std::make_unique<TFont>())
{
    // The handler is in place before the bar's font is first copied in. FSettingParentFont keeps
    // that copy from being taken for a font chosen for this panel.
    FFont->OnChange = TNotifyEvent(this, &TdxStatusBarPanelStyle::FontChanged);
    ParentFontChanged();
}

TdxStatusBarPanelStyle::~TdxStatusBarPanelStyle() = default;

TdxCustomStatusBar* TdxStatusBarPanelStyle::GetStatusBar() const
{
    return FPanel != nullptr ? FPanel->GetStatusBar() : nullptr;
}

void TdxStatusBarPanelStyle::BeginUpdate()
{
    // A panel outside a collection has nothing to batch, so the pair does nothing there. EndUpdate
    // makes the same test to keep the calls balanced.
    if (FPanel != nullptr && FPanel->Collection() != nullptr)
        FPanel->Collection()->BeginUpdate();
}

void TdxStatusBarPanelStyle::EndUpdate()
{
    if (FPanel != nullptr && FPanel->Collection() != nullptr)
        FPanel->Collection()->EndUpdate();
}

void TdxStatusBarPanelStyle::Assign(TPersistent* source)
{
    auto* style = dynamic_cast<TdxStatusBarPanelStyle*>(source);
    if (style == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    BeginUpdate();
    // Starting from the defaults means that a colour the source never had assigned ends up
    // unassigned here too, instead of keeping this style's earlier one.
    RestoreDefaults();
    SetAlignment(style->FAlignment);
    if (style->FColorAssigned)
        SetColor(style->FColor);
    // A source that follows its bar's font passes on the following, not the font:
    // ParentFontChanged copies the font of the bar this style belongs to, which may be a different
    // bar.
    if (!style->FParentFont)
        SetFont(style->FFont.get());
    else
        ParentFontChanged();
    EndUpdate();
}

void TdxStatusBarPanelStyle::SetAlignment(TAlignment value)
{
    if (FAlignment != value) {
        FAlignment = value;
        Changed();
    }
}

void TdxStatusBarPanelStyle::SetColor(TColor value)
{
    // Equality alone is not enough to return early: setting a colour that happens to equal FColor
    // while none is assigned must still turn it into an explicit choice.
    if (FColorAssigned && FColor == value)
        return;
    FColor = value;
    FColorAssigned = true;
    Changed();
}

void TdxStatusBarPanelStyle::SetParentFont(bool value)
{
    if (FParentFont == value)
        return;
    // Turning the flag off leaves the current font as it stands. Turning it on makes
    // ParentFontChanged overwrite it with the bar's font.
    FParentFont = value;
    ParentFontChanged();
    Changed();
}

void TdxStatusBarPanelStyle::FontChanged(TObject*)
{
    // Runs for changes made through the font object as well, so editing a single attribute is
    // enough to detach the panel from the bar's font.
    if (!FSettingParentFont)
        FParentFont = false;
    Changed();
}

void TdxStatusBarPanelStyle::ParentFontChanged()
{
    TdxCustomStatusBar* bar = GetStatusBar();
    if (!FParentFont || bar == nullptr)
        return;
    // The flag brackets the copy because Assign can fire FontChanged, which would otherwise clear
    // FParentFont and stop the panel from following later font changes.
    FSettingParentFont = true;
    FFont->Assign(bar->GetFont());
    FSettingParentFont = false;
}

void TdxStatusBarPanelStyle::AdjustTextColor(TColor& color, bool active)
{
    // Only clDefault is handed to the bar for replacement. A concrete colour passes through
    // untouched.
    if (color == clDefault && GetStatusBar() != nullptr)
        GetStatusBar()->AdjustTextColor(color, active);
}

void TdxStatusBarPanelStyle::Changed()
{
    if (FPanel != nullptr)
        FPanel->StyleChanged();
}

void TdxStatusBarPanelStyle::AdjustContentRect(TRect& r)
{
    TdxCustomStatusBar* bar = GetStatusBar();
    // GetStatusBar returns null when there is no panel, so FPanel may be dereferenced once the bar
    // test has passed. Only the last panel gives up room, since the grip sits at the right end of
    // the bar.
    if (bar == nullptr || FPanel->Index() != bar->GetPanels()->Count() - 1 || !bar->IsSizeGripVisible())
        return;
    r.Right -= bar->Painter()->GetSizeGripAreaSize(bar).cx;
}

TColor TdxStatusBarPanelStyle::GetDefaultColor() const
{
    TdxCustomStatusBar* bar = GetStatusBar();
    return bar != nullptr ? bar->GetColor() : clBtnFace;
}

void TdxStatusBarPanelStyle::Draw(TcxCanvas* canvas, const TRect& r, TClass painter)
{
    ClassInstanceAs<TdxStatusBarPainter>(painter)->FillPanel(GetStatusBar(), FPanel, r, canvas);
}

void TdxStatusBarPanelStyle::RestoreDefaults()
{
    FAlignment = taLeftJustify;
    // Dropping the flag is what resets the colour. FColor keeps its old value, which is why
    // SetColor checks both.
    FColorAssigned = false;
    FParentFont = true;
    ParentFontChanged();
    if (FPanel != nullptr)
        FPanel->StyleChanged();
}

// --- Panel ---------------------------------------------------------------------------------

template <>
void ClassDescription<TdxStatusBarPanel>::Describe(TClassTables& t)
{
    using P = TdxStatusBarPanel;
    // The style class comes first so that the style's own values find their object.
    t.Property("PanelStyleClassName", &P::GetPanelStyleClassName, &P::SetPanelStyleClassName);
    t.Property("PanelStyle", &P::GetPanelStyle, &P::SetPanelStyle);
    t.Property("Bevel", &P::GetBevel, &P::SetBevel, StatusBarPanelBevelInfo).Default(dxpbLowered);
    t.Property("BiDiMode", &P::GetBiDiMode, &P::SetBiDiMode, BiDiModeInfo).Stored(&P::IsBiDiModeStored);
    // Follows BiDiMode because SetBiDiMode clears the parent flag. In the other order, reading a
    // stored mode would undo a parent flag read before it.
    t.Property("ParentBiDiMode", &P::GetParentBiDiMode, &P::SetParentBiDiMode).Default(true);
    t.Property("Text", &P::GetText, &P::SetText);
    t.Property("Visible", &P::GetVisible, &P::SetVisible).Default(true);
    t.Field("OnClick", &P::OnClick);
    t.Field("OnDblClick", &P::OnDblClick);
    t.Field("OnDrawPanel", &P::OnDrawPanel);
    t.Property("Fixed", &P::GetFixed, &P::SetFixed).Default(true);
    // MinWidth precedes Width because SetWidth raises its value to the current minimum. With 10
    // and 15 stored, reading Width first against a minimum still at 20 would turn 15 into 20.
    t.Property("MinWidth", &P::GetMinWidth, &P::SetMinWidth).Stored(&P::IsMinWidthStored);
    t.Property("Width", &P::GetWidth, &P::SetWidth).Stored(&P::IsWidthStored);
}
IMPLEMENT_CLASS(TdxStatusBarPanel)

TdxStatusBarPanel::TdxStatusBarPanel(TCollection* collection) : TCollectionItem(collection)
{
    JoinedBar();
}

void TdxStatusBarPanel::JoinedBar()
{
    TdxCustomStatusBar* bar = GetStatusBar();
    // Called from the constructor and again when the collection reports the item as added. The
    // first call may find no bar yet, and the style test keeps a repeated call from replacing a
    // style that already exists.
    if (bar == nullptr || FPanelStyle != nullptr)
        return;
    FBiDiMode = bar->GetBiDiMode();
    const auto state = bar->ComponentState();
    // While a form is being read, the style is left for PanelStyleClassName to create. Until then
    // the panel has no style, which is why so many methods here test FPanelStyle for null.
    if (!state.Contains(csLoading) && !state.Contains(csReading)) {
        FPanelStyleClass = bar->GetDefaultPanelStyleClass();
        CreatePanelStyle();
    }
}

TdxStatusBarPanel::~TdxStatusBarPanel()
{
    // A style that refuses deletion still goes with its panel.
    FPanelStyle.reset();
}

TdxCustomStatusBar* TdxStatusBarPanel::GetStatusBar() const
{
    // A panel without a collection, or in a collection of another kind, has no bar, and callers
    // must allow for null.
    auto* panels = dynamic_cast<TdxStatusBarPanels*>(Collection());
    return panels != nullptr ? panels->GetStatusBar() : nullptr;
}

AnsiString TdxStatusBarPanel::GetDisplayName()
{
    return FText.empty() ? TCollectionItem::GetDisplayName() : FText;
}

void TdxStatusBarPanel::Assign(TPersistent* source)
{
    auto* panel = dynamic_cast<TdxStatusBarPanel*>(source);
    if (panel == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    if (Collection() != nullptr)
        Collection()->BeginUpdate();
    // The class is switched first so that the values below are copied into a style of the matching
    // kind. If the bar refuses the class, the present style stays and receives the values.
    SetPanelStyleClassName(panel->GetPanelStyleClassName());
    if (FPanelStyle != nullptr && panel->FPanelStyle != nullptr)
        FPanelStyle->Assign(panel->FPanelStyle.get());
    SetVisible(panel->FVisible);
    SetBevel(panel->FBevel);
    SetBiDiMode(panel->FBiDiMode);
    SetFixed(panel->FFixed);
    // The minimum goes before the width because SetWidth clamps to it. Copying 30 and 60 onto a
    // panel whose minimum is 100 would, the other way round, turn the width 60 into 100. Widths
    // the source never had assigned are not copied, as that would mark them as assigned.
    if (panel->FMinWidthAssigned)
        SetMinWidth(panel->FMinWidth);
    if (panel->FWidthAssigned)
        SetWidth(panel->FWidth);
    // SetBiDiMode above has cleared the parent flag, so it is set again here. If the source
    // follows its parent, this panel then takes the mode of its own bar.
    SetParentBiDiMode(panel->FParentBiDiMode);
    SetText(panel->FText);
    OnClick = panel->OnClick;
    OnDblClick = panel->OnDblClick;
    OnDrawPanel = panel->OnDrawPanel;
    if (Collection() != nullptr)
        Collection()->EndUpdate();
}

void TdxStatusBarPanel::SetBevel(TdxStatusBarPanelBevel value)
{
    if (FBevel != value) {
        FBevel = value;
        Changed(false);
    }
}

void TdxStatusBarPanel::SetBiDiMode(TBiDiMode value)
{
    // Cleared before the comparison: setting the mode the panel already has still counts as an
    // explicit choice and detaches it from the bar.
    FParentBiDiMode = false;
    if (FBiDiMode != value) {
        FBiDiMode = value;
        Changed(false);
    }
}

void TdxStatusBarPanel::SetParentBiDiMode(bool value)
{
    if (FParentBiDiMode == value)
        return;
    FParentBiDiMode = value;
    ParentBiDiModeChanged();
}

void TdxStatusBarPanel::ParentBiDiModeChanged()
{
    if (FParentBiDiMode && GetStatusBar() != nullptr) {
        FBiDiMode = GetStatusBar()->GetBiDiMode();
        Changed(false);
    }
}

void TdxStatusBarPanel::SetFixed(bool value)
{
    if (FFixed != value) {
        FFixed = value;
        Changed(true);
    }
}

void TdxStatusBarPanel::SetMinWidth(Integer value)
{
    if (value < 0)
        value = 0;
    // Set before the equality test, so that asking for the value already held, such as 20 on a new
    // panel, still overrides the minimum that the style would supply.
    FMinWidthAssigned = true;
    if (FMinWidth == value)
        return;
    FMinWidth = value;
    // Keeps FWidth from falling below FMinWidth: a minimum of 80 on a panel of width 50 lifts the
    // width to 80. FWidthAssigned stays as it was.
    if (FWidth < FMinWidth)
        FWidth = FMinWidth;
    Changed(true);
}

void TdxStatusBarPanel::SetWidth(Integer value)
{
    // Too small a width is raised rather than rejected: 10 against a minimum of 20 is stored as
    // 20.
    if (value < FMinWidth)
        value = FMinWidth;
    FWidthAssigned = true;
    if (FWidth == value)
        return;
    FWidth = value;
    Changed(true);
}

void TdxStatusBarPanel::SetText(const AnsiString& value)
{
    if (FText == value)
        return;
    FText = value;
    Changed(false);
}

void TdxStatusBarPanel::SetVisible(bool value)
{
    if (FVisible == value)
        return;
    FVisible = value;
    // The style hears of the change before the bar is laid out again, so anything it adjusts in
    // response is in place for the new layout.
    if (FPanelStyle != nullptr)
        FPanelStyle->VisibleChanged();
    Changed(true);
}

void TdxStatusBarPanel::SetPanelStyle(TdxStatusBarPanelStyle* value)
{
    // Copies values into the existing style and does not take over the object passed in. Null on
    // either side leaves the panel as it is; changing the kind of style goes through
    // SetPanelStyleClass.
    if (FPanelStyle != nullptr && value != nullptr)
        FPanelStyle->Assign(value);
}

AnsiString TdxStatusBarPanel::GetPanelStyleClassName() const
{
    return FPanelStyle != nullptr ? AnsiString(FPanelStyle->ClassName()) : AnsiString();
}

void TdxStatusBarPanel::SetPanelStyleClassName(const AnsiString& value)
{
    SetPanelStyleClass(GetRegisteredStatusBarPanelStyles().FindByClassName(value));
}

void TdxStatusBarPanel::SetPanelStyleClass(TClass value)
{
    // The same class is skipped only if there is nothing left to create. A class that is recorded
    // but has no style object yet falls through and gets one.
    if (value == FPanelStyleClass && (value == nullptr || FPanelStyle != nullptr))
        return;
    TdxCustomStatusBar* bar = GetStatusBar();
    // The bar's veto comes before anything is freed, so a refused class leaves the panel with its
    // present style.
    if (bar != nullptr && !bar->CanAcceptPanelStyle(value))
        return;
    // May throw if the old style refuses deletion. FPanelStyleClass changes only afterwards, so
    // class and object still agree after an exception.
    FreePanelStyle();
    FPanelStyleClass = value;
    CreatePanelStyle();
}

void TdxStatusBarPanel::CreatePanelStyle()
{
    // A null class leaves the panel without a style. The cast is unchecked, so the class must
    // descend from TdxStatusBarPanelStyle. FPanelStyle is set only after the constructor returns,
    // so code reached from inside it still sees the previous value.
    if (FPanelStyleClass != nullptr)
        FPanelStyle.reset(static_cast<TdxStatusBarPanelStyle*>(CreateObject(FPanelStyleClass, this)));
    Changed(true);
}

void TdxStatusBarPanel::FreePanelStyle()
{
    if (FPanelStyle == nullptr)
        return;
    TdxCustomStatusBar* bar = GetStatusBar();
    // The style is asked for consent only in normal running. While the bar is loading, reading,
    // updating or being destroyed, or when there is no bar, it is dropped without asking, because
    // an exception there would break off the whole operation.
    const bool quiet = bar == nullptr || bar->ComponentState().Contains(csLoading) ||
                       bar->ComponentState().Contains(csReading) || bar->IsDestroying() ||
                       bar->ComponentState().Contains(csUpdating);
    if (!quiet && !FPanelStyle->CanDelete())
        throw Exception(SdxStatusBarCantDeleteAncestor);
    FPanelStyle.reset();
}

bool TdxStatusBarPanel::IsStyleCanSize()
{
    // A panel without a style counts as sizable. It follows that whenever this returns false there
    // is a style to call, which GetEffectiveWidth relies on.
    return FPanelStyle == nullptr || FPanelStyle->CanSizing();
}

Integer TdxStatusBarPanel::GetEffectiveMinWidth()
{
    // The panel's own minimum counts only if it was assigned and the style permits sizing.
    // Otherwise the style decides, with 20 as the fallback for a panel without one.
    if (FMinWidthAssigned && IsStyleCanSize())
        return FMinWidth;
    return FPanelStyle != nullptr ? FPanelStyle->GetMinWidth() : 20;
}

Integer TdxStatusBarPanel::GetEffectiveWidth()
{
    if (FWidthAssigned && IsStyleCanSize())
        return FWidth;
    // A sizable panel with no assigned width gets 50. A style that can't be sized dictates its
    // minimum as the width, even over an assigned one.
    return IsStyleCanSize() ? 50 : FPanelStyle->GetMinWidth();
}

bool TdxStatusBarPanel::GetEffectiveFixed()
{
    // A style that can't be sized must not be stretched by the layout either, so the stored FFixed
    // is overridden without being changed.
    return IsStyleCanSize() ? FFixed : true;
}

void TdxStatusBarPanel::Click()
{
    if (OnClick)
        OnClick(this);
}

void TdxStatusBarPanel::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

Integer TdxStatusBarPanel::GetLayoutMinWidth()
{
    Integer width = GetEffectiveMinWidth();
    AdjustLayoutWidth(width);
    return width;
}

Integer TdxStatusBarPanel::GetLayoutWidth()
{
    Integer width = GetEffectiveWidth();
    AdjustLayoutWidth(width);
    return width;
}

void TdxStatusBarPanel::AdjustLayoutWidth(Integer& width)
{
    if (FPanelStyle == nullptr)
        return;
    // Turns a content width into the room needed in the bar: 2 pixels for borders the style
    // doesn't draw itself, plus the grip area on the last panel. With a width of 50 and a grip
    // area of 16, the last panel asks for 50 + 2 + 16 = 68. AdjustContentRect takes the grip share
    // off again for the contents.
    if (!FPanelStyle->DrawsOwnBorders())
        width += 2;
    TdxCustomStatusBar* bar = GetStatusBar();
    if (bar != nullptr && Index() == Collection()->Count() - 1 && bar->IsSizeGripVisible())
        width += bar->Painter()->GetSizeGripAreaSize(bar).cx;
}

void TdxStatusBarPanel::RestoreDefaults()
{
    // The fields are written directly instead of through the setters, so the bar is notified once,
    // and the two assigned flags can go back to false. The text, the events and the style are
    // kept.
    FVisible = true;
    FMinWidth = 20;
    FWidth = 50;
    FFixed = true;
    FParentBiDiMode = true;
    FBevel = dxpbLowered;
    FMinWidthAssigned = false;
    FWidthAssigned = false;
    Changed(true);
}

// --- Panels --------------------------------------------------------------------------------

template <>
void ClassDescription<TdxStatusBarPanels>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TdxStatusBarPanels)

TdxStatusBarPanels::TdxStatusBarPanels(TdxCustomStatusBar* owner, TClass panelClass)
    : TCollection(panelClass), FStatusBar(owner)
{
}

TPersistent* TdxStatusBarPanels::GetOwner()
{
    return FStatusBar;
}

void TdxStatusBarPanels::Notify(TCollectionItem* item, TCollectionNotification action)
{
    TCollection::Notify(item, action);
    // Items join after their constructor has run: a new panel takes the bar's defaults here.
    if (action == cnAdded)
        static_cast<TdxStatusBarPanel*>(item)->JoinedBar();
}

void TdxStatusBarPanels::Update(TCollectionItem*)
{
    // The changed item is ignored: widths depend on one another, so a change to one panel leads to
    // a layout of the whole bar.
    if (FStatusBar != nullptr)
        FStatusBar->Changed();
}

// --- View info -----------------------------------------------------------------------------

void TdxStatusBarViewInfo::Calculate(const TRect& bounds)
{
    // Cleared before the early return, so that a bar which has lost its last panel keeps no stale
    // slots.
    FWidths.clear();
    TdxStatusBarPanels* panels = FOwner->GetPanels();
    const Integer count = panels->Count();
    if (count == 0)
        return;
    TdxStatusBarPainter* painter = FOwner->Painter();
    // One slot per panel and one between each pair: 3 panels give 3 * 2 - 1 = 5 slots, in the
    // order panel, separator, panel, separator, panel.
    TcxAutoWidthObject calculator(count * 2 - 1);
    bool stretchableSeen = false;
    for (Integer i = 0; i < count; ++i) {
        TdxStatusBarPanel* panel = panels->GetItem(i);
        TcxAutoWidthItem* item = calculator.NewItem();
        item->MinWidth = panel->GetLayoutMinWidth();
        item->Width = panel->GetLayoutWidth();
        if (!panel->GetEffectiveFixed()) {
            item->Fixed = false;
            stretchableSeen = true;
        } else {
            // If no panel is stretchable, the last one becomes so and takes the spare room. Three
            // fixed panels thus keep the first two widths while the third grows; make the second
            // one stretchable and the third stays fixed.
            item->Fixed = !(i == count - 1 && !stretchableSeen);
        }
        if (i < count - 1) {
            TcxAutoWidthItem* separator = calculator.NewItem();
            separator->MinWidth = separator->Width = painter->GetSeparatorWidth(FOwner);
            separator->Fixed = true;
        }
    }
    // The panels share what lies between the painter's side insets, so the last one ends where
    // the panel area does instead of under the right border.
    const TRect borders = painter->GetBorders(FOwner);
    // A bar narrower than its insets would give a negative width: 4 - 3 - 3 is -2, which becomes
    // 0.
    calculator.AvailableWidth = std::max(0, bounds.Width() - borders.Left - borders.Right);
    calculator.Calculate();
    // An exact fit counts as overlapped too. Paint hands the result to the painter when it draws
    // the grip.
    FSizeGripOverlapped = calculator.GetTotalWidth() >= calculator.AvailableWidth;
    // A panel asked for its width above may lay out its toolbar, which calculates the bar again:
    // the widths are replaced whole, never appended to what that inner pass left.
    std::vector<Integer> widths;
    widths.reserve(std::size_t(calculator.GetItemCount()));
    for (Integer i = 0; i < calculator.GetItemCount(); ++i)
        widths.push_back(calculator.GetItemByIndex(i)->AutoWidth);
    FWidths = std::move(widths);
}

TRect TdxStatusBarViewInfo::PanelRect(const TRect& r, Integer panelIndex) const
{
    Integer x = r.Left;
    // Panel i sits in slot 2 * i, so the slots before it add up to its left edge. With widths 50,
    // 3 and 70, panel 1 starts at r.Left + 53 and is 70 wide. An index past the cached slots gives
    // an empty rectangle, which no point can hit.
    for (Integer i = 0; i < panelIndex * 2 && i < GetWidthCount(); ++i)
        x += FWidths[std::size_t(i)];
    const Integer slot = panelIndex * 2;
    const Integer width = slot < GetWidthCount() ? FWidths[std::size_t(slot)] : 0;
    return {x, r.Top, x + width, r.Bottom};
}

// --- Bar -----------------------------------------------------------------------------------

template <>
void ClassDescription<TdxCustomStatusBar>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TdxCustomStatusBar)

TdxCustomStatusBar::TdxCustomStatusBar(TComponent* owner) : TcxControl(owner)
{
    TControlStyle style = GetControlStyle();
    style.Exclude(csSetCaption);
    style.Include(csCaptureMouse);
    style.Include(csClickEvents);
    style.Include(csDoubleClicks);
    // An opaque control's background isn't painted for it, so Paint has to cover the whole client
    // area.
    style.Include(csOpaque);
    SetControlStyle(style);
    SetColor(clBtnFace);
    SetHeight(20);
    SetAlign(alBottom);
    SetParentFont(false);
    // The bar never takes the focus, yet the base constructor set its Tab stop before this class's
    // answer to IsFocusable could be asked: Tab would stop on a bar that shows no focus.
    SetTabStop(false);
    Initialize();
}

void TdxCustomStatusBar::Initialize()
{
    FViewInfo = CreateViewInfo();
    FPanels = CreatePanels();
    FImageChangeLink = std::make_unique<TChangeLink>();
    FImageChangeLink->OnChange = TNotifyEvent(this, &TdxCustomStatusBar::ImageListChange);
    FThemeNotificator = std::make_unique<TdxThemeChangedNotificator>();
    FThemeNotificator->OnThemeChanged = TDelegate<void()>([this] { ThemeChanged(); });
    // Comes after the view info and the panels exist, because it picks the painter and then runs a
    // first layout that uses all three.
    PaintKindChanged();
    AddOffice11ColorsRef();
    // Records that the shared colours were referenced, so the destructor gives back exactly the
    // one reference taken here.
    FHasColorsRef = true;
}

TdxCustomStatusBar::~TdxCustomStatusBar()
{
    if (FHasColorsRef)
        RemoveOffice11ColorsRef();
    // The image list holds a pointer to the link, so it has to let go before the link is destroyed
    // below.
    if (FImages != nullptr)
        FImages->UnRegisterChanges(FImageChangeLink.get());
    FThemeNotificator.reset();
    FImageChangeLink.reset();
    // The pointer reads null while the panels are being destroyed, so a change they report on the
    // way reaches Calculate and stops at its null test.
    FPanels.reset();
    FViewInfo.reset();
}

TdxStatusBarPainter* TdxCustomStatusBar::Painter() const
{
    return ClassInstanceAs<TdxStatusBarPainter>(FPainter);
}

void TdxCustomStatusBar::SetImages(TCustomImageList* value)
{
    if (!ReplaceWatchedImageList(FImages, value, FImageChangeLink.get(), this))
        return;
    Changed();
}

void TdxCustomStatusBar::ImageListChange(TObject*)
{
    Changed();
}

void TdxCustomStatusBar::SetSizeGrip(bool value)
{
    if (FSizeGrip != value) {
        FSizeGrip = value;
        Changed();
    }
}

void TdxCustomStatusBar::SetBorderWidth(Integer value)
{
    // Clamped before the comparison, so a negative value on a bar without a border changes nothing
    // and causes no repaint.
    value = std::max(0, value);
    if (FBorderWidth != value) {
        FBorderWidth = value;
        Changed();
    }
}

void TdxCustomStatusBar::SetPaintStyle(TdxStatusBarPaintKind value)
{
    if (FPaintKind != value) {
        FPaintKind = value;
        PaintKindChanged();
    }
}

void TdxCustomStatusBar::AdjustTextColor(TColor&, bool) {}

std::unique_ptr<TdxStatusBarViewInfo> TdxCustomStatusBar::CreateViewInfo()
{
    return std::make_unique<TdxStatusBarViewInfo>(this);
}

TdxStatusBarPanel* TdxCustomStatusBar::CreatePanel()
{
    return FPanels->Add();
}

std::unique_ptr<TdxStatusBarPanels> TdxCustomStatusBar::CreatePanels()
{
    return std::make_unique<TdxStatusBarPanels>(this, GetPanelClass());
}

bool TdxCustomStatusBar::DoHint()
{
    // True means that a handler took over the hint, and ExecuteAction then leaves the panel text
    // alone.
    if (!OnHint)
        return false;
    OnHint(this);
    return true;
}

TClass TdxCustomStatusBar::GetDefaultPanelStyleClass()
{
    return ClassOf<TdxStatusBarTextPanelStyle>();
}

TClass TdxCustomStatusBar::GetPainterClass()
{
    switch (GetPaintKind()) {
    case spkFlat:
        return ClassOf<TdxStatusBarFlatPainter>();
    case spkXP:
        // Even when spkXP was asked for, the standard painter steps in if the theme has no status
        // bar part. spkLookAndFeel doesn't reach this switch, since GetPaintKind has already
        // resolved it.
        return FThemeAvailable ? ClassOf<TdxStatusBarXPPainter>() : ClassOf<TdxStatusBarStandardPainter>();
    case spkOffice11:
        return ClassOf<TdxStatusBarOffice11Painter>();
    default:
        return ClassOf<TdxStatusBarStandardPainter>();
    }
}

TdxStatusBarPaintKind TdxCustomStatusBar::GetPaintKind()
{
    if (FPaintKind != spkLookAndFeel)
        return FPaintKind;
    TcxLookAndFeel* lookAndFeel = const_cast<TdxCustomStatusBar*>(this)->GetLookAndFeel();
    // The native style outranks the look-and-feel kind, but only while visual styles are
    // available. Otherwise the kind decides, and kinds without a painter of their own fall back to
    // standard.
    if (lookAndFeel->GetNativeStyle() && AreVisualStylesAvailable())
        return spkXP;
    switch (lookAndFeel->GetKind()) {
    case lfUltraFlat:
        return spkFlat;
    case lfOffice11:
        return spkOffice11;
    default:
        return spkStandard;
    }
}

TClass TdxCustomStatusBar::GetPanelClass()
{
    return ClassOf<TdxStatusBarPanel>();
}

void TdxCustomStatusBar::UpdatePainter()
{
    // Refreshed before the painter is chosen, because GetPainterClass reads it for spkXP.
    FThemeAvailable = AreVisualStylesAvailable(ThemeTypeBit(totStatus));
    FPainter = GetPainterClass();
}

void TdxCustomStatusBar::PaintKindChanged()
{
    UpdatePainter();
    Changed();
}

void TdxCustomStatusBar::Calculate()
{
    // The constructor sets colour, height and alignment before Initialize has created the panels
    // and the view info, so a change arriving that early finds them null and must be ignored.
    if (IsDestroying() || FPanels == nullptr || FViewInfo == nullptr)
        return;
    FViewInfo->Calculate(GetClientBounds());
}

void TdxCustomStatusBar::Changed()
{
    Calculate();
    Invalidate();
}

TPoint TdxCustomStatusBar::CornerInForm(TCustomForm* form)
{
    if (GetParent() == nullptr)
        throw EInvalidOperation(Format(SParentRequired, {Name()}));
    TPoint corner{GetWidth(), GetHeight()};
    // Adds up offsets from the bar to the form, whose own position is left out because the loop
    // stops there. A 400 by 20 bar at (0, 100) in a container at (10, 280) gives (410, 400).
    // Running out of parents means that the form isn't an ancestor, and the null test must come
    // before the control is used.
    for (TControl* control = this; control != form; control = control->GetParent()) {
        if (control == nullptr)
            throw EInvalidOperation(Format(SdxStatusBarParentNotParent, {Name()}));
        corner.X += control->GetLeft();
        corner.Y += control->GetTop();
    }
    return corner;
}

bool TdxCustomStatusBar::IsSizeGripVisible()
{
    if (!FSizeGrip)
        return false;
    TCustomForm* form = GetParentForm(this);
    if (form == nullptr)
        return false;
    if (form->GetBorderStyle() != bsSizeable && form->GetBorderStyle() != bsSizeToolWin)
        return false;
    if (form->GetWindowState() != wsNormal)
        return false;
    // The window itself is asked as well as the form's property, but only if it already exists.
    if (form->HandleAllocated() && (IsZoomed(form->GetHandle()) || IsIconic(form->GetHandle())))
        return false;
    const TPoint corner = CornerInForm(form);
    // The bar must end exactly at the form's client corner. In a 600 by 400 client area, a
    // full-width bar of height 20 qualifies at top 380; with another control below it, it doesn't.
    return corner.X == form->GetClientWidth() && corner.Y == form->GetClientHeight();
}

bool TdxCustomStatusBar::CanAcceptPanelStyle(TClass styleClass)
{
    if (styleClass == nullptr)
        return true;
    return !IsRibbonStatusBarOnlyStyle(styleClass);
}

TRect TdxCustomStatusBar::PanelAreaBounds()
{
    TRect r = GetClientBounds();
    // Uses the same side insets as the view info's Calculate, so the cached widths fit this area
    // when hits are tested.
    const TRect borders = Painter()->GetBorders(this);
    r.Left += borders.Left;
    r.Top += borders.Top;
    r.Right -= borders.Right;
    r.Bottom -= borders.Bottom;
    return r;
}

TdxStatusBarPanel* TdxCustomStatusBar::GetPanelAt(Integer x, Integer y)
{
    if (FPanels->Count() == 0)
        return nullptr;
    const TRect area = PanelAreaBounds();
    for (Integer i = 0; i < FPanels->Count(); ++i) {
        const TRect r = FViewInfo->PanelRect(area, i);
        // Right and bottom edges are exclusive, so neighbours never share a pixel. With widths 50,
        // 3 and 70 from left 2, panel 0 covers 2 to 51, the separator's 52 to 54 hit nothing, and
        // panel 1 starts at 55.
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom)
            return FPanels->GetItem(i);
    }
    return nullptr;
}

bool TdxCustomStatusBar::ExecuteAction(TBasicAction* action)
{
    auto* hint = dynamic_cast<THintAction*>(action);
    if (hint == nullptr || IsDesigning())
        return false;
    TdxStatusBarPanel* target = nullptr;
    // The loop doesn't stop at the first match, so with several auto-hint panels the last one
    // receives the text.
    for (Integer i = 0; i < FPanels->Count(); ++i) {
        auto* style = dynamic_cast<TdxStatusBarTextPanelStyle*>(FPanels->GetItem(i)->GetPanelStyle());
        if (style != nullptr && style->GetAutoHint())
            target = FPanels->GetItem(i);
    }
    // The order matters: OnHint is raised only if some panel wants hints. Once a handler has run,
    // the action is reported as not executed and no text is set.
    if (target == nullptr || DoHint())
        return false;
    target->SetText(hint->GetHint());
    return true;
}

void TdxCustomStatusBar::Loaded()
{
    TcxControl::Loaded();
    // The styles finish loading before the layout, since their minimum widths feed into it.
    for (Integer i = 0; i < FPanels->Count(); ++i)
        if (TdxStatusBarPanelStyle* style = FPanels->GetItem(i)->GetPanelStyle())
            style->Loaded();
    Calculate();
}

void TdxCustomStatusBar::Resize()
{
    TcxControl::Resize();
    Calculate();
    Invalidate();
}

void TdxCustomStatusBar::Paint()
{
    TcxControl::Paint();
    TcxCanvas* canvas = GetCxCanvas();
    TdxStatusBarPainter* painter = Painter();
    TRect r = GetClientBounds();
    // Paired with PopClipRegion at the end, so that clipping to the inner area doesn't outlast
    // this call.
    canvas->PushClipRegion();
    painter->DrawBorder(this, canvas, r);
    canvas->ClipToRect(r);
    const bool grip = IsSizeGripVisible();
    const Integer count = FPanels->Count();
    if (count == 0) {
        if (grip)
            painter->DrawSizeGrip(this, canvas, false, r);
        painter->DrawEmptyPanel(this, canvas, r);
    } else {
        if (grip)
            painter->DrawSizeGrip(this, canvas, FViewInfo->IsSizeGripOverlapped(), r);
        Integer x = r.Left;
        // Even slots are panels and odd ones separators: slots 0, 2 and 4 map to panels 0, 1 and 2
        // by i / 2. The count comes from the cache, so a cache longer than the collection would
        // index past its end.
        for (Integer i = 0; i < FViewInfo->GetWidthCount(); ++i) {
            const TRect item{x, r.Top, x + FViewInfo->GetWidth(i), r.Bottom};
            if (i % 2 == 0)
                painter->DrawPanel(this, FPanels->GetItem(i / 2), item, canvas);
            else
                painter->DrawPanelSeparator(this, canvas, item);
            x = item.Right;
        }
    }
    canvas->PopClipRegion();
}

void TdxCustomStatusBar::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_FONTCHANGED:
        // The base class goes first, so that the bar's own font is settled before the styles copy
        // it. Styles with a font of their own ignore the call.
        TcxControl::WndProc(message);
        for (Integer i = 0; i < FPanels->Count(); ++i)
            if (TdxStatusBarPanelStyle* style = FPanels->GetItem(i)->GetPanelStyle())
                style->ParentFontChanged();
        Changed();
        return;
    case CM_COLORCHANGED:
    case CM_PARENTFONTCHANGED:
    case WM_WININICHANGE:
        TcxControl::WndProc(message);
        Changed();
        return;
    case CM_ENABLEDCHANGED:
        TcxControl::WndProc(message);
        // Enabling doesn't affect any width, so a repaint without a new layout is enough.
        Invalidate();
        return;
    case CM_SYSCOLORCHANGE:
        TcxControl::WndProc(message);
        // The shared colours are refreshed before Changed, so that the repaint picks up the new
        // ones.
        UpdateOffice11Colors();
        Changed();
        return;
    case CM_BIDIMODECHANGED:
        TcxControl::WndProc(message);
        if (HandleAllocated()) {
            for (Integer i = 0; i < FPanels->Count(); ++i)
                FPanels->GetItem(i)->ParentBiDiModeChanged();
            Changed();
        }
        return;
    case WM_NCHITTEST:
        TcxControl::WndProc(message);
        if (!IsDesigning() && IsSizeGripVisible()) {
            const TRect c = GetClientBounds();
            const TSize a = Painter()->GetSizeGripAreaSize(this);
            const TPoint p = ScreenToClient(LParamToPoint(message.LParam));
            // The base result is replaced only inside the grip zone, which reaches 2 pixels
            // further left and up than the grip area. A 600 by 20 client with a 16 by 16 area
            // gives a zone from (582, 2) to (600, 20). The message carries screen coordinates,
            // hence the conversion above.
            const TRect zone{c.Right - a.cx - 2, c.Bottom - a.cy - 2, c.Right, c.Bottom};
            if (p.X >= zone.Left && p.X < zone.Right && p.Y >= zone.Top && p.Y < zone.Bottom)
                message.Result = HTBOTTOMRIGHT;
        }
        return;
    case WM_NCLBUTTONDOWN:
        // A press on the grip sizes the form the bar stands in, not the bar: left to the default
        // handling, the bar would size itself inside its form.
        if (message.WParam == HTBOTTOMRIGHT && !IsDesigning() && IsSizeGripVisible()) {
            if (TCustomForm* form = GetParentForm(this); form != nullptr && form->HandleAllocated()) {
                // LParam can go on unchanged because non-client mouse messages carry screen
                // coordinates, which mean the same to both windows.
                SendMessage(form->GetHandle(), WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, message.LParam);
                message.Result = 0;
                return;
            }
        }
        TcxControl::WndProc(message);
        return;
    default:
        TcxControl::WndProc(message);
    }
}

void TdxCustomStatusBar::Notification(TComponent* component, TOperation operation)
{
    TcxControl::Notification(component, operation);
    if (operation == opRemove && component == FImages) {
        // The list is about to disappear, so the pointer is dropped before the layout and before
        // the destructor could try to unregister from it.
        FImages = nullptr;
        Changed();
    }
}

void TdxCustomStatusBar::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxControl::MouseDown(button, shift, x, y);
    // The second press of a double click arrives here with ssDouble set. As MouseUp raises Click
    // on each left release, a panel sees Click, DblClick, Click.
    if (button == mbLeft && shift.Contains(ssDouble))
        if (TdxStatusBarPanel* panel = GetPanelAt(x, y))
            panel->DblClick();
}

void TdxCustomStatusBar::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxControl::MouseUp(button, shift, x, y);
    if (button == mbLeft)
        if (TdxStatusBarPanel* panel = GetPanelAt(x, y))
            panel->Click();
}

void DescribeStatusBarControlProperties(TClassTables& t, TColor defaultColor)
{
    // The overrides repeat what the constructor sets. A value equal to its declared default isn't
    // stored, so if the two drifted apart, a saved setting could come back changed.
    PublishControlProperties(
        t,
        "Align Anchors BiDiMode Color Constraints DragCursor DragKind DragMode Enabled Font ParentBiDiMode "
        "ParentFont ParentShowHint PopupMenu ShowHint Visible OnClick OnContextPopup OnDblClick OnDragDrop "
        "OnDragOver OnEndDock OnEndDrag OnMouseDown OnMouseMove OnMouseUp OnResize OnStartDock OnStartDrag",
        {{"Align", alBottom}, {"Color", defaultColor}, {"ParentFont", false}});
}

template <>
void ClassDescription<TdxStatusBar>::Describe(TClassTables& t)
{
    using B = TdxCustomStatusBar;
    DescribeStatusBarControlProperties(t, clBtnFace);
    t.Property("Images", &B::GetImages, &B::SetImages);
    t.Property("Panels", &B::GetPanels, &B::SetPanels);
    // Reads the stored choice, not GetPaintKind, which would replace spkLookAndFeel with the kind
    // it resolves to at the moment.
    t.Property("PaintStyle", &B::GetStoredPaintKind, &B::SetPaintStyle, StatusBarPaintKindInfo).Default(spkStandard);
    t.Property("SizeGrip", &B::GetSizeGrip, &B::SetSizeGrip).Default(true);
    t.Property("BorderWidth", &B::GetBorderWidth, &B::SetBorderWidth).Default(0);
    t.Field("OnHint", &B::OnHint);
}
IMPLEMENT_CLASS(TdxStatusBar)

// --- Registry ------------------------------------------------------------------------------

namespace
{
std::unique_ptr<TcxRegisteredClasses> gPanelStyles;
}

TcxRegisteredClasses& GetRegisteredStatusBarPanelStyles()
{
    // Created on first use, so a style may be registered before InitializeStatusBarUnit has run.
    if (gPanelStyles == nullptr)
        gPanelStyles = std::make_unique<TcxRegisteredClasses>();
    return *gPanelStyles;
}

void InitializeStatusBarUnit()
{
    TcxRegisteredClasses& styles = GetRegisteredStatusBarPanelStyles();
    // Needed before panels are loaded or assigned, because SetPanelStyleClassName looks the class
    // up in this registry.
    styles.Register(ClassOf<TdxStatusBarTextPanelStyle>(), AnsiString(SdxTextPanelStyle));
    styles.Register(ClassOf<TdxStatusBarContainerPanelStyle>(), AnsiString(SdxContainerPanelStyle));
    styles.Register(ClassOf<TdxStatusBarKeyboardStatePanelStyle>(), AnsiString(SdxKeyboardStatePanelStyle));
    styles.Register(ClassOf<TdxStatusBarStateIndicatorPanelStyle>(), AnsiString(SdxStateIndicatorPanelStyle));
    RegisterClasses({ClassOf<TdxStatusBarContainerControl>(), ClassOf<TdxStatusBar>()});
}

void FinalizeStatusBarUnit()
{
    UnRegisterClasses({ClassOf<TdxStatusBarContainerControl>(), ClassOf<TdxStatusBar>()});
    // Tests the pointer directly, since going through the accessor would create an empty registry
    // just to tear it down.
    if (gPanelStyles == nullptr)
        return;
    gPanelStyles->Unregister(ClassOf<TdxStatusBarTextPanelStyle>());
    gPanelStyles->Unregister(ClassOf<TdxStatusBarContainerPanelStyle>());
    gPanelStyles->Unregister(ClassOf<TdxStatusBarKeyboardStatePanelStyle>());
    gPanelStyles->Unregister(ClassOf<TdxStatusBarStateIndicatorPanelStyle>());
    gPanelStyles.reset();
}
