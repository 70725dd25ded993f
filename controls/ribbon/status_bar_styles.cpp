#include "controls/ribbon/status_bar_styles.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/cx_timer.h"
#include "controls/ribbon/status_bar_painters.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/image_list.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/format.h"
#include "platform/rtl/int_text.h"
#include "platform/user/window_api.h"

#include <algorithm>

const TEnumInfo StatusBarStateIndicatorTypeInfo{
    {"sitOff", "sitYellow", "sitBlue", "sitGreen", "sitRed", "sitTeal", "sitPurple"}};
const TEnumInfo StatusBarKeyboardStateInfo{{"dxksCapsLock", "dxksNumLock", "dxksScrollLock", "dxksInsert"}};

namespace
{
TcxCanvas* CanvasToMeasure(TdxCustomStatusBar* bar)
{
    return bar != nullptr ? bar->GetActiveCanvas() : GetScreenCanvas();
}
}  // namespace

// --- Text ----------------------------------------------------------------------------------

template <>
void ClassDescription<TdxStatusBarTextPanelStyle>::Describe(TClassTables& t)
{
    using S = TdxStatusBarTextPanelStyle;
    t.Property("AutoHint", &S::GetAutoHint, &S::SetAutoHint).Default(false);
    t.Property("ImageIndex", &S::GetImageIndex, &S::SetImageIndex).Default(-1);
    t.Property("EllipsisType", &S::GetEllipsisType, &S::SetEllipsisType, StatusBarEllipsisTypeInfo).Default(dxetNone);
    t.Field("OnGetText", &S::OnGetText);
}
IMPLEMENT_CLASS(TdxStatusBarTextPanelStyle)

void TdxStatusBarTextPanelStyle::Assign(TPersistent* source)
{
    auto* style = dynamic_cast<TdxStatusBarTextPanelStyle*>(source);
    BeginUpdate();
    TdxStatusBarPanelStyle::Assign(source);
    if (style != nullptr) {
        SetAutoHint(style->FAutoHint);
        SetImageIndex(style->FImageIndex);
        SetEllipsisType(style->FEllipsisType);
        OnGetText = style->OnGetText;
    }
    EndUpdate();
}

void TdxStatusBarTextPanelStyle::SetAutoHint(bool value)
{
    if (TdxCustomStatusBar* bar = GetStatusBar())
        for (Integer i = 0; i < bar->GetPanels()->Count(); ++i)
            if (auto* text = dynamic_cast<TdxStatusBarTextPanelStyle*>(bar->GetPanels()->GetItem(i)->GetPanelStyle()))
                text->FAutoHint = false;
    FAutoHint = value;
}

void TdxStatusBarTextPanelStyle::SetImageIndex(Integer value)
{
    if (FImageIndex != value) {
        FImageIndex = value;
        Changed();
    }
}

void TdxStatusBarTextPanelStyle::SetEllipsisType(TdxStatusBarEllipsisType value)
{
    if (FEllipsisType != value) {
        FEllipsisType = value;
        Changed();
    }
}

void TdxStatusBarTextPanelStyle::Draw(TcxCanvas* canvas, const TRect& bounds, TClass painter)
{
    TdxStatusBarPanelStyle::Draw(canvas, bounds, painter);
    TdxCustomStatusBar* bar = GetStatusBar();
    TRect r = bounds;
    // The last panel reaches under the size grip; its text stops before it, so an ellipsis is seen.
    AdjustContentRect(r);
    TCustomImageList* images = bar->GetImages();
    if (images != nullptr && FImageIndex >= 0 && FImageIndex < images->GetCount()) {
        const Integer y = (r.Top + r.Bottom) / 2 - images->GetHeight() / 2;
        images->Draw(canvas->GetCanvas(), r.Left + 1, y, FImageIndex, bar->GetEnabled());
        r.Left += images->GetWidth() + 2;
    }
    canvas->GetFont()->Assign(GetFont());
    TColor color = GetFont()->GetColor();
    AdjustTextColor(color, true);
    canvas->GetFont()->SetColor(color);
    canvas->GetBrush()->SetStyle(bsClear);
    InflateRect(r, -2, 0);
    AnsiString text = GetOwnerPanel()->GetText();
    if (OnGetText)
        OnGetText(this, r, text);
    unsigned flags = tfSingleLine | tfCenterV;
    switch (GetAlignment()) {
    case taRightJustify:
        flags |= tfRight;
        break;
    case taCenter:
        flags |= tfCenterH;
        break;
    default:
        flags |= tfLeft;
    }
    if (FEllipsisType == dxetTruncate)
        flags |= tfEndEllipsis;
    else if (FEllipsisType == dxetSmartPath)
        flags |= tfPathEllipsis;
    canvas->DrawText(text, r, flags, bar->GetEnabled());
    canvas->GetBrush()->SetStyle(bsSolid);
}

// --- State indicators ----------------------------------------------------------------------

namespace
{
struct LampColors
{
    const char* ResourceName;
    TColor Light;  // upper half
    TColor Base;   // lower half
    TColor Rim;    // outline
};

// Off is a dull grey lamp; the others glow in their colour with a darker rim.
constexpr LampColors kLamps[] = {
    {"DXSTATUSBAR_GRAY", RGB(0xD8, 0xD8, 0xD8), RGB(0xA8, 0xA8, 0xA8), RGB(0x70, 0x70, 0x70)},
    {"DXSTATUSBAR_YELLOW", RGB(0xFF, 0xF6, 0x9A), RGB(0xF2, 0xC8, 0x00), RGB(0x96, 0x78, 0x00)},
    {"DXSTATUSBAR_BLUE", RGB(0xA8, 0xCC, 0xFF), RGB(0x2A, 0x6E, 0xE0), RGB(0x10, 0x34, 0x8C)},
    {"DXSTATUSBAR_GREEN", RGB(0xB4, 0xF0, 0xA0), RGB(0x2E, 0xAA, 0x22), RGB(0x10, 0x5C, 0x0C)},
    {"DXSTATUSBAR_RED", RGB(0xFF, 0xB0, 0xA4), RGB(0xDC, 0x24, 0x14), RGB(0x7C, 0x0C, 0x06)},
    {"DXSTATUSBAR_TEAL", RGB(0xA4, 0xF0, 0xEC), RGB(0x12, 0xA4, 0xA0), RGB(0x06, 0x58, 0x56)},
    {"DXSTATUSBAR_PURPLE", RGB(0xE4, 0xB8, 0xFF), RGB(0x8C, 0x30, 0xCC), RGB(0x48, 0x10, 0x6C)},
};
constexpr int kLampWidth = 17;
constexpr int kLampHeight = 8;
// The key colour of the lamp's cut corners; the bitmap takes its bottom-left pixel as transparent.
constexpr TColor kLampKey = RGB(0xFF, 0x00, 0xFF);

TColor Blend(TColor a, TColor b, int percentOfB)
{
    const auto mix = [&](int shift) {
        const int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
        return (ca * (100 - percentOfB) + cb * percentOfB) / 100;
    };
    return RGB(mix(0), mix(8), mix(16));
}
}  // namespace

const char* StateIndicatorResourceName(TdxStatusBarStateIndicatorType type)
{
    return kLamps[type].ResourceName;
}

std::unique_ptr<TBitmap> CreateStateIndicatorBitmap(TdxStatusBarStateIndicatorType type)
{
    const LampColors& lamp = kLamps[type];
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(kLampWidth, kLampHeight);
    TCanvas* canvas = bitmap->GetCanvas();
    for (int y = 0; y < kLampHeight; ++y) {
        for (int x = 0; x < kLampWidth; ++x) {
            const bool edgeX = x == 0 || x == kLampWidth - 1;
            const bool edgeY = y == 0 || y == kLampHeight - 1;
            TColor color;
            if (edgeX && edgeY)
                color = kLampKey;  // rounded corner
            else if (edgeX || edgeY)
                color = lamp.Rim;
            else if (y == 1)
                color = Blend(lamp.Light, clWhite, 55);  // the glint along the top
            else
                color = Blend(lamp.Light, lamp.Base, (y - 2) * 100 / (kLampHeight - 4));
            canvas->SetPixels(x, y, color);
        }
    }
    bitmap->SetTransparent(true);
    return bitmap;
}

template <>
void ClassDescription<TdxStatusBarStateIndicatorItem>::Describe(TClassTables& t)
{
    using I = TdxStatusBarStateIndicatorItem;
    t.Property("IndicatorType", &I::GetIndicatorType, &I::SetIndicatorType, StatusBarStateIndicatorTypeInfo)
        .Default(sitOff);
    t.Property("Visible", &I::GetVisible, &I::SetVisible).Default(true);
}
IMPLEMENT_CLASS(TdxStatusBarStateIndicatorItem)

TdxStatusBarStateIndicatorItem::TdxStatusBarStateIndicatorItem(TCollection* collection)
    : TCollectionItem(collection), FBitmap(CreateStateIndicatorBitmap(sitOff))
{
}

TdxStatusBarStateIndicatorItem::~TdxStatusBarStateIndicatorItem() = default;

void TdxStatusBarStateIndicatorItem::Assign(TPersistent* source)
{
    if (auto* item = dynamic_cast<TdxStatusBarStateIndicatorItem*>(source)) {
        SetIndicatorType(item->FIndicatorType);
        SetVisible(item->FVisible);
    } else {
        TCollectionItem::Assign(source);
    }
}

void TdxStatusBarStateIndicatorItem::SetIndicatorType(TdxStatusBarStateIndicatorType value)
{
    if (FIndicatorType == value)
        return;
    FIndicatorType = value;
    FBitmap = CreateStateIndicatorBitmap(value);
    Changed(false);
}

void TdxStatusBarStateIndicatorItem::SetVisible(bool value)
{
    if (FVisible != value) {
        FVisible = value;
        Changed(false);
    }
}

template <>
void ClassDescription<TdxStatusBarStateIndicators>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TdxStatusBarStateIndicators)

TdxStatusBarStateIndicators::TdxStatusBarStateIndicators() : TCollection(ClassOf<TdxStatusBarStateIndicatorItem>()) {}

void TdxStatusBarStateIndicators::Update(TCollectionItem*)
{
    if (OnChange)
        OnChange(this);
}

template <>
void ClassDescription<TdxStatusBarStateIndicatorPanelStyle>::Describe(TClassTables& t)
{
    using S = TdxStatusBarStateIndicatorPanelStyle;
    t.Property("Indicators", &S::GetIndicators, &S::SetIndicators);
    t.Property("Spacing", &S::GetSpacing, &S::SetSpacing).Default(4);
}
IMPLEMENT_CLASS(TdxStatusBarStateIndicatorPanelStyle)

TdxStatusBarStateIndicatorPanelStyle::TdxStatusBarStateIndicatorPanelStyle(TdxStatusBarPanel* panel)
    : TdxStatusBarPanelStyle(panel), FIndicators(std::make_unique<TdxStatusBarStateIndicators>())
{
    FIndicators->OnChange = TNotifyEvent(this, &TdxStatusBarStateIndicatorPanelStyle::IndicatorsChanged);
}

TdxStatusBarStateIndicatorPanelStyle::~TdxStatusBarStateIndicatorPanelStyle() = default;

void TdxStatusBarStateIndicatorPanelStyle::Assign(TPersistent* source)
{
    auto* style = dynamic_cast<TdxStatusBarStateIndicatorPanelStyle*>(source);
    BeginUpdate();
    TdxStatusBarPanelStyle::Assign(source);
    if (style != nullptr) {
        FIndicators->Assign(style->FIndicators.get());
        SetSpacing(style->FSpacing);
    }
    EndUpdate();
}

void TdxStatusBarStateIndicatorPanelStyle::SetSpacing(Integer value)
{
    if (FSpacing != value) {
        FSpacing = value;
        Changed();
    }
}

void TdxStatusBarStateIndicatorPanelStyle::RestoreDefaults()
{
    FSpacing = 4;
    TdxStatusBarPanelStyle::RestoreDefaults();
}

Integer TdxStatusBarStateIndicatorPanelStyle::GetMinWidth()
{
    if (FIndicators->Count() == 0)
        return 20;
    Integer width = FSpacing;
    for (Integer i = 0; i < FIndicators->Count(); ++i) {
        TdxStatusBarStateIndicatorItem* item = FIndicators->GetItem(i);
        if (item->GetVisible() && !item->GetIndicatorBitmap()->Empty())
            width += item->GetIndicatorBitmap()->GetWidth() + FSpacing;
    }
    return width;
}

void TdxStatusBarStateIndicatorPanelStyle::Draw(TcxCanvas* canvas, const TRect& r, TClass painter)
{
    TdxStatusBarPanelStyle::Draw(canvas, r, painter);
    Integer x = r.Left + FSpacing;
    for (Integer i = 0; i < FIndicators->Count(); ++i) {
        TdxStatusBarStateIndicatorItem* item = FIndicators->GetItem(i);
        TBitmap* bitmap = item->GetIndicatorBitmap();
        if (!item->GetVisible() || bitmap->Empty())
            continue;
        canvas->DrawGraphic(x, (r.Top + r.Bottom) / 2 - bitmap->GetHeight() / 2, bitmap);
        x += bitmap->GetWidth() + FSpacing;
    }
}

// --- Keyboard state ------------------------------------------------------------------------

template <>
void ClassDescription<TdxStatusBarKeyStateAppearance>::Describe(TClassTables& t)
{
    using A = TdxStatusBarKeyStateAppearance;
    t.Property("ActiveFontColor", &A::GetActiveFontColor, &A::SetActiveFontColor).NamedValues(ColorIdentMap);
    t.Property("InactiveFontColor", &A::GetInactiveFontColor, &A::SetInactiveFontColor).NamedValues(ColorIdentMap);
    t.Property("ActiveCaption", &A::GetActiveCaption, &A::SetActiveCaption);
    t.Property("InactiveCaption", &A::GetInactiveCaption, &A::SetInactiveCaption);
}
IMPLEMENT_CLASS(TdxStatusBarKeyStateAppearance)

TdxStatusBarKeyStateAppearance::TdxStatusBarKeyStateAppearance(TdxStatusBarKeyboardStatePanelStyle* style,
                                                               Integer code, TColor activeColor,
                                                               const AnsiString& activeCaption,
                                                               const AnsiString& inactiveCaption)
    : FStyle(style), FCode(code), FActiveFontColor(activeColor), FActiveCaption(activeCaption),
      FInactiveCaption(inactiveCaption)
{
}

void TdxStatusBarKeyStateAppearance::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TdxStatusBarKeyStateAppearance*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    FCode = other->FCode;
    FActiveFontColor = other->FActiveFontColor;
    FInactiveFontColor = other->FInactiveFontColor;
    FActiveCaption = other->FActiveCaption;
    FInactiveCaption = other->FInactiveCaption;
    Changed();
}

void TdxStatusBarKeyStateAppearance::Changed()
{
    if (FStyle != nullptr)
        FStyle->Changed();
}

void TdxStatusBarKeyStateAppearance::SetActiveFontColor(TColor value)
{
    FActiveFontColor = value;
    Changed();
}

void TdxStatusBarKeyStateAppearance::SetInactiveFontColor(TColor value)
{
    FInactiveFontColor = value;
    Changed();
}

void TdxStatusBarKeyStateAppearance::SetActiveCaption(const AnsiString& value)
{
    FActiveCaption = value;
    Changed();
}

void TdxStatusBarKeyStateAppearance::SetInactiveCaption(const AnsiString& value)
{
    FInactiveCaption = value;
    Changed();
}

TdxStatusBarKeyboardStateNotifier::TdxStatusBarKeyboardStateNotifier(TNotifyEvent onChange)
    : FTimer(std::make_unique<TcxTimer>(nullptr)), FOnChange(onChange)
{
    FTimer->SetInterval(100);
    FTimer->SetOnTimer(TNotifyEvent([this](TObject*) { CheckKeys(); }));
}

TdxStatusBarKeyboardStateNotifier::~TdxStatusBarKeyboardStateNotifier() = default;

void TdxStatusBarKeyboardStateNotifier::AddKey(Integer code)
{
    FKeys.push_back({code, Byte(GetKeyState(code) & 0xFF)});
}

void TdxStatusBarKeyboardStateNotifier::RemoveKey(Integer code)
{
    const auto it = std::find_if(FKeys.begin(), FKeys.end(), [code](const WatchedKey& key) { return key.Code == code; });
    if (it != FKeys.end())
        FKeys.erase(it);
}

void TdxStatusBarKeyboardStateNotifier::CheckKeys()
{
    bool changed = false;
    for (WatchedKey& key : FKeys) {
        const Byte state = Byte(GetKeyState(key.Code) & 0xFF);
        if (state != key.State) {
            key.State = state;
            changed = true;
        }
    }
    if (changed && FOnChange)
        FOnChange(nullptr);
}

template <>
void ClassDescription<TdxStatusBarKeyboardStatePanelStyle>::Describe(TClassTables& t)
{
    using S = TdxStatusBarKeyboardStatePanelStyle;
    t.Property("KeyboardStates", &S::GetKeyboardStates, &S::SetKeyboardStates, StatusBarKeyboardStateInfo)
        .Default(TdxStatusBarKeyboardStates{dxksCapsLock, dxksNumLock, dxksScrollLock, dxksInsert});
    t.Property("FullRect", &S::GetFullRect, &S::SetFullRect).Default(false);
    t.Property("CapsLockKeyAppearance", &S::CapsLockAppearance, &S::SetCapsLockAppearance);
    t.Property("NumLockKeyAppearance", &S::NumLockAppearance, &S::SetNumLockAppearance);
    t.Property("ScrollLockKeyAppearance", &S::ScrollLockAppearance, &S::SetScrollLockAppearance);
    t.Property("InsertKeyAppearance", &S::InsertAppearance, &S::SetInsertAppearance);
}
IMPLEMENT_CLASS(TdxStatusBarKeyboardStatePanelStyle)

namespace
{
struct KeyDefinition
{
    Integer Code;
    const char* Active;
    const char* Inactive;
};
constexpr KeyDefinition kKeys[] = {
    {VK_CAPITAL, "CAPS", "CAPS"},
    {VK_NUMLOCK, "NUM", "NUM"},
    {VK_SCROLL, "SCRL", "SCRL"},
    {VK_INSERT, "OVR", "INS"},
};
}  // namespace

TdxStatusBarKeyboardStatePanelStyle::TdxStatusBarKeyboardStatePanelStyle(TdxStatusBarPanel* panel)
    : TdxStatusBarPanelStyle(panel)
{
    for (int i = 0; i < 4; ++i)
        FAppearances[i] = std::make_unique<TdxStatusBarKeyStateAppearance>(this, kKeys[i].Code, GetFont()->GetColor(),
                                                                           kKeys[i].Active, kKeys[i].Inactive);
    FNotifier = std::make_unique<TdxStatusBarKeyboardStateNotifier>(
        TNotifyEvent(this, &TdxStatusBarKeyboardStatePanelStyle::KeysChanged));
    for (const KeyDefinition& key : kKeys)
        FNotifier->AddKey(key.Code);
}

TdxStatusBarKeyboardStatePanelStyle::~TdxStatusBarKeyboardStatePanelStyle()
{
    for (int i = 3; i >= 0; --i)
        FNotifier->RemoveKey(kKeys[i].Code);
    FNotifier.reset();
}

void TdxStatusBarKeyboardStatePanelStyle::KeysChanged(TObject*)
{
    if (TdxCustomStatusBar* bar = GetStatusBar())
        bar->Changed();
}

void TdxStatusBarKeyboardStatePanelStyle::Assign(TPersistent* source)
{
    auto* style = dynamic_cast<TdxStatusBarKeyboardStatePanelStyle*>(source);
    BeginUpdate();
    TdxStatusBarPanelStyle::Assign(source);
    if (style != nullptr) {
        SetKeyboardStates(style->FKeyboardStates);
        SetFullRect(style->FFullRect);
        for (int i = 0; i < 4; ++i)
            FAppearances[i]->Assign(style->FAppearances[i].get());
    }
    EndUpdate();
}

void TdxStatusBarKeyboardStatePanelStyle::SetKeyboardStates(TdxStatusBarKeyboardStates value)
{
    if (!(FKeyboardStates == value)) {
        FKeyboardStates = value;
        Changed();
    }
}

void TdxStatusBarKeyboardStatePanelStyle::SetFullRect(bool value)
{
    if (FFullRect != value) {
        FFullRect = value;
        Changed();
    }
}

void TdxStatusBarKeyboardStatePanelStyle::RestoreDefaults()
{
    FKeyboardStates = {dxksCapsLock, dxksNumLock, dxksScrollLock, dxksInsert};
    TdxStatusBarPanelStyle::RestoreDefaults();
}

bool TdxStatusBarKeyboardStatePanelStyle::IsKeyActive(TdxStatusBarKeyboardState key)
{
    TdxCustomStatusBar* bar = GetStatusBar();
    if (bar != nullptr && bar->IsDesigning())
        return false;
    return (GetKeyState(FAppearances[key]->GetCode()) & 0xFF) == 1;
}

AnsiString TdxStatusBarKeyboardStatePanelStyle::KeyCaption(TdxStatusBarKeyboardState key)
{
    TdxStatusBarKeyStateAppearance* appearance = FAppearances[key].get();
    return IsKeyActive(key) ? appearance->GetActiveCaption() : appearance->GetInactiveCaption();
}

Integer TdxStatusBarKeyboardStatePanelStyle::CellWidth(TdxStatusBarKeyboardState key)
{
    TcxCanvas* canvas = CanvasToMeasure(GetStatusBar());
    canvas->PushState();
    canvas->GetFont()->Assign(GetFont());
    const Integer width = std::max(canvas->GetTextWidth(FAppearances[key]->GetActiveCaption()),
                                   canvas->GetTextWidth(FAppearances[key]->GetInactiveCaption()));
    canvas->PopState();
    return width + 4;
}

Integer TdxStatusBarKeyboardStatePanelStyle::GetMinWidth()
{
    if (FKeyboardStates.Count() == 0)
        return 50;
    TdxCustomStatusBar* bar = GetStatusBar();
    const Integer separator = bar != nullptr ? bar->Painter()->GetSeparatorWidth(bar) : 2;
    Integer width = 0;
    Integer remaining = Integer(FKeyboardStates.Count());
    for (int i = 0; i < 4; ++i) {
        const auto key = TdxStatusBarKeyboardState(i);
        if (!FKeyboardStates.Contains(key))
            continue;
        width += CellWidth(key) + (FFullRect ? 0 : 2);
        if (--remaining > 0)
            width += separator;
    }
    return width;
}

void TdxStatusBarKeyboardStatePanelStyle::Draw(TcxCanvas* canvas, const TRect& r, TClass painterClass)
{
    TdxStatusBarPanelStyle::Draw(canvas, r, painterClass);
    TdxCustomStatusBar* bar = GetStatusBar();
    TdxStatusBarPainter* painter = ClassInstanceAs<TdxStatusBarPainter>(painterClass);
    canvas->GetFont()->Assign(GetFont());
    Integer x = r.Left;
    Integer remaining = Integer(FKeyboardStates.Count());
    for (int i = 0; i < 4; ++i) {
        const auto key = TdxStatusBarKeyboardState(i);
        if (!FKeyboardStates.Contains(key))
            continue;
        const bool active = IsKeyActive(key);
        TdxStatusBarKeyStateAppearance* appearance = FAppearances[i].get();
        TColor color = active ? appearance->GetActiveFontColor() : appearance->GetInactiveFontColor();
        AdjustTextColor(color, active);
        TRect cell{x, r.Top, x + CellWidth(key) + (FFullRect ? 0 : 2), r.Bottom};
        const Integer cellRight = cell.Right;
        if (!FFullRect)
            painter->DrawPanelBorder(bar, GetOwnerPanel()->GetBevel(), cell, canvas);
        canvas->GetFont()->SetColor(color);
        canvas->GetBrush()->SetStyle(bsClear);
        canvas->DrawText(KeyCaption(key), cell,
                         tfCenterH | tfCenterV | tfSingleLine, bar->GetEnabled());
        canvas->GetBrush()->SetStyle(bsSolid);
        if (--remaining > 0)
            x = cellRight + painter->GetSeparatorWidth(bar);
    }
}

// --- Container -----------------------------------------------------------------------------

template <>
void ClassDescription<TdxStatusBarContainerControl>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TdxStatusBarContainerControl)

TdxStatusBarContainerControl::TdxStatusBarContainerControl(TComponent* owner) : TcxControl(owner)
{
    TControlStyle style = GetControlStyle();
    style.Include(csAcceptsControls);
    SetControlStyle(style);
}

TdxStatusBarContainerControl::~TdxStatusBarContainerControl()
{
    if (FPanelStyle != nullptr)
        FPanelStyle->FContainer = nullptr;
}

void TdxStatusBarContainerControl::Paint()
{
    TcxControl::Paint();
    TcxCanvas* canvas = GetCxCanvas();
    const TRect client = GetClientBounds();
    if (FPanelStyle != nullptr && FPanelStyle->GetStatusBar() != nullptr) {
        TdxCustomStatusBar* bar = FPanelStyle->GetStatusBar();
        // The bar's background, shifted under this window, so the frame and gradient continue.
        TRect barBounds = bar->GetClientBounds();
        OffsetRect(barBounds, -GetLeft(), -GetTop());
        canvas->PushClipRegion();
        bar->Painter()->DrawBorder(bar, canvas, barBounds);
        canvas->PopClipRegion();
        bar->Painter()->FillPanel(bar, FPanelStyle->GetOwnerPanel(), client, canvas);
    } else {
        canvas->FillRectColor(client, clBtnFace);
    }
    if (IsDesigning()) {
        canvas->GetBrush()->SetStyle(bsBDiagonal);
        canvas->GetBrush()->SetColor(clBtnShadow);
        canvas->GetPen()->SetColor(clBtnShadow);
        canvas->GetCanvas()->Rectangle(client);
        canvas->GetBrush()->SetStyle(bsSolid);
    }
}

template <>
void ClassDescription<TdxStatusBarContainerPanelStyle>::Describe(TClassTables& t)
{
    using S = TdxStatusBarContainerPanelStyle;
    t.Property("AlignControl", &S::GetAlignControl, &S::SetAlignControl).Default(true);
    t.Property("Container", &S::GetContainer, &S::SetContainer);
}
IMPLEMENT_CLASS(TdxStatusBarContainerPanelStyle)

TdxStatusBarContainerPanelStyle::TdxStatusBarContainerPanelStyle(TdxStatusBarPanel* panel)
    : TdxStatusBarPanelStyle(panel)
{
    TdxCustomStatusBar* bar = GetStatusBar();
    if (bar == nullptr)
        return;
    const auto state = bar->ComponentState();
    if (state.Contains(csLoading) || state.Contains(csReading) || state.Contains(csUpdating))
        return;
    auto* container = new TdxStatusBarContainerControl(bar->Owner());
    if (bar->IsDesigning() && bar->Owner() != nullptr) {
        for (Integer number = panel->ID();; ++number) {
            const AnsiString name = bar->Name() + "Container" + IntToStr(number);
            if (bar->Owner()->FindComponent(name) == nullptr) {
                container->SetName(name);
                break;
            }
        }
    }
    container->SetParent(bar);
    SetContainer(container);
}

TdxStatusBarContainerPanelStyle::~TdxStatusBarContainerPanelStyle()
{
    SetContainer(nullptr);
}

bool TdxStatusBarContainerPanelStyle::CanDelete()
{
    return FContainer == nullptr || !FContainer->ComponentState().Contains(csAncestor);
}

void TdxStatusBarContainerPanelStyle::Assign(TPersistent* source)
{
    auto* style = dynamic_cast<TdxStatusBarContainerPanelStyle*>(source);
    BeginUpdate();
    TdxStatusBarPanelStyle::Assign(source);
    if (style != nullptr) {
        SetAlignControl(style->FAlignControl);
        TdxCustomStatusBar* bar = GetStatusBar();
        if (style->FContainer != nullptr && bar != nullptr) {
            for (Integer i = 0; i < bar->ControlCount(); ++i) {
                auto* control = dynamic_cast<TdxStatusBarContainerControl*>(bar->Controls(i));
                if (control != nullptr && SameText(control->Name(), style->FContainer->Name())) {
                    SetContainer(control);
                    break;
                }
            }
        }
    }
    EndUpdate();
}

void TdxStatusBarContainerPanelStyle::SetAlignControl(bool value)
{
    if (FAlignControl != value) {
        FAlignControl = value;
        Changed();
    }
}

void TdxStatusBarContainerPanelStyle::SetContainer(TdxStatusBarContainerControl* value)
{
    if (FContainer == value)
        return;
    TdxStatusBarContainerControl* old = FContainer;
    FContainer = value;
    if (old != nullptr) {
        old->FPanelStyle = nullptr;
        TdxCustomStatusBar* bar = GetStatusBar();
        const bool keep = bar == nullptr || bar->ComponentState().Contains(csLoading) ||
                          bar->ComponentState().Contains(csReading) || bar->IsDestroying() ||
                          bar->ComponentState().Contains(csUpdating) || old->ComponentState().Contains(csDestroying);
        if (value == nullptr && !keep)
            delete old;
    }
    if (FContainer != nullptr) {
        if (FContainer->FPanelStyle != nullptr && FContainer->FPanelStyle != this)
            FContainer->FPanelStyle->FContainer = nullptr;
        FContainer->FPanelStyle = this;
    }
    Changed();
}

void TdxStatusBarContainerPanelStyle::VisibleChanged()
{
    if (FContainer != nullptr)
        FContainer->SetVisible(GetOwnerPanel()->GetVisible());
}

void TdxStatusBarContainerPanelStyle::RestoreDefaults()
{
    FAlignControl = true;
    TdxStatusBarPanelStyle::RestoreDefaults();
}

void TdxStatusBarContainerPanelStyle::Draw(TcxCanvas* canvas, const TRect& bounds, TClass painter)
{
    TdxStatusBarPanelStyle::Draw(canvas, bounds, painter);
    if (FContainer == nullptr)
        return;
    TRect r = bounds;
    AdjustContentRect(r);
    FContainer->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    if (FAlignControl && !FContainer->IsDesigning())
        for (Integer i = 0; i < FContainer->ControlCount(); ++i)
            FContainer->Controls(i)->SetBounds(0, 0, FContainer->GetWidth(), FContainer->GetHeight());
}
