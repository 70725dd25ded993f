#pragma once

#include "controls/editors/edit_style.h"
#include "controls/editors/edit_view_data.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/rtl/files.h"
#include "tests/controls/editors/custom_edit_test_support.h"
#include "tests/controls/foundation/fake_theme.h"

#include <memory>
#include <string>

// "(left,top,right,bottom)", so that a wrong rectangle reads plainly in a failure.
inline std::string RectText(const TRect& r)
{
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom) + ")";
}

// A shown form with the editor units and the specialised editors started.
class SpecialisedFormTest : public EditFormTest
{
protected:
    void SetUp() override
    {
        FFolderAtStart = GetCurrentDir();
        EditFormTest::SetUp();
        InitializeSpecialisedEditors();
    }
    void TearDown() override
    {
        delete Form;
        Form = nullptr;
        FinalizeSpecialisedEditors();
        EditFormTest::TearDown();
        // A file dialog moves the process into the chosen file's folder; a test that answers one
        // must move back, or whatever runs after it writes its files there.
        EXPECT_EQ(GetCurrentDir(), FFolderAtStart) << "the test left the process in another folder";
        SetCurrentDir(FFolderAtStart);
    }

private:
    AnsiString FFolderAtStart;
};

// Paints an editor of the properties in place, as a host without a window for it does: a view data
// from the properties, laid out for the bounds and the mouse, the value turned into the picture.
template <class ViewInfo>
void PaintInplace(TcxCanvas* canvas, TcxCustomEditProperties* properties, TcxCustomEditStyle* style, const TRect& r,
                  const Variant& value, ViewInfo& viewInfo, const TPoint& mouse = {-1, -1}, int button = 0,
                  TShiftState shift = {}, bool enabled = true)
{
    std::unique_ptr<TcxCustomEditViewData> viewData = properties->CreateViewData(style, true);
    viewData->Enabled = enabled;
    viewData->Calculate(canvas, r, mouse, button, shift, &viewInfo, false);
    viewData->EditValueToDrawValue(canvas, value, &viewInfo);
    viewInfo.PaintOn(canvas);
}

// Installs the fake theme (every class opens) with a drawing of its parts, and its colours when
// given; FakeTheme::Remove takes it away again.
inline void InstallFakeThemeDrawing(HRESULT (*draw)(HTHEME, HDC, int, int, const TRect*, const TRect*),
                                    HRESULT (*color)(HTHEME, int, int, int, COLORREF*) = nullptr)
{
    FakeTheme::Reset(u"NormalColor");
    ThemeTable table = FakeTheme::Table();
    table.DrawThemeBackground = draw;
    table.GetThemeColor = color;
    FinalizeVisualStyles();
    InstallThemeTable(table);
    InitializeVisualStyles();
}
