#include "app/map_point_dialog.h"

#include "app/dialog_classes.h"
#include "app/form_parts.h"
#include "app/readable_text.h"
#include "controls/editors/combo_box.h"
#include "controls/editors/combo_box_properties.h"
#include "controls/editors/memo.h"
#include "controls/editors/specialised/color_combo_box.h"
#include "platform/forms/screen.h"
#include "platform/rtl/int_text.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr Integer kLastMapSignCode = 255;
constexpr Integer kDefaultMapSignSizeItem = 2;  // "20"

TcxComboBox* MapSignList(const TfmMapPointInfo* form)
{
    return FormPart<TcxComboBox>(const_cast<TfmMapPointInfo*>(form), "cbSign");
}

TcxComboBox* MapSignSizeList(const TfmMapPointInfo* form)
{
    return FormPart<TcxComboBox>(const_cast<TfmMapPointInfo*>(form), "cbSize");
}
} // namespace

void TfmMapPointInfo::FormCreate(TObject*)
{
    // The combo boxes publish neither their settings nor their font, so their fixed lists and
    // the symbol font of the signs are given here.
    TcxComboBox* sizes = MapSignSizeList(this);
    sizes->GetProperties()->SetDropDownListStyle(lsFixedList);
    for (const char* size : {"10", "15", "20", "25", "30", "35", "40"})
        sizes->GetProperties()->GetItems()->Add(size);
    TcxComboBox* signs = MapSignList(this);
    signs->GetProperties()->SetDropDownListStyle(lsFixedList);
    signs->GetProperties()->SetDropDownRows(12);
    signs->GetStyle()->GetFont()->SetName("Wingdings");
    signs->GetStyle()->GetFont()->SetCharset(SYMBOL_CHARSET);
    TStrings* items = signs->GetProperties()->GetItems();
    items->BeginUpdate();
    items->Clear();
    for (Integer code = kFirstSignCode; code <= kLastMapSignCode; ++code)
        items->Add(AnsiString(1, char(code)));
    items->EndUpdate();
    // The colour box is no wider than a swatch; its list drops as wide as the colours' names, which
    // a list of the box's width could only scroll sideways.
    FormPart<TcxColorComboBox>(this, "cbColor")->GetProperties()->SetDropDownAutoWidth(true);
    ShowNote(MapPointNote{});
}

void TfmMapPointInfo::ShowNote(const MapPointNote& note)
{
    FormPart<TcxMemo>(this, "Memo")->SetText(note.Text);
    if (note.Sign >= kFirstSignCode && note.Sign <= kLastMapSignCode)
        MapSignList(this)->SetItemIndex(note.Sign - kFirstSignCode);
    FormPart<TcxColorComboBox>(this, "cbColor")->SetColorValue(note.Color);
    TcxComboBox* sizes = MapSignSizeList(this);
    const Integer sizeItem = sizes->GetProperties()->GetItems()->IndexOf(IntToStr(note.Size));
    sizes->SetItemIndex(sizeItem >= 0 ? sizeItem : kDefaultMapSignSizeItem);
}

MapPointNote TfmMapPointInfo::ReadNote() const
{
    MapPointNote note;
    note.Text = FormPart<TcxMemo>(const_cast<TfmMapPointInfo*>(this), "Memo")->GetText();
    if (const Integer sign = MapSignList(this)->GetItemIndex(); sign >= 0)
        note.Sign = sign + kFirstSignCode;
    note.Color = FormPart<TcxColorComboBox>(const_cast<TfmMapPointInfo*>(this), "cbColor")->GetColorValue();
    note.Size = StrToIntDef(MapSignSizeList(this)->GetText(), note.Size);
    return note;
}

template <> void ClassDescription<TfmMapPointInfo>::Describe(TClassTables& t)
{
    t.Method("FormCreate", &TfmMapPointInfo::FormCreate);
}
IMPLEMENT_CLASS(TfmMapPointInfo)

bool EditMapPointNote(const AnsiString& caption, TColor background, MapPointNote& note, const TPoint* screen)
{
    RegisterAppDialogClasses();
    std::unique_ptr<TfmMapPointInfo> dialog(CreateForm<TfmMapPointInfo>(nullptr));
    if (!caption.empty())
        dialog->SetCaption(caption);
    if (screen) {
        // The point is where the map was clicked, which can lie off the screen when the window
        // does; the dialog opens on the screen all the same, as near to it as it fits.
        const TRect workArea = Screen()->WorkAreaRect();
        dialog->SetPosition(poDesigned);
        dialog->SetLeft(std::clamp<Integer>(screen->X, workArea.Left, workArea.Right - 1));
        dialog->SetTop(std::clamp<Integer>(screen->Y, workArea.Top, workArea.Bottom - 1));
    }
    dialog->SetColor(background);
    MakeLabelsReadable(dialog.get(), background);
    dialog->ShowNote(note);
    if (dialog->ShowModal() != mrOk)
        return false;
    note = dialog->ReadNote();
    return true;
}
