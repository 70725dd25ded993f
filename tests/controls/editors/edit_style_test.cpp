/*
 * Checks how an editor style finds the value it reports: its own assignment, the normal style of
 * the same set, a style controller, or the built-in default. The tests build a set of state styles
 * through MakeStyles, write through State and read back through the getters, so what comes out
 * shows where a write was stored. The default controller is state shared between them, so the
 * fixture creates and frees it around each test. The last tests cover the lifetime of the
 * components that edit that controller and a round trip through the text form.
 */
#include "controls/editors/edit_style.h"

#include "controls/editors/edit_style_controller.h"

#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An owner that answers the styles' questions as an editor would, standalone or in place.
class StyleOwner : public TComponent, public IcxContainerStyleOwner
{
public:
    // The answer is fixed at construction, so a test that needs both kinds makes two owners. The
    // null component owner leaves the object's lifetime to the test's stack.
    explicit StyleOwner(bool isInplace) : TComponent(nullptr), FIsInplace(isInplace) {}
    TcxContainer* GetStyleOwnerContainer() override { return nullptr; }
    bool GetDefaultParentColor() override { return false; }
    bool IsInplace() override { return FIsInplace; }
    bool IsStylePropertyAvailable(const AnsiString&, bool) override { return true; }

private:
    bool FIsInplace;
};

// The default editor controller exists for each test, as after the editor unit's start-up.
class EditStyleTest : public ::testing::Test
{
protected:
    // Tests write into the default controller, so it is made anew here; otherwise a button style
    // left by one test would show up in the next one's defaults.
    void SetUp() override { CreateDefaultEditStyleController(); }
    void TearDown() override { FreeDefaultEditStyleController(); }

    static TcxEditStyle* State(TcxContainerStyles& styles, TcxContainerStateIndex state)
    {
        // The cast is unchecked and holds only because MakeStyles hands the set a factory for
        // TcxEditStyle. A set made with another factory must not be passed here.
        return static_cast<TcxEditStyle*>(styles.GetStyle(state));
    }
    static std::unique_ptr<TcxContainerStyles> MakeStyles(TPersistent* owner)
    {
        // The set is given a plain pointer to its owner. Callers declare the owner first, so that
        // the set is destroyed before it.
        return std::make_unique<TcxContainerStyles>(owner, &CreateContainerStyleOf<TcxEditStyle>);
    }
};

// A form-like root that writes the components it owns.
class TEditStyleRoot : public TComponent
{
    DECLARE_CLASS(TEditStyleRoot, TComponent)

public:
    explicit TEditStyleRoot(TComponent* owner) : TComponent(owner) {}
    void GetChildren(const TGetChildProc& proc, TComponent* root) override
    {
        // Components are reported only when this object is itself the root being written.
        // WriteComponentText reaches the "Ctl" controller through this callback.
        if (root == this)
            for (Integer i = 0; i < ComponentCount(); ++i)
                proc(Components(i));
    }
};
IMPLEMENT_CLASS(TEditStyleRoot)

constexpr TcxContainerStateIndex kContainerStates[] = {cxsiNormal, cxsiFocused, cxsiDisabled, cxsiHot};

} // namespace

TEST_F(EditStyleTest, StyleWithNothingAssignedReadsTheDefaults)
{
    StyleOwner owner(/*isInplace=*/false);
    auto styles = MakeStyles(&owner);
    for (TcxContainerStateIndex state : kContainerStates) {
        TcxEditStyle* style = State(*styles, state);
        EXPECT_EQ(style->GetButtonStyle(), btsDefault) << "state " << int(state);
        EXPECT_EQ(style->GetButtonTransparency(), ebtNone);
        EXPECT_EQ(style->GetPopupBorderStyle(), epbsDefault);
        EXPECT_FALSE(style->GetGradientButtons());
        EXPECT_TRUE(style->GetPopupFlag());
    }
}

TEST_F(EditStyleTest, SharedValuesWrittenOnAStateGoToTheNormalStyle)
{
    StyleOwner owner(/*isInplace=*/false);
    auto styles = MakeStyles(&owner);
    // Each of the three values is written through a different state other than normal, so finding
    // all of them on the normal style proves the redirection for every one of those states.
    State(*styles, cxsiFocused)->SetButtonTransparency(ebtAlways);
    State(*styles, cxsiHot)->SetGradientButtons(true);
    State(*styles, cxsiDisabled)->SetPopupBorderStyle(epbsFlat);

    const TcxContainerStyleValues normalAssigned = State(*styles, cxsiNormal)->GetAssignedValues();
    EXPECT_TRUE(normalAssigned.Contains(svButtonTransparency));
    EXPECT_TRUE(normalAssigned.Contains(svGradientButtons));
    EXPECT_TRUE(normalAssigned.Contains(svPopupBorderStyle));
    // The focused style was the one that received ebtAlways, yet its own set stays empty: a shared
    // value is stored once, on the normal style, and read from there by the other states.
    EXPECT_TRUE(State(*styles, cxsiFocused)->GetAssignedValues().Empty());
    for (TcxContainerStateIndex state : kContainerStates) {
        EXPECT_EQ(State(*styles, state)->GetButtonTransparency(), ebtAlways) << "state " << int(state);
        EXPECT_TRUE(State(*styles, state)->GetGradientButtons());
        EXPECT_EQ(State(*styles, state)->GetPopupBorderStyle(), epbsFlat);
    }
}

TEST_F(EditStyleTest, ButtonStyleIsKeptPerState)
{
    StyleOwner owner(/*isInplace=*/false);
    auto styles = MakeStyles(&owner);
    // Unlike the shared values above, a button style written on a state stays there. Hot keeps
    // btsHotFlat while focused and disabled, which have none of their own, read btsFlat from
    // normal.
    State(*styles, cxsiNormal)->SetButtonStyle(btsFlat);
    State(*styles, cxsiHot)->SetButtonStyle(btsHotFlat);

    EXPECT_EQ(State(*styles, cxsiHot)->GetButtonStyle(), btsHotFlat);
    EXPECT_EQ(State(*styles, cxsiNormal)->GetButtonStyle(), btsFlat);
    EXPECT_EQ(State(*styles, cxsiFocused)->GetButtonStyle(), btsFlat) << "a state falls back to the normal style";
    EXPECT_EQ(State(*styles, cxsiDisabled)->GetButtonStyle(), btsFlat);
}

TEST_F(EditStyleTest, ValuesComeFromTheSameStateOfTheControllerAndItsChanges)
{
    TcxEditStyleController controller(nullptr);
    StyleOwner owner(/*isInplace=*/false);
    auto styles = MakeStyles(&owner);
    // The controller is set on the normal style alone, yet the focused and hot styles below read
    // from it too. It is declared before the styles, so it outlives them.
    State(*styles, cxsiNormal)->SetStyleController(&controller);
    int notices = 0;
    styles->SetOnChanged(TNotifyEvent([&notices](TObject*) { ++notices; }));

    // One per-state value and one shared value are written. The focused button style must reach
    // the focused style only, while the transparency on the controller's normal style must be
    // visible from hot.
    controller.GetStyleFocused()->SetButtonStyle(bts3D);
    controller.GetStyle()->SetButtonTransparency(ebtInactive);

    EXPECT_GT(notices, 0) << "the styles that use the controller hear its changes";
    EXPECT_EQ(State(*styles, cxsiFocused)->GetButtonStyle(), bts3D);
    EXPECT_EQ(State(*styles, cxsiNormal)->GetButtonStyle(), btsDefault);
    EXPECT_EQ(State(*styles, cxsiHot)->GetButtonTransparency(), ebtInactive);
    // No button style has been written on this focused style yet, so a value counts as assigned
    // when the controller supplies it.
    EXPECT_TRUE(State(*styles, cxsiFocused)->IsValueAssigned(svButtonStyle));

    // An own value wins over the controller's.
    State(*styles, cxsiFocused)->SetButtonStyle(btsSimple);
    EXPECT_EQ(State(*styles, cxsiFocused)->GetButtonStyle(), btsSimple);
}

TEST_F(EditStyleTest, OnlyStandaloneStylesFollowTheDefaultController)
{
    // Written before either set exists, so the standalone styles must look the value up in the
    // default controller rather than rely on a change notice.
    GetDefaultEditStyleController()->GetStyle()->SetButtonStyle(btsUltraFlat);
    StyleOwner standaloneOwner(/*isInplace=*/false);
    StyleOwner inplaceOwner(/*isInplace=*/true);
    auto standalone = MakeStyles(&standaloneOwner);
    auto inplace = MakeStyles(&inplaceOwner);

    EXPECT_EQ(State(*standalone, cxsiNormal)->GetButtonStyle(), btsUltraFlat);
    // With no effective controller, the in-place style has nowhere to take btsUltraFlat from and
    // stays at btsDefault.
    EXPECT_EQ(State(*inplace, cxsiNormal)->GetEffectiveStyleController(), nullptr);
    EXPECT_EQ(State(*inplace, cxsiNormal)->GetButtonStyle(), btsDefault);
    EXPECT_EQ(State(*standalone, cxsiNormal)->GetStyleController(), nullptr)
        << "the default controller is not reported as an explicit one";
}

TEST_F(EditStyleTest, AssignCopiesTheEditorValuesWithOneNotice)
{
    StyleOwner owner(/*isInplace=*/false);
    auto source = MakeStyles(&owner);
    auto target = MakeStyles(&owner);
    TcxEditStyle* from = State(*source, cxsiNormal);
    from->SetButtonStyle(btsOffice11);
    from->SetButtonTransparency(ebtHideInactive);
    from->SetPopupBorderStyle(epbsSingle);
    from->SetGradientButtons(true);
    from->SetPopupFlag(false);
    from->SetBorderStyle(ebsUltraFlat);
    int notices = 0;
    // The counter sits on the target and is attached after the source has been filled, so only the
    // Assign call can raise it. Six settings are copied, and a notice for each would give more
    // than 1.
    State(*target, cxsiNormal)->OnChanged = TNotifyEvent([&notices](TObject*) { ++notices; });

    State(*target, cxsiNormal)->Assign(from);

    TcxEditStyle* to = State(*target, cxsiNormal);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(to->GetButtonStyle(), btsOffice11);
    EXPECT_EQ(to->GetButtonTransparency(), ebtHideInactive);
    EXPECT_EQ(to->GetPopupBorderStyle(), epbsSingle);
    EXPECT_TRUE(to->GetGradientButtons());
    EXPECT_FALSE(to->GetPopupFlag());
    EXPECT_EQ(to->GetBorderStyle(), ebsUltraFlat);
    // The assigned set has to match as well as the values, because it decides which values are the
    // style's own and which are looked up elsewhere.
    EXPECT_EQ(to->GetAssignedValues(), from->GetAssignedValues());
}

TEST_F(EditStyleTest, NamesTheFourEditorValues)
{
    StyleOwner owner(/*isInplace=*/false);
    auto styles = MakeStyles(&owner);
    TcxEditStyle* style = State(*styles, cxsiNormal);
    const char* names[] = {"ButtonStyle", "ButtonTransparency", "PopupBorderStyle", "GradientButtons"};
    for (int i = 0; i < 4; ++i) {
        AnsiString name;
        // The editor values are numbered 10 to 13, after those of the base style, so the names
        // array must keep the order of the enumeration: i = 2 asks for value 12 and expects
        // "PopupBorderStyle".
        ASSERT_TRUE(style->StyleValueName(TcxContainerStyleValue(10 + i), name));
        EXPECT_EQ(name, names[i]);
    }
    AnsiString name;
    EXPECT_TRUE(style->StyleValueName(csvColor, name));
    EXPECT_EQ(name, "Color");
    // 14 is the first number past the last value and equals the count tested next, so it has no
    // name.
    EXPECT_FALSE(style->StyleValueName(TcxContainerStyleValue(14), name));
    EXPECT_EQ(style->StyleValueCount(), 14);
    EXPECT_TRUE(style->GetUnpublishedStyleValues().Contains(svGradientButtons));
    EXPECT_FALSE(style->GetUnpublishedStyleValues().Contains(svButtonStyle));
}

TEST_F(EditStyleTest, OnlyTheLastDefaultControllerComponentResetsTheDefaultStyles)
{
    TcxEditStyleController* defaults = GetDefaultEditStyleController();
    auto first = std::make_unique<TcxDefaultEditStyleController>(nullptr);
    auto second = std::make_unique<TcxDefaultEditStyleController>(nullptr);
    first->GetStyle()->SetShadow(true);
    // The handler does nothing; it is there to make the event assigned. It is set through the
    // component that is destroyed first, to show that it belongs to the default controller and not
    // to that component.
    second->SetOnStyleChanged(TNotifyEvent([](TObject*) {}));
    EXPECT_TRUE(defaults->GetStyle()->GetShadow()) << "the component edits the default controller's style";

    // One component is still alive, so both the shadow and the handler must survive, although the
    // handler came through the destroyed one.
    second.reset();
    EXPECT_TRUE(defaults->GetStyle()->GetAssignedValues().Contains(csvShadow));
    EXPECT_TRUE(defaults->OnStyleChanged.IsAssigned());

    // With the last component gone, the default controller loses the assigned value as well as the
    // event, although the controller itself lives on until TearDown.
    first.reset();
    EXPECT_FALSE(defaults->GetStyle()->GetAssignedValues().Contains(csvShadow));
    EXPECT_FALSE(defaults->OnStyleChanged.IsAssigned());
}

TEST_F(EditStyleTest, ControllerStylesStreamTheirAssignedEditorValues)
{
    // The reader finds the class by the name in the text, so it has to be registered before
    // ReadComponentText runs. It is unregistered at the end because the registry outlasts the
    // test.
    RegisterClasses({ClassOf<TcxEditStyleController>()});
    TEditStyleRoot root(nullptr);
    root.SetName("Root");
    // The root owns the controller and deletes it, so there is no delete here.
    auto* controller = new TcxEditStyleController(&root);
    controller->SetName("Ctl");
    controller->GetStyleHot()->SetButtonStyle(btsHotFlat);
    controller->GetStyle()->SetBorderStyle(ebsOffice11);
    controller->GetStyleFocused()->SetPopupBorderStyle(epbsFrame3D);
    const AnsiString text = WriteComponentText(&root);
    EXPECT_NE(text.find("ButtonStyle = btsHotFlat"), AnsiString::npos) << text;
    EXPECT_NE(text.find("BorderStyle = ebsOffice11"), AnsiString::npos) << text;
    EXPECT_EQ(text.find("ButtonTransparency"), AnsiString::npos) << "unassigned values are not written";

    TEditStyleRoot copy(nullptr);
    ReadComponentText(&copy, text);
    auto* read = dynamic_cast<TcxEditStyleController*>(copy.FindComponent("Ctl"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetStyleHot()->GetButtonStyle(), btsHotFlat);
    EXPECT_EQ(read->GetStyle()->GetButtonStyle(), btsDefault);
    EXPECT_EQ(read->GetStyle()->GetBorderStyle(), ebsOffice11);
    // Written on focused, read on disabled: the popup border style is shared, so it was stored and
    // streamed with the normal style and reaches every state of the copy.
    EXPECT_EQ(read->GetStyleDisabled()->GetPopupBorderStyle(), epbsFrame3D);
    UnRegisterClass(ClassOf<TcxEditStyleController>());
}
