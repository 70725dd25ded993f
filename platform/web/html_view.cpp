#include "platform/web/html_view.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/rtl/cp1251.h"
#include "platform/web/html_container_private.h"
#include "platform/web/html_root_element_private.h"
#include "platform/web/html_structure.h"
#include "platform/web/web_strings.h"

#include <algorithm>
#include <cmath>

// One word or blank of the laid-out page, in document order: what selection works on. Outside the
// anonymous namespace, as the view's native part holds them.
struct PageTextRun
{
    TRect Box;
    AnsiString Text; // CP1251
    const void* Cell = nullptr; // the table cell that holds the run, for telling cells apart
};

namespace {

TRect RectOf(const litehtml::position& pos)
{
    return TRect{pos.x, pos.y, pos.x + pos.width, pos.y + pos.height};
}

std::vector<TRect> RectsOf(const litehtml::position::vector& boxes)
{
    std::vector<TRect> out;
    out.reserve(boxes.size());
    for (const litehtml::position& pos : boxes)
        out.push_back(RectOf(pos));
    return out;
}

// True when a run comes before the point in reading order: on an earlier line, or on the
// point's line with its middle left of the point.
bool Precedes(const TRect& run, const TPoint& point)
{
    if (run.Bottom <= point.Y)
        return true;
    return run.Top <= point.Y && (run.Left + run.Right) / 2 < point.X;
}

// Visits the shown elements under root in document order (a stack of its own, children pushed in
// reverse); visit answers whether to go on into the element's children.
template <class Visit>
void WalkShownElements(const litehtml::element::ptr& root, Visit visit)
{
    std::vector<litehtml::element::ptr> pending{root};
    while (!pending.empty()) {
        litehtml::element::ptr element = std::move(pending.back());
        pending.pop_back();
        if (!element || !element->is_visible() || !visit(element))
            continue;
        for (std::size_t i = element->get_children_count(); i-- > 0;)
            pending.push_back(element->get_child(int(i)));
    }
}
// The nearest table cell around an element, none outside tables.
const void* CellOf(const litehtml::element::ptr& element)
{
    for (litehtml::element::ptr up = element->parent(); up; up = up->parent())
        if (up->get_display() == litehtml::display_table_cell)
            return up.get();
    return nullptr;
}
} // namespace

struct HtmlView::Native
{
    explicit Native(const HtmlLimits& limits) : Limits(limits), Container(limits)
    {
        Context.load_master_stylesheet(kHtmlMasterCss);
        Corrections.parse_stylesheet(kHtmlCorrectionsCss, "", nullptr, nullptr);
        Corrections.sort_selectors();
    }

    HtmlLimits Limits;
    litehtml::context Context;
    litehtml::css Corrections; // applied after the page's own styles
    HtmlContainer Container;
    litehtml::document::ptr Document; // declared last: it calls back into the container as it goes
    std::vector<PageTextRun> Runs;
    bool HasRuns = false;   // the runs are collected when selection or text first needs them
    std::vector<HtmlLinkBox> Links;
    bool HasLinks = false;  // collected when the keyboard first walks them, as the runs are
    int SelectionFirst = 0; // runs [SelectionFirst, SelectionEnd) are selected
    int SelectionEnd = 0;
    int PageWidth = 0;
    int PageHeight = 0;

    void CollectRuns();
    void CollectLinks();
    int RunIndexAt(const TPoint& point) const;
    AnsiString JoinRuns(int first, int end) const;
    // The innermost element under a page point that passes the test, or its nearest ancestor
    // that does; none when none does.
    template <class Test>
    litehtml::element::ptr ElementUp(const TPoint& page, Test test) const
    {
        if (!Document || !Document->root())
            return nullptr;
        for (litehtml::element::ptr element = Document->root()->get_element_by_point(page.X, page.Y, page.X, page.Y);
             element; element = element->parent())
            if (test(*element))
                return element;
        return nullptr;
    }
};

void HtmlView::Native::CollectRuns()
{
    if (HasRuns)
        return;
    HasRuns = true;
    Runs.clear();
    if (!Document)
        return;
    WalkShownElements(Document->root(), [this](const litehtml::element::ptr& element) {
        if (element->get_children_count() == 0) {
            litehtml::tstring text;
            element->get_text(text);
            if (!text.empty())
                Runs.push_back({RectOf(element->get_placement()), Utf8ToCp1251(text), CellOf(element)});
        }
        return true;
    });
}

int HtmlView::Native::RunIndexAt(const TPoint& point) const
{
    int index = 0;
    for (int i = 0; i < int(Runs.size()); ++i)
        if (Precedes(Runs[i].Box, point))
            index = i + 1;
    return index;
}

// Lines end with a line break and table cells with a tab, as text copied from a page reads in
// an editor; a blank that would open a line or a cell is the white space between rows or blocks
// and is left out.
AnsiString HtmlView::Native::JoinRuns(int first, int end) const
{
    AnsiString text;
    const PageTextRun* previous = nullptr;
    for (int i = first; i < end; ++i) {
        const PageTextRun& run = Runs[i];
        const bool isBlank = run.Text.find_first_not_of(" \t\r\n") == AnsiString::npos;
        if (previous != nullptr && (run.Box.Top >= previous->Box.Bottom || run.Cell != previous->Cell)) {
            if (isBlank)
                continue;
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            text += run.Box.Top >= previous->Box.Bottom ? "\r\n" : "\t";
        }
        // White space inside a line reads as one blank, whatever the page's source had there.
        text += isBlank ? AnsiString(" ") : run.Text;
        previous = &run;
    }
    return text;
}

HtmlView::HtmlView(const HtmlLimits& limits) : FNative(std::make_unique<Native>(limits))
{
}

HtmlView::~HtmlView() = default;

void HtmlView::Load(std::string_view utf8Page, const AnsiString& address)
{
    Clear();
    ParsedHtml parsed(utf8Page, FNative->Limits);
    FNative->Container.SetBaseAddress(address);
    parsed.HandOver([&](const char* text) {
        FNative->Document = litehtml::document::createFromUTF8(text, &FNative->Container, &FNative->Context,
                                                               &FNative->Corrections);
    });
    if (FNative->Document && IsOverLimits(*FNative->Document)) {
        Clear();
        throw EWebBrowserError(SHtmlTablesTooComplex);
    }
}

void HtmlView::Clear()
{
    FNative->Document.reset();
    FNative->Runs.clear();
    FNative->HasRuns = false;
    FNative->Links.clear();
    FNative->HasLinks = false;
    FNative->SelectionFirst = FNative->SelectionEnd = 0;
    FNative->PageWidth = FNative->PageHeight = 0;
    FNative->Container.ForgetPictures();
}

bool HtmlView::HasPage() const
{
    return FNative->Document != nullptr;
}

AnsiString HtmlView::GetTitle() const
{
    return FNative->Container.GetCaption();
}

void HtmlView::Layout(int viewportWidth, int viewportHeight)
{
    Native& n = *FNative;
    n.Container.SetViewport(viewportWidth, viewportHeight);
    if (!n.Document)
        return;
    n.Document->media_changed();
    n.Document->render(std::max(1, viewportWidth));
    n.PageWidth = std::clamp(n.Document->width(), 0, n.Limits.MaxLayoutExtent);
    n.PageHeight = std::clamp(n.Document->height(), 0, n.Limits.MaxLayoutExtent);
    n.Runs.clear();
    n.HasRuns = false;
    n.Links.clear();
    n.HasLinks = false;
    n.SelectionFirst = n.SelectionEnd = 0;
}

int HtmlView::GetPageWidth() const
{
    return FNative->PageWidth;
}

int HtmlView::GetPageHeight() const
{
    return FNative->PageHeight;
}

COLORREF HtmlView::GetBackground() const
{
    if (!FNative->Document)
        return RGB(255, 255, 255);
    const litehtml::element::ptr root = FNative->Document->root();
    for (const litehtml::element::ptr& element : {root, root ? root->select_one("body") : nullptr}) {
        if (!element)
            continue;
        if (const litehtml::background* background = element->get_background(true);
            background && background->m_color.alpha != 0)
            return RGB(background->m_color.red, background->m_color.green, background->m_color.blue);
    }
    return RGB(255, 255, 255);
}

void HtmlView::Paint(HDC dc, const TPoint& scroll, const TRect& area, double scale)
{
    Native& n = *FNative;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, area.Left, area.Top, area.Right, area.Bottom);
    HBRUSH background = CreateSolidBrush(GetBackground());
    FillRect(dc, &area, background);
    DeleteObject(background);
    if (n.Document) {
        const litehtml::position clip(int(std::floor(area.Left / scale)), int(std::floor(area.Top / scale)),
                                      int(std::ceil(area.Width() / scale)) + 1,
                                      int(std::ceil(area.Height() / scale)) + 1);
        n.Container.BeginDraw(dc, scale);
        n.Document->draw(reinterpret_cast<litehtml::uint_ptr>(dc), -scroll.X, -scroll.Y, &clip);
        n.Container.EndDraw();
        for (const TRect& shown : SelectionBoxes(scroll, area, scale))
            InvertRect(dc, &shown);
    }
    RestoreDC(dc, saved);
}

std::vector<TRect> HtmlView::SelectionBoxes(const TPoint& scroll, const TRect& area, double scale) const
{
    const Native& n = *FNative;
    std::vector<TRect> out;
    for (int i = n.SelectionFirst; i < n.SelectionEnd; ++i) {
        const TRect& box = n.Runs[i].Box;
        const TRect shown{int(std::lround((box.Left - scroll.X) * scale)), int(std::lround((box.Top - scroll.Y) * scale)),
                          int(std::lround((box.Right - scroll.X) * scale)),
                          int(std::lround((box.Bottom - scroll.Y) * scale))};
        TRect seen;
        if (IntersectRect(seen, shown, area))
            out.push_back(shown);
    }
    return out;
}

std::vector<TRect> HtmlView::MouseMove(const TPoint& page, const TPoint& client)
{
    litehtml::position::vector boxes;
    if (FNative->Document)
        FNative->Document->on_mouse_over(page.X, page.Y, client.X, client.Y, boxes);
    return RectsOf(boxes);
}

std::vector<TRect> HtmlView::MouseDown(const TPoint& page, const TPoint& client)
{
    litehtml::position::vector boxes;
    if (FNative->Document)
        FNative->Document->on_lbutton_down(page.X, page.Y, client.X, client.Y, boxes);
    return RectsOf(boxes);
}

HtmlLinkClick HtmlView::MouseUp(const TPoint& page, const TPoint& client, std::vector<TRect>& changed)
{
    litehtml::position::vector boxes;
    if (FNative->Document)
        FNative->Document->on_lbutton_up(page.X, page.Y, client.X, client.Y, boxes);
    changed = RectsOf(boxes);
    return FNative->Container.TakeClickedLink();
}

std::vector<TRect> HtmlView::MouseLeave()
{
    litehtml::position::vector boxes;
    if (FNative->Document)
        FNative->Document->on_mouse_leave(boxes);
    return RectsOf(boxes);
}

AnsiString HtmlView::TitleAt(const TPoint& page) const
{
    const litehtml::element::ptr titled = FNative->ElementUp(
        page, [](const litehtml::element& element) { return element.get_attr("title") != nullptr; });
    return titled ? Utf8ToCp1251(titled->get_attr("title")) : AnsiString();
}

AnsiString HtmlView::LinkAt(const TPoint& page) const
{
    const litehtml::element::ptr link = FNative->ElementUp(
        page, [](const litehtml::element& element) { return std::string_view(element.get_tagName()) == "a"; });
    const char* href = link ? link->get_attr("href") : nullptr;
    return href ? Utf8ToCp1251(href) : AnsiString();
}

void HtmlView::Native::CollectLinks()
{
    if (HasLinks)
        return;
    HasLinks = true;
    Links.clear();
    if (!Document)
        return;
    // A link's box is the union of its shown text: an inline element has no box of its own.
    auto textBox = [](const litehtml::element::ptr& link) {
        TRect box{};
        WalkShownElements(link, [&box](const litehtml::element::ptr& element) {
            if (element->get_children_count() == 0) {
                const TRect part = RectOf(element->get_placement());
                if (part.Width() > 0 && part.Height() > 0) {
                    if (box.Width() <= 0)
                        box = part;
                    else
                        UnionRect(box, box, part);
                }
            }
            return true;
        });
        return box;
    };
    WalkShownElements(Document->root(), [&](const litehtml::element::ptr& element) {
        const char* href = std::string_view(element->get_tagName()) == "a" ? element->get_attr("href") : nullptr;
        if (href == nullptr)
            return true;
        const TRect box = textBox(element);
        if (box.Width() > 0)
            Links.push_back({Utf8ToCp1251(href), box});
        return false;
    });
}

const std::vector<HtmlLinkBox>& HtmlView::Links() const
{
    FNative->CollectLinks();
    return FNative->Links;
}

void HtmlView::SelectBetween(const TPoint& from, const TPoint& to)
{
    // Both points are places between runs; a run is taken once the drag passes its middle.
    FNative->CollectRuns();
    const int a = FNative->RunIndexAt(from);
    const int b = FNative->RunIndexAt(to);
    FNative->SelectionFirst = std::min(a, b);
    FNative->SelectionEnd = std::max(a, b);
}

void HtmlView::SelectAll()
{
    FNative->CollectRuns();
    FNative->SelectionFirst = 0;
    FNative->SelectionEnd = int(FNative->Runs.size());
}

void HtmlView::ClearSelection()
{
    FNative->SelectionFirst = FNative->SelectionEnd = 0;
}

bool HtmlView::HasSelection() const
{
    return FNative->SelectionEnd > FNative->SelectionFirst;
}

AnsiString HtmlView::GetSelectedText() const
{
    return FNative->JoinRuns(FNative->SelectionFirst, FNative->SelectionEnd);
}

AnsiString HtmlView::GetText() const
{
    FNative->CollectRuns();
    return FNative->JoinRuns(0, int(FNative->Runs.size()));
}
