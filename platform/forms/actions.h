#pragma once

#include "platform/classes/component.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/delegate.h"

#include <vector>

// Actions: one command (caption, checked and enabled state, shortcut, handler) shared by menu
// items, buttons and other clients. A client holds an action link; when the action changes, every
// link copies the change into its client, and a client that runs asks the action to execute.
// Actions are updated when the application goes idle (UpdateActionsAtIdle), so OnUpdate can
// enable and check them from the program's state.

class TBasicAction;
class TCustomImageList;
class TCustomActionList;

using TActionEvent = TDelegate<void(TBasicAction* action, bool& handled)>;

// The link a client holds. The action keeps the list of its links; the link tells the client.
class TBasicActionLink : public TObject
{
    DECLARE_CLASS(TBasicActionLink, TObject)

public:
    explicit TBasicActionLink(TObject* client);
    ~TBasicActionLink() override;

    TBasicAction* GetAction() const { return FAction; }
    void SetAction(TBasicAction* value);
    TObject* Client() const { return FClient; }
    TNotifyEvent OnChange;

    virtual bool Execute(TComponent* target = nullptr);
    virtual bool Update();

protected:
    friend class TBasicAction;
    friend class TCustomAction;
    // The action changed in a way the client may show: re-reads everything linked.
    virtual void Change();

    TObject* FClient = nullptr;
    TBasicAction* FAction = nullptr;
};

class TBasicAction : public TComponent
{
    DECLARE_CLASS(TBasicAction, TComponent)

public:
    explicit TBasicAction(TComponent* owner);
    ~TBasicAction() override;

    // Runs OnExecute (or the list's handler first); false when nobody handled it.
    virtual bool Execute();
    // Runs OnUpdate (or the list's handler first); false when nobody handled it.
    virtual bool Update();
    TComponent* ActionComponent = nullptr;  // the client that ran it last

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

    int ClientCount() const { return int(FClients.size()); }

protected:
    friend class TBasicActionLink;
    void RegisterChanges(TBasicActionLink* link);
    void UnRegisterChanges(TBasicActionLink* link);
    void Change();

    std::vector<TBasicActionLink*> FClients;
};

// An action that belongs to an action list.
class TContainedAction : public TBasicAction
{
    DECLARE_CLASS(TContainedAction, TBasicAction)

public:
    explicit TContainedAction(TComponent* owner);
    ~TContainedAction() override;

    TCustomActionList* GetActionList() const { return FActionList; }
    void SetActionList(TCustomActionList* value);
    const AnsiString& GetCategory() const { return FCategory; }
    void SetCategory(const AnsiString& value) { FCategory = value; }
    Integer GetIndex() const;
    bool Execute() override;
    bool Update() override;

protected:
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;
    bool HasParent() const override;

private:
    friend class TCustomActionList;
    TCustomActionList* FActionList = nullptr;
    AnsiString FCategory;
};

class TCustomAction : public TContainedAction
{
    DECLARE_CLASS(TCustomAction, TContainedAction)

public:
    explicit TCustomAction(TComponent* owner);

    const AnsiString& GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& value);
    bool GetChecked() const { return FChecked; }
    // Checking an action of a group (GroupIndex > 0) clears the others of its list's group.
    void SetChecked(bool value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    const AnsiString& GetHint() const { return FHint; }
    void SetHint(const AnsiString& value);
    Integer GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer value);
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut value);
    Integer GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer value);
    Integer GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer value);
    bool GetAutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool value) { FAutoCheck = value; }
    // An action nobody handles is disabled at update time when this is set (the default).
    bool GetDisableIfNoHandler() const { return FDisableIfNoHandler; }
    void SetDisableIfNoHandler(bool value) { FDisableIfNoHandler = value; }

    bool Execute() override;
    bool Update() override;
    // Shows the hint through the application's hint; false when the hint was consumed.
    bool DoHint(AnsiString& hint);

private:
    friend struct ClassDescription<TCustomAction>;
    AnsiString FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    AnsiString FHint;
    Integer FImageIndex = -1;
    TShortCut FShortCut = 0;
    Integer FGroupIndex = 0;
    Integer FHelpContext = 0;
    bool FAutoCheck = false;
    bool FDisableIfNoHandler = true;
    bool FChecking = false;
};

class TAction : public TCustomAction
{
    DECLARE_CLASS(TAction, TCustomAction)

public:
    explicit TAction(TComponent* owner);
};

// The action the application sends to its controls when its hint changes; Hint holds the text.
class THintAction : public TCustomAction
{
    DECLARE_CLASS(THintAction, TCustomAction)

public:
    explicit THintAction(TComponent* owner);
};

class TCustomActionList : public TComponent
{
    DECLARE_CLASS(TCustomActionList, TComponent)

public:
    explicit TCustomActionList(TComponent* owner);
    ~TCustomActionList() override;

    Integer ActionCount() const { return Integer(FActions.size()); }
    TContainedAction* Actions(Integer index) const;
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* value);

    // The list's own handlers see every action first; handled = true stops the action's own.
    TActionEvent OnExecute;
    TActionEvent OnUpdate;
    TNotifyEvent OnChange;

    // Runs the list's handler for an action; true when it handled it.
    virtual bool ExecuteAction(TBasicAction* action);
    virtual bool UpdateAction(TBasicAction* action);
    // Updates every action of the list.
    void UpdateActions();
    // Runs the enabled action whose shortcut the key makes; true when one ran.
    bool IsShortCut(TShortCut shortCut);

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

private:
    friend class TContainedAction;
    void AddAction(TContainedAction* action);
    void RemoveAction(TContainedAction* action);

    std::vector<TContainedAction*> FActions;
    TCustomImageList* FImages = nullptr;
};

class TActionList : public TCustomActionList
{
    DECLARE_CLASS(TActionList, TCustomActionList)

public:
    explicit TActionList(TComponent* owner);
};

// Updates every action of every live action list, as the application's idle processing does.
void UpdateActionsAtIdle();
// The live action lists (for the idle update and shortcut searches).
const std::vector<TCustomActionList*>& ActionLists();

// Registers the action classes for form descriptions.
void InitializeActions();
