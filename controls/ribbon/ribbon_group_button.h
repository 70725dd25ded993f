#pragma once

#include "controls/bars/bar_item.h"

class TdxBar;
class TdxCustomRibbon;

// A ribbon group put on the quick-access toolbar as one button: the command names the group's
// toolbar, whose caption it shows as its own without keeping or storing one.
class TdxRibbonQuickAccessGroupButton : public TdxBarItem
{
    DECLARE_CLASS(TdxRibbonQuickAccessGroupButton, TdxBarItem)

public:
    explicit TdxRibbonQuickAccessGroupButton(TComponent* owner);
    ~TdxRibbonQuickAccessGroupButton() override;

    TdxBar* GetToolbar() const { return FToolbar; }
    // An unsuitable toolbar is ignored (the property keeps its value).
    void SetToolbar(TdxBar* value);
    bool CanSetToolbar(TdxBar* bar);

    // Whether the links of linksOwner (its bar window's when it has one) already hold a group
    // button for bar; a link that drag and drop is moving does not count.
    static bool HasGroupButtonFor(TdxBar* linksOwner, TdxBar* bar);
    // Whether bar is a group of ribbon: docked in the groups dock site of one of its tabs.
    static bool IsToolbarInRibbon(TdxCustomRibbon* ribbon, TdxBar* bar);

    bool CanBePlacedOn(TObject* linksOwner, AnsiString& errorText) override;
    const AnsiString& GetCaption() const override;
    bool IsCaptionStored() const override { return false; }
    void SetCaption(const AnsiString&) override {}

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    bool IsInLoadPhase() const;

    TdxBar* FToolbar = nullptr;  // link; a free notification clears it
    mutable AnsiString FShownCaption;  // the toolbar's caption as last read
};
