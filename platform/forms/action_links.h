#pragma once

#include "platform/forms/actions.h"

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
