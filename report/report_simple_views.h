#pragma once

#include "report/report_view.h"

// A horizontal or vertical line, drawn with the frame code.
class TfrLineView : public TfrStretcheable
{
public:
    TfrLineView();

    void ListProperties(std::vector<TfrPropRec>& list) override;
    void Draw(TCanvas* canvas) override;
    void Print(ReportWriter& stream) override;
    Integer CalcHeight() override;
    Integer MinHeight() override { return 1; }
    Integer RemainHeight() override { return FRemainHeight; }

private:
    Integer FRemainHeight = 0;
};

// Prints another template page at its place inside a band.
class TfrSubReportView : public TfrView
{
public:
    TfrSubReportView();

    void Draw(TCanvas* canvas) override;
    void LoadFromStream(ReportReader& stream) override;
    void SaveToStream(ReportWriter& stream) override;

    Integer SubPage = 0;  // 0-based index of the template page it prints
};

inline constexpr Byte csCross = 0;
inline constexpr Byte csCheck = 1;

// The check box add-in: a cross or a tick shown when its expression is true.
class TfrCheckBoxView : public TfrView
{
public:
    TfrCheckBoxView();

    void SetProperty(const AnsiString& name, const Variant& value) override;
    Variant GetProperty(const AnsiString& name) override;
    void ListProperties(std::vector<TfrPropRec>& list) override;
    void Draw(TCanvas* canvas) override;
    void Print(ReportWriter& stream) override;
    void Export() override;
    void LoadFromStream(ReportReader& stream) override;
    void SaveToStream(ReportWriter& stream) override;
    AnsiString AddInClassName() const override { return "TfrCheckBoxView"; }

    Byte CheckStyle = csCross;
    Integer CheckColor = 0;

private:
    bool IsChecked() const;
};
