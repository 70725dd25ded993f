#include "tests/platform/forms/controls_test_support.h"

#include "platform/forms/drag_drop.h"
#include "platform/forms/floating_dock_host.h"
#include "platform/user/virtual_keys.h"

namespace {
using Docking = ControlsTest;

// A dock client and a dock site side by side on a root panel at screen (100, 100): the client
// (60 × 40 at 10, 10) docks when dragged with the mouse; the site (150 × 120 at 200, 10) takes it
// or not as told. The events are what both report, in order.
struct DockFixture
{
    TPanel* Root = nullptr;
    TPanel* Client = nullptr;
    TPanel* Site = nullptr;
    std::vector<std::string> Events;
};

void MakeDockFixture(DockFixture& f, TPanel* root, bool siteAccepts)
{
    f.Root = root;
    f.Client = new TPanel(nullptr);
    f.Client->SetBounds(10, 10, 60, 40);
    f.Client->SetParent(root);
    f.Client->SetDragKind(dkDock);
    f.Client->SetDragMode(dmAutomatic);
    f.Site = new TPanel(nullptr);
    f.Site->SetBounds(200, 10, 150, 120);
    f.Site->SetParent(root);
    f.Site->SetDockSite(true);
    auto& events = f.Events;
    TPanel* site = f.Site;
    f.Client->OnStartDock =
        TStartDockEvent([&events](TObject*, TDragDockObject*&) { events.push_back("start"); });
    f.Site->OnDockOver = TDockOverEvent(
        [&events, siteAccepts](TObject*, TDragDockObject*, int, int, TDragState state, bool& accept) {
            static const char* const kStates[] = {"enter", "leave", "move"};
            events.push_back(std::string("over ") + kStates[state]);
            accept = siteAccepts;
        });
    f.Client->OnEndDock = TEndDragEvent([&events, site](TObject*, TObject* target, int, int) {
        if (target == nullptr)
            events.push_back("end nowhere");
        else if (target == site)
            events.push_back("end on site");
        else
            events.push_back(dynamic_cast<TFloatingDockHost*>(target) != nullptr ? "end floating" : "end ?");
    });
    test_driver::PumpUntilIdle();
}

// The events with repeats in a row told once (the pointer moves in several steps).
std::vector<std::string> Collapsed(const std::vector<std::string>& events)
{
    std::vector<std::string> result;
    for (const std::string& event : events)
        if (result.empty() || result.back() != event)
            result.push_back(event);
    return result;
}

enum class DockOutcome
{
    Docked,
    Floating,
    Unmoved
};

struct DockDragCase
{
    const char* Name;
    bool SiteAccepts;
    bool ToSite; // released over the site, else over the bare root
    bool Escape; // Escape pressed before the release
    DockOutcome Outcome;
    std::vector<std::string> Events;
};

TEST_F(Docking, ADockDragDocksFloatsOrIsCancelled)
{
    const DockDragCase cases[] = {
        {"accepting site",
         true,
         true,
         false,
         DockOutcome::Docked,
         {"start", "over enter", "over move", "end on site"}},
        {"refusing site",
         false,
         true,
         false,
         DockOutcome::Floating,
         {"start", "over enter", "over move", "over leave", "end floating"}},
        {"no site", true, false, false, DockOutcome::Floating, {"start", "end floating"}},
        {"escape",
         true,
         true,
         true,
         DockOutcome::Unmoved,
         {"start", "over enter", "over move", "over leave", "end nowhere"}},
    };
    for (const DockDragCase& c : cases) {
        SCOPED_TRACE(c.Name);
        DockFixture f;
        MakeDockFixture(f, CreateRoot(), c.SiteAccepts);
        ::SetFocus(f.Client->GetHandle());
        const TPoint from = f.Client->ClientToScreen({5, 5});
        const TPoint to = c.ToSite ? f.Site->ClientToScreen({40, 50}) : f.Root->ClientToScreen({100, 200});
        PostNativeMouse(NativeMouseAction::Move, from);
        PostNativeMouse(NativeMouseAction::Press, from);
        for (int step = 1; step <= 4; ++step)
            PostNativeMouse(NativeMouseAction::Move,
                            {from.X + (to.X - from.X) * step / 4, from.Y + (to.Y - from.Y) * step / 4});
        if (c.Escape) {
            PostNativeKey(VK_ESCAPE, true);
            PostNativeKey(VK_ESCAPE, false);
        }
        PostNativeMouse(NativeMouseAction::Release, to);
        test_driver::PumpUntilIdle();

        EXPECT_EQ(Collapsed(f.Events), c.Events);
        EXPECT_FALSE(IsDragging());
        EXPECT_EQ(GetCapture(), nullptr);
        auto* floatingHost = dynamic_cast<TFloatingDockHost*>(f.Client->GetHostDockSite());
        switch (c.Outcome) {
        case DockOutcome::Docked:
            // The client lands where the pointer held it, inside the site.
            EXPECT_EQ(f.Client->GetParent(), f.Site);
            EXPECT_EQ(f.Client->GetHostDockSite(), f.Site);
            ASSERT_EQ(f.Site->DockClientCount(), 1);
            EXPECT_EQ(f.Site->DockClients(0), f.Client);
            EXPECT_EQ(f.Client->GetBoundsRect(), Bounds(35, 45, 60, 40));
            break;
        case DockOutcome::Floating:
            ASSERT_NE(floatingHost, nullptr);
            EXPECT_TRUE(f.Client->Floating());
            EXPECT_EQ(f.Client->GetParent(), floatingHost);
            EXPECT_TRUE(floatingHost->Showing());
            EXPECT_EQ(floatingHost->GetBoundsRect().TopLeft(), (TPoint{to.X - 5, to.Y - 5}));
            // It fills the host, which is as tall as the client and at least as wide (a tool
            // window's frame has a least width).
            EXPECT_EQ(f.Client->GetBoundsRect(), floatingHost->GetClientRect());
            EXPECT_EQ(f.Client->GetHeight(), 40);
            EXPECT_GE(f.Client->GetWidth(), 60);
            EXPECT_EQ(f.Site->DockClientCount(), 0);
            break;
        case DockOutcome::Unmoved:
            EXPECT_EQ(f.Client->GetParent(), f.Root);
            EXPECT_EQ(f.Client->GetHostDockSite(), nullptr);
            EXPECT_EQ(f.Client->GetBoundsRect(), Bounds(10, 10, 60, 40));
            EXPECT_EQ(f.Site->DockClientCount(), 0);
            break;
        }
        // A floating host goes away with its last client (the fixture's teardown finds any left).
        if (floatingHost != nullptr)
            delete f.Client;
        delete f.Root;
        test_driver::PumpUntilIdle();
    }
}

TEST_F(Docking, ADockedControlLeavesItsSiteOnlyWhenTheSiteLetsItGo)
{
    DockFixture f;
    MakeDockFixture(f, CreateRoot(), /*siteAccepts=*/true);
    auto* other = new TPanel(nullptr);
    other->SetBounds(200, 150, 150, 120);
    other->SetParent(f.Root);
    other->SetDockSite(true);
    ASSERT_TRUE(f.Client->ManualDock(f.Site));
    EXPECT_EQ(f.Client->GetParent(), f.Site);

    bool allow = false;
    f.Site->OnUnDock = TUnDockEvent([&allow, other](TObject*, TControl*, TWinControl* target, bool& answer) {
        EXPECT_EQ(target, other);
        answer = allow;
    });
    EXPECT_FALSE(f.Client->ManualDock(other));
    EXPECT_EQ(f.Client->GetHostDockSite(), f.Site);
    allow = true;
    EXPECT_TRUE(f.Client->ManualDock(other));
    EXPECT_EQ(f.Client->GetParent(), other);
    EXPECT_EQ(f.Site->DockClientCount(), 0);
    EXPECT_EQ(other->DockClientCount(), 1);
    f.Site->OnUnDock = {};

    // Floated, and docked again: the floating host it leaves goes away.
    const std::size_t windows = TopLevelWindows().size();
    ASSERT_TRUE(f.Client->ManualDock(nullptr));
    EXPECT_TRUE(f.Client->Floating());
    EXPECT_EQ(other->DockClientCount(), 0);
    EXPECT_EQ(TopLevelWindows().size(), windows + 1);
    ASSERT_TRUE(f.Client->ManualDock(f.Site));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(TopLevelWindows().size(), windows);
    EXPECT_EQ(f.Site->DockClients(0), f.Client);

    // A site that goes away first leaves no client naming it.
    delete f.Root;
}

// A site's GetSiteInfo answer decides whether it is a target at all: one that says no is passed
// over, and the drop floats the control.
TEST_F(Docking, ASiteThatCannotDockTheControlIsNoTarget)
{
    DockFixture f;
    MakeDockFixture(f, CreateRoot(), /*siteAccepts=*/true);
    int asked = 0;
    f.Site->OnGetSiteInfo =
        TGetSiteInfoEvent([&asked, &f](TObject*, TControl* client, TRect&, TPoint, bool& canDock) {
            EXPECT_EQ(client, f.Client);
            ++asked;
            canDock = false;
        });
    test_driver::Drag(f.Client->ClientToScreen({5, 5}), f.Site->ClientToScreen({40, 50}), 4);
    EXPECT_GT(asked, 0);
    EXPECT_EQ(Collapsed(f.Events), (std::vector<std::string>{"start", "end floating"}));
    EXPECT_TRUE(f.Client->Floating());
    delete f.Client;
    delete f.Root;
}
} // namespace
