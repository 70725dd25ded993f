/*
 * Starts the whole platform on a headless backend and stops it again, twice in one process, so
 * that anything the first stop leaves behind would upset the second start. Between start and stop
 * it looks up control classes by name, and after the stop they must be gone.
 */
#include "platform/forms/platform_startup.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/application.h"
#include "platform/forms/screen.h"
#include "platform/rtl/system_info.h"
#include "platform/user/display_backend.h"

#include <gtest/gtest.h>

TEST(PlatformStartup, StartsAndStopsTwiceWithEveryLayersClassesRegistered)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        HeadlessConfig config;
        config.ScreenWidth = 640;
        config.ScreenHeight = 480;
        InitializePlatform(CreateHeadlessBackend(config));
        EXPECT_TRUE(IsWindowSystemInitialized());
        EXPECT_NE(MainThreadID(), 0u);
        EXPECT_NE(ApplicationOrNull(), nullptr);
        EXPECT_NE(Screen(), nullptr);
        for (const char* name :
             {"TDrawGrid", "TInplaceEdit", "TMainMenu", "TPopupMenu", "TForm", "TPanel", "TEdit", "TComboBox"}) {
            SCOPED_TRACE(name);
            TClass cls = nullptr;
            // FindClass reports a missing name by throwing, so the throw is caught as a failure
            // here and the other names are still tried.
            EXPECT_NO_THROW(cls = FindClass(name));
            EXPECT_NE(cls, nullptr);
        }
        FinalizePlatform();
        EXPECT_FALSE(IsWindowSystemInitialized());
        EXPECT_EQ(ApplicationOrNull(), nullptr);
        EXPECT_EQ(GetClass("TDrawGrid"), nullptr);
        EXPECT_EQ(GetClass("TForm"), nullptr);
    }
}
