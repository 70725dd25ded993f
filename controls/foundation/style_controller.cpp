/*
 * Ties container styles to one shared set of state styles and passes changes on to them. A change
 * in the set reaches StyleChanged, which raises the event and then tells the listed styles. While
 * the controller is being destroyed the event can still fire, but the styles are told only that
 * the controller is going.
 */
#include "controls/foundation/style_controller.h"

#include "platform/rtl/class_tables.h"
#include "platform/rtl/numbers.h"

#include <algorithm>

namespace {

TcxStyleController* gDefaultStyleController = nullptr; // link; the editor unit owns it

} // namespace

TcxStyleController* DefaultStyleController()
{
    return gDefaultStyleController;
}

void SetDefaultStyleController(TcxStyleController* controller)
{
    gDefaultStyleController = controller;
}

template <> void ClassDescription<TcxStyleController>::Describe(TClassTables& t)
{
    t.Property("FakeStyleController", &TcxStyleController::GetFakeStyleController,
               &TcxStyleController::SetFakeStyleController)
        .Stored(false);
}
IMPLEMENT_CLASS(TcxStyleController)

TcxStyleController::TcxStyleController(TComponent* owner)
    : TcxStyleController(owner, &CreateContainerStyleOf<TcxContainerStyle>)
{
}

TcxStyleController::TcxStyleController(TComponent* owner, TcxContainerStyleClass styleClass)
    : TComponent(owner)
{
    FStyles = std::make_unique<TcxContainerStyles>(this, styleClass);
    // Attached after the set is built, so building it does not run StyleChanged.
    FStyles->SetOnChanged(TNotifyEvent(this, &TcxStyleController::StyleChanged));
}

TcxStyleController::~TcxStyleController()
{
    FIsDestroying = true;
    // Cleared before the users are told, so none of them can fall back to this controller as the
    // default.
    if (gDefaultStyleController == this)
        gDefaultStyleController = nullptr;
    // From a copy: each style leaves the list as it returns to the default controller.
    const std::vector<TcxContainerStyle*> users = FUsers;
    for (auto it = users.rbegin(); it != users.rend(); ++it)
        (*it)->StyleControllerFreed(this);
    // The users' look-and-feels were linked to one held in this set, so it goes only after they
    // have been told.
    FStyles.reset();
}

void TcxStyleController::AddStyle(TcxContainerStyle* style)
{
    if (std::find(FUsers.begin(), FUsers.end(), style) != FUsers.end())
        return;
    FUsers.push_back(style);
    style->GetLookAndFeel()->LinkToMaster(GetStyleNormal()->GetLookAndFeel());
}

void TcxStyleController::RemoveStyle(TcxContainerStyle* style)
{
    const auto it = std::find(FUsers.begin(), FUsers.end(), style);
    // A style not listed here keeps its look-and-feel link, which may lead to another controller.
    if (it == FUsers.end())
        return;
    FUsers.erase(it);
    style->GetLookAndFeel()->LinkToMaster(nullptr);
}

void TcxStyleController::StyleChanged(TObject*)
{
    if (OnStyleChanged)
        OnStyleChanged(this);
    if (!FIsDestroying)
        TellStyles();
}

void TcxStyleController::TellStyles()
{
    const std::vector<TcxContainerStyle*> users = FUsers;
    // Being told may make a style remove others, so each entry of the copy is looked up in the
    // live list before it is used.
    for (TcxContainerStyle* style : users)
        if (std::find(FUsers.begin(), FUsers.end(), style) != FUsers.end())
            style->StyleControllerChanged();
}

void TcxStyleController::Loaded()
{
    TComponent::Loaded();
    StyleChanged(this);
}

void TcxStyleController::ChangeScale(Integer m, Integer d)
{
    TcxContainerStyle* normal = GetStyleNormal();
    // An assigned font ends the search even if it was scaled before. With m 120 and d 96, size 8
    // becomes 10; equal m and d do not use up the one scaling.
    if (normal->FAssignedValues.Contains(csvFont)) {
        if (!FIsFontScaled && m != d) {
            normal->GetFont()->SetSize(MulDiv(normal->GetFont()->GetSize(), m, d));
            FIsFontScaled = true;
        }
        return;
    }
    if (TcxStyleController* next = normal->GetStyleController())
        next->ChangeScale(m, d);
}
