#include "platform/user/sounds.h"

#include "platform/user/help.h"

#include <gtest/gtest.h>

TEST(Sounds, BeepsAreCountedAndSoundsLogged)
{
    ResetSoundLog();
    EXPECT_TRUE(MessageBeep(0));
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_EQ(MessageBeepCount(), 2);
    EXPECT_EQ(LastMessageBeepType(), MB_ICONEXCLAMATION);

    EXPECT_TRUE(PlaySound("MenuPopup", nullptr, SND_ALIAS | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT));
    EXPECT_TRUE(PlaySound(nullptr, nullptr, 0));
    // Under SND_MEMORY the pointer is sound data and not a name, so these letters must not turn up
    // in the log.
    const char wave[] = "RIFF";
    EXPECT_TRUE(PlaySound(wave, nullptr, SND_MEMORY));
    ASSERT_EQ(PlayedSounds().size(), 3u);
    EXPECT_EQ(PlayedSounds()[0].Name, "MenuPopup");
    EXPECT_EQ(PlayedSounds()[0].Flags, SND_ALIAS | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT);
    EXPECT_EQ(PlayedSounds()[1].Name, ""); // a stop request
    EXPECT_EQ(PlayedSounds()[2].Name, ""); // memory is not read as a name

    ResetSoundLog();
    EXPECT_EQ(MessageBeepCount(), 0);
    EXPECT_TRUE(PlayedSounds().empty());
}

TEST(Sounds, TheLogKeepsOnlyTheLatestCalls)
{
    ResetSoundLog();
    // The flags carry each call's number, so the log's order shows.
    for (DWORD i = 0; i < 1500; ++i)
        PlaySound(i == 1499 ? "MenuCommand" : "MenuPopup", nullptr, i);
    // Of 1500 calls the newest 1024 remain, so the oldest entry left is call 1500 - 1024 = 476 and
    // the last is call 1499, the one with a different name.
    ASSERT_EQ(PlayedSounds().size(), 1024u);
    EXPECT_EQ(PlayedSounds().front().Flags, 1500u - 1024u);
    EXPECT_EQ(PlayedSounds()[1].Flags, 1500u - 1023u);
    EXPECT_EQ(PlayedSounds().back().Name, "MenuCommand");
    EXPECT_EQ(PlayedSounds().back().Flags, 1499u);
    ResetSoundLog();
}

TEST(Help, RequestsAreRecordedWithTheirContextAndAHookCanAnswer)
{
    ResetWinHelpLog();
    // The handle is made from a bare number; no window exists behind it.
    const HWND wnd = HandleFromId<HWND>(0x1234);
    EXPECT_TRUE(WinHelp(wnd, "directory.hlp", HELP_SETPOPUP_POS, 0x00200010));
    EXPECT_TRUE(WinHelp(wnd, "directory.hlp", HELP_CONTEXTPOPUP, 4021));
    EXPECT_TRUE(WinHelp(wnd, nullptr, HELP_QUIT, 0));
    ASSERT_EQ(WinHelpRequests().size(), 3u);
    EXPECT_EQ(WinHelpRequests()[1].Command, HELP_CONTEXTPOPUP);
    EXPECT_EQ(WinHelpRequests()[1].HelpFile, "directory.hlp");
    EXPECT_EQ(WinHelpRequests()[2].HelpFile, "");
    EXPECT_EQ(LastHelpContext(), 4021u); // HELP_QUIT carries no context

    std::uintptr_t seen = 0;
    SetWinHelpHook([&](const WinHelpRequest& request) {
        seen = request.Data;
        // The hook's result becomes the answer of WinHelp, yet the request is still recorded: the
        // last context is 77 afterwards.
        return FALSE;
    });
    EXPECT_FALSE(WinHelp(wnd, "x.hlp", HELP_CONTEXT, 77));
    EXPECT_EQ(seen, 77u);
    EXPECT_EQ(LastHelpContext(), 77u);
    // The hook refers to a local variable, so it must be removed before the test returns.
    SetWinHelpHook(nullptr);
    ResetWinHelpLog();
    EXPECT_EQ(LastHelpContext(), 0u);
}
