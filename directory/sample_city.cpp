/*
 * Lays out an invented city from a plan and a seed: outline, river, streets, districts, parks,
 * numbered houses, bridges, stations and sights, held as geometry in metres. CityShape turns polar
 * positions into ground points and supplies the wobble. CityBuilder runs its steps one after
 * another, and later steps read what earlier ones left in the city, the obstacle index and the
 * grid of placed buildings. The steps share one random generator, so an added, dropped or moved
 * draw changes what comes after it. The lookups at the end work on the finished city and find the
 * district or station for a point.
 */
#include "directory/sample_city_internal.h"

#include "platform/rtl/cp1251.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sample
{
namespace
{
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Half the width of the carriageway of each class, metres.
double HalfWidthOf(StreetClass c)
{
    switch (c) {
    case StreetClass::Main: return 18;
    case StreetClass::Avenue: return 13;
    case StreetClass::Embankment: return 8;
    default: return 7;
    }
}

// Distance between two houses on one side of a street of each class.
double HouseSpacingOf(StreetClass c)
{
    switch (c) {
    case StreetClass::Main: return 42;
    case StreetClass::Avenue: return 36;
    default: return 30;
    }
}

// Brings an angle into the range from 0 up to a full turn. fmod keeps the sign of its argument, so
// -1 stays -1 and needs the extra turn to become about 5.283.
double Wrap(double angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0 ? angle + kTwoPi : angle;
}

// The city's shape in polar terms: radii are east-west metres, north-south distances are squeezed
// by the aspect, and the outline, rings and radials wobble so that nothing is drawn with a ruler.
class CityShape
{
public:
    // Keeps a reference to the plan, so the plan must outlive the shape. The phases are drawn
    // first, then two numbers per radial. Neighbouring radials can close up by at most 0.24 from
    // the jitter and 0.18 from the bend, 0.42 in all; with up to 14 radials (0.449 apart) they
    // cannot cross.
    CityShape(const CityPlan& plan, Rng& rng) : FPlan(plan)
    {
        for (double& p : FPhase)
            p = rng.Range(0, kTwoPi);
        for (int i = 0; i < plan.Radials; ++i) {
            FRadialAngle.push_back(kTwoPi * i / plan.Radials + rng.Range(-0.12, 0.12) + 0.2);
            FRadialBend.push_back(rng.Range(-0.09, 0.09));
        }
    }

    // Ground and Polar are inverses of one another. The aspect is applied to Y after the sine and
    // divided out before the angle is taken, so it must not be zero.
    Pt Ground(double r, double angle) const { return {r * std::cos(angle), r * std::sin(angle) * FPlan.Aspect}; }
    void Polar(Pt p, double& r, double& angle) const
    {
        const double v = p.Y / FPlan.Aspect;
        r = std::hypot(p.X, v);
        angle = Wrap(std::atan2(v, p.X));
    }
    // The outline's radius at an angle, within 11 percent of the plan's radius. The sines take
    // whole multiples of the angle, so the value at a full turn equals that at 0 and the outline
    // closes without a step.
    double Edge(double angle) const
    {
        return FPlan.Radius * (1 + 0.07 * std::sin(3 * angle + FPhase[0]) + 0.04 * std::sin(5 * angle + FPhase[1]));
    }
    // Ring roads and the streets between them share one wobble, so they stay parallel.
    double RingFactor(double angle) const
    {
        return 1 + 0.05 * std::sin(2 * angle + FPhase[2]) + 0.03 * std::sin(5 * angle + FPhase[3]);
    }
    // Accepts an index outside 0 .. n - 1 and carries the whole turns into the result. With 8
    // radials, i = 8 gives k = 0 plus one turn, and i = -1 gives k = 7 minus one turn. The result
    // is left unwrapped on purpose: callers subtract neighbouring radials, and the difference must
    // stay positive across the last wedge.
    double RadialAngle(int i, double r) const
    {
        const int n = FPlan.Radials;
        const int k = ((i % n) + n) % n;
        return FRadialAngle[std::size_t(k)] + kTwoPi * ((i - k) / n) + FRadialBend[std::size_t(k)] * std::sin(r / 1400 + k);
    }
    // The radius at which radial i meets the ring of nominal radius ring.
    double RadialMeetsRing(int i, double ring) const
    {
        // The ring's radius depends on the angle and the radial's angle depends on the radius, so
        // the crossing is found by repeated substitution, starting from the nominal radius. Both
        // wobbles are gentle, so six rounds settle it closely.
        double r = ring;
        for (int k = 0; k < 6; ++k)
            r = ring * RingFactor(Wrap(RadialAngle(i, r)));
        return r;
    }
    // The wedge (0 .. radials - 1) a point at (r, angle) falls in.
    int WedgeOf(double r, double angle) const
    {
        for (int i = 0; i < FPlan.Radials; ++i) {
            const double from = Wrap(RadialAngle(i, r));
            const double width = Wrap(RadialAngle(i + 1, r) - from);
            if (Wrap(angle - from) < width)
                return i;
        }
        return 0;
    }

private:
    const CityPlan& FPlan;
    double FPhase[4] = {};
    std::vector<double> FRadialAngle, FRadialBend;
};

class CityBuilder
{
public:
    explicit CityBuilder(const CityPlan& plan) : FRng(plan.Seed), FShape(plan, FRng), FIndex(80)
    {
        FCity.Plan = plan;
    }

    // The order matters. Local streets are cut against the river, the index needs the finished
    // list of streets and the railway, houses need the parks, squares and embankment sides, piers
    // keep away from bridges, and sights stand in houses. The city is moved out at the end, so a
    // builder serves for one call.
    SampleCity Build()
    {
        Outline();
        RiverAndBanks();
        Avenues();
        LocalStreets();
        Embankments();
        Railway();
        Districts();
        ParksAndSquares();
        IndexObstacles();
        Houses();
        Bridges();
        Piers();
        Stations();
        Sights();
        Tramways();
        return std::move(FCity);
    }

private:
    const CityPlan& Plan() const { return FCity.Plan; }

    void Outline()
    {
        for (int k = 0; k < 240; ++k) {
            const double a = kTwoPi * k / 240;
            FCity.Land.push_back(FShape.Ground(FShape.Edge(a), a));
        }
    }

    // The river's centre line as a function of x, at most 400 m from RiverNorth. Having one y for
    // each x is what lets InWater and Bridges reject distant points with a plain subtraction.
    double RiverY(double x) const
    {
        return Plan().RiverNorth + 260 * std::sin(x / 1700 + 0.6) + 140 * std::sin(x / 650 + 2.1);
    }

    void RiverAndBanks()
    {
        const double reach = Plan().Radius * 1.08; // the river leaves the map where the city ends
        for (double x = -reach; x <= reach; x += 40)
            FCity.RiverCentre.push_back({x, RiverY(x)});
        const double hw = Plan().RiverHalfWidth;
        Line north = OffsetLine(FCity.RiverCentre, hw), south = OffsetLine(FCity.RiverCentre, -hw);
        FCity.River = north;
        // The south bank is appended backwards so that the polygon runs out along one bank and
        // home along the other; in the same direction the outline would cross itself.
        FCity.River.insert(FCity.River.end(), south.rbegin(), south.rend());
        // The river polygon runs on past the city, but the banks keep just the points inside 99
        // percent of the edge, so that piers do not start beyond the land.
        for (int side = 0; side < 2; ++side) {
            for (const Pt& p : side == 0 ? north : south)
                if (InLand(p, 0.99))
                    FCity.Banks[side].push_back(p);
        }
    }

    // The margin is a fraction of the edge radius in the point's own direction: where the edge is
    // at 4000, a margin of 0.95 accepts points up to 3800. Margins below 1 keep things off the
    // outline.
    bool InLand(Pt p, double margin) const
    {
        double r = 0, a = 0;
        FShape.Polar(p, r, a);
        return r < FShape.Edge(a) * margin;
    }

    // Takes the next name of the street's class, so names follow the order of the calls. The
    // returned reference points into FCity.Streets and may dangle after the next AddStreet; use it
    // at once.
    CityStreet& AddStreet(StreetClass c, Line points)
    {
        CityStreet street;
        street.Name = Utf8ToCp1251(Plan().Names.Street(c, FNamed[int(c)]++));
        street.Class = c;
        street.Points = std::move(points);
        FCity.Streets.push_back(std::move(street));
        return FCity.Streets.back();
    }

    // Radials run from the central square to the edge; one of them, continued through the centre
    // by the radial opposite, is the main avenue. Then the ring roads.
    void Avenues()
    {
        const int n = Plan().Radials;
        std::vector<Line> radials;
        for (int i = 0; i < n; ++i) {
            Line line;
            // Points go out in steps of 90, and the last one is pulled back to the limit. With the
            // limit at 1000 the steps reach 940, then 1030, which is stored as 1000, and the loop
            // ends.
            for (double r = 130;; r += 90) {
                const double a = FShape.RadialAngle(i, r);
                const double edge = FShape.Edge(Wrap(a)) * 0.985;
                line.push_back(FShape.Ground(std::min(r, edge), a));
                if (r >= edge)
                    break;
            }
            radials.push_back(line);
        }
        // The main avenue: radial 0 reversed, across the square, then radial n/2.
        Line main(radials[0].rbegin(), radials[0].rend());
        // Both radials begin 130 from the centre, so joining them leaves one straight segment
        // across the square. They must then be skipped in the loop below, or the same road would
        // be added twice.
        main.insert(main.end(), radials[std::size_t(n / 2)].begin(), radials[std::size_t(n / 2)].end());
        AddStreet(StreetClass::Main, main);
        for (int i = 1; i < n; ++i)
            if (i != n / 2)
                AddStreet(StreetClass::Avenue, radials[std::size_t(i)]);
        for (double ring : Plan().Rings) {
            Line line;
            // Vertices are about 80 m apart. The loop includes k = steps, which repeats the
            // starting point and closes the ring; Tramways recognises a ring road by its ends
            // meeting.
            const int steps = int(kTwoPi * ring / 80);
            for (int k = 0; k <= steps; ++k) {
                const double a = kTwoPi * k / steps;
                line.push_back(FShape.Ground(ring * FShape.RingFactor(a), a));
            }
            AddStreet(StreetClass::Avenue, line);
        }
    }

    // A street kept only where it stays clear of the river; the longest dry piece stands.
    void AddLocal(const Line& line)
    {
        std::vector<Line> pieces = CutByBand(line, FCity.RiverCentre, Plan().RiverHalfWidth + 25);
        const auto longest = std::max_element(pieces.begin(), pieces.end(), [](const Line& a, const Line& b) {
            return LineLength(a) < LineLength(b);
        });
        // The end test must come first, since a line wholly within the river band may leave no
        // pieces. With a block of 200 m, a piece of 120 m or less is dropped, and as AddStreet is
        // not reached, no name is used up.
        if (longest != pieces.end() && LineLength(*longest) > Plan().Block * 0.6)
            AddStreet(StreetClass::Street, *longest);
    }

    // Between the rings: streets along the rings across one to three districts, and streets
    // across each band from ring to ring, spaced about a block apart, some left out.
    void LocalStreets()
    {
        std::vector<double> bands{260};
        bands.insert(bands.end(), Plan().Rings.begin(), Plan().Rings.end());
        bands.push_back(Plan().Radius * 0.97);
        const int n = Plan().Radials;
        for (std::size_t b = 0; b + 1 < bands.size(); ++b) {
            const double lo = bands[b], hi = bands[b + 1];
            // The number of ring-wise streets that divide the band into blocks, with one more in
            // the innermost band. From 260 to 900 with a block of 200 the quotient is 3, giving 3
            // streets in the first band, at 420, 580 and 740 before the random shift; a later band
            // of that width gets 2.
            const int along = std::max(0, int((hi - lo) / Plan().Block) - 1 + (b == 0 ? 1 : 0));
            for (int j = 0; j < along; ++j) {
                const double r0 = lo + (hi - lo) * (j + 1) / (along + 1) + FRng.Range(-25, 25);
                // Starts at wedge 0 or 1 and moves on by the span even when the street is left
                // out, which makes a gap and guarantees that the loop ends. The span is clipped so
                // that no street runs past wedge n.
                for (int w = FRng.Below(2); w < n;) {
                    const int span = std::min(n - w, 1 + FRng.Below(3));
                    if (FRng.Below(10) > 0)
                        AddLocal(Arc(r0, w, w + span, b + 1 == bands.size() - 1));
                    w += span;
                }
            }
            for (int w = 0; w < n; ++w) {
                const double mid = (lo + hi) / 2;
                const double a0 = FShape.RadialAngle(w, mid), a1 = FShape.RadialAngle(w + 1, mid);
                // The wedge's width in metres at mid-band, counted in blocks, less one because n
                // blocks need n - 1 streets between them. A wedge of 0.8 radians at 1000 m with
                // 200 m blocks is 4 blocks wide and gets 3 streets.
                const int across = std::max(0, int(std::round((a1 - a0) * mid / Plan().Block)) - 1);
                for (int k = 0; k < across; ++k) {
                    if (FRng.Below(7) == 0)
                        continue;
                    const double a = a0 + (a1 - a0) * (k + 1) / (across + 1) + FRng.Range(-0.03, 0.03);
                    AddLocal(Spoke(a, lo, hi, b + 1 == bands.size() - 1));
                }
            }
        }
    }

    // Follows the ring wobble, so it stays roughly parallel to the ring roads, and adds a ripple
    // of up to 22 m with its own phase. In the outermost band the radius is capped at 97 percent
    // of the edge, because the wobble of the rings and that of the edge are independent.
    Line Arc(double r0, int fromWedge, int toWedge, bool outer)
    {
        Line line;
        const double phase = FRng.Range(0, kTwoPi);
        const double a0 = FShape.RadialAngle(fromWedge, r0), a1 = FShape.RadialAngle(toWedge, r0);
        const int steps = std::max(4, int((a1 - a0) * r0 / 60));
        for (int k = 0; k <= steps; ++k) {
            const double a = a0 + (a1 - a0) * k / steps;
            double r = r0 * FShape.RingFactor(Wrap(a)) + 22 * std::sin(a * 9 + phase);
            if (outer)
                r = std::min(r, FShape.Edge(Wrap(a)) * 0.97);
            line.push_back(FShape.Ground(r, a));
        }
        return line;
    }

    // Both ends take the ring factor at the spoke's angle, so the street starts and finishes near
    // the actual rings rather than at their nominal radii. The outermost band has no ring outside
    // it and stops short of the edge instead.
    Line Spoke(double a, double lo, double hi, bool outer)
    {
        Line line;
        const double phase = FRng.Range(0, kTwoPi), bend = FRng.Range(0.01, 0.04);
        const double from = lo * FShape.RingFactor(Wrap(a));
        const double to = outer ? FShape.Edge(Wrap(a)) * 0.97 : hi * FShape.RingFactor(Wrap(a));
        const int steps = std::max(3, int((to - from) / 60));
        for (int k = 0; k <= steps; ++k) {
            const double r = from + (to - from) * k / steps;
            line.push_back(FShape.Ground(r, a + bend * std::sin(r / 380 + phase)));
        }
        return line;
    }

    // Along both banks in the middle of the city: the embankments.
    void Embankments()
    {
        const double reach = Plan().Rings.size() > 1 ? Plan().Rings[1] : Plan().Radius * 0.6;
        for (int side = 0; side < 2; ++side) {
            Line line;
            // The line lies 16 m outside the water's edge. With a half width of 8 for this class,
            // 8 m remain between the carriageway and the water.
            for (const Pt& p : OffsetLine(FCity.RiverCentre, (side == 0 ? 1 : -1) * (Plan().RiverHalfWidth + 16)))
                if (std::fabs(p.X) < reach && InLand(p, 0.95))
                    line.push_back(p);
            if (line.size() < 2)
                continue;
            AddStreet(StreetClass::Embankment, line).Name =
                Utf8ToCp1251(Plan().Names.RiverEmbankments[side]);
            // Must follow AddStreet directly: the index is that of the street just added.
            // HouseSides looks it up to keep houses off the water side.
            FEmbankmentSide.push_back({int(FCity.Streets.size()) - 1, side});
        }
    }

    // A railway from the edge into the second ring, ending at the terminal.
    void Railway()
    {
        // The wedge after the one that begins at radial n / 2, so the track does not share its way
        // with the main avenue. The plan must have at least one ring, since the next line reads
        // it.
        const int w = Plan().Radials / 2 + 1;
        const double inner = (Plan().Rings.size() > 1 ? Plan().Rings[1] : Plan().Rings[0]) * 0.92;
        const double a0 = (FShape.RadialAngle(w, inner) + FShape.RadialAngle(w + 1, inner)) / 2;
        const double outer = FShape.Edge(Wrap(a0));
        // The track is laid from the edge inwards, so its last point, at most 60 m outside the
        // inner radius, is the terminal. Laid outwards, back() would give the wrong end.
        for (double r = outer; r >= inner; r -= 60)
            FCity.Railway.push_back(FShape.Ground(r, a0 + 0.05 * std::sin(r / 900)));
        FCity.Terminal = FCity.Railway.back();
    }

    // The centre takes index 0 and the wedge districts follow in the order of the radials.
    // Neighbours compute their common radial from the same crossing and in the same 100 m steps,
    // so their borders coincide with no gap between them.
    void Districts()
    {
        const int n = Plan().Radials;
        const double ring = Plan().Rings.front();
        CityArea centre;
        centre.Name = Utf8ToCp1251(Plan().Names.Districts[0]);
        for (int k = 0; k < 120; ++k) {
            const double a = kTwoPi * k / 120;
            centre.Outline.push_back(FShape.Ground(ring * FShape.RingFactor(a), a));
        }
        centre.LabelAt = FShape.Ground(ring * 0.55, kPi * 0.75);
        FCity.Districts.push_back(centre);
        for (int i = 0; i < n; ++i) {
            CityArea d;
            d.Name = Utf8ToCp1251(Plan().Names.Districts[std::size_t(1 + i) % Plan().Names.Districts.size()]);
            const double start = FShape.RadialMeetsRing(i, ring), end = FShape.RadialMeetsRing(i + 1, ring);
            // Out along one radial to the edge, along the edge, back along the next radial, and
            // along the first ring to the start.
            double outer0 = start, outer1 = end;
            // outer0 is set inside the call and remembers the last radius still within the edge.
            // The next loop finds the same for the far radial without storing points, because that
            // side has to be walked inwards later.
            for (double r = start; r < FShape.Edge(Wrap(FShape.RadialAngle(i, r))); r += 100)
                d.Outline.push_back(FShape.Ground(outer0 = r, FShape.RadialAngle(i, r)));
            while (outer1 + 100 < FShape.Edge(Wrap(FShape.RadialAngle(i + 1, outer1 + 100))))
                outer1 += 100;
            // Radials bend, so the angles at the edge differ from those at the ring. Taking them
            // afresh at the outer radii makes the edge section begin and end where the two radials
            // arrive.
            const double e0 = FShape.RadialAngle(i, outer0), e1 = FShape.RadialAngle(i + 1, outer1);
            for (int k = 0; k <= 40; ++k) {
                const double a = e0 + (e1 - e0) * k / 40;
                d.Outline.push_back(FShape.Ground(FShape.Edge(Wrap(a)) * 0.995, a));
            }
            for (double r = outer1; r >= end; r -= 100)
                d.Outline.push_back(FShape.Ground(r, FShape.RadialAngle(i + 1, r)));
            const double a1 = FShape.RadialAngle(i + 1, end), a0 = FShape.RadialAngle(i, start);
            // Leaves out k = 0 and k = 30, since both corners on the ring are already in the
            // outline.
            for (int k = 1; k < 30; ++k) {
                const double a = a1 + (a0 - a1) * k / 30;
                d.Outline.push_back(FShape.Ground(ring * FShape.RingFactor(Wrap(a)), a));
            }
            const double mid = (ring + Plan().Radius) / 2;
            d.LabelAt = FShape.Ground(mid, (FShape.RadialAngle(i, mid) + FShape.RadialAngle(i + 1, mid)) / 2);
            FCity.Districts.push_back(d);
        }
    }

    // A closed shape of 36 points whose radius varies between 81 and 119 percent of the given one;
    // squeeze flattens it north to south. The first point is not repeated at the end.
    Line Blob(Pt centre, double radius, double squeeze)
    {
        Line outline;
        const double p1 = FRng.Range(0, kTwoPi), p2 = FRng.Range(0, kTwoPi);
        for (int k = 0; k < 36; ++k) {
            const double a = kTwoPi * k / 36;
            const double r = radius * (1 + 0.12 * std::sin(2 * a + p1) + 0.07 * std::sin(3 * a + p2));
            outline.push_back(centre + Pt{r * std::cos(a), r * std::sin(a) * squeeze});
        }
        return outline;
    }

    void ParksAndSquares()
    {
        static constexpr std::string_view kParks[] = {"Парк Победы"_cpv,   "Летний сад"_cpv,      "Таврический сад"_cpv, "Парк Дружбы"_cpv,
                                             "Сосновка"_cpv,      "Парк Авиаторов"_cpv,  "Приморский парк"_cpv, "Сад Бенуа"_cpv,
                                             "Парк Культуры"_cpv, "Михайловский сад"_cpv, "Юсуповский сад"_cpv,  "Парк Строителей"_cpv};
        const int n = Plan().Radials;
        int named = 0;
        for (int i = 0; i < n; ++i) {
            if (FRng.Below(4) == 0)
                continue;
            // Picks the ring just inside the park, counted from 1. With three rings, band 3 lies
            // between the last ring and 90 percent of the city's radius, which is why hi needs its
            // own case.
            const std::size_t band = 1 + std::size_t(FRng.Below(int(Plan().Rings.size())));
            const double lo = Plan().Rings[band - 1];
            const double hi = band < Plan().Rings.size() ? Plan().Rings[band] : Plan().Radius * 0.9;
            const double r = (lo + hi) / 2;
            const Pt centre = FShape.Ground(r, (FShape.RadialAngle(i, r) + FShape.RadialAngle(i + 1, r)) / 2);
            const double radius = FRng.Range(130, 260);
            // The distance is measured to the river's centre line, hence the half width in the
            // sum. A park refused here uses no name.
            if (DistanceToLine(centre, FCity.RiverCentre) < Plan().RiverHalfWidth + radius + 40)
                continue;
            FCity.Parks.push_back({AnsiString(kParks[named++ % 12]), Blob(centre, radius, 0.8), centre});
        }
        // The stadium stands in the largest park.
        if (!FCity.Parks.empty()) {
            // The park used is the first one kept by the loop above. The stadium must be placed
            // before the label is moved, because both are reckoned from the same LabelAt and park
            // refers to that very element.
            const CityArea& park = FCity.Parks.front();
            FCity.Stadium = {park.LabelAt + Pt{0, -40}, 75, 48};
            FCity.Parks.front().LabelAt = park.LabelAt + Pt{0, 70};
        }
        // The central square, and small squares where the first ring crosses the radials.
        FCity.Squares.push_back({"Соборная площадь"_cp, Blob({0, 0}, 115, 0.9), {0, 0}});
        for (int i = 0; i < n; i += 2) {
            const double r = FShape.RadialMeetsRing(i, Plan().Rings.front());
            const Pt at = FShape.Ground(r, FShape.RadialAngle(i, r));
            FCity.Squares.push_back({{}, Blob(at, 48, 1), at});
        }
    }

    // Streets, the river, the railway, parks and squares: what a building must keep clear of.
    void IndexObstacles()
    {
        // A street's id is its index, which lets a building name its own street when it asks for
        // clearance. The river and the railway have negative ids, so they cannot be mistaken for a
        // street. Parks and squares are tested as polygons in InOpenSpace.
        for (std::size_t i = 0; i < FCity.Streets.size(); ++i)
            FIndex.Add(int(i), FCity.Streets[i].Points, HalfWidthOf(FCity.Streets[i].Class));
        FIndex.Add(-2, FCity.RiverCentre, Plan().RiverHalfWidth + 6);
        FIndex.Add(-3, FCity.Railway, 12);
    }

    bool InOpenSpace(Pt p) const
    {
        for (const auto* areas : {&FCity.Parks, &FCity.Squares})
            for (const CityArea& a : *areas)
                if (PointInPolygon(p, a.Outline))
                    return true;
        return false;
    }

    // A building fits when every corner keeps clear of other streets and the water, stands on
    // land outside parks, and it does not overlap a building already placed.
    bool InWater(Pt p) const
    {
        // The river runs west to east: a point well above or below it is dry without measuring.
        const double limit = Plan().RiverHalfWidth + 8;
        // The river's slope stays below 0.37, so the vertical gap exceeds the true distance by
        // less than 7 percent. The factor 1.8 therefore cannot reject a point that is in the
        // water; a much steeper RiverY would need a larger one.
        if (std::fabs(p.Y - RiverY(p.X)) > limit * 1.8)
            return false;
        return DistanceToLine(p, FCity.RiverCentre) < limit;
    }

    bool Fits(const Line& outline, Pt centre, double radius, int street) const
    {
        if (!InLand(centre, 0.985) || InOpenSpace(centre) || InWater(centre))
            return false;
        for (const Pt& corner : outline)
            if (FIndex.Clearance(corner, street, 40) < 3 || InOpenSpace(corner) || !InLand(corner, 0.99) ||
                InWater(corner))
                return false;
        if (FIndex.Clearance(centre, street, 40) < 3)
            return false;
        const auto key = BuildingKey(centre);
        // Nine cells of 60 m are enough: the widest building is under 39 m, so two centres
        // conflict only below about 30 m. Larger buildings or smaller cells would let overlaps
        // through. Radii are half the longer side, and the factor 0.78 allows for rectangles being
        // smaller than their circles: two of 18 must stand 28 m apart.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const auto found = FPlaced.find(Key(key.first + dx, key.second + dy));
                if (found == FPlaced.end())
                    continue;
                for (const auto& [other, otherRadius] : found->second)
                    if (Length(other - centre) < (radius + otherRadius) * 0.78)
                        return false;
            }
        return true;
    }

    std::pair<int, int> BuildingKey(Pt p) const { return {int(std::floor(p.X / 60)), int(std::floor(p.Y / 60))}; }
    // Packs a cell into one number, x in the upper half and y in the lower. The cast to 32
    // unsigned bits stops a negative y from spreading its sign over x.
    static std::int64_t Key(int x, int y) { return (std::int64_t(x) << 32) ^ std::uint32_t(y); }

    // front is the middle of the wall facing the street, and along and out must be unit vectors at
    // right angles. centre is written even when the building is refused, so use it only after
    // true. Success records the building in FPlaced, where later calls to Fits see it.
    bool Place(Pt front, Pt along, Pt out, double width, double depth, int street, Pt& centre)
    {
        centre = front + out * (depth / 2);
        const Pt a = along * (width / 2), d = out * (depth / 2);
        const Line outline{centre - a - d, centre + a - d, centre + a + d, centre - a + d};
        const double radius = std::max(width, depth) / 2;
        if (!Fits(outline, centre, radius, street))
            return false;
        FCity.Buildings.push_back(outline);
        const auto key = BuildingKey(centre);
        FPlaced[Key(key.first, key.second)].push_back({centre, radius});
        return true;
    }

    // Answers a bit mask: 1 for the left side, 2 for the right, 3 for both. Houses tests it with 1
    // << side.
    int HouseSides(int street) const
    {
        for (const auto& [index, side] : FEmbankmentSide)
            if (index == street)
                return side == 0 ? 1 : 2; // the land side: left of the north bank, right of the south
        return 3;
    }

    // Houses on both sides, odd numbers on the left from the street's start, even on the right;
    // a number whose building does not fit is left out. Some houses have a second building in the
    // yard behind them.
    void Houses()
    {
        for (std::size_t s = 0; s < FCity.Streets.size(); ++s) {
            CityStreet& street = FCity.Streets[s];
            const double spacing = HouseSpacingOf(street.Class);
            const double length = LineLength(street.Points);
            const double setback = HalfWidthOf(street.Class) + 5;
            const int sides = HouseSides(int(s));
            // Plots are centred half a spacing in from the start. A street of 100 m with a spacing
            // of 30 has plots at 15, 45 and 75; the next, at 105, is past the end.
            for (int k = 0; spacing * (k + 0.5) < length; ++k) {
                Pt along;
                const Pt at = PointAlong(street.Points, spacing * (k + 0.5), &along);
                for (int side = 0; side < 2; ++side) {
                    if (!(sides & (1 << side)))
                        continue;
                    const Pt out = LeftOf(along) * (side == 0 ? 1.0 : -1.0);
                    const double depth = FRng.Range(12, 20), width = spacing - FRng.Range(3, 8);
                    Pt centre;
                    if (!Place(at + out * setback, along, out, width, depth, int(s), centre))
                        continue;
                    // Derived from the plot and not from a running count, so a refused building
                    // leaves a gap in the numbers: plot 0 has 1 and 2, plot 2 has 5 and 6.
                    const Integer number = Integer(2 * k + 1 + side);
                    street.Houses.push_back({number, centre});
                    FCity.HouseLabels.push_back({{number, centre}, at + out * (setback + 3)});
                    if (FRng.Below(3) > 0) {
                        Pt yard;
                        const double back = FRng.Range(10, 18);
                        // The result is ignored: a yard building that does not fit is simply
                        // absent. It gets no number and no label, but counts as an obstacle for
                        // later buildings.
                        Place(at + out * (setback + depth + FRng.Range(8, 16)), along, out, width * 0.8, back, int(s), yard);
                    }
                }
            }
            std::sort(street.Houses.begin(), street.Houses.end(),
                      [](const CityStreet::House& a, const CityStreet::House& b) { return a.Number < b.Number; });
        }
    }

    // Where avenues and the railway cross the river: the stretch over the water and a little of
    // each bank.
    void Bridges()
    {
        const double wet = Plan().RiverHalfWidth + 24;
        auto crossings = [this, wet](const Line& line) {
            Line bridge;
            for (std::size_t i = 1; i < line.size(); ++i) {
                const Pt a = line[i - 1], b = line[i];
                // Samples the segment about every 10 m, since one segment may span the whole
                // river. The end point b is left to the next segment, which starts with it.
                const int steps = std::max(1, int(Length(b - a) / 10));
                for (int k = 0; k < steps; ++k) {
                    const Pt p = a + (b - a) * (double(k) / steps);
                    if (std::fabs(p.Y - RiverY(p.X)) < wet * 2 && DistanceToLine(p, FCity.RiverCentre) < wet) {
                        bridge.push_back(p);
                    } else if (!bridge.empty()) {
                        // The first dry point closes the bridge, so it reaches the bank. Clearing
                        // afterwards lets one line cross the river several times, with a bridge
                        // for each crossing.
                        bridge.push_back(p);
                        FCity.Bridges.push_back(bridge);
                        bridge.clear();
                    }
                }
            }
            if (bridge.size() > 1)
                FCity.Bridges.push_back(bridge);
        };
        // Embankments must stay out of this: they run 16 m from the water's edge, inside the 24 m
        // counted as wet, and would become bridges along their whole length.
        for (const CityStreet& street : FCity.Streets)
            if (street.Class == StreetClass::Main || street.Class == StreetClass::Avenue)
                crossings(street.Points);
        crossings(FCity.Railway);
    }

    // Piers out from the embankments every so often, away from the bridges.
    void Piers()
    {
        for (int side = 0; side < 2; ++side) {
            const Line& bank = FCity.Banks[side];
            for (std::size_t i = 5; i + 1 < bank.size(); i += 17) {
                bool nearBridge = false;
                for (const Line& bridge : FCity.Bridges)
                    nearBridge |= DistanceToLine(bank[i], bridge) < 120;
                if (nearBridge)
                    continue;
                // Both banks run west to east, so the water is on the right of the north bank and
                // on the left of the south one. The loop stops one point early because the
                // direction needs the next point.
                const Pt into = LeftOf(Unit(bank[i + 1] - bank[i])) * (side == 0 ? -1.0 : 1.0);
                FCity.Piers.push_back({bank[i], bank[i] + into * 35});
            }
        }
    }

    void Stations()
    {
        const auto& names = Plan().Names.Stations;
        if (names.empty())
            return;
        std::size_t next = 0;
        // Stops adding once the names run out. The centre comes first and the rings follow from
        // the inside, so a short list leaves the outer crossings without stations.
        auto add = [&](Pt at) {
            if (next < names.size())
                FCity.Stations.push_back({165, 0x0000D2, Utf8ToCp1251(names[next++]), at});
        };
        add({0, 0});
        // Where a ring crosses a radial; a crossing by the river moves out along the radial.
        for (std::size_t ring = 0; ring < Plan().Rings.size(); ++ring)
            for (int i = 0; i < Plan().Radials; ++i) {
                if (ring == 2 && i % 2 == 1)
                    continue;
                double r = FShape.RadialMeetsRing(i, Plan().Rings[ring]);
                // Moves out by at most 12 steps of 60 m, 720 m in all, taking the radial's angle
                // afresh at each radius so that the station stays on the bending avenue.
                for (int k = 0; k < 12 && DistanceToLine(FShape.Ground(r, FShape.RadialAngle(i, r)), FCity.RiverCentre) <
                                              Plan().RiverHalfWidth + 40;
                     ++k)
                    r += 60;
                add(FShape.Ground(r, FShape.RadialAngle(i, r)));
            }
    }

    // Churches, theatres, museums, hospitals and post offices in houses here and there.
    void Sights()
    {
        struct Kind
        {
            Integer Sign, Color;
            std::string_view Name;
        };
        static constexpr Kind kKinds[] = {{86, 0x1E3C8C, "Церковь"_cpv},  {171, 0xA05000, "Театр"_cpv},
                                      {181, 0x205080, "Музей"_cpv},   {88, 0x0000C8, "Больница"_cpv},
                                      {40, 0x804000, "Почтамт"_cpv}, {33, 0x306030, "Школа"_cpv}};
        static constexpr std::string_view kOf[] = {"Святой Троицы"_cpv, "драмы"_cpv,   "истории города"_cpv, "№ 3"_cpv,  "Главный"_cpv, "№ 12"_cpv,
                                          "Покрова"_cpv,       "комедии"_cpv, "флота"_cpv,          "№ 17"_cpv, "Речной"_cpv,  "№ 40"_cpv};
        // One counter picks both the kind and the qualifier. kOf has two rows in the order of
        // kKinds, so 12 must remain a multiple of 6 for the words to match: n = 7 gives kind 1 and
        // qualifier 7, "Театр комедии".
        int n = 0;
        for (const CityStreet& street : FCity.Streets) {
            if (street.Houses.size() < 8)
                continue;
            const CityStreet::House& house = street.Houses[street.Houses.size() / 3];
            const Kind& kind = kKinds[n % 6];
            const AnsiString name = AnsiString(kind.Name) + " " + AnsiString(kOf[n % 12]);
            FCity.Sights.push_back({kind.Sign, kind.Color, name, house.At});
            if (++n >= 36)
                break;
        }
        FCity.Sights.push_back({170, 0x404040, "Памятник основателям города"_cp, {0, 0}});
    }

    void Tramways()
    {
        // Along the first radial avenues (a ring road is closed: it ends where it starts).
        for (const CityStreet& street : FCity.Streets)
            if (street.Class == StreetClass::Avenue && FCity.Tramways.size() < 4 &&
                Length(street.Points.front() - street.Points.back()) > 1)
                FCity.Tramways.push_back(street.Points);
    }

    // Members are initialised in the order declared here. FRng must stay ahead of FShape, whose
    // constructor draws from it.
    Rng FRng;
    CityShape FShape;
    SampleCity FCity;
    SegmentIndex FIndex;
    int FNamed[4] = {};
    std::vector<std::pair<int, int>> FEmbankmentSide; // street index, 0 north bank or 1 south
    // Placed buildings by 60 m grid cell, each as its centre and radius; Place fills it and Fits
    // searches it.
    std::unordered_map<std::int64_t, std::vector<std::pair<Pt, double>>> FPlaced;
};

} // namespace

// Outlines are tried in order and the first hit wins, so the centre, at index 0, takes a point on
// a shared border if both outlines contain it. With no districts the answer is still 0, so check
// the list before indexing with it.
int SampleCity::DistrictAt(Pt p) const
{
    for (std::size_t i = 0; i < Districts.size(); ++i)
        if (PointInPolygon(p, Districts[i].Outline))
            return int(i);
    // Beyond the outlines (the very edge): the district whose label is nearest.
    int best = 0;
    for (std::size_t i = 1; i < Districts.size(); ++i)
        if (Length(Districts[i].LabelAt - p) < Length(Districts[std::size_t(best)].LabelAt - p))
            best = int(i);
    return best;
}

// The search starts with reach as the distance to beat, so a station exactly that far away does
// not count. Returns -1 when none is nearer, and the earlier station on a tie.
int SampleCity::StationNear(Pt p, double reach) const
{
    int best = -1;
    double nearest = reach;
    for (std::size_t i = 0; i < Stations.size(); ++i) {
        const double d = Length(Stations[i].At - p);
        if (d < nearest) {
            nearest = d;
            best = int(i);
        }
    }
    return best;
}

SampleCity BuildSampleCity(const CityPlan& plan)
{
    return CityBuilder(plan).Build();
}

} // namespace sample
