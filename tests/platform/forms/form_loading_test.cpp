#include "tests/platform/forms/forms_app_test_support.h"

#include "platform/classes/class_registry.h"
#include "platform/classes/classes_errors.h"
#include "platform/classes/resources.h"
#include "platform/rtl/class_tables.h"
#include "platform/user/virtual_keys.h"

#include <string>
#include <string_view>

// A form whose handlers the description binds by name.
class TLoadedForm : public TForm
{
    DECLARE_CLASS(TLoadedForm, TForm)

public:
    explicit TLoadedForm(TComponent* owner) : TForm(owner) {}
    std::vector<std::string> Calls;
    bool ButtonExistedAtCreate = false;

    void FormCreate(TObject*)
    {
        Calls.push_back("FormCreate");
        ButtonExistedAtCreate = FindComponent("pnButton") != nullptr;
    }
    void ButtonClick(TObject* sender) { Calls.push_back("ButtonClick:" + static_cast<TComponent*>(sender)->Name()); }
    void FormKeyDown(TObject*, Word& key, TShiftState)
    {
        if (key == VK_F2)
            Calls.push_back("F2");
    }
    void TimerTick(TObject*) { Calls.push_back("Tick"); }
    void FormClose(TObject*, TCloseAction& action) { action = caFree; }
};

// A form class whose description was never registered.
class TUndescribedForm : public TForm
{
    DECLARE_CLASS(TUndescribedForm, TForm)

public:
    explicit TUndescribedForm(TComponent* owner) : TForm(owner) {}
};

template <>
void ClassDescription<TLoadedForm>::Describe(TClassTables& t)
{
    t.Method("FormCreate", &TLoadedForm::FormCreate);
    t.Method("ButtonClick", &TLoadedForm::ButtonClick);
    t.Method("FormKeyDown", &TLoadedForm::FormKeyDown);
    t.Method("TimerTick", &TLoadedForm::TimerTick);
    t.Method("FormClose", &TLoadedForm::FormClose);
}
IMPLEMENT_CLASS(TLoadedForm)
IMPLEMENT_CLASS(TUndescribedForm)

namespace
{
constexpr std::string_view kFormDescription = R"(object fmLoaded: TLoadedForm
  Left = 40
  Top = 30
  Width = 320
  Height = 200
  BorderStyle = bsSingle
  Caption = #1055#1086#1080#1089#1082
  Color = clBtnFace
  KeyPreview = True
  Visible = True
  OnClose = FormClose
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  object pnButton: TPanel
    Left = 10
    Top = 10
    Width = 100
    Height = 30
    Caption = 'Press'
    TabOrder = 0
    OnClick = ButtonClick
  end
  object tmTick: TTimer
    Interval = 250
    OnTimer = TimerTick
  end
end
)";

constexpr std::string_view kBrokenDescription = R"(object fmLoaded: TLoadedForm
  Width = 320
  object pnButton: TPanel
    NoSuchProperty = 1
  end
end
)";

void RegisterDescription(std::string_view text)
{
    RegisterResource(RT_RCDATA, "TLoadedForm",
                     std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

using FormLoading = FormsAppTest;

TEST_F(FormLoading, DescriptionBuildsTheFormAndBindsHandlersThatFireOnInput)
{
    RegisterDescription(kFormDescription);
    TLoadedForm* form = nullptr;
    Application()->CreateForm(form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Application()->GetMainForm(), form);
    EXPECT_EQ(form_test_driver::FindForm("fmLoaded"), form);
    EXPECT_EQ(form->Calls, std::vector<std::string>{"FormCreate"});
    EXPECT_TRUE(form->ButtonExistedAtCreate);
    EXPECT_EQ(form->GetText(), "Поиск"_cp);
    EXPECT_EQ(form->GetBorderStyle(), bsSingle);
    EXPECT_EQ(form->GetBoundsRect(), Bounds(40, 30, 320, 200));
    // Visible in the description: on screen as creation ends.
    ASSERT_TRUE(form->HandleAllocated());
    EXPECT_TRUE(IsWindowVisible(form->GetHandle()));

    TControl* button = form_test_driver::FindControl("fmLoaded.pnButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(form_test_driver::ReadCaption(button), "Press");
    form->Calls.clear();
    form_test_driver::Click(button);
    form_test_driver::PressKey(VK_F2);
    test_driver::AdvanceClock(1000);
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"ButtonClick:pnButton", "F2", "Tick", "Tick", "Tick", "Tick"}));

    // The main form's close ends the application's loop.
    form->Close();
    Application()->HandleMessage();
    EXPECT_TRUE(Application()->Terminated());
    ClearResources();
}

TEST_F(FormLoading, FormsWithoutOrWithABadDescriptionAreNotLeft)
{
    EXPECT_THROW(CreateForm<TUndescribedForm>(nullptr), EResNotFound);
    RegisterDescription(kBrokenDescription);
    TLoadedForm* form = nullptr;
    EXPECT_ANY_THROW(Application()->CreateForm(form));
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(Screen()->FormCount(), 0);
    EXPECT_EQ(Application()->GetMainForm(), nullptr);
    // A plain TForm needs no description.
    TForm* plain = CreateForm<TForm>(nullptr);
    EXPECT_FALSE(plain->GetVisible());
    delete plain;
    ClearResources();
}

}  // namespace
