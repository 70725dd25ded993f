#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/forms/graphic_control.h"
#include "platform/forms/std_list_box.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"

class TCanvas;
class TdxBarItem;
class TdxBarManager;
class TdxBarCustomPopupMenu;

// How the commands list of the Customize dialog draws a command: a small picture of the command on
// a bar (glyph column and caption, an editor frame with a drop-down button, a sub-menu arrow), in
// the colours of the manager's style. The painters keep no state: one shared instance per style.
class TdxBarCustomizingFormPainter
{
public:
    virtual ~TdxBarCustomizingFormPainter() = default;

    // The caption without accelerators in a caption box; answers the caption's text width.
    virtual Integer DrawCaptionAndMeasure(TCanvas* canvas, const TRect& rect, bool selected, TdxBarItem* item) const;
    // The frame of an editor-like item; rect shrinks by the frame.
    virtual void DrawEditFrame(TCanvas* canvas, TRect& rect, bool selected) const;
    virtual void DrawEditContent(TCanvas* canvas, TRect rect, bool withDropDown, bool selected, TdxBarItem* item) const;
    // Fills the caption box and draws text; rect.Right comes back as the box's end.
    virtual void DrawCaptionBox(TCanvas* canvas, TRect& rect, bool selected, TdxBarItem* item,
                                const AnsiString& text) const;
    virtual void DrawItemContent(TCanvas* canvas, const TRect& rect, bool selected, TdxBarItem* item) const;
    virtual void DrawSubMenuArrow(TCanvas* canvas, Integer x, bool selected, Integer y) const;
    virtual TColor GetBackgroundColor(bool selected, TdxBarItem* item) const;
    virtual void DrawButtonItem(TCanvas* canvas, const TRect& rect, bool selected, const AnsiString& caption,
                                TdxBarItem* item) const;
    virtual void DrawDropDownButton(TCanvas* canvas, TdxBarItem* item, bool selected, const TRect& rect) const;
    virtual void DrawEditItem(TCanvas* canvas, const TRect& rect, bool withDropDown, bool selected,
                              TdxBarItem* item) const;
    virtual void DrawFocusFrame(TCanvas* canvas, const TRect& rect, TdxBarItem* item) const;
    virtual TColor GetTextColor(bool selected) const;
    virtual TColor GetGlyphColumnColor() const;
    virtual Integer GetDropDownButtonWidth() const;

protected:
    // Whether the item has a picture: a non-empty glyph, else a valid image of the manager's list.
    static bool HasPicture(TdxBarItem* item);
    static void DrawPicture(TCanvas* canvas, const TRect& column, TdxBarItem* item, bool flat);
    // The drop-down part of a button: a button with the drop-down style.
    static bool HasDropDownPart(TdxBarItem* item);
    // Sub-items (and container items that do not list their contents in place) show an arrow.
    static bool HasSubMenuArrow(TdxBarItem* item);
    static AnsiString RowCaption(TdxBarItem* item, const AnsiString& caption);
};

class TdxBarCustomizingFormStandardPainter : public TdxBarCustomizingFormPainter
{
public:
    void DrawFocusFrame(TCanvas* canvas, const TRect& rect, TdxBarItem* item) const override;
};

class TdxBarCustomizingFormFlatPainter : public TdxBarCustomizingFormPainter
{
public:
    TColor GetBackgroundColor(bool selected, TdxBarItem* item) const override;
    TColor GetTextColor(bool selected) const override;
    void DrawButtonItem(TCanvas* canvas, const TRect& rect, bool selected, const AnsiString& caption,
                        TdxBarItem* item) const override;
    void DrawDropDownButton(TCanvas* canvas, TdxBarItem* item, bool selected, const TRect& rect) const override;
    void DrawEditFrame(TCanvas* canvas, TRect& rect, bool selected) const override;
    void DrawCaptionBox(TCanvas* canvas, TRect& rect, bool selected, TdxBarItem* item,
                        const AnsiString& text) const override;
    void DrawFocusFrame(TCanvas*, const TRect&, TdxBarItem*) const override {}

protected:
    // The frame drawn around a selected part, and the unselected drop-down part's frame.
    virtual void FrameSelection(TCanvas* canvas, const TRect& rect) const;
    virtual TColor GetUnselectedFrameColor() const;
    virtual TColor GetGlyphBackColor() const;
};

class TdxBarCustomizingFormOffice11Painter : public TdxBarCustomizingFormFlatPainter
{
public:
    TColor GetBackgroundColor(bool selected, TdxBarItem* item) const override;
    TColor GetTextColor(bool selected) const override;
    TColor GetGlyphColumnColor() const override;
    void DrawEditFrame(TCanvas* canvas, TRect& rect, bool selected) const override;
    void DrawCaptionBox(TCanvas* canvas, TRect& rect, bool selected, TdxBarItem* item,
                        const AnsiString& text) const override;

protected:
    void FrameSelection(TCanvas* canvas, const TRect& rect) const override;
    TColor GetUnselectedFrameColor() const override;
    TColor GetGlyphBackColor() const override;
};

class TdxBarCustomizingFormXPPainter : public TdxBarCustomizingFormPainter
{
public:
    void DrawDropDownButton(TCanvas* canvas, TdxBarItem* item, bool selected, const TRect& rect) const override;
    void DrawEditFrame(TCanvas* canvas, TRect& rect, bool selected) const override;
    void DrawItemContent(TCanvas* canvas, const TRect& rect, bool selected, TdxBarItem* item) const override;
    void DrawFocusFrame(TCanvas* canvas, const TRect& rect, TdxBarItem* item) const override;
    Integer GetDropDownButtonWidth() const override { return 13; }
};

// The painter that matches the class of the manager's bar painter: XP, Office11 and Flat have
// their own, every other style the Standard one.
const TdxBarCustomizingFormPainter& GetCustomizingFormPainter(TdxBarManager* manager);

// The row of an item in the commands list: editors (with a drop-down for combos) as a caption and
// a box, everything else as a button; a focused row gets the painter's focus frame.
void DrawItemCustomizingRow(const TdxBarCustomizingFormPainter& painter, TCanvas* canvas, const TRect& rect,
                            TOwnerDrawState state, TdxBarItem* item);

// A small flat button that opens a popup menu below itself while it is down.
class TCheckableButton : public TGraphicControl
{
    DECLARE_CLASS(TCheckableButton, TGraphicControl)

public:
    explicit TCheckableButton(TComponent* owner);
    ~TCheckableButton() override;

    bool GetDown() const { return FDown; }
    void SetDown(bool value);
    TdxBarCustomPopupMenu* GetMenu() const { return FMenu; }
    void SetMenu(TdxBarCustomPopupMenu* menu);
    bool ClosedByClick() const { return FClosedByClick; }
    // Five pixels right of control's right edge, keeping this button's right edge, top and height.
    void PlaceAfter(TControl* control);

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void Notification(TComponent* component, TOperation operation) override;
    void WndProc(TMessage& message) override;

private:
    void MenuCloseUp(TObject* sender);
    bool FDown = false;
    bool FClosedByClick = false;
    TdxBarCustomPopupMenu* FMenu = nullptr;
};
