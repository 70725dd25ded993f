/*
 * Checks that a rich edit keeps protected characters unless its parent window lets them change,
 * and that a control being destroyed offers the text it copied. MakeProtected builds a fresh
 * control and installs FNotifyAnswer, through which the base fixture asks for the parent's reply
 * to each WM_NOTIFY. A case sets FRefuse, clears what was recorded, drives the control with keys
 * or messages, and then compares the question asked, the text, and the selection or clipboard.
 */
#include "platform/rtl/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/virtual_keys.h"
#include "rich_edit_test_support.h"

#include <cstring>
#include <optional>

namespace {

using test_driver::kCtrl;

// "keep: fixed tail" with "fixed" (6 to 11) protected; the parent's answers to EN_PROTECTED
// and EN_SAVECLIPBOARD are chosen per case, and what it was asked is kept.
class RichProtectionTest : public RichEditTest
{
protected:
    // The protection is applied while the new control still has its first event mask, and the
    // given mask is set afterwards. Focus is set last, since the keys of test_driver go to the
    // focused window. The caller destroys the control; otherwise it goes with its parent in
    // TearDown.
    HWND MakeProtected(DWORD eventMask)
    {
        HWND rich = MakeRich();
        SetWindowText(rich, "keep: fixed tail");
        SetSel(rich, 6, 11);
        SetEffects(rich, CFM_PROTECTED, CFE_PROTECTED);
        SendMessage(rich, EM_SETEVENTMASK, 0, LPARAM(eventMask));
        // Non-zero refuses the edit for EN_PROTECTED, and for EN_SAVECLIPBOARD it drops the
        // clipboard contents. The callback reads FRefuse when it is asked, so a case may change
        // the answer after the control is made.
        FNotifyAnswer = [this](const NMHDR& header) -> LRESULT {
            if (header.code == EN_PROTECTED) {
                // The structure begins with the NMHDR, so the header can be cast back to it. It is
                // copied because it lives only as long as the message; a second question would
                // overwrite the first.
                FAsked = reinterpret_cast<const ENPROTECTED&>(header);
                return FRefuse ? 1 : 0;
            }
            if (header.code == EN_SAVECLIPBOARD) {
                FOffered = reinterpret_cast<const ENSAVECLIPBOARD&>(header).cch;
                return FRefuse ? 1 : 0;
            }
            return 0;
        };
        SetFocus(rich);
        return rich;
    }

    // Empty means that the parent was not asked. The value outlives a control, so cases that reuse
    // the fixture reset it first.
    std::optional<ENPROTECTED> FAsked;
    std::optional<LONG> FOffered;
    bool FRefuse = true;
};

TEST_F(RichProtectionTest, ProtectedTextChangesOnlyWhenTheParentAllows)
{
    struct Case
    {
        const char* Name;
        CHARRANGE Selection;
        std::function<void(HWND)> Edit;
        UINT AskingMessage;  // 0: nothing protected is touched, so nobody is asked
        CHARRANGE AskedRange;
        const char* AllowedText;
    };
    // Positions count from 0 and the end is exclusive. "typing over" takes 4 to 7, which is ":",
    // the blank and "f", so an allowed "x" gives "keepxixed tail". With an empty selection the
    // question names the character about to go: Delete at 7 asks for 7 to 8, back space at 11 for
    // 10 to 11. Back space and Ctrl+X are expected as WM_CHAR, Delete as WM_KEYDOWN.
    const Case cases[] = {
        {"typing inside", {8, 8}, [](HWND) { test_driver::TypeText("x"); }, WM_CHAR, {8, 8}, "keep: fixxed tail"},
        {"typing over", {4, 7}, [](HWND) { test_driver::TypeText("x"); }, WM_CHAR, {4, 7}, "keepxixed tail"},
        {"delete key", {7, 7}, [](HWND) { test_driver::PressKey(VK_DELETE); }, WM_KEYDOWN, {7, 8}, "keep: fxed tail"},
        {"back space", {11, 11}, [](HWND) { test_driver::PressKey(VK_BACK); }, WM_CHAR, {10, 11}, "keep: fixe tail"},
        {"cut", {9, 13}, [](HWND) { test_driver::PressKey('X', kCtrl); }, WM_CHAR, {9, 13}, "keep: fixail"},
        {"replace selection", {0, 7},
         [](HWND rich) { SendMessage(rich, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("new ")); }, EM_REPLACESEL,
         {0, 7}, "new ixed tail"},
        // At the edges of the protected run, or away from it, nothing is asked.
        {"typing at its start", {6, 6}, [](HWND) { test_driver::TypeText("x"); }, 0, {}, "keep: xfixed tail"},
        {"typing at its end", {11, 11}, [](HWND) { test_driver::TypeText("x"); }, 0, {}, "keep: fixedx tail"},
        {"deleting beside it", {11, 12}, [](HWND) { test_driver::PressKey(VK_DELETE); }, 0, {}, "keep: fixedtail"},
    };
    for (const Case& c : cases) {
        // Cases that ask nobody run with both answers too, and must give the same text each time.
        for (const bool refuse : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (refuse ? ", refused" : ", allowed"));
            HWND rich = MakeProtected(ENM_PROTECTED);
            FRefuse = refuse;
            FAsked.reset();
            SetSel(rich, c.Selection.cpMin, c.Selection.cpMax);
            c.Edit(rich);
            if (c.AskingMessage == 0) {
                EXPECT_FALSE(FAsked.has_value());
                EXPECT_EQ(Text(rich), c.AllowedText);
            } else {
                ASSERT_TRUE(FAsked.has_value());
                EXPECT_EQ(FAsked->msg, c.AskingMessage);
                EXPECT_EQ(FAsked->chrg.cpMin, c.AskedRange.cpMin);
                EXPECT_EQ(FAsked->chrg.cpMax, c.AskedRange.cpMax);
                EXPECT_EQ(Text(rich), refuse ? "keep: fixed tail" : c.AllowedText);
                if (refuse) {
                    // A refused edit must also leave the selection as it was, not just the text.
                    EXPECT_EQ(Sel(rich), std::make_pair(int(c.Selection.cpMin), int(c.Selection.cpMax)));
                }
            }
            DestroyWindow(rich);
        }
    }
}

TEST_F(RichProtectionTest, WithoutTheEventProtectedTextStaysAndWhatIsTypedBesideItIsFree)
{
    // Without ENM_PROTECTED in the mask the control refuses by itself and does not ask.
    HWND rich = MakeProtected(ENM_NONE);
    SetSel(rich, 7, 9);
    test_driver::TypeText("x");
    EXPECT_EQ(Text(rich), "keep: fixed tail");
    EXPECT_FALSE(FAsked.has_value());

    // Typed at the run's end, the text does not take the protection of the character before it.
    SetSel(rich, 11, 11);
    test_driver::TypeText("y");
    SetSel(rich, 11, 12);
    // The selection 11 to 12 covers just the new "y".
    EXPECT_FALSE(CharFormat(rich).dwEffects & CFE_PROTECTED);
    SetSel(rich, 6, 11);
    const CHARFORMAT2 format = CharFormat(rich);
    // A bit in dwMask says that the attribute is the same over the whole selection, so the two
    // checks together mean that all of 6 to 11 is still protected.
    EXPECT_TRUE(format.dwMask & CFM_PROTECTED);
    EXPECT_TRUE(format.dwEffects & CFE_PROTECTED);

    // The protection is saved as RTF and read back.
    const std::string rtf = StreamOut(rich, SF_RTF);
    EXPECT_NE(rtf.find("\\protect"), std::string::npos) << rtf;
    HWND other = MakeRich();
    StreamIn(other, rtf, SF_RTF);
    // Position 7 lies inside the protected run, so "z" must be refused; the "y" in the expected
    // text is the one typed before saving.
    SetSel(other, 7, 7);
    SendMessage(other, EM_SETEVENTMASK, 0, LPARAM(ENM_NONE));
    SendMessage(other, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("z"));
    EXPECT_EQ(Text(other), "keep: fixedy tail");
    // A program's own whole-text changes are not guarded.
    SetWindowText(other, "gone");
    EXPECT_EQ(Text(other), "gone");
    DestroyWindow(other);
    DestroyWindow(rich);
}

// Tells a clipboard that cannot be opened, "(not open)", from one without text, which gives an
// empty string. The data handle belongs to the clipboard, so it is unlocked but not freed.
AnsiString ClipboardText()
{
    if (!OpenClipboard(nullptr))
        return "(not open)";
    AnsiString text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(reinterpret_cast<HGLOBAL>(data)));
        GlobalUnlock(reinterpret_cast<HGLOBAL>(data));
    }
    CloseClipboard();
    return text;
}

TEST_F(RichProtectionTest, AWindowThatGoesOffersWhatItCopied)
{
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "dropped" : "kept");
        HWND rich = MakeProtected(ENM_NONE);  // the offer needs no event mask
        FRefuse = refuse;
        FOffered.reset();
        SetSel(rich, 12, 16);
        test_driver::PressKey('C', kCtrl);
        ASSERT_EQ(ClipboardText(), "tail");
        // The offer is made while the window is being destroyed, so the answer has to be chosen
        // before this call.
        DestroyWindow(rich);
        ASSERT_TRUE(FOffered.has_value());
        // The offer counts characters: "tail" is 4.
        EXPECT_EQ(*FOffered, 4);
        EXPECT_EQ(ClipboardText(), refuse ? "" : "tail");
    }

    // Once another window has put something of its own there, nothing is offered.
    HWND rich = MakeProtected(ENM_NONE);
    SetSel(rich, 0, 4);
    test_driver::PressKey('C', kCtrl);
    ASSERT_TRUE(SetClipboardText(FParent, "other"));
    // Cleared after the copy and the change of owner, so that only an offer made by the
    // destruction would show.
    FOffered.reset();
    DestroyWindow(rich);
    EXPECT_FALSE(FOffered.has_value());
    EXPECT_EQ(ClipboardText(), "other");
}

}  // namespace
