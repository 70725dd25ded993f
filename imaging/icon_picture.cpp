
/*
 * Implements a list of icons, the steps of an animated cursor and an icon class with its own
 * clipboard format. Icons pass between these parts and the stream code as icon file bytes, through
 * IconOfBytes and BytesOfIcon. TIconList owns its icons and listens to their OnChange; its update
 * counter folds a group of changes into one notification. The clipboard part depends on a
 * registered format number, so RegisterIconClipboardFormat must run before the format is
 * recognised.
 */
#include "imaging/icon_picture.h"

#include "imaging/colour_reduction_api.h"
#include "imaging/icon_list_stream.h"
#include "imaging/not_implemented.h"
#include "imaging/stream_bytes.h"
#include "platform/classes/classes_errors.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/picture.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/format.h"
#include "platform/forms/canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/paired_calls.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/streams.h"
#include "platform/user/clipboard.h"
#include "platform/user/cursors.h"
#include "imaging/imaging_strings.h"

#include <algorithm>
#include <cstring>

namespace {
// Stays 0 until RegisterIconClipboardFormat has run.
UINT gIconClipboardFormat = 0;

std::unique_ptr<TIcon> IconOfBytes(const std::vector<std::uint8_t>& bytes)
{
    auto icon = std::make_unique<TIcon>();
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
    // Writing leaves the position at the end, so it is rewound before the icon reads.
    stream.SetPosition(0);
    icon->LoadFromStream(&stream);
    return icon;
}

std::vector<std::uint8_t> BytesOfIcon(TIcon& icon)
{
    TMemoryStream stream;
    icon.SaveToStream(&stream);
    const auto* p = static_cast<const std::uint8_t*>(stream.Memory());
    // Copies the bytes, because the stream's memory goes away on return.
    return {p, p + stream.Size()};
}

// An update bracket that also closes when an exception passes.
using UpdateScope = PairedCalls<TIconList, &TIconList::BeginUpdate, &TIconList::EndUpdate>;
} // namespace

// ---- TIconList -----------------------------------------------------------------------------------

TIconList::~TIconList()
{
    // Handlers are detached first, the list's own and then those of the icons, so that tearing
    // down the list notifies nobody.
    OnChange = nullptr;
    for (auto& icon : FIcons)
        if (icon)
            icon->OnChange = nullptr;
    FIcons.clear();
}

// Silent while an update is open; EndUpdate sends the notification later.
void TIconList::Changed()
{
    if (FUpdateCount == 0 && OnChange)
        OnChange(this);
}

void TIconList::EndUpdate()
{
    // The outermost EndUpdate notifies once, whether or not something changed. A call without a
    // matching BeginUpdate is ignored.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
}

void TIconList::IconChanged(TObject*)
{
    Changed();
}

// Routes later edits of the icon to the list's own OnChange. Null is allowed because entries may
// be empty.
void TIconList::Hook(TIcon* icon)
{
    if (icon != nullptr)
        icon->OnChange = TNotifyEvent(this, &TIconList::IconChanged);
}

// The limit is inclusive: IconCount() - 1 for existing entries, IconCount() for insertion. An
// empty list passes -1 for entries, which refuses every index.
void TIconList::CheckIndex(Integer index, Integer limit) const
{
    if (index < 0 || index > limit)
        throw EListError(Format(SListIndexError, {index}));
}

TIcon* TIconList::IconAt(Integer index) const
{
    CheckIndex(index, IconCount() - 1);
    // The list keeps ownership, and the result is null for an entry that ReadIcons stored as
    // empty.
    return FIcons[std::size_t(index)].get();
}

Integer TIconList::AddCopy(TIcon* icon)
{
    InsertCopy(IconCount(), icon);
    return IconCount() - 1;
}

Integer TIconList::AddResourceIcon(HINSTANCE module, const char* name)
{
    InsertResourceIcon(IconCount(), module, name);
    return IconCount() - 1;
}

void TIconList::InsertCopy(Integer index, TIcon* icon)
{
    CheckIndex(index, IconCount());
    auto copy = std::make_unique<TIcon>();
    copy->Assign(icon); // a failure frees the new icon on the way out
    // Hooked after Assign, so filling the copy does not notify before it is in the list.
    Hook(copy.get());
    FIcons.insert(FIcons.begin() + index, std::move(copy));
    Changed();
}

void TIconList::InsertResourceIcon(Integer index, HINSTANCE module, const char* name)
{
    CheckIndex(index, IconCount());
    auto icon = std::make_unique<TIcon>();
    HICON handle = LoadIcon(module, name);
    if (handle == nullptr)
        throw EResNotFound(Format(SResNotFound, {AnsiString(name ? name : "")}));
    // LoadIcon returns a shared handle that must not be destroyed, so the icon is given a copy it
    // can own.
    icon->SetHandle(CopyIcon(handle));
    Hook(icon.get());
    FIcons.insert(FIcons.begin() + index, std::move(icon));
    Changed();
}

void TIconList::PutIcon(Integer index, TIcon* icon)
{
    UpdateScope update(*this);
    // An index equal to the count appends: a new entry is added first and then filled like an
    // existing one.
    if (index == IconCount())
        AddCopy(nullptr);
    CheckIndex(index, IconCount() - 1);
    auto& entry = FIcons[std::size_t(index)];
    if (!entry) {
        entry = std::make_unique<TIcon>();
        Hook(entry.get());
    }
    // The assignment can notify through the hook. The update scope merges this with the
    // notification from AddCopy.
    entry->Assign(icon);
}

void TIconList::DeleteAt(Integer index)
{
    CheckIndex(index, IconCount() - 1);
    // Unhooked first, so that the icon cannot call back into the list while it is being erased.
    if (auto& icon = FIcons[std::size_t(index)])
        icon->OnChange = nullptr;
    FIcons.erase(FIcons.begin() + index);
    Changed();
}

void TIconList::ClearAll()
{
    UpdateScope update(*this);
    // Going from the end keeps the remaining indexes valid and shifts nothing.
    for (Integer i = IconCount() - 1; i >= 0; --i)
        DeleteAt(i);
}

void TIconList::SwapEntries(Integer index1, Integer index2)
{
    CheckIndex(index1, IconCount() - 1);
    CheckIndex(index2, IconCount() - 1);
    std::swap(FIcons[std::size_t(index1)], FIcons[std::size_t(index2)]);
    Changed();
}

void TIconList::MoveEntry(Integer from, Integer to)
{
    CheckIndex(from, IconCount() - 1);
    CheckIndex(to, IconCount() - 1);
    if (from == to)
        return;
    auto icon = std::move(FIcons[std::size_t(from)]);
    FIcons.erase(FIcons.begin() + from);
    // The target is the position after removal: moving 0 to 2 in A B C D gives B C A D.
    FIcons.insert(FIcons.begin() + to, std::move(icon));
    Changed();
}

// Compares pointers, not pictures, so a copy of an icon is not found. Passing null finds the first
// empty entry.
Integer TIconList::IndexOfIcon(TIcon* icon) const
{
    for (std::size_t i = 0; i < FIcons.size(); ++i)
        if (FIcons[i].get() == icon)
            return Integer(i);
    return -1;
}

void TIconList::ReadIcons(TStream& stream)
{
    UpdateScope update(*this);
    // The old icons go before the data is parsed, so malformed data leaves the list empty.
    ClearAll();
    const IconListEntries entries = ReadIconListStream(ReadRestOfStream(stream));
    for (const auto& bytes : entries) {
        std::unique_ptr<TIcon> icon;
        if (!bytes.empty())
            icon = IconOfBytes(bytes);
        // An empty entry is stored as null and keeps its place in the list.
        Hook(icon.get());
        FIcons.push_back(std::move(icon));
        Changed();
    }
}

void TIconList::WriteIcons(TStream& stream) const
{
    IconListEntries entries;
    for (const auto& icon : FIcons)
        entries.push_back(icon && !icon->Empty() ? BytesOfIcon(*icon) : std::vector<std::uint8_t>{});
    WriteStreamBytes(stream, WriteIconListStream(entries));
}

void TIconList::Assign(TPersistent* source)
{
    if (source == nullptr) {
        ClearAll();
        return;
    }
    if (auto* list = dynamic_cast<TIconList*>(source)) {
        // Without this test the list would be cleared and then copied from its own emptied self.
        if (list == this)
            return;
        UpdateScope update(*this);
        ClearAll();
        for (const auto& icon : list->FIcons)
            AddCopy(icon.get());
        return;
    }
    if (auto* icon = dynamic_cast<TIcon*>(source)) {
        UpdateScope update(*this);
        ClearAll();
        AddCopy(icon);
        return;
    }
    TPersistent::Assign(source);
}

void TIconList::DefineProperties(TFiler& filer)
{
    filer.DefineBinaryProperty(
        "Icons", [this](TStream& stream) { ReadIcons(stream); },
        [this](TStream& stream) { WriteIcons(stream); }, IconCount() > 0);
}

// ---- TIconFrame ----------------------------------------------------------------------------------

TIconFrame::TIconFrame() : FIcon(std::make_unique<TIcon>())
{
}

TIconFrame::~TIconFrame() = default;

void TIconFrame::Assign(TPersistent* source)
{
    if (auto* frame = dynamic_cast<TIconFrame*>(source)) {
        // Copies the picture into this frame's own icon, so the two frames do not share an icon
        // object.
        FIcon->Assign(frame->FIcon.get());
        IsIcon = frame->IsIcon;
        ChunkId = frame->ChunkId;
        ChunkSize = frame->ChunkSize;
        HotSpot = frame->HotSpot;
        Jiffies = frame->Jiffies;
        Sequence = frame->Sequence;
        return;
    }
    TPersistent::Assign(source);
}

// ---- TAnimatedCursorImage ------------------------------------------------------------------------

TAnimatedCursorImage::~TAnimatedCursorImage() = default;

void TAnimatedCursorImage::ClearAll()
{
    FHeader = AniHeader{};
    FTitle.clear();
    FAuthor.clear();
    FSteps.clear();
    FMaxColours = 0;
}

// Rebuilds the steps from the parsed cursor. A step without icon bytes keeps the empty icon it was
// created with.
void TAnimatedCursorImage::TakeFromEngine(const AnimatedCursor& cursor)
{
    ClearAll();
    FHeader = cursor.Header;
    FTitle = cursor.Title;
    FAuthor = cursor.Author;
    FMaxColours = cursor.MaxColours;
    for (const AniStep& step : cursor.Steps) {
        auto frame = std::make_unique<TIconFrame>();
        if (step.Icon) {
            // Every step gets its own icon object, even when several steps show one icon.
            std::unique_ptr<TIcon> icon = IconOfBytes(*step.Icon);
            frame->FIcon->Assign(icon.get());
        }
        frame->IsIcon = step.IsIcon;
        frame->ChunkId = step.ChunkId;
        frame->ChunkSize = step.ChunkSize;
        // An icon has no hot spot of its own and gets its centre, 16,16 for 32 x 32. The size is
        // known because the icon was assigned just before.
        frame->HotSpot = step.IsIcon ? TPoint{frame->Icon()->GetWidth() / 2, frame->Icon()->GetHeight() / 2}
                                     : TPoint{step.HotSpotX, step.HotSpotY};
        frame->Jiffies = step.Jiffies;
        frame->Sequence = step.Sequence;
        FSteps.push_back(std::move(frame));
    }
}

void TAnimatedCursorImage::LoadFromStream(TStream& stream)
{
    // Parsing finishes before anything is replaced, so data that cannot be parsed leaves the
    // current steps alone.
    const AnimatedCursor cursor = ParseAnimatedCursor(ReadRestOfStream(stream));
    TakeFromEngine(cursor);
}

void TAnimatedCursorImage::LoadFromFile(const AnsiString& fileName)
{
    try {
        TFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
        LoadFromStream(stream);
    } catch (...) {
        // Differs from LoadFromStream: a failure here, even one to open the file, leaves the image
        // empty.
        ClearAll();
        throw;
    }
}

void TAnimatedCursorImage::SaveToStream(TStream&)
{
    ReportNotImplemented();
}

void TAnimatedCursorImage::Assign(TPersistent* source)
{
    if (source == nullptr) {
        ClearAll();
        return;
    }
    if (auto* cursor = dynamic_cast<TAnimatedCursorImage*>(source)) {
        if (cursor == this)
            return;
        try {
            ClearAll();
            FHeader = cursor->FHeader;
            FTitle = cursor->FTitle;
            FAuthor = cursor->FAuthor;
            FMaxColours = cursor->FMaxColours;
            for (const auto& step : cursor->FSteps) {
                auto copy = std::make_unique<TIconFrame>();
                copy->Assign(step.get());
                FSteps.push_back(std::move(copy));
            }
        } catch (...) {
            // A copy that fails halfway is dropped, so the image ends up complete or empty.
            ClearAll();
            throw;
        }
        return;
    }
    TPersistent::Assign(source);
}

// Draws the steps side by side or one below the other. Cells are measured by the first step while
// each icon is placed by its own size, so the layout relies on equal sizes. Four steps of 32 x 32
// in a row give 128 x 32, with the third at x = 64.
void TAnimatedCursorImage::PaintStrip(TBitmap& destination, TColor backColour, bool vertical,
                                      bool reduceColours) const
{
    if (FSteps.empty()) {
        destination.Assign(nullptr);
        return;
    }
    const int width = FSteps[0]->Icon()->GetWidth();
    const int height = FSteps[0]->Icon()->GetHeight();
    const int count = int(FSteps.size());
    TBitmap strip;
    strip.SetSize(vertical ? width : width * count, vertical ? height * count : height);
    strip.GetCanvas()->GetBrush()->SetColor(backColour);
    strip.GetCanvas()->FillRect(TRect{0, 0, strip.GetWidth(), strip.GetHeight()});
    for (int i = 0; i < count; ++i) {
        TIcon* icon = FSteps[std::size_t(i)]->Icon();
        // An empty step leaves its cell in the background colour.
        if (!icon->Empty())
            strip.GetCanvas()->Draw(vertical ? 0 : i * icon->GetWidth(), vertical ? i * icon->GetHeight() : 0,
                                    icon);
    }
    if (reduceColours) {
        // Asks for at least 16 colours: a maximum of 2 is raised to 16, 256 stays.
        std::unique_ptr<TMemoryStream> reduced = ReduceBitmapByColors(strip, std::max<int>(FMaxColours, 16));
        destination.LoadFromStream(reduced.get());
        return;
    }
    destination.Assign(&strip);
}

// Returns null for an index out of range, an empty step or an icon whose image cannot be read.
HCURSOR TAnimatedCursorImage::CreateStepCursor(Integer index) const
{
    if (index < 0 || index >= StepCount())
        return nullptr;
    const TIconFrame& step = *FSteps[std::size_t(index)];
    IconImage image;
    if (step.Icon()->Empty() || !GetIconImage(step.Icon()->GetHandle(), image))
        return nullptr;
    // The image was read from an icon handle, so it is turned into a cursor and given the hot spot
    // stored with the step.
    image.IsIcon = false;
    image.HotSpot = step.HotSpot;
    return AddIconImage(std::move(image));
}

// An icon receives the first step, a bitmap a horizontal strip on its own brush colour, and an
// icon list a copy of each step's icon.
void TAnimatedCursorImage::AssignTo(TPersistent* dest)
{
    if (auto* icon = dynamic_cast<TIcon*>(dest)) {
        icon->Assign(FSteps.empty() ? nullptr : FSteps[0]->Icon());
        return;
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
        PaintStrip(*bitmap, bitmap->GetCanvas()->GetBrush()->GetColor(), /*vertical=*/false,
                   /*reduceColours=*/true);
        return;
    }
    if (auto* list = dynamic_cast<TIconList*>(dest)) {
        list->BeginUpdate();
        try {
            list->ClearAll();
            for (const auto& step : FSteps)
                list->AddCopy(step->Icon());
        } catch (...) {
            // The update must be closed before the exception goes on, or the list would never
            // notify again.
            list->EndUpdate();
            throw;
        }
        list->EndUpdate();
        return;
    }
    TPersistent::AssignTo(dest);
}

// ---- the icon clipboard format -------------------------------------------------------------------

UINT IconClipboardFormat()
{
    return gIconClipboardFormat;
}

void TClipboardIcon::LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette)
{
    // The test for 0 matters while nothing is registered: the stored number is 0 then, and format
    // 0 would otherwise match.
    if (format == 0 || format != gIconClipboardFormat) {
        TIcon::LoadFromClipboardFormat(format, data, palette);
        return;
    }
    auto memory = static_cast<HGLOBAL>(data);
    const auto* block = static_cast<const std::uint8_t*>(GlobalLock(memory));
    if (block == nullptr)
        throw EInvalidGraphic(SInvalidBitmap);
    const std::vector<std::uint8_t> bytes(block, block + GlobalSize(memory));
    // Unlocked once the bytes are copied, so an exception from parsing them does not leave the
    // block locked.
    GlobalUnlock(memory);
    std::unique_ptr<TIcon> icon = IconOfBytes(bytes);
    Assign(icon.get());
}

// A null data handle on return means there is nothing to offer, because the icon is empty or the
// allocation failed.
void TClipboardIcon::SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette)
{
    format = Word(gIconClipboardFormat);
    palette = nullptr;
    data = nullptr;
    if (Empty())
        return;
    const std::vector<std::uint8_t> bytes = BytesOfIcon(*this);
    // The clipboard requires movable memory.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (block == nullptr)
        return;
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    // Ownership passes to the caller with the handle, so the block is not freed here.
    data = block;
}

void RegisterIconClipboardFormat()
{
    gIconClipboardFormat = RegisterClipboardFormat(kIconClipboardFormatName);
    // Registered format numbers lie between 0xC000 and 0xFFFF, so the cast to Word loses nothing.
    TPicture::RegisterClipboardFormat(Word(gIconClipboardFormat), ClassOf<TClipboardIcon>());
}

void UnregisterIconClipboardFormat()
{
    // Removes the class from TPicture but leaves the format number set; Windows has no call to
    // withdraw a registered format name.
    TPicture::UnregisterGraphicClass(ClassOf<TClipboardIcon>());
}

IMPLEMENT_CLASS(TIconList)
IMPLEMENT_CLASS(TIconFrame)
IMPLEMENT_CLASS(TAnimatedCursorImage)
IMPLEMENT_CLASS(TClipboardIcon)
