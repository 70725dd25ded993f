/*
 * Sets up and tears down what the extra item kinds share: their class registrations, the two font
 * marks, the colour and font dialogs and the locale's first weekday. One registration table drives
 * both directions, so the classes registered at the start are the ones unregistered at the end.
 * Start and stop calls are counted and have to be paired. The marks are made at the first start,
 * whereas a dialog comes into being when it is first requested; the last stop frees both.
 */
#include "controls/ribbon/bar_extra_items_unit.h"

#include "controls/ribbon/bar_db_items_unit.h"

#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_registry.h"
#include "controls/bars/bar_sub_item_controls.h"
#include "controls/ribbon/bar_color_combo.h"
#include "controls/ribbon/bar_control_container.h"
#include "controls/ribbon/bar_date_combo.h"
#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/bar_extra_glyphs.h"
#include "controls/ribbon/bar_extra_item_controls.h"
#include "controls/ribbon/bar_font_combo.h"
#include "controls/ribbon/bar_image_combo.h"
#include "controls/ribbon/bar_inplace_sub_item.h"
#include "controls/ribbon/bar_mru_list.h"
#include "controls/ribbon/bar_progress_item.h"
#include "controls/ribbon/bar_spin_edit.h"
#include "controls/ribbon/bar_toolbars_list.h"
#include "controls/ribbon/bar_tree_view_combo.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/color_dialog.h"
#include "platform/forms/font_dialog.h"
#include "platform/rtl/locale_info.h"
#include "platform/rtl/unit_start_count.h"

#include <memory>

namespace
{
UnitStartCount gExtraItemsStarts;
std::unique_ptr<TBitmap> gTrueTypeBitmap, gNonTrueTypeBitmap;
std::unique_ptr<TColorDialog> gColorDialog;
std::unique_ptr<TFontDialog> gFontDialog;
int gLocaleFirstDayOfWeek = 0;

// Windows delivers the setting as a digit, '0' for Monday to '6' for Sunday, so the text "6"
// becomes 6. A failed call or any other character gives 0, Monday.
int ReadFirstDayOfWeek()
{
    char buffer[4] = {};
    if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, buffer, int(sizeof(buffer))) > 0 &&
        buffer[0] >= '0' && buffer[0] <= '6')
        return buffer[0] - '0';
    return 0;
}
} // namespace

// Built anew on each call. The start-up and the shutdown both walk this list, so a pair added here
// is covered by both.
std::vector<std::pair<TClass, TClass>> ExtraBarItemRegistrations()
{
    return {
        {ClassOf<TdxBarStatic>(), ClassOf<TdxBarStaticControl>()},
        {ClassOf<TdxBarLargeButton>(), ClassOf<TdxBarLargeButtonControl>()},
        {ClassOf<TdxBarColorCombo>(), ClassOf<TdxBarColorComboControl>()},
        {ClassOf<TdxBarFontNameCombo>(), ClassOf<TdxBarComboControl>()},
        {ClassOf<TdxBarDateCombo>(), ClassOf<TdxBarDateComboControl>()},
        {ClassOf<TdxBarTreeViewCombo>(), ClassOf<TdxBarTreeViewComboControl>()},
        {ClassOf<TdxBarImageCombo>(), ClassOf<TdxBarImageComboControl>()},
        {ClassOf<TdxBarToolbarsListItem>(), ClassOf<TdxBarToolbarsListItemControl>()},
        {ClassOf<TdxBarSpinEdit>(), ClassOf<TdxBarSpinEditControl>()},
        {ClassOf<TdxBarControlContainerItem>(), ClassOf<TdxBarControlContainerControl>()},
        {ClassOf<TdxBarProgressItem>(), ClassOf<TdxBarProgressControl>()},
        {ClassOf<TdxBarMRUListItem>(), ClassOf<TdxBarContainerItemControl>()},
        {ClassOf<TdxBarInPlaceSubItem>(), ClassOf<TdxBarInPlaceSubItemControl>()},
    };
}

void InitializeExtraBarItemsUnit()
{
    if (!gExtraItemsStarts.FirstStart())
        return;
    for (const auto& [item, control] : ExtraBarItemRegistrations())
        RegisterBarItemClass(item, control, true);
    gTrueTypeBitmap = std::make_unique<TBitmap>();
    LoadExtraGlyph(*gTrueTypeBitmap, "DXBARTRUETYPEFONT");
    gNonTrueTypeBitmap = std::make_unique<TBitmap>();
    LoadExtraGlyph(*gNonTrueTypeBitmap, "DXBARNONTRUETYPEFONT");
    // Read once per start-up: a locale setting changed later goes unnoticed until the unit is
    // started afresh.
    gLocaleFirstDayOfWeek = ReadFirstDayOfWeek();
    ReadCalendarFirstDayOfWeek();
    // The data-aware kind and the editor-hosting item come with the others.
    InitializeBarDBItemsUnit();
    InitializeBarEditItemUnit();
}

void FinalizeExtraBarItemsUnit()
{
    if (!gExtraItemsStarts.LastStop())
        return;
    // Runs opposite to the start-up, where the data-aware unit came before the editor-hosting one.
    FinalizeBarEditItemUnit();
    FinalizeBarDBItemsUnit();
    for (const auto& [item, control] : ExtraBarItemRegistrations())
        UnregisterBarItemClass(item);
    // A dialog that was never requested is still null, and reset then does nothing.
    gFontDialog.reset();
    gColorDialog.reset();
    gTrueTypeBitmap.reset();
    gNonTrueTypeBitmap.reset();
}

// The unit keeps ownership; callers must not delete the bitmap or hold the pointer past the last
// stop.
TBitmap* TrueTypeFontBitmap()
{
    return gTrueTypeBitmap.get();
}

TBitmap* NonTrueTypeFontBitmap()
{
    return gNonTrueTypeBitmap.get();
}

// All callers get the same object, with whatever the previous one left in it, so each should
// preset what matters to it before Execute.
TColorDialog* SharedColorDialog()
{
    if (gColorDialog == nullptr)
        gColorDialog = std::make_unique<TColorDialog>(nullptr);
    return gColorDialog.get();
}

TFontDialog* SharedFontDialog()
{
    if (gFontDialog == nullptr)
        gFontDialog = std::make_unique<TFontDialog>(nullptr);
    return gFontDialog.get();
}

// Before the first start this gives 0, which cannot be told from Monday.
int ExtraItemsFirstDayOfWeek()
{
    return gLocaleFirstDayOfWeek;
}
