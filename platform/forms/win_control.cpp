/*
 * Ties window system windows to control objects and keeps the two in step while windows are made,
 * shown, moved and destroyed. A message enters through the control's own thunk, passes MainWndProc
 * and WndProc to the handlers listed in Describe, and ends in DefaultHandler when nothing else
 * takes it. FHandle is null while there is no window; the fields then hold position, size and
 * text, and CreateParams puts them into the next window. Children sit in two lists, windowless and
 * windowed, whose order is also the stacking order, with the last on top.
 */
#include "platform/forms/win_control.h"

#include "platform/classes/class_cast.h"
#include "platform/forms/controls_internal.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/control_canvas.h"
#include "platform/forms/control_strings.h"
#include "platform/forms/drag_drop.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/user/cursors.h"
#include "platform/user/virtual_keys.h"

#include <algorithm>
#include <unordered_map>

namespace
{
// The control of each window that has an object procedure. A stale handle finds nothing. Made
// with the first window and dropped by FinalizeControls.
std::unordered_map<HWND, TWinControl*>* gControlsByHandle = nullptr;

// Insertions and removals come through here. FindControl reads the pointer itself, so a mere
// lookup does not make the map.
std::unordered_map<HWND, TWinControl*>& ControlsByHandle()
{
    if (gControlsByHandle == nullptr)
        gControlsByHandle = new std::unordered_map<HWND, TWinControl*>();
    return *gControlsByHandle;
}

// The control whose window CreateWindowEx is making: InitWndProc binds the first message's
// window to it.
TWinControl* gCreationControl = nullptr;
TWindowProcExceptionHandler* gExceptionHandler = nullptr;  // owned; nullptr: let it through
// How many MainWndProc calls are nested, over all controls. Device contexts are freed only when it
// is back at 0, because an outer message may still be using one.
int gMainWndProcDepth = 0;

}  // namespace


// The first procedure of a window whose class CreateWnd registered. It stores the handle in the
// control, enters the pair in the map and puts the control's thunk in its own place, so later
// messages no longer come here. The message that brought it here is passed on to the thunk, so the
// control sees it too.
LRESULT InitWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TWinControl* control = gCreationControl;
    // A window of such a class made outside CreateWnd has no control waiting for it and gets the
    // default handling.
    if (control == nullptr)
        return DefWindowProc(window, msg, wParam, lParam);
    // Cleared before the message is passed on: another window made while the control handles it
    // must not be bound to this same control.
    gCreationControl = nullptr;
    control->FHandle = window;
    ControlsByHandle()[window] = control;
    SetWindowLongPtr(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(control->FObjectInstance));
    return CallWindowProc(control->FObjectInstance, window, msg, wParam, lParam);
}

TWinControl* FindControl(HWND window)
{
    if (window == nullptr)
        return nullptr;
    if (gControlsByHandle == nullptr)
        return nullptr;
    auto it = gControlsByHandle->find(window);
    return it != gControlsByHandle->end() ? it->second : nullptr;
}

void SetWindowProcExceptionHandler(TWindowProcExceptionHandler handler)
{
    delete gExceptionHandler;
    gExceptionHandler = handler ? new TWindowProcExceptionHandler(std::move(handler)) : nullptr;
}

// Afterwards FindControl returns nullptr for every handle until a new window makes the map again.
void ForgetControlWindows()
{
    delete gControlsByHandle;
    gControlsByHandle = nullptr;
}

// Climbs the parent links to the top. A control without a parent is its own root, and the result
// is nullptr when the topmost control is not a windowed one.
TWinControl* GetRootControl(TControl* control)
{
    if (control == nullptr)
        return nullptr;
    while (control->GetParent() != nullptr)
        control = control->GetParent();
    return ClassCast<TWinControl>(control);
}

// Offers a key message to a control under its CN_ number and returns true when the control answers
// with something other than 0. While a window holds the mouse capture that window is asked instead
// of the one the message is meant for, and if it is not a control the answer is false.
bool IsKeyMsg(MSG& msg)
{
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST)
        return false;
    HWND wnd = GetCapture();
    if (wnd == nullptr) {
        wnd = msg.hwnd;
        // Windows that are not controls do not know the reflected numbers: go up to one that does.
        while (wnd != nullptr && FindControl(wnd) == nullptr)
            wnd = GetParent(wnd);
        if (wnd == nullptr)
            return false;
    } else if (FindControl(wnd) == nullptr) {
        return false;
    }
    return SendMessage(wnd, CN_BASE + msg.message, msg.wParam, msg.lParam) != 0;
}

// --- Life -------------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner) : TControl(owner)
{
    // The thunk is a plain window procedure that carries this object with it, so a message reaches
    // its control without a lookup by handle. Result starts at 0, which is what the window system
    // gets when no handler sets it.
    FObjectInstance = AllocateProcedureThunk([this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
        TMessage message{msg, wParam, lParam, 0};
        MainWndProc(message);
        return message.Result;
    });
    if (FObjectInstance == nullptr)
        throw EOutOfResources(SOutOfWindowProcedures);
    FBrush = std::make_unique<TBrush>();
    // The brush follows FColor from here on through CMColorChanged. DefaultHandler gives it to the
    // window system as the control's background.
    FBrush->SetColor(FColor);
}

// Makes a control of a class known only at run time and places it in a window given by handle. The
// class is checked after the object is made, so one that is not a windowed control is deleted
// before the throw.
TWinControl* TWinControl::CreateParented(TClass cls, HWND parentWindow)
{
    TObject* object = CreateObject(cls, nullptr);
    auto* control = dynamic_cast<TWinControl*>(object);
    if (control == nullptr) {
        delete object;
        throw EInvalidOperation(Format(SWindowCreateFailed, {ClassNameOf(cls)}));
    }
    control->SetParentWindow(parentWindow);
    return control;
}

TWinControl::~TWinControl()
{
    ForgetDockClients();
    // Leave the parent while this is still a windowed control: its lists tell the two kinds apart.
    if (FParent != nullptr)
        FParent->RemoveControl(this);
    // For a control that had a parent, RemoveControl has already destroyed the window. This serves
    // those without one, such as a control placed in a window by SetParentWindow.
    if (FHandle != nullptr)
        DestroyHandle();
    // A parent frees its children, windowed or not, whoever owns them.
    while (ControlCount() > 0) {
        // Taken from the end until none is left. The child is detached before it is deleted, so
        // its destructor finds no parent and does not call RemoveControl on this half-destroyed
        // object.
        TControl* child = Controls(ControlCount() - 1);
        Remove(child);
        delete child;
    }
    if (TWinControl* root = GetRootControl(this); root != nullptr && root != this)
        root->DefocusControl(this, true);
    ControlDestroyed(this);
    // Freed after the window is gone, since the messages sent during its destruction still come in
    // through the thunk.
    FreeProcedureThunk(FObjectInstance);
}

// Asking for the handle makes the window, and those of the ancestors, when they do not exist yet.
// Code that must not cause that tests FHandle instead.
HWND TWinControl::GetHandle()
{
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded()
{
    if (FHandle != nullptr)
        return;
    // A child window needs its parent's handle when it is made, so the chain is built from the top
    // down. CreateHandle tests FHandle again, in case this window came into being along with the
    // parent's.
    if (FParent != nullptr)
        FParent->HandleNeeded();
    CreateHandle();
}

// For a control that sits in a window given by handle and not in a parent control; with a parent
// control the call does nothing.
void TWinControl::SetParentWindow(HWND value)
{
    if (FParent != nullptr || FParentWindow == value)
        return;
    // A live window can move straight from one parent window to another. When either side is null
    // it is destroyed instead, and UpdateControlState makes a new one if there is a place for it
    // and the control is to be shown.
    if (FHandle != nullptr && FParentWindow != nullptr && value != nullptr) {
        FParentWindow = value;
        ::SetParent(FHandle, value);
    } else {
        DestroyHandle();
        FParentWindow = value;
    }
    UpdateControlState();
}

// Fills in the window's description from the control's fields. It starts by resetting params, so
// whatever was put there before the call is lost and additions have to come after it.
void TWinControl::CreateParams(TCreateParams& params)
{
    params = TCreateParams{};
    params.Caption = FText;
    params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FControlStyle.Contains(csAcceptsControls)) {
        params.Style |= WS_CLIPCHILDREN;
        params.ExStyle |= WS_EX_CONTROLPARENT;
    }
    // In the designer a disabled control still gets an enabled window. CMEnabledChanged keeps to
    // the same rule for a window that already exists.
    if (!FComponentState.Contains(csDesigning) && !GetEnabled())
        params.Style |= WS_DISABLED;
    if (FTabStop)
        params.Style |= WS_TABSTOP;
    params.X = FLeft;
    params.Y = FTop;
    params.Width = FWidth;
    params.Height = FHeight;
    // GetHandle makes the parent's window if it is missing, so collecting the parameters of a
    // child can create windows further up.
    params.WndParent = FParent != nullptr ? FParent->GetHandle() : FParentWindow;
    params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    // Not the procedure the class is registered with: CreateWnd keeps this one in FDefWndProc for
    // unhandled messages and registers InitWndProc in its place.
    params.WindowClass.lpfnWndProc = &DefWindowProc;
    params.WindowClass.hCursor = LoadCursor(nullptr, reinterpret_cast<const char*>(std::uintptr_t(IDC_ARROW)));
    params.WinClassName = ClassName();
}

// Bases the control on a standard window class while keeping its own class name. The standard
// procedure lands in params and so becomes FDefWndProc in CreateWnd, which gives the control the
// standard behaviour for what it does not handle. A class name the system does not know leaves
// params unchanged.
void TWinControl::CreateSubClass(TCreateParams& params, const char* controlClassName)
{
    WNDCLASS standard{};
    if (GetClassInfo(nullptr, controlClassName, &standard)) {
        const AnsiString className = params.WinClassName;
        // The control's own redraw and double-click wishes win over the standard class's.
        const UINT keepStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
        const UINT ownStyle = params.WindowClass.style & keepStyle;
        params.WindowClass = standard;
        // The three kept bits come from the control and the rest from the standard class. If the
        // standard class has CS_HREDRAW and the control does not, the result is without it.
        params.WindowClass.style = (standard.style & ~keepStyle) | ownStyle;
        params.WinClassName = className;
    }
}

// Collects the parameters, settles the parent, registers the class if needed, makes the window and
// then gives it font and bounds. When it returns normally FHandle is set; every failure to get a
// window ends in an exception.
void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    // A child window cannot be made without a parent window. While the owner is still being read
    // its window stands in for the parent; at other times the missing parent is an error.
    if (params.WndParent == nullptr && (params.Style & WS_CHILD) != 0) {
        auto* owner = ClassCast<TWinControl>(Owner());
        if (owner != nullptr && owner->FComponentState.Contains(csReading))
            params.WndParent = owner->GetHandle();
        else
            throw EInvalidOperation(Format(SParentRequired, {Name()}));
    }
    // Taken before wc gets InitWndProc. DefaultHandler calls it for messages that no handler
    // takes.
    FDefWndProc = params.WindowClass.lpfnWndProc;
    // One window class per control class, whose procedure binds each new window to its control.
    WNDCLASS registered{};
    const bool isRegistered = GetClassInfo(params.WindowClass.hInstance, params.WinClassName.c_str(), &registered);
    // A class of this name with another procedure would never bind its windows to controls, so it
    // is unregistered and registered again with InitWndProc.
    if (!isRegistered || registered.lpfnWndProc != &InitWndProc) {
        if (isRegistered)
            UnregisterClass(params.WinClassName.c_str(), params.WindowClass.hInstance);
        WNDCLASS wc = params.WindowClass;
        wc.lpfnWndProc = &InitWndProc;
        wc.lpszClassName = params.WinClassName.c_str();
        if (::RegisterClass(&wc) == 0)
            throw EOutOfResources(Format(SWindowClassFailed, {params.WinClassName}));
    }
    // The system sends the first messages before CreateWindowEx returns the handle, so the control
    // has to be known beforehand.
    gCreationControl = this;
    try {
        CreateWindowHandle(params);
    } catch (...) {
        gCreationControl = nullptr;
        throw;
    }
    // InitWndProc normally has cleared this already. It is still set when no message came through
    // that procedure, and must not be left for the next window to pick up.
    gCreationControl = nullptr;
    if (FHandle == nullptr)
        throw EOutOfResources(Format(SWindowCreateFailed, {params.WinClassName}));
    // Only for child windows, since for others this value belongs to a menu. An id that is already
    // there stays.
    if ((GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD) != 0 && GetWindowLongPtr(FHandle, GWL_ID) == 0)
        SetWindowLongPtr(FHandle, GWL_ID, reinterpret_cast<LONG_PTR>(FHandle));
    // Procedures other code put in front of ours before a RecreateWnd go back in front.
    if (FSavedHook != nullptr) {
        SetWindowLongPtr(FHandle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FSavedHook));
        FSavedHook = nullptr;
    }
    // A standard window class draws with the font it is given; without this it would keep its
    // own until the control's font next changed.
    Perform(WM_SETFONT, reinterpret_cast<WPARAM>(GetFont()->GetHandle()), 0);
    // Reads the bounds back, because the window system or the control's class may have given the
    // window another size than the one asked for.
    UpdateBounds();
    if (FAutoSize)
        AdjustSize();
}

void TWinControl::CreateWindowHandle(const TCreateParams& params)
{
    HWND wnd = CreateWindowEx(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(), params.Style,
                              params.X, params.Y, params.Width, params.Height, params.WndParent, nullptr,
                              params.WindowClass.hInstance, params.Param);
    // InitWndProc sets FHandle while CreateWindowEx is still running, so a null FHandle with a
    // valid wnd means that it did not run. A null wnd is left for CreateWnd to report.
    if (wnd != nullptr && FHandle == nullptr) {
        // The window was made by a class that never called InitWndProc (a foreign class name).
        FHandle = wnd;
        ControlsByHandle()[wnd] = this;
    }
}

void TWinControl::CreateHandle()
{
    if (FHandle != nullptr)
        return;
    // The window is made first, then put at its place among the siblings, since CreateWindowEx
    // knows nothing of the order in the parent's list.
    CreateWnd();
    if (FParent != nullptr)
        SetWindowPos(FHandle, FParent->PrecedingWindow(this), 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (Integer i = 0; i < ControlCount(); ++i)
        Controls(i)->UpdateAnchorRules();
    CreateHandleDone();
}

// Finds the window that control's window has to lie directly behind: the nearest later entry in
// the list that has one. With A, B and C in the list and windows for A and C, B goes behind C,
// while C itself gets HWND_TOP.
HWND TWinControl::PrecedingWindow(TWinControl* control)
{
    auto it = std::find(FWinControls.begin(), FWinControls.end(), control);
    if (it != FWinControls.end())
        for (++it; it != FWinControls.end(); ++it)
            if ((*it)->FHandle != nullptr)
                return (*it)->FHandle;
    return HWND_TOP;
}

// Destroys the window and leaves FHandle null. In the normal course WMNCDestroy clears the handle
// while DestroyWindow runs. csDestroyingHandle keeps WMWindowPosChanged from reading bounds off a
// window that is going away.
void TWinControl::DestroyWindowHandle()
{
    FControlState.Include(csDestroyingHandle);
    HWND wnd = FHandle;
    DestroyWindow(wnd);
    FControlState.Exclude(csDestroyingHandle);
    if (FHandle == wnd) {
        // WM_NCDESTROY did not reach us (a subclasser swallowed it): forget the window anyway.
        ControlsByHandle().erase(wnd);
        FHandle = nullptr;
    }
    FShowing = false;
}

void TWinControl::DestroyWnd()
{
    // Fetched while the window still exists, since CreateParams uses FText as the caption of the
    // next window.
    FText = GetText();
    FreeDeviceContexts();
    DestroyWindowHandle();
}

void TWinControl::DestroyHandle()
{
    if (FHandle == nullptr)
        return;
    // Each child goes through its own DestroyHandle and so keeps its text. Destroying only the
    // parent's window would take the child windows along without DestroyWnd being called for them.
    for (TWinControl* child : FWinControls)
        child->DestroyHandle();
    DestroyWnd();
}

// Marks the whole branch, since the windows of all descendants go down with this one and
// WMNCDestroy looks at the flag of its own control.
void TWinControl::SetRecreating(bool value)
{
    FRecreating = value;
    for (TWinControl* child : FWinControls)
        child->SetRecreating(value);
}

// Without a window there is nothing to do, as the next one is made from the current settings
// anyway.
void TWinControl::RecreateWnd()
{
    if (FHandle != nullptr)
        Perform(CM_RECREATEWND, 0, 0);
}

// Destroys the window and lets UpdateControlState make it again. A control that is not to be shown
// stays without a window until something asks for its handle. The focus is looked up first,
// because it is lost with the old window and has to be given back to the new one.
void TWinControl::CMRecreateWnd(TMessage&)
{
    const bool wasFocused = Focused();
    SetRecreating(true);
    try {
        DestroyHandle();
        UpdateControlState();
    } catch (...) {
        SetRecreating(false);
        throw;
    }
    SetRecreating(false);
    if (wasFocused && FHandle != nullptr)
        ::SetFocus(FHandle);
}

void TWinControl::WMDestroy(TWMDestroy& message)
{
    DefaultHandler(&message);
}

void TWinControl::WMNCDestroy(TWMNCDestroy& message)
{
    // If the window's procedure is not our thunk, other code has put its own in front. During a
    // recreation it is remembered for CreateWnd to put back, and it can only be read while the
    // handle is still valid.
    if (FRecreating && FHandle != nullptr) {
        const auto head = reinterpret_cast<WNDPROC>(GetWindowLongPtr(FHandle, GWL_WNDPROC));
        FSavedHook = head != FObjectInstance ? head : nullptr;
    }
    // The default handling still needs FHandle, so the window is forgotten only afterwards. This
    // is the last message a window gets.
    DefaultHandler(&message);
    if (FHandle != nullptr)
        ControlsByHandle().erase(FHandle);
    FHandle = nullptr;
    FShowing = false;
}

// Brings windows into line with what should be visible, but only if every ancestor is showing.
// Under a hidden ancestor nothing is done; that branch is updated when the ancestor is shown. At
// the top there must be a form or a control with a parent window, otherwise there is no place to
// show anything.
void TWinControl::UpdateControlState()
{
    TWinControl* control = this;
    while (control->FParent != nullptr) {
        control = control->FParent;
        if (!control->Showing())
            return;
    }
    if (control->IsTopLevelForm() || control->FParentWindow != nullptr)
        UpdateShowing();
}

void TWinControl::UpdateShowing()
{
    // In the designer a control is shown even when FVisible is false, unless it has
    // csNoDesignVisible. While its state is being read it is not shown at all.
    const bool showControl = (FVisible || (FComponentState.Contains(csDesigning) &&
                                           !FControlStyle.Contains(csNoDesignVisible))) &&
                             !FControlState.Contains(csReadingState);
    if (showControl) {
        // Made before the children are visited, so each child finds its parent's window in place.
        if (FHandle == nullptr)
            CreateHandle();
        // Goes over a copy, because showing a child runs handlers that may change the list.
        for (TWinControl* child : std::vector<TWinControl*>(FWinControls))
            child->UpdateShowing();
    }
    if (FHandle != nullptr && FShowing != showControl) {
        // Set before the message because CMShowingChanged reads it to choose between showing and
        // hiding. If a handler throws, the old value returns, so a later call sees the difference
        // and tries again.
        FShowing = showControl;
        try {
            Perform(CM_SHOWINGCHANGED, 0, 0);
        } catch (...) {
            FShowing = !showControl;
            throw;
        }
        if (!showControl)
            for (TWinControl* child : std::vector<TWinControl*>(FWinControls))
                child->UpdateShowing();
    }
}

void TWinControl::CMShowingChanged(TMessage&)
{
    // Changes nothing but the visibility; place, size, stacking order and activation stay as they
    // are.
    const UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                       (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, flags);
}

bool TWinControl::Showing()
{
    return FShowing;
}

void TWinControl::ReadState(TReader& reader)
{
    // Holds the layout back until the children have been read, so they are not arranged around a
    // half-filled parent. Both ways out call EnableAlign to match this call.
    DisableAlign();
    try {
        TControl::ReadState(reader);
    } catch (...) {
        EnableAlign();
        throw;
    }
    EnableAlign();
    FixupTabList();
    // InsertControl and SetParentCtl3D leave this message out during reading, so it is made up for
    // here.
    if (FParent != nullptr)
        Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    UpdateControlState();
}

void TWinControl::FixupTabList()
{
    // A stored tab order is a place in the list: each control read with one takes that place
    // (when in range and still free), the others fill the places left, in creation order. So a
    // control the parent made itself, which is never written, keeps its place between those read.
    const std::size_t count = FWinControls.size();
    std::vector<TWinControl*> list(count, nullptr);
    std::vector<TWinControl*> unplaced;
    // Example: three children with stored orders 2, -1 and 0. The first takes place 2, the second
    // waits, the third takes place 0, and the second then gets place 1.
    for (TWinControl* control : FWinControls) {
        const int place = control->FTabOrder;
        if (place >= 0 && std::size_t(place) < count && list[std::size_t(place)] == nullptr)
            list[std::size_t(place)] = control;
        else
            unplaced.push_back(control);
    }
    // Each control either took one slot or went to unplaced, so there are as many empty slots as
    // waiting controls and next does not run past the end.
    auto next = unplaced.begin();
    for (TWinControl*& slot : list)
        if (slot == nullptr)
            slot = *next++;
    FTabList = std::move(list);
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    if (FWinControls.size() > 0)
        FixupTabList();
    // Makes up for the layout that SetBounds skips while csLoading is set.
    if (FControlState.Contains(csAlignmentNeeded) || FAlign != alNone || !FControls.empty() || !FWinControls.empty())
        Realign();
}

void TWinControl::Notification(TComponent* component, TOperation operation)
{
    TControl::Notification(component, operation);
    // FFocusedControl only refers to the control, so it is cleared when that component goes and
    // does not dangle.
    if (operation == opRemove && component == FFocusedControl)
        FFocusedControl = nullptr;
}

// Hands back the window together with the context, because ReleaseDC needs both. GetHandle makes
// the window if there is none.
HDC TWinControl::GetDeviceContext(HWND& window)
{
    HDC dc = GetDC(GetHandle());
    if (dc == nullptr)
        throw EOutOfResources(SOutOfWindowProcedures);
    window = FHandle;
    return dc;
}

// --- Window procedure -------------------------------------------------------------------------

void TWinControl::MainWndProc(TMessage& message)
{
    // An Exception thrown by a handler stops here if an exception handler is set, and otherwise
    // goes on to the caller.
    ++gMainWndProcDepth;
    try {
        WindowProc(message);
    } catch (Exception&) {
        // Lowered before the exception handler runs, so messages dispatched from inside it count
        // from the outer level. It is raised again afterwards to match the common decrement below.
        --gMainWndProcDepth;
        if (gExceptionHandler == nullptr)
            throw;
        (*gExceptionHandler)(this);
        ++gMainWndProcDepth;
    }
    if (--gMainWndProcDepth == 0)
        FreeDeviceContexts();
}

// Sees messages before the handlers in the class table. A return from inside the switch means the
// message ends here, while a break passes it on to TControl::WndProc.
void TWinControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_SETFOCUS: {
        TWinControl* root = RootControl();
        // The root control keeps track of the focus and may refuse it, in which case the message
        // goes no further. A root that gets the focus itself records itself only when no control
        // is recorded yet.
        if (root != nullptr && root != this && !root->SetFocusedControl(this))
            return;
        if (root == this && FFocusedControl == nullptr)
            SetFocusedControl(this);
        break;
    }
    case WM_KILLFOCUS:
        if (FControlState.Contains(csFocusing))
            return;
        break;
    case WM_MOUSEMOVE:
        // The system reports one leave for each request. The flag saves asking again at every
        // move, and WMMouseLeave lowers it so that the next move makes a new request.
        if (!FTrackingLeave && FHandle != nullptr) {
            TRACKMOUSEEVENT track;
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = FHandle;
            FTrackingLeave = TrackMouseEvent(&track) != FALSE;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        if (IsControlMouseMsg(MessageAs<TWMMouse>(message))) {
            // The child handled it; the window still gets the default handling (cursor, focus).
            if (message.Result == 0 && FHandle != nullptr)
                DefWindowProc(FHandle, message.Msg, message.WParam, message.LParam);
            return;
        }
        break;
    case WM_CANCELMODE:
        // Only windows can hold the capture, so a windowless child holds it through its parent's
        // window and has to be told from here that it is cancelled.
        if (GetCapture() == FHandle && FHandle != nullptr) {
            TControl* captured = GetCaptureControl();
            if (captured != nullptr && captured != this && captured->GetParent() == this)
                captured->Perform(WM_CANCELMODE, 0, 0);
        }
        break;
    default:
        if (message.Msg >= WM_KEYFIRST && message.Msg <= WM_KEYLAST && IsDragging()) {
            // The keyboard belongs to the drag: Escape cancels it.
            if (message.Msg == WM_KEYDOWN && message.WParam == VK_ESCAPE)
                CancelDrag();
            return;
        }
        break;
    }
    TControl::WndProc(message);
}

// Passes a mouse message to a child of this window and returns whether there was one to take it.
// While this window has the capture the message goes to the child that holds it, wherever the
// pointer is; otherwise ControlAtPos picks the child. If the window captured for itself, the
// result is false and it handles the message on its own.
bool TWinControl::IsControlMouseMsg(TWMMouse& message)
{
    TControl* control = nullptr;
    if (FHandle != nullptr && GetCapture() == FHandle) {
        TControl* captured = GetCaptureControl();
        if (captured != nullptr && captured != this && captured->GetParent() == this)
            control = captured;
    } else {
        control = ControlAtPos(message.Pos(), false);
    }
    if (control == nullptr)
        return false;
    // The child gets coordinates relative to itself: a click at 50, 30 on a child at left 40, top
    // 10 arrives as 10, 20.
    const TPoint p{message.XPos - control->GetLeft(), message.YPos - control->GetTop()};
    message.Result = control->Perform(message.Msg, message.Keys, PointToLParam(p));
    return true;
}

void TWinControl::WMMouseLeave(TMessage& message)
{
    FTrackingLeave = false;
    UpdateMouseControl(MessageScreenPos());
    DefaultHandler(&message);
}

void TWinControl::DefaultHandler(void* message)
{
    TMessage& m = *static_cast<TMessage*>(message);
    if (FHandle == nullptr) {
        TControl::DefaultHandler(message);
        return;
    }
    // The parent is offered the menu request before the window's own default procedure, and an
    // answer other than 0 ends it here.
    if (m.Msg == WM_CONTEXTMENU && FParent != nullptr) {
        m.Result = FParent->Perform(m.Msg, m.WParam, m.LParam);
        if (m.Result != 0)
            return;
    }
    // The system asks the parent window for a child's colours. The question goes back to the child
    // under its CN_ number, and the branch below answers it there.
    if (m.Msg >= WM_CTLCOLORMSGBOX && m.Msg <= WM_CTLCOLORSTATIC) {
        m.Result = SendMessage(reinterpret_cast<HWND>(m.LParam), CN_BASE + m.Msg, m.WParam, m.LParam);
        return;
    }
    if (m.Msg >= CN_CTLCOLORMSGBOX && m.Msg <= CN_CTLCOLORSTATIC) {
        HDC dc = reinterpret_cast<HDC>(m.WParam);
        SetTextColor(dc, ColorToRGB(GetFont()->GetColor()));
        SetBkColor(dc, ColorToRGB(FBrush->GetColor()));
        // The brush stays the property of FBrush; the system only borrows it to paint the
        // background.
        m.Result = reinterpret_cast<LRESULT>(FBrush->GetHandle());
        return;
    }
    m.Result = CallWindowProc(FDefWndProc != nullptr ? FDefWndProc : &DefWindowProc, FHandle, m.Msg, m.WParam,
                              m.LParam);
}

// --- Children ---------------------------------------------------------------------------------

TControl* TWinControl::Controls(Integer index) const
{
    const Integer n = Integer(FControls.size());
    if (index < 0 || index >= ControlCount())
        throw EListError(Format(SInvalidControlIndex, {index}));
    // Windowless children come first, then windowed ones. With 2 in FControls and 3 in
    // FWinControls, index 3 gives FWinControls[1].
    return index < n ? FControls[std::size_t(index)] : FWinControls[std::size_t(index - n)];
}

// Only keeps the lists and the parent link; InsertControl adds the messages and the layout. New
// children go to the end, which means on top of the stack and last in the tab order.
void TWinControl::Insert(TControl* control)
{
    if (auto* windowed = ClassCast<TWinControl>(control)) {
        FWinControls.push_back(windowed);
        FTabList.push_back(windowed);
    } else {
        FControls.push_back(control);
    }
    control->FParent = this;
}

// The counterpart of Insert: it neither deletes the control nor touches its window.
void TWinControl::Remove(TControl* control)
{
    if (auto* windowed = ClassCast<TWinControl>(control)) {
        std::erase(FTabList, windowed);
        std::erase(FWinControls, windowed);
    } else {
        std::erase(FControls, control);
    }
    control->FParent = nullptr;
}

void TWinControl::InsertControl(TControl* control)
{
    // Checked before the lists change. CM_CONTROLLISTCHANGE then goes out before the insertion and
    // CM_CONTROLCHANGE after it; RemoveControl sends them in the opposite order, with 0 in place
    // of 1.
    ValidateContainer(control);
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 1);
    Insert(control);
    // A child being read does not take over the parent's looks yet, since its own values are still
    // arriving. Its ReadState later updates the 3D setting and whether it is shown.
    if (!control->FComponentState.Contains(csReading)) {
        control->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        control->Perform(CM_PARENTFONTCHANGED, 0, 0);
        control->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        control->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
        if (auto* windowed = ClassCast<TWinControl>(control)) {
            control->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
            windowed->UpdateControlState();
        } else if (FHandle != nullptr) {
            control->Invalidate();
        }
        AlignControl(control);
    }
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 1);
}

void TWinControl::RemoveControl(TControl* control)
{
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 0);
    if (auto* windowed = ClassCast<TWinControl>(control)) {
        // Focus and window are given up while the control still has its parent. A windowless
        // control has its area invalidated instead, so that the parent paints over it.
        windowed->RemoveFocus(true);
        windowed->DestroyHandle();
    } else if (FHandle != nullptr) {
        control->InvalidateControl(control->FVisible, false);
    }
    // Otherwise the record of the control under the mouse would still point to one that has left
    // the window.
    if (GetMouseControl() == control)
        ControlDestroyed(control);
    Remove(control);
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 0);
    Realign();
}

// A control counts as containing itself, and nullptr gives false.
bool TWinControl::ContainsControl(TControl* control) const
{
    while (control != nullptr && control != this)
        control = control->GetParent();
    return control == this;
}

// Searches both lists from the end, because the last control lies on top. Windowed children are
// tried first, as their windows cover whatever the parent paints for the windowless ones. In the
// designer disabled controls are found too, and hidden ones unless they have csNoDesignVisible.
TControl* TWinControl::ControlAtPos(const TPoint& pos, bool allowDisabled, bool allowWinControls)
{
    const auto hits = [&](TControl* control) {
        const TPoint p{pos.X - control->FLeft, pos.Y - control->FTop};
        if (!PtInRect(control->GetClientRect(), p))
            return false;
        if (control->FComponentState.Contains(csDesigning))
            return control->FVisible || !control->FControlStyle.Contains(csNoDesignVisible);
        // The control has the last word through CM_HITTEST and can decline a point within its
        // rectangle.
        return control->FVisible && (control->GetEnabled() || allowDisabled) &&
               control->Perform(CM_HITTEST, 0, PointToLParam(p)) != 0;
    };
    if (allowWinControls)
        for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
            if (hits(*it))
                return *it;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if (hits(*it))
            return *it;
    return nullptr;
}

// Calls each child in the order of Controls until one sets Result to something other than 0.
// Result therefore has to be 0 at the start, or the round ends after the first child.
void TWinControl::Broadcast(TMessage& message)
{
    for (Integer i = 0; i < ControlCount(); ++i) {
        Controls(i)->WindowProc(message);
        if (message.Result != 0)
            return;
    }
}

void TWinControl::NotifyControls(UINT msg)
{
    TMessage message{msg, 0, 0, 0};
    Broadcast(message);
}

void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* control = Controls(i);
        // Children with another owner are passed over, for instance those a component inside made
        // for itself.
        if (control->Owner() == root)
            proc(control);
    }
}

// Takes order as an index in the sense of Controls, over both lists together. It changes the list
// only and does not restack windows that already exist.
void TWinControl::SetChildOrder(TComponent* child, Integer order)
{
    if (auto* windowed = ClassCast<TWinControl>(child)) {
        auto it = std::find(FWinControls.begin(), FWinControls.end(), windowed);
        if (it == FWinControls.end())
            return;
        FWinControls.erase(it);
        // With 2 windowless children, order 3 means place 1 among the windowed ones. The limit is
        // taken after the erase, so the end of the list is still a valid place.
        order = std::clamp(order - Integer(FControls.size()), 0, Integer(FWinControls.size()));
        FWinControls.insert(FWinControls.begin() + order, windowed);
    } else if (auto* control = ClassCast<TControl>(child)) {
        auto it = std::find(FControls.begin(), FControls.end(), control);
        if (it == FControls.end())
            return;
        FControls.erase(it);
        order = std::clamp(order, 0, Integer(FControls.size()));
        FControls.insert(FControls.begin() + order, control);
    }
}

void TWinControl::ShowControl(TControl* control)
{
    (void)control;
    // Each level asks its own parent to show it, so the request climbs to the root. Nothing is
    // made visible here.
    if (FParent != nullptr)
        FParent->ShowControl(this);
}

void TWinControl::SetZOrder(bool topMost)
{
    if (FParent == nullptr)
        return;
    // The list changes along with the window, since PrecedingWindow and ControlAtPos go by the
    // list. It changes even when there is no window yet.
    auto& list = FParent->FWinControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) {
        list.erase(it);
        if (topMost)
            list.push_back(this);
        else
            list.insert(list.begin(), this);
    }
    if (FHandle != nullptr)
        SetWindowPos(FHandle, topMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// --- Geometry ---------------------------------------------------------------------------------

void TWinControl::SetBounds(Integer left, Integer top, Integer width, Integer height)
{
    if (!CheckNewSize(width, height))
        return;
    KeepWithinControlCoordinates(left, top, width, height);
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    // With a live window the fields are not set here. SetWindowPos brings WM_WINDOWPOSCHANGED and
    // WM_SIZE, whose handlers read the result back through UpdateBounds and arrange the children.
    // A minimised window does not have its normal size, so the fields are then set directly.
    if (FHandle != nullptr && !IsIconic(FHandle)) {
        SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        FLeft = left;
        FTop = top;
        FWidth = width;
        FHeight = height;
        if (!FComponentState.Contains(csLoading)) {
            Realign();
            Resize();
        }
    }
    UpdateAnchorRules();
    RequestAlign();
}

void TWinControl::UpdateBounds()
{
    if (FHandle == nullptr)
        return;
    RECT rect{};
    GetWindowRect(FHandle, &rect);
    HWND parentWindow = ::GetParent(FHandle);
    // GetWindowRect gives screen coordinates, while a child's bounds count from its parent's
    // client area. A child at 110, 220 on the screen, in a parent whose client area starts at 100,
    // 200, gets left 10 and top 20. Other windows keep screen coordinates.
    if ((GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD) != 0 && parentWindow != nullptr)
        MapWindowPoints(nullptr, parentWindow, reinterpret_cast<POINT*>(&rect), 2);
    UpdateBoundsRect(rect);
}

TRect TWinControl::GetClientRect()
{
    if (FHandle == nullptr)
        return TControl::GetClientRect();
    RECT rect{};
    ::GetClientRect(FHandle, &rect);
    return rect;
}

TPoint TWinControl::GetClientOrigin()
{
    POINT origin{0, 0};
    ::ClientToScreen(GetHandle(), &origin);
    return origin;
}

void TWinControl::WMWindowPosChanged(TWMWindowPosChanged& message)
{
    // While the handle is being destroyed the fields keep their last values, which the next window
    // is made with.
    if (!FControlState.Contains(csDestroyingHandle))
        UpdateBounds();
    TControl::WMWindowPosChanged(message);
}

void TWinControl::WMSize(TWMSize& message)
{
    // The fields come first, because Realign and Resize are to work with the new size.
    UpdateBounds();
    DefaultHandler(&message);
    Realign();
    if (!FComponentState.Contains(csLoading))
        Resize();
}

void TWinControl::WMMove(TWMMove& message)
{
    DefaultHandler(&message);
    UpdateBounds();
}

void TWinControl::ChangeScale(Integer m, Integer d)
{
    // The children are scaled with the layout held back, so that one child's new size does not
    // move the others before their turn. The control itself follows last.
    DisableAlign();
    try {
        for (Integer i = 0; i < ControlCount(); ++i)
            Controls(i)->ChangeScale(m, d);
    } catch (...) {
        EnableAlign();
        throw;
    }
    EnableAlign();
    TControl::ChangeScale(m, d);
}

// Scales the children like ChangeScale but leaves the control's own bounds alone.
void TWinControl::ScaleBy(Integer m, Integer d)
{
    DisableAlign();
    try {
        for (Integer i = 0; i < ControlCount(); ++i)
            Controls(i)->ChangeScale(m, d);
    } catch (...) {
        EnableAlign();
        throw;
    }
    EnableAlign();
}

// --- Looks ------------------------------------------------------------------------------------

void TWinControl::SetCtl3D(bool value)
{
    if (FCtl3D == value)
        return;
    FCtl3D = value;
    // A value set directly cuts the link to the parent's setting.
    FParentCtl3D = false;
    Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool value)
{
    if (FParentCtl3D == value)
        return;
    FParentCtl3D = value;
    // Left out during reading, when ReadState sends the message at the end.
    if (FParent != nullptr && !FComponentState.Contains(csReading))
        Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentBackground(bool value)
{
    if (GetParentBackground() == value)
        return;
    if (value)
        FControlStyle.Include(csParentBackground);
    else
        FControlStyle.Exclude(csParentBackground);
    Invalidate();
}

void TWinControl::CMCtl3DChanged(TMessage&)
{
    // Children that follow their parent take the value over in CMParentCtl3DChanged, and their own
    // change sends it one level further down.
    NotifyControls(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMParentCtl3DChanged(TMessage&)
{
    if (FParentCtl3D && FParent != nullptr) {
        SetCtl3D(FParent->GetCtl3D());
        // SetCtl3D lowers the flag whenever it changes the value. Here the value came from the
        // parent, so the link has to be restored.
        FParentCtl3D = true;
    }
}

void TWinControl::CMEnabledChanged(TMessage& message)
{
    // The focus is moved away before the window is disabled, as a disabled window gets no keyboard
    // input.
    if (!GetEnabled() && FParent != nullptr)
        RemoveFocus(false);
    if (FHandle != nullptr && !FComponentState.Contains(csDesigning))
        EnableWindow(FHandle, GetEnabled() ? TRUE : FALSE);
    TControl::CMEnabledChanged(message);
}

void TWinControl::CMVisibleChanged(TMessage&)
{
    if (!FVisible && FParent != nullptr)
        RemoveFocus(false);
    // In the designer FVisible makes no difference to what is shown, except for controls with
    // csNoDesignVisible, so the others need no update.
    if (!FComponentState.Contains(csDesigning) || FControlStyle.Contains(csNoDesignVisible))
        UpdateControlState();
}

void TWinControl::CMColorChanged(TMessage& message)
{
    // The brush changes first, so that anything painted from here on already has the new colour.
    FBrush->SetColor(FColor);
    TControl::CMColorChanged(message);
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& message)
{
    TControl::CMFontChanged(message);
    // A control without a window gets the font in CreateWnd instead.
    if (FHandle != nullptr)
        Perform(WM_SETFONT, reinterpret_cast<WPARAM>(GetFont()->GetHandle()), 0);
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMShowHintChanged(TMessage&)
{
    NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TWinControl::CMTextChanged(TMessage&)
{
    Invalidate();
}

void TWinControl::CMSysColorChange(TMessage& message)
{
    TControl::CMSysColorChange(message);
    Broadcast(message);
}

void TWinControl::CMInvalidate(TMessage& message)
{
    if (FHandle == nullptr)
        return;
    // Only a WParam of 0 invalidates. Controls with csOpaque do not ask for the background to be
    // erased first.
    if (message.WParam == 0)
        InvalidateRect(FHandle, nullptr, FControlStyle.Contains(csOpaque) ? FALSE : TRUE);
}

void TWinControl::Invalidate()
{
    Perform(CM_INVALIDATE, 0, 0);
}

void TWinControl::Repaint()
{
    // Invalidate only marks the area; Update then has UpdateWindow send WM_PAINT at once instead
    // of waiting for the queue.
    Invalidate();
    Update();
}

void TWinControl::Update()
{
    if (FHandle != nullptr)
        UpdateWindow(FHandle);
}

void TWinControl::WMSetCursor(TWMSetCursor& message)
{
    // The frame and other windows inside this one are left to the default handling.
    if (message.CursorWnd == FHandle && message.HitTest == HTCLIENT) {
        TCursor cursor = crDefault;
        // Sent while the pointer's move is being taken from the queue: the pointer is already there.
        POINT screen{};
        GetCursorPos(&screen);
        TControl* control = ControlAtPos(ScreenToClient(screen), false);
        if (control != nullptr)
            cursor = control->GetCursor();
        if (cursor == crDefault)
            cursor = FCursor;
        // The child under the pointer decides first, then this control. If both say crDefault, the
        // default procedure sets the cursor. Result 1 tells the system that the cursor has been
        // set.
        if (cursor != crDefault) {
            ::SetCursor(CursorHandleOf(cursor));
            message.Result = 1;
            return;
        }
    }
    DefaultHandler(&message);
}

void TWinControl::WMContextMenu(TWMContextMenu& message)
{
    if (message.Result != 0)
        return;
    const TPoint screen = message.Pos();
    // A position of -1, -1 means the menu was asked for from the keyboard, so there is no point to
    // look for a child at.
    if (!(screen.X == -1 && screen.Y == -1)) {
        if (TControl* control = ControlAtPos(ScreenToClient(screen), false)) {
            TMessage& raw = reinterpret_cast<TMessage&>(message);
            // Unlike mouse messages, this one keeps its screen coordinates, so they are passed on
            // unchanged.
            message.Result = control->Perform(WM_CONTEXTMENU, raw.WParam, raw.LParam);
        }
    }
    if (message.Result == 0)
        TControl::WMContextMenu(message);
}

void TWinControl::WMMouseWheel(TWMMouseWheel& message)
{
    TControl::WMMouseWheel(message);
}

// --- Reflection -------------------------------------------------------------------------------

bool TWinControl::DoControlMsg(HWND child, TMessage& message)
{
    // Sends a notification back to the child it came from, under its CN_ number. False means that
    // the window is not a control and the caller should use the default handling; true says only
    // that the child was asked, not that it did anything.
    TWinControl* control = FindControl(child);
    if (control == nullptr)
        return false;
    message.Result = control->Perform(CN_BASE + message.Msg, message.WParam, message.LParam);
    return true;
}

// A menu or accelerator command carries no window, so it finds no control and gets the default
// handling.
void TWinControl::WMCommand(TWMCommand& message)
{
    if (!DoControlMsg(message.Ctl, reinterpret_cast<TMessage&>(message)))
        DefaultHandler(&message);
}

void TWinControl::WMNotify(TWMNotify& message)
{
    // The notification header starts with the sending window.
    HWND from = message.NMHdr != nullptr ? *reinterpret_cast<HWND*>(message.NMHdr) : nullptr;
    if (!DoControlMsg(from, reinterpret_cast<TMessage&>(message)))
        DefaultHandler(&message);
}

// A scroll bar control is sent its own message. The window's built-in bars come with a null handle
// and go to the default handling.
void TWinControl::WMHScroll(TWMScroll& message)
{
    if (!DoControlMsg(message.ScrollBar, reinterpret_cast<TMessage&>(message)))
        DefaultHandler(&message);
}

void TWinControl::WMVScroll(TWMScroll& message)
{
    if (!DoControlMsg(message.ScrollBar, reinterpret_cast<TMessage&>(message)))
        DefaultHandler(&message);
}

void TWinControl::WMDrawItem(TWMDrawItem& message)
{
    // wParam is the child's id, which CreateWnd makes the child's handle value.
    if (FHandle == nullptr || !DoControlMsg(GetDlgItem(FHandle, int(message.Ctl)), reinterpret_cast<TMessage&>(message)))
        DefaultHandler(&message);
}

void TWinControl::WMMeasureItem(TWMMeasureItem& message)
{
    if (FHandle == nullptr ||
        !DoControlMsg(GetDlgItem(FHandle, int(message.IDCtl)), reinterpret_cast<TMessage&>(message)))
        DefaultHandler(&message);
}

void TWinControl::WMCtlColor(TWMCtlColor& message)
{
    DefaultHandler(&message);
}

// --- Class tables -----------------------------------------------------------------------------

template <>
void ClassDescription<TWinControl>::Describe(TClassTables& t)
{
    t.Message(WM_PAINT, &TWinControl::WMPaint);
    t.Message(WM_PRINTCLIENT, &TWinControl::WMPrintClient);
    t.Message(WM_ERASEBKGND, &TWinControl::WMEraseBkgnd);
    t.Message(WM_COMMAND, &TWinControl::WMCommand);
    t.Message(WM_NOTIFY, &TWinControl::WMNotify);
    t.Message(WM_HSCROLL, &TWinControl::WMHScroll);
    t.Message(WM_VSCROLL, &TWinControl::WMVScroll);
    t.Message(WM_DRAWITEM, &TWinControl::WMDrawItem);
    t.Message(WM_MEASUREITEM, &TWinControl::WMMeasureItem);
    // The colour messages have consecutive numbers, so one loop gives them all the same handler.
    for (UINT msg = WM_CTLCOLORMSGBOX; msg <= WM_CTLCOLORSTATIC; ++msg)
        t.Message(msg, &TWinControl::WMCtlColor);
    t.Message(WM_SETFOCUS, &TWinControl::WMSetFocus);
    t.Message(WM_KILLFOCUS, &TWinControl::WMKillFocus);
    t.Message(WM_KEYDOWN, &TWinControl::WMKeyDown);
    t.Message(WM_SYSKEYDOWN, &TWinControl::WMSysKeyDown);
    t.Message(WM_KEYUP, &TWinControl::WMKeyUp);
    t.Message(WM_SYSKEYUP, &TWinControl::WMSysKeyUp);
    t.Message(WM_CHAR, &TWinControl::WMChar);
    t.Message(WM_SYSCHAR, &TWinControl::WMSysChar);
    t.Message(WM_SETCURSOR, &TWinControl::WMSetCursor);
    t.Message(WM_SIZE, &TWinControl::WMSize);
    t.Message(WM_MOVE, &TWinControl::WMMove);
    t.Message(WM_WINDOWPOSCHANGED, &TWinControl::WMWindowPosChanged);
    t.Message(WM_DESTROY, &TWinControl::WMDestroy);
    t.Message(WM_NCDESTROY, &TWinControl::WMNCDestroy);
    t.Message(WM_CONTEXTMENU, &TWinControl::WMContextMenu);
    t.Message(WM_MOUSEWHEEL, &TWinControl::WMMouseWheel);
    t.Message(WM_MOUSELEAVE, &TWinControl::WMMouseLeave);
    // The CN_ key numbers come from IsKeyMsg, while the WM_ ones above arrive as ordinary window
    // messages.
    t.Message(CN_KEYDOWN, &TWinControl::CNKeyDown);
    t.Message(CN_KEYUP, &TWinControl::CNKeyUp);
    t.Message(CN_CHAR, &TWinControl::CNChar);
    t.Message(CN_SYSKEYDOWN, &TWinControl::CNSysKeyDown);
    t.Message(CN_SYSCHAR, &TWinControl::CNSysChar);
    t.Message(CM_ENTER, &TWinControl::CMEnter);
    t.Message(CM_EXIT, &TWinControl::CMExit);
    t.Message(CM_DIALOGKEY, &TWinControl::CMDialogKey);
    t.Message(CM_DIALOGCHAR, &TWinControl::CMDialogChar);
    t.Message(CM_CHILDKEY, &TWinControl::CMChildKey);
    t.Message(CM_FOCUSCHANGED, &TWinControl::CMFocusChanged);
    t.Message(CM_SHOWINGCHANGED, &TWinControl::CMShowingChanged);
    t.Message(CM_VISIBLECHANGED, &TWinControl::CMVisibleChanged);
    t.Message(CM_ENABLEDCHANGED, &TWinControl::CMEnabledChanged);
    t.Message(CM_COLORCHANGED, &TWinControl::CMColorChanged);
    t.Message(CM_FONTCHANGED, &TWinControl::CMFontChanged);
    t.Message(CM_CTL3DCHANGED, &TWinControl::CMCtl3DChanged);
    t.Message(CM_PARENTCTL3DCHANGED, &TWinControl::CMParentCtl3DChanged);
    t.Message(CM_TEXTCHANGED, &TWinControl::CMTextChanged);
    t.Message(CM_SHOWHINTCHANGED, &TWinControl::CMShowHintChanged);
    t.Message(CM_SYSCOLORCHANGE, &TWinControl::CMSysColorChange);
    t.Message(CM_RECREATEWND, &TWinControl::CMRecreateWnd);
    t.Message(CM_INVALIDATE, &TWinControl::CMInvalidate);
}
IMPLEMENT_CLASS(TWinControl)
