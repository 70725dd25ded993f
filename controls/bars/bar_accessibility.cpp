/*
 * Finds which bar object the keyboard goes to next and keeps the table of helpers that stand for
 * those objects. The search by direction gathers selectable leaves from the root of the helper
 * tree, measures gap and angle between screen rectangles and takes the nearest. The search in tab
 * order walks child indexes and climbs through the parents. Both use virtual child and parent
 * calls, which may make helpers on the way. The table holds a helper from its first query until
 * its owner is released, and a chooser must be set before any helper can be made.
 */
#include "controls/bars/bar_accessibility.h"

#include "controls/bars/bar_navigation.h"
#include "platform/rtl/exceptions.h"

#include <cmath>
#include <map>
#include <numbers>
#include <utility>

IMPLEMENT_CLASS(TdxBarAccessibilityHelper)

namespace
{
using HelperKey = std::pair<const TObject*, int>;

// The key sorts by owner first and slot second, so the helpers of one owner lie next to each
// other; ReleaseBarAccessibilityHelpers depends on that order.
std::map<HelperKey, TdxBarHelperRef>& Helpers()
{
    static std::map<HelperKey, TdxBarHelperRef> helpers;
    return helpers;
}

std::map<const void*, TdxBarAccessibilityHelperFactory>& Factories()
{
    static std::map<const void*, TdxBarAccessibilityHelperFactory> factories;
    return factories;
}

// While this is null, QueryBarAccessibilityHelper makes nothing and finds just the helpers already
// in the table.
TdxBarAccessibilityHelperChooser gChooser = nullptr;

// Being noreturn, it lets the abstract methods below end without a return value.
[[noreturn]] void RaiseEmpty()
{
    throw Exception("");
}

// Ranges that merely touch do not overlap: 0..10 against 10..20 fails because 10 < 10 is false.
bool Overlap(int aStart, int aEnd, int bStart, int bEnd)
{
    return aStart < bEnd && bStart < aEnd;
}

// The origin moved whole to the far side opposite the direction, its size kept, so that every
// candidate lies ahead of it.
TRect WrappedOrigin(const TRect& r, int direction)
{
    TRect moved = r;
    const int width = r.Right - r.Left;
    if (direction == andLeft) {
        moved.Right = kNavigationWrapEdge;
        moved.Left = kNavigationWrapEdge - width;
    } else {
        moved.Left = -kNavigationWrapEdge;
        moved.Right = -kNavigationWrapEdge + width;
    }
    return moved;
}

// One pass without wrapping. The comparisons are strict, so of two candidates equal in distance
// and angle the earlier in the list stays the winner.
int FindNearestOnce(const TRect& origin, const std::vector<TRect>& candidates, int direction)
{
    int winner = -1;
    long long winnerDistance = 0;
    double winnerDeviation = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const long long distance = DirectionDistance(origin, candidates[i], direction);
        // A negative distance means the candidate is behind the origin or overlaps it along the
        // direction. Touching edges give 0 and still count.
        if (distance < 0)
            continue;
        const double deviation = DirectionDeviation(origin, candidates[i], direction);
        if (winner < 0 || distance < winnerDistance || (distance == winnerDistance && deviation < winnerDeviation)) {
            winner = int(i);
            winnerDistance = distance;
            winnerDeviation = deviation;
        }
    }
    return winner;
}

// Declared ahead because SelectableAt and FindInside call each other to go down through nested
// containers.
TdxBarAccessibilityHelper* FindInside(TdxBarAccessibilityHelper* container, bool forward);

// A selectable leaf, or the first selectable leaf inside a container in the walking order.
TdxBarAccessibilityHelper* SelectableAt(TdxBarAccessibilityHelper* child, bool forward)
{
    if (child == nullptr)
        return nullptr;
    // A container is never the answer itself, even if it is selectable; an empty one yields null
    // and the walk moves on.
    if (child->IsNavigationContainer())
        return FindInside(child, forward);
    return child->GetSelectable() ? child : nullptr;
}

// The first selectable leaf inside a container, from its first child (forward) or its last.
TdxBarAccessibilityHelper* FindInside(TdxBarAccessibilityHelper* container, bool forward)
{
    const int count = container->GetNavigationChildCount();
    // Backward, the index runs from the end: with 3 children, n = 0, 1, 2 visits 2, 1, 0.
    for (int n = 0; n < count; ++n)
        if (TdxBarAccessibilityHelper* found = SelectableAt(container->GetNavigationChild(forward ? n : count - 1 - n), forward))
            return found;
    return nullptr;
}

// The next selectable leaf after index start of parent, climbing to the grandparents when the
// parent's range ends, and starting the root over once.
TdxBarAccessibilityHelper* FindNextSelectable(TdxBarAccessibilityHelper* parent, int start, bool forward)
{
    // The limit of 64 climbs ends the walk even if the parent links form a loop.
    for (int climbs = 0; parent != nullptr && climbs < 64; ++climbs) {
        const int count = parent->GetNavigationChildCount();
        // A start of -1, for a child its parent does not list, begins at index 0 going forward;
        // going backward it skips this level and climbs.
        for (int i = start + (forward ? 1 : -1); i >= 0 && i < count; i += forward ? 1 : -1)
            if (TdxBarAccessibilityHelper* found = SelectableAt(parent->GetNavigationChild(i), forward))
                return found;
        TdxBarAccessibilityHelper* grandparent = parent->GetParentBarHelper();
        // At the root the walk starts over from the first or last child, so it can come back to
        // the helper it began with.
        if (grandparent == nullptr)
            return FindInside(parent, forward);
        // The next round continues beside the exhausted parent, so its own children are not
        // searched again on that level.
        start = grandparent->GetNavigationChildIndex(parent);
        parent = grandparent;
    }
    return nullptr;
}
} // namespace

// --- The helper --------------------------------------------------------------------------------

HRESULT TdxBarAccessibilityHelper::QueryInterface(const TGUID& iid, void** object)
{
    // The cast picks the interface's own part of the object, and the reference added here belongs
    // to the caller.
    if (iid == IdxBarAccessibilityHelper::IID) {
        *object = static_cast<IdxBarAccessibilityHelper*>(this);
        _AddRef();
        return S_OK;
    }
    return TcxAccessibilityHelper::QueryInterface(iid, object);
}

void TdxBarAccessibilityHelper::OwnerObjectDestroyed()
{
    TcxAccessibilityHelper::OwnerObjectDestroyed();
    if (TdxBarNavigationController* controller = GetBarNavigationController())
        controller->DropHelper(this);
}

TdxBarManager* TdxBarAccessibilityHelper::GetBarManager()
{
    RaiseEmpty();
}

TdxBarAccessibilityHelper* TdxBarAccessibilityHelper::GetDefaultSelectable()
{
    RaiseEmpty();
}

// Candidates come from the whole tree and must overlap this helper across the direction. Wrapping
// is requested, but it takes effect for left and right alone.
TdxBarAccessibilityHelper* TdxBarAccessibilityHelper::GetNextHelperInDirection(int direction)
{
    const TRect r = GetScreenBounds(0);
    std::vector<TdxBarAccessibilityHelper*> list;
    CollectHelpersInDirection(this, GetRootHelper(), list, true, direction, r);
    return FindNearestHelperInDirection(this, list, direction, true);
}

void TdxBarAccessibilityHelper::Select(bool)
{
    if (TdxBarNavigationController* controller = GetBarNavigationController())
        controller->SetStoredSelection(this, GetParentBarHelper());
}

// The stored selection is cleared without checking that this helper is the one stored.
void TdxBarAccessibilityHelper::Unselect(TdxBarAccessibilityHelper*)
{
    if (TdxBarNavigationController* controller = GetBarNavigationController())
        controller->SetStoredSelection(nullptr, nullptr);
}

// Asks for the children one by one, which may make their helpers; subclasses override it with
// direct lookups.
Integer TdxBarAccessibilityHelper::IndexOfChild(TcxAccessibilityHelper* child)
{
    const Integer count = GetChildCount();
    for (Integer i = 0; i < count; ++i)
        if (GetChild(i) == child)
            return i;
    return -1;
}

// Gives null for a helper that is not a bar helper, so climbing the tree ends below such a parent.
TdxBarAccessibilityHelper* TdxBarAccessibilityHelper::Of(TcxAccessibilityHelper* helper)
{
    return dynamic_cast<TdxBarAccessibilityHelper*>(helper);
}

TdxBarAccessibilityHelper* TdxBarAccessibilityHelper::GetParentBarHelper()
{
    return Of(GetParentHelper());
}

TdxBarAccessibilityHelper* TdxBarAccessibilityHelper::GetChildBarHelper(int index)
{
    return Of(GetChild(index));
}

TdxBarAccessibilityHelper* TdxBarAccessibilityHelper::GetRootHelper()
{
    TdxBarAccessibilityHelper* root = this;
    // Bounded like the climb in FindNextSelectable. A helper without a bar parent is its own root.
    for (int guard = 0; guard < 64; ++guard) {
        TdxBarAccessibilityHelper* parent = root->GetParentBarHelper();
        if (parent == nullptr)
            break;
        root = parent;
    }
    return root;
}

TdxBarAccessibilityHelper* TdxBarAccessibilityHelper::GetFirstSelectableHelper()
{
    if (!IsNavigationContainer())
        return GetSelectable() ? this : nullptr;
    return FindInside(this, true);
}

bool TdxBarAccessibilityHelper::IsSelectedInNavigation()
{
    TdxBarNavigationController* controller = GetBarNavigationController();
    return controller != nullptr && controller->GetSelectedObject() == this;
}

TdxBarAccessibilityHelper* TdxBarAccessibilityHelper::GetNextSelectableSibling(bool forward)
{
    TdxBarAccessibilityHelper* parent = GetParentBarHelper();
    if (parent == nullptr)
        return nullptr;
    return FindNextSelectable(parent, parent->GetNavigationChildIndex(this), forward);
}

// --- Direction search --------------------------------------------------------------------------

long long DirectionDistance(const TRect& r, const TRect& b, int direction)
{
    // The operands are widened before subtracting, so extreme coordinates cannot overflow int.
    // Going left from Left 100, a candidate with Right 80 gives 20 and one with Right 120 gives
    // -20.
    switch (direction) {
    case andLeft: return (long long)r.Left - b.Right;
    case andUp: return (long long)r.Top - b.Bottom;
    case andRight: return (long long)b.Left - r.Right;
    case andDown: return (long long)b.Top - r.Bottom;
    default: return -1;
    }
}

double DirectionDeviation(const TRect& r, const TRect& b, int direction)
{
    // Screen y grows downward, so 0 degrees is right, 90 down, 180 left and 270 up. A centre
    // straight above has atan2 of -90, which becomes 270 and deviates by 0 from andUp.
    const double dx = (double(b.Left) + b.Right) / 2 - (double(r.Left) + r.Right) / 2;
    const double dy = (double(b.Top) + b.Bottom) / 2 - (double(r.Top) + r.Bottom) / 2;
    double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
    if (angle < 0)
        angle += 360;
    switch (direction) {
    case andLeft: angle -= 180; break;
    case andUp: angle -= 270; break;
    case andDown: angle -= 90; break;
    default: break;
    }
    // The same angle measured the other way round the circle. Going right, a centre at 350 degrees
    // gives 350 and -10, so the deviation is 10.
    const double other = angle < 0 ? angle + 360 : angle - 360;
    return std::min(std::fabs(angle), std::fabs(other));
}

int FindNearestRectInDirection(const TRect& origin, const std::vector<TRect>& candidates, int direction,
                               bool wrapAround)
{
    // Relies on the four geometric directions being consecutive values from andLeft to andDown.
    if (direction < andLeft || direction > andDown)
        return -1;
    const int winner = FindNearestOnce(origin, candidates, direction);
    if (winner >= 0 || !wrapAround || (direction != andLeft && direction != andRight))
        return winner;
    // Example going right from 300..340 with candidates at 0..40 and 50..90: both are behind at
    // first, then the moved origin lies left of both and the one at 0 wins.
    return FindNearestOnce(WrappedOrigin(origin, direction), candidates, direction);
}

void CollectHelpersInDirection(TdxBarAccessibilityHelper* origin, TdxBarAccessibilityHelper* subtree,
                               std::vector<TdxBarAccessibilityHelper*>& list, bool requireOverlap, int direction,
                               const TRect& r)
{
    const int count = subtree->GetChildCount();
    for (int i = 0; i < count; ++i) {
        TdxBarAccessibilityHelper* child = subtree->GetChildBarHelper(i);
        // Skipping an invisible container skips everything under it as well.
        if (child == nullptr || child == origin || !child->IsVisible())
            continue;
        if (child->IsNavigationContainer()) {
            CollectHelpersInDirection(origin, child, list, requireOverlap, direction, r);
            continue;
        }
        if (!child->GetSelectable())
            continue;
        const TRect b = child->GetScreenBounds(0);
        const bool vertical = direction == andUp || direction == andDown;
        if (requireOverlap &&
            !(vertical ? Overlap(r.Left, r.Right, b.Left, b.Right) : Overlap(r.Top, r.Bottom, b.Top, b.Bottom)))
            continue;
        // Up and down drop whatever is not ahead, as they never wrap. Left and right keep helpers
        // behind the origin, since the wrapping search needs them, and drop just those with the
        // same left and right edges.
        bool ahead = true;
        if (direction == andUp)
            ahead = r.Top >= b.Bottom;
        else if (direction == andDown)
            ahead = b.Top >= r.Bottom;
        else
            ahead = !(b.Left == r.Left && b.Right == r.Right);
        if (ahead)
            list.push_back(child);
    }
}

TdxBarAccessibilityHelper* FindNearestHelperInDirection(TdxBarAccessibilityHelper* origin,
                                                        const std::vector<TdxBarAccessibilityHelper*>& candidates,
                                                        int direction, bool wrapAround)
{
    if (origin == nullptr)
        return nullptr;
    // The rectangles keep the order of the candidates, so the winning index serves both lists.
    std::vector<TRect> rects;
    rects.reserve(candidates.size());
    for (TdxBarAccessibilityHelper* candidate : candidates)
        rects.push_back(candidate->GetScreenBounds(0));
    const int winner = FindNearestRectInDirection(origin->GetScreenBounds(0), rects, direction, wrapAround);
    return winner >= 0 ? candidates[std::size_t(winner)] : nullptr;
}

// --- The helpers' table ------------------------------------------------------------------------

void RegisterBarAccessibilityHelperClass(TClass helperClass, TdxBarAccessibilityHelperFactory factory)
{
    // Registering a class again replaces its factory.
    Factories()[helperClass] = factory;
}

TdxBarAccessibilityHelperFactory FindBarAccessibilityHelperFactory(TClass helperClass)
{
    auto it = Factories().find(helperClass);
    return it != Factories().end() ? it->second : nullptr;
}

void SetBarAccessibilityHelperChooser(TdxBarAccessibilityHelperChooser chooser)
{
    gChooser = chooser;
}

TdxBarAccessibilityHelperChooser GetBarAccessibilityHelperChooser()
{
    return gChooser;
}

TdxBarAccessibilityHelper* FindBarAccessibilityHelper(TObject* owner, int slot)
{
    auto it = Helpers().find({owner, slot});
    return it != Helpers().end() && it->second ? it->second->GetBarHelper() : nullptr;
}

// A null answer from the chooser is not stored, so the next query asks it again.
TdxBarAccessibilityHelper* QueryBarAccessibilityHelper(TObject* owner, int slot)
{
    if (owner == nullptr)
        return nullptr;
    if (TdxBarAccessibilityHelper* found = FindBarAccessibilityHelper(owner, slot))
        return found;
    TdxBarAccessibilityHelper* made = gChooser != nullptr ? gChooser(owner, slot) : nullptr;
    if (made == nullptr)
        return nullptr;
    // The table's reference keeps the helper alive; the caller gets a plain pointer without a
    // reference of its own.
    Helpers()[{owner, slot}] = TdxBarHelperRef(made);
    return made;
}

void ReleaseBarAccessibilityHelpers(TObject* owner)
{
    auto& helpers = Helpers();
    for (;;) {
        // Slots start at 0, so -1 sorts before all of the owner's entries. The lookup is repeated
        // on each turn because the notification below may change the table.
        auto it = helpers.lower_bound({owner, -1});
        if (it == helpers.end() || it->first.first != owner)
            break;
        // The entry leaves the table before the helper is told, so lookups no longer find it,
        // while ref keeps it alive through the call.
        TdxBarHelperRef ref = std::move(it->second);
        helpers.erase(it);
        if (ref)
            ref->OwnerObjectDestroyed();
    }
}

int BarAccessibilityHelperCount()
{
    return int(Helpers().size());
}
