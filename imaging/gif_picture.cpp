/*
 * Holds a GIF picture as a list of frames over reference-counted image data, and converts it to
 * and from bitmaps, streams and the clipboard. A frame can carry encoded data, a bitmap or both:
 * decoding happens when a bitmap is asked for, encoding when the picture is written or played.
 * Loading parses bytes into an engine image and takes its parts over; saving encodes pending
 * frames, copies everything into an engine image and composes that. Assign and AssignTo route each
 * kind of source or target, testing the GIF classes before the general graphic class they belong
 * to.
 */
#include "imaging/gif_picture.h"

#include "imaging/bitmap_dib.h"
#include "imaging/icon_picture.h"
#include "imaging/imaging_errors.h"
#include "imaging/imaging_strings.h"
#include "imaging/stream_bytes.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/streams.h"
#include "platform/user/clipboard.h"

#include <algorithm>
#include <cstring>

namespace {
// Stays 0 until RegisterGifClipboardFormat runs; the clipboard methods test for 0 so that an
// unregistered format never matches.
UINT gGifClipboardFormat = 0;

// Progress of a whole load or save, as the graphic reports it: a start, and an end with 100 or with
// the message of the failure that ended it.
template <class Work> void WithProgress(TGIFImage& image, Work&& work)
{
    image.Progress(&image, psStarting, 0, false, TRect{}, AnsiString());
    try {
        work();
    } catch (const Exception& e) {
        image.Progress(&image, psEnding, 0, false, TRect{}, e.Message());
        throw;
    }
    image.Progress(&image, psEnding, 100, false, TRect{}, AnsiString());
}
} // namespace

UINT GifClipboardFormat()
{
    return gGifClipboardFormat;
}

void RegisterGifClipboardFormat()
{
    gGifClipboardFormat = RegisterClipboardFormat("GIF Image");
}

// ---- TGIFFrame -----------------------------------------------------------------------------------

TGIFFrame::~TGIFFrame() = default;

// Clears the encoded data and settings but leaves FBitmap alone, so callers that want an empty
// frame must drop the bitmap as well.
void TGIFFrame::ResetFrame()
{
    FFrame = GifFrame{};
}

// Moving a frame can widen or shrink the area the frames cover, so the owner's logical size is
// worked out again at once.
void TGIFFrame::SetOrigin(const TPoint& value)
{
    FFrame.Left = value.X;
    FFrame.Top = value.Y;
    if (FOwner != nullptr)
        FOwner->RecomputeLogicalSize();
}

// Returns the cached bitmap, or decodes the frame into a new one. The result is never null but can
// be empty, when the frame has no encoded data or decodes to zero size; an empty bitmap does not
// count as cached, so the next call tries again.
TBitmap* TGIFFrame::DecodedBitmap()
{
    if (FBitmap && !FBitmap->Empty())
        return FBitmap.get();
    FBitmap = std::make_unique<TBitmap>();
    if (FFrame.HasEncodedData()) {
        const DibImage dib = DecodeFrame(FFrame);
        if (dib.Width > 0 && dib.Height > 0)
            LoadDibIntoBitmap(*FBitmap, dib);
    }
    return FBitmap.get();
}

// Measures without decoding: a usable bitmap wins, otherwise the size comes from the encoded item.
Integer TGIFFrame::PixelWidth() const
{
    if (FBitmap && !FBitmap->Empty())
        return FBitmap->GetWidth();
    return FFrame.HasEncodedData() ? FFrame.Item->Width : 0;
}

Integer TGIFFrame::PixelHeight() const
{
    if (FBitmap && !FBitmap->Empty())
        return FBitmap->GetHeight();
    return FFrame.HasEncodedData() ? FFrame.Item->Height : 0;
}

void TGIFFrame::DrawFrame(TCanvas* canvas, const TRect& rect, bool transparent)
{
    TBitmap* bitmap = DecodedBitmap();
    if (bitmap->Empty())
        return;
    const bool keyed = transparent && FFrame.TransparentRGB != kNoColour;
    // The key goes on the decoded bitmap only for the draw, so the bitmap handed out stays opaque.
    const bool wasTransparent = bitmap->GetTransparent();
    // clDefault stands for a key that was not fixed, so restoring it below does not pin the bitmap
    // to one colour.
    const TColor oldKey = bitmap->GetTransparentMode() == tmFixed ? bitmap->GetTransparentColor() : clDefault;
    if (keyed) {
        bitmap->SetTransparentColor(TColor(FFrame.TransparentRGB));
        bitmap->SetTransparent(true);
    } else {
        bitmap->SetTransparent(false);
    }
    canvas->StretchDraw(rect, bitmap);
    bitmap->SetTransparent(wasTransparent);
    bitmap->SetTransparentColor(oldKey);
}

void TGIFFrame::Assign(TPersistent* source)
{
    if (source == nullptr) {
        ResetFrame();
        FBitmap.reset();
        return;
    }
    if (auto* frame = dynamic_cast<TGIFFrame*>(source)) {
        if (frame == this)
            return;
        // Within one image the frame can go on using the global colour table. A frame from
        // elsewhere is marked as having its own, because the table it relied on belongs to another
        // image.
        const bool sameImage = FOwner != nullptr && FOwner == frame->FOwner;
        FFrame = frame->FFrame; // shares the item, copies extensions and settings
        FFrame.OwnColorTable = sameImage ? frame->FFrame.OwnColorTable : true;
        if (frame->FBitmap && !frame->FBitmap->Empty()) {
            FBitmap = std::make_unique<TBitmap>();
            FBitmap->Assign(frame->FBitmap.get());
        } else {
            FBitmap.reset();
        }
        return;
    }
    // Must come before the TGraphic test, which a GIF image would also pass. Empty() has already
    // ruled out an index past the end, so only a negative one needs raising to 0.
    if (auto* image = dynamic_cast<TGIFImage*>(source)) {
        if (image->Empty()) {
            Assign(nullptr);
            return;
        }
        Assign(image->Frame(std::max<Integer>(image->GetCurrentFrame(), 0)));
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        AssignFromGraphic(graphic);
        return;
    }
    TPersistent::Assign(source);
}

void TGIFFrame::AssignFromGraphic(TGraphic* graphic)
{
    if (graphic->Empty()) {
        Assign(nullptr);
        return;
    }
    // From here the frame has only a bitmap. With its encoded data gone, EncodePendingFrames will
    // encode it when the image is next written or played.
    ResetFrame();
    FBitmap = std::make_unique<TBitmap>();
    try {
        FBitmap->Assign(graphic);
    } catch (const Exception&) {
        // A picture that cannot become a bitmap is drawn onto one over a colour unlikely to be in it.
        FBitmap = std::make_unique<TBitmap>();
        FBitmap->SetSize(graphic->GetWidth(), graphic->GetHeight());
        FBitmap->GetCanvas()->GetBrush()->SetColor(TColor(RGB(255, 0, 255)));
        FBitmap->GetCanvas()->FillRect(TRect{0, 0, graphic->GetWidth(), graphic->GetHeight()});
        FBitmap->GetCanvas()->Draw(0, 0, graphic);
    }
    // A bitmap names its own transparent colour. For other graphics the canvas brush supplies it,
    // which is the magenta fill, RGB(255, 0, 255), when the picture had to be drawn above.
    if (graphic->GetTransparent()) {
        if (auto* bitmap = dynamic_cast<TBitmap*>(graphic))
            FFrame.TransparentRGB = ColorToRGB(bitmap->GetTransparentColor());
        else
            FFrame.TransparentRGB = ColorToRGB(FBitmap->GetCanvas()->GetBrush()->GetColor());
    }
    // Transparency now lives in TransparentRGB alone; DrawFrame puts the key on the bitmap when it
    // is needed.
    FBitmap->SetTransparent(false);
    if (FOwner != nullptr)
        FOwner->RecomputeLogicalSize();
}

void TGIFFrame::AssignTo(TPersistent* dest)
{
    // GIF targets pull the frame through their own Assign, which keeps encoded data and settings.
    // The image class is also a TGraphic, so testing it later would reduce the frame to a plain
    // bitmap.
    if (dynamic_cast<TGIFFrame*>(dest) != nullptr || dynamic_cast<TGIFImage*>(dest) != nullptr) {
        dest->Assign(this);
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(dest)) {
        TBitmap* bitmap = DecodedBitmap();
        graphic->Assign(bitmap);
        // The decoded bitmap is opaque, so a bitmap target gets the frame's transparent colour set
        // separately.
        if (auto* target = dynamic_cast<TBitmap*>(graphic);
            target != nullptr && FFrame.TransparentRGB != kNoColour) {
            target->SetTransparentColor(TColor(FFrame.TransparentRGB));
            target->SetTransparent(true);
        }
        return;
    }
    TPersistent::AssignTo(dest);
}

// ---- TGIFImage -----------------------------------------------------------------------------------

TGIFImage::TGIFImage()
{
    ResetImage();
    SetTransparent(true);
}

TGIFImage::~TGIFImage()
{
    FFrames.clear();
    if (FData != nullptr)
        FData->Release();
}

void TGIFImage::NewData()
{
    ShareData(new TGIFData()); // owned through its reference count
}

void TGIFImage::ShareData(TGIFData* data)
{
    // The new reference is taken before the old one is released, so passing the data already held
    // cannot drop its count to zero in between.
    data->Reference();
    if (FData != nullptr)
        FData->Release();
    FData = data;
}

// Takes a fresh data object instead of clearing the old one, so images that share the old data
// keep their comment and colour table. Sends no change notification; callers do that.
void TGIFImage::ResetImage()
{
    NewData();
    FFrames.clear();
    FLoopFlag = false;
    FCurrentFrame = -1;
    FScreenBackground = kNoColour;
    FLoopCount = 1;
    FFormatVersion = 0;
    FLogicalWidth = 0;
    FLogicalHeight = 0;
}

bool TGIFImage::GetEmpty() const
{
    if (FFrames.empty())
        return true;
    // A current frame of -1 is judged by frame 0, whereas an index past the end makes the image
    // count as empty. GetWidth and GetHeight are stricter and answer 0 for a negative index too.
    const std::size_t index = std::size_t(std::max<Integer>(FCurrentFrame, 0));
    if (index >= FFrames.size())
        return true;
    const TGIFFrame& frame = *FFrames[index];
    return !frame.HasBitmap() && !frame.FFrame.HasEncodedData();
}

Integer TGIFImage::GetWidth() const
{
    if (GetEmpty() || FCurrentFrame < 0 || FCurrentFrame >= Count())
        return 0;
    return FFrames[std::size_t(FCurrentFrame)]->PixelWidth();
}

Integer TGIFImage::GetHeight() const
{
    if (GetEmpty() || FCurrentFrame < 0 || FCurrentFrame >= Count())
        return 0;
    return FFrames[std::size_t(FCurrentFrame)]->PixelHeight();
}

void TGIFImage::SetWidth(Integer)
{
    throw EInvalidGraphicOperation(SGifCannotResize);
}

void TGIFImage::SetHeight(Integer)
{
    throw EInvalidGraphicOperation(SGifCannotResize);
}

HPALETTE TGIFImage::GetPalette() const
{
    // Without this test CurrentBitmap would add an empty frame to an image that was only asked for
    // its palette. The cast below is needed because decoding fills the frame's bitmap.
    if (FFrames.empty())
        return nullptr;
    return const_cast<TGIFImage*>(this)->CurrentBitmap()->GetPalette();
}

// The flag, which the constructor turns on, is only permission: at least one frame must also have
// a transparent colour.
bool TGIFImage::GetTransparent() const
{
    if (!TGraphic::GetTransparent())
        return false;
    return std::any_of(FFrames.begin(), FFrames.end(),
                       [](const auto& f) { return f->FFrame.TransparentRGB != kNoColour; });
}

// Equal means sharing one data object, as after Assign from another image. Frames are not
// compared, so two separate loads of the same bytes are unequal.
bool TGIFImage::Equals(TGraphic* graphic)
{
    auto* other = dynamic_cast<TGIFImage*>(graphic);
    return other != nullptr && other->FData == FData;
}

// Takes the index unchecked. With one out of range, Draw paints nothing, the sizes are 0 and
// CurrentBitmap falls back to frame 0.
void TGIFImage::SetCurrentFrame(Integer value)
{
    FCurrentFrame = value;
    Changed(this);
}

void TGIFImage::Draw(TCanvas* canvas, const TRect& rect)
{
    if (FCurrentFrame >= 0 && FCurrentFrame < Count())
        FFrames[std::size_t(FCurrentFrame)]->DrawFrame(canvas, rect, GetTransparent());
}

TBitmap* TGIFImage::CurrentBitmap()
{
    if (FFrames.empty()) {
        TBitmap empty;
        AppendFrame(&empty);
        if (FFrames.empty()) { // an empty graphic appends nothing: make the empty frame ourselves
            FFrames.push_back(std::make_unique<TGIFFrame>(this));
            FCurrentFrame = 0;
        }
    }
    std::size_t index = std::size_t(FCurrentFrame);
    if (FCurrentFrame < 0 || index >= FFrames.size())
        index = 0;
    return FFrames[index]->DecodedBitmap();
}

Integer TGIFImage::AppendFrame(TGraphic* graphic)
{
    auto frame = std::make_unique<TGIFFrame>(this);
    // The frame joins the list before it is filled, so the size calculation that Assign can
    // trigger through the owner already counts it. If Assign fails, the frame is taken out again
    // and the current index is untouched.
    FFrames.push_back(std::move(frame));
    try {
        FFrames.back()->Assign(graphic);
    } catch (...) {
        FFrames.pop_back();
        throw;
    }
    FCurrentFrame = Count() - 1;
    if (FFormatVersion == 0)
        FFormatVersion = 1;
    // A second frame raises the version to 2; a single frame only needs a version other than 0.
    if (FFrames.size() > 1)
        FFormatVersion = 2;
    RecomputeLogicalSize();
    Changed(this);
    return FCurrentFrame;
}

// The logical screen runs from the origin to the furthest right and bottom edges. Frames 100 wide
// at left 0 and 50 wide at left 80 give max(100, 130) = 130. The result is clamped because the
// fields hold 16 bits.
void TGIFImage::RecomputeLogicalSize()
{
    Integer width = 0;
    Integer height = 0;
    for (const auto& frame : FFrames) {
        width = std::max(width, frame->PixelWidth() + frame->FFrame.Left);
        height = std::max(height, frame->PixelHeight() + frame->FFrame.Top);
    }
    FLogicalWidth = Word(std::clamp<Integer>(width, 0, 65535));
    FLogicalHeight = Word(std::clamp<Integer>(height, 0, 65535));
}

GifImage TGIFImage::ToEngine() const
{
    GifImage image;
    image.FormatVersion = FFormatVersion;
    image.LogicalWidth = FLogicalWidth;
    image.LogicalHeight = FLogicalHeight;
    image.ScreenBackground = FScreenBackground;
    image.LoopFlag = FLoopFlag;
    image.LoopCount = FLoopCount;
    image.Comment = FData->Comment;
    image.AspectRatio = FData->AspectRatio;
    image.BitsPerPixel = FData->BitsPerPixel;
    image.ColorResolution = FData->ColorResolution;
    image.GlobalTable = FData->GlobalTable;
    image.Frames.reserve(FFrames.size());
    for (const auto& frame : FFrames)
        image.Frames.push_back(frame->FFrame);
    return image;
}

// Moves the comment and frames out of the argument, which must not be used as a picture
// afterwards. It writes into FData directly, so call ResetImage first or images sharing that data
// would change too.
void TGIFImage::TakeFromEngine(GifImage& image)
{
    FFormatVersion = image.FormatVersion;
    FLogicalWidth = image.LogicalWidth;
    FLogicalHeight = image.LogicalHeight;
    FScreenBackground = image.ScreenBackground;
    FLoopFlag = image.LoopFlag;
    FLoopCount = image.LoopCount;
    FData->Comment = std::move(image.Comment);
    FData->AspectRatio = image.AspectRatio;
    FData->BitsPerPixel = image.BitsPerPixel;
    FData->ColorResolution = image.ColorResolution;
    FData->GlobalTable = image.GlobalTable;
    FFrames.clear();
    for (GifFrame& frame : image.Frames) {
        auto wrapper = std::make_unique<TGIFFrame>(this);
        wrapper->FFrame = std::move(frame);
        FFrames.push_back(std::move(wrapper));
    }
}

GifImage TGIFImage::PlayableImage()
{
    EncodePendingFrames(/*skipEmpty=*/true);
    return ToEngine();
}

void TGIFImage::EncodePendingFrames(bool skipEmpty)
{
    // Encoding works on an engine copy because it takes the whole image as well as the frame. The
    // colour table, depth and logical size are copied back after the loop.
    GifImage image = ToEngine();
    for (std::size_t i = 0; i < FFrames.size(); ++i) {
        TGIFFrame& frame = *FFrames[i];
        // Frames already encoded are skipped, so repeated saves do not compress them again.
        if (frame.FFrame.HasEncodedData())
            continue;
        if (!frame.FBitmap || frame.FBitmap->Empty()) {
            if (skipEmpty)
                continue;
            throw EInvalidGraphicOperation(SGifNoData);
        }
        // A fresh item, so frames sharing the old one keep what they had.
        image.Frames[i].Item = std::make_shared<GifItem>();
        EncodeFrameFromBitmap(image, image.Frames[i], DibOfBitmap(*frame.FBitmap));
        frame.FFrame = image.Frames[i];
    }
    FData->GlobalTable = image.GlobalTable;
    FData->BitsPerPixel = image.BitsPerPixel;
    FLogicalWidth = image.LogicalWidth;
    FLogicalHeight = image.LogicalHeight;
}

std::vector<std::uint8_t> TGIFImage::ComposeGIF(bool withSize)
{
    if (FFrames.empty())
        throw EInvalidGraphicOperation(SGifNoData);
    std::vector<std::uint8_t> bytes;
    WithProgress(*this, [&] {
        // Order matters: encoding must fill the frames and the size must be settled before
        // ToEngine takes the copy that is written.
        EncodePendingFrames();
        RecomputeLogicalSize();
        GifImage image = ToEngine();
        bytes = ComposeGif(image, withSize);
        // Writing settles the graphic control extensions and the version; keep them.
        FFormatVersion = image.FormatVersion;
        for (std::size_t i = 0; i < FFrames.size(); ++i)
            FFrames[i]->FFrame.Extensions = image.Frames[i].Extensions;
    });
    return bytes;
}

void TGIFImage::ParseGIF(std::span<const std::uint8_t> bytes, bool decodeFirst)
{
    WithProgress(*this, [&] {
        // Parsing comes before the reset, so bytes that ParseGif rejects with an exception leave
        // the present picture as it was.
        GifImage image = ParseGif(bytes);
        ResetImage();
        TakeFromEngine(image);
        if (!FFrames.empty()) {
            FCurrentFrame = 0;
            if (decodeFirst) {
                try {
                    FFrames[0]->DecodedBitmap();
                } catch (...) {
                    // A first frame that cannot be decoded is removed and the error passed on. The
                    // frames after it stay, with the new first one current.
                    FFrames.erase(FFrames.begin());
                    FCurrentFrame = FFrames.empty() ? -1 : 0;
                    throw;
                }
            }
        }
    });
    SetPaletteModified(true);
    Changed(this);
}

// Reads to the end of the stream, so anything stored after the picture would be consumed as part
// of it. ReadData relies on the size prefix instead.
void TGIFImage::LoadFromStream(TStream* stream)
{
    const std::vector<std::uint8_t> bytes = ReadRestOfStream(*stream);
    ParseGIF(bytes, /*decodeFirst=*/true);
}

void TGIFImage::SaveToStream(TStream* stream)
{
    WriteStreamBytes(*stream, ComposeGIF(/*withSize=*/false));
}

void TGIFImage::ReadData(TStream* stream)
{
    const std::uint32_t size = stream->ReadU32LE();
    const std::vector<std::uint8_t> bytes = ReadStreamBytes(*stream, std::int64_t(size));
    ParseGIF(bytes, /*decodeFirst=*/true);
}

void TGIFImage::WriteData(TStream* stream)
{
    WriteStreamBytes(*stream, ComposeGIF(/*withSize=*/true));
}

void TGIFImage::LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette)
{
    if (format != 0 && format == gGifClipboardFormat) {
        auto memory = static_cast<HGLOBAL>(data);
        const auto* block = static_cast<const std::uint8_t*>(GlobalLock(memory));
        if (block == nullptr)
            throw EInvalidGraphic(SInvalidBitmap);
        const std::size_t blockSize = GlobalSize(memory);
        std::vector<std::uint8_t> bytes;
        if (blockSize >= 4) {
            const std::uint32_t size = std::uint32_t(block[0]) | std::uint32_t(block[1]) << 8 |
                                       std::uint32_t(block[2]) << 16 | std::uint32_t(block[3]) << 24;
            // The system may allocate more than was requested, so the prefix gives the real length
            // and the block only caps it. In a 1008-byte block, a prefix of 1000 yields 1000
            // bytes, while 5000 yields 1004.
            bytes.assign(block + 4, block + 4 + std::min<std::size_t>(size, blockSize - 4));
        }
        // The bytes are already copied, so the block is released before parsing, which can throw.
        GlobalUnlock(memory);
        ParseGIF(bytes, /*decodeFirst=*/false);
        FCurrentFrame = FFrames.empty() ? -1 : 0;
        // The first frame's picture also travels as a bitmap; take it when the clipboard has one.
        if (!FFrames.empty() && IsClipboardFormatAvailable(CF_BITMAP)) {
            if (HANDLE bitmapData = GetClipboardData(CF_BITMAP)) {
                auto bitmap = std::make_unique<TBitmap>();
                bitmap->LoadFromClipboardFormat(CF_BITMAP, bitmapData, nullptr);
                FFrames[0]->FBitmap = std::move(bitmap);
            }
        }
        return;
    }
    // Other formats are read as a bitmap and become a single-frame image.
    TBitmap bitmap;
    bitmap.LoadFromClipboardFormat(format, data, palette);
    Assign(&bitmap);
}

void TGIFImage::SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette)
{
    format = 0;
    data = nullptr;
    palette = nullptr;
    if (FFrames.empty())
        return;
    // The output parameters carry frame 0 as a bitmap, whichever frame is current; loading puts
    // the bitmap back on frame 0 as well.
    FFrames[0]->DecodedBitmap()->SaveToClipboardFormat(format, data, palette);
    // The GIF data is offered only when no frame still needs encoding; otherwise the clipboard
    // gets just the bitmap.
    const bool allEncoded =
        std::all_of(FFrames.begin(), FFrames.end(), [](const auto& f) { return f->FFrame.HasEncodedData(); });
    if (!allEncoded || gGifClipboardFormat == 0)
        return;
    const std::vector<std::uint8_t> bytes = ComposeGIF(/*withSize=*/true);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (block == nullptr)
        return;
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    // Once SetClipboardData succeeds the system owns the block, so it is freed here only on
    // failure. The clipboard must already be open.
    if (SetClipboardData(gGifClipboardFormat, block) == nullptr)
        GlobalFree(block);
}

void TGIFImage::Assign(TPersistent* source)
{
    if (source == nullptr) {
        ResetImage();
        Changed(this);
        return;
    }
    if (auto* gif = dynamic_cast<TGIFImage*>(source)) {
        if (gif == this)
            return;
        // Both images now hold the same data object, which is what Equals tests. A comment set
        // later through either one shows in both.
        ShareData(gif->FData);
        FFormatVersion = gif->FFormatVersion;
        FScreenBackground = gif->FScreenBackground;
        FLoopCount = gif->FLoopCount;
        FLoopFlag = gif->FLoopFlag;
        FFrames.clear();
        for (const auto& sourceFrame : gif->FFrames) {
            auto frame = std::make_unique<TGIFFrame>(this);
            frame->Assign(sourceFrame.get());
            // The frame's Assign saw two different owners and marked the copy as having its own
            // table. The global table is shared here, so the source's setting is put back.
            frame->FFrame.OwnColorTable = sourceFrame->FFrame.OwnColorTable;
            FFrames.push_back(std::move(frame));
        }
        FLogicalWidth = gif->FLogicalWidth;
        FLogicalHeight = gif->FLogicalHeight;
        FCurrentFrame = gif->FCurrentFrame;
        Changed(this);
        return;
    }
    if (auto* frame = dynamic_cast<TGIFFrame*>(source)) {
        ResetImage();
        // The values are copied into this image's new data, not shared, so the two pictures stay
        // independent. The comment is not taken along.
        if (frame->FOwner != nullptr) {
            FData->AspectRatio = frame->FOwner->FData->AspectRatio;
            FData->BitsPerPixel = frame->FOwner->FData->BitsPerPixel;
            FData->ColorResolution = frame->FOwner->FData->ColorResolution;
            FData->GlobalTable = frame->FOwner->FData->GlobalTable;
        }
        auto copy = std::make_unique<TGIFFrame>(this);
        copy->Assign(frame);
        FFrames.push_back(std::move(copy));
        FCurrentFrame = 0;
        FFormatVersion = std::max<Byte>(FFormatVersion, 1);
        RecomputeLogicalSize();
        Changed(this);
        return;
    }
    // No notification is needed here, since AppendFrame sends one.
    if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        ResetImage();
        AppendFrame(bitmap);
        return;
    }
    if (auto* cursor = dynamic_cast<TAnimatedCursorImage*>(source)) {
        ResetImage();
        FScreenBackground = ColorToRGB(clWindow);
        // Each animation step becomes a frame. Delays turn into milliseconds: 6 jiffies give 6 *
        // 100 / 6 = 100 and 1 gives 16, rounded down. The product is 64-bit so that a large count
        // cannot wrap before the cap.
        for (Integer i = 0; i < cursor->StepCount(); ++i) {
            const TIconFrame* step = cursor->Step(i);
            const Integer index = AppendFrame(step->Icon());
            // Jiffies are sixtieths of a second.
            FFrames[std::size_t(index)]->FFrame.DelayMs =
                Word(std::min<std::uint64_t>(std::uint64_t(step->Jiffies) * 100 / 6, 65535));
        }
        // AppendFrame notified before each delay was set, so listeners are told once more when the
        // timings are complete.
        Changed(this);
        return;
    }
    TGraphic::Assign(source);
}

void TGIFImage::AssignTo(TPersistent* dest)
{
    if (dynamic_cast<TGIFImage*>(dest) != nullptr) {
        dest->Assign(this);
        return;
    }
    if (dynamic_cast<TGraphic*>(dest) == nullptr) {
        TGraphic::AssignTo(dest);
        return;
    }
    if (GetEmpty()) {
        dest->Assign(nullptr);
        return;
    }
    // GetEmpty has excluded an index past the end, so only a negative one is left. CurrentBitmap
    // then supplies frame 0 without its transparent colour, which the frame's own AssignTo below
    // does pass to a bitmap.
    if (FCurrentFrame < 0) {
        dest->Assign(CurrentBitmap());
        return;
    }
    FFrames[std::size_t(FCurrentFrame)]->AssignTo(dest);
}

IMPLEMENT_CLASS(TGIFFrame)
IMPLEMENT_CLASS(TGIFImage)
