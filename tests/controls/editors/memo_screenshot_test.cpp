/*
 * Builds four memos in a two by two grid from a small table, each pairing a scroll bar setting
 * with word wrap on or off, and saves the shown form as memos.png. The assertions cover only the
 * focus, one line count and that the picture was taken; how it looks is left to the viewer.
 */
#include "controls/editors/memo.h"

#include "controls/foundation/look_and_feel.h"
#include "tests/controls/editors/custom_edit_test_support.h"

// Memos with several lines, wrapped and with scroll bars, in the Office 2003 look, for a person
// to look at.
TEST_F(EditFormTest, MemosWithLinesAndScrollBars)
{
    InitializeMemoUnit();
    Form->SetCaption("Memos");
    Form->SetBounds(20, 20, 520, 300);
    const AnsiString address = "Тверская область, г. Тверь,\r\nул. Советская, д. 11,\r\nофис 204\r\n\r\n"
                               "Телефон: (4822) 34-56-78\r\nЧасы работы: с 9:00 до 18:00, без перерыва на обед\r\n"
                               "Руководитель: Иванов Пётр Сергеевич"_cp;
    struct Sample
    {
        TScrollStyle ScrollBars;
        bool WordWrap;
        TRect Bounds;
    };
    // Wrapping goes with the two settings that have no horizontal bar, and the two that have one
    // leave it off, so that long lines run past the edge.
    const Sample samples[] = {{ssVertical, true, {20, 20, 250, 140}},
                              {ssBoth, false, {270, 20, 500, 140}},
                              {ssNone, true, {20, 160, 250, 260}},
                              {ssHorizontal, false, {270, 160, 500, 260}}};
    TcxMemo* memos[4];
    for (int i = 0; i < 4; ++i) {
        memos[i] = new TcxMemo(Form);
        memos[i]->SetParent(Form);
        memos[i]->SetBoundsRect(samples[i].Bounds);
        memos[i]->GetStyle()->GetLookAndFeel()->SetKind(lfOffice11);
        memos[i]->GetProperties()->SetScrollBars(samples[i].ScrollBars);
        memos[i]->GetProperties()->SetWordWrap(samples[i].WordWrap);
        memos[i]->SetEditValue(Variant(address));
    }
    // More lines than fit, so that the first memo's bar has a thumb.
    memos[0]->SetEditValue(Variant(address + "\r\nЭл. почта: info@tver-office.ru\r\nИНН 6950012345\r\nОГРН 1026900512345"_cp));
    ShowForm();
    memos[0]->SetFocus();
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(memos[0]->InternalFocused());
    // This memo does not wrap. The text has six CR LF pairs, which makes seven lines, the empty
    // one after the office number included.
    EXPECT_EQ(memos[1]->GetLines()->Count(), 7);
    EXPECT_TRUE(test_driver::Screenshot("memos.png"));
    FinalizeMemoUnit();
}
