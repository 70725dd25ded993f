#pragma once

#include "platform/forms/metafile.h"
#include "report/report.h"
#include "report/report_band_view.h"
#include "report/report_dataset.h"
#include "report/report_memo.h"
#include "report/report_page.h"
#include "report/report_prepared.h"

#include <memory>
#include <vector>

// Builders of small templates for the report tests, and readers of what prepared pages hold.

template <typename T>
T& AddView(TfrPage& page, const char* name, Integer left, Integer top, Integer width, Integer height)
{
    auto view = std::make_unique<T>();
    view->Name = name;
    view->SetBounds(left, top, width, height);
    T& result = *view;
    page.Objects.push_back(std::move(view));
    return result;
}

inline TfrBandView& AddBandView(TfrPage& page, const char* name, TfrBandType type, Integer top, Integer height,
                                const char* dataSource = "")
{
    TfrBandView& band = AddView<TfrBandView>(page, name, 0, top, 740, height);
    band.FrameTyp = type;
    band.DataSourceText() = dataSource;
    return band;
}

inline TfrMemoView& AddMemoView(TfrPage& page, const char* name, Integer left, Integer top, Integer width,
                                Integer height, const AnsiString& text)
{
    TfrMemoView& memo = AddView<TfrMemoView>(page, name, left, top, width, height);
    memo.Memo.SetText(text);
    return memo;
}

// A text a prepared page printed: the object's expanded text and where it stands.
struct PrintedText
{
    Integer Page = 0;
    AnsiString Text;
    Integer Left = 0;
    Integer Top = 0;
    Integer Height = 0;
};

// Every object of every prepared page, in page and printing order.
inline std::vector<PrintedText> PrintedTexts(TfrReport& report)
{
    std::vector<PrintedText> texts;
    TfrEMFPages& pages = report.EMFPages();
    for (Integer page = 0; page < pages.Count(); ++page) {
        pages.LoadPageObjects(page);
        for (const auto& view : pages.Entry(page).PageObject->Objects)
            texts.push_back({page, view->Memo.Text(), view->Left, view->Top, view->Height});
    }
    return texts;
}

// A user data source of a fixed number of rows; Row is the current one, counted from 0.
class CountedRows
{
public:
    CountedRows(TComponent* owner, const char* name, std::size_t count) : Count(count)
    {
        auto* data = new TfrUserDataset(owner);
        data->SetName(name);
        data->OnFirst = [this](TObject*) { Row = 0; };
        data->OnNext = [this](TObject*) { ++Row; };
        data->OnPrior = [this](TObject*) { --Row; };
        data->OnCheckEOF = [this](TObject*, bool& eof) { eof = Row >= Count; };
    }
    std::size_t Row = 0;
    std::size_t Count;
};
