#include "tests/controls/ribbon/status_bar_test_support.h"

#include "platform/forms/std_edit.h"

namespace
{
using StatusBarFocus = StatusBarTest;

// A status bar shows no focus, so Tab passes it by: on a form with two edits and the bar, Tab goes
// from one edit to the other and back, for the plain bar and the ribbon's alike.
TEST_F(StatusBarFocus, TabNeverStopsOnTheBar)
{
    for (const bool ribbonBar : {false, true}) {
        SCOPED_TRACE(ribbonBar ? "TdxRibbonStatusBar" : "TdxStatusBar");
        TStatusTestForm* form = NewForm();
        TdxCustomStatusBar* bar = ribbonBar ? static_cast<TdxCustomStatusBar*>(NewBar<TdxRibbonStatusBar>(form))
                                            : NewBar<TdxStatusBar>(form);
        EXPECT_FALSE(bar->GetTabStop());
        TEdit* edits[2];
        for (TEdit*& edit : edits) {
            edit = new TEdit(form);
            edit->SetParent(form);
        }
        // The order Tab follows: forward from each edit to the next stop.
        for (int from = 0; from < 2; ++from)
            EXPECT_EQ(form->FindNextControl(edits[from], /*goForward=*/true, /*checkTabStop=*/true,
                                            /*checkParent=*/false),
                      edits[1 - from])
                << "Tab from edit " << from;
        delete std::exchange(TestForm, nullptr);
    }
}
} // namespace
