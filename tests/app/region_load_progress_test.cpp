// The main window while a region loads: it paints, its status bar says how far the load is, and
// a key pressed meanwhile waits for the loaded region.
#include "tests/app/program_test_support.h"
#include "tests/support/gate.h"

#include "controls/ribbon/status_bar.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/system_info.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "utilctl/rx_draw_grid.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace
{
AnsiString LoadPanelText()
{
    TfmMain* window = fmMain();
    auto* bar = window != nullptr ? dynamic_cast<TdxCustomStatusBar*>(window->FindComponent("StatusBar")) : nullptr;
    return bar != nullptr ? bar->GetPanels()->GetItem(0)->GetText() : AnsiString();
}

// Runs at every message the GUI thread takes: during a load, at every paint it does.
std::function<void()>* gWatch = nullptr;

LRESULT WatchMessages(int code, WPARAM wParam, LPARAM lParam)
{
    if (gWatch != nullptr)
        (*gWatch)();
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
} // namespace

TEST_F(ProgramTest, ALongLoadPaintsSaysHowFarItIsAndKeepsKeysForTheLoadedRegion)
{
    // The department file waits until the test has seen the load's progress and pressed a key.
    Gate gate;
    SetRecordFileHookForTests([&gate](std::string_view name) {
        if (name == "department.dat")
            gate.Wait();
    });

    std::vector<AnsiString> texts;
    bool keyPressed = false;
    bool windowPainted = false;
    std::function<void()> watch = [&] {
        const AnsiString text = LoadPanelText();
        if (text.empty() || (!texts.empty() && texts.back() == text))
            return;
        texts.push_back(text);
        if (keyPressed || text.find("Загрузка данных региона: "_cp) != 0)
            return;
        auto* grid = dynamic_cast<TRxDrawGrid*>(fmMain()->FindComponent("dgOrgList"));
        windowPainted = HeadlessPresentCount(fmMain()->GetHandle()) > 0;
        PostMessage(grid->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
        keyPressed = true;
        gate.Open();
    };
    gWatch = &watch;
    HHOOK hook = nullptr;
    const std::function<void()> pickRegion = PickRegion("nbiNorvel");
    Integer row = -1;
    Integer orgCount = -1;
    AnsiString textAfter = "-";
    EXPECT_EQ(Run({[&] {
                       hook = SetWindowsHookEx(WH_GETMESSAGE, &WatchMessages, nullptr, GetCurrentThreadId());
                       pickRegion();
                   },
                   [&] {
                       UnhookWindowsHookEx(hook);
                       row = dynamic_cast<TRxDrawGrid*>(fmMain()->FindComponent("dgOrgList"))->GetRow();
                       orgCount = Integer(OrgList()->GetCount());
                       textAfter = LoadPanelText();
                   },
                   CloseMainWindow()}),
              0);
    SetRecordFileHookForTests({});
    gWatch = nullptr;

    ASSERT_TRUE(keyPressed) << "no progress was shown while the region loaded";
    EXPECT_TRUE(windowPainted) << "the window had not been painted during the load";
    EXPECT_EQ(texts.front().find("Загрузка данных региона: "_cp), 0u) << Cp1251ToUtf8(texts.front());
    EXPECT_NE(texts.front(), "Загрузка данных региона: 100%"_cp);
    EXPECT_EQ(texts.back(), "Подготовка списка организаций…"_cp) << Cp1251ToUtf8(texts.back());
    EXPECT_EQ(textAfter, "");
    ASSERT_GT(orgCount, 1);
    // The load leaves the first organisation current; the Down key, handled after it, the second.
    EXPECT_EQ(row, 2) << "the Down key went to the loaded list";
    EXPECT_TRUE(ErrorBoxes.empty());
}
