#pragma once

// The invented city of a sample region: its ground plan in metres around the city centre, and the
// frame that places the plan on the region's map.

#include "directory/sample_geometry_internal.h"
#include "map/map_types.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <functional>
#include <string>
#include <vector>

namespace sample
{

enum class StreetClass
{
    Main,       // the main avenue
    Avenue,     // radial avenues and ring roads
    Street,     // the streets between them
    Embankment, // streets along the river, built up on the land side only
};

struct CityStreet
{
    AnsiString Name; // as stored: "Садовая ул."
    StreetClass Class = StreetClass::Street;
    Line Points;
    Integer Code = 0; // the code in street.dat, given when the region's streets are listed
    struct House
    {
        Integer Number = 0;
        Pt At; // the middle of the building
    };
    std::vector<House> Houses; // in number order; numbers whose building did not fit are missing
};

struct CityArea
{
    AnsiString Name;
    Line Outline;
    Pt LabelAt;
};

struct CitySign
{
    Integer Sign = 0; // a code of the map's sign font
    Integer Color = 0;
    AnsiString Name;
    Pt At;
};

// A stretch of street or railway over the water, and the piers that stand out from the banks.
struct CityPier
{
    Pt A, B;
};

struct CityStadium
{
    Pt Centre;
    double HalfWidth = 0, HalfHeight = 0;
};

// The words a city takes its names from.
struct CityNames
{
    std::vector<std::string> Districts; // the first is the centre
    std::vector<std::string> Stations;  // empty: no metro
    std::function<std::string(StreetClass, int)> Street; // the n-th name of a class, all distinct
    std::string RiverEmbankments[2];
};

struct CityPlan
{
    Pt Origin;          // where the city centre lies on the map
    double YScale = 1;  // map units per metre northwards (a stretched region draws its map taller)
    double Radius = 4000;   // half the city's width, metres
    double Aspect = 0.75;   // north-south extent against east-west
    int Radials = 8;        // avenues from the centre; they bound the districts
    std::vector<double> Rings; // ring roads, metres from the centre (east-west)
    double Block = 300;     // the usual distance between streets
    double RiverNorth = 400;  // where the river passes the centre, metres north of it
    double RiverHalfWidth = 110;
    unsigned Seed = 1;
    CityNames Names;
};

struct SampleCity
{
    CityPlan Plan;
    Line Land;                // the city's outline
    Line RiverCentre;         // west to east
    Line River;               // the water as a polygon
    Line Banks[2];            // north and south bank
    std::vector<CityStreet> Streets;
    std::vector<Line> Buildings;
    std::vector<std::pair<CityStreet::House, Pt>> HouseLabels; // number and where to write it
    std::vector<CityArea> Districts; // the first is the centre
    std::vector<CityArea> Parks, Squares;
    std::vector<CitySign> Stations, Sights;
    std::vector<Line> Bridges;
    std::vector<CityPier> Piers;
    std::vector<Line> Tramways;
    Line Railway;
    Pt Terminal; // the railway station building's middle
    CityStadium Stadium;

    TFloatPoint ToMap(Pt p) const
    {
        return {Single(Plan.Origin.X + p.X), Single(Plan.Origin.Y + p.Y * Plan.YScale)};
    }
    // The district (index into Districts) of a ground point.
    int DistrictAt(Pt p) const;
    // The nearest metro station within reach, or -1.
    int StationNear(Pt p, double reach) const;
};

SampleCity BuildSampleCity(const CityPlan& plan);
// Writes the city as data.map: land, water, parks, buildings (a grid layer), districts, streets in
// three widths, bridges, railway, stadium, signs, metro, house numbers and labels in three sizes.
void WriteSampleCityMap(const SampleCity& city, const AnsiString& fileName);

} // namespace sample
