/*
 * Shows a report's prepared pages in a scrolling, zooming window, or in a panel that a host window
 * borrows. ShowEmbedded takes the pages from the report, and DisconnectPages gives them back when
 * the window closes or moves to another report. LayOut turns page sizes, zoom mode and scale into
 * FLayout; the scroll bars then supply FOffsetX and FOffsetY, and painting and hit-testing add
 * these to the same page rectangles. Mouse, wheel, keys and buttons all end in SetVertPosition,
 * SetHorzPosition, LayOut or a command. FUpdatingScroll silences the bars' handlers while code
 * sets them.
 */
#include "report/report_preview.h"

#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/menus.h"
#include "platform/forms/screen.h"
#include "platform/forms/std_label.h"
#include "platform/forms/std_scroll_bar.h"
#include "platform/forms/std_scroll_box.h"
#include "platform/forms/std_shapes.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/rtl/numbers.h"
#include "platform/user/help.h"
#include "platform/user/virtual_keys.h"
#include "report/report.h"
#include "report/report_page_setup.h"
#include "report/report_prepared.h"
#include "report/report_preview_position.h"
#include "report/report_preview_strings.h"
#include "report/report_strings.h"
#include "report/report_toolbar.h"
#include "report/report_toolbar_glyphs.h"

#include <algorithm>

namespace
{
// Shared by all preview windows of the program, so a zoom chosen in one is the starting zoom of
// the next.
PreviewZoomMemory gPreviewZoom;

constexpr Integer kSmallChange = 10;
constexpr Integer kLargeChange = 200;
constexpr Integer kInitialScrollMax = 32000;
constexpr Integer kToolbarHeight = 33;
constexpr Integer kButtonSize = 24;
constexpr Integer kZoomButtonWidth = 53;
constexpr Integer kPageButtonSize = 16;
constexpr Integer kBottomPanelHeight = 18;
constexpr Integer kPageLabelWidth = 77;
constexpr Integer kHorzBarLeft = 80;
// The page label's text starts this far into its bevel and ends this far before the bevel's end.
constexpr Integer kPageLabelLeft = 4;
constexpr Integer kPageLabelRightGap = 2;
constexpr TColor kViewBackground = TColor(0x808080);
constexpr TColor kPageShadow = TColor(0x404040);
// A page further than this below the view is not drawn, so a long report paints only what shows.
constexpr Integer kVisibleReach = 2000;

// Each value is both the percentage and the tag of its menu item. Tags 1 to 3 belong to the
// fitting modes, so a percentage must stay above 3; SetCaptions relies on these items coming first
// in the menu.
constexpr Integer kZoomTags[] = {200, 150, 100, 75, 50, 25, 10};

template <typename T>
T* AddControl(TComponent* owner, TWinControl* parent, const AnsiString& name, TRect bounds)
{
    T* control = new T(owner);
    control->SetName(name);
    control->SetText(AnsiString());  // naming a control gives it the name as its caption
    control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    control->SetParent(parent);
    return control;
}

PreviewZoomMode ModeOfZoom(TfrPreviewZoom zoom)
{
    switch (zoom) {
    case pzPageWidth: return PreviewZoomMode::PageWidth;
    case pzOnePage: return PreviewZoomMode::WholePage;
    case pzTwoPages: return PreviewZoomMode::TwoPages;
    case pzDefault: break;
    }
    return PreviewZoomMode::ByScale;
}
}  // namespace

PreviewZoomMemory& PreviewZoom()
{
    return gPreviewZoom;
}

void ResetPreviewZoom()
{
    gPreviewZoom = PreviewZoomMemory{};
}

// --- TfrPBox --------------------------------------------------------------------------------

TfrPBox::TfrPBox(TComponent* owner, TfrPreviewForm* preview) : TCustomControl(owner), FPreview(preview)
{
    // The tag, like those of the tool buttons, is the help topic the window asks for when the
    // control is clicked in help mode.
    SetColor(kViewBackground);
    SetTag(207);
}

void TfrPBox::Paint()
{
    // Only pages that touch the clip rectangle are drawn; the others give up their loaded objects.
    FPreview->PaintPages(GetCanvas(), GetCanvas()->GetClipRect());
}

void TfrPBox::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (button == mbRight) {
        // An embedded preview's own popup menu comes before the zoom menu.
        TPopupMenu* menu = FPreview->ProcMenu;
        // When the preview area sits in another window, that window's popup menu wins if it has
        // one; otherwise the zoom menu stays.
        if (TWinControl* host = FPreview->PreviewPanel->GetParent(); host != nullptr && host != FPreview)
            if (auto* own = dynamic_cast<TPopupMenu*>(host->GetPopupMenu()))
                menu = own;
        const TPoint screen = ClientToScreen(TPoint{x, y});
        menu->Popup(screen.X, screen.Y);
        return;
    }
    if (button != mbLeft)
        return;
    if (FPreview->ClickAt(TPoint{x, y}))
        return;  // an object took the click
    // A drag starts only where no object handler took the click. The start is kept in screen
    // coordinates, the same ones MouseMove compares with.
    FDragging = true;
    FDragFrom = ClientToScreen(TPoint{x, y});
}

void TfrPBox::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TCustomControl::MouseMove(shift, x, y);
    if (!FDragging) {
        SetCursor(FPreview->CursorAt(TPoint{x, y}));
        return;
    }
    const TPoint now = ClientToScreen(TPoint{x, y});
    // The view moves against the pointer's travel, so the page follows the hand: dragging down
    // from 300 to 330 gives dy = -30, which lowers the scroll position by 30 and brings the page
    // down by as much. The start point is then renewed, so each move scrolls by its own step only.
    FPreview->ScrollBy(FDragFrom.X - now.X, FDragFrom.Y - now.Y);
    FDragFrom = now;
}

void TfrPBox::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    if (button == mbLeft)
        FDragging = false;
}

// --- TfrPreviewForm: building ------------------------------------------------------------------

TfrPreviewForm::TfrPreviewForm(TComponent* owner) : TForm(owner)
{
    SetName("frPreviewForm");
    SetKeyPreview(true);
    SetBounds(0, 0, 720, 540);
    HandleNeeded();
    // The order matters: SetCaptions writes to the buttons and menu items made by the three calls
    // before it.
    CreateToolbar();
    CreatePreviewArea();
    CreateZoomMenu();
    SetCaptions();
    SetWindowState(wsMaximized);
}

TfrPreviewForm::~TfrPreviewForm() = default;

void TfrPreviewForm::CreateToolbar()
{
    ToolbarPanel =
        AddControl<TPanel>(this, this, "ToolbarPanel", TRect{0, 0, GetClientWidth(), kToolbarHeight});
    ToolbarPanel->SetAlign(alTop);
    Panel1 = AddControl<TPanel>(this, ToolbarPanel, "Panel1", TRect{2, 4, 600, 4 + kButtonSize});
    Panel1->SetBevelOuter(bvNone);

    // Controls are placed from left to right by this running position. The zoom button takes 53
    // and its separator 8, so LoadBtn starts at 61; after the last button x is 245, which becomes
    // the panel's width.
    Integer x = 0;
    auto button = [&](const char* name, ToolbarGlyph glyph, Integer tag, Integer width = kButtonSize) {
        auto* b = AddControl<TfrTBButton>(this, Panel1, name, TRect{x, 0, x + width, kButtonSize});
        LoadToolbarGlyph(*b->GetGlyph(), glyph);
        b->SetTag(tag);
        b->SetShowHint(true);
        x += width;
        return b;
    };
    auto separator = [&](const char* name) {
        auto* s = AddControl<TfrTBSeparator>(this, Panel1, name, TRect{x, 0, x + 8, kButtonSize});
        x += 8;
        return s;
    };
    ZoomBtn = button("ZoomBtn", ToolbarGlyph::Zoom, 200, kZoomButtonWidth);
    ZoomBtn->SetText("100%");
    ZoomBtn->SetSpacing(2);
    ZoomBtn->OnClick = [this](TObject*) { ShowZoomMenu(); };
    ZoomSeparator = separator("ZoomSeparator");
    LoadBtn = button("LoadBtn", ToolbarGlyph::Open, 201);
    LoadBtn->OnClick = [this](TObject*) { LoadReport(); };
    SaveBtn = button("SaveBtn", ToolbarGlyph::Save, 202);
    SaveBtn->OnClick = [this](TObject*) { SaveReport(); };
    PrintBtn = button("PrintBtn", ToolbarGlyph::Print, 203);
    PrintBtn->OnClick = [this](TObject*) { Print(); };
    PageSetupBtn = button("PageSetupBtn", ToolbarGlyph::PageSetup, 203);
    PageSetupBtn->OnClick = [this](TObject*) { PageSetup(); };
    FileSeparator = separator("FileSeparator");
    FindBtn = button("FindBtn", ToolbarGlyph::Find, 204);
    FindBtn->OnClick = [this](TObject*) { Find(); };
    HelpBtn = button("HelpBtn", ToolbarGlyph::Help, 0);
    HelpBtn->SetGroupIndex(1);  // held down while the window waits for the click to explain
    // Lets a second click release the button, which is a group of its own, so that GetDown can
    // answer false and end the help mode.
    HelpBtn->SetAllowAllUp(true);
    HelpBtn->OnClick = [this](TObject*) {
        if (HelpBtn->GetDown())
            BeginHelpMode();
        else
            EndHelpMode();
    };
    FindSeparator = separator("FindSeparator");
    ExitBtn = button("ExitBtn", ToolbarGlyph::Close, 205);
    ExitBtn->OnClick = [this](TObject*) { Exit(); };
    Panel1->SetWidth(x);
}

void TfrPreviewForm::CreatePreviewArea()
{
    const Integer width = GetClientWidth();
    const Integer height = GetClientHeight() - kToolbarHeight;
    PreviewPanel =
        AddControl<TPanel>(this, this, "PreviewPanel", TRect{0, kToolbarHeight, width, GetClientHeight()});
    PreviewPanel->SetAlign(alClient);
    PreviewPanel->SetBevelOuter(bvNone);

    BPanel = AddControl<TPanel>(this, PreviewPanel, "BPanel",
                                TRect{0, height - kBottomPanelHeight, width, height});
    BPanel->SetAlign(alBottom);
    BPanel->SetBevelOuter(bvNone);
    Bevel1 = AddControl<TBevel>(this, BPanel, "Bevel1", TRect{0, 0, kPageLabelWidth, kBottomPanelHeight});
    Bevel1->SetTag(206);
    Label1 =
        AddControl<TLabel>(this, BPanel, "Label1",
                           TRect{kPageLabelLeft, 2, kPageLabelWidth - kPageLabelRightGap, kBottomPanelHeight - 2});
    Label1->SetTag(206);
    HScrollBar = AddControl<TScrollBar>(this, BPanel, "HScrollBar",
                                        TRect{kHorzBarLeft, 0, width, kBottomPanelHeight});

    ScrollBox1 = AddControl<TScrollBox>(this, PreviewPanel, "ScrollBox1",
                                        TRect{0, 0, width, height - kBottomPanelHeight});
    ScrollBox1->SetAlign(alClient);
    ScrollBox1->SetBorderStyle(bsNone);
    // The pages scroll by the preview's own bars; the box itself never scrolls, so its children
    // follow its size when a host window borrows the area at a smaller size.
    ScrollBox1->SetAutoScroll(false);
    ScrollBox1->OnMouseWheelDown = [this](TObject*, TShiftState, TPoint, bool& handled) {
        WheelScroll(true);
        handled = true;
    };
    ScrollBox1->OnMouseWheelUp = [this](TObject*, TShiftState, TPoint, bool& handled) {
        WheelScroll(false);
        handled = true;
    };
    RPanel = AddControl<TPanel>(this, ScrollBox1, "RPanel",
                                TRect{width - kPageButtonSize, 0, width, height - kBottomPanelHeight});
    RPanel->SetAlign(alRight);
    RPanel->SetBevelOuter(bvNone);
    VScrollBar = AddControl<TScrollBar>(this, RPanel, "VScrollBar", TRect{0, 0, kPageButtonSize, 100});
    VScrollBar->SetKind(sbVertical);
    // LayOut places the page buttons at the bottom of the panel.
    PgUp = AddControl<TfrTBButton>(this, RPanel, "PgUp", TRect{0, 0, kPageButtonSize, kPageButtonSize});
    PgDown = AddControl<TfrTBButton>(this, RPanel, "PgDown", TRect{0, 0, kPageButtonSize, kPageButtonSize});
    for (TfrTBButton* button : {PgUp, PgDown}) {
        button->SetAlign(alNone);
        button->SetFlat(false);
        button->SetGrayedInactive(false);
    }
    LoadToolbarGlyph(*PgUp->GetGlyph(), ToolbarGlyph::PageUp);
    LoadToolbarGlyph(*PgDown->GetGlyph(), ToolbarGlyph::PageDown);
    // No test for the first or last page is needed here, since GoToPage clamps the number.
    PgUp->OnClick = [this](TObject*) { GoToPage(FCurrentPage - 1); };
    PgDown->OnClick = [this](TObject*) { GoToPage(FCurrentPage + 1); };

    for (TScrollBar* bar : {VScrollBar, HScrollBar}) {
        bar->SetSmallChange(kSmallChange);
        bar->SetLargeChange(kLargeChange);
        // The range is a placeholder until ApplyScrollRanges sets the real one. It is set before
        // the handlers are attached, because VScrollChanged and HScrollChanged use PBox, which is
        // created further down.
        bar->SetParams(0, 0, kInitialScrollMax);
        bar->SetTabStop(false);
    }
    VScrollBar->OnChange = [this](TObject*) { VScrollChanged(); };
    HScrollBar->OnChange = [this](TObject*) { HScrollChanged(); };

    // Not made through AddControl, as the paint box also needs the form in its constructor to hand
    // its painting and mouse events to.
    PBox = new TfrPBox(this, this);
    PBox->SetName("PBox");
    PBox->SetBounds(0, 0, width - kPageButtonSize, height - kBottomPanelHeight);
    PBox->SetParent(ScrollBox1);
    PBox->SetAlign(alClient);
}

void TfrPreviewForm::CreateZoomMenu()
{
    ProcMenu = new TPopupMenu(this);
    ProcMenu->SetName("ProcMenu");
    // A tag above 0 makes a radio item that zooms when clicked. Tag 0 is for the separator and the
    // page items, which CheckZoomItem must leave alone.
    auto add = [this](const AnsiString& caption, Integer tag) {
        auto* item = new TMenuItem(this);
        item->SetCaption(caption);
        item->SetTag(tag);
        if (tag > 0) {
            item->SetRadioItem(true);
            item->SetGroupIndex(1);
            item->OnClick = [this, tag](TObject*) { ZoomTo(tag); };
        }
        ProcMenu->GetItems()->Add(item);
        return item;
    };
    for (Integer tag : kZoomTags)
        add(std::to_string(tag) + "%", tag);
    // The fitting modes carry the numeric values of PreviewZoomMode as tags. Their captions stay
    // empty until SetCaptions fills them.
    add(AnsiString(), 1);
    add(AnsiString(), 2);
    add(AnsiString(), 3);
    TMenuItem* separator = add("-", 0);
    separator->SetName("EditSeparator");
    EditPageItem = add(AnsiString(), 0);
    AddPageItem = add(AnsiString(), 0);
    RemovePageItem = add(AnsiString(), 0);
    RemovePageItem->OnClick = [this](TObject*) { RemovePage(); };
    CheckZoomItem();
}

void TfrPreviewForm::SetCaptions()
{
    TMenuItem* items = ProcMenu->GetItems();
    const Integer fitted = Integer(std::size(kZoomTags));
    // The seven percentages take positions 0 to 6, so the fitting modes are found at 7, 8 and 9.
    // An item inserted before them would receive the wrong caption.
    items->Items(fitted)->SetCaption(LoadReportString(kResPageWidth));
    items->Items(fitted + 1)->SetCaption(LoadReportString(kResWholePage));
    items->Items(fitted + 2)->SetCaption(LoadReportString(kResTwoPages));
    EditPageItem->SetCaption(LoadReportString(kResEditPage));
    AddPageItem->SetCaption(LoadReportString(kResAddPage));
    RemovePageItem->SetCaption(LoadReportString(kResRemovePage));
    ZoomBtn->SetHint(LoadReportString(kResScaleHint));
    LoadBtn->SetHint(LoadReportString(kResOpenReportHint));
    SaveBtn->SetHint(LoadReportString(kResSaveReportHint));
    PrintBtn->SetHint(LoadReportString(kResPrintReportHint));
    FindBtn->SetHint(LoadReportString(kResFindTextHint));
    HelpBtn->SetHint(LoadReportString(kResShowHelpHint));
    ExitBtn->SetHint(LoadReportString(kResClosePreviewHint));
}

// The buttons the report asks for; the page-editing items stay hidden, as there is no designer
// to edit a page in.
void TfrPreviewForm::SetUpButtons()
{
    const TfrPreviewButtons shown = FReport->PreviewButtons;
    ZoomBtn->SetVisible(shown.Contains(pbZoom));
    ZoomSeparator->SetVisible(shown.Contains(pbZoom));
    LoadBtn->SetVisible(shown.Contains(pbLoad));
    SaveBtn->SetVisible(shown.Contains(pbSave));
    PrintBtn->SetVisible(shown.Contains(pbPrint));
    PageSetupBtn->SetVisible(shown.Contains(pbPageSetup));
    FindBtn->SetVisible(shown.Contains(pbFind));
    // Help and close belong to a window of its own, not to a tool bar another window borrows.
    const bool ownToolbar = ToolbarPanel->GetParent() == this;
    HelpBtn->SetVisible(shown.Contains(pbHelp) && ownToolbar);
    FindSeparator->SetVisible(shown.Contains(pbFind) || HelpBtn->GetVisible());
    ExitBtn->SetVisible(shown.Contains(pbExit) && ownToolbar);
    // Without a printer the buttons stay visible but disabled, and the Ctrl+P key checks the same
    // state.
    const bool hasPrinter = HasSystemPrinter();
    PrintBtn->SetEnabled(hasPrinter);
    PageSetupBtn->SetEnabled(hasPrinter);
    for (TMenuItem* item : {EditPageItem, AddPageItem, RemovePageItem})
        item->SetVisible(false);
    // The separator is found as the item right before EditPageItem and is hidden with the items it
    // sets apart.
    ProcMenu->GetItems()->Items(ProcMenu->GetItems()->IndexOf(EditPageItem) - 1)->SetVisible(false);
    // A zoom asked for by the report replaces the shared mode, so this must happen before
    // ResetView copies it. The shared scale is left as it was.
    if (FReport->InitialZoom != pzDefault)
        PreviewZoom().Mode = ModeOfZoom(FReport->InitialZoom);
    for (TfrTBButton* button : {ZoomBtn, LoadBtn, SaveBtn, PrintBtn, PageSetupBtn, FindBtn, HelpBtn, ExitBtn})
        button->SetGrayedInactive(FReport->GrayedButtons);
}

// --- Showing and closing ----------------------------------------------------------------------

void TfrPreviewForm::ShowForReport(TfrReport* report)
{
    ShowEmbedded(report);
    ReadShownPages();
    // A document of the frame lives beside the frame's other documents: it is never modal.
    if (FReport->ModalPreview && GetFormStyle() != fsMDIChild)
        ShowModal();
    else
        Show();
}

// The pages the window shows first are read before it appears, under the busy pointer: read in
// the first paint, a page with a large picture (a map at print size) left the new window blank
// for as long as that took.
void TfrPreviewForm::ReadShownPages()
{
    TScreenCursorScope busy;
    const TRect box{0, 0, PBox->GetWidth(), PBox->GetHeight()};
    for (Integer i = 0; i < PageCount(); ++i) {
        TRect r = FLayout.PageRects[std::size_t(i)];
        OffsetRect(r, FOffsetX, FOffsetY);
        TRect common{};
        // The same reach test as in PaintPages, but against the whole box instead of a clip
        // rectangle, so what gets read is what a full paint would show at the current layout.
        if (r.Top > kVisibleReach || r.Bottom < 0 || !IntersectRect(common, r, box))
            continue;
        PreparedPage& entry = FPages->Entry(i);
        entry.InView = true;
        try {
            if (!entry.PageObject)
                FPages->LoadPageObjects(i);
        } catch (const Exception&) {
            // A damaged page is left to the paint, which reports it as before.
        }
    }
}

// A different report first gets its pages back through ReleaseReport. The view is reset last,
// because it needs the pages for the layout and the zoom that SetUpButtons may have changed.
void TfrPreviewForm::ShowEmbedded(TfrReport* report)
{
    if (FReport != report)
        ReleaseReport();
    FReport = report;
    // Asks to be told when the report is destroyed, so that Notification can clear the pointer.
    if (FReport != nullptr)
        FReport->FreeNotification(this);
    ConnectPages();
    SetUpButtons();
    ResetView(true);
}

void TfrPreviewForm::ReleaseReport()
{
    // Has to come first: the pages can be returned only while FReport still points to their
    // report.
    DisconnectPages();
    if (FReport != nullptr)
        FReport->RemoveFreeNotification(this);
    FReport = nullptr;
}

void TfrPreviewForm::Relayout()
{
    if (PBox == nullptr || FPages == nullptr)
        return;
    LayOut();
    PBox->Invalidate();
}

// A child document starts at normal size; any other window takes back its remembered place, which
// DoClose saves under the same condition.
void TfrPreviewForm::DoShow()
{
    SetCaptions();
    if (GetFormStyle() == fsMDIChild)
        SetWindowState(wsNormal);
    else
        RestoreFormPosition(*this);
    TForm::DoShow();
    if (ScrollBox1->CanFocus())
        ScrollBox1->SetFocus();
}

void TfrPreviewForm::DoClose(TCloseAction& action)
{
    TForm::DoClose(action);
    if (GetFormStyle() != fsMDIChild)
        SaveFormPosition(*this);
    // The pages go back to the report before the window is freed, so they can be shown or printed
    // again without preparing the report anew.
    DisconnectPages();
    action = caFree;
}

void TfrPreviewForm::Notification(TComponent* component, TOperation operation)
{
    TForm::Notification(component, operation);
    if (operation == opRemove && component == FReport)
        FReport = nullptr;
}

void TfrPreviewForm::ConnectPages()
{
    if (FReport != nullptr)
        FPages = FReport->TakeEMFPages();
}

// With a report the pages move back to it. If the report is already gone, the reset frees them
// here instead.
void TfrPreviewForm::DisconnectPages()
{
    if (FReport != nullptr && FPages != nullptr)
        FReport->GiveEMFPages(std::move(FPages));
    FPages.reset();
}

Integer TfrPreviewForm::PageCount() const
{
    return FPages != nullptr ? FPages->Count() : 0;
}

// --- The view ---------------------------------------------------------------------------------

void TfrPreviewForm::ResetView(bool first)
{
    FScale = PreviewZoom().Scale;
    FZoomMode = PreviewZoom().Mode;
    CheckZoomItem();
    if (first) {
        FCurrentPage = 1;
        FOffsetX = 0;
        FOffsetY = 0;
        // The bars would otherwise run their change handlers against the layout of the pages shown
        // before.
        FUpdatingScroll = true;
        VScrollBar->SetPosition(0);
        HScrollBar->SetPosition(0);
        FUpdatingScroll = false;
    }
    UpdatePageLabel();
    LayOut();
    ReleasePages();
    RemovePageItem->SetEnabled(PageCount() > 1);
    PBox->Invalidate();
}

// Marks every page out of view and lets Draw free its objects. The next paint loads again those it
// shows.
void TfrPreviewForm::ReleasePages()
{
    for (Integer i = 0; i < PageCount(); ++i) {
        FPages->Entry(i).InView = false;
        FPages->Draw(i, PBox->GetCanvas(), TRect{});
    }
}

// Must run after a change of zoom, page sizes or window size, since painting, scrolling and
// hit-testing all read FLayout. It ends by scrolling to the top of the current page, so resizing
// the window does not keep a position within a page.
void TfrPreviewForm::LayOut()
{
    std::vector<TSize> sizes;
    for (Integer i = 0; i < PageCount(); ++i) {
        const PageGeometry& g = FPages->Entry(i).Geometry;
        sizes.push_back(TSize{g.PaperWidth, g.PaperHeight});
    }
    FLayout = LayOutPreviewPages(sizes, FCurrentPage - 1, FZoomMode, FScale,
                                 TSize{PBox->GetWidth(), PBox->GetHeight()});
    // A fitting mode works out its own scale, so the result is taken back for the zoom button and
    // for OfferToObjects. A scale of 0.754 shows as 75%.
    FScale = FLayout.Scale;
    for (Integer i = 0; i < PageCount(); ++i)
        FPages->Entry(i).ViewRect = FLayout.PageRects[std::size_t(i)];
    CheckZoomItem();
    ZoomBtn->SetText(std::to_string(Round(FScale * 100)) + "%");

    const Integer panelHeight = RPanel->GetHeight();
    // With a panel 400 high the bar gets 368, PgUp sits at 368 and PgDown at 384. A panel lower
    // than both buttons leaves the bar a height of 0.
    VScrollBar->SetBounds(0, 0, kPageButtonSize, std::max(0, panelHeight - 2 * kPageButtonSize));
    PgUp->SetBounds(0, panelHeight - 2 * kPageButtonSize, kPageButtonSize, kPageButtonSize);
    PgDown->SetBounds(0, panelHeight - kPageButtonSize, kPageButtonSize, kPageButtonSize);
    PlaceHorzBar();
    ApplyScrollRanges();
    // Comes after ApplyScrollRanges, because the target position is clamped to the new range.
    if (PageCount() > 0)
        GoToPage(FCurrentPage);
}

// Positions beyond the new range are pulled in: position 1800 with a range of 1500 becomes 1500
// and FOffsetY -1500. The handlers are silenced, so the offsets are set here by hand.
void TfrPreviewForm::ApplyScrollRanges()
{
    FUpdatingScroll = true;
    VScrollBar->SetParams(std::min(VScrollBar->GetPosition(), FLayout.VertRange), 0, FLayout.VertRange);
    HScrollBar->SetParams(std::min(HScrollBar->GetPosition(), FLayout.HorzRange), 0, FLayout.HorzRange);
    FUpdatingScroll = false;
    VScrollBar->SetEnabled(FLayout.VertRange > 0);
    HScrollBar->SetEnabled(FLayout.HorzRange > 0);
    FOffsetY = -VScrollBar->GetPosition();
    FOffsetX = -HScrollBar->GetPosition();
}

void TfrPreviewForm::Resize()
{
    TForm::Resize();
    // A resize can arrive while the window is still being built or holds no pages, and there is
    // nothing to lay out then.
    if (PBox != nullptr && FPages != nullptr)
        LayOut();
}

// Calls the handler itself, so offset, page label and repaint do not depend on the bar raising its
// change event. Positions outside the range are clamped.
void TfrPreviewForm::SetVertPosition(Integer position)
{
    VScrollBar->SetPosition(std::clamp(position, 0, FLayout.VertRange));
    VScrollChanged();
}

void TfrPreviewForm::SetHorzPosition(Integer position)
{
    HScrollBar->SetPosition(std::clamp(position, 0, FLayout.HorzRange));
    HScrollChanged();
}

void TfrPreviewForm::VScrollChanged()
{
    if (FUpdatingScroll)
        return;
    FOffsetY = -VScrollBar->GetPosition();
    // The found mark is painted in box coordinates without the scroll offset, so it would cover
    // the wrong text after any scrolling.
    FFoundRect = TRect{};
    // GoToPage scrolls to a page's Top - kPageGap, so this line falls on Top + 1, just inside that
    // page, and the page it shows is named as current.
    const Integer page = PageAtLine(FLayout.PageRects, VScrollBar->GetPosition() + kPageGap + 1, true);
    if (page >= 0)
        FCurrentPage = page + 1;
    UpdatePageLabel();
    PBox->Invalidate();
}

void TfrPreviewForm::HScrollChanged()
{
    if (FUpdatingScroll)
        return;
    FOffsetX = -HScrollBar->GetPosition();
    FFoundRect = TRect{};
    const Integer page = PageAtLine(FLayout.PageRects, HScrollBar->GetPosition() + kPageGap + 1, false);
    // With no horizontal range the position is always 0, and the line would name the same page
    // whatever was current; then the current page is kept.
    if (page >= 0 && FLayout.HorzRange > 0)
        FCurrentPage = page + 1;
    UpdatePageLabel();
    PBox->Invalidate();
}

void TfrPreviewForm::UpdatePageLabel()
{
    if (OnPageChanged)
        OnPageChanged(FCurrentPage);
    const AnsiString prefix = LoadReportString(kResPageLabel) + " ";
    const AnsiString count = std::to_string(PageCount());
    Label1->SetText(prefix + std::to_string(FCurrentPage) + "/" + count);
    // Measures the count in place of the current page: page 3 of 12 shows "3/12" but room is made
    // for "12/12", so the label does not change width while scrolling.
    FitPageLabel(prefix + count + "/" + count);
}

// The label's bevel holds the widest text it shows for these pages (the current page with as many
// digits as the count), at least its own 77 pixels: the program's longer word for "Page" with a
// count of two digits is not cut, and the horizontal bar moves right by what the bevel grew.
void TfrPreviewForm::FitPageLabel(const AnsiString& widest)
{
    if (widest == FFittedPageLabel)
        return;  // every scroll step asks again
    FFittedPageLabel = widest;
    TCanvas* canvas = GetCanvas();
    // The text is measured on the form's canvas, which must have the label's font for the width to
    // fit.
    canvas->GetFont()->Assign(Label1->GetFont());
    const Integer width =
        std::max(kPageLabelWidth, kPageLabelLeft + canvas->TextWidth(widest) + kPageLabelRightGap);
    if (width == Bevel1->GetWidth())
        return;
    // A text 80 pixels wide needs 4 + 80 + 2 = 86 for the bevel. The label gets 80 of it, and the
    // horizontal bar moves to 89.
    Bevel1->SetWidth(width);
    Label1->SetWidth(width - kPageLabelLeft - kPageLabelRightGap);
    PlaceHorzBar();
}

void TfrPreviewForm::PlaceHorzBar()
{
    // Keeps the original gap of 80 - 77 = 3 pixels between bevel and bar, however wide the bevel
    // has grown.
    const Integer left = Bevel1->GetWidth() + (kHorzBarLeft - kPageLabelWidth);
    const Integer barRight = BPanel->GetWidth() - (RPanel != nullptr && RPanel->GetVisible() ? RPanel->GetWidth() : 0);
    HScrollBar->SetBounds(left, 0, std::max(0, barRight - left), kBottomPanelHeight);
}

// Looks for the tag that matches the zoom: the rounded percentage in ByScale mode, else the number
// of the fitting mode. A scale of 0.75 checks the 75% item; 0.8 matches none, so every radio item
// ends up unchecked.
void TfrPreviewForm::CheckZoomItem()
{
    const Integer wanted =
        FZoomMode == PreviewZoomMode::ByScale ? Integer(Round(FScale * 100)) : Integer(FZoomMode);
    TMenuItem* items = ProcMenu->GetItems();
    for (Integer i = 0; i < items->Count(); ++i) {
        TMenuItem* item = items->Items(i);
        if (item->GetRadioItem())
            item->SetChecked(item->Tag() == wanted);
    }
}

// Paints in two passes: first the background around the pages, then each visible page on its own
// area, so no page area is filled with gray before it turns white. Without pages the whole box
// gets the button color.
void TfrPreviewForm::PaintPages(TCanvas* canvas, const TRect& clip)
{
    HDC dc = canvas->GetHandle();
    const TRect box{0, 0, PBox->GetWidth(), PBox->GetHeight()};
    canvas->GetBrush()->SetStyle(bsSolid);
    if (PageCount() == 0) {
        canvas->GetBrush()->SetColor(clBtnFace);
        canvas->FillRect(box);
        return;
    }
    std::vector<TRect> shown(static_cast<std::size_t>(PageCount()));
    std::vector<bool> visible(static_cast<std::size_t>(PageCount()), false);
    const Integer savedDC = SaveDC(dc);
    for (Integer i = 0; i < PageCount(); ++i) {
        TRect r = FLayout.PageRects[std::size_t(i)];
        OffsetRect(r, FOffsetX, FOffsetY);
        shown[std::size_t(i)] = r;
        TRect common{};
        const bool inReach = r.Top <= kVisibleReach && r.Bottom >= 0;
        visible[std::size_t(i)] = inReach && IntersectRect(common, r, clip);
        // The extra pixel to the right and below covers the shadow line, which is drawn at r.Right
        // and r.Bottom.
        if (visible[std::size_t(i)])
            ExcludeClipRect(dc, r.Left, r.Top, r.Right + 1, r.Bottom + 1);
    }
    canvas->GetBrush()->SetColor(kViewBackground);
    canvas->FillRect(box);
    // Ends the exclusion of the page areas, which would otherwise keep the second pass from
    // drawing into them.
    RestoreDC(dc, savedDC);

    for (Integer i = 0; i < PageCount(); ++i) {
        PreparedPage& entry = FPages->Entry(i);
        entry.InView = visible[std::size_t(i)];
        const TRect& r = shown[std::size_t(i)];
        if (!entry.InView) {
            // An entry out of view makes Draw free its objects, so memory holds only the pages
            // shown by the latest paint.
            FPages->Draw(i, canvas, TRect{});
            continue;
        }
        canvas->GetPen()->SetColor(clBlack);
        canvas->GetPen()->SetWidth(1);
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->GetBrush()->SetColor(clWhite);
        canvas->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        canvas->GetPen()->SetColor(kPageShadow);
        canvas->MoveTo(r.Right, r.Top + 1);
        canvas->LineTo(r.Right, r.Bottom);
        canvas->LineTo(r.Left, r.Bottom);
        FPages->Draw(i, canvas, r);
    }
    if (!IsRectEmpty(FFoundRect)) {
        canvas->GetPen()->SetColor(clWhite);
        // White in XOR mode inverts the pixels, so the found text stays readable under the mark.
        // The mode goes back to copy afterwards, as later drawing on this canvas expects plain
        // colors.
        canvas->GetPen()->SetMode(pmXor);
        for (Integer y = FFoundRect.Top; y <= FFoundRect.Bottom; ++y) {
            canvas->MoveTo(FFoundRect.Left, y);
            canvas->LineTo(FFoundRect.Right, y);
        }
        canvas->GetPen()->SetMode(pmCopy);
    }
}

// Answers a page index counted from 0, while FCurrentPage counts from 1. A point in the gap
// between pages gives -1.
Integer TfrPreviewForm::PageAtPoint(TPoint point) const
{
    for (Integer i = 0; i < PageCount(); ++i) {
        TRect r = FLayout.PageRects[std::size_t(i)];
        OffsetRect(r, FOffsetX, FOffsetY);
        if (PtInRect(r, point))
            return i;
    }
    return -1;
}

// The page under the point becomes the current one even if no object takes the click. The result
// tells the paint box whether a handler ran; on false it begins a drag.
bool TfrPreviewForm::ClickAt(TPoint point)
{
    const Integer page = PageAtPoint(point);
    if (page < 0)
        return false;
    FCurrentPage = page + 1;
    UpdatePageLabel();
    TCursor cursor = crDefault;
    return OfferToObjects(page, point, /*click=*/true, cursor);
}

TCursor TfrPreviewForm::CursorAt(TPoint point)
{
    TCursor cursor = crDefault;
    const Integer page = PageAtPoint(point);
    // The handler is checked first, because ObjectAt would load the page's objects on a mere mouse
    // move with nobody to tell.
    if (page >= 0 && FReport != nullptr && FReport->OnMouseOverObject)
        OfferToObjects(page, point, /*click=*/false, cursor);
    return cursor;
}

// Hands a paint box point to the objects of the page under it, in page units.
bool TfrPreviewForm::OfferToObjects(Integer page, TPoint point, bool click, TCursor& cursor)
{
    const TRect& r = FLayout.PageRects[std::size_t(page)];
    // Takes off scrolling and page position before dividing by the scale. With X 260, offset -40,
    // a page starting at 100 and scale 0.5 this gives (260 + 40 - 100) / 0.5 = 400.
    const TPoint units{Integer((point.X - FOffsetX - r.Left) / FScale),
                       Integer((point.Y - FOffsetY - r.Top) / FScale)};
    return FPages->ObjectAt(page, units, cursor, click);
}

// --- Commands -----------------------------------------------------------------------------------

void TfrPreviewForm::ZoomTo(Integer tag)
{
    FUpdatingScroll = true;
    HScrollBar->SetPosition(0);
    FUpdatingScroll = false;
    FOffsetX = 0;
    if (tag >= 1 && tag <= 3) {
        FZoomMode = PreviewZoomMode(tag);
    } else {
        FZoomMode = PreviewZoomMode::ByScale;
        FScale = tag / 100.0;
    }
    LayOut();
    // Stored after LayOut, so the shared memory holds the scale a fitting mode arrived at and not
    // the one before it.
    PreviewZoom() = PreviewZoomMemory{FScale, FZoomMode};
    PBox->Invalidate();
}

void TfrPreviewForm::ShowZoomMenu()
{
    const TPoint below = ZoomBtn->ClientToScreen(TPoint{0, ZoomBtn->GetHeight()});
    ProcMenu->Popup(below.X, below.Y);
}

void TfrPreviewForm::GoToPage(Integer page)
{
    if (PageCount() == 0)
        return;
    // The return above for zero pages also keeps this clamp valid, as its upper bound must not lie
    // below 1.
    page = std::clamp(page, 1, PageCount());
    SetVertPosition(FLayout.PageRects[std::size_t(page - 1)].Top - kPageGap);
    // Set again after scrolling, because the scroll handler may have named another page. This
    // happens when the range ends before the page's top reaches the window's top, or when two
    // pages stand side by side.
    FCurrentPage = page;
    UpdatePageLabel();
}

void TfrPreviewForm::ScrollBy(Integer dx, Integer dy)
{
    // A step of 0 is skipped, since setting even an unchanged position would clear the found mark
    // and choose the current page anew.
    if (dy != 0)
        SetVertPosition(VScrollBar->GetPosition() + dy);
    if (dx != 0)
        SetHorzPosition(HScrollBar->GetPosition() + dx);
}

void TfrPreviewForm::WheelScroll(bool down)
{
    // One wheel step moves the small change of 10 times FWheelFactor, so a factor of 3 would give
    // 30 pixels.
    if (PageCount() > 0)
        ScrollBy(0, (down ? 1 : -1) * VScrollBar->GetSmallChange() * FWheelFactor);
}

void TfrPreviewForm::KeyDown(Word& key, TShiftState shift)
{
    TForm::KeyDown(key, shift);
    // The inherited call may set the key to 0 to show that it was used up. With no pages the keys
    // below have nothing to act on.
    if (key == 0 || PageCount() == 0)
        return;
    const bool ctrl = shift.Contains(ssCtrl);
    const Integer small = VScrollBar->GetSmallChange();
    const Integer large = VScrollBar->GetLargeChange();
    bool handled = true;
    switch (key) {
    case VK_UP: ScrollBy(0, -small); break;
    case VK_DOWN: ScrollBy(0, small); break;
    case VK_LEFT: ScrollBy(-small, 0); break;
    case VK_RIGHT: ScrollBy(small, 0); break;
    case VK_PRIOR:
        if (ctrl)
            GoToPage(FCurrentPage - 1);
        else
            ScrollBy(0, -large);
        break;
    case VK_NEXT:
        if (ctrl)
            GoToPage(FCurrentPage + 1);
        else
            ScrollBy(0, large);
        break;
    // Home and End without Ctrl are left unhandled, so the key passes on to the focused control.
    case VK_HOME: handled = ctrl; if (ctrl) GoToPage(1); break;
    case VK_END: handled = ctrl; if (ctrl) GoToPage(PageCount()); break;
    case VK_SPACE: ShowZoomMenu(); break;
    case VK_ESCAPE: Exit(); break;
    case VK_F3:
        // Repeats a search only when there is a text to look for; otherwise the key is passed on.
        handled = !ctrl && !FFindText.empty();
        if (handled)
            FindNext();
        break;
    // Letter keys arrive as virtual key codes, which equal the capital letters whether or not
    // Shift is held.
    case 'O': handled = ctrl; if (ctrl) LoadReport(); break;
    case 'S': handled = ctrl; if (ctrl) SaveReport(); break;
    case 'P': handled = ctrl && PrintBtn->GetEnabled(); if (handled) Print(); break;
    case 'F': handled = ctrl; if (ctrl) Find(); break;
    default: handled = false; break;
    }
    // Any key pressed together with Ctrl is swallowed, even one without a command here.
    if (handled || ctrl)
        key = 0;
}

// --- Help ----------------------------------------------------------------------------------------

// The next click anywhere in the window asks for help on the control under it.
void TfrPreviewForm::BeginHelpMode()
{
    FHelpMode = true;
    Screen()->SetCursor(crHelp);
    // With the capture the form receives the next click itself, even when the pointer is over a
    // child control that would normally take it.
    SetCaptureControl(this);
}

void TfrPreviewForm::EndHelpMode()
{
    FHelpMode = false;
    Screen()->SetCursor(crDefault);
    // The capture is released only if this window still holds it, so another control that has
    // taken it meanwhile is not disturbed.
    if (GetCaptureControl() == this)
        SetCaptureControl(nullptr);
    // The mode can end by a click elsewhere in the window, so the button has to be raised here.
    HelpBtn->SetDown(false);
}

void TfrPreviewForm::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    if (!FHelpMode) {
        TForm::MouseDown(button, shift, x, y);
        return;
    }
    // Ended before the lookup, so cursor, capture and button are back to normal whatever was
    // clicked.
    EndHelpMode();
    // Disabled controls count too, so help is available for the print button when no printer is
    // installed.
    TControl* target = FindDragTarget(ClientToScreen(TPoint{x, y}), /*allowDisabled=*/true);
    // A click on the help button itself only leaves the mode. For other controls the tag is passed
    // on as the help topic number.
    if (target != nullptr && target != HelpBtn)
        Application()->HelpCommand(HELP_CONTEXTPOPUP, target->Tag());
}

// Answers that the key was not used as a dialog key. The form's default handling, which moves the
// focus with Tab and the arrows, is bypassed, so the arrow keys reach KeyDown and scroll the
// pages.
void TfrPreviewForm::CMDialogKey(TCMDialogKey& message)
{
    message.Result = 0;
}

template <>
void ClassDescription<TfrPreviewForm>::Describe(TClassTables& t)
{
    // Ties the message to its handler; without this entry CMDialogKey would not be called and the
    // arrows could move the focus instead of the pages.
    t.Message(CM_DIALOGKEY, &TfrPreviewForm::CMDialogKey);
}
IMPLEMENT_CLASS(TfrPreviewForm)
