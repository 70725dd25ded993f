/*
 * Holds the content of rich tooltips: a tip has a header, a description and a footer band, each
 * with text, alignment and glyph, and a repository owns the tips, their fonts and a shared footer.
 * A band asks the repository of its tip for its font, and the repository answers with an assigned
 * font or a default built on the screen's hint font. Font edits mark a font as assigned through
 * change notices, which are muted while defaults are set or a form loads. The tables at the end
 * publish these values for streaming.
 */
#include "controls/bars/bar_screen_tips.h"

#include "controls/foundation/unique_name.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/screen.h"
#include "platform/gdi/device_caps.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"

// Lengths are given for 96 pixels per inch. MulDiv rounds to the nearest pixel: 318 at 120 pixels
// per inch is 397.5 and becomes 398.
Integer ScaleScreenTipLength(Integer length)
{
    return MulDiv(length, GetVirtualScreen().PixelsPerInch, 96);
}

// --- Bands ----------------------------------------------------------------------------------------

TdxBarCustomScreenTipBand::TdxBarCustomScreenTipBand(TdxBarScreenTipBandType bandType)
    : FBandType(bandType), FGlyph(std::make_unique<TBitmap>())
{
    // Set before the handler is attached, so building the band sends no change notice.
    FGlyph->SetTransparent(true);
    FGlyph->OnChange = TNotifyEvent(this, &TdxBarCustomScreenTipBand::GlyphChanged);
}

TdxBarCustomScreenTipBand::~TdxBarCustomScreenTipBand()
{
    // Detached first, so that the bitmap's destruction cannot call back into a band that is going
    // away.
    FGlyph->OnChange = nullptr;
}

// Text and alignment are written directly and the glyph comes last, so whoever hears the bitmap's
// notice already sees the new text. The band type is not copied: a header filled from a footer is
// still a header.
void TdxBarCustomScreenTipBand::Assign(TPersistent* source)
{
    auto* band = dynamic_cast<TdxBarCustomScreenTipBand*>(source);
    if (band == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    FText = band->FText;
    FTextAlign = band->FTextAlign;
    SetGlyph(band->FGlyph.get());
}

// Copies into the band's own bitmap, so the caller keeps its bitmap and the change handler stays
// attached. Transparency is set again because the assignment can bring the source's setting.
void TdxBarCustomScreenTipBand::SetGlyph(TBitmap* value)
{
    FGlyph->Assign(value);  // the bitmap's change notice fires Changed
    FGlyph->SetTransparent(true);
}

bool TdxBarCustomScreenTipBand::HasGlyph() const
{
    return !FGlyph->GetEmpty();
}

void TdxBarCustomScreenTipBand::SetText(const AnsiString& value)
{
    // Equal text sends no notice, which spares listeners needless work; the alignment setter does
    // the same.
    if (FText != value) {
        FText = value;
        Changed();
    }
}

void TdxBarCustomScreenTipBand::SetTextAlign(TdxBarScreenTipBandTextAlign value)
{
    if (FTextAlign != value) {
        FTextAlign = value;
        Changed();
    }
}

void TdxBarCustomScreenTipBand::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TdxBarCustomScreenTipBand::GlyphChanged(TObject*)
{
    Changed();
}

TdxBarScreenTipBand::TdxBarScreenTipBand(TdxBarScreenTip* screenTip, TdxBarScreenTipBandType bandType)
    : TdxBarCustomScreenTipBand(bandType), FScreenTip(screenTip)
{
}

// The returned font belongs to the repository or to this function, and the caller must not free
// it.
TFont* TdxBarScreenTipBand::GetFont()
{
    if (TdxBarScreenTipRepository* repository = FScreenTip != nullptr ? FScreenTip->GetRepository() : nullptr)
        return repository->GetFont(GetBandType());
    // A tip outside a repository still draws, with the default font of its band.
    static TFont fallback;
    // One static font serves every band without a repository and is restyled at each call. A
    // header call makes it bold and a following description call makes the same object plain, so
    // use it before asking for another.
    TdxBarScreenTipRepository::SetDefaultFont(&fallback, GetBandType());
    return &fallback;
}

TdxBarScreenTipFooterBand::TdxBarScreenTipFooterBand(TdxBarScreenTipRepository* repository)
    : TdxBarCustomScreenTipBand(stbFooter), FRepository(repository)
{
}

TFont* TdxBarScreenTipFooterBand::GetFont()
{
    // Needs no null check: the repository creates this band with itself as argument and owns it.
    return FRepository->GetFooterFont();
}

// --- Screen tip -------------------------------------------------------------------------------------

TdxBarScreenTip::TdxBarScreenTip(TComponent* owner)
    : TcxComponentCollectionItem(owner),
      FHeader(std::make_unique<TdxBarScreenTipBand>(this, stbHeader)),
      FDescription(std::make_unique<TdxBarScreenTipBand>(this, stbDescription)),
      FFooter(std::make_unique<TdxBarScreenTipBand>(this, stbFooter))
{
}

TdxBarScreenTip::~TdxBarScreenTip() = default;

// Bands are copied by content, so each tip keeps its own band objects; the name is not copied.
void TdxBarScreenTip::Assign(TPersistent* source)
{
    auto* tip = dynamic_cast<TdxBarScreenTip*>(source);
    if (tip == nullptr) {
        TcxComponentCollectionItem::Assign(source);
        return;
    }
    FHeader->Assign(tip->FHeader.get());
    FDescription->Assign(tip->FDescription.get());
    FFooter->Assign(tip->FFooter.get());
    FUseHintAsHeader = tip->FUseHintAsHeader;
    FUseStandardFooter = tip->FUseStandardFooter;
    FWidth = tip->FWidth;
}

// A tip named ScreenTip1 with the header Save shows as ScreenTip1 - 'Save'.
AnsiString TdxBarScreenTip::GetDisplayName() const
{
    return Format("%s - '%s'", {Name(), FHeader->GetText()});
}

void TdxBarScreenTip::SetName(const AnsiString& value)
{
    // Read before the base call changes it, as the test below needs the former name.
    const AnsiString old = Name();
    TcxComponentCollectionItem::SetName(value);
    // While a form loads, the header text comes from the stream and must not be altered by naming.
    // The owner is checked too, since the tip itself may not carry the loading state yet.
    const bool loading = ComponentState().Contains(csLoading) || ComponentState().Contains(csReading) ||
                         (Owner() != nullptr && Owner()->ComponentState().Contains(csLoading));
    // A header still showing the old name follows the rename.
    if (!loading && FHeader->GetText() == old)
        FHeader->SetText(value);
}

// A width set by hand is returned as it stands, in pixels and unscaled; 0 means automatic. At 144
// pixels per inch the automatic width is 315, or 477 when the description has a glyph.
Integer TdxBarScreenTip::GetPanelWidth() const
{
    if (FWidth != 0)
        return FWidth;
    return ScaleScreenTipLength(FDescription->HasGlyph() ? 318 : 210);
}

// Found through the collection on each call rather than stored, so it follows the tip when it
// changes collections. Null for a tip outside a collection or under another kind of parent.
TdxBarScreenTipRepository* TdxBarScreenTip::GetRepository() const
{
    return GetCollection() != nullptr ? dynamic_cast<TdxBarScreenTipRepository*>(GetCollection()->GetParentComponent())
                                      : nullptr;
}

// The tip's own footer is kept while the standard one is in use, and is also the fallback when
// there is no repository.
TdxBarCustomScreenTipBand* TdxBarScreenTip::GetFooterBand() const
{
    TdxBarScreenTipRepository* repository = GetRepository();
    if (FUseStandardFooter && repository != nullptr)
        return repository->GetStandardFooter();
    return FFooter.get();
}

// Lets a tip created under a parent component find the collection it belongs in; null tells that
// the parent is not a repository.
TcxComponentCollection* TdxBarScreenTip::GetCollectionFromParent(TComponent* parent)
{
    auto* repository = dynamic_cast<TdxBarScreenTipRepository*>(parent);
    return repository != nullptr ? repository->GetItems() : nullptr;
}

TdxBarScreenTipCollection::TdxBarScreenTipCollection(TComponent* parentComponent)
    : TcxComponentCollection(parentComponent, ClassOf<TdxBarScreenTip>())
{
}

// Uniqueness is judged among the owner's components, so an item without an owner stays unnamed.
void TdxBarScreenTipCollection::SetItemName(TcxComponentCollectionItem* item)
{
    TComponent* owner = item->Owner();
    if (owner != nullptr)
        item->SetName(CreateUniqueName(owner, nullptr, item, "ScreenTip", ""));
}

// --- Repository ------------------------------------------------------------------------------------

TdxBarScreenTipRepository::TdxBarScreenTipRepository(TComponent* owner)
    : TComponent(owner), FScratchFont(std::make_unique<TFont>())
{
    FItems = CreateItems();
    FSettingDefaults = true;
    // The band types are consecutive and double as indexes into FFonts, here and in the other
    // loops; a new type has to keep both true.
    for (int type = stbHeader; type <= stbFooter; ++type) {
        FFonts[type] = std::make_unique<TFont>();
        SetDefaultFont(FFonts[type].get(), TdxBarScreenTipBandType(type));
    }
    FSettingDefaults = false;
    // Attached after the defaults are in place; from here on an edit of a font reaches
    // FontChanged.
    FFonts[stbHeader]->OnChange = TNotifyEvent([this](TObject*) { FontChanged(stbHeader); });
    FFonts[stbDescription]->OnChange = TNotifyEvent([this](TObject*) { FontChanged(stbDescription); });
    FFonts[stbFooter]->OnChange = TNotifyEvent([this](TObject*) { FontChanged(stbFooter); });
    FStandardFooter = std::make_unique<TdxBarScreenTipFooterBand>(this);
}

TdxBarScreenTipRepository::~TdxBarScreenTipRepository()
{
    // The handlers capture this repository, so they are cut before the fonts are destroyed.
    for (auto& font : FFonts)
        font->OnChange = nullptr;
    // The tips go while the repository is still whole, because they reach it through the
    // collection's parent.
    FItems->Clear();
}

std::unique_ptr<TdxBarScreenTipCollection> TdxBarScreenTipRepository::CreateItems()
{
    return std::make_unique<TdxBarScreenTipCollection>(this);
}

// Takes face and size from the hint font, then sets the colour and replaces the whole style: bold
// for header and footer, plain for the description. Any italic or underline of the hint font is
// dropped. Without a Screen the font keeps its face and size.
void TdxBarScreenTipRepository::SetDefaultFont(TFont* font, TdxBarScreenTipBandType bandType)
{
    if (Screen() != nullptr)
        font->Assign(Screen()->HintFont());
    font->SetColor(kScreenTipFontColor);
    TFontStyles style;
    if (bandType != stbDescription)
        style.Include(fsBold);
    font->SetStyle(style);
}

// Records that the user chose this font. Changes made while setting defaults or loading do not
// count; in a load the assigned set arrives as a property of its own.
void TdxBarScreenTipRepository::FontChanged(TdxBarScreenTipBandType bandType)
{
    const bool loading = ComponentState().Contains(csLoading) || ComponentState().Contains(csReading);
    if (!FSettingDefaults && !loading)
        FAssignedFonts.Include(bandType);
}

// Assigning fires the font's change notice, so outside a load setting a font also marks it as
// assigned. The description and footer setters work alike.
void TdxBarScreenTipRepository::SetHeaderFont(TFont* value)
{
    FFonts[stbHeader]->Assign(value);
}

void TdxBarScreenTipRepository::SetDescriptionFont(TFont* value)
{
    FFonts[stbDescription]->Assign(value);
}

void TdxBarScreenTipRepository::SetFooterFont(TFont* value)
{
    FFonts[stbFooter]->Assign(value);
}

void TdxBarScreenTipRepository::SetAssignedFonts(TdxScreenTipRepositoryFonts value)
{
    FAssignedFonts = value;
    // A font no longer assigned goes back to its default. One a description assigns starts
    // plain: the description holds only where it differs from a plain font (a header's plain
    // style is not written, yet its default is bold).
    const bool reading = ComponentState().Contains(csReading);
    TFont plain;
    // Muted for the whole loop: otherwise writing a default would fire FontChanged and put the
    // font straight back into the assigned set. With only stbHeader in the value, description and
    // footer return to defaults and the header keeps its font, unless reading.
    FSettingDefaults = true;
    for (int type = stbHeader; type <= stbFooter; ++type) {
        if (!value.Contains(TdxBarScreenTipBandType(type)))
            SetDefaultFont(FFonts[type].get(), TdxBarScreenTipBandType(type));
        else if (reading)
            FFonts[type]->Assign(&plain);
    }
    FSettingDefaults = false;
}

TFont* TdxBarScreenTipRepository::GetFont(TdxBarScreenTipBandType bandType)
{
    if (FAssignedFonts.Contains(bandType))
        return FFonts[bandType].get();
    // Rebuilt at every call, so an unassigned font follows later changes of the hint font. The
    // scratch font is shared by all bands: a second call for another band restyles the one
    // returned before.
    SetDefaultFont(FScratchFont.get(), bandType);
    return FScratchFont.get();
}

void TdxBarScreenTipRepository::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TdxBarScreenTipRepository*>(source);
    if (other == nullptr) {
        TComponent::Assign(source);
        return;
    }
    FItems->Assign(other->FItems.get());
    FStandardFooter->Assign(other->FStandardFooter.get());
    // Copying marks each font as assigned through its notice. SetAssignedFonts must therefore come
    // after, to restore the source's set and return the others to their defaults.
    for (int type = stbHeader; type <= stbFooter; ++type)
        FFonts[type]->Assign(other->FFonts[type].get());
    SetAssignedFonts(other->FAssignedFonts);
    FShowDescription = other->FShowDescription;
}

// Hands the streaming system only the tips owned by the root being written; a tip with another
// owner is left to that owner.
void TdxBarScreenTipRepository::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    for (Integer i = 0; i < FItems->GetCount(); ++i) {
        TdxBarScreenTip* tip = FItems->Items(i);
        if (tip->Owner() == root)
            proc(tip);
    }
}

// --- Published values ---------------------------------------------------------------------------------

namespace
{
const TEnumInfo kBandTypeInfo{{"stbHeader", "stbDescription", "stbFooter"}};
const TEnumInfo kBandTextAlignInfo{{"stbtaLeft", "stbtaRight"}};
} // namespace

template <> void ClassDescription<TdxBarCustomScreenTipBand>::Describe(TClassTables& t)
{
    using B = TdxBarCustomScreenTipBand;
    t.Property("Glyph", &B::GetGlyph, &B::SetGlyph).Stored(&B::IsGlyphStored);
    t.Property("Text", &B::GetText, &B::SetText);
    // Default only decides whether the value is written to the stream. It does not set the field,
    // so the band's initial alignment has to match it.
    t.Property("TextAlign", &B::GetTextAlign, &B::SetTextAlign, kBandTextAlignInfo).Default(stbtaRight);
}
IMPLEMENT_CLASS(TdxBarCustomScreenTipBand)

template <> void ClassDescription<TdxBarScreenTipBand>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarScreenTipBand)

template <> void ClassDescription<TdxBarScreenTipFooterBand>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarScreenTipFooterBand)

template <> void ClassDescription<TdxBarScreenTip>::Describe(TClassTables& t)
{
    using S = TdxBarScreenTip;
    t.Property("Header", &S::GetHeader, &S::SetHeader);
    t.Property("Description", &S::GetDescription, &S::SetDescription);
    t.Property("Footer", &S::GetFooter, &S::SetFooter);
    t.Property("UseHintAsHeader", &S::GetUseHintAsHeader, &S::SetUseHintAsHeader).Default(false);
    t.Property("UseStandardFooter", &S::GetUseStandardFooter, &S::SetUseStandardFooter).Default(false);
    // 0 stands for the automatic width, so a width computed for one screen never ends up in the
    // stream.
    t.Property("Width", &S::GetWidth, &S::SetWidth).Default(0);
}
IMPLEMENT_CLASS(TdxBarScreenTip)

template <> void ClassDescription<TdxBarScreenTipCollection>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarScreenTipCollection)

template <> void ClassDescription<TdxBarScreenTipRepository>::Describe(TClassTables& t)
{
    using R = TdxBarScreenTipRepository;
    // Listed ahead of the fonts because its setter overwrites all three while reading; a font
    // value read before it would be lost.
    t.Property("AssignedFonts", &R::GetAssignedFonts, &R::SetAssignedFonts, kBandTypeInfo);
    t.Property("DescriptionFont", &R::GetDescriptionFont, &R::SetDescriptionFont).Stored(&R::IsDescriptionFontStored);
    t.Property("FooterFont", &R::GetFooterFont, &R::SetFooterFont).Stored(&R::IsFooterFontStored);
    t.Property("HeaderFont", &R::GetHeaderFont, &R::SetHeaderFont).Stored(&R::IsHeaderFontStored);
    t.Property("ShowDescription", &R::GetShowDescription, &R::SetShowDescription).Default(true);
    t.Property("StandardFooter", &R::GetStandardFooter, &R::SetStandardFooter);
}
IMPLEMENT_CLASS(TdxBarScreenTipRepository)
