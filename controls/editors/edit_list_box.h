#pragma once

#include "controls/editors/edit_font_match.h"
#include "controls/editors/kept_cross_cast.h"
#include "controls/foundation/inner_list_box.h"

#include <vector>

class IcxTextEditLookupDataOwner;

// The owner-drawn list of a text editor's lookup items, shown in a drop-down popup. Its rows are
// one "Wg" high in its font, the selection follows the mouse, and every selection change is
// reported to the lookup data that fills it.
class TcxCustomEditListBox : public TcxCustomInnerListBox
{
    DECLARE_CLASS(TcxCustomEditListBox, TcxCustomInnerListBox)

public:
    explicit TcxCustomEditListBox(TComponent* owner);

    bool GetHotTrack() const { return FHotTrack; }
    void SetHotTrack(bool value) { FHotTrack = value; }
    TNotifyEvent OnSelectItem;

    bool IsVisible();
    // Adds empty rows or deletes rows from the end until the list has count rows.
    void SetItemCount(Integer count);
    void RecreateWindow() { RecreateWnd(); }
    // The editor that owns the popup holding the list, when there is one.
    TWinControl* GetEdit();
    Integer GetItemIndex() { return TcxCustomInnerListBox::GetItemIndex(); }

    virtual void GetItemText(Integer index, AnsiString& text);
    virtual void RecalcItemHeights() {}
    // Selects the row, brings the painted scroll bars up to date and reports the selection.
    virtual void SetItemIndexAndSync(Integer index);
    virtual Integer GetHeight(Integer rowCount);
    virtual Integer GetItemHeight(Integer index);
    virtual Integer GetItemWidth(Integer index);

    Integer GetItemData(Integer) { return 0; }
    void SetItemData(Integer, Integer) {}
    void Click() override;

protected:
    virtual bool DoCustomDrawItem(Integer, const TRect&, TOwnerDrawState) { return false; }
    void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) override;
    void MeasureItem(Integer index, Integer& height) override;
    bool IsOwnerDrawn() override;
    bool DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void WndProc(TMessage& message) override;
    // The height of a line of text and the width of a row's text in the list's font. A list is
    // measured whole on every drop while its texts seldom change: both are measured again only
    // when the font or the row's text differs from the last measurement.
    Integer TextRowHeight();
    Integer RowTextWidth(Integer index, const AnsiString& text);

private:
    void ForgetMeasurementsOnFontChange();

    bool FHotTrack = true;
    TMeasuredFont FMeasuredFont;
    Integer FTextRowHeight = -1;
    struct MeasuredText
    {
        AnsiString Text;
        Integer Width = -1;
    };
    std::vector<MeasuredText> FMeasuredTexts;
    TcxKeptCrossCast<IcxTextEditLookupDataOwner> FLookupOwnerOfEdit;
};
