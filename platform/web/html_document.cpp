/*
 * Gathers the text a program writes and hands it to the browser in one piece at close.
 */
#include "platform/web/html_document.h"

#include "platform/rtl/variant.h"
#include "platform/web/web_browser.h"

void THTMLDocument::write(const Variant& psarray)
{
    if (!FOpen) {
        FOpen = true;
        FWritten.clear();
        FBrowser.BeginWriting();
    }
    if (!VarIsArray(psarray)) {
        FWritten += VarToStr(psarray);
        return;
    }
    for (Integer i = VarArrayLowBound(psarray, 1); i <= VarArrayHighBound(psarray, 1); ++i)
        FWritten += VarToStr(VarArrayGet(psarray, i));
}

void THTMLDocument::close()
{
    if (!FOpen)
        return;
    // The state is reset and the text moved out before the browser is called, so a write made
    // during that call starts a new document.
    FOpen = false;
    FBrowser.ShowWritten(std::exchange(FWritten, AnsiString()));
}

AnsiString THTMLDocument::GetTitle() const
{
    return FBrowser.GetLocationName();
}

AnsiString THTMLDocument::GetURL() const
{
    return FBrowser.GetLocationURL();
}
