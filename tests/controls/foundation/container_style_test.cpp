/*
 * Checks how container styles work out their values: which source wins among a state's own style,
 * a style controller and the normal style, and what the look-and-feel and the state add to that.
 * The fixture builds a set of styles on a plain test control, counts their change reports in
 * ChangeCount and makes a controller on request. The tests set a value in one place and read it in
 * another. Further tests cover chains of controllers, locking, copying, direct access, scaling and
 * a round trip through the text form, for which two small component classes are declared.
 */
#include "controls/foundation/container_style.h"

#include "controls/foundation/style_controller.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/custom_control.h"
#include "platform/rtl/class_tables.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

#include <optional>

namespace {

// A control that answers a style's questions as a container would, so the styles can be checked
// without the container's own behaviour.
class TStyleOwnerControl : public TCustomControl, public IcxContainerStyleOwner
{
public:
    explicit TStyleOwnerControl(TComponent* owner, bool defaultParentColor = false)
        : TCustomControl(owner), DefaultParentColor(defaultParentColor)
    {
    }
    TcxContainer* GetStyleOwnerContainer() override { return nullptr; }
    bool GetDefaultParentColor() override { return DefaultParentColor; }
    bool IsInplace() override { return false; }
    bool IsStylePropertyAvailable(const AnsiString&, bool) override { return true; }

    // Public so that a test can turn the same owner from edit-like to check-box-like between
    // cases.
    bool DefaultParentColor;
};

// A component publishing one normal style, for streaming.
class TStyleHolder : public TComponent
{
    DECLARE_CLASS(TStyleHolder, TComponent)

public:
    explicit TStyleHolder(TComponent* owner)
        : TComponent(owner), Styles(this, &CreateContainerStyleOf<TcxContainerStyle>)
    {
    }
    TcxContainerStyle* GetStyle() const { return Styles.GetStyleNormal(); }
    void SetStyle(TcxContainerStyle* value) { Styles.SetStyleNormal(value); }

    TcxContainerStyles Styles;
};

// A form-like root that writes the components it owns.
class TStyleRoot : public TComponent
{
    DECLARE_CLASS(TStyleRoot, TComponent)

public:
    explicit TStyleRoot(TComponent* owner) : TComponent(owner) {}
    // Owned components are passed on when the root asked about is this object; for another root
    // nothing is reported.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override
    {
        for (Integer i = 0; i < ComponentCount(); ++i)
            if (root == this)
                proc(Components(i));
    }
};

} // namespace

// The specialisations stand outside the unnamed namespace because a template can be specialised
// only in a scope that encloses it, and above IMPLEMENT_CLASS because a specialisation has to be
// declared before its first use.
template <> void ClassDescription<TStyleHolder>::Describe(TClassTables& t)
{
    t.Property("Style", &TStyleHolder::GetStyle, &TStyleHolder::SetStyle);
}
template <> void ClassDescription<TStyleRoot>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TStyleHolder)
IMPLEMENT_CLASS(TStyleRoot)

namespace {

class ContainerStyleTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        Owner = new TStyleOwnerControl(Form);
        Owner->SetParent(Form);
        Styles = std::make_unique<TcxContainerStyles>(Owner, &CreateContainerStyleOf<TcxContainerStyle>);
        // Tests that check the count set it to zero first, since earlier steps such as attaching a
        // controller may already have raised it.
        Styles->SetOnChanged([this](TObject*) { ++ChangeCount; });
    }
    void TearDown() override
    {
        // The styles go before the controller and before the base class clean-up, since they were
        // built on Owner, which lives on the form.
        Styles.reset();
        Controller.reset();
        FoundationFormTest::TearDown();
    }
    TcxContainerStyle* Style(TcxContainerStateIndex state) { return Styles->GetStyle(state); }
    // The new controller is built before the one from an earlier call is destroyed. The returned
    // pointer is valid until Controller is replaced or reset.
    TcxStyleController* MakeController()
    {
        Controller = std::make_unique<TcxStyleController>(nullptr);
        return Controller.get();
    }

    TStyleOwnerControl* Owner = nullptr;
    std::unique_ptr<TcxContainerStyles> Styles;
    std::unique_ptr<TcxStyleController> Controller;
    int ChangeCount = 0;
};

} // namespace

// Border style resolution over state, where the value is assigned (own style, the controller's
// style of the same state, the normal style), the look-and-feel kind and hot tracking.
TEST_F(ContainerStyleTest, BorderStyleResolvesOwnThenControllerThenDefault)
{
    using B = TcxContainerBorderStyle;
    // Own is set on the style of State and OwnNormal on the normal style; Controller and
    // ControllerNormal do the same on the controller's side. An empty optional leaves that value
    // unassigned. For cxsiNormal, Own and OwnNormal reach the same style.
    struct Case
    {
        const char* Name;
        TcxContainerStateIndex State;
        std::optional<B> Own, OwnNormal, Controller, ControllerNormal;
        TcxLookAndFeelKind Kind;
        bool HotTrack;
        B Expected;
    };
    // A border style set for the state itself is used as it is, from the own style first and then
    // from the controller's. Failing that, the normal value is taken, and with hot tracking the
    // hot and focused states raise it: none to flat, flat to 3D, single to thick. So "controller's
    // hot style" gives cbsNone, although the own normal style says cbsSingle, which would have
    // become cbsThick.
    const Case cases[] = {
        {"default ultra-flat", cxsiNormal, {}, {}, {}, {}, lfUltraFlat, true, cbsUltraFlat},
        {"default office", cxsiNormal, {}, {}, {}, {}, lfOffice11, true, cbsOffice11},
        {"default standard", cxsiNormal, {}, {}, {}, {}, lfStandard, true, cbs3D},
        {"default flat", cxsiNormal, {}, {}, {}, {}, lfFlat, true, cbsFlat},
        {"controller", cxsiNormal, {}, {}, {}, cbsSingle, lfUltraFlat, true, cbsSingle},
        {"own beats controller", cxsiNormal, cbsThick, cbsThick, {}, cbsSingle, lfUltraFlat, true, cbsThick},
        {"hot raises single", cxsiHot, {}, cbsSingle, {}, {}, lfUltraFlat, true, cbsThick},
        {"hot without hot tracking", cxsiHot, {}, cbsSingle, {}, {}, lfUltraFlat, false, cbsSingle},
        {"focused raises single", cxsiFocused, {}, cbsSingle, {}, {}, lfUltraFlat, true, cbsThick},
        {"focused without hot tracking", cxsiFocused, {}, cbsSingle, {}, {}, lfUltraFlat, false, cbsSingle},
        {"disabled keeps single", cxsiDisabled, {}, cbsSingle, {}, {}, lfUltraFlat, true, cbsSingle},
        {"focused raises none to flat", cxsiFocused, {}, cbsNone, {}, {}, lfUltraFlat, true, cbsFlat},
        {"focused raises flat to 3D", cxsiFocused, {}, cbsFlat, {}, {}, lfUltraFlat, true, cbs3D},
        {"hot keeps office", cxsiHot, {}, {}, {}, {}, lfOffice11, true, cbsOffice11},
        {"hot from the controller's normal", cxsiHot, {}, {}, {}, cbsSingle, lfUltraFlat, true, cbsThick},
        {"controller's hot style", cxsiHot, {}, cbsSingle, cbsNone, {}, lfUltraFlat, true, cbsNone},
        {"own hot beats controller's hot", cxsiHot, cbsFlat, {}, cbsNone, {}, lfUltraFlat, true, cbsFlat},
    };
    for (const Case& c : cases) {
        Styles->RestoreDefaults();
        TcxStyleController* controller = MakeController();
        Style(cxsiNormal)->SetStyleController(controller);
        // Kind and hot tracking are set on the normal style because the state styles share them,
        // so they reach the style of c.State as well.
        Style(cxsiNormal)->GetLookAndFeel()->SetKind(c.Kind);
        Style(cxsiNormal)->SetHotTrack(c.HotTrack);
        if (c.OwnNormal)
            Style(cxsiNormal)->SetBorderStyle(*c.OwnNormal);
        if (c.Own)
            Style(c.State)->SetBorderStyle(*c.Own);
        if (c.ControllerNormal)
            controller->GetStyleNormal()->SetBorderStyle(*c.ControllerNormal);
        if (c.Controller)
            controller->GetStyle(c.State)->SetBorderStyle(*c.Controller);
        EXPECT_EQ(Style(c.State)->GetBorderStyle(), c.Expected) << c.Name;
        // A value counts as assigned when the style of this state or the controller's style of the
        // same state has it. One borrowed from the normal style does not count: for "hot raises
        // single" the answer is false, although cbsThick was derived from an assigned cbsSingle.
        // The controller's normal style therefore matters for cxsiNormal alone.
        EXPECT_EQ(Style(c.State)->IsValueAssigned(csvBorderStyle),
                  c.Own || c.Controller || (c.State == cxsiNormal && c.ControllerNormal))
            << c.Name;
    }
}

TEST_F(ContainerStyleTest, ColoursPerStateAndKindOfContainer)
{
    struct Case
    {
        const char* Name;
        bool CheckBoxLike; // takes its parent's colour by default
        TcxContainerStateIndex State;
        // Goes to the normal style and not to the style of State, so the focused and disabled rows
        // show what a state takes over from normal.
        std::optional<TColor> NormalColor;
        TColor Color, BorderColor, TextColor;
    };
    const Case cases[] = {
        {"edit normal", false, cxsiNormal, {}, clWindow, clWindowFrame, clWindowText},
        {"edit disabled", false, cxsiDisabled, {}, clBtnFace, clBtnShadow, clBtnShadow},
        {"edit focused", false, cxsiFocused, clYellow, clYellow, clWindowFrame, clWindowText},
        {"check box normal", true, cxsiNormal, {}, clBtnFace, clWindowFrame, clWindowText},
        {"check box disabled takes the normal colour", true, cxsiDisabled, clAqua, clAqua, clBtnShadow,
         clBtnShadow},
    };
    for (const Case& c : cases) {
        Owner->DefaultParentColor = c.CheckBoxLike;
        Owner->SetParentColor(false);
        Styles->RestoreDefaults();
        // Turned off again because RestoreDefaults also resets settings of the owner, and with
        // ParentColor on the parent's colour would win over the style colours checked here.
        Owner->SetParentColor(false);
        if (c.NormalColor)
            Style(cxsiNormal)->SetColor(*c.NormalColor);
        EXPECT_EQ(Style(c.State)->GetColor(), c.Color) << c.Name;
        EXPECT_EQ(Style(c.State)->GetBorderColor(), c.BorderColor) << c.Name;
        EXPECT_EQ(Style(c.State)->GetTextColor(), c.TextColor) << c.Name;
    }
    Form->SetColor(clGreen);
    Owner->SetParentColor(true);
    Style(cxsiNormal)->SetColor(clRed);
    EXPECT_EQ(Style(cxsiNormal)->GetColor(), clGreen) << "the parent's colour wins while ParentColor is on";
    EXPECT_EQ(Style(cxsiNormal)->GetPaintColor(), clRed) << "painting takes an assigned colour first";
}

TEST_F(ContainerStyleTest, StateStylesForwardNormalOnlyValues)
{
    TcxContainerStyle* hot = Style(cxsiHot);
    hot->SetEdges({bLeft, bTop});
    hot->SetShadow(true);
    hot->SetHotTrack(false);
    // Reading the font through a state style must not assign it: csvFont is missing from the set
    // expected below.
    hot->GetFont();
    EXPECT_EQ(Style(cxsiNormal)->GetEdges(), (TcxBorders{bLeft, bTop}));
    EXPECT_TRUE(Style(cxsiNormal)->GetShadow());
    EXPECT_FALSE(Style(cxsiFocused)->GetHotTrack());
    EXPECT_EQ(hot->GetAssignedValues(), TcxContainerStyleValues{}) << "the values went to the normal style";
    EXPECT_EQ(Style(cxsiNormal)->GetAssignedValues(),
              (TcxContainerStyleValues{csvEdges, csvShadow, csvHotTrack}));
    EXPECT_EQ(hot->GetFont(), Style(cxsiNormal)->GetFont());
    EXPECT_EQ(hot->GetLookAndFeel(), Style(cxsiNormal)->GetLookAndFeel());

    Style(cxsiNormal)->GetFont()->SetColor(clMaroon);
    Style(cxsiNormal)->SetTextStyle({fsBold});
    // The paint font is put together from two sources, the normal style's font for the colour and
    // its text style for bold. The hot style arrives at the same result because it has no values
    // of its own.
    TFont* paint = hot->GetPaintFont();
    EXPECT_EQ(paint->GetColor(), clMaroon);
    EXPECT_EQ(paint->GetStyle(), TFontStyles{fsBold});
    EXPECT_TRUE(Style(cxsiNormal)->IsValueAssigned(csvFont)) << "changing the font assigns it";
}

TEST_F(ContainerStyleTest, ControllerValuesReachItsStylesButNotOthers)
{
    TcxStyleController* controller = MakeController();
    // Same owner but no controller: it shows that the controller's colour travels through the
    // attachment and not through the owner.
    TcxContainerStyles other(Owner, &CreateContainerStyleOf<TcxContainerStyle>);
    Owner->SetParentColor(false);
    Style(cxsiNormal)->SetStyleController(controller);
    EXPECT_EQ(controller->StyleCount(), 1);
    // Attaching may report changes itself, so counting starts after it.
    ChangeCount = 0;
    controller->GetStyleNormal()->SetColor(clFuchsia);
    EXPECT_EQ(Style(cxsiNormal)->GetColor(), clFuchsia);
    // GetAssignedValues tells what this style holds itself, while IsValueAssigned also counts what
    // the controller supplies, so a borrowed colour can be told from an own one.
    EXPECT_FALSE(Style(cxsiNormal)->GetAssignedValues().Contains(csvColor));
    EXPECT_TRUE(Style(cxsiNormal)->IsValueAssigned(csvColor));
    EXPECT_EQ(other.GetStyleNormal()->GetColor(), clWindow);
    EXPECT_GE(ChangeCount, 1) << "the style told its container";

    controller->GetStyleNormal()->GetFont()->SetName("Courier New");
    EXPECT_EQ(Style(cxsiNormal)->GetFont()->GetName(), "Courier New") << "the controller's font is copied";
    EXPECT_FALSE(Style(cxsiNormal)->GetAssignedValues().Contains(csvFont));

    controller->GetStyleNormal()->GetLookAndFeel()->SetKind(lfOffice11);
    EXPECT_EQ(Style(cxsiNormal)->GetBorderStyle(), cbsOffice11)
        << "the look-and-feel follows the controller's";

    // The colour and the border style both came from the controller, the latter through its
    // look-and-feel kind, so both fall back to the defaults once it is gone.
    Controller.reset();
    EXPECT_EQ(Style(cxsiNormal)->GetStyleController(), nullptr) << "a freed controller lets go of its styles";
    EXPECT_EQ(Style(cxsiNormal)->GetColor(), clWindow);
    EXPECT_EQ(Style(cxsiNormal)->GetBorderStyle(), cbsUltraFlat);
}

TEST_F(ContainerStyleTest, DefaultControllerServesStylesWithoutOne)
{
    TcxStyleController defaultController(nullptr);
    SetDefaultStyleController(&defaultController);
    TcxContainerStyles styles(Owner, &CreateContainerStyleOf<TcxContainerStyle>);
    // The effective controller falls back on the default when a style has none, so such a style
    // still gets values, as the text colour below shows.
    EXPECT_EQ(styles.GetStyleNormal()->GetEffectiveStyleController(), &defaultController);
    EXPECT_EQ(styles.GetStyleNormal()->GetStyleController(), nullptr) << "the default is not stored";
    defaultController.GetStyleNormal()->SetTextColor(clNavy);
    EXPECT_EQ(styles.GetStyleNormal()->GetTextColor(), clNavy);

    // Even with another controller offered, the effective one stays null: a lookup that falls back
    // on the default controller goes no further than that controller's own values.
    TcxStyleController controller(nullptr);
    defaultController.GetStyleNormal()->SetStyleController(&controller);
    EXPECT_EQ(defaultController.GetStyleNormal()->GetEffectiveStyleController(), nullptr)
        << "the default controller's own style takes no controller";
    // Cleared while defaultController still exists, so that later tests do not start with a
    // default that was a local of this one.
    SetDefaultStyleController(nullptr);
}

TEST_F(ContainerStyleTest, ControllerCyclesAreRefused)
{
    TcxStyleController a(nullptr);
    TcxStyleController b(nullptr);
    TcxStyleController c(nullptr);
    // Attachments form a chain, here a to b to c. A link that would close the chain is refused and
    // leaves the style as it was: c stays without a controller, and a, when offered itself, keeps
    // b.
    a.GetStyleNormal()->SetStyleController(&b);
    b.GetStyleNormal()->SetStyleController(&c);
    c.GetStyleNormal()->SetStyleController(&a);
    EXPECT_EQ(c.GetStyleNormal()->GetStyleController(), nullptr) << "a -> b -> c -> a would loop";
    a.GetStyleNormal()->SetStyleController(&a);
    EXPECT_EQ(a.GetStyleNormal()->GetStyleController(), &b) << "a controller cannot serve itself";
    // Neither a nor b has a border colour of its own, so a's lookup has to run through both links
    // to reach c.
    c.GetStyleNormal()->SetBorderColor(clRed);
    EXPECT_EQ(a.GetStyleNormal()->GetBorderColor(), clRed) << "values travel the whole chain";
    EXPECT_EQ(a.GetFakeStyleController(), &b);
}

TEST_F(ContainerStyleTest, ChangesBetweenLockAndUnlockAreReportedOnce)
{
    TcxContainerStyle* normal = Style(cxsiNormal);
    ChangeCount = 0;
    normal->SetColor(clRed);
    normal->SetColor(clRed);
    EXPECT_EQ(ChangeCount, 1) << "setting an assigned value again changes nothing";
    // Three changes under one lock, to the colour, the border style and the font, become one
    // report at the unlock: the count goes from 1 to 2.
    normal->LockChanges();
    normal->SetColor(clBlue);
    normal->SetBorderStyle(cbsThick);
    normal->GetFont()->SetSize(12);
    EXPECT_EQ(ChangeCount, 1);
    normal->UnlockChanges();
    EXPECT_EQ(ChangeCount, 2);
    normal->UnlockChanges();
    EXPECT_EQ(ChangeCount, 2) << "an extra unlock neither goes below zero nor reports";
}

TEST_F(ContainerStyleTest, AssignAndResetToDefaults)
{
    TcxContainerStyles source(nullptr, &CreateContainerStyleOf<TcxContainerStyle>);
    source.GetStyleNormal()->SetBorderColor(clRed);
    source.GetStyleNormal()->SetShadow(true);
    source.GetStyleNormal()->GetFont()->SetSize(15);
    source.GetStyleNormal()->GetLookAndFeel()->SetKind(lfStandard);
    Style(cxsiNormal)->Assign(source.GetStyleNormal());
    EXPECT_EQ(Style(cxsiNormal)->GetBorderColor(), clRed);
    EXPECT_TRUE(Style(cxsiNormal)->GetShadow());
    EXPECT_EQ(Style(cxsiNormal)->GetFont()->GetSize(), 15);
    EXPECT_EQ(Style(cxsiNormal)->GetLookAndFeel()->GetKind(), lfStandard);
    // The look-and-feel kind was copied too, yet it leaves no mark among the assigned values; it
    // has to be compared separately, as above.
    EXPECT_EQ(Style(cxsiNormal)->GetAssignedValues(),
              (TcxContainerStyleValues{csvBorderColor, csvShadow, csvFont}));

    // Turned off so that the ParentFont check below can fail: RestoreDefaults has to turn it on
    // again in the owner.
    Owner->SetParentFont(false);
    Styles->RestoreDefaults();
    EXPECT_EQ(Style(cxsiNormal)->GetAssignedValues(), TcxContainerStyleValues{});
    EXPECT_EQ(Style(cxsiNormal)->GetLookAndFeel()->GetKind(), lfUltraFlat);
    EXPECT_TRUE(Owner->GetParentFont());
    EXPECT_FALSE(Owner->GetParentColor()) << "an edit does not take its parent's colour";
}

TEST_F(ContainerStyleTest, DirectAccessStyleSharesTheFontAndReadsAllAssigned)
{
    // Declared before the style that uses it by address, so that it is destroyed after that style.
    TFont editorFont;
    editorFont.SetStyle({fsItalic});
    // In this mode a value that was not set is returned raw: the border colour reads clDefault,
    // where an ordinary normal style answers clWindowFrame. Unset values still count as assigned,
    // so the number of assigned values equals the number of values a style has.
    TcxContainerStyle style(nullptr, cxsiNormal, nullptr, /*directAccessMode=*/true);
    int changes = 0;
    style.OnChanged = [&changes](TObject*) { ++changes; };
    style.SetFont(&editorFont);
    style.SetColor(clLime);
    EXPECT_EQ(style.GetFont(), &editorFont);
    EXPECT_EQ(style.GetTextStyle(), TFontStyles{fsItalic});
    EXPECT_EQ(style.GetPaintColor(), clLime);
    EXPECT_EQ(style.GetBorderColor(), clDefault);
    EXPECT_EQ(style.GetEdges(), TcxBorders{});
    EXPECT_EQ(style.GetAssignedValues().Count(), style.StyleValueCount());
    EXPECT_EQ(changes, 0) << "a direct-access style reports nothing";
}

TEST_F(ContainerStyleTest, ControllerScalesItsFontOnceOrPassesTheRequestOn)
{
    TcxStyleController inner(nullptr);
    TcxStyleController outer(nullptr);
    outer.GetStyleNormal()->SetStyleController(&inner);
    inner.GetStyleNormal()->GetFont()->SetSize(10);
    // 10 * 3 / 2 = 15. Scaling again would give about 22, so the repeated call below would show at
    // once if the first scaling had been forgotten.
    outer.ChangeScale(3, 2);
    EXPECT_EQ(inner.GetStyleNormal()->GetFont()->GetSize(), 15)
        << "passed to the controller that owns a font";
    outer.ChangeScale(3, 2);
    EXPECT_EQ(inner.GetStyleNormal()->GetFont()->GetSize(), 15) << "scaled the first time only";
}

TEST_F(ContainerStyleTest, StreamsAssignedValuesAndTheFontFlag)
{
    // The reader makes components from the class names in the text, so both classes must be
    // registered before it runs. They are taken out again at the end because the registry outlives
    // this test.
    RegisterClasses({ClassOf<TStyleHolder>(), ClassOf<TcxStyleController>()});
    TStyleRoot root(nullptr);
    root.SetName("Root");
    auto* controller = new TcxStyleController(&root);
    controller->SetName("Ctl");
    auto* holder = new TStyleHolder(&root);
    holder->SetName("Holder");
    holder->GetStyle()->SetStyleController(controller);
    holder->GetStyle()->SetBorderStyle(cbsThick);
    holder->GetStyle()->GetFont()->SetName("Courier New");
    const AnsiString text = WriteComponentText(&root);
    EXPECT_NE(text.find("IsFontAssigned = True"), AnsiString::npos) << text;
    EXPECT_NE(text.find("StyleController = Ctl"), AnsiString::npos) << text;
    EXPECT_EQ(text.find("TextColor"), AnsiString::npos) << "unassigned values are not written";

    TStyleRoot copy(nullptr);
    // Reading into an empty root rebuilds both components. The controller is referred to by name,
    // so the reference must lead to the Ctl owned by copy and not to the original under root.
    ReadComponentText(&copy, text);
    auto* read = dynamic_cast<TStyleHolder*>(copy.FindComponent("Holder"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetStyle()->GetBorderStyle(), cbsThick);
    EXPECT_EQ(read->GetStyle()->GetStyleController(), copy.FindComponent("Ctl"));
    EXPECT_EQ(read->GetStyle()->GetFont()->GetName(), "Courier New");
    EXPECT_TRUE(read->GetStyle()->GetAssignedValues().Contains(csvFont));

    // An older stream saying the font is not assigned keeps it unassigned.
    AnsiString unassigned = text;
    // 21 is the length of "IsFontAssigned = True". The font name stays in the text, so the flag
    // has to win over font data that is present.
    unassigned.replace(unassigned.find("IsFontAssigned = True"), 21, "IsFontAssigned = False");
    TStyleRoot third(nullptr);
    ReadComponentText(&third, unassigned);
    auto* readUnassigned = dynamic_cast<TStyleHolder*>(third.FindComponent("Holder"));
    ASSERT_NE(readUnassigned, nullptr);
    EXPECT_FALSE(readUnassigned->GetStyle()->GetAssignedValues().Contains(csvFont));
    EXPECT_TRUE(readUnassigned->GetStyle()->GetAssignedValues().Contains(csvBorderStyle));
    UnRegisterClass(ClassOf<TStyleHolder>());
    UnRegisterClass(ClassOf<TcxStyleController>());
}
