/*
 * Searches a prepared page by drawing it into a metafile recording and testing the string of each
 * text record, and asks the user what to search for. AskFindRequest capitalizes the text of a
 * search that ignores case, and FindTextOnPage relies on that, since it capitalizes only the drawn
 * side. Each record is tested by itself, so a match lies within a single text output. Passing the
 * found record number plus one as fromRecord continues the search behind a match.
 */
#include "report/report_find.h"

#include "platform/forms/metafile.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_label.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/text_measure.h"
#include "platform/rtl/char_case.h"
#include "report/report_engine.h"
#include "report/report_prepared.h"
#include "report/report_preview_strings.h"
#include "report/report_strings.h"

#include <memory>

namespace
{
// The bounds of a recorded text output: from its reference point, as wide and high as its string
// measures in the font it was drawn with.
TRect TextBounds(const RecordedCall& call)
{
    // The offset shifts the recorded point: point (100, 50) with offset (20, 0) starts the bounds
    // at (120, 50).
    const TPoint origin{call.Points[0].X + call.Offset.X, call.Points[0].Y + call.Offset.Y};
    HDC dc = Engine().ScratchCanvas()->GetHandle();
    // The scratch canvas is shared, so its former font is selected again after measuring. A call
    // without a font is measured in the one the canvas already has.
    HGDIOBJ oldFont = call.Font != nullptr ? SelectObject(dc, call.Font) : nullptr;
    TSize extent{};
    GetTextExtentPoint32(dc, call.Text.data(), int(call.Text.size()), &extent);
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
    return TRect{origin.X, origin.Y, origin.X + extent.cx, origin.Y + extent.cy};
}
}  // namespace

std::optional<PageTextMatch> FindTextOnPage(TfrEMFPages& pages, Integer pageIndex, const AnsiString& text,
                                            bool caseSensitive, Integer fromRecord)
{
    PreparedPage& entry = pages.Entry(pageIndex);
    TMetafile metafile;
    {
        // The inner block ends the canvas's life before the recording is read, as a VCL-style
        // metafile canvas hands over its drawing when it is destroyed.
        TMetafileCanvas canvas(&metafile, nullptr);
        entry.InView = true;
        // The target is the paper's own size at origin 0, so the recorded coordinates are page
        // units.
        pages.Draw(pageIndex, &canvas, TRect{0, 0, entry.Geometry.PaperWidth, entry.Geometry.PaperHeight});
    }
    const std::vector<RecordedCall>& calls = metafile.GetRecording().Calls;
    // A negative start would turn into a huge unsigned index and skip the whole page, hence the
    // clamp to 0.
    const std::size_t first = std::size_t(std::max<Integer>(fromRecord, 0));
    for (std::size_t record = first; record < calls.size(); ++record) {
        const RecordedCall& call = calls[record];
        // TextBounds reads the first point, so a record without points must not reach it.
        if (!call.IsTextOutput || call.Points.empty())
            continue;
        const AnsiString drawn = caseSensitive ? call.Text : AnsiUpperCase(call.Text);
        // An empty text matches the first text output it meets.
        if (drawn.find(text) != AnsiString::npos)
            return PageTextMatch{Integer(record), TextBounds(call)};
    }
    return std::nullopt;
}

TfrPreviewSearchForm::TfrPreviewSearchForm()
    : TDialogForm("frPreviewSearchForm", LoadReportString(kResFindCaption), 300, 160)
{
    TLabel* label = AddLabel("Label1", LoadReportString(kResFindTextLabel), 8, 10);
    Edit1 = Add<TEdit>("Edit1", 8, 28, 284, 21);
    label->SetFocusControl(Edit1);
    CB1 = Add<TCheckBox>("CB1", 8, 58, 284, 17);
    CB1->SetText(LoadReportString(kResFindCaseSensitive));
    RB1 = Add<TRadioButton>("RB1", 8, 82, 284, 17);
    RB1->SetText(LoadReportString(kResFindFromBegin));
    RB1->SetChecked(true);
    RB2 = Add<TRadioButton>("RB2", 8, 102, 284, 17);
    RB2->SetText(LoadReportString(kResFindFromCurrent));
    OKButton()->SetText(LoadReportString(kResOK));
    CancelButton()->SetText(LoadReportString(kResCancel));
    SetActiveControl(Edit1);
}

std::optional<FindRequest> AskFindRequest(const AnsiString& lastText, bool lastCaseSensitive)
{
    auto form = std::make_unique<TfrPreviewSearchForm>();
    form->Edit1->SetText(lastText);
    form->Edit1->SelectAll();
    form->CB1->SetChecked(lastCaseSensitive);
    if (form->ShowModal() != mrOk)
        return std::nullopt;
    FindRequest request;
    request.CaseSensitive = form->CB1->GetChecked();
    request.Text = request.CaseSensitive ? form->Edit1->GetText() : AnsiUpperCase(form->Edit1->GetText());
    // RB1 and RB2 exclude each other, so reading one of them is enough.
    request.FromBegin = form->RB1->GetChecked();
    return request;
}
