#pragma once

#include "platform/classes/persistent.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/delegate.h"

class TFormPlacement;

// A link through which another component (the utility draw grid, for example) keeps its own data
// beside a form's placement: the placement calls DoSave while it saves and DoLoad while it
// restores, with its store open, so the handlers can read and write through StoreObject under
// RootSection plus a name of their own.
class TIniLink : public TPersistent
{
    DECLARE_CLASS(TIniLink, TPersistent)

public:
    TIniLink() = default;
    ~TIniLink() override;
    TIniLink(const TIniLink&) = delete;
    TIniLink& operator=(const TIniLink&) = delete;

    // The placement this link hangs on (nullptr for none).
    TFormPlacement* Placement() const { return FPlacement; }
    // Moves the link from its old placement to value (nullptr detaches it).
    void AttachStore(TFormPlacement* value);
    void SetPlacement(TFormPlacement* value) { AttachStore(value); }

    // The placement's open store while it saves or restores: a TRegIniFile or a TIniFile (as
    // the store routines take it), or nullptr when there is no placement or no store is open.
    TObject* StoreObject() const;
    // The placement's own IniSection (not its default) followed by "\" when it is not empty.
    AnsiString RootSection() const;

    // Called by the placement; they fire OnSave / OnLoad when set.
    virtual void DoSave();
    virtual void DoLoad();

    TNotifyEvent OnSave;  // sender: this link
    TNotifyEvent OnLoad;  // sender: this link

private:
    TFormPlacement* FPlacement = nullptr;  // link; the placement clears it when it is destroyed

    friend class TFormPlacement;
};
