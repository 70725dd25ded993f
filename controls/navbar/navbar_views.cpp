/*
 * Paints a navigation bar through an offscreen bitmap and keeps the registry of available views.
 * Changes merely raise pending flags; the next Paint rebuilds, recalculates and redraws as far as
 * those flags ask, then copies the bitmap to the bar. The painter also creates the layout objects
 * for bar, groups and links. Apart from that, a single shared factory maps view IDs to names and
 * painter classes.
 */
#include "controls/navbar/navbar_views.h"

#include "controls/foundation/cx_routines.h"
#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_hint_window.h"
#include "controls/navbar/navbar_view_info.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/clipping.h"
#include "platform/rtl/format.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_CLASS(TdxNavBarCustomPainter)

TdxNavBarCustomPainter::TdxNavBarCustomPainter(TdxCustomNavBar* bar) : FOwner(bar)
{
}

TdxNavBarCustomPainter::~TdxNavBarCustomPainter() = default;

TdxNavBarViewInfo* TdxNavBarCustomPainter::ViewInfo()
{
    // Created on first use and then reused; FInfo keeps ownership, so callers must not delete the
    // result.
    if (FInfo == nullptr)
        FInfo.reset(CreateViewInfo());
    return FInfo.get();
}

TdxNavBarViewInfo* TdxNavBarCustomPainter::CreateViewInfo()
{
    return new TdxNavBarViewInfo(this);
}

TdxNavBarGroupViewInfo* TdxNavBarCustomPainter::CreateGroupViewInfo(TdxNavBarViewInfo* viewInfo, TdxNavBarGroup* group,
                                                                   bool captionVisible, bool itemsVisible)
{
    // The caller takes ownership of the new object, as it does with CreateLinkViewInfo.
    return new TdxNavBarGroupViewInfo(viewInfo, group, captionVisible, itemsVisible);
}

TdxNavBarLinkViewInfo* TdxNavBarCustomPainter::CreateLinkViewInfo(TdxNavBarGroupViewInfo* groupViewInfo,
                                                                 TdxNavBarItemLink* link, bool captionVisible,
                                                                 bool imageVisible)
{
    return new TdxNavBarLinkViewInfo(groupViewInfo, link, captionVisible, imageVisible);
}

void TdxNavBarCustomPainter::Invalidate(TdxNavBarChangeType kind)
{
    // The kinds are nested: doRecreate raises all three flags, doRecalc the last two, and any
    // other kind just the redraw. Flags are only ever raised here, so a later, weaker request does
    // not cancel a pending rebuild.
    if (kind == doRecreate)
        FRebuildPending = true;
    if (kind == doRecreate || kind == doRecalc)
        FRecalcPending = true;
    FRedrawPending = true;
}

void TdxNavBarCustomPainter::InvalidateScrollButtons()
{
    // Without a window there is no screen area to invalidate, and leaving here also avoids
    // creating the view info.
    if (!FOwner->HandleAllocated())
        return;
    TdxNavBarViewInfo* info = ViewInfo();
    if (info->IsTopScrollButtonVisible()) {
        const TRect r = info->TopScrollButtonRect();
        InvalidateRect(FOwner->GetHandle(), &r, TRUE);
    }
    if (info->IsBottomScrollButtonVisible()) {
        const TRect r = info->BottomScrollButtonRect();
        InvalidateRect(FOwner->GetHandle(), &r, TRUE);
    }
}

TCanvas* TdxNavBarCustomPainter::Canvas() const
{
    return FOwner->OffscreenBitmap()->GetCanvas();
}

HDC TdxNavBarCustomPainter::DC() const
{
    return Canvas()->GetHandle();
}

TCanvas* TdxNavBarCustomPainter::HintCanvas() const
{
    return FOwner->HintWindow()->GetCanvas();
}

void TdxNavBarCustomPainter::Paint()
{
    TdxNavBarViewInfo* info = ViewInfo();
    TBitmap* bitmap = FOwner->OffscreenBitmap();
    // While painting is locked, layout and drawing are skipped and the bitmap is copied with its
    // previous contents.
    if (FOwner->PaintLockCount() == 0) {
        // One size rule: the bitmap is the client's size whenever it is painted.
        if (bitmap->GetWidth() != info->ClientWidth() || bitmap->GetHeight() != info->ClientHeight())
            bitmap->SetSize(info->ClientWidth(), info->ClientHeight());
        if (FRebuildPending)
            info->CreateInfo();
        if (FRecalcPending) {
            info->CalculateBounds();
            info->PlaceGroupControls();
        }
        if (FRedrawPending)
            DrawControl();
    }
    BitBlt(FOwner->GetCanvas()->GetHandle(), 0, 0, info->ClientWidth(), info->ClientHeight(), DC(), 0, 0, SRCCOPY);
    // Removes any clip region that drawing left in the offscreen DC, since it would restrict the
    // next drawing.
    SelectClipRgn(DC(), nullptr);
    FRebuildPending = false;
    FRecalcPending = false;
    FRedrawPending = false;
}

// --- Registry ----------------------------------------------------------------------------------

namespace
{

// Returns the pointer by reference so that Instance and FreeInstance can change it. As a local
// static it is ready even for calls made during static initialisation of other files.
TdxNavBarViewsFactory*& FactoryInstance()
{
    static TdxNavBarViewsFactory* instance = nullptr;
    return instance;
}

}  // namespace

TdxNavBarViewsFactory* TdxNavBarViewsFactory::Instance()
{
    TdxNavBarViewsFactory*& instance = FactoryInstance();
    if (instance == nullptr)
        instance = new TdxNavBarViewsFactory;
    return instance;
}

void TdxNavBarViewsFactory::FreeInstance()
{
    // Deleting nullptr is harmless if no factory was created. The reset lets a later Instance call
    // start again with an empty registry.
    delete FactoryInstance();
    FactoryInstance() = nullptr;
}

Integer TdxNavBarViewsFactory::IndexOf(Integer id) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].ID == id)
            return Integer(i);
    return -1;
}

TdxNavBarPainterClass TdxNavBarViewsFactory::PainterClass(Integer id) const
{
    // An unknown ID throws instead of giving a null class; NearestID can map it to a registered
    // one first.
    const Integer index = IndexOf(id);
    if (index < 0)
        throw Exception(Format(ResolveResourceString(sdxNavBarCannotFindView), {id}));
    return FItems[std::size_t(index)].PainterClass;
}

void TdxNavBarViewsFactory::Register(Integer id, const AnsiString& name, TdxNavBarPainterClass painterClass)
{
    // Checked before the insertion, so IDs stay unique and IndexOf has at most one match.
    if (IndexOf(id) >= 0)
        throw Exception(Format(ResolveResourceString(sdxNavBarViewAlreadyExists), {id}));
    FItems.push_back(Entry{id, name, painterClass});
}

void TdxNavBarViewsFactory::Unregister(Integer id)
{
    const Integer index = IndexOf(id);
    // Unknown IDs are ignored. Erasing shifts later entries, so indexes from IndexOf must not be
    // kept.
    if (index >= 0)
        FItems.erase(FItems.begin() + index);
}

Integer TdxNavBarViewsFactory::NearestID(Integer id) const
{
    // An empty registry returns the ID unchanged, so PainterClass would still throw for it.
    if (FItems.empty() || IndexOf(id) >= 0)
        return id;
    Integer best = FItems.front().ID;
    for (const Entry& entry : FItems) {
        // Widened before subtracting, because the distance between two IDs of opposite sign may
        // exceed the range of Integer.
        const long long distance = std::llabs(static_cast<long long>(entry.ID) - id);
        const long long bestDistance = std::llabs(static_cast<long long>(best) - id);
        // On a tie the smaller ID wins, whatever the registration order: with 2 and 6 registered,
        // 4 gives 2 and 5 gives 6.
        if (distance < bestDistance || (distance == bestDistance && entry.ID < best))
            best = entry.ID;
    }
    return best;
}
