/*
 * Checks the control headers partly by compiling and partly by running. The headers come first, so
 * that the declarations below meet whatever names they let through. The tests then pin the numbers
 * of control messages and read packed message parameters through the typed records.
 */
#include "platform/forms/control.h"
#include "platform/forms/control_canvas.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/control_strings.h"
#include "platform/forms/control_types.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/drag_drop.h"
#include "platform/forms/graphic_control.h"
#include "platform/forms/shortcuts.h"
#include "platform/forms/win_control.h"

#include <gtest/gtest.h>

// Xlib makes these macros or global typedefs: if one leaked through the control headers, these
// declarations would fail to compile.
void None();
void Bool();
void Status();
void Window();
void Success();
void True();
void False();

namespace
{
TEST(ControlHeaders, MessageNumbersKeepTheirValues)
{
    struct Case
    {
        UINT Msg;
        UINT Expected;
    };
    // The CN_ numbers are the window message plus 0xBC00: WM_KEYDOWN is 0x0100, which gives 0xBD00
    // for CN_KEYDOWN.
    const Case cases[] = {
        {CM_DIALOGCHAR, 0xB006},   {CM_PARENTCOLORCHANGED, 0xB009}, {CM_ENABLEDCHANGED, 0xB00C},
        {CM_FONTCHANGED, 0xB00E},  {CM_CTL3DCHANGED, 0xB010},       {CM_TEXTCHANGED, 0xB012},
        {CM_MOUSEENTER, 0xB013},   {CM_MOUSELEAVE, 0xB014},         {CM_SYSCOLORCHANGE, 0xB024},
        {CN_DRAWITEM, 0xBC2B},     {CN_MEASUREITEM, 0xBC2C},        {CN_KEYDOWN, 0xBD00},
        {CN_KEYUP, 0xBD01},        {CN_CHAR, 0xBD02},               {CN_SYSKEYDOWN, 0xBD04},
        {CN_COMMAND, 0xBD11},      {CN_HSCROLL, 0xBD14},            {CN_VSCROLL, 0xBD15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Msg, c.Expected);
    EXPECT_EQ(crDrag, -12);
}

TEST(ControlHeaders, MessageRecordsReadTheParametersWherePackingPutsThem)
{
    TMessage message{WM_KEYDOWN, 0x41, 0x20000001, 0};
    EXPECT_EQ(MessageAs<TWMKey>(message).CharCode, 0x41);
    EXPECT_EQ(MessageAs<TWMKey>(message).KeyData, 0x20000001);
    // WORD(-5) is stored as 0xFFFB, so the record has to read each half as a signed 16-bit number;
    // read unsigned, x would be 65531.
    message = TMessage{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(WORD(-5), 7), 0};
    EXPECT_EQ(MessageAs<TWMMouse>(message).Pos(), (TPoint{-5, 7}));
    // The keys sit in the low half of the wParam and the signed wheel distance in the high half.
    message = TMessage{WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, WORD(-120)), MAKELPARAM(300, 200), 0};
    EXPECT_EQ(MessageAs<TWMMouseWheel>(message).Keys, MK_SHIFT);
    EXPECT_EQ(MessageAs<TWMMouseWheel>(message).WheelDelta, -120);
    EXPECT_EQ(MessageAs<TWMMouseWheel>(message).Pos(), (TPoint{300, 200}));
    message = TMessage{WM_SIZE, 0, MAKELPARAM(640, 480), 0};
    EXPECT_EQ(MessageAs<TWMSize>(message).Width, 640);
    EXPECT_EQ(MessageAs<TWMSize>(message).Height, 480);
    // MessageAs gives a view of the same record, not a copy, so a result written through it
    // reaches whoever sent the message.
    MessageAs<TWMSize>(message).Result = 9;
    EXPECT_EQ(message.Result, 9);
}
}  // namespace
