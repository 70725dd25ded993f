#pragma once

#include "platform/forms/custom_control.h"
#include "platform/rtl/delegate.h"
#include "platform/web/html_limits.h"
#include "platform/web/link_title_tip.h"
#include "platform/web/web_fwd.h"

#include <memory>
#include <string>
#include <vector>

// The command numbers the program passes to CommandStateChange and ExecWB.
inline constexpr Integer CSC_UPDATECOMMANDS = -1;
inline constexpr Integer CSC_NAVIGATEFORWARD = 1;
inline constexpr Integer CSC_NAVIGATEBACK = 2;
inline constexpr Integer OLECMDID_PRINT = 6;
inline constexpr Integer OLECMDEXECOPT_DODEFAULT = 0;
inline constexpr Integer OLECMDEXECOPT_PROMPTUSER = 1;
inline constexpr Integer OLECMDEXECOPT_DONTPROMPTUSER = 2;

// Raised before every navigation, link clicks included; setting Cancel keeps the page as it is.
using TWebBrowserBeforeNavigate2 = TDelegate<void(TObject* sender, const AnsiString& URL, bool& Cancel)>;
// The status text: the address of the link under the mouse, "" when the mouse leaves it.
using TWebBrowserStatusTextChange = TDelegate<void(TObject* sender, const AnsiString& Text)>;
// A page asks for a new window (a link with a target of "_blank"); setting Cancel refuses it,
// otherwise the link opens in this control, which has no other windows to offer.
using TWebBrowserNewWindow2 = TDelegate<void(TObject* sender, bool& Cancel)>;
// Command CSC_NAVIGATEFORWARD or CSC_NAVIGATEBACK became enabled or disabled, or
// CSC_UPDATECOMMANDS: something else changed (Busy among it).
using TWebBrowserCommandStateChange = TDelegate<void(TObject* sender, Integer Command, bool Enable)>;

// The embedded browser control. It shows local pages ("file:///..." addresses), "about:blank",
// written documents, and for every other address a page of its own saying that it cannot be
// reached. Pages load synchronously: Navigate returns with the page laid out and Busy false.
class TWebBrowser : public TCustomControl
{
    DECLARE_CLASS(TWebBrowser, TCustomControl)

public:
    explicit TWebBrowser(TComponent* owner);
    ~TWebBrowser() override;

    void Navigate(const AnsiString& URL);
    // nullptr until the first navigation has completed.
    THTMLDocument* GetDocument() const { return FDocument.get(); }
    bool GetBusy() const { return FBusy; }
    void GoBack();
    void GoForward();
    // Forgets the pages before and after the one shown: Back and Forward have nowhere to go (a
    // control kept for several documents must not lead back into the one shown before).
    void ClearHistory();
    // Nothing loads in the background, so there is nothing to stop; Busy becomes False.
    void Stop();
    // The search page lives on the network: the control shows that it cannot be reached.
    void GoSearch();
    // OLECMDID_PRINT prints the page shown, on the application's printer; with
    // OLECMDEXECOPT_PROMPTUSER the print dialog comes first and cancelling it prints nothing.
    // Other commands do nothing.
    void ExecWB(Integer cmdID, Integer cmdExecOpt);

    AnsiString GetLocationURL() const;
    AnsiString GetLocationName() const; // the page's title
    bool CanGoBack() const { return FHistoryIndex > 0; }
    bool CanGoForward() const { return FHistoryIndex + 1 < int(FHistory.size()); }

    // What the user selected with the mouse (or Ctrl+A), in CP1251, and Ctrl+C's copy of it.
    AnsiString GetSelectedText() const;
    void SelectAll();
    void CopyToClipboard();
    // The title tip of what the pointer rests on, as shown; "" while none shows.
    AnsiString GetTitleTipText() const { return FTitleTip.ShownText(); }

    // The page's top left corner shown at the client's top left, and the page's size.
    TPoint GetScrollPosition() const { return FScroll; }
    void ScrollTo(Integer x, Integer y);
    TSize GetPageSize() const;
    HtmlView& GetView() { return *FView; }

    const HtmlLimits& GetLimits() const { return FLimits; }
    void SetLimits(const HtmlLimits& limits);

    TWebBrowserBeforeNavigate2 OnBeforeNavigate2;
    TWebBrowserStatusTextChange OnStatusTextChange;
    TWebBrowserNewWindow2 OnNewWindow2;
    TWebBrowserCommandStateChange OnCommandStateChange;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    bool DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;

    void WMHScroll(TWMScroll& message);
    void WMVScroll(TWMScroll& message);
    void WMEraseBkgnd(TWMEraseBkgnd& message);
    void WMGetDlgCode(TWMGetDlgCode& message);
    void CMMouseLeave(TCMMouseEnterLeave& message);
    // Tab is the browser's while a link lies ahead in its direction, Enter while a link has the
    // focus; otherwise they go on to the window (its tab order, its default button).
    void CMWantSpecialKey(TWMKey& message);

private:
    friend class THTMLDocument;

    // One place in the history: an address, and the text written into it, if any.
    struct HistoryEntry
    {
        AnsiString Address;
        bool IsWritten = false;
        AnsiString Written; // CP1251
    };

    bool AllowNavigation(const AnsiString& url);
    void Load(const HistoryEntry& entry);
    void ShowPage(const std::string& utf8Page, const AnsiString& address);
    void ShowErrorPage(const AnsiString& address, const AnsiString& reason);
    void Completed();
    void FollowLink(const AnsiString& href, bool opensWindow);
    void GoTo(int historyIndex);
    void LayoutPage();
    void UpdateScrollBars();
    void ScrollByCode(const TWMScroll& message, bool horizontal);
    void SetHoverLink(const AnsiString& href);
    // The keyboard's link: moves it by step (1 forward, -1 back) and brings it into sight.
    void MoveLinkFocus(int step);
    bool HasLinkAhead(int step) const;
    TRect FocusedLinkRect() const; // client pixels; empty when no link has the focus
    void InvalidatePageRects(const std::vector<TRect>& rects);
    TPoint PagePoint(Integer x, Integer y) const { return TPoint{x + FScroll.X, y + FScroll.Y}; }
    void RaiseCommandState(Integer command, bool enable);
    // The written document: open while the program writes, shown when it closes.
    void BeginWriting();
    void ShowWritten(const AnsiString& text);
    void PrintPage();

    HtmlLimits FLimits;
    std::unique_ptr<HtmlView> FView;
    std::unique_ptr<THTMLDocument> FDocument;
    std::string FPageUtf8; // the page shown, for printing
    AnsiString FPageAddress;
    std::vector<HistoryEntry> FHistory;
    int FHistoryIndex = -1;
    bool FBusy = false;
    TPoint FScroll;
    AnsiString FHoverLink; // href as written
    LinkTitleTip FTitleTip; // the title of what the pointer rests on
    bool FSelecting = false;
    bool FDragged = false;
    TPoint FPressPoint; // page point of the left button press
    int FFocusedLink = -1; // index in the page's links of the one Tab came to, -1 for none
};
