#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <string>
#include <vector>

// The sample data set: invented, deterministic, written with the store's own writers. It is the
// program's default data set and the fixture of the tests, which check searches against the
// plain model kept here rather than against the store's own answers.

struct SampleComm
{
    Integer RubricCode = 0;
    Integer Kind = 0;
    AnsiString Number;
    AnsiString Comment;
};

struct SampleOrg
{
    Integer Code = 0;
    AnsiString Name;
    Integer DepartmentCode = 0;
    Integer PostalIndex = 0;
    Integer RegionCode = 0;
    Integer SettlementCode = 0;
    Integer StreetCode = 0;
    Integer House = 0;
    Integer Fraction = 0;
    Integer PartKind = 0;
    AnsiString PartText;
    AnsiString Litera;
    Integer OfficeKind = 0;
    AnsiString OfficeText;
    AnsiString AddressComment;
    Integer DistrictCode = 0;
    Integer MetroCode = 0;
    float MapX = 0, MapY = 0;
    Integer SortGroup = 0;
    Integer FirstComm = 0; // 1-based
    std::vector<SampleComm> Comms;
};

struct SampleNamed
{
    Integer Code = 0;
    AnsiString Name;
    Integer RegionCode = 0;     // settlements, streets
    Integer SettlementCode = 0; // streets
    bool ShowRegion = false;    // settlements
};

struct SampleRubricRow
{
    Integer RowId = 0;
    bool IsKeyword = false;
    Integer Codes[8] = {};
    AnsiString Name;
};

struct SamplePicture
{
    Integer Code = 0;
    Integer Kind = 0;   // logo, rubric picture, banner kinds
    Integer Format = 0; // JPEG, GIF, BMP, PNG
    AnsiString Hint;
    std::string Bytes;
};

// A street of the region's map: its code in street.dat and its middle line in map units.
struct SampleStreetLine
{
    Integer StreetCode = 0;
    std::vector<std::pair<float, float>> Points;
};

struct SampleFavouriteSection
{
    AnsiString Name;
    AnsiString Comment;
    std::vector<Integer> Orgs; // record indexes
};

struct SampleRegion
{
    Integer Code = 0;
    bool HasMap = false;
    std::vector<SampleNamed> Regions, Settlements, Streets, Districts, Metro, Departments;
    std::vector<SampleRubricRow> Rubrics;
    std::vector<SampleOrg> Orgs; // in record order, ascending codes
    std::vector<SamplePicture> Pictures;
    std::vector<SampleFavouriteSection> Favourites;
    std::vector<Integer> InfoPageOrgs;
    std::vector<SampleStreetLine> StreetLines; // the streets drawn on the map
    float MapYScale = 1;                       // map units per metre northwards
    std::size_t CommCount() const;
};

struct SampleProfile
{
    Integer RegionCode = 78;
    Integer OrgCount = 2500;
    Integer Seed = 1;
    bool WithPictures = true;
};

// Profiles larger than this keep a synthetic layout (random points over 100 x 100 units) instead
// of placing every organisation at its house; the city's map is written all the same.
inline constexpr Integer kSampleCityOrgLimit = 20000;

// Builds the model of one region.
SampleRegion MakeSampleRegion(const SampleProfile& profile);
// Writes the region's files into folder (created when missing, trailing '/' optional).
void WriteSampleRegion(const SampleRegion& region, const AnsiString& folder);
// Writes the whole sample set under root: base/78/, base/29/, base/47/ and about/.
void WriteSampleDataSet(const AnsiString& root);

// Pictures drawn here so that the set needs no outside files, in a picture format of the store
// (kPictureJpeg, kPictureGif, kPictureBmp, kPicturePng): an emblem with initials, and a banner
// with its slogan (a GIF banner of several frames is animated).
std::string MakeSampleLogo(int format, int width, int height, const AnsiString& initials, unsigned seed);
std::string MakeSampleBanner(int format, int width, int height, const AnsiString& slogan, int frames, unsigned seed);
