#pragma once

#include "platform/rtl/ansi_string.h"

#include <memory>
#include <string_view>
#include <vector>

// One position of a fixed-width mask.
class TcxStandardMaskCustomItem
{
public:
    virtual ~TcxStandardMaskCustomItem() = default;
    // Whether the position takes c; an input position also converts c's letter case in place.
    virtual bool Check(char& c) const = 0;
    virtual bool IsLiteral() const { return false; }
};

// A fixed character of the template.
class TcxStandardMaskLiteralItem : public TcxStandardMaskCustomItem
{
public:
    explicit TcxStandardMaskLiteralItem(char literal) : FLiteral(literal) {}
    bool Check(char& c) const override { return c == FLiteral; }
    bool IsLiteral() const override { return true; }
    char Literal() const { return FLiteral; }

private:
    char FLiteral;
};

// How an input position changes the letters typed into it (Latin letters only).
enum TcxStandardMaskCaseControl { mccUpperCase = 0, mccLowerCase = 1, mccNone = 2 };

// An input position: decides on the character as typed, then converts its case whatever the answer.
class TcxStandardMaskManyItem : public TcxStandardMaskCustomItem
{
public:
    TcxStandardMaskManyItem(TcxStandardMaskCaseControl caseControl, bool optional)
        : FCaseControl(caseControl), FOptional(optional) {}
    bool Check(char& c) const override;
    TcxStandardMaskCaseControl CaseControl() const { return FCaseControl; }
    // The position may stay blank.
    bool IsOptional() const { return FOptional; }

protected:
    virtual bool Accepts(char c) const = 0;

private:
    TcxStandardMaskCaseControl FCaseControl;
    bool FOptional;
};

// L l: Latin letters.
class TcxStandardMaskAlphaItem : public TcxStandardMaskManyItem
{
public:
    using TcxStandardMaskManyItem::TcxStandardMaskManyItem;
protected:
    bool Accepts(char c) const override;
};

// A a: Latin letters and digits.
class TcxStandardMaskAlphaNumericItem : public TcxStandardMaskManyItem
{
public:
    using TcxStandardMaskManyItem::TcxStandardMaskManyItem;
protected:
    bool Accepts(char c) const override;
};

// C c: any character (the only positions that take Cyrillic letters).
class TcxStandardMaskASCIIItem : public TcxStandardMaskManyItem
{
public:
    using TcxStandardMaskManyItem::TcxStandardMaskManyItem;
protected:
    bool Accepts(char) const override { return true; }
};

// 0 9: digits.
class TcxStandardMaskNumericItem : public TcxStandardMaskManyItem
{
public:
    using TcxStandardMaskManyItem::TcxStandardMaskManyItem;
protected:
    bool Accepts(char c) const override { return c >= '0' && c <= '9'; }
};

// #: a digit or a sign, always optional.
class TcxStandardMaskNumericSymbolItem : public TcxStandardMaskManyItem
{
public:
    explicit TcxStandardMaskNumericSymbolItem(TcxStandardMaskCaseControl caseControl)
        : TcxStandardMaskManyItem(caseControl, /*optional=*/true) {}
protected:
    bool Accepts(char c) const override { return (c >= '0' && c <= '9') || c == '+' || c == '-'; }
};

// The classic fixed-width input mask: one mask position per character of the edited text.
// "!99/99/0000;1;_": '!' fills from the right, the suffix keeps literals in the stored value (1)
// and shows '_' in empty places.
class TcxStandardMask
{
public:
    void SetMask(std::string_view mask);
    void Clear();

    const AnsiString& Mask() const { return FMask; }
    // The mask began with '!': texts fill the template from the right.
    bool IsLeading() const { return FLeading; }
    // The literal characters belong to the stored value.
    bool GetSaveLiteralCharacters() const { return FSaveLiteralCharacters; }
    // Shown in empty input positions.
    char GetBlank() const { return FBlank; }
    int Count() const { return int(FItems.size()); }
    const TcxStandardMaskCustomItem& Items(int index) const { return *FItems.at(std::size_t(index)); }

    // The template of an empty value: literals, and Blank in every input position.
    AnsiString GetEmptyString() const;
    // The stored form of an empty value: a space per input position, literals when saved.
    AnsiString GetEmptyValue() const;
    // Fills the template from text (Count characters result). useConverted: the case conversion of
    // the positions applies; textHoldsLiterals: text has the literal characters in it.
    void Format(AnsiString& text, bool useConverted, bool textHoldsLiterals) const;
    // The stored form of a displayed text: Blank becomes a space, literals stay only when saved.
    void GetValueText(AnsiString& text) const;
    // Count characters, each taken by its position; an optional input position may stay blank.
    bool IsValid(std::string_view text) const;

private:
    void Parse(std::string_view mask);
    bool ParseSuffix(std::string_view rest);
    bool IsBlankCharacter(char c) const { return c == FBlank || c == ' '; }

    AnsiString FMask;
    bool FLeading = false;
    bool FSaveLiteralCharacters = true;
    char FBlank = '_';
    std::vector<std::unique_ptr<TcxStandardMaskCustomItem>> FItems;
};
