#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/edit_control.h"
#include "platform/user/notify_header.h"

#include <cstdint>

// The rich edit window classes: a multi-line editor of paragraphs and runs of formatted text,
// loaded and saved as plain text or RTF through the caller's stream callback, printed through
// EM_FORMATRANGE, and reporting to its parent through WM_COMMAND and WM_NOTIFY as its event mask
// allows. Loading one of the rich edit pseudo-libraries registers its classes:
//   "Riched32.dll"  "RICHEDIT"                    version 100: line breaks are CR LF inside
//   "Riched20.dll"  "RICHEDIT20", "RICHEDIT30"    version 200 and 300: a lone CR inside
//   "Msftedit.dll"  "RICHEDIT41", "RICHEDIT50"    version 410 and 500: as 200
// each name also with an "A" suffix. The versions above 200 behave as 200 does.

// Styles beyond the EDIT class's.
inline constexpr DWORD ES_SAVESEL = 0x00008000;
inline constexpr DWORD ES_SUNKEN = 0x00004000;
inline constexpr DWORD ES_DISABLENOSCROLL = 0x00002000;
inline constexpr DWORD ES_SELECTIONBAR = 0x01000000;
inline constexpr DWORD ES_NOOLEDRAGDROP = 0x00000008;

// The text keeps this margin from the client's sides, and ES_SELECTIONBAR adds a bar this wide on
// the left where a click selects the line beside it.
inline constexpr int kRichLeftMargin = 1;
inline constexpr int kSelectionBarWidth = 8;

// Messages.
inline constexpr UINT EM_CANPASTE = 0x0432;
inline constexpr UINT EM_DISPLAYBAND = 0x0433;
inline constexpr UINT EM_EXGETSEL = 0x0434;
inline constexpr UINT EM_EXLIMITTEXT = 0x0435;
inline constexpr UINT EM_EXSETSEL = 0x0437;
inline constexpr UINT EM_FORMATRANGE = 0x0439;
inline constexpr UINT EM_GETCHARFORMAT = 0x043A;
inline constexpr UINT EM_GETEVENTMASK = 0x043B;
inline constexpr UINT EM_GETPARAFORMAT = 0x043D;
inline constexpr UINT EM_GETSELTEXT = 0x043E;
inline constexpr UINT EM_HIDESELECTION = 0x043F;
inline constexpr UINT EM_REQUESTRESIZE = 0x0441;
inline constexpr UINT EM_SETBKGNDCOLOR = 0x0443;
inline constexpr UINT EM_SETCHARFORMAT = 0x0444;
inline constexpr UINT EM_SETEVENTMASK = 0x0445;
inline constexpr UINT EM_SETPARAFORMAT = 0x0447;
inline constexpr UINT EM_STREAMIN = 0x0449;
inline constexpr UINT EM_STREAMOUT = 0x044A;
inline constexpr UINT EM_GETTEXTRANGE = 0x044B;
inline constexpr UINT EM_REDO = 0x0454;
inline constexpr UINT EM_CANREDO = 0x0455;
inline constexpr UINT EM_STOPGROUPTYPING = 0x0458;
inline constexpr UINT EM_SETTEXTMODE = 0x0459;
inline constexpr UINT EM_GETTEXTMODE = 0x045A;
inline constexpr UINT EM_AUTOURLDETECT = 0x045B;
inline constexpr UINT EM_GETAUTOURLDETECT = 0x045C;
inline constexpr UINT EM_GETTEXTEX = 0x045E;
inline constexpr UINT EM_GETTEXTLENGTHEX = 0x045F;

// Notifications: EN_CHANGE, EN_UPDATE, EN_MAXTEXT, EN_HSCROLL and EN_VSCROLL through WM_COMMAND;
// these through WM_NOTIFY, each with its structure below.
inline constexpr UINT EN_MSGFILTER = 0x0700;
inline constexpr UINT EN_REQUESTRESIZE = 0x0701;
inline constexpr UINT EN_SELCHANGE = 0x0702;
inline constexpr UINT EN_PROTECTED = 0x0704;
inline constexpr UINT EN_SAVECLIPBOARD = 0x0708;
inline constexpr UINT EN_LINK = 0x070B;

// EM_SETEVENTMASK bits: which notifications the parent receives.
inline constexpr DWORD ENM_NONE = 0x00000000;
inline constexpr DWORD ENM_CHANGE = 0x00000001;
inline constexpr DWORD ENM_UPDATE = 0x00000002;
inline constexpr DWORD ENM_SCROLL = 0x00000004;
inline constexpr DWORD ENM_KEYEVENTS = 0x00010000;
inline constexpr DWORD ENM_MOUSEEVENTS = 0x00020000;
inline constexpr DWORD ENM_REQUESTRESIZE = 0x00040000;
inline constexpr DWORD ENM_SELCHANGE = 0x00080000;
inline constexpr DWORD ENM_PROTECTED = 0x00200000;
inline constexpr DWORD ENM_LINK = 0x04000000;

// Stream formats and flags.
inline constexpr WPARAM SF_TEXT = 0x0001;
inline constexpr WPARAM SF_RTF = 0x0002;
inline constexpr WPARAM SFF_PLAINRTF = 0x4000;
inline constexpr WPARAM SFF_SELECTION = 0x8000;

// Text modes.
inline constexpr WPARAM TM_PLAINTEXT = 1;
inline constexpr WPARAM TM_RICHTEXT = 2;
inline constexpr WPARAM TM_SINGLELEVELUNDO = 4;
inline constexpr WPARAM TM_MULTILEVELUNDO = 8;

// EM_SETCHARFORMAT targets.
inline constexpr WPARAM SCF_DEFAULT = 0x0000;
inline constexpr WPARAM SCF_SELECTION = 0x0001;
inline constexpr WPARAM SCF_WORD = 0x0002;
inline constexpr WPARAM SCF_ALL = 0x0004;

// Character format mask and effects.
inline constexpr DWORD CFM_BOLD = 0x00000001;
inline constexpr DWORD CFM_ITALIC = 0x00000002;
inline constexpr DWORD CFM_UNDERLINE = 0x00000004;
inline constexpr DWORD CFM_STRIKEOUT = 0x00000008;
inline constexpr DWORD CFM_PROTECTED = 0x00000010;
inline constexpr DWORD CFM_LINK = 0x00000020;
inline constexpr DWORD CFM_BACKCOLOR = 0x04000000;
inline constexpr DWORD CFM_CHARSET = 0x08000000;
inline constexpr DWORD CFM_OFFSET = 0x10000000;
inline constexpr DWORD CFM_FACE = 0x20000000;
inline constexpr DWORD CFM_COLOR = 0x40000000;
inline constexpr DWORD CFM_SIZE = 0x80000000;
inline constexpr DWORD CFE_BOLD = CFM_BOLD;
inline constexpr DWORD CFE_ITALIC = CFM_ITALIC;
inline constexpr DWORD CFE_UNDERLINE = CFM_UNDERLINE;
inline constexpr DWORD CFE_STRIKEOUT = CFM_STRIKEOUT;
inline constexpr DWORD CFE_PROTECTED = CFM_PROTECTED;
inline constexpr DWORD CFE_LINK = CFM_LINK;
inline constexpr DWORD CFE_AUTOBACKCOLOR = CFM_BACKCOLOR;
inline constexpr DWORD CFE_AUTOCOLOR = CFM_COLOR;

// Paragraph format mask and values.
inline constexpr DWORD PFM_STARTINDENT = 0x00000001;
inline constexpr DWORD PFM_RIGHTINDENT = 0x00000002;
inline constexpr DWORD PFM_OFFSET = 0x00000004;
inline constexpr DWORD PFM_ALIGNMENT = 0x00000008;
inline constexpr DWORD PFM_TABSTOPS = 0x00000010;
inline constexpr DWORD PFM_NUMBERING = 0x00000020;
inline constexpr DWORD PFM_OFFSETINDENT = 0x80000000;
inline constexpr WORD PFN_BULLET = 1;
inline constexpr WORD PFA_LEFT = 1;
inline constexpr WORD PFA_RIGHT = 2;
inline constexpr WORD PFA_CENTER = 3;
inline constexpr WORD PFA_JUSTIFY = 4;

// EM_GETTEXTEX and EM_GETTEXTLENGTHEX flags.
inline constexpr DWORD GT_DEFAULT = 0;
inline constexpr DWORD GT_USECRLF = 1;
inline constexpr DWORD GT_SELECTION = 2;
inline constexpr DWORD GTL_DEFAULT = 0;
inline constexpr DWORD GTL_USECRLF = 1;
inline constexpr DWORD GTL_PRECISE = 2;
inline constexpr DWORD GTL_CLOSE = 4;
inline constexpr DWORD GTL_NUMCHARS = 8;
inline constexpr DWORD GTL_NUMBYTES = 16;

// Stream callback errors the control itself reports in dwError.
inline constexpr DWORD kStreamReadError = 1;
inline constexpr DWORD kStreamWriteError = 2;

// The registered clipboard format of rich text.
inline constexpr char kRichTextClipboardFormat[] = "Rich Text Format";

struct CHARRANGE
{
    LONG cpMin = 0;
    LONG cpMax = 0;
};

inline constexpr int kFaceNameSize = 32;

struct CHARFORMAT
{
    UINT cbSize = sizeof(CHARFORMAT);
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    LONG yHeight = 0;  // twips
    LONG yOffset = 0;
    COLORREF crTextColor = 0;
    BYTE bCharSet = 0;
    BYTE bPitchAndFamily = 0;
    char szFaceName[kFaceNameSize] = {};
};
using CHARFORMATA = CHARFORMAT;

// CHARFORMAT with the background colour; the control tells the two apart by cbSize.
struct CHARFORMAT2 : CHARFORMAT
{
    CHARFORMAT2() { cbSize = sizeof(CHARFORMAT2); }
    WORD wWeight = 0;
    SHORT sSpacing = 0;
    COLORREF crBackColor = 0;
    DWORD lcid = 0;
    DWORD dwReserved = 0;
    SHORT sStyle = 0;
    WORD wKerning = 0;
    BYTE bUnderlineType = 0;
    BYTE bAnimation = 0;
    BYTE bRevAuthor = 0;
    BYTE bReserved1 = 0;
};
using CHARFORMAT2A = CHARFORMAT2;

inline constexpr int MAX_TAB_STOPS = 32;

// Indents in twips: dxStartIndent is where the first line starts, dxOffset where the others
// start relative to it.
struct PARAFORMAT
{
    UINT cbSize = sizeof(PARAFORMAT);
    DWORD dwMask = 0;
    WORD wNumbering = 0;
    WORD wReserved = 0;
    LONG dxStartIndent = 0;
    LONG dxRightIndent = 0;
    LONG dxOffset = 0;
    WORD wAlignment = 0;
    SHORT cTabCount = 0;
    LONG rgxTabs[MAX_TAB_STOPS] = {};
};

// The caller's stream callback: fill or take up to cb bytes at buffer and report the count in
// *transferred; a non-zero answer stops the stream and is kept in dwError.
using EDITSTREAMCALLBACK = DWORD (*)(std::uintptr_t cookie, BYTE* buffer, LONG cb, LONG* transferred);

struct EDITSTREAM
{
    std::uintptr_t dwCookie = 0;
    DWORD dwError = 0;
    EDITSTREAMCALLBACK pfnCallback = nullptr;
};

inline constexpr int kTwipsPerInch = 1440;

// Rectangles in twips; hdc is drawn on, hdcTarget is measured with.
struct FORMATRANGE
{
    HDC hdc = nullptr;
    HDC hdcTarget = nullptr;
    TRect rc{};
    TRect rcPage{};
    CHARRANGE chrg{};
};

struct GETTEXTEX
{
    DWORD cb = 0;  // bytes of the buffer, its terminator included
    DWORD flags = GT_DEFAULT;
    UINT codepage = 0;
    const char* lpDefaultChar = nullptr;
    BOOL* lpUsedDefChar = nullptr;
};

struct GETTEXTLENGTHEX
{
    DWORD flags = GTL_DEFAULT;
    UINT codepage = 0;
};

struct TEXTRANGE
{
    CHARRANGE chrg{};
    char* lpstrText = nullptr;
};


// EN_SELCHANGE; seltyp is SEL_EMPTY or SEL_TEXT (with SEL_MULTICHAR when more than one).
inline constexpr WORD SEL_EMPTY = 0x0000;
inline constexpr WORD SEL_TEXT = 0x0001;
inline constexpr WORD SEL_MULTICHAR = 0x0004;
struct SELCHANGE
{
    NMHDR nmhdr;
    CHARRANGE chrg;
    WORD seltyp = 0;
};

// EN_MSGFILTER: a key or mouse message about to be handled; a non-zero answer drops it.
struct MSGFILTER
{
    NMHDR nmhdr;
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// EN_REQUESTRESIZE: the size the content asks for, in client coordinates.
struct REQRESIZE
{
    NMHDR nmhdr;
    TRect rc{};
};

// EN_PROTECTED: the user (or EM_REPLACESEL) is about to change protected text in chrg; msg is
// the message that asked for it. A zero answer lets the change go on; any other refuses it, and
// so does an event mask without ENM_PROTECTED.
struct ENPROTECTED
{
    NMHDR nmhdr;
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    CHARRANGE chrg;
};

// EN_SAVECLIPBOARD: the window goes while the clipboard holds the cch characters it copied
// there (whatever the event mask). A zero answer keeps them there; any other empties the
// clipboard.
struct ENSAVECLIPBOARD
{
    NMHDR nmhdr;
    LONG cObjectCount = 0;
    LONG cch = 0;
};

// EN_LINK: a mouse message over a detected link and the link's characters.
struct ENLINK
{
    NMHDR nmhdr;
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    CHARRANGE chrg;
};

// The class procedure, for subclassers that call it directly.
LRESULT RichEditWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Makes loading the three rich edit libraries register their classes (the window system's
// start-up calls it); a library already loaded registers its classes at once.
void InstallRichEditLibraries();
// Registers or removes the classes one library brings: "Msftedit.dll", "Riched20.dll" or
// "Riched32.dll" (matched as the library table matches names).
void RegisterRichEditClasses(const char* libraryName);
void UnregisterRichEditClasses();
