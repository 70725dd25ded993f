#include "tests/platform/forms/forms_app_test_support.h"

#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/global_fixups.h"
#include "platform/forms/timer.h"

#include <memory>

// A form whose description names a component of another form.
class TReferringForm : public TForm
{
    DECLARE_CLASS(TReferringForm, TForm)

public:
    explicit TReferringForm(TComponent* owner) : TForm(owner) {}
    TComponent* Target = nullptr;
};

template <>
void ClassDescription<TReferringForm>::Describe(TClassTables& t)
{
    t.Field("Target", &TReferringForm::Target);
}
IMPLEMENT_CLASS(TReferringForm)

namespace
{
constexpr const char* kReferringText = "object fmReferring: TReferringForm\n  Target = fmOther.tmShared\nend\n";
constexpr const char* kOtherText = "object fmOther: TForm\n  object tmShared: TTimer\n  end\nend\n";

class FormReferences : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        if (GetClass("TReferringForm") == nullptr)
            RegisterClass(ClassOf<TReferringForm>());
    }
    static std::unique_ptr<TForm> ReadOther()
    {
        std::unique_ptr<TForm> other(new TForm(nullptr));
        ReadComponentText(other.get(), kOtherText);
        return other;
    }
    static std::unique_ptr<TReferringForm> ReadReferring()
    {
        std::unique_ptr<TReferringForm> form(new TReferringForm(nullptr));
        ReadComponentText(form.get(), kReferringText);
        return form;
    }
};
} // namespace

// "Form.Component" names a component of a form the screen holds, found by the form's name.
TEST_F(FormReferences, AReferenceToAnExistingFormResolvesWhileReading)
{
    const std::unique_ptr<TForm> other = ReadOther();
    const std::unique_ptr<TReferringForm> form = ReadReferring();
    EXPECT_EQ(form->Target, other->FindComponent("tmShared"));
    EXPECT_EQ(GlobalFixupCount(), 0);
}

// A reference to a form not made yet waits; reading that form sets it.
TEST_F(FormReferences, AReferenceWaitsForTheFormItNamesAndIsSetWhenItIsRead)
{
    const std::unique_ptr<TReferringForm> form = ReadReferring();
    EXPECT_EQ(form->Target, nullptr);
    EXPECT_EQ(GlobalFixupCount(), 1);
    const std::unique_ptr<TForm> other = ReadOther();
    EXPECT_EQ(form->Target, other->FindComponent("tmShared"));
    EXPECT_EQ(GlobalFixupCount(), 0);
}

// A form freed while its reference waits takes the reference with it: the other form read later
// sets nothing on freed memory.
TEST_F(FormReferences, AFormFreedWhileWaitingLeavesNoReferenceBehind)
{
    ReadReferring().reset();
    EXPECT_EQ(GlobalFixupCount(), 0);
    const std::unique_ptr<TForm> other = ReadOther();
    EXPECT_NE(other->FindComponent("tmShared"), nullptr);
}
