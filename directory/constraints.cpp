/*
 * Turns search criteria into tests on raw organisation records, and a list joins them so that a
 * record has to pass them all. Text, house number and coordinate tests read the record directly,
 * while lookup, rubric and communication criteria are first resolved to sets of codes, so that
 * testing a record is a set lookup. The Add methods build a constraint and drop it if an equal one
 * is present; Prepare then resolves what is pending before Matches runs over the records. Rubric
 * and communication constraints share one communication list, whose result the next search
 * overwrites, so each copies its codes at once.
 */
#include "directory/constraints.h"

#include "directory/comm_list.h"
#include "directory/lookup_lists.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "platform/rtl/char_case.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <typeinfo>

// Settlements and organisation codes

bool TSettlementConstraint::Matches(const Byte* record)
{
    // A constraint without codes matches no record, so a settlement text that found nothing
    // excludes everything instead of lifting the limit.
    return Codes.HasItems() && Codes.Contains(GetRecordI32(record, org_field::SettlementCode));
}

bool TSettlementConstraint::IsEqual(const TAbstractConstraint* other) const
{
    // The cast gives null for a constraint of another type, which makes the two unequal.
    auto* o = dynamic_cast<const TSettlementConstraint*>(other);
    return o && const_cast<TIntegerList&>(Codes).Equals(const_cast<TIntegerList&>(o->Codes));
}

std::unique_ptr<TOrgCodeConstraint> TOrgCodeConstraint::CreateWithCode(Integer code)
{
    auto c = std::make_unique<TOrgCodeConstraint>();
    c->Codes.Add(code);
    return c;
}

std::unique_ptr<TOrgCodeConstraint> TOrgCodeConstraint::CreateWithCodes(const TIndexArray& codes)
{
    auto c = std::make_unique<TOrgCodeConstraint>();
    c->Codes.AddArray(codes);
    return c;
}

bool TOrgCodeConstraint::Matches(const Byte* record)
{
    return Codes.Contains(GetRecordI32(record, org_field::Code));
}

bool TOrgCodeConstraint::IsEqual(const TAbstractConstraint* other) const
{
    auto* o = dynamic_cast<const TOrgCodeConstraint*>(other);
    return o && const_cast<TIntegerList&>(Codes).Equals(const_cast<TIntegerList&>(o->Codes));
}

// Area

bool TCoordConstraint::Matches(const Byte* record)
{
    const TFloatPoint p{GetRecordSingle(record, org_field::MapX), GetRecordSingle(record, org_field::MapY)};
    // Kind decides how Area is read: as the rectangle itself, as a point, or as the square around
    // a circle. Another kind matches nothing.
    switch (Kind) {
    case 0:
        return PointInFloatRect(p, Area);
    case 1:
        // Only Left and Top count here, as the centre of a square 0.1 wide: for (10, 20) it spans
        // 9.95 to 10.05 and 19.95 to 20.05.
        return PointInFloatRect(p, {Area.Left - 0.05f, Area.Top - 0.05f, Area.Left + 0.05f, Area.Top + 0.05f});
    case 2: {
        // The radius comes from the width alone and Bottom is not used. Left 10, Right 14 and Top
        // 20 give radius 2 and centre (12, 22).
        const Single r = (Area.Right - Area.Left) / 2;
        return PointInCircle({Area.Left + r, Area.Top + r}, p, r);
    }
    default:
        return false;
    }
}

bool TCoordConstraint::IsEqual(const TAbstractConstraint* other) const
{
    auto* o = dynamic_cast<const TCoordConstraint*>(other);
    return o && o->Kind == Kind && FloatRectsEqual(o->Area, Area);
}

// Text fields

TOrgTextConstraint::TOrgTextConstraint(std::size_t offset, std::size_t width, Byte mode, std::string_view text)
    : FOffset(offset), FWidth(width), FMode(mode), FText(AnsiLowerCase(text)), FTest(mode, FText)
{
}

bool TOrgTextConstraint::IsEqual(const TAbstractConstraint* other) const
{
    auto* o = dynamic_cast<const TOrgTextConstraint*>(other);
    // The cast succeeds for each kind of text constraint, so the exact types are compared too;
    // otherwise a name and a corpus with the same text would count as duplicates. The stored texts
    // are in lower case, so a difference in case does not matter.
    return o && typeid(*o) == typeid(*this) && o->FMode == FMode && o->FText == FText;
}

TOrgNameConstraint::TOrgNameConstraint(Byte mode, std::string_view text)
    : TOrgTextConstraint(org_field::Name, org_field::NameWidth, mode, text)
{
}

bool TOrgNameConstraint::Matches(const Byte* record)
{
    return TestText(GetRecordText(record, FOffset, FWidth));
}

TOrgHouseConstraint::TOrgHouseConstraint(Byte mode, std::string_view text)
    : TOrgTextConstraint(org_field::House, 4, mode, text)
{
}

bool TOrgHouseConstraint::Matches(const Byte* record)
{
    // The house number is stored as an integer and written out in decimal so that the text modes
    // apply to it. The longest 32-bit value, "-2147483648", takes 11 characters, so the conversion
    // always fits.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, GetRecordI32(record, org_field::House));
    return TestText(std::string_view(digits, std::size_t(result.ptr - digits)));
}

TOrgCorpusConstraint::TOrgCorpusConstraint(Byte mode, std::string_view text)
    : TOrgTextConstraint(org_field::PartText, org_field::PartTextWidth, mode, text)
{
}

bool TOrgCorpusConstraint::Matches(const Byte* record)
{
    return TestText(GetRecordText(record, FOffset, FWidth));
}

// Lookup codes

void TLookupCodeConstraint::SetCodes(const TIndexArray& codes)
{
    FCodes = codes;
    FCodesFromText = false;
    FSetValid = false;
}

void TLookupCodeConstraint::SetText(std::string_view text)
{
    if (text == FText)
        return;
    FText = AnsiString(text);
    // The codes found replace those held before. The set is only marked stale here and gets
    // rebuilt by Prepare or by the next Matches.
    SearchCodes(text, FCodes);
    FCodesFromText = true;
    FSetValid = false;
}

// Builds the set once for many records; SetCodes and SetText both clear the flag. Matches calls
// this itself when needed, so leaving out the call costs nothing but a check per record.
void TLookupCodeConstraint::Prepare()
{
    if (!FSetValid)
        FSet.Assign(FCodes);
    FSetValid = true;
}

bool TLookupCodeConstraint::Matches(const Byte* record)
{
    if (!FSetValid)
        Prepare();
    const Integer code = GetRecordI32(record, FCodeOffset);
    // A negative code in the record never matches, even if the same value is among the codes asked
    // for.
    return code >= 0 && FSet.Contains(code);
}

bool TLookupCodeConstraint::IsEqual(const TAbstractConstraint* other) const
{
    auto* o = dynamic_cast<const TLookupCodeConstraint*>(other);
    if (o == this)
        return true;
    // Constraints whose codes came from a text are equal only to themselves, even when their codes
    // agree. Codes given directly have to agree in order as well, since the arrays are compared
    // element by element.
    return o && typeid(*o) == typeid(*this) && o->FMode == FMode && !FCodesFromText && !o->FCodesFromText &&
           o->FCodes == FCodes;
}

TStreetConstraint::TStreetConstraint(Byte mode) : TLookupCodeConstraint(org_field::StreetCode, mode) {}

// Without a street list the codes stay empty, and the constraint then matches no record. Districts
// and metro stations behave the same way.
void TStreetConstraint::SearchCodes(std::string_view text, TIndexArray& codes) const
{
    codes.clear();
    if (StreetList())
        StreetList()->Search(text, true, ModeOf(), nullptr, nullptr, codes);
}

TDistrictConstraint::TDistrictConstraint(Byte mode) : TLookupCodeConstraint(org_field::DistrictCode, mode) {}

void TDistrictConstraint::SearchCodes(std::string_view text, TIndexArray& codes) const
{
    codes.clear();
    if (DistrictList())
        DistrictList()->Search(text, true, ModeOf(), codes);
}

TMetroStConstraint::TMetroStConstraint(Byte mode) : TLookupCodeConstraint(org_field::MetroCode, mode) {}

void TMetroStConstraint::SearchCodes(std::string_view text, TIndexArray& codes) const
{
    codes.clear();
    if (MetroStList())
        MetroStList()->Search(text, true, ModeOf(), codes);
}

// Rubrics and communications

void TRubricConstraint::SetRubricCodes(const TIndexArray& codes)
{
    // The flag separates "nothing given yet" from an empty array given on purpose, which still has
    // to run the search.
    if (FHasCodes && codes == FGivenCodes)
        return;
    FGivenCodes = codes;
    FHasCodes = true;
    // A zero ends the list of codes: {5, 7, 0, 9} searches rubrics 5 and 7. A leading zero leaves
    // no rubrics, and the search then returns every organisation that has a communication record.
    const auto zero = std::find(codes.begin(), codes.end(), 0);
    FRubricCodes.assign(codes.begin(), zero);
    FOrgCodes.clear();
    if (CommList()) {
        // With both texts empty the search goes by rubric alone, so the kind group and the two
        // modes have no effect. It runs right here, not in Prepare.
        CommList()->Search(FRubricCodes, {}, -1, kMatchContains, {}, kMatchEquals);
        FOrgCodes = CommList()->GetFoundOrgCodes();
    }
    FOrgSet.Assign(FOrgCodes);
}

bool TRubricConstraint::Matches(const Byte* record)
{
    return FOrgSet.Contains(GetRecordI32(record, org_field::Code));
}

bool TRubricConstraint::IsEqual(const TAbstractConstraint* other) const
{
    auto* o = dynamic_cast<const TRubricConstraint*>(other);
    // Compares the codes as given, before the cut at zero, so {5} and {5, 0} count as different.
    return o && o->FGivenCodes == FGivenCodes;
}

// Only stores the criteria and marks the result stale; the search waits for Prepare, so changing
// several criteria in a row costs one search.
void TCommConstraint::Set(const TIndexArray& rubricCodes, std::string_view numberText, Integer kindGroup,
                          Byte numberMode, std::string_view descriptionText, Byte descriptionMode)
{
    FRubricCodes = rubricCodes;
    FNumberText = AnsiString(numberText);
    FKindGroup = kindGroup;
    FNumberMode = numberMode;
    FDescriptionText = AnsiString(descriptionText);
    FDescriptionMode = descriptionMode;
    FResultValid = false;
}

void TCommConstraint::SetNumberText(std::string_view text)
{
    FNumberText = AnsiString(text);
    FResultValid = false;
}

void TCommConstraint::SetDescriptionText(std::string_view text)
{
    FDescriptionText = AnsiString(text);
    FResultValid = false;
}

void TCommConstraint::Prepare()
{
    // Matches calls this for each record, so it has to return at once while the result is valid.
    // The result stays in use until a setter marks it stale.
    if (FResultValid)
        return;
    FOrgCodes.clear();
    if (CommList()) {
        CommList()->Search(FRubricCodes, FNumberText, FKindGroup, FNumberMode, FDescriptionText, FDescriptionMode);
        FOrgCodes = CommList()->GetFoundOrgCodes();
    }
    FOrgSet.Assign(FOrgCodes);
    FResultValid = true;
}

bool TCommConstraint::Matches(const Byte* record)
{
    Prepare();
    const Integer code = GetRecordI32(record, org_field::Code);
    return code >= 0 && FOrgSet.Contains(code);
}

bool TCommConstraint::IsEqual(const TAbstractConstraint* other) const
{
    // Compares the criteria and not the codes found, so constraints that have not been searched
    // yet can be compared.
    auto* o = dynamic_cast<const TCommConstraint*>(other);
    return o && o->FRubricCodes == FRubricCodes && o->FNumberMode == FNumberMode && o->FKindGroup == FKindGroup &&
           o->FNumberText == FNumberText && o->FDescriptionMode == FDescriptionMode &&
           o->FDescriptionText == FDescriptionText;
}

// The list

void TConstraintList::Delete(Integer index)
{
    // The index has to lie within the list. The constraint is destroyed, so a pointer to it from
    // AddConstraint must not be used afterwards.
    FItems.erase(FItems.begin() + index);
}

// The list takes ownership. If an equal constraint is present, the new one is destroyed on return
// and the caller gets the older one, so the pointer passed in must not be kept.
TAbstractConstraint* TConstraintList::AddConstraint(std::unique_ptr<TAbstractConstraint> constraint)
{
    for (const auto& item : FItems)
        if (item->IsEqual(constraint.get()))
            return item.get();
    FItems.push_back(std::move(constraint));
    return FItems.back().get();
}

// A text takes precedence over the codes, and its result is written back into the caller's list,
// even when nothing was found. A null list is allowed and counts as empty.
void TConstraintList::AddSettlements(TIntegerList* codes, std::string_view text, Byte mode)
{
    TIntegerList empty;
    TIntegerList* list = codes ? codes : &empty;
    if (!text.empty()) {
        list->Clear();
        TIndexArray found;
        if (SettlementList())
            SettlementList()->Search(text, true, mode, nullptr, found);
        list->AddArray(found);
    }
    auto c = std::make_unique<TSettlementConstraint>();
    c->Codes.Assign(list);
    AddConstraint(std::move(c));
}

void TConstraintList::AddOrgName(std::string_view text, Byte mode)
{
    AddConstraint(std::make_unique<TOrgNameConstraint>(mode, text));
}

void TConstraintList::AddArea(const TFloatRect& area, Byte kind)
{
    auto c = std::make_unique<TCoordConstraint>();
    c->Kind = kind;
    c->Area = area;
    AddConstraint(std::move(c));
}

namespace
{
// The order matters: the text is applied last, so a text that is not empty overrides the codes,
// and an empty one leaves them in force.
template <typename Constraint>
std::unique_ptr<Constraint> MakeLookupConstraint(const TIndexArray& codes, std::string_view text, Byte mode)
{
    auto c = std::make_unique<Constraint>(mode);
    c->SetCodes(codes);
    if (!text.empty())
        c->SetText(text);
    return c;
}
}

void TConstraintList::AddStreets(const TIndexArray& codes, std::string_view text, Byte mode)
{
    AddConstraint(MakeLookupConstraint<TStreetConstraint>(codes, text, mode));
}

void TConstraintList::AddDistricts(const TIndexArray& codes, std::string_view text, Byte mode)
{
    AddConstraint(MakeLookupConstraint<TDistrictConstraint>(codes, text, mode));
}

void TConstraintList::AddMetroStations(const TIndexArray& codes, std::string_view text, Byte mode)
{
    AddConstraint(MakeLookupConstraint<TMetroStConstraint>(codes, text, mode));
}

void TConstraintList::AddRubrics(const TIndexArray& codes)
{
    auto c = std::make_unique<TRubricConstraint>();
    // The search runs before the comparison with the existing constraints, so it is done even for
    // a duplicate.
    c->SetRubricCodes(codes);
    AddConstraint(std::move(c));
}

void TConstraintList::AddHouse(std::string_view text, Byte mode)
{
    AddConstraint(std::make_unique<TOrgHouseConstraint>(mode, text));
}

void TConstraintList::AddCorpus(std::string_view text, Byte mode)
{
    AddConstraint(std::make_unique<TOrgCorpusConstraint>(mode, text));
}

void TConstraintList::AddComm(const TIndexArray& rubricCodes, std::string_view numberText, Integer kindGroup,
                              Byte numberMode, std::string_view descriptionText, Byte descriptionMode)
{
    auto c = std::make_unique<TCommConstraint>();
    // Nothing is searched yet, so a duplicate is dropped without the cost of a search.
    c->Set(rubricCodes, numberText, kindGroup, numberMode, descriptionText, descriptionMode);
    AddConstraint(std::move(c));
}

// Meant to run before a pass over the records, so that pending searches and sets are not worked
// out in the middle of it.
void TConstraintList::Prepare()
{
    for (const auto& item : FItems)
        item->Prepare();
}

// Stops at the first constraint that fails, so the order of adding affects speed but not the
// answer. An empty list lets each record through.
bool TConstraintList::Matches(const Byte* record) const
{
    for (const auto& item : FItems)
        if (!item->Matches(record))
            return false;
    return true;
}

// Since all constraints have to hold, the piece required by any one of them is required of the
// record, and the longest narrows the choice most: "cafe" wins over "ab". Among equal lengths the
// first stays, and without pieces the result is empty. No text is copied here, so the view lasts
// only as long as the text behind it.
std::string_view TConstraintList::RequiredNamePiece() const
{
    std::string_view longest;
    for (const auto& item : FItems) {
        const std::string_view piece = item->RequiredNamePiece();
        if (piece.size() > longest.size())
            longest = piece;
    }
    return longest;
}
