#pragma once

#include "platform/rtl/windows_types.h"
#include "platform/user/rich_edit.h"
#include "platform/user/rich_edit_document.h"
#include "platform/user/rich_edit_layout.h"
#include "platform/user/rich_edit_undo.h"
#include "platform/user/window_object.h"

#include <string_view>

// The state of one rich edit window and the functions its message handling is split into:
// editing (rich_edit_editing.cpp), the view with painting, scrolling, caret and mouse
// (rich_edit_view.cpp), and streams, text queries and printing (rich_edit_stream.cpp).

class RichEditState : public WindowExtra
{
public:
    explicit RichEditState(int version);

    int Version;  // 100, 200, 300, 410 or 500
    RichDocument Doc;
    RichLayout Layout;
    RichUndoStack Undo;
    RichCharFormat DefaultFormat;
    RichParaFormat DefaultPara;
    int Anchor = 0;
    int Caret = 0;
    // A format chosen with no selection applies to what is typed next at the caret.
    bool HasInsertFormat = false;
    RichCharFormat InsertFormat;
    DWORD EventMask = ENM_NONE;
    int Limit = kDefaultLimit;
    WPARAM TextMode = TM_RICHTEXT | TM_MULTILEVELUNDO;
    bool IsSysBackground = true;
    COLORREF Background = 0;
    bool IsAutoUrl = false;
    bool IsModified = false;
    bool IsSelectionHidden = false;  // EM_HIDESELECTION
    HFONT Font = nullptr;
    // The bars the window was made with: a bar with nothing to scroll hides by dropping its
    // style bit, and comes back when the content needs it again.
    bool HasVertBar = false;
    bool HasHorzBar = false;
    // ES_SELECTIONBAR has WS_MAXIMIZE's value, so a visible window made with it is shown
    // maximized right after WM_CREATE; the window goes back to the bounds it was made with.
    bool IsRefusingMaximize = false;
    TRect CreatedBounds{};
    // Window creation keeps WS_MAXIMIZE (and so ES_SELECTIONBAR) out of the stored style, so the
    // bar is remembered from the creation style, and from later style changes.
    bool HasSelectionBar = false;
    int ScrollX = 0;  // pixels of the document scrolled off to the left
    int ScrollY = 0;  // and off the top
    bool HasFocus = false;
    bool IsSelecting = false;
    int GoalX = -1;  // Up and Down keep the column they started from
    int CaretHeight = 0;
    int NotifiedSelStart = 0;
    int NotifiedSelEnd = 0;
    int RequestedHeight = -1;
    // The message being handled, which EN_PROTECTED names as the one asking for a change.
    UINT CurrentMsg = 0;
    WPARAM CurrentWParam = 0;
    LPARAM CurrentLParam = 0;
    // The characters this window last copied, while they are still on the clipboard; else -1.
    int ClipboardChars = -1;

    static constexpr int kDefaultLimit = 32767;
    static constexpr int kMaxLimit = 0x7FFFFFFE;

    int SelStart() const { return Anchor < Caret ? Anchor : Caret; }
    int SelEnd() const { return Anchor < Caret ? Caret : Anchor; }
    bool HasSelection() const { return Anchor != Caret; }
    bool IsPlainText() const { return (TextMode & TM_PLAINTEXT) != 0; }
};

RichEditState* RichStateOf(HWND wnd);
DWORD RichStyleOf(HWND wnd);

// --- view ---------------------------------------------------------------------------------------
TRect RichFormatRect(HWND wnd);
bool RichIsWrapping(HWND wnd);
// After the content changed: layout width, scroll range, caret and picture follow.
void RichRefresh(HWND wnd, RichEditState& state, bool scrollCaret);
void RichPlaceCaret(HWND wnd, RichEditState& state);
void RichPaint(HWND wnd, RichEditState& state);
void RichScrollRequest(HWND wnd, RichEditState& state, bool vertical, WORD code);
void RichScrollBy(HWND wnd, RichEditState& state, int dx, int dy);
LRESULT RichMouse(HWND wnd, RichEditState& state, UINT msg, WPARAM wParam, LPARAM lParam);
// The document position nearest a client point.
int RichPositionAtPoint(HWND wnd, RichEditState& state, const TPoint& client);
TPoint RichPointOfPosition(HWND wnd, RichEditState& state, int pos);

// --- notifications ------------------------------------------------------------------------------
void RichNotifyCommand(HWND wnd, WORD code);
LRESULT RichNotify(HWND wnd, NMHDR& header, UINT code);
// EN_SELCHANGE when the selection moved since the last one sent.
void RichSelectionChanged(HWND wnd, RichEditState& state);
// EN_UPDATE and EN_CHANGE as the event mask allows, and EN_REQUESTRESIZE when the content's
// height changed.
void RichContentChanged(HWND wnd, RichEditState& state);
void RichRequestResize(HWND wnd, RichEditState& state, bool always);

// --- editing ------------------------------------------------------------------------------------
void RichSetSelection(HWND wnd, RichEditState& state, int anchor, int caret, bool scrollCaret = true);
// Replaces [start, end) as a program does: no read-only or limit check. Answers the inserted
// length.
int RichReplace(RichEditState& state, int start, int end, const RichFragment& fragment, bool canUndo,
                bool isTyping = false);
// False when [start, end) changes protected text and the parent does not allow it.
bool RichAllowsChange(HWND wnd, RichEditState& state, int start, int end);
// On the window's end: offers the parent to keep what the window copied on the clipboard.
void RichOfferClipboard(HWND wnd, RichEditState& state);
// Replaces the selection as the user does: refused when read-only or protected and not allowed,
// cut to the limit.
bool RichUserReplace(HWND wnd, RichEditState& state, const RichFragment& fragment, bool isTyping);
// The fragment of plain text in the format typing at the selection takes.
RichFragment RichTypedFragment(RichEditState& state, std::string_view text);
void RichKeyDown(HWND wnd, RichEditState& state, WPARAM key);
void RichChar(HWND wnd, RichEditState& state, BYTE ch);
void RichCopy(HWND wnd, RichEditState& state);
void RichCut(HWND wnd, RichEditState& state);
void RichPaste(HWND wnd, RichEditState& state);
bool RichCanPaste(UINT format);
bool RichUndoRedo(HWND wnd, RichEditState& state, bool isRedo);
LRESULT RichSetCharFormat(HWND wnd, RichEditState& state, WPARAM scope, const CHARFORMAT* format);
LRESULT RichGetCharFormat(RichEditState& state, WPARAM scope, CHARFORMAT* format);
LRESULT RichSetParaFormat(HWND wnd, RichEditState& state, const PARAFORMAT* format);
LRESULT RichGetParaFormat(RichEditState& state, PARAFORMAT* format);
// Replaces the whole content (undo cleared, caret at the start).
void RichSetContent(HWND wnd, RichEditState& state, RichFragment fragment);
// Reads bytes as RTF, or as plain text when they are not sound RTF; in plain-text mode the
// formats are dropped for the default ones.
RichFragment RichFragmentFromBytes(RichEditState& state, std::string_view bytes, bool isRtf);

// --- streams, text and printing -----------------------------------------------------------------
LRESULT RichStreamIn(HWND wnd, RichEditState& state, WPARAM format, EDITSTREAM* stream);
LRESULT RichStreamOut(RichEditState& state, WPARAM format, EDITSTREAM* stream);
LRESULT RichFormatRange(RichEditState& state, bool render, FORMATRANGE* range);
// The text with breaks as CR LF (useCrLf) or as the document keeps them.
AnsiString RichText(const RichEditState& state, int start, int end, bool useCrLf);
LRESULT RichCopyText(const AnsiString& text, char* buffer, std::size_t bufferSize);
LRESULT RichLineMessage(HWND wnd, RichEditState& state, UINT msg, WPARAM wParam, LPARAM lParam);
