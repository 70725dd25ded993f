#pragma once

#include "controls/foundation/component_collection.h"
#include "platform/classes/component.h"
#include "platform/classes/persistent.h"
#include "platform/forms/colors.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/enum_set.h"

#include <memory>

class TBitmap;
class TFont;
class TdxBarScreenTip;
class TdxBarScreenTipRepository;

enum TdxBarScreenTipBandType : unsigned char
{
    stbHeader,
    stbDescription,
    stbFooter
};
enum TdxBarScreenTipBandTextAlign : unsigned char
{
    stbtaLeft,
    stbtaRight
};
using TdxScreenTipRepositoryFonts = TSet<TdxBarScreenTipBandType>;

// The default colour of every screen-tip font: a dark grey, softer than black on the pale panel.
inline constexpr TColor kScreenTipFontColor = TColor(0x4C4C4C);

// One band of a screen tip: a text and an optional picture beside it. Every change fires OnChange.
class TdxBarCustomScreenTipBand : public TPersistent
{
    DECLARE_CLASS(TdxBarCustomScreenTipBand, TPersistent)

public:
    explicit TdxBarCustomScreenTipBand(TdxBarScreenTipBandType bandType);
    ~TdxBarCustomScreenTipBand() override;
    void Assign(TPersistent* source) override;

    TdxBarScreenTipBandType GetBandType() const { return FBandType; }
    TBitmap* GetGlyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* value);
    bool HasGlyph() const;
    const AnsiString& GetText() const { return FText; }
    void SetText(const AnsiString& value);
    TdxBarScreenTipBandTextAlign GetTextAlign() const { return FTextAlign; }
    void SetTextAlign(TdxBarScreenTipBandTextAlign value);
    bool IsGlyphStored() const { return HasGlyph(); }

    virtual void Changed();
    virtual TFont* GetFont() = 0;

    TNotifyEvent OnChange;

private:
    void GlyphChanged(TObject* sender);

    TdxBarScreenTipBandType FBandType;
    std::unique_ptr<TBitmap> FGlyph;
    AnsiString FText;
    TdxBarScreenTipBandTextAlign FTextAlign = stbtaRight;
};

// A band of one screen tip; its font is the repository's font of its band type.
class TdxBarScreenTipBand : public TdxBarCustomScreenTipBand
{
    DECLARE_CLASS(TdxBarScreenTipBand, TdxBarCustomScreenTipBand)

public:
    TdxBarScreenTipBand(TdxBarScreenTip* screenTip, TdxBarScreenTipBandType bandType);
    TdxBarScreenTip* GetScreenTip() const { return FScreenTip; }
    TFont* GetFont() override;

private:
    TdxBarScreenTip* FScreenTip;
};

// The footer a repository shares among the tips that use the standard footer.
class TdxBarScreenTipFooterBand : public TdxBarCustomScreenTipBand
{
    DECLARE_CLASS(TdxBarScreenTipFooterBand, TdxBarCustomScreenTipBand)

public:
    explicit TdxBarScreenTipFooterBand(TdxBarScreenTipRepository* repository);
    TFont* GetFont() override;

private:
    TdxBarScreenTipRepository* FRepository;
};

// A screen tip: up to three bands defined in a repository and attached to items.
class TdxBarScreenTip : public TcxComponentCollectionItem
{
    DECLARE_CLASS(TdxBarScreenTip, TcxComponentCollectionItem)

public:
    explicit TdxBarScreenTip(TComponent* owner);
    ~TdxBarScreenTip() override;
    void Assign(TPersistent* source) override;
    AnsiString GetDisplayName() const override;
    void SetName(const AnsiString& value) override;

    TdxBarScreenTipBand* GetHeader() const { return FHeader.get(); }
    void SetHeader(TdxBarScreenTipBand* value) { FHeader->Assign(value); }
    TdxBarScreenTipBand* GetDescription() const { return FDescription.get(); }
    void SetDescription(TdxBarScreenTipBand* value) { FDescription->Assign(value); }
    TdxBarScreenTipBand* GetFooter() const { return FFooter.get(); }
    void SetFooter(TdxBarScreenTipBand* value) { FFooter->Assign(value); }
    bool GetUseHintAsHeader() const { return FUseHintAsHeader; }
    void SetUseHintAsHeader(bool value) { FUseHintAsHeader = value; }
    bool GetUseStandardFooter() const { return FUseStandardFooter; }
    void SetUseStandardFooter(bool value) { FUseStandardFooter = value; }
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer value) { FWidth = value; }

    // The panel width in screen pixels: Width, or for 0 the default (wider with a description
    // picture) scaled from 96 dpi.
    Integer GetPanelWidth() const;
    // The repository whose collection holds the tip (nullptr outside one).
    TdxBarScreenTipRepository* GetRepository() const;
    // The band a footer is drawn from: the repository's standard footer when the tip uses it.
    TdxBarCustomScreenTipBand* GetFooterBand() const;

protected:
    TcxComponentCollection* GetCollectionFromParent(TComponent* parent) override;

private:
    std::unique_ptr<TdxBarScreenTipBand> FHeader, FDescription, FFooter;
    bool FUseHintAsHeader = false;
    bool FUseStandardFooter = false;
    Integer FWidth = 0;
};

// The tips of a repository; a new tip takes a unique name made from its class name.
class TdxBarScreenTipCollection : public TcxComponentCollection
{
    DECLARE_CLASS(TdxBarScreenTipCollection, TcxComponentCollection)

public:
    explicit TdxBarScreenTipCollection(TComponent* parentComponent);
    TdxBarScreenTip* Add() { return static_cast<TdxBarScreenTip*>(TcxComponentCollection::Add()); }
    TdxBarScreenTip* Items(Integer index) const { return static_cast<TdxBarScreenTip*>(GetItem(index)); }

protected:
    void SetItemName(TcxComponentCollectionItem* item) override;
};

// The component that holds screen tips, their fonts and the standard footer.
class TdxBarScreenTipRepository : public TComponent
{
    DECLARE_CLASS(TdxBarScreenTipRepository, TComponent)

public:
    explicit TdxBarScreenTipRepository(TComponent* owner);
    ~TdxBarScreenTipRepository() override;
    void Assign(TPersistent* source) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

    TdxBarScreenTipCollection* GetItems() const { return FItems.get(); }
    TFont* GetHeaderFont() const { return FFonts[stbHeader].get(); }
    void SetHeaderFont(TFont* value);
    TFont* GetDescriptionFont() const { return FFonts[stbDescription].get(); }
    void SetDescriptionFont(TFont* value);
    TFont* GetFooterFont() const { return FFonts[stbFooter].get(); }
    void SetFooterFont(TFont* value);
    TdxScreenTipRepositoryFonts GetAssignedFonts() const { return FAssignedFonts; }
    void SetAssignedFonts(TdxScreenTipRepositoryFonts value);
    TdxBarScreenTipFooterBand* GetStandardFooter() const { return FStandardFooter.get(); }
    void SetStandardFooter(TdxBarScreenTipFooterBand* value) { FStandardFooter->Assign(value); }
    bool GetShowDescription() const { return FShowDescription; }
    void SetShowDescription(bool value) { FShowDescription = value; }
    bool IsHeaderFontStored() const { return FAssignedFonts.Contains(stbHeader); }
    bool IsDescriptionFontStored() const { return FAssignedFonts.Contains(stbDescription); }
    bool IsFooterFontStored() const { return FAssignedFonts.Contains(stbFooter); }

    // The font a band of the type draws with: the assigned one, else the default for the type.
    TFont* GetFont(TdxBarScreenTipBandType bandType);

    // The default font of a band type: the screen's hint font in the tip grey, bold for the
    // header and the footer.
    static void SetDefaultFont(TFont* font, TdxBarScreenTipBandType bandType);

protected:
    virtual std::unique_ptr<TdxBarScreenTipCollection> CreateItems();

private:
    void FontChanged(TdxBarScreenTipBandType bandType);

    std::unique_ptr<TdxBarScreenTipCollection> FItems;
    std::unique_ptr<TFont> FFonts[3];
    std::unique_ptr<TFont> FScratchFont;
    TdxScreenTipRepositoryFonts FAssignedFonts;
    std::unique_ptr<TdxBarScreenTipFooterBand> FStandardFooter;
    bool FShowDescription = true;
    bool FSettingDefaults = false;
};

// Lengths of the screen-tip layout are given for 96 dpi: scaled to the screen's pixels per inch.
Integer ScaleScreenTipLength(Integer length);
