#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/geometry.h"
#include "report/report_fwd.h"

#include <cstddef>
#include <vector>

class TStream;

using TBeforeExportEvent = TDelegate<void(const AnsiString& fileName, bool& continueExport)>;
using TAfterExportEvent = TDelegate<void(const AnsiString& fileName)>;

// What the report hands its prepared pages to when it exports them. The application derives a
// filter for its file format; the engine ships none. The report sets the file name and the
// output stream, runs the setup dialog, then calls the document, page, object and text operations
// in that nesting while it walks the pages.
class TfrExportFilter
{
public:
    virtual ~TfrExportFilter() = default;

    // The filter's own settings dialog, shown modally; the export goes on only on mrOk.
    virtual Integer ShowModal();
    virtual void OnBeginDoc() {}
    virtual void OnEndDoc() {}
    virtual void OnBeginPage() {}
    virtual void OnEndPage() {}
    // Every object of a page, at its position in page units.
    virtual void OnData(Integer x, Integer y, TfrView* view) = 0;
    // Every line of text an object shows: its drawing rectangle, where the line starts, the line
    // and the frame lines (frRight, frBottom, frLeft, frTop) that belong to it.
    virtual void OnText(const TRect& drawRect, Integer x, Integer y, const AnsiString& text, Word frameLines,
                        TfrView* view) = 0;

    AnsiString FileName;
    TStream* Stream = nullptr;  // link: the file the report opened for the export
    bool Default = false;       // the preview's save command offers this filter first
    TBeforeExportEvent OnBeforeExport;
    TAfterExportEvent OnAfterExport;
};

// A registered filter with the description and file mask a save dialog offers.
struct TfrExportFilterInfo
{
    TfrExportFilter* Filter = nullptr;  // link: the application owns its filters
    AnsiString FilterDesc;
    AnsiString FilterExt;
};

inline constexpr std::size_t kMaxExportFilters = 32;

// The registered filters, in registration order. Registering a filter twice, or a 33rd filter,
// changes nothing; unregistering forgets it (the application does so before freeing it).
const std::vector<TfrExportFilterInfo>& ExportFilters();
void RegisterExportFilter(TfrExportFilter* filter, const AnsiString& description, const AnsiString& mask);
void UnregisterExportFilter(TfrExportFilter* filter);
