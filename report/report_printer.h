#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/string_list.h"
#include "report/report_paper.h"

#include <vector>

class TPrinter;

// The engine's one printer wrapper: the platform's printers followed by a "Virtual printer" that
// needs no printer at all. It holds the paper, orientation and bin a page asks for, applies them to
// the current printer and answers the page geometry in device pixels and report units.
class TfrPrinter
{
public:
    static constexpr Integer kMaxPapers = 256;

    TfrPrinter();

    // Takes the platform's printer (nullptr leaves only the virtual printer); the names become its
    // printers followed by "Virtual printer", and the current index its current printer.
    void SetPrinterObject(TPrinter* printer);
    TPrinter* PrinterObject() const { return FPrinter; }

    const TStringList& Printers() const { return FPrinters; }
    Integer GetPrinterIndex() const { return FPrinterIndex; }
    // The virtual printer's index sets up the virtual printer, another selects that system printer
    // and reads its settings; the current index is ignored.
    void SetPrinterIndex(Integer index);
    Integer VirtualPrinterIndex() const { return FVirtualIndex; }
    bool IsVirtual() const { return FPrinterIndex == FVirtualIndex; }
    // The current printer's name as templates and prepared reports store it: the virtual printer
    // as the byte 1 alone.
    AnsiString StoredName() const;
    bool HasSystemPrinters() const { return FVirtualIndex > 0; }
    // True while the platform's printer runs a job (settings then stay as they are).
    bool Printing() const;

    // Stores and applies a page's paper; ignored while the platform printer prints, and, unless
    // forced, when the settings are in force already. bin -1 is the printer's default bin.
    void SetPrinterInfo(Integer paperSize, Integer width, Integer height, Integer bin, Byte orientation,
                        bool force);
    // The paper of the pages a running print job starts from now on (outside a job, SetPrinterInfo).
    void SetJobPaper(const PaperSettings& paper);
    bool IsEqualSettings(Integer paperSize, Integer width, Integer height, Byte orientation, Integer bin) const;
    PageGeometry GetGeometry();
    // The platform's printer properties dialog for the current printer; true when confirmed.
    bool ShowPrinterSetup();
    // Reads the current printer's settings again (after the page set-up dialog).
    void ReadSettings();

    Integer PaperSize = 9;
    Integer PaperWidth = 0;   // tenths of a millimetre, as the orientation turns the paper
    Integer PaperHeight = 0;
    Byte Orientation = 0;     // 0 portrait, 1 landscape
    Integer Bin = -1;

    // The current printer's papers and bins; the first bin is the default one (code -1).
    std::vector<Integer> PaperCodes;
    std::vector<AnsiString> PaperNames;
    std::vector<Integer> BinCodes;
    std::vector<AnsiString> BinNames;

    AnsiString Device;
    AnsiString Driver;
    AnsiString Port;

private:
    void SetVirtualPrinter();
    void ReadSystemSettings();
    void ReadSystemPapers();
    void ApplySystemSettings();
    void ApplyVirtualSettings();
    void ResetBins();

    TPrinter* FPrinter = nullptr;  // the application's printer; not owned
    TStringList FPrinters;
    Integer FPrinterIndex = 0;
    Integer FVirtualIndex = 0;
};

// The engine's printer wrapper; InitializeReportPrinter creates it on the application's printer and
// records its paper as the default paper of new pages.
TfrPrinter& FrPrinter();
void InitializeReportPrinter();
void FinalizeReportPrinter();

// Sets a page's paper up through the printer wrapper and answers its geometry; a paper the printer
// cannot take is tried again as custom paper with the default bin. The paper then holds what the
// printer took (the bin stays the printer's default when the page asked for it).
PageGeometry ApplyPrinterPaper(PaperSettings& paper);

// The name of a paper code of the virtual printer's table ("" for an unknown code).
AnsiString PaperName(Integer code);
