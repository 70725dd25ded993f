/*
 * Loads whole dialogs from text descriptions and checks that the described values reach the
 * controls and their standard windows. Each test reads a description into a panel without an
 * owner, gives the panel FHost as its parent window, pumps messages, and then looks the controls
 * up by name. The first test goes on to use the loaded controls with keys and clicks, while the
 * second asks the window itself which font it draws with. Both delete the panel at the end.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/classes/form_reader.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_label.h"
#include "platform/forms/std_list_box.h"
#include "platform/forms/std_memo.h"
#include "platform/forms/std_progress_bar.h"
#include "platform/forms/std_scroll_bar.h"
#include "platform/user/edit_control.h"
#include "platform/user/list_box_control.h"

namespace
{
using StdLoading = StdControlsTest;

// The order of the entries is part of the test. NameLabel names NameEdit as its FocusControl
// before that object appears, so the reference can be resolved only later, and Cities lists its
// items before Sorted is turned on.
constexpr std::string_view kDialog = R"(object Dialog: TPanel
  Left = 0
  Top = 0
  Width = 400
  Height = 300
  BevelOuter = bvNone
  object NameLabel: TLabel
    Left = 8
    Top = 8
    Caption = '&Name'
    FocusControl = NameEdit
  end
  object NameEdit: TEdit
    Left = 80
    Top = 8
    Width = 150
    Height = 21
    MaxLength = 5
    CharCase = ecUpperCase
    Text = 'ab'
    TabOrder = 0
  end
  object Notes: TMemo
    Left = 8
    Top = 40
    Width = 200
    Height = 60
    Lines.Strings = (
      'first'
      'second')
    ScrollBars = ssVertical
    TabOrder = 1
  end
  object Kinds: TGroupBox
    Left = 220
    Top = 40
    Width = 170
    Height = 80
    Caption = 'Kind'
    TabOrder = 2
    object KindA: TRadioButton
      Left = 8
      Top = 20
      Width = 100
      Height = 17
      Caption = 'A'
      TabOrder = 0
    end
    object KindB: TRadioButton
      Left = 8
      Top = 40
      Width = 100
      Height = 17
      Caption = 'B'
      Checked = True
      TabOrder = 1
    end
  end
  object Archive: TCheckBox
    Left = 8
    Top = 110
    Caption = 'Archive'
    AllowGrayed = True
    State = cbGrayed
    TabOrder = 3
  end
  object Cities: TListBox
    Left = 8
    Top = 130
    Width = 120
    Height = 80
    Items.Strings = (
      'Omsk'
      'Kazan')
    Sorted = True
    TabOrder = 4
  end
  object Region: TComboBox
    Left = 140
    Top = 130
    Style = csDropDownList
    Items.Strings = (
      'North'
      'South')
    TabOrder = 5
  end
  object Zoom: TScrollBar
    Left = 140
    Top = 160
    Max = 50
    Position = 20
    TabOrder = 6
  end
  object Progress: TProgressBar
    Left = 140
    Top = 190
    Position = 40
  end
  object OkButton: TButton
    Left = 230
    Top = 260
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 7
  end
end
)";

TEST_F(StdLoading, ADialogOfStandardControlsLoadsAndWorks)
{
    auto* root = new TPanel(nullptr);
    ReadComponentText(root, kDialog);
    // The description has been read by now, so the loaded values must be carried into windows that
    // are made without any further property being set.
    root->SetParentWindow(FHost);
    test_driver::PumpUntilIdle();

    auto* edit = dynamic_cast<TEdit*>(root->FindComponent("NameEdit"));
    auto* label = dynamic_cast<TLabel*>(root->FindComponent("NameLabel"));
    auto* memo = dynamic_cast<TMemo*>(root->FindComponent("Notes"));
    // KindA and KindB sit inside the Kinds group box, yet they are looked up on the root: nested
    // objects are registered with the component being read, not with their visual parent.
    auto* kindA = dynamic_cast<TRadioButton*>(root->FindComponent("KindA"));
    auto* kindB = dynamic_cast<TRadioButton*>(root->FindComponent("KindB"));
    auto* archive = dynamic_cast<TCheckBox*>(root->FindComponent("Archive"));
    auto* cities = dynamic_cast<TListBox*>(root->FindComponent("Cities"));
    auto* region = dynamic_cast<TComboBox*>(root->FindComponent("Region"));
    auto* zoom = dynamic_cast<TScrollBar*>(root->FindComponent("Zoom"));
    auto* progress = dynamic_cast<TProgressBar*>(root->FindComponent("Progress"));
    auto* ok = dynamic_cast<TButton*>(root->FindComponent("OkButton"));
    // The casts give null both for a missing name and for a control of another class, so this one
    // check covers both before the pointers are used.
    ASSERT_TRUE(edit && label && memo && kindA && kindB && archive && cities && region && zoom && progress && ok);

    EXPECT_EQ(label->GetFocusControl(), edit);
    // The loaded text keeps its lower case despite ecUpperCase; the typing further down shows that
    // the case rule applies to typed letters.
    EXPECT_EQ(edit->GetText(), "ab");
    EXPECT_EQ(memo->GetLines()->Count(), 2);
    EXPECT_EQ(memo->GetLines()->Strings(1), "second");
    EXPECT_TRUE(kindB->GetChecked());
    EXPECT_FALSE(kindA->GetChecked());
    EXPECT_EQ(archive->GetState(), cbGrayed);
    // The description gives Omsk before Kazan, so finding Kazan first proves that Sorted reordered
    // items that were already loaded.
    EXPECT_EQ(cities->GetItems()->Strings(0), "Kazan");
    EXPECT_EQ(region->GetItems()->Count(), 2);
    EXPECT_EQ(zoom->GetPosition(), 20);
    EXPECT_EQ(progress->GetPosition(), 40);
    EXPECT_TRUE(ok->GetDefault());
    EXPECT_EQ(ok->GetModalResult(), 1);

    // The loaded controls work: the label's accelerator focuses the edit, which keeps its limit
    // and case; a click on the other radio button moves the check.
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'n', 0), 1);
    EXPECT_TRUE(edit->Focused());
    // An empty selection behind the two loaded letters makes the typing append; with the text
    // selected it would be replaced.
    SendMessage(edit->GetHandle(), EM_SETSEL, 2, 2);
    // MaxLength is 5 and two letters are there already, so only c, d and e fit. They arrive in
    // upper case and f and g are dropped, giving abCDE.
    test_driver::TypeText("cdefg");
    test_driver::PumpUntilIdle();
    EXPECT_EQ(edit->GetText(), "abCDE");
    // Only KindA is clicked. KindB loses its check because the two buttons share the group box.
    test_driver::Click(kindA->GetHandle());
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(kindA->GetChecked());
    EXPECT_FALSE(kindB->GetChecked());
    delete root;
}
}  // namespace

namespace
{
// A font given in the description is the one the standard window draws with from the start,
// not only after a later font change.
TEST_F(StdLoading, AFontFromTheDescriptionReachesTheStandardWindow)
{
    constexpr std::string_view kList = R"(object Holder: TPanel
  Width = 200
  Height = 200
  object Signs: TListBox
    Left = 8
    Top = 8
    Width = 120
    Height = 150
    Font.Height = -24
    Font.Name = 'Arial'
    Items.Strings = (
      'one'
      'two')
  end
end
)";
    auto* root = new TPanel(nullptr);
    ReadComponentText(root, kList);
    root->SetParentWindow(FHost);
    test_driver::PumpUntilIdle();
    auto* list = dynamic_cast<TListBox*>(root->FindComponent("Signs"));
    ASSERT_NE(list, nullptr);
    const HWND wnd = list->GetHandle();
    // WM_GETFONT reports the font the window was told to use, which shows whether the control's
    // own font was passed on.
    const auto font = reinterpret_cast<HFONT>(SendMessage(wnd, WM_GETFONT, 0, 0));
    EXPECT_EQ(font, list->GetFont()->GetHandle());
    LOGFONT described{};
    // GetObject returns the number of bytes stored, so 0 means that the handle is no font and the
    // fields below hold nothing.
    ASSERT_NE(GetObject(font, sizeof(described), &described), 0);
    // A negative height asks for the character height without the internal leading, so the sign
    // must survive loading as well as the number.
    EXPECT_EQ(described.lfHeight, -24);
    EXPECT_STREQ(described.lfFaceName, "Arial");
    // The rows are as tall as the font, so its letters are not cut.
    EXPECT_GE(SendMessage(wnd, LB_GETITEMHEIGHT, 0, 0), 24);
    delete root;
}
}  // namespace
