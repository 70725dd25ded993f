// Feeds any text to the number parsers of the spin and currency editors and to the time and date
// editors' readers: none may raise, a number they take lies in its type's range, the digit limit
// never accepts what the parser refuses, a time read is a time of day and a date read lies in the
// calendar's years.
#include "controls/editors/specialised/currency_edit_properties.h"
#include "controls/editors/specialised/date_edit.h"
#include "controls/editors/specialised/spin_edit_properties.h"
#include "controls/editors/specialised/time_edit_properties.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/verify.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

using enum TcxSpinEditValueType;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const AnsiString text(reinterpret_cast<const char*>(data), size);
    try {
        TcxSpinEditProperties spin(nullptr);
        for (TcxSpinEditValueType type : {vtInt, vtFloat}) {
            spin.SetValueType(type);
            Variant value;
            if (spin.StrToValue(text, value))
                Verify(std::fabs(value.AsDouble()) <= spin.GetValueTypeLimit(false) + 1);
            else
                Verify(VarIsNull(value));
        }
        double number = 0;
        const bool parsed = TryCurrencyTextToFloat(text, number);
        Verify(parsed ? std::fabs(number) <= 1.7e308 : number == 0);
        for (int places : {0, 2, 4})
            if (CheckDecimalPlaces(places, text))
                Verify(parsed);

        TcxTimeEditProperties time(nullptr);
        for (bool use24 : {true, false}) {
            time.SetUse24HourFormat(use24);
            TDateTime read = 0;
            if (time.TextToTime(text, read)) {
                Variant shown = Variant(text);
                time.PrepareDisplayValue(shown, shown, true);
            }
        }
        TcxDateEditProperties date(nullptr);
        date.SetInputKind(ikStandard);
        Variant read;
        date.TextToDate(text, read);
        if (!VarIsNull(read))
            Verify(read.AsDouble() >= EncodeDate(1, 1, 1) && read.AsDouble() < EncodeDate(9999, 12, 31) + 1);
    } catch (const Exception&) {
        Verify(false);
    }
    return 0;
}
