#pragma once

#include "report/report_controls.h"

#include <memory>

class TBitmap;
class TComponent;

// An object of a dialog page that stands for a component without a window of its own (a data
// source, a query): it puts nothing on the dialog's form and shows itself as a small raised tile
// with the component's icon.
class TfrNonVisualControl : public TfrControl
{
public:
    static constexpr Integer kTileSize = 28;

    TfrNonVisualControl();
    ~TfrNonVisualControl() override;

    void SetProperty(const AnsiString& name, const Variant& value) override;
    void ListProperties(std::vector<TfrPropRec>& list) override;
    void Draw(TCanvas* canvas) override;
    AnsiString AddInClassName() const override { return "TfrNonVisualControl"; }

    // The component the object stands for (not owned); renaming the object renames it too.
    TComponent* Component = nullptr;
    TBitmap& Icon();

private:
    std::unique_ptr<TBitmap> FIcon;
};

// Paints the 24 by 24 component icon: a grey block carrying a blue gear, on the button face.
void PaintComponentIcon(TBitmap& bitmap);
