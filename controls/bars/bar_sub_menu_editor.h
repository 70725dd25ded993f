#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/forms/custom_form.h"

class TdxBarItemLinks;
class TdxBarSubMenuControl;

// A caption-only window that carries a sub-menu's own menu window directly below it, so that
// commands can be dragged into the menu, moved and removed there while the manager customizes.
// One per process; it goes with the sub-menu's owner and when customizing ends.
class TdxBarSubMenuEditor : public TForm
{
    DECLARE_CLASS(TdxBarSubMenuEditor, TForm)

public:
    explicit TdxBarSubMenuEditor(TComponent* owner) : TForm(owner) {}
    ~TdxBarSubMenuEditor() override;

    TdxBarItemLinks* GetLinks() const { return FLinks; }
    // Nil releases the editor.
    void SetLinks(TdxBarItemLinks* links);
    // The menu window that shows the links now; nullptr when none.
    TdxBarSubMenuControl* MenuControl() const;

    // Handlers bound by the description.
    void FormActivate(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);

protected:
    void CreateParams(TCreateParams& params) override;
    void Notification(TComponent* component, TOperation operation) override;
    void WndProc(TMessage& message) override;

private:
    void PlaceMenu();
    // The manager is dragging a command that the edited links' owner cannot take.
    bool RefusesDraggedItem() const;
    TdxBarItemLinks* FLinks = nullptr;
    TComponent* FLinksOwner = nullptr;
    Integer FMenuWidth = 0;
};

// Opens the editor on the links (putting their manager into customizing mode first).
void ShowSubMenuEditor(TdxBarItemLinks* links);
TdxBarSubMenuEditor* GetSubMenuEditor();
// Frees the editor, if any (customizing ended).
void FreeSubMenuEditor();
// The open editor shows (without activation) and hides with the form (the flags of the form's
// window-position change).
void SubMenuEditorFollowsOwner(UINT windowPosFlags);
