#pragma once

#include "imaging/gif_image.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/colors.h"
#include "platform/forms/graphic.h"

#include <memory>
#include <vector>

class TBitmap;
class TGIFImage;

// What images assigned from each other share: the comment, the aspect ratio, the global colour
// table's depth and colour resolution, and the table itself.
class TGIFData : public TSharedImage
{
public:
    std::vector<std::string> Comment;
    std::uint8_t AspectRatio = 0;
    std::uint8_t BitsPerPixel = 0;
    std::uint8_t ColorResolution = 0;
    GifColorTable GlobalTable;
};

// One frame of a GIF picture: its encoded data (shared with frames copied from it), position,
// timing, disposal, transparent colour and, once asked for, its decoded bitmap.
class TGIFFrame : public TPersistent
{
    DECLARE_CLASS(TGIFFrame, TPersistent)

public:
    TGIFFrame() = default;
    explicit TGIFFrame(TGIFImage* owner) : FOwner(owner) {}
    ~TGIFFrame() override;

    void Assign(TPersistent* source) override;

    void ResetFrame();
    // The decoded picture, made on first request; owned by the frame.
    TBitmap* DecodedBitmap();
    bool HasBitmap() const { return FBitmap != nullptr; }
    // 0 when the frame has neither a bitmap nor encoded data.
    Integer PixelWidth() const;
    Integer PixelHeight() const;
    void DrawFrame(TCanvas* canvas, const TRect& rect, bool transparent);

    TPoint GetOrigin() const { return {FFrame.Left, FFrame.Top}; }
    void SetOrigin(const TPoint& value);
    TColor GetTransparentRGB() const { return TColor(FFrame.TransparentRGB); }
    void SetTransparentRGB(TColor value) { FFrame.TransparentRGB = COLORREF(value); }
    Word GetDelayMs() const { return FFrame.DelayMs; }
    void SetDelayMs(Word value) { FFrame.DelayMs = value; }
    Byte GetDisposal() const { return FFrame.Disposal; }
    void SetDisposal(Byte value) { FFrame.Disposal = Byte(value & 7); }
    bool GetInterlaced() const { return FFrame.Interlaced; }
    bool GetCorrupted() const { return FFrame.Corrupted; }
    bool GetGreyScale() const { return FFrame.GreyScale; }
    void SetGreyScale(bool value) { FFrame.GreyScale = value; }
    bool GetOwnColorTable() const { return FFrame.OwnColorTable; }
    int BitsPerPixel() const { return FFrame.Item ? FFrame.Item->BitsPerPixel : 0; }
    TGIFImage* Owner() const { return FOwner; }

    // The engine's frame, as the image reads and writes it.
    GifFrame& Engine() { return FFrame; }
    const GifFrame& Engine() const { return FFrame; }

protected:
    void AssignTo(TPersistent* dest) override;

private:
    friend class TGIFImage;
    void AssignFromGraphic(TGraphic* graphic);

    TGIFImage* FOwner = nullptr; // the image that owns the frame
    GifFrame FFrame;
    std::unique_ptr<TBitmap> FBitmap;
};

// The GIF picture: frames over shared image data, read and written as the GIF87a/89a data stream.
class TGIFImage : public TGraphic
{
    DECLARE_CLASS(TGIFImage, TGraphic)

public:
    TGIFImage();
    ~TGIFImage() override;

    void Assign(TPersistent* source) override;
    void Draw(TCanvas* canvas, const TRect& rect) override;
    bool GetEmpty() const override;
    // Of the current frame; 0 when empty or when the current frame is out of range.
    Integer GetWidth() const override;
    Integer GetHeight() const override;
    // Raise EInvalidGraphicOperation "Cannot change the Size of a GIF image".
    void SetWidth(Integer value) override;
    void SetHeight(Integer value) override;
    HPALETTE GetPalette() const override;
    bool GetTransparent() const override;
    bool Equals(TGraphic* graphic) override;

    void LoadFromStream(TStream* stream) override;
    void SaveToStream(TStream* stream) override;
    // Form descriptions keep a 32-bit size before the data stream.
    void ReadData(TStream* stream) override;
    void WriteData(TStream* stream) override;
    void LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) override;
    void SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) override;

    void ResetImage();
    // Appends a frame assigned from the graphic and makes it current; answers its index.
    virtual Integer AppendFrame(TGraphic* graphic);
    // The current frame's decoded bitmap (frame 0 when the index is out of range); an image without
    // frames first gets one empty frame.
    TBitmap* CurrentBitmap();

    Integer Count() const { return Integer(FFrames.size()); }
    TGIFFrame* Frame(Integer index) const { return FFrames.at(std::size_t(index)).get(); }
    Integer GetCurrentFrame() const { return FCurrentFrame; }
    void SetCurrentFrame(Integer value);
    // The logical screen, 0 x 0 for an empty image.
    Integer LogicalWidth() const { return FFrames.empty() ? 0 : FLogicalWidth; }
    Integer LogicalHeight() const { return FFrames.empty() ? 0 : FLogicalHeight; }
    Byte GetFormatVersion() const { return FFormatVersion; }
    TColor GetScreenBackground() const { return TColor(FScreenBackground); }
    void SetScreenBackground(TColor value) { FScreenBackground = COLORREF(value); }
    bool GetLoopFlag() const { return FLoopFlag; }
    void SetLoopFlag(bool value) { FLoopFlag = value; }
    Word GetLoopCount() const { return FLoopCount; }
    void SetLoopCount(Word value) { FLoopCount = value; }
    const std::vector<std::string>& Comment() const { return FData->Comment; }
    void SetComment(std::vector<std::string> lines) { FData->Comment = std::move(lines); }
    void RecomputeLogicalSize();

    // The whole data stream, encoding frames that have only a bitmap first.
    std::vector<std::uint8_t> ComposeGIF(bool withSize);
    void ParseGIF(std::span<const std::uint8_t> bytes, bool decodeFirst);
    // The image as the composer plays it: frames that hold only a bitmap are encoded first; frames
    // with neither stay empty.
    GifImage PlayableImage();

    TGIFData* SharedData() const { return FData; }

protected:
    void AssignTo(TPersistent* dest) override;

private:
    friend class TGIFFrame;
    void NewData();
    void ShareData(TGIFData* data);
    GifImage ToEngine() const;
    void TakeFromEngine(GifImage& image);
    // Frames with neither data nor a bitmap raise "No GIF Data to write" unless skipEmpty is set.
    void EncodePendingFrames(bool skipEmpty = false);

    TGIFData* FData = nullptr; // counted through TSharedImage; shared with assigned copies
    Byte FFormatVersion = 0;
    std::vector<std::unique_ptr<TGIFFrame>> FFrames;
    Integer FCurrentFrame = -1;
    Word FLogicalWidth = 0;
    Word FLogicalHeight = 0;
    COLORREF FScreenBackground = kNoColour;
    bool FLoopFlag = false;
    Word FLoopCount = 1;
};

// The clipboard format "GIF Image" (0 before InitializeImaging).
UINT GifClipboardFormat();
void RegisterGifClipboardFormat();
