// Our layout files checked against GLib's key-file reader and writer: what we write, it reads as
// the same groups, keys and values; what it writes, we load.
#include "platform/rtl/string_list.h"
#include "tests/controls/bars/bar_layout_test_support.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Two tests pass a layout between the program's own INI code and GLib. The first saves a layout
// and parses the same text with both readers, comparing group counts, key counts and each value.
// The second has GLib write the golden layout out again, loads that text, and expects the next
// save to equal the golden file.
struct KeyFileDeleter
{
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileDeleter>;

std::string GetValue(GKeyFile* file, const std::string& group, const std::string& key)
{
    // This call returns the raw text after the equals sign, with no unescaping, in a newly
    // allocated string that the caller must free.
    gchar* value = g_key_file_get_value(file, group.c_str(), key.c_str(), nullptr);
    // A missing key gets a marker, so it can't pass for a key with an empty value.
    if (value == nullptr)
        return "<missing>";
    std::string result(value);
    g_free(value);
    return result;
}

TEST_F(BarLayoutTest, GKeyFileReadsOurFileAsTheSameGroupsKeysAndValues)
{
    BuildDesign();
    const AnsiString text = SaveText();
    KeyFile file(g_key_file_new());
    GError* error = nullptr;
    ASSERT_TRUE(g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE, &error))
        << (error != nullptr ? error->message : "");

    TMemIniFile ours("");
    ours.SetText(text);
    TStringList sections;
    ours.ReadSections(sections);
    gsize groupCount = 0;
    gchar** groups = g_key_file_get_groups(file.get(), &groupCount);
    // Only the count is needed, so the list is released at once.
    g_strfreev(groups);
    EXPECT_EQ(Integer(groupCount), sections.Count());
    Integer values = 0;
    for (Integer i = 0; i < sections.Count(); ++i) {
        const AnsiString section = sections.Strings(i);
        TStringList lines;
        ours.ReadSectionValues(section, lines);
        gsize keyCount = 0;
        gchar** keys = g_key_file_get_keys(file.get(), section.c_str(), &keyCount, nullptr);
        g_strfreev(keys);
        EXPECT_EQ(Integer(keyCount), lines.Count()) << section;
        for (Integer j = 0; j < lines.Count(); ++j, ++values) {
            const AnsiString& line = lines.Strings(j);
            // Splitting at the first equals sign keeps later ones in the value: "Caption=A=B"
            // gives eq = 7 and the value "A=B".
            const std::size_t eq = line.find('=');
            EXPECT_EQ(GetValue(file.get(), section, line.substr(0, eq)), line.substr(eq + 1)) << section;
        }
    }
    // Without a minimum, a save that produced almost nothing would pass the loops above unchecked.
    EXPECT_GT(values, 60);
    EXPECT_EQ(GetValue(file.get(), "MainForm.BarManager.Bar1.ItemLink1", "UserCaption"), "Сохранить"_cp);
}

TEST_F(BarLayoutTest, AFileGKeyFileWritesLoads)
{
    // The golden layout rebuilt by GLib: its own line ends, spacing and section order.
    TMemIniFile golden("");
    golden.SetText(BarLayoutFixture("bar_layout_main.ini"));
    TStringList sections;
    golden.ReadSections(sections);
    KeyFile file(g_key_file_new());
    // Going backwards makes GLib create the groups in reverse, so the load can't depend on the
    // golden section order.
    for (Integer i = sections.Count() - 1; i >= 0; --i) {
        TStringList lines;
        golden.ReadSectionValues(sections.Strings(i), lines);
        for (Integer j = 0; j < lines.Count(); ++j) {
            const AnsiString& line = lines.Strings(j);
            const std::size_t eq = line.find('=');
            g_key_file_set_value(file.get(), sections.Strings(i).c_str(), line.substr(0, eq).c_str(),
                                 line.substr(eq + 1).c_str());
        }
    }
    gsize length = 0;
    gchar* data = g_key_file_to_data(file.get(), &length, nullptr);
    // The copy must be made before g_free releases the buffer.
    const std::string written(data, length);
    g_free(data);
    ASSERT_EQ(written.find('\r'), std::string::npos);

    BuildItems();
    LoadText(written);
    EXPECT_EQ(SaveText(), BarLayoutFixture("bar_layout_main.ini"));
}

} // namespace
