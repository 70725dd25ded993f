#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/object.h"
#include "platform/web/web_fwd.h"

class Variant;

// The document of a browser control, as the program writes into it: write with a variant array
// of strings, then close. The first write after a page or a close starts a new document; the
// text shows, laid out, when close is called, and Busy stays True until then. Written text is
// the program's own, CP1251, whatever its meta tag says.
class THTMLDocument : public TObject
{
public:
    explicit THTMLDocument(TWebBrowser& browser) : FBrowser(browser) {}

    // psarray: a one-dimensional variant array; each element's text is appended in order. A
    // plain string is taken as a one-element array.
    void write(const Variant& psarray);
    void close();

    AnsiString GetTitle() const;
    AnsiString GetURL() const;
    bool IsOpen() const { return FOpen; }

private:
    TWebBrowser& FBrowser;
    AnsiString FWritten;
    bool FOpen = false;
};
