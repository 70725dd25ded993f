#pragma once

#include "platform/classes/component.h"
#include "platform/classes/interfaces.h"
#include "platform/forms/colors.h"
#include "platform/rtl/enum_set.h"

#include <memory>
#include <vector>

class TBitmap;
class TFont;
class TcxCustomStyle;
class TcxStyleRepository;

enum TcxStyleValue
{
    svBitmap,
    svColor,
    svFont,
    svTextColor
};
using TcxStyleValues = TSet<TcxStyleValue>;

// Told when a style's content changes and when the style goes; a listener told of the removal
// removes itself.
class IcxStyleChangeListener : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{4D3A1E4B-53B4-4C59-9A05-7B0B1A4F6E21}");
    virtual void StyleContentChanged(TcxCustomStyle* style) = 0;
    virtual void StyleRemoved(TcxCustomStyle* style) = 0;

protected:
    ~IcxStyleChangeListener() = default;
};

// A named, streamable style kept in a repository, with listeners told of its changes.
class TcxCustomStyle : public TComponent
{
    DECLARE_CLASS(TcxCustomStyle, TComponent)

public:
    explicit TcxCustomStyle(TComponent* owner) : TComponent(owner) {}
    ~TcxCustomStyle() override;

    virtual void AddListener(IcxStyleChangeListener* listener);
    virtual void RemoveListener(IcxStyleChangeListener* listener);
    // Tells every listener, the last listed first.
    virtual void Changed();
    virtual void RestoreDefaults() {}
    Integer ListenerCount() const { return Integer(FListeners.size()); }

    TcxStyleRepository* GetStyleRepository() const { return FStyleRepository; }
    void SetStyleRepository(TcxStyleRepository* value);

    TComponent* GetParentComponent() const override;
    bool HasParent() const override { return FStyleRepository != nullptr; }
    void SetParentComponent(TComponent* value) override;
    void ReadState(TReader& reader) override;

protected:
    void BeforeDestruction() override;

private:
    void Detach();

    std::vector<IcxStyleChangeListener*> FListeners;  // links; each removes itself when told
    TcxStyleRepository* FStyleRepository = nullptr;  // link; the repository drops us when it goes
    bool FDetached = false;
};

// A style's background bitmap, colour, font and text colour; each counts only when assigned.
class TcxStyle : public TcxCustomStyle
{
    DECLARE_CLASS(TcxStyle, TcxCustomStyle)

public:
    explicit TcxStyle(TComponent* owner);
    ~TcxStyle() override;

    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;

    TcxStyleValues GetAssignedValues() const { return FAssignedValues; }
    void SetAssignedValues(TcxStyleValues value);
    TBitmap* GetBitmap() const { return FBitmap.get(); }
    void SetBitmap(TBitmap* value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value) { SetColorValue(FColor, value, svColor); }
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* value);
    TColor GetTextColor() const { return FTextColor; }
    void SetTextColor(TColor value) { SetColorValue(FTextColor, value, svTextColor); }

private:
    friend struct ClassDescription<TcxStyle>;
    void SetColorValue(TColor& field, TColor value, TcxStyleValue which);
    void BitmapChanged(TObject*);
    void FontChanged(TObject*);
    bool IsBitmapStored() const { return FAssignedValues.Contains(svBitmap); }
    bool IsColorStored() const { return FAssignedValues.Contains(svColor); }
    bool IsFontStored() const { return FAssignedValues.Contains(svFont); }
    bool IsTextColorStored() const { return FAssignedValues.Contains(svTextColor); }

    TcxStyleValues FAssignedValues;
    std::unique_ptr<TBitmap> FBitmap;
    TColor FColor;
    std::unique_ptr<TFont> FFont;
    TColor FTextColor;
};

// Holds styles on a form; they are written as its children.
class TcxStyleRepository : public TComponent
{
    DECLARE_CLASS(TcxStyleRepository, TComponent)

public:
    explicit TcxStyleRepository(TComponent* owner) : TComponent(owner) {}
    ~TcxStyleRepository() override;

    TcxCustomStyle* CreateItem(TClass styleClass) { return CreateItemEx(styleClass, this); }
    TcxCustomStyle* CreateItemEx(TClass styleClass, TComponent* owner);
    Integer GetCount() const { return Integer(FItems.size()); }
    TcxCustomStyle* GetItem(Integer index) const;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

private:
    friend class TcxCustomStyle;
    std::vector<TcxCustomStyle*> FItems;  // links; a style leaves the list as it goes
};

// Enters TcxStyle and the repository in the class registry for form reading (unit start-up).
void RegisterStyleClasses();
void UnregisterStyleClasses();
