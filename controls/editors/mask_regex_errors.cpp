/*
 * Collects the compile errors of a mask and formats them as text, leaving out the line or position
 * where it is unknown.
 */
#include "controls/editors/mask_regex_errors.h"

#include "controls/editors/editors_strings.h"
#include "platform/rtl/int_text.h"

AnsiString TcxRegExprError::Text() const
{
    if (Line <= 0)
        return Message;
    AnsiString text = AnsiString(SRegExprLine) + IntToStr(Line);
    if (Position > 0)
        text += ", " + AnsiString(SRegExprChar) + IntToStr(Position);
    return text + ": " + Message;
}

void TcxRegExprErrors::Add(int line, int position, std::string_view message)
{
    FItems.push_back({line, position, AnsiString(message)});
}

AnsiString RegExprErrorsText(const TcxRegExprErrors& errors)
{
    AnsiString text(SRegExprErrors);
    for (int i = 0; i < errors.Count(); ++i)
        text += "\r\n" + errors.Item(i).Text();
    return text;
}
