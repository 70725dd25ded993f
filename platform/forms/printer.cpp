/*
 * Runs print jobs by drawing into one PDF device and then either leaving the file in place or
 * sending it to a print queue. A job takes the file chosen in BeginDoc through NewPage to EndDoc,
 * which delivers it, or to Abort, which gives it up; the canvas holds the device only while a page
 * is open. Settings are kept per printer in a vector parallel to the name list, both filled on
 * first need, and changes of paper, orientation or margin are pushed to the device when it exists.
 * Index 0 means the PDF printer throughout. The paper table at the top serves both the settings
 * checks and the capability queries.
 */
#include "platform/forms/printer.h"

#include "platform/forms/cups_printers.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font_enum.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/program_paths.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace
{
// Sizes are in tenths of a millimetre: Letter is 8.5 by 11 inches, 215.9 by 279.4 mm, hence 2159
// and 2794. Codes 48 and 49 are absent, so a code is not an index (code 50 sits at index 47); look
// entries up with FindPaper.
constexpr PaperInfo kPapers[] = {
    {1, "Letter", 2159, 2794},
    {2, "Letter Small", 2159, 2794},
    {3, "Tabloid", 2794, 4318},
    {4, "Ledger", 4318, 2794},
    {5, "Legal", 2159, 3556},
    {6, "Statement", 1397, 2159},
    {7, "Executive", 1842, 2667},
    {8, "A3", 2970, 4200},
    {9, "A4", 2100, 2970},
    {10, "A4 Small", 2100, 2970},
    {11, "A5", 1480, 2100},
    {12, "B4 (JIS)", 2570, 3640},
    {13, "B5 (JIS)", 1820, 2570},
    {14, "Folio", 2159, 3302},
    {15, "Quarto", 2150, 2750},
    {16, "10x14", 2540, 3556},
    {17, "11x17", 2794, 4318},
    {18, "Note", 2159, 2794},
    {19, "Envelope #9", 984, 2254},
    {20, "Envelope #10", 1048, 2413},
    {21, "Envelope #11", 1143, 2635},
    {22, "Envelope #12", 1207, 2794},
    {23, "Envelope #14", 1270, 2921},
    {24, "C size sheet", 4318, 5588},
    {25, "D size sheet", 5588, 8636},
    {26, "E size sheet", 8636, 11176},
    {27, "Envelope DL", 1100, 2200},
    {28, "Envelope C5", 1620, 2290},
    {29, "Envelope C3", 3240, 4580},
    {30, "Envelope C4", 2290, 3240},
    {31, "Envelope C6", 1140, 1620},
    {32, "Envelope C65", 1140, 2290},
    {33, "Envelope B4", 2500, 3530},
    {34, "Envelope B5", 1760, 2500},
    {35, "Envelope B6", 1760, 1250},
    {36, "Envelope Italy", 1100, 2300},
    {37, "Envelope Monarch", 984, 1905},
    {38, "6 3/4 Envelope", 921, 1651},
    {39, "US Std Fanfold", 3778, 2794},
    {40, "German Std Fanfold", 2159, 3048},
    {41, "German Legal Fanfold", 2159, 3302},
    {42, "B4 (ISO)", 2500, 3530},
    {43, "Japanese Postcard", 1000, 1480},
    {44, "9x11", 2286, 2794},
    {45, "10x11", 2540, 2794},
    {46, "15x11", 3810, 2794},
    {47, "Envelope Invite", 2200, 2200},
    {50, "Letter Extra", 2413, 3048},
    {51, "Legal Extra", 2413, 3810},
    {52, "Tabloid Extra", 2969, 4572},
    {53, "A4 Extra", 2355, 3223},
    {54, "Letter Transverse", 2159, 2794},
    {55, "A4 Transverse", 2100, 2970},
    {56, "Letter Extra Transverse", 2413, 3048},
    {57, "SuperA/SuperA/A4", 2270, 3560},
    {58, "SuperB/SuperB/A3", 3050, 4870},
    {59, "Letter Plus", 2159, 3223},
    {60, "A4 Plus", 2100, 3300},
    {61, "A5 Transverse", 1480, 2100},
    {62, "B5 (JIS) Transverse", 1820, 2570},
    {63, "A3 Extra", 3220, 4450},
    {64, "A5 Extra", 1740, 2350},
    {65, "B5 (ISO) Extra", 2010, 2760},
    {66, "A2", 4200, 5940},
    {67, "A3 Transverse", 2970, 4200},
    {68, "A3 Extra Transverse", 3220, 4450},
    {256, "User-defined", 0, 0},
};
// 47 codes from 1 to 47, 19 from 50 to 68, and 256. DeviceCapabilities reports this count to
// callers that size their buffers by it.
static_assert(std::size(kPapers) == 67);

// 10 mm, the smallest side accepted for a custom paper.
constexpr int kMinPaperTenthsMm = 100;
constexpr int kMaxPaperTenthsMm = 32767;  // what the settings record's fields hold

// Answers a reference to the pointer itself, so Printer, SetPrinter and FreePrinter can replace
// what it holds.
TPrinter*& GlobalPrinter()
{
    static TPrinter* printer = nullptr;
    return printer;
}

// Cuts the name to fit and always terminates it: a 40-byte name in a 32-byte field keeps 31 bytes.
// The size must be at least 1, since size - 1 would wrap round at 0.
void CopyName(char* target, std::size_t size, std::string_view name)
{
    const std::size_t count = std::min(size - 1, name.size());
    std::memcpy(target, name.data(), count);
    target[count] = '\0';
}

// A title as a file name: separators and control characters become '_'.
AnsiString SafeFileName(const AnsiString& title)
{
    AnsiString name = title.empty() ? AnsiString("document") : title;
    // The cast matters where char is signed: bytes from 0x80 up, as in non-Latin titles, would be
    // negative there and be replaced as if they were control characters.
    for (char& c : name)
        if (IsPathDelimiter(c) || static_cast<unsigned char>(c) < 0x20 || c == ':')
            c = '_';
    // Dots are not replaced by the loop, so these two directory names can still get this far.
    if (name == "." || name == "..")
        name = "document";
    return name;
}

// Holds the notice in a function-local static, so it is constructed before its first use whatever
// the order of start-up.
TPrintedFileNotice& PrintedFileNotice()
{
    static TPrintedFileNotice notice;
    return notice;
}

// More prints of one title than this in one folder are refused rather than searched further.
constexpr int kMaxNumberedPrints = 9999;

// Makes a new, empty file in folder named after base ("<base>.pdf", else "<base> (2).pdf" and
// on) and answers its name: made with O_EXCL, the name cannot be taken by another job meanwhile.
AnsiString ReserveFreePdfName(const AnsiString& folder, const AnsiString& base)
{
    // With "Report.pdf" already in the folder, the first try fails with EEXIST and the second
    // makes "Report (2).pdf".
    const AnsiString stem = IncludeTrailingPathDelimiter(folder) + base;
    for (int number = 1; number <= kMaxNumberedPrints; ++number) {
        const AnsiString name = stem + (number == 1 ? AnsiString() : " (" + std::to_string(number) + ")") + ".pdf";
        const int file = ::open(NativePath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only the name is wanted: the empty file stays behind to hold it until the job writes
        // there, or until DropReservedJobFile deletes it.
        if (file >= 0) {
            ::close(file);
            return name;
        }
        // Only a taken name is worth another number; an error such as a missing folder or no
        // permission would come back for each of them.
        if (errno != EEXIST)
            throw EPrinter(Format(SPrinterOutputFailed, {name}));
    }
    throw EPrinter(Format(SPrinterOutputFailed, {stem + ".pdf"}));
}

// Font enumeration callback: data carries the TStringList that Fonts is filling, and a nonzero
// answer keeps the enumeration going.
int CollectFace(const LOGFONT* logFont, const TEXTMETRIC*, DWORD, LPARAM data)
{
    reinterpret_cast<TStringList*>(data)->Add(logFont->lfFaceName);
    return 1;
}
}  // namespace

void SetPrintedFileNotice(TPrintedFileNotice notice)
{
    PrintedFileNotice() = std::move(notice);
}

std::span<const PaperInfo> PaperSizes()
{
    return kPapers;
}

// The pointer is into the static table, so it stays valid and must not be freed.
const PaperInfo* FindPaper(short code)
{
    for (const PaperInfo& paper : kPapers)
        if (paper.Code == code)
            return &paper;
    return nullptr;
}

// What one printer remembers. The element of FSettings at an index belongs to the name at the same
// index in FPrinters, so the two must be rebuilt together. CustomWidth and CustomHeight keep their
// values while a table paper is selected.
struct TPrinter::Settings
{
    short PaperSize = DMPAPER_A4;
    int CustomWidth = 2100;  // tenths of a millimetre, for DMPAPER_USER
    int CustomHeight = 2970;
    TPrinterOrientation Orientation = poPortrait;
    Integer Copies = 1;
    bool Collate = false;
    short DefaultSource = DMBIN_AUTO;
    Integer OffsetMm = 0;
};

// Defined here rather than in the header because the vector of Settings needs the complete type
// when it is constructed and destroyed.
TPrinter::TPrinter() = default;

TPrinter::~TPrinter()
{
    // Must come first: Abort still needs the canvas, the device and the job's file name.
    if (FPrinting)
        Abort();
    // The canvas is a member and is destroyed after this body, so it must let go of the device
    // before the device is deleted.
    if (FCanvas)
        FCanvas->SetHandle(nullptr);
    if (FDC != nullptr)
        DeletePdfDC(FDC);
    if (FDeviceMode != nullptr)
        GlobalFree(FDeviceMode);
}

TStrings* TPrinter::Printers()
{
    if (!FPrinters) {
        FPrinters = std::make_unique<TStringList>();
        FPrinters->Add(AnsiString(SPdfPrinterName));
        // A queue that is itself named like the PDF printer is left out, so that looking the name
        // up gives index 0 and nothing else.
        for (const AnsiString& name : ListCupsDestinations())
            if (name != SPdfPrinterName)
                FPrinters->Add(name);
        // New elements get the default settings: A4, portrait, one copy, no margin.
        FSettings.resize(std::size_t(FPrinters->Count()));
        FPrinterIndex = std::min<Integer>(FPrinterIndex, FPrinters->Count() - 1);
    }
    return FPrinters.get();
}

// Lists the printers anew and carries settings over by name, because positions may shift: if the
// selected queue was at index 2 and the one before it has gone, the selection follows it to index
// 1. A new printer starts with defaults, and when the selected one has gone the selection falls
// back to index 0.
void TPrinter::Refresh()
{
    CheckNotPrinting();
    const AnsiString current = Printers()->Strings(FPrinterIndex);
    std::vector<Settings> old = std::move(FSettings);
    // Moving the list out leaves FPrinters null, which is what makes the next Printers() call
    // build it again.
    std::unique_ptr<TStringList> oldNames = std::move(FPrinters);
    FPrinterIndex = 0;
    Printers();
    for (Integer i = 0; i < FPrinters->Count(); ++i) {
        const Integer before = oldNames->IndexOf(FPrinters->Strings(i));
        if (before >= 0)
            FSettings[std::size_t(i)] = old[std::size_t(before)];
        if (FPrinters->Strings(i) == current)
            FPrinterIndex = i;
    }
    ApplyPageSetup();
}

// Calls Printers() first because FSettings is empty until the list exists. The reference lasts
// only until Refresh rebuilds the vector.
TPrinter::Settings& TPrinter::Current()
{
    Printers();
    return FSettings[std::size_t(FPrinterIndex)];
}

Integer TPrinter::GetPrinterIndex()
{
    Printers();
    return FPrinterIndex;
}

// The index is checked before it is stored, so a refused value leaves the selection as it was.
void TPrinter::SetPrinterIndex(Integer value)
{
    CheckNotPrinting();
    if (value == -1)
        value = 0;
    if (value < 0 || value >= Printers()->Count())
        throw EPrinter(SInvalidPrinter);
    FPrinterIndex = value;
    ApplyPageSetup();
}

void TPrinter::CheckNotPrinting()
{
    if (FPrinting)
        throw EPrinter(SPrinting);
}

// Creates the device on first need and keeps it for later queries and jobs. FDC has to be set
// before ApplyPageSetup is called, as that returns at once without a device.
HDC TPrinter::GetHandle()
{
    if (FDC == nullptr) {
        // The DC's own file name is never written: each job names its file in StartDoc.
        FDC = CreatePdfDC(NativePath(JobFileName()), kResolution);
        Verify(FDC != nullptr);
        ApplyPageSetup();
    }
    return FDC;
}

// Pushes the current printer's paper, orientation and margin to the device. Without a device there
// is nothing to do, since GetHandle calls this again when it creates one. The lengths go in
// portrait order even for landscape: A4 is passed as 2100 by 2970 with DMORIENT_LANDSCAPE, so do
// not swap them here.
void TPrinter::ApplyPageSetup()
{
    if (FDC == nullptr)
        return;
    const TSize paper = PaperSizeTenthsMm();
    const Settings& settings = Current();
    SetPdfPageSize(FDC, paper.cx, paper.cy,
                   settings.Orientation == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
    SetPdfPhysicalOffset(FDC, settings.OffsetMm);
}

// Code 256 has an entry of 0 by 0 in the table, so it must be answered from the custom lengths
// before the lookup.
TSize TPrinter::PaperSizeTenthsMm()
{
    const Settings& settings = Current();
    if (settings.PaperSize == DMPAPER_USER)
        return {settings.CustomWidth, settings.CustomHeight};
    const PaperInfo* paper = FindPaper(settings.PaperSize);
    Verify(paper != nullptr);
    return {paper->Width, paper->Height};
}

// The name before any numbering. It serves to create the device and as the PDF printer's port;
// BeginDoc may settle on a numbered one instead.
AnsiString TPrinter::JobFileName() const
{
    if (!FOutputFileName.empty())
        return FOutputFileName;
    return IncludeTrailingPathDelimiter(DocumentsFolder()) + SafeFileName(FTitle) + ".pdf";
}

// Deletes the job's file only if ReserveFreePdfName made it for this job. A file named by
// SetOutputFileName is never deleted here, and a second call does nothing.
void TPrinter::DropReservedJobFile()
{
    if (FJobFileReserved)
        ::DeleteFile(FJobFile);
    FJobFileReserved = false;
}

// Chooses the job's file in one of three ways: the caller's name as it is, a newly reserved name
// in the documents folder, or a temporary file for a queue. The object counts as printing only
// once both the document and its first page have started.
void TPrinter::BeginDoc()
{
    CheckNotPrinting();
    HDC dc = GetHandle();
    ApplyPageSetup();
    const bool toFile = FPrinterIndex == 0;
    FJobFileReserved = false;
    if (toFile && !FOutputFileName.empty()) {
        FJobFile = FOutputFileName;
    } else if (toFile) {
        FJobFile = ReserveFreePdfName(DocumentsFolder(), SafeFileName(FTitle));
        FJobFileReserved = true;
    } else {
        // A writable array, because mkstemp replaces the X characters in place with the name it
        // created.
        char pattern[] = "/tmp/print_job_XXXXXX";
        const int file = mkstemp(pattern);
        if (file < 0)
            throw EPrinter(Format(SPrinterOutputFailed, {pattern}));
        close(file);
        FJobFile = SystemPath(pattern);
    }
    // Kept in a named variable because info holds only a pointer into it, which must still be
    // valid when StartDoc runs.
    const std::string nativeFile = NativePath(FJobFile);
    DOCINFO info;
    info.lpszDocName = FTitle.c_str();
    info.lpszOutput = nativeFile.c_str();
    if (StartDoc(dc, &info) <= 0 || StartPage(dc) <= 0) {
        // FPrinting is still false, so Abort would throw here; the clean-up is done by hand
        // instead.
        AbortDoc(dc);
        if (!toFile)
            ::DeleteFile(FJobFile);
        DropReservedJobFile();
        throw EPrinter(Format(SPrinterOutputFailed, {FJobFile}));
    }
    FPrinting = true;
    FAborted = false;
    FPageNumber = 1;
    TCanvas* canvas = GetCanvas();
    canvas->SetHandle(dc);
    // Point sizes must be converted at the printer's resolution rather than the screen's: at 600
    // pixels per inch, 12 points are 100 pixels.
    canvas->GetFont()->SetPixelsPerInch(GetDeviceCaps(dc, LOGPIXELSY));
}

void TPrinter::NewPage()
{
    if (!FPrinting)
        throw EPrinter(SNotPrinting);
    // The canvas is detached while no page is open and attached again once the next one has
    // started.
    FCanvas->SetHandle(nullptr);
    if (::EndPage(FDC) <= 0 || ::StartPage(FDC) <= 0) {
        // Abort needs FPrinting to be true, as it still is here. It leaves FJobFile set, so the
        // message below can name the file.
        Abort();
        throw EPrinter(Format(SPrinterOutputFailed, {FJobFile}));
    }
    FCanvas->SetHandle(FDC);
    ++FPageNumber;
}

// Finishes the page and the document, then delivers: the PDF printer records the file's name,
// while a queue is sent the temporary file.
void TPrinter::EndDoc()
{
    if (!FPrinting)
        throw EPrinter(SNotPrinting);
    FCanvas->SetHandle(nullptr);
    // Cleared before the calls that can fail, so the printer is idle again however this method
    // ends and a new job can begin.
    FPrinting = false;
    const bool written = ::EndPage(FDC) > 0 && ::EndDoc(FDC) > 0;
    if (!written) {
        AbortDoc(FDC);
        DropReservedJobFile();
        throw EPrinter(Format(SPrinterOutputFailed, {FJobFile}));
    }
    if (FPrinterIndex == 0) {
        FLastOutputFile = FJobFile;
        // Clearing the flag hands the finished file over, so that no later clean-up deletes it.
        // The old value decides on the notice: a file the caller named itself is not announced.
        if (std::exchange(FJobFileReserved, false) && PrintedFileNotice())
            PrintedFileNotice()(FJobFile);
        return;
    }
    const AnsiString destination = FPrinters->Strings(FPrinterIndex);
    // The copy count is passed on with the file; the PDF printer's branch above does not use it.
    // The temporary file is deleted whether or not the send succeeded, so the error names the
    // queue.
    const bool sent = SendPdfToCups(destination, FJobFile, Current().Copies, FTitle);
    ::DeleteFile(FJobFile);
    if (!sent)
        throw EPrinter(Format(SPrinterSendFailed, {destination}));
}

// Ends the job without delivering it. Temporary and reserved files are deleted, and LastOutputFile
// keeps naming the last job that finished.
void TPrinter::Abort()
{
    if (!FPrinting)
        throw EPrinter(SNotPrinting);
    FCanvas->SetHandle(nullptr);
    AbortDoc(FDC);
    if (FPrinterIndex != 0)
        ::DeleteFile(FJobFile);
    DropReservedJobFile();
    FPrinting = false;
    FAborted = true;
}

TCanvas* TPrinter::GetCanvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TCanvas>();
    return FCanvas.get();
}

Integer TPrinter::GetPageWidth()
{
    return GetDeviceCaps(GetHandle(), HORZRES);
}

Integer TPrinter::GetPageHeight()
{
    return GetDeviceCaps(GetHandle(), VERTRES);
}

TStrings* TPrinter::Fonts()
{
    if (!FFonts) {
        FFonts = std::make_unique<TStringList>();
        // Both options must be set before the first Add: duplicates are dropped only in a sorted
        // list, and the enumeration can report one face several times, once for each character
        // set.
        FFonts->SetSorted(true);
        FFonts->SetDuplicates(dupIgnore);
        LOGFONT logFont{};
        logFont.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesEx(GetHandle(), &logFont, &CollectFace, reinterpret_cast<LPARAM>(FFonts.get()), 0);
    }
    return FFonts.get();
}

TPrinterOrientation TPrinter::GetOrientation()
{
    return Current().Orientation;
}

void TPrinter::SetOrientation(TPrinterOrientation value)
{
    CheckNotPrinting();
    Current().Orientation = value;
    ApplyPageSetup();
}

Integer TPrinter::GetCopies()
{
    return Current().Copies;
}

void TPrinter::SetCopies(Integer value)
{
    CheckNotPrinting();
    // Out-of-range values are corrected, not refused: 0 becomes 1 and 20000 becomes 9999, the
    // limit DC_COPIES reports.
    Current().Copies = std::clamp<Integer>(value, 1, 9999);
}

short TPrinter::GetPaperSize()
{
    return Current().PaperSize;
}

void TPrinter::SetPaperSize(short code)
{
    CheckNotPrinting();
    // DMPAPER_USER passes this test because the table has an entry for it; the paper then takes
    // the custom lengths last stored, 2100 by 2970 at first.
    if (FindPaper(code) == nullptr)
        throw EPrinter(SInvalidPrinter);
    Current().PaperSize = code;
    ApplyPageSetup();
}

void TPrinter::SetCustomPaperSize(int widthTenthsMm, int heightTenthsMm)
{
    CheckNotPrinting();
    // Both sides are checked before anything is stored. The upper limit keeps the narrowing to
    // short in CurrentSettings from overflowing.
    if (widthTenthsMm < kMinPaperTenthsMm || heightTenthsMm < kMinPaperTenthsMm ||
        widthTenthsMm > kMaxPaperTenthsMm || heightTenthsMm > kMaxPaperTenthsMm)
        throw EPrinter(SInvalidPrinter);
    Settings& settings = Current();
    settings.PaperSize = DMPAPER_USER;
    settings.CustomWidth = widthTenthsMm;
    settings.CustomHeight = heightTenthsMm;
    ApplyPageSetup();
}

Integer TPrinter::GetPhysicalOffsetMm()
{
    return Current().OffsetMm;
}

void TPrinter::SetPhysicalOffsetMm(Integer value)
{
    CheckNotPrinting();
    Current().OffsetMm = std::clamp<Integer>(value, 0, 50);
    ApplyPageSetup();
}

DEVMODE TPrinter::CurrentSettings()
{
    // Current() also makes sure that FPrinters exists, which is used directly below.
    const Settings& settings = Current();
    const TSize paper = PaperSizeTenthsMm();
    DEVMODE mode;
    CopyName(mode.dmDeviceName, sizeof mode.dmDeviceName, FPrinters->Strings(FPrinterIndex));
    // Marks the fields that ApplySettings may take back. The margin has no field in the record, so
    // it does not travel with it.
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_DEFAULTSOURCE |
                    DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLLATE;
    mode.dmOrientation = settings.Orientation == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    mode.dmPaperSize = settings.PaperSize;
    mode.dmPaperWidth = short(paper.cx);
    mode.dmPaperLength = short(paper.cy);
    mode.dmCopies = short(settings.Copies);
    mode.dmCollate = settings.Collate ? 1 : 0;
    mode.dmDefaultSource = settings.DefaultSource;
    mode.dmPrintQuality = kResolution;
    mode.dmYResolution = kResolution;
    if (const PaperInfo* info = FindPaper(settings.PaperSize))
        CopyName(mode.dmFormName, sizeof mode.dmFormName, info->Name);
    return mode;
}

// Takes over only the fields flagged in dmFields and leaves the others as they are. Unusable paper
// values are skipped without an error: code 48, which the table lacks, keeps the current paper.
void TPrinter::ApplySettings(const DEVMODE& mode)
{
    CheckNotPrinting();
    Settings& settings = Current();
    if (mode.dmFields & DM_ORIENTATION)
        settings.Orientation = mode.dmOrientation == DMORIENT_LANDSCAPE ? poLandscape : poPortrait;
    if ((mode.dmFields & DM_PAPERSIZE) && mode.dmPaperSize != DMPAPER_USER && FindPaper(mode.dmPaperSize) != nullptr)
        settings.PaperSize = mode.dmPaperSize;
    // A size of its own counts when both lengths are given and usable, or the code says so.
    const bool hasLengths = (mode.dmFields & DM_PAPERWIDTH) && (mode.dmFields & DM_PAPERLENGTH) &&
                            mode.dmPaperWidth >= kMinPaperTenthsMm && mode.dmPaperLength >= kMinPaperTenthsMm;
    // CurrentSettings fills in the lengths for table papers too, so a table code must win over
    // them: code 8 with leftover lengths of 2100 by 2970 selects A3. Code 256 with 1000 by 1500
    // selects that custom size, but with a width of 90 it changes nothing.
    if (hasLengths && ((mode.dmFields & DM_PAPERSIZE) == 0 || mode.dmPaperSize == DMPAPER_USER)) {
        settings.PaperSize = DMPAPER_USER;
        settings.CustomWidth = mode.dmPaperWidth;
        settings.CustomHeight = mode.dmPaperLength;
    }
    if (mode.dmFields & DM_COPIES)
        settings.Copies = std::clamp<Integer>(mode.dmCopies, 1, 9999);
    if (mode.dmFields & DM_COLLATE)
        settings.Collate = mode.dmCollate != 0;
    if (mode.dmFields & DM_DEFAULTSOURCE)
        settings.DefaultSource = mode.dmDefaultSource;
    ApplyPageSetup();
}

// Each name buffer that is not null must have room for 128 bytes; longer names are cut.
void TPrinter::GetPrinter(char* device, char* driver, char* port, HGLOBAL& deviceMode)
{
    const AnsiString name = Printers()->Strings(FPrinterIndex);
    if (device != nullptr)
        CopyName(device, 128, name);
    if (driver != nullptr)
        CopyName(driver, 128, FPrinterIndex == 0 ? "PDF" : "CUPS");
    if (port != nullptr)
        CopyName(port, 128, FPrinterIndex == 0 ? JobFileName() : name);
    // One block is allocated and then refilled on each call, so an earlier handle shows the newer
    // settings too. If the allocation fails, deviceMode comes back null.
    if (FDeviceMode == nullptr)
        FDeviceMode = GlobalAlloc(GHND, sizeof(DEVMODE));
    if (FDeviceMode != nullptr) {
        if (void* bytes = GlobalLock(FDeviceMode)) {
            const DEVMODE mode = CurrentSettings();
            std::memcpy(bytes, &mode, sizeof mode);
            GlobalUnlock(FDeviceMode);
        }
    }
    deviceMode = FDeviceMode;
}

void TPrinter::SetPrinter(const char* device, const char*, const char*, HGLOBAL deviceMode)
{
    CheckNotPrinting();
    const Integer index = device != nullptr ? Printers()->IndexOf(device) : -1;
    if (index < 0)
        throw EPrinter(SInvalidPrinter);
    // The printer is switched before the record is applied, because ApplySettings writes to the
    // current printer's settings.
    FPrinterIndex = index;
    // A block smaller than the record is not read; the printer is still selected and keeps its own
    // settings.
    if (deviceMode != nullptr && GlobalSize(deviceMode) >= sizeof(DEVMODE)) {
        if (const void* bytes = GlobalLock(deviceMode)) {
            DEVMODE mode;
            std::memcpy(&mode, bytes, sizeof mode);
            GlobalUnlock(deviceMode);
            ApplySettings(mode);
            return;
        }
    }
    ApplyPageSetup();
}

// After FreePrinter or SetPrinter(nullptr), the next call makes a new printer with default
// settings.
TPrinter* Printer()
{
    if (GlobalPrinter() == nullptr)
        GlobalPrinter() = new TPrinter();
    return GlobalPrinter();
}

TPrinter* SetPrinter(TPrinter* printer)
{
    TPrinter* previous = GlobalPrinter();
    GlobalPrinter() = printer;
    return previous;
}

void FreePrinter()
{
    delete GlobalPrinter();
    GlobalPrinter() = nullptr;
}

// --- Driver queries ---------------------------------------------------------------------------------

namespace
{
// Goes through Printer(), so a capability query can create the application's printer and list the
// queues.
bool IsKnownDevice(const char* device)
{
    return device != nullptr && Printer()->Printers()->IndexOf(device) >= 0;
}
}  // namespace

// Every listed device gets the same answers, from the paper table and constants; port and settings
// play no part. The three paper queries use the same order, so entry i of each describes the same
// paper. With 67 papers, the names need 67 * 64 = 4288 bytes of output.
int DeviceCapabilities(const char* device, const char*, WORD capability, char* output, const DEVMODE*)
{
    if (!IsKnownDevice(device))
        return -1;
    const int count = int(std::size(kPapers));
    switch (capability) {
    case DC_PAPERS:
        if (output != nullptr)
            for (int i = 0; i < count; ++i) {
                const WORD code = WORD(kPapers[i].Code);
                // Copied bytewise because output is a plain char buffer that need not be aligned
                // for the type written.
                std::memcpy(output + i * sizeof(WORD), &code, sizeof code);
            }
        return count;
    case DC_PAPERNAMES:
        if (output != nullptr)
            for (int i = 0; i < count; ++i) {
                // Clears the whole slot, so no old bytes remain after a short name's terminator.
                std::memset(output + i * kPaperNameChars, 0, kPaperNameChars);
                CopyName(output + i * kPaperNameChars, kPaperNameChars, kPapers[i].Name);
            }
        return count;
    case DC_PAPERSIZE:
        if (output != nullptr)
            for (int i = 0; i < count; ++i) {
                const TPoint size{kPapers[i].Width, kPapers[i].Height};
                std::memcpy(output + i * sizeof(TPoint), &size, sizeof size);
            }
        return count;
    case DC_BINS:
        if (output != nullptr) {
            const WORD code = DMBIN_AUTO;
            std::memcpy(output, &code, sizeof code);
        }
        return 1;
    case DC_BINNAMES:
        if (output != nullptr) {
            std::memset(output, 0, kBinNameChars);
            CopyName(output, kBinNameChars, SDefaultBinName);
        }
        return 1;
    case DC_COPIES:
        return 9999;
    case DC_ORIENTATION:
        return 90;
    default:
        return -1;
    }
}

int DeviceCapabilitiesA(const char* device, const char* port, WORD capability, char* output, const DEVMODE* devMode)
{
    return DeviceCapabilities(device, port, capability, output, devMode);
}
