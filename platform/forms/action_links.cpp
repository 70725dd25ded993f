/*
 * Pushes an action's properties into menu items and controls, and keeps the table that ties a
 * control to its link. When an action changes, TActionLink::Change re-sends the whole property set
 * through virtual setters, and a client kind overrides the ones it can show; the rest fall into
 * the base's empty bodies. SetControlAction makes links on demand in one shared table, takes over
 * the control's OnClick and asks for free notifications, so that a removal notice for either side
 * drops the entry.
 */
#include "platform/forms/action_links.h"

#include "platform/forms/control.h"
#include "platform/forms/menus.h"

#include <map>
#include <memory>

// --- TActionLink --------------------------------------------------------------------------

void TActionLink::Change()
{
    // A plain TBasicAction has none of these properties, so its client is left as it is and
    // OnChange alone reports the change.
    if (auto* action = dynamic_cast<TCustomAction*>(FAction)) {
        SetCaption(action->GetCaption());
        SetChecked(action->GetChecked());
        SetEnabled(action->GetEnabled());
        SetVisible(action->GetVisible());
        SetHint(action->GetHint());
        SetImageIndex(action->GetImageIndex());
        SetShortCut(action->GetShortCut());
        SetGroupIndex(action->GetGroupIndex());
        SetHelpContext(action->GetHelpContext());
    }
    // Comes last so that an OnChange handler finds the client already updated.
    TBasicActionLink::Change();
}

IMPLEMENT_CLASS(TActionLink)

// --- TMenuActionLink ----------------------------------------------------------------------

TMenuActionLink::TMenuActionLink(TMenuItem* client) : TActionLink(client)
{
}

TMenuItem* TMenuActionLink::Item() const
{
    // The constructor accepts nothing but a TMenuItem, which is what makes this unchecked downcast
    // valid.
    return static_cast<TMenuItem*>(FClient);
}

void TMenuActionLink::SetCaption(const AnsiString& value)
{
    Item()->SetCaption(value);
}

void TMenuActionLink::SetChecked(bool value)
{
    Item()->SetChecked(value);
}

void TMenuActionLink::SetEnabled(bool value)
{
    Item()->SetEnabled(value);
}

void TMenuActionLink::SetVisible(bool value)
{
    Item()->SetVisible(value);
}

void TMenuActionLink::SetHint(const AnsiString& value)
{
    Item()->SetHint(value);
}

void TMenuActionLink::SetImageIndex(Integer value)
{
    Item()->SetImageIndex(value);
}

void TMenuActionLink::SetShortCut(TShortCut value)
{
    Item()->SetShortCut(value);
}

// The item's group is a byte, so groups 0 to 255 pass through the cast unchanged. Group 0 means no
// group and leaves the radio setting alone.
void TMenuActionLink::SetGroupIndex(Integer value)
{
    // Actions in a group show as radio items of the same group.
    Item()->SetGroupIndex(Byte(value));
    if (value > 0)
        Item()->SetRadioItem(true);
}

void TMenuActionLink::SetHelpContext(Integer value)
{
    Item()->SetHelpContext(value);
}

IMPLEMENT_CLASS(TMenuActionLink)

// --- TControlActionLink -------------------------------------------------------------------

TControlActionLink::TControlActionLink(TControl* client) : TActionLink(client)
{
}

TControl* TControlActionLink::Control() const
{
    return static_cast<TControl*>(FClient);
}

// With no action the cast yields null and the answer is false. This class does not override
// SetChecked, so a true answer alone moves no state into the control.
bool TControlActionLink::IsCheckedLinked() const
{
    return dynamic_cast<TCustomAction*>(GetAction()) != nullptr;
}

// Change re-sends everything, so text set directly on the control is replaced at the action's next
// change, even if that change was to the hint.
void TControlActionLink::SetCaption(const AnsiString& value)
{
    Control()->SetText(value);
}

void TControlActionLink::SetEnabled(bool value)
{
    Control()->SetEnabled(value);
}

void TControlActionLink::SetVisible(bool value)
{
    Control()->SetVisible(value);
}

void TControlActionLink::SetHint(const AnsiString& value)
{
    Control()->SetHint(value);
}

void TControlActionLink::SetHelpContext(Integer value)
{
    Control()->SetHelpContext(value);
}

IMPLEMENT_CLASS(TControlActionLink)

// --- Controls' actions --------------------------------------------------------------------

namespace
{

// Receives the free notifications of linked controls and actions, so a link never outlives
// either side.
class TControlActionLinks : public TComponent
{
public:
    TControlActionLinks() : TComponent(nullptr) {}

    // Owns the links. Erasing an entry destroys its link, whose destructor unregisters it from the
    // action.
    std::map<TControl*, std::unique_ptr<TControlActionLink>> Links;

    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation != opRemove)
            return;
        // Walks the whole map because one action may serve several controls; erase returns the
        // next valid iterator.
        for (auto it = Links.begin(); it != Links.end();) {
            if (static_cast<TComponent*>(it->first) == component || it->second->GetAction() == component)
                it = Links.erase(it);
            else
                ++it;
        }
    }
};

// Null until SetControlAction is first called; the other readers test for that instead of creating
// the table.
TControlActionLinks* gLinks = nullptr;

TControlActionLinks& Links()
{
    if (gLinks == nullptr)
        gLinks = new TControlActionLinks();
    return *gLinks;
}

}  // namespace

void SetControlAction(TControl* control, TBasicAction* action)
{
    if (control == nullptr)
        return;
    TControlActionLinks& links = Links();
    auto it = links.Links.find(control);
    // A control with an action is an action client: idle processing keeps it up to date.
    TControlStyle style = control->GetControlStyle();
    if (action == nullptr) {
        // OnClick is cleared only when a link existed, so clearing the action of an unlinked
        // control keeps the handler it has.
        if (it != links.Links.end()) {
            links.Links.erase(it);
            control->OnClick = nullptr;
            style.Exclude(csActionClient);
            control->SetControlStyle(style);
        }
        return;
    }
    style.Include(csActionClient);
    control->SetControlStyle(style);
    if (it == links.Links.end())
        it = links.Links.emplace(control, std::make_unique<TControlActionLink>(control)).first;
    // An existing link is reused: SetAction leaves the old action, joins the new one and copies
    // its properties into the control at once.
    it->second->SetAction(action);
    control->FreeNotification(&links);
    action->FreeNotification(&links);
    // The control's click runs the action, as its own click handler would.
    control->OnClick = TNotifyEvent([control](TObject*) {
        // The link is looked up at click time, not captured, so a click after the entry was
        // dropped does nothing.
        if (gLinks == nullptr)
            return;
        auto found = gLinks->Links.find(control);
        if (found != gLinks->Links.end())
            found->second->Execute(control);
    });
}

TBasicAction* GetControlAction(TControl* control)
{
    if (gLinks == nullptr)
        return nullptr;
    auto it = gLinks->Links.find(control);
    return it != gLinks->Links.end() ? it->second->GetAction() : nullptr;
}

void ClickOrExecute(TControl* control, TBasicActionLink* link)
{
    TBasicAction* action = link != nullptr ? link->GetAction() : nullptr;
    // A handler equal to the action's OnExecute is not called directly, since that would skip the
    // action's update, enabled test, auto-check and list handler.
    if (control->OnClick && (action == nullptr || !(control->OnClick == action->OnExecute))) {
        control->OnClick(control);
        return;
    }
    if (action != nullptr && !control->ComponentState().Contains(csDesigning)) {
        link->Execute(control);
        return;
    }
    // OnClick can still be set here only while designing, with the action's own handler in it.
    if (control->OnClick)
        control->OnClick(control);
}
