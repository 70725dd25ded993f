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

TEST(FreeNotificator, ReportsSubscribedComponentsOnlyUntilUnsubscribed)
{
    std::vector<TComponent*> freed;
    auto notificator = std::make_unique<TcxFreeNotificator>(nullptr);
    notificator->OnFreeNotification = TcxFreeNotificationEvent([&](TComponent* c) { freed.push_back(c); });
    auto* watched = new TComponent(nullptr);
    auto* dropped = new TComponent(nullptr);
    notificator->Subscribe(watched);
    notificator->Subscribe(dropped);
    notificator->Subscribe(nullptr);
    notificator->Unsubscribe(dropped);
    notificator->Unsubscribe(nullptr);
    delete dropped;
    EXPECT_TRUE(freed.empty());
    TComponent* watchedAddress = watched;
    delete watched;
    ASSERT_EQ(freed.size(), 1u);
    EXPECT_EQ(freed[0], watchedAddress);
}
