#pragma once

#include "controls/editors/edit_alignment.h"
#include "controls/editors/edit_view_data.h"
#include "controls/editors/text_edit_routines.h"
#include "controls/foundation/text_layout.h"
#include "platform/forms/graphics_objects.h"

class TcxCanvas;
class TFont;

// The text of a text editor as it is laid out and drawn when the inner edit does not show it:
// the text rectangle, the layout flags of the text engine, the selection and, once drawn, the
// rows it was broken into. The rows point into Text, so a part is laid out again after a copy.
struct TcxTextEditTextPart
{
    bool ComboBoxLook = false;
    bool TextSelected = false; // the whole text is drawn as selected
    unsigned DrawTextFlags = 0;
    TextEditingStyle EditingStyle = TextEditingStyle::FreeText;
    bool PopupOpen = false;
    bool InnerEditPaintsText = false;
    bool CustomDrawing = false;
    int MaxLineCount = 0;
    int SelStart = 0;
    int SelLength = 0;
    TColor SelTextColor = clHighlightText;
    TColor SelBackgroundColor = clHighlight;
    AnsiString Text;
    TRect TextRect;

    // The layout DrawTextEditText prepares on its first call.
    bool LayoutPrepared = false;
    bool LastRowCut = false;
    TcxTextParams LayoutParams;
    TRect LayoutRect;
    TcxTextRows Rows;
    int RowCount = 0;
    int HighlightStart = 0;
    int HighlightLength = 0;
};

// Text engine flags for an alignment: single line, kept inside the rectangle's left and top.
unsigned GetTextEditDrawTextFlags(TAlignment horzAlignment, TcxEditVertAlignment vertAlignment);

// The view data's text offsets; a standalone editor with a fixed list or no editing keeps one more
// pixel on the side its text starts from (and one less below top-aligned text).
TRect GetTextEditTextOffsets(const TRect& offsets, bool isInplace, TextEditingStyle editingStyle,
                             TAlignment horzAlignment, TcxEditVertAlignment vertAlignment);

// The text rectangle: the client rectangle less the offsets; a standalone editor keeps at least
// one text line of lineHeight, as far as the client rectangle reaches.
TRect CalculateTextEditTextRect(const TRect& clientRect, const TRect& offsets, bool isInplace, int lineHeight);

// The colour with all 24 colour bits inverted.
TColor InvertColor(TColor color);

struct TcxTextSelectionColors
{
    TColor Text = clHighlightText;
    TColor Background = clHighlight;
};
// The selection's colours from the view data's selection colours (clDefault: not given) and the
// colour of the editor's style: on a highlight-coloured editor the selection is white on black.
TcxTextSelectionColors GetTextEditSelectionColors(TColor selectionColor, TColor selectionTextColor,
                                                  TColor styleColor);

// The flags for a text that may need several rows at width: unchanged when it fits one row;
// otherwise word-broken whole rows, from the top when the rows are higher than textHeight.
unsigned GetMultiLineDrawTextFlags(TcxCanvas* canvas, const AnsiString& text, unsigned flags, int width,
                                   int textHeight);

// What a text editor's content size depends on besides its text and flags.
struct TcxTextEditMeasureParams
{
    bool IsInplace = false;
    // A standalone fixed-list or no-edit editor (without the native combo look) needs one pixel
    // more for its alignment.
    bool AlignmentApplies = false;
    TSize Correction;
    bool EmptyTextHasNoHeight = false; // view data option bit 0
    bool MultiLineOutput = false;      // option bit 1 of the view data and of the properties
};
// The width and height a text editor needs for text in the canvas font. A width in the size
// properties asks how high the text is at that width; a negative width how wide it is.
TSize GetTextEditContentSize(TcxCanvas* canvas, const AnsiString& text, const TcxTextEditMeasureParams& params,
                             bool addCorrection, int lineCount, const TcxEditSizeProperties& sizeProperties,
                             unsigned flags);

// Draws the text part in font: the text colour, or the highlight text colour when the whole text
// is selected, with the selection highlighted. The layout is prepared on the first call.
void DrawTextEditText(TcxCanvas* canvas, TcxTextEditTextPart& part, TFont* font, TColor textColor);

// What the text view data asks of the properties of text kinds beyond every editor's.
class IcxTextEditDisplayProperties
{
public:
    virtual TextEditingStyle GetEditingStyle() = 0;
    // The properties lay their text out on several lines by themselves (a memo's).
    virtual bool IsMultiLine() = 0;
    // Applies the echo mode (a password's stars) and the character case to a display text.
    virtual void ApplyDisplayTextConversion(AnsiString& text) = 0;

protected:
    ~IcxTextEditDisplayProperties() = default;
};

class TcxCustomTextEditViewInfo;
using TcxTextEditDrawTextEvent = TDelegate<void(TcxCustomTextEditViewInfo* sender, TcxCanvas* canvas, const TRect& r)>;

// The view info of text kinds: the editor's frame and buttons, and its text when the inner edit
// does not show it.
class TcxCustomTextEditViewInfo : public TcxCustomEditViewInfo
{
    DECLARE_CLASS(TcxCustomTextEditViewInfo, TcxCustomEditViewInfo)

public:
    TcxCustomTextEditViewInfo() = default;
    void Assign(const TcxContainerViewInfo& source) override;
    void PaintOn(TcxCanvas* canvas) override;
    // Draws the text in the view info's font, prepared by PrepareCanvasFont.
    virtual void DrawText(TcxCanvas* canvas);

    TcxTextEditTextPart TextPart;
    TcxTextEditDrawTextEvent OnDrawText; // custom drawing of the text part, used while CustomDrawing is set
};

// Paints a whole text editor: background and border, the frame inside a standalone editor, the
// text with its selection, and the focus rectangle when the editor itself shows the focus.
void DrawTextEditViewInfo(TcxCanvas* canvas, TcxCustomTextEditViewInfo* viewInfo);

// The view data of text kinds: the display text of a value, the text rectangle and flags, the
// selection colours and the size the text needs.
class TcxCustomTextEditViewData : public TcxCustomEditViewData
{
    DECLARE_CLASS(TcxCustomTextEditViewData, TcxCustomEditViewData)

public:
    void InitCacheData() override;
    void EditValueToDisplayText(const Variant& value, AnsiString& text) override;
    TSize InternalGetEditContentSize(TcxCanvas* canvas, const Variant& value,
                                     const TcxEditSizeProperties& sizeProperties) override;
    void Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button, TShiftState shift,
                   TcxCustomEditViewInfo* viewInfo, bool isMouseEvent) override;
    void EditValueToDrawValue(TcxCanvas* canvas, const Variant& value, TcxCustomEditViewInfo* viewInfo) override;
    TRect GetClientExtent(TcxCanvas* canvas, TcxCustomEditViewInfo* viewInfo) override;

    virtual bool IsInnerEditTextPainted();
    virtual int GetMaxLineCount() { return MaxLineCount; }
    virtual bool HasComboBoxLook() { return false; }
    virtual void PrepareDrawText(TcxCanvas* canvas, TcxCustomTextEditViewInfo* viewInfo);
    virtual void DisplayValueToDrawValue(const Variant& value, TcxCustomTextEditViewInfo* viewInfo);
    virtual unsigned GetDrawTextFlags();
    virtual TRect GetTextEditDrawTextOffsets();

    // Set by the editor with the other flags: a preview draws no text, and the selection of the
    // inner edit is drawn when the view info paints the text itself.
    bool IsPreview = false;
    int SelStart = 0;
    int SelLength = 0;

private:
    void PrepareMultiLineDrawText(TcxCanvas* canvas, TcxCustomTextEditViewInfo* viewInfo);
    TextEditingStyle EditingStyle();
    void ApplyDisplayTextConversion(AnsiString& text);
    TAlignment HorzAlignment();
    TcxEditVertAlignment VertAlignment();

    bool FValueFormatting = false;
};
