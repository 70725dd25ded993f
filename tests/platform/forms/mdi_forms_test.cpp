// Multiple documents on forms: a frame form holds its documents in a client window over the area
// its aligned controls leave, knows which document is active, arranges its documents and names a
// maximised one in its caption.
#include "platform/forms/application.h"
#include "platform/forms/custom_panel.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/mdi_client.h"
#include "tests/platform/forms/forms_app_test_support.h"

#include <vector>

namespace
{
class MdiForms : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        Frame = new TForm(nullptr);
        Frame->SetFormStyle(fsMDIForm);
        Frame->SetBounds(20, 20, 500, 400);
        Application()->SetMainForm(Frame);
        Top = new TPanel(Frame);
        Top->SetParent(Frame);
        Top->SetHeight(30);
        Top->SetAlign(alTop);
        Frame->Show();
    }
    void TearDown() override
    {
        Application()->SetMainForm(nullptr);
        delete Frame;
        FormsAppTest::TearDown();
    }

    TForm* Document(const AnsiString& caption)
    {
        auto* form = new TForm(Frame);
        form->SetFormStyle(fsMDIChild);
        form->SetCaption(caption);
        form->SetBounds(10, 10, 200, 150);
        form->Show();
        return form;
    }

    TForm* Frame = nullptr;
    TPanel* Top = nullptr;
};

TEST_F(MdiForms, TheClientTakesTheAreaTheAlignedControlsLeave)
{
    const HWND client = Frame->GetClientHandle();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(GetClassNameString(client), kMdiClientClassName);
    TRect bounds;
    GetWindowRect(client, &bounds);
    TPoint corners[2] = {{bounds.Left, bounds.Top}, {bounds.Right, bounds.Bottom}};
    MapWindowPoints(nullptr, Frame->Handle(), corners, 2);
    bounds = {corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
    const TRect area = Frame->GetClientRect();
    EXPECT_EQ(bounds, (TRect{0, 30, area.Right, area.Bottom}));
    Frame->SetBounds(20, 20, 600, 450);
    GetWindowRect(client, &bounds);
    EXPECT_EQ(bounds.Width(), Frame->GetClientRect().Width()) << "the client follows the frame";
}

TEST_F(MdiForms, DocumentsLiveInTheClientAndTheShownOneIsActive)
{
    TForm* first = Document("Первый"_cp);
    TForm* second = Document("Второй"_cp);
    EXPECT_EQ(GetParent(first->Handle()), Frame->GetClientHandle());
    EXPECT_NE(GetWindowLong(second->Handle(), GWL_EXSTYLE) & WS_EX_MDICHILD, 0);
    EXPECT_EQ(Frame->GetActiveMDIChild(), second);
    ASSERT_EQ(Frame->GetMDIChildCount(), 2);
    EXPECT_EQ(Frame->GetMDIChildren(0), second) << "topmost first";
    EXPECT_EQ(Frame->GetMDIChildren(1), first);

    SendMessage(Frame->GetClientHandle(), WM_MDIACTIVATE, WPARAM(first->Handle()), 0);
    EXPECT_EQ(Frame->GetActiveMDIChild(), first);
    delete first;
    EXPECT_EQ(Frame->GetActiveMDIChild(), second) << "the other document takes over";
    EXPECT_EQ(Frame->GetMDIChildCount(), 1);
}

TEST_F(MdiForms, ADocumentNeedsAFrameAsTheMainForm)
{
    Application()->SetMainForm(nullptr);
    auto* orphan = new TForm(nullptr);
    orphan->SetFormStyle(fsMDIChild);
    EXPECT_THROW(orphan->Show(), EInvalidOperation);
    delete orphan;
    Application()->SetMainForm(Frame);
}

TEST_F(MdiForms, DocumentsTileAndCascadeInsideTheClient)
{
    const std::vector<TForm*> documents = {Document("Организации"_cp), Document("Рубрики"_cp),
                                           Document("Телефоны"_cp)};
    const HWND client = Frame->GetClientHandle();
    TRect area;
    GetClientRect(client, &area);
    const auto placeOf = [client](TForm* form) {
        TRect bounds;
        GetWindowRect(form->Handle(), &bounds);
        TPoint corners[2] = {{bounds.Left, bounds.Top}, {bounds.Right, bounds.Bottom}};
        MapWindowPoints(nullptr, client, corners, 2);
        return TRect{corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
    };

    ASSERT_TRUE(SendMessage(client, WM_MDITILE, MDITILE_VERTICAL, 0));
    test_driver::PumpUntilIdle();
    int left = 0;
    for (TForm* form : {documents[2], documents[1], documents[0]}) {
        const TRect place = placeOf(form);
        EXPECT_EQ(place, (TRect{left, 0, place.Right, area.Bottom})) << "side by side, topmost first";
        EXPECT_EQ(form->GetBoundsRect(), place) << "the form knows where it went";
        left = place.Right;
    }
    EXPECT_EQ(left, area.Right);
    EXPECT_TRUE(form_test_driver::Screenshot("mdi_forms_tiled.png"));

    ASSERT_TRUE(SendMessage(client, WM_MDICASCADE, 0, 0));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(placeOf(documents[0]).TopLeft(), (TPoint{0, 0}));
    EXPECT_LT(placeOf(documents[1]).Left, placeOf(documents[2]).Left);
    EXPECT_EQ(Frame->GetActiveMDIChild(), documents[2]) << "the active document stays in front";
    EXPECT_TRUE(form_test_driver::Screenshot("mdi_forms_cascaded.png"));
}

TEST_F(MdiForms, TheFrameCaptionNamesAMaximisedDocument)
{
    Frame->SetCaption("Справочник"_cp);
    Document("Организации"_cp);
    TForm* second = Document("Рубрики"_cp);
    second->SetWindowState(wsMaximized);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GetWindowTextString(Frame->Handle()), "Справочник - [Рубрики]"_cp);
    EXPECT_TRUE(form_test_driver::Screenshot("mdi_forms_maximised.png"));
    // The frame's own caption changed meanwhile is what comes back.
    Frame->SetCaption("Организации города"_cp);
    EXPECT_EQ(GetWindowTextString(Frame->Handle()), "Организации города - [Рубрики]"_cp);
    second->SetWindowState(wsNormal);
    EXPECT_EQ(GetWindowTextString(Frame->Handle()), "Организации города"_cp);
}
} // namespace
