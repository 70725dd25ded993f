/*
 * Loads a report's pages, objects and dictionary from a stream of tagged records, and writes them
 * back. ReadTemplatePages settles the version and header, then a byte per record selects ReadPage,
 * ReadObject or the dictionary; AfterLoad runs on the objects once the record loop has ended. A
 * page record has to precede the objects that refer to it by index. Version 24 stores the end
 * position of an object, which lets the reader step over one it cannot load. Both directions set
 * the engine's CurrentPage before an object loads or saves itself.
 */
#include "report/report_template.h"

#include "platform/classes/classes_errors.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/rtl_strings.h"
#include "report/report.h"
#include "report/report_dictionary.h"
#include "report/report_engine.h"
#include "report/report_page.h"
#include "report/report_printer.h"
#include "report/report_stream.h"
#include "report/report_strings.h"
#include "report/report_view.h"

namespace
{
constexpr Byte kOldestVersion = 21;
constexpr std::size_t kFramedMemoExtraBytes = 8;
constexpr Integer kMaxGeneratedPageNumber = 10000;

struct TemplateReader
{
    TfrReport& Report;
    ReportReader& Stream;
    Byte Version;

    // Versions 21 and 22 end a string with a byte 0; from 23 on it carries a 16-bit length.
    AnsiString ReadString() { return Version >= 23 ? Stream.ReadCountedString() : Stream.ReadOldString(); }
    void ReadPage();
    void ReadObject(Byte kind);
    AnsiString UnusedPageName() const;
};

// Tries Page1, Page2 and so on, ignoring case: with pages named "Page1" and "PAGE2" the result is
// "Page3".
AnsiString TemplateReader::UnusedPageName() const
{
    TfrPages& pages = Report.Pages();
    for (Integer n = 1; n <= kMaxGeneratedPageNumber; ++n) {
        const AnsiString name = "Page" + IntToStr(n);
        bool taken = false;
        for (Integer i = 0; i < pages.Count() && !taken; ++i)
            taken = UpperCase(pages.Page(i).Name) == UpperCase(name);
        if (!taken)
            return name;
    }
    return "Page" + IntToStr(pages.Count() + 1);
}

void TemplateReader::ReadPage()
{
    // The name is chosen before Add, so the new page is not among those compared, and assigned
    // after loading, so that LoadFromStream cannot replace it.
    const AnsiString name = Version < 24 ? UnusedPageName() : AnsiString();
    TfrPage& page = Report.Pages().Add();
    page.LoadFromStream(Stream);
    if (Version < 24)
        page.Name = name;
}

void TemplateReader::ReadObject(Byte kind)
{
    ReportEngine& engine = Engine();
    bool hasEnd = false;
    std::int32_t end = 0;
    // An end that points back is refused before it is kept: seeking to it would read the same
    // records again and again, each time adding their objects.
    auto readEnd = [&]() {
        const std::int32_t value = Stream.ReadI32();
        // An end equal to the current position is allowed and means an empty body; one beyond the
        // stream is refused.
        if (value < std::int32_t(Stream.Position()) || std::size_t(value) > Stream.Size())
            throw EReadError(SReadError);
        end = value;
        hasEnd = true;
    };
    bool framedMemo = false;
    try {
        AnsiString className;
        if (kind == gtAddIn) {
            className = ReadString();
            const AnsiString upper = UpperCase(className);
            if (upper == "TFRBDELOOKUPCONTROL" || upper == "TFRIBXLOOKUPCONTROL") {
                className = "TfrDBLookupControl";
            } else if (upper == "TFRFRAMEDMEMOVIEW") {
                // From here on this class is handled as a built-in memo; the flag remembers the
                // extra bytes that follow its data.
                kind = gtMemo;
                framedMemo = true;
            }
        }
        const Byte pageIndex = Stream.ReadU8();
        if (pageIndex >= Report.Pages().Count())
            throw EReadError(SReadError);
        TfrPage& page = Report.Pages().Page(pageIndex);
        engine.CurrentPage = &page;
        std::unique_ptr<TfrView> view = MakeReportObject(kind, className);
        if (Version == 24)
            readEnd();
        if (view == nullptr) {
            if (!hasEnd)
                throw EReadError(SReadError);  // no way to find the next record
        } else {
            TfrView* object = view.get();
            // The page takes ownership before loading, so an object whose loading fails stays on
            // the page with whatever it had read. The raw pointer remains valid after the move.
            page.Objects.push_back(std::move(view));
            try {
                object->LoadFromStream(Stream);
            } catch (const Exception&) {
                object->SetProperty("Name", Variant(object->Name));
                throw;
            }
            object->SetProperty("Name", Variant(object->Name));
            if (framedMemo)
                Stream.Skip(kFramedMemoExtraBytes);
        }
    } catch (const Exception&) {
        // Errors end here instead of stopping the whole load, including a page index out of range.
        if (Version < 24)
            return;  // without an end position the reader can only go on with the next byte
        // A bad page index fails before the end is read. The stream then stands just behind the
        // index byte, where the end position is stored, so the record can still be skipped.
        if (!hasEnd)
            readEnd();
    }
    if (hasEnd)
        Stream.Seek(end);
}
}

void ReadTemplatePages(TfrReport& report, std::span<const std::uint8_t> bytes)
{
    ReportEngine& engine = Engine();
    ReportReader stream(bytes);
    Byte version = stream.ReadU8();
    if (version <= 20) {
        version = kOldestVersion;
        // Without a version byte, the byte just read is the first half of PrintToDefault and has
        // to be read again.
        stream.Seek(0);
    }
    if (version > kTemplateVersion)
        throw EReportError(LoadReportString(kResUnsupportedFormat));
    engine.CurrentVersion = version;
    TemplateReader reader{report, stream, version};
    // The old pages are dropped only after the version is accepted; an unsupported template leaves
    // them in place.
    report.Pages().Clear();
    report.PrintToDefault = stream.ReadI16() != 0;
    report.DoublePass = stream.ReadI16() != 0;
    report.PrinterName = reader.ReadString();
    while (!stream.AtEnd()) {
        const Byte record = stream.ReadU8();
        if (record == kPageRecord)
            reader.ReadPage();
        else if (record <= gtAddIn)
            reader.ReadObject(record);
        else if (record == kDictionaryRecord)
            report.Dictionary().LoadFromStream(stream);
        else if (record == kEndRecord)
            break;
        else
            throw EReadError(SReadError);
    }
    for (Integer i = 0; i < report.Pages().Count(); ++i)
        for (const auto& view : report.Pages().Page(i).Objects)
            view->AfterLoad();
    // Missing classes are reported last, when the pages and the objects that could be read are
    // already in the report.
    if (engine.ErrorFlag)
        throw EClassNotFound(engine.ErrorText);
}

std::string WriteTemplatePages(const TfrReport& report)
{
    ReportEngine& engine = Engine();
    ReportWriter stream;
    stream.WriteU8(kTemplateVersion);
    stream.WriteI16(report.PrintToDefault ? 1 : 0);
    stream.WriteI16(report.DoublePass ? 1 : 0);
    // The printer the template is written for is the one in use now.
    stream.WriteCountedString(FrPrinter().StoredName());
    const TfrPages& pages = report.Pages();
    // Page records go out first, because the reader refuses an object whose page index does not
    // exist yet.
    for (Integer i = 0; i < pages.Count(); ++i) {
        stream.WriteU8(kPageRecord);
        pages.Page(i).SaveToStream(stream);
    }
    for (Integer i = 0; i < pages.Count(); ++i) {
        TfrPage& page = pages.Page(i);
        // Pages with index 0 to 255 can hold objects; a later page can be written only while it is
        // empty.
        if (!page.Objects.empty() && i > 0xFF)
            throw EWriteError(SWriteError);  // the page index of an object record is one byte
        engine.CurrentPage = &page;
        for (const auto& view : page.Objects) {
            stream.WriteU8(view->Typ);
            if (view->Typ == gtAddIn)
                stream.WriteCountedString(view->AddInClassName());
            stream.WriteU8(Byte(i));
            // Keeps the place of the end position, which is unknown until the object is saved. If
            // the place is 41, the body starts at 45, and a body of 100 bytes patches in 145,
            // counted from the start of the stream.
            const std::size_t end = stream.Position();
            stream.WriteI32(0);
            view->SaveToStream(stream);
            stream.PatchI32(end, std::int32_t(stream.Position()));
        }
    }
    stream.WriteU8(kDictionaryRecord);
    report.Dictionary().SaveToStream(stream);
    return stream.Bytes();
}
