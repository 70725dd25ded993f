/*
 * Builds the address line of an organisation record and tests whether that line begins with a
 * typed text. AddressWriter walks the fields in printing order, turns region, settlement and
 * street codes into names through the lookup lists, and hands each piece to a sink. TextSink
 * collects the pieces, while LowerPrefixSink matches them and answers false to stop the walk. Both
 * uses share one writer, so a search matches the separators and abbreviations just as they are
 * shown.
 */
#include "directory/lookup_lists.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "platform/rtl/char_case.h"

#include <charconv>

// One address line, written piece by piece: the same pieces make the shown text and answer
// whether the line begins with a typed text, so the incremental search reads no more of an
// address than it needs and builds no string.

namespace
{
constexpr std::string_view kFractionWord = "дробь "_cpv;
constexpr std::string_view kLiteraAbbreviation = "лит. "_cpv;

// An unlisted kind gives an empty text, which makes PutAbbreviated leave the part out. Kind 6 is
// absent because Write puts its text straight after the house number.
std::string_view PartAbbreviation(Integer kind)
{
    switch (kind) {
    case 1: return "к. "_cpv;
    case 2: return "стр. "_cpv;
    case 3: return "пав. "_cpv;
    case 4: return "скл. "_cpv;
    case 5: return "анг. "_cpv;
    case 7: return "вл. "_cpv;
    default: return {};
    }
}

std::string_view OfficeAbbreviation(Integer kind)
{
    switch (kind) {
    case 1: return "оф. "_cpv;
    case 2: return "пом. "_cpv;
    case 3: return "ком. "_cpv;
    case 4: return "кв. "_cpv;
    case 5: return "м. "_cpv;
    case 6: return "сек. "_cpv;
    case 7: return "каб. "_cpv;
    default: return {};
    }
}

// A number's decimal digits, held for as long as the piece is being written.
class Digits
{
public:
    explicit Digits(Integer value) : FEnd(std::to_chars(FText, FText + sizeof FText, value).ptr) {}
    std::string_view View() const { return std::string_view(FText, std::size_t(FEnd - FText)); }

private:
    // The longest 32-bit value, -2147483648, takes 11 characters, so to_chars has room; it writes
    // no terminator, hence FEnd.
    char FText[12];
    char* FEnd;
};

// Hands the pieces of the line to a sink that answers false once it has read enough.
template <typename Sink>
class AddressWriter
{
public:
    explicit AddressWriter(Sink& sink) : FSink(sink) {}

    // Fields are read as the line reaches them: a search that stops at the first piece reads
    // only the record's first address fields, not its texts further on.
    void Write(const Byte* r)
    {
        using namespace org_field;
        const Integer postalIndex = GetRecordI32(r, PostalIndex);
        if (GetShowPostalIndex() && postalIndex > 0)
            Put(Digits(postalIndex).View());
        if (!FGoing)
            return;
        const Integer settlementCode = GetRecordI32(r, SettlementCode);
        const Integer regionCode = GetRecordI32(r, RegionCode);
        TSettlementRecord settlement;
        bool haveSettlement = false;
        if (FGoing && settlementCode > 0 && SettlementList())
            haveSettlement = SettlementList()->TryFindByCode(settlementCode, settlement.Bytes.data());
        // The region is printed when the record has no settlement or when the settlement found
        // asks for it. A settlement code absent from its list prints neither: unknown code 5 with
        // region 2 adds no region and no settlement.
        if ((settlementCode == 0 || (haveSettlement && settlement.ShowRegion())) && regionCode > 0 && RegionList()) {
            TRegionRecord region;
            if (FGoing && RegionList()->TryFindByCode(regionCode, region.Bytes.data())) {
                Separate();
                Put(region.Name());
            }
        }
        // The unprinted code hides only the name; the settlement's ShowRegion flag has already
        // been applied above.
        if (settlementCode > 0 && settlementCode != kUnprintedSettlementCode && haveSettlement) {
            Separate();
            Put(settlement.Name());
        }
        const Integer streetCode = GetRecordI32(r, StreetCode);
        if (streetCode > 0 && StreetList()) {
            TStreetRecord street;
            if (FGoing && StreetList()->TryFindByCode(streetCode, street.Bytes.data())) {
                Separate();
                Put(street.Name());
            }
        }
        if (!FGoing)
            return;
        const Integer house = GetRecordI32(r, House);
        if (house > 0) {
            Separate();
            Put(Digits(house).View());
        }
        const Integer partKind = GetRecordI32(r, PartKind);
        const std::string_view partText = GetRecordText(r, PartText, PartTextWidth);
        // No separator here: house 12 with the text "A" gives "12A".
        if (!partText.empty() && partKind == 6)
            Put(partText);
        const Integer fraction = GetRecordI32(r, Fraction);
        if (fraction > 0) {
            // House 12 and fraction 3 give "12/3"; with nothing written before it, the line opens
            // with the word instead of a bare slash.
            Put(FWritten ? std::string_view("/") : kFractionWord);
            Put(Digits(fraction).View());
        }
        const std::string_view litera = GetRecordText(r, Litera, LiteraWidth);
        if (!litera.empty()) {
            Separate();
            Put(kLiteraAbbreviation);
            Put(litera);
        }
        PutAbbreviated(PartAbbreviation(partKind), partText);
        PutAbbreviated(OfficeAbbreviation(GetRecordI32(r, OfficeKind)), GetRecordText(r, OfficeText, OfficeTextWidth));
        // The comment follows without a separator. Put would drop it once the sink has stopped,
        // but the field would still be read to make the argument.
        if (FGoing)
            Put(GetRecordText(r, AddressComment, AddressCommentWidth));
    }

private:
    // An empty piece must not set FWritten, or the next Separate would open the line with a comma.
    // Once the sink has answered false it is not called again.
    void Put(std::string_view piece)
    {
        if (!FGoing || piece.empty())
            return;
        FWritten = true;
        FGoing = FSink(piece);
    }

    // The ", " between pieces: only once something stands before it.
    void Separate()
    {
        if (FWritten)
            Put(", ");
    }

    // Both parts are checked before Separate, so a missing text or an unlisted kind leaves no
    // stray comma.
    void PutAbbreviated(std::string_view abbreviation, std::string_view text)
    {
        if (text.empty() || abbreviation.empty())
            return;
        Separate();
        Put(abbreviation);
        Put(text);
    }

    // Held by reference: OrgAddressBeginsWith asks its own sink for the result after the writer is
    // gone.
    Sink& FSink;
    bool FWritten = false;
    bool FGoing = true;
};

template <typename Sink>
void WriteAddress(const Byte* record, Sink& sink)
{
    AddressWriter<Sink>(sink).Write(record);
}

struct TextSink
{
    explicit TextSink(AnsiString& text) : Text(text) { Text.clear(); }
    bool operator()(std::string_view piece)
    {
        Text += piece;
        return true;
    }
    AnsiString& Text;
};

// Compares the pieces, lower-cased, with a lower-case text until they differ or the text ends.
class LowerPrefixSink
{
public:
    explicit LowerPrefixSink(std::string_view lowerText) : FText(lowerText) {}

    bool operator()(std::string_view piece)
    {
        const auto& lower = AnsiLowerTable();
        for (char c : piece) {
            // Stops inside a piece longer than the rest of the text: the text "ab" against the
            // piece "abc" ends at c with no failure marked.
            if (FMatched == FText.size())
                return false;
            if (char(lower[Byte(c)]) != FText[FMatched]) {
                FFailed = true;
                return false;
            }
            ++FMatched;
        }
        // Answers false as soon as the last character has matched, so the writer sends no more
        // pieces.
        return FMatched < FText.size();
    }
    // An address that runs out early marks no failure, so the length is checked too: address "12"
    // against the text "12/3" leaves 2 of 4 matched.
    bool Begins() const { return !FFailed && FMatched == FText.size(); }

private:
    std::string_view FText;
    std::size_t FMatched = 0;
    bool FFailed = false;
};
} // namespace

void FormatAddress(Integer postalIndex, Integer regionCode, Integer settlementCode, Integer streetCode, Integer house,
                   Integer fraction, Integer partKind, std::string_view partText, std::string_view litera,
                   Integer officeKind, std::string_view officeText, std::string_view addressComment,
                   AnsiString& text)
{
    using namespace org_field;
    TOrgRecord r;
    const std::pair<std::size_t, Integer> numbers[] = {{PostalIndex, postalIndex}, {RegionCode, regionCode},
                                                       {SettlementCode, settlementCode}, {StreetCode, streetCode},
                                                       {House, house}, {Fraction, fraction},
                                                       {PartKind, partKind}, {OfficeKind, officeKind}};
    for (const auto& [offset, value] : numbers)
        r.SetI32(offset, value);
    r.SetText(PartText, PartTextWidth, partText);
    r.SetText(Litera, LiteraWidth, litera);
    r.SetText(OfficeText, OfficeTextWidth, officeText);
    r.SetText(AddressComment, AddressCommentWidth, addressComment);
    FormatOrgAddress(r, text);
}

void FormatOrgAddress(const TOrgRecord& record, AnsiString& text)
{
    TextSink sink{text};
    WriteAddress(record.Bytes.data(), sink);
}

bool OrgAddressBeginsWith(const Byte* record, std::string_view lowerText)
{
    // Begins would also answer true, with 0 of 0 matched; returning here spares the look-ups.
    if (lowerText.empty())
        return true;
    LowerPrefixSink sink(lowerText);
    WriteAddress(record, sink);
    return sink.Begins();
}
