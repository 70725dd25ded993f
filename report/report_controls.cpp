/*
 * Ties a report object to the platform control it owns and paints that control as a picture.
 * SetControl takes the control over and parks it on the engine's dialog form; PlaceControl then
 * moves it between that form and a dialog page's form. Draw has the control paint itself into a
 * bitmap and puts that bitmap on the canvas.
 */
#include "report/report_controls.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/win_control.h"
#include "platform/rtl/char_case.h"
#include "platform/user/messages.h"
#include "report/report_engine.h"

namespace
{
constexpr Integer kButtonFace = Integer(0x8000000F);
}

TfrControl::TfrControl()
{
    BaseName.clear();
    FillColor = kButtonFace;
    FrameTyp = 0;
}

TfrControl::~TfrControl()
{
    delete FControl;
}

void TfrControl::SetControl(TControl* control)
{
    delete FControl;
    FControl = control;
    PlaceControl(nullptr);
}

void TfrControl::PlaceControl(TWinControl* parent)
{
    if (FControl == nullptr)
        return;
    // The way back to the hidden form changes the parent and leaves the control's bounds as they
    // were.
    if (parent == nullptr) {
        FControl->SetParent(&Engine().DialogForm());
        return;
    }
    FControl->SetParent(parent);
    FControl->SetBounds(Left, Top, Width, Height);
}

void TfrControl::ListProperties(std::vector<TfrPropRec>& list)
{
    list.clear();
    list.push_back(TfrPropRec{"Name", frdtString | frdtOneObject, {}, {}});
    for (const char* name : {"Left", "Top", "Width", "Height"})
        list.push_back(TfrPropRec{name, frdtSize, {}, {}});
    list.push_back(TfrPropRec{"Visible", frdtBoolean, {}, {}});
    list.push_back(TfrPropRec{"Restrictions", frdtHasEditor, {}, {}});
}

void TfrControl::SetProperty(const AnsiString& name, const Variant& value)
{
    TfrView::SetProperty(name, value);
    // The property name is matched in any case, and a live control follows the new value at once.
    if (UpperCase(name) == "VISIBLE" && FControl != nullptr)
        FControl->SetVisible(value.AsBoolean());
}

void TfrControl::Draw(TCanvas* canvas)
{
    PrepareDraw(canvas);
    if (FControl != nullptr)
        FControl->SetBounds(0, 0, Width, Height);
    // The control has taken its size before this call; the bitmap is sized after it.
    ScaleGeometry();
    TBitmap image;
    image.SetSize(Width + 1, Height + 1);
    image.GetCanvas()->GetBrush()->SetColor(kButtonFace);
    // Filled first, so whatever the control leaves unpainted shows the face colour.
    image.GetCanvas()->FillRect(TRect{0, 0, Width + 1, Height + 1});
    if (FControl != nullptr) {
        TForm& home = Engine().DialogForm();
        if (!home.GetVisible())
            home.Show();
        HDC dc = image.GetCanvas()->GetHandle();
        if (auto* windowed = dynamic_cast<TWinControl*>(FControl)) {
            // WM_PRINTCLIENT goes to a window, so the handle must exist first. A control without a
            // window gets the erase and paint messages directly, erase first or the background
            // would cover the picture.
            windowed->HandleNeeded();
            windowed->Perform(WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
        } else {
            FControl->Perform(WM_ERASEBKGND, WPARAM(dc), 0);
            FControl->Perform(WM_PAINT, WPARAM(dc), 0);
        }
    }
    canvas->Draw(Left, Top, &image);
    RestoreGeometry();
}
