/*
 * Chooses between run-time drawing and a design-time placeholder by testing csDesigning in the
 * constructor, Paint and the erase handler. The three must agree: an opaque box whose background
 * is not erased relies on OnPaint to cover all of it.
 */
#include "map/mini_map.h"

#include "platform/forms/canvas.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/graphics_objects.h"
#include "platform/user/messages.h"

ThsPaintBox::ThsPaintBox(TComponent* owner) : TPaintBox(owner)
{
    if (!FComponentState.Contains(csDesigning))
        FControlStyle.Include(csOpaque);
}

void ThsPaintBox::Paint()
{
    if (!FComponentState.Contains(csDesigning)) {
        TPaintBox::Paint();
        return;
    }
    TCanvas* canvas = GetCanvas();
    canvas->SetFont(GetFont());
    canvas->GetBrush()->SetColor(kPaintBoxPlaceholderColor);
    canvas->GetBrush()->SetStyle(bsDiagCross);
    canvas->GetPen()->SetColor(clBlack);
    canvas->GetPen()->SetStyle(psSolid);
    canvas->Rectangle(0, 0, GetWidth(), GetHeight());
    const AnsiString name = Name();
    // Centres the name: in a box 100 wide, a text 40 wide starts at 30. A name wider than the box
    // gets a negative start.
    canvas->TextOut((GetWidth() - canvas->TextWidth(name)) / 2, (GetHeight() - canvas->TextHeight(name)) / 2,
                    name);
}

void ThsPaintBox::WMEraseBkgnd(TWMEraseBkgnd& message)
{
    if (FComponentState.Contains(csDesigning))
        DefaultHandler(&message);
    else
        message.Result = 1;
}

template <> void ClassDescription<ThsPaintBox>::Describe(TClassTables& t)
{
    t.Message(WM_ERASEBKGND, &ThsPaintBox::WMEraseBkgnd);
}
IMPLEMENT_CLASS(ThsPaintBox)
