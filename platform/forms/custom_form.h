#pragma once

#include "platform/forms/control_canvas.h"
#include "platform/forms/icon.h"
#include "platform/forms/win_control.h"

#include <memory>
#include <string_view>

inline constexpr std::string_view SCannotShowModal = "Cannot make a visible window modal";
inline constexpr std::string_view SVisibleChanged = "Cannot change Visible in OnShow or OnHide";
inline constexpr std::string_view SFormResourceNotFound = "Resource %s not found";

// What a modal form answers.
using TModalResult = Integer;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

class TMenuItem;

// How Tile places a frame's documents: one above another, or side by side.
enum TTileMode
{
    tbHorizontal,
    tbVertical,
};

enum TBorderIcon
{
    biSystemMenu,
    biMinimize,
    biMaximize,
    biHelp
};
using TBorderIcons = TSet<TBorderIcon>;

enum TFormStyle
{
    fsNormal,
    fsMDIChild,
    fsMDIForm,
    fsStayOnTop
};

enum TPosition
{
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

enum TWindowState
{
    wsNormal,
    wsMinimized,
    wsMaximized
};

enum TFormStateItem
{
    fsCreating,
    fsVisible,
    fsShowing,
    fsModal,
    fsCreatedMDIChild,
    fsActivated
};
using TFormState = TSet<TFormStateItem>;

enum TCloseAction
{
    caNone,
    caHide,
    caFree,
    caMinimize
};

using TCloseEvent = TDelegate<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = TDelegate<void(TObject* sender, bool& canClose)>;

extern const TEnumInfo FormStyleInfo;
extern const TEnumInfo PositionInfo;
extern const TEnumInfo WindowStateInfo;
extern const TEnumInfo BorderIconInfo;

// A top-level window of the application (or, with a Parent or ParentWindow, a window inside
// another). The C++ constructor makes an empty form (what CreateNew does); CreateForm<T> and
// TCustomForm::Create also read the class's form description, binding its event handlers by name
// to the form's published methods, and then fire OnCreate. The description cannot be read in the
// constructor: the derived class's members do not exist yet there.
class TCustomForm : public TWinControl
{
    DECLARE_CLASS(TCustomForm, TWinControl)

public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    // Creates a form of class cls and loads its description; raises EResNotFound for a class
    // derived from TForm that has none.
    static TCustomForm* Create(TClass cls, TComponent* owner);
    // Loads the description registered under the class name into this form and fires OnCreate.
    // False when the class has no description (OnCreate fires all the same).
    bool InitFromDescription();

    // --- Looks -----------------------------------------------------------------------------
    TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    TBorderIcons GetBorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons value);
    TFormStyle GetFormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle value);
    TPosition GetPosition() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }
    TWindowState GetWindowState() const { return FWindowState; }
    void SetWindowState(TWindowState value);
    Integer GetPixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(Integer value) { FPixelsPerInch = value; }
    bool GetScaled() const { return FScaled; }
    void SetScaled(bool value) { FScaled = value; }
    TIcon* GetIcon() const { return FIcon.get(); }
    void SetIcon(TIcon* value);
    // The main menu: a component of the menus library, kept as a link.
    TComponent* GetMenu() const { return FMenu; }
    void SetMenu(TComponent* value);
    TCanvas* GetCanvas() const { return FCanvas.get(); }
    AnsiString GetCaption() { return GetText(); }
    void SetCaption(const AnsiString& value) { SetText(value); }

    // --- Keys and focus --------------------------------------------------------------------
    bool GetKeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool value) { FKeyPreview = value; }
    TWinControl* GetActiveControl() const { return FActiveControl; }
    // Raises EInvalidOperation when the control cannot take the focus.
    void SetActiveControl(TWinControl* control);
    bool SetFocusedControl(TWinControl* control) override;
    void FocusControl(TWinControl* control) override;
    void DefocusControl(TWinControl* control, bool removing) override;
    bool Active() const { return FActive; }
    void SetFocus() override;

    // --- Showing and closing ---------------------------------------------------------------
    void Show();
    void Hide();
    void Close();
    virtual bool CloseQuery();
    // Frees the form once the messages queued now have been handled.
    void Release();
    // Idle processing: the form's own action, then every visible action client among its
    // controls, nested containers included. Nothing while the form is hidden or designed.
    void UpdateActions();
    // Offers an unhandled action to the active control, the form, then every visible control,
    // nested containers included; true once one takes it.
    bool DispatchActionExecute(TBasicAction* action);
    // Shows the form, runs a message loop until ModalResult is set and answers it. The other
    // windows of the application are disabled meanwhile and enabled again however the loop ends.
    virtual TModalResult ShowModal();
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }
    TFormState FormState() const { return FFormState; }
    bool IsTopLevelForm() const override { return true; }
    // Before the window exists, the client area the window will have at the form's outer size.
    TRect GetClientRect() override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

    // --- Multiple documents ----------------------------------------------------------------
    // An fsMDIForm holds its fsMDIChild forms in a client window (MDICLIENT) over the area its
    // aligned controls leave; a child form is a child window of the main form's client. The
    // client handle is nullptr for other forms and before the window exists.
    HWND GetClientHandle() const { return FClientHandle; }
    // The client's active child, nullptr when none (or for a form that is no frame).
    TCustomForm* GetActiveMDIChild() const;
    int GetMDIChildCount() const;
    // The children in the client's order, topmost first.
    TCustomForm* GetMDIChildren(int index) const;
    // A frame arranges its documents through its client: tiled as TileMode says, cascaded, the
    // icons lined up, or the next (previous) document activated. Nothing for a form that is no
    // frame.
    void Tile();
    void Cascade();
    void ArrangeIcons();
    void Next();
    void Previous();
    TTileMode GetTileMode() const { return FTileMode; }
    void SetTileMode(TTileMode value) { FTileMode = value; }
    // The main menu's item whose sub-menu lists the documents (a link, cleared by free
    // notification). The client is told the sub-menu again whenever the menu bar is made anew
    // (RefreshMDIMenu); an item without entries of its own has no sub-menu to list them in.
    TMenuItem* GetWindowMenu() const { return FWindowMenu; }
    void SetWindowMenu(TMenuItem* value);
    void RefreshMDIMenu();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPaint;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void CreateHandleDone() override;
    void Loaded() override;
    void BeforeDestruction() override;
    void PaintWindow(HDC dc) override;
    void AlignControls(TControl* control, TRect& rect) override;
    void DestroyWindowHandle() override;
    void DefaultHandler(void* message) override;
    virtual void Paint();
    virtual void DoCreate();
    // The frame around the client area that a window made now would have (left, top, right and
    // bottom widths).
    virtual TRect FrameBordersBeforeWindow();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& action);
    virtual void Activate();
    virtual void Deactivate();
    bool WantsKeyPreview() const override { return FKeyPreview; }
    void Notification(TComponent* component, TOperation operation) override;

    void CMShowingChanged(TMessage& message);
    void CMDialogKey(TCMDialogKey& message);
    void CMRelease(TMessage& message);
    void WMActivate(TMessage& message);
    void WMClose(TMessage& message);
    void WMSetFocus(TWMSetFocus& message);
    void WMSetCursor(TWMSetCursor& message);
    void WMQueryNewPalette(TMessage& message) { message.Result = 0; }
    void WMSysCommand(TMessage& message);
    void WMCommand(TWMCommand& message);
    void WMSize(TWMSize& message);

private:
    friend struct ClassDescription<TCustomForm>;
    void ApplyPosition();
    void FrameStyles(bool child, DWORD& style, DWORD& exStyle) const;
    void CloseModal();
    void SetWindowFocus();

    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormStyle FFormStyle = fsNormal;
    HWND FClientHandle = nullptr;  // an fsMDIForm's MDICLIENT child window
    TTileMode FTileMode = tbHorizontal;
    TMenuItem* FWindowMenu = nullptr;  // link; SetWindowMenu calls FreeNotification
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    Integer FPixelsPerInch = 96;
    bool FScaled = true;
    bool FKeyPreview = false;
    bool FActive = false;
    bool FPositioned = false;
    TModalResult FModalResult = mrNone;
    TFormState FFormState;
    TWinControl* FActiveControl = nullptr;
    TComponent* FMenu = nullptr;
    std::unique_ptr<TIcon> FIcon;
    std::unique_ptr<TControlCanvas> FCanvas;
};

// The form class the application's windows derive from; it publishes the properties.
class TForm : public TCustomForm
{
    DECLARE_CLASS(TForm, TCustomForm)

public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};

// Creates a form of type T from its description (see TCustomForm).
template <typename T>
T* CreateForm(TComponent* owner)
{
    return static_cast<T*>(TCustomForm::Create(ClassOf<T>(), owner));
}

// The form a control sits on (nullptr for a control outside any form).
TCustomForm* GetParentForm(TControl* control);
