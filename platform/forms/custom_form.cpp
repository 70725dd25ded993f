/*
 * Turns a windowed control into an application window that is read from a description, framed,
 * placed, shown, focused and closed. Create builds the object, InitFromDescription fills it and
 * raises OnCreate, and CMShowingChanged later puts the window on screen. Activation and focus
 * messages meet in FActiveControl, which remembers where the keys go while the form is inactive.
 * Closing asks CloseQuery and then DoClose, but a modal form first only sets FModalResult, which
 * the loop in ShowModal reads. A top-level fsMDIForm also has a client window that holds its
 * documents.
 */
#include "platform/forms/custom_form.h"

#include "platform/classes/class_cast.h"
#include "platform/classes/classes_errors.h"
#include "platform/classes/resources.h"
#include "platform/forms/application.h"
#include "platform/forms/control_stored.h"
#include "platform/forms/control_strings.h"
#include "platform/forms/menus.h"
#include "platform/forms/screen.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/format.h"
#include "platform/user/mdi_client.h"
#include "platform/user/monitors.h"
#include "platform/user/cursors.h"
#include "platform/forms/bitmap.h"
#include "platform/user/virtual_keys.h"

#include <algorithm>

const TEnumInfo FormStyleInfo{{"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}};
const TEnumInfo PositionInfo{{"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                              "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}};
const TEnumInfo TileModeInfo{{"tbHorizontal", "tbVertical"}};
const TEnumInfo WindowStateInfo{{"wsNormal", "wsMinimized", "wsMaximized"}};
const TEnumInfo BorderIconInfo{{"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}};

namespace
{
// Where the next form with a default position goes: cascaded from the work area's corner.
int gDefaultPositionIndex = 0;
// The command of a frame's first document in its window menu, above the program's own commands.
constexpr UINT kFormMDIFirstChildCommand = 0xFF00;
}

// Climbs to the topmost parent before looking at the class. A control inside an embedded form
// therefore gets the outermost form, a form without a parent gets itself, and a root that is no
// form gives null.
TCustomForm* GetParentForm(TControl* control)
{
    while (control != nullptr && control->GetParent() != nullptr)
        control = control->GetParent();
    return ClassCast<TCustomForm>(control);
}

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner)
{
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // Set for the form's whole life, where TCustomControl sets it only around WM_PAINT; the form
    // registers no paint handler of its own.
    FControlState.Include(csCustomPaint);
    FVisible = false;
    FLeft = 0;
    FTop = 0;
    FWidth = 320;
    FHeight = 240;
    SetColor(clBtnFace);
    SetParentColor(false);
    SetParentFont(false);
    FIcon = std::make_unique<TIcon>();
    FCanvas = std::make_unique<TControlCanvas>();
    FCanvas->SetControl(this);
    // A form may be built without a screen, so the later uses of Screen() test it too. The
    // resolution taken here holds until a description brings the one the form was laid out at.
    if (Screen() != nullptr) {
        FPixelsPerInch = Screen()->PixelsPerInch();
        Screen()->AddForm(this);
    }
}

TCustomForm::~TCustomForm()
{
    // Screen and application drop their pointers to the form first, while it is still a whole
    // TCustomForm; either may already be gone at shut-down.
    if (Screen() != nullptr)
        Screen()->RemoveForm(this);
    if (TApplication* app = ApplicationOrNull())
        app->FormDestroyed(this);
    FCanvas->FreeHandle();
}

// OnDestroy is raised here and not in the destructor, so that the handler still sees the complete
// form with its controls.
void TCustomForm::BeforeDestruction()
{
    inherited::BeforeDestruction();
    if (OnDestroy) {
        try {
            OnDestroy(this);
        } catch (...) {
            // Destruction has to go on, so an exception from the handler is reported and goes no
            // further; without an application it is dropped.
            if (TApplication* app = ApplicationOrNull())
                app->HandleException(this);
        }
    }
}

// Gives either a form that has been read and has had its OnCreate, or an exception. On each
// failure the object made so far is deleted here, so the caller has nothing to free.
TCustomForm* TCustomForm::Create(TClass cls, TComponent* owner)
{
    TObject* object = CreateObject(cls, owner);
    auto* form = dynamic_cast<TCustomForm*>(object);
    if (form == nullptr) {
        delete object;
        throw EInvalidOperation(Format("%s is not a form class", {ClassNameOf(cls)}));
    }
    try {
        const bool found = form->InitFromDescription();
        // A derived class without a description is an error, since its controls would be missing.
        // TForm and TCustomForm themselves may be created bare.
        if (!found && cls != ClassOf<TForm>() && cls != ClassOf<TCustomForm>())
            throw EResNotFound(Format(SFormResourceNotFound, {ClassNameOf(cls)}));
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}

bool TCustomForm::InitFromDescription()
{
    FFormState.Include(fsCreating);
    bool found = false;
    try {
        found = ReadComponentResource(this);
    } catch (...) {
        FFormState.Exclude(fsCreating);
        throw;
    }
    FFormState.Exclude(fsCreating);
    // OnCreate comes after the description has been read and fsCreating is cleared, so the handler
    // finds the controls in place. It runs whether or not a description was found, so a bare TForm
    // gets it as well.
    DoCreate();
    // A description that makes the form visible shows it as creation ends.
    if (FVisible)
        UpdateControlState();
    return found;
}

void TCustomForm::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Menus, timers, dialogs and placements belong to the form without a parent control, so the
    // control tree alone would leave them out of the form's description; they come first, as they
    // are read before the controls that refer to them.
    for (Integer i = 0; i < ComponentCount(); ++i) {
        TComponent* component = Components(i);
        if (!component->HasParent())
            proc(component);
    }
    TWinControl::GetChildren(proc, root);
}

void TCustomForm::Loaded()
{
    TWinControl::Loaded();
    // A form laid out at another resolution keeps its proportions on this screen.
    if (FScaled && Screen() != nullptr && FPixelsPerInch > 0 && FPixelsPerInch != Screen()->PixelsPerInch()) {
        // A form laid out at 96 on a screen of 144 calls ScaleBy(144, 96), which makes a width of
        // 320 into 480. Storing the screen's value afterwards makes the two equal, so the same
        // form is not scaled twice.
        ScaleBy(Screen()->PixelsPerInch(), FPixelsPerInch);
        FPixelsPerInch = Screen()->PixelsPerInch();
    }
}

void TCustomForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action)
{
    if (OnClose)
        OnClose(this, action);
}

void TCustomForm::Activate()
{
    if (OnActivate)
        OnActivate(this);
}

void TCustomForm::Deactivate()
{
    if (OnDeactivate)
        OnDeactivate(this);
}

// --- Window -------------------------------------------------------------------------------

// The window styles that give the form its frame, caption and border icons.
void TCustomForm::FrameStyles(bool child, DWORD& style, DWORD& exStyle) const
{
    // A working copy: the border style takes away icons it cannot show, while the BorderIcons
    // property keeps what was set. Callers pass both style words as 0, because several cases leave
    // exStyle untouched.
    TBorderIcons icons = FBorderIcons;
    switch (FBorderStyle) {
    case bsNone:
        style = child ? 0 : WS_POPUP;
        icons = {};
        break;
    case bsSingle:
        style = WS_CAPTION | WS_BORDER;
        break;
    case bsSizeable:
        style = WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        style = WS_POPUP | WS_CAPTION;
        exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        icons.Exclude(biMinimize);
        icons.Exclude(biMaximize);
        break;
    case bsToolWindow:
        style = WS_CAPTION;
        exStyle = WS_EX_TOOLWINDOW;
        icons.Exclude(biMinimize);
        icons.Exclude(biMaximize);
        break;
    case bsSizeToolWin:
        style = WS_CAPTION | WS_THICKFRAME;
        exStyle = WS_EX_TOOLWINDOW;
        icons.Exclude(biMinimize);
        icons.Exclude(biMaximize);
        break;
    }
    // WS_POPUP and WS_CHILD exclude each other, and bsNone and bsDialog may have set the first.
    if (child || FFormStyle == fsMDIChild)
        style &= ~DWORD(WS_POPUP);
    // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared; a
    // plain test would also accept a border without a title bar. The box styles need that title
    // bar.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        if (icons.Contains(biSystemMenu))
            style |= WS_SYSMENU;
        if (icons.Contains(biMinimize))
            style |= WS_MINIMIZEBOX;
        if (icons.Contains(biMaximize))
            style |= WS_MAXIMIZEBOX;
        // Windows does not show the help button beside a minimise or maximise box, so either of
        // those wins over it. In a bsDialog form both were removed above, which lets biHelp take
        // effect.
        if (icons.Contains(biHelp) && !icons.Contains(biMinimize) && !icons.Contains(biMaximize))
            exStyle |= WS_EX_CONTEXTHELP;
    }
}

TRect TCustomForm::GetClientRect()
{
    if (FHandle != nullptr)
        return TWinControl::GetClientRect();
    // Before the window exists (while a description is read, say): the client area the window will
    // have at this outer size, so that anchored controls keep their distances when it comes.
    const TRect borders = FrameBordersBeforeWindow();
    // With borders of 8 left, 31 top, 8 right and 8 bottom, an outer size of 320 by 240 leaves 304
    // by 201. A form smaller than its frame gets 0, not a negative size.
    return Rect(0, 0, std::max(0, FWidth - borders.Left - borders.Right),
                std::max(0, FHeight - borders.Top - borders.Bottom));
}

TRect TCustomForm::FrameBordersBeforeWindow()
{
    DWORD style = 0;
    DWORD exStyle = 0;
    FrameStyles(FParent != nullptr || FParentWindow != nullptr, style, exStyle);
    // Growing an empty rectangle yields the borders themselves: a result of {-8, -31, 8, 8} means
    // 8, 31, 8 and 8, hence the sign change for left and top. A main menu adds its bar to the top.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, dynamic_cast<TMainMenu*>(FMenu) != nullptr, exStyle);
    return Rect(-frame.Left, -frame.Top, frame.Right, frame.Bottom);
}

void TCustomForm::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    const bool child = FParent != nullptr || FParentWindow != nullptr;
    // Without a parent the form is a top-level window. It is owned by the application's window,
    // except for the main form, which stands on its own; as an owned window it stays above its
    // owner.
    if (!child) {
        params.Style &= ~DWORD(WS_CHILD);
        params.WndParent = nullptr;
        if (TApplication* app = ApplicationOrNull())
            if (app->GetMainForm() != this)
                params.WndParent = app->Handle();
    }
    if (FFormStyle == fsMDIChild && !child) {
        // A document: a child window of the main form's client.
        TApplication* app = ApplicationOrNull();
        TCustomForm* frame = app != nullptr ? app->GetMainForm() : nullptr;
        // A document needs a main form of style fsMDIForm whose client window already exists, so
        // the frame's handle has to be created first. Otherwise creation stops here with an
        // exception.
        if (frame == nullptr || frame->GetFormStyle() != fsMDIForm || frame->GetClientHandle() == nullptr)
            throw EInvalidOperation(SNoMDIForm);
        params.WndParent = frame->GetClientHandle();
        params.Style |= WS_CHILD | WS_CLIPSIBLINGS;
        params.ExStyle |= WS_EX_MDICHILD;
    }
    DWORD style = 0;
    DWORD exStyle = 0;
    FrameStyles(child, style, exStyle);
    params.Style |= style;
    params.ExStyle |= exStyle;
    // Topmost order is a matter between top-level windows, so an embedded form does not ask for
    // it.
    if (FFormStyle == fsStayOnTop && !child)
        params.ExStyle |= WS_EX_TOPMOST;
    // Without this class style Windows sends two single clicks and no double-click message.
    params.WindowClass.style |= CS_DBLCLKS;
}

void TCustomForm::CreateWnd()
{
    // The window state is applied when the window is shown (CMShowingChanged).
    TWinControl::CreateWnd();
    // The extended style is tested as well as FFormStyle, because an fsMDIChild form placed in a
    // parent control is created as an ordinary child. Only a real document may use the MDI default
    // procedure, which expects an MDI client as its parent.
    if (FFormStyle == fsMDIChild && (GetWindowLong(FHandle, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0)
        SetDefWndProc(&DefMDIChildProc);
    // The client can be made only now, as a child of the window the base has just created. An
    // embedded fsMDIForm gets none, so FClientHandle also tells the other methods whether this
    // form is a working frame.
    if (FFormStyle == fsMDIForm && FParent == nullptr && FParentWindow == nullptr) {
        CLIENTCREATESTRUCT create;
        create.idFirstChild = kFormMDIFirstChildCommand;
        const TRect area = GetClientRect();
        // The client shows scroll bars while documents reach beyond it.
        FClientHandle = CreateWindowEx(WS_EX_CLIENTEDGE, kMdiClientClassName, "",
                                       WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL,
                                       area.Left, area.Top, area.Width(), area.Height(), FHandle, nullptr, nullptr,
                                       &create);
        // The client was created over the whole client area; aligning again lets AlignControls
        // shrink it to what toolbars and other aligned controls leave.
        Realign();
    }
}

void TCustomForm::DestroyWindowHandle()
{
    // Cleared before the window goes, so that messages arriving during destruction take the
    // ordinary path in DefaultHandler and not the frame's.
    FClientHandle = nullptr;  // a child window, destroyed with the form's
    TWinControl::DestroyWindowHandle();
}

void TCustomForm::AlignControls(TControl* control, TRect& rect)
{
    // The base takes the space of the aligned controls out of rect, which is passed by reference,
    // so it must run before the client is sized.
    TWinControl::AlignControls(control, rect);
    // The client takes what the aligned controls leave, beneath them.
    if (FClientHandle != nullptr)
        SetWindowPos(FClientHandle, HWND_BOTTOM, rect.Left, rect.Top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
}

void TCustomForm::DefaultHandler(void* message)
{
    auto& m = *static_cast<TMessage*>(message);
    // A frame's focus goes on to its active document, a document chosen from the window menu comes
    // forward, and the frame's caption keeps naming a maximised document.
    const bool isFrameMessage = m.Msg == WM_SETFOCUS || m.Msg == WM_SETTEXT || m.Msg == WM_COMMAND;
    if (isFrameMessage && FClientHandle != nullptr && FHandle != nullptr) {
        // DefFrameProc stands in for the ordinary default procedure here, so the base handler must
        // not run as well.
        m.Result = DefFrameProc(FHandle, FClientHandle, m.Msg, m.WParam, m.LParam);
        return;
    }
    TWinControl::DefaultHandler(message);
}

TCustomForm* TCustomForm::GetActiveMDIChild() const
{
    if (FClientHandle == nullptr)
        return nullptr;
    const auto active = reinterpret_cast<HWND>(SendMessage(FClientHandle, WM_MDIGETACTIVE, 0, 0));
    return dynamic_cast<TCustomForm*>(FindControl(active));
}

// Counts by asking for index 0, 1, 2 and so on until null comes back: with three documents, index
// 3 finds none and the answer is 3. Each question walks the windows from the start.
int TCustomForm::GetMDIChildCount() const
{
    int count = 0;
    while (GetMDIChildren(count) != nullptr)
        ++count;
    return count;
}

// Follows the client's child windows in their stacking order, so the index of a document changes
// when another comes to the front. Do not keep an index across an activation.
TCustomForm* TCustomForm::GetMDIChildren(int index) const
{
    if (FClientHandle == nullptr || index < 0)
        return nullptr;
    for (HWND child = GetWindow(FClientHandle, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        auto* form = dynamic_cast<TCustomForm*>(FindControl(child));
        // The index is lowered only for windows that pass the first two tests, so other children
        // of the client do not use up a number. With index 1 the first document lowers it to 0 and
        // the second is returned.
        if (form != nullptr && form->GetFormStyle() == fsMDIChild && index-- == 0)
            return form;
    }
    return nullptr;
}

void TCustomForm::CreateHandleDone()
{
    TWinControl::CreateHandleDone();
    // A new window (a first one or a recreated one) shows the main menu on its bar.
    if (auto* menu = dynamic_cast<TMainMenu*>(FMenu); menu != nullptr && FHandle != nullptr)
        menu->AttachTo(FHandle);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value)
{
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    // The frame styles are worked out in CreateParams, so an existing window has to be made anew
    // to show them. Without a window the stored value is enough.
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons value)
{
    if (value == FBorderIcons)
        return;
    FBorderIcons = value;
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle value)
{
    if (value == FFormStyle)
        return;
    FFormStyle = value;
    // Only the stacking order changes on a living window. The MDI styles are read by CreateParams
    // and CreateWnd, when a window is created.
    if (HandleAllocated() && FParent == nullptr && FParentWindow == nullptr)
        SetWindowPos(GetHandle(), value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState value)
{
    if (value == FWindowState)
        return;
    FWindowState = value;
    // A form that is not showing just stores the state, and CMShowingChanged applies it on the
    // next show. The command table is indexed by the enum, so its order must stay normal,
    // minimised, maximised.
    if (HandleAllocated() && Showing()) {
        static const int kCommands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
        ShowWindow(GetHandle(), kCommands[value]);
    }
}

void TCustomForm::SetIcon(TIcon* value)
{
    FIcon->Assign(value);
}

void TCustomForm::SetMenu(TComponent* value)
{
    if (value == FMenu)
        return;
    // The old menu is let go before the new one is stored: its notification is withdrawn and the
    // bar is cleared, so that a later attach finds the window free. Without a window
    // CreateHandleDone does the attaching.
    if (FMenu != nullptr) {
        FMenu->RemoveFreeNotification(this);
        // The old menu leaves the window's bar.
        if (auto* old = dynamic_cast<TMainMenu*>(FMenu); old != nullptr && HandleAllocated())
            old->AttachTo(nullptr);
    }
    FMenu = value;
    if (FMenu != nullptr) {
        // Asks the menu to report its destruction, also when another component owns it;
        // Notification then clears FMenu, which would otherwise dangle.
        FMenu->FreeNotification(this);
        if (auto* menu = dynamic_cast<TMainMenu*>(FMenu); menu != nullptr && HandleAllocated())
            menu->AttachTo(FHandle);
    }
}

void TCustomForm::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    if (operation == opRemove) {
        if (component == FMenu)
            FMenu = nullptr;
        if (component == FActiveControl)
            FActiveControl = nullptr;
        if (component == FWindowMenu)
            FWindowMenu = nullptr;
    }
}

// Places a top-level form once, on its first show; later shows keep where the user has moved it.
// An embedded form is left to its parent.
void TCustomForm::ApplyPosition()
{
    if (FPositioned || FParent != nullptr || FParentWindow != nullptr)
        return;
    // Set before anything moves, so that a show caused by the placing does not come back in here.
    FPositioned = true;
    const TRect workArea = Screen() != nullptr ? Screen()->WorkAreaRect() : MonitorWorkArea();
    // On a screen smaller than the form the form shrinks to the work area, so that none of it
    // lies out of the user's reach.
    const Integer width = std::min<Integer>(FWidth, workArea.Width());
    const Integer height = std::min<Integer>(FHeight, workArea.Height());
    // The designed place is the starting value and remains for the positions the switch does not
    // name.
    TPoint place{FLeft, FTop};
    switch (FPosition) {
    case poScreenCenter:
    case poMainFormCenter:
    case poOwnerFormCenter: {
        TRect centreOf = workArea;
        TApplication* app = ApplicationOrNull();
        // Without another main form to centre on, the form centres on the work area.
        if (FPosition != poScreenCenter && app != nullptr && app->GetMainForm() != nullptr &&
            app->GetMainForm() != this)
            centreOf = app->GetMainForm()->GetBoundsRect();
        // On a work area of 1920 by 1040 from 0, 0, a form of 320 by 240 goes to (1920 - 320) / 2
        // = 800 and (1040 - 240) / 2 = 400.
        place = {centreOf.Left + (centreOf.Width() - width) / 2, centreOf.Top + (centreOf.Height() - height) / 2};
        break;
    }
    case poDesktopCenter: {
        const TRect desktop = Screen() != nullptr ? Screen()->DesktopRect() : workArea;
        place = {desktop.Left + (desktop.Width() - width) / 2, desktop.Top + (desktop.Height() - height) / 2};
        break;
    }
    case poDefault:
    case poDefaultPosOnly: {
        // Each form steps down and to the right of the one before; one that would reach past the
        // work area there starts the cascade again at the corner.
        int step = 22 * (gDefaultPositionIndex % 8);
        // The steps run 0, 22, 44 up to 154 for eight forms, and the ninth begins at 0 again. The
        // index is shared by the forms of the program, and it goes back to 0 early when the form
        // would not fit at its step.
        if (workArea.Left + step + width > workArea.Right || workArea.Top + step + height > workArea.Bottom) {
            step = 0;
            gDefaultPositionIndex = 0;
        }
        ++gDefaultPositionIndex;
        place = {workArea.Left + step, workArea.Top + step};
        break;
    }
    default:
        break;
    }
    // Wherever it was asked to open (a click point near the screen's edge, a centre beyond it),
    // a form that reaches onto the work area opens wholly on it. One placed wholly outside is
    // parked there on purpose, out of sight.
    TRect overlap;
    if (IntersectRect(overlap, Bounds(place.X, place.Y, width, height), workArea)) {
        // A form 320 wide asked to open at 1800 on a work area from 0 to 1920 moves to 1600. The
        // upper bound cannot fall below the lower one, as clamp requires, because width and height
        // were cut to the work area above.
        place.X = std::clamp<Integer>(place.X, workArea.Left, workArea.Right - width);
        place.Y = std::clamp<Integer>(place.Y, workArea.Top, workArea.Bottom - height);
    }
    // Moving only on a real change spares the form a needless resize and its events.
    if (place.X != FLeft || place.Y != FTop || width != FWidth || height != FHeight)
        SetBounds(place.X, place.Y, width, height);
}

// Follows FShowing in both directions: the event first, then the window, then fsVisible. If the
// handler throws, fsShowing is cleared and the window stays as it was.
void TCustomForm::CMShowingChanged(TMessage&)
{
    HWND wnd = GetHandle();
    const bool child = FParent != nullptr || FParentWindow != nullptr;
    if (FShowing) {
        FFormState.Include(fsShowing);
        try {
            DoShow();
        } catch (...) {
            FFormState.Exclude(fsShowing);
            throw;
        }
        FFormState.Exclude(fsShowing);
        // Placed after OnShow, so a handler that resizes the form is taken into account, and
        // before ShowWindow, so the form does not appear in one place and jump to another.
        ApplyPosition();
        if (child) {
            // An embedded form is shown without activation and keeps its place among its siblings;
            // the window state applies to top-level forms.
            SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        } else {
            static const int kCommands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
            ShowWindow(wnd, kCommands[FWindowState]);
        }
        FFormState.Include(fsVisible);
    } else {
        FFormState.Include(fsShowing);
        try {
            DoHide();
        } catch (...) {
            FFormState.Exclude(fsShowing);
            throw;
        }
        FFormState.Exclude(fsShowing);
        if (child)
            SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        else
            ShowWindow(wnd, SW_HIDE);
        FFormState.Exclude(fsVisible);
    }
}

void TCustomForm::PaintWindow(HDC dc)
{
    // The canvas holds the DC only inside the lock, and both ways out give it back before
    // unlocking, since the DC is not valid after the paint.
    FCanvas->Lock();
    FCanvas->SetHandle(dc);
    try {
        Paint();
    } catch (...) {
        FCanvas->SetHandle(nullptr);
        FCanvas->Unlock();
        throw;
    }
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
}

void TCustomForm::Paint()
{
    if (OnPaint)
        OnPaint(this);
}

// --- Focus and activation -------------------------------------------------------------------

void TCustomForm::SetWindowFocus()
{
    if (!HandleAllocated())
        return;
    // The remembered control comes first. Failing that, the form takes the focus itself, unless it
    // or one of its child windows already has it, so a focus inside the form is not pulled away.
    if (FActiveControl != nullptr && FActiveControl->CanFocus())
        ::SetFocus(FActiveControl->GetHandle());
    else if (GetFocus() != GetHandle() && !IsChild(GetHandle(), GetFocus()))
        ::SetFocus(GetHandle());
}

void TCustomForm::WMActivate(TMessage& message)
{
    DefaultHandler(&message);
    const bool activating = LOWORD(message.WParam) != WA_INACTIVE;
    if (activating) {
        // FActive is set before the focus moves, because the focus change and the OnActivate
        // handler may call back into methods that test it. OnActivate comes last and so finds the
        // focus already settled.
        FActive = true;
        FFormState.Include(fsActivated);
        if (Screen() != nullptr)
            Screen()->SetActiveForm(this);
        SetWindowFocus();
        Activate();
    } else {
        FActive = false;
        Deactivate();
    }
}

void TCustomForm::WMSetFocus(TWMSetFocus& message)
{
    DefaultHandler(&message);
    // Passes the focus on when the window itself receives it. The test against this keeps the form
    // from handing the focus to itself over and over.
    if (FActiveControl != nullptr && FActiveControl != this && FActiveControl->CanFocus())
        ::SetFocus(FActiveControl->GetHandle());
}

void TCustomForm::WMSetCursor(TWMSetCursor& message)
{
    // A cursor the screen sets (the hour-glass) wins over every control's own.
    if (Screen() != nullptr && Screen()->GetCursor() != crDefault && message.HitTest == HTCLIENT) {
        ::SetCursor(Screen()->GetCursors(Screen()->GetCursor()));
        // A result of 1 tells Windows the cursor is set and ends the search. The test for HTCLIENT
        // leaves the frame its own sizing arrows.
        message.Result = 1;
        return;
    }
    TWinControl::WMSetCursor(message);
}

// Takes note of a focus change after the base has accepted it: the form's choice, then the
// screen's active form and control, then the broadcast. Listeners therefore find the new state in
// place; a refusal by the base changes none of it.
bool TCustomForm::SetFocusedControl(TWinControl* control)
{
    if (!TWinControl::SetFocusedControl(control))
        return false;
    // The form itself takes the focus on its way to the active control; that choice stays.
    if (control != this)
        FActiveControl = control;
    if (Screen() != nullptr) {
        Screen()->SetActiveForm(this);
        Screen()->SetActiveControl(control);
    }
    // Every control of the form hears where the focus went (buttons move the default frame).
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
    return true;
}

void TCustomForm::FocusControl(TWinControl* control)
{
    if (!control->CanFocus())
        throw EInvalidOperation(SCannotFocus);
    // The flag alone is not enough: the window can already be the active one before WM_ACTIVATE
    // has set FActive, so Windows is asked too.
    if (FActive || (HandleAllocated() && GetActiveWindow() == GetHandle())) {
        ::SetFocus(control->GetHandle());
        return;
    }
    // Not the active window: the control takes the focus when the form is activated.
    FActiveControl = control == this ? nullptr : control;
}

// Called when a control can no longer hold the focus. It also counts when the active control lies
// somewhere inside the one that is leaving.
void TCustomForm::DefocusControl(TWinControl* control, bool removing)
{
    TWinControl::DefocusControl(control, removing);
    if (FActiveControl != nullptr && (control == FActiveControl || control->ContainsControl(FActiveControl))) {
        // On removal the choice moves up to the parent: when a panel inside a group box goes, the
        // group box becomes active. If the parent is the form, or the control is not being
        // removed, the choice becomes null.
        TWinControl* parent = removing ? control->GetParent() : nullptr;
        FActiveControl = parent == this ? nullptr : parent;
    }
    // The screen must not go on naming a control that is leaving, possibly to be freed.
    if (TScreen* screen = Screen(); screen != nullptr && screen->ActiveControl() != nullptr &&
                                    control->ContainsControl(screen->ActiveControl()))
        screen->SetActiveControl(nullptr);
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control == FActiveControl)
        return;
    // While a description is read, the named control may not yet have its parent or window, so the
    // checks below would refuse it wrongly.
    if (FComponentState.Contains(csLoading)) {
        FActiveControl = control;
        return;
    }
    // Null is accepted and clears the choice. Otherwise the control must lie inside this form and
    // have it as its topmost form. Whether it can take the focus is asked only while the form is
    // showing, so a hidden form can be prepared in advance.
    if (control != nullptr && (control == this || !ContainsControl(control) || GetParentForm(control) != this ||
                               (Showing() && !control->CanFocus())))
        throw EInvalidOperation(SCannotFocus);
    FActiveControl = control;
    if (FActive && control != nullptr)
        ::SetFocus(control->GetHandle());
}

void TCustomForm::SetFocus()
{
    if (!HandleAllocated() || !Showing())
        throw EInvalidOperation(SCannotFocus);
    // Activating the window leads to WM_ACTIVATE, which sets the focus itself. An already active
    // window gets no such message, so the focus is set directly.
    if (GetActiveWindow() != GetHandle())
        SetActiveWindow(GetHandle());
    else
        SetWindowFocus();
}

// --- Showing and closing ----------------------------------------------------------------------

void TCustomForm::Show()
{
    SetVisible(true);
    // Raising and activating are for top-level windows; an embedded form is only made visible.
    if (HandleAllocated() && FParent == nullptr && FParentWindow == nullptr) {
        BringWindowToTop(GetHandle());
        SetActiveWindow(GetHandle());
    }
}

void TCustomForm::Hide()
{
    SetVisible(false);
}

// The form may close unless the handler says no, so a form without one closes freely.
bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close()
{
    // A modal form only leaves its answer here. The loop in ShowModal then calls CloseModal, which
    // does the asking; asking here too would raise OnCloseQuery twice.
    if (FFormState.Contains(fsModal)) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone)
        return;
    TApplication* app = ApplicationOrNull();
    // Closing the main form ends the program whatever the action is, caNone excepted, which was
    // dealt with above. Hiding or minimising does not come into it.
    if (app != nullptr && app->GetMainForm() == this) {
        app->Terminate();
        return;
    }
    switch (action) {
    case caHide:
        Hide();
        break;
    case caMinimize:
        SetWindowState(wsMinimized);
        break;
    case caFree:
        Release();
        break;
    default:
        break;
    }
}

// Decides whether the answer in FModalResult may end the modal loop. A refusal by OnCloseQuery, or
// caNone from OnClose, sets it back to mrNone and the loop goes on. With caFree the form is
// released by a posted message, so ShowModal can still read its result and hide it.
void TCustomForm::CloseModal()
{
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    if (action == caNone)
        FModalResult = mrNone;
    else if (action == caFree)
        Release();
}

// The message is posted, not sent, so the form is deleted from a later turn of the message loop
// and not beneath one of its own handlers that is still running.
void TCustomForm::Release()
{
    PostMessage(GetHandle(), CM_RELEASE, 0, 0);
}

namespace {

// Children are read by index at each step: an action's update may show, hide or free controls.
void InitiateClientActions(TWinControl* container)
{
    for (Integer i = 0; i < container->ControlCount(); ++i) {
        TControl* control = container->Controls(i);
        if (control->GetControlStyle().Contains(csActionClient) && control->GetVisible())
            control->InitiateAction();
        // The update may have freed the control, so the pointer is only compared with what now
        // stands at this index. If the list has shifted, the entry is passed over for this round
        // without being touched.
        if (i >= container->ControlCount() || container->Controls(i) != control)
            continue;
        if (auto* nested = ClassCast<TWinControl>(control); nested != nullptr && nested->Showing())
            InitiateClientActions(nested);
    }
}

}  // namespace

namespace {

// Goes depth first and stops at the first control that takes the action. An invisible container is
// skipped together with its contents.
bool OfferToClients(TWinControl* container, TBasicAction* action)
{
    for (Integer i = 0; i < container->ControlCount(); ++i) {
        TControl* control = container->Controls(i);
        if (!control->GetVisible())
            continue;
        if (control->ExecuteAction(action))
            return true;
        if (auto* nested = ClassCast<TWinControl>(control); nested != nullptr && OfferToClients(nested, action))
            return true;
    }
    return false;
}

}  // namespace

bool TCustomForm::DispatchActionExecute(TBasicAction* action)
{
    if (ComponentState().Contains(csDesigning))
        return false;
    // The focused control has the first say, so that an editing action reaches the field the user
    // is in. Next comes the form itself, and last the other visible controls in order.
    if (FActiveControl != nullptr && FActiveControl->ExecuteAction(action))
        return true;
    return ExecuteAction(action) || OfferToClients(this, action);
}

void TCustomForm::UpdateActions()
{
    if (ComponentState().Contains(csDesigning) || !Showing())
        return;
    // The form updates its own action before those of its controls. A hidden form does none of
    // this work, and neither does one being designed.
    InitiateAction();
    InitiateClientActions(this);
}

// Nothing may touch the form after this line, neither here nor in code added behind it.
void TCustomForm::CMRelease(TMessage&)
{
    delete this;
}

// The default handler would destroy the window, so it is not called; the close action decides what
// becomes of the form.
void TCustomForm::WMClose(TMessage&)
{
    Close();
}

void TCustomForm::WMSysCommand(TMessage& message)
{
    // The close box of a modal form answers mrCancel through Close; everything else is the
    // window manager's.
    DefaultHandler(&message);
}

void TCustomForm::WMSize(TWMSize& message)
{
    // The title bar's buttons, the window menu and the desktop minimise, maximise and restore the
    // window without asking WindowState, which follows them. A hidden form keeps the state it is
    // to be shown in.
    if (HandleAllocated() && IsWindowVisible(GetHandle())) {
        // The field is written directly and not through SetWindowState, which would call
        // ShowWindow for a change the window has already made.
        switch (message.SizeType) {
        case SIZE_MINIMIZED: FWindowState = wsMinimized; break;
        case SIZE_MAXIMIZED: FWindowState = wsMaximized; break;
        case SIZE_RESTORED: FWindowState = wsNormal; break;
        default: break;
        }
    }
    TWinControl::WMSize(message);
}

void TCustomForm::WMCommand(TWMCommand& message)
{
    // A command chosen on the form's menu bar comes from no control: the menu runs its item.
    auto* menu = dynamic_cast<TMenu*>(FMenu);
    // A command the menu does not know goes on to the base, as do notifications that carry a
    // control's window.
    if (message.Ctl == nullptr && menu != nullptr && menu->DispatchCommand(message.ItemID))
        return;
    TWinControl::WMCommand(message);
}

void TCustomForm::CMDialogKey(TCMDialogKey& message)
{
    // The high bit of GetKeyState means the key is down, so Escape with Alt is not taken as
    // cancel. Setting FModalResult is enough, since the modal loop tests it after this message.
    if (message.CharCode == VK_ESCAPE && FFormState.Contains(fsModal) && (GetKeyState(VK_MENU) & 0x8000) == 0) {
        FModalResult = mrCancel;
        message.Result = 1;
        return;
    }
    TWinControl::CMDialogKey(message);
}

namespace
{
// The window active before a modal form comes back after it; one hidden meanwhile (a popup that
// closed as the dialog opened) gives way to the nearest visible window that owns it. A popup that
// no window owns (a drop-down on the desktop, such as a minimised ribbon's groups) leaves the
// activation to the application's main form: else no window would be active and the keys would
// reach none.
void ReactivateAfterModal(HWND wnd)
{
    // Noted before the climb through the owners, which can end in null. That case falls back to
    // the main form, while a window that was null or already destroyed at the start changes
    // nothing.
    const bool wasActive = wnd != nullptr && IsWindow(wnd);
    while (wnd != nullptr && IsWindow(wnd) && !IsWindowVisible(wnd))
        wnd = GetWindow(wnd, GW_OWNER);
    if (wnd == nullptr && wasActive)
        if (TCustomForm* mainForm = Application()->GetMainForm();
            mainForm != nullptr && mainForm->HandleAllocated() && IsWindowVisible(mainForm->GetHandle()))
            wnd = mainForm->GetHandle();
    if (wnd != nullptr && IsWindow(wnd))
        SetActiveWindow(wnd);
}
} // namespace

// Runs a message loop of its own until CloseModal lets an answer stand, with the other task
// windows disabled meanwhile. On return, as after an exception, those windows are enabled, the
// earlier one is active again and fsModal is cleared.
TModalResult TCustomForm::ShowModal()
{
    // Refused before anything has been changed, so nothing has to be undone. A visible form, a
    // disabled one, one already modal and an MDI document cannot be run this way.
    if (FVisible || !GetEnabled() || FFormState.Contains(fsModal) || FFormStyle == fsMDIChild)
        throw EInvalidOperation(SCannotShowModal);
    TApplication* app = Application();
    // A control in the middle of a drag would go on receiving the mouse behind the dialog, so it
    // is told to cancel and the capture is released.
    if (HWND capture = GetCapture()) {
        SendMessage(capture, WM_CANCELMODE, 0, 0);
        ReleaseCapture();
    }
    FFormState.Include(fsModal);
    // Must be read before Show, which makes this form the active window.
    HWND activeWindow = GetActiveWindow();
    TTaskWindowList disabled = app->DisableTaskWindows(nullptr);
    TModalResult result = mrNone;
    try {
        Show();
        try {
            // Cleared after Show, so a result left from an earlier run, or set while the form was
            // being shown, does not end the loop at once.
            FModalResult = mrNone;
            for (;;) {
                app->HandleMessage();
                if (app->Terminated()) {
                    // The quit belongs to the outer loop: pass it on.
                    app->RepostQuitIfTaken();
                    FModalResult = mrCancel;
                    break;
                }
                // The answer is tested again after CloseModal, which may have set it back to
                // mrNone; then the dialog stays open and the next message is handled.
                if (FModalResult != mrNone) {
                    CloseModal();
                    if (FModalResult != mrNone)
                        break;
                }
            }
            result = FModalResult;
        } catch (...) {
            if (HandleAllocated())
                Hide();
            throw;
        }
        if (HandleAllocated())
            Hide();
    } catch (...) {
        // The same steps as on the normal way out, in the same order: the windows are enabled
        // before one is made active, since a disabled window takes no input.
        app->EnableTaskWindows(disabled);
        ReactivateAfterModal(activeWindow);
        FFormState.Exclude(fsModal);
        throw;
    }
    app->EnableTaskWindows(disabled);
    ReactivateAfterModal(activeWindow);
    FFormState.Exclude(fsModal);
    return result;
}

template <>
void ClassDescription<TCustomForm>::Describe(TClassTables& t)
{
    // The handlers shown above run only through these entries. Those that still want the standard
    // behaviour call the TWinControl method or DefaultHandler themselves.
    t.Message(CM_SHOWINGCHANGED, &TCustomForm::CMShowingChanged);
    t.Message(CM_DIALOGKEY, &TCustomForm::CMDialogKey);
    t.Message(CM_RELEASE, &TCustomForm::CMRelease);
    t.Message(WM_ACTIVATE, &TCustomForm::WMActivate);
    t.Message(WM_CLOSE, &TCustomForm::WMClose);
    t.Message(WM_SETFOCUS, &TCustomForm::WMSetFocus);
    t.Message(WM_SETCURSOR, &TCustomForm::WMSetCursor);
    t.Message(WM_QUERYNEWPALETTE, &TCustomForm::WMQueryNewPalette);
    t.Message(WM_SYSCOMMAND, &TCustomForm::WMSysCommand);
    t.Message(WM_COMMAND, &TCustomForm::WMCommand);
    t.Message(WM_SIZE, &TCustomForm::WMSize);
}
IMPLEMENT_CLASS(TCustomForm)

template <>
void ClassDescription<TForm>::Describe(TClassTables& t)
{
    // Where the constructor sets a property, the default here repeats it: hidden, clBtnFace, no
    // parent font. Change both together, because a property left out of a description keeps its
    // constructed value.
    t.Property("ActiveControl", &TCustomForm::GetActiveControl, &TCustomForm::SetActiveControl);
    t.Property("BorderIcons", &TCustomForm::GetBorderIcons, &TCustomForm::SetBorderIcons, BorderIconInfo)
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    t.Property("BorderStyle", &TCustomForm::GetBorderStyle, &TCustomForm::SetBorderStyle, BorderStyleInfo)
        .Default(bsSizeable);
    t.Property("Caption", &TControl::GetTextProperty, &TControl::SetText);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clBtnFace)
                                .NamedValues(ColorIdentMap));
    t.Property("Constraints", &TControl::GetConstraints, &TControl::SetConstraints);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("FormStyle", &TCustomForm::GetFormStyle, &TCustomForm::SetFormStyle, FormStyleInfo).Default(fsNormal);
    t.Property("KeyPreview", &TCustomForm::GetKeyPreview, &TCustomForm::SetKeyPreview).Default(false);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(false);
    t.Property("PixelsPerInch", &TCustomForm::GetPixelsPerInch, &TCustomForm::SetPixelsPerInch);
    t.Property("Position", &TCustomForm::GetPosition, &TCustomForm::SetPosition, PositionInfo).Default(poDesigned);
    t.Property("Scaled", &TCustomForm::GetScaled, &TCustomForm::SetScaled).Default(true);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("TileMode", &TCustomForm::GetTileMode, &TCustomForm::SetTileMode, TileModeInfo).Default(tbHorizontal);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(false);
    t.Property("WindowMenu", &TCustomForm::GetWindowMenu, &TCustomForm::SetWindowMenu);
    t.Property("WindowState", &TCustomForm::GetWindowState, &TCustomForm::SetWindowState, WindowStateInfo)
        .Default(wsNormal);
    t.Field("OnActivate", &TCustomForm::OnActivate);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnClose", &TCustomForm::OnClose);
    t.Field("OnCloseQuery", &TCustomForm::OnCloseQuery);
    t.Field("OnCreate", &TCustomForm::OnCreate);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnDeactivate", &TCustomForm::OnDeactivate);
    t.Field("OnDestroy", &TCustomForm::OnDestroy);
    t.Field("OnHide", &TCustomForm::OnHide);
    t.Field("OnKeyDown", &TWinControl::OnKeyDown);
    t.Field("OnKeyPress", &TWinControl::OnKeyPress);
    t.Field("OnKeyUp", &TWinControl::OnKeyUp);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
    t.Field("OnPaint", &TCustomForm::OnPaint);
    t.Field("OnResize", &TControl::OnResize);
    t.Field("OnShow", &TCustomForm::OnShow);
}
IMPLEMENT_CLASS(TForm)
