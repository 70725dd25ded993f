#pragma once

#include "platform/forms/tree_nodes_data.h"
#include "platform/forms/win_control.h"
#include "platform/rtl/enum_set.h"
#include "platform/user/tree_view_control.h"

#include <map>
#include <memory>
#include <vector>

class TCustomImageList;
class TChangeLink;
class TCustomTreeView;
class TTreeNodes;

enum TSortType
{
    stNone,
    stData,
    stText,
    stBoth
};

enum THitTest
{
    htAbove,
    htBelow,
    htNowhere,
    htOnItem,
    htOnButton,
    htOnIcon,
    htOnIndent,
    htOnLabel,
    htOnRight,
    htOnStateIcon,
    htToLeft,
    htToRight
};
using THitTests = TSet<THitTest>;

// One item of a tree view. The window keeps the structure and the text; the node keeps its
// images and data and finds its relatives through the window. Nodes are made by the tree view's
// CreateNode and freed when their item is deleted.
class TTreeNode
{
public:
    explicit TTreeNode(TTreeNodes* owner);
    virtual ~TTreeNode();
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    TTreeNodes* GetOwner() const { return FOwner; }
    TCustomTreeView* GetTreeView() const;
    HTREEITEM GetItemId() const { return FItemId; }

    const AnsiString& GetText() const { return FText; }
    void SetText(const AnsiString& value);
    Integer GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer value);
    Integer GetSelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(Integer value);
    // The index into the state images; -1 shows none.
    Integer GetStateIndex() const { return FStateIndex; }
    void SetStateIndex(Integer value);
    void* GetData() const { return FData; }
    void SetData(void* value) { FData = value; }

    TTreeNode* GetParent() const;
    TTreeNode* GetFirstChild() const;
    TTreeNode* GetLastChild() const;
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // The next and previous node in tree order (children before siblings).
    TTreeNode* GetNext() const;
    TTreeNode* GetPrev() const;
    Integer GetCount() const;
    TTreeNode* GetItem(Integer index) const;
    Integer GetIndex() const;
    Integer GetLevel() const;
    Integer GetAbsoluteIndex() const;
    bool GetHasChildren() const;
    // Shows a button before any child exists.
    void SetHasChildren(bool value);

    bool GetExpanded() const;
    void SetExpanded(bool value);
    // Expands or collapses, through the tree view's CanExpand/Expanded (or CanCollapse/Collapsed).
    void Expand(bool recurse);
    void Collapse(bool recurse);
    bool GetSelected() const;
    void SetSelected(bool value);
    bool GetFocused() const { return GetSelected(); }
    // Whether no collapsed ancestor hides it.
    bool IsVisible() const;
    void MakeVisible();
    // The item's row, or only its label; empty when it is not shown.
    TRect DisplayRect(bool textOnly) const;
    // The ticked state of the node's check box, while the tree shows check boxes.
    bool GetChecked() const;
    void SetChecked(bool value);
    // Opens the edit over the label (false when the tree is read-only or OnEditing refuses);
    // EndEdit closes it, taking the text unless cancelled.
    bool EditText();
    void EndEdit(bool cancel);
    void Delete();
    void DeleteChildren();
    bool AlphaSort(bool recurse = false);

protected:
    friend class TTreeNodes;
    friend class TCustomTreeView;
    TTreeNodes* FOwner;
    HTREEITEM FItemId = nullptr;
    AnsiString FText;
    Integer FImageIndex = -1;
    Integer FSelectedIndex = -1;
    Integer FStateIndex = -1;
    void* FData = nullptr;
    bool FDeleting = false;

private:
    HWND Handle() const;
    TTreeNode* Related(UINT relation) const;
};

enum TNodeAttachMode
{
    naAdd,
    naAddFirst,
    naAddChild,
    naAddChildFirst,
    naInsert
};

// The nodes of a tree view, in tree order.
class TTreeNodes : public TObject
{
    DECLARE_CLASS(TTreeNodes, TObject)

public:
    explicit TTreeNodes(TCustomTreeView* owner) : FOwner(owner) {}
    ~TTreeNodes();
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    TCustomTreeView* GetOwner() const { return FOwner; }
    Integer GetCount() const;
    // The node at an absolute index (tree order).
    TTreeNode* GetItem(Integer index) const;
    TTreeNode* GetFirstNode() const;

    TTreeNode* Add(TTreeNode* sibling, const AnsiString& text) { return AddObject(sibling, text, nullptr); }
    TTreeNode* AddObject(TTreeNode* sibling, const AnsiString& text, void* data);
    TTreeNode* AddFirst(TTreeNode* sibling, const AnsiString& text);
    TTreeNode* AddChild(TTreeNode* parent, const AnsiString& text) { return AddChildObject(parent, text, nullptr); }
    TTreeNode* AddChildObject(TTreeNode* parent, const AnsiString& text, void* data);
    TTreeNode* AddChildFirst(TTreeNode* parent, const AnsiString& text);
    // Inserts before sibling.
    TTreeNode* Insert(TTreeNode* sibling, const AnsiString& text);
    void Delete(TTreeNode* node);
    void Clear();
    // Makes these nodes a copy of source's: texts, images, data and shape.
    void Assign(const TTreeNodes& source);
    void BeginUpdate();
    void EndUpdate();

    // The node of a window item (nil for none).
    TTreeNode* NodeOf(HTREEITEM item) const;

private:
    friend class TTreeNode;
    friend class TCustomTreeView;
    TTreeNode* InternalAdd(TTreeNode* node, const AnsiString& text, void* data, TNodeAttachMode mode);
    HWND Handle() const;

    TCustomTreeView* FOwner;
    std::map<HTREEITEM, std::unique_ptr<TTreeNode>> FNodes;  // every node, by its item
    Integer FUpdateCount = 0;
};

using TTVChangedEvent = TDelegate<void(TObject* sender, TTreeNode* node)>;
using TTVChangingEvent = TDelegate<void(TObject* sender, TTreeNode* node, bool& allowChange)>;
using TTVExpandingEvent = TDelegate<void(TObject* sender, TTreeNode* node, bool& allowExpansion)>;
using TTVCollapsingEvent = TDelegate<void(TObject* sender, TTreeNode* node, bool& allowCollapse)>;
using TTVExpandedEvent = TDelegate<void(TObject* sender, TTreeNode* node)>;
using TTVEditingEvent = TDelegate<void(TObject* sender, TTreeNode* node, bool& allowEdit)>;
using TTVEditedEvent = TDelegate<void(TObject* sender, TTreeNode* node, AnsiString& text)>;
using TTVCompareEvent = TDelegate<void(TObject* sender, TTreeNode* node1, TTreeNode* node2, Integer data, Integer& compare)>;

// A tree of nodes over the standard tree view window.
class TCustomTreeView : public TWinControl
{
    DECLARE_CLASS(TCustomTreeView, TWinControl)

public:
    explicit TCustomTreeView(TComponent* owner);
    ~TCustomTreeView() override;

    TTreeNodes* GetItems() const { return FTreeNodes.get(); }
    void SetItems(const TTreeNodes* value);
    // The nodes as a form description keeps them ("Items.Data", tree_nodes_data.h): an owner that
    // keeps the view out of the description (a combo's drop-down) stores them under its own name.
    bool HasNodesData() const;
    void ReadNodesData(TStream& stream);
    void WriteNodesData(TStream& stream) const;
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* value);
    TCustomImageList* GetStateImages() const { return FStateImages; }
    void SetStateImages(TCustomImageList* value);
    Integer GetIndent() const;
    void SetIndent(Integer value);
    bool GetShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool value);
    bool GetShowLines() const { return FShowLines; }
    void SetShowLines(bool value);
    bool GetShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    bool GetRowSelect() const { return FRowSelect; }
    void SetRowSelect(bool value);
    TSortType GetSortType() const { return FSortType; }
    void SetSortType(TSortType value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool GetCheckBoxes() const { return FCheckBoxes; }
    void SetCheckBoxes(bool value);
    // Tips show labels that the window's edges cut.
    bool GetToolTips() const { return FToolTips; }
    void SetToolTips(bool value);
    // With dmAutomatic a press on a node that moves on starts dragging the node (GetDragNode).
    void SetDragMode(TDragMode value) override;
    TTreeNode* GetDragNode() const { return FDragNode; }
    TTreeNode* GetDropTarget() const;
    void SetDropTarget(TTreeNode* value);
    bool IsEditing() const;
    TTreeNode* GetSelected() const;
    void SetSelected(TTreeNode* value);
    TTreeNode* GetTopItem() const;
    void SetTopItem(TTreeNode* value);

    void FullExpand();
    void FullCollapse();
    bool AlphaSort(bool recurse = true);
    TTreeNode* GetNodeAt(Integer x, Integer y) const;
    THitTests GetHitTestInfoAt(Integer x, Integer y) const;

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    TTVExpandedEvent OnDeletion;
    TTVCompareEvent OnCompare;
    TTVEditingEvent OnEditing;
    TTVEditedEvent OnEdited;
    TTVExpandedEvent OnGetImageIndex;
    TTVExpandedEvent OnGetSelectedIndex;

protected:
    friend class TTreeNode;
    friend class TTreeNodes;
    // The node class of the tree's items.
    virtual TTreeNode* CreateNode();
    virtual bool CanChange(TTreeNode* node);
    virtual void Change(TTreeNode* node);
    virtual bool CanExpand(TTreeNode* node);
    virtual void Expand(TTreeNode* node);
    virtual bool CanEdit(TTreeNode* node);
    // The edited text, which OnEdited may change, becomes the node's.
    virtual void Edit(TTreeNode* node, AnsiString text);
    virtual bool CanCollapse(TTreeNode* node);
    virtual void Collapse(TTreeNode* node);
    // The node's item is gone: OnDeletion, then the node is freed.
    virtual void Delete(TTreeNode* node);
    virtual void GetImageIndex(TTreeNode* node);
    virtual void GetSelectedIndex(TTreeNode* node);
    // Orders two nodes for sorting: OnCompare, else their texts without case.
    virtual Integer CustomCompare(TTreeNode* node1, TTreeNode* node2);

    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    // The nodes are the defined property "Items.Data" (tree_nodes_data.h); read while loading,
    // they are added once the whole view is read.
    void DefineProperties(TFiler& filer) override;
    void Loaded() override;
    void CNNotify(TMessage& message);
    void WndProc(TMessage& message) override;
    void ImageListChange(TObject* sender);
    void Notification(TComponent* component, TOperation operation) override;
    bool IsRecreating() const { return FRecreating; }

private:
    void SetImageList(HIMAGELIST list, WPARAM which);
    void InsertSaved();

    std::unique_ptr<TTreeNodes> FTreeNodes;
    std::vector<TreeNodeRecord> FLoadedNodes;  // read from a form description, added by Loaded
    TCustomImageList* FImages = nullptr;       // link; a component of the form
    TCustomImageList* FStateImages = nullptr;  // link
    std::unique_ptr<TChangeLink> FImageChangeLink, FStateChangeLink;
    Integer FIndent = 19;
    bool FShowButtons = true;
    bool FShowLines = true;
    bool FShowRoot = true;
    bool FReadOnly = false;
    bool FHideSelection = true;
    bool FRowSelect = false;
    TSortType FSortType = stNone;
    TBorderStyle FBorderStyle = bsSingle;
    bool FCheckBoxes = false;
    bool FToolTips = true;
    TTreeNode* FDragNode = nullptr;
    bool FRecreating = false;
    // The shape kept while the window is remade: each node with its parent, in tree order.
    struct SavedNode
    {
        TTreeNode* Node;
        TTreeNode* Parent;
        bool Expanded;
    };
    std::vector<SavedNode> FSaved;
    TTreeNode* FSavedSelected = nullptr;
};

class TTreeView : public TCustomTreeView
{
    DECLARE_CLASS(TTreeView, TCustomTreeView)

public:
    explicit TTreeView(TComponent* owner) : TCustomTreeView(owner) {}
};
