/*
 * Implements a string combo whose entries are drawn with an image from a linked image list,
 * together with its bar control. The image index of a string sits in the string's own object slot,
 * and drawing and streaming read it from there through GetItemImageIndex. A change of the image
 * list reaches the item through its change link or a removal notice, and the item passes it on to
 * its controls, which have their bar laid out again. A click without a program handler opens a
 * modal list that measures and paints its rows with the item's own code.
 */
#include "controls/ribbon/bar_image_combo.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_manager.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/canvas.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/image_list.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_list_box.h"
#include "platform/forms/watched_image_list.h"
#include "platform/rtl/numbers.h"
#include "platform/user/system_metrics.h"
#include "platform/gdi/device_context.h"

#include <algorithm>

template <> void ClassDescription<TdxBarImageCombo>::Describe(TClassTables& t)
{
    using I = TdxBarImageCombo;
    t.Property("Images", &I::GetImages, &I::SetImages);
    t.Property("Items", &I::GetItemsStrings, &I::SetItems);
    t.Property("ItemIndex", &I::GetItemIndex, &I::SetItemIndex).Default(-1);
    t.Field("ShowEditor", &I::FShowEditor).Default(false);
    t.Property("Sorted", &I::GetSorted, &I::SetSorted).Default(false);
    t.Property("ShowText", &I::GetShowText, &I::SetShowText).Default(true);
}
IMPLEMENT_CLASS(TdxBarImageCombo)

template <> void ClassDescription<TdxBarImageComboControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarImageComboControl)

// --- Item --------------------------------------------------------------------------------------

TdxBarImageCombo::TdxBarImageCombo(TComponent* owner)
    : TdxBarCustomCombo(owner), FImageChangeLink(std::make_unique<TChangeLink>())
{
    FShowEditor = false;
    // Changes reported while the form is loading are dropped, as in SetImages: the strings and
    // their indexes may not have been read yet.
    FImageChangeLink->OnChange = TNotifyEvent([this](TObject*) {
        if (!IsLoading())
            ImagesChanged();
    });
}

TdxBarImageCombo::~TdxBarImageCombo()
{
    // A list still linked here outlives the item. It must forget the change link before the
    // unique_ptr frees it, or its next change would call into freed memory.
    if (FImages != nullptr)
        FImages->UnRegisterChanges(FImageChangeLink.get());
}

void TdxBarImageCombo::SetImages(TCustomImageList* value)
{
    if (!ReplaceWatchedImageList(FImages, value, FImageChangeLink.get(), this))
        return;
    if (!IsLoading())
        ImagesChanged();
}

void TdxBarImageCombo::Notification(TComponent* component, TOperation operation)
{
    TdxBarCustomCombo::Notification(component, operation);
    // The list is going: it is no longer touched (its own destructor drops the change links).
    if (operation == opRemove && component == FImages) {
        FImages = nullptr;
        if (!IsDestroying())
            ImagesChanged();
    }
}

void TdxBarImageCombo::ImagesChanged()
{
    // The cast gives null both for a link without a control and for a control of another class, so
    // such links are passed over.
    for (Integer i = 0; i < GetLinkCount(); ++i)
        if (auto* control = dynamic_cast<TdxBarImageComboControl*>(GetLink(i)->GetControl()))
            control->ImagesChanged();
}

void TdxBarImageCombo::SetShowText(bool value)
{
    if (value == FShowText)
        return;
    FShowText = value;
    NotifyControls(&TdxBarItemControl::Repaint);
}

Integer TdxBarImageCombo::GetItemImageIndex(Integer index) const
{
    // An index outside the strings, such as -1 for no selection, gives the same -1 as a string
    // without an image. A slot holding 4 means image 3, and a nil slot gives 0 - 1 = -1.
    if (index < 0 || index >= GetItems()->Count())
        return -1;
    return Integer(GetItems()->IntegerObject(index)) - 1;
}

void TdxBarImageCombo::SetItemImageIndex(Integer index, Integer imageIndex)
{
    if (index < 0 || index >= GetItems()->Count())
        return;
    // Adding 1 turns -1 into nil, so taking an image away leaves the slot as if none had been set.
    GetItems()->PutIntegerObject(index, NativeInt(imageIndex) + 1);
    // Of the strings only the selected one shows in the bar, so a change to another needs no
    // repaint.
    if (index == GetItemIndex())
        NotifyControls(&TdxBarItemControl::Repaint);
}

void TdxBarImageCombo::DefineProperties(TFiler& filer)
{
    TdxBarCustomCombo::DefineProperties(filer);
    // The last argument reports that there is data to write, so the list is streamed even for a
    // combo without strings.
    filer.DefineProperty(
        "ImageIndexes", [this](TReader& reader) { ReadImageIndexes(reader); },
        [this](TWriter& writer) { WriteImageIndexes(writer); }, true);
}

void TdxBarImageCombo::ReadImageIndexes(TReader& reader)
{
    // A list longer than the strings gives the strings their indexes and drops the rest; a
    // shorter one leaves the last strings without images.
    reader.ReadListBegin();
    Integer index = 0;
    while (!reader.EndOfList()) {
        // The value is read even past the last string, because the loop ends only when the reader
        // stands at the end of the list. The clamp leaves room for the + 1: -1 is stored as 0, 5
        // as 6, and the upper bound as 0x7FFFFFFF, which still fits an Integer.
        const Int64 value = reader.ReadInteger();
        if (index < GetItems()->Count())
            GetItems()->PutIntegerObject(index, NativeInt(std::clamp<Int64>(value, -1, 0x7FFFFFFE)) + 1);
        ++index;
    }
    reader.ReadListEnd();
}

void TdxBarImageCombo::WriteImageIndexes(TWriter& writer)
{
    writer.WriteListBegin();
    // A string without an image is written as -1 rather than left out, since position alone ties a
    // value to its string on reading.
    for (Integer i = 0; i < GetItems()->Count(); ++i)
        writer.WriteInteger(GetItemImageIndex(i));
    writer.WriteListEnd();
}

bool TdxBarImageCombo::EditorFocused() const
{
    return GetEditingControl() != nullptr;
}

void TdxBarImageCombo::DrawItem(TCanvas* canvas, Integer index, const TRect& r, TOwnerDrawState state)
{
    if (FImages == nullptr) {
        TdxBarCustomCombo::DrawItem(canvas, index, r, state);
        return;
    }
    canvas->FillRect(r);
    const Integer imageIndex = GetItemImageIndex(index);
    const bool valid = imageIndex >= 0 && imageIndex < FImages->GetCount();
    int boxWidth = FImages->GetWidth();
    // A missing image keeps its place only while the editor shows the entry, so the text stays put.
    if (!valid && !EditorFocused())
        boxWidth = 0;
    // With text the image starts one pixel in from the left. Without text it is centred: a 16
    // pixel box in a row from 0 to 100 starts at (100 - 16) / 2 = 42.
    const int left = FShowText ? r.Left + 1 : (r.Left + r.Right - boxWidth) / 2;
    const int top = (r.Top + r.Bottom - FImages->GetHeight()) / 2;
    if (valid)
        FImages->Draw(canvas, left, top, imageIndex);
    if (FShowText) {
        // An index outside the strings, such as -1, stands for a text that is not in the list, so
        // the item's own text is drawn.
        const AnsiString text = index >= 0 && index < GetItems()->Count() ? GetItems()->Strings(index) : GetText();
        canvas->TextOut(left + boxWidth + 2, (r.Top + r.Bottom - canvas->TextHeight(text)) / 2, text);
    }
    if (state.Contains(odFocused))
        canvas->DrawFocusRect(r);
}

Integer TdxBarImageCombo::MeasureItem(TCanvas* canvas, Integer index)
{
    const Integer height = std::max(TdxBarCustomCombo::MeasureItem(canvas, index), canvas->TextHeight("0"));
    // DrawItem centres the image vertically, so the 2 extra pixels leave one above and one below:
    // 16 pixel images need rows of at least 18.
    return FImages != nullptr ? std::max(height, FImages->GetHeight() + 2) : height;
}

Integer TdxBarImageCombo::MeasureItemWidth(TCanvas* canvas, Integer index)
{
    Integer width = FShowText ? TdxBarCustomCombo::MeasureItemWidth(canvas, index) : 0;
    // The image place is counted for entries without an image too. With text hidden and images 16
    // wide, the width is 18 for any entry.
    if (FImages != nullptr)
        width += FImages->GetWidth() + 2;
    return width;
}

TdxBarImageCombo::DialogLayout TdxBarImageCombo::CalcDialogLayout(int charWidth, int charHeight, int rowHeight,
                                                                  int listWidth) const
{
    DialogLayout l;
    // A "0" of 6 x 13 gives buttons of 72 x 22 and a gap f of 5. With a list width of 200 the
    // client width is 200 + 72 + 15 = 287, OK starts at 287 - 5 - 72 = 210, and Cancel starts at 5
    // + 22 + 5 = 32 from the top.
    const int bw = 12 * charWidth, bh = MulDiv(charHeight, 5, 3), f = bh / 4;
    const int rows = std::min<Integer>(GetItems()->Count(), GetDropDownCount());
    // The list is at least as tall as the two stacked buttons and their gap, so a combo with few
    // or no entries still leaves room for Cancel.
    const int listHeight = std::max(rows * rowHeight, f + 2 * bh);
    l.List = Bounds(f, f, listWidth, listHeight);
    l.ClientWidth = listWidth + bw + 3 * f;
    l.ClientHeight = listHeight + 2 * f;
    l.OkButton = Bounds(l.ClientWidth - f - bw, f, bw, bh);
    l.CancelButton = Bounds(l.ClientWidth - f - bw, f + bh + f, bw, bh);
    return l;
}

bool TdxBarImageCombo::ShowSelectDialog()
{
    // The form owns the list and the buttons, so they go with it on either return. The handlers
    // below may hold raw pointers because they live no longer than the form.
    auto form = std::make_unique<TCustomForm>(nullptr);
    form->SetBorderStyle(bsDialog);
    form->SetCaption("Select item");
    if (TdxBarManager* manager = GetBarManager())
        form->GetFont()->Assign(manager->GetFont());
    auto* list = new TListBox(form.get());
    list->SetParent(form.get());
    list->SetStyle(lbOwnerDrawVariable);
    list->GetItems()->SetStrings(*GetItems());
    // Both handlers are set before HandleNeeded creates the window, since a list with rows of
    // varying height asks for each height as its strings are added.
    list->OnMeasureItem = TMeasureItemEvent([this, list](TWinControl*, Integer index, Integer& height) {
        height = DoMeasureItem(list->GetCanvas(), index);
    });
    list->OnDrawItem = TDrawItemEvent([this, list](TWinControl*, Integer index, TRect rect, TOwnerDrawState state) {
        DoDrawItem(list->GetCanvas(), index, rect, state);
    });
    TCustomForm* dialog = form.get();
    list->OnDblClick = TNotifyEvent([dialog](TObject*) { dialog->SetModalResult(mrOk); });
    auto* ok = new TButton(form.get());
    ok->SetParent(form.get());
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    auto* cancel = new TButton(form.get());
    cancel->SetParent(form.get());
    cancel->SetCaption("Cancel");
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    TCanvas* canvas = form->GetCanvas();
    canvas->GetFont()->Assign(form->GetFont());
    list->HandleNeeded();
    TCanvas* listCanvas = list->GetCanvas();
    listCanvas->GetFont()->Assign(list->GetFont());
    // Row 0 stands for the height of all rows in the layout. An empty combo has no row to measure
    // and uses a line of text.
    const int rowHeight = GetItems()->Count() > 0 ? DoMeasureItem(listCanvas, 0) : canvas->TextHeight("0");
    std::vector<Integer> widths;
    for (Integer i = 0; i < GetItems()->Count(); ++i)
        widths.push_back(MeasureItemWidth(listCanvas, i));
    const int listWidth = CalcDropDownWidth(100, widths, GetSystemMetrics(SM_CXVSCROLL)) - 4;
    const DialogLayout l = CalcDialogLayout(canvas->TextWidth("0"), canvas->TextHeight("0"), rowHeight, listWidth);
    list->SetBoundsRect(l.List);
    // The bounds set above include the border. Setting the client size afterwards lets the border
    // add to the planned size instead of cutting into the rows.
    list->SetClientWidth(l.List.Width());
    list->SetClientHeight(l.List.Height());
    ok->SetBoundsRect(l.OkButton);
    cancel->SetBoundsRect(l.CancelButton);
    form->SetClientWidth(l.ClientWidth);
    form->SetClientHeight(l.ClientHeight);
    form->SetPosition(poScreenCenter);
    list->SetItemIndex(GetItemIndex());
    form->SetActiveControl(list);
    // Cancelling leaves ItemIndex as it was; the dialog's selection is copied back only after OK
    // or a double click.
    if (form->ShowModal() != mrOk)
        return false;
    SetItemIndex(list->GetItemIndex());
    return true;
}

void TdxBarImageCombo::Click()
{
    TdxBarCustomCombo::Click();
    if (!OnClick && !FReadOnly)
        ShowSelectDialog();
}

// --- Control -----------------------------------------------------------------------------------

TdxBarImageCombo* TdxBarImageComboControl::GetImageCombo() const
{
    return dynamic_cast<TdxBarImageCombo*>(GetItem());
}

void TdxBarImageComboControl::ImagesChanged()
{
    if (TCustomdxBarControl* bar = GetBarControl())
        bar->RepaintBar();
}

int TdxBarImageComboControl::GetHeight()
{
    int height = TdxBarComboControl::GetHeight();
    TdxBarImageCombo* item = GetImageCombo();
    // Only a horizontal bar grows for its images; menus and vertical bars keep the inherited
    // height. An image 32 high asks for 38, while a bar control that is already taller stays as it
    // is.
    if (item != nullptr && item->GetImages() != nullptr && !IsVertical() &&
        GetDrawParams()->Orientation != kBarOrientationMenu)
        height = std::max(height, item->GetImages()->GetHeight() + 6);
    return height;
}
