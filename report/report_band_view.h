#pragma once

#include "report/report_view.h"

// Band types, kept in a band object's FrameTyp.
enum TfrBandType : Byte
{
    btReportTitle,
    btReportSummary,
    btPageHeader,
    btPageFooter,
    btMasterHeader,
    btMasterData,
    btMasterFooter,
    btDetailHeader,
    btDetailData,
    btDetailFooter,
    btSubDetailHeader,
    btSubDetailData,
    btSubDetailFooter,
    btOverlay,
    btColumnHeader,
    btColumnFooter,
    btGroupHeader,
    btGroupFooter,
    btCrossHeader,
    btCrossData,
    btCrossFooter,
    btChild,
    btNone
};
inline constexpr Integer kBandTypeCount = 23;

// Flags bits of a band object (bit 0 is Stretched).
inline constexpr Word flBandNewPageAfter = 0x02;
inline constexpr Word flBandPrintIfSubsetEmpty = 0x04;
inline constexpr Word flBandBreaked = 0x08;
inline constexpr Word flBandOnFirstPage = 0x10;
inline constexpr Word flBandOnLastPage = 0x20;
inline constexpr Word flBandRepeatHeader = 0x40;
inline constexpr Word flBandPrintChildIfInvisible = 0x80;

// The band object of a template: the band's type, settings and script; page preparation builds
// the run-time band (TfrBand) from it, which becomes the object's Parent.
class TfrBandView : public TfrView
{
public:
    TfrBandView();

    void SetProperty(const AnsiString& name, const Variant& value) override;
    Variant GetProperty(const AnsiString& name) override;
    Variant CallMethod(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3) override;
    void ListProperties(std::vector<TfrPropRec>& list) override;
    void Draw(TCanvas* canvas) override;
    void LoadFromStream(ReportReader& stream) override;
    void SaveToStream(ReportWriter& stream) override;

    TfrBandType BandType() const { return FrameTyp <= btNone ? TfrBandType(FrameTyp) : btNone; }
    // The data-source text: a data-source name, a record count, or a group condition.
    AnsiString& DataSourceText() { return FormatStr; }

    AnsiString ChildBand;
    AnsiString Master;
    Integer Columns = 1;
    Integer ColumnWidth = 200;
    Integer ColumnGap = 20;
    Integer NewColumnAfter = 1;
};

// The caption of a band type (resource strings 55077 to 55099).
AnsiString BandTypeName(TfrBandType type);
