#pragma once

#include "controls/navbar/navbar_collection.h"
#include "platform/classes/persistent.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/picture.h"
#include "platform/rtl/delegate.h"

#include <functional>
#include <memory>
#include <vector>

class TdxBaseNavBarStyle;
using TdxNavBarStyleChangeHandler = std::function<void(TdxBaseNavBarStyle* style, TdxNavBarChangeType kind)>;

// A set of visual values (two colours with alpha, a gradient, a font, a picture, two alignments)
// and the set of those values that were explicitly assigned.
class TdxBaseNavBarStyle : public TPersistent
{
    DECLARE_CLASS(TdxBaseNavBarStyle, TPersistent)

public:
    explicit TdxBaseNavBarStyle(TPersistent* owner = nullptr);
    ~TdxBaseNavBarStyle() override;

    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() override { return FOwner; }
    // Setting a value adds it to the assigned values.
    virtual bool TracksAssignedValues() const { return true; }
    // The neutral values, no assigned values, no change reported.
    void Reset();

    Byte GetAlphaBlending() const { return FAlphaBlending; }
    void SetAlphaBlending(Byte value);
    Byte GetAlphaBlending2() const { return FAlphaBlending2; }
    void SetAlphaBlending2(Byte value);
    TdxBarStyleAssignedValues GetAssignedValues() const { return FAssignedValues; }
    void SetAssignedValues(TdxBarStyleAssignedValues value);
    TColor GetBackColor() const { return FBackColor; }
    void SetBackColor(TColor value);
    TColor GetBackColor2() const { return FBackColor2; }
    void SetBackColor2(TColor value);
    TdxBarStyleGradientMode GetGradientMode() const { return FGradientMode; }
    void SetGradientMode(TdxBarStyleGradientMode value);
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* value);
    TPicture* GetImage() const { return FImage.get(); }
    void SetImage(TPicture* value);
    TdxBarStyleHAlignment GetHAlignment() const { return FHAlignment; }
    void SetHAlignment(TdxBarStyleHAlignment value);
    TdxBarStyleVAlignment GetVAlignment() const { return FVAlignment; }
    void SetVAlignment(TdxBarStyleVAlignment value);

    TdxNavBarStyleChangeHandler OnChangeHandler;

protected:
    virtual void Changed(TdxNavBarChangeType kind);

private:
    void Assigned(TdxBarStyleAssignedValue value);
    void FontChanged(TObject* sender);
    void ImageChanged(TObject* sender);

    TPersistent* FOwner;
    Byte FAlphaBlending = 255;
    Byte FAlphaBlending2 = 255;
    TdxBarStyleAssignedValues FAssignedValues;
    TColor FBackColor = clWhite;
    TColor FBackColor2 = clWhite;
    TdxBarStyleGradientMode FGradientMode = gmHorizontal;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPicture> FImage;
    TdxBarStyleHAlignment FHAlignment = haLeft;
    TdxBarStyleVAlignment FVAlignment = vaCenter;
    Integer FQuiet = 0;  // Reset and Assign report their own outcome
};

// A style that publishes its assigned values (written last, so reading ends with the stored set).
class TdxNavBarStyle : public TdxBaseNavBarStyle
{
    DECLARE_CLASS(TdxNavBarStyle, TdxBaseNavBarStyle)

public:
    explicit TdxNavBarStyle(TPersistent* owner = nullptr) : TdxBaseNavBarStyle(owner) {}
};

class TdxNavBarDefaultStyles;

// One of the bar's twenty default styles: it holds the view's values until the user changes it.
class TdxNavBarDefaultStyle : public TdxBaseNavBarStyle
{
    DECLARE_CLASS(TdxNavBarDefaultStyle, TdxBaseNavBarStyle)

public:
    TdxNavBarDefaultStyle(TdxNavBarDefaultStyles* owner, Integer index);

    bool HasDefaultValues() const { return FDefaultValues; }
    Integer Index() const { return FIndex; }
    // Fills the style with the current view's values; the bar binds it.
    std::function<void(TdxNavBarDefaultStyle* style)> DefaultValuesRoutine;
    void ResetDefaultValues();

protected:
    void Changed(TdxNavBarChangeType kind) override;

private:
    TdxNavBarDefaultStyles* FStyles;
    Integer FIndex;
    bool FDefaultValues = true;
};

enum TdxNavBarDefaultStyleIndex
{
    dsBackground,
    dsButton,
    dsButtonPressed,
    dsButtonHotTracked,
    dsGroupBackground,
    dsGroupControl,
    dsGroupHeader,
    dsGroupHeaderActive,
    dsGroupHeaderActiveHotTracked,
    dsGroupHeaderActivePressed,
    dsGroupHeaderHotTracked,
    dsGroupHeaderPressed,
    dsHint,
    dsItem,
    dsItemDisabled,
    dsItemHotTracked,
    dsItemPressed,
    dsDropTargetGroup,
    dsDropTargetLink,
    dsNavigationPaneHeader
};
inline constexpr Integer kDefaultStyleCount = 20;

using TdxNavBarChangeEvent = TDelegate<void(TObject* sender, TdxNavBarChangeType kind)>;

// The twenty default styles of a bar, published by element name.
class TdxNavBarDefaultStyles : public TPersistent
{
    DECLARE_CLASS(TdxNavBarDefaultStyles, TPersistent)

public:
    explicit TdxNavBarDefaultStyles(TPersistent* owner);
    ~TdxNavBarDefaultStyles() override;

    Integer Count() const { return kDefaultStyleCount; }
    TdxNavBarDefaultStyle* Items(Integer index) const { return FStyles[std::size_t(index)].get(); }
    void SetItems(Integer index, TdxBaseNavBarStyle* value) { Items(index)->Assign(value); }
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() { --FUpdateCount; }
    Integer UpdateCount() const { return FUpdateCount; }
    void ResetDefaults(bool onlyUntouched);
    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() override { return FOwner; }

    TdxNavBarChangeEvent OnChange;

private:
    friend class TdxNavBarDefaultStyle;
    friend struct ClassDescription<TdxNavBarDefaultStyles>;
    // Give the published styles their type; the class description replaces their access.
    TdxNavBarDefaultStyle* FirstStyle() const { return Items(0); }
    void SetFirstStyle(TdxNavBarDefaultStyle* value) { SetItems(0, value); }
    void StyleChanged(TdxNavBarChangeType kind);

    std::vector<std::unique_ptr<TdxNavBarDefaultStyle>> FStyles;
    TPersistent* FOwner;
    Integer FUpdateCount = 0;
};

// A style the application hangs on the bar, its groups and its items.
class TdxNavBarStyleItem : public TdxNavBarComponentCollectionItem
{
    DECLARE_CLASS(TdxNavBarStyleItem, TdxNavBarComponentCollectionItem)

public:
    explicit TdxNavBarStyleItem(TComponent* owner);
    ~TdxNavBarStyleItem() override;

    TdxNavBarStyle* GetStyle() const { return FStyle.get(); }
    void SetStyle(TdxNavBarStyle* value);

protected:
    TcxComponentCollection* GetCollectionFromParent(TComponent* parent) override;

private:
    std::unique_ptr<TdxNavBarStyle> FStyle;
};

class TdxNavBarStyles : public TdxNavBarComponentCollection
{
    DECLARE_CLASS(TdxNavBarStyles, TdxNavBarComponentCollection)

public:
    explicit TdxNavBarStyles(TComponent* parent) : TdxNavBarComponentCollection(parent, ClassOf<TdxNavBarStyleItem>()) {}
    TdxNavBarStyleItem* Add() { return static_cast<TdxNavBarStyleItem*>(TcxComponentCollection::Add()); }
    TdxNavBarStyleItem* Items(Integer index) const { return static_cast<TdxNavBarStyleItem*>(GetItem(index)); }
};

// Where an element takes a value from: the style item when it assigns the value, else the default.
const TdxBaseNavBarStyle* ResolveStyle(TdxNavBarStyleItem* item, const TdxBaseNavBarStyle* defaultStyle,
                                       TdxBarStyleAssignedValue value);
