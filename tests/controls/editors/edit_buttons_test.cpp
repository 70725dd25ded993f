/*
 * Checks the editor button and its collection on their own, with no form or editor. The fixture
 * makes three buttons and counts the collection's change notices, so the tests can tell a real
 * change from a repeated value and one combined notice from several. They also cover the values a
 * button derives or adjusts: the visible caption, the glyph made on demand and the width.
 */
#include "controls/editors/edit_buttons.h"

#include "platform/forms/bitmap.h"
#include "platform/rtl/ansi_string.h"

#include <gtest/gtest.h>

namespace {

// Three buttons whose collection counts its change notices.
struct ButtonsFixture
{
    ButtonsFixture()
    {
        for (int i = 0; i < 3; ++i)
            Buttons.Add();
        // Attached after the three buttons are added, so adding them isn't counted and Notices
        // starts at 0. The sender has to be the collection, not the button that changed.
        Buttons.OnChange = TNotifyEvent([this](TObject* sender) {
            EXPECT_EQ(sender, &Buttons);
            ++Notices;
        });
    }
    TcxEditButton* Button(int index) { return Buttons.GetItem(index); }

    TcxEditButtons Buttons{nullptr};
    int Notices = 0;
};

} // namespace

TEST(EditButtons, NewButtonHasTheDocumentedDefaults)
{
    ButtonsFixture f;
    TcxEditButton* b = f.Button(0);
    EXPECT_EQ(b->GetKind(), bkDown);
    EXPECT_EQ(b->GetContentAlignment(), taCenter);
    EXPECT_FALSE(b->GetDefault());
    EXPECT_TRUE(b->GetEnabled());
    EXPECT_FALSE(b->GetLeftAlignment());
    EXPECT_TRUE(b->GetStretchable());
    EXPECT_TRUE(b->GetVisible());
    EXPECT_EQ(b->GetTextColor(), clBtnText);
    EXPECT_EQ(b->GetWidth(), 0);
    EXPECT_FALSE(b->HasGlyph());
}

TEST(EditButtons, DefaultOnTheSecondOfThreeClearsTheOthersWithOneNotice)
{
    ButtonsFixture f;
    f.Button(0)->SetDefault(true);
    // Making the first button the default gave notices of its own; from here only the switch to
    // the second is counted.
    f.Notices = 0;

    f.Button(1)->SetDefault(true);

    EXPECT_EQ(f.Notices, 1);
    EXPECT_FALSE(f.Button(0)->GetDefault());
    EXPECT_TRUE(f.Button(1)->GetDefault());
    EXPECT_FALSE(f.Button(2)->GetDefault());
}

TEST(EditButtons, SettersReportOnlyRealChanges)
{
    ButtonsFixture f;
    // Each of these values is what a new button already has, so no setter may report.
    f.Button(0)->SetKind(bkDown);
    f.Button(0)->SetVisible(true);
    f.Button(0)->SetCaption("");
    EXPECT_EQ(f.Notices, 0);

    // Three real changes give one notice each, and hiding one button leaves two of the three
    // visible.
    f.Button(0)->SetKind(bkText);
    f.Button(0)->SetVisible(false);
    f.Button(0)->SetCaption("Go");
    EXPECT_EQ(f.Notices, 3);
    EXPECT_EQ(f.Buttons.GetVisibleCount(), 2);
}

TEST(EditButtons, GlyphIsMadeOnFirstReadAndFreedByNil)
{
    ButtonsFixture f;
    TcxEditButton* b = f.Button(0);

    // GetGlyph makes an empty bitmap when there is none, so HasGlyph is the way to ask without
    // creating one.
    TBitmap* glyph = b->GetGlyph();
    ASSERT_NE(glyph, nullptr);
    EXPECT_TRUE(glyph->GetEmpty());
    EXPECT_EQ(f.Notices, 0) << "reading makes no change";

    b->SetGlyph(nullptr);
    EXPECT_FALSE(b->HasGlyph());
    EXPECT_EQ(f.Notices, 1);

    TBitmap picture;
    picture.SetSize(16, 16);
    b->SetGlyph(&picture);
    ASSERT_TRUE(b->HasGlyph());
    EXPECT_NE(b->GetGlyph(), &picture) << "the button keeps its own copy";
    EXPECT_EQ(b->GetGlyph()->GetWidth(), 16);
    EXPECT_EQ(f.Notices, 2);

    // A change of the bitmap itself reaches the editor.
    b->GetGlyph()->SetSize(8, 8);
    // Only a rise above 2 is required, as the number of notices one resize sends is left open.
    EXPECT_GT(f.Notices, 2);
}

TEST(EditButtons, VisibleCaptionDropsAcceleratorPrefixes)
{
    struct Case
    {
        AnsiString caption;
        AnsiString visible;
    };
    // A single & is dropped, a doubled one becomes one, and one at the end, with no letter to
    // mark, shows as an underscore.
    const Case cases[] = {
        {"&Open", "Open"},
        {"A&&B", "A&B"},
        {"End&", "End_"},
        {"&Найти"_cp, "Найти"_cp},
    };
    ButtonsFixture f;
    for (const Case& c : cases) {
        f.Button(0)->SetCaption(c.caption);
        EXPECT_EQ(f.Button(0)->GetVisibleCaption(), c.visible) << "caption " << c.caption;
    }
}

TEST(EditButtons, AssignCopiesEverySettingWithOneNotice)
{
    ButtonsFixture source;
    TcxEditButton* from = source.Button(2);
    // Each value set here differs from a new button's default, so a setting that Assign leaves out
    // shows up below.
    from->SetCaption("&Pick");
    from->SetContentAlignment(taRightJustify);
    from->SetDefault(true);
    from->SetEnabled(false);
    from->SetKind(bkText);
    from->SetLeftAlignment(true);
    from->SetStretchable(false);
    from->SetTextColor(clRed);
    from->SetVisible(false);
    from->SetWidth(30);

    ButtonsFixture target;
    TcxEditButton* to = target.Button(0);
    to->Assign(from);

    // Ten settings change, yet the collection reports once; sending one notice per setter would
    // fail here.
    EXPECT_EQ(target.Notices, 1);
    EXPECT_EQ(to->GetCaption(), "&Pick");
    // The visible caption has to follow the copied caption, not just the stored text.
    EXPECT_EQ(to->GetVisibleCaption(), "Pick");
    EXPECT_EQ(to->GetContentAlignment(), taRightJustify);
    EXPECT_TRUE(to->GetDefault());
    EXPECT_FALSE(to->GetEnabled());
    EXPECT_EQ(to->GetKind(), bkText);
    EXPECT_TRUE(to->GetLeftAlignment());
    EXPECT_FALSE(to->GetStretchable());
    EXPECT_EQ(to->GetTextColor(), clRed);
    EXPECT_FALSE(to->GetVisible());
    EXPECT_EQ(to->GetWidth(), 30);
    EXPECT_FALSE(to->HasGlyph()) << "no glyph in the source, none made in the target";
}

TEST(EditButtons, NegativeWidthMeansAutomatic)
{
    ButtonsFixture f;
    f.Button(0)->SetWidth(20);
    // The width is 20 beforehand, so the 0 shows that a negative value is turned into 0 and not
    // merely ignored.
    f.Button(0)->SetWidth(-5);
    EXPECT_EQ(f.Button(0)->GetWidth(), 0);
}
