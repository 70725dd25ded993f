/*
 * Builds a drop shadow from small top-level windows along the right and bottom edges of a window
 * and the item it drops from. SetOwnerBounds stores both rectangles and makes the parts anew:
 * CalcBarShadowParts places them, and each part then builds its own image from CalcBarShadowAlpha.
 * The shadow holds one visible flag, which a part reads on getting its bounds, so a layout done
 * while visible shows at once. Hiding destroys the windows but keeps the parts and their images
 * for the next show.
 */
#include "controls/bars/bar_shadow.h"

#include "controls/bars/bar_draw_routines.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/alpha_blend.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/win_control.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/libraries.h"
#include "platform/rtl/numbers.h"
#include "platform/user/absent_libraries.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>

template <> void ClassDescription<TdxBarShadowPart>::Describe(TClassTables& t)
{
    t.Message(WM_NCHITTEST, &TdxBarShadowPart::WMNCHitTest);
}
IMPLEMENT_CLASS(TdxBarShadowPart)

namespace
{
bool IsEmptyRect(const TRect& r)
{
    // Inverted rectangles count as empty too. CalcBarShadowParts relies on this: an owner 3 pixels
    // high at thickness 4 gives a side strip whose top lies one pixel below its bottom.
    return r.Right <= r.Left || r.Bottom <= r.Top;
}
} // namespace

namespace
{
using UpdateLayeredWindowProc = decltype(&UpdateLayeredWindow);

// The per-pixel call, bound only where a compositor shows translucent windows.
UpdateLayeredWindowProc BoundUpdateLayeredWindow()
{
    return reinterpret_cast<UpdateLayeredWindowProc>(GetProcAddress(GetModuleHandle("user32"), "UpdateLayeredWindow"));
}
} // namespace

bool IsBarShadowLayered()
{
    return BoundUpdateLayeredWindow() != nullptr && ScreenColorDepth() > 8;
}

int BarShadowThickness()
{
    return IsBarShadowLayered() ? 4 : 2;
}

std::vector<TdxBarShadowPartLayout> CalcBarShadowParts(TRect p, TRect o, int s)
{
    const bool pEmpty = IsEmptyRect(p);
    // Stacked means sharing a horizontal edge or having no parent. Any other pair takes the
    // side-by-side branch, even one that touches nowhere.
    const bool horizontal = pEmpty || p.Bottom == o.Top || p.Top == o.Bottom;
    if ((horizontal && !pEmpty && p.Top == o.Bottom) || (!horizontal && p.Left == o.Right))
        std::swap(p, o);
    std::vector<TdxBarShadowPartLayout> parts;
    auto add = [&](int kind, unsigned char flags, const TRect& r) {
        if (!IsEmptyRect(r))
            parts.push_back({kind, flags, r});
    };
    const unsigned char both = kShadowFadeLeft | kShadowFadeRight;
    if (horizontal) {
        // Stacked example with s = 4: p {10,0,60,20} over o {10,20,110,100} gives the side strip
        // {60,4,64,20}, the bottom strip {14,100,114,104} and the side strip {110,24,114,100}.
        if (!pEmpty)
            add(kShadowPartSide, kShadowFadeTop, {p.Right, p.Top + s, p.Right + s, p.Bottom});
        add(kShadowPartBottom, both, {o.Left + s, o.Bottom, o.Right + s, o.Bottom + s});
        // A parent that sticks out to the left casts a strip from its own bottom edge, which ends
        // where the owner's body begins.
        if (!pEmpty && p.Left + s < o.Left)
            add(kShadowPartBottom, kShadowFadeLeft, {p.Left + s, p.Bottom, o.Left, p.Bottom + s});
        if (!pEmpty && o.Right < p.Right)
            add(kShadowPartBottom, kShadowFadeRight, {o.Right, p.Bottom, p.Right + s, p.Bottom + s});
        // An owner wider than its parent has a free top right corner, so its strip starts s lower
        // and fades in. With equal right edges it starts at full strength at the owner's top and
        // continues the parent's strip without a gap.
        if (pEmpty || p.Right < o.Right)
            add(kShadowPartSide, kShadowFadeTop, {o.Right, o.Top + s, o.Right + s, o.Bottom});
        else
            add(kShadowPartSide, 0, {o.Right, o.Top, o.Right + s, o.Bottom});
    } else {
        // Side-by-side example with s = 4: p {0,0,100,200} and o {100,20,180,80} give
        // {180,24,184,80}, {100,4,104,20}, {4,200,104,204}, {100,80,104,200} and {100,80,184,84}.
        // Five is the most that either branch adds, and FParts has five slots.
        add(kShadowPartSide, kShadowFadeTop, {o.Right, o.Top + s, o.Right + s, o.Bottom});
        if (p.Top + s < o.Top)
            add(kShadowPartSide, kShadowFadeTop, {p.Right, p.Top + s, p.Right + s, o.Top});
        if (o.Bottom < p.Bottom) {
            add(kShadowPartBottom, both, {p.Left + s, p.Bottom, p.Right + s, p.Bottom + s});
            add(kShadowPartSide, 0, {p.Right, o.Bottom, p.Right + s, p.Bottom});
        } else {
            add(kShadowPartBottom, kShadowFadeLeft, {p.Left + s, p.Bottom, p.Right, p.Bottom + s});
        }
        if (p.Bottom < o.Bottom)
            add(kShadowPartBottom, both, {o.Left + s, o.Bottom, o.Right + s, o.Bottom + s});
        else
            add(kShadowPartBottom, kShadowFadeRight, {o.Left, o.Bottom, o.Right + s, o.Bottom + s});
    }
    return parts;
}

std::vector<BYTE> CalcBarShadowAlpha(int kind, unsigned char fadeFlags, int w, int h, int s)
{
    std::vector<BYTE> alpha(std::size_t(std::max(0, w * h)), 0);
    if (w <= 0 || h <= 0)
        return alpha;
    auto at = [&](int x, int y) -> BYTE& { return alpha[std::size_t(y * w + x)]; };
    // The distance to the outer edge sets the alpha: at thickness 4 the lines hold 60, 45, 30 and
    // 15.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            at(x, y) = BYTE(((kind == kShadowPartSide ? w - x : h - y) * 15) & 0xFF);
    // The faded ends: k counts from the outermost line of the end inward.
    auto fade = [&](int x, int y, int k) {
        // With s = 4 the outermost line keeps 1/5 of its alpha and the fourth keeps 4/5, so 60
        // becomes 12 and 48. The bounds test covers images smaller than s.
        if (x >= 0 && x < w && y >= 0 && y < h)
            at(x, y) = BYTE(MulDiv(at(x, y), k + 1, s + 1));
    };
    for (int k = 0; k < s; ++k)
        for (int j = 0; j < s; ++j) {
            if (kind == kShadowPartBottom) {
                if ((fadeFlags & kShadowFadeLeft) != 0)
                    fade(k, j, k);
                if ((fadeFlags & kShadowFadeRight) != 0)
                    fade(w - 1 - k, j, k);
            } else if ((fadeFlags & kShadowFadeTop) != 0) {
                fade(j, k, k);
            }
        }
    return alpha;
}

// --- A part --------------------------------------------------------------------------------------------

TdxBarShadowPart::TdxBarShadowPart(TdxBarShadow* shadow, unsigned char fadeFlags, int kind)
    : TCustomControl(nullptr), FShadow(shadow), FFadeFlags(fadeFlags), FKind(kind), FBitmap(std::make_unique<TBitmap>())
{
    // The control's own flag stays false because ShowPart and HidePart show and hide the window
    // directly.
    SetVisible(false);
}

TdxBarShadowPart::~TdxBarShadowPart()
{
    FBitmap.reset();
}

void TdxBarShadowPart::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // Assigning the style drops what the base class set. A popup is not a child window, so the
    // part's bounds are screen coordinates.
    params.Style = WS_POPUP;
    // The choice is kept with the window: a compositor starting or stopping later changes the next
    // window, not how this one paints.
    FLayered = IsBarShadowLayered();
    params.ExStyle = FLayered ? WS_EX_LAYERED : 0;
    HWND ownerWindow = nullptr;
    // The handle is used only if it already exists, so making a shadow window does not force the
    // owner's window into being.
    if (FShadow->GetOwner() != nullptr && FShadow->GetOwner()->HandleAllocated()) {
        ownerWindow = FShadow->GetOwner()->Handle();
        if ((GetWindowLong(ownerWindow, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0)
            params.ExStyle |= WS_EX_TOPMOST;
    }
    params.WndParent = ownerWindow;
    params.WindowClass.style = 0;
}

void TdxBarShadowPart::WMNCHitTest(TMessage& message)
{
    message.Result = HTTRANSPARENT;
}

void TdxBarShadowPart::Paint()
{
    if (FLayered) {
        PushImage();
        return;
    }
    GetCanvas()->GetBrush()->SetColor(clBtnShadow);
    GetCanvas()->FillRect(GetClientRect());
}

void TdxBarShadowPart::PushImage()
{
    UpdateLayeredWindowProc update = BoundUpdateLayeredWindow();
    if (update == nullptr || !HandleAllocated() || FAlpha.empty())
        return;
    const TSize size{FBitmap->GetWidth(), FBitmap->GetHeight()};
    const TPoint origin{0, 0};
    BLENDFUNCTION blend;
    blend.AlphaFormat = AC_SRC_ALPHA;
    // The null position leaves the window where it is; its size comes from the bitmap.
    update(Handle(), nullptr, nullptr, &size, FBitmap->GetCanvas()->GetHandle(), &origin, 0, &blend, ULW_ALPHA);
}

bool TdxBarShadowPart::MayShow() const
{
    const int s = BarShadowThickness();
    // A faded end needs a full s x s square, so a smaller part with a fade stays hidden. An
    // unfaded part may have any size.
    return FFadeFlags == 0 || (FBounds.Width() >= s && FBounds.Height() >= s);
}

void TdxBarShadowPart::BuildImage()
{
    // Clearing first leaves the image empty for a part that may not show, and PushImage takes an
    // empty image as nothing to draw.
    FAlpha.clear();
    if (!MayShow())
        return;
    const int w = FBounds.Width(), h = FBounds.Height();
    FAlpha = CalcBarShadowAlpha(FKind, FFadeFlags, w, h, BarShadowThickness());
    // Black pixels carrying the alpha: premultiplied, the alpha is also the colour value.
    FBitmap->SetPixelFormat(pf32bit);
    FBitmap->SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<DWORD*>(FBitmap->ScanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = DWORD(FAlpha[std::size_t(y * w + x)]) << 24;
    }
}

void TdxBarShadowPart::SetPartBounds(const TRect& r)
{
    FBounds = r;
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
    BuildImage();
    if (FShadow->GetVisible())
        ShowPart();
}

void TdxBarShadowPart::ShowPart()
{
    if (!MayShow())
        return;
    HWND after = FShadow->GetOwner() != nullptr && FShadow->GetOwner()->HandleAllocated() ? FShadow->GetOwner()->Handle()
                                                                                          : HWND_TOP;
    // GetHandle must come before the test of FLayered below: creating the window runs
    // CreateParams, which sets that flag. SWP_NOACTIVATE keeps the shadow from taking the
    // activation from the window in use.
    SetWindowPos(GetHandle(), after, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    // A layered part shows its alpha image over what lies beneath; an opaque one paints its strip.
    if (FLayered)
        PushImage();
}

void TdxBarShadowPart::HidePart()
{
    if (!HandleAllocated())
        return;
    ShowWindow(Handle(), SW_HIDE);
    // Without its window the part goes through CreateParams again at the next show, which picks up
    // a changed colour depth or a changed topmost state of the owner.
    DestroyHandle();
}

// --- The shadow ----------------------------------------------------------------------------------------

TdxBarShadow::TdxBarShadow(TWinControl* owner) : FOwner(owner) {}

TdxBarShadow::~TdxBarShadow()
{
    FreeParts();
}

void TdxBarShadow::FreeParts()
{
    for (auto& part : FParts)
        part.reset();
}

int TdxBarShadow::GetPartCount() const
{
    return int(std::count_if(FParts.begin(), FParts.end(), [](const auto& part) { return part != nullptr; }));
}

void TdxBarShadow::SetOwnerBounds(const TRect& parentRect, const TRect& ownerBounds)
{
    FParentRect = parentRect;
    FOwnerBounds = ownerBounds;
    RecreateParts();
}

void TdxBarShadow::RecreateParts()
{
    FreeParts();
    const auto layout = CalcBarShadowParts(FParentRect, FOwnerBounds, BarShadowThickness());
    // Slots fill from the front, so the indexes below GetPartCount hold parts and the rest are
    // null.
    for (std::size_t i = 0; i < layout.size() && i < FParts.size(); ++i) {
        FParts[i] = std::make_unique<TdxBarShadowPart>(this, layout[i].FadeFlags, layout[i].Kind);
        FParts[i]->SetPartBounds(layout[i].Bounds);
    }
}

void TdxBarShadow::SetVisible(bool value)
{
    if (FVisible == value)
        return;
    FVisible = value;
    for (auto& part : FParts)
        if (part != nullptr) {
            if (value)
                part->ShowPart();
            else
                part->HidePart();
        }
}

void TdxBarShadow::Show(const TRect& ownerBounds, const TRect& parentRect)
{
    // The layout comes first so that SetVisible finds the new parts. If the shadow is visible
    // already, SetPartBounds has shown them and SetVisible returns at once.
    SetOwnerBounds(parentRect, ownerBounds);
    SetVisible(true);
}
