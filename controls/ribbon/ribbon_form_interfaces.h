#pragma once

#include "platform/classes/interfaces.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/custom_form.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

class TcxCanvas;

// The three interfaces between a ribbon and the ribbon form it sits on. The form asks the caption
// helper (IdxRibbonNonClientHelper) to paint, measure and hit-test its non-client area; the helper
// asks the ribbon (IdxRibbonFormNonClientPainter) to draw with the ribbon's skin; the form passes
// key-downs to children that preview keys (IdxRibbonKeyPreview). Reference counting is the
// components' own: none of these references keeps an object alive.

// Caption-button glyphs the painter draws.
enum TdxRibbonBorderIconGlyph : int
{
    rbigMinimize = 0,
    rbigMaximize = 1,
    rbigRestore = 2,
    rbigClose = 3,
    rbigHelp = 4,
};

class IdxRibbonFormNonClientPainter : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{2F024903-3552-4859-961F-F778ED5E1DB6}");

    virtual void DrawRibbonFormCaption(TcxCanvas* canvas, const TRect& rect, const AnsiString& text, bool active,
                                       bool zoomed) = 0;
    virtual void DrawRibbonFormBorders(TcxCanvas* canvas, const TRect& rect, const TRect& borders, bool active) = 0;
    virtual void DrawRibbonFormBorderIcon(TcxCanvas* canvas, const TRect& rect, int glyphKind, int state) = 0;
    virtual int GetCaptionHeight() = 0;
    virtual TColor GetCaptionAreaColor() = 0;
    // A new region the caller deletes, or 0 when no application button is shown.
    virtual HRGN GetApplicationButtonRegion() = 0;
    virtual void RepaintCaptionToolbar(bool active) = 0;
    virtual void SyncDocumentNameWithMDIChild() = 0;
    virtual void CheckHiddenState() = 0;

protected:
    ~IdxRibbonFormNonClientPainter() = default;
};

class IdxRibbonNonClientHelper : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{13DAA54D-AB12-45EA-BF97-4C7C01DB0C51}");

    virtual void Activate(bool active) = 0;
    virtual void CancelMode() = 0;
    virtual void UpdateDocumentName() = 0;
    virtual void DrawCaption(const AnsiString& text, bool active, bool zoomed) = 0;
    virtual void DrawBorders(TcxCanvas* canvas, const TRect& rect, bool active) = 0;
    virtual void GetWindowBorders(TRect& borders) = 0;
    virtual void HitTest(TWMNCHitTest& message) = 0;
    virtual TColor GetCaptionAreaColor() = 0;
    virtual void GetMinSize(TSize& size) = 0;
    virtual HRGN CreateWindowRegion() = 0;
    virtual int GetCaptionHeight() = 0;
    virtual void SetBorderIcons(TBorderIcons icons) = 0;
    virtual bool IsInCaption(int x, int y) = 0;
    // True when the helper took the click (a caption button, or the window menu on a right click).
    virtual bool MouseDown(const TPoint& screenPoint, TMouseButton button) = 0;
    virtual bool MouseUp(const TPoint& screenPoint, TMouseButton button) = 0;
    virtual void UpdateNonClientArea() = 0;
    virtual void InvalidateButtons() = 0;

protected:
    ~IdxRibbonNonClientHelper() = default;
};

class IdxRibbonKeyPreview : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{7192BF84-F80D-4DB0-A53B-06F6703B1A97}");

    virtual void KeyDown(Word& key, TShiftState shift) = 0;

protected:
    ~IdxRibbonKeyPreview() = default;
};
