// The map tab under X11: a pan by dragging, a zoom by the wheel (also before the map was clicked),
// and a search by a rectangle drawn on the map, and a note placed on it with a colour clicked in
// its colour list.
#include "tests/app_x11/x11_program_test.h"

#include "controls/editors/combo_box_lookup_data.h"
#include "controls/editors/specialised/color_combo_box.h"
#include "controls/editors/specialised/color_combo_properties.h"
#include "directory/org_list.h"
#include "map/map_surface.h"
#include "platform/forms/custom_form.h"
#include "platform/rtl/cp1251.h"

namespace
{
// Works the map with the mouse and checks what the surface reports: its scale, the map point under
// a window point and the search a drawn rectangle starts. Positions are given inside the map
// surface and turned by OnMap into points for the mouse. Readings are taken between the gestures,
// because each pan or zoom changes what the next one starts from. The note test goes through a
// modal dialog, whose colour box is looked up again in the steps that need it.
class MapX11Test : public X11ProgramTest
{
protected:
    static ThsMapSurface* MapView() { return Find<ThsMapSurface>("msMap"); }
    static TPoint OnMap(int x, int y) { return PointOf(MapView(), {x, y}); }
    // Null when no modal form is open, when it has no "cbColor", or when that component is of
    // another type.
    static TcxColorComboBox* NoteColourBox()
    {
        TCustomForm* dialog = InnermostModalForm();
        return dialog ? dynamic_cast<TcxColorComboBox*>(dialog->FindComponent("cbColor")) : nullptr;
    }
};

TEST_F(MapX11Test, ThePictureFollowsADragZoomsByTheWheelAndARectangleSearches)
{
    TFloatPoint pressed{}, underAfterDrag{};
    Single scaleBefore = 0, scaleAfterWheel = 0, scaleUnclicked = 0, scaleAfterUnclickedWheel = 0;
    std::string description;
    Integer found = -1;
    RunOnCity({[this] { Hands().Click(TabPoint("Карта"_cp)); },
               // The map has not been clicked: the keys are elsewhere, the wheel is the map's.
               [&] {
                   ASSERT_NE(MapView(), nullptr);
                   scaleUnclicked = MapView()->GetXScale();
                   Hands().Wheel(OnMap(200, 200), 1);
               },
               [&] {
                   scaleAfterUnclickedWheel = MapView()->GetXScale();
                   // Read after the first wheel step and before the drag, so it belongs to the
                   // scale at which the drag is made. The drag moves by (60, 40), so the same map
                   // point should then lie under (210, 190).
                   pressed = MapView()->WindowPointToMapPoint({150, 150});
                   Hands().Drag(OnMap(150, 150), OnMap(210, 190));
               },
               [&] {
                   // Must come before the wheel below, as zooming may shift the map under this
                   // point.
                   underAfterDrag = MapView()->WindowPointToMapPoint({210, 190});
                   scaleBefore = MapView()->GetXScale();
                   Hands().Wheel(OnMap(200, 200), 1);
               },
               [&] {
                   scaleAfterWheel = MapView()->GetXScale();
                   // The button is clicked before the next drag so that the drag draws a rectangle
                   // instead of moving the map.
                   Hands().Click(ItemPoint("bbMapSelectRegionAndSearch"));
               },
               [this] { Hands().Drag(OnMap(40, 40), OnMap(260, 300), 8); },
               [&] {
                   description = Cp1251ToUtf8(MainWindow()->GetSearchDescription());
                   found = OrgList()->GetOrgCount();
               }});
    // One wheel step is a tenth, with a hundredth of the old scale allowed either way: from 2.0
    // the result must lie between 2.18 and 2.22.
    EXPECT_NEAR(scaleAfterUnclickedWheel, scaleUnclicked * 1.1f, scaleUnclicked * 0.01f)
        << "a wheel step over a map not clicked yet zooms it";
    // The scale is a divisor in the next line.
    ASSERT_GT(scaleBefore, 0);
    // Two window pixels expressed in map units, as the tolerance for the drag: at a scale of 0.5
    // that is 4 units.
    const Single pixel = 2 / scaleBefore;
    EXPECT_NEAR(underAfterDrag.X, pressed.X, pixel) << "the pressed point stays under the mouse";
    EXPECT_NEAR(underAfterDrag.Y, pressed.Y, pixel);
    EXPECT_NEAR(scaleAfterWheel, scaleBefore * 1.1f, scaleBefore * 0.01f) << "a wheel step away from the user zooms in";
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(description.rfind("область поиска на карте: ", 0), 0u) << description;
    EXPECT_GT(found, 0);
}

TEST_F(MapX11Test, ANoteTakesTheColourClickedInItsColourList)
{
    TColor expected = clNone, picked = clNone, before = clNone;
    RunOnCity({[this] { Hands().Click(TabPoint("Карта"_cp)); },
               [this] { Hands().Click(ItemPoint("bbMapAddNote")); },
               [this] { Hands().Click(OnMap(200, 200)); },
               [&] {
                   TcxColorComboBox* box = NoteColourBox();
                   ASSERT_NE(box, nullptr) << "the note's dialog is not shown";
                   before = box->GetColorValue();
                   // Aims at the arrow, 8 pixels in from the right edge at half height: (112, 11)
                   // in a box of 120 by 22.
                   Hands().Click(PointOf(box, {box->GetWidth() - 8, box->GetHeight() / 2}));
               },
               [&] {
                   TcxColorComboBox* box = NoteColourBox();
                   ASSERT_TRUE(box->GetDroppedDown()) << "a click on the arrow drops the colour list";
                   // A cast to a reference throws on a wrong type, so there is no null to test
                   // here.
                   TCustomListBox* list = dynamic_cast<TcxComboBoxLookupData&>(*box->GetLookupData()).GetComboListBox();
                   // A row the list shows, other than the colour chosen now.
                   const Integer top = list->GetTopIndex();
                   // With top row 0 and row 1 selected this takes row 2, and with any other
                   // selection row 1. The pick therefore always changes the row.
                   const Integer row = box->GetItemIndex() == top + 1 ? top + 2 : top + 1;
                   expected = box->GetProperties()->GetColorByIndex(row);
                   Hands().Click(ListItemPoint(list, row));
               },
               [&] {
                   TcxColorComboBox* box = NoteColourBox();
                   // The colour is read from the box while the dialog is open, and Escape then
                   // closes it without confirming the note.
                   picked = box->GetColorValue();
                   Hands().Key(XK_Escape);
               }});
    // Were the two colours equal, the check below would pass even if the click had done nothing.
    EXPECT_NE(expected, before);
    EXPECT_EQ(picked, expected);
}
} // namespace
