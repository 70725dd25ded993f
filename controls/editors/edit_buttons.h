#pragma once

#include "platform/classes/collection.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/delegate.h"

#include <memory>

class TBitmap;
class TcxEditButtons;

// What a button shows: "..." , a drop-down arrow, its glyph, or its caption.
enum TcxEditButtonKind : Byte
{
    bkEllipsis,
    bkDown,
    bkGlyph,
    bkText
};

// One button beside an editor's text. A setter reports a change only when the value differs, so
// that the editor repaints once per real change.
class TcxEditButton : public TCollectionItem
{
    DECLARE_CLASS(TcxEditButton, TCollectionItem)

public:
    explicit TcxEditButton(TCollection* collection);
    ~TcxEditButton() override;

    void Assign(TPersistent* source) override;

    const AnsiString& GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& value);
    TAlignment GetContentAlignment() const { return FContentAlignment; }
    void SetContentAlignment(TAlignment value);
    bool GetDefault() const { return FDefault; }
    // At most one button of a collection is the default one: setting it clears the others.
    void SetDefault(bool value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Created empty on first read.
    TBitmap* GetGlyph() const;
    // nullptr frees the glyph; another bitmap is copied into the button's own.
    void SetGlyph(TBitmap* value);
    bool HasGlyph() const { return FGlyph != nullptr; }
    TcxEditButtonKind GetKind() const { return FKind; }
    void SetKind(TcxEditButtonKind value);
    bool GetLeftAlignment() const { return FLeftAlignment; }
    void SetLeftAlignment(bool value);
    bool GetStretchable() const { return FStretchable; }
    void SetStretchable(bool value);
    TColor GetTextColor() const { return FTextColor; }
    void SetTextColor(TColor value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    // The caption as drawn: accelerator prefixes removed.
    const AnsiString& GetVisibleCaption() const { return FVisibleCaption; }
    // 0: the layout computes the width; a positive value fixes it.
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer value);

    TcxEditButtons* GetButtons() const;

private:
    friend struct ClassDescription<TcxEditButton>;
    friend class TcxEditButtons;

    template <typename T>
    void Store(T& field, const T& value);
    void GlyphChanged(TObject* sender);
    bool IsGlyphStored() const;

    AnsiString FCaption;
    TAlignment FContentAlignment = taCenter;
    bool FDefault = false;
    bool FEnabled = true;
    mutable std::unique_ptr<TBitmap> FGlyph;
    TcxEditButtonKind FKind = bkDown;
    bool FLeftAlignment = false;
    bool FStretchable = true;
    TColor FTextColor = clBtnText;
    bool FVisible = true;
    AnsiString FVisibleCaption;
    Integer FWidth = 0;
};

// The buttons of one properties object. OnChange tells the properties (Sender: the collection)
// after any change of a button or of the collection.
class TcxEditButtons : public TOwnedCollection
{
    DECLARE_CLASS(TcxEditButtons, TOwnedCollection)

public:
    explicit TcxEditButtons(TPersistent* properties);

    TcxEditButton* Add();
    TcxEditButton* GetItem(Integer index) const;
    Integer GetVisibleCount() const;

    TNotifyEvent OnChange;

protected:
    void Update(TCollectionItem* item) override;
};

extern const TEnumInfo EditButtonKindInfo;
