#pragma once

#include <memory>
#include <vector>

// The character tests of a regular-expression mask: each consuming state of the automaton holds
// one. Check may replace the tested character (a case-insensitive letter takes the case written
// in the mask), so that the typed text shows the expression's letters.
class TcxRegExprItem
{
public:
    virtual ~TcxRegExprItem() = default;
    virtual bool Check(char& c, bool caseInsensitive) const = 0;
    virtual std::unique_ptr<TcxRegExprItem> Clone() const = 0;
    // The one character this test passes, for literal completion; false for classes and ranges.
    virtual bool GetLiteral(char& c) const { (void)c; return false; }
};

class TcxRegExprSymbol : public TcxRegExprItem
{
public:
    explicit TcxRegExprSymbol(char symbol) : FSymbol(symbol) {}
    bool Check(char& c, bool caseInsensitive) const override;
    std::unique_ptr<TcxRegExprItem> Clone() const override { return std::make_unique<TcxRegExprSymbol>(FSymbol); }
    bool GetLiteral(char& c) const override { c = FSymbol; return true; }

private:
    char FSymbol;
};

// The locale's separators, read at the moment of each test, so a change of locale applies at once.
class TcxRegExprTimeSeparator : public TcxRegExprItem
{
public:
    bool Check(char& c, bool caseInsensitive) const override;
    std::unique_ptr<TcxRegExprItem> Clone() const override { return std::make_unique<TcxRegExprTimeSeparator>(); }
    bool GetLiteral(char& c) const override;
};

class TcxRegExprDateSeparator : public TcxRegExprItem
{
public:
    bool Check(char& c, bool caseInsensitive) const override;
    std::unique_ptr<TcxRegExprItem> Clone() const override { return std::make_unique<TcxRegExprDateSeparator>(); }
    bool GetLiteral(char& c) const override;
};

// first <= c <= last by byte value. Case-insensitive, a letter whose other case falls in the
// range passes too and takes that case, so "[A-Z]" and "(A|B)" agree on "a".
class TcxRegExprSubrange : public TcxRegExprItem
{
public:
    TcxRegExprSubrange(char first, char last) : FFirst(first), FLast(last) {}
    bool Check(char& c, bool caseInsensitive) const override;
    std::unique_ptr<TcxRegExprItem> Clone() const override { return std::make_unique<TcxRegExprSubrange>(FFirst, FLast); }

private:
    bool Contains(char c) const;
    char FFirst;
    char FLast;
};

// A class of characters, possibly negated.
class TcxRegExprEnumeration : public TcxRegExprItem
{
public:
    explicit TcxRegExprEnumeration(bool inverse) : FInverse(inverse) {}
    // A negated class takes no letter case from its members: the character it passes matched none.
    bool Check(char& c, bool caseInsensitive) const override
    {
        char tested = c;
        if (Passes(tested, caseInsensitive) == FInverse)
            return false;
        if (!FInverse)
            c = tested;
        return true;
    }
    bool IsInverse() const { return FInverse; }

protected:
    virtual bool Passes(char& c, bool caseInsensitive) const = 0;

private:
    bool FInverse;
};

// [..]: the members' tests, each called in order with the same character.
class TcxRegExprUserEnumeration : public TcxRegExprEnumeration
{
public:
    using TcxRegExprEnumeration::TcxRegExprEnumeration;
    void Add(std::unique_ptr<TcxRegExprItem> member) { FMembers.push_back(std::move(member)); }
    std::unique_ptr<TcxRegExprItem> Clone() const override;

protected:
    bool Passes(char& c, bool caseInsensitive) const override;

private:
    std::vector<std::unique_ptr<TcxRegExprItem>> FMembers;
};

// \d \D: 0-9.
class TcxRegExprDigit : public TcxRegExprEnumeration
{
public:
    using TcxRegExprEnumeration::TcxRegExprEnumeration;
    std::unique_ptr<TcxRegExprItem> Clone() const override { return std::make_unique<TcxRegExprDigit>(IsInverse()); }

protected:
    bool Passes(char& c, bool) const override { return c >= '0' && c <= '9'; }
};

// \w \W: a-z, A-Z, _, 0-9.
class TcxRegExprIdLetter : public TcxRegExprEnumeration
{
public:
    using TcxRegExprEnumeration::TcxRegExprEnumeration;
    std::unique_ptr<TcxRegExprItem> Clone() const override { return std::make_unique<TcxRegExprIdLetter>(IsInverse()); }

protected:
    bool Passes(char& c, bool caseInsensitive) const override;
};

// \s \S: blank, NUL, tab, line feed, form feed, carriage return (not the vertical tab).
class TcxRegExprSpace : public TcxRegExprEnumeration
{
public:
    using TcxRegExprEnumeration::TcxRegExprEnumeration;
    std::unique_ptr<TcxRegExprItem> Clone() const override { return std::make_unique<TcxRegExprSpace>(IsInverse()); }

protected:
    bool Passes(char& c, bool caseInsensitive) const override;
};

// '.': every character.
class TcxRegExprAll : public TcxRegExprItem
{
public:
    bool Check(char&, bool) const override { return true; }
    std::unique_ptr<TcxRegExprItem> Clone() const override { return std::make_unique<TcxRegExprAll>(); }
};

// How often an item may occur: once, ?, *, +.
class TcxRegExprQuantifier
{
public:
    virtual ~TcxRegExprQuantifier() = default;
    virtual bool CanMissing() const = 0;
    virtual bool CanRepeat() const = 0;
    virtual std::unique_ptr<TcxRegExprQuantifier> Clone() const = 0;
    virtual const char* GetText() const = 0;
};

// One class for the four quantifiers: they differ only in their two answers and their text.
class TcxRegExprFixedQuantifier : public TcxRegExprQuantifier
{
public:
    bool CanMissing() const override { return FCanMissing; }
    bool CanRepeat() const override { return FCanRepeat; }
    std::unique_ptr<TcxRegExprQuantifier> Clone() const override;
    const char* GetText() const override { return FText; }

    static std::unique_ptr<TcxRegExprQuantifier> Simple();    // exactly once
    static std::unique_ptr<TcxRegExprQuantifier> Question();  // ?
    static std::unique_ptr<TcxRegExprQuantifier> Star();      // *
    static std::unique_ptr<TcxRegExprQuantifier> Plus();      // +

private:
    TcxRegExprFixedQuantifier(bool canMissing, bool canRepeat, const char* text)
        : FCanMissing(canMissing), FCanRepeat(canRepeat), FText(text) {}
    bool FCanMissing;
    bool FCanRepeat;
    const char* FText;
};
