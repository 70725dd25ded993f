#pragma once

#include "platform/forms/control_types.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "report/report_fwd.h"
#include "report/report_paper.h"
#include "report/report_stream.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TCanvas;

// The most pages a prepared-report file may announce is bounded by its size: each page entry
// takes at least this many bytes.
inline constexpr std::size_t kMinPreparedPageBytes = 36;

// One output page: its paper settings and the stream of the objects printed on it.
struct PreparedPage
{
    PreparedPage();
    ~PreparedPage();

    TRect ViewRect{};
    PaperSettings Paper;
    bool UseMargins = true;
    Integer Margins[4] = {0, 0, 0, 0};
    PageGeometry Geometry;
    bool InView = true;
    ReportWriter Stream;                 // version byte 24, then object records in prepared form
    std::unique_ptr<TfrPage> PageObject;  // the objects read from the stream while drawn
};

// The prepared pages of a report, and the prepared-report file.
class TfrEMFPages
{
public:
    explicit TfrEMFPages(TfrReport* report) : FReport(report) {}

    Integer Count() const { return Integer(FPages.size()); }
    PreparedPage& Entry(Integer index) { return *FPages[std::size_t(index)]; }
    void Clear() { FPages.clear(); }
    void Delete(Integer index);
    // Appends a page with the template page's paper; raises OnBeginPage; answers its index.
    Integer AddPage(const TfrPage& page);
    ReportWriter& PageStream(Integer index) { return Entry(index).Stream; }

    // Reads the page's objects from its stream (raises EReadError or EClassNotFound on a damaged
    // stream).
    void LoadPageObjects(Integer index);
    // Writes the page's objects back into its stream, after they were changed.
    void SavePageObjects(Integer index);
    // Draws the page scaled into rect.
    void Draw(Integer index, TCanvas* canvas, const TRect& rect);
    // The object under point (device pixels of the printable area; the page stretched to it when
    // it does not use margins), the one printed last where objects overlap. With click the
    // report's OnObjectClick runs with it, otherwise OnMouseOverObject with cursor. True when a
    // handler ran.
    bool ObjectAt(Integer index, TPoint point, TCursor& cursor, bool click);
    // Hands every object of the page to its Export step, which reaches the report's filter.
    void ExportPage(Integer index);

    // The prepared-report file. Loading refuses a damaged, compressed or oldest-form file with
    // EReportError "Unsupported FRF format" and leaves no pages.
    std::string SaveToBytes(const AnsiString& printerName) const;
    void LoadFromBytes(std::span<const std::uint8_t> bytes);

private:
    std::unique_ptr<TfrPage> MakePageObject(const PreparedPage& entry) const;
    // Reads the page's object records in prepared form, handing each object to take.
    void ReadObjects(const PreparedPage& entry, const std::function<void(std::unique_ptr<TfrView>)>& take);
    void ReadPages(ReportReader& reader, Byte version);

    TfrReport* FReport;
    std::vector<std::unique_ptr<PreparedPage>> FPages;
};
