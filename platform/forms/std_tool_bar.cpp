/*
 * Lays out the children of a tool bar in rows and handles the painting, pressing and menus of its
 * buttons. The bar keeps its children in the ordered list FButtons, and each button holds a
 * pointer back to the bar, from which it takes images, look, captions and its group neighbours.
 * Changes that affect layout ask for a realign; AlignControls then leads to ArrangeButtons, which
 * measures one common button size and places the children one after another. A left press on an
 * enabled button either starts tracking the mouse or drops a menu, which the bar shows. The
 * Describe functions bind messages, properties and events, and one table of classes drives
 * registration.
 */
#include "platform/forms/std_tool_bar.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/control_stored.h"
#include "platform/forms/menus.h"
#include "platform/forms/std_speed_button.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/menus.h"

#include <algorithm>

const TEnumInfo ToolButtonStyleInfo{{"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"}};
const TEnumInfo EdgeBorderInfo{{"ebLeft", "ebTop", "ebRight", "ebBottom"}};
const TEnumInfo EdgeStyleInfo{{"esNone", "esRaised", "esLowered"}};

namespace
{
// Room a tool bar leaves above its first row.
constexpr Integer kTopPadding = 2;
// Room around an image and a caption on a button that shows its caption.
constexpr Integer kCaptionPaddingX = 8;
constexpr Integer kCaptionPaddingY = 6;
constexpr Integer kImageCaptionGap = 2;
// Room around an image on a button without a caption: 16 x 16 images make the classic 23 x 22.
constexpr Integer kImagePaddingX = 7;
constexpr Integer kImagePaddingY = 6;
// A button's width before a bar sizes it.
constexpr Integer kDefaultButtonWidth = 23;
// The width a button gets when it becomes a separator at the bar's button width.
constexpr Integer kSeparatorWidth = 8;

// Both styles are treated alike: they ignore presses, keep their own width in a row and are left
// out when captions are measured.
bool IsSeparatorStyle(TToolButtonStyle style)
{
    return style == tbsSeparator || style == tbsDivider;
}

// The face of a button held down and not pressed: the button face with every other pixel white.
void FillCheckedPattern(TCanvas* canvas, const TRect& rect)
{
    TBitmap pattern;
    pattern.SetSize(8, 8);
    TCanvas* patternCanvas = pattern.GetCanvas();
    // clBtnFace names a system colour, so it is resolved to its current RGB value before being
    // written as single pixels.
    const TColor face = TColor(ColorToRGB(clBtnFace));
    // White falls where x + y is even: (0,0) and (1,1) are white, (1,0) and (0,1) take the face
    // colour. The side of 8 is even, so the pattern continues without a seam from tile to tile.
    for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 8; ++x)
            patternCanvas->SetPixels(x, y, (x + y) % 2 == 0 ? clWhite : face);
    canvas->GetBrush()->SetBitmap(&pattern);
    canvas->FillRect(rect);
    // The brush was given the address of a local bitmap, so it is taken off again before that
    // bitmap goes out of scope.
    canvas->GetBrush()->SetBitmap(nullptr);
}

// A menu item among the children (at any depth) of item with the command.
TMenuItem* FindByCommand(TMenuItem* item, UINT command)
{
    // The search goes depth first: a child is tested before its own children, and the first match
    // ends it. Without a match the result is null.
    for (Integer i = 0; i < item->Count(); ++i) {
        TMenuItem* child = item->Items(i);
        if (child->Command() == command)
            return child;
        if (TMenuItem* found = FindByCommand(child, command))
            return found;
    }
    return nullptr;
}
}  // namespace

// --- TToolButtonActionLink ---------------------------------------------------------------------

TToolButtonActionLink::TToolButtonActionLink(TToolButton* client) : TControlActionLink(client)
{
}

// An action's checked state becomes the button's Down state. Going through SetDown keeps the group
// rule, so checking one action lets the other buttons of the group up.
void TToolButtonActionLink::SetChecked(bool value)
{
    static_cast<TToolButton*>(FClient)->SetDown(value);
}

void TToolButtonActionLink::SetImageIndex(Integer value)
{
    static_cast<TToolButton*>(FClient)->SetImageIndex(value);
}

IMPLEMENT_CLASS(TToolButtonActionLink)

// --- TToolButton -------------------------------------------------------------------------------

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner)
{
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption};
    SetBounds(FLeft, FTop, kDefaultButtonWidth, 22);
}

TToolButton::~TToolButton() = default;

// The position counts all controls in the bar's list, not just buttons, so it matches the index
// that TToolBar::Buttons takes. It is -1 without a bar or when the list does not hold this button.
Integer TToolButton::GetIndex() const
{
    if (FToolBar == nullptr)
        return -1;
    const auto& buttons = FToolBar->FButtons;
    const auto it = std::find(buttons.begin(), buttons.end(), static_cast<const TControl*>(this));
    return it != buttons.end() ? Integer(it - buttons.begin()) : -1;
}

void TToolButton::SetStyle(TToolButtonStyle value)
{
    if (FStyle == value)
        return;
    const bool wasSeparator = IsSeparatorStyle(FStyle);
    FStyle = value;
    const Integer buttonWidth = FToolBar != nullptr ? FToolBar->EffectiveButtonSize().cx : kDefaultButtonWidth;
    // Only a button that was no separator before and still has the bar's button width shrinks: 23
    // becomes 8 on a bar with 23 wide buttons, while a width of 40 stays. The width matters from
    // here on, because WidthInRow uses a separator's own width.
    if (IsSeparatorStyle(value) && !wasSeparator && FWidth == buttonWidth)
        SetWidth(kSeparatorWidth);
    Invalidate();
    RequestAlign();
}

void TToolButton::SetDown(bool value)
{
    if (FDown == value)
        return;
    FDown = value;
    // Going down in a group of check buttons lets the others up. Their fields are set directly,
    // since a button going up has no effect on its neighbours. AllowAllUp is not consulted here;
    // only Click applies it, so code can always let the last button up.
    if (value && FGrouped && FStyle == tbsCheck)
        for (TToolButton* other : GroupMembers())
            if (other != this && other->FDown) {
                other->FDown = false;
                other->Invalidate();
            }
    Invalidate();
}

void TToolButton::SetGrouped(bool value)
{
    if (FGrouped == value)
        return;
    FGrouped = value;
    Invalidate();
}

void TToolButton::SetAllowAllUp(bool value)
{
    // The flag is written to the whole group, because Click reads it from whichever button was
    // clicked.
    for (TToolButton* member : GroupMembers())
        member->FAllowAllUp = value;
    FAllowAllUp = value;
}

void TToolButton::SetMarked(bool value)
{
    if (FMarked == value)
        return;
    FMarked = value;
    Invalidate();
}

void TToolButton::SetIndeterminate(bool value)
{
    if (FIndeterminate == value)
        return;
    FIndeterminate = value;
    // Becoming indeterminate also lets the button up. Leaving that state does not bring the
    // earlier Down value back.
    if (value)
        FDown = false;
    Invalidate();
}

void TToolButton::SetWrap(bool value)
{
    if (FWrap == value)
        return;
    FWrap = value;
    RequestAlign();
}

void TToolButton::SetImageIndex(Integer value)
{
    if (FImageIndex == value)
        return;
    FImageIndex = value;
    Invalidate();
}

void TToolButton::SetDropdownMenu(TPopupMenu* value)
{
    if (FDropdownMenu == value)
        return;
    FDropdownMenu = value;
    // The menu is asked to report its destruction, so that Notification can clear the pointer
    // before it dangles.
    if (value != nullptr)
        value->FreeNotification(this);
    Invalidate();
}

void TToolButton::SetMenuItem(TMenuItem* value)
{
    if (FMenuItem == value)
        return;
    FMenuItem = value;
    if (value == nullptr)
        return;
    value->FreeNotification(this);
    // The item's values are copied once, at assignment. A group index above 0 makes the button
    // grouped, but the style is left alone, so the group only takes effect on a tbsCheck button.
    // Assigning null returns earlier and keeps what was copied.
    SetCaption(value->GetCaption());
    SetEnabled(value->GetEnabled());
    SetVisible(value->GetVisible());
    SetImageIndex(value->GetImageIndex());
    SetGrouped(value->GetGroupIndex() > 0);
}

TBasicAction* TToolButton::GetAction() const
{
    return FActionLink.GetAction();
}

void TToolButton::SetAction(TBasicAction* value)
{
    FActionLink.SetAction(this, value);
}

void TToolButton::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    FActionLink.Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == FDropdownMenu)
        FDropdownMenu = nullptr;
    if (component == FMenuItem)
        FMenuItem = nullptr;
}

// Finds the run of buttons that share one Down state. The result is never empty: a button outside
// a bar, or one that is not a grouped check button, gets a list of itself alone. With grouped
// checks A and B, a separator and then grouped check C, the group of B is A and B, and that of C
// is just C.
std::vector<TToolButton*> TToolButton::GroupMembers() const
{
    std::vector<TToolButton*> members;
    const Integer index = GetIndex();
    // Yields the button when it can belong to a group, else null. The cast also gives null for
    // other kinds of control, so an edit box between two buttons splits a group as a separator
    // does.
    const auto inGroup = [](TControl* control) {
        auto* button = dynamic_cast<TToolButton*>(control);
        return button != nullptr && button->FGrouped && button->FStyle == tbsCheck ? button : nullptr;
    };
    if (index < 0 || inGroup(FToolBar->FButtons[std::size_t(index)]) == nullptr) {
        members.push_back(const_cast<TToolButton*>(this));
        return members;
    }
    // A group is a run of grouped check buttons side by side; anything else ends it.
    Integer first = index;
    // Walks left to the start of the run first; the loop below then collects to the right, so the
    // members come out in bar order.
    while (first > 0 && inGroup(FToolBar->FButtons[std::size_t(first - 1)]) != nullptr)
        --first;
    for (Integer i = first; i < FToolBar->ButtonCount(); ++i) {
        TToolButton* button = inGroup(FToolBar->FButtons[std::size_t(i)]);
        if (button == nullptr)
            break;
        members.push_back(button);
    }
    return members;
}

void TToolButton::Click()
{
    // The Down state changes before the handlers run, so they see the new value. A grouped button
    // that is already down stays down unless AllowAllUp is set, yet its click still goes on to the
    // code below.
    if (FStyle == tbsCheck) {
        if (!FGrouped)
            SetDown(!FDown);
        else if (!FDown)
            SetDown(true);
        else if (FAllowAllUp)
            SetDown(false);
    }
    // A menu item without children takes the click in place of the button's own handler and
    // action. An item with children is not clicked here, as its sub-menu opens on the press.
    if (FMenuItem != nullptr && FMenuItem->Count() == 0) {
        FMenuItem->Click();
        return;
    }
    ClickOrExecute(this, FActionLink.GetLink());
}

// Decides whether a press at x opens a menu instead of starting a click. A menu counts only if it
// pops up by itself or the menu item has children.
bool TToolButton::PressDropsMenu(Integer x) const
{
    const bool hasMenu = (FDropdownMenu != nullptr && FDropdownMenu->GetAutoPopup()) ||
                         (FMenuItem != nullptr && FMenuItem->Count() > 0);
    if (!hasMenu)
        return false;
    if (FStyle != tbsDropDown)
        return true;
    // On a tbsDropDown button the arrow takes the last kDropDownArrowWidth pixels. The rest of the
    // button opens the menu only when there is neither an OnClick handler nor an action that a
    // click could run.
    const bool onArrow = x >= FWidth - kDropDownArrowWidth;
    return onArrow || (!OnClick && GetAction() == nullptr);
}

// Returns true only when a menu was shown. At design time and without a bar nothing is opened.
bool TToolButton::CheckMenuDropdown()
{
    if (FComponentState.Contains(csDesigning) || FToolBar == nullptr)
        return false;
    const bool hasMenu = (FDropdownMenu != nullptr && FDropdownMenu->GetAutoPopup()) ||
                         (FMenuItem != nullptr && FMenuItem->Count() > 0);
    return hasMenu && FToolBar->CheckMenuDropdown(this);
}

void TToolButton::DropMenu(bool wholeButton)
{
    // The press that began this must not also click the button when it ends, and the menu's
    // loop takes the mouse from here on.
    FControlState.Exclude(csClicked);
    SetMouseCapture(false);
    FTracking = false;
    FPressed = false;
    // FMenuDropped stays set while the menu is open. Paint reads it to keep the face sunken, and
    // MouseDown reads it to recognise the press that closed the menu.
    FMenuDropped = true;
    // When only the arrow of a tbsDropDown button was pressed this is false, and Paint sinks the
    // arrow alone.
    FWholeDropped = wholeButton || FStyle != tbsDropDown;
    // The sunken face has to be on screen before the menu's own loop starts, so the button is
    // repainted here and not just marked for painting.
    Repaint();
    CheckMenuDropdown();
    FMenuDropped = false;
    FWholeDropped = false;
    Invalidate();
}

void TToolButton::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !GetEnabled() || IsSeparatorStyle(FStyle))
        return;
    if (FMenuDropped) {
        // The press that closed this button's own menu: it must not drop the menu again.
        FControlState.Exclude(csClicked);
        SetMouseCapture(false);
        return;
    }
    if (PressDropsMenu(x)) {
        // The argument tells whether the press fell left of the arrow. PressDropsMenu has already
        // let such a press through, so the whole button then shows as dropped.
        DropMenu(FStyle != tbsDropDown || x < FWidth - kDropDownArrowWidth);
        return;
    }
    // FTracking lasts until the button is released, while FPressed follows the pointer in and out
    // of the button.
    FTracking = true;
    FPressed = true;
    Invalidate();
}

void TToolButton::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TGraphicControl::MouseMove(shift, x, y);
    if (!FTracking)
        return;
    // With the mouse captured, positions outside the button arrive too, negative ones included.
    // The right and bottom limits are exclusive: at a width of 23, x may be 0 to 22.
    const bool inside = x >= 0 && x < FWidth && y >= 0 && y < FHeight;
    if (inside != FPressed) {
        FPressed = inside;
        Invalidate();
    }
}

void TToolButton::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    // Tracking ends before the inherited handler runs, so anything called from there already finds
    // the button up.
    if (button == mbLeft && FTracking) {
        FTracking = false;
        FPressed = false;
        Invalidate();
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TToolButton::CMMouseEnter(TCMMouseEnterLeave& message)
{
    TGraphicControl::CMMouseEnter(message);
    // A message that names another control is ignored, and the flag is tested first so that a
    // repeated message causes no extra repaint. Paint uses the flag for the hot look.
    if ((message.Control == this || message.Control == nullptr) && !FMouseInControl) {
        FMouseInControl = true;
        Invalidate();
    }
}

void TToolButton::CMMouseLeave(TCMMouseEnterLeave& message)
{
    TGraphicControl::CMMouseLeave(message);
    if ((message.Control == this || message.Control == nullptr) && FMouseInControl) {
        FMouseInControl = false;
        Invalidate();
    }
}

void TToolButton::CMEnabledChanged(TMessage& message)
{
    TGraphicControl::CMEnabledChanged(message);
    // A change of the enabled state cancels a press in progress; otherwise a button disabled while
    // held down would stay in its tracking state.
    FPressed = false;
    FTracking = false;
    Invalidate();
}

void TToolButton::CMTextChanged(TMessage&)
{
    Invalidate();
    // Captions shown on the bar decide its button size.
    if (FToolBar != nullptr && FToolBar->GetShowCaptions())
        FToolBar->Realign();
}

// Draws the edge of one part of a button and, when checked, fills the inside with the pattern. A
// flat bar gets a one pixel edge, and only when the part is sunken or raised; other bars get a two
// pixel edge in any case. A 23 x 22 part thus leaves 21 x 20 inside when flat and 19 x 18
// otherwise, so the pattern does not cover the edge.
void TToolButton::DrawFace(TCanvas* canvas, const TRect& part, bool sunken, bool raised, bool checked)
{
    HDC dc = canvas->GetHandle();
    const bool flat = FToolBar != nullptr && FToolBar->GetFlat();
    TRect inner = part;
    if (flat) {
        if (sunken || raised) {
            TRect edge = part;
            DrawEdge(dc, &edge, sunken ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        }
        InflateRect(inner, -1, -1);
    } else {
        TRect edge = part;
        DrawEdge(dc, &edge, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        InflateRect(inner, -2, -2);
    }
    if (checked)
        FillCheckedPattern(canvas, inner);
}

void TToolButton::DrawArrow(TCanvas* canvas, const TRect& part, bool enabled)
{
    // A small triangle pointing down, five pixels across, centred in the part.
    const Integer cx = part.Left + (part.Width() - 5) / 2;
    const Integer cy = part.Top + (part.Height() - 3) / 2;
    // Each row starts one pixel further right and ends one earlier. As LineTo leaves out its end
    // point, the rows are 5, 3 and 1 pixels long.
    const auto triangle = [canvas, cx, cy](Integer dx, Integer dy, TColor color) {
        canvas->GetPen()->SetColor(color);
        for (Integer row = 0; row < 3; ++row) {
            canvas->MoveTo(cx + dx + row, cy + dy + row);
            canvas->LineTo(cx + dx + 5 - row, cy + dy + row);
        }
    };
    canvas->GetPen()->SetStyle(psSolid);
    canvas->GetPen()->SetWidth(1);
    // The disabled arrow looks engraved: a highlight copy one pixel down and right goes first, and
    // the shadow copy over it. In the other order the highlight would cover part of the shadow.
    if (!enabled) {
        triangle(1, 1, clBtnHighlight);
        triangle(0, 0, clBtnShadow);
        return;
    }
    triangle(0, 0, clBtnText);
}

void TToolButton::Paint()
{
    TCanvas* canvas = GetCanvas();
    const bool flat = FToolBar != nullptr && FToolBar->GetFlat();
    const TRect client{0, 0, FWidth, FHeight};
    if (IsSeparatorStyle(FStyle)) {
        // A divider always shows an etched line down its middle; a separator only on a flat bar.
        if (FStyle == tbsDivider || flat) {
            // The rectangle is two pixels wide around the middle, and BF_LEFT draws just its left
            // side. At a width of 8 it runs from 3 to 5.
            TRect line{FWidth / 2 - 1, 0, FWidth / 2 + 1, FHeight};
            DrawEdge(canvas->GetHandle(), &line, EDGE_ETCHED, BF_LEFT);
        }
        return;
    }
    // Disabling the bar also greys its buttons, though each keeps its own enabled state.
    const bool enabled = GetEnabled() && (FToolBar == nullptr || FToolBar->GetEnabled());
    const bool hot = enabled && FMouseInControl;
    TRect main = client;
    TRect arrow{};
    if (FStyle == tbsDropDown) {
        main.Right -= kDropDownArrowWidth;
        arrow = {main.Right, 0, FWidth, FHeight};
    }
    // The marked colour applies on flat bars too. An unmarked button on a flat bar fills nothing,
    // so the bar's background shows through.
    if (FMarked) {
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->GetBrush()->SetColor(clHighlight);
        canvas->FillRect(client);
    } else if (!flat) {
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->GetBrush()->SetColor(clBtnFace);
        canvas->FillRect(client);
    }
    // A menu dropped from the arrow alone does not count as a press of the main part, whose face
    // then stays up.
    const bool pressed = FPressed || (FMenuDropped && FWholeDropped);
    const bool sunken = enabled && (pressed || FDown);
    // The pattern marks a button that rests in the down state. It gives way while the button is
    // pressed and, on a flat bar, while the pointer is over it; the sunken edge stays in both
    // cases.
    const bool checked = FDown && !FPressed && !(flat && hot) && enabled;
    DrawFace(canvas, main, sunken, hot || !flat, checked);
    if (FStyle == tbsDropDown) {
        const bool arrowSunken = enabled && FMenuDropped;
        DrawFace(canvas, arrow, arrowSunken, hot || !flat, false);
        TRect arrowPart = arrow;
        if (arrowSunken)
            OffsetRect(arrowPart, 1, 1);
        DrawArrow(canvas, arrowPart, enabled);
    }

    // The image, and the caption under it when the bar shows captions; pushed a pixel down and
    // right while the face is sunken.
    const TPoint shift = sunken ? TPoint{1, 1} : TPoint{0, 0};
    TCustomImageList* images = FToolBar != nullptr ? FToolBar->GetImages() : nullptr;
    bool drawEnabled = enabled && !FIndeterminate;
    if (FToolBar != nullptr) {
        // Pictures from the disabled list are drawn as they are, so drawEnabled is turned back on.
        // Without such a list, the ordinary list is asked to draw the image as disabled. An
        // indeterminate button takes the same path as a disabled one.
        if (!drawEnabled && FToolBar->GetDisabledImages() != nullptr) {
            images = FToolBar->GetDisabledImages();
            drawEnabled = true;
        } else if (hot && flat && FToolBar->GetHotImages() != nullptr) {
            images = FToolBar->GetHotImages();
        }
    }
    // The index is checked against the list chosen above, since the disabled or hot list may hold
    // fewer images than the main one. An index of -1 means no image.
    const bool hasImage = images != nullptr && FImageIndex >= 0 && FImageIndex < images->GetCount();
    const bool showCaption = FToolBar != nullptr && FToolBar->GetShowCaptions() && !GetText().empty();
    Integer textHeight = 0;
    AnsiString caption;
    if (showCaption) {
        canvas->SetFont(GetFont());
        caption = GetText();
        textHeight = canvas->TextHeight(caption);
    }
    const Integer imageWidth = hasImage ? images->GetWidth() : 0;
    const Integer imageHeight = hasImage ? images->GetHeight() : 0;
    // Image, gap and caption are centred as one block. With an image 16 high, the gap of 2 and
    // text 13 high the block is 31; in a face 40 high it starts at 4, and the text runs from 22 to
    // 35. The gap drops out when either part is missing.
    const Integer blockHeight = imageHeight + (hasImage && showCaption ? kImageCaptionGap : 0) + textHeight;
    const Integer top = main.Top + (main.Height() - blockHeight) / 2 + shift.Y;
    if (hasImage)
        images->Draw(canvas, main.Left + (main.Width() - imageWidth) / 2 + shift.X, top, FImageIndex, drawEnabled);
    if (!showCaption)
        return;
    const TRect textRect{main.Left + shift.X, top + blockHeight - textHeight, main.Right + shift.X, top + blockHeight};
    // A clear brush keeps the text background from covering the face just drawn.
    canvas->GetBrush()->SetStyle(bsClear);
    // The caption follows enabled and not drawEnabled, so an indeterminate button greys its image
    // but not its text.
    button_glyph::DrawCaption(canvas->GetHandle(), caption, textRect, DT_CENTER | DT_SINGLELINE | DT_VCENTER, enabled,
                              GetFont()->GetColor());
}

template <>
void ClassDescription<TToolButton>::Describe(TClassTables& t)
{
    t.Message(CM_MOUSEENTER, &TToolButton::CMMouseEnter);
    t.Message(CM_MOUSELEAVE, &TToolButton::CMMouseLeave);
    t.Message(CM_ENABLEDCHANGED, &TToolButton::CMEnabledChanged);
    t.Message(CM_TEXTCHANGED, &TToolButton::CMTextChanged);
    t.Property("Action", &TToolButton::GetAction, &TToolButton::SetAction);
    t.Property("AllowAllUp", &TToolButton::GetAllowAllUp, &TToolButton::SetAllowAllUp).Default(false);
    t.Property("Caption", &TControl::GetTextProperty, &TControl::SetText);
    t.Property("Down", &TToolButton::GetDown, &TToolButton::SetDown).Default(false);
    t.Property("DropdownMenu", &TToolButton::GetDropdownMenu, &TToolButton::SetDropdownMenu);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    t.Property("Grouped", &TToolButton::GetGrouped, &TToolButton::SetGrouped).Default(false);
    // The default of -1 is the value that Paint takes as no image.
    t.Property("ImageIndex", &TToolButton::GetImageIndex, &TToolButton::SetImageIndex).Default(-1);
    t.Property("Indeterminate", &TToolButton::GetIndeterminate, &TToolButton::SetIndeterminate).Default(false);
    t.Property("Marked", &TToolButton::GetMarked, &TToolButton::SetMarked).Default(false);
    t.Property("MenuItem", &TToolButton::GetMenuItem, &TToolButton::SetMenuItem);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    t.Property("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("Style", &TToolButton::GetStyle, &TToolButton::SetStyle, ToolButtonStyleInfo).Default(tbsButton);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Property("Wrap", &TToolButton::GetWrap, &TToolButton::SetWrap).Default(false);
    // The event handlers are plain members without a getter or setter, so they are bound as
    // fields.
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
}
IMPLEMENT_CLASS(TToolButton)

// --- TToolBar ----------------------------------------------------------------------------------

TToolBar::TToolBar(TComponent* owner) : TCustomControl(owner)
{
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csSetCaption};
    FColor = clBtnFace;
    FParentColor = false;
    // One handler serves the three links, because a change in any of the lists has the same
    // answer: arrange and paint again.
    FImageChangeLink.OnChange = TNotifyEvent(this, &TToolBar::ImageListChange);
    FDisabledImageChangeLink.OnChange = TNotifyEvent(this, &TToolBar::ImageListChange);
    FHotImageChangeLink.OnChange = TNotifyEvent(this, &TToolBar::ImageListChange);
    SetBounds(FLeft, FTop, 150, 29);
    SetAlign(alTop);
}

TToolBar::~TToolBar()
{
    // Buttons that are still alive after this must find no bar instead of a dead one, so their
    // back pointers are cleared before the list.
    for (TControl* control : FButtons)
        if (auto* button = dynamic_cast<TToolButton*>(control))
            button->FToolBar = nullptr;
    FButtons.clear();
}

// Gives null for an index out of range and also for a control that is not a button, so callers
// that walk the bar by index must check each result.
TToolButton* TToolBar::Buttons(Integer index) const
{
    if (index < 0 || index >= ButtonCount())
        return nullptr;
    return dynamic_cast<TToolButton*>(FButtons[std::size_t(index)]);
}

void TToolBar::CMControlChange(TCMControlChange& message)
{
    TControl* control = message.Control;
    if (control == nullptr)
        return;
    auto* button = dynamic_cast<TToolButton*>(control);
    if (message.Inserting != 0) {
        // A control already in the list is not added twice; a second entry would be placed twice
        // in a row. New controls go to the end, whatever their position.
        if (std::find(FButtons.begin(), FButtons.end(), control) == FButtons.end())
            FButtons.push_back(control);
        if (button != nullptr)
            button->FToolBar = this;
    } else {
        // Removing a control that is not in the list leaves the list unchanged.
        FButtons.erase(std::remove(FButtons.begin(), FButtons.end(), control), FButtons.end());
        if (button != nullptr)
            button->FToolBar = nullptr;
    }
    Realign();
    Invalidate();
}

void TToolBar::Loaded()
{
    // Controls read from a description come in any order; their places say the order.
    std::stable_sort(FButtons.begin(), FButtons.end(), [](TControl* a, TControl* b) {
        // Compares rows first and then places within a row: Top 2, Left 25 comes before Top 24,
        // Left 0. Controls at the same place keep the order in which they were added, since the
        // sort is stable.
        return a->GetTop() != b->GetTop() ? a->GetTop() < b->GetTop() : a->GetLeft() < b->GetLeft();
    });
    // The inherited step follows the sort, so any arranging it starts already uses the final
    // order.
    TCustomControl::Loaded();
}

void TToolBar::SetFlat(bool value)
{
    if (FFlat == value)
        return;
    FFlat = value;
    Invalidate();
}

// Shared by the three image properties; slot is the member to change and link the one that listens
// for it. The old list must lose the link before the slot is overwritten, or it would go on
// reporting to this bar. Null is allowed and empties the slot.
void TToolBar::SetImageList(TCustomImageList*& slot, TChangeLink& link, TCustomImageList* value)
{
    if (slot == value)
        return;
    if (slot != nullptr)
        slot->UnRegisterChanges(&link);
    slot = value;
    if (value != nullptr) {
        value->RegisterChanges(&link);
        value->FreeNotification(this);
    }
    Realign();
    Invalidate();
}

void TToolBar::SetImages(TCustomImageList* value)
{
    SetImageList(FImages, FImageChangeLink, value);
}

void TToolBar::SetDisabledImages(TCustomImageList* value)
{
    SetImageList(FDisabledImages, FDisabledImageChangeLink, value);
}

void TToolBar::SetHotImages(TCustomImageList* value)
{
    SetImageList(FHotImages, FHotImageChangeLink, value);
}

void TToolBar::ImageListChange(TObject*)
{
    Realign();
    Invalidate();
}

void TToolBar::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation != opRemove)
        return;
    // The setter is used instead of clearing the field, so the link is also unregistered and the
    // bar rearranged. The slots are tested one by one, as the same list may serve in several of
    // them.
    if (component == FImages)
        SetImages(nullptr);
    if (component == FDisabledImages)
        SetDisabledImages(nullptr);
    if (component == FHotImages)
        SetHotImages(nullptr);
}

void TToolBar::SetShowCaptions(bool value)
{
    if (FShowCaptions == value)
        return;
    FShowCaptions = value;
    Realign();
    Invalidate();
}

void TToolBar::SetButtonWidth(Integer value)
{
    // Negative values are ignored. Zero is accepted and leaves the width to the image and
    // captions, because EffectiveButtonSize takes the larger value.
    if (FButtonWidth == value || value < 0)
        return;
    FButtonWidth = value;
    Realign();
}

void TToolBar::SetButtonHeight(Integer value)
{
    if (FButtonHeight == value || value < 0)
        return;
    FButtonHeight = value;
    Realign();
}

void TToolBar::SetIndent(Integer value)
{
    if (FIndent == value)
        return;
    FIndent = value;
    Realign();
}

void TToolBar::SetWrapable(bool value)
{
    if (FWrapable == value)
        return;
    FWrapable = value;
    Realign();
}

void TToolBar::SetEdgeBorders(TEdgeBorders value)
{
    if (FEdgeBorders == value)
        return;
    FEdgeBorders = value;
    Realign();
    Invalidate();
}

void TToolBar::SetEdgeInner(TEdgeStyle value)
{
    if (FEdgeInner == value)
        return;
    FEdgeInner = value;
    Realign();
    Invalidate();
}

void TToolBar::SetEdgeOuter(TEdgeStyle value)
{
    if (FEdgeOuter == value)
        return;
    FEdgeOuter = value;
    Realign();
    Invalidate();
}

void TToolBar::CMFontChanged(TMessage& message)
{
    TCustomControl::CMFontChanged(message);
    if (FShowCaptions)
        Realign();
}

// One pixel for each of the two edges that is not esNone, so the result is 0, 1 or 2. It says
// nothing about which sides have an edge; callers check FEdgeBorders for that.
Integer TToolBar::EdgeWidth() const
{
    return (FEdgeInner != esNone ? 1 : 0) + (FEdgeOuter != esNone ? 1 : 0);
}

void TToolBar::AdjustClientRect(TRect& rect)
{
    TCustomControl::AdjustClientRect(rect);
    // Only sides that show an edge lose room: with two edges and just ebTop set, the top moves
    // down by 2 and the other sides stay.
    const Integer edge = EdgeWidth();
    if (FEdgeBorders.Contains(ebLeft))
        rect.Left += edge;
    if (FEdgeBorders.Contains(ebTop))
        rect.Top += edge;
    if (FEdgeBorders.Contains(ebRight))
        rect.Right -= edge;
    if (FEdgeBorders.Contains(ebBottom))
        rect.Bottom -= edge;
}

// Computes the one size shared by the bar's buttons; the set width and height act as minimums.
// Images of 16 x 16 keep a 23 x 22 button as it is, while 24 x 24 images raise it to 31 x 30.
TSize TToolBar::EffectiveButtonSize()
{
    // A button always holds its image with room for the face's edges and the pressed shift.
    const Integer imageWidth = FImages != nullptr ? FImages->GetWidth() : 0;
    const Integer imageHeight = FImages != nullptr ? FImages->GetHeight() : 0;
    TSize size{std::max(FButtonWidth, imageWidth + kImagePaddingX), std::max(FButtonHeight, imageHeight + kImagePaddingY)};
    if (!FShowCaptions)
        return size;
    // Measured on a scratch bitmap, so a bar without a window yet can be measured too.
    TBitmap scratch;
    scratch.SetSize(1, 1);
    TCanvas* canvas = scratch.GetCanvas();
    canvas->SetFont(GetFont());
    Integer textWidth = 0;
    Integer textHeight = 0;
    // The widest and the highest caption decide for all buttons. Hidden buttons are measured as
    // well, so showing or hiding one does not change the size.
    for (TControl* control : FButtons) {
        auto* button = dynamic_cast<TToolButton*>(control);
        if (button == nullptr || IsSeparatorStyle(button->GetStyle()) || button->GetTextProperty().empty())
            continue;
        const TSize extent = canvas->TextExtent(button->GetTextProperty());
        textWidth = std::max(textWidth, extent.cx);
        textHeight = std::max(textHeight, extent.cy);
    }
    // The gap counts only when there is both an image and some caption. With 16 x 16 images and a
    // largest caption of 40 x 13, the width becomes 40 + 8 = 48 and the height 16 + 2 + 13 + 6 =
    // 37.
    const Integer gap = imageHeight > 0 && textHeight > 0 ? kImageCaptionGap : 0;
    size.cx = std::max(size.cx, std::max(textWidth, imageWidth) + kCaptionPaddingX);
    size.cy = std::max(size.cy, imageHeight + gap + textHeight + kCaptionPaddingY);
    return size;
}

// Separators and controls that are not buttons keep their own width. Other buttons get the common
// width, plus room for the arrow on a tbsDropDown button.
Integer TToolBar::WidthInRow(TControl* control, const TSize& buttonSize) const
{
    auto* button = dynamic_cast<TToolButton*>(control);
    if (button == nullptr || IsSeparatorStyle(button->GetStyle()))
        return control->GetWidth();
    return buttonSize.cx + (button->GetStyle() == tbsDropDown ? kDropDownArrowWidth : 0);
}

void TToolBar::AlignControls(TControl*, TRect&)
{
    ArrangeButtons();
}

void TToolBar::ArrangeButtons()
{
    // Setting bounds below can ask for alignment again and lead back here; the flag makes such a
    // nested call return at once.
    if (FArranging || FComponentState.Contains(csDestroying))
        return;
    FArranging = true;
    // The destructor clears the flag on every way out, an exception included. A flag left set
    // would stop all later arranging.
    struct Done
    {
        bool& Flag;
        ~Done() { Flag = false; }
    } done{FArranging};
    TRect area = GetClientRect();
    AdjustClientRect(area);
    const TSize buttonSize = EffectiveButtonSize();
    const Integer left = area.Left + FIndent;
    Integer x = left;
    Integer y = area.Top + kTopPadding;
    Integer rows = 0;
    bool rowHasControls = false;
    bool wrapNext = false;
    for (TControl* control : FButtons) {
        // Hidden controls take no room, except at design time, where they stay placed. A skipped
        // control leaves wrapNext as it was, so a break asked for by the button before it still
        // applies to the next visible one.
        if (!control->GetVisible() && !FComponentState.Contains(csDesigning))
            continue;
        auto* button = dynamic_cast<TToolButton*>(control);
        const Integer width = WidthInRow(control, buttonSize);
        // A new row after a wrapping button, or where this one would cross the right side.
        const bool overflows = FWrapable && rowHasControls && x + width > area.Right;
        if (wrapNext || overflows) {
            x = left;
            y += buttonSize.cy;
            rowHasControls = false;
        }
        // A row is counted when its first control arrives, so a wrap on the last button adds no
        // empty row.
        if (!rowHasControls)
            ++rows;
        // Other controls keep their own height, but rows are always one button height apart,
        // whatever stands in them.
        const Integer height = button != nullptr ? buttonSize.cy : control->GetHeight();
        control->SetBounds(x, y, width, height);
        x += width;
        rowHasControls = true;
        wrapNext = button != nullptr && button->GetWrap();
    }
    FRowCount = rows;
    // The height that fits the rows, with the same room below the last as above the first.
    const Integer bottomEdge = FEdgeBorders.Contains(ebBottom) ? EdgeWidth() : 0;
    // The top edge is already part of y, so only the bottom edge is added. With an area starting
    // at 2 and buttons 22 high, one row gives 4 + 22 + 2 = 28 and two give 50. Zero stands for no
    // rows.
    FFittingHeight = rows > 0 ? y + buttonSize.cy + kTopPadding + bottomEdge : 0;
    // FArranging is still set here, so the bar's own resize does not start a second pass. Without
    // rows the height is left alone.
    if (FAutoSize && FFittingHeight > 0 && FFittingHeight != FHeight)
        SetBounds(FLeft, FTop, FWidth, FFittingHeight);
}

// Offers the height found by the last arrangement and leaves the width alone. Before there is a
// row, the proposed height stays too.
bool TToolBar::CanAutoSize(Integer&, Integer& newHeight)
{
    if (FFittingHeight > 0)
        newHeight = FFittingHeight;
    return true;
}

// Shows the button's menu at its lower left corner, with the drop-down menu taking precedence over
// the menu item. True means that a menu was put up, even if the user chose nothing.
bool TToolBar::CheckMenuDropdown(TToolButton* button)
{
    if (button == nullptr)
        return false;
    const TPoint below = button->ClientToScreen({0, button->GetHeight()});
    if (TPopupMenu* menu = button->GetDropdownMenu()) {
        menu->SetPopupComponent(button);
        menu->Popup(below.X, below.Y);
        return true;
    }
    TMenuItem* item = button->GetMenuItem();
    if (item == nullptr || item->Count() == 0)
        return false;
    // A menu item's sub-menu: shown from a menu made for the occasion, its chosen item clicked.
    item->InitiateAction();
    HMENU handle = CreatePopupMenu();
    item->AppendTo(handle, false);
    // TPM_RETURNCMD makes the call return the chosen command instead of sending it to the window.
    // The result is 0 when the menu is closed without a choice.
    const UINT command = UINT(TrackPopupMenu(handle, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_LEFTBUTTON,
                                             below.X, below.Y, 0, GetHandle(), nullptr));
    // The temporary menu is destroyed before the chosen item is clicked, so it is gone by the time
    // the item's handler runs. The lookup needs only the command number and searches the sub-menus
    // too.
    DestroyMenu(handle);
    if (command != 0)
        if (TMenuItem* chosen = FindByCommand(item, command))
            chosen->Click();
    return true;
}

void TToolBar::Paint()
{
    TCanvas* canvas = GetCanvas();
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(FColor);
    const TRect client = GetClientRect();
    canvas->FillRect(client);
    // The outer and inner styles each add one flag, and DrawEdge draws them as one double edge. A
    // lowered outer with a raised inner edge gives the same flags as EDGE_ETCHED.
    UINT edge = 0;
    if (FEdgeOuter == esRaised)
        edge |= BDR_RAISEDOUTER;
    else if (FEdgeOuter == esLowered)
        edge |= BDR_SUNKENOUTER;
    if (FEdgeInner == esRaised)
        edge |= BDR_RAISEDINNER;
    else if (FEdgeInner == esLowered)
        edge |= BDR_SUNKENINNER;
    UINT sides = 0;
    if (FEdgeBorders.Contains(ebLeft))
        sides |= BF_LEFT;
    if (FEdgeBorders.Contains(ebTop))
        sides |= BF_TOP;
    if (FEdgeBorders.Contains(ebRight))
        sides |= BF_RIGHT;
    if (FEdgeBorders.Contains(ebBottom))
        sides |= BF_BOTTOM;
    // Nothing is drawn unless there is both an edge style and a side to put it on.
    if (edge != 0 && sides != 0) {
        TRect frame = client;
        DrawEdge(canvas->GetHandle(), &frame, edge, sides);
    }
}

template <>
void ClassDescription<TToolBar>::Describe(TClassTables& t)
{
    t.Message(CM_CONTROLCHANGE, &TToolBar::CMControlChange);
    t.Message(CM_FONTCHANGED, &TToolBar::CMFontChanged);
    // The defaults for Align, Color and ParentColor repeat what the constructor sets, so a change
    // to one needs the same change in the other.
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alTop);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("AutoSize", &TControl::GetAutoSize, &TControl::SetAutoSize).Default(false);
    t.Property("ButtonHeight", &TToolBar::GetButtonHeight, &TToolBar::SetButtonHeight).Default(22);
    t.Property("ButtonWidth", &TToolBar::GetButtonWidth, &TToolBar::SetButtonWidth).Default(23);
    t.Property("Caption", &TControl::GetTextProperty, &TControl::SetText);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clBtnFace)
                                .NamedValues(ColorIdentMap));
    t.Property("DisabledImages", &TToolBar::GetDisabledImages, &TToolBar::SetDisabledImages);
    t.Property("EdgeBorders", &TToolBar::GetEdgeBorders, &TToolBar::SetEdgeBorders, EdgeBorderInfo)
        .Default(TEdgeBorders{ebTop});
    t.Property("EdgeInner", &TToolBar::GetEdgeInner, &TToolBar::SetEdgeInner, EdgeStyleInfo).Default(esRaised);
    t.Property("EdgeOuter", &TToolBar::GetEdgeOuter, &TToolBar::SetEdgeOuter, EdgeStyleInfo).Default(esLowered);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    t.Property("Flat", &TToolBar::GetFlat, &TToolBar::SetFlat).Default(false);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("HotImages", &TToolBar::GetHotImages, &TToolBar::SetHotImages);
    t.Property("Images", &TToolBar::GetImages, &TToolBar::SetImages);
    t.Property("Indent", &TToolBar::GetIndent, &TToolBar::SetIndent).Default(0);
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(false);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    t.Property("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
    t.Property("ShowCaptions", &TToolBar::GetShowCaptions, &TToolBar::SetShowCaptions).Default(false);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(false);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Property("Wrapable", &TToolBar::GetWrapable, &TToolBar::SetWrapable).Default(true);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
    t.Field("OnResize", &TControl::OnResize);
}
IMPLEMENT_CLASS(TToolBar)

// --- Registration ------------------------------------------------------------------------------

namespace
{
// Registering and unregistering both walk this table, so a class added here is covered by both.
constexpr TClass kToolBarClasses[] = {ClassOf<TSpeedButton>(), ClassOf<TToolBar>(), ClassOf<TToolButton>()};
}  // namespace

void RegisterToolBarClasses()
{
    for (TClass cls : kToolBarClasses)
        RegisterClass(cls);
}

void UnregisterToolBarClasses()
{
    for (TClass cls : kToolBarClasses)
        UnRegisterClass(cls);
}
