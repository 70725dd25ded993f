/*
 * Checks when a style's values count as assigned, what Assign copies, how change listeners are
 * told, and how a repository's styles survive being written to text and read back. TStyleListener
 * turns each notification into a string in a log that the test owns, so the order of calls can be
 * compared as one vector. TStyleRoot plays the form that is written and read. StyleTest registers
 * the style classes before a test's body and unregisters them after it, on top of the base
 * fixture.
 */
#include "controls/foundation/style_repository.h"

#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/graphics_objects.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

#include <string>
#include <vector>

namespace
{

// Records what a style tells it; may misbehave as a listener must not.
class TStyleListener : public TObject, public IcxStyleChangeListener
{
public:
    // The log is held by reference, so the vector has to outlive the listener; several listeners
    // share one to show their order.
    TStyleListener(std::vector<std::string>& log, std::string name) : FLog(log), FName(std::move(name)) {}
    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IcxStyleChangeListener, IInterface>(this, iid, object);
    }
    // Returning -1 instead of a count means that giving up a reference does not delete the object,
    // which lives on the test's stack.
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    void StyleContentChanged(TcxCustomStyle* style) override
    {
        FLog.push_back(FName + " changed");
        if (Drop != nullptr)
            style->RemoveListener(Drop);
    }
    void StyleRemoved(TcxCustomStyle* style) override
    {
        FLog.push_back(FName + " removed");
        if (RemovesItself)
            style->RemoveListener(this);
    }
    bool RemovesItself = true;
    IcxStyleChangeListener* Drop = nullptr;  // removed by this listener when told of a change

private:
    std::vector<std::string>& FLog;
    std::string FName;
};

// A form-like root: it writes the components it owns that have no parent of their own.
class TStyleRoot : public TComponent
{
public:
    explicit TStyleRoot(TComponent* owner) : TComponent(owner) {}
    void GetChildren(const TGetChildProc& proc, TComponent* root) override
    {
        // A component that reports a parent is left to that parent, so a style in a repository is
        // not written a second time at the top level. A call with some other root yields nothing.
        for (Integer i = 0; i < ComponentCount(); ++i)
            if (!Components(i)->HasParent() && root == this)
                proc(Components(i));
    }
};

class StyleTest : public FoundationAppTest
{
protected:
    void SetUp() override
    {
        FoundationAppTest::SetUp();
        RegisterStyleClasses();
    }
    void TearDown() override
    {
        UnregisterStyleClasses();
        FoundationAppTest::TearDown();
    }
};

}  // namespace

TEST_F(StyleTest, ValuesCountOnlyWhenAssigned)
{
    TcxStyle style(nullptr);
    EXPECT_EQ(style.GetColor(), clDefault);
    style.SetColor(clRed);
    style.SetTextColor(clBlue);
    EXPECT_EQ(style.GetAssignedValues(), (TcxStyleValues{svColor, svTextColor}));
    style.SetColor(clDefault);
    EXPECT_EQ(style.GetAssignedValues(), TcxStyleValues{svTextColor}) << "back to default: no longer stored";

    TBitmap picture;
    picture.SetSize(4, 4);
    style.SetBitmap(&picture);
    EXPECT_TRUE(style.GetAssignedValues().Contains(svBitmap));
    TBitmap empty;
    style.SetBitmap(&empty);
    EXPECT_FALSE(style.GetAssignedValues().Contains(svBitmap)) << "an empty bitmap clears the value";
    // No setter of the style is called here: changing its font is enough to assign svFont.
    style.GetFont()->SetSize(14);
    EXPECT_TRUE(style.GetAssignedValues().Contains(svFont));

    style.RestoreDefaults();
    EXPECT_EQ(style.GetAssignedValues(), TcxStyleValues{});
    EXPECT_EQ(style.GetTextColor(), clDefault);
    EXPECT_EQ(style.GetFont()->GetSize(), 14) << "the font keeps its properties";
}

TEST_F(StyleTest, AssignTakesTheSourcesAssignedSet)
{
    TcxStyle source(nullptr);
    source.SetColor(clRed);
    // SetColor has just assigned svColor; emptying the set leaves the red stored, which tells
    // copying the set apart from working it out again from the values.
    source.SetAssignedValues({});
    TcxStyle dest(nullptr);
    dest.Assign(&source);
    EXPECT_EQ(dest.GetColor(), clRed);
    EXPECT_EQ(dest.GetAssignedValues(), TcxStyleValues{}) << "copied values, empty set";
}

TEST_F(StyleTest, ListenersAreToldFromACopyOfTheList)
{
    std::vector<std::string> log;
    TStyleListener first(log, "first");
    TStyleListener second(log, "second");
    TStyleListener stubborn(log, "stubborn");
    stubborn.RemovesItself = false;
    auto* style = new TcxStyle(nullptr);
    style->AddListener(&first);
    // Adding the same listener twice counts once: four calls, three listeners.
    style->AddListener(&first);
    style->AddListener(&second);
    style->AddListener(&stubborn);
    EXPECT_EQ(style->ListenerCount(), 3);

    stubborn.Drop = &second;  // told first (the last listed), it drops "second" before its turn
    // Calls run from the last added to the first: stubborn, second, first. Although the pass works
    // on a copy, "second" is dropped before its turn and must not be called, so the log has two
    // entries.
    style->SetColor(clRed);
    EXPECT_EQ(log, (std::vector<std::string>{"stubborn changed", "first changed"}));

    log.clear();
    stubborn.Drop = nullptr;
    delete style;  // a listener that does not remove itself cannot keep the style looping
    EXPECT_EQ(log, (std::vector<std::string>{"stubborn removed", "first removed"}));
}

TEST_F(StyleTest, RepositoryStreamsItsStylesAsChildren)
{
    TStyleRoot form(nullptr);
    form.SetName("Form1");
    auto* repository = new TcxStyleRepository(&form);
    repository->SetName("Styles");
    // The style is created with the form passed in, yet its parent is the repository, so
    // TStyleRoot leaves it to the repository to write.
    auto* style = static_cast<TcxStyle*>(repository->CreateItemEx(ClassOf<TcxStyle>(), &form));
    style->SetName("Header");
    style->SetColor(clYellow);
    EXPECT_EQ(style->GetParentComponent(), repository);
    const AnsiString text = WriteComponentText(&form);
    EXPECT_NE(text.find("object Header: TcxStyle"), AnsiString::npos) << text;
    EXPECT_NE(text.find("AssignedValues = [svColor]"), AnsiString::npos) << text;
    EXPECT_EQ(text.find("TextColor"), AnsiString::npos) << "an unassigned value is not written";

    TStyleRoot copy(nullptr);
    ReadComponentText(&copy, text);
    auto* readRepository = dynamic_cast<TcxStyleRepository*>(copy.FindComponent("Styles"));
    ASSERT_NE(readRepository, nullptr);
    ASSERT_EQ(readRepository->GetCount(), 1);
    auto* readStyle = dynamic_cast<TcxStyle*>(readRepository->GetItem(0));
    ASSERT_NE(readStyle, nullptr);
    EXPECT_EQ(readStyle->Name(), "Header");
    EXPECT_EQ(readStyle->GetColor(), clYellow);
    EXPECT_EQ(readStyle->GetAssignedValues(), TcxStyleValues{svColor});
}
