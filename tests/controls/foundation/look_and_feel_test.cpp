/*
 * Exercises how a look-and-feel works out its kind, native style and skin name, and whom it tells
 * when they change. A value comes from the object itself if assigned, else from its linked master,
 * else from the shared root, which a controller can restyle. Changes are observed in two ways:
 * through the OnChanged handler, which receives the set of values that changed, and through
 * listeners registered on a master. The root is state shared by the tests, so the fixture
 * initialises the unit before a test body and finalises it afterwards.
 */
#include "controls/foundation/look_and_feel.h"

#include "controls/foundation/palette_notifier.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

// Wraps the application fixture with the unit's own start and stop. Teardown mirrors setup: the
// unit goes first, while the application it was started under still exists.
class LookAndFeelTest : public FoundationAppTest
{
protected:
    void SetUp() override
    {
        FoundationAppTest::SetUp();
        InitializeLookAndFeelUnit();
    }
    // Look-and-feels local to the test body are already destroyed when this runs. The listener
    // check stands last, after the unit and the application fixture have shut down, so a notifier
    // that outlived both is what fails it.
    void TearDown() override
    {
        FinalizeLookAndFeelUnit();
        FoundationAppTest::TearDown();
        EXPECT_FALSE(IsPaletteListenerAlive()) << "a palette notifier was left registered";
    }
};

// Records the changes a look-and-feel reports to its owner.
struct ChangeLog
{
    // The handler captures this, so a log must stay at its address and must not be outlived by a
    // change of the look-and-feel. It also replaces whatever handler OnChanged held before.
    explicit ChangeLog(TcxLookAndFeel& lookAndFeel)
    {
        lookAndFeel.OnChanged = TcxLookAndFeelChangedEvent(
            [this](TcxLookAndFeel*, TcxLookAndFeelValues values) { Changes.push_back(values); });
    }
    std::vector<TcxLookAndFeelValues> Changes;
};

// A listener that records what it is told, and may unregister itself when told.
class TRecordingListener : public TObject, public IcxLookAndFeelChangeListener
{
public:
    // The log is kept by reference and shared between listeners, which is how the order of calls
    // across several of them is seen. It must outlive them.
    TRecordingListener(std::vector<std::string>& log, std::string name) : FLog(log), FName(std::move(name)) {}
    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IcxLookAndFeelChangeListener, IInterface>(this, iid, object);
    }
    // A constant -1 means references are not counted, so the listeners can live on the stack and
    // are not deleted by a release.
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    TObject* GetListenerObject() override { return this; }
    // The name is logged before leaving, so a listener that unregisters still shows up as told.
    // Unregistering here changes the master's listener list while the master is still going
    // through it.
    void MasterChanged(TcxLookAndFeel* sender, TcxLookAndFeelValues) override
    {
        FLog.push_back(FName);
        if (LeaveWhenTold)
            sender->UnregisterListener(this);
    }
    void MasterDestroying(TcxLookAndFeel*) override {}
    bool LeaveWhenTold = false;

private:
    std::vector<std::string>& FLog;
    std::string FName;
};

}  // namespace

TEST_F(LookAndFeelTest, EffectiveKindComesFromOwnValueMasterOrRoot)
{
    struct Case
    {
        const char* Name;
        bool HasController;
        bool HasMaster;
        bool MasterAssigned;  // the master sets lfStandard
        bool ChildAssigned;   // the child sets lfFlat
        TcxLookAndFeelKind Expected;
    };
    // Each row gives the switches and the kind the child should end with. In the fourth row, for
    // example, the controller makes the root lfOffice11, the master sets lfStandard and the child
    // sets nothing, so the nearest assigned value, lfStandard, wins.
    const Case cases[] = {
        {"nothing anywhere", false, false, false, false, lfUltraFlat},
        {"controller restyles the root", true, false, false, false, lfOffice11},
        {"own value beats the controller", true, false, false, true, lfFlat},
        {"master value beats the root", true, true, true, false, lfStandard},
        {"master without values passes the root on", true, true, false, false, lfOffice11},
        {"own value beats the master", true, true, true, true, lfFlat},
        {"master without controller", false, true, false, false, lfUltraFlat},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TcxLookAndFeelController> controller;
        if (c.HasController) {
            controller = std::make_unique<TcxLookAndFeelController>(nullptr);
            controller->SetKind(lfOffice11);
        }
        // The master is declared before the child, so the child is destroyed first and does not
        // lose its master midway.
        TcxLookAndFeel master(nullptr);
        if (c.MasterAssigned)
            master.SetKind(lfStandard);
        TcxLookAndFeel child(nullptr);
        if (c.HasMaster)
            child.LinkToMaster(&master);
        if (c.ChildAssigned)
            child.SetKind(lfFlat);
        EXPECT_EQ(child.GetKind(), c.Expected) << c.Name;
        // The controller is dropped by hand so that the root can be checked inside the row. A root
        // left at lfOffice11 would also spoil the later rows that expect lfUltraFlat.
        controller.reset();
        EXPECT_EQ(RootLookAndFeel()->GetKind(), lfUltraFlat) << c.Name << ": the last controller resets the root";
    }
}

TEST_F(LookAndFeelTest, ChangesReachOnlyTheValuesAChildInherits)
{
    TcxLookAndFeel master(nullptr);
    TcxLookAndFeel child(nullptr);
    child.LinkToMaster(&master);
    child.SetKind(lfFlat);
    // Attached after the child has its own kind, so that assignment is not in the log and the
    // counts below start from zero.
    ChangeLog log(child);
    master.SetKind(lfOffice11);
    EXPECT_TRUE(log.Changes.empty()) << "the child sets its own kind";
    // The child has no native style of its own, so this change passes through to it, and the
    // reported set holds that value alone.
    master.SetNativeStyle(true);
    ASSERT_EQ(log.Changes.size(), 1u);
    EXPECT_EQ(log.Changes[0], TcxLookAndFeelValues{lfvNativeStyle});
    EXPECT_TRUE(child.GetNativeStyle());
    EXPECT_EQ(child.GetKind(), lfFlat);
}

TEST_F(LookAndFeelTest, SettingTheInheritedValueRecordsItWithoutNotifying)
{
    TcxLookAndFeel lookAndFeel(nullptr);
    ChangeLog log(lookAndFeel);
    // lfUltraFlat is what the root already supplies. The value becomes assigned, which would
    // shield it from later master changes, but the effective kind stays the same and so nothing is
    // reported.
    lookAndFeel.SetKind(lfUltraFlat);
    EXPECT_TRUE(lookAndFeel.GetAssignedValues().Contains(lfvKind));
    EXPECT_TRUE(log.Changes.empty());
    lookAndFeel.SetSkinName("");
    EXPECT_TRUE(log.Changes.empty());
}

TEST_F(LookAndFeelTest, ClearingAssignedValuesNotifiesExactlyWhatChanged)
{
    TcxLookAndFeel lookAndFeel(nullptr);
    lookAndFeel.SetKind(lfOffice11);
    lookAndFeel.SetNativeStyle(false);  // assigned, same as inherited
    lookAndFeel.SetSkinName("Blue");
    ChangeLog log(lookAndFeel);
    // Three values are assigned but only two differ from what is inherited. Native style goes from
    // an assigned false to an inherited false, so it is left out, and the other two arrive
    // together in one notice.
    lookAndFeel.ClearAssignedValues();
    ASSERT_EQ(log.Changes.size(), 1u);
    EXPECT_EQ(log.Changes[0], (TcxLookAndFeelValues{lfvKind, lfvSkinName}));
    EXPECT_EQ(lookAndFeel.GetSkinName(), "");
}

TEST_F(LookAndFeelTest, AListenerLeavingDuringTheCallDoesNotHideTheNextOne)
{
    std::vector<std::string> told;
    TRecordingListener first(told, "first");
    TRecordingListener second(told, "second");
    TcxLookAndFeel master(nullptr);  // goes first, telling the listeners that are still there
    first.LeaveWhenTold = true;
    master.RegisterListener(&first);
    master.RegisterListener(&second);
    // The repeated registration must not add a second entry. If it did, "second" would be logged
    // twice and the final count would be 2 instead of 1.
    master.RegisterListener(&second);
    // The first listener removes itself during this call. A plain forward walk by index would then
    // step over the second one, because it moves down into the freed place.
    master.SetKind(lfFlat);
    EXPECT_EQ(told, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(master.ListenerCount(), 1);
}

TEST_F(LookAndFeelTest, ControllersAttachOnlyToTheRoot)
{
    TcxLookAndFeel lookAndFeel(nullptr);
    TcxLookAndFeelController controller(nullptr);
    // Compared against a count taken beforehand, so the check does not depend on how many
    // listeners a new look-and-feel starts with.
    const Integer before = lookAndFeel.ListenerCount();
    lookAndFeel.RegisterListener(&controller);
    EXPECT_EQ(lookAndFeel.ListenerCount(), before);
    lookAndFeel.LinkToMaster(&lookAndFeel);
    EXPECT_EQ(lookAndFeel.GetEffectiveMaster(), RootLookAndFeel()) << "linking to itself is ignored";
    // The root is the end of the chain and refuses a master. Accepting this one would close a
    // loop, since lookAndFeel already falls back to the root.
    RootLookAndFeel()->LinkToMaster(&lookAndFeel);
    EXPECT_EQ(RootLookAndFeel()->GetEffectiveMaster(), nullptr);
}

TEST_F(LookAndFeelTest, StyleCodesSetNativeStyleAndKind)
{
    struct Case
    {
        Integer Code;
        bool Native;
        TcxLookAndFeelKind Kind;
    };
    const Case cases[] = {{0, false, lfFlat}, {1, false, lfStandard}, {2, false, lfUltraFlat}, {3, true, lfOffice11}};
    for (const Case& c : cases) {
        TcxLookAndFeel lookAndFeel(nullptr);
        // The starting kind matters for code 3: it switches native style on and leaves the kind
        // alone, so lfOffice11 survives. Codes 0 to 2 replace it with their own kind.
        lookAndFeel.SetKind(lfOffice11);
        lookAndFeel.SetStyleValue(c.Code);
        EXPECT_EQ(lookAndFeel.GetNativeStyle(), c.Native) << c.Code;
        EXPECT_EQ(lookAndFeel.GetKind(), c.Kind) << c.Code;
    }
}

TEST_F(LookAndFeelTest, AssignCopiesOwnValuesAndMaster)
{
    TcxLookAndFeel master(nullptr);
    master.SetNativeStyle(true);
    TcxLookAndFeel source(nullptr);
    source.LinkToMaster(&master);
    source.SetKind(lfStandard);
    TcxLookAndFeel dest(nullptr);
    ChangeLog log(dest);
    dest.Assign(&source);
    EXPECT_EQ(dest.GetKind(), lfStandard);
    EXPECT_TRUE(dest.GetNativeStyle());
    EXPECT_EQ(dest.GetMasterLookAndFeel(), &master);
    // The reported sets are joined, so the test holds whether Assign reports once or in several
    // steps. Kind changes through the copied value, native style through the copied master.
    TcxLookAndFeelValues reported;
    for (const TcxLookAndFeelValues& values : log.Changes)
        reported = reported + values;
    EXPECT_EQ(reported, (TcxLookAndFeelValues{lfvKind, lfvNativeStyle}));
}

TEST_F(LookAndFeelTest, AFreedMasterHandsItsChildrenBackToTheRoot)
{
    auto master = std::make_unique<TcxLookAndFeel>(nullptr);
    master->SetKind(lfStandard);
    TcxLookAndFeel child(nullptr);
    child.LinkToMaster(master.get());
    ChangeLog log(child);
    // The master is destroyed while the child is still linked. The child must drop the pointer and
    // report the move from lfStandard back to the root's lfUltraFlat, in a single notice.
    master.reset();
    EXPECT_EQ(child.GetMasterLookAndFeel(), nullptr);
    EXPECT_EQ(child.GetKind(), lfUltraFlat);
    EXPECT_EQ(log.Changes.size(), 1u);
}

TEST_F(LookAndFeelTest, SystemColourChangeReachesPrimaryNotifiersFirst)
{
    std::vector<std::string> order;
    TcxLookAndFeel lookAndFeel(nullptr);
    lookAndFeel.OnChanged = TcxLookAndFeelChangedEvent([&](TcxLookAndFeel*, TcxLookAndFeelValues values) {
        order.push_back(values == TcxLookAndFeelValues{lfvNativeStyle} ? "look-and-feel" : "?");
    });
    // Created after the look-and-feel on purpose: the primary flag, not the order of creation, has
    // to put it first.
    TcxSystemPaletteChangedNotifier cache(/*isPrimary=*/true);
    cache.OnSystemPaletteChanged = TNotifyEvent([&](TObject*) { order.push_back("cache"); });
    // Broadcast the way the system does: every top-level window gets the message.
    for (HWND wnd : TopLevelWindows())
        SendMessage(wnd, WM_SYSCOLORCHANGE, 0, 0);
    // More than two entries are allowed, so only the ends of the sequence are checked. SendMessage
    // returns after the window has handled the message, so the order is complete here.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order.front(), "cache");
    EXPECT_EQ(order.back(), "look-and-feel");
}
