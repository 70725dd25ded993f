/*
 * Edits a display format packed into one integer: the category in bits 24 to 27, the kind in bits
 * 16 to 23, the decimal digits in bits 8 to 15 and the separator character in the low byte.
 * ShowModal unpacks it into the controls, ShowCategory and UpdateEdits keep lists and edits in
 * step with clicks, and BuildFormat packs the controls again through the Accept callback. Category
 * 1, kind 2, two decimals and a comma give 0x0102022C.
 */
#include "report/report_format_form.h"

#include "platform/forms/std_edit.h"
#include "platform/forms/std_list_box.h"
#include "platform/rtl/int_text.h"
#include "report/report_strings.h"

#include <algorithm>

namespace
{
constexpr Integer kResCaption = 53420;
constexpr Integer kResDecimalsLabel = 53422;
constexpr Integer kResSeparatorLabel = 53423;
constexpr Integer kResFormatLabel = 53424;
constexpr Integer kResFirstCategory = 55130;
constexpr Integer kResFirstKind = 55150;
constexpr Integer kCategories = 5;
constexpr Integer kKindsPerCategory = 5;
constexpr Integer kCustomKind = 4;
constexpr Integer kNumberCategory = 1;
}

TfrFmtForm::TfrFmtForm() : TDialogForm("FmtForm", LoadReportString(kResCaption), 340, 250)
{
    OKButton()->SetText(LoadReportString(kResOK));
    CancelButton()->SetText(LoadReportString(kResCancel));
    CatLB = Add<TListBox>("CatLB", 8, 8, 110, 130);
    TypeLB = Add<TListBox>("TypeLB", 126, 8, 206, 130);
    Label1 = AddLabel("Label1", LoadReportString(kResDecimalsLabel), 8, 150);
    DecEdit = Add<TEdit>("DecEdit", 126, 146, 40, 21);
    Label2 = AddLabel("Label2", LoadReportString(kResSeparatorLabel), 176, 150);
    SplEdit = Add<TEdit>("SplEdit", 300, 146, 32, 21);
    Label3 = AddLabel("Label3", LoadReportString(kResFormatLabel), 8, 180);
    FormatEdit = Add<TEdit>("FormatEdit", 126, 176, 206, 21);
    // Kinds belong to one category, so a click on a category starts at its first kind.
    CatLB->OnClick = [this](TObject*) { ShowCategory(0); };
    TypeLB->OnClick = [this](TObject*) { UpdateEdits(); };
    Accept = [this] { return BuildFormat(); };
}

TModalResult TfrFmtForm::ShowModal()
{
    TStrings* categories = CatLB->GetItems();
    categories->Clear();
    for (Integer i = 0; i < kCategories; ++i)
        categories->Add(LoadReportString(kResFirstCategory + i));
    // The category has to be selected before ShowCategory runs, which reads it back from CatLB to
    // choose the kind names.
    CatLB->SetItemIndex((Format >> 24) & 0x0F);
    ShowCategory((Format >> 16) & 0xFF);
    DecEdit->SetText(IntToStr((Format >> 8) & 0xFF));
    SplEdit->SetText(AnsiString(1, char(Format & 0xFF)));
    FormatEdit->SetText(FormatStr);
    return TDialogForm::ShowModal();
}

void TfrFmtForm::ShowCategory(Integer kind)
{
    TStrings* kinds = TypeLB->GetItems();
    kinds->Clear();
    const Integer category = std::max<Integer>(CatLB->GetItemIndex(), 0);
    // Kinds without a name are skipped, and the selection is then held to the last entry: kind 4
    // in a list of three selects index 2.
    for (Integer i = 0; i < kKindsPerCategory; ++i)
        if (const AnsiString name = LoadReportString(kResFirstKind + kKindsPerCategory * category + i); !name.empty())
            kinds->Add(name);
    TypeLB->SetItemIndex(kinds->Count() > 0 ? std::min(kind, kinds->Count() - 1) : -1);
    UpdateEdits();
}

void TfrFmtForm::UpdateEdits()
{
    const bool number = CatLB->GetItemIndex() == kNumberCategory;
    const bool custom = TypeLB->GetItemIndex() == kCustomKind;
    for (TControl* control : {static_cast<TControl*>(DecEdit), static_cast<TControl*>(SplEdit), Label1, Label2})
        control->SetEnabled(number);
    FormatEdit->SetEnabled(custom);
    Label3->SetEnabled(custom);
}

bool TfrFmtForm::BuildFormat()
{
    const Integer category = std::max<Integer>(CatLB->GetItemIndex(), 0);
    const Integer kind = std::max<Integer>(TypeLB->GetItemIndex(), 0);
    // A disabled edit or a text that is not a number counts as 0, and 300 is cut to its low byte,
    // 44.
    const Integer decimals = DecEdit->GetEnabled() ? StrToIntDef(DecEdit->GetText(), 0) & 0xFF : 0;
    const AnsiString separator = SplEdit->GetText();
    const Byte separatorChar = Byte(separator.empty() ? ',' : separator[0]);
    Format = (category << 24) + (kind << 16) + decimals * 256 + separatorChar;
    // Kinds other than the custom one leave FormatStr as it was.
    if (FormatEdit->GetEnabled())
        FormatStr = FormatEdit->GetText();
    return true;
}
