/*
 * Keeps the communication records of organisations (phones, faxes, e-mail, web sites, colour
 * labels) and answers questions about them from the raw record bytes. A FirstComm is a one-based
 * record number; Run turns it into the range of neighbouring records with the same organisation
 * code, which relies on an organisation's records standing together. For display, SelectOrg
 * gathers an organisation's records, SelectRubric narrows them, and GetComm and GetKindName read
 * rows of the narrowed list, so the calls go in that order. Search works apart from this selection
 * and keeps its result until the next search.
 */
#include "directory/comm_list.h"

#include "directory/directory_messages.h"
#include "directory/directory_strings.h"
#include "directory/region_data.h"
#include "directory/rubric_list.h"
#include "directory/text_match.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"

#include <algorithm>
#include <span>

namespace
{
// Byte positions for reading fields straight from a stored record. They have to agree with the
// accessors of TCommRecord: the number fills bytes 16 to 88 and the comment 89 to 354, which
// completes the 355 bytes.
constexpr std::size_t kOrgCode = 4, kRubricCode = 8, kKind = 12, kNumber = 16, kNumberWidth = 73, kComment = 89,
                      kCommentWidth = 266;

constexpr std::array<std::string_view, 12> kKindNames = {
    "", "телефон"_cpv, "факс"_cpv, "телекс"_cpv, "моб. телефон"_cpv, "телетайп"_cpv, "тел./факс"_cpv,
    "радиотелефон"_cpv, "e-mail", "веб-сайт"_cpv, "", ""};
// One entry shorter than the full names, so kind 11 has no slot here. An empty entry makes
// FormatComms write the number without a prefix.
constexpr std::array<std::string_view, 11> kKindShortNames = {
    "", "", "ф"_cpv, "телекс"_cpv, "", "телетайп"_cpv, "т/ф"_cpv, "", "e-mail", "", ""};

// Kind group of each kind (index = kind); -2 for kinds that belong to no group.
constexpr std::array<Integer, 12> kKindGroups = {-2, 0, 0, 3, 0, 3, 0, 0, 2, 1, 4, -2};

void AddOrgCode(TIndexArray& found, Integer code)
{
    // The file is ordered by organisation code, so equal neighbours collapse and the result stays
    // ascending without a set.
    if (found.empty() || (code >= 0 && code > found.back()))
        found.push_back(code);
}

// A kind outside the table gives an empty view, which FormatComms treats like a kind without a
// short form.
std::string_view ShortName(Integer kind)
{
    return kind >= 0 && std::size_t(kind) < kKindShortNames.size() ? kKindShortNames[std::size_t(kind)]
                                                                   : std::string_view();
}

// Drops blanks and hyphens, so "123-45 67" becomes "1234567"; brackets and other characters stay.
// The output is cleared first because Search passes the same buffer for record after record.
void NormalizePhoneInto(std::string_view text, AnsiString& out)
{
    out.clear();
    // A text that starts with these zeros counts as no number and normalises to empty, whatever
    // follows them.
    if (text.substr(0, 8) == "000 0000")
        return;
    for (char c : text)
        if (c != ' ' && c != '-')
            out.push_back(c);
}
}

const std::array<std::string_view, 12>& CommKindNames()
{
    return kKindNames;
}

const std::array<std::string_view, 11>& CommKindShortNames()
{
    return kKindShortNames;
}

bool CommKindInGroup(Integer kindGroup, Integer kind)
{
    if (kindGroup == -1)
        return true;
    // The last condition keeps a KindGroup of -2 from matching the -2 entries of the table, which
    // mean "no group".
    return kind >= 0 && std::size_t(kind) < kKindGroups.size() && kKindGroups[std::size_t(kind)] == kindGroup &&
           kindGroup >= 0;
}

// Looks for a digit from 1 to 9 after the first closing bracket, so an area code alone is not
// enough: "(812) 000-00-00" lacks a number, "(812) 300-00-00" has one. Without a bracket the whole
// text is examined.
bool PhoneLacksNumber(std::string_view text)
{
    if (text.empty())
        return true;
    const std::size_t bracket = text.find(')');
    const std::string_view rest = bracket == std::string_view::npos ? text : text.substr(bracket + 1);
    for (char c : rest)
        if (c >= '1' && c <= '9')
            return false;
    return true;
}

AnsiString NormalizePhone(std::string_view text)
{
    AnsiString out;
    NormalizePhoneInto(text, out);
    return out;
}

void TCommList::LoadFromStream(TStream* stream)
{
    // The selection holds indexes into the old records and the cache a copy of one, so they are
    // dropped before reading starts, and stay dropped if it fails.
    FSelection.clear();
    FOrgRubrics.clear();
    FKept.clear();
    FCachedRow = -2;
    try {
        LoadRecordList(stream);
    } catch (const Exception&) {
        ShowDirectoryError(SCommReadError);
    }
}

// The end is exclusive: FirstComm 5 with the same code in records 5 to 7 gives {4, 7}. A FirstComm
// in the middle of a run gives only the rest of it.
std::pair<Cardinal, Cardinal> TCommList::Run(Integer firstComm) const
{
    if (firstComm < 1 || Cardinal(firstComm) > FCount)
        return {0, 0};
    const Cardinal first = Cardinal(firstComm - 1);
    const Integer code = GetRecordI32(GetItemPtr(first), kOrgCode);
    Cardinal end = first + 1;
    while (end < FCount && GetRecordI32(GetItemPtr(end), kOrgCode) == code)
        ++end;
    return {first, end};
}

// FirstComm is a shortcut, not a condition: when it does not point at a record of this
// organisation, the whole list is scanned instead.
void TCommList::SelectOrg(Integer orgCode, Integer firstComm)
{
    FSelection.clear();
    if (firstComm >= 1 && Cardinal(firstComm) <= FCount &&
        GetRecordI32(GetItemPtr(Cardinal(firstComm - 1)), kOrgCode) == orgCode) {
        for (Cardinal i = Cardinal(firstComm - 1); i < FCount; ++i) {
            const Integer code = GetRecordI32(GetItemPtr(i), kOrgCode);
            if (code != orgCode || code < 0)
                break;
            FSelection.push_back(Integer(i));
        }
    } else {
        for (Cardinal i = 0; i < FCount; ++i)
            if (GetRecordI32(GetItemPtr(i), kOrgCode) == orgCode)
                FSelection.push_back(Integer(i));
    }
    FOrgRubrics.clear();
    for (Integer index : FSelection) {
        const Integer rubric = GetRecordI32(GetItemPtr(Cardinal(index)), kRubricCode);
        // Collects the distinct rubrics in order of first appearance; these positions are what
        // SelectRubric takes. Rubric 0 applies to all rubrics and gets no position of its own.
        if (rubric != 0 && std::find(FOrgRubrics.begin(), FOrgRubrics.end(), rubric) == FOrgRubrics.end())
            FOrgRubrics.push_back(rubric);
    }
    SelectRubric(0);
}

// With selected records in rubrics 0, 5, 7 and 5, the rubrics are {5, 7}, and index 1 keeps the
// records of rubrics 0 and 7.
void TCommList::SelectRubric(Integer index)
{
    FRubricIndex = index;
    FKept.clear();
    // Without rubrics only the records for all rubrics remain; an index outside the rubrics
    // keeps those too rather than reading past the array.
    const bool haveRubric = index >= 0 && std::size_t(index) < FOrgRubrics.size();
    const Integer chosen = haveRubric ? FOrgRubrics[std::size_t(index)] : 0;
    for (Integer i : FSelection) {
        const Integer rubric = GetRecordI32(GetItemPtr(Cardinal(i)), kRubricCode);
        if (rubric == 0 || (haveRubric && rubric == chosen))
            FKept.push_back(i);
    }
    // The same row number may now stand for another record, so the cached copy no longer answers
    // for it.
    FCachedRow = -2;
}

void TCommList::GetOrgRubricNames(TStrings* strings) const
{
    strings->Clear();
    for (Integer code : FOrgRubrics) {
        TRubricRecord record;
        // Without a rubric list each code still adds an empty line, which keeps the positions in
        // step.
        if (RubricList() && RubricList()->TryFindByCode(code, record))
            strings->Add(AnsiString(record.Name()));
        else
            strings->Add(AnsiString());
    }
}

// The index counts rows of the narrowed list, not records of the file. The last row read is
// cached, so asking for several columns of one row copies it from the list once.
void TCommList::GetComm(Integer index, TCommRecord& record)
{
    if (index == FCachedRow) {
        record = FCachedRecord;
        return;
    }
    // An index of -1 becomes a very large Cardinal, so this one comparison rejects it together
    // with indexes past the end.
    if (Cardinal(index) >= FKept.size())
        throw Exception(SCommRange);
    std::memcpy(FCachedRecord.Bytes.data(), GetItemPtr(Cardinal(FKept[std::size_t(index)])), TCommRecord::kSize);
    FCachedRow = index;
    record = FCachedRecord;
}

// Reads through GetComm, so a row out of range raises the same exception. A kind without a slot in
// the table gives an empty name.
void TCommList::GetKindName(Integer index, AnsiString& name)
{
    TCommRecord record;
    GetComm(index, record);
    const Integer kind = record.Kind();
    name = kind >= 0 && std::size_t(kind) < kKindNames.size() ? AnsiString(kKindNames[std::size_t(kind)])
                                                             : AnsiString();
}

// Tells whether a colour label exists at all; GetOrgColor answers 0 both for no label and for a
// label with another letter.
bool TCommList::HasColorRecord(Integer firstComm) const
{
    const auto [first, end] = Run(firstComm);
    for (Cardinal i = first; i < end; ++i)
        if (GetRecordI32(GetItemPtr(i), kKind) == 10)
            return true;
    return false;
}

// The organisation's record order decides, not the order of the given rubrics. Negative codes are
// passed over so that -1 can only mean "none found".
Integer TCommList::FindOrgRubric(Integer firstComm, const TIndexArray& rubrics) const
{
    const auto [first, end] = Run(firstComm);
    for (Cardinal i = first; i < end; ++i) {
        const Integer rubric = GetRecordI32(GetItemPtr(i), kRubricCode);
        if (rubric >= 0 && std::find(rubrics.begin(), rubrics.end(), rubric) != rubrics.end())
            return rubric;
    }
    return -1;
}

// Style 1 gives one bare phone number, style 2 up to three phones or faxes with comment and short
// name, style 3 up to three e-mail or web entries, style 4 up to ten label texts on separate
// lines. Another style or an empty run gives empty text.
void TCommList::FormatComms(Integer firstComm, Integer style, Integer rubricCode, AnsiString& text) const
{
    text.clear();
    const auto [first, end] = Run(firstComm);
    if (first == end)
        return;
    static constexpr Integer kStyle1[] = {1, 4, 6, 7}, kStyle2[] = {1, 2, 4, 6, 7}, kStyle3[] = {8, 9},
                             kStyle4[] = {10};
    std::span<const Integer> kinds;
    int maxItems = 0;
    switch (style) {
    case 1: kinds = kStyle1, maxItems = 1; break;
    case 2: kinds = kStyle2, maxItems = 3; break;
    case 3: kinds = kStyle3, maxItems = 3; break;
    case 4: kinds = kStyle4, maxItems = 10; break;
    default: return;
    }
    // -1 asks for the rubric of the run's first record. The comparison below is exact, so unlike
    // in SelectRubric, records of rubric 0 are not added to those of another rubric.
    if (rubricCode == -1)
        rubricCode = GetRecordI32(GetItemPtr(first), kRubricCode);
    int items = 0;
    for (Cardinal i = first; i < end && items < maxItems; ++i) {
        const Byte* r = GetItemPtr(i);
        const Integer kind = GetRecordI32(r, kKind);
        if (GetRecordI32(r, kRubricCode) != rubricCode || std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            continue;
        ++items;
        const std::string_view number = GetRecordText(r, kNumber, kNumberWidth);
        const std::string_view comment = GetRecordText(r, kComment, kCommentWidth);
        const std::string_view shortName = ShortName(kind);
        switch (style) {
        case 1:
            text = number;
            break;
        case 2:
            // A comment "office", kind 6 and number "555-11-22" give "office: т/ф 555-11-22, ".
            if (PhoneLacksNumber(number))
                break;
            if (!comment.empty())
                (text += comment) += ": ";
            if (!shortName.empty())
                (text += shortName) += " ";
            (text += number) += ", ";
            break;
        case 3:
            if (!shortName.empty())
                (text += shortName) += ": ";
            (text += number) += ", ";
            break;
        case 4:
            // The first two characters of a label's comment are left out of the text; the first is
            // the colour letter that GetOrgColor reads. The minimum keeps a shorter comment from
            // throwing in substr.
            if (!comment.empty())
                text += comment.substr(std::min<std::size_t>(2, comment.size()));
            text += "\r\n";
            break;
        }
    }
    // Cuts the separator after the last item; both ", " and the line break are two characters
    // long. Style 1 writes no separator and is left alone.
    if (style >= 2 && text.size() > 2)
        text.resize(text.size() - 2);
}

// The first label of the run decides and later ones are not looked at. The values are in TColor
// order, blue in the high byte: green, red and blue for the three letters.
Integer TCommList::GetOrgColor(Integer firstComm) const
{
    const auto [first, end] = Run(firstComm);
    for (Cardinal i = first; i < end; ++i) {
        const Byte* r = GetItemPtr(i);
        if (GetRecordI32(r, kKind) != 10)
            continue;
        const std::string_view comment = GetRecordText(r, kComment, kCommentWidth);
        const char letter = comment.empty() ? '\0' : comment[0];
        if (letter == "з"_cpv[0])
            return 0x008000;
        if (letter == "к"_cpv[0])
            return 0x0000FF;
        if (letter == "с"_cpv[0])
            return 0xFF0000;
        return 0;
    }
    return 0;
}

void TCommList::Search(const TIndexArray& rubricCodes, std::string_view numberText, Integer kindGroup,
                       Byte numberMode, std::string_view descriptionText, Byte descriptionMode)
{
    FFoundOrgCodes.clear();
    CodeSet rubrics;
    rubrics.Assign(rubricCodes);
    const bool byRubric = !rubrics.IsEmpty();
    auto inRubrics = [&rubrics](const Byte* r) { return rubrics.Contains(GetRecordI32(r, kRubricCode)); };

    AnsiString number(numberText);
    if (kindGroup == 0) {
        // A phone text of only blanks and hyphens asks for nothing that a number could match; taking
        // it as "no number given" would return every organisation. With a description the search
        // goes by the description alone.
        const bool hadText = !number.empty();
        number = NormalizePhone(number);
        if (hadText && number.empty() && descriptionText.empty())
            return;
    }

    // Without texts the kind group plays no part: the result is each organisation with a record in
    // the rubrics, or with any record when no rubrics are given. TRubricConstraint relies on this
    // path.
    if (number.empty() && descriptionText.empty()) {
        for (Cardinal i = 0; i < FCount; ++i) {
            const Byte* r = GetItemPtr(i);
            if (!byRubric || inRubrics(r))
                AddOrgCode(FFoundOrgCodes, GetRecordI32(r, kOrgCode));
        }
        return;
    }

    // Candidates: with rubrics, every record of the organisations that have a record in them.
    TIndexArray& orgs = FCandidates;
    orgs.clear();
    // This needs a pass of its own, because a matching record may come before the one that carries
    // the rubric. If an organisation has phone A under rubric 5 and phone B under rubric 7,
    // searching rubric 7 for phone A finds it.
    if (byRubric) {
        for (Cardinal i = 0; i < FCount; ++i) {
            const Byte* r = GetItemPtr(i);
            if (inRubrics(r))
                AddOrgCode(orgs, GetRecordI32(r, kOrgCode));
        }
    }
    CodeSet orgSet;
    orgSet.Assign(orgs);

    const bool haveNumber = !number.empty();
    const bool haveDescription = !descriptionText.empty();
    const CommTextTest numberTest(numberMode, number);
    const CommTextTest descriptionTest(descriptionMode, descriptionText);
    for (Cardinal i = 0; i < FCount; ++i) {
        const Byte* r = GetItemPtr(i);
        const Integer orgCode = GetRecordI32(r, kOrgCode);
        if (byRubric && !orgSet.Contains(orgCode))
            continue;
        const Integer kind = GetRecordI32(r, kKind);
        bool numberPasses = false;
        if (haveNumber && CommKindInGroup(kindGroup, kind)) {
            const std::string_view recordNumber = GetRecordText(r, kNumber, kNumberWidth);
            // Phones are compared without blanks and hyphens first, then as stored. A record that
            // normalises to empty can therefore still match by its stored text.
            if (kindGroup == 0) {
                NormalizePhoneInto(recordNumber, FNormalNumber);
                numberPasses = numberTest.Matches(FNormalNumber, FWords);
            }
            numberPasses = numberPasses || numberTest.Matches(recordNumber, FWords);
        }
        bool descriptionPasses = false;
        // Descriptions are looked for in the comments of kinds 10 and 11 only; the comment of a
        // phone record is not searched.
        if (haveDescription && (kind == 10 || kind == 11)) {
            const std::string_view comment = GetRecordText(r, kComment, kCommentWidth);
            descriptionPasses = !comment.empty() && descriptionTest.Matches(comment, FWords);
        }
        if ((haveNumber && haveDescription) ? (numberPasses && descriptionPasses)
                                            : (haveNumber ? numberPasses : descriptionPasses))
            AddOrgCode(FFoundOrgCodes, orgCode);
    }
}
