/*
 * Keeps the paper, orientation and bin of the current printer in public members, either for a
 * system printer or for a virtual one held at the last index of the printer list. Outside a
 * running job a request is stored in those members, applied, and for a system printer read back
 * from the driver, so that they show what was accepted rather than what was asked. Inside a job
 * only SetJobPaper changes them. GetGeometry then measures the page from the same state. One
 * shared wrapper serves the engine, and InitializeReportPrinter has to create it before FrPrinter
 * is called.
 */
#include "report/report_printer.h"

#include "platform/forms/print_dialogs.h"
#include "platform/forms/printer.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/pdf_device.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/numbers.h"
#include "report/report_engine.h"
#include "report/report_strings.h"

#include <cstring>
#include <memory>

namespace
{
constexpr Integer kResFirstPaperName = 55008;
constexpr Integer kResDefaultBin = 55435;
constexpr Integer kNoBin = -1;
constexpr Integer kPageDefaultBin = 0xFFFF;  // how pages store "the printer's default bin"

// The static is built on the first call, so its use does not depend on the order in which source
// files are initialized. It stays empty until InitializeReportPrinter fills it.
std::unique_ptr<TfrPrinter>& PrinterHolder()
{
    static std::unique_ptr<TfrPrinter> holder;
    return holder;
}

// Reads one of the driver's name lists: count entries of width characters, NUL-padded.
std::vector<AnsiString> DriverNames(const AnsiString& device, const AnsiString& port, WORD capability,
                                    int width, int count)
{
    std::vector<char> buffer(std::size_t(count) * std::size_t(width) + 1, '\0');
    DeviceCapabilities(device.c_str(), port.c_str(), capability, buffer.data(), nullptr);
    std::vector<AnsiString> names;
    for (int i = 0; i < count; ++i) {
        // A name that fills its whole entry has no closing NUL, so strnlen stops at the width
        // instead of running into the next name.
        const char* name = buffer.data() + std::size_t(i) * std::size_t(width);
        names.emplace_back(name, strnlen(name, std::size_t(width)));
    }
    return names;
}

// The driver writes 16-bit unsigned codes, widened here to Integer. No code read this way can be
// negative, which keeps kNoBin (-1) distinct from every bin in the driver's list.
std::vector<Integer> DriverCodes(const AnsiString& device, const AnsiString& port, WORD capability, int count)
{
    std::vector<WORD> codes(static_cast<std::size_t>(count));
    DeviceCapabilities(device.c_str(), port.c_str(), capability, reinterpret_cast<char*>(codes.data()), nullptr);
    return {codes.begin(), codes.end()};
}

Integer ToUnits(int devicePixels, double scale)
{
    return Integer(Round(devicePixels * scale));
}
}

// The names are stored in the order of the paper table, so the position gives the string number:
// the entry at index 2 has the name 55010.
AnsiString PaperName(Integer code)
{
    const std::span<const PaperInfo> papers = PaperSizes();
    for (std::size_t i = 0; i < papers.size(); ++i)
        if (papers[i].Code == code)
            return LoadReportString(kResFirstPaperName + Integer(i));
    return {};
}

// With one name in the list and both indexes still 0, IsVirtual answers true and nothing reaches
// for FPrinter, which is null until SetPrinterObject.
TfrPrinter::TfrPrinter()
{
    FPrinters.Add(LoadReportString(kResVirtualPrinter));
    SetVirtualPrinter();
}

// The virtual printer goes last, so a system printer has the same index here as in the platform's
// list: with three system printers these are 0 to 2 and the virtual one is 3. A virtual printer
// chosen earlier is given up for the platform's current printer when there is one.
void TfrPrinter::SetPrinterObject(TPrinter* printer)
{
    FPrinter = printer;
    FPrinters.Clear();
    if (printer != nullptr)
        FPrinters.AddStrings(*printer->Printers());
    FPrinters.Add(LoadReportString(kResVirtualPrinter));
    FVirtualIndex = FPrinters.Count() - 1;
    if (FVirtualIndex == 0) {
        FPrinterIndex = 0;
        SetVirtualPrinter();
        return;
    }
    FPrinterIndex = printer->GetPrinterIndex();
    ReadSystemSettings();
}

void TfrPrinter::SetPrinterIndex(Integer index)
{
    if (index == FPrinterIndex || index < 0 || index >= FPrinters.Count())
        return;
    // The index has to change before IsVirtual is asked, because that compares it with
    // FVirtualIndex.
    FPrinterIndex = index;
    if (IsVirtual()) {
        SetVirtualPrinter();
        return;
    }
    FPrinter->SetPrinterIndex(index);
    ReadSystemSettings();
}

void TfrPrinter::ResetBins()
{
    BinCodes.assign(1, kNoBin);
    BinNames.assign(1, LoadReportString(kResDefaultBin));
}

// Only the lists, the device names and the measures are replaced; FPrinterIndex is not touched.
// PaperSize, Orientation and Bin keep their values, so the paper asked for last carries over to
// the virtual printer.
void TfrPrinter::SetVirtualPrinter()
{
    Device = Driver = Port = AnsiString();
    PaperCodes.clear();
    PaperNames.clear();
    const std::span<const PaperInfo> papers = PaperSizes();
    for (std::size_t i = 0; i < papers.size(); ++i) {
        PaperCodes.push_back(papers[i].Code);
        PaperNames.push_back(LoadReportString(kResFirstPaperName + Integer(i)));
    }
    ResetBins();
    ApplyVirtualSettings();
}

void TfrPrinter::ApplyVirtualSettings()
{
    PaperSettings paper{PaperSize, PaperWidth, PaperHeight, Orientation, Bin};
    ApplyVirtualPaper(paper);
    // ApplyVirtualPaper works on the record it is given, and only the measures are taken back from
    // it. The geometry it answers is dropped, as GetGeometry works it out again when needed.
    PaperWidth = paper.Width;
    PaperHeight = paper.Height;
}

void TfrPrinter::ReadSystemSettings()
{
    try {
        char device[128], driver[128], port[128];
        HGLOBAL handle = nullptr;
        FPrinter->GetPrinter(device, driver, port, handle);
        const auto* mode = handle != nullptr ? static_cast<const DEVMODE*>(GlobalLock(handle)) : nullptr;
        if (mode == nullptr) {
            SetVirtualPrinter();
            return;
        }
        // The record is copied because the pointer is good only while the memory is locked.
        const DEVMODE settings = *mode;
        GlobalUnlock(handle);
        Device = device;
        Driver = driver;
        Port = port;
        HDC dc = FPrinter->GetHandle();
        PaperSize = settings.dmPaperSize;
        // An inch is 254 tenths of a millimetre: 4960 pixels at 600 dots per inch give 2099.7,
        // stored as 2100. Each axis uses its own resolution.
        PaperWidth = Integer(Round(GetDeviceCaps(dc, PHYSICALWIDTH) * 254.0 / GetDeviceCaps(dc, LOGPIXELSX)));
        PaperHeight = Integer(Round(GetDeviceCaps(dc, PHYSICALHEIGHT) * 254.0 / GetDeviceCaps(dc, LOGPIXELSY)));
        // Needs Device and Port, which name the printer in the driver queries, so it cannot move
        // above their assignment.
        ReadSystemPapers();
        Bin = settings.dmDefaultSource;
        Orientation = settings.dmOrientation == DMORIENT_PORTRAIT ? 0 : 1;
    } catch (const Exception&) {
        // A printer that fails while its settings are read leaves the report on the virtual one.
        FPrinterIndex = FVirtualIndex;
        SetVirtualPrinter();
    }
}

void TfrPrinter::ReadSystemPapers()
{
    // Without an output buffer the call answers the number of entries, or -1 on failure; the tests
    // for more than 0 cover both a failure and an empty list.
    const int papers = std::min<int>(DeviceCapabilities(Device.c_str(), Port.c_str(), DC_PAPERS, nullptr, nullptr),
                                     kMaxPapers);
    PaperCodes = papers > 0 ? DriverCodes(Device, Port, DC_PAPERS, papers) : std::vector<Integer>{};
    PaperNames = papers > 0 ? DriverNames(Device, Port, DC_PAPERNAMES, kPaperNameChars, papers)
                            : std::vector<AnsiString>{};
    PaperNames.resize(PaperCodes.size());
    ResetBins();
    const int bins = std::min<int>(DeviceCapabilities(Device.c_str(), Port.c_str(), DC_BINS, nullptr, nullptr),
                                   kMaxPapers);
    if (bins <= 0)
        return;
    const std::vector<Integer> codes = DriverCodes(Device, Port, DC_BINS, bins);
    const std::vector<AnsiString> names = DriverNames(Device, Port, DC_BINNAMES, kBinNameChars, bins);
    // The driver's bins follow the entry made by ResetBins, so index 0 remains the default bin,
    // and codes and names stay in step.
    BinCodes.insert(BinCodes.end(), codes.begin(), codes.end());
    BinNames.insert(BinNames.end(), names.begin(), names.end());
}

bool TfrPrinter::IsEqualSettings(Integer paperSize, Integer width, Integer height, Byte orientation,
                                 Integer bin) const
{
    if (paperSize != PaperSize)
        return false;
    // Custom paper is told apart by its measures. They may differ by one tenth of a millimetre,
    // since measures read back from device pixels are rounded: 2101 matches 2100, 2102 does not.
    // The bin is not compared here.
    if (paperSize == kCustomPaper)
        return std::abs(width - PaperWidth) <= 1 && std::abs(height - PaperHeight) <= 1 &&
               orientation == Orientation;
    // For a listed paper the code settles the size, so width and height are ignored. A request for
    // the default bin is met by whatever bin is in force.
    return orientation == Orientation && (bin == Bin || bin == kNoBin);
}

bool TfrPrinter::Printing() const
{
    return FPrinter != nullptr && FPrinter->Printing();
}

void TfrPrinter::SetPrinterInfo(Integer paperSize, Integer width, Integer height, Integer bin, Byte orientation,
                                bool force)
{
    if (Printing())
        return;
    if (!force && IsEqualSettings(paperSize, width, height, orientation, bin))
        return;
    // Both apply methods take their input from these members, so they are stored first.
    PaperSize = paperSize;
    PaperWidth = width;
    PaperHeight = height;
    Bin = bin;
    Orientation = orientation;
    if (IsVirtual())
        ApplyVirtualSettings();
    else
        ApplySystemSettings();
}

void TfrPrinter::SetJobPaper(const PaperSettings& paper)
{
    const Integer bin = paper.Bin == kPageDefaultBin ? kNoBin : paper.Bin;
    if (IsVirtual() || !Printing()) {
        SetPrinterInfo(paper.Size, paper.Width, paper.Height, bin, paper.Orientation, false);
        return;
    }
    // SetPrinterInfo does nothing during a job, so the page size is changed on the device itself.
    // That call wants the paper upright with the orientation apart: a landscape page of 2970 by
    // 2100 is passed as 2100 by 2970. If the device refuses, the members keep describing the paper
    // still in force.
    PaperSettings turned = paper;
    ApplyVirtualPaper(turned);
    const bool landscape = paper.Orientation == 1;
    const Integer portraitWidth = landscape ? turned.Height : turned.Width;
    const Integer portraitHeight = landscape ? turned.Width : turned.Height;
    if (!SetPdfPageSize(FPrinter->GetHandle(), portraitWidth, portraitHeight,
                        landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT))
        return;
    PaperSize = paper.Size;
    PaperWidth = turned.Width;
    PaperHeight = turned.Height;
    Orientation = paper.Orientation;
    Bin = bin;
}

void TfrPrinter::ApplySystemSettings()
{
    DEVMODE mode = FPrinter->CurrentSettings();
    // These flags tell the driver which members of the record count, so each optional member set
    // below adds its own flag.
    mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES;
    mode.dmPaperSize = short(PaperSize);
    if (PaperSize == kCustomPaper) {
        // The settings record holds the paper portrait; the page gives it turned.
        const bool turned = Orientation == 1;
        mode.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        mode.dmPaperWidth = short(turned ? PaperHeight : PaperWidth);
        mode.dmPaperLength = short(turned ? PaperWidth : PaperHeight);
    }
    mode.dmOrientation = Orientation == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    mode.dmCopies = 1;
    // For the default bin the flag is left out, so no particular bin is asked of the driver.
    if (Bin != kNoBin) {
        mode.dmFields |= DM_DEFAULTSOURCE;
        mode.dmDefaultSource = short(Bin);
    }
    FPrinter->ApplySettings(mode);
    // Reading back replaces the request with what the driver took; ApplyPrinterPaper compares
    // PaperSize afterwards to find out whether a paper was refused.
    ReadSystemSettings();
}

PageGeometry TfrPrinter::GetGeometry()
{
    if (IsVirtual()) {
        PaperSettings paper{PaperSize, PaperWidth, PaperHeight, Orientation, Bin};
        return ApplyVirtualPaper(paper);
    }
    HDC dc = FPrinter->GetHandle();
    // Report units per device pixel, apart for each axis because a printer may have different
    // resolutions across and down.
    const double scaleX = kUnitsPerInch / GetDeviceCaps(dc, LOGPIXELSX);
    const double scaleY = kUnitsPerInch / GetDeviceCaps(dc, LOGPIXELSY);
    PageGeometry g;
    g.PaperWidthDevice = GetDeviceCaps(dc, PHYSICALWIDTH);
    g.PaperHeightDevice = GetDeviceCaps(dc, PHYSICALHEIGHT);
    g.OffsetXDevice = GetDeviceCaps(dc, PHYSICALOFFSETX);
    g.OffsetYDevice = GetDeviceCaps(dc, PHYSICALOFFSETY);
    g.PrintableWidthDevice = GetDeviceCaps(dc, HORZRES);
    g.PrintableHeightDevice = GetDeviceCaps(dc, VERTRES);
    g.PaperWidth = ToUnits(g.PaperWidthDevice, scaleX);
    g.PaperHeight = ToUnits(g.PaperHeightDevice, scaleY);
    g.OffsetX = ToUnits(g.OffsetXDevice, scaleX);
    g.OffsetY = ToUnits(g.OffsetYDevice, scaleY);
    g.PrintableWidth = ToUnits(g.PrintableWidthDevice, scaleX);
    g.PrintableHeight = ToUnits(g.PrintableHeightDevice, scaleY);
    return g;
}

bool TfrPrinter::ShowPrinterSetup()
{
    if (IsVirtual())
        return false;
    TPrinterSetupDialog setup(nullptr);
    if (!setup.Execute())
        return false;
    // The dialog lets the user choose another printer, so the index is fetched again before the
    // settings are read.
    FPrinterIndex = FPrinter->GetPrinterIndex();
    ReadSystemSettings();
    return true;
}

void TfrPrinter::ReadSettings()
{
    if (IsVirtual())
        SetVirtualPrinter();
    else
        ReadSystemSettings();
}

TfrPrinter& FrPrinter()
{
    Verify(PrinterHolder() != nullptr);
    return *PrinterHolder();
}

void InitializeReportPrinter()
{
    if (PrinterHolder())
        return;
    PrinterHolder() = std::make_unique<TfrPrinter>();
    PrinterHolder()->SetPrinterObject(Printer());
    Engine().DefaultPaperSize = PrinterHolder()->PaperSize;
}

void FinalizeReportPrinter()
{
    PrinterHolder().reset();
}

PageGeometry ApplyPrinterPaper(PaperSettings& paper)
{
    TfrPrinter& printer = FrPrinter();
    const Integer requestedBin = paper.Bin == kPageDefaultBin ? kNoBin : paper.Bin;
    bool taken = false;
    try {
        printer.SetPrinterInfo(paper.Size, paper.Width, paper.Height, requestedBin, paper.Orientation, false);
        // While a job runs SetPrinterInfo ignores the request; the paper then counts as taken and
        // the page receives the settings in force.
        taken = printer.PaperSize == paper.Size || printer.Printing();
    } catch (const Exception&) {
        taken = false;
    }
    if (!taken) {
        // A paper the printer cannot take becomes custom paper of the page's own size.
        try {
            printer.SetPrinterInfo(kCustomPaper, paper.Width, paper.Height, kNoBin, paper.Orientation, false);
        } catch (const Exception&) {
            // When custom paper fails as well, the geometry is worked out without the printer, on
            // a copy, so the caller's paper stays as it was.
            PaperSettings fallback = paper;
            return ApplyVirtualPaper(fallback);
        }
    }
    paper.Size = printer.PaperSize;
    paper.Width = printer.PaperWidth;
    paper.Height = printer.PaperHeight;
    paper.Orientation = printer.Orientation;
    // A printer without the asked-for bin answers none; the page then keeps the default bin, so
    // that a template written and read again keeps the same bin.
    paper.Bin = requestedBin == kNoBin || printer.Bin == kNoBin ? kPageDefaultBin : printer.Bin;
    return printer.GetGeometry();
}

AnsiString TfrPrinter::StoredName() const
{
    // A current index outside the list, such as a negative one from the platform, is stored like
    // the virtual printer.
    if (IsVirtual() || FPrinterIndex < 0 || FPrinterIndex >= FPrinters.Count())
        return AnsiString(1, '\x01');
    return FPrinters[FPrinterIndex];
}
