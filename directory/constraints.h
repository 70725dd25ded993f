#pragma once

#include "directory/integer_list.h"
#include "directory/text_match.h"
#include "map/map_types.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/object.h"

#include <memory>
#include <string_view>
#include <vector>

// One condition of a search. Matches sees a 666-byte organisation record in place.
class TAbstractConstraint : public TObject
{
public:
    virtual bool Matches(const Byte* record) = 0;
    virtual bool IsEqual(const TAbstractConstraint* other) const = 0;
    // Work that depends only on the settings, done once before a filter loop.
    virtual void Prepare() {}
    // A text that the organisation's name, folded to upper case, holds in every record this
    // constraint accepts; empty when the constraint says nothing of the kind.
    virtual std::string_view RequiredNamePiece() const { return {}; }
};

// Constraints on a code set that the caller hands over are the same when built from equal arrays,
// as a repeated search is; the caller's variable may since hold other codes, so its address says
// nothing. A set computed from a text belongs to its constraint alone.
class TSettlementConstraint : public TAbstractConstraint
{
public:
    TIntegerList Codes;
    bool Matches(const Byte* record) override;
    bool IsEqual(const TAbstractConstraint* other) const override;
    void Prepare() override { Codes.Sort(); }
};

class TCoordConstraint : public TAbstractConstraint
{
public:
    Byte Kind = 0; // 0 rectangle, 1 point, 2 circle inscribed in the width
    TFloatRect Area;
    bool Matches(const Byte* record) override;
    bool IsEqual(const TAbstractConstraint* other) const override;
};

// Name, house number and building part: a text field of the record against a lower-case text.
class TOrgTextConstraint : public TAbstractConstraint
{
public:
    TOrgTextConstraint(std::size_t offset, std::size_t width, Byte mode, std::string_view text);
    Byte Mode() const { return FMode; }
    const AnsiString& Text() const { return FText; }
    bool IsEqual(const TAbstractConstraint* other) const override;

protected:
    bool TestText(std::string_view recordText) const { return FTest.Matches(recordText); }
    std::size_t FOffset, FWidth;
    Byte FMode;
    AnsiString FText;
    TextTest FTest;
};

class TOrgNameConstraint : public TOrgTextConstraint
{
public:
    TOrgNameConstraint(Byte mode, std::string_view text);
    bool Matches(const Byte* record) override;
    std::string_view RequiredNamePiece() const override { return FTest.RequiredUpperPiece(); }
};

class TOrgHouseConstraint : public TOrgTextConstraint
{
public:
    TOrgHouseConstraint(Byte mode, std::string_view text);
    bool Matches(const Byte* record) override;
};

class TOrgCorpusConstraint : public TOrgTextConstraint
{
public:
    TOrgCorpusConstraint(Byte mode, std::string_view text);
    bool Matches(const Byte* record) override;
};

// Street, district and metro station: a code field of the record in a set of lookup codes.
class TLookupCodeConstraint : public TAbstractConstraint
{
public:
    TLookupCodeConstraint(std::size_t codeOffset, Byte mode) : FCodeOffset(codeOffset), FMode(mode) {}
    void SetCodes(const TIndexArray& codes);
    // A new text replaces the codes by those of the lookup records whose names pass the test.
    void SetText(std::string_view text);
    const TIndexArray& Codes() const { return FCodes; }
    bool Matches(const Byte* record) override;
    bool IsEqual(const TAbstractConstraint* other) const override;
    void Prepare() override;

protected:
    virtual void SearchCodes(std::string_view text, TIndexArray& codes) const = 0;
    Byte ModeOf() const { return FMode; }

private:
    std::size_t FCodeOffset;
    Byte FMode;
    AnsiString FText;
    TIndexArray FCodes;
    CodeSet FSet;
    bool FSetValid = false;
    bool FCodesFromText = false;
};

class TStreetConstraint : public TLookupCodeConstraint
{
public:
    explicit TStreetConstraint(Byte mode = kMatchContains);

protected:
    void SearchCodes(std::string_view text, TIndexArray& codes) const override;
};

class TDistrictConstraint : public TLookupCodeConstraint
{
public:
    explicit TDistrictConstraint(Byte mode = kMatchContains);

protected:
    void SearchCodes(std::string_view text, TIndexArray& codes) const override;
};

class TMetroStConstraint : public TLookupCodeConstraint
{
public:
    explicit TMetroStConstraint(Byte mode = kMatchContains);

protected:
    void SearchCodes(std::string_view text, TIndexArray& codes) const override;
};

class TRubricConstraint : public TAbstractConstraint
{
public:
    // Cut at the first 0; the organisations are those with a communication record in a rubric.
    void SetRubricCodes(const TIndexArray& codes);
    const TIndexArray& RubricCodes() const { return FRubricCodes; }
    const TIndexArray& OrgCodes() const { return FOrgCodes; }
    bool Matches(const Byte* record) override;
    bool IsEqual(const TAbstractConstraint* other) const override;

private:
    TIndexArray FGivenCodes; // as the caller gave them, before the cut at 0
    bool FHasCodes = false;
    TIndexArray FRubricCodes;
    TIndexArray FOrgCodes; // ascending
    CodeSet FOrgSet;
};

class TCommConstraint : public TAbstractConstraint
{
public:
    void Set(const TIndexArray& rubricCodes, std::string_view numberText, Integer kindGroup, Byte numberMode,
             std::string_view descriptionText, Byte descriptionMode);
    void SetNumberText(std::string_view text);
    void SetDescriptionText(std::string_view text);
    const TIndexArray& OrgCodes() const { return FOrgCodes; }
    bool Matches(const Byte* record) override;
    // Every setting counts, the description mode and text included: two phone searches with
    // different descriptions are different searches.
    bool IsEqual(const TAbstractConstraint* other) const override;
    void Prepare() override;

private:
    TIndexArray FRubricCodes;
    Byte FNumberMode = kMatchContains;
    AnsiString FNumberText;
    Integer FKindGroup = 0;
    Byte FDescriptionMode = kMatchEquals;
    AnsiString FDescriptionText;
    bool FResultValid = false;
    TIndexArray FOrgCodes; // ascending, as the communication search delivers them
    CodeSet FOrgSet;
};

class TOrgCodeConstraint : public TAbstractConstraint
{
public:
    TOrgCodeConstraint() = default;
    static std::unique_ptr<TOrgCodeConstraint> CreateWithCode(Integer code);
    static std::unique_ptr<TOrgCodeConstraint> CreateWithCodes(const TIndexArray& codes);
    TIntegerList Codes;
    bool Matches(const Byte* record) override;
    bool IsEqual(const TAbstractConstraint* other) const override;
    void Prepare() override { Codes.Sort(); }
};

// A search: every constraint must accept an organisation. The list owns its constraints and
// never holds two that are the same.
class TConstraintList
{
public:
    Integer GetCount() const { return Integer(FItems.size()); }
    TAbstractConstraint* GetItem(Integer index) const { return FItems.at(std::size_t(index)).get(); }
    void Delete(Integer index);
    void Clear() { FItems.clear(); }

    // Answers the constraint kept: the one given, or the equal one already in the list.
    TAbstractConstraint* AddConstraint(std::unique_ptr<TAbstractConstraint> constraint);
    void AddSettlements(TIntegerList* codes, std::string_view text, Byte mode);
    void AddOrgName(std::string_view text, Byte mode);
    void AddArea(const TFloatRect& area, Byte kind);
    void AddStreets(const TIndexArray& codes, std::string_view text, Byte mode);
    void AddRubrics(const TIndexArray& codes);
    void AddHouse(std::string_view text, Byte mode);
    void AddCorpus(std::string_view text, Byte mode);
    void AddDistricts(const TIndexArray& codes, std::string_view text, Byte mode);
    void AddMetroStations(const TIndexArray& codes, std::string_view text, Byte mode);
    void AddComm(const TIndexArray& rubricCodes, std::string_view numberText, Integer kindGroup, Byte numberMode,
                 std::string_view descriptionText, Byte descriptionMode);
    // The main window passes two more bytes, always 0; they select nothing.
    void AddComm(const TIndexArray& rubricCodes, std::string_view numberText, Integer kindGroup, Byte numberMode,
                 std::string_view descriptionText, Byte descriptionMode, Byte, Byte)
    {
        AddComm(rubricCodes, numberText, kindGroup, numberMode, descriptionText, descriptionMode);
    }

    void Prepare();
    bool Matches(const Byte* record) const;
    // The longest piece any of the constraints requires of the name (see
    // TAbstractConstraint::RequiredNamePiece); empty when none requires one.
    std::string_view RequiredNamePiece() const;

private:
    std::vector<std::unique_ptr<TAbstractConstraint>> FItems;
};
