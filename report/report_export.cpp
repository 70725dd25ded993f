/*
 * Keeps the engine's list of export filters and passes what a report draws to the filter in use.
 * The list lives in the engine, so registering needs an initialized one.
 */
#include "report/report_export.h"

#include "platform/forms/custom_form.h"
#include "report/report.h"
#include "report/report_engine.h"
#include "report/report_view.h"

#include <algorithm>

// A filter without settings need not override this, as mrOk lets the export go on.
Integer TfrExportFilter::ShowModal()
{
    return mrOk;
}

const std::vector<TfrExportFilterInfo>& ExportFilters()
{
    return Engine().ExportFilters;
}

void RegisterExportFilter(TfrExportFilter* filter, const AnsiString& description, const AnsiString& mask)
{
    auto& filters = Engine().ExportFilters;
    // Filters are compared by address, so the same object under another description is still
    // refused.
    const bool known = std::any_of(filters.begin(), filters.end(), [&](const auto& info) { return info.Filter == filter; });
    if (filter == nullptr || known || filters.size() >= kMaxExportFilters)
        return;
    filters.push_back({filter, description, mask});
}

void UnregisterExportFilter(TfrExportFilter* filter)
{
    std::erase_if(Engine().ExportFilters, [&](const auto& info) { return info.Filter == filter; });
}

// Does nothing while no export runs, so drawing code can call it unconditionally.
void TfrReport::ExportObject(TfrView* view)
{
    if (ExportFilter != nullptr && view != nullptr)
        ExportFilter->OnData(view->Left, view->Top, view);
}

void TfrReport::ExportText(const TRect& drawRect, Integer x, Integer y, const AnsiString& text, Word frameLines,
                           TfrView* view)
{
    if (ExportFilter != nullptr)
        ExportFilter->OnText(drawRect, x, y, text, frameLines, view);
}
