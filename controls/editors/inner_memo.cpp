// The inner memo: the multi-line edit a memo editor lays on its client area, and the adapter the
// editor reaches it through.
#include "controls/editors/inner_memo.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/foundation/container.h"
#include "controls/foundation/object_links.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/shortcuts.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/geometry.h"
#include "platform/user/edit_control.h"
#include "platform/user/messages.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

namespace
{

constexpr std::string_view kLineBreak = "\r\n";

// Raises a counter for a scope, also when the scope is left by an exception.
class CounterLock
{
public:
    explicit CounterLock(TcxCustomInnerMemo* memo) : FMemo(memo) { FMemo->LockInternalText(true); }
    ~CounterLock() { FMemo->LockInternalText(false); }
    CounterLock(const CounterLock&) = delete;
    CounterLock& operator=(const CounterLock&) = delete;

private:
    TcxCustomInnerMemo* FMemo;
};

}  // namespace

AnsiString NormalizeLineBreaks(std::string_view text)
{
    AnsiString result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            result += c;
            continue;
        }
        // CR LF and LF CR are one break each; a lone CR or LF is one too.
        const char pair = c == '\r' ? '\n' : '\r';
        if (i + 1 < text.size() && text[i + 1] == pair)
            ++i;
        result += kLineBreak;
    }
    return result;
}

// --- The adapter ---------------------------------------------------------------------------------

TcxCustomInnerMemoHelper::TcxCustomInnerMemoHelper(TcxCustomInnerMemo* memo)
    : TcxCustomInnerTextEditHelper(memo), FMemo(memo)
{
}

HRESULT TcxCustomInnerMemoHelper::QueryInterface(const TGUID& iid, void** object)
{
    if (QueryInterfaces<IcxInnerMemo>(this, iid, object) == S_OK)
        return S_OK;
    return TcxCustomInnerTextEditHelper::QueryInterface(iid, object);
}

void TcxCustomInnerMemoHelper::SetEditValue(const Variant& value)
{
    const AnsiString text = value.AsString();
    if (!FMemo->HandleAllocated()) {
        FMemo->SetText(text);
        return;
    }
    auto* host = dynamic_cast<IcxInnerMemoHost*>(FMemo->Owner());
    if (host != nullptr)
        host->LockEditChangeEvents(true);
    TcxEditScopeExit unlock([host] {
        if (host != nullptr)
            host->LockEditChangeEvents(false);
    });
    CounterLock internalText(FMemo);
    TcxContainer* container = FMemo->OwningContainer();
    if (container != nullptr && container->IsInplace() && FMemo->GetWordWrap())
        FMemo->GetLines()->Clear();
    FMemo->GetLines()->SetText(text);
}

TStrings* TcxCustomInnerMemoHelper::GetLines()
{
    return FMemo->GetLines();
}

TScrollStyle TcxCustomInnerMemoHelper::GetScrollBars()
{
    return FMemo->GetScrollBars();
}

void TcxCustomInnerMemoHelper::SetScrollBars(TScrollStyle value)
{
    FMemo->SetScrollBars(value);
}

bool TcxCustomInnerMemoHelper::GetWantReturns()
{
    return FMemo->GetWantReturns();
}

void TcxCustomInnerMemoHelper::SetWantReturns(bool value)
{
    FMemo->SetWantReturns(value);
}

bool TcxCustomInnerMemoHelper::GetWantTabs()
{
    return FMemo->GetWantTabs();
}

void TcxCustomInnerMemoHelper::SetWantTabs(bool value)
{
    FMemo->SetWantTabs(value);
}

bool TcxCustomInnerMemoHelper::GetWordWrap()
{
    return FMemo->GetWordWrap();
}

void TcxCustomInnerMemoHelper::SetWordWrap(bool value)
{
    FMemo->SetWordWrap(value);
}

TPoint TcxCustomInnerMemoHelper::GetCaretPos()
{
    if (!FMemo->HandleAllocated())
        return {};
    const HWND wnd = FMemo->GetHandle();
    DWORD start = 0;
    DWORD end = 0;
    SendMessage(wnd, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    const auto line = Integer(SendMessage(wnd, EM_LINEFROMCHAR, WPARAM(end), 0));
    const auto lineStart = Integer(SendMessage(wnd, EM_LINEINDEX, WPARAM(line), 0));
    return {Integer(end) - lineStart, line};
}

void TcxCustomInnerMemoHelper::SetMemoCaretPos(const TPoint& value)
{
    if (!FMemo->HandleAllocated())
        return;
    const HWND wnd = FMemo->GetHandle();
    const auto lineStart = Integer(SendMessage(wnd, EM_LINEINDEX, WPARAM(value.Y), 0));
    if (lineStart < 0)
        return;
    const Integer position = lineStart + value.X;
    SendMessage(wnd, EM_SETSEL, WPARAM(position), LPARAM(position));
}

IMPLEMENT_CLASS(TcxCustomInnerMemoHelper)

// --- The inner memo --------------------------------------------------------------------------------

TcxCustomInnerMemo::TcxCustomInnerMemo(TComponent* owner)
    : TcxCustomInnerTextEdit(owner), FLines(std::make_unique<TMemoStrings>(this))
{
    ReplaceHelper(std::make_unique<TcxCustomInnerMemoHelper>(this));
    FMultiLine = true;
    FControlStyle.Exclude(csFixedHeight);
    if (!ComponentState().Contains(csDesigning))
        SetCursor(crIBeam);
    SetParentColor(true);
    SetParentFont(true);
}

TcxCustomInnerMemo::~TcxCustomInnerMemo() = default;

HRESULT TcxCustomInnerMemo::QueryInterface(const TGUID& iid, void** object)
{
    if (iid == IcxInnerMemo::IID)
        return GetMemoHelper()->QueryInterface(iid, object);
    return TcxCustomInnerTextEdit::QueryInterface(iid, object);
}

TcxCustomInnerMemoHelper* TcxCustomInnerMemo::GetMemoHelper() const
{
    return static_cast<TcxCustomInnerMemoHelper*>(GetHelper());
}

void TcxCustomInnerMemo::SetLines(TStrings* value)
{
    if (value != nullptr && value != FLines.get())
        FLines->SetStrings(*value);
}

void TcxCustomInnerMemo::SetScrollBars(TScrollStyle value)
{
    if (FScrollBars == value)
        return;
    FScrollBars = value;
    RecreateWnd();
}

void TcxCustomInnerMemo::SetWordWrap(bool value)
{
    if (FWordWrap == value)
        return;
    FWordWrap = value;
    RecreateWnd();
}

void TcxCustomInnerMemo::SetWantReturns(bool value)
{
    if (FWantReturns == value)
        return;
    FWantReturns = value;
    RecreateWnd();
}

void TcxCustomInnerMemo::LockInternalText(bool lock)
{
    if (lock)
        ++FInternalTextCount;
    else if (FInternalTextCount > 0)
        --FInternalTextCount;
}

// --- Window ------------------------------------------------------------------------------------------

void TcxCustomInnerMemo::CreateParams(TCreateParams& params)
{
    TcxCustomInnerTextEdit::CreateParams(params);
    ApplyMemoWindowStyles(params, FScrollBars, FWordWrap, FWantReturns);
    // Only what a resize uncovers is painted again, unless the rows follow the width.
    params.WindowClass.style &= ~CS_VREDRAW;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth || !FWordWrap)
        params.WindowClass.style &= ~CS_HREDRAW;
}

void TcxCustomInnerMemo::CreateWindowHandle(const TCreateParams& params)
{
    {
        CounterLock internalText(this);
        TcxCustomInnerTextEdit::CreateWindowHandle(params);
        if (HandleAllocated())
            FLines->SetText(GetText());
    }
    UpdateContainerScrollBars();
}

void TcxCustomInnerMemo::CreateWnd()
{
    TcxCustomInnerTextEdit::CreateWnd();
    ClearMargins();
}

void TcxCustomInnerMemo::ClearMargins()
{
    // The memo fills the client area, where a one-line editor's text starts one pixel in (its
    // content offset): a left margin of one pixel lines the memo's text up with theirs instead of
    // against the border. Setting margins lays the text out again from the top: only a change is
    // worth that (the editor gives the memo its font again on every change of its look).
    constexpr LPARAM kMargins = MAKELONG(1, 0);
    if (HandleAllocated() && SendMessage(GetHandle(), EM_GETMARGINS, 0, 0) != kMargins)
        SendMessage(GetHandle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, kMargins);
}

void TcxCustomInnerMemo::UpdateContainerScrollBars()
{
    if (TcxContainer* container = OwningContainer(); container != nullptr && !container->IsDestroying())
        container->UpdateInnerScrollBars(false);
}

void TcxCustomInnerMemo::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_KEYDOWN:
        HandleMemoKeyDown(message);
        return;
    case WM_GETDLGCODE:
        HandleDialogCode(message);
        return;
    case CN_KEYDOWN:
        if (message.WParam == VK_ESCAPE) {
            FEscapePressed = true;
            TcxEditScopeExit clear([this] { FEscapePressed = false; });
            TcxCustomInnerTextEdit::WndProc(message);
            return;
        }
        break;
    case WM_SETTEXT:
        HandleSetText(message);
        return;
    case EM_REPLACESEL:
        HandleReplaceSel(message);
        return;
    case WM_CLEAR:
        // The editor clears through the window itself; the window's own clearing is then wanted.
        if (IcxInnerMemoHost* host = GetMemoHost(); host != nullptr && host->IsClearingSelection()) {
            TCustomEdit::WndProc(message);
            return;
        }
        break;
    case WM_SETFONT:
    case WM_SIZE:
        TcxCustomInnerTextEdit::WndProc(message);
        ClearMargins();
        return;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
        TcxObjectLinkGuard self(this);
        TcxCustomInnerTextEdit::WndProc(message);
        if (self.Alive())
            UpdateContainerScrollBars();
        return;
    }
    case WM_NCPAINT:
        HandleNonClientPaint(message);
        return;
    default:
        break;
    }
    TcxCustomInnerTextEdit::WndProc(message);
}

void TcxCustomInnerMemo::HandleDialogCode(TMessage& message)
{
    TCustomEdit::WndProc(message);
    message.Result |= DLGC_WANTCHARS;
    TcxContainer* container = OwningContainer();
    const bool isInplace = container != nullptr && container->IsInplace();
    // Return belongs to the form unless the memo wants it or a host handles the editor's keys.
    if (!FWantReturns && !isInplace)
        message.Result &= ~DLGC_WANTALLKEYS;
    IcxInnerTextEditHost* host = GetHost();
    if (host != nullptr && host->WantTabKey() && !KeyboardStateToShiftState().Contains(ssCtrl))
        message.Result |= DLGC_WANTTAB;
    // An Escape the form may use (a Cancel button) is not kept by the memo.
    if (FEscapePressed)
        message.Result &= ~DLGC_WANTALLKEYS;
}

void TcxCustomInnerMemo::HandleSetText(TMessage& message)
{
    TcxObjectLinkGuard self(this);
    TCustomEdit::WndProc(message);
    if (!self.Alive() || IsInternalTextLocked())
        return;
    if (IcxInnerMemoHost* host = GetMemoHost()) {
        CounterLock internalText(this);
        host->TakeEditValueFromText();
    }
}

void TcxCustomInnerMemo::HandleReplaceSel(TMessage& message)
{
    const char* text = reinterpret_cast<const char*>(message.LParam);
    const AnsiString converted = NormalizeLineBreaks(text != nullptr ? std::string_view(text) : std::string_view());
    message.LParam = LPARAM(converted.c_str());
    TcxObjectLinkGuard self(this);
    TCustomEdit::WndProc(message);
    message.LParam = LPARAM(text);
    if (!self.Alive())
        return;
    if (IcxInnerMemoHost* host = GetMemoHost()) {
        CounterLock internalText(this);
        host->TakeEditValueFromText();
    }
}

void TcxCustomInnerMemo::HandleNonClientPaint(TMessage& message)
{
    IcxInnerMemoHost* host = GetMemoHost();
    if (host == nullptr || !host->PaintsOwnScrollBars()) {
        TCustomEdit::WndProc(message);
        return;
    }
    // The editor's painted scroll bars lie over the window's own: the frame is painted without
    // them, and the corner between two bars takes the button face.
    const HWND wnd = GetHandle();
    const LONG_PTR style = GetWindowLongPtr(wnd, GWL_STYLE);
    SetWindowLongPtr(wnd, GWL_STYLE, style & ~LONG_PTR(WS_HSCROLL | WS_VSCROLL));
    TCustomEdit::WndProc(message);
    SetWindowLongPtr(wnd, GWL_STYLE, style);
    if (FScrollBars != ssBoth)
        return;
    SCROLLBARINFO horizontal{};
    SCROLLBARINFO vertical{};
    horizontal.cbSize = vertical.cbSize = sizeof(SCROLLBARINFO);
    if (!GetScrollBarInfo(wnd, OBJID_HSCROLL, &horizontal) || !GetScrollBarInfo(wnd, OBJID_VSCROLL, &vertical))
        return;
    constexpr DWORD kHidden = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
    if ((horizontal.rgstate[0] & kHidden) != 0 || (vertical.rgstate[0] & kHidden) != 0)
        return;
    TRect windowRect;
    GetWindowRect(wnd, &windowRect);
    TRect corner{vertical.rcScrollBar.Left, horizontal.rcScrollBar.Top, vertical.rcScrollBar.Right,
                 horizontal.rcScrollBar.Bottom};
    OffsetRect(corner, -windowRect.Left, -windowRect.Top);
    const HDC dc = GetWindowDC(wnd);
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    ReleaseDC(wnd, dc);
}

// --- Keys ------------------------------------------------------------------------------------------

void TcxCustomInnerMemo::HandleMemoKeyDown(TMessage& message)
{
    TcxObjectLinkGuard self(this);
    const Word key = Word(message.WParam);
    if (key == VK_UP || key == VK_DOWN) {
        // Up and Down move between lines; one that moves nothing is not offered to a host.
        SetKeyConsumed(false);
        TCustomEdit::WndProc(message);
    } else {
        TcxCustomInnerTextEdit::WndProc(message);
    }
    if (!self.Alive())
        return;
    if (TcxContainer* container = OwningContainer())
        container->PostScrollBarsUpdate();
}

void TcxCustomInnerMemo::KeyPress(char& key)
{
    // Unlike a one-line edit, Tab, Enter and Escape characters go to the editor and, when it
    // leaves them, into the text.
    SetKeyConsumed(false);
    TcxObjectLinkGuard self(this);
    if (TcxContainer* container = OwningContainer(); container != nullptr && key != '\0')
        CallControlKeyPress(container, key);
    if (!self.Alive())
        return;
    if (key == '\0')
        SetKeyConsumed(true);
    else
        TCustomEdit::KeyPress(key);
}

void TcxCustomInnerMemo::KeyUp(Word& key, TShiftState shift)
{
    if (key != VK_TAB || !FWantTabs) {
        TcxCustomInnerTextEdit::KeyUp(key, shift);
        return;
    }
    TcxObjectLinkGuard self(this);
    if (TcxContainer* container = OwningContainer())
        CallControlKeyUp(container, key, shift);
    if (self.Alive() && key == 0)
        SetKeyConsumed(true);
    else if (self.Alive())
        TCustomEdit::KeyUp(key, shift);
}

void TcxCustomInnerMemo::DoEnter()
{
    // The one-line edit selects on entry by itself; a multi-line one only when told here.
    TcxCustomInnerTextEdit::DoEnter();
    if (GetAutoSelect() && HandleAllocated())
        SelectAll();
}

IMPLEMENT_CLASS(TcxCustomInnerMemo)
