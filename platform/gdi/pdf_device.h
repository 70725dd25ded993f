#pragma once

#include "platform/gdi/pixel_view.h"
#include "platform/rtl/windows_types.h"

#include <functional>
#include <string>

// The printer's device: a DC whose pages become pages of a PDF file. The DC records each drawing
// call with the state it was made in, and the page, when it ends, replays them as PDF paths:
// lines, shapes, fills and hatches stay sharp at any zoom, and every line of text is real PDF text
// in the face the text engine chose, so it can be searched and copied. Its glyphs go by the face's
// own advances, which keep the file small, as long as that leaves each within half a device pixel
// of where the text engine measured it; where it would not (justified text, letter spacing, the
// measured advances' rounding adding up) a glyph is placed where it was measured. A call a PDF cannot express
// (an XOR or other mix with what lies beneath, a picture, a region) becomes an image of just its
// own rectangle, but a whole picture copied plainly and enlarged is placed as its own pixels,
// scaled by the image matrix (a map's picture stays the size it was drawn). No picture of the whole page is kept, except for the raster twin: with a sink
// set, the pixel code also draws the page into pixels, which the sink receives for golden-image
// tests. Without the twin the page has no pixels to read back (GetPixel answers CLR_INVALID).
//
// Job state: created -> StartDoc -> (StartPage -> drawing -> EndPage)* -> EndDoc. AbortDoc leaves
// from anywhere and removes the unfinished file. Calls out of order fail with SP_ERROR. The file
// is written beside its name and renamed into place by EndDoc, so no half-written PDF remains.

struct DOCINFO
{
    int cbSize = sizeof(DOCINFO);
    const char* lpszDocName = nullptr;  // CP1251; becomes the document's title
    const char* lpszOutput = nullptr;   // a file name that replaces the DC's own, when given
    const char* lpszDatatype = nullptr;
    DWORD fwType = 0;
};
using DOCINFOA = DOCINFO;

inline constexpr int SP_ERROR = -1;

inline constexpr int DMORIENT_PORTRAIT = 1;
inline constexpr int DMORIENT_LANDSCAPE = 2;

// A PDF printer DC writing to path at resolutionDpi (72..2400) pixels per inch. The first page
// size is A4 portrait with no unprintable margin. nullptr for a bad resolution or empty path.
HDC CreatePdfDC(const std::string& path, int resolutionDpi = 600);
// Ends an unfinished job as AbortDoc does and deletes the DC. DeleteDC alone leaves the job's
// state behind until FinalizeGdi.
BOOL DeletePdfDC(HDC dc);
bool IsPdfDC(HDC dc);

// The paper of the pages started from now on: width and height in tenths of a millimetre (the
// unit of printer settings), turned when landscape. FALSE for sizes outside 10 mm .. 5 m or for
// a DC that is not a PDF printer.
BOOL SetPdfPageSize(HDC dc, int widthTenthsMm, int heightTenthsMm, int orientation = DMORIENT_PORTRAIT);
// The same in device pixels, for callers that already converted.
BOOL SetPdfPageSizePixels(HDC dc, int width, int height);
// The unprintable margin on every side, 0 to 50 mm (printers answer 0 or 5): GetDeviceCaps then
// answers it as PHYSICALOFFSETX/Y, and HORZRES/VERTRES shrink by twice the margin.
BOOL SetPdfPhysicalOffset(HDC dc, int offsetMm);

int StartDoc(HDC dc, const DOCINFO* info);
int StartDocA(HDC dc, const DOCINFO* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);

// The raster twin: with a sink set, each EndPage also renders the finished page (pixels and
// text, the whole sheet with its margins, white paper) and hands it over with its 1-based number.
using PdfPageSink = std::function<void(int pageNumber, const PixelView& page)>;
BOOL SetPdfRasterSink(HDC dc, PdfPageSink sink);
// A sink that writes "<prefix><number>.png" for each page.
PdfPageSink PngPageSink(const std::string& pathPrefix);

// Pages finished so far in the current or last job.
int PdfPageCount(HDC dc);

// Forgets every PDF job (FinalizeGdi and tests); unfinished files are removed.
void ClearPdfDevices();
