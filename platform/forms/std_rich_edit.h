#pragma once

#include "platform/forms/graphics_objects.h"
#include "platform/forms/std_memo.h"
#include "platform/rtl/delegate.h"

#include <memory>

class TCustomRichEdit;

using TRichEditResizeEvent = TDelegate<void(TObject* sender, TRect rect)>;
using TRichEditProtectChange = TDelegate<void(TObject* sender, Integer startPos, Integer endPos, bool& allowChange)>;
using TRichEditSaveClipboard = TDelegate<void(TObject* sender, Integer numObjects, Integer numChars, bool& saveClipboard)>;

// The character format of a rich edit: here only the default one, which text without a format of
// its own shows in. Reads and writes go to the window, which is made when needed.
class TTextAttributes
{
public:
    explicit TTextAttributes(TCustomRichEdit* richEdit) : FRichEdit(richEdit) {}

    TFontName GetName();
    void SetName(const TFontName& value);
    Integer GetSize();  // points
    void SetSize(Integer value);
    TColor GetColor();
    void SetColor(TColor value);
    TFontStyles GetStyle();
    void SetStyle(TFontStyles value);
    // Takes the font's name, size, colour and style.
    void Assign(TFont* font);

private:
    struct Format;
    void Read(Format& format);
    void Write(const Format& format);
    TCustomRichEdit* FRichEdit;  // link: the rich edit owns these attributes
};

// The lines of a rich edit; loading and saving go through the window's streams as RTF, or as
// plain text when the rich edit's PlainText is set.
class TRichEditStrings : public TMemoStrings
{
public:
    explicit TRichEditStrings(TCustomRichEdit* richEdit);

    void LoadFromStream(TStream* stream) override;
    void SaveToStream(TStream* stream) const override;

private:
    TCustomRichEdit* FRichEdit;  // link: the rich edit owns its lines
};

// The class library's rich text field over the platform's rich edit window class, which it
// loads from the newest rich edit library present.
class TCustomRichEdit : public TCustomMemo
{
    DECLARE_CLASS(TCustomRichEdit, TCustomMemo)

public:
    explicit TCustomRichEdit(TComponent* owner);
    ~TCustomRichEdit() override;

    TStrings* GetLines() const { return FRichLines.get(); }
    void SetLines(TStrings* value);
    bool GetPlainText() const { return FPlainText; }
    void SetPlainText(bool value) { FPlainText = value; }
    TTextAttributes* GetDefAttributes() const { return FDefAttributes.get(); }

    // Prints the whole text onto the printer, page by page, as a job titled caption.
    virtual void Print(const AnsiString& caption);

    TRichEditProtectChange OnProtectChange;
    TRichEditResizeEvent OnResizeRequest;
    TRichEditSaveClipboard OnSaveClipboard;
    TNotifyEvent OnSelectionChange;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    virtual void SelectionChange();
    virtual void RequestSize(const TRect& rect);
    virtual bool ProtectChange(Integer startPos, Integer endPos);
    // Whether what the window copied stays on the clipboard when the window goes.
    virtual bool SaveClipboard(Integer numObjects, Integer numChars);

    void CNNotify(TMessage& message);

private:
    std::unique_ptr<TRichEditStrings> FRichLines;
    std::unique_ptr<TTextAttributes> FDefAttributes;
    HMODULE FLibrary = nullptr;
    bool FPlainText = false;
};

class TRichEdit : public TCustomRichEdit
{
    DECLARE_CLASS(TRichEdit, TCustomRichEdit)

public:
    explicit TRichEdit(TComponent* owner) : TCustomRichEdit(owner) {}
};
