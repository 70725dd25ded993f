/*
 * Gives a form a frame and caption that a ribbon's caption helper measures, hit-tests and draws in
 * place of the standard ones. SetCaptionHelper binds the helper and recreates the window; from
 * then on UseRibbonCaption decides in the message handlers whether the work goes to Helper() or to
 * the inherited handling. WMNCCalcSize sets the frame's size, WMSize the window's shape and
 * PaintNonClient draws the result. With desktop composition on, frame sizes and frame painting
 * stay with the system. While the ribbon caption is in use, the form's text lives in FCaptionText,
 * and the window's own text holds the title the desktop shows.
 */
#include "controls/ribbon/ribbon_form.h"

#include "controls/bars/bar_canvas.h"
#include "controls/ribbon/bar_skin.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_form_caption.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/interface_of.h"
#include "platform/gdi/region.h"
#include "platform/user/menus.h"
#include "platform/user/messages.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr UINT kDwmCompositionChanged = 0x031E;
constexpr UINT kNcMouseLeave = 0x02A2;
// Undocumented messages with which Windows draws a standard caption; the platform never sends
// them, and a bound form paints its frame itself when they come.
constexpr UINT kUndocumentedCaptionA = 0xAE;
constexpr UINT kUndocumentedCaptionB = 0xAF;
// The region value of WM_NCPAINT that stands for the whole window.
const HRGN kWholeWindow = reinterpret_cast<HRGN>(1);

// Sizing corners in hit-code order: top-left, top-right, bottom-right, bottom-left.
constexpr int kCornerCodes[4] = {HTTOPLEFT, HTTOPRIGHT, HTBOTTOMRIGHT, HTBOTTOMLEFT};

// A view of the same memory, not a copy: a result written through it lands in the original
// message.
TWMMouse& AsMouse(TMessage& message)
{
    return reinterpret_cast<TWMMouse&>(message);
}

}  // namespace

template <>
void ClassDescription<TdxCustomRibbonForm>::Describe(TClassTables& t)
{
    // WndProc sees each message before these handlers do; work that has to come before or after
    // the whole inherited handling is done there.
    t.Message(CM_COLORCHANGED, &TdxCustomRibbonForm::CMColorChanged);
    t.Message(WM_SIZE, &TdxCustomRibbonForm::WMSize);
    t.Message(WM_SETTEXT, &TdxCustomRibbonForm::WMSetText);
    t.Message(WM_GETTEXT, &TdxCustomRibbonForm::WMGetText);
    t.Message(WM_GETTEXTLENGTH, &TdxCustomRibbonForm::WMGetTextLength);
    t.Message(WM_PAINT, &TdxCustomRibbonForm::WMPaint);
    t.Message(WM_ERASEBKGND, &TdxCustomRibbonForm::WMEraseBkgnd);
    t.Message(WM_SHOWWINDOW, &TdxCustomRibbonForm::WMShowWindow);
    t.Message(WM_CANCELMODE, &TdxCustomRibbonForm::WMCancelMode);
    t.Message(WM_GETMINMAXINFO, &TdxCustomRibbonForm::WMGetMinMaxInfo);
    t.Message(WM_WINDOWPOSCHANGED, &TdxCustomRibbonForm::WMWindowPosChanged);
    t.Message(WM_NCCALCSIZE, &TdxCustomRibbonForm::WMNCCalcSize);
    t.Message(WM_NCHITTEST, &TdxCustomRibbonForm::WMNCHitTest);
    t.Message(WM_NCPAINT, &TdxCustomRibbonForm::WMNCPaint);
    t.Message(WM_NCACTIVATE, &TdxCustomRibbonForm::WMNCActivate);
    t.Message(WM_NCRBUTTONUP, &TdxCustomRibbonForm::WMNCRButtonUp);
    t.Message(WM_SYSCOMMAND, &TdxCustomRibbonForm::WMSysCommand);
    t.Message(WM_LBUTTONDOWN, &TdxCustomRibbonForm::WMLButtonDown);
    t.Message(WM_LBUTTONUP, &TdxCustomRibbonForm::WMLButtonUp);
    t.Message(WM_RBUTTONDOWN, &TdxCustomRibbonForm::WMRButtonDown);
    t.Message(WM_RBUTTONUP, &TdxCustomRibbonForm::WMRButtonUp);
    t.Message(WM_CAPTURECHANGED, &TdxCustomRibbonForm::WMCaptureChanged);
    t.Message(kDwmCompositionChanged, &TdxCustomRibbonForm::WMDwmCompositionChanged);
}
IMPLEMENT_CLASS(TdxCustomRibbonForm)

template <>
void ClassDescription<TdxRibbonForm>::Describe(TClassTables& t)
{
    t.Property("AutoScroll", &TdxCustomRibbonForm::GetAutoScroll, &TdxCustomRibbonForm::SetAutoScroll).Default(false);
    // This default goes with SetKeyPreview(true) in the base class's constructor; change one and
    // the other has to follow.
    t.Property("KeyPreview", &TCustomForm::GetKeyPreview, &TCustomForm::SetKeyPreview).Default(true);
}
IMPLEMENT_CLASS(TdxRibbonForm)

TdxCustomRibbonForm::TdxCustomRibbonForm(TComponent* owner) : TForm(owner)
{
    SetKeyPreview(true);
    // Empty regions contain no point, so no corner is hit until UpdateCornerRegions has built the
    // real ones.
    for (HRGN& region : FCornerRegions)
        region = CreateRectRgn(0, 0, 0, 0);
    FFrameWidth = GetSystemMetrics(SM_CXFRAME);
    FFrameHeight = GetSystemMetrics(SM_CYFRAME);
}

TdxCustomRibbonForm::~TdxCustomRibbonForm()
{
    FreeCornerRegions();
    // The window goes with the form: no need to move the caption text back into it.
    FCaptionHelper = nullptr;
    // UseRibbonCaption answers false from here on, so nothing reaches for the helper during the
    // rest of the destruction.
    FHelperBound = false;
}

// Each slot is set to nullptr as its region is deleted, so a second call does nothing and
// SizingHitTest can skip empty slots.
void TdxCustomRibbonForm::FreeCornerRegions()
{
    for (HRGN& region : FCornerRegions)
        if (region != nullptr)
            DeleteObject(std::exchange(region, nullptr));
}

void TdxCustomRibbonForm::SetCaptionHelper(TdxRibbonFormCaptionHelper* helper)
{
    if (FCaptionHelper == helper)
        return;
    // Read before the helper changes, because the old state decides whether the text comes from
    // FCaptionText or from the window.
    const AnsiString text = GetText();
    FCaptionHelper = helper;
    FHelperBound = helper != nullptr && Supports(static_cast<IdxRibbonNonClientHelper*>(helper), IdxRibbonNonClientHelper::IID);
    // A form that is being destroyed only notes the new pointer: it stays unbound, and its window
    // is not made again.
    if (ComponentState().Contains(csDestroying)) {
        FHelperBound = false;
        return;
    }
    RecreateWnd();
    // Where the text lives depends on the new state: the caption text or the window.
    SetTextBuf(text.c_str());
}

// The gate for all ribbon handling. An MDI child keeps the standard frame even when a helper is
// bound.
bool TdxCustomRibbonForm::UseRibbonCaption() const
{
    return FHelperBound && GetFormStyle() != fsMDIChild;
}

// Returns nullptr for a form of another class or one without a helper. It does not ask
// UseRibbonCaption, so an MDI child that has a helper still hands it out.
IdxRibbonNonClientHelper* GetRibbonNonClientHelper(TCustomForm* form)
{
    auto* ribbonForm = dynamic_cast<TdxCustomRibbonForm*>(form);
    if (ribbonForm == nullptr || ribbonForm->GetCaptionHelper() == nullptr)
        return nullptr;
    return ribbonForm->GetCaptionHelper();
}

// The form's border icons cut down to those its border style can show. A bsDialog form with system
// menu, minimize and maximize icons yields the system menu alone; as an MDI child the same form
// counts as bsSizeable and keeps all three.
TBorderIcons TdxCustomRibbonForm::GetBorderIconsSet()
{
    TFormBorderStyle style = GetBorderStyle();
    if (GetFormStyle() == fsMDIChild && (style == bsNone || style == bsDialog))
        style = bsSizeable;
    const TBorderIcons icons = GetBorderIcons();
    auto only = [&icons](std::initializer_list<TBorderIcon> allowed) {
        TBorderIcons result;
        for (TBorderIcon icon : allowed)
            if (icons.Contains(icon))
                result.Include(icon);
        return result;
    };
    switch (style) {
    case bsNone: return {};
    case bsDialog: return only({biSystemMenu, biHelp});
    case bsToolWindow:
    case bsSizeToolWin: return only({biSystemMenu});
    default: return icons;
    }
}

// Returns true only when the helper consumed the click. The position is the cursor's current
// screen position and not the message's, so client and non-client messages can share this method.
bool TdxCustomRibbonForm::ProcessCaptionMouse(bool down, TMouseButton button)
{
    if (!UseRibbonCaption())
        return false;
    POINT cursor{};
    GetCursorPos(&cursor);
    if (!Helper()->IsInCaption(cursor.X, cursor.Y))
        return false;
    return down ? Helper()->MouseDown(cursor, button) : Helper()->MouseUp(cursor, button);
}

void TdxCustomRibbonForm::KeyDown(Word& key, TShiftState shift)
{
    TForm::KeyDown(key, shift);
    if (!GetKeyPreview())
        return;
    // Only direct children are asked. The key is passed by reference, so a change made by one
    // control is what the next one sees.
    for (Integer i = 0; i < ControlCount(); ++i)
        if (auto preview = InterfaceOf<IdxRibbonKeyPreview>(Controls(i)))
            preview->KeyDown(key, shift);
}

void TdxCustomRibbonForm::Invalidate()
{
    if (HandleAllocated() && !IsIconic(GetHandle()))
        UpdateGlassFrame(IsZoomed(GetHandle()));
    TForm::Invalidate();
    InvalidateMDIClient();
}

void TdxCustomRibbonForm::UpdateGlassFrame(bool zoomed)
{
    // Without desktop composition there is no glass to extend; GlassTop stays as it is.
    if (!UseRibbonCaption() || !HandleAllocated() || !IsCompositionEnabled())
        return;
    (void)zoomed;
}

void TdxCustomRibbonForm::CreateWnd()
{
    // These values described the former window. CreateWnd also runs after each RecreateWnd, so
    // they are reset before the new window can use them.
    FGlassTop = -1;
    FMDIClientProcWindow = nullptr;  // went with the window before
    FDesktopTitle.clear();           // a new window is made with the caption alone
    TForm::CreateWnd();
    if (!UseRibbonCaption())
        return;
    // The MDI client is hooked only at run time; the designer keeps its own behaviour.
    if (GetFormStyle() == fsMDIForm && !ComponentState().Contains(csDesigning))
        SubclassMDIClient();
    // TRUE drops the window's modified copy of the system menu and brings back the standard one.
    GetSystemMenu(GetHandle(), TRUE);
    Helper()->SetBorderIcons(GetBorderIconsSet());
    // The window is made with the standard frame; the thin ribbon frame applies from here on.
    SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// --- The frame ----------------------------------------------------------------------------------

void TdxCustomRibbonForm::GetFrameBorders(TRect& borders)
{
    if (IsZoomed(GetHandle()))
        GetMaximizedFrameBorders(GetHandle(), borders);
    else
        Helper()->GetWindowBorders(borders);
}

// A window made now would take the ribbon's side strips at once (CreateWnd applies them).
TRect TdxCustomRibbonForm::FrameBordersBeforeWindow()
{
    // There is no handle to ask about yet, so the borders are those of a window that is not
    // maximised. They have to agree with what WMNCCalcSize applies later, or the client area would
    // change size once the window exists.
    if (!UseRibbonCaption() || IsCompositionEnabled())
        return TForm::FrameBordersBeforeWindow();
    TRect borders;
    Helper()->GetWindowBorders(borders);
    return borders;
}

// With WParam 0 the message carries a single rectangle and no NCCALCSIZE_PARAMS, so it goes to the
// default handling.
void TdxCustomRibbonForm::WMNCCalcSize(TMessage& message)
{
    if (!UseRibbonCaption() || message.WParam == 0 || IsIconic(GetHandle()) || IsCompositionEnabled()) {
        DefaultHandler(&message);
        return;
    }
    auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam);
    TRect borders;
    GetFrameBorders(borders);
    // The first rectangle comes in as the window's bounds and goes out as the client area. With
    // borders of 4, 0, 4 and 4, a window at (100, 100, 500, 400) gets the client area (104, 100,
    // 496, 396).
    TRect& client = params->rgrc[0];
    client.Left += borders.Left;
    client.Top += borders.Top;
    client.Right -= borders.Right;
    client.Bottom -= borders.Bottom;
    // A maximised form leaves a pixel for an auto-hiding taskbar; this platform has no taskbar
    // (FindWindow answers nothing for its window), so no gap is kept.
    message.Result = 0;
}

// Takes a point relative to the window's top-left corner. The corners are tried before the edges,
// since each corner region overlaps two of them. Minimised and maximised windows cannot be sized.
// With composition on, only the corners and the top edge are answered here.
int TdxCustomRibbonForm::SizingHitTest(const TPoint& p)
{
    if (IsIconic(GetHandle()) || IsZoomed(GetHandle()))
        return HTNOWHERE;
    if (FCornerRegionsStale)
        UpdateCornerRegions();
    for (int i = 0; i < 4; ++i)
        if (FCornerRegions[std::size_t(i)] != nullptr && PtInRegion(FCornerRegions[std::size_t(i)], p.X, p.Y))
            return kCornerCodes[i];
    if (p.Y < FFrameHeight)
        return HTTOP;
    if (IsCompositionEnabled())
        return HTNOWHERE;
    TRect window;
    GetWindowRect(GetHandle(), &window);
    // For a window 400 wide with a frame of 8, x from 392 up is the right edge and x below 8 the
    // left one.
    if (p.X >= window.Width() - FFrameWidth)
        return HTRIGHT;
    if (p.Y >= window.Height() - FFrameHeight)
        return HTBOTTOM;
    if (p.X < FFrameWidth)
        return HTLEFT;
    return HTNOWHERE;
}

void TdxCustomRibbonForm::WMNCHitTest(TMessage& message)
{
    if (!UseRibbonCaption()) {
        DefaultHandler(&message);
        return;
    }
    message.Result = HTNOWHERE;
    // The message holds screen coordinates, which can be negative on a monitor left of the main
    // one. Sizing needs them relative to the window, the caption test takes them as they are.
    const TPoint screen = LParamToPoint(message.LParam);
    TRect window;
    GetWindowRect(GetHandle(), &window);
    const TPoint p{screen.X - window.Left, screen.Y - window.Top};
    // Sizing goes first, so the top strip of the caption resizes the form instead of moving it.
    // Other border styles skip this step.
    if (GetBorderStyle() == bsSizeable || GetBorderStyle() == bsSizeToolWin)
        message.Result = SizingHitTest(p);
    if (message.Result == HTNOWHERE && Helper()->IsInCaption(screen.X, screen.Y))
        Helper()->HitTest(reinterpret_cast<TWMNCHitTest&>(message));
    if (message.Result == HTNOWHERE)
        message.Result = HTCLIENT;
}

// Builds the four corner grips in the order of kCornerCodes. Taking away a copy of the window
// region shifted inwards leaves a band along two sides, and the square at the corner cuts that
// band to length. With a frame of 8, a shift of (8, 8) leaves 8 pixels along the left and top;
// with a caption height of 20, the first square keeps only its first 20 pixels each way.
void TdxCustomRibbonForm::UpdateCornerRegions()
{
    FCornerRegionsStale = false;
    FreeCornerRegions();
    TRect window;
    GetWindowRect(GetHandle(), &window);
    const int width = window.Width();
    const int height = window.Height();
    const int a = GetSystemMetrics(SM_CYCAPTION);
    const TRect squares[4] = {{0, 0, a, a}, {width - a, 0, width, a}, {width - a, height - a, width, height},
                              {0, height - a, a, height}};
    const TPoint inwards[4] = {{FFrameWidth, FFrameHeight},
                               {-FFrameWidth, FFrameHeight},
                               {-FFrameWidth, -FFrameHeight},
                               {FFrameWidth, -FFrameHeight}};
    for (int i = 0; i < 4; ++i) {
        // Each call makes a region this method owns: the shifted one is deleted below, the other
        // stays in FCornerRegions until FreeCornerRegions. Without a window region the corner is
        // empty and is never hit.
        HRGN corner = Helper()->CreateWindowRegion();
        if (corner == nullptr)
            corner = CreateRectRgn(0, 0, 0, 0);
        if (HRGN moved = Helper()->CreateWindowRegion()) {
            OffsetRgn(moved, inwards[i].X, inwards[i].Y);
            CombineRgn(corner, corner, moved, RGN_DIFF);
            DeleteObject(moved);
        }
        HRGN square = CreateRectRgn(squares[i].Left, squares[i].Top, squares[i].Right, squares[i].Bottom);
        CombineRgn(corner, corner, square, RGN_AND);
        DeleteObject(square);
        FCornerRegions[std::size_t(i)] = corner;
    }
}

void TdxCustomRibbonForm::WMSize(TMessage& message)
{
    TCustomForm::WMSize(reinterpret_cast<TWMSize&>(message));
    if (!UseRibbonCaption())
        return;
    // Read again on each size change, as the system's frame metrics can change while the form
    // lives.
    FFrameWidth = GetSystemMetrics(SM_CXFRAME);
    FFrameHeight = GetSystemMetrics(SM_CYFRAME);
    if (IsCompositionEnabled()) {
        UpdateGlassFrame(message.WParam == SIZE_MAXIMIZED);
    } else if (IsZoomed(GetHandle())) {
        TRect window;
        GetWindowRect(GetHandle(), &window);
        TRect frame;
        GetMaximizedFrameBorders(GetHandle(), frame);
        // Cuts off the frame that a maximised window has beyond the visible area. SetWindowRgn
        // takes over the region, so it must not be deleted here, and FALSE leaves the repainting
        // to the call at the end.
        SetWindowRgn(GetHandle(),
                     CreateRectRgn(frame.Left, frame.Top, window.Width() - frame.Right, window.Height() - frame.Bottom),
                     FALSE);
    } else if (IsIconic(GetHandle())) {
        // A null region takes the shape away, so that the form's outline does not clip the
        // minimised window.
        SetWindowRgn(GetHandle(), nullptr, FALSE);
    } else {
        SetWindowRgn(GetHandle(), Helper()->CreateWindowRegion(), FALSE);
        // Only a hit test asks for the corners: a drag that resizes the form step by step builds
        // them once, when the pointer next looks for an edge.
        FCornerRegionsStale = true;
    }
    Helper()->UpdateNonClientArea();
}

// --- Painting -------------------------------------------------------------------------------------

void TdxCustomRibbonForm::PaintNonClient(bool drawCaption, HRGN region)
{
    // Callers need not check for composition: the system paints the frame then, and this method
    // does nothing.
    if (IsCompositionEnabled() || !HandleAllocated())
        return;
    DWORD flags = DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS | DCX_VALIDATE;
    HRGN clip = nullptr;
    // The region is copied because GetDCEx with DCX_INTERSECTRGN takes ownership of the one it
    // gets, while the region in WM_NCPAINT belongs to the system.
    if (region != kWholeWindow && region != nullptr) {
        clip = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(clip, region, nullptr, RGN_COPY);
        flags |= DCX_INTERSECTRGN;
    }
    HDC dc = GetDCEx(GetHandle(), clip, flags);
    if (dc == nullptr)
        return;
    try {
        TdxBarCanvasBinding canvas(dc);
        TRect r;
        GetWindowRect(GetHandle(), &r);
        // Drawing in a window DC starts at the window's own corner, so (100, 100, 500, 400)
        // becomes (0, 0, 400, 300).
        OffsetRect(r, -r.Left, -r.Top);
        // A maximised form has no visible borders, as WMSize has cut them out of its region.
        if (!IsZoomed(GetHandle()))
            Helper()->DrawBorders(canvas.Get(), r, FActive);
        if (drawCaption)
            Helper()->DrawCaption(FCaptionText, FActive, IsZoomed(GetHandle()) != FALSE);
    } catch (...) {
        ReleaseDC(GetHandle(), dc);
        throw;
    }
    // The canvas binding ends with the try block, so it has let go of the DC before this call.
    ReleaseDC(GetHandle(), dc);
}

void TdxCustomRibbonForm::WMNCPaint(TMessage& message)
{
    if (!UseRibbonCaption()) {
        DefaultHandler(&message);
        return;
    }
    // With composition the default handling draws the frame, and PaintNonClient returns at once.
    // Without it the default must not run, or it would draw the standard frame.
    if (IsCompositionEnabled())
        DefaultHandler(&message);
    PaintNonClient(false, reinterpret_cast<HRGN>(message.WParam));
    message.Result = 0;
}

void TdxCustomRibbonForm::WMNCActivate(TMessage& message)
{
    // Noted before any branch, so the state is also right when a helper is bound later or the form
    // is restored.
    FActive = message.WParam != 0;
    if (!UseRibbonCaption() || IsIconic(GetHandle())) {
        DefaultHandler(&message);
        return;
    }
    if (IsCompositionEnabled())
        DefaultHandler(&message);
    if (!FActive)
        Helper()->CancelMode();
    Helper()->Activate(FActive);
    Helper()->UpdateDocumentName();
    // Pending client painting is done first, so that the frame and caption drawn next stay on top.
    UpdateWindow(GetHandle());
    PaintNonClient(true, kWholeWindow);
    // A nonzero result lets the activation change go ahead. The default handling is left out
    // without composition because it would draw a standard caption.
    message.Result = 1;
}

void TdxCustomRibbonForm::WMEraseBkgnd(TMessage& message)
{
    // A double-buffered form without composition fills only for an erase whose LParam repeats the
    // DC from WParam; other erases go to the base class.
    if (UseRibbonCaption() &&
        (IsCompositionEnabled() || !GetDoubleBuffered() || message.LParam == LPARAM(message.WParam))) {
        HDC dc = reinterpret_cast<HDC>(message.WParam);
        TCanvas canvas;
        canvas.SetHandle(dc);
        canvas.GetBrush()->SetColor(Helper()->GetCaptionAreaColor());
        canvas.FillRect(GetClientRect());
        // The DC belongs to whoever sent the message, so the canvas gives it up before it is
        // destroyed.
        canvas.SetHandle(nullptr);
        message.Result = 1;
        return;
    }
    TWinControl::WMEraseBkgnd(reinterpret_cast<TWMEraseBkgnd&>(message));
}

void TdxCustomRibbonForm::WMPaint(TMessage& message)
{
    TWinControl::WMPaint(reinterpret_cast<TWMPaint&>(message));
}

// --- Text -----------------------------------------------------------------------------------------

void TdxCustomRibbonForm::WMSetText(TMessage& message)
{
    // While the form loads, the text is kept in FCaptionText even without a helper, so it is there
    // if one is bound later. Without a helper the window gets the text as well, through the
    // default handling at the end.
    const bool loading = ComponentState().Contains(csLoading);
    if (!loading && !UseRibbonCaption()) {
        DefaultHandler(&message);
        return;
    }
    const char* text = reinterpret_cast<const char*>(message.LParam);
    FCaptionText = text != nullptr ? AnsiString(text) : AnsiString();
    if (UseRibbonCaption()) {
        Helper()->UpdateDocumentName();
        UpdateDesktopTitle();
        // The ribbon lays out and draws the caption: a new text needs both done again.
        if (auto* ribbon = dynamic_cast<TdxCustomRibbon*>(FCaptionHelper->GetRibbon()); ribbon != nullptr && !loading)
            ribbon->Changed();
        Perform(CM_TEXTCHANGED, 0, 0);
        message.Result = 1;
        return;
    }
    DefaultHandler(&message);
}

// Joins the document name and the caption: "Report" and "Editor" give "Report - Editor", while an
// empty document name leaves "Editor".
void TdxCustomRibbonForm::UpdateDesktopTitle()
{
    auto* ribbon = FCaptionHelper != nullptr ? dynamic_cast<TdxCustomRibbon*>(FCaptionHelper->GetRibbon()) : nullptr;
    if (ribbon == nullptr || !HandleAllocated())
        return;
    const AnsiString& document = ribbon->GetDocumentName();
    AnsiString title = document.empty() ? FCaptionText : document + " - " + FCaptionText;
    // CreateWnd clears FDesktopTitle, so a new window gets its title even when the text has not
    // changed.
    if (title == FDesktopTitle)
        return;
    FDesktopTitle = std::move(title);
    // The window's own text, which the desktop shows; the form's caption stays FCaptionText.
    DefWindowProc(GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(FDesktopTitle.c_str()));
}

void TdxCustomRibbonForm::WMGetText(TMessage& message)
{
    // The same condition as in WMSetText, so the text is read from the place where it was written.
    if (!ComponentState().Contains(csLoading) && !UseRibbonCaption()) {
        DefaultHandler(&message);
        return;
    }
    // A buffer of TextMax bytes: zero-filled, at most TextMax - 1 characters and the terminator.
    // A buffer of no bytes receives nothing.
    const auto textMax = std::size_t(message.WParam);
    char* buffer = reinterpret_cast<char*>(message.LParam);
    if (textMax == 0 || buffer == nullptr) {
        message.Result = 0;
        return;
    }
    std::memset(buffer, 0, textMax);
    // For "Ribbon" and a buffer of 5 bytes, 4 characters are copied and 4 is returned; the fifth
    // byte keeps its zero from the fill.
    const std::size_t copied = std::min(FCaptionText.size(), textMax - 1);
    std::memcpy(buffer, FCaptionText.data(), copied);
    message.Result = LRESULT(copied);
}

void TdxCustomRibbonForm::WMGetTextLength(TMessage& message)
{
    if (!ComponentState().Contains(csLoading) && !UseRibbonCaption()) {
        DefaultHandler(&message);
        return;
    }
    // Counts no terminator, so a caller needs a buffer one byte larger. It has to read the same
    // text as WMGetText, or that buffer would not fit.
    message.Result = LRESULT(FCaptionText.size());
}

// --- Other window messages ------------------------------------------------------------------------

void TdxCustomRibbonForm::CMColorChanged(TMessage& message)
{
    InvalidateMDIClient();
    TWinControl::CMColorChanged(message);
}

void TdxCustomRibbonForm::WMShowWindow(TMessage& message)
{
    DefaultHandler(&message);
    // CreateWnd passes the icons once; passing them again on each showing at normal size brings in
    // a border style or icon change made in between.
    if (UseRibbonCaption() && message.WParam != 0 && !IsIconic(GetHandle()) && !IsZoomed(GetHandle()))
        Helper()->SetBorderIcons(GetBorderIconsSet());
}

void TdxCustomRibbonForm::WMCancelMode(TMessage& message)
{
    if (UseRibbonCaption())
        Helper()->CancelMode();
    TControl::WMCancelMode(reinterpret_cast<TWMCancelMode&>(message));
}

void TdxCustomRibbonForm::WMGetMinMaxInfo(TMessage& message)
{
    DefaultHandler(&message);
    if (!UseRibbonCaption())
        return;
    TSize size;
    Helper()->GetMinSize(size);
    auto* info = reinterpret_cast<MINMAXINFO*>(message.LParam);
    // Set after the default handling, so the helper's minimum replaces the one found there; the
    // other limits stay.
    info->ptMinTrackSize = {size.cx, size.cy};
}

void TdxCustomRibbonForm::WMWindowPosChanged(TMessage& message)
{
    TWinControl::WMWindowPosChanged(reinterpret_cast<TWMWindowPosChanged&>(message));
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(message.LParam);
    // A pure move changes nothing in the caption's layout, and during a sizing drag the update is
    // held back by FInSizeMove.
    if (UseRibbonCaption() && !FInSizeMove && pos != nullptr && !(pos->flags & SWP_NOSIZE))
        Helper()->UpdateDocumentName();
}

void TdxCustomRibbonForm::WMSysCommand(TMessage& message)
{
    TCustomForm::WMSysCommand(message);
    // The system uses the low four bits for itself: a maximise command can arrive as 0xF032 and
    // matches SC_MAXIMIZE, 0xF030, only after masking. The base class has run by then, so the
    // painting sees the new window state.
    const UINT command = UINT(message.WParam) & 0xFFF0;
    if (UseRibbonCaption() && (command == SC_MAXIMIZE || command == SC_RESTORE))
        PaintNonClient(true, kWholeWindow);
}

void TdxCustomRibbonForm::WMCaptureChanged(TMessage& message)
{
    // LParam names the window that gains the capture. When it is another one, a sizing drag can no
    // longer go on, so the flag is cleared here as well as on WM_EXITSIZEMOVE.
    if (UseRibbonCaption() && reinterpret_cast<HWND>(message.LParam) != GetHandle()) {
        FInSizeMove = false;
        Helper()->CancelMode();
    }
    DefaultHandler(&message);
}

void TdxCustomRibbonForm::WMLButtonDown(TMessage& message)
{
    if (ProcessCaptionMouse(true, mbLeft))
        Helper()->UpdateDocumentName();
    else
        TControl::WMLButtonDown(AsMouse(message));
}

void TdxCustomRibbonForm::WMLButtonUp(TMessage& message)
{
    if (ProcessCaptionMouse(false, mbLeft)) {
        message.Result = 0;
        return;
    }
    // A release the caption did not consume, such as one after the pointer has left it, still ends
    // whatever a press there began.
    if (UseRibbonCaption())
        Helper()->CancelMode();
    TControl::WMLButtonUp(AsMouse(message));
}

void TdxCustomRibbonForm::WMRButtonDown(TMessage& message)
{
    if (ProcessCaptionMouse(true, mbRight))
        message.Result = 0;
    else
        TControl::WMRButtonDown(AsMouse(message));
}

void TdxCustomRibbonForm::WMRButtonUp(TMessage& message)
{
    if (ProcessCaptionMouse(false, mbRight))
        message.Result = 0;
    else
        TControl::WMRButtonUp(AsMouse(message));
}

void TdxCustomRibbonForm::WMNCRButtonUp(TMessage& message)
{
    // A consumed release must not reach the default handling, which would answer it with a context
    // menu request.
    if (ProcessCaptionMouse(false, mbRight))
        message.Result = 0;
    else
        DefaultHandler(&message);
}

void TdxCustomRibbonForm::WMDwmCompositionChanged(TMessage& message)
{
    DefaultHandler(&message);
    if (!UseRibbonCaption())
        return;
    // The choice between the system's frame and the ribbon's depends on composition, so the window
    // is made anew and its frame is then calculated again through SWP_FRAMECHANGED.
    RecreateWnd();
    Helper()->UpdateNonClientArea();
    SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Invalidate();
    message.Result = 0;
}

void TdxCustomRibbonForm::WndProc(TMessage& message)
{
    if (UseRibbonCaption()) {
        switch (message.Msg) {
        case WM_NCLBUTTONDOWN:
            // The default handling of this press can enter a move or size loop that lasts until
            // the button is released, so pending painting is done before it starts.
            if (!IsCompositionEnabled())
                UpdateWindow(GetHandle());
            break;
        case kUndocumentedCaptionA:
        case kUndocumentedCaptionB:
            PaintNonClient(true, kWholeWindow);
            message.Result = 0;
            return;
        case WM_LBUTTONDOWN:
            // With automatic dragging the inherited handling could start a drag on this press, so
            // the caption is asked first. Other drag modes reach it through WMLButtonDown.
            if (GetDragMode() == dmAutomatic && !IsCompositionEnabled() && ProcessCaptionMouse(true, mbLeft))
                return;
            break;
        case WM_ENTERSIZEMOVE: FInSizeMove = true; break;
        case WM_EXITSIZEMOVE:
        case WM_MOUSEACTIVATE:
        case WM_SYNCPAINT:
            // The flag falls before the inherited handling, so a size change reported from there
            // updates the document name again.
            if (message.Msg == WM_EXITSIZEMOVE)
                FInSizeMove = false;
            TForm::WndProc(message);
            // The inherited handling of these messages can leave standard frame parts on the
            // window, so the ribbon's frame and caption are drawn over them afterwards.
            PaintNonClient(true, kWholeWindow);
            return;
        case kNcMouseLeave:
            // Without composition nothing answers for the caption buttons on glass.
            break;
        default: break;
        }
    }
    TForm::WndProc(message);
}

// Registration lets streaming find the form classes by name. FinalizeRibbonFormUnit has to list
// the same classes, or one would stay registered.
void InitializeRibbonFormUnit()
{
    RegisterClasses({ClassOf<TdxCustomRibbonForm>(), ClassOf<TdxRibbonForm>()});
}

void FinalizeRibbonFormUnit()
{
    UnRegisterClasses({ClassOf<TdxCustomRibbonForm>(), ClassOf<TdxRibbonForm>()});
}
