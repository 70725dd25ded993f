#include "app/card_window.h"

#include "app/map_card_part.h"
#include "app/map_found_layer.h"
#include "controls/bars/bar.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "map/map.h"
#include "map/map_surface.h"
#include "platform/forms/std_label.h"
#include "platform/rtl/class_tables.h"

// The card window's map and its report. The map's mouse is MapDrag's, as on the main window's map,
// with only the pan and zoom modes.

namespace
{
// How many times the whole map's scale the card map shows the organisation at.
constexpr Single kCardMapFactor = 100;
} // namespace

void TfmInfoPage::CardMapDeleter::operator()(CardMapPart* part) const
{
    delete part;
}

CardMapPart& TfmInfoPage::CardMap()
{
    if (!FCardMap)
        FCardMap.reset(new CardMapPart(*this));
    return *FCardMap;
}

bool TfmInfoPage::PlaceOrgOnCardMap()
{
    TOrgRecord org;
    OrgList()->GetOrgByCode(OrgCode, org);
    ThsMapSurface* view = CardMap().View();
    // The view publishes no alignment: it takes the map's place beside the card from here.
    view->SetAlign(alClient);
    if (!ShowOneFoundOrg(RegionMap(), view, org, AnsiString(org.Name()), kCardMapFactor)) {
        // No map here (or no position): the web map is what the card can offer.
        barGoogleMap->SetVisible(true);
        return false;
    }
    barMap->SetVisible(true);
    view->SetVisible(true);
    return true;
}

void TfmInfoPage::PrintCardReport()
{
    CardMap().PrintCard();
}

void TfmInfoPage::msMapChange(TObject*)
{
    if (auto* scale = dynamic_cast<TLabel*>(FindComponent("lScale")))
        scale->SetCaption(CardMap().View()->GetScaleText());
}

void TfmInfoPage::msMapMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y)
{
    CardMap().Drag().MouseDown(button, {x, y});
}

void TfmInfoPage::msMapMouseMove(TObject*, TShiftState, int x, int y)
{
    CardMap().Drag().MouseMove({x, y});
}

void TfmInfoPage::msMapMouseUp(TObject*, TMouseButton, TShiftState, int x, int y)
{
    CardMap().Drag().MouseUp({x, y});
}

void TfmInfoPage::msMapMouseWheelDown(TObject*, TShiftState, TPoint mousePos, bool& handled)
{
    handled = CardMap().Drag().MouseWheel(false, mousePos);
}

void TfmInfoPage::msMapMouseWheelUp(TObject*, TShiftState, TPoint mousePos, bool& handled)
{
    handled = CardMap().Drag().MouseWheel(true, mousePos);
}

void TfmInfoPage::bbZoomOutClick(TObject*)
{
    ThsMapSurface* view = CardMap().View();
    if (view->GetMap())
        view->ScaleMap(view->GetCenter(), 1, 0.5f);
}

void TfmInfoPage::bbMapGoBackClick(TObject*)
{
    CardMap().View()->UndoView();
}

void TfmInfoPage::bbMapShowAllClick(TObject*)
{
    CardMap().View()->ShowAllMap();
}

void TfmInfoPage::bbMapCopyClick(TObject*)
{
    CardMap().View()->CopyToClipboard();
}

void TfmInfoPage::bbMapCenterClick(TObject*)
{
    ShowCardMap();
}

void DescribeCardMapMethods(TClassTables& t)
{
    using W = TfmInfoPage;
    t.Method("msMapChange", &W::msMapChange);
    t.Method("msMapMouseDown", &W::msMapMouseDown);
    t.Method("msMapMouseMove", &W::msMapMouseMove);
    t.Method("msMapMouseUp", &W::msMapMouseUp);
    t.Method("msMapMouseWheelDown", &W::msMapMouseWheelDown);
    t.Method("msMapMouseWheelUp", &W::msMapMouseWheelUp);
    t.Method("bbZoomOutClick", &W::bbZoomOutClick);
    t.Method("bbMapGoBackClick", &W::bbMapGoBackClick);
    t.Method("bbMapShowAllClick", &W::bbMapShowAllClick);
    t.Method("bbMapCopyClick", &W::bbMapCopyClick);
    t.Method("bbMapCenterClick", &W::bbMapCenterClick);
}
