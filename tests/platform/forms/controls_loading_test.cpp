/*
 * Reads control trees from text descriptions, drives them with input and writes them back,
 * checking that nesting, alignment, tab order and event bindings survive. TLoadedRoot stands in
 * for a form: its class description publishes handlers by name, the reader binds the events in the
 * text to them, and the handlers record what arrives in lists the tests compare. The later tests
 * read and write without ever giving the root a parent window.
 */
#include "tests/platform/forms/controls_test_support.h"

#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/std_label.h"

// A root like a form's: it owns the loaded controls and publishes the handlers the description
// binds by name.
class TLoadedRoot : public TPanel
{
    DECLARE_CLASS(TLoadedRoot, TPanel)

public:
    explicit TLoadedRoot(TComponent* owner) : TPanel(owner) {}

    void TopClick(TObject* sender)
    {
        // TopBar and Inner share this handler, so the sender's name tells which one was clicked.
        Clicks.push_back(static_cast<TComponent*>(sender)->Name());
    }
    void BodyMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y)
    {
        // A right press is stored with x negated, so one list holds both button and place: a right
        // press at 7,8 becomes -7,8. It can't tell the buttons apart at x 0.
        Downs.push_back({button == mbRight ? -x : x, y});
    }
    void BodyResize(TObject*) { ++Resizes; }

    std::vector<AnsiString> Clicks;
    std::vector<TPoint> Downs;
    int Resizes = 0;
};

template <>
void ClassDescription<TLoadedRoot>::Describe(TClassTables& t)
{
    // These strings must match the handler names in the description, such as "OnClick = TopClick",
    // or the event has nothing to bind to.
    t.Method("TopClick", &TLoadedRoot::TopClick);
    t.Method("BodyMouseDown", &TLoadedRoot::BodyMouseDown);
    t.Method("BodyResize", &TLoadedRoot::BodyResize);
}
IMPLEMENT_CLASS(TLoadedRoot)

namespace
{
using ControlsLoading = ControlsTest;

// The stored bounds are not the final ones: TopBar is 10 wide and Body starts at 50, and alignment
// must stretch both. TopBar comes first in the text but has the later tab order.
constexpr std::string_view kDescription = R"(object LoadedRoot: TLoadedRoot
  Left = 0
  Top = 0
  Width = 300
  Height = 200
  BevelOuter = bvNone
  Caption = ''
  object TopBar: TPanel
    Left = 0
    Top = 0
    Width = 10
    Height = 30
    Align = alTop
    Caption = 'Верх'
    Color = clWindow
    Font.Style = [fsBold]
    TabOrder = 1
    OnClick = TopClick
  end
  object Body: TPanel
    Left = 0
    Top = 50
    Width = 10
    Height = 10
    Align = alClient
    BevelOuter = bvLowered
    TabOrder = 0
    OnMouseDown = BodyMouseDown
    OnResize = BodyResize
    object Inner: TPanel
      Left = 200
      Top = 100
      Width = 40
      Height = 20
      Anchors = [akRight, akBottom]
      OnClick = TopClick
    end
  end
end
)";

TEST_F(ControlsLoading, DescriptionBuildsTheTreeAndBoundEventsFireOnInput)
{
    auto* root = new TLoadedRoot(nullptr);
    ReadComponentText(root, kDescription);
    root->SetParentWindow(FHost);
    test_driver::PumpUntilIdle();

    auto* top = dynamic_cast<TPanel*>(root->FindComponent("TopBar"));
    auto* body = dynamic_cast<TPanel*>(root->FindComponent("Body"));
    auto* inner = dynamic_cast<TPanel*>(root->FindComponent("Inner"));
    ASSERT_NE(top, nullptr);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(top->GetParent(), root);
    EXPECT_EQ(inner->GetParent(), body);
    EXPECT_EQ(top->GetCaption(), "Верх"_cp);
    EXPECT_EQ(top->GetColor(), clWindow);
    EXPECT_TRUE(top->GetFont()->GetStyle().Contains(fsBold));
    // The description never mentions ParentFont; giving the font a style of its own is what ends
    // the following.
    EXPECT_FALSE(top->GetParentFont());
    // Aligned once everything was read.
    EXPECT_EQ(top->GetBoundsRect(), Rect(0, 0, 300, 30));
    // TopBar takes the top 30 of the root's 200 rows, and Body fills the rest, 30 to 200.
    EXPECT_EQ(body->GetBoundsRect(), Rect(0, 30, 300, 200));
    // Stored tab orders win over creation order.
    TWinControlList tabs;
    root->GetTabOrderList(tabs);
    ASSERT_GE(tabs.size(), 2u);
    EXPECT_EQ(tabs[0], body);

    test_driver::Click(top->GetHandle());
    test_driver::Click(test_driver::ScreenPointOf(body->GetHandle(), {5, 6}));
    test_driver::Click(test_driver::ScreenPointOf(body->GetHandle(), {7, 8}), MouseButton::Right);
    test_driver::Click(inner->GetHandle());
    // Body has no OnClick and Inner no OnMouseDown, so each list holds only the clicks meant for
    // it.
    EXPECT_EQ(root->Clicks, (std::vector<AnsiString>{"TopBar", "Inner"}));
    EXPECT_EQ(root->Downs, (std::vector<TPoint>{{5, 6}, {-7, 8}}));

    // Growing the root: the body follows, and the anchored child keeps its corner distance.
    const int resizesBefore = root->Resizes;
    // Taken after the first alignment, so the move below comes from the root's growth alone.
    const TRect innerBefore = inner->GetBoundsRect();
    root->SetBounds(0, 0, 360, 260);
    EXPECT_EQ(body->GetBoundsRect(), Rect(0, 30, 360, 260));
    EXPECT_GT(root->Resizes, resizesBefore);
    // The root grows by 60 each way and Body with it, so a child anchored right and bottom moves
    // by 60 and keeps its size.
    EXPECT_EQ(inner->GetLeft(), innerBefore.Left + 60);
    EXPECT_EQ(inner->GetTop(), innerBefore.Top + 60);
    delete root;
}

TEST_F(ControlsLoading, WrittenDescriptionKeepsWhatDiffersFromDefaults)
{
    auto* root = new TLoadedRoot(nullptr);
    ReadComponentText(root, kDescription);
    const AnsiString text = WriteComponentText(root);
    EXPECT_NE(text.find("Align = alTop"), AnsiString::npos) << text;
    EXPECT_NE(text.find("OnClick = TopClick"), AnsiString::npos);
    EXPECT_NE(text.find("Anchors = [akRight, akBottom]"), AnsiString::npos);
    EXPECT_EQ(text.find("Visible = "), AnsiString::npos) << "defaults are left out";
    delete root;
}

// A control that takes its parent's font or colour holds the parent's values; written out, they
// would read back as its own and cut it loose from the parent. Neither is written, so the round
// trip keeps the control following its parent.
TEST_F(ControlsLoading, AControlFollowingItsParentsFontAndColourWritesNeither)
{
    // The root has its own font and colour. Follower mentions neither, while OwnFont sets both and
    // turns the two parent flags off.
    constexpr std::string_view text = R"(object LoadedRoot: TLoadedRoot
  Left = 0
  Top = 0
  Width = 300
  Height = 200
  Caption = ''
  Color = clWindow
  Font.Charset = 204
  Font.Height = -13
  Font.Name = 'Tahoma'
  object Follower: TLabel
    Left = 8
    Top = 8
    Width = 40
    Height = 13
    Caption = 'Label'
  end
  object OwnFont: TLabel
    Left = 8
    Top = 30
    Width = 40
    Height = 13
    Caption = 'Label'
    Color = clRed
    Font.Charset = 204
    Font.Height = -11
    Font.Name = 'Arial'
    ParentColor = False
    ParentFont = False
  end
end
)";
    // The description names TLabel, so the class must be registered before reading; it is taken
    // out again at the end.
    RegisterClass(ClassOf<TLabel>());
    auto* root = new TLoadedRoot(nullptr);
    ReadComponentText(root, text);
    const AnsiString written = WriteComponentText(root);
    const std::size_t follower = written.find("object Follower");
    const std::size_t ownFont = written.find("object OwnFont");
    ASSERT_NE(follower, AnsiString::npos) << written;
    ASSERT_NE(ownFont, AnsiString::npos) << written;
    // Cuts out Follower's part, from its heading to the next one. This relies on Follower being
    // written before OwnFont.
    const AnsiString followerPart = written.substr(follower, ownFont - follower);
    EXPECT_EQ(followerPart.find("Font."), AnsiString::npos) << followerPart;
    // Looking for "Color" also rules out a ParentColor line, while "Font." with its dot matches
    // the font's own properties but not ParentFont.
    EXPECT_EQ(followerPart.find("Color"), AnsiString::npos) << followerPart;
    EXPECT_NE(written.find("Font.Name = 'Arial'", ownFont), AnsiString::npos) << "a font of its own is kept";
    EXPECT_NE(written.find("Color = clRed", ownFont), AnsiString::npos) << "a colour of its own is kept";

    auto* again = new TLoadedRoot(nullptr);
    ReadComponentText(again, written);
    auto* label = dynamic_cast<TControl*>(again->FindComponent("Follower"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->GetParentFont());
    EXPECT_TRUE(label->GetParentColor());
    // Writing the reread tree must give the same text, so nothing is gained or lost on a second
    // trip.
    EXPECT_EQ(WriteComponentText(again), written);
    delete again;
    delete root;
    UnRegisterClass(ClassOf<TLabel>());
}
}  // namespace
