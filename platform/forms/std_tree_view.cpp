/*
 * Wraps the platform's tree view window in node objects: the window holds the tree's shape,
 * expansion and selection, while each node keeps its text, data pointer and image indexes. A map
 * from item handle to node in TTreeNodes owns the nodes, and walks, sorts and notifications cross
 * between the two sides through that handle or through the node pointer stored in the item. Adding
 * goes through TTreeNodes::InternalAdd, and a node dies when the window reports its item deleted,
 * in CNNotify. Since most style settings need a new window, DestroyWnd notes the tree and
 * InsertSaved puts the same node objects into the next one, with FRecreating keeping the events
 * quiet meanwhile. Node pointers therefore outlive a window but not the deletion of their item.
 */
#include "platform/forms/std_tree_view.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/control_stored.h"
#include "platform/forms/image_list.h"
#include "platform/forms/watched_image_list.h"
#include "platform/rtl/collation.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

// --- TTreeNode ----------------------------------------------------------------------------------

TTreeNode::TTreeNode(TTreeNodes* owner) : FOwner(owner) {}

TTreeNode::~TTreeNode() = default;

// Reaches the window through the owning collection, so a node needs no handle of its own and
// follows the control to a new window.
HWND TTreeNode::Handle() const
{
    return FOwner->Handle();
}

TCustomTreeView* TTreeNode::GetTreeView() const
{
    return FOwner->GetOwner();
}

namespace
{
// Changes one aspect of an item. The mask names the fields that count and fill sets just those;
// for TVIF_STATE it must set stateMask too, so that other state bits stay as they are.
void SendItem(HWND wnd, HTREEITEM item, UINT mask, const std::function<void(TVITEM&)>& fill)
{
    TVITEM tv;
    tv.mask = mask | TVIF_HANDLE;
    tv.hItem = item;
    fill(tv);
    SendMessage(wnd, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&tv));
}
}  // namespace

// Stores the text, shows it, and re-sorts the node's siblings when the order depends on text. A
// top-level node has no parent to sort under, so the view sorts the root level instead. Neither
// sort goes below that level.
void TTreeNode::SetText(const AnsiString& value)
{
    FText = value;
    SendItem(Handle(), FItemId, TVIF_TEXT, [&](TVITEM& tv) { tv.pszText = const_cast<char*>(FText.c_str()); });
    const TSortType sort = GetTreeView()->GetSortType();
    if (sort == stText || sort == stBoth) {
        if (TTreeNode* parent = GetParent())
            parent->AlphaSort(false);
        else
            GetTreeView()->AlphaSort(false);
    }
}

// The item itself never holds the number: it is set to I_IMAGECALLBACK, so the window asks with
// TVN_GETDISPINFO and CNNotify answers from FImageIndex. Sending the item again makes the window
// take note of the change.
void TTreeNode::SetImageIndex(Integer value)
{
    FImageIndex = value;
    SendItem(Handle(), FItemId, TVIF_IMAGE, [](TVITEM& tv) { tv.iImage = I_IMAGECALLBACK; });
}

// Works as SetImageIndex does, for the image shown while the node is selected.
void TTreeNode::SetSelectedIndex(Integer value)
{
    FSelectedIndex = value;
    SendItem(Handle(), FItemId, TVIF_SELECTEDIMAGE, [](TVITEM& tv) { tv.iSelectedImage = I_IMAGECALLBACK; });
}

void TTreeNode::SetStateIndex(Integer value)
{
    // Anything below -1 becomes -1, which means no state image.
    FStateIndex = std::max<Integer>(value, -1);
    SendItem(Handle(), FItemId, TVIF_STATE, [this](TVITEM& tv) {
        // The window counts state images from 1 and takes 0 as none, hence the shift by one: -1
        // gives 0, 0 gives 1, 1 gives 2. The field is four bits wide, so 14 is the highest index
        // it can hold.
        tv.state = INDEXTOSTATEIMAGEMASK(int(FStateIndex + 1));
        tv.stateMask = TVIS_STATEIMAGEMASK;
    });
}

// Asks the window for a neighbouring item and maps the handle back to its node. All the parent,
// child and sibling getters rest on this, so the window is the one record of the tree's shape. A
// handle that is not in the map gives nullptr.
TTreeNode* TTreeNode::Related(UINT relation) const
{
    const auto item = reinterpret_cast<HTREEITEM>(
        SendMessage(Handle(), TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(FItemId)));
    return FOwner->NodeOf(item);
}

TTreeNode* TTreeNode::GetParent() const
{
    return Related(TVGN_PARENT);
}

TTreeNode* TTreeNode::GetFirstChild() const
{
    return Related(TVGN_CHILD);
}

// The window is asked for the first child and then for each next sibling, so the cost grows with
// the number of children.
TTreeNode* TTreeNode::GetLastChild() const
{
    TTreeNode* node = GetFirstChild();
    while (node != nullptr && node->GetNextSibling() != nullptr)
        node = node->GetNextSibling();
    return node;
}

TTreeNode* TTreeNode::GetNextSibling() const
{
    return Related(TVGN_NEXT);
}

TTreeNode* TTreeNode::GetPrevSibling() const
{
    return Related(TVGN_PREVIOUS);
}

// Steps through the tree depth first, parents before their children: the first child, else the
// next sibling, else the next sibling of the nearest ancestor that has one. With A holding B and
// C, followed by D, the walk is A, B, C, D, nullptr. DestroyWnd relies on this order.
TTreeNode* TTreeNode::GetNext() const
{
    if (TTreeNode* child = GetFirstChild())
        return child;
    for (const TTreeNode* node = this; node != nullptr; node = node->GetParent())
        if (TTreeNode* sibling = node->GetNextSibling())
            return sibling;
    return nullptr;
}

// The reverse of GetNext. With A holding B and C, followed by D, the node before D is C, the
// deepest last descendant of D's previous sibling, and the node before B is its parent A.
TTreeNode* TTreeNode::GetPrev() const
{
    TTreeNode* node = GetPrevSibling();
    if (node == nullptr)
        return GetParent();
    while (TTreeNode* last = node->GetLastChild())
        node = last;
    return node;
}

Integer TTreeNode::GetCount() const
{
    Integer count = 0;
    for (TTreeNode* node = GetFirstChild(); node != nullptr; node = node->GetNextSibling())
        ++count;
    return count;
}

// Counts along the children from the first. An index past the last child gives nullptr; zero or
// less gives the first child.
TTreeNode* TTreeNode::GetItem(Integer index) const
{
    TTreeNode* node = GetFirstChild();
    while (node != nullptr && index-- > 0)
        node = node->GetNextSibling();
    return node;
}

Integer TTreeNode::GetIndex() const
{
    Integer index = 0;
    for (TTreeNode* node = GetPrevSibling(); node != nullptr; node = node->GetPrevSibling())
        ++index;
    return index;
}

// Counts the ancestors, so a top-level node is at level 0.
Integer TTreeNode::GetLevel() const
{
    Integer level = 0;
    for (TTreeNode* node = GetParent(); node != nullptr; node = node->GetParent())
        ++level;
    return level;
}

// The node's place in the GetNext order over the whole tree, found by walking from the first node.
// In a loop over many nodes this becomes quadratic.
Integer TTreeNode::GetAbsoluteIndex() const
{
    Integer index = 0;
    for (TTreeNode* node = FOwner->GetFirstNode(); node != nullptr && node != this; node = node->GetNext())
        ++index;
    return index;
}

// Reads the window's children flag rather than looking for a child, so a node marked by
// SetHasChildren(true) counts as having children before any are added.
bool TTreeNode::GetHasChildren() const
{
    TVITEM tv;
    tv.mask = TVIF_CHILDREN | TVIF_HANDLE;
    tv.hItem = FItemId;
    SendMessage(Handle(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv));
    return tv.cChildren > 0;
}

// Marking a childless node lets Expand reach OnExpanding, where a handler can add the children on
// demand.
void TTreeNode::SetHasChildren(bool value)
{
    SendItem(Handle(), FItemId, TVIF_CHILDREN, [value](TVITEM& tv) { tv.cChildren = value ? 1 : 0; });
}

bool TTreeNode::GetExpanded() const
{
    TVITEM tv;
    tv.mask = TVIF_STATE | TVIF_HANDLE;
    tv.hItem = FItemId;
    tv.stateMask = TVIS_EXPANDED;
    SendMessage(Handle(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv));
    return (tv.state & TVIS_EXPANDED) != 0;
}

void TTreeNode::SetExpanded(bool value)
{
    if (value)
        Expand(false);
    else
        Collapse(false);
}

// TVM_EXPAND sent by the program brings no expanding notifications, so the view's CanExpand and
// Expand are called here to raise the events. A node that is already open or has no children
// raises none.
void TTreeNode::Expand(bool recurse)
{
    TCustomTreeView* view = GetTreeView();
    if (!GetExpanded() && GetHasChildren() && view->CanExpand(this) &&
        SendMessage(Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(FItemId)) != 0)
        view->Expand(this);
    // The children are visited even when this node was open already or a handler refused it. The
    // first child is read only now, so children added in OnExpanding are included.
    if (recurse)
        for (TTreeNode* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            child->Expand(true);
}

// Mirrors Expand, raising the events itself, but goes through the children first, so the deepest
// nodes close before those above them.
void TTreeNode::Collapse(bool recurse)
{
    TCustomTreeView* view = GetTreeView();
    if (recurse)
        for (TTreeNode* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            child->Collapse(true);
    if (GetExpanded() && view->CanCollapse(this) &&
        SendMessage(Handle(), TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(FItemId)) != 0)
        view->Collapse(this);
}

bool TTreeNode::GetSelected() const
{
    return GetTreeView()->GetSelected() == this;
}

// Passing false clears the selection only when this node holds it; another node's selection is
// left alone.
void TTreeNode::SetSelected(bool value)
{
    if (value)
        GetTreeView()->SetSelected(this);
    else if (GetSelected())
        GetTreeView()->SetSelected(nullptr);
}

// True when every ancestor is expanded. It says nothing about scrolling: a node outside the
// visible part of the window still counts.
bool TTreeNode::IsVisible() const
{
    for (TTreeNode* node = GetParent(); node != nullptr; node = node->GetParent())
        if (!node->GetExpanded())
            return false;
    return true;
}

void TTreeNode::MakeVisible()
{
    SendMessage(Handle(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(FItemId));
}

TRect TTreeNode::DisplayRect(bool textOnly) const
{
    TRect r{};
    // The message reads the item from the rectangle's first bytes, as it is asked.
    static_assert(sizeof(HTREEITEM) <= sizeof(TRect));
    // Copied as bytes because the item handle has to lie where the rectangle's own fields are.
    std::memcpy(static_cast<void*>(&r), &FItemId, sizeof FItemId);
    // On failure, as for an item under a collapsed parent, r may still hold the bytes of the
    // handle, so an empty rectangle is returned instead.
    if (SendMessage(Handle(), TVM_GETITEMRECT, textOnly ? 1 : 0, reinterpret_cast<LPARAM>(&r)) == 0)
        return {};
    return r;
}

// The window answers with TVN_DELETEITEM for the item and those below it, and CNNotify destroys
// the node objects there, so this pointer must not be used after the call. FDeleting is set by
// then, which turns a Delete from inside OnDeletion into a no-op.
void TTreeNode::Delete()
{
    if (!FDeleting)
        SendMessage(Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(FItemId));
}

void TTreeNode::DeleteChildren()
{
    // The first child is asked for anew each time, since the one just deleted no longer exists.
    while (TTreeNode* child = GetFirstChild())
        child->Delete();
}

bool TTreeNode::AlphaSort(bool recurse)
{
    TCustomTreeView* view = GetTreeView();
    TVSORTCB sort;
    sort.hParent = FItemId;
    sort.lParam = reinterpret_cast<LPARAM>(view);
    sort.lpfnCompare = [](LPARAM a, LPARAM b, LPARAM owner) -> int {
        return int(reinterpret_cast<TCustomTreeView*>(owner)->CustomCompare(reinterpret_cast<TTreeNode*>(a),
                                                                              reinterpret_cast<TTreeNode*>(b)));
    };
    return SendMessage(Handle(), TVM_SORTCHILDRENCB, recurse ? 1 : 0, reinterpret_cast<LPARAM>(&sort)) != 0;
}

// --- TTreeNodes ---------------------------------------------------------------------------------

TTreeNodes::~TTreeNodes() = default;

// Methods that must also work while there is no window check HandleAllocated first and do not go
// through here.
HWND TTreeNodes::Handle() const
{
    return FOwner->GetHandle();
}

// The map owns the nodes; callers get a borrowed pointer, or nullptr for a handle it does not
// hold.
TTreeNode* TTreeNodes::NodeOf(HTREEITEM item) const
{
    auto it = FNodes.find(item);
    return it == FNodes.end() ? nullptr : it->second.get();
}

// Counts nodes of all levels. It comes from the map, so it holds even while the window is being
// remade.
Integer TTreeNodes::GetCount() const
{
    return Integer(FNodes.size());
}

TTreeNode* TTreeNodes::GetFirstNode() const
{
    if (!FOwner->HandleAllocated())
        return nullptr;
    return NodeOf(reinterpret_cast<HTREEITEM>(SendMessage(FOwner->Handle(), TVM_GETNEXTITEM, TVGN_ROOT, 0)));
}

// The index counts over the whole tree in GetNext order, not just the top level. Each call walks
// from the first node, so stepping with GetNext is far cheaper than calling this in a loop.
TTreeNode* TTreeNodes::GetItem(Integer index) const
{
    TTreeNode* node = GetFirstNode();
    while (node != nullptr && index-- > 0)
        node = node->GetNext();
    return node;
}

// The single way in for new nodes. For naAddChild and naAddChildFirst, relative is the parent; for
// the other modes it is a sibling. Without a relative the node goes to the top level. Returns
// nullptr when the window refuses the item, and the unique_ptr then frees the node.
TTreeNode* TTreeNodes::InternalAdd(TTreeNode* relative, const AnsiString& text, void* data, TNodeAttachMode mode)
{
    HWND wnd = Handle();
    // The object is made before the item because its address becomes the item's lParam, which the
    // sort callbacks turn back into a node.
    std::unique_ptr<TTreeNode> node(FOwner->CreateNode());
    node->FText = text;
    node->FData = data;
    TVINSERTSTRUCT is;
    switch (mode) {
    case naAdd:
    case naAddFirst:
        if (TTreeNode* parent = relative != nullptr ? relative->GetParent() : nullptr)
            is.hParent = parent->FItemId;
        else
            is.hParent = TVI_ROOT;
        is.hInsertAfter = mode == naAdd ? TVI_LAST : TVI_FIRST;
        break;
    case naAddChild:
    case naAddChildFirst:
        is.hParent = relative != nullptr ? relative->FItemId : TVI_ROOT;
        is.hInsertAfter = mode == naAddChild ? TVI_LAST : TVI_FIRST;
        break;
    // The window can only insert after an item, so "before relative" becomes "after its previous
    // sibling". Among A, B, C, inserting at B goes after A, and inserting at A uses TVI_FIRST.
    // With no relative the node goes last at the top level.
    case naInsert: {
        TTreeNode* parent = relative != nullptr ? relative->GetParent() : nullptr;
        is.hParent = parent != nullptr ? parent->FItemId : TVI_ROOT;
        TTreeNode* before = relative != nullptr ? relative->GetPrevSibling() : nullptr;
        is.hInsertAfter = relative == nullptr ? TVI_LAST : before != nullptr ? before->FItemId : TVI_FIRST;
        break;
    }
    }
    is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    is.item.pszText = const_cast<char*>(node->FText.c_str());
    // Both images are left to TVN_GETDISPINFO, so later changes to the node's indexes need no
    // number stored in the item.
    is.item.iImage = I_IMAGECALLBACK;
    is.item.iSelectedImage = I_IMAGECALLBACK;
    is.item.lParam = reinterpret_cast<LPARAM>(node.get());
    const auto item = reinterpret_cast<HTREEITEM>(SendMessage(wnd, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
    if (item == nullptr)
        return nullptr;
    node->FItemId = item;
    // Keeps a pointer for the sort and the return value, since the map takes over the ownership on
    // the next line. The handle is the key, so the node can enter the map only after the
    // insertion.
    TTreeNode* raw = node.get();
    FNodes[item] = std::move(node);
    const TSortType sort = FOwner->GetSortType();
    // Between BeginUpdate and EndUpdate the sort is left out; the last EndUpdate sorts the whole
    // tree once instead of once per added node.
    if ((sort == stText || sort == stBoth) && FUpdateCount == 0) {
        if (TTreeNode* parent = raw->GetParent())
            parent->AlphaSort(false);
        else
            FOwner->AlphaSort(false);
    }
    return raw;
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const AnsiString& text, void* data)
{
    return InternalAdd(sibling, text, data, naAdd);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const AnsiString& text)
{
    return InternalAdd(sibling, text, nullptr, naAddFirst);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const AnsiString& text, void* data)
{
    return InternalAdd(parent, text, data, naAddChild);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const AnsiString& text)
{
    return InternalAdd(parent, text, nullptr, naAddChildFirst);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const AnsiString& text)
{
    return InternalAdd(sibling, text, nullptr, naInsert);
}

void TTreeNodes::Delete(TTreeNode* node)
{
    if (node != nullptr)
        node->Delete();
}

// Deleting TVI_ROOT removes every item, and each removal comes back through CNNotify, which raises
// OnDeletion and frees the node.
void TTreeNodes::Clear()
{
    if (FOwner->HandleAllocated())
        SendMessage(FOwner->Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

// Replaces this tree with a copy of the source: new node objects carrying the same text, indexes,
// expansion and data pointers. What the data pointers refer to is not copied, so both trees then
// share it.
void TTreeNodes::Assign(const TTreeNodes& source)
{
    // Clearing first would destroy the very nodes that are to be copied.
    if (&source == this)
        return;
    BeginUpdate();
    Clear();
    std::function<void(TTreeNode*, TTreeNode*)> copy = [&](TTreeNode* from, TTreeNode* parent) {
        for (; from != nullptr; from = from->GetNextSibling()) {
            TTreeNode* node = AddChildObject(parent, from->GetText(), from->GetData());
            // Written straight to the field, as the new item already asks for its images by
            // callback. The state index has no callback and has to be sent.
            node->FImageIndex = from->FImageIndex;
            node->FSelectedIndex = from->FSelectedIndex;
            if (from->FStateIndex >= 0)
                node->SetStateIndex(from->FStateIndex);
            copy(from->GetFirstChild(), node);
            // Done after the children are in, because an item without children cannot be expanded.
            // The direct message raises neither OnExpanding nor OnExpanded.
            if (from->GetExpanded())
                SendMessage(Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(node->FItemId));
        }
    };
    copy(source.GetFirstNode(), nullptr);
    EndUpdate();
}

// Calls may nest; only the outermost one turns drawing off. The count rises even without a window,
// so each call still needs its EndUpdate.
void TTreeNodes::BeginUpdate()
{
    if (FUpdateCount++ == 0 && FOwner->HandleAllocated())
        SendMessage(FOwner->Handle(), WM_SETREDRAW, FALSE, 0);
}

void TTreeNodes::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored. After two BeginUpdate calls the
    // first EndUpdate brings the count from 2 to 1 and returns; the second reaches 0, turns
    // drawing on and makes up for the sorts InternalAdd left out.
    if (FUpdateCount == 0 || --FUpdateCount > 0 || !FOwner->HandleAllocated())
        return;
    SendMessage(FOwner->Handle(), WM_SETREDRAW, TRUE, 0);
    const TSortType sort = FOwner->GetSortType();
    if (sort == stText || sort == stBoth)
        FOwner->AlphaSort(true);
}

// --- TCustomTreeView ----------------------------------------------------------------------------

TCustomTreeView::TCustomTreeView(TComponent* owner)
    : TWinControl(owner), FTreeNodes(std::make_unique<TTreeNodes>(this)),
      FImageChangeLink(std::make_unique<TChangeLink>()), FStateChangeLink(std::make_unique<TChangeLink>())
{
    FControlStyle = {csCaptureMouse, csDoubleClicks};
    SetBounds(FLeft, FTop, 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
    SetParentColor(false);
    // Both links call the same handler, which tells the lists apart by the sender.
    FImageChangeLink->OnChange = TNotifyEvent(this, &TCustomTreeView::ImageListChange);
    FStateChangeLink->OnChange = TNotifyEvent(this, &TCustomTreeView::ImageListChange);
}

TCustomTreeView::~TCustomTreeView()
{
    // Going through the setters also makes a live window let go of the lists.
    SetImages(nullptr);
    SetStateImages(nullptr);
    // The nodes go first, each announced (children before their parent), then the window.
    if (HandleAllocated())
        FTreeNodes->Clear();
    DestroyHandle();
    FSaved.clear();
}

// Turns the properties into window styles. They are read only while a window is being made, so a
// setter whose property appears here has to call RecreateWnd.
void TCustomTreeView::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    CreateSubClass(params, kTreeViewClassName);
    // With this style the window sends no TVN_BEGINDRAG, so a drag that the window starts exists
    // only in automatic mode.
    if (GetDragMode() != dmAutomatic)
        params.Style |= TVS_DISABLEDRAGDROP;
    if (!FToolTips)
        params.Style |= TVS_NOTOOLTIPS;
    if (FCheckBoxes)
        params.Style |= TVS_CHECKBOXES;
    if (FShowButtons)
        params.Style |= TVS_HASBUTTONS;
    if (FShowLines)
        params.Style |= TVS_HASLINES;
    if (FShowRoot)
        params.Style |= TVS_LINESATROOT;
    if (!FHideSelection)
        params.Style |= TVS_SHOWSELALWAYS;
    if (FRowSelect)
        params.Style |= TVS_FULLROWSELECT;
    if (!FReadOnly)
        params.Style |= TVS_EDITLABELS;
    if (FBorderStyle == bsSingle) {
        // A single border is a sunken edge with Ctl3D and a plain line without it.
        if (FCtl3D)
            params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            params.Style |= WS_BORDER;
    }
}

// Gives the new window what styles cannot carry. The saved nodes go in last, when the indent and
// image lists are already set.
void TCustomTreeView::CreateWnd()
{
    TWinControl::CreateWnd();
    SendMessage(FHandle, TVM_SETINDENT, WPARAM(FIndent), 0);
    if (FImages != nullptr)
        SetImageList(FImages->GetHandle(), TVSIL_NORMAL);
    if (FStateImages != nullptr)
        SetImageList(FStateImages->GetHandle(), TVSIL_STATE);
    InsertSaved();
}

void TCustomTreeView::DefineProperties(TFiler& filer)
{
    TWinControl::DefineProperties(filer);
    // The nodes are stored as one binary block under this name, and only when the tree has any.
    filer.DefineBinaryProperty(
        "Items.Data", [this](TStream& stream) { ReadNodesData(stream); },
        [this](TStream& stream) { WriteNodesData(stream); }, HasNodesData());
}

bool TCustomTreeView::HasNodesData() const
{
    return FTreeNodes->GetFirstNode() != nullptr;
}

// While the form is loading, the records wait in FLoadedNodes until Loaded; at other times they
// replace the nodes at once. The exchange leaves the field empty, so the same records are not
// added twice.
void TCustomTreeView::ReadNodesData(TStream& stream)
{
    FLoadedNodes = ReadTreeNodeRecords(stream);
    if (!ComponentState().Contains(csLoading)) {
        FTreeNodes->Clear();
        AddTreeNodeRecords(*FTreeNodes, std::exchange(FLoadedNodes, {}));
    }
}

void TCustomTreeView::WriteNodesData(TStream& stream) const
{
    WriteTreeNodeRecords(TreeNodeRecordsOf(*FTreeNodes), stream);
}

void TCustomTreeView::Loaded()
{
    TWinControl::Loaded();
    // With no records read, the nodes already in the tree are left as they are.
    if (FLoadedNodes.empty())
        return;
    FTreeNodes->Clear();
    AddTreeNodeRecords(*FTreeNodes, std::exchange(FLoadedNodes, {}));
}

// Rebuilds the tree from what DestroyWnd noted. FSaved lists parents before children, so a parent
// has its new handle by the time its children name it, and TVI_LAST keeps siblings in their order.
void TCustomTreeView::InsertSaved()
{
    if (FSaved.empty())
        return;
    // The same node objects go into the new window, so pointers held to them stay good.
    std::vector<SavedNode> saved = std::move(FSaved);
    // A moved-from vector has no promised content; clearing makes it surely empty.
    FSaved.clear();
    for (const SavedNode& s : saved) {
        TVINSERTSTRUCT is;
        is.hParent = s.Parent != nullptr ? s.Parent->FItemId : TVI_ROOT;
        is.hInsertAfter = TVI_LAST;
        is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
        is.item.pszText = const_cast<char*>(s.Node->FText.c_str());
        is.item.iImage = I_IMAGECALLBACK;
        is.item.iSelectedImage = I_IMAGECALLBACK;
        is.item.lParam = reinterpret_cast<LPARAM>(s.Node);
        is.item.state = INDEXTOSTATEIMAGEMASK(int(s.Node->FStateIndex + 1));
        is.item.stateMask = TVIS_STATEIMAGEMASK;
        auto& nodes = FTreeNodes->FNodes;
        // Looks for the entry by its object. The node is then taken out and filed again under the
        // handle from the new window, because the old key means nothing there.
        auto it = std::find_if(nodes.begin(), nodes.end(), [&](const auto& e) { return e.second.get() == s.Node; });
        std::unique_ptr<TTreeNode> owned = std::move(it->second);
        nodes.erase(it);
        owned->FItemId = reinterpret_cast<HTREEITEM>(SendMessage(FHandle, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
        nodes[owned->FItemId] = std::move(owned);
    }
    // A second pass, since an item can be expanded only once its children exist.
    for (const SavedNode& s : saved)
        if (s.Expanded)
            SendMessage(FHandle, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(s.Node->FItemId));
    if (FSavedSelected != nullptr) {
        // Selecting sends the usual notifications; the flag keeps OnChanging and OnChange from
        // running for a selection that has not changed for the user.
        FRecreating = true;
        SendMessage(FHandle, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FSavedSelected->FItemId));
        FRecreating = false;
    }
    FSavedSelected = nullptr;
}

void TCustomTreeView::DestroyWnd()
{
    // Remaking the window keeps the nodes: their shape is noted, and the old items go unannounced.
    FSaved.clear();
    // Parent, expansion and selection live only in the window, so they must be read before the
    // base class destroys it.
    for (TTreeNode* node = FTreeNodes->GetFirstNode(); node != nullptr; node = node->GetNext()) {
        // When check boxes have just been turned on, a node with state index -1 reads as unchecked
        // and becomes 0, which InsertSaved shows as state image 1, the empty box.
        if (FCheckBoxes)
            node->FStateIndex = node->GetChecked() ? 1 : 0;  // the user ticks boxes in the window
        FSaved.push_back({node, node->GetParent(), node->GetExpanded()});
    }
    FSavedSelected = GetSelected();
    // With the flag set, CNNotify ignores TVN_DELETEITEM, so the nodes stay in the map while their
    // items go.
    FRecreating = true;
    TWinControl::DestroyWnd();
    FRecreating = false;
}

// Does nothing without a window; CreateWnd hands over both lists when one is made.
void TCustomTreeView::SetImageList(HIMAGELIST list, WPARAM which)
{
    if (HandleAllocated())
        SendMessage(FHandle, TVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(list));
}

void TCustomTreeView::SetImages(TCustomImageList* value)
{
    if (!ReplaceWatchedImageList(FImages, value, FImageChangeLink.get(), this))
        return;
    SetImageList(FImages != nullptr ? FImages->GetHandle() : nullptr, TVSIL_NORMAL);
}

void TCustomTreeView::SetStateImages(TCustomImageList* value)
{
    if (!ReplaceWatchedImageList(FStateImages, value, FStateChangeLink.get(), this))
        return;
    SetImageList(FStateImages != nullptr ? FStateImages->GetHandle() : nullptr, TVSIL_STATE);
}

// The list's handle may have changed, so it is fetched again. The null checks keep a null sender
// from matching a list that is not set.
void TCustomTreeView::ImageListChange(TObject* sender)
{
    if (sender == FImages && FImages != nullptr)
        SetImageList(FImages->GetHandle(), TVSIL_NORMAL);
    else if (sender == FStateImages && FStateImages != nullptr)
        SetImageList(FStateImages->GetHandle(), TVSIL_STATE);
}

void TCustomTreeView::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    if (operation != opRemove)
        return;
    // Both fields are tested, not one or the other, as the same list may serve as images and state
    // images.
    if (component == FImages) {
        FImages = nullptr;
        SetImageList(nullptr, TVSIL_NORMAL);
    }
    if (component == FStateImages) {
        FStateImages = nullptr;
        SetImageList(nullptr, TVSIL_STATE);
    }
}

// Copies the nodes; the view keeps its own collection and never takes over the one passed in.
void TCustomTreeView::SetItems(const TTreeNodes* value)
{
    if (value != nullptr)
        FTreeNodes->Assign(*value);
}

// The window's value wins when there is one, because it may raise an indent that is too small to
// its own minimum.
Integer TCustomTreeView::GetIndent() const
{
    return HandleAllocated() ? Integer(SendMessage(FHandle, TVM_GETINDENT, 0, 0)) : FIndent;
}

// Takes effect on a live window without remaking it. The field is kept for CreateWnd.
void TCustomTreeView::SetIndent(Integer value)
{
    FIndent = value;
    if (HandleAllocated())
        SendMessage(FHandle, TVM_SETINDENT, WPARAM(value), 0);
}

// A style set in CreateParams, so the window is remade. The field changes first, because
// CreateParams reads it, and an unchanged value is skipped to spare the rebuild. The setters below
// that call RecreateWnd work the same way.
void TCustomTreeView::SetShowButtons(bool value)
{
    if (FShowButtons != value) {
        FShowButtons = value;
        RecreateWnd();
    }
}

void TCustomTreeView::SetShowLines(bool value)
{
    if (FShowLines != value) {
        FShowLines = value;
        RecreateWnd();
    }
}

void TCustomTreeView::SetShowRoot(bool value)
{
    if (FShowRoot != value) {
        FShowRoot = value;
        RecreateWnd();
    }
}

void TCustomTreeView::SetReadOnly(bool value)
{
    if (FReadOnly != value) {
        FReadOnly = value;
        RecreateWnd();
    }
}

void TCustomTreeView::SetHideSelection(bool value)
{
    if (FHideSelection != value) {
        FHideSelection = value;
        RecreateWnd();
    }
}

void TCustomTreeView::SetRowSelect(bool value)
{
    if (FRowSelect != value) {
        FRowSelect = value;
        RecreateWnd();
    }
}

void TCustomTreeView::SetBorderStyle(TBorderStyle value)
{
    if (FBorderStyle != value) {
        FBorderStyle = value;
        RecreateWnd();
    }
}

void TCustomTreeView::SetSortType(TSortType value)
{
    if (FSortType == value)
        return;
    // Stored before sorting, since CustomCompare reads it. Switching to a type that does not sort
    // leaves the nodes in their present order.
    FSortType = value;
    if (HandleAllocated() && (value == stText || value == stBoth || value == stData))
        AlphaSort(true);
}

TTreeNode* TCustomTreeView::GetSelected() const
{
    if (!HandleAllocated())
        return nullptr;
    return FTreeNodes->NodeOf(reinterpret_cast<HTREEITEM>(SendMessage(FHandle, TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

// The window reports the change as it does for the user's own, so OnChanging can refuse it and
// OnChange follows. Passing nullptr clears the selection.
void TCustomTreeView::SetSelected(TTreeNode* value)
{
    SendMessage(GetHandle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(value != nullptr ? value->FItemId : nullptr));
}

TTreeNode* TCustomTreeView::GetTopItem() const
{
    if (!HandleAllocated())
        return nullptr;
    return FTreeNodes->NodeOf(reinterpret_cast<HTREEITEM>(SendMessage(FHandle, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)));
}

// Scrolls so that the node comes as near the top as the content allows, leaving the selection
// alone. Unlike SetSelected it ignores nullptr.
void TCustomTreeView::SetTopItem(TTreeNode* value)
{
    if (value != nullptr)
        SendMessage(GetHandle(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(value->FItemId));
}

// Walks the top level only; Expand(true) takes care of everything below and raises the expanding
// events for each node it opens.
void TCustomTreeView::FullExpand()
{
    for (TTreeNode* node = FTreeNodes->GetFirstNode(); node != nullptr; node = node->GetNextSibling())
        node->Expand(true);
}

void TCustomTreeView::FullCollapse()
{
    for (TTreeNode* node = FTreeNodes->GetFirstNode(); node != nullptr; node = node->GetNextSibling())
        node->Collapse(true);
}

// Sorts the top level, which has no node of its own to call TTreeNode::AlphaSort on. The callback
// works as it does there.
bool TCustomTreeView::AlphaSort(bool recurse)
{
    if (!HandleAllocated())
        return false;
    TVSORTCB sort;
    sort.hParent = TVI_ROOT;
    sort.lParam = reinterpret_cast<LPARAM>(this);
    sort.lpfnCompare = [](LPARAM a, LPARAM b, LPARAM owner) -> int {
        return int(reinterpret_cast<TCustomTreeView*>(owner)->CustomCompare(reinterpret_cast<TTreeNode*>(a),
                                                                              reinterpret_cast<TTreeNode*>(b)));
    };
    return SendMessage(FHandle, TVM_SORTCHILDRENCB, recurse ? 1 : 0, reinterpret_cast<LPARAM>(&sort)) != 0;
}

// The order behind both AlphaSort methods; negative puts node1 first. An OnCompare handler
// replaces the built-in rules entirely.
Integer TCustomTreeView::CustomCompare(TTreeNode* node1, TTreeNode* node2)
{
    Integer compare = 0;
    if (OnCompare) {
        OnCompare(this, node1, node2, 0, compare);
        return compare;
    }
    // With stBoth the data decides first and the text only breaks ties: data values 1 and 2 give
    // -1 whatever the texts are, equal ones go on to the text. The pointers are compared as
    // integers, since they need not point into one array.
    if (FSortType == stData || FSortType == stBoth) {
        const auto a = reinterpret_cast<std::uintptr_t>(node1->GetData());
        const auto b = reinterpret_cast<std::uintptr_t>(node2->GetData());
        compare = a < b ? -1 : a > b ? 1 : 0;
    }
    // An AlphaSort called while the sort type is not a sorting one also ends here and orders by
    // text.
    if (compare == 0 && FSortType != stData)
        compare = AnsiCompareText(node1->GetText(), node2->GetText());
    return compare;
}

TTreeNode* TCustomTreeView::GetNodeAt(Integer x, Integer y) const
{
    if (!HandleAllocated())
        return nullptr;
    TVHITTESTINFO info;
    info.pt = {x, y};
    SendMessage(FHandle, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    // The window may name an item for other hits too; only those on the item, its indent, its
    // button or the space to its right count as being at the node.
    return (info.flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT | TVHT_ONITEMBUTTON)) != 0
               ? FTreeNodes->NodeOf(info.hItem)
               : nullptr;
}

THitTests TCustomTreeView::GetHitTestInfoAt(Integer x, Integer y) const
{
    THitTests result;
    if (!HandleAllocated())
        return result;
    TVHITTESTINFO info;
    info.pt = {x, y};
    SendMessage(FHandle, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    const std::pair<UINT, THitTest> map[] = {
        {TVHT_ABOVE, htAbove},         {TVHT_BELOW, htBelow},           {TVHT_NOWHERE, htNowhere},
        {TVHT_ONITEMBUTTON, htOnButton}, {TVHT_ONITEMICON, htOnIcon},   {TVHT_ONITEMINDENT, htOnIndent},
        {TVHT_ONITEMLABEL, htOnLabel}, {TVHT_ONITEMRIGHT, htOnRight},   {TVHT_ONITEMSTATEICON, htOnStateIcon},
        {TVHT_TOLEFT, htToLeft},       {TVHT_TORIGHT, htToRight}};
    for (const auto& [flag, test] : map)
        if (info.flags & flag)
            result.Include(test);
    // TVHT_ONITEM combines the icon, label and state icon flags, so it is added beside the exact
    // one: a hit on the label gives htOnLabel and htOnItem.
    if (info.flags & TVHT_ONITEM)
        result.Include(htOnItem);
    return result;
}

// The caller takes ownership; InternalAdd puts the result into a unique_ptr at once.
TTreeNode* TCustomTreeView::CreateNode()
{
    return new TTreeNode(FTreeNodes.get());
}

// The permission starts as true, so without a handler the change goes ahead. CanExpand,
// CanCollapse and CanEdit follow the same pattern.
bool TCustomTreeView::CanChange(TTreeNode* node)
{
    bool allow = true;
    if (OnChanging)
        OnChanging(this, node, allow);
    return allow;
}

void TCustomTreeView::Change(TTreeNode* node)
{
    if (OnChange)
        OnChange(this, node);
}

bool TCustomTreeView::CanExpand(TTreeNode* node)
{
    bool allow = true;
    if (OnExpanding)
        OnExpanding(this, node, allow);
    return allow;
}

void TCustomTreeView::Expand(TTreeNode* node)
{
    if (OnExpanded)
        OnExpanded(this, node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* node)
{
    bool allow = true;
    if (OnCollapsing)
        OnCollapsing(this, node, allow);
    return allow;
}

void TCustomTreeView::Collapse(TTreeNode* node)
{
    if (OnCollapsed)
        OnCollapsed(this, node);
}

void TCustomTreeView::Delete(TTreeNode* node)
{
    if (OnDeletion)
        OnDeletion(this, node);
}

void TCustomTreeView::GetImageIndex(TTreeNode* node)
{
    if (OnGetImageIndex)
        OnGetImageIndex(this, node);
}

void TCustomTreeView::GetSelectedIndex(TTreeNode* node)
{
    if (OnGetSelectedIndex)
        OnGetSelectedIndex(this, node);
}

// Turns the tree window's notifications into the control's events. For those that ask permission,
// a result of 1 refuses and 0 allows.
void TCustomTreeView::CNNotify(TMessage& message)
{
    auto* header = reinterpret_cast<NMHDR*>(message.LParam);
    if (header == nullptr)
        return;
    auto* nm = reinterpret_cast<NMTREEVIEW*>(header);
    switch (header->code) {
    case TVN_SELCHANGING:
        if (!FRecreating)
            message.Result = CanChange(FTreeNodes->NodeOf(nm->itemNew.hItem)) ? 0 : 1;
        break;
    case TVN_SELCHANGED:
        // When the selection is cleared there is no new item, so OnChange can receive nullptr.
        if (!FRecreating)
            Change(FTreeNodes->NodeOf(nm->itemNew.hItem));
        break;
    // Covers expanding and collapsing by the user; TTreeNode::Expand and Collapse raise the events
    // themselves for the program's own calls.
    case TVN_ITEMEXPANDING: {
        TTreeNode* node = FTreeNodes->NodeOf(nm->itemNew.hItem);
        if (node != nullptr)
            message.Result = (nm->action == TVE_EXPAND ? CanExpand(node) : CanCollapse(node)) ? 0 : 1;
        break;
    }
    case TVN_ITEMEXPANDED:
        if (TTreeNode* node = FTreeNodes->NodeOf(nm->itemNew.hItem)) {
            if (nm->action == TVE_EXPAND)
                Expand(node);
            else
                Collapse(node);
        }
        break;
    case TVN_DELETEITEM: {
        // The window is being remade: the items go but the nodes must live on for InsertSaved.
        if (FRecreating)
            break;
        auto it = FTreeNodes->FNodes.find(nm->itemOld.hItem);
        if (it == FTreeNodes->FNodes.end())
            break;
        // Takes the node out of the map before the event, so during OnDeletion it can no longer be
        // found by its handle or counted, yet the object is still valid. It is freed at the end of
        // this case.
        std::unique_ptr<TTreeNode> node = std::move(it->second);
        FTreeNodes->FNodes.erase(it);
        // Keeps the drag from being left with a pointer to a freed node.
        if (FDragNode == node.get())
            FDragNode = nullptr;
        node->FDeleting = true;
        Delete(node.get());
        break;
    }
    case TVN_GETDISPINFO: {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
        TTreeNode* node = FTreeNodes->NodeOf(info->item.hItem);
        if (node == nullptr)
            break;
        if (info->item.mask & TVIF_IMAGE) {
            // The event runs first, so a handler can set the node's index just before it is read.
            GetImageIndex(node);
            info->item.iImage = node->FImageIndex;
        }
        if (info->item.mask & TVIF_SELECTEDIMAGE) {
            GetSelectedIndex(node);
            info->item.iSelectedImage = node->FSelectedIndex;
        }
        break;
    }
    case TVN_BEGINLABELEDIT: {
        TTreeNode* node = FTreeNodes->NodeOf(reinterpret_cast<NMTVDISPINFO*>(header)->item.hItem);
        message.Result = node != nullptr && CanEdit(node) ? 0 : 1;
        break;
    }
    case TVN_ENDLABELEDIT: {
        const TVITEM& item = reinterpret_cast<NMTVDISPINFO*>(header)->item;
        TTreeNode* node = FTreeNodes->NodeOf(item.hItem);
        // The text is null when the edit was cancelled; the node then keeps what it had.
        if (node != nullptr && item.pszText != nullptr)
            Edit(node, AnsiString(item.pszText));
        break;  // the node has taken the text itself
    }
    case TVN_BEGINDRAG:
        // The node is recorded for any reported drag, but the control starts dragging by itself
        // only in automatic mode.
        FDragNode = FTreeNodes->NodeOf(nm->itemNew.hItem);
        if (FDragNode != nullptr && GetDragMode() == dmAutomatic)
            BeginDrag(true);
        break;
    case NM_CLICK:
        Click();
        break;
    case NM_DBLCLK:
        DblClick();
        break;
    default:
        break;
    }
}

template <>
void ClassDescription<TCustomTreeView>::Describe(TClassTables& t)
{
    // The window sends its notifications to its parent, which passes them back to the control as
    // CN_NOTIFY.
    t.Message(CN_NOTIFY, &TCustomTreeView::CNNotify);
}
IMPLEMENT_CLASS(TCustomTreeView)
IMPLEMENT_CLASS(TTreeNodes)

template <>
void ClassDescription<TTreeView>::Describe(TClassTables& t)
{
    // The defaults here should agree with the values a new control starts with, as a property at
    // its default can be left out of a form description. TabStop, for one, is true to match the
    // constructor.
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("BorderStyle", &TCustomTreeView::GetBorderStyle, &TCustomTreeView::SetBorderStyle, BorderStyleInfo)
        .Default(bsSingle);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("HideSelection", &TCustomTreeView::GetHideSelection, &TCustomTreeView::SetHideSelection).Default(true);
    t.Property("Indent", &TCustomTreeView::GetIndent, &TCustomTreeView::SetIndent).Default(19);
    t.Property("ReadOnly", &TCustomTreeView::GetReadOnly, &TCustomTreeView::SetReadOnly).Default(false);
    t.Property("RowSelect", &TCustomTreeView::GetRowSelect, &TCustomTreeView::SetRowSelect).Default(false);
    t.Property("ShowButtons", &TCustomTreeView::GetShowButtons, &TCustomTreeView::SetShowButtons).Default(true);
    t.Property("ShowLines", &TCustomTreeView::GetShowLines, &TCustomTreeView::SetShowLines).Default(true);
    t.Property("ShowRoot", &TCustomTreeView::GetShowRoot, &TCustomTreeView::SetShowRoot).Default(true);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(true);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnChange", &TCustomTreeView::OnChange);
    t.Field("OnChanging", &TCustomTreeView::OnChanging);
    t.Field("OnExpanded", &TCustomTreeView::OnExpanded);
    t.Field("OnExpanding", &TCustomTreeView::OnExpanding);
    t.Field("OnCollapsed", &TCustomTreeView::OnCollapsed);
    t.Field("OnCollapsing", &TCustomTreeView::OnCollapsing);
    t.Field("OnDeletion", &TCustomTreeView::OnDeletion);
}
IMPLEMENT_CLASS(TTreeView)

// --- Check boxes, label editing, tips and dragging ------------------------------------------------

bool TTreeNode::GetChecked() const
{
    TVITEM item;
    item.mask = TVIF_STATE;
    item.hItem = FItemId;
    item.stateMask = TVIS_STATEIMAGEMASK;
    if (SendMessage(Handle(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)) == 0)
        return false;
    // The state image number sits in bits 12 to 15, and 2 is the ticked box: 0x2000 shifted right
    // by 12 gives 2, while an empty box gives 1.
    return ((item.state & TVIS_STATEIMAGEMASK) >> 12) == 2;
}

// State index 1 is sent as image 2, the ticked box, and 0 as image 1, the empty one, which is what
// GetChecked reads back.
void TTreeNode::SetChecked(bool value)
{
    SetStateIndex(value ? 1 : 0);
}

// Opens the label editor; false when none was opened, for example because OnEditing refused.
bool TTreeNode::EditText()
{
    return SendMessage(Handle(), TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(FItemId)) != 0;
}

// Ends the edit in progress in the tree, whichever node it is on. Unless cancelled, the typed text
// arrives through TVN_ENDLABELEDIT and Edit.
void TTreeNode::EndEdit(bool cancel)
{
    SendMessage(Handle(), TVM_ENDEDITLABELNOW, cancel ? 1 : 0, 0);
}

bool TCustomTreeView::CanEdit(TTreeNode* node)
{
    bool allow = true;
    if (OnEditing)
        OnEditing(this, node, allow);
    return allow;
}

// OnEdited runs before the node takes the text, so the handler still finds the old one in the
// node. SetText then stores it and may re-sort the siblings.
void TCustomTreeView::Edit(TTreeNode* node, AnsiString text)
{
    if (OnEdited)
        OnEdited(this, node, text);
    node->SetText(text);
}

bool TCustomTreeView::IsEditing() const
{
    return HandleAllocated() && SendMessage(FHandle, TVM_GETEDITCONTROL, 0, 0) != 0;
}

void TCustomTreeView::SetCheckBoxes(bool value)
{
    if (value == FCheckBoxes)
        return;
    // Set before the remake because both DestroyWnd, which reads the ticks, and CreateParams look
    // at it.
    FCheckBoxes = value;
    RecreateWnd();
}

void TCustomTreeView::SetToolTips(bool value)
{
    if (value == FToolTips)
        return;
    FToolTips = value;
    RecreateWnd();
}

void TCustomTreeView::SetDragMode(TDragMode value)
{
    if (value == GetDragMode())
        return;
    // The base class takes the mode first, so that CreateParams sees the new one when it decides
    // on TVS_DISABLEDRAGDROP.
    TWinControl::SetDragMode(value);
    RecreateWnd();
}

// The node highlighted as a drop target, which is separate from the selected one.
TTreeNode* TCustomTreeView::GetDropTarget() const
{
    if (!HandleAllocated())
        return nullptr;
    return FTreeNodes->NodeOf(reinterpret_cast<HTREEITEM>(SendMessage(FHandle, TVM_GETNEXTITEM, TVGN_DROPHILITE, 0)));
}

// Moves the drop highlight without touching the selection; nullptr removes it.
void TCustomTreeView::SetDropTarget(TTreeNode* value)
{
    if (HandleAllocated())
        SendMessage(FHandle, TVM_SELECTITEM, TVGN_DROPHILITE,
                    reinterpret_cast<LPARAM>(value != nullptr ? value->FItemId : nullptr));
}

void TCustomTreeView::WndProc(TMessage& message)
{
    // The window sees the press itself and reports a drag once the pointer moves on
    // (TVN_BEGINDRAG), instead of the control starting one at every press.
    if ((message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) && GetDragMode() == dmAutomatic &&
        !ComponentState().Contains(csDesigning)) {
        // Forgets the node of an earlier drag, so the field is filled again only if this press
        // turns into one. The message then goes straight to the window, past the base class's
        // handling.
        FDragNode = nullptr;
        DefaultHandler(&message);
        return;
    }
    TWinControl::WndProc(message);
}
