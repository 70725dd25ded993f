#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/forms/action_links.h"

// Binds a command to an action: the action's values flow into the command while they are still
// linked, that is while the command's value equals the one the action had.
class TdxBarItemActionLink : public TActionLink
{
    DECLARE_CLASS(TdxBarItemActionLink, TActionLink)

public:
    explicit TdxBarItemActionLink(TdxBarItem* client);
    TdxBarItem* Client() const;

    bool IsCaptionLinked() const;
    bool IsCheckedLinked() const;
    bool IsEnabledLinked() const;
    bool IsHelpContextLinked() const;
    bool IsHintLinked() const;
    bool IsImageIndexLinked() const;
    bool IsShortCutLinked() const;
    bool IsVisibleLinked() const;
    bool IsOnExecuteLinked() const;
    // Remembers the action's values, against which the next change tests what is linked.
    void TakeSnapshot();

protected:
    void Change() override;

private:
    TCustomAction* Action() const;
    struct Snapshot
    {
        AnsiString Caption, Hint;
        bool Checked = false, Enabled = true, Visible = true;
        Integer HelpContext = 0, ImageIndex = -1;
        TShortCut ShortCut = 0;
    } FSnapshot;
};
