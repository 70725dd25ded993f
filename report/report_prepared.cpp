/*
 * Keeps the finished pages of a report as streams of object records and turns them back into live
 * objects when a page is drawn, hit-tested or exported. AddPage starts an entry with its version
 * byte, and LoadPageObjects rebuilds the objects into PageObject, which Draw and ObjectAt share
 * until Draw finds the entry out of view and drops them. SavePageObjects goes the other way, so
 * changed objects must pass through it before such a drop and before SaveToBytes, which writes
 * only the streams. LoadFromBytes restores the entries without creating objects. Reading, writing
 * and drawing also set the engine's CurrentVersion or CurrentPage along the way.
 */
#include "report/report_prepared.h"

#include "platform/rtl/numbers.h"
#include "platform/rtl/rtl_strings.h"
#include "report/report.h"
#include "report/report_engine.h"
#include "report/report_printer.h"
#include "report/report_memo.h"
#include "report/report_page.h"
#include "report/report_strings.h"

namespace
{
// A first byte from 24 to 31 is taken as the file version. With any other value the file is read
// as the older form, which starts directly with the flag byte.
constexpr Byte kMinFileVersion = 24;
constexpr Byte kMaxFileVersion = 31;
constexpr Byte kCompressed = 1;

[[noreturn]] void Unsupported()
{
    throw EReportError(LoadReportString(kResUnsupportedFormat));
}
}

// Both are defined here, where TfrPage is a complete type, because the unique_ptr member needs
// that to delete the page object.
PreparedPage::PreparedPage() = default;
PreparedPage::~PreparedPage() = default;

// An index out of range is ignored. Later pages move down by one, so an index kept from before the
// call may name another page afterwards.
void TfrEMFPages::Delete(Integer index)
{
    if (index >= 0 && index < Count())
        FPages.erase(FPages.begin() + index);
}

Integer TfrEMFPages::AddPage(const TfrPage& page)
{
    auto entry = std::make_unique<PreparedPage>();
    entry->Stream.WriteU8(kTemplateVersion);
    Engine().CurrentVersion = kTemplateVersion;
    entry->Paper = page.Paper;
    entry->UseMargins = page.UseMargins;
    std::copy(std::begin(page.Margins), std::end(page.Margins), entry->Margins);
    entry->Geometry = page.Geometry;
    FPages.push_back(std::move(entry));
    // The index is taken before the event runs, so the answer still names this page if the handler
    // adds further ones.
    const Integer index = Count() - 1;
    if (FReport != nullptr && FReport->OnBeginPage)
        FReport->OnBeginPage(Engine().PageNumber);
    return index;
}

// Builds a page with paper and margins but no objects; loading and exporting each fill or use it
// in their own way.
std::unique_ptr<TfrPage> TfrEMFPages::MakePageObject(const PreparedPage& entry) const
{
    auto page = std::make_unique<TfrPage>();
    page->ChangePaper(entry.Paper.Size, entry.Paper.Width, entry.Paper.Height, entry.Paper.Bin,
                      entry.Paper.Orientation);
    std::copy(std::begin(entry.Margins), std::end(entry.Margins), page->Margins);
    page->UseMargins = entry.UseMargins;
    return page;
}

// After the version byte each record is a kind byte, a class name for gtAddIn only, and the
// object's own data. Records carry no length, so LoadFromStream must consume exactly what was
// written for the object, or the next kind byte is read from the wrong place. An empty stream
// gives no objects.
void TfrEMFPages::ReadObjects(const PreparedPage& entry, const std::function<void(std::unique_ptr<TfrView>)>& take)
{
    ReportEngine& engine = Engine();
    const std::string& bytes = entry.Stream.Bytes();
    ReportReader reader({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    if (!reader.AtEnd())
        engine.CurrentVersion = reader.ReadU8();
    while (!reader.AtEnd()) {
        const Byte kind = reader.ReadU8();
        const AnsiString className = kind == gtAddIn ? reader.ReadCountedString() : AnsiString();
        std::unique_ptr<TfrView> view = MakeReportObject(kind, className);
        if (view == nullptr)
            throw EReadError(SReadError);  // an unknown kind leaves no way to the next record
        view->IsPrepared = true;
        view->LoadFromStream(reader);
        view->IsPrepared = false;
        take(std::move(view));
    }
}

void TfrEMFPages::LoadPageObjects(Integer index)
{
    PreparedPage& entry = Entry(index);
    std::unique_ptr<TfrPage> page = MakePageObject(entry);
    ReportEngine& engine = Engine();
    // Set before the records are read, so that loading and the scratch drawing of auto-width memos
    // run with this page as the current one.
    engine.CurrentPage = page.get();
    ReadObjects(entry, [&](std::unique_ptr<TfrView> view) {
        if (auto* memo = dynamic_cast<TfrMemoView*>(view.get()); memo && (memo->Flags & flAutoWidth) != 0)
            memo->Draw(engine.ScratchCanvas());
        page->Objects.push_back(std::move(view));
    });
    entry.PageObject = std::move(page);
}

// Rewrites the whole stream from the live objects. Without loaded objects the stream is already
// the only copy and has to stay as it is.
void TfrEMFPages::SavePageObjects(Integer index)
{
    PreparedPage& entry = Entry(index);
    if (!entry.PageObject)
        return;
    entry.Stream = ReportWriter();
    entry.Stream.WriteU8(kTemplateVersion);
    Engine().CurrentVersion = kTemplateVersion;
    for (const auto& view : entry.PageObject->Objects) {
        view->IsPrepared = true;
        view->WriteObjectHeader(entry.Stream);
        view->Memo1.SetStrings(view->Memo);
        view->SaveToStream(entry.Stream);
        view->IsPrepared = false;
    }
}

bool TfrEMFPages::ObjectAt(Integer index, TPoint point, TCursor& cursor, bool click)
{
    PreparedPage& entry = Entry(index);
    if (!entry.PageObject)
        LoadPageObjects(index);
    double scaleX = 1.0;
    double scaleY = 1.0;
    double offsetX = 0;
    double offsetY = 0;
    if (!entry.UseMargins) {
        const PageGeometry& g = entry.Geometry;
        const Integer* m = entry.Margins;
        // With a printable width of 2400, side margins of 60 each and a paper width of 1140,
        // scaleX is 2280 / 1140 = 2. An object at Left 100 is then tested from 260 on, plus the
        // printer's own offset. A paper size of zero keeps the scale at 1.
        if (g.PaperWidth > 0)
            scaleX = double(g.PrintableWidth - m[0] - m[2]) / g.PaperWidth;
        if (g.PaperHeight > 0)
            scaleY = double(g.PrintableHeight - m[1] - m[3]) / g.PaperHeight;
        offsetX = m[0] + g.OffsetX;
        offsetY = m[1] + g.OffsetY;
    }
    const auto& objects = entry.PageObject->Objects;
    // The first hit from the end decides alone: if no handler is set for it, the answer is false
    // and objects beneath are not tried.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        TfrView* view = it->get();
        const TRect r{Integer(Round(view->Left * scaleX + offsetX)), Integer(Round(view->Top * scaleY + offsetY)),
                      Integer(Round(offsetX + scaleX * (view->Left + view->Width))),
                      Integer(Round(offsetY + scaleY * (view->Top + view->Height)))};
        if (!PtInRect(r, point))
            continue;
        if (FReport == nullptr)
            return false;
        if (click && FReport->OnObjectClick) {
            FReport->OnObjectClick(view);
            return true;
        }
        if (!click && FReport->OnMouseOverObject) {
            FReport->OnMouseOverObject(view, cursor);
            return true;
        }
        return false;
    }
    return false;
}

void TfrEMFPages::ExportPage(Integer index)
{
    const PreparedPage& entry = Entry(index);
    std::unique_ptr<TfrPage> page = MakePageObject(entry);
    ReportEngine& engine = Engine();
    // The page lives only in this call, so CurrentPage has to go back to its former value on both
    // the normal and the failing way out.
    TfrPage* savedPage = engine.CurrentPage;
    engine.CurrentPage = page.get();
    try {
        ReadObjects(entry, [](std::unique_ptr<TfrView> view) { view->Export(); });
    } catch (...) {
        engine.CurrentPage = savedPage;
        throw;
    }
    engine.CurrentPage = savedPage;
}

void TfrEMFPages::Draw(Integer index, TCanvas* canvas, const TRect& rect)
{
    ReportEngine& engine = Engine();
    engine.DrawMode = kPrintMode;
    PreparedPage& entry = Entry(index);
    // For an entry out of view the call only frees the objects. The canvas and rectangle are not
    // used then, so callers may pass an empty rectangle to release a page.
    if (!entry.InView) {
        entry.PageObject.reset();
        return;
    }
    if (!entry.PageObject)
        LoadPageObjects(index);
    engine.CurrentPage = entry.PageObject.get();
    engine.CurrentBand = nullptr;
    const double scaleX = entry.Geometry.PaperWidth > 0 ? double(rect.Width()) / entry.Geometry.PaperWidth : 1.0;
    const double scaleY = entry.Geometry.PaperHeight > 0 ? double(rect.Height()) / entry.Geometry.PaperHeight : 1.0;
    for (const auto& view : entry.PageObject->Objects) {
        view->ScaleX = scaleX;
        view->ScaleY = scaleY;
        view->OffsetX = rect.Left;
        view->OffsetY = rect.Top;
        view->IsPrinting = false;
        view->Draw(canvas);
    }
}

std::string TfrEMFPages::SaveToBytes(const AnsiString& printerName) const
{
    ReportWriter writer;
    writer.WriteU8(kTemplateVersion);
    writer.WriteU8(0);  // not compressed: the engine has no compressor
    writer.WriteCountedString(printerName);
    writer.WriteI32(Integer(FPages.size()));
    for (const auto& page : FPages) {
        // The first field of an entry is the absolute position where the next one starts. It is
        // written as 0 and patched once the stream's length is known.
        const std::size_t next = writer.Position();
        writer.WriteI32(0);
        writer.WriteI16(std::int16_t(page->Paper.Size));
        writer.WriteI32(page->Paper.Width);
        writer.WriteI32(page->Paper.Height);
        writer.WriteU8(page->Paper.Orientation);
        writer.WriteI32(page->Paper.Bin);
        writer.WriteU8(page->UseMargins ? 1 : 0);
        for (Integer margin : page->Margins)
            writer.WriteI32(margin);
        writer.WriteBytes(page->Stream.Bytes());
        writer.PatchI32(next, std::int32_t(writer.Position()));
    }
    return writer.Bytes();
}

void TfrEMFPages::LoadFromBytes(std::span<const std::uint8_t> bytes)
{
    Clear();
    ReportReader reader(bytes);
    try {
        Byte version = reader.ReadU8();
        if (version < kMinFileVersion || version > kMaxFileVersion) {
            version = 0;
            // The byte just read was no version, so it is read again as the flag.
            reader.Seek(0);
        }
        const Byte flag = reader.ReadU8();
        if (flag == kCompressed)
            Unsupported();  // the engine has no decompressor: the pages would come out blank
        if (flag != 0 && flag != 255)
            Unsupported();  // the oldest form keeps pages as metafiles, which nothing here reads
        // The printer name is read only to get past it.
        reader.ReadCountedString();
        ReadPages(reader, version);
    } catch (const EReadError&) {
        Clear();
        Unsupported();
    } catch (const EReportError&) {
        Clear();
        throw;
    }
}

void TfrEMFPages::ReadPages(ReportReader& reader, Byte version)
{
    const std::int32_t count = reader.ReadI32();
    // An entry written by SaveToBytes takes 4+2+4+4+1+4+1+16 = 36 bytes besides its stream. With
    // 100 bytes left a count of 3 is therefore refused before any page is allocated.
    if (count < 0 || std::size_t(count) > reader.Remaining() / kMinPreparedPageBytes)
        Unsupported();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t start = reader.Position();
        const std::int32_t next = reader.ReadI32();
        // The next position must lie beyond this entry's start and within the file, so the loop
        // moves forward with every page.
        if (next <= std::int32_t(start) || std::size_t(next) > reader.Size())
            Unsupported();
        auto page = std::make_unique<PreparedPage>();
        page->Paper.Size = reader.ReadI16();
        page->Paper.Width = reader.ReadCoordinate();
        page->Paper.Height = reader.ReadCoordinate();
        page->Paper.Orientation = reader.ReadU8();
        page->Paper.Bin = version > 23 ? reader.ReadI32() : -1;
        page->UseMargins = reader.ReadU8() != 0;
        if (version > 23)
            for (Integer& margin : page->Margins)
                margin = reader.ReadCoordinate();
        if (reader.Position() > std::size_t(next))
            Unsupported();
        // Whatever lies between the fixed fields and the next entry is the object stream, version
        // byte included.
        auto streamBytes = reader.ReadBytes(std::size_t(next) - reader.Position());
        page->Stream.WriteBytes({reinterpret_cast<const char*>(streamBytes.data()), streamBytes.size()});
        // The geometry is not in the file but worked out for the current printer. A copy is handed
        // over, so the entry keeps the paper settings as read.
        PaperSettings paper = page->Paper;
        page->Geometry = ApplyPrinterPaper(paper);
        FPages.push_back(std::move(page));
        reader.Seek(next);
    }
}
