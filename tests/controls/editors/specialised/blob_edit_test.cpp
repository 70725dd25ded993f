/*
 * Tests a drop-down editor for BLOB values, first through its plain rules and then through a live
 * form. The rules say which text and icon a value gets and when the popup's content is stored. The
 * form tests open the popup, send keys and clicks to it, and read back the edit value, which
 * changes when the popup closes with acceptance. Others paint cells and the popup to bitmaps for
 * screenshots, or pass the settings through a form description and back.
 */
#include "controls/editors/specialised/blob_edit.h"

#include "controls/editors/edit_popup_window.h"
#include "controls/editors/specialised/push_button.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/clipboard_object.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/image_list.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <string>

namespace {

TEST(BlobEditRules, TextsAndIconsOfTheKinds)
{
    struct Case
    {
        Variant Value;
        TcxBlobEditKind Kind;
        TcxBlobPaintStyle Style;
        bool Full;
        const char* Text;
        int Icon;
    };
    const Variant memo = Variant(AnsiString("first line\r\nsecond"));
    // Icons come in pairs for each kind, the even index for an empty value and the odd one for a
    // filled value. The text and the icon judge emptiness differently: an empty string in a
    // picture gives the capital "(PICTURE)", as any value but Null does, but keeps the empty icon
    // 4. In the bpsText style a memo shows what stands before its first line break, CR LF or a
    // lone LF, and the Full flag gives the whole text whatever the style. A number in a memo has
    // no text to show but still counts as filled.
    const Case cases[] = {
        {Null(), bekMemo, bpsDefault, false, "(memo)", 2},
        {memo, bekMemo, bpsDefault, false, "(MEMO)", 3},
        {Null(), bekPict, bpsDefault, false, "(picture)", 4},
        {Variant(AnsiString("xyz")), bekPict, bpsDefault, false, "(PICTURE)", 5},
        {Variant(AnsiString("")), bekPict, bpsDefault, false, "(PICTURE)", 4}, // an empty string is no value
        {Variant(AnsiString("x")), bekOle, bpsDefault, false, "", 7},
        {Null(), bekBlob, bpsDefault, false, "", 0},
        {Variant(AnsiString("x")), bekBlob, bpsIcon, false, "", 1},
        {memo, bekMemo, bpsText, false, "first line", 3},
        {Variant(AnsiString("only\nLF")), bekMemo, bpsText, false, "only", 3},
        {memo, bekMemo, bpsIcon, true, "first line\r\nsecond", 3},
        {memo, bekMemo, bpsIcon, false, "", 3},
        {Variant(Integer(5)), bekMemo, bpsText, false, "", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlobDisplayText(c.Value, c.Kind, c.Style, c.Full), c.Text) << VarToStr(c.Value) << " " << int(c.Kind);
        EXPECT_EQ(BlobIconIndex(c.Value, c.Kind), c.Icon) << VarToStr(c.Value) << " " << int(c.Kind);
    }
}

TEST(BlobEditRules, ThePopupsContentIsStoredOnlyWhenItSays)
{
    struct Case
    {
        bool Modified;
        TModalResult Result;
        bool AlwaysSave;
        bool Stored;
    };
    // An unmodified popup is never stored, not even with mrOk. A modified one is stored with mrOk,
    // dropped with mrCancel whatever AlwaysSave says, and with mrNone it is AlwaysSave that
    // decides.
    const Case cases[] = {
        {true, mrOk, false, true},     {true, mrOk, true, true},       {true, mrCancel, true, false},
        {true, mrCancel, false, false}, {true, mrNone, true, true},    {true, mrNone, false, false},
        {false, mrOk, true, false},    {false, mrNone, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShouldStorePopupValue(c.Modified, c.Result, c.AlwaysSave), c.Stored)
            << c.Modified << " " << c.Result << " " << c.AlwaysSave;
}

class BlobEditTest : public SpecialisedFormTest
{
protected:
    // The form owns the editor, so tests don't delete it. The value is set before OnChange is
    // hooked, which keeps it out of Changes. The form is shown before SetFocus because a hidden
    // window can't take the focus, and the keys sent later need it.
    TcxBlobEdit* Build()
    {
        auto* edit = new TcxBlobEdit(Form);
        edit->SetParent(Form);
        edit->SetBounds(10, 10, 160, 21);
        edit->SetEditValue(Variant("Адрес: ул. Ленина, 1"_cp));
        edit->GetProperties()->OnChange = [this](TObject*) { ++Changes; };
        ShowForm();
        edit->SetFocus();
        test_driver::PumpUntilIdle();
        return edit;
    }
    // Opens the popup with F4 and types into its memo.
    TcxPopupMemo* OpenAndType(TcxBlobEdit* edit, const AnsiString& text)
    {
        form_test_driver::PressKey(VK_F4);
        // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and don't
        // compile in a function that returns one. Callers can therefore get a null memo.
        EXPECT_TRUE(edit->GetDroppedDown());
        auto* memo = dynamic_cast<TcxPopupMemo*>(edit->GetPopupEditor());
        EXPECT_NE(memo, nullptr);
        // Ctrl+End puts the caret behind the existing text, so the typed text is appended. With an
        // empty text no key reaches the memo and its content stays unmodified.
        if (memo != nullptr && !text.empty()) {
            form_test_driver::PressKey(VK_END, test_driver::kCtrl);
            form_test_driver::TypeText(text);
        }
        return memo;
    }
    // Runs on through the whole test, so a step takes the count beforehand and compares.
    int Changes = 0;
};

TEST_F(BlobEditTest, TheMemoPopupClosesByItsKeysAndButtons)
{
    // The steps build on each other: every popup opens with the value the last one left, so the
    // expected text grows from the original to " (1)", " (1)2" and " (1)23". Moving or dropping a
    // step changes what the later ones must expect.
    TcxBlobEdit* edit = Build();
    const AnsiString original = VarToStr(edit->GetEditValue());
    EXPECT_EQ(edit->Kind(), bekMemo) << "a standalone automatic BLOB is a memo";

    // Escape never saves.
    OpenAndType(edit, "!");
    form_test_driver::PressKey(VK_ESCAPE);
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_EQ(VarToStr(edit->GetEditValue()), original);

    // Ctrl+Enter and OK save.
    OpenAndType(edit, " (1)");
    ASSERT_NE(edit->GetOkButton(), nullptr);
    EXPECT_TRUE(edit->GetOkButton()->GetEnabled()) << "typing enables OK";
    form_test_driver::PressKey(VK_RETURN, test_driver::kCtrl);
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_EQ(VarToStr(edit->GetEditValue()), original + " (1)");
    EXPECT_TRUE(edit->GetModifiedAfterEnter());

    OpenAndType(edit, "2");
    form_test_driver::Click(edit->GetOkButton());
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_EQ(VarToStr(edit->GetEditValue()), original + " (1)2");

    // F4 saves with AlwaysSaveData and cancels without it.
    OpenAndType(edit, "3");
    // F4 carries no verdict of its own, so this is the mrNone case of the storing rule.
    // AlwaysSaveData hasn't been set before this point, which makes the first F4 a check that it
    // is on by default.
    form_test_driver::PressKey(VK_F4);
    EXPECT_EQ(VarToStr(edit->GetEditValue()), original + " (1)23");
    edit->GetProperties()->SetAlwaysSaveData(false);
    OpenAndType(edit, "4");
    form_test_driver::PressKey(VK_F4);
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_EQ(VarToStr(edit->GetEditValue()), original + " (1)23");

    // Opened and closed unchanged: nothing is stored even with OK.
    const int changes = Changes;
    // Storing the same text again would leave the value looking the same, so the check counts
    // OnChange calls instead.
    OpenAndType(edit, "");
    form_test_driver::PressKey(VK_RETURN, test_driver::kCtrl);
    EXPECT_EQ(Changes, changes);
}

TEST_F(BlobEditTest, AReadOnlyEditorShowsOnlyClose)
{
    TcxBlobEdit* edit = Build();
    edit->GetProperties()->SetReadOnly(true);
    OpenAndType(edit, "");
    ASSERT_NE(edit->GetCancelButton(), nullptr);
    // The OK button doesn't exist at all here, it isn't merely disabled, so code that asks for it
    // must be ready for null.
    EXPECT_EQ(edit->GetOkButton(), nullptr);
    EXPECT_EQ(edit->GetCancelButton()->GetText(), "&Close");
    form_test_driver::Click(edit->GetCancelButton());
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(edit->GetDroppedDown());
}

TEST_F(BlobEditTest, ACharacterOpensTheMemoAndReplacesItsText)
{
    TcxBlobEdit* edit = Build();
    edit->GetProperties()->SetMemoAutoReplace(true);
    // One key does two jobs: it opens the popup and then lands in the memo, where MemoAutoReplace
    // lets it take the place of the address set by Build.
    form_test_driver::TypeText("Z");
    ASSERT_TRUE(edit->GetDroppedDown());
    auto* memo = dynamic_cast<TcxPopupMemo*>(edit->GetPopupEditor());
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->GetText(), "Z");
    form_test_driver::PressKey(VK_RETURN, test_driver::kCtrl);
    EXPECT_EQ(VarToStr(edit->GetEditValue()), "Z");
}

TEST_F(BlobEditTest, CellsIdleAndDropped)
{
    // Cells of every kind painted in place, empty and with a value, the icons enlarged.
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(420, 330);
    sheet.GetCanvas()->GetBrush()->SetColor(clBtnFace);
    sheet.GetCanvas()->FillRect({0, 0, 420, 330});
    TcxCanvas canvas(sheet.GetCanvas());
    TcxBlobEditProperties properties(nullptr);
    TcxBlobEdit* edit = Build();
    // The order matches the icon list, which lets the loop expect 2 * k + v: a filled bekPict has
    // k = 2 and v = 1 and must show icon 5.
    const TcxBlobEditKind kinds[] = {bekBlob, bekMemo, bekPict, bekOle};
    for (int k = 0; k < 4; ++k)
        for (int v = 0; v < 2; ++v) {
            properties.SetBlobEditKind(kinds[k]);
            TcxBlobEditViewInfo info;
            // Cells are 60 by 22 pixels, two to a row. The filled picture cell, k = 2 and v = 1,
            // lands at {80, 58, 140, 80}.
            PaintInplace(&canvas, &properties, static_cast<TcxCustomEditStyle*>(edit->GetStyle()),
                         {10 + v * 70, 10 + k * 24, 70 + v * 70, 32 + k * 24},
                         v == 0 ? Null() : Variant(AnsiString("data")), info);
            EXPECT_EQ(info.IconIndex, 2 * k + v);
        }
    TCustomImageList* images = GetBlobImages();
    // Two icons for each of the four kinds. The drawing loop below relies on this count.
    ASSERT_EQ(images->GetCount(), 8);
    TBitmap cell;
    cell.SetSize(18, 16);
    for (int i = 0; i < 8; ++i) {
        // One small bitmap serves all the icons, so it is wiped white each time, or the previous
        // icon would show through the transparent parts of the next.
        cell.GetCanvas()->GetBrush()->SetColor(clWhite);
        cell.GetCanvas()->FillRect({0, 0, 18, 16});
        images->Draw(cell.GetCanvas(), 0, 0, i);
        // Draws each icon at three times its size, 18 by 16 becoming 54 by 48, four to a row. Icon
        // 5 falls in column 1 of row 1, with its corner at (222, 62).
        sheet.GetCanvas()->StretchDraw({160 + (i % 4) * 62, 10 + (i / 4) * 52, 160 + (i % 4) * 62 + 54,
                                        10 + (i / 4) * 52 + 48},
                                       &cell);
    }
    properties.SetBlobEditKind(bekMemo);
    properties.SetBlobPaintStyle(bpsText);
    TcxBlobEditViewInfo textInfo;
    PaintInplace(&canvas, &properties, static_cast<TcxCustomEditStyle*>(edit->GetStyle()), {10, 120, 150, 142},
                 Variant("Первая строка\r\nвторая"_cp), textInfo);
    EXPECT_EQ(textInfo.BlobText, "Первая строка"_cp);

    // The editor itself, idle and with its memo dropped.
    edit->PaintTo(sheet.GetCanvas()->GetHandle(), 10, 160);
    SaveScreenshot(sheet, "blob_edit_cells");
    form_test_driver::PressKey(VK_F4);
    ASSERT_TRUE(edit->GetDroppedDown());
    // Lets the popup finish its pending messages before its size is read and it is painted.
    test_driver::PumpUntilIdle();
    TcxCustomEditPopupWindow* popup = edit->GetPopupWindow();
    TBitmap dropped;
    dropped.SetPixelFormat(pf32bit);
    dropped.SetSize(popup->GetWidth(), popup->GetHeight());
    popup->PaintTo(dropped.GetCanvas()->GetHandle(), 0, 0);
    SaveScreenshot(dropped, "blob_edit_dropped");
    // Both buttons sit in the bottom panel, below the memo, Cancel at the right.
    ASSERT_NE(edit->GetOkButton(), nullptr);
    EXPECT_FALSE(edit->GetOkButton()->GetEnabled()) << "nothing changed yet";
    const TRect memoBounds = edit->GetPopupEditor()->GetBoundsRect();
    EXPECT_GE(edit->GetCancelButton()->GetTop(), memoBounds.Bottom);
    EXPECT_LT(edit->GetOkButton()->GetLeft(), edit->GetCancelButton()->GetLeft());
    EXPECT_LE(edit->GetCancelButton()->GetLeft() + edit->GetCancelButton()->GetWidth(), popup->GetClientWidth());
    EXPECT_LE(edit->GetCancelButton()->GetTop() + edit->GetCancelButton()->GetHeight(), popup->GetClientHeight());
    // Closes the popup so that it isn't still open when the form is torn down.
    form_test_driver::PressKey(VK_ESCAPE);
}

TEST_F(BlobEditTest, APicturePopupTakesAPastedPictureWithEnter)
{
    TcxBlobEdit* edit = Build();
    edit->GetProperties()->SetBlobEditKind(bekPict);
    // Build leaves an address in the value, which is no picture. Clearing it makes the popup start
    // empty, as checked below, so the picture found later can only come from the clipboard.
    edit->SetEditValue(Null());
    TBitmap picture;
    picture.SetSize(30, 20);
    picture.GetCanvas()->GetBrush()->SetColor(clTeal);
    picture.GetCanvas()->FillRect({0, 0, 30, 20});
    Clipboard()->Assign(&picture);
    form_test_driver::PressKey(VK_F4);
    ASSERT_TRUE(edit->GetDroppedDown());
    auto* image = dynamic_cast<TcxPopupImage*>(edit->GetPopupEditor());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(IsPictureEmpty(image->GetPicture()));
    EXPECT_TRUE(image->GetProperties()->GetStretch());
    form_test_driver::PressKey('V', test_driver::kCtrl);
    EXPECT_EQ(image->GetPicture()->GetWidth(), 30);
    // Plain Enter accepts here, while the memo popup is accepted with Ctrl+Enter.
    form_test_driver::PressKey(VK_RETURN);
    EXPECT_FALSE(edit->GetDroppedDown());
    // The value is the picture's bytes: it reads back as the same picture.
    TPicture stored;
    // The class passed in tells the loader which kind of graphic to create for the stored bytes.
    LoadPictureFromValue(&stored, ClassOf<TBitmap>(), edit->GetEditValue());
    EXPECT_EQ(stored.GetWidth(), 30);
    EXPECT_EQ(stored.GetHeight(), 20);
    EXPECT_EQ(BlobIconIndex(edit->GetEditValue(), bekPict), 5);
}

// A root class of the test's own, whose name the form description below gives for its root object.
// It adds no published settings, hence the empty Describe.
class TBlobRoot : public TForm
{
    DECLARE_CLASS(TBlobRoot, TForm)

public:
    using TForm::TForm;
};

} // namespace

// The unnamed namespace is closed around this because a template may be specialised only in a
// namespace that encloses the template itself. It also has to come before the first use that would
// instantiate the general version.
template <> void ClassDescription<TBlobRoot>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TBlobRoot)

namespace {

TEST_F(BlobEditTest, SettingsRoundTripThroughAFormDescription)
{
    // The reader creates child objects from the class names in the text, so the editor's class
    // must be registered first. The root already exists and needs no such lookup.
    RegisterClasses({ClassOf<TcxBlobEdit>()});
    TBlobRoot root(nullptr);
    ReadComponentText(&root, "object Root: TBlobRoot\n"
                             "  object Note: TcxBlobEdit\n"
                             "    Properties.BlobEditKind = bekPict\n"
                             "    Properties.BlobPaintStyle = bpsDefault\n"
                             "    Properties.AlwaysSaveData = False\n"
                             "    Properties.IsPictureGraphicClassNameEmpty = True\n"
                             "    Properties.MemoMaxLength = 200\n"
                             "  end\n"
                             "end\n");
    auto* note = dynamic_cast<TcxBlobEdit*>(root.FindComponent("Note"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetProperties()->GetBlobEditKind(), bekPict);
    EXPECT_EQ(note->GetProperties()->GetPictureLoadClass(), nullptr);
    // The button follows the kind: a picture gets the drop-down arrow, and switching to bekOle at
    // the end of the test turns the same button into an ellipsis.
    EXPECT_EQ(note->GetProperties()->GetButtons()->GetItem(0)->GetKind(), bkDown);
    const AnsiString text = WriteComponentText(&root);
    // Despite its name, bpsDefault is written out, so it isn't the value that gets left out as the
    // default. MemoWantTabs was never touched and must not appear.
    for (const char* expected : {"BlobEditKind = bekPict", "BlobPaintStyle = bpsDefault", "AlwaysSaveData = False",
                                 "IsPictureGraphicClassNameEmpty = True", "MemoMaxLength = 200"})
        EXPECT_NE(text.find(expected), AnsiString::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("MemoWantTabs"), AnsiString::npos) << text;
    note->GetProperties()->SetBlobEditKind(bekOle);
    EXPECT_EQ(note->GetProperties()->GetButtons()->GetItem(0)->GetKind(), bkEllipsis);
}

} // namespace
