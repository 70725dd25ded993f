/*
 * Lets a test check what a ribbon paints without looking at pixels. The overridden drawing
 * operations turn their arguments into a SkinCall and hand it to Note, which runs the optional
 * Probe and then appends the call to Calls. After painting, a test can compare Calls with an
 * expected list, and a mismatch prints in readable form through the stream operator. Arguments
 * that do not fit into name, rectangle and state are either folded into the name or left out, so
 * expected entries must be spelled the way the overrides build them.
 */
#pragma once

#include "controls/ribbon/ribbon_skin.h"

#include <functional>
#include <string>
#include <vector>

// One drawing operation a skin was asked for: its name, rectangle and state (-1 when the
// operation takes none; kinds and flags are folded into the name).
struct SkinCall
{
    std::string Op;
    TRect Rect;
    int State = -1;
    // Memberwise, so the right element in the right place but in the wrong state still counts as a
    // different call.
    bool operator==(const SkinCall&) const = default;
};

// A tab drawn in state 1 prints as "DrawTab (0, 0, 50, 20) 1"; the rectangle is written left, top,
// right, bottom.
inline std::ostream& operator<<(std::ostream& out, const SkinCall& call)
{
    return out << call.Op << " (" << call.Rect.Left << ", " << call.Rect.Top << ", " << call.Rect.Right << ", "
               << call.Rect.Bottom << ") " << call.State;
}

// A Blue skin that draws nothing and records every element it is asked to draw, in order. It cuts
// no atlas, so it needs no resources.
class RecordingRibbonSkin : public TdxBlueRibbonSkin
{
public:
    // Nothing in this class empties the list, so a test that paints twice sees both paintings
    // unless it clears the list in between.
    std::vector<SkinCall> Calls;
    // Runs before each call is recorded, with the DC as the drawing found it.
    std::function<void(HDC, const std::string&)> Probe;

    void Note(HDC dc, SkinCall call)
    {
        // An empty std::function throws when called, so a test that sets no probe must skip this
        // step.
        if (Probe)
            Probe(dc, call.Op);
        Calls.push_back(std::move(call));
    }

// The method's own name becomes the recorded name through #name, so the two cannot drift apart.
// The override keyword makes the build fail if the base skin has no such virtual method.
#define RECORD_PLAIN(name)                                                                                           \
    void name(HDC dc, const TRect& r) override { Note(dc, {#name, r, -1}); }
// Same as RECORD_PLAIN, but for operations with a state, which is recorded unchanged.
#define RECORD_STATE(name)                                                                                           \
    void name(HDC dc, const TRect& r, int state) override { Note(dc, {#name, r, state}); }
    RECORD_PLAIN(DrawApplicationMenuBorder)
    RECORD_PLAIN(DrawApplicationMenuHeader)
    RECORD_PLAIN(DrawApplicationMenuFooter)
    RECORD_PLAIN(DrawDropDownButtonPart)
    RECORD_PLAIN(DrawButtonGroupBorderLeft)
    RECORD_PLAIN(DrawButtonGroupBorderRight)
    RECORD_PLAIN(DrawEditFrame)
    RECORD_PLAIN(DrawMenuBackgroundRight)
    RECORD_PLAIN(DrawMenuBackgroundLeft)
    RECORD_PLAIN(DrawMenuDetachGrip)
    RECORD_PLAIN(DrawMenuSeparator)
    RECORD_PLAIN(DrawMenuBackgroundFill)
    RECORD_PLAIN(DrawProgressBar)
    RECORD_PLAIN(DrawProgressFrame)
    RECORD_PLAIN(DrawProgressBarCap)
    RECORD_PLAIN(DrawRibbonBottomLine)
    RECORD_PLAIN(DrawRibbonTopBand)
    RECORD_PLAIN(DrawArrow)
    RECORD_PLAIN(DrawScreenTip)
    RECORD_PLAIN(DrawTabGroupsArea)
    RECORD_PLAIN(DrawDefaultGlyph)
    RECORD_STATE(DrawApplicationButton)
    RECORD_STATE(DrawDropDownArrow)
    RECORD_STATE(DrawButtonGroup)
    RECORD_STATE(DrawButtonGroupSeparator)
    RECORD_STATE(DrawButtonGroupSplitButtonSeparator)
    RECORD_STATE(DrawCollapsedGroup)
    RECORD_STATE(DrawCollapsedGroupGlyphFrame)
    RECORD_STATE(DrawEditButton)
    RECORD_STATE(DrawLargeButton)
    RECORD_STATE(DrawLargeSplitButtonMainPart)
    RECORD_STATE(DrawLargeSplitButtonArrowPart)
    RECORD_STATE(DrawGroupCaptionButton)
    RECORD_STATE(DrawGroupCaptionButtonGlyphFrame)
    RECORD_STATE(DrawMenuCheckMark)
    RECORD_STATE(DrawMenuCheckFrame)
    RECORD_STATE(DrawMenuGlyphColumn)
    RECORD_STATE(DrawMenuScrollArea)
    RECORD_STATE(DrawButton)
    RECORD_STATE(DrawSplitButtonMainPart)
    RECORD_STATE(DrawSplitButtonArrowPart)
    RECORD_STATE(DrawTab)
    RECORD_STATE(DrawTabGroupBackground)
    RECORD_STATE(DrawTabGroupCaption)
    RECORD_STATE(DrawMarkArrow)
    RECORD_STATE(DrawMarkArrowShifted)
#undef RECORD_PLAIN
#undef RECORD_STATE

    void DrawHelpButton(HDC dc, const TRect& r, bool, int state) override { Note(dc, {"DrawHelpButton", r, state}); }
    void DrawMDIButton(HDC dc, const TRect& r, int button, int state) override
    {
        // Button 2 is recorded as "DrawMDIButton 2", which leaves State free for the button's
        // state.
        Note(dc, {"DrawMDIButton " + std::to_string(button), r, state});
    }
    void DrawTabScrollButton(HDC dc, const TRect& r, int kind, int state) override
    {
        // Kind 0 is the right button; any other value is recorded as left.
        Note(dc, {kind == 0 ? "DrawTabScrollButton right" : "DrawTabScrollButton left", r, state});
    }
    void DrawGroupScrollButton(HDC dc, const TRect& r, int kind, int state) override
    {
        Note(dc, {kind == 0 ? "DrawGroupScrollButton right" : "DrawGroupScrollButton left", r, state});
    }
    void DrawTabSeparator(HDC dc, const TRect& r, BYTE alpha) override
    {
        // The opacity takes the place of the state, so a half-faded separator shows up as about
        // 128 in State.
        Note(dc, {"DrawTabSeparator", r, int(alpha)});
    }
    void DrawFormCaption(HDC dc, const TRect& r, bool active, bool noSideEdges) override
    {
        // Flags add words in a fixed order: an active caption without side edges gives
        // "DrawFormCaption active zoomed", an inactive one with edges just "DrawFormCaption".
        Note(dc, {std::string("DrawFormCaption") + (active ? " active" : "") + (noSideEdges ? " zoomed" : ""),
                         r, -1});
    }
    void DrawFormBorders(HDC dc, const TRect& r, const TRect&, int captionHeight, bool) override
    {
        // The caption height is kept in State. The second rectangle and the last flag are dropped,
        // so calls that differ only in those compare equal.
        Note(dc, {"DrawFormBorders", r, captionHeight});
    }
    void DrawFormCaptionButton(HDC dc, const TRect& r, int kind, int state) override
    {
        Note(dc, {"DrawFormCaptionButton " + std::to_string(kind), r, state});
    }
    void DrawQuickAccessToolbar(HDC dc, const TRect& r, bool below, bool inCaption, bool appButton, bool active) override
    {
        // Set flags add their words in the order below, caption, button, active: in the caption
        // beside the application button of an inactive form gives "DrawQuickAccessToolbar caption
        // button".
        Note(dc, {std::string("DrawQuickAccessToolbar") + (below ? " below" : "") +
                             (inCaption ? " caption" : "") + (appButton ? " button" : "") + (active ? " active" : ""),
                         r, -1});
    }
    void DrawQuickAccessToolbarButton(HDC dc, const TRect& r, bool below, bool inCaption, bool formActive,
                                      int state) override
    {
        // Spelled like the toolbar's own entry but without a "button" word; the state here is a
        // real one and is kept.
        Note(dc, {std::string("DrawQuickAccessToolbarButton") + (below ? " below" : "") +
                             (inCaption ? " caption" : "") + (formActive ? " active" : ""),
                         r, state});
    }
};
