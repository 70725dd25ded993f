/*
 * Keeps the items of an owner-drawn combo box at one height that follows the control's font. The
 * height is computed during construction, then computed and applied again whenever the window is
 * created or the font changes. A font change also makes the window anew, which applies the height
 * once more through CreateWnd. While ApplyItemHeight runs, FResetting makes CMRecreateWnd drop
 * requests to recreate the window.
 */
#include "utilctl/owner_draw_combo.h"

#include "platform/classes/class_registry.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/text_measure.h"
#include "platform/user/combo_box_control.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace
{
const TEnumInfo kOwnerDrawComboStyleInfo{{"csDropDown", "csSimple", "csDropDownList"}};
constexpr Integer kMinimumItemHeight = 9;
}  // namespace

Integer FontLineHeight(TFont* font)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font->GetHandle());
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // The former font goes back before the release, because a device context must not be released
    // with the caller's font still selected.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return Integer(metrics.tmHeight) + 1;
}

TOwnerDrawComboBox::TOwnerDrawComboBox(TComponent* owner) : TCustomComboBox(owner)
{
    TCustomComboBox::SetStyle(csDropDownList);
    // A virtual call made in a constructor stops at this class, so a descendant's
    // ComputeItemHeight takes effect only from the first ApplyItemHeight on.
    SetItemHeight(ComputeItemHeight());
}

void TOwnerDrawComboBox::SetStyle(TOwnerDrawComboStyle value)
{
    // CreateParams uses the style as an index into a table of three entries, so no other value may
    // get through.
    if (value < csDropDown || value > csDropDownList)
        return;
    TCustomComboBox::SetStyle(value);
}

Integer TOwnerDrawComboBox::ComputeItemHeight()
{
    // A font with tmHeight 7 gives 8 and is raised to 9; one with tmHeight 13 gives 14.
    return std::max(FontLineHeight(GetFont()), kMinimumItemHeight);
}

void TOwnerDrawComboBox::ApplyItemHeight()
{
    FResetting = true;
    try {
        const Integer height = ComputeItemHeight();
        SetItemHeight(height);
        // Index 0 sets the height shared by the list items; the selection field would be index -1.
        if (HandleAllocated())
            SendMessage(FHandle, CB_SETITEMHEIGHT, 0, LPARAM(height));
    } catch (...) {
        FResetting = false;
        throw;
    }
    FResetting = false;
}

void TOwnerDrawComboBox::CreateParams(TCreateParams& params)
{
    static constexpr DWORD kKinds[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST};
    TCustomComboBox::CreateParams(params);
    // The low two bits hold the kind as a number, not as separate flags, so the old kind is
    // cleared before the new one is ORed in: CBS_SIMPLE (1) over CBS_DROPDOWNLIST (3) would
    // otherwise stay 3.
    params.Style = (params.Style & ~DWORD(3) & ~DWORD(CBS_OWNERDRAWVARIABLE)) | CBS_OWNERDRAWFIXED |
                   kKinds[GetStyle()];
}

void TOwnerDrawComboBox::CreateWnd()
{
    TCustomComboBox::CreateWnd();
    ApplyItemHeight();
}

void TOwnerDrawComboBox::CMFontChanged(TMessage& message)
{
    TCustomComboBox::CMFontChanged(message);
    ApplyItemHeight();
    // The selection field takes its height from the font only when the window is made.
    RecreateWnd();
}

void TOwnerDrawComboBox::CMRecreateWnd(TMessage& message)
{
    if (!FResetting)
        TCustomComboBox::CMRecreateWnd(message);
}

NativeInt TOwnerDrawComboBox::ItemData(Integer index)
{
    if (!HandleAllocated() || index < 0)
        return 0;
    const LRESULT data = SendMessage(FHandle, CB_GETITEMDATA, WPARAM(index), 0);
    return data == CB_ERR ? 0 : NativeInt(data);
}

template <>
void ClassDescription<TOwnerDrawComboBox>::Describe(TClassTables& t)
{
    t.Message(CM_FONTCHANGED, &TOwnerDrawComboBox::CMFontChanged);
    t.Message(CM_RECREATEWND, &TOwnerDrawComboBox::CMRecreateWnd);
    t.Property("Style", &TOwnerDrawComboBox::GetStyle, &TOwnerDrawComboBox::SetStyle, kOwnerDrawComboStyleInfo)
        .Default(csDropDownList);
}
IMPLEMENT_CLASS(TOwnerDrawComboBox)
