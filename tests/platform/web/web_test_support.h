#pragma once

#include "tests/platform/forms/dialogs_test_support.h"

#include "platform/forms/custom_form.h"
#include "platform/rtl/variant.h"
#include "platform/user/test_driver.h"
#include "platform/web/html_document.h"
#include "platform/web/html_text.h"
#include "platform/web/html_view.h"
#include "platform/web/web_browser.h"

#include <fstream>
#include <string>
#include <vector>

// A browser control filling a shown form, with a scratch folder for pages, and every event it
// raises written to Events in order ("before <url>", "status <text>", "newwindow", "command
// <n> <0|1>"). CancelNavigation and CancelNewWindow are the answers the handlers give.
class WebBrowserTest : public DialogsTest
{
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 460, 360);
        Browser = new TWebBrowser(Form);
        Browser->SetParent(Form);
        Browser->SetBounds(0, 0, 400, 300);
        Browser->OnBeforeNavigate2 = [this](TObject*, const AnsiString& url, bool& cancel) {
            Events.push_back("before " + url);
            cancel = CancelNavigation;
        };
        Browser->OnStatusTextChange = [this](TObject*, const AnsiString& text) {
            Events.push_back("status " + text);
        };
        Browser->OnNewWindow2 = [this](TObject*, bool& cancel) {
            Events.push_back("newwindow");
            cancel = CancelNewWindow;
        };
        Browser->OnCommandStateChange = [this](TObject*, Integer command, bool enable) {
            Events.push_back("command " + std::to_string(command) + (enable ? " 1" : " 0"));
        };
        Form->Show();
        test_driver::PumpUntilIdle();
    }

    void TearDown() override
    {
        delete Form;
        DialogsTest::TearDown();
    }

    // Writes a page file (bytes as given) into the scratch folder and answers its address.
    AnsiString PageFile(const AnsiString& name, const std::string& bytes) const
    {
        std::ofstream(NativePath(Path(name)), std::ios::binary) << bytes;
        return AddressOfLocalPath(Path(name));
    }

    // What the program does with a generated page: about:blank, then one write and a close.
    void WriteDocument(const AnsiString& html)
    {
        if (Browser->GetDocument() == nullptr)
            Browser->Navigate("about:blank");
        Browser->GetDocument()->write(VarArrayOf({Variant(html)}));
        Browser->GetDocument()->close();
        test_driver::PumpUntilIdle();
    }

    TPoint ScreenAt(int x, int y) const
    {
        return test_driver::ScreenPointOf(Browser->GetHandle(), TPoint{x, y});
    }

    std::vector<AnsiString> EventsStartingWith(const std::string& prefix) const
    {
        std::vector<AnsiString> out;
        for (const AnsiString& event : Events)
            if (event.rfind(prefix, 0) == 0)
                out.push_back(event);
        return out;
    }

    TForm* Form = nullptr;
    TWebBrowser* Browser = nullptr;
    std::vector<AnsiString> Events;
    bool CancelNavigation = false;
    bool CancelNewWindow = false;
};
