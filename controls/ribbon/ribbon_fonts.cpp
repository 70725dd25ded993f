/*
 * Keeps a ribbon's fonts for tab headers, groups and group headers, together with the system's
 * caption font. UpdateFonts and ResetFont derive the fonts outside the assigned set from the
 * ribbon, its bar manager and its skin, while FontChanged puts a font into that set when it is
 * edited from outside. Both routes write to the same TFont objects, so FLocked tells them apart:
 * while it is set, a change is the class's own and FontChanged ignores it. Drawing code gets its
 * fonts from the Get...Font methods, which copy into one shared scratch font and colour the copy,
 * leaving the kept fonts untouched.
 */
#include "controls/ribbon/ribbon_fonts.h"

#include "controls/bars/bar_manager.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "platform/forms/custom_form.h"
#include "platform/user/system_metrics.h"

namespace
{
// Same order as TdxRibbonAssignedFont: tab header 0, group 1, group header 2.
const TEnumInfo kAssignedFontInfo{{"afTabHeader", "afGroup", "afGroupHeader"}};

void AssignLogFont(TFont* font, const LOGFONT& lf)
{
    font->SetName(lf.lfFaceName);
    font->SetHeight(lf.lfHeight);
    font->SetCharset(lf.lfCharSet);
    TFontStyles style;
    // TFont knows only bold or not: a weight of 600 stays plain, 700 and 900 both become fsBold.
    if (lf.lfWeight >= FW_BOLD)
        style.Include(fsBold);
    if (lf.lfItalic != 0)
        style.Include(fsItalic);
    font->SetStyle(style);
}
} // namespace

template <> void ClassDescription<TdxRibbonFonts>::Describe(TClassTables& t)
{
    using F = TdxRibbonFonts;
    t.Property("AssignedFonts", &F::GetAssignedFonts, &F::SetAssignedFonts, kAssignedFontInfo)
        .Default(TdxRibbonAssignedFonts{});
    t.Property("DocumentNameColor", &F::GetDocumentNameColor, &F::SetDocumentNameColor)
        .Default(clDefault)
        .NamedValues(ColorIdentMap);
    // A font is stored only while it is in the assigned set; one that follows the ribbon is
    // derived again by UpdateFonts.
    t.Property("Group", &F::GetGroup, &F::SetGroup).Stored(&F::IsGroupStored);
    t.Property("GroupHeader", &F::GetGroupHeader, &F::SetGroupHeader).Stored(&F::IsGroupHeaderStored);
    t.Property("TabHeader", &F::GetTabHeader, &F::SetTabHeader).Stored(&F::IsTabHeaderStored);
}
IMPLEMENT_CLASS(TdxRibbonFonts)

TdxRibbonFonts::TdxRibbonFonts(TdxCustomRibbon* ribbon)
    : FCaptionFont(std::make_unique<TFont>()), FFont(std::make_unique<TFont>()), FRibbon(ribbon)
{
    // The handlers are hooked up before the first UpdateFonts, which locks, so filling the fonts
    // here assigns none of them.
    for (auto& font : FFonts) {
        font = std::make_unique<TFont>();
        font->OnChange = TNotifyEvent(this, &TdxRibbonFonts::FontChanged);
    }
    UpdateFonts();
}

TdxRibbonFonts::~TdxRibbonFonts() = default;

// The order matters. Copying a font can run FontChanged, which marks it as assigned, so the
// source's set goes in last. With a source set of {afGroup}, all three may be marked after the
// loop; SetAssignedFonts then cuts the set back to {afGroup} and gives fonts 0 and 2 the ribbon's
// font.
void TdxRibbonFonts::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TdxRibbonFonts*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    FRibbon->BeginUpdate();
    try {
        SetDocumentNameColor(other->FDocumentNameColor);
        for (int i = 0; i < 3; ++i)
            SetFontByIndex(i, other->FFonts[i].get());
        SetAssignedFonts(other->FAssignedFonts);
    } catch (...) {
        FRibbon->EndUpdate();
        throw;
    }
    FRibbon->EndUpdate();
}

void TdxRibbonFonts::SetAssignedFonts(TdxRibbonAssignedFonts value)
{
    if (FAssignedFonts == value)
        return;
    // Locked so that FontChanged does not take these copies for user changes.
    FLocked = true;
    for (int i = 0; i < 3; ++i)
        if (!value.Contains(TdxRibbonAssignedFont(i)))
            FFonts[i]->Assign(FRibbon->GetFont());
    FLocked = false;
    FAssignedFonts = value;
    FRibbon->Changed();
}

void TdxRibbonFonts::SetDocumentNameColor(TColor value)
{
    if (FDocumentNameColor == value)
        return;
    FDocumentNameColor = value;
    FRibbon->UpdateFormNonClientArea();
}

void TdxRibbonFonts::SetFontByIndex(int index, TFont* value)
{
    FFonts[index]->Assign(value);
}

int TdxRibbonFonts::IndexOf(TObject* font) const
{
    for (int i = 0; i < 3; ++i)
        if (FFonts[i].get() == font)
            return i;
    return -1;
}

// Later sources win: the bar manager's font, when there is one, replaces the ribbon's, and the
// skin then sets the colour. The tab header gets no colour here because GetTabHeaderFont sets it
// on each call.
void TdxRibbonFonts::ResetFont(int index)
{
    TFont* font = FFonts[index].get();
    font->Assign(FRibbon->GetFont());
    if (FRibbon->BarManagerAvailable())
        font->Assign(FRibbon->GetBarManager()->GetFont());
    if (TdxCustomRibbonSkin* skin = FRibbon->GetSkin()) {
        if (index == afGroup)
            font->SetColor(skin->GetTextColor(6));
        else if (index == afGroupHeader)
            font->SetColor(skin->GetTextColor(7));
    }
}

void TdxRibbonFonts::UpdateFonts()
{
    NONCLIENTMETRICS metrics;
    // The call needs the structure's size filled in first; if it fails, the caption font keeps its
    // former value.
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        AssignLogFont(FCaptionFont.get(), metrics.lfCaptionFont);
    FLocked = true;
    try {
        for (int i = 0; i < 3; ++i)
            if (!FAssignedFonts.Contains(TdxRibbonAssignedFont(i)))
                ResetFont(i);
    } catch (...) {
        FLocked = false;
        throw;
    }
    FLocked = false;
}

// A font the user changed becomes an assigned one: later skin and manager changes leave it.
void TdxRibbonFonts::FontChanged(TObject* sender)
{
    if (FLocked || FRibbon->IsLoading())
        return;
    // A sender that is none of the three fonts gives -1: the set stays as it is, but the ribbon is
    // still refreshed.
    const int index = IndexOf(sender);
    FRibbon->BeginUpdate();
    try {
        if (index >= 0)
            FAssignedFonts.Include(TdxRibbonAssignedFont(index));
        if (TdxRibbonTab* tab = FRibbon->GetActiveTab())
            tab->RepaintGroups();
    } catch (...) {
        FRibbon->EndUpdate();
        FRibbon->Changed();
        FRibbon->UpdateFormNonClientArea();
        throw;
    }
    FRibbon->EndUpdate();
    FRibbon->Changed();
    FRibbon->UpdateFormNonClientArea();
}

TFont* TdxRibbonFonts::GetFormCaptionFont(bool isActive)
{
    // With neither composition nor a skin, the copy keeps the caption font's own colour.
    FFont->Assign(FCaptionFont.get());
    if (IsCompositionEnabled()) {
        TCustomForm* form = FRibbon->GetRibbonForm();
        if (form != nullptr && form->GetWindowState() == wsMaximized)
            FFont->SetColor(clWindow);
        else
            FFont->SetColor(isActive ? clCaptionText : clInactiveCaptionText);
    } else if (TdxCustomRibbonSkin* skin = FRibbon->GetSkin()) {
        FFont->SetColor(skin->GetTextColor(isActive ? 0 : 1));
    }
    return FFont.get();
}

// No colour is set here: an unassigned group font got its skin colour in ResetFont, an assigned
// one keeps the user's.
TFont* TdxRibbonFonts::GetGroupFont()
{
    FFont->Assign(GetGroup());
    return FFont.get();
}

TFont* TdxRibbonFonts::GetGroupHeaderFont()
{
    FFont->Assign(GetGroupHeader());
    if (TdxCustomRibbonSkin* skin = FRibbon->GetSkin())
        FFont->SetColor(skin->GetTextColor(7));
    return FFont.get();
}

// The tab header's colour always comes from the skin, whatever the font's own colour says.
TFont* TdxRibbonFonts::GetTabHeaderFont(bool isActive)
{
    FFont->Assign(GetTabHeader());
    if (TdxCustomRibbonSkin* skin = FRibbon->GetSkin())
        FFont->SetColor(skin->GetTextColor(isActive ? 5 : 4));
    return FFont.get();
}
