/*
 * Builds, measures, places and paints the content of the shared hint window. ShowHint gets a view
 * info from the hint source of the manager's hint object, from a bar's painter or as plain text,
 * then calls PrepareWindow, Calculate and the placement in that order. The view info keeps its
 * layout in coordinates that start at 0, 0, and Paint draws from it until the window is hidden,
 * which drops it. The window and the two source adapters are single shared objects, so an adapter
 * speaks for the object last passed to HintSourceOf.
 */
#include "controls/bars/bar_hint_window.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_caption_buttons.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_skin_interface.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/forms/application.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/shortcuts.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/region.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/numbers.h"
#include "platform/user/monitors.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>

namespace
{
// Created by the first BarHintWindow call and set back to null by the window's destructor.
TdxBarHintWindow* gHintWindow = nullptr;

TPoint CursorPos()
{
    POINT p{};
    GetCursorPos(&p);
    return {p.X, p.Y};
}

// The work area of the monitor nearest to the point, so a point outside the monitors still gets
// one. If the query fails, the general work area serves instead.
TRect WorkAreaAt(const TPoint& p)
{
    MONITORINFO info;
    info.cbSize = sizeof(MONITORINFO);
    if (GetMonitorInfo(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &info))
        return info.rcWork;
    return MonitorWorkArea();
}

// The drawing interface of a skin object, asked at every use.
InterfacePtr<IdxSkin> SkinOf(IInterface* skinObject)
{
    return skinObject != nullptr ? Supports<IdxSkin>(skinObject) : InterfacePtr<IdxSkin>();
}

// Cuts a hint at its first bar character: "Save|Saves the file" gives "Save". Without a bar the
// whole text is returned, and a leading bar gives an empty text.
AnsiString ShortHint(const AnsiString& hint)
{
    const auto bar = hint.find('|');
    return bar == AnsiString::npos ? hint : hint.substr(0, bar);
}

// The hint source of an item control: its short hint and shortcut while the mouse is over it on
// a bar window that shows hints, its screen tip through the bar window's painter, its enabled
// state, and the painter's placement under its rectangle.
class TdxBarItemControlHintSource : public IdxBarHintSource
{
public:
    // Set by HintSourceOf before it hands out the shared adapter; not owned.
    TdxBarItemControl* Control = nullptr;

    // The first parameter is left untouched, so the true set by ShowBarHintNow stands and a
    // refusal hides the hint.
    bool GetHintText(bool&, AnsiString& hint, AnsiString& shortCut) override
    {
        TCustomdxBarControl* bar = Control->GetBarControl();
        // A bar hidden meanwhile (the ribbon tab its command left) keeps its controls' places: the
        // mouse resting there is over another window by now.
        if (bar == nullptr || !bar->HandleAllocated() || !bar->ShowsHint() || !IsWindowVisible(bar->Handle()))
            return false;
        // The mouse may have moved during the show pause, so the position is read again and tested
        // against the control.
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(bar->Handle(), &p);
        if (bar->ItemControlAtPos({p.X, p.Y}) != Control)
            return false;
        hint = ShortHint(Control->GetHint());
        const TShortCut key = Control->GetShortCut();
        // The leading space lets the shortcut be appended straight to the hint: "Save" and Ctrl+S
        // become "Save (Ctrl+S)".
        shortCut = key != 0 ? " (" + ShortCutToText(key) + ")" : AnsiString();
        return true;
    }
    TObject* CreateHintViewInfo(const AnsiString& hint, const AnsiString& shortCut) override
    {
        TCustomdxBarControl* bar = Control->GetBarControl();
        TdxBarItem* item = Control->GetItem();
        TdxBarScreenTip* tip = item != nullptr ? item->GetScreenTip() : nullptr;
        return bar->GetPainter()->CreateHintViewInfo(bar->GetBarManager(), hint, tip, shortCut);
    }
    bool IsHintEnabled() override { return Control->GetEnabled(); }
    void GetHintPosition(const TPoint& cursorPos, int, TPoint& position) override
    {
        TCustomdxBarControl* bar = Control->GetBarControl();
        TRect r = Control->GetItemRect();
        // Maps the rectangle in place from client to screen coordinates, treating it as two
        // points.
        MapWindowPoints(bar->Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        position = bar->GetPainter()->GetHintPosition(bar, r, cursorPos);
    }
};

TdxBarItemControlHintSource gItemControlSource;

// The hint source of a caption button: while it is hot, its short hint and its screen tip
// through the painter of the window that shows its bar, placed under the button.
class TdxBarCaptionButtonHintSource : public IdxBarHintSource
{
public:
    TdxBarCaptionButton* Button = nullptr;

    bool GetHintText(bool&, AnsiString& hint, AnsiString& shortCut) override
    {
        shortCut.clear();
        if (Window() == nullptr || Button->GetState() != TdxBarCaptionButton::kHot)
            return false;
        hint = ShortHint(Button->GetHint());
        // A screen tip is enough by itself, so true can come back with an empty hint.
        return !hint.empty() || Button->GetScreenTip() != nullptr;
    }
    TObject* CreateHintViewInfo(const AnsiString& hint, const AnsiString& shortCut) override
    {
        TCustomdxBarControl* window = Window();
        return window->GetPainter()->CreateHintViewInfo(window->GetBarManager(), hint, Button->GetScreenTip(), shortCut);
    }
    bool IsHintEnabled() override { return Button->GetEnabled(); }
    void GetHintPosition(const TPoint& cursorPos, int, TPoint& position) override
    {
        TCustomdxBarControl* window = Window();
        RECT frame;
        GetWindowRect(window->Handle(), &frame);
        TRect r = Button->Rect;
        // The button's rectangle counts from the corner of the window frame, not of the client
        // area, so the frame's screen position is added.
        OffsetRect(r, frame.Left, frame.Top);
        position = window->GetPainter()->GetHintPosition(window, r, cursorPos);
    }

private:
    // The window the button's rectangle belongs to; nullptr when its bar shows none.
    TCustomdxBarControl* Window() const
    {
        TdxBar* bar = Button->GetBar();
        TCustomdxBarControl* window = bar != nullptr ? bar->GetBarControl() : nullptr;
        return window != nullptr && window->HandleAllocated() ? window : nullptr;
    }
};

TdxBarCaptionButtonHintSource gCaptionButtonSource;

// Uses the system's status font, or only sets size 8 when the metrics can't be read. The structure
// size has to be filled in before the call.
void FillDefaultStatusFont(TFont* font)
{
    NONCLIENTMETRICS metrics;
    metrics.cbSize = sizeof(NONCLIENTMETRICS);
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0))
        font->SetHandle(CreateFontIndirect(&metrics.lfStatusFont));
    else
        font->SetSize(8);
}
} // namespace

// An object that is a source itself comes first; item controls and caption buttons go through the
// shared adapters. A later call for another control redirects the adapter returned earlier, so the
// result is for use at once, not for keeping. Null or another kind of object gives nullptr.
IdxBarHintSource* HintSourceOf(TObject* object)
{
    if (auto* source = dynamic_cast<IdxBarHintSource*>(object))
        return source;
    if (auto* control = dynamic_cast<TdxBarItemControl*>(object)) {
        gItemControlSource.Control = control;
        return &gItemControlSource;
    }
    if (auto* button = dynamic_cast<TdxBarCaptionButton*>(object)) {
        gCaptionButtonSource.Button = button;
        return &gCaptionButtonSource;
    }
    return nullptr;
}

// --- View infos ----------------------------------------------------------------------------------

void TdxBarCustomHintViewInfo::PrepareWindow(TdxBarHintWindow* window)
{
    // The mode comes first because changing it recreates the window. When it stays the same
    // nothing is created, so HandleNeeded then provides the handle that ShowHint measures with.
    window->SetScreenTipMode(IsScreenTip());
    window->HandleNeeded();
}

TdxBarHintViewInfo::TdxBarHintViewInfo(TdxBarManager* manager, const AnsiString& text, const AnsiString& shortCut,
                                       const TPoint& pos)
    : TdxBarCustomHintViewInfo(manager), FText(text.empty() ? AnsiString() : text + shortCut), FPos(pos)
{
}

void TdxBarHintViewInfo::PrepareWindow(TdxBarHintWindow* window)
{
    TdxBarCustomHintViewInfo::PrepareWindow(window);
    window->SetCaption(FText);
    SetFont(window);
    window->SetColor(Application() != nullptr ? Application()->HintColor : clInfoBk);
}

// Sets up the window's own font and keeps a pointer to it for Calculate and DrawText.
// PrepareWindow therefore has to run before measuring, or the canvas would measure with whatever
// font it has.
void TdxBarHintViewInfo::SetFont(TdxBarHintWindow* window)
{
    TFont* font = window->GetFont();
    if (FBarManager == nullptr || FBarManager->GetUseSystemFont())
        FillDefaultStatusFont(font);
    else
        font->Assign(FBarManager->GetFont());
    font->SetColor(clInfoText);
    FFont = font;
}

// Added to the measured text to get the bounds: a text of 100 by 13 makes a window of 106 by 19.
void TdxBarHintViewInfo::GetExtraSize(TSize& size)
{
    size = {6, 6};
}

// Takes 4 of the 6 extra pixels in each direction. For bounds of 106 by 19 this gives 3, 3, 105,
// 18, which is 102 by 15 for a text of 100 by 13, so the lines break as they were measured.
void TdxBarHintViewInfo::GetTextRect(TRect& rect)
{
    rect = FBoundsRect;
    rect.Left += 3;
    rect.Top += 3;
    rect.Right -= 1;
    rect.Bottom -= 1;
}

// Empty text leaves empty bounds, which ShowHint takes as nothing to show.
void TdxBarHintViewInfo::Calculate(TCanvas* canvas)
{
    FBoundsRect = {};
    if (FText.empty())
        return;
    if (FFont != nullptr)
        canvas->GetFont()->Assign(FFont);
    // The width is the wrapping limit, that of the monitor the hint was asked for on. DT_CALCRECT
    // replaces it with the width used and fills in the height.
    TRect r{0, 0, WorkAreaAt(FPos).Width(), 0};
    ::DrawText(canvas->GetHandle(), FText.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    TSize extra{};
    GetExtraSize(extra);
    FBoundsRect = {0, 0, r.Width() + extra.cx, r.Height() + extra.cy};
}

void TdxBarHintViewInfo::DrawText(TCanvas* canvas)
{
    TRect r{};
    GetTextRect(r);
    if (FFont != nullptr)
        canvas->GetFont()->Assign(FFont);
    canvas->GetBrush()->SetStyle(bsClear);
    ::DrawText(canvas->GetHandle(), FText.c_str(), -1, &r, DT_NOPREFIX | DT_NOCLIP | DT_WORDBREAK);
}

void TdxBarHintViewInfo::Paint(TCanvas* canvas)
{
    TRect r = FBoundsRect;
    DrawEdge(canvas->GetHandle(), &r, BDR_RAISEDOUTER, BF_RECT);
    DrawText(canvas);
}

TdxBarLikeHintScreenTipViewInfo::TdxBarLikeHintScreenTipViewInfo(TdxBarManager* manager, const AnsiString& text,
                                                                 const AnsiString& shortCut, const TPoint& pos,
                                                                 IInterface* skin)
    : TdxBarHintViewInfo(manager, text, shortCut, pos), FSkin(skin)
{
}

void TdxBarLikeHintScreenTipViewInfo::GetExtraSize(TSize& size)
{
    size = {11, 11};
}

// A text of 100 by 13 has bounds of 111 by 24 and gets 101 by 12 here. The height is one pixel
// short of the text, and DT_NOCLIP in DrawText keeps the last row from being cut.
void TdxBarLikeHintScreenTipViewInfo::GetTextRect(TRect& rect)
{
    rect = FBoundsRect;
    InflateRect(rect, -5, -6);
}

void TdxBarLikeHintScreenTipViewInfo::Paint(TCanvas* canvas)
{
    // Without a skin the text stands on the window colour that TdxBarHintWindow::Paint has filled
    // in.
    if (InterfacePtr<IdxSkin> skin = SkinOf(FSkin))
        skin->DrawPart(canvas->GetHandle(), FBoundsRect, 40, 0);
    DrawText(canvas);
}

// --- Screen tip bands -------------------------------------------------------------------------------

TdxBarScreenTipBandViewInfo::TdxBarScreenTipBandViewInfo(TdxBarCustomScreenTipBand* band, const AnsiString& hintText,
                                                         const AnsiString& shortCut)
    : FBand(band), FHintText(hintText), FShortCut(shortCut)
{
}

// In the header the hint replaces the band's own text, and the shortcut follows whichever is used.
// The other bands show their own text without a shortcut.
AnsiString TdxBarScreenTipBandViewInfo::GetText() const
{
    if (FBand->GetBandType() != stbHeader)
        return FBand->GetText();
    return (FHintText.empty() ? FBand->GetText() : FHintText) + FShortCut;
}

int TdxBarScreenTipBandViewInfo::TextIndent() const
{
    return ScaleScreenTipLength(FBand->GetBandType() == stbDescription ? 14 : 6);
}

int TdxBarScreenTipBandViewInfo::VerticalIndent() const
{
    return ScaleScreenTipLength(FBand->GetBandType() == stbFooter ? 9 : 6);
}

// Width reserved for the glyph before scaling: 94 in the description, 16 in the header and footer.
// A narrower glyph is centred in it.
int TdxBarScreenTipBandViewInfo::GlyphColumnWidth() const
{
    return ScaleScreenTipLength(FBand->GetBandType() == stbDescription ? 108 - 14 : 16);
}

// Returns the band's height, or 0 when it has neither glyph nor text, and stores the glyph and
// text sizes that Place needs. Before scaling, a description 318 wide leaves 318 - 28 = 290 for
// the text; a glyph takes another 94 + 14, which leaves 182.
int TdxBarScreenTipBandViewInfo::Measure(TCanvas* canvas, int width)
{
    FWidth = width;
    FGlyphSize = {};
    FTextSize = {};
    const AnsiString text = GetText();
    const bool hasGlyph = FBand->HasGlyph();
    if (!hasGlyph && text.empty())
        return 0;
    const int indent = TextIndent();
    const int column = GlyphColumnWidth();
    int textWidth = width - 2 * indent;
    if (hasGlyph) {
        TBitmap* glyph = FBand->GetGlyph();
        // A glyph narrower than the column keeps its size. Otherwise it is fitted to the column
        // with its proportions kept: 188 by 100 in a column of 94 becomes 94 by 50.
        if (glyph->GetWidth() < column)
            FGlyphSize = {glyph->GetWidth(), glyph->GetHeight()};
        else
            FGlyphSize = {column, MulDiv(glyph->GetHeight(), column, glyph->GetWidth())};
        textWidth -= column + indent;
    }
    if (!text.empty()) {
        canvas->GetFont()->Assign(FBand->GetFont());
        // A panel narrower than the indents and the glyph column would give a negative width, so
        // it stops at 0.
        TRect r{0, 0, std::max(textWidth, 0), 0};
        UINT flags = DT_CALCRECT | DT_NOPREFIX;
        if (FBand->GetBandType() == stbDescription)
            flags |= DT_WORDBREAK;
        ::DrawText(canvas->GetHandle(), text.c_str(), -1, &r, flags);
        FTextSize = {r.Width(), r.Height()};
    }
    // The taller of glyph and text decides. Before scaling, a footer with a 16 pixel glyph and a
    // 13 pixel text is 16 + 2 * 9 = 34 high.
    return std::max(FGlyphSize.cy, FTextSize.cy) + 2 * VerticalIndent();
}

// Turns the sizes stored by Measure into rectangles, so Measure has to run first with the same
// width.
void TdxBarScreenTipBandViewInfo::Place(int width, int top, int height)
{
    FWidth = width;
    FTop = top;
    const int indent = TextIndent();
    const int column = GlyphColumnWidth();
    const int vIndent = VerticalIndent();
    const bool hasGlyph = FBand->HasGlyph();
    const int textTop = top + vIndent;
    if (FBand->GetTextAlign() == stbtaRight) {
        // With right alignment the glyph column stands on the left. In the 318 wide description
        // the text runs from 14 + 94 + 14 = 122 to 304, the same 182 that Measure allowed.
        const int left = hasGlyph ? indent + column + indent : indent;
        FTextBounds = {left, textTop, width - indent, textTop + FTextSize.cy};
    } else {
        FTextBounds = {indent, textTop, indent + FTextSize.cx, textTop + FTextSize.cy};
    }
    FGlyphBounds = {};
    if (hasGlyph) {
        // The column takes the side opposite the text. For left-aligned text in that description
        // it starts at 318 - 14 - 94 = 210.
        const int columnLeft = FBand->GetTextAlign() == stbtaRight ? indent : width - indent - column;
        const int glyphLeft = columnLeft + (column - FGlyphSize.cx) / 2;
        // In the description the glyph lines up with the top of the text, which may be much
        // taller; in the other bands it is centred in the height.
        const int glyphTop = FBand->GetBandType() == stbDescription ? top + vIndent : top + (height - FGlyphSize.cy) / 2;
        FGlyphBounds = {glyphLeft, glyphTop, glyphLeft + FGlyphSize.cx, glyphTop + FGlyphSize.cy};
    }
}

// Draws at the places set by Place. A footer gets two lines of one pixel along its top edge,
// separator2 above separator1, and a colour of clNone leaves its line out.
void TdxBarScreenTipBandViewInfo::Paint(TCanvas* canvas, TColor separator1, TColor separator2)
{
    if (FBand->GetBandType() == stbFooter) {
        const int margin = ScaleScreenTipLength(5);
        const TColor colors[2] = {separator2, separator1};
        for (int i = 0; i < 2; ++i) {
            if (colors[i] == clNone)
                continue;
            canvas->GetBrush()->SetStyle(bsSolid);
            canvas->GetBrush()->SetColor(colors[i]);
            canvas->FillRect({margin, FTop + i, FWidth - margin, FTop + i + 1});
        }
    }
    const AnsiString text = GetText();
    if (!text.empty()) {
        canvas->GetFont()->Assign(FBand->GetFont());
        // The separators leave a solid brush, which would fill the background behind the text.
        canvas->GetBrush()->SetStyle(bsClear);
        TRect r = FTextBounds;
        ::DrawText(canvas->GetHandle(), text.c_str(), -1, &r, DT_NOPREFIX | DT_WORDBREAK);
    }
    if (FBand->HasGlyph())
        canvas->StretchDraw(FGlyphBounds, FBand->GetGlyph());
}

// --- Screen tip ----------------------------------------------------------------------------------------

TdxBarScreenTipViewInfo::TdxBarScreenTipViewInfo(TdxBarManager* manager, TdxBarScreenTip* screenTip,
                                                 const AnsiString& hint, const AnsiString& shortCut, IInterface* skin)
    : TdxBarCustomHintViewInfo(manager),
      FScreenTip(screenTip),
      FShortCut(shortCut),
      FHintText(screenTip->GetUseHintAsHeader() ? hint : AnsiString()),
      FSkin(skin)
{
}

TdxBarScreenTipViewInfo::~TdxBarScreenTipViewInfo() = default;

std::unique_ptr<TdxBarScreenTipBandViewInfo> TdxBarScreenTipViewInfo::CreateBandViewInfo(TdxBarCustomScreenTipBand* band)
{
    // The hint text is empty unless the tip uses the hint as its header, so otherwise the header
    // falls back to its own text.
    return std::make_unique<TdxBarScreenTipBandViewInfo>(band, FHintText, FShortCut);
}

// Stacks header, description and footer from the top down. The width is fixed by the panel and
// only the height depends on the content: heights of 25, 60 and 34 put the bands at 0, 25 and 85
// and make the tip 119 high. Old bands are cleared first, so it can be called again.
void TdxBarScreenTipViewInfo::Calculate(TCanvas* canvas)
{
    FWidth = FScreenTip->GetPanelWidth();
    FBands.clear();
    TdxBarCustomScreenTipBand* bands[3] = {FScreenTip->GetHeader(), FScreenTip->GetDescription(),
                                           FScreenTip->GetFooterBand()};
    int top = 0;
    for (TdxBarCustomScreenTipBand* band : bands) {
        // The header also counts when only the hint gives it text. A shortcut alone doesn't make
        // it count.
        const bool counts = !band->GetText().empty() || band->HasGlyph() ||
                            (band->GetBandType() == stbHeader && !FHintText.empty());
        if (!counts)
            continue;
        std::unique_ptr<TdxBarScreenTipBandViewInfo> info = CreateBandViewInfo(band);
        const int height = info->Measure(canvas, FWidth);
        info->Place(FWidth, top, height);
        top += height;
        FBands.push_back(std::move(info));
    }
    // With no band left the bounds are empty, and ShowHint refuses to show the tip.
    FBoundsRect = top > 0 ? TRect{0, 0, FWidth, top} : TRect{};
}

void TdxBarScreenTipViewInfo::Paint(TCanvas* canvas)
{
    // Stays clNone without a skin, so a footer then gets only its white line.
    TColor separator2 = clNone;
    if (InterfacePtr<IdxSkin> skin = SkinOf(FSkin)) {
        skin->DrawPart(canvas->GetHandle(), FBoundsRect, 40, 0);
        separator2 = skin->GetPartColor(41, 0);
    }
    for (auto& band : FBands)
        band->Paint(canvas, TColor(0xFFFFFF), separator2);
}

// Makes the full screen tip when there is one and its repository, if it has one, shows
// descriptions. Otherwise it makes a simple hint in the same skin. The caller owns the new object.
TdxBarCustomHintViewInfo* CreateBarHintViewInfo(TdxBarManager* manager, const AnsiString& hint,
                                                const AnsiString& shortCut, TdxBarScreenTip* screenTip,
                                                IInterface* skinObject)
{
    TdxBarScreenTipRepository* repository = screenTip != nullptr ? screenTip->GetRepository() : nullptr;
    if (screenTip != nullptr && (repository == nullptr || repository->GetShowDescription()))
        return new TdxBarScreenTipViewInfo(manager, screenTip, hint, shortCut, skinObject);
    AnsiString text = hint;
    // In the simple hint the tip's header replaces the hint, unless the header is empty or the tip
    // uses the hint as its header.
    if (screenTip != nullptr && !screenTip->GetHeader()->GetText().empty() && !screenTip->GetUseHintAsHeader())
        text = screenTip->GetHeader()->GetText();
    return new TdxBarLikeHintScreenTipViewInfo(manager, text, shortCut, CursorPos(), skinObject);
}

// --- Hint window ------------------------------------------------------------------------------------------

TdxBarHintWindow::TdxBarHintWindow(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clInfoBk);
    GetCanvas()->GetBrush()->SetStyle(bsClear);
    // Not double-buffered: a window's pixels reach the screen only when its paint releases the
    // DC, so a hint never shows half painted, and a bitmap made for every paint would be waste.
    SetParentFont(false);
    SetParentColor(false);
    FVisible = false;
}

// Clears the shared pointer, so the next BarHintWindow call makes a new window instead of
// returning a deleted one.
TdxBarHintWindow::~TdxBarHintWindow()
{
    if (gHintWindow == this)
        gHintWindow = nullptr;
}

// A disabled popup that takes no input, owned by the application window. The drop shadow is a
// style of the window class, not of the window, so switching it takes the new registration in
// RecreateWindow.
void TdxBarHintWindow::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    params.Style = WS_POPUP | WS_DISABLED;
    params.ExStyle = WS_EX_TOOLWINDOW;
    params.WindowClass.style |= CS_SAVEBITS;
    // The platform reports version 6.1, past the first version with drop shadows.
    if (FScreenTipMode)
        params.WindowClass.style |= CS_DROPSHADOW;
    if (Application() != nullptr)
        params.WndParent = Application()->Handle();
}

void TdxBarHintWindow::SetScreenTipMode(bool value)
{
    if (FScreenTipMode == value)
        return;
    HideHint();
    FScreenTipMode = value;
    RecreateWindow();
}

// The order matters: a class can't be unregistered while a window of it exists, so the handle is
// destroyed first. HandleNeeded then creates the window through CreateParams with the current
// mode.
void TdxBarHintWindow::RecreateWindow()
{
    ++FRecreateCount;
    if (HandleAllocated())
        DestroyHandle();
    // The class carries the style of the mode: it is registered again with the new one.
    WNDCLASS registered{};
    if (GetClassInfo(nullptr, ClassName().c_str(), &registered))
        UnregisterClass(ClassName().c_str(), nullptr);
    HandleNeeded();
}

void TdxBarHintWindow::HideHint()
{
    if (HandleAllocated() && IsWindowVisible(Handle()))
        ShowWindow(Handle(), SW_HIDE);
}

bool TdxBarHintWindow::IsHintVisible()
{
    return HandleAllocated() && IsWindowVisible(Handle());
}

// Uses the window's current size, so ShowHint sets the bounds before calling it. At the right edge
// the hint is pushed back; at the bottom it moves above the point: with a bottom of 1040, a top of
// 1030 and a height of 40 it goes to 1030 - 40 - 20 = 970.
void TdxBarHintWindow::AdjustPosition(TPoint& p)
{
    const TRect area = WorkAreaAt(p);
    if (p.X + GetWidth() > area.Right)
        p.X = area.Right - GetWidth();
    if (p.Y + GetHeight() > area.Bottom)
        p.Y = p.Y - GetHeight() - 20;
    // Comes last, so a hint larger than the work area keeps its left and top edges in view.
    p.X = std::max(p.X, area.Left);
    p.Y = std::max(p.Y, area.Top);
}

// Returns false when there is no view info or it has no size. It doesn't hide a window still on
// screen in that case; ShowBarHintText does.
bool TdxBarHintWindow::ShowHint(TdxBarManager* manager, const AnsiString& text, const AnsiString& shortCut)
{
    FViewInfo.reset();
    TObject* hintObject = manager != nullptr ? manager->HintObject : nullptr;
    IdxBarHintSource* source = HintSourceOf(hintObject);
    TObject* made = nullptr;
    if (source != nullptr)
        made = source->CreateHintViewInfo(text, shortCut);
    else if (auto* bar = dynamic_cast<TCustomdxBarControl*>(hintObject))
        made = bar->GetPainter()->CreateHintViewInfo(manager, text + shortCut, nullptr);
    else
        made = new TdxBarHintViewInfo(manager, text, shortCut, CursorPos());
    std::unique_ptr<TdxBarCustomHintViewInfo> viewInfo(dynamic_cast<TdxBarCustomHintViewInfo*>(made));
    if (viewInfo == nullptr) {
        // The object made is not a hint view info, so the smart pointer is empty and the object
        // has to be deleted here. Deleting null does nothing.
        delete made;
        return false;
    }
    // Has to come before GetDC, because it may replace the window handle and sets the font used
    // for measuring.
    viewInfo->PrepareWindow(this);
    {
        TCanvas canvas;
        HDC dc = GetDC(Handle());
        canvas.SetHandle(dc);
        viewInfo->Calculate(&canvas);
        // The canvas only borrows the device context, so it lets go of it before the release.
        canvas.SetHandle(nullptr);
        ReleaseDC(Handle(), dc);
    }
    const TRect bounds = viewInfo->GetBoundsRect();
    // Stored only after PrepareWindow: a mode change there hides a visible window, and
    // WM_SHOWWINDOW would drop a view info already in place.
    FViewInfo = std::move(viewInfo);
    if (bounds.Width() <= 0 || bounds.Height() <= 0)
        return false;
    SetBounds(GetLeft(), GetTop(), bounds.Width(), bounds.Height());
    const TPoint cursor = CursorPos();
    // Plain text without a source or bar stays at the cursor, apart from what AdjustPosition
    // changes.
    TPoint p = cursor;
    if (source != nullptr)
        source->GetHintPosition(cursor, bounds.Height(), p);
    else if (auto* bar = dynamic_cast<TCustomdxBarControl*>(hintObject))
        p = bar->GetPainter()->GetHintPosition(bar, {cursor.X, cursor.Y, cursor.X, cursor.Y}, cursor);
    AdjustPosition(p);
    // Shows the window above the others without activating it, so the focus stays where the user
    // is working.
    SetWindowPos(Handle(), HWND_TOPMOST, p.X, p.Y, bounds.Width(), bounds.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // A window already visible at the same size would otherwise keep the old hint's picture.
    Invalidate();
    return true;
}

void TdxBarHintWindow::Paint()
{
    TCanvas* canvas = GetCanvas();
    if (FViewInfo != nullptr) {
        const TRect bounds = FViewInfo->GetBoundsRect();
        if (GetClientWidth() != bounds.Width() || GetClientHeight() != bounds.Height())
            SetBounds(GetLeft(), GetTop(), bounds.Width(), bounds.Height());
    }
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(GetColor());
    // Fills the whole client area, since WM_ERASEBKGND erases nothing and the last hint would show
    // through.
    canvas->FillRect(GetClientRect());
    canvas->GetBrush()->SetStyle(bsClear);
    if (FViewInfo != nullptr)
        FViewInfo->Paint(canvas);
}

void TdxBarHintWindow::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_NCHITTEST:
        message.Result = HTTRANSPARENT;  // the mouse passes through to the window beneath
        return;
    case WM_ERASEBKGND:
        message.Result = 1;  // Paint fills the whole client
        return;
    case WM_SHOWWINDOW:
        // The window is being hidden, so its content is released.
        if (message.WParam == 0)
            FViewInfo.reset();
        break;
    case WM_SIZE:
        TCustomControl::WndProc(message);
        // The right and bottom edges of the region are exclusive, hence the added pixel. The
        // system owns the region after SetWindowRgn, so it isn't deleted here.
        if (FScreenTipMode && HandleAllocated())
            SetWindowRgn(Handle(), CreateRoundRectRgn(0, 0, GetWidth() + 1, GetHeight() + 1, 2, 2), TRUE);
        return;
    default: break;
    }
    TCustomControl::WndProc(message);
}

// Creates the window at the first call. It has no owner component, so FreeBarHintWindow has to
// delete it.
TdxBarHintWindow* BarHintWindow()
{
    if (gHintWindow == nullptr)
        gHintWindow = new TdxBarHintWindow(nullptr);
    return gHintWindow;
}

// Lets callers ask about the window without creating it.
bool BarHintWindowExists()
{
    return gHintWindow != nullptr;
}

void FreeBarHintWindow()
{
    delete gHintWindow;
    gHintWindow = nullptr;
}

// The descriptions are empty: these classes add nothing of their own to the class tables.
template <> void ClassDescription<TdxBarCustomHintViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarCustomHintViewInfo)
template <> void ClassDescription<TdxBarHintViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarHintViewInfo)
template <> void ClassDescription<TdxBarLikeHintScreenTipViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarLikeHintScreenTipViewInfo)
template <> void ClassDescription<TdxBarScreenTipBandViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarScreenTipBandViewInfo)
template <> void ClassDescription<TdxBarScreenTipViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarScreenTipViewInfo)
template <> void ClassDescription<TdxBarHintWindow>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarHintWindow)
