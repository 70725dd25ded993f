/*
 * Runs the rich edit window classes: registers them as their libraries load, builds a state for
 * each window on WM_NCCREATE and turns later messages into changes or queries of that state.
 * RichEditWindowProc finds the RichEditState held in the window's ClassData, notes the message as
 * the current one and passes it to HandleMessage, which answers the simple ones itself and hands
 * the rest to the Rich functions. Document edits go through Doc, whose change listener tells
 * Layout which paragraphs were replaced, so the two stay in step. Messages that arrive while a
 * window has no state get default handling.
 */
#include "platform/user/rich_edit.h"

#include "platform/gdi/fonts.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/libraries.h"
#include "platform/user/caret.h"
#include "platform/user/cursors.h"
#include "platform/user/messages.h"
#include "platform/user/rich_edit_internal.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

struct RichClass
{
    // The library whose loading registers the class, compared through IsSameLibrary.
    const char* Library;
    const char* Name;
    // Goes to RichEditState, where a version under 200 gives the document two-character paragraph
    // breaks: 100 counts CR LF as two positions, 200 and up count one.
    int Version;
};

// Each library brings its classes, oldest library first.
constexpr RichClass kRichClasses[] = {
    {"Riched32.dll", "RICHEDIT", 100},     {"Riched32.dll", "RICHEDITA", 100},
    {"Riched20.dll", "RICHEDIT20", 200},   {"Riched20.dll", "RICHEDIT20A", 200},
    {"Riched20.dll", "RICHEDIT30", 300},   {"Riched20.dll", "RICHEDIT30A", 300},
    {"Msftedit.dll", "RICHEDIT41", 410},   {"Msftedit.dll", "RICHEDIT41A", 410},
    {"Msftedit.dll", "RICHEDIT50", 500},   {"Msftedit.dll", "RICHEDIT50A", 500},
};

// Library names as the binding table matches them: any case, ".dll" optional.
bool IsSameLibrary(std::string_view a, std::string_view b)
{
    // Cuts one trailing extension. The size test leaves a name that is nothing but ".dll" as it
    // is, so it can't shrink to an empty one. "RICHED20.DLL" and "riched20" both come down to
    // eight characters and then compare equal without case.
    auto strip = [](std::string_view name) {
        if (name.size() > 4 && (name.substr(name.size() - 4) == ".dll" || name.substr(name.size() - 4) == ".DLL" ||
                                name.substr(name.size() - 4) == ".Dll"))
            name.remove_suffix(4);
        return name;
    };
    a = strip(a);
    b = strip(b);
    // The sizes must be compared first: std::equal gets no end for b and would read past it if b
    // were shorter. The casts keep bytes above 127 from reaching tolower as negative values, which
    // it doesn't accept.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Looks the window's class name up in kRichClasses without regard to case. A name outside the
// table, such as a class derived under a name of its own, counts as 200 and so gets one-character
// paragraph breaks.
int VersionOfClass(HWND wnd)
{
    const AnsiString name = GetClassNameString(wnd);
    for (const RichClass& c : kRichClasses)
        if (AnsiSameText(name, c.Name))
            return c.Version;
    return 200;
}

void LoadedMsftedit() { RegisterRichEditClasses("Msftedit.dll"); }
void LoadedRiched20() { RegisterRichEditClasses("Riched20.dll"); }
void LoadedRiched32() { RegisterRichEditClasses("Riched32.dll"); }

// Builds the state during WM_NCCREATE, so that WM_CREATE and what follows find it through
// RichStateOf. The state is filled in first and then handed to the window, which owns it from
// there. FALSE, when there is no window object, makes the creation fail.
LRESULT Create(HWND wnd, LPARAM lParam)
{
    Window* window = FindWindowObject(wnd);
    if (!window)
        return FALSE;
    auto state = std::make_unique<RichEditState>(VersionOfClass(wnd));
    state->HasVertBar = (window->Style & WS_VSCROLL) != 0;
    state->HasHorzBar = (window->Style & WS_HSCROLL) != 0;
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (create) {
        state->CreatedBounds = {create->x, create->y, create->x + create->cx, create->y + create->cy};
        state->HasSelectionBar = (create->style & ES_SELECTIONBAR) != 0;
        // ES_SELECTIONBAR has the same bit value as WS_MAXIMIZE, so a visible child created with
        // it can be taken for one to be maximized. The flag lets WM_WINDOWPOSCHANGED put the
        // window back to CreatedBounds once.
        state->IsRefusingMaximize = (create->style & WS_CHILD) && (create->style & WS_VISIBLE) && state->HasSelectionBar;
    }
    // The caption becomes the first text through a direct Replace on the empty document, so no
    // undo step is recorded for it. Unlike WM_SETTEXT, this path doesn't look for RTF.
    if (create && create->lpszName && *create->lpszName)
        state->Doc.Replace(0, 0, MakePlainFragment(create->lpszName, state->DefaultFormat, state->DefaultPara));
    window->ClassData = std::move(state);
    return DefWindowProc(wnd, WM_NCCREATE, 0, lParam);
}

// Makes the font the default format and gives its face, size, bold and italic to the whole
// document; underline, colours and protection of the runs stay as they were. The edit goes
// straight to Doc, without asking RichAllowsChange about protected text. It also works on an empty
// document, whose empty run takes the new format.
void SetFont(HWND wnd, RichEditState& state, HFONT font, bool redraw)
{
    state.Font = font;
    // A null font is measured as the system font, but state.Font keeps the null and WM_GETFONT
    // gives it back.
    const LOGFONT logFont = LogFontOf(font ? font : static_cast<HFONT>(StockFontObject(SYSTEM_FONT)));
    RichCharFormat& format = state.DefaultFormat;
    format.Face = logFont.lfFaceName;
    // Font heights are pixels at 96 per inch; the document keeps twips, in whole half-points.
    const int pixels = std::abs(static_cast<int>(logFont.lfHeight));
    // A height of -13 gives 13 * 1440 / 96 = 195 twips, which rounds to 200, or 10 points. A
    // height of 0 names no size, so the RTF default of 240 twips is used.
    format.SizeTwips = pixels > 0 ? WholeHalfPoints(pixels * 1440 / 96) : kRtfDefaultSizeTwips;
    format.IsBold = logFont.lfWeight >= FW_BOLD;
    format.IsItalic = logFont.lfItalic != 0;
    const RichCharFormat base = format;
    state.Doc.ChangeCharFormat(0, state.Doc.Length(), [&base](RichCharFormat& run) {
        run.Face = base.Face;
        run.SizeTwips = base.SizeTwips;
        run.IsBold = base.IsBold;
        run.IsItalic = base.IsItalic;
    });
    state.Undo.Clear();
    RichRefresh(wnd, state, false);
    // This has to follow the refresh. With a null rectangle it drops the whole pending update
    // area, including parts that were invalid before the font changed.
    if (!redraw)
        ValidateRect(wnd, nullptr);
}

// Changes only the pairs of bits that mode mentions and returns 0, or returns 1 and changes
// nothing when there is text. From rich text with multilevel undo, 2 | 8 = 10, a mode of
// TM_PLAINTEXT gives (10 & ~3) | 1 = 9: plain text, still with multilevel undo.
LRESULT SetTextMode(RichEditState& state, WPARAM mode)
{
    // The mode changes only while the control is empty.
    if (!state.Doc.IsEmpty())
        return 1;
    WPARAM next = state.TextMode;
    // If both bits of a pair are given, plain text wins here and single-level undo wins below.
    if (mode & (TM_PLAINTEXT | TM_RICHTEXT))
        next = (next & ~(TM_PLAINTEXT | TM_RICHTEXT)) | (mode & TM_PLAINTEXT ? TM_PLAINTEXT : TM_RICHTEXT);
    if (mode & (TM_SINGLELEVELUNDO | TM_MULTILEVELUNDO))
        next = (next & ~(TM_SINGLELEVELUNDO | TM_MULTILEVELUNDO)) |
               (mode & TM_SINGLELEVELUNDO ? TM_SINGLELEVELUNDO : TM_MULTILEVELUNDO);
    state.TextMode = next;
    // The history is emptied even when the undo mode stays the same.
    state.Undo.Clear();
    state.Undo.SetLimit(next & TM_SINGLELEVELUNDO ? 1 : RichUndoStack::kDefaultLimit);
    return 0;
}

LRESULT SetBackground(HWND wnd, RichEditState& state, WPARAM useSystem, LPARAM color)
{
    // The colour to return is worked out before the flag changes. While the system colour is in
    // use it is the current COLOR_WINDOW, not the stored Background.
    const COLORREF old = state.IsSysBackground ? GetSysColor(COLOR_WINDOW) : state.Background;
    state.IsSysBackground = useSystem != 0;
    if (!state.IsSysBackground)
        state.Background = static_cast<COLORREF>(color);
    InvalidateRect(wnd, nullptr, FALSE);
    return static_cast<LRESULT>(old);
}

// Replaces the selection and leaves the caret behind the inserted text. Null text counts as empty
// and so deletes the selection. When RichAllowsChange refuses, the function returns before it
// edits or refreshes anything.
LRESULT ReplaceSel(HWND wnd, RichEditState& state, WPARAM canUndo, const char* text)
{
    if (!RichAllowsChange(wnd, state, state.SelStart(), state.SelEnd()))
        return 0;
    const RichFragment fragment = RichTypedFragment(state, text ? std::string_view(text) : std::string_view());
    const int start = state.SelStart();
    const int inserted = RichReplace(state, start, state.SelEnd(), fragment, canUndo != 0);
    // The caret is counted from the old start: 3 characters inserted at 5 put it at 8. It is set
    // before the refresh and the notifications, so code they call already sees the collapsed
    // selection.
    state.Anchor = state.Caret = start + inserted;
    RichRefresh(wnd, state, true);
    RichContentChanged(wnd, state);
    RichSelectionChanged(wnd, state);
    return 0;
}

// EN_MSGFILTER for a key message; true when the parent asks to drop it.
bool ParentDropsKey(HWND wnd, RichEditState& state, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!(state.EventMask & ENM_KEYEVENTS))
        return false;
    if (msg != WM_KEYDOWN && msg != WM_KEYUP && msg != WM_CHAR && msg != WM_SYSKEYDOWN && msg != WM_SYSKEYUP)
        return false;
    // The parent gets the address of nmhdr, the first member, and reads the key from the structure
    // around it. The structure is a copy, so what the parent writes there doesn't change the
    // message handled afterwards.
    MSGFILTER filter;
    filter.msg = msg;
    filter.wParam = wParam;
    filter.lParam = lParam;
    return RichNotify(wnd, filter.nmhdr, EN_MSGFILTER) != 0;
}

// Carries out one message on a live state. The key filter comes before the switch, so a dropped
// key reaches neither the editing code nor DefWindowProc.
LRESULT HandleMessage(HWND wnd, RichEditState& state, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (ParentDropsKey(wnd, state, msg, wParam, lParam))
        return 0;
    switch (msg) {
    case WM_CREATE:
        // The scroll bars wait for WM_SIZE: changing them now would move a window not yet placed.
        return 0;
    case WM_DESTROY:
        // The offer needs the state, so it is made while the window still has it.
        RichOfferClipboard(wnd, state);
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_DESTROYCLIPBOARD:
        // Windows sends this to the clipboard's owner when the clipboard is emptied, so the count
        // kept for the old contents no longer applies.
        state.ClipboardChars = -1;
        return 0;
    case WM_WINDOWPOSCHANGED: {
        // Default handling comes first because it is what sends WM_SIZE for the new position.
        const LRESULT result = DefWindowProc(wnd, msg, wParam, lParam);
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (state.IsRefusingMaximize && pos && (pos->flags & SWP_STATECHANGED)) {
            // Cleared before SetWindowPos, which can send this same message again from inside the
            // call; with the flag still set, the restore could repeat itself.
            state.IsRefusingMaximize = false;
            const TRect& bounds = state.CreatedBounds;
            SetWindowPos(wnd, nullptr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return result;
    }
    case WM_STYLECHANGED:
        // Changes of the extended style arrive by the same message, and their bits must not be
        // read as ES_SELECTIONBAR.
        if (wParam == WPARAM(GWL_STYLE) && lParam)
            state.HasSelectionBar = (reinterpret_cast<const STYLESTRUCT*>(lParam)->styleNew & ES_SELECTIONBAR) != 0;
        // The bar flags can only be switched on here: taking WS_VSCROLL or WS_HSCROLL out of the
        // style leaves them set. HasSelectionBar follows the style both ways.
        state.HasVertBar = state.HasVertBar || (RichStyleOf(wnd) & WS_VSCROLL);
        state.HasHorzBar = state.HasHorzBar || (RichStyleOf(wnd) & WS_HSCROLL);
        RichRefresh(wnd, state, false);
        return 0;
    case WM_SIZE:
        RichRefresh(wnd, state, false);
        return 0;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        const std::string_view bytes = text ? std::string_view(text) : std::string_view();
        // The first five bytes decide, so "{\rtf1 ..." is read as RTF and "{note}" as plain text.
        // A shorter text just compares unequal, and null counts as empty.
        const bool isRtf = bytes.substr(0, 5) == "{\\rtf";
        RichSetContent(wnd, state, RichFragmentFromBytes(state, bytes, isRtf));
        return TRUE;
    }
    case WM_GETTEXT:
        return RichCopyText(RichText(state, 0, state.Doc.Length(), true), reinterpret_cast<char*>(lParam), wParam);
    case WM_GETTEXTLENGTH:
        // Builds the text with the same arguments as WM_GETTEXT, so the length agrees with what is
        // copied there.
        return static_cast<LRESULT>(RichText(state, 0, state.Doc.Length(), true).size());
    case WM_SETFONT:
        SetFont(wnd, state, reinterpret_cast<HFONT>(wParam), lParam != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state.Font);
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT fills the background
    case WM_PAINT:
        RichPaint(wnd, state);
        return 0;
    case WM_ENABLE:
        InvalidateRect(wnd, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
        state.HasFocus = true;
        // Losing the focus destroys the caret, so a height remembered from before describes a
        // caret that is gone.
        state.CaretHeight = 0;
        RichPlaceCaret(wnd, state);
        InvalidateRect(wnd, nullptr, FALSE);
        RichNotifyCommand(wnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        state.HasFocus = false;
        // A thread has a single caret, which another window may have taken by now, so it is
        // destroyed only while this window owns it.
        if (CaretOwner() == wnd)
            DestroyCaret();
        InvalidateRect(wnd, nullptr, FALSE);
        RichNotifyCommand(wnd, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        RichKeyDown(wnd, state, wParam);
        return 0;
    case WM_CHAR:
        RichChar(wnd, state, static_cast<BYTE>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_CAPTURECHANGED:
    case WM_MOUSEWHEEL:
        return RichMouse(wnd, state, msg, wParam, lParam);
    case WM_VSCROLL:
    case WM_HSCROLL:
        // A nonzero lParam names a separate scroll bar control; requests from the window's own
        // bars carry 0.
        if (lParam == 0)
            RichScrollRequest(wnd, state, msg == WM_VSCROLL, LOWORD(wParam));
        return 0;
    case WM_CUT:
        RichCut(wnd, state);
        return 0;
    case WM_COPY:
        RichCopy(wnd, state);
        return 0;
    case WM_PASTE:
        RichPaste(wnd, state);
        return 0;
    case WM_CLEAR:
        // An empty fragment put in place of the selection deletes it; with no selection the
        // message does nothing.
        if (state.HasSelection())
            RichUserReplace(wnd, state, RichTypedFragment(state, {}), false);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        return RichUndoRedo(wnd, state, false) ? TRUE : FALSE;
    case EM_REDO:
        return RichUndoRedo(wnd, state, true) ? TRUE : FALSE;
    case EM_CANUNDO:
        return state.Undo.CanUndo() ? TRUE : FALSE;
    case EM_CANREDO:
        return state.Undo.CanRedo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        state.Undo.Clear();
        return 0;
    case EM_STOPGROUPTYPING:
        state.Undo.StopTyping();
        return 0;
    case EM_GETSEL: {
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(state.SelStart());
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(state.SelEnd());
        // The packed result has 16 bits for each end, so larger positions stop at 65535: a
        // selection from 70000 to 80000 returns 65535 twice. The pointers above receive the full
        // values.
        return MAKELRESULT(static_cast<WORD>(std::min(state.SelStart(), 0xFFFF)),
                           static_cast<WORD>(std::min(state.SelEnd(), 0xFFFF)));
    }
    case EM_EXGETSEL:
        if (auto* range = reinterpret_cast<CHARRANGE*>(lParam)) {
            range->cpMin = state.SelStart();
            range->cpMax = state.SelEnd();
        }
        return 0;
    case EM_SETSEL:
    case EM_EXSETSEL: {
        LONG start = static_cast<LONG>(wParam);
        LONG end = static_cast<LONG>(lParam);
        // EM_EXSETSEL brings both ends in a CHARRANGE instead of the two parameters. Without one
        // the selection stays and its present end is returned.
        if (msg == EM_EXSETSEL) {
            const auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
            if (!range)
                return state.SelEnd();
            start = range->cpMin;
            end = range->cpMax;
        }
        const int length = state.Doc.Length();
        if (start < 0) {
            // -1 drops the selection and leaves the caret where it was.
            RichSetSelection(wnd, state, state.Caret, state.Caret);
        } else if (end < 0 || (start == 0 && end == -1)) {
            // A negative end stands for the end of the text, so 0 and -1 select everything, and 5
            // and -1 select from 5 on.
            RichSetSelection(wnd, state, start, length);
        } else {
            RichSetSelection(wnd, state, start, end);
        }
        return state.SelEnd();
    }
    case EM_REPLACESEL:
        return ReplaceSel(wnd, state, wParam, reinterpret_cast<const char*>(lParam));
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT: {
        const LPARAM limit = msg == EM_LIMITTEXT ? static_cast<LPARAM>(wParam) : lParam;
        // Zero or less sets 65536. The minimum is taken in the width of LPARAM, so the value is
        // already within kMaxLimit when it is narrowed to int.
        state.Limit = limit <= 0 ? 65536 : static_cast<int>(std::min<LPARAM>(limit, RichEditState::kMaxLimit));
        return 0;
    }
    case EM_GETLIMITTEXT:
        return state.Limit;
    case EM_GETMODIFY:
        return state.IsModified ? TRUE : FALSE;
    case EM_SETMODIFY:
        state.IsModified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        // Read-only is kept as a bit of the window style, which is where EM_CANPASTE looks for it.
        const DWORD style = RichStyleOf(wnd);
        SetWindowLong(wnd, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        InvalidateRect(wnd, nullptr, FALSE);
        return TRUE;
    }
    case EM_SETEVENTMASK: {
        const DWORD old = state.EventMask;
        state.EventMask = static_cast<DWORD>(lParam);
        state.RequestedHeight = state.Layout.TotalHeight(state.Doc);  // resize requests report changes from here
        return static_cast<LRESULT>(old);
    }
    case EM_GETEVENTMASK:
        return static_cast<LRESULT>(state.EventMask);
    case EM_SETCHARFORMAT:
        return RichSetCharFormat(wnd, state, wParam, reinterpret_cast<const CHARFORMAT*>(lParam));
    case EM_GETCHARFORMAT:
        return RichGetCharFormat(state, wParam, reinterpret_cast<CHARFORMAT*>(lParam));
    case EM_SETPARAFORMAT:
        return RichSetParaFormat(wnd, state, reinterpret_cast<const PARAFORMAT*>(lParam));
    case EM_GETPARAFORMAT:
        return RichGetParaFormat(state, reinterpret_cast<PARAFORMAT*>(lParam));
    case EM_STREAMIN:
        return RichStreamIn(wnd, state, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_STREAMOUT:
        return RichStreamOut(state, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_FORMATRANGE:
        return RichFormatRange(state, wParam != 0, reinterpret_cast<FORMATRANGE*>(lParam));
    case EM_CANPASTE:
        return RichCanPaste(static_cast<UINT>(wParam)) && !(RichStyleOf(wnd) & ES_READONLY) ? TRUE : FALSE;
    case EM_GETTEXTMODE:
        return static_cast<LRESULT>(state.TextMode);
    case EM_SETTEXTMODE:
        return SetTextMode(state, wParam);
    case EM_SETBKGNDCOLOR:
        return SetBackground(wnd, state, wParam, lParam);
    case EM_AUTOURLDETECT:
        state.IsAutoUrl = wParam != 0;
        InvalidateRect(wnd, nullptr, FALSE);
        return 0;
    case EM_GETAUTOURLDETECT:
        return state.IsAutoUrl ? TRUE : FALSE;
    case EM_HIDESELECTION:
        state.IsSelectionHidden = wParam != 0;
        InvalidateRect(wnd, nullptr, FALSE);
        return 0;
    case EM_REQUESTRESIZE:
        RichRequestResize(wnd, state, true);
        return 0;
    case EM_SCROLLCARET:
        RichRefresh(wnd, state, true);
        return 0;
    default:
        break;
    }
    // Text and line queries share one handler. A message added to RichLineMessage must be listed
    // here too, or it goes to DefWindowProc.
    if (msg == EM_GETTEXTEX || msg == EM_GETTEXTLENGTHEX || msg == EM_GETTEXTRANGE || msg == EM_GETSELTEXT ||
        msg == EM_GETLINECOUNT || msg == EM_LINEINDEX || msg == EM_LINELENGTH || msg == EM_LINEFROMCHAR ||
        msg == EM_EXLINEFROMCHAR || msg == EM_GETLINE || msg == EM_POSFROMCHAR || msg == EM_CHARFROMPOS ||
        msg == EM_GETFIRSTVISIBLELINE || msg == EM_LINESCROLL || msg == EM_SCROLL)
        return RichLineMessage(wnd, state, msg, wParam, lParam);
    return DefWindowProc(wnd, msg, wParam, lParam);
}

}  // namespace

// The listener captures this, so the object must stay at one address. Create holds it by
// unique_ptr, and moving that pointer into ClassData doesn't move the state.
RichEditState::RichEditState(int version) : Version(version), Doc(version < 200 ? 2 : 1), Layout(96, 96)
{
    Doc.SetChangeListener([this](int first, int removed, int inserted) {
        Layout.ParagraphsChanged(first, removed, inserted);
    });
}

// Gives null for an unknown window, for one without class data yet and for one whose data is of
// another type. The window owns the result, so a pointer kept across a call that may destroy the
// window can dangle.
RichEditState* RichStateOf(HWND wnd)
{
    Window* window = FindWindowObject(wnd);
    return window ? dynamic_cast<RichEditState*>(window->ClassData.get()) : nullptr;
}

// Reads the style afresh on each call, so a change made through SetWindowLong counts at once.
DWORD RichStyleOf(HWND wnd)
{
    return static_cast<DWORD>(GetWindowLong(wnd, GWL_STYLE));
}

LRESULT RichEditWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // This message creates the state, so it has to be handled before the lookup.
    if (msg == WM_NCCREATE)
        return Create(wnd, lParam);
    RichEditState* state = RichStateOf(wnd);
    if (!state)
        return DefWindowProc(wnd, msg, wParam, lParam);
    // Nested messages (a parent answering a notification) put the outer one back afterwards.
    const UINT outerMsg = state->CurrentMsg;
    const WPARAM outerWParam = state->CurrentWParam;
    const LPARAM outerLParam = state->CurrentLParam;
    state->CurrentMsg = msg;
    state->CurrentWParam = wParam;
    state->CurrentLParam = lParam;
    const LRESULT result = HandleMessage(wnd, *state, msg, wParam, lParam);
    // Handling may have destroyed the window and its state, so the state is looked up again
    // instead of using the earlier pointer.
    if (RichEditState* after = RichStateOf(wnd)) {
        after->CurrentMsg = outerMsg;
        after->CurrentWParam = outerWParam;
        after->CurrentLParam = outerLParam;
    }
    return result;
}

// Registers the classes of one library. Names already known are skipped, so repeated calls for the
// same library are harmless.
void RegisterRichEditClasses(const char* libraryName)
{
    for (const RichClass& c : kRichClasses) {
        if (!IsSameLibrary(libraryName, c.Library))
            continue;
        WNDCLASS existing;
        if (GetClassInfo(nullptr, c.Name, &existing))
            continue;
        WNDCLASS wc;
        // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, which HandleMessage passes
        // to RichMouse. CS_GLOBALCLASS makes the class usable from every module of the process.
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = &RichEditWindowProc;
        wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_IBEAM));
        wc.lpszClassName = c.Name;
        RegisterClass(&wc);
    }
}

// Goes through the whole table, whether or not a library was loaded, and ignores failures. The
// load handlers stay installed, so a later load can register the classes again.
void UnregisterRichEditClasses()
{
    for (const RichClass& c : kRichClasses)
        UnregisterClass(c.Name, nullptr);
}

// The handlers serve libraries loaded from now on, and the loop catches up on those already
// loaded. Both are needed, and a library met both ways is registered once, because existing
// classes are skipped.
void InstallRichEditLibraries()
{
    SetLibraryLoadHandler("Msftedit.dll", &LoadedMsftedit);
    SetLibraryLoadHandler("Riched20.dll", &LoadedRiched20);
    SetLibraryLoadHandler("Riched32.dll", &LoadedRiched32);
    for (const char* library : {"Msftedit.dll", "Riched20.dll", "Riched32.dll"})
        if (LibraryReferenceCount(library) > 0)
            RegisterRichEditClasses(library);
}
