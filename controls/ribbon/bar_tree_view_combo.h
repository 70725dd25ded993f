#pragma once

#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_kinds.h"
#include "platform/forms/std_tree_view.h"

#include <memory>

class TButton;
class TCustomForm;
class TdxBarTreeViewCombo;
class TdxBarPainter;

// Sets a control's client size from the difference between its window and client sizes, taken
// once from the window as it is: one move, never a retry that waits for the size to hold.
void SetControlClientSize(TWinControl* control, Integer width, Integer height);

// The tree of a tree-view combo: the combo's drop-down (a topmost tool window with a frame the
// painter draws, a size grip and a close button), or the tree of its "Select item" dialog. A
// node is chosen by Enter, by a double click on an item or, with ChooseByDblClick off, by
// releasing the button on one; the combo's OnCanSelectNode may refuse it.
class TdxBarTreeView : public TCustomTreeView
{
    DECLARE_CLASS(TdxBarTreeView, TCustomTreeView)

public:
    TdxBarTreeView(TComponent* owner, TdxBarTreeViewCombo* combo, bool isPopup);
    ~TdxBarTreeView() override;

    TdxBarTreeViewCombo* GetCombo() const { return FCombo; }
    bool IsPopup() const { return FIsPopup; }
    // The first node in tree order whose text equals text, ignoring case.
    TTreeNode* FindNode(const AnsiString& text) const;
    // Chooses the selected node: in the drop-down the combo takes it and the menus close; in the
    // dialog the combo's text becomes its text and the dialog ends with OK.
    void ChooseSelection();
    TdxBarPainter* GetPainter() const;
    // Shows the drop-down without activating it at a screen rectangle; hides it.
    void ShowAt(const TRect& screenRect);
    void Hide();
    // Takes the mouse while the press that dropped the tree down is held; its release is ignored.
    void TakePress();
    // The frame's size grip and close button, in screen coordinates (empty while not drawn).
    const TRect& GetGripRect() const { return FGripRect; }
    const TRect& GetCloseRect() const { return FCloseRect; }
    int GetGripCorner() const { return FGripCorner; }
    bool IsCloseHot() const { return FCloseHot; }
    void SetFocus() override {}
    // The dialog the tree belongs to (nil for the drop-down).
    TCustomForm* FDialog = nullptr;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void WndProc(TMessage& message) override;
    void Change(TTreeNode* node) override;
    void Delete(TTreeNode* node) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void DblClick() override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;

private:
    bool OnItem(Integer x, Integer y) const;
    void RepaintFrame();
    // The frame through the bar's painter, which gives back where the grip and close button lie.
    void PaintFrame();
    void SetCloseHot(bool value);
    void NCCalcSize(TMessage& message);
    void NCHitTest(TMessage& message);

    TdxBarTreeViewCombo* FCombo;  // link; the combo owns its drop-down and outlives its dialog
    bool FIsPopup;
    TRect FGripRect{}, FCloseRect{};
    int FGripCorner = 3;
    bool FCloseTracking = false;
    bool FCloseHot = false;
    bool FPressTaken = false;
};

using TdxBarTreeViewComboCanSelectNodeEvent =
    TDelegate<void(TdxBarTreeViewCombo* sender, TTreeNode* node, bool& canSelect)>;

// A combo whose drop-down is a tree of nodes: the chosen node's text becomes the item's text, and
// the editor shows the node's images before it. A click on the item without an OnClick handler
// opens the "Select item" dialog.
class TdxBarTreeViewCombo : public TCustomdxBarCombo
{
    DECLARE_CLASS(TdxBarTreeViewCombo, TCustomdxBarCombo)

public:
    explicit TdxBarTreeViewCombo(TComponent* owner);
    ~TdxBarTreeViewCombo() override;

    TdxBarTreeView* GetTreeView() const { return FTreeView.get(); }
    TTreeNodes* GetItems() const { return FTreeView->GetItems(); }
    void SetItems(TTreeNodes* value) { FTreeView->SetItems(value); }
    TTreeNode* GetSelectedNode() const { return FSelectedNode; }
    void SelectNode(TTreeNode* node);
    // The item's text follows the selected node (empty without one); the controls repaint.
    virtual void NodeChanged();
    // The node found by a text (ignoring case) becomes the selected node.
    void SetText(const AnsiString& value) override;
    void Loaded() override;
    // The drop-down's nodes are stored as the combo's "Items.Data", in the tree view's form.
    void DefineProperties(TFiler& filer) override;

    bool GetAllowResizing() const { return FAllowResizing; }
    void SetAllowResizing(bool value) { FAllowResizing = value; }
    bool GetChooseByDblClick() const { return FChooseByDblClick; }
    void SetChooseByDblClick(bool value) { FChooseByDblClick = value; }
    bool GetFullExpand() const { return FFullExpand; }
    void SetFullExpand(bool value) { FFullExpand = value; }
    bool GetShowImageInEdit() const { return FShowImageInEdit; }
    void SetShowImageInEdit(bool value);
    // The drop-down's window size: at least 100 either way.
    Integer GetDropDownWidth() const { return FTreeView->GetWidth(); }
    void SetDropDownWidth(Integer value);
    Integer GetDropDownHeight() const { return FTreeView->GetHeight(); }
    void SetDropDownHeight(Integer value);
    TCustomImageList* GetImages() const { return FTreeView->GetImages(); }
    void SetImages(TCustomImageList* value) { FTreeView->SetImages(value); }
    TCustomImageList* GetStateImages() const { return FTreeView->GetStateImages(); }
    void SetStateImages(TCustomImageList* value) { FTreeView->SetStateImages(value); }
    // The tree's settings, kept by the drop-down's tree and copied to the dialog's.
    Integer GetIndent() const { return FTreeView->GetIndent(); }
    void SetIndent(Integer value) { FTreeView->SetIndent(value); }
    bool GetShowButtons() const { return FTreeView->GetShowButtons(); }
    void SetShowButtons(bool value) { FTreeView->SetShowButtons(value); }
    bool GetShowLines() const { return FTreeView->GetShowLines(); }
    void SetShowLines(bool value) { FTreeView->SetShowLines(value); }
    bool GetShowRoot() const { return FTreeView->GetShowRoot(); }
    void SetShowRoot(bool value) { FTreeView->SetShowRoot(value); }
    TSortType GetSortType() const { return FTreeView->GetSortType(); }
    void SetSortType(TSortType value) { FTreeView->SetSortType(value); }
    // Whether the editor has images to show before the text.
    bool ShowsImages() const;
    // Every control of the item lays its bar window out again.
    void UpdateBars();

    void DropDown(int x, int y) override;
    void CloseUp() override;
    bool IsKeyForDropDownWindow(Word key, TShiftState shift) override;
    TWinControl* GetDropDownWindow() override { return FTreeView.get(); }
    void Click() override;
    // Draws the node's state image and image, then the text, in r (the editor's painted value).
    void DrawEditText(TdxBarItemControl* control, TCanvas* canvas, TRect r);
    // Whether a node may be chosen: a node, and OnCanSelectNode's consent.
    bool CanSelectNode(TTreeNode* node);

    // The dialog's layout for a "0" of charWidth x charHeight round a tree client area.
    struct DialogLayout
    {
        int ButtonWidth = 0, ButtonHeight = 0, Gap = 0;
        TRect Tree, OkButton, CancelButton;
        int ClientWidth = 0, ClientHeight = 0;
    };
    static DialogLayout CalcDialogLayout(int charWidth, int charHeight, int treeWidth, int treeHeight);
    // Lays the dialog's parts out for a client size.
    static DialogLayout LayoutForClient(int charWidth, int charHeight, int clientWidth, int clientHeight);

    TdxBarTreeViewComboCanSelectNodeEvent OnCanSelectNode;
    TTVChangedEvent OnTreeViewChange;
    // The tree's events, from the drop-down's tree and the dialog's alike.
    TTVChangingEvent OnChanging;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    TTVCompareEvent OnCompare;
    TTVExpandedEvent OnGetImageIndex;
    TTVExpandedEvent OnGetSelectedIndex;

    // The open dialog's parts (nil while none is shown).
    TCustomForm* DialogForm = nullptr;
    TdxBarTreeView* DialogTreeView = nullptr;
    TButton* DialogOKButton = nullptr;
    TButton* DialogCancelButton = nullptr;

protected:
    friend class TdxBarTreeView;
    bool FUpdatingText = false;

private:
    bool ShowSelectDialog();

    std::unique_ptr<TdxBarTreeView> FTreeView;
    TTreeNode* FSelectedNode = nullptr;  // link; cleared when its item is deleted
    AnsiString FLoadedText;
    bool FAllowResizing = true;
    bool FChooseByDblClick = true;
    bool FFullExpand = false;
    bool FShowImageInEdit = true;
};

class TdxBarTreeViewComboControl : public TCustomdxBarComboControl
{
    DECLARE_CLASS(TdxBarTreeViewComboControl, TCustomdxBarComboControl)

public:
    explicit TdxBarTreeViewComboControl(TdxBarItemLink* link) : TCustomdxBarComboControl(link) {}

    TdxBarTreeViewCombo* GetTreeViewCombo() const;
    int GetHeight() override;
    void SetFocused(bool value) override;
    void DrawValueText(HDC dc, const TRect& r) override;
};
