#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/string_list.h"
#include "report/report_band_view.h"
#include "report/report_paper.h"
#include "report/report_view.h"

#include <array>
#include <memory>
#include <vector>

class TForm;

inline constexpr Byte ptReport = 0;
inline constexpr Byte ptDialog = 1;

// A template page: paper, margins, columns, its objects, and, while a report builds, its
// run-time bands and the page-building state.
class TfrPage : public TfrObject
{
public:
    TfrPage();
    ~TfrPage() override;

    void SetProperty(const AnsiString& name, const Variant& value) override;
    Variant GetProperty(const AnsiString& name) override;
    void ListProperties(std::vector<TfrPropRec>& list) override;

    // Applies the paper settings, as a printer would take them, and fills the geometry.
    void ChangePaper(Integer size, Integer width, Integer height, Integer bin, Byte orientation);
    TfrView* FindObject(std::string_view name) const;
    void ShowBandByName(std::string_view name);

    // Printable limits in units.
    Integer PrintableLeft() const;
    Integer PrintableTop() const;
    Integer PrintableRight() const;
    Integer PrintableBottom() const;

    // Page building.
    void InitReport();
    void DoneReport();
    void PrepareFirstCalculation();
    void FormPage();
    void NewPage();
    void NewColumn(TfrBand* band);
    void ShowPageFooters();
    void RunScriptLines(const TStrings& lines);
    TfrBand* Band(TfrBandType type) const { return FBands[type]; }
    TfrBand* DataBandFor(TfrBandType type) const;
    void AddPendingBand(TfrBand* band) { FPending.push_back(band); }

    void LoadFromStream(ReportReader& stream);
    void SaveToStream(ReportWriter& stream) const;

    std::vector<std::unique_ptr<TfrView>> Objects;
    AnsiString Name;
    Byte PageType = ptReport;
    PaperSettings Paper;
    PageGeometry Geometry;
    Integer Margins[4] = {0, 0, 0, 0};  // left, top, right, bottom
    bool PrintToPrevPage = false;
    bool UseMargins = true;
    Integer Columns = 1;
    Integer ColumnWidth = 0;
    Integer ColumnGap = 0;
    Byte BorderStyle = 3;
    AnsiString Caption = "Form";
    Integer Color = 0x8000000F;
    Integer DialogLeft = 220, DialogTop = 120, DialogWidth = 380, DialogHeight = 300;
    Byte Position = 4;
    std::unique_ptr<TForm> DialogForm;  // a dialog page's form while the build runs
    TStringList Script;
    TStringList CompiledScript;
    bool Visible = true;
    Integer PageIndex = 0;  // 1-based number of the page in its report while it builds

    // Building state.
    bool Skip = false;
    bool Prepared = false;
    Integer CurrentColumn = 0;
    Integer FirstColumnY = 0;
    Integer XAdjust = 0;
    Integer ColumnPos = 1;   // COLUMN#
    Integer CurrentPos = 1;  // CURRENT#
    TfrBand* PreviousBand = nullptr;
    bool DisableRepeatHeader = false;
    Integer CurY = 0;
    Integer CurBottomY = 0;

    // Sub-report pages are built in recording mode first: the bands that would show and the moves
    // of their data sources are kept, then played at the sub-report object's place, page by page.
    bool Recording = false;
    std::vector<std::pair<TfrBand*, Byte>> RecordList;  // band, action: 0 show, 1 first, 2 next
    std::size_t PlayPosition = 0;
    // Plays the recording from the play position; true when a band did not fit (the parent page
    // must break), false at the end of the recording.
    bool Play();

private:
    // A dialog page: its controls go on a form of the page's settings; the page's script runs as
    // the form activates, then the form shows modally unless the script set a modal result. A
    // cancelled dialog ends the build.
    void RunDialog();
    void CloseDialog();
    void FillBandsOfType(TfrBandType type, std::vector<TfrView*>& freeObjects);
    // A cross data band's text "band=source;band=source;" gives the named bands their own cross
    // data sources.
    void AssignCrossDataSources();
    void LinkHeadersAndFooters();
    void LinkGroupsAndChildren();
    void CalculateBandOnce(TfrBand* band);
    // Binds every object whose text is one [name] of a database field to that field, so that a
    // blob field fills the object's contents when it prints.
    void BindDatabaseFields();
    void AddPreparedPage();
    void DataLoop(Integer level);
    void ShowBandIfReal(TfrBand* band);
    void FlushPending();
    void CheckGroups(TfrBand* band);
    Integer DeepestLevel() const;

    // The first band of each type (the head of its chain), and every band, owned.
    std::array<TfrBand*, kBandTypeCount> FBands{};
    std::vector<std::unique_ptr<TfrBand>> FAllBands;
    // Bands waiting to show, in order; it grows as the group levels need.
    std::vector<TfrBand*> FPending;
};

// The pages of a template.
class TfrPages
{
public:
    explicit TfrPages(TfrReport* report) : FReport(report) {}

    Integer Count() const { return Integer(FPages.size()); }
    TfrPage& Page(Integer index) const { return *FPages[std::size_t(index)]; }
    void Clear() { FPages.clear(); }
    TfrPage& Add();
    void Delete(Integer index);
    void AlignObjects();

    TfrReport* Report() const { return FReport; }

private:
    TfrReport* FReport;
    std::vector<std::unique_ptr<TfrPage>> FPages;
};
