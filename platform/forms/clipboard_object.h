#pragma once

#include "platform/classes/persistent.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/windows_types.h"

// The clipboard as an object: text, handles by format, and pictures both ways through Assign.
// Every call opens and closes the clipboard itself; Open and Close around several calls make them
// one change (the first thing put on the clipboard then empties it, the rest add to it).
class EClipboardException : public Exception
{
public:
    using Exception::Exception;
};

class TClipboard : public TPersistent
{
    DECLARE_CLASS(TClipboard, TPersistent)

public:
    TClipboard() = default;
    ~TClipboard() override;

    // Nested: only the outermost Close closes. Raises EClipboardException when another window
    // holds the clipboard open.
    void Open();
    void Close();
    void Clear();

    // Whether data of the format is there. The picture format answers whether any format a
    // picture class is registered for is there.
    bool HasFormat(Word format);
    int FormatCount();
    // The index-th format in the clipboard's order; 0 past the end.
    Word Formats(int index);

    // CF_TEXT up to its first NUL; empty when there is none.
    AnsiString GetAsText();
    void SetAsText(const AnsiString& text);
    // The clipboard keeps the handle it is given and answers its own.
    HANDLE GetAsHandle(Word format);
    void SetAsHandle(Word format, HANDLE value);

    // A picture or graphic goes on the clipboard in the format its class saves (with its palette).
    void Assign(TPersistent* source) override;

protected:
    // A picture takes the first format on the clipboard that a picture class is registered for;
    // a bitmap takes CF_BITMAP or CF_DIB. Raises EInvalidGraphic when none is there.
    void AssignTo(TPersistent* dest) override;

private:
    void Adding();
    void SetData(Word format, HANDLE data);

    int FOpenCount = 0;
    bool FEmptied = false;
};

// The registered format of pictures as such: HasFormat with it asks for any picture.
Word ClipboardPictureFormat();

// The program's clipboard object, made on first use.
TClipboard* Clipboard();
// Puts another object in its place and hands back the one it replaces (the caller's to free).
TClipboard* SetClipboard(TClipboard* clipboard);
