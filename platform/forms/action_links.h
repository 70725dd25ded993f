#pragma once

#include "platform/forms/actions.h"

#include <memory>

class TMenuItem;
class TControl;

// A link that copies the action's properties into its client. A property the client changed
// by itself since the link was made is still overwritten: the action is the one truth.
class TActionLink : public TBasicActionLink
{
    DECLARE_CLASS(TActionLink, TBasicActionLink)

public:
    using TBasicActionLink::TBasicActionLink;

protected:
    void Change() override;
    virtual void SetCaption(const AnsiString&) {}
    virtual void SetChecked(bool) {}
    virtual void SetEnabled(bool) {}
    virtual void SetVisible(bool) {}
    virtual void SetHint(const AnsiString&) {}
    virtual void SetImageIndex(Integer) {}
    virtual void SetShortCut(TShortCut) {}
    virtual void SetGroupIndex(Integer) {}
    virtual void SetHelpContext(Integer) {}
};

class TMenuActionLink : public TActionLink
{
    DECLARE_CLASS(TMenuActionLink, TActionLink)

public:
    explicit TMenuActionLink(TMenuItem* client);

protected:
    void SetCaption(const AnsiString& value) override;
    void SetChecked(bool value) override;
    void SetEnabled(bool value) override;
    void SetVisible(bool value) override;
    void SetHint(const AnsiString& value) override;
    void SetImageIndex(Integer value) override;
    void SetShortCut(TShortCut value) override;
    void SetGroupIndex(Integer value) override;
    void SetHelpContext(Integer value) override;

private:
    TMenuItem* Item() const;
};

// Controls take their caption, enabled and visible state and hint from an action, and a click
// on the control runs it (the link puts its runner into the control's OnClick).
class TControlActionLink : public TActionLink
{
    DECLARE_CLASS(TControlActionLink, TActionLink)

public:
    explicit TControlActionLink(TControl* client);

    // Whether the action's Checked reaches the client: any action with a checked state does; a
    // client with a checked state of its own narrows this.
    virtual bool IsCheckedLinked() const;

protected:
    void SetCaption(const AnsiString& value) override;
    void SetEnabled(bool value) override;
    void SetVisible(bool value) override;
    void SetHint(const AnsiString& value) override;
    void SetHelpContext(Integer value) override;

private:
    TControl* Control() const;
};

// A control's action. The control library has no action slot of its own, so the links live
// here, keyed by control, and go when the control or the action is freed.
void SetControlAction(TControl* control, TBasicAction* action);
TBasicAction* GetControlAction(TControl* control);

// Runs a click the way a control with its own action link does: OnClick when it is set and is
// not the action's own handler, else the action (not while designing), else OnClick.
void ClickOrExecute(TControl* control, TBasicActionLink* link);

// A control's own action link of type Link: made when an action is first set, dropped when the
// action is cleared or freed. The control forwards its GetAction/SetAction/Notification here.
template <class Link>
class TOwnedActionLink
{
public:
    TBasicAction* GetAction() const { return FLink != nullptr ? FLink->GetAction() : nullptr; }
    Link* GetLink() const { return FLink.get(); }

    // client is the control the link serves; it is told when value is freed.
    template <class Client>
    void SetAction(Client* client, TBasicAction* value)
    {
        if (value == nullptr) {
            FLink.reset();
            return;
        }
        if (FLink == nullptr)
            FLink = std::make_unique<Link>(client);
        FLink->SetAction(value);
        value->FreeNotification(client);
    }

    // Forgets the action when component, being removed, is it.
    void Notification(TComponent* component, TOperation operation)
    {
        if (operation == opRemove && FLink != nullptr && component == FLink->GetAction())
            FLink.reset();
    }

private:
    std::unique_ptr<Link> FLink;
};
