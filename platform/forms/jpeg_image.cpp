/*
 * Converts between JPEG data and 24-bit pixels with libjpeg, and keeps a picture in both forms.
 * The C-style functions at the bottom talk to the library and report failure by returning false;
 * ReadJpegSize, DecodeJpeg and EncodeJpeg check their input, call them and throw EJPEG. In
 * TJPEGImage, FData holds the compressed bytes and FBitmap the pixels, and DIBNeeded and
 * JPEGNeeded make the one that is missing from the other. Decoding checks the size in the header
 * against the limits before it allocates the pixels.
 */
#include "platform/forms/jpeg_image.h"

#include "platform/forms/canvas.h"
#include "platform/forms/forms_strings.h"
#include "platform/rtl/format.h"
#include "platform/rtl/streams.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

const TEnumInfo JPEGScaleInfo{{"jsFullSize", "jsHalf", "jsQuarter", "jsEighth"}};
const TEnumInfo JPEGPerformanceInfo{{"jpBestQuality", "jpBestSpeed"}};

namespace {
// The largest JPEG we read from a stream.
constexpr std::size_t kMaxJpegStreamBytes = std::size_t(64) << 20;
// The most memory the library may take for its own buffers.
constexpr long kMaxLibraryMemory = 256L << 20;

// The library reports a fatal error by calling error_exit, which must not return. Each operation
// below is one C-style function holding no C++ objects, so the long jump back to its setjmp skips
// no destructor; the caller turns the failure into an exception afterwards.
struct ErrorManager
{
    // Must stay the first member: the library holds a pointer to this part, and ExitOnError casts
    // it back to the whole ErrorManager.
    jpeg_error_mgr Public;
    // Filled by setjmp in the running operation, whose frame must still be active when ExitOnError
    // jumps.
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void ExitOnError(j_common_ptr info)
{
    // The message is formatted before the jump, while the library object still holds the error
    // code and its parameters. It lives in the caller's ErrorManager and so outlasts that object.
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->Message);
    std::longjmp(manager->Jump, 1);
}

// Warnings go nowhere, except that a file cut short counts as broken.
void OnMessage(j_common_ptr info, int level)
{
    // Negative levels are warnings, the others trace output. At a premature end libjpeg just warns
    // and supplies an end marker of its own, so without this test a truncated file would decode to
    // a partly filled picture.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        ExitOnError(info);
}

// Replaces the library's default output, which prints to stderr.
void Quiet(j_common_ptr)
{
}

void InstallErrors(ErrorManager& manager)
{
    // Fills in the whole table of handlers, so the replacements have to come after it. Callers
    // install the table before creating the library object, because creation can already fail.
    jpeg_std_error(&manager.Public);
    manager.Public.error_exit = &ExitOnError;
    manager.Public.emit_message = &OnMessage;
    manager.Public.output_message = &Quiet;
    // An empty message tells RaiseLibraryError that the library gave no text.
    manager.Message[0] = '\0';
}

// Data, Size and ScaleDenominator go in; Width and Height come back, and hold a result just when
// ReadHeaderC returns true.
struct HeaderRequest
{
    const unsigned char* Data;
    unsigned long Size;
    int ScaleDenominator;
    int Width;
    int Height;
};

// Finds the size the picture will have after scaling without decoding any pixels.
bool ReadHeaderC(HeaderRequest* request, ErrorManager* errors)
{
    jpeg_decompress_struct info;
    InstallErrors(*errors);
    info.err = &errors->Public;
    if (setjmp(errors->Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // The memory manager exists once the object has been created, so the limit cannot be set
    // earlier.
    info.mem->max_memory_to_use = kMaxLibraryMemory;
    jpeg_mem_src(&info, request->Data, request->Size);
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(request->ScaleDenominator);
    // Scaled sizes are rounded up: a width of 1001 at one eighth becomes 126.
    jpeg_calc_output_dimensions(&info);
    request->Width = static_cast<int>(info.output_width);
    request->Height = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    return true;
}

// The caller allocates Out from the Width and Height that ReadHeaderC found; DecodeC refuses to
// write if the library arrives at another size.
struct DecodeRequest
{
    const unsigned char* Data;
    unsigned long Size;
    int ScaleDenominator;
    bool Grayscale;
    bool Fast;
    int Width; // expected, from the header
    int Height;
    unsigned char* Out; // Width * 3 bytes per row, Height rows
};

// Decodes the picture row by row into packed blue, green, red bytes, whether the library delivers
// grey or colour.
bool DecodeC(DecodeRequest* request, ErrorManager* errors)
{
    jpeg_decompress_struct info;
    InstallErrors(*errors);
    info.err = &errors->Public;
    if (setjmp(errors->Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxLibraryMemory;
    jpeg_mem_src(&info, request->Data, request->Size);
    jpeg_read_header(&info, TRUE);
    // Scale, colour space and method are set between reading the header, which resets them to
    // defaults, and starting the decompressor, which fixes them.
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(request->ScaleDenominator);
    info.out_color_space = request->Grayscale ? JCS_GRAYSCALE : JCS_RGB;
    if (request->Fast) {
        info.dct_method = JDCT_IFAST;
        info.do_fancy_upsampling = FALSE;
    } else {
        info.dct_method = JDCT_ISLOW;
    }
    jpeg_start_decompress(&info);
    // Out was sized from the header pass. A different width or height here would make the loop
    // write past its end, so the decode stops before the first row.
    if (static_cast<int>(info.output_width) != request->Width ||
        static_cast<int>(info.output_height) != request->Height ||
        (info.output_components != 1 && info.output_components != 3)) {
        std::snprintf(errors->Message, sizeof(errors->Message), "Unexpected JPEG output layout");
        jpeg_destroy_decompress(&info);
        return false;
    }
    const int components = info.output_components;
    // The row belongs to the library's image pool and is released with the object, also when an
    // error jumps out of the loop.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * static_cast<unsigned>(components), 1);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const int y = static_cast<int>(info.output_scanline);
        // Leaving early does not pass for success: jpeg_finish_decompress raises an error while
        // rows are still missing.
        if (jpeg_read_scanlines(&info, row, 1) != 1)
            break;
        unsigned char* out = request->Out + static_cast<std::size_t>(y) * request->Width * 3;
        const unsigned char* in = row[0];
        for (int x = 0; x < request->Width; ++x) {
            if (components == 1) {
                // One grey value fills all three channels, so the output has the same layout as a
                // colour picture.
                out[0] = out[1] = out[2] = in[x];
            } else {
                // The library delivers red first, while Out takes blue first: pure red 255, 0, 0
                // is stored as 0, 0, 255.
                out[0] = in[3 * x + 2];
                out[1] = in[3 * x + 1];
                out[2] = in[3 * x];
            }
            out += 3;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Row is supplied by the caller, so that EncodeC needs no C++ container of its own. After success
// the caller owns Out and releases it with free.
struct EncodeRequest
{
    const unsigned char* Bgr;
    int Width;
    int Height;
    int Quality;
    bool Grayscale;
    bool Progressive;
    unsigned char* Out; // malloc'd by the library
    unsigned long OutSize;
    unsigned char* Row; // Width * 3 bytes of scratch
};

bool EncodeC(EncodeRequest* request, ErrorManager* errors)
{
    jpeg_compress_struct info;
    InstallErrors(*errors);
    info.err = &errors->Public;
    // Null and zero make jpeg_mem_dest allocate the output buffer itself.
    request->Out = nullptr;
    request->OutSize = 0;
    if (setjmp(errors->Jump)) {
        jpeg_destroy_compress(&info);
        std::free(request->Out);
        request->Out = nullptr;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &request->Out, &request->OutSize);
    info.image_width = static_cast<JDIMENSION>(request->Width);
    info.image_height = static_cast<JDIMENSION>(request->Height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Chooses its defaults from in_color_space, so that is set before, and the quality and colour
    // space after, or they would be overwritten.
    jpeg_set_defaults(&info);
    // TRUE keeps the quantization tables within the 8-bit range of baseline JPEG even at low
    // quality.
    jpeg_set_quality(&info, request->Quality, TRUE);
    if (request->Grayscale)
        jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    // Comes after the colour space because the progressive scan script depends on the number of
    // components.
    if (request->Progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    JSAMPROW rows[1] = {request->Row};
    while (info.next_scanline < info.image_height) {
        const unsigned char* in = request->Bgr + static_cast<std::size_t>(info.next_scanline) *
                                                     static_cast<std::size_t>(request->Width) * 3;
        for (int x = 0; x < request->Width; ++x) {
            // The source is read-only and has blue first, so each row is swapped into the scratch
            // row. The same row is reused, and jpeg_write_scanlines moves next_scanline on.
            request->Row[3 * x] = in[3 * x + 2];
            request->Row[3 * x + 1] = in[3 * x + 1];
            request->Row[3 * x + 2] = in[3 * x];
        }
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

int ScaleDenominator(TJPEGScale scale)
{
    // The enumeration value is the shift: 0 gives 1, 1 gives 2, 2 gives 4 and 3 gives 8.
    return 1 << static_cast<int>(scale);
}

// Called after the C-style function has returned, so the exception does not pass through library
// code or cross a long jump.
[[noreturn]] void RaiseLibraryError(const ErrorManager& errors)
{
    const AnsiString message =
        errors.Message[0] != '\0' ? AnsiString(errors.Message) : AnsiString(SInvalidImage);
    throw EJPEG(message);
}

// A scaled decode still reads every block of the full picture.
std::int64_t FullSizePixels(const HeaderRequest& request)
{
    // Scaling back multiplies each side by the denominator: 1000 by 1000 at one eighth stands for
    // 64,000,000 pixels. The 64-bit type is used from the first factor on, so the product is not
    // formed in int.
    const std::int64_t denominator = request.ScaleDenominator;
    return std::int64_t(request.Width) * request.Height * denominator * denominator;
}
} // namespace

// Width and height are written just after every check has passed; on an exception they keep their
// old values.
void ReadJpegSize(std::span<const std::uint8_t> bytes, TJPEGScale scale, int& width, int& height,
                  const JpegLimits& limits)
{
    if (bytes.empty())
        throw EJPEG(SInvalidImage);
    ErrorManager errors;
    HeaderRequest request{bytes.data(), static_cast<unsigned long>(bytes.size()), ScaleDenominator(scale), 0,
                          0};
    if (!ReadHeaderC(&request, &errors))
        RaiseLibraryError(errors);
    // The sides are tested for being positive first, as the height is a divisor further on.
    // Dividing MaxPixels by the height avoids multiplying the sides. The last test catches tiny
    // data that declares a huge picture: 100 bytes for 10,000 by 10,000 pixels is 1,000,000 pixels
    // per byte. The empty test above keeps that division from being by zero.
    if (request.Width <= 0 || request.Height <= 0 || request.Width > limits.MaxSide ||
        request.Height > limits.MaxSide || std::int64_t(request.Width) > limits.MaxPixels / request.Height ||
        FullSizePixels(request) / std::int64_t(bytes.size()) > limits.MaxPixelsPerByte)
        throw EJPEG(SJPEGImageTooLarge);
    width = request.Width;
    height = request.Height;
}

JpegPixels DecodeJpeg(std::span<const std::uint8_t> bytes, const JpegDecodeOptions& options,
                      const JpegLimits& limits)
{
    JpegPixels pixels;
    // The header is read once here for the checks and again in DecodeC. The buffer below is
    // allocated just when the size is within the limits.
    ReadJpegSize(bytes, options.Scale, pixels.Width, pixels.Height, limits);
    pixels.Bgr.assign(std::size_t(pixels.Width) * pixels.Height * 3, 0);
    ErrorManager errors;
    DecodeRequest request{bytes.data(),
                          static_cast<unsigned long>(bytes.size()),
                          ScaleDenominator(options.Scale),
                          options.Grayscale,
                          options.Performance == jpBestSpeed,
                          pixels.Width,
                          pixels.Height,
                          pixels.Bgr.data()};
    if (!DecodeC(&request, &errors))
        RaiseLibraryError(errors);
    return pixels;
}

std::vector<std::uint8_t> EncodeJpeg(const JpegPixels& pixels, int quality, bool grayscale, bool progressive)
{
    // The rows must be packed without padding, so the size has to match exactly: 2 by 2 pixels
    // need 12 bytes.
    if (pixels.Width <= 0 || pixels.Height <= 0 ||
        pixels.Bgr.size() != std::size_t(pixels.Width) * pixels.Height * 3)
        throw EJPEG(SInvalidImage);
    std::vector<unsigned char> row(std::size_t(pixels.Width) * 3);
    ErrorManager errors;
    // A quality outside 1 to 100 is clamped, not refused: 0 becomes 1 and 150 becomes 100.
    EncodeRequest request{pixels.Bgr.data(), pixels.Width, pixels.Height, std::clamp(quality, 1, 100),
                          grayscale,         progressive,  nullptr,       0,
                          row.data()};
    if (!EncodeC(&request, &errors))
        RaiseLibraryError(errors);
    std::vector<std::uint8_t> out(request.Out, request.Out + request.OutSize);
    std::free(request.Out);
    return out;
}

// ---- TJPEGImage

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Decode()
{
    // DecodeJpeg throws before MakeBitmap is entered, so a failed decode does not touch the bitmap
    // or the size.
    MakeBitmap(DecodeJpeg(FData, JpegDecodeOptions{FScale, FGrayscale, FPerformance}));
}

void TJPEGImage::MakeBitmap(const JpegPixels& pixels)
{
    // Built aside and moved into FBitmap when complete, so an exception on the way leaves the
    // current picture in place.
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(pixels.Width, pixels.Height);
    // Copied row by row because bitmap rows are padded to four bytes and Bgr is not: five pixels
    // take 15 bytes in Bgr but 16 in a bitmap row.
    for (int y = 0; y < pixels.Height; ++y)
        std::memcpy(bitmap->ScanLine(y), pixels.Bgr.data() + std::size_t(y) * pixels.Width * 3,
                    std::size_t(pixels.Width) * 3);
    FBitmap = std::move(bitmap);
    FWidth = pixels.Width;
    FHeight = pixels.Height;
}

void TJPEGImage::DIBNeeded()
{
    // An existing bitmap is never decoded again here; the setters drop it first when a setting
    // changes the result.
    if ((!FBitmap || FBitmap->Empty()) && !FData.empty())
        Decode();
}

void TJPEGImage::JPEGNeeded()
{
    // Existing data wins, so a loaded picture is saved with its own bytes and not compressed a
    // second time.
    if (FData.empty() && FBitmap && !FBitmap->Empty())
        Compress();
}

TBitmap* TJPEGImage::GetBitmap()
{
    DIBNeeded();
    // Callers get an empty bitmap instead of null when there is no picture. FBitmap keeps
    // ownership, so the pointer ends with the next load, assignment or decode that replaces the
    // bitmap.
    if (!FBitmap)
        FBitmap = std::make_unique<TBitmap>();
    return FBitmap.get();
}

void TJPEGImage::Compress()
{
    // Without pixels there is nothing to encode, and FData stays as it is.
    if (!FBitmap || FBitmap->Empty())
        return;
    // The bitmap may be of any format; a 24-bit copy gives the rows the encoder takes.
    TBitmap work;
    // Working on a copy leaves the pixel format of FBitmap unchanged.
    work.Assign(FBitmap.get());
    work.SetPixelFormat(pf24bit);
    JpegPixels pixels;
    pixels.Width = work.GetWidth();
    pixels.Height = work.GetHeight();
    pixels.Bgr.resize(std::size_t(pixels.Width) * pixels.Height * 3);
    for (int y = 0; y < pixels.Height; ++y)
        std::memcpy(pixels.Bgr.data() + std::size_t(y) * pixels.Width * 3, work.ScanLine(y),
                    std::size_t(pixels.Width) * 3);
    FData = EncodeJpeg(pixels, FQuality, FGrayscale, FProgressive);
}

void TJPEGImage::LoadFromStream(TStream* stream)
{
    std::vector<std::uint8_t> bytes = ReadRemainingBytes(stream, kMaxJpegStreamBytes, SJPEGImageTooLarge);
    // Decoded now, so a broken file fails here and not in the middle of painting; the picture is
    // left as it was when it does.
    Progress(this, psStarting, 0, false, TRect{}, "");
    const JpegPixels pixels = DecodeJpeg(bytes, JpegDecodeOptions{FScale, FGrayscale, FPerformance});
    MakeBitmap(pixels);
    // The bytes are kept as read, so saving writes the same data back. They are moved last, after
    // the decode has succeeded.
    FData = std::move(bytes);
    Progress(this, psEnding, 100, true, Rect(0, 0, FWidth, FHeight), "");
    Changed(this);
}

void TJPEGImage::SaveToStream(TStream* stream)
{
    // A picture assigned from a bitmap is compressed here, at the first save. If there is still no
    // data, nothing is written.
    JPEGNeeded();
    if (!FData.empty())
        stream->WriteBuffer(FData.data(), Longint(FData.size()));
}

void TJPEGImage::Draw(TCanvas* canvas, const TRect& rect)
{
    DIBNeeded();
    if (FBitmap && canvas != nullptr)
        FBitmap->Draw(canvas, rect);
}

void TJPEGImage::Assign(TPersistent* source)
{
    if (source == nullptr) {
        FData.clear();
        FBitmap.reset();
        FWidth = FHeight = 0;
        Changed(this);
        return;
    }
    if (auto* jpeg = dynamic_cast<TJPEGImage*>(source)) {
        // Needed because FBitmap is reset further down, which would drop the object's own picture.
        if (jpeg == this)
            return;
        FData = jpeg->FData;
        FQuality = jpeg->FQuality;
        FGrayscale = jpeg->FGrayscale;
        FScale = jpeg->FScale;
        FPerformance = jpeg->FPerformance;
        FPixelFormat = jpeg->FPixelFormat;
        FProgressive = jpeg->FProgressive;
        FBitmap.reset();
        FWidth = jpeg->FWidth;
        FHeight = jpeg->FHeight;
        // The decoded picture comes along, so the copy is not decoded a second time.
        if (jpeg->FBitmap && !jpeg->FBitmap->Empty()) {
            FBitmap = std::make_unique<TBitmap>();
            FBitmap->Assign(jpeg->FBitmap.get());
        }
        Changed(this);
        return;
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        // The old bytes belong to another picture. With them gone, JPEGNeeded compresses the new
        // bitmap when it is saved.
        FData.clear();
        FBitmap = std::make_unique<TBitmap>();
        FBitmap->Assign(bitmap);
        FWidth = bitmap->GetWidth();
        FHeight = bitmap->GetHeight();
        Changed(this);
        return;
    }
    TGraphic::Assign(source);
}

void TJPEGImage::AssignTo(TPersistent* dest)
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
        DIBNeeded();
        // With neither data nor bitmap, the pointer passed on is null.
        bitmap->Assign(FBitmap.get());
        return;
    }
    TGraphic::AssignTo(dest);
}

void TJPEGImage::SetCompressionQuality(Integer value)
{
    // Takes effect at the next Compress; bytes already in FData are not encoded again.
    FQuality = std::clamp<Integer>(value, 1, 100);
}

void TJPEGImage::SetGrayscale(bool value)
{
    if (value == FGrayscale)
        return;
    // Set before Decode, which reads it. Without data the bitmap keeps its colours, and the
    // setting applies when Compress runs.
    FGrayscale = value;
    if (!FData.empty()) {
        FBitmap.reset();
        Decode();
    }
    Changed(this);
}

void TJPEGImage::SetScale(TJPEGScale value)
{
    if (value == FScale)
        return;
    FScale = value;
    // Decodes from the original bytes and not from the current bitmap, so going back from one
    // eighth to full size restores the full detail.
    if (!FData.empty()) {
        FBitmap.reset();
        Decode();
    }
    Changed(this);
}

void TJPEGImage::SetPerformance(TJPEGPerformance value)
{
    if (value == FPerformance)
        return;
    FPerformance = value;
    // The setting concerns decoding alone, so a picture that has just a bitmap keeps its pixels.
    if (!FData.empty()) {
        FBitmap.reset();
        Decode();
    }
    Changed(this);
}

template <> void ClassDescription<TJPEGImage>::Describe(TClassTables& t)
{
    // Goes through the setter, so a value set by way of the property is clamped to 1 to 100 as
    // well.
    t.Property("CompressionQuality", &TJPEGImage::GetCompressionQuality, &TJPEGImage::SetCompressionQuality)
        .Default(90);
    t.Property("Grayscale", &TJPEGImage::GetGrayscale, &TJPEGImage::SetGrayscale).Default(false);
    t.Property("Performance", &TJPEGImage::GetPerformance, &TJPEGImage::SetPerformance, JPEGPerformanceInfo)
        .Default(jpBestQuality);
    t.Property("ProgressiveEncoding", &TJPEGImage::GetProgressiveEncoding,
               &TJPEGImage::SetProgressiveEncoding)
        .Default(false);
    t.Property("Scale", &TJPEGImage::GetScale, &TJPEGImage::SetScale, JPEGScaleInfo).Default(jsFullSize);
}

IMPLEMENT_CLASS(TJPEGImage)
