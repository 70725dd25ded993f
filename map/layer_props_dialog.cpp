/*
 * Runs the modal dialog in which the settings of one map layer are edited. ShowLayerPropsDlg leads
 * through it: Fill copies the layer's settings into the controls, and after OK Collect builds a
 * new LayerSettings from them, which is applied to the layer; until then the layer is only read.
 * Two maps hold what the controls cannot give back exactly: FSwatches the colour behind a colour
 * button, FSpins the number behind a spin editor's text. Controls are looked up by name, and the
 * form's events reach the handlers through the names registered in Describe.
 */
#include "map/layer_props_dialog.h"

#include "map/map_layers.h"
#include "platform/classes/classes_errors.h"
#include "platform/forms/application.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/color_dialog.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_label.h"
#include "platform/forms/std_speed_button.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/int_text.h"
#include "utilctl/font_combo.h"
#include "utilctl/spin_edit.h"

#include <functional>
#include <memory>

namespace {

// A bound as many significant digits as fit width pixels in font: seven at most, all a single
// holds; fewer, then the exponent form, for values whose digits would run into the next one.
AnsiString BoundText(Single value, TFont* font, Integer width)
{
    // An off-screen bitmap lends its canvas for measuring, so no window has to be painted or even
    // visible.
    TBitmap measure;
    TCanvas* canvas = measure.GetCanvas();
    canvas->GetFont()->Assign(font);
    AnsiString text;
    // Digits are dropped one at a time, so the first text that fits is also the most exact one in
    // this form.
    for (int digits = 7; digits >= 3; --digits) {
        text = FloatToStrF(value, ffGeneral, digits, 0);
        if (canvas->TextWidth(text) <= width)
            return text;
    }
    // The exponent form starts again at four digits, since its length no longer depends on how
    // large the value is.
    for (int digits = 4; digits >= 1; --digits) {
        text = FloatToStrF(value, ffExponent, digits, 0);
        if (canvas->TextWidth(text) <= width)
            return text;
    }
    // Nothing fitted, which includes a width of zero or less: the shortest attempt, one digit with
    // an exponent, is returned although it is too wide.
    return text;
}

constexpr Integer kSwatchSize = 16;
constexpr Integer kClientWidth = 481;
constexpr Integer kClientHeight = 601;

// The sample box of an owner-drawn style item.
TRect SampleBox(const TRect& rect)
{
    // For an item starting at column 0 the box spans 2 to 24, 22 pixels wide whatever the item's
    // width; sbFontLabelLineStyleDrawItem counts on this width.
    return TRect{rect.Left + 2, rect.Top + 2, rect.Left + 24, rect.Bottom - 2};
}

// Gives nullptr for a control that is not a combo box, and DrawStyleItem then draws nothing.
TCanvas* CanvasOf(TWinControl* control)
{
    auto* combo = dynamic_cast<TCustomComboBox*>(control);
    return combo != nullptr ? combo->GetCanvas() : nullptr;
}

AnsiString ItemText(TWinControl* control, Integer index)
{
    auto* combo = dynamic_cast<TCustomComboBox*>(control);
    // An owner-drawn combo box can be asked to draw with index -1 when nothing is selected; that,
    // like an index past the end, gives an empty text.
    if (combo == nullptr || index < 0 || index >= combo->GetItems()->Count())
        return {};
    return combo->GetItems()->Strings(index);
}

// Draws an item of a style list: a white sample box with what drawSample puts in it (in a black
// pen), and the item's text beside it in the canvas's own brush and pen style.
void DrawStyleItem(TWinControl* control, Integer index, const TRect& rect,
                   const std::function<void(TCanvas&, const TRect&)>& drawSample)
{
    TCanvas* canvas = CanvasOf(control);
    if (canvas == nullptr)
        return;
    // The brush still has the colour the item came with, so this paints the item's own background
    // before the box goes over it.
    canvas->FillRect(rect);
    const TRect box = SampleBox(rect);
    // These three are saved because drawSample may change them. The pen's colour is not saved: it
    // stays black afterwards.
    const TColor brushColor = canvas->GetBrush()->GetColor();
    const TBrushStyle brushStyle = canvas->GetBrush()->GetStyle();
    const TPenStyle penStyle = canvas->GetPen()->GetStyle();
    canvas->GetBrush()->SetColor(clWhite);
    canvas->FillRect(box);
    canvas->GetPen()->SetColor(clBlack);
    drawSample(*canvas, box);
    // Restored before the text is drawn, because TextOut paints the background of the letters with
    // the brush; a sample's hatch or black would otherwise show behind them.
    canvas->GetBrush()->SetColor(brushColor);
    canvas->GetBrush()->SetStyle(brushStyle);
    canvas->GetPen()->SetStyle(penStyle);
    canvas->TextOut(box.Right + 6, box.Top, ItemText(control, index));
}

} // namespace

TfmLayerPropsDlg::TfmLayerPropsDlg(TComponent* owner) : TForm(owner)
{
}

// A missing component and one of another type both end as nullptr from the cast and raise the same
// error, so callers use the result without a check. A misspelt name or a wrong T shows up only
// when the call runs.
template <typename T> T* TfmLayerPropsDlg::Find(const char* name) const
{
    T* found = dynamic_cast<T*>(FindComponent(name));
    if (found == nullptr)
        throw EComponentError(AnsiString("TfmLayerPropsDlg: no ") + name);
    return found;
}

// ---- swatches ------------------------------------------------------------------------------------

void TfmLayerPropsDlg::SetSwatch(TSpeedButton* button, TColor color)
{
    // The map is what GetSwatch reads back; the glyph below is only a picture of it. A colour must
    // therefore be changed through here, or Collect returns the old one.
    FSwatches[button] = color;
    TBitmap glyph;
    glyph.SetSize(kSwatchSize, kSwatchSize);
    TCanvas* canvas = glyph.GetCanvas();
    canvas->GetBrush()->SetColor(kSwatchTransparentColor);
    canvas->FillRect(TRect{0, 0, kSwatchSize, kSwatchSize});
    canvas->GetPen()->SetColor(clWhite);
    if (color == clNone) {
        // No colour: an empty frame crossed out.
        canvas->GetBrush()->SetStyle(bsClear);
        // With a size of 16 the frame lies on pixels 1 to 14 and leaves a see-through margin of
        // one pixel. The diagonal runs from 2 to 13, as LineTo leaves out its end point, and so
        // stays inside the frame.
        canvas->Rectangle(1, 1, kSwatchSize - 1, kSwatchSize - 1);
        canvas->GetPen()->SetColor(clGray);
        canvas->MoveTo(2, 2);
        canvas->LineTo(kSwatchSize - 2, kSwatchSize - 2);
    } else {
        canvas->GetBrush()->SetColor(color);
        canvas->Rectangle(1, 1, kSwatchSize - 1, kSwatchSize - 1);
    }
    glyph.SetTransparentColor(kSwatchTransparentColor);
    // tmFixed holds to the colour just set instead of taking one from the bitmap's own pixels.
    glyph.SetTransparentMode(tmFixed);
    button->SetGlyph(&glyph);
}

// A button that was never given a colour reads as clNone, the same as one whose colour was
// cleared.
TColor TfmLayerPropsDlg::GetSwatch(TSpeedButton* button) const
{
    const auto found = FSwatches.find(button);
    return found != FSwatches.end() ? found->second : clNone;
}

// ---- filling and collecting ----------------------------------------------------------------------

void TfmLayerPropsDlg::FillSpin(const char* name, Extended value)
{
    // The text is read back after SetValue, so what is remembered is the value as the editor shows
    // it, rounding included. SpinValue compares against exactly this text.
    auto* spin = Find<TRxSpinEdit>(name);
    spin->SetValue(value);
    FSpins[spin] = FilledSpin{spin->GetText(), value};
}

// Returns the exact number given to FillSpin as long as the text is still the one it produced. If
// an editor showed 0.123 as 0.12, reading the control would give 0.12 and pressing OK for some
// other change would alter this value too. Typing a different number and then the old text again
// also brings back the exact one.
Extended TfmLayerPropsDlg::SpinValue(const char* name) const
{
    auto* spin = Find<TRxSpinEdit>(name);
    const auto found = FSpins.find(spin);
    if (found != FSpins.end() && spin->GetText() == found->second.Text)
        return found->second.Value;
    return spin->GetValue();
}

// Loads the controls from the layer and ends with OK disabled. The settings pass through
// LayerSettings, while the object count, memory size and bounds come straight from the layer: they
// are shown only, and Collect does not read them.
void TfmLayerPropsDlg::Fill(ThsMapCustomLayer* layer)
{
    HandleNeeded(); // the client size is measured inside the dialog's frame
    SetClientWidth(kClientWidth);
    SetClientHeight(kClientHeight);
    const LayerSettings s = ReadLayerSettings(layer);
    Find<TEdit>("eLayerName")->SetText(s.Name);
    // The description names no control to start in: the name takes the keys, so that what the
    // user types as the dialog appears lands somewhere.
    SetActiveControl(Find<TEdit>("eLayerName"));
    Find<TEdit>("eLayerNo")->SetText(s.Number);
    const Integer objects = layer->GetObjectCount();
    Find<TLabel>("lObjectCount")->SetCaption(IntToStr(objects));
    Find<TButton>("btnObjectList")->SetEnabled(objects > 0);
    Find<TCheckBox>("cbLayerVisible")->SetChecked(s.Visible);
    Find<TCheckBox>("cbLayerSelectable")->SetChecked(s.Selectable);
    Find<TCheckBox>("cbLayerEditable")->SetChecked(s.Editable);
    Find<TCheckBox>("cbUseScale")->SetChecked(s.UseScale);
    FillSpin("seScaleMin", s.ScaleMin);
    FillSpin("seScaleMax", s.ScaleMax);
    // The list is rebuilt on each call; without the Clear a second Fill would append the signs
    // again. An item's index is its code minus kFirstSignCode, and SignIndex counts in the same
    // way.
    auto* signs = Find<TComboBox>("cbSignType");
    signs->GetItems()->Clear();
    // The counter is an Integer and not a Byte so that the inclusive loop could end even with a
    // last code of 255.
    for (Integer code = kFirstSignCode; code <= kLastSignCode; ++code)
        signs->GetItems()->Add(AnsiString(1, char(Byte(code))));
    signs->SetItemIndex(s.SignIndex);
    SetSwatch(Find<TSpeedButton>("sbSignColor"), s.SignColor);
    FillSpin("seSignSize", s.SignSize);
    SetSwatch(Find<TSpeedButton>("sbLineColor"), s.LineColor);
    Find<TComboBox>("cbLineStyle")->SetItemIndex(s.LineStyle);
    FillSpin("seLineWidth", s.LineWidth);
    Find<TCheckBox>("cbDoubleLine")->SetChecked(s.DoubleLine);
    SetSwatch(Find<TSpeedButton>("sbLine2Color"), s.Line2Color);
    Find<TComboBox>("cbLine2Style")->SetItemIndex(s.Line2Style);
    FillSpin("seLine2Width", s.Line2Width);
    Find<TCheckBox>("cbLineScalable")->SetChecked(s.LineScalable);
    FillSpin("seLineMetricWidth", s.LineMetricWidth);
    SetSwatch(Find<TSpeedButton>("sbAreaColor"), s.AreaColor);
    SetSwatch(Find<TSpeedButton>("sbAreaBackColor"), s.AreaBackColor);
    Find<TComboBox>("cbAreaFillStyle")->SetItemIndex(s.AreaFillStyle);
    Find<TFontComboBox>("cbFontName")->SetFontName(s.FontName);
    SetSwatch(Find<TSpeedButton>("sbFontColor"), s.FontColor);
    SetSwatch(Find<TSpeedButton>("sbFontBackColor"), s.FontBackColor);
    // The position in each array is the stored number, and Collect decodes with the same order:
    // Alignment 1 presses sbFontAlignRight and is read back as 1. Reordering one side alone would
    // swap settings.
    const char* const alignments[] = {"sbFontAlignLeft", "sbFontAlignRight", "sbFontAlignCenter"};
    const char* const spacings[] = {"sbFontSpacing1", "sbFontSpacing15", "sbFontSpacing2"};
    // A number outside 0 to 2 presses no button here, so the buttons keep the state they had, and
    // Collect then reports that state instead of the layer's number.
    if (s.Alignment >= 0 && s.Alignment <= 2)
        Find<TSpeedButton>(alignments[s.Alignment])->SetDown(true);
    if (s.Spacing >= 0 && s.Spacing <= 2)
        Find<TSpeedButton>(spacings[s.Spacing])->SetDown(true);
    Find<TSpeedButton>("sbFontBold")->SetDown(s.Bold);
    Find<TSpeedButton>("sbFontItalic")->SetDown(s.Italic);
    Find<TSpeedButton>("sbFontUnderline")->SetDown(s.Underline);
    Find<TComboBox>("sbFontLabelLineStyle")->SetItemIndex(s.LabelLineStyle);
    // The division drops the remainder: 1500 bytes show as 1 kb, and less than 1024 as 0 kb.
    Find<TLabel>("lObjectAllocSize")->SetCaption(IntToStr(layer->GetAllocSize() / 1024) + " kb");
    const TFloatRect bounds = layer->GetBounds();
    // The order must follow the labels' places from left to right, because the loop takes the next
    // entry's left edge as the limit of the current one.
    const std::pair<const char*, Single> corners[] = {
        {"lX1", bounds.Left}, {"lY1", bounds.Top}, {"lX2", bounds.Right}, {"lY2", bounds.Bottom}};
    for (std::size_t i = 0; i < std::size(corners); ++i) {
        TLabel* label = Find<TLabel>(corners[i].first);
        // Each value has the room up to the next one's place (the last, up to the box's edge).
        const Integer end = i + 1 < std::size(corners) ? Find<TLabel>(corners[i + 1].first)->GetLeft()
                                                        : label->GetParent()->GetClientWidth();
        // Four pixels are kept as a gap: labels at 40 and 120 leave 120 - 40 - 4 = 76 pixels for
        // the first value.
        label->SetCaption(BoundText(corners[i].second, label->GetFont(), end - label->GetLeft() - 4));
    }
    // Comes last, so that a control which reports a change while it is being filled cannot leave
    // OK enabled on an unedited layer.
    Find<TButton>("btnOK")->SetEnabled(false);
}

// The mirror of Fill: each setting is read from the control Fill put it in, so a new setting needs
// a line in both. Nothing is written to the layer here. A combo box without a selection yields -1.
LayerSettings TfmLayerPropsDlg::Collect() const
{
    LayerSettings s;
    s.Name = Find<TEdit>("eLayerName")->GetText();
    s.Number = Find<TEdit>("eLayerNo")->GetText();
    s.Visible = Find<TCheckBox>("cbLayerVisible")->GetChecked();
    s.Selectable = Find<TCheckBox>("cbLayerSelectable")->GetChecked();
    s.Editable = Find<TCheckBox>("cbLayerEditable")->GetChecked();
    s.UseScale = Find<TCheckBox>("cbUseScale")->GetChecked();
    s.ScaleMin = SpinValue("seScaleMin");
    s.ScaleMax = SpinValue("seScaleMax");
    s.SignIndex = Find<TComboBox>("cbSignType")->GetItemIndex();
    s.SignColor = GetSwatch(Find<TSpeedButton>("sbSignColor"));
    s.SignSize = SpinValue("seSignSize");
    s.LineColor = GetSwatch(Find<TSpeedButton>("sbLineColor"));
    s.LineStyle = Find<TComboBox>("cbLineStyle")->GetItemIndex();
    s.LineWidth = SpinValue("seLineWidth");
    s.DoubleLine = Find<TCheckBox>("cbDoubleLine")->GetChecked();
    s.Line2Color = GetSwatch(Find<TSpeedButton>("sbLine2Color"));
    s.Line2Style = Find<TComboBox>("cbLine2Style")->GetItemIndex();
    s.Line2Width = SpinValue("seLine2Width");
    s.LineScalable = Find<TCheckBox>("cbLineScalable")->GetChecked();
    s.LineMetricWidth = SpinValue("seLineMetricWidth");
    s.AreaColor = GetSwatch(Find<TSpeedButton>("sbAreaColor"));
    s.AreaBackColor = GetSwatch(Find<TSpeedButton>("sbAreaBackColor"));
    s.AreaFillStyle = Find<TComboBox>("cbAreaFillStyle")->GetItemIndex();
    s.FontName = Find<TFontComboBox>("cbFontName")->GetFontName();
    s.FontColor = GetSwatch(Find<TSpeedButton>("sbFontColor"));
    s.FontBackColor = GetSwatch(Find<TSpeedButton>("sbFontBackColor"));
    s.Bold = Find<TSpeedButton>("sbFontBold")->GetDown();
    s.Italic = Find<TSpeedButton>("sbFontItalic")->GetDown();
    s.Underline = Find<TSpeedButton>("sbFontUnderline")->GetDown();
    // The first pressed button wins, and 2 is also the answer when none is pressed.
    s.Alignment = Find<TSpeedButton>("sbFontAlignLeft")->GetDown()    ? 0
                  : Find<TSpeedButton>("sbFontAlignRight")->GetDown() ? 1
                                                                      : 2;
    s.Spacing = Find<TSpeedButton>("sbFontSpacing1")->GetDown()    ? 0
                : Find<TSpeedButton>("sbFontSpacing15")->GetDown() ? 1
                                                                   : 2;
    s.LabelLineStyle = Find<TComboBox>("sbFontLabelLineStyle")->GetItemIndex();
    return s;
}

// ---- handlers ------------------------------------------------------------------------------------

void TfmLayerPropsDlg::EnableOK()
{
    // Works one way only: undoing an edit by hand does not disable the button again, that takes
    // another Fill.
    Find<TButton>("btnOK")->SetEnabled(true);
}

void TfmLayerPropsDlg::LayerChanged(TObject*)
{
    EnableOK();
}

// The sender tells which swatch is meant, so one handler can serve any number of colour buttons.
// Cancelling the colour dialog leaves both the swatch and OK as they were; confirming enables OK
// even if the colour is the same.
void TfmLayerPropsDlg::sbColorClick(TObject* sender)
{
    auto* button = dynamic_cast<TSpeedButton*>(sender);
    if (button == nullptr)
        return;
    auto* dialog = Find<TColorDialog>("ColorDialog");
    dialog->SetColor(GetSwatch(button));
    if (!dialog->Execute())
        return;
    SetSwatch(button, dialog->GetColor());
    EnableOK();
}

void TfmLayerPropsDlg::sbClearColorClick(TObject* sender)
{
    auto* clear = dynamic_cast<TControl*>(sender);
    if (clear == nullptr || clear->GetParent() == nullptr)
        return;
    // The colour button is the first speed button on the clear button's row of its group.
    TWinControl* group = clear->GetParent();
    // Pairing goes by layout, not by name: the Top values must be equal to the pixel. With colour
    // buttons at 20 and 44, a clear button at 44 empties the second. The clear button is skipped
    // because it may itself be a speed button, and with no match nothing changes. Moving one
    // button of a pair in the form breaks the link.
    for (Integer i = 0; i < group->ControlCount(); ++i) {
        auto* button = dynamic_cast<TSpeedButton*>(group->Controls(i));
        if (button == nullptr || button == clear || button->GetTop() != clear->GetTop())
            continue;
        SetSwatch(button, clNone);
        EnableOK();
        return;
    }
}

void TfmLayerPropsDlg::cbLineStyleDrawItem(TWinControl* control, Integer index, TRect rect, TOwnerDrawState)
{
    DrawStyleItem(control, index, rect, [index](TCanvas& canvas, const TRect& box) {
        // The item's index is used directly as the pen style, so the list must keep the order of
        // TPenStyle. The clamp turns -1 into 0, psSolid, and an index past the end into psClear,
        // which leaves the box blank.
        canvas.GetPen()->SetStyle(TPenStyle(std::clamp<Integer>(index, 0, psClear)));
        const int middle = (box.Top + box.Bottom) / 2;
        canvas.MoveTo(box.Left + 2, middle);
        canvas.LineTo(box.Right - 2, middle);
    });
}

void TfmLayerPropsDlg::cbAreaFillStyleDrawItem(TWinControl* control, Integer index, TRect rect,
                                               TOwnerDrawState)
{
    DrawStyleItem(control, index, rect, [index](TCanvas& canvas, const TRect& box) {
        canvas.GetBrush()->SetColor(clBlack);
        // Here too the list follows its enumeration, TBrushStyle, with -1 drawn as bsSolid. For
        // bsClear the white that DrawStyleItem laid down shows through inside the outline.
        canvas.GetBrush()->SetStyle(TBrushStyle(std::clamp<Integer>(index, 0, bsDiagCross)));
        canvas.Rectangle(box);
    });
}

void TfmLayerPropsDlg::sbFontLabelLineStyleDrawItem(TWinControl* control, Integer index, TRect rect,
                                                    TOwnerDrawState)
{
    DrawStyleItem(control, index, rect, [index, rect](TCanvas& canvas, const TRect& box) {
        const int middle = (box.Top + box.Bottom) / 2;
        // The steps add up: index 0 or -1 leaves the box empty, 1 draws a line, 2 and above add an
        // arrow head to that line.
        if (index >= 1) {
            canvas.MoveTo(box.Left + 2, middle);
            canvas.LineTo(rect.Left + 22, middle);
        }
        if (index >= 2) {
            // For an item at column 0 the shaft ends at 22, and the head goes from 16 to its tip
            // at 22 and back to 16. The offsets from rect.Left and box.Right meet only because the
            // box ends 24 pixels from the item's left edge.
            canvas.MoveTo(rect.Left + 16, middle - 4);
            canvas.LineTo(box.Right - 2, middle);
            canvas.LineTo(box.Right - 8, middle + 4);
        }
    });
}

void TfmLayerPropsDlg::btnObjectListClick(TObject*)
{
}

// The strings are what the form's description uses to find its handlers. Renaming a method is free
// as long as its string stays, while changing a string needs the same change in the description.
template <> void ClassDescription<TfmLayerPropsDlg>::Describe(TClassTables& t)
{
    t.Method("LayerChanged", &TfmLayerPropsDlg::LayerChanged);
    t.Method("sbColorClick", &TfmLayerPropsDlg::sbColorClick);
    t.Method("sbClearColorClick", &TfmLayerPropsDlg::sbClearColorClick);
    t.Method("cbLineStyleDrawItem", &TfmLayerPropsDlg::cbLineStyleDrawItem);
    t.Method("cbAreaFillStyleDrawItem", &TfmLayerPropsDlg::cbAreaFillStyleDrawItem);
    t.Method("sbFontLabelLineStyleDrawItem", &TfmLayerPropsDlg::sbFontLabelLineStyleDrawItem);
    t.Method("btnObjectListClick", &TfmLayerPropsDlg::btnObjectListClick);
}
IMPLEMENT_CLASS(TfmLayerPropsDlg)

bool ShowLayerPropsDlg(ThsMapCustomLayer* layer)
{
    // Checked before the form is made, as Fill reads the layer at once.
    if (layer == nullptr)
        throw EhsMapError("TfmLayerPropsDlg: invalid <layer> object!");
    // A fresh form is made for each call, so nothing carries over from the last layer shown. The
    // application is its owner, but the unique_ptr frees it on every way out, including an
    // exception from Fill.
    std::unique_ptr<TfmLayerPropsDlg> dialog(
        static_cast<TfmLayerPropsDlg*>(TCustomForm::Create(ClassOf<TfmLayerPropsDlg>(), Application())));
    dialog->Fill(layer);
    // Any result but mrOk drops the edits with the form and leaves the layer's settings as they
    // were.
    if (dialog->ShowModal() != mrOk)
        return false;
    // Collect has to run while the dialog still exists, since the values live in its controls and
    // maps. The true returned afterwards says that OK was pressed, not that some value differs.
    ApplyLayerSettings(layer, dialog->Collect());
    return true;
}
