/*
 * Covers two ways of learning that an object has been freed. An object link holds a pointer that
 * ClearObjectLinks sets to null when the object goes; links come from AddObjectLink on the heap,
 * or sit inside a guard for the length of a scope. The object, or whoever frees it, has to make
 * that clearing call before the memory is gone. The link count is global, so the tests balance
 * what they add and check the total. The last test covers a notificator that calls a handler when
 * a subscribed component is destroyed.
 */
#include "controls/foundation/free_notificator.h"
#include "controls/foundation/object_links.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(ObjectLinks, ClearingAnObjectEmptiesItsLinksAndTheControllerGoesWithTheLastLink)
{
    auto watched = std::make_unique<TObject>();
    TObject other;
    EXPECT_EQ(AddObjectLink(nullptr), nullptr);
    TcxObjectLink* first = AddObjectLink(watched.get());
    TcxObjectLink* second = AddObjectLink(watched.get());
    TcxObjectLink* third = AddObjectLink(&other);
    EXPECT_EQ(ObjectLinkCount(), 3);

    // A plain TObject is used, so the clearing is done by hand before the object is freed. It
    // empties the links but does not release them: first and second stay valid to read until
    // RemoveObjectLink.
    ClearObjectLinks(watched.get());
    watched.reset();
    EXPECT_EQ(first->Ref, nullptr);
    EXPECT_EQ(second->Ref, nullptr);
    EXPECT_EQ(third->Ref, &other);

    RemoveObjectLink(first);
    RemoveObjectLink(nullptr);
    RemoveObjectLink(second);
    RemoveObjectLink(third);
    EXPECT_EQ(ObjectLinkCount(), 0);
    ClearObjectLinks(&other);  // no controller: nothing happens
}

TEST(ObjectLinks, GuardTellsAHandlerThatItsObjectWasFreedWhileItRan)
{
    // Clearing its links in the destructor is what lets a guard notice the deletion.
    struct SelfFreeing : TObject
    {
        ~SelfFreeing() override { ClearObjectLinks(this); }
    };
    auto object = std::make_unique<SelfFreeing>();
    TcxObjectLinkGuard guard(object.get());
    EXPECT_TRUE(guard.Alive());
    object.reset();
    EXPECT_FALSE(guard.Alive());
}

// Guards hold their links in place: counted while they last, beside links on the heap, and each
// cleared when its own object goes, whatever the order the guards were taken in.
TEST(ObjectLinks, GuardsAreCountedWhileTheyLastAndClearedWithTheirObjectAlone)
{
    struct SelfFreeing : TObject
    {
        ~SelfFreeing() override { ClearObjectLinks(this); }
    };
    auto first = std::make_unique<SelfFreeing>();
    auto second = std::make_unique<SelfFreeing>();
    {
        // A guard on null holds no link, so it is not alive and leaves the count at 0.
        const TcxObjectLinkGuard none(nullptr);
        EXPECT_FALSE(none.Alive());
        EXPECT_EQ(ObjectLinkCount(), 0);
        const TcxObjectLinkGuard outer(first.get());
        TcxObjectLink* onHeap = AddObjectLink(second.get());
        {
            const TcxObjectLinkGuard inner(second.get());
            const TcxObjectLinkGuard again(first.get());
            // The four are outer, onHeap, inner and again; the null guard adds nothing.
            EXPECT_EQ(ObjectLinkCount(), 4);
            first.reset();
            EXPECT_FALSE(outer.Alive());
            EXPECT_FALSE(again.Alive());
            EXPECT_TRUE(inner.Alive());
        }
        // Leaving the inner scope removed inner and again. Outer is still counted although its
        // object is gone, because a guard gives up its link at the end of its scope and not when
        // it is cleared.
        EXPECT_EQ(ObjectLinkCount(), 2);
        EXPECT_EQ(onHeap->Ref, second.get());
        second.reset();
        EXPECT_EQ(onHeap->Ref, nullptr);
        RemoveObjectLink(onHeap);
        EXPECT_EQ(ObjectLinkCount(), 1);
    }
    EXPECT_EQ(ObjectLinkCount(), 0);
}

TEST(ObjectLinks, NestedGuardsAndLinksSeeOnlyTheirObjectGoAndLeaveNoLinkBehind)
{
    // Counts are taken relative to this, so links held elsewhere do not disturb the test.
    const int before = ObjectLinkCount();
    auto freed = std::make_unique<TObject>();
    TObject kept;
    TcxObjectLink* heapLink = nullptr;
    {
        TcxObjectLinkGuard none(nullptr);
        EXPECT_FALSE(none.Alive());
        TcxObjectLinkGuard outer(freed.get());
        {
            TcxObjectLinkGuard other(&kept);
            heapLink = AddObjectLink(freed.get());
            TcxObjectLinkGuard inner(freed.get());
            EXPECT_EQ(ObjectLinkCount(), before + 4);
            // Reaches outer, heapLink and inner, which were added with a link to another object
            // between them. That one, held by other, must be left alone.
            ClearObjectLinks(freed.get());
            freed.reset();
            EXPECT_FALSE(inner.Alive());
            EXPECT_TRUE(other.Alive());
        }
        EXPECT_FALSE(outer.Alive());
        EXPECT_EQ(heapLink->Ref, nullptr);
        // A guard taken after a link it outlives, on an object that stays.
        TcxObjectLinkGuard late(&kept);
        // This link was added after outer and before late, so it is removed with both neighbours
        // still in place. The clearing that follows must still find late.
        RemoveObjectLink(heapLink);
        ClearObjectLinks(&kept);
        EXPECT_FALSE(late.Alive());
    }
    EXPECT_EQ(ObjectLinkCount(), before);
    // A link left in the list after its removal would be written here (the sanitizer's report).
    ClearObjectLinks(&kept);
    // Clearing does not mark the object itself, so a new guard on it starts out alive.
    TcxObjectLinkGuard again(&kept);
    EXPECT_TRUE(again.Alive());
}

TEST(FreeNotificator, ReportsSubscribedComponentsOnlyUntilUnsubscribed)
{
    std::vector<TComponent*> freed;
    auto notificator = std::make_unique<TcxFreeNotificator>(nullptr);
    notificator->OnFreeNotification = TcxFreeNotificationEvent([&](TComponent* c) { freed.push_back(c); });
    auto* watched = new TComponent(nullptr);
    auto* dropped = new TComponent(nullptr);
    notificator->Subscribe(watched);
    notificator->Subscribe(dropped);
    // Null is accepted and ignored, both here and when unsubscribing.
    notificator->Subscribe(nullptr);
    notificator->Unsubscribe(dropped);
    notificator->Unsubscribe(nullptr);
    delete dropped;
    EXPECT_TRUE(freed.empty());
    // Copied before the delete, so the comparison below does not use the deleted pointer variable
    // itself.
    TComponent* watchedAddress = watched;
    delete watched;
    ASSERT_EQ(freed.size(), 1u);
    EXPECT_EQ(freed[0], watchedAddress);
}
