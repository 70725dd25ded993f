/*
 * Works out how wide an editor button is, how much vertical room its content needs, and which
 * theme part and state it is drawn with. Results for the theme are written into the button's own
 * data, where drawing code can read them, while sizes are returned. A native button whose theme
 * cannot be opened is handled as a classic one when its width or part is calculated.
 */
#include "controls/editors/edit_paint.h"

#include "controls/editors/edit_button_view_info.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_view_data.h"
#include "platform/forms/bitmap.h"
#include "platform/user/system_metrics.h"

#include <algorithm>

// Button metrics and theme parts.

namespace {

constexpr int kButtonThemePart = 1;
constexpr int kButtonThemeNormalState = 1;
constexpr int kClassicButtonMargins = 4;
constexpr int kTextButtonExtraWidth = 3;

// The theme class a button draws with: the drop-down part of a combo box for an editor's single
// drop-down button, else a push button.
TdxThemedObjectType ButtonThemeType(const TcxEditButtonViewInfo& button)
{
    return button.Data.ComboBoxStyle ? totComboBox : totButton;
}

// Push buttons and combo box drop-down buttons number these states alike, so one mapping serves
// both theme classes.
int NativeButtonState(TcxEditButtonState state)
{
    switch (state) {
    case ebsDisabled: return 4;
    case ebsPressed: return 3;
    case ebsSelected: return 2;
    default: return 1;
    }
}

} // namespace

void CalcEditButtonThemePart(TcxEditButtonViewInfo& button)
{
    TcxEditButtonViewInfoData& data = button.Data;
    const HTHEME theme = data.NativeStyle ? GetThemeHandle(ButtonThemeType(button)) : nullptr;
    if (theme == nullptr) {
        // Clears all three values, so that nothing from an earlier themed calculation survives
        // when the theme goes away.
        data.NativePart = 0;
        data.NativeState = 0;
        data.PartiallyTransparent = false;
        return;
    }
    data.NativePart = kButtonThemePart;
    data.PartiallyTransparent = IsThemeBackgroundPartiallyTransparent(theme, data.NativePart, data.NativeState);
    data.NativeState = NativeButtonState(data.State);
}

int CalcEditButtonWidth(TcxCanvas* canvas, TcxEditButtonViewInfo& button)
{
    TcxEditButtonViewInfoData& data = button.Data;
    // This changes the button itself: once the theme is found missing, later calculations on the
    // same data also treat it as classic.
    if (data.NativeStyle && GetThemeHandle(ButtonThemeType(button)) == nullptr)
        data.NativeStyle = false;
    int margins = kClassicButtonMargins;
    if (data.NativeStyle) {
        const TRect m = ThemeContentMargins(canvas, ButtonThemeType(button), kButtonThemePart, kButtonThemeNormalState);
        margins = m.Left + m.Right;
    }
    int width = button.Width;
    int contentWidth = margins;
    // A width below 1 asks for automatic sizing. A usable glyph then decides alone, with no
    // minimum applied.
    if (width < 1) {
        if (data.Kind == bkGlyph && IsBitmapUsable(button.Glyph))
            return button.Glyph->GetWidth() + margins;
        // A classic caption 40 pixels wide needs 4 + 40 + 3 = 47. Other kinds, and glyph buttons
        // without a usable bitmap, need 0 and so get the system scroll bar size set below.
        contentWidth =
            data.Kind == bkText ? margins + canvas->GetTextWidth(data.VisibleCaption) + kTextButtonExtraWidth : 0;
        width = GetSystemMetrics(SM_CYHSCROLL);
    }
    // A fixed width is raised to the margins if it is smaller: 2 becomes 4 on a classic button.
    return std::max(width, contentWidth);
}

int CalcEditButtonContentOffset(TcxCanvas* canvas, TcxEditButtonStyle buttonStyle, bool native)
{
    // The native branch measures the push button theme whatever buttonStyle is, and yields 0 when
    // there is no theme.
    if (native) {
        const TRect m = ThemeContentMargins(canvas, totButton, kButtonThemePart, kButtonThemeNormalState);
        return m.Top + m.Bottom;
    }
    switch (buttonStyle) {
    case btsDefault: return 0;
    case bts3D: return 4;
    default: return 2;
    }
}

int GetNativeInplaceHeightCorrection(TcxCustomEditProperties* properties, bool isInplace)
{
    return isInplace && properties->GetButtons()->Count() > 0 ? 1 : 0;
}

bool HasEditShadow(TcxCustomEditViewData* viewData) { return viewData->HasShadow(); }
