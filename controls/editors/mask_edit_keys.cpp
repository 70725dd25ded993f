#include "controls/editors/mask_edit_keys.h"

#include "platform/user/virtual_keys.h"

namespace {

constexpr char kBackspace = '\b';
constexpr char kTabChar = '\t';
constexpr char kEnter = '\r';
constexpr char kEscape = '\x1B';
constexpr char kCtrlC = '\x03';
constexpr char kCtrlV = '\x16';
constexpr char kCtrlX = '\x18';

MaskKeyOutcome Dropped(bool fireAfterKeyDown = false)
{
    return {false, fireAfterKeyDown};
}

// Ctrl+Left and Ctrl+Right act as Home and End.
MaskKeyOutcome PressJump(bool (TcxMaskEditCustomMode::*press)(), WORD jumpKey, TcxMaskEditCustomMode& mode,
                         MaskEditHost& edit)
{
    if ((mode.*press)())
        edit.SendKeyDown(jumpKey);
    return Dropped();
}

// At the edge the key also tells the host, so that a grid can leave the cell.
MaskKeyOutcome PressStep(bool (TcxMaskEditCustomMode::*press)(), bool atEdge, TcxMaskEditCustomMode& mode)
{
    if (!(mode.*press)())
        return Dropped(atEdge);
    return {true, atEdge};
}

} // namespace

MaskKeyOutcome RouteMaskKeyDown(TcxMaskEditCustomMode& mode, MaskEditHost& edit, WORD key, TShiftState shift,
                                bool hasPopupWindow)
{
    edit.SetShiftSelecting(shift.Contains(ssShift));
    const bool ctrl = shift.Contains(ssCtrl);
    switch (key) {
    case VK_UP:
    case VK_DOWN:
        return hasPopupWindow ? MaskKeyOutcome{} : Dropped(true);
    case VK_LEFT:
        if (ctrl)
            return PressJump(&TcxMaskEditCustomMode::PressHome, VK_HOME, mode, edit);
        return PressStep(&TcxMaskEditCustomMode::PressLeft, mode.IsCursorBegin(), mode);
    case VK_RIGHT:
        if (ctrl)
            return PressJump(&TcxMaskEditCustomMode::PressEnd, VK_END, mode, edit);
        return PressStep(&TcxMaskEditCustomMode::PressRight, mode.IsCursorEnd(), mode);
    case VK_DELETE:
        if (!shift.Contains(ssShift))
            return mode.PressDelete() ? MaskKeyOutcome{} : Dropped();
        // Shift+Delete cuts; with nothing selected it deletes backwards. The inner edit would
        // take the key as a cut of nothing, so the Backspace the mode allowed is sent to it.
        if (edit.SelLength() > 0)
            return {};
        if (mode.PressBackspace())
            edit.SendChar('\b');
        return Dropped();
    case VK_HOME:
        return mode.PressHome() ? MaskKeyOutcome{} : Dropped();
    case VK_END:
        return mode.PressEnd() ? MaskKeyOutcome{} : Dropped();
    default:
        return {};
    }
}

MaskCharOutcome RouteMaskKeyPress(TcxMaskEditCustomMode& mode, char& c)
{
    switch (c) {
    case kTabChar:
    case kEscape:
        return MaskCharOutcome::Drop;
    case kEnter:
        return MaskCharOutcome::PassToInnerEdit;
    case kCtrlC:
    case kCtrlV:
    case kCtrlX:
        return MaskCharOutcome::PassToTextEditor;
    case kBackspace:
        return mode.PressBackspace() ? MaskCharOutcome::PassToInnerEdit : MaskCharOutcome::Drop;
    default:
        return mode.PressSymbol(c) ? MaskCharOutcome::PassToInnerEdit : MaskCharOutcome::Drop;
    }
}
