#pragma once

#include "controls/ribbon/ribbon.h"
#include "platform/rtl/delegate.h"

#include <memory>

class TComponentList;
class TdxBarItemLink;
class TdxBarItemLinks;
class TObject;

// The commands a ribbon adds to the context menus of its bar windows: more commands, the
// quick-access toolbar's position, adding a command to it or removing one, and minimising the
// ribbon. They are buttons of the ribbon's bar manager kept in a list of the ribbon's own, made
// afresh for every menu and freed with the next one or with the ribbon.
class TdxRibbonContextCommands
{
public:
    enum Command : int
    {
        kMoreCommands = 1,
        kQATPosition = 2,
        kQATAddRemove = 3,
        kMinimizeRibbon = 4,
    };

    explicit TdxRibbonContextCommands(TdxCustomRibbon* ribbon);
    ~TdxRibbonContextCommands();
    TdxRibbonContextCommands(const TdxRibbonContextCommands&) = delete;
    TdxRibbonContextCommands& operator=(const TdxRibbonContextCommands&) = delete;

    // Fills links with the commands items asks for; without rpmiItems the menu's own commands go.
    // linkUnderMenu is the link the menu was opened on (none for a group window's menu, whose
    // toolbar is then groupToolbar).
    void AddRibbonPopupCommands(TdxBarItemLinks* links, TdxRibbonPopupMenuItems items, const TNotifyEvent& onClick,
                                TdxBarItemLink* linkUnderMenu = nullptr, TdxBar* groupToolbar = nullptr);
    // The OnClick of every command: acts by the command's tag.
    void PopupMenuItemClick(TObject* sender);

    bool CanAddToQAT() const;
    void AddLinkToQAT();
    // A group window's menu puts a group button for its toolbar on the quick-access toolbar.
    void AddGroupButtonToQAT();
    void RemoveLinkFromQAT();
    AnsiString GetQATPositionCaption() const;
    int Count() const;

private:
    TdxBarButton* AddCommand(TdxBarItemLinks* links, const AnsiString& caption, int tag, bool beginGroup,
                             const TNotifyEvent& onClick);
    bool QATContainsLinkUnderMenu() const;

    TdxCustomRibbon* FRibbon;
    std::unique_ptr<TComponentList> FCommands;
    TdxBarItemLink* FLinkUnderMenu = nullptr;
    TdxBar* FGroupToolbar = nullptr;
};
