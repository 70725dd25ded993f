#pragma once

#include "controls/ribbon/ribbon_form.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"
#include "platform/forms/control.h"
#include "platform/forms/control_messages.h"

class TdxNavBarItem;

// The region choice: the regions as items of a navigation bar grouped under headings; a click on
// an item picks that region and closes the dialog. Its description is TfmFISelectDlg.txt.
class TfmFISelectDlg : public TdxRibbonForm
{
    DECLARE_CLASS(TfmFISelectDlg, TdxRibbonForm)

public:
    explicit TfmFISelectDlg(TComponent* owner) : TdxRibbonForm(owner) {}

    // The items' click handler: remembers the item and closes with modal result 1.
    void nbiClick(TObject* sender);
    // Escape closes the dialog without a pick; Up and Down mark a region, Return picks it.
    void FormKeyDown(TObject* sender, Word& key, TShiftState shift);
    // The arrows and Return that come as dialog keys (the check box has the focus) do the same.
    void CMDialogKey(TCMDialogKey& message);

    TdxNavBarItem* SelectedItem = nullptr;  // the clicked item, or none
    TdxNavBarItem* MarkedItem = nullptr;    // the region the arrow keys marked, or none
    class TdxNavBarStyleItem* MarkStyle = nullptr;  // how the marked region is drawn, made at first need

private:
    // Up and Down mark a region, Return picks the marked one; false for any other key.
    bool TakeRegionKey(Word key);
};

// Shows the dialog with the colour scheme and the check box set from setDefault. True when the
// user picked a region: code, name and setDefault then hold the item's Tag, its caption and the
// check box. False otherwise, with the three untouched. The dialog is freed on every path.
bool SelectRegion(Integer& code, AnsiString& name, const AnsiString& colorSchemeName, bool& setDefault);
