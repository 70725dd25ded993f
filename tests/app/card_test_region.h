#pragma once

#include "tests/platform/forms/dialogs_test_support.h"

#include "app/card_window.h"
#include "directory/integer_list.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class TWebBrowser;

// A small region written for the card tests, one organisation for each face of the card page:
// highlighted by a picture, by an information page or by a coloured line, or plain; with and
// without a map position; with district, metro and group lines, found or not.
namespace card_region
{
inline constexpr Integer kPictured = 101; // a logo; map position; district, metro, group; two rubrics
inline constexpr Integer kInfoPage = 102; // an information page; no map position; unknown district and metro
inline constexpr Integer kMarked = 103;   // a coloured line; a map position; no rubric of its own
inline constexpr Integer kPlain = 104;    // nothing to highlight; a map X below 0; no records
} // namespace card_region

// The region's program root (holding base/78/) and the per-user data folder, written once per
// test program.
struct CardTestRegion
{
    std::string Root;
    std::string UserData;
};
const CardTestRegion& CardRegion();
// Loads the region into fresh global objects, with the given per-user folder (the region's own
// by default); answers the data store's error messages joined by '|'.
std::string LoadCardRegion(const std::string& userData = {});
// The row of an organisation in the whole, unfiltered list.
Integer RowOfCode(Integer code);
// The per-user folder of an organisation of the loaded region.
AnsiString OrgFolderOf(Integer code);
// A screen point over a link of the browser's page whose address starts with prefix; a failure
// (and the origin) when the page shows none.
TPoint LinkPointOf(TWebBrowser* browser, const AnsiString& prefix);
// Writes a file of a CP1251 path, replacing it.
void WriteBytes(const AnsiString& path, const std::string& bytes);
// Clicks into the note of the card shown (its "Мои данные" page) and types text there.
void TypeCardNote(const AnsiString& text);
// The note's text as the card shows it.
AnsiString CardNoteText();
// A component of the card window shown; a failure when it has none of that name and class.
template <typename T>
T* CardComponent(const char* name)
{
    auto* found = dynamic_cast<T*>(CardWindow()->FindComponent(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A headless application with the card region loaded; the per-user data folder is the scratch
// folder, so every test starts with no notes, files or pages of the user's.
class CardRegionTest : public DialogsTest
{
protected:
    void SetUp() override;
    void TearDown() override;

private:
    // What the region switch collects from the program's "html" folder.
    std::unique_ptr<TIntegerList> FInfoPageCodes;
};
