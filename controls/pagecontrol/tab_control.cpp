/*
 * Keeps the settings, style, selection and page area of a tab strip control and decides for each
 * change whether it needs a relayout, a repaint or nothing. Setters compare, store, and in many
 * cases end in LayoutChanged, which lets the painter prepare, calculates the rows, realigns the
 * child controls and invalidates; Paint then leaves the drawing to the painter. ApplyStyle chooses
 * that painter, and without one neither LayoutChanged nor Paint does any work. During loading a
 * relayout is refused and the tab index is merely stored, so Loaded lays out and selects
 * afterwards. SetTabIndex asks OnChanging before it touches the selection and fires OnChange as
 * its last step.
 */
#include "controls/pagecontrol/tab_control.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/cx_timer.h"
#include "controls/foundation/object_links.h"
#include "controls/pagecontrol/painters_factory.h"
#include "controls/pagecontrol/pc_image_list.h"
#include "controls/pagecontrol/pc_strings.h"
#include "controls/pagecontrol/tab_painter.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/image_list.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>

const TEnumInfo TabPositionInfo{{"tpTop", "tpBottom", "tpLeft", "tpRight"}};
const TEnumInfo NavigatorPositionInfo{{"npLeftTop", "npLeftBottom", "npRightTop", "npRightBottom"}};
const TEnumInfo PCOptionInfo{{"pcoAlwaysShowGoDialogButton", "pcoCloseButton", "pcoFixedTabWidthWhenRotated",
                              "pcoGoDialog", "pcoGradient", "pcoGradientClientArea", "pcoNoArrows",
                              "pcoRedrawOnResize", "pcoSort", "pcoTopToBottomText", "pcoUsePageColorForTab"}};
const TEnumInfo TabSlantKindInfo{{"skCutCorner", "skSlant"}};
const TEnumInfo TabSlantPositionInfo{{"spLeft", "spRight"}};

// --- TcxTabSlants ------------------------------------------------------------------------------

template <>
void ClassDescription<TcxTabSlants>::Describe(TClassTables& t)
{
    // The defaults here have to agree with the initial values of FKind and FPositions in the
    // class: a property at its default is left out of the form description, so the constructed
    // value is what remains after reading.
    t.Property("Kind", &TcxTabSlants::GetKind, &TcxTabSlants::SetKind, TabSlantKindInfo).Default(skSlant);
    t.Property("Positions", &TcxTabSlants::GetPositions, &TcxTabSlants::SetPositions, TabSlantPositionInfo)
        .Default(TcxTabSlantPositions{spLeft});
}
IMPLEMENT_CLASS(TcxTabSlants)

void TcxTabSlants::Assign(TPersistent* source)
{
    // Goes through the setters, so OnChange fires once for each of the two values that differs and
    // not at all for an equal source. Another kind of source, null included, is passed on to the
    // base class.
    if (auto* slants = dynamic_cast<TcxTabSlants*>(source)) {
        SetKind(slants->FKind);
        SetPositions(slants->FPositions);
        return;
    }
    TPersistent::Assign(source);
}

void TcxTabSlants::SetKind(TcxTabSlantKind value)
{
    if (value != FKind) {
        FKind = value;
        Changed();
    }
}

void TcxTabSlants::SetPositions(TcxTabSlantPositions value)
{
    if (value != FPositions) {
        FPositions = value;
        Changed();
    }
}

void TcxTabSlants::Changed()
{
    // OnChange stays empty until the owning control hooks it up, so slants can also exist without
    // a listener.
    if (OnChange)
        OnChange(this);
}

// --- TcxCustomTabControl -----------------------------------------------------------------------

template <>
void ClassDescription<TcxCustomTabControl>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxCustomTabControl)

TcxCustomTabControl::TcxCustomTabControl(TComponent* owner) : TcxControl(owner)
{
    // csOpaque goes with NeedEraseBackground answering false: the control covers its whole area
    // itself, so nothing behind it has to be painted first.
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks});
    SetBounds(GetLeft(), GetTop(), 289, 193);
    SetTabStop(true);
    // The helper objects must exist before SetStyle below, since applying a style reaches FTabs
    // and runs LayoutChanged. A relayout asked for earlier than that ends at the null FPainter.
    FVisibleTabs = std::make_unique<TcxVisibleTabList>(this);
    FTabSlants = std::make_unique<TcxTabSlants>(this);
    FTabSlants->OnChange = TNotifyEvent(this, &TcxCustomTabControl::SlantsChanged);
    FImageList = std::make_unique<TcxPCImageList>(this);
    FImageList->OnChange = TNotifyEvent(this, &TcxCustomTabControl::ImageListChanged);
    FImageList->OnPrepareBitmap = TDelegate<void(TBitmap*)>(this, &TcxCustomTabControl::PrepareImageBitmap);
    FTabs = std::make_unique<TcxTabs>(this);
    // Style 0 means following the look-and-feel; this call replaces the initial -1 in FStyle and
    // creates the first painter.
    SetStyle(0);
    // At design time FGoDialog stays null, so code that uses it has to allow for that.
    if (!IsDesigning())
        FGoDialog = new TcxPCGoDialog(this);
}

TcxCustomTabControl::~TcxCustomTabControl()
{
    // Links go first, so that a TcxObjectLinkGuard still on the stack, as in SetTabIndex, finds
    // the control gone instead of using it further.
    ClearObjectLinks(this);
    FTabSlants.reset();
    delete FRepeatTimer;
    // Pointers are cleared as soon as their object is deleted, because the steps that follow can
    // still call back into the control.
    FRepeatTimer = nullptr;
    delete FGoDialog;
    FGoDialog = nullptr;
    FImageList.reset();
    FTabs.reset();
    // The painter returns to the factory that supplied it and is not deleted directly. It goes
    // after the tabs, while the visible tab list outlives both.
    TcxPCPaintersFactory::FreePainter(FPainter);
    FPainter = nullptr;
    FVisibleTabs.reset();
}

// --- Orientation ---------------------------------------------------------------------------------

bool TcxCustomTabControl::IsVerticalText() const
{
    const bool sideRows = FTabPosition == tpLeft || FTabPosition == tpRight;
    // Rotation flips the natural direction of the text: tabs on the left read vertically unless
    // rotated, tabs on top only when rotated. For example tpLeft with FRotate gives true != true,
    // so the text is horizontal.
    return sideRows != FRotate;
}

int TcxCustomTabControl::TextRotation() const
{
    if (!IsVerticalText())
        return 0;
    // 0 stands for horizontal text, 2 for vertical text read from top to bottom, 1 for vertical
    // text in the other direction.
    return FOptions.Contains(pcoTopToBottomText) ? 2 : 1;
}

bool TcxCustomTabControl::IsReversedRow() const
{
    const bool sideRows = FTabPosition == tpLeft || FTabPosition == tpRight;
    const bool topToBottom = FOptions.Contains(pcoTopToBottomText);
    // Side rows are reversed when their vertical text reads upwards, top and bottom rows when
    // their rotated text reads downwards. For example tpLeft without rotation and without
    // pcoTopToBottomText is reversed; adding that option makes it run forward.
    return sideRows ? !FRotate && !topToBottom : FRotate && topToBottom;
}

int TcxCustomTabControl::PaintTextRotation() const
{
    // A native painter gets 0 whatever the orientation; layout code that needs the real direction
    // has to ask TextRotation instead.
    return FPainter != nullptr && FPainter->IsNativePainter() ? 0 : TextRotation();
}

// --- Property setters ------------------------------------------------------------------------

void TcxCustomTabControl::SetHideTabs(bool value)
{
    if (value == FHideTabs)
        return;
    FHideTabs = value;
    Invalidate();
    // Realign makes the child controls ask AdjustClientRect again, so pages take up the new page
    // area; the rows themselves are not recalculated here.
    Realign();
}

void TcxCustomTabControl::SetHotTrack(bool value)
{
    if (value == FHotTrack)
        return;
    FHotTrack = value;
    // No repaint is requested here; UpdateHotState is left to bring the hot tab in line with the
    // new setting.
    UpdateHotState();
}

void TcxCustomTabControl::SetImageBorder(int value)
{
    // A negative border is ignored and the old one kept, unlike SetMaxRotatedTabWidth, which turns
    // a negative value into 0.
    if (value < 0 || value == FImageBorder)
        return;
    FImageBorder = value;
    if (FVisibleTabs->Count() > 0)
        LayoutChanged();
}

TCustomImageList* TcxCustomTabControl::GetImages() const { return FImageList->GetBaseImages(); }

void TcxCustomTabControl::SetImages(TCustomImageList* value) { FImageList->SetBaseImages(value); }

int TcxCustomTabControl::GetMaxRotatedTabWidth()
{
    // Reading can raise the stored width: the painter's minimum may have grown since it was set. A
    // stored 20 with a minimum of 24 becomes and returns 24, while 0 stays 0.
    if (FMaxRotatedTabWidth > 0 && FPainter != nullptr)
        FMaxRotatedTabWidth = std::max(FMaxRotatedTabWidth, FPainter->GetMinTabNormalWidth(-1));
    return FMaxRotatedTabWidth;
}

void TcxCustomTabControl::SetMaxRotatedTabWidth(int value)
{
    if (value < 0)
        value = 0;
    // The minimum is applied before the comparison below, so with a minimum of 24 setting 10 twice
    // stores 24 once and relayouts at most once. While loading the value is kept as read, and
    // LayoutChanged raises it later.
    if (value > 0 && FPainter != nullptr && !IsLoadingNow())
        value = std::max(value, FPainter->GetMinTabNormalWidth(-1));
    if (value == FMaxRotatedTabWidth)
        return;
    FMaxRotatedTabWidth = value;
    // The width matters to rotated tabs only, so otherwise it is stored without a relayout.
    if (FRotate && FVisibleTabs->Count() > 0)
        LayoutChanged();
}

void TcxCustomTabControl::SetMultiLine(bool value)
{
    if (value != FMultiLine) {
        FMultiLine = value;
        LayoutChanged();
    }
}

void TcxCustomTabControl::SetNavigatorPosition(TcxPCNavigatorPosition value)
{
    if (value != FNavigatorPosition) {
        FNavigatorPosition = value;
        LayoutChanged();
    }
}

void TcxCustomTabControl::SetOptions(TcxPCOptions value)
{
    if (value == FOptions)
        return;
    // The exclusive or leaves just the options that were switched on or off: going from mask 0011
    // to 0110 gives 0101. A relayout option among them wins over a repaint option, as
    // LayoutChanged invalidates as well; a change in neither group is only stored.
    const unsigned changed = unsigned(value.Mask() ^ FOptions.Mask());
    FOptions = value;
    if (changed & kRelayoutPCOptions)
        LayoutChanged();
    else if (changed & kRepaintPCOptions)
        Invalidate();
}

void TcxCustomTabControl::SetOwnerDraw(bool value)
{
    if (value != FOwnerDraw) {
        FOwnerDraw = value;
        Invalidate();
    }
}

void TcxCustomTabControl::SetRaggedRight(bool value)
{
    if (value == FRaggedRight)
        return;
    FRaggedRight = value;
    // A single row has no right edges to even out, so the setting waits there until MultiLine is
    // switched on.
    if (FMultiLine)
        LayoutChanged();
}

void TcxCustomTabControl::SetRotate(bool value)
{
    if (value == FRotate)
        return;
    // Checked before FRotate is assigned, so after the exception the control still has its old
    // orientation and layout.
    if (value && FPainter != nullptr && !FPainter->AllowRotate())
        throw Exception(Format(scxPCAllowRotateError, {FPainter->GetStyleName()}));
    FRotate = value;
    LayoutChanged();
}

void TcxCustomTabControl::SetScrollOpposite(bool value)
{
    if (value == FScrollOpposite)
        return;
    FScrollOpposite = value;
    if (!FMultiLine)
        return;
    // Rows are arranged around the main tab's row. Without a main tab there is nothing to
    // rearrange, and realigning the page area is enough.
    if (FMainVisibleIndex == -1) {
        Realign();
        return;
    }
    ArrangeRows();
    Realign();
    Invalidate();
}

void TcxCustomTabControl::SetShowFrame(bool value)
{
    if (value != FShowFrame) {
        FShowFrame = value;
        LayoutChanged();
    }
}

void TcxCustomTabControl::SetTabHeight(short value)
{
    if (value != FTabHeight) {
        FTabHeight = value;
        LayoutChanged();
    }
}

void TcxCustomTabControl::SetTabWidth(short value)
{
    if (value != FTabWidth) {
        FTabWidth = value;
        LayoutChanged();
    }
}

void TcxCustomTabControl::SetTabPosition(TcxTabPosition value)
{
    if (value != FTabPosition) {
        FTabPosition = value;
        LayoutChanged();
    }
}

void TcxCustomTabControl::SetTabs(TStrings* value)
{
    // The update bracket groups the clearing and the additions into one change of the list.
    // Strings are added together with their objects; a null source just leaves the list empty.
    FTabs->BeginUpdate();
    FTabs->Clear();
    if (value != nullptr)
        for (int i = 0; i < value->Count(); ++i)
            FTabs->AddObject(value->Strings(i), value->Objects(i));
    FTabs->EndUpdate();
}

// --- Style ---------------------------------------------------------------------------------

void TcxCustomTabControl::SetStyle(TcxPCStyleID value)
{
    if (value == 0) {
        // Cleared before the choice, because ChooseStyleFromLookAndFeel returns early when it
        // finds an explicit style and no skin.
        FStyle = 0;
        ChooseStyleFromLookAndFeel();
        return;
    }
    if (value == FStyle)
        return;
    ApplyStyle(value);
}

void TcxCustomTabControl::ApplyStyle(TcxPCStyleID value)
{
    const TcxPCPainterClass painterClass = TcxPCPaintersFactory::GetPainterClass(value);
    // An unregistered style is ignored: the control keeps its style and its painter.
    if (painterClass == nullptr)
        return;
    // Stored before the painter is compared, so two styles served by the same painter class still
    // differ in FStyle, although no relayout is needed.
    FStyle = value;
    if (FPainter != nullptr && FPainter->ClassType() == painterClass)
        return;
    TcxPCPaintersFactory::FreePainter(FPainter);
    // Null while the new painter is being created, so code reached in between, or after an
    // exception, meets no pointer to the freed one.
    FPainter = nullptr;
    FPainter = TcxPCPaintersFactory::GetPainterInstance(painterClass, this);
    // Written to the field directly, since the LayoutChanged below covers it and SetRotate would
    // add a second relayout. This keeps the rule SetRotate enforces: no rotation with a painter
    // that refuses it.
    if (!FPainter->AllowRotate())
        FRotate = false;
    FTabs->FreeRotatedCaptions();
    LayoutChanged();
    InvalidateWithChildren();
}

void TcxCustomTabControl::ChooseStyleFromLookAndFeel()
{
    TcxLookAndFeel* lookAndFeel = GetLookAndFeel();
    // An explicit style holds its ground against the look-and-feel, but not against a skin
    // painter, which replaces it and leaves FStyle at 0.
    if (FStyle != 0 && lookAndFeel->GetSkinPainter() == nullptr)
        return;
    TcxPCStyleID style = TcxPCPaintersFactory::GetStyleByLookAndFeel(lookAndFeel);
    // -1 is the factory's answer for no matching style; the default for this look-and-feel is used
    // then.
    if (style == -1)
        style = TcxPCPaintersFactory::GetDefaultStyleID(lookAndFeel);
    ApplyStyle(style);
    // ApplyStyle has stored the concrete style it was given. Going back to 0 keeps the control
    // following later look-and-feel changes, and GetStyle then reports 0 and not the style in use.
    FStyle = 0;
}

void TcxCustomTabControl::LookAndFeelChanged(TcxLookAndFeel* sender, TcxLookAndFeelValues changed)
{
    TcxControl::LookAndFeelChanged(sender, changed);
    ChooseStyleFromLookAndFeel();
    // Needed even after the choice above, as ApplyStyle returns without a relayout when the
    // painter class stays the same.
    LayoutChanged();
    if (changed.Contains(lfvNativeStyle))
        InvalidateWithChildren();
}

// --- Selection and events ----------------------------------------------------------------------

bool TcxCustomTabControl::EventsSuppressed() const
{
    return FEventLockCount > 0 || IsLoadingNow() || IsDesigning();
}

bool TcxCustomTabControl::CanChange(int)
{
    bool allow = true;
    // With events suppressed the answer is yes, so a selection made by Loaded cannot be vetoed.
    if (OnChanging && !EventsSuppressed())
        OnChanging(this, allow);
    return allow;
}

void TcxCustomTabControl::Change()
{
    if (OnChange && !EventsSuppressed())
        OnChange(this);
}

void TcxCustomTabControl::SetTabIndex(int value)
{
    // The tabs may not have been read yet, so the index is stored unchecked; Loaded passes it
    // through this method again once the range can be tested.
    if (IsLoadingNow()) {
        FTabIndex = value;
        return;
    }
    if (value < -1 || value >= FTabs->GetCount())
        return;
    // When each tab belongs to a page, a hidden tab cannot be the selected one, and the request
    // becomes one for no selection.
    if (value != -1 && KeepsTabPerPage() && !FTabs->GetTab(value)->GetVisible())
        value = -1;
    if (value == FTabIndex)
        return;
    // The OnChanging handler may destroy the control. The guard notices that, and no member may be
    // touched afterwards.
    TcxObjectLinkGuard alive(this);
    if (!CanChange(value) || !alive.Alive())
        return;
    // The old selection is taken down completely first, with main tab, selected flags and focused
    // tab cleared, before the new index is put in place.
    FTabIndex = -1;
    FTabs->UpdateMainTab();
    for (int i = 0; i < FTabs->GetCount(); ++i)
        FTabs->GetTab(i)->SetSelected(false);
    FTabs->SetFocusedTab(-1);
    FTabIndex = value;
    FTabs->UpdateMainTab();
    // A single row may have the new main tab scrolled out of sight; in multi-line all visible tabs
    // are shown already.
    if (FMainVisibleIndex != -1 && !FMultiLine)
        MakeTabShown(FMainVisibleIndex);
    if (FMultiLine) {
        // Choosing another tab does not alter the tab sizes, so in multi-line the existing rows
        // are only rearranged around the new main tab.
        ArrangeRows();
        Realign();
        Invalidate();
    } else {
        LayoutChanged();
    }
    UpdateNavigatorButtons();
    UpdateHotState();
    // Comes last, so the handler sees the finished selection and layout, and nothing here runs
    // after it.
    Change();
}

int TcxCustomTabControl::GetImageIndex(int listIndex)
{
    int index = FTabs->GetTab(listIndex)->GetRawImageIndex();
    // The handler can replace the tab's own index, and its result goes through the same checks:
    // with 3 images the valid indexes are 0 to 2, and 3 becomes -1, meaning no image.
    if (OnGetImageIndex)
        OnGetImageIndex(this, listIndex, index);
    if (index < 0)
        return -1;
    TCustomImageList* images = GetImages();
    if (images == nullptr || images->GetWidth() <= 0 || images->GetHeight() <= 0 || index >= images->GetCount())
        return -1;
    return index;
}

void TcxCustomTabControl::ImagesChanged() { LayoutChanged(); }

void TcxCustomTabControl::PrepareImageBitmap(TBitmap* bitmap)
{
    // Uses the content rects the painter holds at that moment, along with the visible index stored
    // in them, so the bitmap is prepared for the tab those rects describe.
    if (FPainter != nullptr)
        FPainter->PrepareTabTextBitmap(bitmap, FPainter->GetContentRects(), FPainter->GetContentRects().VisibleIndex);
}

void TcxCustomTabControl::PrepareTabFont(TcxTab* tab, TcxCanvas* canvas)
{
    // The order counts: font first, then the painter's colour for the tab's state, and OnDrawTabEx
    // last, so that what the handler sets is what gets drawn. FPainter must not be null here.
    canvas->SetFont(GetFont());
    canvas->GetFont()->SetColor(FPainter->GetTabTextColor(tab->GetVisibleIndex()));
    if (OnDrawTabEx)
        OnDrawTabEx(this, tab, canvas->GetFont());
}

void TcxCustomTabControl::DrawTabHook(TcxCanvas*, TcxTab*, const TabContentRects&) {}

bool TcxCustomTabControl::CanCloseActiveTab()
{
    bool canClose = true;
    if (OnCanClose)
        OnCanClose(this, canClose);
    return canClose;
}

void TcxCustomTabControl::CloseActiveTab()
{
    // Does not consult CanCloseActiveTab; asking is up to the caller. Change is called here
    // explicitly once the tab has been deleted.
    if (FTabIndex < 0)
        return;
    FTabs->Delete(FTabIndex);
    Change();
}

bool TcxCustomTabControl::CanSelectTab(int listIndex)
{
    TcxTab* tab = FTabs->GetTab(listIndex);
    return tab->GetVisible() && tab->IsEnabledNow();
}

// --- Relayout ----------------------------------------------------------------------------------

void TcxCustomTabControl::LayoutChanged()
{
    // FInLayout drops calls that come back in from the steps below, such as a setter used in a
    // handler, which would otherwise recurse. The flag is cleared on both ways out.
    if (IsLoadingNow() || FInLayout || FPainter == nullptr || IsDestroying())
        return;
    FInLayout = true;
    try {
        FPainter->PrepareLayout();
        // Raised after PrepareLayout and before the rows are calculated, so the calculation uses a
        // width the painter can work with.
        if (FMaxRotatedTabWidth > 0)
            FMaxRotatedTabWidth = std::max(FMaxRotatedTabWidth, FPainter->GetMinTabNormalWidth(-1));
        FTabs->FreeRotatedCaptions();
        // The rows are arranged around the main tab's row, so the main tab is found among the
        // visible tabs as they are now, not as they were before a tab was hidden or shown.
        FTabs->UpdateMainTab();
        CalculateLayout();
        FTabs->RefreshImageTabs();
        if (GetImages() != nullptr && GetImages()->GetCount() > 0)
            FImageList->SetRotationAngle(PaintTextRotation());
        Realign();
        Invalidate();
        // Repeated because the calculation may have changed what is shown; the hot state is then
        // worked out against the final layout.
        FTabs->UpdateMainTab();
        UpdateHotState();
    } catch (...) {
        // A handler that throws during the relayout must not leave every later relayout refused.
        FInLayout = false;
        throw;
    }
    FInLayout = false;
}

void TcxCustomTabControl::Loaded()
{
    TcxControl::Loaded();
    // Relayouts were refused during loading, so this is the first one with all properties read. It
    // relies on the inherited Loaded having ended the loading state.
    LayoutChanged();
    if (FTabIndex != -1) {
        const int index = FTabIndex;
        // Reset so that SetTabIndex does not see an unchanged index and return. If the stored
        // index turns out to be beyond the last tab, SetTabIndex refuses it and the selection
        // stays at -1.
        FTabIndex = -1;
        // Restoring a saved selection is not a change by the user, so OnChanging and OnChange stay
        // quiet; the lock is released on the exception path too.
        BeginEventLock();
        try {
            SetTabIndex(index);
        } catch (...) {
            EndEventLock();
            throw;
        }
        EndEventLock();
    }
}

// --- Page area ----------------------------------------------------------------------------

TRect TcxCustomTabControl::GetDisplayRect()
{
    // No layout exists while loading, so child controls are aligned to the page area read from the
    // form, or to the full bounds until that has arrived.
    if (IsLoadingNow())
        return FStoredClientRectRead ? FStoredClientRect : TRect{0, 0, GetWidth(), GetHeight()};
    return CalculateDisplayRect(true);
}

TRect TcxCustomTabControl::GetPageFrameRect() { return CalculateDisplayRect(false); }

void TcxCustomTabControl::AdjustClientRect(TRect& rect) { rect = GetDisplayRect(); }

// Pseudo-properties: the page area as read from and written to form descriptions.
void TcxCustomTabControl::ReadClientRect(int side, int value)
{
    switch (side) {
    case 0: FStoredClientRect.Left = value; break;
    case 1:
        FStoredClientRect.Top = value;
        // Top is the last side in the order DefineProperties uses, so the flag is raised when the
        // sides written before it have been read.
        FStoredClientRectRead = true;
        break;
    case 2: FStoredClientRect.Right = value; break;
    default: FStoredClientRect.Bottom = value; break;
    }
}

int TcxCustomTabControl::ClientRectSide(int side)
{
    const TRect r = GetDisplayRect();
    switch (side) {
    case 0: return r.Left;
    case 1: return r.Top;
    case 2: return r.Right;
    default: return r.Bottom;
    }
}

void TcxCustomTabControl::DefineProperties(TFiler& filer)
{
    TcxControl::DefineProperties(filer);
    auto* ancestor = dynamic_cast<TcxCustomTabControl*>(filer.Ancestor());
    static constexpr std::string_view kNames[4] = {"ClientRectLeft", "ClientRectTop", "ClientRectRight",
                                                   "ClientRectBottom"};
    // Written in name order: Bottom, Left, Right, Top.
    static constexpr int kOrder[4] = {3, 0, 2, 1};
    for (const int side : kOrder) {
        const int value = ClientRectSide(side);
        bool store;
        // A form that inherits stores just the sides that differ from its ancestor. Without an
        // ancestor Top and Right are written in any case, Left and Bottom only when not 0.
        if (ancestor != nullptr)
            store = ancestor->ClientRectSide(side) != value;
        else
            store = side == 1 || side == 2 || value != 0;
        filer.DefineProperty(
            AnsiString(kNames[side]), [this, side](TReader& reader) { ReadClientRect(side, int(reader.ReadInteger())); },
            [value](TWriter& writer) { writer.WriteInteger(value); }, store);
    }
}

// --- Platform behaviour ------------------------------------------------------------------------

void TcxCustomTabControl::CreateParams(TCreateParams& params)
{
    TcxControl::CreateParams(params);
    // These class styles make Windows repaint the whole window on each size change. They are
    // removed because Resize decides itself what to invalidate.
    params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TcxCustomTabControl::CreateWnd()
{
    TcxControl::CreateWnd();
    LayoutChanged();
    // LayoutChanged may return early, for instance while loading, so the children are realigned
    // separately.
    Realign();
}

bool TcxCustomTabControl::CanFocus() { return TcxControl::CanFocus() && FFocusable; }

void TcxCustomTabControl::GetTabOrderList(TWinControlList& list)
{
    TcxControl::GetTabOrderList(list);
    // Takes only the control itself out of the tab order; child controls collected by the
    // inherited call stay reachable with the Tab key.
    if (!FFocusable)
        list.erase(std::remove(list.begin(), list.end(), static_cast<TWinControl*>(this)), list.end());
}

void TcxCustomTabControl::FontChanged()
{
    TcxControl::FontChanged();
    LayoutChanged();
}

void TcxCustomTabControl::Resize()
{
    // Runs before the inherited Resize, so that a resize handler called from there meets the new
    // layout.
    LayoutChanged();
    Realign();
    if (FOptions.Contains(pcoRedrawOnResize) && FPainter != nullptr && FPainter->NeedsRedrawOnResize())
        InvalidateWithChildren();
    TcxControl::Resize();
}

void TcxCustomTabControl::InvalidateWithChildren()
{
    if (HandleAllocated())
        RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TcxCustomTabControl::Paint()
{
    if (IsDestroying() || FPainter == nullptr)
        return;
    TcxCanvas* canvas = GetCxCanvas();
    // The clip region is saved around the painter, so clipping it sets for single tabs does not
    // last beyond this paint.
    canvas->PushClipRegion();
    FPainter->Paint();
    canvas->PopClipRegion();
}

void TcxCustomTabControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_GETDLGCODE:
        TcxControl::WndProc(message);
        // Added to the inherited result: without this flag a dialog would use the arrow keys to
        // move the focus, and they would not reach the control as key presses.
        message.Result |= DLGC_WANTARROWS;
        return;
    case CM_ENABLEDCHANGED:
    case CM_PARENTCOLORCHANGED:
        TcxControl::WndProc(message);
        Invalidate();
        return;
    case WM_PRINTCLIENT:
        if (CanPrintClient()) {
            // Printing is turned into a normal paint message carrying the caller's device context,
            // so the same drawing code serves both the screen and the given context.
            TWMPaint paint;
            paint.Msg = WM_PAINT;
            paint.DC = reinterpret_cast<HDC>(message.WParam);
            PaintHandler(paint);
        } else {
            message.Result = 1;
        }
        return;
    case CM_DIALOGCHAR:
        if (DialogChar(Word(message.WParam))) {
            message.Result = 1;
            return;
        }
        break;
    case CM_DIALOGKEY: {
        HWND focus = GetFocus();
        // The key is sent to controls whether or not they have the focus, so it is handled only
        // while the focus is in this window or one of its descendants.
        if (HandleAllocated() && (focus == GetHandle() || IsChild(GetHandle(), focus))) {
            Word key = Word(message.WParam);
            if (HandleKey(key, KeyDataToShiftState(Longint(message.LParam)))) {
                message.Result = 1;
                return;
            }
        }
        break;
    }
    case CM_MOUSELEAVE:
        TcxControl::WndProc(message);
        // While the go-dialog menu is open the mouse leaves for the menu, and the hot state is
        // kept as it is until the menu closes.
        if (!FGoDialogShown)
            UpdateHotState();
        return;
    default:
        break;
    }
    TcxControl::WndProc(message);
}

void TcxCustomTabControl::PrepareTabBitmap(TBitmap* bitmap, TcxCanvas* canvas, TSize size, TColor color, bool fill)
{
    // A bitmap already of that format and size is reused as it is: the captions of one paint
    // share one.
    if (bitmap->GetPixelFormat() != pf32bit)
        bitmap->SetPixelFormat(pf32bit);
    if (bitmap->GetWidth() != size.cx || bitmap->GetHeight() != size.cy)
        bitmap->SetSize(size.cx, size.cy);
    TCanvas* target = bitmap->GetCanvas();
    target->GetFont()->Assign(canvas->GetFont());
    target->GetPen()->Assign(canvas->GetPen());
    target->GetBrush()->Assign(canvas->GetBrush());
    // Has to follow the Assign above, which brings along the colour and style of the canvas's
    // brush.
    target->GetBrush()->SetColor(color);
    target->GetBrush()->SetStyle(bsSolid);
    // With fill off, a reused bitmap still holds the pixels of the previous caption, so the caller
    // has to cover the whole area itself.
    if (fill)
        target->FillRect({0, 0, size.cx, size.cy});
}
