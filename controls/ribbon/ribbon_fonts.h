#pragma once

#include "platform/classes/persistent.h"
#include "platform/forms/colors.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/enum_set.h"

#include <memory>

class TdxCustomRibbon;

enum TdxRibbonAssignedFont : unsigned char
{
    afTabHeader = 0,
    afGroup = 1,
    afGroupHeader = 2,
};
using TdxRibbonAssignedFonts = TSet<TdxRibbonAssignedFont>;

// The fonts of the tab headers, group contents and group captions, the form caption font and the
// colour of the document name. A font the user did not assign follows the ribbon (or its bar
// manager) and takes its colour from the skin's text table.
class TdxRibbonFonts : public TPersistent
{
    DECLARE_CLASS(TdxRibbonFonts, TPersistent)

public:
    explicit TdxRibbonFonts(TdxCustomRibbon* ribbon);
    ~TdxRibbonFonts() override;

    void Assign(TPersistent* source) override;

    TdxCustomRibbon* GetRibbon() const { return FRibbon; }
    TdxRibbonAssignedFonts GetAssignedFonts() const { return FAssignedFonts; }
    void SetAssignedFonts(TdxRibbonAssignedFonts value);
    TColor GetDocumentNameColor() const { return FDocumentNameColor; }
    void SetDocumentNameColor(TColor value);

    // Index 0 tab header, 1 group, 2 group header.
    TFont* GetFontByIndex(int index) const { return FFonts[index].get(); }
    void SetFontByIndex(int index, TFont* value);
    bool IsFontStoredByIndex(int index) const { return FAssignedFonts.Contains(TdxRibbonAssignedFont(index)); }
    TFont* GetTabHeader() const { return GetFontByIndex(0); }
    void SetTabHeader(TFont* value) { SetFontByIndex(0, value); }
    TFont* GetGroup() const { return GetFontByIndex(1); }
    void SetGroup(TFont* value) { SetFontByIndex(1, value); }
    TFont* GetGroupHeader() const { return GetFontByIndex(2); }
    void SetGroupHeader(TFont* value) { SetFontByIndex(2, value); }
    bool IsTabHeaderStored() const { return IsFontStoredByIndex(0); }
    bool IsGroupStored() const { return IsFontStoredByIndex(1); }
    bool IsGroupHeaderStored() const { return IsFontStoredByIndex(2); }

    // Re-derives the caption font from the system and every unassigned font from the ribbon.
    void UpdateFonts();

    // Each getter fills one scratch font and returns it: valid until the next getter call.
    virtual TFont* GetFormCaptionFont(bool isActive);
    virtual TFont* GetGroupFont();
    virtual TFont* GetGroupHeaderFont();
    virtual TFont* GetTabHeaderFont(bool isActive);

private:
    void FontChanged(TObject* sender);
    int IndexOf(TObject* font) const;
    void ResetFont(int index);

    TdxRibbonAssignedFonts FAssignedFonts;
    TColor FDocumentNameColor = clDefault;
    std::unique_ptr<TFont> FCaptionFont;
    std::unique_ptr<TFont> FFont;  // the scratch font the getters return
    std::unique_ptr<TFont> FFonts[3];
    bool FLocked = false;
    TdxCustomRibbon* FRibbon;
};
