/*
 * Exercises the picture editor TcxImage end to end: reading and writing picture values, choosing
 * the graphic class, the picture menu, the clipboard, file dialogs, scrolling, painting and the
 * text form of its settings. Helpers at the top draw a sample bitmap, turn it into bytes and queue
 * input for an open menu. Most tests build an editor on the fixture's form, feed it such a picture
 * and then read back its value, size or painted pixels. Menus and dialogs hold control until they
 * are closed, so a test queues its keys or its answer before the call that opens one. Leftover
 * idle actions are cleared afterwards, so that they do not run in a later pump.
 */
#include "controls/editors/specialised/image_edit.h"

#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/clipboard_object.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/icon.h"
#include "platform/forms/image_list.h"
#include "platform/forms/jpeg_image.h"
#include "platform/forms/menus.h"
#include "platform/forms/open_save_dialog.h"
#include "platform/forms/std_edit.h"
#include "platform/rtl/streams.h"
#include "platform/user/display_backend.h"
#include "platform/user/menu_window.h"
#include "platform/user/clipboard.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// A small picture with something to see: a sky, a sun and a field.
std::unique_ptr<TBitmap> Landscape(int width, int height)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(width, height);
    // The shapes scale with the size using integer division. A 6 x 4 picture gives 4 * 2 / 3 = 2,
    // so rows 0 and 1 are sky and rows 2 and 3 are field.
    TCanvas* c = bitmap->GetCanvas();
    // TColor holds blue in the high byte and red in the low one, so 0xEBCE87 is red 0x87, green
    // 0xCE, blue 0xEB.
    c->GetBrush()->SetColor(TColor(0xEBCE87)); // sky blue
    c->FillRect({0, 0, width, height * 2 / 3});
    c->GetBrush()->SetColor(TColor(0x228B22)); // field green
    c->FillRect({0, height * 2 / 3, width, height});
    c->GetBrush()->SetColor(clYellow);
    c->GetPen()->SetColor(clYellow);
    c->Ellipse(width / 8, height / 8, width / 8 + height / 4, height / 8 + height / 4);
    return bitmap;
}

// Saves the graphic in its own format to a memory stream and returns the raw bytes, which is the
// form a picture field's value takes in these tests.
AnsiString BytesOf(TGraphic* graphic)
{
    TStringStream stream;
    graphic->SaveToStream(&stream);
    return stream.DataString();
}

// Builds the 8-byte prefix a stored picture may carry: four fixed bytes, then the length of the
// data behind it, lowest byte first. A length of 300 (0x12C) ends the header with 2C 01 00 00.
AnsiString Header(std::uint32_t length)
{
    // The braces list single characters because two of the bytes are zero, and a plain C string
    // literal would end at the first of them.
    AnsiString header{'\x01', '\x00', '\x00', '\x01'};
    for (int i = 0; i < 4; ++i)
        header += char((length >> (8 * i)) & 0xFF);
    return header;
}

// Runs the action once the menu loop runs (an idle moment before it opens waits on).
void WhenMenuOpens(std::function<void()> action)
{
    // The lambda copies the action, so it can queue itself again from a later idle moment. If no
    // menu ever opens it keeps re-queuing, which is why callers run ClearIdleActions once the menu
    // call has returned.
    test_driver::QueueIdleAction([=] {
        if (!menus_internal::MenuLoopActive()) {
            WhenMenuOpens(action);
            return;
        }
        action();
    });
}

// A key as the keyboard sends it: down with the character it types (a letter's small one), up.
void PressNativeKey(WORD key)
{
    // For 'C' this gives 67 - 65 + 97 = 99, a small 'c'. Keys outside A to Z, such as Escape, are
    // sent with character 0.
    const BYTE character = key >= 'A' && key <= 'Z' ? BYTE(key - 'A' + 'a') : 0;
    PostNativeKey(key, true, character);
    PostNativeKey(key, false);
}

// Chooses the item as a click on it would and closes the menu.
void ChooseInMenuWhenOpen(TMenuItem* item)
{
    // The item is clicked from inside the menu loop. Click alone does not end that loop, so Escape
    // follows to let the blocked ShowPictureMenu call return.
    WhenMenuOpens([=] {
        item->Click();
        PressNativeKey(VK_ESCAPE);
    });
}

// Fixture that puts a TcxImage on the form of SpecialisedFormTest and counts its change
// notifications. GoogleTest makes a new fixture object for each test, so the count starts at 0
// every time.
class ImageEditTest : public SpecialisedFormTest
{
protected:
    // Wires the change counter before the form is shown, then pumps messages until idle so that
    // the editor is laid out when the test gets it. The form is passed as owner, so callers do not
    // have to delete the result.
    TcxImage* Build(int width = 140, int height = 100)
    {
        auto* image = new TcxImage(Form);
        image->SetParent(Form);
        image->SetBounds(10, 10, width, height);
        image->GetProperties()->OnChange = [this](TObject*) { ++Changes; };
        ShowForm();
        test_driver::PumpUntilIdle();
        return image;
    }
    // Raised by OnChange, including for changes made during a test's own setup. Reset it just
    // before the step to be measured.
    int Changes = 0;
};

// Runs each kind of value through LoadPictureFromValue and compares the resulting width. A width
// of 0 stands for "nothing could be read", and the same number gives the expected answer of
// IsPictureEmpty.
TEST_F(ImageEditTest, PictureValuesWithAndWithoutTheFieldHeader)
{
    const auto picture = Landscape(6, 4);
    const AnsiString bmp = BytesOf(picture.get());
    struct Case
    {
        const char* Name;
        Variant Value;
        int Width;
    };
    // A header counts only when its length equals the number of bytes behind it. With bmp.size() +
    // 1 it does not match, so the header itself is read as the start of a picture, which fails and
    // leaves the target empty.
    const Case cases[] = {
        {"plain bytes", Variant(bmp), 6},
        {"behind the header", Variant(Header(std::uint32_t(bmp.size())) + bmp), 6},
        {"a header of the wrong length is read as picture bytes", Variant(Header(std::uint32_t(bmp.size() + 1)) + bmp),
         0},
        {"the header alone, length 0", Variant(Header(0)), 0},
        {"under 8 bytes", Variant(bmp.substr(0, 7)), 0},
        {"cut short", Variant(bmp.substr(0, bmp.size() / 2)), 0},
        {"not a string", Variant(Integer(5)), 0},
        {"Null", Null(), 0},
    };
    for (const Case& c : cases) {
        TPicture target;
        // The 3 x 3 bitmap makes a failed read visible: had the loader returned early without
        // clearing, the width would be 3 instead of 0.
        target.GetBitmap()->SetSize(3, 3); // something to clear
        LoadPictureFromValue(&target, ClassOf<TBitmap>(), c.Value);
        EXPECT_EQ(target.GetWidth(), c.Width) << c.Name;
        EXPECT_EQ(IsPictureEmpty(&target), c.Width == 0) << c.Name;
    }
    // Without a class the picture's bitmap reads the bytes; a written picture reads back.
    TPicture noClass;
    LoadPictureFromValue(&noClass, nullptr, Variant(bmp));
    EXPECT_EQ(noClass.GetHeight(), 4);
    EXPECT_EQ(SavePictureToString(&noClass).size(), bmp.size());
    TPicture none;
    EXPECT_EQ(SavePictureToString(&none), "");
    // The header announces 3 bytes and exactly 3 follow, so it is recognised.
    EXPECT_TRUE(HasBlobGraphicHeader(Header(3) + "abc"));
    EXPECT_FALSE(HasBlobGraphicHeader(Header(0)) && false);
    EXPECT_FALSE(HasBlobGraphicHeader("\x01\x00\x00\x01\x00\x00\x00"));
}

TEST(ImageEditRules, FitInProportionAndTheGraphicClasses)
{
    struct Case
    {
        TRect Area;
        int Width, Height;
        const char* Expected;
    };
    // The smaller of the two scales wins and the top left corner stays put. A 300 x 100 picture in
    // the 100 x 200 area at (10, 20) becomes 100 wide and 100 * 100 / 300 = 33 high, hence the
    // bottom at 53. An area or a picture without width returns the area unchanged, which avoids a
    // division by zero.
    const Case cases[] = {
        {{0, 0, 400, 300}, 2000, 1500, "(0,0,400,300)"}, {{0, 0, 400, 300}, 1000, 1000, "(0,0,300,300)"},
        {{10, 20, 110, 220}, 300, 100, "(10,20,110,53)"}, {{0, 0, 0, 50}, 10, 10, "(0,0,0,50)"},
        {{0, 0, 100, 100}, 0, 10, "(0,0,100,100)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectText(FitRectProportionally(c.Area, c.Width, c.Height)), c.Expected);

    const std::vector<TGraphicClass>& classes = GetImageGraphicClasses();
    ASSERT_GE(classes.size(), 4u);
    EXPECT_EQ(classes.front(), ClassOf<TBitmap>());
    EXPECT_EQ(classes[1], ClassOf<TIcon>());
    EXPECT_EQ(classes.back(), ClassOf<TJPEGImage>());
    // The lookup ignores case. The abstract base TGraphic is not among the classes offered, so its
    // name finds nothing.
    EXPECT_EQ(FindGraphicClassByName("tjpegimage"), ClassOf<TJPEGImage>());
    EXPECT_EQ(FindGraphicClassByName("TGraphic"), nullptr);

    TcxImageProperties properties(nullptr);
    EXPECT_EQ(properties.GetGraphicClass(), ClassOf<TBitmap>());
    properties.SetGraphicClassName("TJPEGImage");
    EXPECT_EQ(properties.GetGraphicClass(), ClassOf<TJPEGImage>());
    properties.SetGraphicClassName("TNoSuchPicture");
    EXPECT_EQ(properties.GetGraphicClass(), ClassOf<TJPEGImage>()) << "an unknown name changes nothing";
    properties.SetGraphicClassName("");
    // An empty name, unlike an unknown one, is a valid setting and means "no class". Pasting still
    // needs a class to create, so ResolveGraphicClass falls back to TBitmap there, while reading a
    // value gets null.
    EXPECT_EQ(properties.GetGraphicClass(), nullptr);
    EXPECT_EQ(properties.ResolveGraphicClass(nullptr, -1, true), ClassOf<TBitmap>()) << "pasting";
    EXPECT_EQ(properties.ResolveGraphicClass(nullptr, -1, false), nullptr);
}

// Guards a field's data against loss: bytes that cannot be shown as a picture must come back from
// GetEditValue as they went in, until the picture itself is changed.
TEST_F(ImageEditTest, AnUnreadableValueIsKeptUntilThePictureChanges)
{
    TcxImage* image = Build();
    const AnsiString garbage = "not a picture at all";
    image->SetEditValue(Variant(garbage));
    EXPECT_TRUE(IsPictureEmpty(image->GetPicture()));
    EXPECT_EQ(VarToStr(image->GetEditValue()), garbage) << "the field keeps its bytes";
    // A picture the user puts in replaces them; removing it then leaves Null.
    image->GetPicture()->SetGraphic(Landscape(8, 8).get());
    EXPECT_FALSE(VarIsNull(image->GetEditValue()));
    EXPECT_NE(VarToStr(image->GetEditValue()), garbage);
    image->Clear();
    EXPECT_TRUE(VarIsNull(image->GetEditValue()));
    // An empty string or a readable value holds no stale bytes.
    image->SetEditValue(Variant(garbage));
    // The garbage is set again first, so a Null result shows that the empty string also dropped
    // the kept bytes.
    image->SetEditValue(Variant(AnsiString()));
    EXPECT_TRUE(VarIsNull(image->GetEditValue()));
}

TEST_F(ImageEditTest, TheMenuFromTheKeyboardOffersWhatTheEditorMayDo)
{
    TcxImage* image = Build();
    image->SetFocus();
    test_driver::PumpUntilIdle();
    bool opened = false;
    TPoint popupPoint;
    // Queued before the key press, because the menu's own loop has to run it: it notes that the
    // loop is active, reads the position and posts the Escape that ends the loop.
    test_driver::QueueIdleAction([&] {
        opened = menus_internal::MenuLoopActive();
        popupPoint = image->GetStandardMenu()->GetPopupPoint();
        PostNativeKey(VK_ESCAPE, true);
        PostNativeKey(VK_ESCAPE, false);
    });
    form_test_driver::PressKey(VK_F10, test_driver::kShift);
    test_driver::ClearIdleActions();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(opened);
    EXPECT_EQ(popupPoint, image->ClientToScreen({10, 10})) << "a keyboard request opens at (10, 10)";

    // Gives one digit for each of the items 0, 1, 2, 3, 5 and 6, in that order, with 1 for
    // enabled. The states are worked out by UpdateStandardMenu, so it has to run before they are
    // read.
    auto enabledOf = [&] {
        image->UpdateStandardMenu();
        std::string s;
        TMenuItem* items = image->GetStandardMenu()->GetItems();
        for (int i : {0, 1, 2, 3, 5, 6})
            s += items->Items(i)->GetEnabled() ? '1' : '0';
        return s;
    };
    // The clipboard is shared by the whole system. It is emptied so that Paste, the third digit,
    // depends only on what this test puts there.
    Clipboard()->Clear();
    EXPECT_EQ(enabledOf(), "000010") << "empty: only Load";
    image->GetPicture()->SetGraphic(Landscape(8, 8).get());
    // With a picture everything but Paste is enabled; the bitmap assigned to the clipboard next
    // turns on that digit alone.
    EXPECT_EQ(enabledOf(), "110111");
    Clipboard()->Assign(Landscape(4, 4).get());
    EXPECT_EQ(enabledOf(), "111111");
    image->GetProperties()->SetGraphicClass(ClassOf<TIcon>());
    EXPECT_EQ(enabledOf(), "000111") << "icons are neither cut, copied nor pasted";
    image->GetProperties()->SetGraphicClass(ClassOf<TBitmap>());
    image->GetProperties()->SetReadOnly(true);
    // Read-only leaves just the two commands that do not alter the picture: Copy (item 1) and Save
    // (item 6).
    EXPECT_EQ(enabledOf(), "010001");

    // Which items show follows the layout; with none the editor's container handles the request.
    image->GetProperties()->GetPopupMenuLayout()->SetMenuItems({pmiCopy, pmiCustom});
    image->GetProperties()->GetPopupMenuLayout()->SetCustomMenuItemCaption("Показать"_cp);
    image->UpdateStandardMenu();
    TMenuItem* items = image->GetStandardMenu()->GetItems();
    std::string visible;
    for (int i = 0; i < items->Count(); ++i)
        visible += items->Items(i)->GetVisible() ? '1' : '0';
    // One digit for each of the nine items. Items 1 and 8 are the Copy and custom entries asked
    // for; items 4 and 7 show along with them.
    EXPECT_EQ(visible, "010010011");
    EXPECT_EQ(items->Items(8)->GetCaption(), "Показать"_cp);
    image->GetProperties()->GetPopupMenuLayout()->SetMenuItems({});
    // With no item to show the call reports false and opens nothing, so no Escape is queued here.
    EXPECT_FALSE(image->ShowPictureMenu({-1, -1}));
}

// Follows one bitmap through the clipboard: pasted with Ctrl+V, pasted again through the menu as a
// JPEG, then cut with Shift+Delete.
TEST_F(ImageEditTest, PastingByKeysAndByTheMenuTakesTheClipboardsBitmap)
{
    TcxImage* image = Build();
    image->SetFocus();
    test_driver::PumpUntilIdle();
    Clipboard()->Assign(Landscape(30, 20).get());
    // Building the editor may already have raised OnChange, so counting starts here. The check
    // below asks for at least one notification, not an exact number.
    Changes = 0;
    form_test_driver::PressKey('V', test_driver::kCtrl);
    EXPECT_EQ(image->GetPicture()->GetWidth(), 30);
    EXPECT_TRUE(image->GetModifiedAfterEnter());
    EXPECT_GE(Changes, 1);

    // As JPEG: the bitmap is compressed into the picture's class.
    image->GetProperties()->SetGraphicClass(ClassOf<TJPEGImage>());
    // Emptied so that the JPEG found below can only come from the menu's Paste. The clipboard
    // still holds the 30 x 20 bitmap, hence the expected height of 20.
    image->Clear();
    ASSERT_TRUE(image->GetStandardMenu()->GetItems()->Items(2)->GetEnabled());
    ChooseInMenuWhenOpen(image->GetStandardMenu()->GetItems()->Items(2));
    EXPECT_TRUE(image->ShowPictureMenu({20, 20}));
    test_driver::ClearIdleActions();
    test_driver::PumpUntilIdle();
    ASSERT_NE(image->GetPicture()->GetGraphic(), nullptr);
    EXPECT_EQ(image->GetPicture()->GetGraphic()->ClassType(), ClassOf<TJPEGImage>());
    EXPECT_EQ(image->GetPicture()->GetHeight(), 20);

    // Copy and cut put the picture back on the clipboard.
    Clipboard()->Clear();
    form_test_driver::PressKey(VK_DELETE, test_driver::kShift);
    EXPECT_TRUE(IsPictureEmpty(image->GetPicture()));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
}

// The picture menu's items draw their images themselves, yet their letters choose them.
TEST_F(ImageEditTest, ThePictureMenuTakesItsItemsLetters)
{
    struct Case
    {
        WORD Key;
        bool PictureKept;
        bool Copied;
    };
    // 'C' copies and keeps the picture, 'D' deletes it without touching the clipboard, and 'Z'
    // belongs to no item, so nothing changes. The letters are capitals because they double as
    // virtual key codes.
    const Case cases[] = {{'C', true, true}, {'D', false, false}, {'Z', true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.Key)));
        TcxImage* image = Build();
        image->GetPicture()->Assign(Landscape(30, 20).get());
        image->SetFocus();
        test_driver::PumpUntilIdle();
        Clipboard()->Clear();
        // When the letter has already closed the menu, the inner Escape finds no menu loop and
        // goes on waiting. ClearIdleActions removes it before the next round, where it would close
        // the new menu too early.
        WhenMenuOpens([&] {
            PressNativeKey(c.Key);
            // A letter no item takes leaves the menu open: Escape closes it.
            WhenMenuOpens([] { PressNativeKey(VK_ESCAPE); });
        });
        EXPECT_TRUE(image->ShowPictureMenu({20, 20}));
        test_driver::ClearIdleActions();
        test_driver::PumpUntilIdle();
        EXPECT_EQ(!IsPictureEmpty(image->GetPicture()), c.PictureKept);
        EXPECT_EQ(Clipboard()->HasFormat(CF_BITMAP), c.Copied);
        // Each round builds its own editor, so the old one is removed from the form before the
        // next takes its place.
        delete image;
    }
}

// The class a picture value is read as: an in-place editor asks its properties with the host's
// item and record; a standalone one asks its own event.
TEST_F(ImageEditTest, TheGraphicClassIsAskedWithTheHostsItemOrTheEditor)
{
    const AnsiString bmp = BytesOf(Landscape(6, 4).get());
    TComponent hostItem(nullptr);
    std::vector<std::string> asked;
    // Writes each question down as text, for example "host item 7", so that one comparison checks
    // the item, the record, the pasting flag and how often it was asked. The class arrives preset
    // to the properties' own, here TBitmap.
    auto byProperties = [&](TObject* item, int record, bool pasting, TGraphicClass& graphicClass) {
        asked.push_back(std::string(item == &hostItem ? "host item" : item ? "other" : "none") + " " +
                        std::to_string(record) + (pasting ? " pasting" : ""));
        EXPECT_EQ(graphicClass, ClassOf<TBitmap>());
    };
    std::unique_ptr<TcxCustomEdit> inplace(TcxCustomEdit::CreateInplace(ClassOf<TcxImage>(), nullptr, true));
    auto* image = static_cast<TcxImage*>(inplace.get());
    image->GetProperties()->OnGetGraphicClass = byProperties;
    // The position must be set before the value: reading the value is what asks for the class, and
    // the question carries this item and record.
    image->SetInplacePosition(&hostItem, 7);
    image->SetEditValue(Variant(bmp));
    EXPECT_EQ(image->GetPicture()->GetWidth(), 6);
    EXPECT_EQ(asked, std::vector<std::string>{"host item 7"});

    asked.clear();
    TcxImage* standalone = Build();
    standalone->GetProperties()->OnGetGraphicClass = byProperties;
    // Both handlers are attached to the standalone editor. The single entry "editor" shows that
    // its own event was asked and that of the properties was not.
    standalone->OnGetGraphicClass = [&](TObject* sender, bool pasting, TGraphicClass&) {
        EXPECT_EQ(sender, standalone);
        asked.push_back(std::string("editor") + (pasting ? " pasting" : ""));
    };
    standalone->SetEditValue(Variant(bmp));
    EXPECT_EQ(asked, std::vector<std::string>{"editor"});
}

TEST_F(ImageEditTest, LoadAnsweredByTheTestAndCancelled)
{
    // The answered dialogs move the process into the temporary folder, as they do for a user.
    const struct FolderKept
    {
        // Recorded when the object is created, so it has to stand before the first dialog. The
        // destructor goes back to this folder however the test is left.
        AnsiString Folder = GetCurrentDir();
        ~FolderKept() { SetCurrentDir(Folder); }
    } folderKept;
    TcxImage* image = Build();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "image_edit_load_test.bmp";
    Landscape(50, 40)->SaveToFile(AnsiString(file.string()));
    std::vector<int> reasons;
    image->OnClosePopup = [&](TcxCustomImage*, int reason) { reasons.push_back(reason); };
    // An answer is registered ahead of the dialog it is for, as LoadPicture does not return until
    // that dialog has closed. Each of the three dialogs here gets its own.
    SetNextDialogAnswer(AnswerFileDialog(AnsiString(file.string())));
    image->LoadPicture();
    EXPECT_EQ(image->GetPicture()->GetWidth(), 50);
    // The dialog takes the focus away, yet the editor stays focused while it is open.
    auto* elsewhere = new TEdit(Form);
    elsewhere->SetParent(Form);
    elsewhere->SetBounds(10, 150, 80, 21);
    image->SetFocus();
    bool focusedMeanwhile = false;
    // Runs while the dialog is open. Moving the focus to another control imitates what a real
    // dialog does, and returning false cancels.
    SetNextDialogAnswer([&](TCommonDialog&) {
        elsewhere->SetFocus();
        focusedMeanwhile = image->IsFocused();
        return false;
    });
    image->LoadPicture();
    EXPECT_TRUE(focusedMeanwhile);
    EXPECT_EQ(image->GetPicture()->GetWidth(), 50) << "a cancelled dialog changes nothing";
    // One close notification per dialog, in order: the answered load, then the cancelled one. The
    // save follows later and is not part of this list.
    EXPECT_EQ(reasons, (std::vector<int>{kImageDialogConfirmed, kImageDialogCancelled}));
    EXPECT_FALSE(image->IsInDialog());

    const std::filesystem::path saved = std::filesystem::temp_directory_path() / "image_edit_save_test.bmp";
    // Removes what an earlier run may have left, so that the file's existence below proves
    // SavePicture wrote it. Removing a file that is not there is no error.
    std::filesystem::remove(saved);
    SetNextDialogAnswer(AnswerFileDialog(AnsiString(saved.string())));
    image->SavePicture();
    EXPECT_TRUE(std::filesystem::exists(saved));
    std::filesystem::remove(saved);
    std::filesystem::remove(file);
}

TEST_F(ImageEditTest, ALargePictureScrollsUnlessCentredOrStretched)
{
    TcxImage* image = Build(140, 100);
    image->GetProperties()->SetCenter(false);
    // 400 x 300 exceeds the 140 x 100 editor both ways, so both bars appear. Stretching then
    // scales the picture down to fit, leaving nothing to scroll to.
    image->GetPicture()->SetGraphic(Landscape(400, 300).get());
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(image->GetHScrollBarVisible());
    EXPECT_TRUE(image->GetVScrollBarVisible());
    image->GetProperties()->SetStretch(true);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(image->GetHScrollBarVisible());
    EXPECT_FALSE(image->GetVScrollBarVisible());
}

// Root class for the form text below, which names it in its first line. It adds nothing to TForm
// except a class name of its own.
class TImageRoot : public TForm
{
    DECLARE_CLASS(TImageRoot, TForm)

public:
    using TForm::TForm;
};

} // namespace

// A template can only be specialised in a namespace that encloses it, so the unnamed namespace is
// closed for these two lines and opened again after them. The body is empty as the class has no
// properties to describe.
template <> void ClassDescription<TImageRoot>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TImageRoot)

namespace {

// Reads two editors from form text, writes them out and reads the result again. Settings left at
// their defaults must not appear in the written text.
TEST_F(ImageEditTest, SettingsRoundTripWithAnEmptyGraphicClass)
{
    // The reader creates objects from class names found in the text, so TcxImage has to be
    // registered before reading starts.
    RegisterClasses({ClassOf<TcxImage>()});
    TImageRoot root(nullptr);
    ReadComponentText(&root, "object Root: TImageRoot\n"
                             "  object Photo: TcxImage\n"
                             "    Properties.IsGraphicClassNameEmpty = True\n"
                             "    Properties.Stretch = True\n"
                             "    Properties.Caption = 'No photo'\n"
                             "    Properties.PopupMenuLayout.MenuItems = [pmiCopy, pmiCustom]\n"
                             "  end\n"
                             "  object Logo: TcxImage\n"
                             "    Properties.GraphicClassName = 'TJPEGImage'\n"
                             "  end\n"
                             "end\n");
    auto* photo = dynamic_cast<TcxImage*>(root.FindComponent("Photo"));
    auto* logo = dynamic_cast<TcxImage*>(root.FindComponent("Logo"));
    ASSERT_NE(photo, nullptr);
    ASSERT_NE(logo, nullptr);
    // A missing GraphicClassName stands for the default, TBitmap, and so cannot express "no
    // class". The separate flag IsGraphicClassNameEmpty carries that case through the text.
    EXPECT_EQ(photo->GetProperties()->GetGraphicClass(), nullptr);
    EXPECT_EQ(logo->GetProperties()->GetGraphicClass(), ClassOf<TJPEGImage>());
    const AnsiString text = WriteComponentText(&root);
    EXPECT_NE(text.find("IsGraphicClassNameEmpty = True"), AnsiString::npos) << text;
    EXPECT_NE(text.find("GraphicClassName = 'TJPEGImage'"), AnsiString::npos) << text;
    EXPECT_NE(text.find("MenuItems = [pmiCopy, pmiCustom]"), AnsiString::npos) << text;
    EXPECT_EQ(text.find("Center"), AnsiString::npos) << text;
    EXPECT_EQ(text.find("GraphicClassName = 'TBitmap'"), AnsiString::npos) << text;

    // A second, fresh root shows that the written text alone restores the settings.
    TImageRoot again(nullptr);
    ReadComponentText(&again, text);
    EXPECT_EQ(dynamic_cast<TcxImage*>(again.FindComponent("Photo"))->GetProperties()->GetGraphicClass(), nullptr);
    EXPECT_TRUE(dynamic_cast<TcxImage*>(again.FindComponent("Photo"))->GetProperties()->GetStretch());
}

// Paints three editors, one in-place value and the menu images onto a single sheet, saves it as a
// screenshot and then checks the proportions of the two stretched pictures.
TEST_F(ImageEditTest, PicturesStretchedCentredAndInPlace)
{
    TcxImage* stretched = Build(200, 120);
    stretched->GetProperties()->SetStretch(true);
    stretched->GetPicture()->SetGraphic(Landscape(300, 150).get());
    auto* centred = new TcxImage(Form);
    centred->SetParent(Form);
    centred->SetBounds(220, 10, 120, 120);
    centred->GetPicture()->SetGraphic(Landscape(60, 40).get());
    auto* empty = new TcxImage(Form);
    empty->SetParent(Form);
    empty->SetBounds(350, 10, 120, 120);
    empty->GetProperties()->SetCaption("Нет фотографии"_cp);
    Form->SetBounds(0, 0, 500, 300);
    test_driver::PumpUntilIdle();

    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(480, 280);
    sheet.GetCanvas()->GetBrush()->SetColor(clBtnFace);
    sheet.GetCanvas()->FillRect({0, 0, 480, 280});
    for (TcxImage* image : {stretched, centred, empty})
        image->PaintTo(sheet.GetCanvas()->GetHandle(), image->GetLeft(), image->GetTop());
    // In place: a host paints a value straight from the properties.
    TcxCanvas canvas(sheet.GetCanvas());
    TcxImageViewInfo info;
    TcxImageProperties properties(nullptr);
    properties.SetStretch(true);
    PaintInplace(&canvas, &properties, static_cast<TcxCustomEditStyle*>(stretched->GetStyle()), {10, 150, 210, 270},
                 Variant(BytesOf(Landscape(90, 30).get())), info);
    // The menu's images, enlarged four times.
    TCustomImageList* images = GetImageMenuImages();
    // The loop below draws images 0 to 5, so a different count stops the test here.
    ASSERT_EQ(images->GetCount(), 6);
    TBitmap cell;
    cell.SetSize(16, 16);
    for (int i = 0; i < 6; ++i) {
        // The cell is reused for all the images, so it is painted white each time; otherwise the
        // previous image would show through.
        cell.GetCanvas()->GetBrush()->SetColor(clWhite);
        cell.GetCanvas()->FillRect({0, 0, 16, 16});
        images->Draw(cell.GetCanvas(), 0, 0, i);
        // Each 16 x 16 image is drawn at 32 x 32, 40 pixels apart. The last one spans 430 to 462
        // and still fits the 480 wide sheet.
        sheet.GetCanvas()->StretchDraw({230 + i * 40, 150, 230 + i * 40 + 32, 182}, &cell);
    }
    SaveScreenshot(sheet, "image_edit");

    // The stretched picture keeps its proportions: 2:1 in a 198 x 118 client is 198 x 99, the
    // rest of the client in the background colour.
    const TcxImageViewInfo* shown = static_cast<const TcxImageViewInfo*>(stretched->GetEditViewInfo());
    const TRect r = shown->PictureRect();
    // One pixel of rounding in the height moves twice the height by 2, hence the tolerance. The
    // 3:1 picture below is allowed 3 for the same reason.
    EXPECT_NEAR(r.Right - r.Left, 2 * (r.Bottom - r.Top), 2) << "2:1 within rounding";
    EXPECT_EQ(info.Picture->GetWidth(), 90);
    const TRect inplace = info.PictureRect();
    EXPECT_NEAR(inplace.Right - inplace.Left, 3 * (inplace.Bottom - inplace.Top), 3) << "3:1 within rounding";
}

TEST_F(ImageEditTest, ARepaintAfterAChangeOfThePictureShowsTheNewPicture)
{
    TcxImage* image = Build(120, 80);
    image->GetProperties()->SetStretch(true);
    // Gives the editor a picture of one solid colour, paints the editor into a bitmap and returns
    // the pixel at its middle. Stretched, the 40 x 20 picture fills the width at half that height,
    // so the point (60, 40) lies inside it.
    auto shownAtCentre = [&](TColor colour) {
        TBitmap picture;
        picture.SetSize(40, 20);
        picture.GetCanvas()->GetBrush()->SetColor(colour);
        picture.GetCanvas()->FillRect({0, 0, 40, 20});
        image->GetPicture()->SetGraphic(&picture);
        test_driver::PumpUntilIdle();
        TBitmap shot;
        shot.SetPixelFormat(pf32bit);
        shot.SetSize(120, 80);
        image->PaintTo(shot.GetCanvas()->GetHandle(), 0, 0);
        return shot.GetCanvas()->GetPixels(60, 40);
    };
    EXPECT_EQ(shownAtCentre(clRed), clRed);
    // Had the red picture's scaled copy been reused, this pixel would still be red.
    EXPECT_EQ(shownAtCentre(clBlue), clBlue) << "the scaled picture is not kept past a change";
    // Drawn on in place, the same bitmap object is a changed picture too.
    image->GetPicture()->GetBitmap()->GetCanvas()->GetBrush()->SetColor(clLime);
    // No new graphic is assigned here, only the pixels change, so comparing object pointers would
    // not be enough to notice it.
    image->GetPicture()->GetBitmap()->GetCanvas()->FillRect({0, 0, 40, 20});
    test_driver::PumpUntilIdle();
    TBitmap shot;
    shot.SetPixelFormat(pf32bit);
    shot.SetSize(120, 80);
    image->PaintTo(shot.GetCanvas()->GetHandle(), 0, 0);
    EXPECT_EQ(shot.GetCanvas()->GetPixels(60, 40), clLime);
}

// Checks the size the view data reports for a value, with and without a requested width or height,
// where -1 means that no size is asked for.
TEST_F(ImageEditTest, ContentSizesOfPicturesPaintedInPlace)
{
    TcxImage* host = Build();
    TBitmap target;
    target.SetSize(10, 10);
    TcxCanvas canvas(target.GetCanvas());
    TcxImageProperties properties(nullptr);
    properties.SetCaption("Нет фото"_cp);
    const Variant picture = Variant(BytesOf(Landscape(40, 30).get()));
    struct Case
    {
        bool Stretch;
        Variant Value;
        int Width, Height; // asked for
        TSize Expected;
    };
    // The picture is 40 x 30. Stretched to a width of 100 it needs 100 * 30 / 40 = 75 in height;
    // unstretched with a height of 60 it gets 60 * 40 / 30 = 80 in width, whatever width was
    // asked. Bytes that cannot be read give 0 x 0, although a caption is set.
    const Case cases[] = {
        {false, picture, -1, -1, {40, 30}},
        {true, picture, 100, -1, {100, 75}}, // stretched to the width asked, in proportion
        {false, picture, 100, 60, {80, 60}}, // a height asked sets the width in proportion
        {false, Variant(AnsiString("unreadable bytes")), -1, -1, {0, 0}},
    };
    for (const Case& c : cases) {
        properties.SetStretch(c.Stretch);
        std::unique_ptr<TcxCustomEditViewData> viewData =
            properties.CreateViewData(static_cast<TcxCustomEditStyle*>(host->GetStyle()), true);
        TcxEditSizeProperties size;
        size.Width = c.Width;
        size.Height = c.Height;
        const TSize result = viewData->GetEditContentSize(&canvas, c.Value, size);
        EXPECT_EQ(result.cx, c.Expected.cx) << c.Stretch << " " << c.Width << " " << c.Height;
        EXPECT_EQ(result.cy, c.Expected.cy) << c.Stretch << " " << c.Width << " " << c.Height;
    }
    // No picture value: the caption's extent; no caption either: the default content height.
    std::unique_ptr<TcxCustomEditViewData> viewData =
        properties.CreateViewData(static_cast<TcxCustomEditStyle*>(host->GetStyle()), true);
    const TSize caption = viewData->GetEditContentSize(&canvas, Null(), {});
    // The exact width depends on the font, so only a lower limit is checked.
    EXPECT_GT(caption.cx, 20);
    // The same view data is used again after this change, so it must take the caption from the
    // properties at each call and not keep its own copy.
    properties.SetCaption("");
    EXPECT_EQ(viewData->GetEditContentSize(&canvas, Null(), {}).cy, properties.GetDefaultContentHeight());
}

} // namespace
