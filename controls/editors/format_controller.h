#pragma once

#include "controls/editors/date_time_format.h"
#include "platform/rtl/object.h"
#include "platform/rtl/windows_types.h"

#include <vector>

struct TMessage;

// Told when the locale's formats change (the controller has rebuilt everything by then).
class IcxFormatListener
{
public:
    virtual ~IcxFormatListener() = default;
    virtual void FormatChanged() = 0;
};

// A format listener that also wants to hear of clock changes.
class IcxTimeChangeListener
{
public:
    virtual ~IcxTimeChangeListener() = default;
    virtual void TimeChanged() = 0;
};

enum TcxDateTimeSourceFormat
{
    dtsShortDate,
    dtsLongTime,
    dtsDateTime,
};

enum TcxStandardMaskMode
{
    smmDate,
    smmTime,
    smmDateTime,
};

enum TcxDateTimePart
{
    dtpDate,
    dtpTime,
};

// What the date, time and currency editors derive from the locale (the process-wide format
// settings): the parsed formats, their edit masks and display formats, the currency format and
// the first day of the week. While listeners are registered a hidden window hears locale and
// clock changes; a locale change rebuilds everything and tells the listeners.
class TcxFormatController : public TObject
{
public:
    TcxFormatController();
    ~TcxFormatController() override;

    void Refresh();
    void RebuildDateTimeFormats(bool withSmartWords);

    // Listeners are links: a listener removes itself before it goes.
    virtual void AddListener(IcxFormatListener* listener);
    virtual void RemoveListener(IcxFormatListener* listener);
    HWND WindowHandle() const { return FWindow; }

    AnsiString GetSourceFormat(TcxDateTimeSourceFormat format) const;
    AnsiString BuildStandardMask(const TcxDateTimeFormatInfo& info, TcxStandardMaskMode mode) const;
    AnsiString BuildRegExprMask(const TcxDateTimeFormatInfo& info, TcxDateTimePart part) const;
    AnsiString BuildMaskedEditFormat(const TcxDateTimeFormatInfo& info) const;
    AnsiString BuildDateEditFormat(bool cutMonths) const;
    AnsiString BuildCurrencyFormat() const;
    int GetLocaleStartOfWeek() const;
    int GetFormatTextLength(const TcxDateTimeFormatInfo& info) const;

    const TcxDateTimeFormatInfo& DateFormatInfo() const { return FDateFormatInfo; }
    const TcxDateTimeFormatInfo& TimeFormatInfo() const { return FTimeFormatInfo; }
    const TcxDateTimeFormatInfo& DateTimeFormatInfo() const { return FDateTimeFormatInfo; }
    const AnsiString& CurrencyFormat() const { return FCurrencyFormat; }
    const AnsiString& DateEditFormat() const { return FDateEditFormat; }
    const AnsiString& DateEditMask() const { return FDateEditMask; }
    const AnsiString& MaskedDateEditFormat() const { return FMaskedDateEditFormat; }
    const AnsiString& MaskedDateTimeEditFormat() const { return FMaskedDateTimeEditFormat; }
    const AnsiString& RegExprDateEditMask() const { return FRegExprDateEditMask; }
    const AnsiString& RegExprDateTimeEditMask() const { return FRegExprDateTimeEditMask; }
    const AnsiString& StandardDateEditMask() const { return FStandardDateEditMask; }
    const AnsiString& StandardDateTimeEditMask() const { return FStandardDateTimeEditMask; }
    int StartOfWeek() const { return FStartOfWeek; }  // 0 Sunday ... 6 Saturday
    int FirstWeekOfYear() const { return FFirstWeekOfYear; }
    bool UsePlatformFormats() const { return FUsePlatformFormats; }

protected:
    virtual void WndProc(TMessage& message);
    void NotifyFormatChanged();
    void NotifyTimeChanged();

private:
    AnsiString BuildRegExprDatePart() const;

    std::vector<IcxFormatListener*> FListeners;
    int FFirstWeekOfYear = 0;  // 0: the locale's rule
    bool FUsePlatformFormats = false;
    HWND FWindow = nullptr;  // only while listeners exist
    AnsiString FDateEditMask;
    TcxDateTimeFormatInfo FDateFormatInfo;
    TcxDateTimeFormatInfo FDateTimeFormatInfo;
    AnsiString FCurrencyFormat;
    AnsiString FDateEditFormat;
    AnsiString FMaskedDateEditFormat;
    AnsiString FMaskedDateTimeEditFormat;
    AnsiString FRegExprDateEditMask;
    AnsiString FRegExprDateTimeEditMask;
    AnsiString FStandardDateEditMask;
    AnsiString FStandardDateTimeEditMask;
    int FStartOfWeek = 0;
    TcxDateTimeFormatInfo FTimeFormatInfo;
};

// The process-wide controller, made on first use.
TcxFormatController* GetFormatController();
// Frees it (unit finalisation).
void FreeFormatController();
