#include "app/main_window.h"

#include "app/card_window.h"
#include "app/favorites_dialogs.h"

// What the card window asks of the main window. The hooks reach the window through fmMain(), so
// that a card can never call into a main window that is gone.

void TfmMain::ConnectCardWindow()
{
    CardWindowHooks hooks;
    hooks.ColorSchemeName = [] { return fmMain() != nullptr ? fmMain()->ColorSchemeName() : AnsiString(); };
    hooks.SearchRubric = [](const AnsiString& rubricName) {
        if (fmMain() != nullptr)
            fmMain()->SearchRubricByName(rubricName);
    };
    hooks.SelectFavoritesSection = &SelectFavoritesSection;
    SetCardWindowHooks(std::move(hooks));
}
