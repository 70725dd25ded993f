/*
 * Checks repositories of shared editor settings: an item owns a properties object, and editors
 * register with the item as listeners to hear when those properties change or the item goes away.
 * The repository lists its items and takes part in naming them, while a form can own both. The
 * tests follow an item from creation through notification to removal, and a small listener writes
 * what it hears into a log so that the order can be checked.
 */
#include "controls/editors/edit_repository.h"

#include "controls/editors/edit_properties.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// An item class of the kind editor units declare: its name carries the repository prefix.
class TcxEditRepositoryTextItem : public TcxEditRepositoryItem
{
    DECLARE_CLASS(TcxEditRepositoryTextItem, TcxEditRepositoryItem)

public:
    using TcxEditRepositoryItem::TcxEditRepositoryItem;
};
IMPLEMENT_CLASS(TcxEditRepositoryTextItem)

namespace {

// An editor's side of the listener interface, writing what it hears into a shared log.
class ListeningEditor : public IcxRepositoryItemListener
{
public:
    ListeningEditor(std::string name, std::vector<std::string>& log) : FName(std::move(name)), FLog(log) {}
    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IcxRepositoryItemListener, IInterface>(this, iid, object);
    }
    // Returning -1 means there is no reference counting; the listener lives as long as the test's
    // local variable.
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    void ItemRemoved(TcxEditRepositoryItem* item) override
    {
        FLog.push_back(FName + " removed");
        // This changes the item's listener list in the middle of its own notification, so the
        // item's walk has to cope with entries that disappear.
        item->RemoveListener(this); // an editor forgets its item
    }
    void ItemPropertiesChanged(TcxEditRepositoryItem*) override { FLog.push_back(FName + " changed"); }

private:
    std::string FName;
    std::vector<std::string>& FLog;
};

} // namespace

TEST(EditRepository, BaseNameJoinsTheRepositoryNameAndTheItemKind)
{
    TcxEditRepository repository(nullptr);
    repository.SetName("Repo");
    // The base name is the repository's name plus the class name without its "TcxEditRepository"
    // prefix, so "Repo" and "TextItem" give "RepoTextItem".
    TcxEditRepositoryItem* text = repository.CreateItem(ClassOf<TcxEditRepositoryTextItem>());
    TcxEditRepositoryItem* plain = repository.CreateItem(ClassOf<TcxEditRepositoryItem>());
    EXPECT_EQ(text->GetBaseName(), "RepoTextItem");
    EXPECT_EQ(plain->GetBaseName(), "RepoItem");

    // Outside a repository the kind alone names the item.
    TcxEditRepositoryTextItem loose(nullptr);
    EXPECT_EQ(loose.GetBaseName(), "TextItem");
}

TEST(EditRepository, ItemRemovalIsHeardByEveryEditorLastAddedFirst)
{
    std::vector<std::string> log;
    ListeningEditor first("first", log);
    ListeningEditor second("second", log);
    auto item = std::make_unique<TcxEditRepositoryTextItem>(nullptr);
    item->AddListener(&first);
    item->AddListener(&second);
    // The repeated call neither adds an entry nor moves the old one, so second is still the last
    // added and hears the news first.
    item->AddListener(&first);
    EXPECT_EQ(item->GetListenerCount(), 2) << "a listener is listed once";

    item->GetProperties()->SetReadOnly(true);
    EXPECT_EQ(log, (std::vector<std::string>{"second changed", "first changed"}));

    log.clear();
    item.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"second removed", "first removed"}));
}

TEST(EditRepository, ItemsLeaveTheListWhenFreedAndClearFreesTheRest)
{
    TComponent form(nullptr);
    // The form owns the repository too. The unique_ptr is declared after the form, so it frees the
    // repository first and takes it off the form before the form is destroyed.
    auto repository = std::make_unique<TcxEditRepository>(&form);
    TcxEditRepositoryItem* a = repository->CreateItemEx(ClassOf<TcxEditRepositoryTextItem>(), &form);
    TcxEditRepositoryItem* b = repository->CreateItemEx(ClassOf<TcxEditRepositoryItem>(), &form);
    ASSERT_EQ(repository->GetCount(), 2);
    EXPECT_EQ(a->GetRepository(), repository.get());
    EXPECT_EQ(a->GetParentComponent(), repository.get());
    EXPECT_TRUE(a->HasParent());

    std::vector<TComponent*> children;
    repository->GetChildren([&children](TComponent* child) { children.push_back(child); }, &form);
    EXPECT_EQ(children, (std::vector<TComponent*>{a, b}));

    // Deleting an item directly removes it from both lists: the repository keeps b, and the form
    // keeps the repository and b.
    delete a;
    ASSERT_EQ(repository->GetCount(), 1);
    EXPECT_EQ(repository->GetItem(0), b);
    EXPECT_EQ(form.ComponentCount(), 2);

    repository->Clear();
    EXPECT_EQ(repository->GetCount(), 0);
    EXPECT_EQ(form.ComponentCount(), 1) << "only the repository is left on the form";
}

TEST(EditRepository, ParentMustBeARepository)
{
    TcxEditRepository repository(nullptr);
    TcxEditRepositoryItem item(nullptr);
    item.SetParentComponent(&repository);
    EXPECT_EQ(item.GetRepository(), &repository);
    TComponent stranger(nullptr);
    // A parent of another class is refused with an exception rather than ignored.
    EXPECT_THROW(item.SetParentComponent(&stranger), EInvalidCast);
    item.SetRepository(nullptr);
    EXPECT_EQ(repository.GetCount(), 0);
}

TEST(EditRepository, SetPropertiesCopiesIntoTheItemsOwnObject)
{
    TcxEditRepositoryItem item(nullptr);
    TcxCustomEditProperties* own = item.GetProperties();
    EXPECT_EQ(own->GetOwner(), &item);
    TcxCustomEditProperties settings(nullptr);
    settings.SetAutoSelect(false);
    item.SetProperties(&settings);
    // The item keeps its own object and takes over the values alone, so pointers to it stay valid
    // and the caller's settings can go away afterwards.
    EXPECT_EQ(item.GetProperties(), own);
    EXPECT_FALSE(own->GetAutoSelect());
}
