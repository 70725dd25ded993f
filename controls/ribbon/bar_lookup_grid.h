#pragma once

#include "controls/foundation/dropdown_frame.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/data_link.h"

#include <memory>
#include <vector>

class TdxBarLookupCombo;
class TdxBarPopupLookupControl;
class TDataSource;
class TField;

// The grid's data link: tells the grid of every notice. The grid clears the back reference
// before it frees the link.
class TdxBarPopupLookupLink : public TDataLink
{
    DECLARE_CLASS(TdxBarPopupLookupLink, TDataLink)

public:
    explicit TdxBarPopupLookupLink(TdxBarPopupLookupControl* owner) : FOwner(owner) {}
    TdxBarPopupLookupControl* FOwner;  // back reference

protected:
    void ActiveChanged() override;
    void LayoutChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(Integer distance) override;
};

// The records of a lookup combo's data source, one text line a row and one column a list field:
// the combo's drop-down (IsPopup, with a frame that has a size grip and a close button) or the
// grid of its "Select value" dialog. The rows are the data link's buffer; RowCount follows the
// window's height.
class TdxBarPopupLookupControl : public TCustomControl
{
    DECLARE_CLASS(TdxBarPopupLookupControl, TCustomControl)

public:
    explicit TdxBarPopupLookupControl(TdxBarLookupCombo* combo);
    ~TdxBarPopupLookupControl() override;

    TdxBarLookupCombo* GetCombo() const { return FCombo; }
    TdxBarPopupLookupLink* GetDataLink() const { return FDataLink.get(); }
    TDataSource* GetListSource() const;
    void SetListSource(TDataSource* value);
    const AnsiString& GetListField() const { return FListField; }
    void SetListField(const AnsiString& value);
    Integer GetListFieldIndex() const { return FListFieldIndex; }
    void SetListFieldIndex(Integer value);
    TField* GetDisplayField() const { return FField; }
    const std::vector<TField*>& GetFieldList() const { return FFieldList; }
    bool GetListActive() const { return FListActive; }
    Integer GetActiveRecord() const { return FActiveRecord; }
    Integer GetRecordCount() const { return FRecordCount; }

    bool IsPopup = false;
    // The screen Y of the combo editor's centre: a drop-down below it keeps its top when resized.
    int EditorCentreY = 0;
    TColor Color = clWindow;
    // A double press on the current row (the dialog closes with OK on it).
    TNotifyEvent OnRowDblClick;

    Integer GetRowCount() const { return FRowCount; }
    // Sets the height for n rows (1 .. 100 shown): strip + n x row height + 2.
    void SetRowCount(Integer n);
    // One text line of the font (screen DC).
    int RowHeight();
    // The height of the strip with the grip and close button, 0 unless a resizable drop-down.
    int StripHeight();
    // Re-resolves the list fields (the link's fields changed).
    void UpdateFields();
    // Re-reads the link's rows, updates the scroll bar and repaints.
    void RefreshRows();
    // Moves the cursor to a shown row; the combo's text follows.
    void SelectRow(Integer row);
    // The grid's keys: Page Up/Down by RowCount - 1, Home, End, the arrows by one.
    void KeyDownHandler(Word& key, TShiftState shift);
    // The auto-scroll period while the pointer is distance pixels outside the rows.
    static int AutoScrollPeriod(int distance) { return std::max(0, 200 - 15 * distance); }
    // Stops tracking and lets go of a capture it holds.
    void StopTracking();
    bool IsTracking() const { return FMouseTracking; }
    bool IsScrollTimerOn() const { return FScrollTimer; }
    const TRect& GetCloseButtonRect() const { return FCloseButtonRect; }
    const TRect& GetGripRect() const { return FGripRect; }

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void WndProc(TMessage& message) override;
    void Paint() override;

private:
    void UpdateScrollBar();
    void Scroll(int code, int position);
    void TimerScroll();
    void GridMouseDown(int x, int y, bool isDouble);
    void GridMouseMove(int x, int y);
    void GridMouseUp(int x, int y);
    void Choose();
    bool PaintNonClient();
    LRESULT HitTest(const TPoint& screen);
    void TextFollows();

    std::unique_ptr<TdxBarPopupLookupLink> FDataLink;
    AnsiString FListField;
    Integer FListFieldIndex = 0;
    TField* FField = nullptr;  // link; a field of the link's data set
    std::vector<TField*> FFieldList;
    bool FListActive = false;
    Integer FActiveRecord = 0;
    Integer FRecordCount = 0;
    Integer FRowCount = 7;
    bool FMouseTracking = false;
    bool FScrollTimer = false;
    int FLastMouseY = 0;
    TdxBarLookupCombo* FCombo;  // link; the combo owns the grid (the dialog's grid belongs to its form)
    TcxGripCorner FGripCorner = gcBottomRight;
    TRect FCloseButtonRect{}, FGripRect{};  // screen coordinates
    bool FCloseButtonTracking = false;
    bool FCloseButtonHot = false;
};
