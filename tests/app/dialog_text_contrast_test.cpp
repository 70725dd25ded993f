/*
 * Opens three small dialogs in each of the Blue, Black and Silver schemes and measures how well
 * their labels stand out from the background. The panel colour read from the scheme's ribbon skin
 * is handed to each dialog, and an action queued beforehand inspects the dialog while it is modal,
 * then cancels it. Poor labels from all nine showings gather in one list, which is checked once at
 * the end.
 */
#include "app/favorites_dialogs.h"
#include "app/map_point_dialog.h"
#include "platform/forms/std_label.h"
#include "tests/app/dialogs_test_support.h"
#include "tests/app/text_contrast.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
using DialogTextContrast = AppDialogsTest;

// The colour the card and the main window give the small dialogs in a scheme.
TColor SchemePanelColor(const char* scheme)
{
    // An unknown scheme, or a skin of another class, gives null here; that fails the test without
    // stopping it, and the remaining schemes still run.
    auto* skin = dynamic_cast<TdxCustomRibbonSkin*>(BarSkinManager()->SkinByName(scheme));
    EXPECT_NE(skin, nullptr) << scheme;
    return skin != nullptr ? skin->ColorOfPart(65, 0) : clBtnFace;
}

// The labels of the dialog on screen whose text falls short of 4.5:1 against what is behind it.
std::vector<std::string> PoorLabels(TCustomForm* dialog, const std::string& where)
{
    std::vector<std::string> poor;
    // Only the dialog's direct children are visited, so a label inside a panel would not be
    // measured.
    for (Integer i = 0; i < dialog->ControlCount(); ++i)
        if (auto* label = dynamic_cast<TLabel*>(dialog->Controls(i))) {
            const double contrast = text_contrast::OnScreen(label);
            if (contrast < 4.5)
                poor.push_back(where + " " + label->Name() + ": " + std::to_string(contrast));
        }
    return poor;
}
} // namespace

TEST_F(DialogTextContrast, LabelsReadOnTheSchemesPanelColourInEveryScheme)
{
    std::vector<std::string> poor;
    for (const char* scheme : {"Blue", "Black", "Silver"}) {
        const TColor background = SchemePanelColor(scheme);
        const std::vector<std::pair<std::string, std::function<void()>>> dialogs = {
            {"section choice", [&] { Integer section = -1; SelectFavoritesSection(section, true, {}, background); }},
            {"section name",
             [&] {
                 AnsiString name, comment;
                 EditFavoritesSection(name, comment, background, true);
             }},
            {"map point",
             [&] {
                 MapPointNote note;
                 EditMapPointNote("", background, note);
             }},
        };
        for (const auto& [name, show] : dialogs) {
            const std::string where = std::string(scheme) + " " + name;
            // Queued before show(), which returns only once the dialog closes.
            WhenModal([&](TCustomForm* dialog) {
                for (std::string& fault : PoorLabels(dialog, where))
                    poor.push_back(fault);
                if (std::string(scheme) == "Black")
                    SaveScreen("contrast_black_" + dialog->Name());
                // Ends the modal loop, letting show() return and the next dialog open.
                dialog->SetModalResult(mrCancel);
            });
            show();
        }
    }
    EXPECT_EQ(poor, std::vector<std::string>{});
}
