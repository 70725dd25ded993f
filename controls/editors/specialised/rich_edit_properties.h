#pragma once

#include "controls/editors/memo_properties.h"
#include "controls/editors/memo_view_data.h"
#include "controls/foundation/region.h"
#include "platform/forms/std_rich_edit.h"
#include "platform/rtl/windows_types.h"

class TcxCustomRichEditProperties;
class TcxRichInnerEdit;

// The settings of the rich-text editor: a memo's, with the window's own scroll bars hidden when
// not needed, plain-text and memo modes, the selection bar and the rich edit's own events.
class TcxCustomRichEditProperties : public TcxCustomMemoProperties
{
    DECLARE_CLASS(TcxCustomRichEditProperties, TcxCustomMemoProperties)

public:
    explicit TcxCustomRichEditProperties(TPersistent* owner);

    void Assign(TPersistent* source) override;

    bool GetHideScrollBars() const { return FHideScrollBars; }
    void SetHideScrollBars(bool value);
    // The text is plain and the window works in plain-text mode.
    bool GetMemoMode() const { return FMemoMode; }
    void SetMemoMode(bool value);
    // The value and the lines are plain text.
    bool GetPlainText() const { return FPlainText; }
    void SetPlainText(bool value);
    bool GetSelectionBar() const { return FSelectionBar; }
    void SetSelectionBar(bool value);
    // Either mode makes the text plain.
    bool IsPlainTextUsed() const { return FPlainText || FMemoMode; }

    bool CanValidate() const override { return false; }
    bool CanRestoreEditValue() const override { return false; }
    TClass GetViewDataClass() const override;
    TClass GetEditControlClass() const override;
    TClass GetViewInfoClass() const override;
    // Rich text source shows as its plain text.
    WideString GetDisplayText(const Variant& editValue, bool fullText = false, bool isInplace = true) override;
    TcxEditSupportedOperations GetSupportedOperations() const override;

    TRichEditProtectChange OnProtectChange;
    TRichEditResizeEvent OnResizeRequest;
    TRichEditSaveClipboard OnSaveClipboard;
    TNotifyEvent OnSelectionChange;

private:
    friend struct ClassDescription<TcxCustomRichEditProperties>;
    void SetFlag(bool& field, bool value);

    bool FHideScrollBars = true;
    bool FMemoMode = false;
    bool FPlainText = false;
    bool FSelectionBar = false;
};

// The published settings of the rich-text editor.
class TcxRichEditProperties : public TcxCustomRichEditProperties
{
    DECLARE_CLASS(TcxRichEditProperties, TcxCustomRichEditProperties)

public:
    using TcxCustomRichEditProperties::TcxCustomRichEditProperties;
};

// Measures the rich text's height for the width given, when the editor's height follows it.
class TcxCustomRichEditViewData : public TcxCustomMemoViewData
{
    DECLARE_CLASS(TcxCustomRichEditViewData, TcxCustomMemoViewData)

public:
    TSize InternalGetEditContentSize(TcxCanvas* canvas, const Variant& value,
                                     const TcxEditSizeProperties& sizeProperties) override;
    void Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button, TShiftState shift,
                   TcxCustomEditViewInfo* viewInfo, bool isMouseEvent) override;
    // The view info keeps the value itself: its display text is only the plain text.
    void EditValueToDrawValue(TcxCanvas* canvas, const Variant& value, TcxCustomEditViewInfo* viewInfo) override;

private:
    TcxCustomRichEditProperties* RichProperties();
};

// Paints rich text where no live window shows it (an in-place editor without the focus, a paint
// copy): the hidden rendering edit draws the document into a bitmap, kept until the layout or the
// value changes.
class TcxCustomRichEditViewInfo : public TcxCustomMemoViewInfo
{
    DECLARE_CLASS(TcxCustomRichEditViewInfo, TcxCustomMemoViewInfo)

public:
    TcxCustomRichEditViewInfo();
    ~TcxCustomRichEditViewInfo() override;
    TcxCustomRichEditViewInfo(const TcxCustomRichEditViewInfo&) = delete;
    TcxCustomRichEditViewInfo& operator=(const TcxCustomRichEditViewInfo&) = delete;

    void Assign(const TcxContainerViewInfo& source) override;
    void PaintOn(TcxCanvas* canvas) override;
    // The whole editor: a rich document gives no smaller region that changed.
    std::unique_ptr<TcxRegion> CalcUpdateRegion(const TcxContainerViewInfo& other) const override;
    bool NeedShowHintEx(TcxCanvas* canvas, const TPoint& p, AnsiString& text, TRect& textRect) override;
    void DrawText(TcxCanvas* canvas) override;

    TcxCustomRichEditProperties* Properties = nullptr;  // link: the properties drawn with
    AnsiString RichText;                                 // the value drawn: rich text source or text
    HBITMAP CacheBitmap = nullptr;                       // owned
    bool CacheDirty = true;
    Integer CacheWidth = -1;
    Integer CacheHeight = -1;
};

// Draws (measure false) or measures (measure true: height becomes the text's height in pixels)
// rich text or plain text in the rectangle's width, through the hidden rendering edit. Plain text
// takes the font and text colour; both take the background colour. Without a rendering edit
// nothing is drawn and the height is 0.
void DrawRichText(HDC dc, const TRect& r, const AnsiString& text, Integer& height, bool measure, TColor textColor,
                  TColor backgroundColor, TFont* font, TcxCustomRichEditProperties* properties);
// The plain text of rich text source (through the hidden converting edit); other text unchanged.
AnsiString RichTextToPlainText(const AnsiString& text);

// The hidden edits live on a hidden window of their own, made with the first of them; the unit's
// finalisation frees them with it.
TcxRichInnerEdit* RichRenderEdit();
TcxRichInnerEdit* RichConvertEdit();
void FreeRichHiddenEdits();
