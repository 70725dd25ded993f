/*
 * Tests the picture holder, the registry that finds a graphic class by extension, clipboard format
 * or stored class name, and the metafile that records canvas calls and replays them. Images are
 * painted from rows of letters and read back the same way, so pixels are compared as text. The
 * registrations are global, so the Pictures fixture makes them before each test and drops them
 * afterwards, which leaves a test free to unregister classes. The metafile tests build their
 * objects directly and do not go through the registry.
 */
#include "platform/forms/picture.h"

#include "forms_test_support.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/classes_errors.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/icon.h"
#include "platform/forms/jpeg_image.h"
#include "platform/forms/metafile.h"
#include "platform/gdi/device_context.h"
#include "platform/rtl/file_stream.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace {
// A picture class of the test's own, registered and unregistered by the tests.
class TTestGraphic : public TBitmap
{
    DECLARE_CLASS(TTestGraphic, TBitmap)

public:
    TTestGraphic() = default;
};
IMPLEMENT_CLASS(TTestGraphic)

// Captures what DefineProperties declares, as a form description reader and writer would.
class CapturingFiler : public TFiler
{
public:
    // Ordinary properties are ignored, since a picture's content is expected to come as binary
    // data.
    void DefineProperty(const AnsiString&, TReaderProc, TWriterProc, bool) override {}
    // Keeps the callbacks instead of calling them, so a test can run them later on a stream of its
    // own. The picture that declared them must still be alive by then. Only the last declared
    // property is remembered.
    void DefineBinaryProperty(const AnsiString& name, TStreamProc readData, TStreamProc writeData,
                              bool hasData) override
    {
        Name = name;
        Read = readData;
        Write = writeData;
        HasData = hasData;
    }
    AnsiString Name;
    TStreamProc Read;
    TStreamProc Write;
    bool HasData = false;
};

std::string TempFile(const std::string& name)
{
    return ::testing::TempDir() + "formsgfx_" + name;
}
} // namespace

// Start-up runs after the base fixture is ready and is undone before the base is taken down, so
// the two nest.
class Pictures : public FormsGraphicsTest
{
protected:
    void SetUp() override
    {
        FormsGraphicsTest::SetUp();
        InitializeGraphics();
    }
    void TearDown() override
    {
        FinalizeGraphics();
        FormsGraphicsTest::TearDown();
    }
};

TEST_F(Pictures, FiltersListTheRegisteredFormatsOfAClass)
{
    // The text starts with an entry that joins all masks of the class and goes on with one entry
    // for each extension, so a class with a single extension lists it twice.
    EXPECT_EQ(GraphicFilter(ClassOf<TBitmap>()), "All (*.bmp)|*.bmp|Bitmaps (*.bmp)|*.bmp");
    // Asking for the base class gathers the masks of the registered classes derived from it.
    EXPECT_EQ(GraphicFileMask(ClassOf<TGraphic>()), "*.bmp;*.ico;*.emf;*.wmf;*.jpg;*.jpeg");
    EXPECT_EQ(
        GraphicFilter(ClassOf<TJPEGImage>()),
        "All (*.jpg;*.jpeg)|*.jpg;*.jpeg|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg");
    EXPECT_EQ(GraphicExtension(ClassOf<TIcon>()), "ico");
    // The lookup accepts a leading dot and ignores case.
    EXPECT_EQ(GraphicClassOfExtension(".JPG"), ClassOf<TJPEGImage>());
    // The test class is not registered here. Its parent TBitmap is, but the search takes in the
    // class and its descendants, not its ancestors, so the general filter comes back.
    EXPECT_EQ(GraphicFilter(ClassOf<TTestGraphic>()), "All files (*.*)|*.*");
}

TEST_F(Pictures, RegisteringAndUnregisteringAClass)
{
    // Registered in capitals and looked up below in small letters, which must find the same entry.
    TPicture::RegisterFileFormat("TST", "Test pictures", ClassOf<TTestGraphic>());
    TPicture::RegisterClipboardFormat(0xC123, ClassOf<TTestGraphic>());
    EXPECT_EQ(GraphicClassOfExtension("tst"), ClassOf<TTestGraphic>());
    EXPECT_TRUE(TPicture::SupportsClipboardFormat(0xC123));
    // Unregistering the bitmap class takes its descendants' formats too.
    TPicture::UnregisterGraphicClass(ClassOf<TBitmap>());
    EXPECT_EQ(GraphicClassOfExtension("tst"), nullptr);
    EXPECT_EQ(GraphicClassOfExtension("bmp"), nullptr);
    EXPECT_FALSE(TPicture::SupportsClipboardFormat(0xC123));
    EXPECT_FALSE(TPicture::SupportsClipboardFormat(CF_BITMAP));
    // TIcon does not descend from TBitmap, so its registration has to survive.
    EXPECT_EQ(GraphicClassOfExtension("ico"), ClassOf<TIcon>());
}

TEST_F(Pictures, LoadFromFilePicksTheClassByExtension)
{
    TBitmap bitmap;
    Paint(bitmap, {"rg", "b#"});
    bitmap.SaveToFile(TempFile("p.bmp"));
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    jpeg.SaveToFile(TempFile("p.JPEG"));

    TPicture picture;
    int changes = 0;
    picture.OnChange = [&](TObject*) { ++changes; };
    picture.LoadFromFile(TempFile("p.bmp"));
    ASSERT_NE(picture.GetGraphic(), nullptr);
    EXPECT_EQ(picture.GetGraphic()->ClassType(), ClassOf<TBitmap>());
    // GetBitmap may be called here because the picture already holds a bitmap. It replaces a
    // graphic of another kind, so the JPEG below is checked by class and width instead.
    EXPECT_EQ(Picture(*picture.GetBitmap()), (Rows{"rg", "b#"}));
    picture.LoadFromFile(TempFile("p.JPEG"));
    EXPECT_EQ(picture.GetGraphic()->ClassType(), ClassOf<TJPEGImage>());
    EXPECT_EQ(picture.GetWidth(), 2);
    // Each successful load notifies once: one for the bitmap and one for the JPEG.
    EXPECT_EQ(changes, 2);

    try {
        picture.LoadFromFile(TempFile("p.xyz"));
        // Without this line the test would pass if the load did not throw at all.
        ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Неизвестное расширение файла рисунка (.xyz)"_cp);
    }
    // A broken file leaves the picture it had.
    {
        // The block closes the file before it is loaded. Its content begins like a bitmap and then
        // breaks off, so the extension picks a class and the failure comes while reading.
        TFileStream stream(AnsiString(TempFile("broken.bmp")), fmCreate);
        stream.WriteBuffer("BMxx", 4);
    }
    EXPECT_THROW(picture.LoadFromFile(TempFile("broken.bmp")), EInvalidGraphic);
    // The JPEG from the earlier load is still there, so a new graphic may take the old one's place
    // only after it has been read in full.
    EXPECT_EQ(picture.GetGraphic()->ClassType(), ClassOf<TJPEGImage>());
    for (const char* name : {"p.bmp", "p.JPEG", "broken.bmp"})
        std::remove(TempFile(name).c_str());
}

TEST_F(Pictures, AskingForAnotherKindReplacesThePicture)
{
    TPicture picture;
    // An empty picture makes a graphic of the kind asked for, so the result is not null.
    TIcon* icon = picture.GetIcon();
    ASSERT_NE(icon, nullptr);
    // The picture now holds an empty bitmap in place of the icon, so the icon pointer must not be
    // used after this.
    TBitmap* bitmap = picture.GetBitmap();
    EXPECT_EQ(picture.GetGraphic(), bitmap);
    EXPECT_TRUE(bitmap->Empty());
    int changes = 0;
    // Attached after the bitmap was made, so the count covers SetSize alone.
    picture.OnChange = [&](TObject*) { ++changes; };
    bitmap->SetSize(3, 3);
    EXPECT_EQ(changes, 1) << "changes of the picture inside reach the holder";
}

TEST_F(Pictures, AssignCopiesTheGraphic)
{
    TBitmap bitmap;
    Paint(bitmap, {"ry"});
    TPicture first, second;
    first.SetGraphic(&bitmap);
    second.Assign(&first);
    // The two pictures must hold separate graphics. Sharing one would let a change in the first
    // show up in the second.
    ASSERT_NE(second.GetGraphic(), first.GetGraphic());
    EXPECT_EQ(Picture(*second.GetBitmap()), (Rows{"ry"}));
    // Assigning null empties the picture and is not an error.
    second.Assign(nullptr);
    EXPECT_EQ(second.GetGraphic(), nullptr);
}

TEST_F(Pictures, FormDataKeepsTheClassNameBeforeTheGraphic)
{
    TPicture picture, copy;
    // GetBitmap makes the bitmap inside the empty picture, so painting it fills the picture
    // directly.
    Paint(*picture.GetBitmap(), {"gb"});
    CapturingFiler writer;
    picture.DefineProperties(writer);
    EXPECT_EQ(writer.Name, "Data");
    EXPECT_TRUE(writer.HasData);
    TMemoryStream stream;
    writer.Write(stream);
    const std::vector<std::uint8_t> bytes = StreamBytes(stream);
    // More than eight bytes are needed both to build the string below from the first eight and to
    // show that graphic data follows the name.
    ASSERT_GT(bytes.size(), 8u);
    // The name is stored with its length in front: one byte holding 7, then the seven letters of
    // "TBitmap". The escape ends before the T, which is not a hex digit.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "\x07TBitmap");

    CapturingFiler reader;
    copy.DefineProperties(reader);
    // An empty picture has nothing to write, but it still supplies the read callback used below.
    EXPECT_FALSE(reader.HasData);
    // Writing left the position at the end of the stream, so it has to go back before reading.
    stream.SetPosition(0);
    reader.Read(stream);
    EXPECT_EQ(Picture(*copy.GetBitmap()), (Rows{"gb"}));

    TMemoryStream unknown;
    // Builds the same layout by hand, length 5 and then five letters, with a class name that is
    // not registered. Reading must fail at the name.
    unknown.WriteU8(5);
    unknown.WriteBuffer("TNone", 5);
    unknown.SetPosition(0);
    EXPECT_THROW(reader.Read(unknown), EClassNotFound);
}

TEST_F(Pictures, ClipboardFormatsGoThroughTheirClasses)
{
    TBitmap bitmap;
    Paint(bitmap, {"rb"});
    TPicture source, dest;
    source.SetGraphic(&bitmap);
    Word format = 0;
    HANDLE data = nullptr;
    HPALETTE palette = nullptr;
    source.SaveToClipboardFormat(format, data, palette);
    EXPECT_EQ(format, CF_BITMAP);
    dest.LoadFromClipboardFormat(format, data, palette);
    // The test frees the handle itself, and the picture is still readable afterwards, so loading
    // must not have left it dependent on the handle.
    DeleteObject(data);
    EXPECT_EQ(Picture(*dest.GetBitmap()), (Rows{"rb"}));
    EXPECT_THROW(dest.LoadFromClipboardFormat(0x7777, nullptr, nullptr), EInvalidGraphic);
    // A registered format with a null handle gives an empty graphic of its class, while the
    // unregistered format above throws.
    dest.LoadFromClipboardFormat(CF_ENHMETAFILE, nullptr, nullptr);
    EXPECT_EQ(dest.GetGraphic()->ClassType(), ClassOf<TMetafile>());
    EXPECT_TRUE(dest.GetGraphic()->Empty());
}

TEST_F(Pictures, StartUpRegistersThePictureClassesByName)
{
    for (const char* name : {"TBitmap", "TIcon", "TMetafile", "TJPEGImage", "TFont", "TPicture"})
        EXPECT_NE(GetClass(name), nullptr) << name;
    FinalizeGraphics();
    EXPECT_EQ(GetClass("TJPEGImage"), nullptr);
    EXPECT_EQ(GraphicClassOfExtension("bmp"), nullptr);
    // Starts up again so that the fixture's TearDown has something to finalize.
    InitializeGraphics();
}

class Metafile : public FormsGraphicsTest
{
};

TEST_F(Metafile, TheCanvasRecordsAndThePictureReplays)
{
    TMetafile metafile;
    metafile.SetWidth(4);
    metafile.SetHeight(3);
    {
        // The inner block destroys the recording canvas before the metafile is measured or drawn.
        TMetafileCanvas canvas(&metafile, nullptr);
        EXPECT_TRUE(IsRecordingDC(canvas.GetHandle()));
        canvas.GetBrush()->SetColor(clRed);
        canvas.FillRect(Rect(0, 0, 2, 2));
        canvas.GetPen()->SetColor(clBlue);
        canvas.MoveTo(0, 2);
        // Runs past the width of 4 on purpose, to bring in the clipping checked below.
        canvas.LineTo(6, 2);
    }
    EXPECT_FALSE(metafile.Empty());
    EXPECT_EQ(metafile.GetWidth(), 4);
    // The size is in hundredths of a millimetre. At 96 pixels to the inch, 4 * 2540 / 96 is 105.8,
    // which rounds to 106.
    EXPECT_EQ(metafile.GetMMWidth(), 106);

    TBitmap dest;
    Paint(dest, {".....", ".....", ".....", "....."});
    dest.GetCanvas()->Draw(1, 1, &metafile);
    // Moved to (1, 1) and clipped to the picture's 4 x 3.
    EXPECT_EQ(Picture(dest), (Rows{".....", ".rr..", ".rr..", ".bbbb"}));

    TMetafile copy;
    copy.Assign(&metafile);
    EXPECT_EQ(copy.GetRecording().Calls.size(), metafile.GetRecording().Calls.size());
    TMemoryStream stream;
    // A recording can be copied and drawn but not stored, and saving it must say so by throwing.
    EXPECT_THROW(metafile.SaveToStream(&stream), EInvalidGraphicOperation);
}

TEST_F(Metafile, StretchDrawScalesThePicture)
{
    TMetafile metafile;
    metafile.SetWidth(4);
    metafile.SetHeight(2);
    {
        TMetafileCanvas canvas(&metafile, nullptr);
        canvas.GetBrush()->SetColor(clRed);
        canvas.FillRect(Rect(0, 0, 2, 2));
    }
    TBitmap dest;
    Paint(dest, {"bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb"});
    // A 4 x 2 picture drawn into 8 x 4 doubles in both directions, so the 2 x 2 red square becomes
    // 4 x 4 and fills columns 0 to 3.
    dest.GetCanvas()->StretchDraw(Rect(0, 0, 8, 4), &metafile);
    // The red half covers the left half; the undrawn half leaves the canvas showing.
    EXPECT_EQ(dest.GetCanvas()->GetPixels(1, 1), clRed);
    EXPECT_EQ(dest.GetCanvas()->GetPixels(2, 2), clRed);
    EXPECT_EQ(dest.GetCanvas()->GetPixels(6, 1), clBlue);
    EXPECT_EQ(dest.GetCanvas()->GetPixels(7, 3), clBlue);
}

// Three kinds of metafile header are recognised and load without an exception, leaving the picture
// empty and a message that gives the reason. Data that is not a metafile at all, such as the "BM"
// bytes at the end, must throw instead, so the two outcomes stay distinct.
TEST_F(Metafile, ForeignMetafilesLoadEmptyAndSayWhy)
{
    std::vector<std::uint8_t> emf(88, 0);
    emf[0] = 1; // EMR_HEADER
    emf[40] = ' ', emf[41] = 'E', emf[42] = 'M', emf[43] = 'F';
    const std::vector<std::uint8_t> placeable = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0};
    const std::vector<std::uint8_t> plain = {1, 0, 9, 0, 0, 3, 0, 0};
    for (const auto& bytes : {emf, placeable, plain}) {
        TMetafile metafile;
        TMemoryStream stream;
        LoadBytes(stream, bytes);
        metafile.LoadFromStream(&stream);
        EXPECT_TRUE(metafile.Empty());
        EXPECT_EQ(metafile.LoadMessage(),
                  "Enhanced and Windows metafiles are not drawn; the picture stays empty");
    }
    TMetafile metafile;
    TMemoryStream stream;
    LoadBytes(stream, {'B', 'M', 0, 0, 0, 0});
    EXPECT_THROW(metafile.LoadFromStream(&stream), EInvalidGraphic);
}
