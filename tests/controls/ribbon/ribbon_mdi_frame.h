#pragma once

#include "platform/forms/application.h"
#include "platform/forms/forms.h"
#include "platform/user/test_driver.h"

// A frame made the application's main form for one test, whose maximised document the ribbons
// under test read their MDI buttons from; the main form before it comes back when it goes.
class RibbonTestMDIFrame
{
public:
    RibbonTestMDIFrame() : FPreviousMainForm(Application()->GetMainForm())
    {
        Frame = new TForm(nullptr);
        Frame->SetFormStyle(fsMDIForm);
        Frame->SetBounds(0, 0, 500, 400);
        Application()->SetMainForm(Frame);
        Frame->Show();
    }
    ~RibbonTestMDIFrame()
    {
        Application()->SetMainForm(FPreviousMainForm);
        delete Frame;  // and its documents
    }
    RibbonTestMDIFrame(const RibbonTestMDIFrame&) = delete;
    RibbonTestMDIFrame& operator=(const RibbonTestMDIFrame&) = delete;

    // Shows the document (owned by the frame) maximised in the frame.
    void ShowMaximised(TForm* document)
    {
        document->SetFormStyle(fsMDIChild);
        document->Show();
        document->SetWindowState(wsMaximized);
        test_driver::PumpUntilIdle();
    }

    TForm* Frame = nullptr;

private:
    TCustomForm* FPreviousMainForm;
};
