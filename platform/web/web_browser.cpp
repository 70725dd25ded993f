/*
 * Handles navigation, history, page display and painting for the browser control. Navigate and
 * GoTo ask AllowNavigation, then Load turns the entry into UTF-8 text, and ShowPage hands that to
 * the HtmlView and lays it out before the call returns. ShowWritten reaches ShowPage with text
 * from the program instead of an address. FHistory and FHistoryIndex tell which entry is current,
 * while FPageUtf8 and FPageAddress keep the source of what the view holds. FBusy goes up when a
 * load or a writing starts and comes down in Completed or ShowWritten, with OnCommandStateChange
 * raised along the way.
 */
#include "platform/web/web_browser.h"

#include "platform/rtl/class_tables.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/control_types.h"
#include "platform/forms/menus.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/region.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/cp1251.h"
#include "platform/user/clipboard.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"
#include "platform/web/html_document.h"
#include "platform/web/html_text.h"
#include "platform/web/html_view.h"
#include "platform/web/web_files.h"
#include "platform/web/web_pages.h"

#include <algorithm>

namespace {
// The search page is on the network, where the control cannot go.
constexpr const char* kSearchAddress = "about:search";
} // namespace

// FLimits is declared before FView in the class, so it is already initialised when the view is
// built from it.
TWebBrowser::TWebBrowser(TComponent* owner)
    : TCustomControl(owner), FView(std::make_unique<HtmlView>(FLimits))
{
    FTabStop = true;
    SetBounds(GetLeft(), GetTop(), 300, 150);
}

// Defined here, where HtmlView and THTMLDocument are complete types, which unique_ptr needs to
// delete them.
TWebBrowser::~TWebBrowser() = default;

// The view takes its limits at construction, so new limits mean a new, empty view. The history
// stays, and the program has to navigate again to show a page. A reference taken from GetView
// earlier dangles after this.
void TWebBrowser::SetLimits(const HtmlLimits& limits)
{
    FLimits = limits;
    FView = std::make_unique<HtmlView>(FLimits);
    FPageUtf8.clear();
    Invalidate();
}

void TWebBrowser::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // Added after the base has filled params, so its own styles are kept.
    params.Style |= WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;
}

void TWebBrowser::CreateWnd()
{
    TCustomControl::CreateWnd();
    // A page can be loaded before the window exists, when UpdateScrollBars does nothing. This
    // gives it its scroll bars and the real client size.
    LayoutPage();
}

// ---- navigation ------------------------------------------------------------------------------------

bool TWebBrowser::AllowNavigation(const AnsiString& url)
{
    // Stays false without a handler, so the navigation is then allowed.
    bool cancel = false;
    if (OnBeforeNavigate2)
        OnBeforeNavigate2(this, url, cancel);
    return !cancel;
}

void TWebBrowser::Navigate(const AnsiString& URL)
{
    if (!AllowNavigation(URL))
        return;
    // Loaded as a local first and added to the history afterwards, but before Completed, which
    // works out Back and Forward from the new index.
    HistoryEntry entry{URL, false, {}};
    Load(entry);
    // An entry with written text does not count as the same page. Navigating to "about:blank" from
    // a written "about:blank" adds an entry, and Back returns to the text.
    if (FHistoryIndex >= 0 && FHistory[FHistoryIndex].Address == URL && !FHistory[FHistoryIndex].IsWritten) {
        // Going to the page shown again reloads it and leaves the history as it was.
    } else {
        // Drops the entries ahead of the current one. With four entries and index 1, two are kept
        // and the new one becomes index 2; with no history, index -1 resizes to 0.
        FHistory.resize(FHistoryIndex + 1);
        FHistory.push_back(std::move(entry));
        FHistoryIndex = int(FHistory.size()) - 1;
    }
    Completed();
}

// Shows an entry without changing the history. It leaves FBusy set, so the caller has to finish
// with Completed.
void TWebBrowser::Load(const HistoryEntry& entry)
{
    FBusy = true;
    RaiseCommandState(CSC_UPDATECOMMANDS, true);
    if (!FDocument)
        FDocument = std::make_unique<THTMLDocument>(*this);
    // Written text takes precedence over the address, so Back and Forward bring the text back
    // instead of opening the address.
    if (entry.IsWritten) {
        ShowPage(Cp1251ToUtf8(entry.Written), entry.Address);
        return;
    }
    switch (KindOfAddress(entry.Address)) {
    case AddressKind::Blank:
        ShowPage({}, entry.Address);
        return;
    case AddressKind::Outside:
        ShowPage(OutsidePage(entry.Address), entry.Address);
        return;
    case AddressKind::LocalFile:
        // A file that cannot be read ends as an error page and not as an exception to the caller,
        // so Navigate still records the address and completes.
        try {
            const std::string bytes =
                ReadWebFile(LocalPathOfAddress(entry.Address), FLimits.MaxDocumentBytes);
            ShowPage(DecodePageBytes(bytes), entry.Address);
        } catch (const EWebBrowserError& error) {
            ShowErrorPage(entry.Address, error.Message());
        }
        return;
    }
}

void TWebBrowser::ShowPage(const std::string& utf8Page, const AnsiString& address)
{
    // The source and address are stored only once the view has accepted the page. When it refuses,
    // the view is left empty and the error page fills it.
    try {
        FView->Load(utf8Page, address);
        FPageUtf8 = utf8Page;
        FPageAddress = address;
    } catch (const EWebBrowserError& error) {
        ShowErrorPage(address, error.Message());
        return;
    }
    // All of this belongs to the page before: FFocusedLink is an index into its links, and
    // clearing FSelecting makes MouseUp ignore the release of a press begun on it. FScroll has to
    // be reset before LayoutPage, which scrolls to it.
    FScroll = TPoint{};
    FHoverLink.clear();
    FTitleTip.Follow(nullptr, {});
    FSelecting = false;
    FFocusedLink = -1;
    LayoutPage();
}

void TWebBrowser::ShowErrorPage(const AnsiString& address, const AnsiString& reason)
{
    // The control's own page is small and well formed; it cannot fail the limits in turn.
    FPageUtf8 = ErrorPage(address, reason);
    FPageAddress = address;
    FView->Load(FPageUtf8, address);
    FScroll = TPoint{};
    FFocusedLink = -1;
    LayoutPage();
}

void TWebBrowser::Completed()
{
    // Cleared before the events, so a handler that asks GetBusy gets false.
    FBusy = false;
    RaiseCommandState(CSC_NAVIGATEFORWARD, CanGoForward());
    RaiseCommandState(CSC_NAVIGATEBACK, CanGoBack());
    RaiseCommandState(CSC_UPDATECOMMANDS, true);
}

void TWebBrowser::RaiseCommandState(Integer command, bool enable)
{
    if (OnCommandStateChange)
        OnCommandStateChange(this, command, enable);
}

void TWebBrowser::GoTo(int historyIndex)
{
    if (historyIndex < 0 || historyIndex >= int(FHistory.size()))
        return;
    // Asked before the index moves, so a refusal leaves both the page and the history position
    // alone.
    if (!AllowNavigation(FHistory[historyIndex].Address))
        return;
    // Moved before Load, so handlers called during the load already get the new address from
    // GetLocationURL.
    FHistoryIndex = historyIndex;
    Load(FHistory[historyIndex]);
    Completed();
}

void TWebBrowser::GoBack()
{
    if (CanGoBack())
        GoTo(FHistoryIndex - 1);
}

void TWebBrowser::GoForward()
{
    if (CanGoForward())
        GoTo(FHistoryIndex + 1);
}

void TWebBrowser::ClearHistory()
{
    if (FHistoryIndex >= 0) {
        // Moved out first, because clear destroys the entries. As the only entry at index 0, it
        // leaves CanGoBack and CanGoForward both false.
        HistoryEntry shown = std::move(FHistory[std::size_t(FHistoryIndex)]);
        FHistory.clear();
        FHistory.push_back(std::move(shown));
        FHistoryIndex = 0;
    }
    RaiseCommandState(CSC_NAVIGATEFORWARD, false);
    RaiseCommandState(CSC_NAVIGATEBACK, false);
}

void TWebBrowser::Stop()
{
    // FBusy can be set here while a document is being written, or when a handler calls Stop in the
    // middle of a load.
    if (!FBusy)
        return;
    FBusy = false;
    RaiseCommandState(CSC_UPDATECOMMANDS, true);
}

void TWebBrowser::GoSearch()
{
    Navigate(kSearchAddress);
}

void TWebBrowser::FollowLink(const AnsiString& href, bool opensWindow)
{
    const AnsiString url = LinkAddress(ResolveAddress(FPageAddress, href));
    if (!AllowNavigation(url))
        return;
    // Tested on the href as written, before resolving. Neither the page nor the history changes
    // for such a link.
    if (href.starts_with('#')) {
        // A place on the page itself: the page shows from its top.
        ScrollTo(0, 0);
        return;
    }
    if (opensWindow) {
        bool cancel = false;
        if (OnNewWindow2)
            OnNewWindow2(this, cancel);
        if (cancel)
            return;
    }
    // BeforeNavigate2 has been answered for this address; Navigate would ask again.
    const TWebBrowserBeforeNavigate2 handler = std::exchange(OnBeforeNavigate2, nullptr);
    // Puts the handler back on leaving the scope, also when Navigate throws. Without it the
    // program would get no further BeforeNavigate2 events.
    struct Restore
    {
        TWebBrowserBeforeNavigate2& Slot;
        TWebBrowserBeforeNavigate2 Handler;
        ~Restore() { Slot = Handler; }
    } restore{OnBeforeNavigate2, handler};
    Navigate(url);
}

AnsiString TWebBrowser::GetLocationURL() const
{
    return FHistoryIndex >= 0 ? FHistory[FHistoryIndex].Address : AnsiString();
}

AnsiString TWebBrowser::GetLocationName() const
{
    return FView->GetTitle();
}

// ---- the written document --------------------------------------------------------------------------

void TWebBrowser::BeginWriting()
{
    // Busy lasts until ShowWritten; the page shown stays on screen meanwhile.
    FBusy = true;
    RaiseCommandState(CSC_UPDATECOMMANDS, true);
}

void TWebBrowser::ShowWritten(const AnsiString& text)
{
    // Text written before any navigation needs an entry to live in, so a blank one is made.
    // Otherwise the text replaces the content of the current entry and adds none.
    if (FHistoryIndex < 0) {
        FHistory.push_back({"about:blank", false, {}});
        FHistoryIndex = 0;
    }
    // Taken after the push_back above, which may move the entries in memory.
    HistoryEntry& entry = FHistory[FHistoryIndex];
    entry.IsWritten = true;
    entry.Written = text;
    ShowPage(Cp1251ToUtf8(text), entry.Address);
    // Writing does not change whether Back or Forward is possible, so their events are left out,
    // unlike in Completed.
    FBusy = false;
    RaiseCommandState(CSC_UPDATECOMMANDS, true);
}

// ---- layout and painting ---------------------------------------------------------------------------

TSize TWebBrowser::GetPageSize() const
{
    return TSize{FView->GetPageWidth(), FView->GetPageHeight()};
}

// The order matters: Layout gives the page size, the bars are set from it, and ScrollTo pulls the
// old position into the new range. If a page shrinks from 1000 to 800 pixels in a 400 pixel
// client, a position of 600 becomes 400. ScrollTo repaints nothing when the position holds, hence
// the Invalidate.
void TWebBrowser::LayoutPage()
{
    const TRect client = GetClientRect();
    FView->Layout(client.Width(), client.Height());
    UpdateScrollBars();
    ScrollTo(FScroll.X, FScroll.Y);
    Invalidate();
}

void TWebBrowser::Resize()
{
    TCustomControl::Resize();
    LayoutPage();
}

void TWebBrowser::Paint()
{
    HDC dc = GetCanvas()->GetHandle();
    TRect area{};
    // With an empty clip region, or when the call fails and area stays zero, the whole client is
    // painted.
    if (GetClipBox(dc, &area) == NULLREGION || area.Width() <= 0 || area.Height() <= 0)
        area = GetClientRect();
    FView->Paint(dc, FScroll, area);
    // DrawFocusRect inverts pixels, so it comes after the page; a second call on the same
    // rectangle would erase the frame.
    if (Focused() && FFocusedLink >= 0) {
        const TRect box = FocusedLinkRect();
        DrawFocusRect(dc, &box);
    }
}

void TWebBrowser::WMEraseBkgnd(TWMEraseBkgnd& message)
{
    message.Result = 1; // Paint covers every pixel it is asked for
}

void TWebBrowser::InvalidatePageRects(const std::vector<TRect>& rects)
{
    if (!HandleAllocated())
        return;
    // Copied by value to be moved from page to client pixels: a top of 500 with FScroll.Y at 450
    // becomes 50.
    for (TRect rect : rects) {
        OffsetRect(rect, -FScroll.X, -FScroll.Y);
        InvalidateRect(FHandle, &rect, FALSE);
    }
}

// ---- selection -------------------------------------------------------------------------------------

AnsiString TWebBrowser::GetSelectedText() const
{
    return FView->GetSelectedText();
}

void TWebBrowser::SelectAll()
{
    FView->SelectAll();
    Invalidate();
}

void TWebBrowser::CopyToClipboard()
{
    // Without a selection the clipboard keeps what it has.
    if (!FView->HasSelection())
        return;
    SetClipboardText(GetHandle(), FView->GetSelectedText());
}

template <> void ClassDescription<TWebBrowser>::Describe(TClassTables& t)
{
    // Message handlers are tied to their numbers by this table, so a new one needs a row here as
    // well as its declaration.
    t.Message(WM_HSCROLL, &TWebBrowser::WMHScroll);
    t.Message(WM_VSCROLL, &TWebBrowser::WMVScroll);
    t.Message(WM_ERASEBKGND, &TWebBrowser::WMEraseBkgnd);
    t.Message(WM_GETDLGCODE, &TWebBrowser::WMGetDlgCode);
    t.Message(CM_MOUSELEAVE, &TWebBrowser::CMMouseLeave);
    t.Message(CM_WANTSPECIALKEY, &TWebBrowser::CMWantSpecialKey);
    // What a form description gives the windows' browsers: their place, whether they show, their
    // menu and their place in the tab order.
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnBeforeNavigate2", &TWebBrowser::OnBeforeNavigate2);
    t.Field("OnStatusTextChange", &TWebBrowser::OnStatusTextChange);
    t.Field("OnNewWindow2", &TWebBrowser::OnNewWindow2);
    t.Field("OnCommandStateChange", &TWebBrowser::OnCommandStateChange);
}

IMPLEMENT_CLASS(TWebBrowser)
