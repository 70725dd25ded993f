#pragma once

#include "controls/ribbon/status_bar.h"
#include "platform/rtl/enum_set.h"

#include <memory>
#include <vector>

class TBitmap;
class TcxTimer;

// Text with an optional image of the bar's image list.
class TdxStatusBarTextPanelStyle : public TdxStatusBarPanelStyle
{
    DECLARE_CLASS(TdxStatusBarTextPanelStyle, TdxStatusBarPanelStyle)

public:
    explicit TdxStatusBarTextPanelStyle(TdxStatusBarPanel* panel) : TdxStatusBarPanelStyle(panel) {}

    void Assign(TPersistent* source) override;
    void Draw(TcxCanvas* canvas, const TRect& r, TClass painter) override;

    bool GetAutoHint() const { return FAutoHint; }
    // One text panel of a bar holds AutoHint: setting it clears it everywhere first.
    void SetAutoHint(bool value);
    Integer GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer value);
    TdxStatusBarEllipsisType GetEllipsisType() const { return FEllipsisType; }
    void SetEllipsisType(TdxStatusBarEllipsisType value);

    TdxStatusBarTextEvent OnGetText;

private:
    friend struct ClassDescription<TdxStatusBarTextPanelStyle>;
    bool FAutoHint = false;
    Integer FImageIndex = -1;
    TdxStatusBarEllipsisType FEllipsisType = dxetNone;
};

enum TdxStatusBarStateIndicatorType : Byte
{
    sitOff,
    sitYellow,
    sitBlue,
    sitGreen,
    sitRed,
    sitTeal,
    sitPurple
};

// The 17 x 8 lamp of one indicator colour, drawn in code; ownership passes to the caller.
std::unique_ptr<TBitmap> CreateStateIndicatorBitmap(TdxStatusBarStateIndicatorType type);
// The resource name the lamp of that colour stands for ("DXSTATUSBAR_GRAY", ...).
const char* StateIndicatorResourceName(TdxStatusBarStateIndicatorType type);

class TdxStatusBarStateIndicatorItem : public TCollectionItem
{
    DECLARE_CLASS(TdxStatusBarStateIndicatorItem, TCollectionItem)

public:
    explicit TdxStatusBarStateIndicatorItem(TCollection* collection);
    ~TdxStatusBarStateIndicatorItem() override;
    void Assign(TPersistent* source) override;

    TdxStatusBarStateIndicatorType GetIndicatorType() const { return FIndicatorType; }
    void SetIndicatorType(TdxStatusBarStateIndicatorType value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    TBitmap* GetIndicatorBitmap() const { return FBitmap.get(); }

private:
    TdxStatusBarStateIndicatorType FIndicatorType = sitOff;
    bool FVisible = true;
    std::unique_ptr<TBitmap> FBitmap;
};

class TdxStatusBarStateIndicators : public TCollection
{
    DECLARE_CLASS(TdxStatusBarStateIndicators, TCollection)

public:
    TdxStatusBarStateIndicators();
    TdxStatusBarStateIndicatorItem* Add() { return static_cast<TdxStatusBarStateIndicatorItem*>(TCollection::Add()); }
    TdxStatusBarStateIndicatorItem* GetItem(Integer index) const
    {
        return static_cast<TdxStatusBarStateIndicatorItem*>(Items(index));
    }
    TNotifyEvent OnChange;

protected:
    void Update(TCollectionItem* item) override;
};

// A row of coloured lamps; as wide as its lamps.
class TdxStatusBarStateIndicatorPanelStyle : public TdxStatusBarPanelStyle
{
    DECLARE_CLASS(TdxStatusBarStateIndicatorPanelStyle, TdxStatusBarPanelStyle)

public:
    explicit TdxStatusBarStateIndicatorPanelStyle(TdxStatusBarPanel* panel);
    ~TdxStatusBarStateIndicatorPanelStyle() override;

    void Assign(TPersistent* source) override;
    bool CanSizing() override { return false; }
    void Draw(TcxCanvas* canvas, const TRect& r, TClass painter) override;
    Integer GetMinWidth() override;
    void RestoreDefaults() override;

    TdxStatusBarStateIndicators* GetIndicators() const { return FIndicators.get(); }
    void SetIndicators(TdxStatusBarStateIndicators* value) { FIndicators->Assign(value); }
    Integer GetSpacing() const { return FSpacing; }
    void SetSpacing(Integer value);

private:
    void IndicatorsChanged(TObject*) { Changed(); }
    std::unique_ptr<TdxStatusBarStateIndicators> FIndicators;
    Integer FSpacing = 4;
};

enum TdxStatusBarKeyboardState : Byte
{
    dxksCapsLock,
    dxksNumLock,
    dxksScrollLock,
    dxksInsert
};
using TdxStatusBarKeyboardStates = TSet<TdxStatusBarKeyboardState>;

class TdxStatusBarKeyboardStatePanelStyle;

// The caption and font colour of one key in its two states.
class TdxStatusBarKeyStateAppearance : public TPersistent
{
    DECLARE_CLASS(TdxStatusBarKeyStateAppearance, TPersistent)

public:
    TdxStatusBarKeyStateAppearance(TdxStatusBarKeyboardStatePanelStyle* style, Integer code, TColor activeColor,
                                   const AnsiString& activeCaption, const AnsiString& inactiveCaption);
    void Assign(TPersistent* source) override;

    Integer GetCode() const { return FCode; }
    TColor GetActiveFontColor() const { return FActiveFontColor; }
    void SetActiveFontColor(TColor value);
    TColor GetInactiveFontColor() const { return FInactiveFontColor; }
    void SetInactiveFontColor(TColor value);
    const AnsiString& GetActiveCaption() const { return FActiveCaption; }
    void SetActiveCaption(const AnsiString& value);
    const AnsiString& GetInactiveCaption() const { return FInactiveCaption; }
    void SetInactiveCaption(const AnsiString& value);

private:
    void Changed();
    TdxStatusBarKeyboardStatePanelStyle* FStyle;  // owner
    Integer FCode;
    TColor FActiveFontColor;
    TColor FInactiveFontColor = clBtnShadow;
    AnsiString FActiveCaption;
    AnsiString FInactiveCaption;
};

// Watches the lock keys every 100 ms and tells its owner once per change.
class TdxStatusBarKeyboardStateNotifier
{
public:
    explicit TdxStatusBarKeyboardStateNotifier(TNotifyEvent onChange);
    ~TdxStatusBarKeyboardStateNotifier();
    void AddKey(Integer code);
    void RemoveKey(Integer code);
    Integer KeyCount() const { return Integer(FKeys.size()); }
    // One poll, as the timer does it.
    void CheckKeys();

private:
    struct WatchedKey
    {
        Integer Code;
        Byte State;
    };
    std::vector<WatchedKey> FKeys;
    std::unique_ptr<TcxTimer> FTimer;
    TNotifyEvent FOnChange;
};

// The lock keys' states, each in its own cell.
class TdxStatusBarKeyboardStatePanelStyle : public TdxStatusBarPanelStyle
{
    DECLARE_CLASS(TdxStatusBarKeyboardStatePanelStyle, TdxStatusBarPanelStyle)

public:
    explicit TdxStatusBarKeyboardStatePanelStyle(TdxStatusBarPanel* panel);
    ~TdxStatusBarKeyboardStatePanelStyle() override;

    void Assign(TPersistent* source) override;
    bool CanSizing() override { return false; }
    bool DrawsOwnBorders() override { return !FFullRect; }
    void Draw(TcxCanvas* canvas, const TRect& r, TClass painter) override;
    Integer GetMinWidth() override;
    void RestoreDefaults() override;

    TdxStatusBarKeyboardStates GetKeyboardStates() const { return FKeyboardStates; }
    void SetKeyboardStates(TdxStatusBarKeyboardStates value);
    bool GetFullRect() const { return FFullRect; }
    void SetFullRect(bool value);
    TdxStatusBarKeyStateAppearance* GetAppearance(TdxStatusBarKeyboardState key) const
    {
        return FAppearances[key].get();
    }
    TdxStatusBarKeyboardStateNotifier* GetNotifier() const { return FNotifier.get(); }
    // Toggled on and not held down.
    bool IsKeyActive(TdxStatusBarKeyboardState key);
    // The caption the key's cell shows now.
    AnsiString KeyCaption(TdxStatusBarKeyboardState key);
    // The wider of the two captions in the style's font, plus 4.
    Integer CellWidth(TdxStatusBarKeyboardState key);

private:
    friend struct ClassDescription<TdxStatusBarKeyboardStatePanelStyle>;
    void KeysChanged(TObject*);
    TdxStatusBarKeyStateAppearance* CapsLockAppearance() const { return FAppearances[0].get(); }
    TdxStatusBarKeyStateAppearance* NumLockAppearance() const { return FAppearances[1].get(); }
    TdxStatusBarKeyStateAppearance* ScrollLockAppearance() const { return FAppearances[2].get(); }
    TdxStatusBarKeyStateAppearance* InsertAppearance() const { return FAppearances[3].get(); }
    void SetCapsLockAppearance(TdxStatusBarKeyStateAppearance* value) { FAppearances[0]->Assign(value); }
    void SetNumLockAppearance(TdxStatusBarKeyStateAppearance* value) { FAppearances[1]->Assign(value); }
    void SetScrollLockAppearance(TdxStatusBarKeyStateAppearance* value) { FAppearances[2]->Assign(value); }
    void SetInsertAppearance(TdxStatusBarKeyStateAppearance* value) { FAppearances[3]->Assign(value); }

    TdxStatusBarKeyboardStates FKeyboardStates{dxksCapsLock, dxksNumLock, dxksScrollLock, dxksInsert};
    bool FFullRect = false;
    std::unique_ptr<TdxStatusBarKeyStateAppearance> FAppearances[4];
    std::unique_ptr<TdxStatusBarKeyboardStateNotifier> FNotifier;
};

class TdxStatusBarContainerPanelStyle;

// The window a container panel places over itself; other controls sit on it.
class TdxStatusBarContainerControl : public TcxControl
{
    DECLARE_CLASS(TdxStatusBarContainerControl, TcxControl)

public:
    explicit TdxStatusBarContainerControl(TComponent* owner);
    ~TdxStatusBarContainerControl() override;
    TdxStatusBarContainerPanelStyle* GetPanelStyle() const { return FPanelStyle; }

protected:
    void Paint() override;
    bool HasScrollBars() override { return false; }

private:
    friend class TdxStatusBarContainerPanelStyle;
    TdxStatusBarContainerPanelStyle* FPanelStyle = nullptr;  // back link, cleared by the style
};

class TdxStatusBarContainerPanelStyle : public TdxStatusBarPanelStyle
{
    DECLARE_CLASS(TdxStatusBarContainerPanelStyle, TdxStatusBarPanelStyle)

public:
    explicit TdxStatusBarContainerPanelStyle(TdxStatusBarPanel* panel);
    ~TdxStatusBarContainerPanelStyle() override;

    void Assign(TPersistent* source) override;
    bool CanDelete() override;
    void Draw(TcxCanvas* canvas, const TRect& r, TClass painter) override;
    void VisibleChanged() override;
    void RestoreDefaults() override;

    bool GetAlignControl() const { return FAlignControl; }
    void SetAlignControl(bool value);
    TdxStatusBarContainerControl* GetContainer() const { return FContainer; }
    void SetContainer(TdxStatusBarContainerControl* value);

private:
    friend class TdxStatusBarContainerControl;
    bool FAlignControl = true;
    TdxStatusBarContainerControl* FContainer = nullptr;  // link both ways; owned by the bar's owner
};

extern const TEnumInfo StatusBarStateIndicatorTypeInfo;
extern const TEnumInfo StatusBarKeyboardStateInfo;
