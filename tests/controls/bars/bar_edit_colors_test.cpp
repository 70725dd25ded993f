#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_painter_skinned.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/user/edit_control.h"
#include "platform/user/window_api.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"
#include "tests/controls/bars/recording_skin.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Edit colours no look uses: dark red text on pale yellow.
const TColor kEditText = TColor(RGB(150, 20, 20));
const TColor kEditBack = TColor(RGB(255, 244, 170));

// Text is drawn smoothed: only the cores of its strokes come out in the text colour, and then
// within a few steps of it, the edges blending into the background.
bool EditTextInk(COLORREF seen)
{
    const COLORREF text = ColorToRGB(kEditText);
    return std::abs(GetRValue(seen) - GetRValue(text)) <= 32 && std::abs(GetGValue(seen) - GetGValue(text)) <= 32 &&
           std::abs(GetBValue(seen) - GetBValue(text)) <= 32;
}

class TEditColorsPainter : public TdxBarPainter
{
public:
    void GetEditColors(TdxBarItemControl*, TColor& text, TColor& back) override
    {
        text = kEditText;
        back = kEditBack;
    }
};

// A docked toolbar with a button and an edit holding a street name.
class EditColorsTest : public ToolbarTest
{
protected:
    void SetUp() override
    {
        ToolbarTest::SetUp();
        Street = NewItem<TdxBarEdit>("Street");
        Street->SetCaption("Улица"_cp);
        Street->SetShowCaption(true);
        Street->SetWidth(120);
        Street->SetText("Тверская"_cp);
        Tools = NewBar("Tools");
        Tools->GetItemLinks()->AddItem(NewButton("Найти"_cp));
        Tools->GetItemLinks()->AddItem(Street);
        Tools->SetDockingStyle(dsTop);
        Tools->SetVisible(true);
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        if (WindowOf(Tools) != nullptr)
            WindowOf(Tools)->SetOwnPainter(nullptr);
        ToolbarTest::TearDown();
    }
    TdxBarEditControl* StreetControl() { return dynamic_cast<TdxBarEditControl*>(Street->GetLink(0)->GetControl()); }
    void UsePainter(TdxBarPainter* painter)
    {
        WindowOf(Tools)->SetOwnPainter(painter);
        WindowOf(Tools)->RepaintBar();
        test_driver::PumpUntilIdle();
    }
    // Clicks into the edit's box: its editor window shows and takes the focus.
    HWND StartEditing()
    {
        TdxBarEditControl* control = StreetControl();
        const TRect box = control->GetParts()[kEditPartBox];
        test_driver::Click(WindowOf(Tools)->ClientToScreen({(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2}));
        test_driver::PumpUntilIdle();
        return GetFocus() == control->GetEditHandle() ? control->GetEditHandle() : nullptr;
    }
    void StopEditing()
    {
        SendMessage(StreetControl()->GetEditHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
        Form->SetFocus();
        test_driver::PumpUntilIdle();
    }
    // The colour the bar window answers for a window asking as an editor does when it paints:
    // the text and background colours set on the DC and the brush's colour.
    struct Answer
    {
        COLORREF Text, Back, Brush;
    };
    Answer AskColours(UINT message, HWND asking)
    {
        HDC dc = GetDC(asking);
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkColor(dc, RGB(4, 5, 6));
        const auto brush = reinterpret_cast<HBRUSH>(
            SendMessage(WindowOf(Tools)->Handle(), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(asking)));
        LOGBRUSH lb{};
        const bool isBrush = brush != nullptr && GetObject(brush, sizeof(lb), &lb) == int(sizeof(lb));
        const Answer answer{GetTextColor(dc), GetBkColor(dc), isBrush ? lb.lbColor : CLR_INVALID};
        ReleaseDC(asking, dc);
        return answer;
    }
    // The screen pixels of the toolbar window.
    void CopyToolbar(TBitmap& picture, int top)
    {
        RECT r;
        ::GetWindowRect(WindowOf(Tools)->Handle(), &r);
        for (int y = 0; y < r.Bottom - r.Top; ++y)
            for (int x = 0; x < r.Right - r.Left; ++x)
                picture.GetCanvas()->SetPixels(x, top + y, TColor(test_driver::ReadPixel({r.Left + x, r.Top + y})));
    }
    static TPoint EditorPoint(HWND editor, int fromRight)
    {
        RECT client;
        GetClientRect(editor, &client);
        return test_driver::ScreenPointOf(editor, {client.Right - fromRight, client.Bottom / 2});
    }

    TdxBarEdit* Street = nullptr;
    TdxBar* Tools = nullptr;
};
} // namespace

// The editor of an edit item asks its bar window for colours: it gets the painter's edit colours,
// for an edit and a read-only (static-looking) editor alike, and shows them. Other windows get the
// bar window's usual answer.
TEST_F(EditColorsTest, TheEditorTakesThePaintersEditColours)
{
    TEditColorsPainter painter;
    UsePainter(&painter);
    HWND editor = StartEditing();
    ASSERT_NE(editor, nullptr);
    const Answer expected{ColorToRGB(kEditText), ColorToRGB(kEditBack), ColorToRGB(kEditBack)};
    for (UINT message : {WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC}) {
        const Answer answer = AskColours(message, editor);
        EXPECT_EQ(answer.Text, expected.Text) << message;
        EXPECT_EQ(answer.Back, expected.Back) << message;
        EXPECT_EQ(answer.Brush, expected.Brush) << message;
    }
    const Answer other = AskColours(WM_CTLCOLOREDIT, Form->Handle());
    EXPECT_NE(other.Back, expected.Back) << "a window that is no editor of the bar";
    EXPECT_NE(other.Brush, expected.Brush);

    // As the user sees it: the editor's background right of the text, and its text, in those colours.
    // Clicking in selects the whole text, which shows in the highlight colours: the caret goes to
    // the start so that the text shows in the editor's own.
    SendMessage(editor, EM_SETSEL, 0, 0);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(test_driver::ReadPixel(EditorPoint(editor, 3)), ColorToRGB(kEditBack));
    RECT client;
    GetClientRect(editor, &client);
    int textPixels = 0;
    for (int x = 0; x < client.Right; ++x)
        for (int y = 0; y < client.Bottom; ++y)
            textPixels += EditTextInk(test_driver::ReadPixel(test_driver::ScreenPointOf(editor, {x, y})));
    EXPECT_GT(textPixels, 10);
    StopEditing();
}

// Editing the street in the Office 2003 look and in the skinned look (each part of the recording
// skin a solid colour): the editor's background is the painter's edit colour, written as
// bars_edit_editor_colours.png to look at.
TEST_F(EditColorsTest, EditingInTheOffice2003AndSkinnedLooks)
{
    TRecordingSkin skin;
    skin.Paints = true;
    TdxBarSkinnedPainter skinned(&skin);
    Manager->SetStyle(bmsOffice11);
    test_driver::PumpUntilIdle();
    const std::pair<const char*, std::function<void()>> looks[] = {
        {"Office 2003", [] {}},
        {"skinned", [&] { UsePainter(&skinned); }},
    };
    // Each look has a height of its own: the toolbars are copied one by one and then stacked.
    std::vector<std::unique_ptr<TBitmap>> shots;
    for (const auto& [name, use] : looks) {
        use();
        HWND editor = StartEditing();
        ASSERT_NE(editor, nullptr) << name;
        SendMessage(editor, EM_SETSEL, 0, 0);
        test_driver::PumpUntilIdle();
        TColor text = clNone;
        TColor back = clNone;
        WindowOf(Tools)->GetPainter()->GetEditColors(StreetControl(), text, back);
        EXPECT_EQ(test_driver::ReadPixel(EditorPoint(editor, 3)), ColorToRGB(back)) << name;
        auto& shot = shots.emplace_back(std::make_unique<TBitmap>());
        shot->SetPixelFormat(pf32bit);
        shot->SetSize(WindowOf(Tools)->GetWidth(), WindowOf(Tools)->GetHeight());
        CopyToolbar(*shot, 0);
        StopEditing();
    }
    int width = 0;
    int height = 0;
    for (const auto& shot : shots) {
        width = std::max(width, shot->GetWidth());
        height += shot->GetHeight() + 6;
    }
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(width, height);
    picture.GetCanvas()->GetBrush()->SetColor(clWhite);
    picture.GetCanvas()->FillRect({0, 0, width, height});
    int top = 0;
    for (const auto& shot : shots) {
        picture.GetCanvas()->Draw(0, top, shot.get());
        top += shot->GetHeight() + 6;
    }
    SaveScreenshot(picture, "bars_edit_editor_colours");
}
