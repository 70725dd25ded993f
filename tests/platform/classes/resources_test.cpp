/*
 * Checks that data built into the program can be found, streamed, read as string tables and turned
 * into components. The fixture fills the global resource and class tables before each test and
 * empties them afterwards, so a test may replace or break an entry without the next one seeing it.
 * The first tests go through the lookup calls and the stream on top of them; the later ones read a
 * form's description, replace its text in the table and read again.
 */
#include "platform/classes/class_registry.h"
#include "platform/classes/classes_errors.h"
#include "platform/classes/component.h"
#include "platform/classes/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

void RegisterEmbeddedResources_test_platform_classes();

namespace
{
class TResForm : public TComponent
{
    DECLARE_CLASS(TResForm, TComponent)

public:
    explicit TResForm(TComponent* owner) : TComponent(owner) {}
};

class EmbeddedResources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEmbeddedResources_test_platform_classes();
        RegisterClass(ClassOf<TComponent>());
    }
    void TearDown() override
    {
        ClearResources();
        ClearClassRegistry();
    }
};
}  // namespace

IMPLEMENT_CLASS(TResForm)

TEST_F(EmbeddedResources, FoundByNameOrIdAndType)
{
    HRSRC atlas = FindResource(HInstance, "Atlas", RT_RCDATA);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(SizeofResource(HInstance, atlas), 6u);
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(HInstance, atlas)));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(bytes[5], 0xFF);

    EXPECT_NE(FindResource(HInstance, IntResource{123}, RT_BITMAP), nullptr);
    // A name made of # and digits stands for the integer id, so "#123" reaches 123 just as
    // IntResource does.
    EXPECT_NE(FindResource(HInstance, "#123", RT_BITMAP), nullptr);
    EXPECT_EQ(FindResource(HInstance, "ATLAS", RT_BITMAP), nullptr);  // right name, wrong type
    EXPECT_EQ(FindResource(HInstance, "Missing", RT_RCDATA), nullptr);
    HRSRC empty = FindResource(HInstance, "EMPTY", RT_HTML);
    // An entry without bytes is still found: the handle is not null and the size is 0. A null
    // handle means there is no such entry.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SizeofResource(HInstance, empty), 0u);
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

TEST_F(EmbeddedResources, StreamsReadAndMissingOnesRaise)
{
    // Names match in any case: this one is "atlas" here and "Atlas" in the lookup test.
    TResourceStream stream(HInstance, "atlas", RT_RCDATA);
    EXPECT_EQ(stream.Size(), 6);
    unsigned char head[4];
    stream.ReadBuffer(head, 4);
    EXPECT_EQ(std::memcmp(head, "\x89PNG", 4), 0);
    EXPECT_EQ(stream.Write("x", 1), 0);  // read-only

    TResourceStream byId(HInstance, 123, RT_BITMAP);
    EXPECT_EQ(byId.Size(), 2);

    struct Case { std::function<void()> open; const char* message; };
    const Case cases[] = {
        {[] { TResourceStream s(HInstance, "NOPE", RT_RCDATA); }, "Resource NOPE not found"},
        {[] { TResourceStream s(HInstance, 77, RT_RCDATA); }, "Resource 77 not found"},
    };
    for (const Case& c : cases) {
        try {
            c.open();
            ADD_FAILURE() << c.message;
        } catch (const EResNotFound& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST_F(EmbeddedResources, StringTables)
{
    EXPECT_EQ(LoadResString(55209), "Untitled");
    EXPECT_EQ(LoadResString(53000), "Отчёт\tготов\nстрока 2"_cp);
    EXPECT_EQ(LoadResString(100), "back\\slash");
    EXPECT_EQ(LoadResString(4242), "");
    EXPECT_EQ(LoadResString(101).size(), 1023u);
    char buffer[6];
    // Six bytes hold five characters and the closing NUL, so Untitled is cut to Untit and the
    // result is 5, without the NUL.
    EXPECT_EQ(LoadString(HInstance, 55209, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "Untit");
    EXPECT_EQ(LoadString(HInstance, 4242, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");

    // The key 12x is not a number. One such table makes the lookup of 55209 raise, although that
    // id was found a few lines above.
    const std::uint8_t broken[] = {'1', '2', 'x', '=', 'a'};
    RegisterResource(RT_STRING, "BROKEN", broken);
    EXPECT_THROW(LoadResString(55209), EResNotFound);
}

TEST_F(EmbeddedResources, AFormLoadsItsOwnDescription)
{
    TResForm form(nullptr);
    ASSERT_TRUE(ReadComponentResource(&form));
    EXPECT_EQ(form.Name(), "ResForm");
    EXPECT_EQ(form.Tag(), 7);
    ASSERT_NE(form.FindComponent("tmA"), nullptr);
    EXPECT_EQ(form.FindComponent("tmA")->Tag(), 3);
    TComponent plain(nullptr);
    EXPECT_FALSE(ReadComponentResource(&plain));
}

// A description is parsed once and read again into every new form: each read makes its own
// components with the same values, and a registration replacing the text is what the next form
// reads (a text that does not parse raises at every read).
TEST_F(EmbeddedResources, EveryReadOfADescriptionMakesFreshComponentsFromTheCurrentText)
{
    TResForm first(nullptr);
    TResForm second(nullptr);
    ASSERT_TRUE(ReadComponentResource(&first));
    ASSERT_TRUE(ReadComponentResource(&second));
    ASSERT_NE(second.FindComponent("tmA"), nullptr);
    EXPECT_NE(second.FindComponent("tmA"), first.FindComponent("tmA"));
    EXPECT_EQ(second.FindComponent("tmA")->Tag(), 3);
    EXPECT_EQ(second.Tag(), 7);

    static constexpr char kReplaced[] = "object ResForm: TResForm\n  Tag = 9\nend\n";
    // The description is looked up by class name, so registering under TResForm again replaces it.
    // The length comes from strlen, which leaves the closing NUL out of the data.
    RegisterResource(RT_RCDATA, "TResForm",
                     std::span(reinterpret_cast<const std::uint8_t*>(kReplaced), std::strlen(kReplaced)));
    TResForm replaced(nullptr);
    ASSERT_TRUE(ReadComponentResource(&replaced));
    EXPECT_EQ(replaced.Tag(), 9);
    EXPECT_EQ(replaced.FindComponent("tmA"), nullptr);

    static constexpr char kBroken[] = "object ResForm: TResForm\n  Tag = \nend\n";
    RegisterResource(RT_RCDATA, "TResForm",
                     std::span(reinterpret_cast<const std::uint8_t*>(kBroken), std::strlen(kBroken)));
    // Reading twice shows that a failed parse is not remembered as an empty description: the
    // second read must raise as well.
    for (int read = 0; read < 2; ++read) {
        TResForm broken(nullptr);
        EXPECT_THROW(ReadComponentResource(&broken), EParserError) << read;
    }
}
