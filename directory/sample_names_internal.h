#pragma once

// The vocabulary of the sample data set: street names, organisation names, the rubric tree and
// the keywords that lead to its rubrics. Texts are UTF-8 here; the writers store them in CP1251.

#include "directory/sample_city_internal.h"
#include "directory/sample_geometry_internal.h"

#include <set>
#include <string>
#include <vector>

namespace sample
{

// Hands out distinct street names of a city: the main avenue's, radial avenues ("пр."), ring
// roads, and for the rest a shuffled mix of streets and lanes.
class StreetNamer
{
public:
    StreetNamer(std::string mainAvenue, int radials, unsigned seed);
    std::string Name(StreetClass c, int n);
    // The few streets of a small town, the n-th of them.
    static std::string TownStreet(int n);

private:
    std::string Take(std::vector<std::string>& pool, std::size_t& next);
    std::string FMain;
    int FRadials;
    std::vector<std::string> FAvenues, FLocals;
    std::size_t FNextAvenue = 0, FNextLocal = 0;
    std::set<std::string> FUsed;
};

struct RubricLeaf
{
    int Code = 0;
    int Section = 0; // the code of the section rubric above it
    const char* Name = "";
    const char* Head = ""; // how organisations of the rubric are called; "" a firm, "№" ends numbered ones
};

struct RubricTree
{
    std::vector<std::pair<int, const char*>> Sections; // code, name
    std::vector<RubricLeaf> Leaves;
    struct Keyword
    {
        const char* Word;
        std::vector<int> Codes;
    };
    std::vector<Keyword> Keywords;
};

// Rubric codes: leaves from 100 in table order, sections from 900.
const RubricTree& SampleRubrics();

// A name for the i-th organisation of a leaf rubric, e.g. "Аптека «Невские берега»",
// "ООО «Балтийский вектор»", "Школа № 118" or "ИП Соколов А. В.".
std::string OrganisationName(const RubricLeaf& leaf, int i, Rng& rng);
// A latin word made of the name, for mail and web addresses.
std::string LatinWord(const std::string& utf8Name);

} // namespace sample
