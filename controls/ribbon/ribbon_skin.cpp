/*
 * Draws the elements of the ribbon from bitmap parts that are cut out of three atlases: form,
 * common and colour scheme. LoadSkin has to run before any drawing: it files the index of each
 * part in FParts under an element name and a state slot. The drawing operations look an element up
 * by name with Parts, turn the caller's state into a slot and draw through DrawPartState, which
 * skips empty slots, or DrawIndex, which doesn't test. The scheme class supplies the form and
 * scheme atlases and the colours. RegisterRibbonSkins hands one skin per scheme to the bar skin
 * manager, and UnregisterRibbonSkins takes them out again.
 */
#include "controls/ribbon/ribbon_skin.h"

#include "controls/foundation/gdiplus_binding.h"
#include "platform/classes/resources.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/rtl/char_case.h"

namespace {

// The text serves both as the skin's name and, in upper case, as the tail of the resource names,
// so changing it here also changes which atlases are looked for. A value outside the three schemes
// gives an empty name.
const char* SchemeName(TdxRibbonColorScheme scheme)
{
    switch (scheme) {
    case TdxRibbonColorScheme::Blue:
        return "Blue";
    case TdxRibbonColorScheme::Black:
        return "Black";
    case TdxRibbonColorScheme::Silver:
        return "Silver";
    }
    return "";
}

// Disposes an atlas once its parts are cut, also when cutting raised.
struct AtlasHolder
{
    explicit AtlasHolder(GpBitmap* bitmap) : Bitmap(bitmap) {}
    // A null bitmap is left alone, and so is any bitmap when GDI+ isn't available, since the
    // dispose function is reached through its binding.
    ~AtlasHolder()
    {
        if (Bitmap != nullptr && GdiPlusAvailable())
            GdiPlus().GdipDisposeImage(Bitmap);
    }
    // Copying is ruled out because two holders of one bitmap would dispose it twice.
    AtlasHolder(const AtlasHolder&) = delete;
    AtlasHolder& operator=(const AtlasHolder&) = delete;
    GpBitmap* Bitmap;
};

// The answer of Parts for an unknown element: every slot is 0, which DrawPartState takes as
// "nothing to draw".
const TdxRibbonPartStates kNoParts{};

}  // namespace

// ---- Loading -------------------------------------------------------------------------------------

void TdxCustomRibbonSkin::LoadSkin()
{
    {
        // The form and scheme loaders belong to the derived class and read its FScheme, so this
        // can't run from the base constructor. The inner blocks dispose each atlas before the next
        // one is loaded, which keeps one atlas at a time in memory.
        AtlasHolder form(LoadFormBitmap());
        LoadElements(form.Bitmap, TdxRibbonAtlas::Form);
    }
    {
        AtlasHolder common(LoadCommonBitmap());
        LoadElements(common.Bitmap, TdxRibbonAtlas::Common);
    }
    AtlasHolder scheme(LoadRibbonBitmap());
    LoadElements(scheme.Bitmap, TdxRibbonAtlas::Scheme);
}

// The caller owns the returned bitmap and has to dispose it; LoadSkin does so through an
// AtlasHolder.
GpBitmap* TdxCustomRibbonSkin::LoadBitmapFromResource(const char* resourceName)
{
    TResourceStream stream(HInstance, resourceName, RT_RCDATA);
    return CreateGPBitmapFromStream(&stream);
}

GpBitmap* TdxCustomRibbonSkin::LoadCommonBitmap()
{
    return LoadBitmapFromResource("RIBBONCOMMON");
}

// Goes through the whole part table and takes the rows of the given atlas. Each row expands to one
// or more parts, each cut from its source rectangle and stored under its slot number.
void TdxCustomRibbonSkin::LoadElements(GpBitmap* atlas, TdxRibbonAtlas which)
{
    for (const TdxRibbonPartRow& row : RibbonPartRows()) {
        if (row.Atlas != which)
            continue;
        // Rows of one element in two atlases (the menu scroll area) fill one array.
        std::string_view element = row.Element == "menu scroll area, normal" ? "menu scroll area" : row.Element;
        // The first row of an element creates its array; later rows, also from another atlas, add
        // to the same array. Slots that no row fills stay 0.
        TdxRibbonPartStates& states = FParts[element];
        for (const TdxRibbonPart& part : ExpandRibbonPartRow(row)) {
            const int index = AddNineGridPart(atlas, part.Source, row.Margins, part.ID, {}, row.InterpolationMode);
            states[part.Slot] = index;
        }
    }
}

// Uses find rather than the index operator, so that asking for an unknown name adds no entry. A
// misspelled name raises no error here; it just yields the empty set.
const TdxRibbonPartStates& TdxCustomRibbonSkin::Parts(std::string_view element) const
{
    const auto it = FParts.find(element);
    return it == FParts.end() ? kNoParts : it->second;
}

// ---- Drawing helpers ---------------------------------------------------------------------------

void TdxCustomRibbonSkin::DrawPartState(const TdxRibbonPartStates& parts, HDC dc, int state, const TRect& r)
{
    // The range test has to stand before the array access. An empty slot draws nothing, so callers
    // may pass states for which an element has no look.
    if (state >= 0 && state < 9 && parts[state] != 0)
        GetPart(parts[state])->Draw(dc, r, 255);
}

// Takes a part index, not a state, and doesn't test it for 0. It's meant for elements whose part
// is known to be loaded; use DrawPartState where a slot may be empty.
void TdxCustomRibbonSkin::DrawIndex(int index, HDC dc, const TRect& r, BYTE alpha)
{
    GetPart(index)->Draw(dc, r, alpha);
}

void TdxCustomRibbonSkin::FillPart(HDC dc, const TRect& r, TColor color)
{
    // The cast passes the value on as a plain RGB colour, with no lookup of system colours. The
    // brush is made for this one call and has to be deleted below, or each paint would leak a GDI
    // object.
    HBRUSH brush = CreateSolidBrush(COLORREF(color));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void TdxCustomRibbonSkin::DrawCaptionGlyph(HDC dc, const TRect& r, int kind, int row)
{
    static constexpr std::string_view kGlyphs[5] = {"caption glyph 0", "caption glyph 1", "caption glyph 2",
                                                    "caption glyph 3", "caption glyph 4"};
    // kind indexes the name array below, so it's checked here; row is checked by DrawPartState.
    if (kind < 0 || kind > 4)
        return;
    // Centres a 9 by 9 glyph and sets it one pixel lower. In a 25 by 20 rectangle at 0,0, x is 16
    // / 2 = 8 and y is 11 / 2 + 1 = 6, so the glyph covers 8,6 to 17,15.
    const int x = r.Left + (r.Width() - 9) / 2;
    const int y = r.Top + (r.Height() - 9) / 2 + 1;
    DrawPartState(Parts(kGlyphs[kind]), dc, row, {x, y, x + 9, y + 9});
}

void TdxCustomRibbonSkin::DrawMdiBackground(HDC dc, const TRect& r, int state)
{
    // These states are numbered differently from those of DrawButton: 1 becomes its state 2 and 2
    // becomes its state 4. Any other state gets a flat fill instead of a button face.
    if (state == 1)
        DrawButton(dc, r, 2);
    else if (state == 2)
        DrawButton(dc, r, 4);
    else
        FillPart(dc, r, GetPartColor(65, 0));
}

// ---- Operations ----------------------------------------------------------------------------------

void TdxCustomRibbonSkin::DrawApplicationButton(HDC dc, const TRect& r, int state)
{
    // The range is tested here because DrawIndex takes whatever index it gets; other states draw
    // nothing.
    if (state >= 0 && state <= 2)
        DrawIndex(Parts("application button")[state], dc, r);
}

void TdxCustomRibbonSkin::DrawApplicationMenuBorder(HDC dc, const TRect& r)
{
    DrawIndex(Parts("application menu border")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawApplicationMenuHeader(HDC dc, const TRect& r)
{
    DrawIndex(Parts("application menu header")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawApplicationMenuFooter(HDC dc, const TRect& r)
{
    DrawIndex(Parts("application menu footer")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawDropDownArrow(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("drop-down arrow"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawDropDownButtonPart(HDC dc, const TRect& r)
{
    DrawIndex(Parts("drop-down button part")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawButtonGroup(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("button group"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawButtonGroupBorderLeft(HDC dc, const TRect& r)
{
    DrawIndex(Parts("button group border left")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawButtonGroupSeparator(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("button group separator"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawButtonGroupBorderRight(HDC dc, const TRect& r)
{
    DrawIndex(Parts("button group border right")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawButtonGroupSplitButtonSeparator(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("button group split button separator"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawCollapsedGroup(HDC dc, const TRect& r, int state)
{
    // Only states 2, 3 and 4 have a look of their own.
    DrawPartState(Parts("collapsed group"), dc, state >= 2 && state <= 4 ? state : 0, r);
}

void TdxCustomRibbonSkin::DrawCollapsedGroupGlyphFrame(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("collapsed group glyph frame"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawEditFrame(HDC dc, const TRect& r)
{
    DrawIndex(Parts("edit frame")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawEditButton(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("edit button"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawFormBorders(HDC dc, const TRect& r, const TRect& borders, int captionHeight,
                                          bool active)
{
    // Slot 0 holds the active look and slot 1 the inactive one, for all five pieces of the frame.
    const int look = active ? 0 : 1;
    if (captionHeight > 0) {
        DrawIndex(Parts("caption left side")[look], dc, {r.Left, r.Top, r.Left + borders.Left, captionHeight});
        DrawIndex(Parts("caption right side")[look], dc, {r.Right - borders.Right, r.Top, r.Right, captionHeight});
    }
    DrawIndex(Parts("left border")[look], dc, {r.Left, borders.Top + captionHeight, r.Left + borders.Left, r.Bottom});
    DrawIndex(Parts("right border")[look], dc,
              {r.Right - borders.Right, borders.Top + captionHeight, r.Right, r.Bottom});
    // Drawn last and over the full width, so it covers the lower ends of the side borders, which
    // run down to r.Bottom.
    DrawIndex(Parts("bottom border")[look], dc, {r.Left, r.Bottom - borders.Bottom, r.Right, r.Bottom});
}

void TdxCustomRibbonSkin::DrawFormCaptionButton(HDC dc, const TRect& r, int kind, int state)
{
    // The background has looks for states 1, 2 and 4 only, kept in slots 0, 1 and 2; in other
    // states what is already behind the button stays visible.
    const auto& backgrounds = Parts("caption button background");
    if (state == 1)
        DrawIndex(backgrounds[0], dc, r);
    else if (state == 2)
        DrawIndex(backgrounds[1], dc, r);
    else if (state == 4)
        DrawIndex(backgrounds[2], dc, r);
    // The glyph has rows of its own for states 1 to 3. State 4 thus shows background slot 2 with
    // glyph row 0, and state 3 shows glyph row 3 without a background.
    DrawCaptionGlyph(dc, r, kind, state >= 1 && state <= 3 ? state : 0);
}

void TdxCustomRibbonSkin::DrawFormCaption(HDC dc, const TRect& r, bool active, bool noSideEdges)
{
    DrawIndex(Parts(noSideEdges ? "caption, no side edges" : "caption")[active ? 0 : 1], dc, r);
}

void TdxCustomRibbonSkin::DrawHelpButton(HDC dc, const TRect& r, bool, int state)
{
    // The help button shares its background with the MDI buttons; the unnamed flag has no effect.
    // The glyph keeps its 16 by 16 size and is centred: in a 22 by 22 rectangle it starts 3 pixels
    // in.
    DrawMdiBackground(dc, r, state);
    const int x = r.Left + (r.Width() - 16) / 2;
    const int y = r.Top + (r.Height() - 16) / 2;
    DrawIndex(Parts("help glyph")[0], dc, {x, y, x + 16, y + 16});
}

void TdxCustomRibbonSkin::DrawGroupScrollButton(HDC dc, const TRect& r, int kind, int state)
{
    // Kind 0 means right and any other value left. The element has three slots, so state 2 goes to
    // slot 1, state 4 to slot 2 and the rest to slot 0.
    const auto& parts = Parts(kind == 0 ? "group scroll button right" : "group scroll button left");
    DrawIndex(parts[state == 2 ? 1 : state == 4 ? 2 : 0], dc, r);
}

void TdxCustomRibbonSkin::DrawLargeButton(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("large button"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawLargeSplitButtonMainPart(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("large split button main part"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawLargeSplitButtonArrowPart(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("large split button arrow part"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawGroupCaptionButton(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("group caption button"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawGroupCaptionButtonGlyphFrame(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("group caption button glyph frame"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawMDIButton(HDC dc, const TRect& r, int button, int state)
{
    DrawMdiBackground(dc, r, state);
    // Buttons 0, 1 and others map to caption glyphs 0, 2 and 3; glyph 1 isn't used here. State 3
    // gets the flat background of DrawMdiBackground but still its own glyph row.
    const int kind = button == 0 ? 0 : button == 1 ? 2 : 3;
    DrawCaptionGlyph(dc, r, kind, state >= 1 && state <= 3 ? state : 0);
}

void TdxCustomRibbonSkin::DrawMenuCheckMark(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("menu check mark"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawMenuCheckFrame(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("menu check frame"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawMenuBackgroundRight(HDC dc, const TRect& r)
{
    DrawIndex(Parts("menu background right")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawMenuGlyphColumn(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("menu glyph column"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawMenuBackgroundLeft(HDC dc, const TRect& r)
{
    DrawIndex(Parts("menu background left")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawMenuDetachGrip(HDC dc, const TRect& r)
{
    DrawIndex(Parts("menu detach grip")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawMenuSeparator(HDC dc, const TRect& r)
{
    DrawIndex(Parts("menu separator")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawMenuBackgroundFill(HDC dc, const TRect& r)
{
    DrawIndex(Parts("menu background fill")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawMenuScrollArea(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("menu scroll area"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawProgressBar(HDC dc, const TRect& r)
{
    DrawIndex(Parts("progress bar")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawProgressFrame(HDC dc, const TRect& r)
{
    DrawIndex(Parts("progress frame")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawProgressBarCap(HDC dc, const TRect& r)
{
    DrawIndex(Parts("progress bar cap")[0], dc, r);
}

// Draws nothing by default; the scheme class paints the line in its two colours.
void TdxCustomRibbonSkin::DrawRibbonBottomLine(HDC, const TRect&) {}

void TdxCustomRibbonSkin::DrawRibbonTopBand(HDC dc, const TRect& r)
{
    DrawIndex(Parts("top band")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawButton(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("button"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawSplitButtonMainPart(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("split button main part"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawSplitButtonArrowPart(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("split button arrow part"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawArrow(HDC dc, const TRect& r)
{
    DrawIndex(Parts("arrow")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawScreenTip(HDC dc, const TRect& r)
{
    DrawIndex(Parts("screen tip")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawTab(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("tab"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawTabGroupBackground(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("tab group background"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawTabGroupCaption(HDC dc, const TRect& r, int state)
{
    DrawPartState(Parts("tab group caption"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawMarkArrow(HDC dc, const TRect& r, int state)
{
    // The arrow's box is measured in sevenths of the height: three above it and two below. For a
    // 13 by 22 rectangle at 0,0, h is 3 and the box is 3,9 to 10,16. Under 7 pixels of height h is
    // 0 and the box takes the full height.
    const int h = r.Height() / 7;
    DrawPartState(Parts("mark arrow"), dc, state, {r.Left + 3, r.Top + 3 * h, r.Right - 3, r.Bottom - 2 * h});
}

void TdxCustomRibbonSkin::DrawMarkArrowShifted(HDC dc, const TRect& r, int state)
{
    // Here the side margins follow the height too, with the box moved one pixel to the right. The
    // same 13 by 22 rectangle gives 4,9 to 11,16, against 3,9 to 10,16 in DrawMarkArrow.
    const int h = r.Height() / 7;
    DrawPartState(Parts("mark arrow shifted"), dc, state,
                  {r.Left + h + 1, r.Top + 3 * h, r.Right - h + 1, r.Bottom - 2 * h});
}

void TdxCustomRibbonSkin::DrawTabGroupsArea(HDC dc, const TRect& r)
{
    DrawIndex(Parts("tab groups area")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawTabScrollButton(HDC dc, const TRect& r, int kind, int state)
{
    // Kinds and states map to parts just as in DrawGroupScrollButton.
    const auto& parts = Parts(kind == 0 ? "tab scroll button right" : "tab scroll button left");
    DrawIndex(parts[state == 2 ? 1 : state == 4 ? 2 : 0], dc, r);
}

void TdxCustomRibbonSkin::DrawTabSeparator(HDC dc, const TRect& r, BYTE alpha)
{
    // The caller's alpha goes through to the part, so the separator can be drawn partly
    // transparent.
    DrawIndex(Parts("tab separator")[0], dc, r, alpha);
}

void TdxCustomRibbonSkin::DrawQuickAccessToolbar(HDC dc, const TRect& r, bool belowRibbon, bool inFormCaption,
                                                 bool hasApplicationButton, bool active)
{
    if (belowRibbon) {
        DrawIndex(Parts("quick-access toolbar below the ribbon")[0], dc, r);
        return;
    }
    // The inactive look counts only in a form caption; elsewhere the active flag is ignored.
    const int look = inFormCaption && !active ? 1 : 0;
    // Half the height stays free at the right end, where the body stops at r.Right - h. A strip
    // narrower than twice h isn't drawn at all: with a height of 22, h is 11 and a width of 21
    // returns here.
    const int h = r.Height() / 2;
    if (h > r.Width() - h)
        return;
    // The cap is 15 wide beside an application button, else 10, and the body starts where it ends.
    // For 0,0 to 100,22 with the button, the cap is 0,3 to 15,18 and the body 15,3 to 89,18.
    TRect cap{r.Left, r.Top + 3, r.Left + (hasApplicationButton ? 15 : 10), r.Bottom - 4};
    int capPart = Parts(hasApplicationButton ? "caption quick-access cap, application button"
                                             : "caption quick-access cap")[look];
    int bodyPart = Parts("caption quick-access body")[look];
    if (inFormCaption) {
        // With desktop composition on, the glass parts replace both choices made above. They have
        // a single look, so the active state no longer matters.
        if (IsCompositionEnabled()) {
            capPart = Parts(hasApplicationButton ? "glass quick-access cap, application button"
                                                 : "glass quick-access cap")[0];
            bodyPart = Parts("glass quick-access body")[0];
        }
        // In a form caption the strip sits one pixel lower. The body takes its top and bottom from
        // the cap, so moving the cap moves both.
        cap.Top += 1;
        cap.Bottom += 1;
    }
    DrawIndex(capPart, dc, cap);
    DrawIndex(bodyPart, dc, {cap.Right, cap.Top, r.Right - h, cap.Bottom});
}

void TdxCustomRibbonSkin::DrawDefaultGlyph(HDC dc, const TRect& r)
{
    DrawIndex(Parts("default glyph")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawQuickAccessToolbarButton(HDC dc, const TRect& r, bool belowRibbon, bool inFormCaption,
                                                       bool formActive, int state)
{
    // The second set serves the toolbar below the ribbon and the caption of an inactive form.
    // Above the ribbon but outside a caption, formActive makes no difference.
    const bool second = belowRibbon || (inFormCaption && !formActive);
    DrawPartState(Parts(second ? "quick-access button, second set" : "quick-access button"), dc, state, r);
}

void TdxCustomRibbonSkin::DrawQuickAccessToolbarPopup(HDC dc, const TRect& r)
{
    DrawIndex(Parts("quick-access popup")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawStatusBarBackground(HDC dc, const TRect& r)
{
    DrawIndex(Parts("status bar background")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawStatusBarGripBackground(HDC dc, const TRect& r)
{
    DrawIndex(Parts("status bar grip background")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawStatusBarPanel(HDC dc, const TRect& r, bool lowered)
{
    // A lowered panel has no part of its own and reuses the bar's background.
    DrawIndex(Parts(lowered ? "status bar background" : "status bar panel")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawStatusBarPanelSeparator(HDC dc, const TRect& r)
{
    DrawIndex(Parts("status bar panel separator")[0], dc, r);
}

void TdxCustomRibbonSkin::DrawStatusBarToolbarSeparator(HDC dc, const TRect& r)
{
    DrawIndex(Parts("status bar toolbar separator")[0], dc, r);
}

TColor TdxCustomRibbonSkin::GetPartColor(int colorId, int state) const
{
    return BaseRibbonPartColor(colorId, state, GetTextColor(6));
}

TColor TdxCustomRibbonSkin::GetTextColor(int) const
{
    // The base class knows no text colours, so every index gives the default colour; the scheme
    // class looks them up by scheme.
    return clDefault;
}

// ---- The three schemes ---------------------------------------------------------------------------

TdxSchemeRibbonSkin::TdxSchemeRibbonSkin(TdxRibbonColorScheme scheme)
    : TdxCustomRibbonSkin(SchemeName(scheme)), FScheme(scheme)
{
}

AnsiString TdxSchemeRibbonSkin::GetName() const
{
    return SchemeName(FScheme);
}

GpBitmap* TdxSchemeRibbonSkin::LoadRibbonBitmap()
{
    // For the blue scheme this asks for RIBBONBLUE, and LoadFormBitmap for FORMBLUE. The joined
    // string is a temporary that lives until the call returns, so its c_str() may be passed but
    // not kept.
    return LoadBitmapFromResource(("RIBBON" + UpperCase(SchemeName(FScheme))).c_str());
}

GpBitmap* TdxSchemeRibbonSkin::LoadFormBitmap()
{
    return LoadBitmapFromResource(("FORM" + UpperCase(SchemeName(FScheme))).c_str());
}

void TdxSchemeRibbonSkin::DrawRibbonBottomLine(HDC dc, const TRect& r)
{
    TColor dark = 0, light = 0;
    RibbonBottomLineColors(FScheme, dark, light);
    // The two fills overlap when r is more than 2 high, and the light one must come second. With
    // rows 10 to 12, dark fills 10 and 11, then light covers 11 and 12, which leaves one dark row
    // on top. A height of 1 draws nothing.
    FillPart(dc, {r.Left, r.Top, r.Right, r.Bottom - 1}, dark);
    FillPart(dc, {r.Left, r.Top + 1, r.Right, r.Bottom}, light);
}

TColor TdxSchemeRibbonSkin::GetPartColor(int colorId, int state) const
{
    return RibbonSchemePartColor(FScheme, colorId, state);
}

TColor TdxSchemeRibbonSkin::GetTextColor(int index) const
{
    return RibbonSchemeTextColor(FScheme, index);
}

// ---- Registration --------------------------------------------------------------------------------

namespace {
template <typename Skin>
void RegisterOne()
{
    std::unique_ptr<Skin> skin = CreateRibbonSkin<Skin>();
    // A result of 0 or more means the manager took the skin, so the pointer gives up ownership. On
    // a negative result the skin is freed at the end of the function.
    if (BarSkinManager()->AddSkin(skin.get()) >= 0)
        skin.release();
}
}  // namespace

void RegisterEmbeddedResources_controls_ribbon();

void RegisterRibbonSkins()
{
    // The parts are GDI+ bitmaps, so without GDI+ no ribbon skin is registered at all.
    if (!GdiPlusAvailable())
        return;
    // Has to come before the skins are made, as their atlases are read from resources.
    RegisterEmbeddedResources_controls_ribbon();
    RegisterOne<TdxBlueRibbonSkin>();
    RegisterOne<TdxBlackRibbonSkin>();
    RegisterOne<TdxSilverRibbonSkin>();
}

void UnregisterRibbonSkins()
{
    TdxBarSkinManager* manager = BarSkinManager();
    // Runs backwards because a removal shifts the skins after it down by one. Skins are picked by
    // class, so those of other kinds stay with the manager.
    for (int i = manager->Count() - 1; i >= 0; --i)
        if (dynamic_cast<TdxCustomRibbonSkin*>(manager->GetSkin(i)) != nullptr)
            manager->RemoveSkin(manager->GetSkin(i));
}
