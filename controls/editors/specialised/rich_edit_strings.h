#pragma once

#include "platform/forms/conversion.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/windows_types.h"

#include <memory>
#include <utility>

class TCustomRichEdit;

// Line breaks of a text made one CR each (toCR) or CR LF each; CR, LF and CR LF are each one break.
AnsiString AdjustRichLineBreaks(std::string_view source, bool toCR);
// The text begins with "{\rtf" (case-sensitive).
bool IsRichText(std::string_view text);

// The lines of a rich edit, loading and saving whole documents through its stream messages: rich
// text, falling back to plain text when the bytes are not rich text, or plain text when the edit
// asks for it; the file's extension chooses the conversion.
class TcxRichEditStrings : public TStrings
{
public:
    // richVersion is the version of the edit's window class (100 for the oldest, which breaks lines
    // with CR LF; a lone CR from 200 on).
    explicit TcxRichEditStrings(TCustomRichEdit* richEdit, Integer richVersion = 200);
    ~TcxRichEditStrings() override;

    // Adds the lines with the edit's selection-change event held: each line moves the selection.
    void AddStrings(const TStrings& strings) override;
    void Clear() override;
    void Delete(Integer index) override;
    // Only for 0 <= index <= Count; raises EOutOfResources "RichEdit line insertion error" when the
    // edit did not take the whole line.
    void Insert(Integer index, const AnsiString& s) override;
    void Put(Integer index, const AnsiString& s) override;
    void SetText(std::string_view text) override;
    AnsiString Text() const override;
    void LoadFromFile(const AnsiString& fileName) override;
    void LoadFromStream(TStream* stream) override;
    void SaveToFile(const AnsiString& fileName) const override;
    void SaveToStream(TStream* stream) const override;

    // The conversion of the file's extension, the "txt" one for an unknown extension; one of the
    // same class is kept.
    void SetConverterByFileName(const AnsiString& fileName);
    TConversion* GetConversionObject() const { return FConversion.get(); }
    void SetConversionObject(std::unique_ptr<TConversion> value) { FConversion = std::move(value); }
    AnsiString GetLineBreak() const { return FRichVersion < 200 ? AnsiString("\r\n") : AnsiString("\r"); }
    // What the last load read: 1 plain text, 2 rich text.
    Integer GetLastFormat() const { return FFormat; }
    // Plain text only, as a rich edit in memo mode works.
    void SetMemoMode(bool value) { FMemoMode = value; }
    // The version of the class the edit's window was made of.
    void SetRichVersion(Integer value) { FRichVersion = value; }

protected:
    AnsiString Get(Integer index) const override;
    Integer GetCount() const override;

private:
    bool IsPlainText() const;
    // The character positions of line index and of the line after it (the text's end for the last
    // line); raises EStringListError for an index outside 0..Count-1.
    std::pair<LRESULT, LRESULT> LineRange(Integer index) const;
    void ReplaceRange(LRESULT start, LRESULT end, const AnsiString& text);
    TStrings* EditLines() const;

    TCustomRichEdit* FRichEdit; // link; the edit owns its lines
    Integer FRichVersion;
    mutable std::unique_ptr<TConversion> FConversion;
    Integer FFormat = 1;
    bool FMemoMode = false;
};
