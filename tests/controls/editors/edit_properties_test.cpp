/*
 * Checks the settings object behind an editor: when it reports changes, how it copies itself, and
 * where an unset value comes from. A value assigned explicitly wins, then a default values
 * provider is asked, and without one a fixed default applies; separate flags record which values
 * were assigned. Setters report through one change notice, which update brackets gather and a lock
 * holds back. Helper types count those notices, stand in for a data binding, and supply a kind of
 * properties that validates.
 */
#include "controls/editors/edit_properties.h"

#include "controls/editors/edit_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Properties whose change notices are counted.
struct CountedProperties
{
    CountedProperties()
    {
        // The handler captures this and compares the sender's address with the member, so an
        // instance has to stay where it was constructed.
        Properties.OnPropertiesChanged = TNotifyEvent([this](TObject* sender) {
            EXPECT_EQ(sender, &Properties);
            ++Notices;
        });
    }
    TcxCustomEditProperties Properties{nullptr};
    int Notices = 0;
};

// A provider that supplies values other than the neutral ones, as a data binding would.
class DataProvider : public TcxCustomEditDefaultValuesProvider
{
public:
    DataProvider() : TcxCustomEditDefaultValuesProvider(nullptr) {}
    // The answers differ from the fixed defaults of left, 0, 0 and writable, so a test can tell
    // which source a value came from.
    TAlignment ProvidedAlignment() override { return taRightJustify; }
    double ProvidedMaxValue() override { return 50; }
    double ProvidedMinValue() override { return -5; }
    bool ProvidedReadOnly() override { return ReadOnly; }
    bool HasEditableData() override { return EditableData; }

    // Both flags can be changed from outside so that the in-place rule can be tried in different
    // combinations.
    bool ReadOnly = true;
    bool EditableData = true;
};

// A kind that validates and keeps the text kinds' flags.
class TValidatingProperties : public TcxCustomEditProperties
{
    DECLARE_CLASS(TValidatingProperties, TcxCustomEditProperties)

public:
    using TcxCustomEditProperties::TcxCustomEditProperties;
    bool CanValidate() const override { return true; }
    // The class returned here decides which flags object the properties create; this one adds
    // flags for the display format and the maximum length.
    TClass GetAssignedValuesClass() const override { return ClassOf<TcxTextEditPropertiesValues>(); }
};
IMPLEMENT_CLASS(TValidatingProperties)

} // namespace

TEST(EditProperties, UpdateBracketsDeliverOneNoticeAtTheOutermostEnd)
{
    CountedProperties p;
    // The count must not fall below zero, or the next BeginUpdate would bring it back to 0 and
    // open no bracket.
    p.Properties.EndUpdate();
    EXPECT_EQ(p.Properties.GetUpdateCount(), 0) << "an unmatched end does nothing";
    EXPECT_EQ(p.Notices, 0);

    p.Properties.BeginUpdate();
    p.Properties.BeginUpdate();
    p.Properties.SetAutoSelect(false);
    p.Properties.SetTransparent(true);
    p.Properties.SetReadOnly(true);
    // This closes the inner bracket and takes the count from 2 to 1, so the three changes stay
    // pending until the outer end reports them as one.
    p.Properties.EndUpdate(/*invokeChanged=*/true);
    EXPECT_EQ(p.Notices, 0);
    p.Properties.EndUpdate(/*invokeChanged=*/true);
    EXPECT_EQ(p.Notices, 1);

    p.Properties.BeginUpdate();
    p.Properties.SetAutoSelect(true);
    p.Properties.EndUpdate(/*invokeChanged=*/false);
    EXPECT_EQ(p.Notices, 1) << "an end that does not invoke drops the change";

    p.Properties.SetChangeLocked(true);
    p.Properties.SetTransparent(false);
    EXPECT_EQ(p.Notices, 1);
    // The lock suppresses the notice but remembers that something changed, so the holder of the
    // lock can act on it later.
    EXPECT_TRUE(p.Properties.ChangedWhileLocked());
}

TEST(EditProperties, SettersReportOnlyRealChanges)
{
    CountedProperties p;
    // Read-only is already false in effect, but the call sets the assigned flag, and that counts
    // as a change. Repeating it changes neither value nor flag and stays silent.
    p.Properties.SetReadOnly(false);
    EXPECT_TRUE(p.Properties.GetAssignedValues()->GetReadOnly()) << "setting the default still assigns it";
    EXPECT_EQ(p.Notices, 1);
    p.Properties.SetReadOnly(false);
    p.Properties.SetAutoSelect(true);
    p.Properties.SetButtonsViewStyle(0);
    EXPECT_EQ(p.Notices, 1);

    // The maximum already reads 0 because nothing is assigned; the explicit 0 turns the limit on,
    // so the first call reports and the second does not.
    p.Properties.SetMaxValue(0);
    EXPECT_EQ(p.Notices, 2) << "a limit of 0 set explicitly is a change";
    p.Properties.SetMaxValue(0);
    EXPECT_EQ(p.Notices, 2);
}

TEST(EditProperties, ButtonAndAlignmentChangesReachTheUser)
{
    CountedProperties p;
    TcxEditButton* button = p.Properties.GetButtons()->Add();
    // The test does not fix how many notices adding a button takes, so the later checks count from
    // this number.
    const int afterAdd = p.Notices;
    EXPECT_GT(afterAdd, 0);
    button->SetKind(bkEllipsis);
    EXPECT_EQ(p.Notices, afterAdd + 1);
    EXPECT_TRUE(p.Properties.GetSupportedOperations().Contains(esoHasButtons));

    // Alignment is an object of its own; its change has to travel through the properties to reach
    // the same handler.
    p.Properties.GetAlignment()->SetVert(taVCenter);
    EXPECT_EQ(p.Notices, afterAdd + 2);
    EXPECT_EQ(p.Properties.GetAlignment()->GetVert(), taVCenter);
    EXPECT_TRUE(p.Properties.IsAlignmentStored());
}

// Copies source to middle and middle to target, then checks both. The second copy would lose
// whatever the first had failed to carry over, assigned flags included.
TEST(EditProperties, AssignCopiesTheSettingsRoundTripWithOneNotice)
{
    TcxCustomEditProperties source(nullptr);
    source.SetAutoSelect(false);
    source.SetBeepOnError(true);
    source.SetButtonsViewStyle(2);
    source.SetClearKey(46);
    source.SetClickKey(13);
    source.SetImmediatePost(true);
    source.SetTransparent(true);
    source.SetUseLeftAlignmentOnEditing(false);
    source.SetUseMouseWheel(false);
    source.SetValidateOnEnter(true);
    source.SetMinValue(-3.5);
    source.SetReadOnly(true);
    source.GetAlignment()->SetHorz(taCenter);
    source.GetButtons()->Add()->SetCaption("&Go");
    source.GetButtons()->Add()->SetDefault(true);
    int clicks = 0;
    source.OnButtonClick = TcxEditButtonClickEvent([&clicks](TObject*, Integer) { ++clicks; });
    source.OnClosePopup = TcxEditClosePopupEvent([](TObject*, Integer) {});

    CountedProperties middle;
    middle.Properties.SetMaxValue(7); // cleared by the copy: the source has no maximum
    // Setting the maximum has already raised a notice, so the counter starts again before the
    // copy.
    middle.Notices = 0;
    middle.Properties.Assign(&source);
    // Assign changes many settings, yet its listeners hear of them once.
    EXPECT_EQ(middle.Notices, 1);

    TcxCustomEditProperties target(nullptr);
    target.Assign(&middle.Properties);
    for (TcxCustomEditProperties* p : {&middle.Properties, &target}) {
        EXPECT_FALSE(p->GetAutoSelect());
        EXPECT_TRUE(p->GetBeepOnError());
        EXPECT_EQ(p->GetButtonsViewStyle(), 2);
        EXPECT_EQ(p->GetClearKey(), 46);
        EXPECT_EQ(p->GetClickKey(), 13);
        EXPECT_TRUE(p->GetImmediatePost());
        EXPECT_TRUE(p->GetTransparent());
        EXPECT_FALSE(p->GetUseLeftAlignmentOnEditing());
        EXPECT_FALSE(p->GetUseMouseWheel());
        EXPECT_TRUE(p->GetValidateOnEnter());
        // The 7 set before is gone: the copy takes over the missing flag as well as the values, so
        // the maximum reads 0 again.
        EXPECT_FALSE(p->GetAssignedValues()->GetMaxValue());
        EXPECT_EQ(p->GetMaxValue(), 0);
        EXPECT_TRUE(p->GetAssignedValues()->GetMinValue());
        EXPECT_EQ(p->GetMinValue(), -3.5);
        EXPECT_TRUE(p->GetReadOnly());
        EXPECT_TRUE(p->GetAlignment()->IsHorzAssigned());
        EXPECT_EQ(p->GetAlignment()->GetHorz(), taCenter);
        ASSERT_EQ(p->GetButtons()->Count(), 2);
        // The visible caption leaves out the ampersand that marks the access key.
        EXPECT_EQ(p->GetButtons()->GetItem(0)->GetVisibleCaption(), "Go");
        EXPECT_TRUE(p->GetButtons()->GetItem(1)->GetDefault());
        EXPECT_TRUE(p->OnButtonClick.IsAssigned());
        EXPECT_FALSE(p->OnClosePopup.IsAssigned()) << "popup and change subscriptions are not copied";
    }
    // The handler has been copied twice and still reaches the counter captured by the source's
    // handler.
    target.OnButtonClick(&target, 0);
    EXPECT_EQ(clicks, 1);
}

TEST(EditProperties, AssignedFlagsWinOverTheProvider)
{
    DataProvider provider;
    TcxCustomEditProperties p(nullptr);
    EXPECT_EQ(p.GetMaxValue(), 0) << "no flag and no provider";
    EXPECT_FALSE(p.GetReadOnly());

    p.SetDefaultValuesProvider(&provider);
    // With nothing assigned the provider answers, so the maximum changes from 0 to 50 without any
    // setter being called.
    EXPECT_EQ(p.GetMaxValue(), 50);
    EXPECT_EQ(p.GetMinValue(), -5);
    EXPECT_TRUE(p.GetReadOnly());
    EXPECT_EQ(p.GetDefaultHorzAlignment(), taRightJustify);
    EXPECT_EQ(p.GetAlignment()->GetHorz(), taRightJustify) << "shown, not assigned";
    // A provider's alignment is shown but not stored; otherwise saving the properties would turn a
    // default into an explicit setting.
    EXPECT_FALSE(p.GetAlignment()->IsHorzStored());
    EXPECT_FALSE(p.IsAlignmentStored());

    // Only the values assigned here leave the provider: the maximum becomes 10 while the minimum
    // still reads -5.
    p.SetMaxValue(10);
    p.SetReadOnly(false);
    p.GetAlignment()->SetHorz(taCenter);
    EXPECT_EQ(p.GetMaxValue(), 10);
    EXPECT_EQ(p.GetMinValue(), -5);
    EXPECT_FALSE(p.GetReadOnly());
    EXPECT_EQ(p.GetAlignment()->GetHorz(), taCenter);
    EXPECT_TRUE(p.IsMaxValueStored());
    EXPECT_FALSE(p.IsMinValueStored());

    // Clearing the assigned flags lets the provider show through again, so 10 goes back to 50.
    p.RestoreDefaults();
    EXPECT_EQ(p.GetMaxValue(), 50);
    EXPECT_TRUE(p.GetReadOnly());
    EXPECT_EQ(p.GetAlignment()->GetHorz(), taRightJustify);
}

TEST(EditProperties, TheNeutralProviderAnswersTheFixedDefaults)
{
    TcxCustomEditDefaultValuesProvider provider(nullptr);
    TcxCustomEditProperties p(nullptr);
    p.SetDefaultValuesProvider(&provider);
    EXPECT_FALSE(p.GetReadOnly());
    EXPECT_EQ(p.GetDefaultHorzAlignment(), taLeftJustify);
    EXPECT_TRUE(p.CanModifyInplace());
    EXPECT_FALSE(p.IsDataDisplayFormatDefined(/*isInplace=*/false));
}

TEST(EditProperties, APropertiesObjectForgetsAProviderThatGoes)
{
    auto provider = std::make_unique<DataProvider>();
    TcxCustomEditProperties p(nullptr);
    TcxCustomEditProperties other(nullptr);
    p.SetDefaultValuesProvider(provider.get());
    // The properties hold a plain pointer, so the provider has to withdraw itself on destruction;
    // reading the maximum would otherwise go through a dead object.
    provider.reset();
    EXPECT_EQ(p.GetDefaultValuesProvider(), nullptr);
    EXPECT_EQ(p.GetMaxValue(), 0);
    EXPECT_FALSE(p.GetReadOnly());
}

// An assigned read-only flag is looked at first. Without one, missing a provider means modifiable,
// and an attached provider must be both writable and in possession of editable data.
TEST(EditProperties, InplaceModifyRule)
{
    struct Case
    {
        const char* name;
        bool hasProvider;
        bool providerReadOnly;
        bool editableData;
        int readOnly; // -1 unassigned
        bool canModify;
    };
    const Case cases[] = {
        {"explicitly writable beats a read-only provider", true, true, true, 0, true},
        {"explicitly read-only", false, false, true, 1, false},
        {"no provider", false, false, true, -1, true},
        {"provider read-only", true, true, true, -1, false},
        {"provider without editable data", true, false, false, -1, false},
        {"provider allows", true, false, true, -1, true},
    };
    for (const Case& c : cases) {
        DataProvider provider;
        provider.ReadOnly = c.providerReadOnly;
        provider.EditableData = c.editableData;
        TcxCustomEditProperties p(nullptr);
        if (c.hasProvider)
            p.SetDefaultValuesProvider(&provider);
        // A value of -1 must skip the setter altogether, because even setting false would mark
        // read-only as assigned and change the rule that applies.
        if (c.readOnly >= 0)
            p.SetReadOnly(c.readOnly == 1);
        EXPECT_EQ(p.CanModifyInplace(), c.canModify) << c.name;
    }
}

TEST(EditProperties, AKindChoosesItsFlagsClassAndValidates)
{
    TValidatingProperties p(nullptr);
    auto* values = dynamic_cast<TcxTextEditPropertiesValues*>(p.GetAssignedValues());
    ASSERT_NE(values, nullptr);
    int notices = 0;
    p.OnPropertiesChanged = TNotifyEvent([&notices](TObject*) { ++notices; });
    values->SetDisplayFormat(true);
    values->SetMaxLength(true);
    // Outside any bracket each flag reports by itself; RestoreDefaults below clears both and adds
    // just one notice.
    EXPECT_EQ(notices, 2);
    values->RestoreDefaults();
    EXPECT_FALSE(values->GetDisplayFormat());
    EXPECT_FALSE(values->GetMaxLength());
    EXPECT_EQ(notices, 3) << "the flags go back under one notice";

    Variant display = "abc";
    TCaption errorText;
    // Starts as true so that the false expected afterwards proves the call wrote to it. The
    // validating kind fills in the message but clears the error.
    bool error = true;
    p.ValidateDisplayValue(display, errorText, error, nullptr);
    EXPECT_EQ(errorText, "Недопустимое значение. Нажмите Esc, чтобы отменить изменения"_cp);
    EXPECT_FALSE(error);

    TcxCustomEditProperties plain(nullptr);
    TCaption untouched;
    plain.ValidateDisplayValue(display, untouched, error, nullptr);
    EXPECT_TRUE(untouched.empty()) << "a kind that does not validate leaves the text";
}

TEST(EditProperties, EveryLivingObjectIsListed)
{
    auto p = std::make_unique<TcxCustomEditProperties>(nullptr);
    // The list is held by reference, so the second search sees it as it is after the object has
    // gone.
    const auto& list = EditPropertiesList();
    EXPECT_NE(std::find(list.begin(), list.end(), p.get()), list.end());
    // The address is kept for comparison alone and is not dereferenced after the reset.
    TcxCustomEditProperties* gone = p.get();
    p.reset();
    EXPECT_EQ(std::find(list.begin(), list.end(), gone), list.end());
}

TEST(EditProperties, CompareDisplayValuesAndSampleProperties)
{
    TValidatingProperties p(nullptr);
    EXPECT_TRUE(p.CompareDisplayValues(Variant(5), Variant(5)));
    EXPECT_FALSE(p.CompareDisplayValues(Variant(5), Variant(6)));
    std::unique_ptr<TcxCustomEditProperties> sample = p.CreateSampleProperties();
    EXPECT_EQ(sample->ClassType(), ClassOf<TValidatingProperties>());
    // The sample has the same class as its maker but no owner, so the unique_ptr alone is
    // responsible for freeing it.
    EXPECT_EQ(sample->GetOwner(), nullptr);
}

TEST(EditAlignment, AssignmentFlagFollowsSetAndReset)
{
    TcxEditAlignment alignment(nullptr);
    int notices = 0;
    alignment.OnChanged = TNotifyEvent([&notices](TObject*) { ++notices; });

    alignment.SetHorz(taLeftJustify);
    EXPECT_TRUE(alignment.IsHorzStored()) << "the current value assigned explicitly is stored";
    EXPECT_EQ(notices, 1);
    alignment.SetHorz(taLeftJustify);
    EXPECT_EQ(notices, 1);

    alignment.SetHorz(taRightJustify);
    alignment.Reset();
    EXPECT_EQ(alignment.GetHorz(), taRightJustify) << "reset keeps the value";
    EXPECT_FALSE(alignment.IsHorzStored());
    // The third notice comes from Reset: it clears the flag although the value stays at right. The
    // second came from the change to right.
    EXPECT_EQ(notices, 3);

    EXPECT_FALSE(alignment.IsVertStored());
    alignment.SetVert(taBottomJustify);
    EXPECT_TRUE(alignment.IsVertStored());
    TcxEditAlignment copy(nullptr);
    copy.Assign(&alignment);
    EXPECT_EQ(copy.GetVert(), taBottomJustify);
    EXPECT_EQ(copy.GetHorz(), taRightJustify);
    // The copy takes the value and its flag separately, so right alignment arrives without
    // counting as assigned.
    EXPECT_FALSE(copy.IsHorzAssigned());
}

TEST(EditProperties, APropertiesObjectThatGoesTellsNobody)
{
    int notices = 0;
    auto p = std::make_unique<TcxCustomEditProperties>(nullptr);
    p->GetButtons()->Add();
    p->GetButtons()->Add();
    // The handler is attached after the buttons were added, so a count above zero could only come
    // from the buttons being torn down with their owner.
    p->OnPropertiesChanged = TNotifyEvent([&notices](TObject*) { ++notices; });
    p.reset();
    EXPECT_EQ(notices, 0);
}
