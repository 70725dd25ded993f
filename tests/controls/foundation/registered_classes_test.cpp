/*
 * Checks two class registries: a list of pairs that maps a class to the one registered for it or
 * for its nearest ancestor, and a list of classes with descriptions that can be searched, sorted
 * and entered into the streaming registry. The small hierarchy below supplies the classes to look
 * up, and the two view classes mostly serve as what is registered. No objects of these classes are
 * created; the tests work on class references alone.
 */
#include "controls/foundation/registered_classes.h"

#include "platform/classes/class_registry.h"
#include "platform/classes/persistent.h"

#include <gtest/gtest.h>

namespace
{

class TRegBase : public TPersistent
{
    DECLARE_CLASS(TRegBase, TPersistent)
};
class TRegChild : public TRegBase
{
    DECLARE_CLASS(TRegChild, TRegBase)
};
class TRegGrandChild : public TRegChild
{
    DECLARE_CLASS(TRegGrandChild, TRegChild)
};
class TRegOther : public TPersistent
{
    DECLARE_CLASS(TRegOther, TPersistent)
};
class TViewA : public TPersistent
{
    DECLARE_CLASS(TViewA, TPersistent)
};
class TViewB : public TPersistent
{
    DECLARE_CLASS(TViewB, TPersistent)
};

}  // namespace

IMPLEMENT_CLASS(TRegBase)
IMPLEMENT_CLASS(TRegChild)
IMPLEMENT_CLASS(TRegGrandChild)
IMPLEMENT_CLASS(TRegOther)
IMPLEMENT_CLASS(TViewA)
IMPLEMENT_CLASS(TViewB)

TEST(RegisteredClassList, NearestRegisteredAncestorWinsWhateverTheOrderOfAdding)
{
    // Both orders of adding must give the same list, with the ancestor at index 0 and the
    // descendant after it.
    for (bool ancestorFirst : {true, false}) {
        TcxRegisteredClassList list;
        if (ancestorFirst) {
            list.AddPair(ClassOf<TRegBase>(), ClassOf<TViewA>());
            list.AddPair(ClassOf<TRegChild>(), ClassOf<TViewB>());
        } else {
            list.AddPair(ClassOf<TRegChild>(), ClassOf<TViewB>());
            list.AddPair(ClassOf<TRegBase>(), ClassOf<TViewA>());
        }
        ASSERT_EQ(list.GetCount(), 2);
        EXPECT_EQ(list.GetItemData(0).ItemClass, ClassOf<TRegBase>()) << "ancestor stands first";
        // The grandchild has no pair of its own, so its parent's pair answers; the base's pair
        // also fits but is further up.
        EXPECT_EQ(list.FindRegisteredClass(ClassOf<TRegGrandChild>()), ClassOf<TViewB>());
        EXPECT_EQ(list.FindRegisteredClass(ClassOf<TRegChild>()), ClassOf<TViewB>());
        EXPECT_EQ(list.FindRegisteredClass(ClassOf<TRegBase>()), ClassOf<TViewA>());
        EXPECT_EQ(list.FindRegisteredClass(ClassOf<TRegOther>()), nullptr);
    }
}

TEST(RegisteredClassList, RemovePairDeletesOnlyTheExactPair)
{
    TcxRegisteredClassList list;
    list.AddPair(ClassOf<TRegBase>(), ClassOf<TViewA>());
    list.AddPair(ClassOf<TRegBase>(), ClassOf<TViewB>());
    // Both pairs share the item class, so the registered class has to match too for the right one
    // to go.
    list.RemovePair(ClassOf<TRegBase>(), ClassOf<TViewA>());
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItemData(0).RegisteredClass, ClassOf<TViewB>());
    // The registered class matches but the item class is only a descendant of the stored one, so
    // nothing is removed.
    list.RemovePair(ClassOf<TRegChild>(), ClassOf<TViewB>());
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(RegisteredClasses, RegistersOnceAndReadsTheDescriptionBeforeTheBar)
{
    TcxRegisteredClasses classes;
    classes.Register(ClassOf<TViewA>(), "Table|A plain table|more");
    // A second registration of the same class is ignored: the count stays at 2 and the first
    // description is kept.
    classes.Register(ClassOf<TViewA>(), "Other text");
    classes.Register(ClassOf<TViewB>(), "Card");
    ASSERT_EQ(classes.GetCount(), 2);
    EXPECT_EQ(classes.GetDescription(0), "Table");
    EXPECT_EQ(classes.GetDescription(1), "Card");
    EXPECT_EQ(classes.FindByDescription("Table"), ClassOf<TViewA>());
    EXPECT_EQ(classes.FindByDescription("table"), nullptr) << "case-sensitive";
    EXPECT_EQ(classes.FindByClassName("TViewB"), ClassOf<TViewB>());
    EXPECT_EQ(classes.FindByClassName("tviewb"), nullptr);
    // Unregistering a class that was not registered leaves the list as it is.
    classes.Unregister(ClassOf<TRegOther>());
    classes.Unregister(ClassOf<TViewA>());
    EXPECT_EQ(classes.IndexOfClass(ClassOf<TViewA>()), -1);
    // Removing the first entry moves this one from index 1 to 0.
    EXPECT_EQ(classes.IndexOfClass(ClassOf<TViewB>()), 0);
}

TEST(RegisteredClasses, SortsByDescriptionIgnoringCaseOnceSortingIsOn)
{
    TcxRegisteredClasses classes;
    classes.Register(ClassOf<TViewA>(), "Яблоко"_cp);
    // The lower-case initial comes after the capital of the first entry in code order, so only a
    // comparison that ignores case puts this entry ahead of it.
    classes.Register(ClassOf<TViewB>(), "банан|second"_cp);
    classes.Register(ClassOf<TRegOther>(), "apple");
    classes.SetSorted(true);
    EXPECT_EQ(classes.GetItem(0), ClassOf<TRegOther>());
    EXPECT_EQ(classes.GetItem(1), ClassOf<TViewB>());
    EXPECT_EQ(classes.GetItem(2), ClassOf<TViewA>());
    classes.Register(ClassOf<TRegBase>(), "Апельсин"_cp);
    EXPECT_EQ(classes.GetItem(1), ClassOf<TRegBase>()) << "kept sorted while registering";
}

TEST(RegisteredClasses, CanEnterClassesIntoTheStreamingRegistry)
{
    TcxRegisteredClasses classes(/*registerClasses=*/true);
    classes.Register(ClassOf<TRegGrandChild>(), "Grand");
    EXPECT_EQ(GetClass("TRegGrandChild"), ClassOf<TRegGrandChild>());
    // The streaming registry is global, so the entry is taken out again to keep it from reaching
    // other tests.
    UnRegisterClass(ClassOf<TRegGrandChild>());
}
