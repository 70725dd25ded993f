#pragma once

#include "platform/forms/custom_control.h"
#include "platform/forms/custom_form.h"
#include "report/report_fwd.h"
#include "report/report_preview_layout.h"

#include <functional>
#include <memory>

class TBevel;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TScrollBar;
class TScrollBox;
class TfrPreviewForm;
class TfrTBButton;
class TfrTBSeparator;

// The zoom every new preview of the run starts from: the last one chosen in any preview.
struct PreviewZoomMemory
{
    double Scale = 1.0;
    PreviewZoomMode Mode = PreviewZoomMode::ByScale;
};
PreviewZoomMemory& PreviewZoom();
void ResetPreviewZoom();

// The surface the pages are painted on.
class TfrPBox : public TCustomControl
{
public:
    TfrPBox(TComponent* owner, TfrPreviewForm* preview);

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;

private:
    TfrPreviewForm* FPreview;
    bool FDragging = false;
    TPoint FDragFrom{};
};

// The preview window: prepared pages on a grey ground at a chosen zoom, scrolled with its own
// scroll bars, the keys and the wheel, with a tool bar for zoom, opening and saving prepared
// reports, printing, page setup, finding text and closing.
class TfrPreviewForm : public TForm
{
    DECLARE_CLASS(TfrPreviewForm, TForm)

public:
    explicit TfrPreviewForm(TComponent* owner);
    ~TfrPreviewForm() override;

    // Takes over the report's prepared pages (the report gets an empty set back until the window
    // closes), sets up the buttons and the zoom and shows the window, modally when the report
    // asks for a modal preview.
    void ShowForReport(TfrReport* report);
    // Takes the report's pages, sets up the buttons and starts the view anew without showing the
    // window: for a preview embedded in another window, which has borrowed its panels.
    void ShowEmbedded(TfrReport* report);
    // Gives the pages back to their report.
    void ReleaseReport();
    // Lays the pages out again for the paint box's present size.
    void Relayout();
    // The wheel scrolls by the small change times the factor: 1 in this window, 3 when embedded.
    void SetWheelFactor(Integer factor) { FWheelFactor = factor; }
    void WheelScroll(bool down);

    // --- State ------------------------------------------------------------------------------
    Integer CurrentPage() const { return FCurrentPage; }  // from 1
    Integer PageCount() const;
    double Scale() const { return FScale; }
    PreviewZoomMode ZoomMode() const { return FZoomMode; }
    // The view's offsets: the negated scroll positions.
    Integer OffsetX() const { return FOffsetX; }
    Integer OffsetY() const { return FOffsetY; }
    const PreviewLayout& Layout() const { return FLayout; }
    // The last found text's rectangle in the paint box (empty when none is shown).
    const TRect& FoundRect() const { return FFoundRect; }
    TfrEMFPages* Pages() const { return FPages.get(); }

    // --- Commands ---------------------------------------------------------------------------
    // A zoom menu tag: a percentage, or 1 page width, 2 whole page, 3 two pages.
    void ZoomTo(Integer tag);
    void GoToPage(Integer page);
    void ScrollBy(Integer dx, Integer dy);
    void Find();
    void FindNext();
    void Print();
    void PageSetup();
    void LoadReport();
    void SaveReport();
    void RemovePage();
    void Exit();

    // Paints the pages on the paint box's canvas (its own Paint calls it).
    void PaintPages(TCanvas* canvas, const TRect& clip);
    // A left click at a paint box point: its page becomes current and its objects are offered the
    // click (the report's OnObjectClick); true when an object took it.
    bool ClickAt(TPoint point);
    // The cursor the report's OnMouseOverObject gives the object at a paint box point.
    TCursor CursorAt(TPoint point);

    // Tool bar controls, named as the window's description names them.
    TPanel* ToolbarPanel = nullptr;
    TPanel* Panel1 = nullptr;
    TfrTBButton* ZoomBtn = nullptr;
    TfrTBButton* LoadBtn = nullptr;
    TfrTBButton* SaveBtn = nullptr;
    TfrTBButton* PrintBtn = nullptr;
    TfrTBButton* PageSetupBtn = nullptr;
    TfrTBButton* FindBtn = nullptr;
    TfrTBButton* HelpBtn = nullptr;
    TfrTBButton* ExitBtn = nullptr;
    TfrTBSeparator* ZoomSeparator = nullptr;
    TfrTBSeparator* FileSeparator = nullptr;
    TfrTBSeparator* FindSeparator = nullptr;
    TPanel* PreviewPanel = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TPanel* RPanel = nullptr;
    TScrollBar* VScrollBar = nullptr;
    TfrTBButton* PgUp = nullptr;
    TfrTBButton* PgDown = nullptr;
    TPanel* BPanel = nullptr;
    TBevel* Bevel1 = nullptr;
    TLabel* Label1 = nullptr;
    TScrollBar* HScrollBar = nullptr;
    TfrPBox* PBox = nullptr;
    TPopupMenu* ProcMenu = nullptr;
    TMenuItem* EditPageItem = nullptr;
    TMenuItem* AddPageItem = nullptr;
    TMenuItem* RemovePageItem = nullptr;

    // Called with the new current page whenever it changes.
    std::function<void(Integer page)> OnPageChanged;

protected:
    void KeyDown(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void DoShow() override;
    void DoClose(TCloseAction& action) override;
    void Resize() override;
    void Notification(TComponent* component, TOperation operation) override;
    // Dialog keys (Tab, the arrows) scroll the pages instead of moving the focus.
    void CMDialogKey(TCMDialogKey& message);

private:
    void CreateToolbar();
    void CreatePreviewArea();
    void CreateZoomMenu();
    void SetCaptions();
    void SetUpButtons();
    void ConnectPages();
    void DisconnectPages();
    // Lays the pages out again; "first" starts the view anew at the first page.
    void ResetView(bool first);
    void LayOut();
    void ApplyScrollRanges();
    void VScrollChanged();
    void HScrollChanged();
    void UpdatePageLabel();
    void FitPageLabel(const AnsiString& widest);
    void PlaceHorzBar();
    void SetVertPosition(Integer position);
    void SetHorzPosition(Integer position);
    void CheckZoomItem();
    void ReleasePages();
    void ReadShownPages();
    Integer PageAtPoint(TPoint point) const;
    bool OfferToObjects(Integer page, TPoint point, bool click, TCursor& cursor);
    void RunFind(Integer startPage, Integer startRecord);
    void ShowFound(Integer pageIndex, const TRect& boundsInUnits);
    void ShowZoomMenu();
    void BeginHelpMode();
    void EndHelpMode();

    TfrReport* FReport = nullptr;  // link; cleared by free notification
    std::unique_ptr<TfrEMFPages> FPages;
    Integer FCurrentPage = 1;
    Integer FOffsetX = 0;
    Integer FOffsetY = 0;
    double FScale = 1.0;
    PreviewZoomMode FZoomMode = PreviewZoomMode::ByScale;
    PreviewLayout FLayout;
    Integer FWheelFactor = 1;
    bool FUpdatingScroll = false;
    bool FHelpMode = false;  // the next click asks for help on the control under it
    AnsiString FFittedPageLabel;  // the widest page label text the bevel was last sized for

    // Find: the text (in capitals unless case sensitive), and where the last search stopped:
    // the page (from 1, 0 for none) and the record after the last match on it.
    AnsiString FFindText;
    bool FCaseSensitive = false;
    Integer FLastFoundPage = 0;
    Integer FLastFoundRecord = 0;
    TRect FFoundRect{};
};
