// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/summary_writer.h"

#include "tools/replay/text_escape.h"
#include "tools/replay/translation.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <utility>

namespace vantora::replay {

namespace {

// The dash takes several bytes in UTF-8 but one place on the screen, which is why the table's
// widths are counted in characters.
constexpr std::string_view None = "–";

// One cell of the table.
struct Cell
{
    // The kind decides which members count: `whole` for Whole, `value` for the others, and `high`
    // as well for Interval. A default Cell is None, so returning Cell{} means "no value", which is
    // not the same as 0.
    enum class Kind { None, Whole, Percent, Decimal, Hundredths, Interval };
    Kind kind = Kind::None;
    std::int64_t whole = 0;
    double value = 0;
    double high = 0; // of an interval of percentages, from `value`
};

Cell whole(std::int64_t value)
{
    return {Cell::Kind::Whole, value, 0};
}

Cell whole(const std::optional<std::int64_t>& value)
{
    return value ? whole(*value) : Cell{};
}

Cell percent(double part, double of)
{
    // Without a base there is no share, so the cell stays empty instead of dividing by zero; 3 of
    // 8 gives 37.5.
    return of == 0 ? Cell{} : Cell{Cell::Kind::Percent, 0, 100 * part / of};
}

Cell decimal(double value)
{
    return {Cell::Kind::Decimal, 0, value};
}

Cell percentage(double value)
{
    // Takes a value that is already in percent, whereas percent() scales a part and its base.
    return {Cell::Kind::Percent, 0, value};
}

Cell hundredths(double value)
{
    return {Cell::Kind::Hundredths, 0, value};
}

Cell interval(double low, double high)
{
    return {Cell::Kind::Interval, 0, low, high};
}

// What a single number bets against: the house keeps 1 unit in 37.
constexpr double HouseEdgePercent = -100.0 / 37;
// The half width of a 95 % interval, in standard errors.
constexpr double NinetyFivePercent = 1.959963984540054;

// When a row is part of the table.
enum class Shown {
    Always,
    WithSessions, // some column plays series of sessions
    WithAValue,   // some column has a value in it
    ForPeople,    // in the summary, not in summary-csv
    ForPrograms,  // in summary-csv, not in the summary
    WithSessionsForPeople,
    WithAValueForPeople, // in the summary when some column has a value in it
};

// One row of the table: the key of summary-csv, the label (a heading when it has no key) and how the value of a
// column is found from its figures. A column of several files added up has no value in the rows about one file.
struct Row
{
    // Null for headings and for rows meant for people alone; both csv functions skip such rows. A
    // row with a key must have a value function, because writeCsvRow calls it without a check.
    const char* key;
    // May be null only in a ForPrograms row, since SummaryWriter::write translates the label of
    // every row that makeTable keeps for people.
    const char* label; // "%s" stands for the house edge
    Shown shown;
    Cell (*value)(const SummaryFigures&);
    // Kept apart from the label so that one translated text, such as "standard error", serves rows
    // at different depths.
    std::size_t indent = 0; // blanks before the translated label
};

Cell lineCell(const std::optional<std::size_t>& line)
{
    return line ? whole(static_cast<std::int64_t>(*line)) : Cell{};
}

Cell perFile(const SummaryFigures& f, Cell cell)
{
    return f.files == 1 ? cell : Cell{};
}

// The cell is worked out before this function is entered, so the caller's expression must hold for
// figures without sessions too. That is why the rows for the best and worst result check for an
// empty map themselves.
Cell withSessions(const SummaryFigures& f, Cell cell)
{
    return f.sessions ? cell : Cell{};
}

// An amount, or a figure between two amounts, with one decimal.
Cell amountCell(double value)
{
    // A point between two results can fall between whole amounts: 12 is shown as a whole number,
    // 12.5 with its decimal.
    return value == std::floor(value) ? whole(static_cast<std::int64_t>(value)) : decimal(value);
}

// Of the sessions' results: the mean and the standard deviation (with n − 1), none with fewer than two sessions for
// the spread.
using Results = std::map<Amount, std::int64_t>;

// The number of sessions and the sum of their results.
std::pair<std::int64_t, double> countAndSum(const Results& results)
{
    // The map holds each distinct result with the number of sessions that had it, so every result
    // is weighted by its count: −10 twice and 5 four times give 6 sessions and a sum of 0.
    double sum = 0;
    std::int64_t n = 0;
    for (const auto& [result, count] : results) {
        sum += static_cast<double>(result) * static_cast<double>(count);
        n += count;
    }
    return {n, sum};
}

Cell resultMean(const Results& results)
{
    const auto [n, sum] = countAndSum(results);
    return n == 0 ? Cell{} : decimal(sum / static_cast<double>(n));
}

Cell resultDeviation(const Results& results)
{
    const auto [n, sum] = countAndSum(results);
    // With one session n − 1 would be 0, so there is no deviation to give.
    if (n < 2) {
        return {};
    }
    const double mean = sum / static_cast<double>(n);
    double squares = 0;
    for (const auto& [result, count] : results) {
        // Results of −10 twice and 20 once have the mean 0 and squares of 200 + 400 = 600; divided
        // by n − 1 = 2 that is 300, and the deviation is about 17.3.
        squares +=
            (static_cast<double>(result) - mean) * (static_cast<double>(result) - mean) * static_cast<double>(count);
    }
    return decimal(std::sqrt(squares / static_cast<double>(n - 1)));
}

Cell resultPoint(const Results& results, double p)
{
    const std::optional<double> point = pointOf(results, p);
    return point ? amountCell(*point) : Cell{};
}

// The share of the sessions that reached a limit, with its 95 % interval by Wilson's score method, which stays
// inside 0 … 100 % and holds for shares near either end, where most of them lie.
struct Share
{
    double value = 0;
    double low = 0;
    double high = 0;
    // Tells a share of 0 % from no share at all, which is the case when no session was played.
    bool known = false;
};

Share sessionShare(std::int64_t reached, std::int64_t sessions)
{
    if (sessions == 0) {
        return {};
    }
    const auto n = static_cast<double>(sessions);
    const double p = static_cast<double>(reached) / n;
    const double z = NinetyFivePercent;
    // The centre is drawn from p towards one half, the more so the fewer the sessions. With 0 of
    // 10 reached, centre and half width are both about 0.1388, so the interval runs from 0 to
    // about 27.75 %, where the plain formula would give a width of 0.
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    // The method itself keeps to 0 … 1; the bounds catch what rounding may add at either end.
    return {100 * p, 100 * std::max(0.0, centre - half), 100 * std::min(1.0, centre + half), true};
}

// Member and part are template arguments so that each instance is a plain function that fits
// Row::value. Part 0 is the share, 1 the interval for people, and 2 and 3 its two ends for
// summary-csv.
template <std::int64_t SummaryFigures::*Reached, int Part>
Cell shareCell(const SummaryFigures& f)
{
    const Share share = sessionShare(f.*Reached, f.sessionsPlayed);
    if (!f.sessions || !share.known) {
        return {};
    }
    switch (Part) {
    case 0:
        return percentage(share.value);
    case 1:
        return interval(share.low, share.high);
    case 2:
        return percentage(share.low);
    default:
        return percentage(share.high);
    }
}

template <Results SummaryFigures::*Of>
Cell meanCell(const SummaryFigures& f)
{
    return f.sessions ? resultMean(f.*Of) : Cell{};
}
template <Results SummaryFigures::*Of>
Cell deviationCell(const SummaryFigures& f)
{
    return f.sessions ? resultDeviation(f.*Of) : Cell{};
}
// The point is given as a whole percentage and divided here, so 5 asks pointOf for 0.05.
template <Results SummaryFigures::*Of, int Percent>
Cell pointCell(const SummaryFigures& f)
{
    return f.sessions ? resultPoint(f.*Of, Percent / 100.0) : Cell{};
}

// The groups of bets that the rows are of.
SummaryFigures::Bets allBets(const SummaryFigures& f)
{
    return f.all();
}
SummaryFigures::Bets shownBets(const SummaryFigures& f)
{
    return f.shown;
}
SummaryFigures::Bets hiddenBets(const SummaryFigures& f)
{
    return f.hidden;
}

// The group is chosen by a function known at compile time, so one template serves the rows of all
// bets, the shown ones and the hidden ones, and each instance still fits Row::value.
template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupStake(const SummaryFigures& f)
{
    return whole(Group(f).stake);
}
template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupHits(const SummaryFigures& f)
{
    return whole(Group(f).hits);
}
template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupHitRate(const SummaryFigures& f)
{
    // Counts bets and not units: a hit on a bet of 18 numbers weighs as much as one on a single
    // number.
    return percent(static_cast<double>(Group(f).hits), static_cast<double>(Group(f).count));
}
template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupWon(const SummaryFigures& f)
{
    return whole(Group(f).won);
}
template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupResult(const SummaryFigures& f)
{
    return whole(Group(f).won - Group(f).stake);
}
template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupResultPerUnit(const SummaryFigures& f)
{
    const SummaryFigures::Bets bets = Group(f);
    // A stake of 200 with 190 won gives −5 %. A group without a stake gets an empty cell from
    // percent().
    return percent(static_cast<double>(bets.won - bets.stake), static_cast<double>(bets.stake));
}

// How sure a figure of a group of bets is. Each settled bet is one trial, whatever the numbers it covers, and the
// spread is that of the bets' own results: no model of the games is needed, and a bet of k numbers counts once, not
// k times. A figure with less than two bets has none.
struct Spread
{
    double value = 0;         // the figure, in percent
    double standardError = 0; // in percentage points
    bool known = false;

    Cell interval() const
    {
        // The qualified name is needed because this member hides the free function of the same
        // name.
        return known ? replay::interval(value - NinetyFivePercent * standardError,
                                        value + NinetyFivePercent * standardError)
                     : Cell{};
    }
    Cell low() const { return known ? percentage(value - NinetyFivePercent * standardError) : Cell{}; }
    Cell high() const { return known ? percentage(value + NinetyFivePercent * standardError) : Cell{}; }
    Cell error() const { return known ? percentage(standardError) : Cell{}; }
    // How many standard errors the figure lies from what chance gives.
    Cell distanceFrom(double chance) const
    {
        // The standard error is 0 when the outcomes do not vary, for example when every bet
        // missed; the distance would then divide by zero, so the cell stays empty. A value of −10
        // against −2.7 with a standard error of 3.65 lies −2 standard errors away.
        return known && standardError > 0 ? hundredths((value - chance) / standardError) : Cell{};
    }
};

// The result per unit staked, R = Σ result / Σ stake, a ratio of two sums: its standard error is that of the mean
// of the bets' residuals result − R × stake, divided by the mean stake.
Spread resultSpread(const SummaryFigures::Bets& bets)
{
    // Fewer than two bets would make n − 1 zero or less, and without a stake there is no ratio.
    if (bets.count < 2 || bets.stake == 0) {
        return {};
    }
    const auto n = static_cast<double>(bets.count);
    const auto stake = static_cast<double>(bets.stake);
    const double r = static_cast<double>(bets.won - bets.stake) / stake;
    // The sum Σ (result − R × stake)² is expanded into three running sums, so the single bets need
    // not be kept. Two bets of 1 unit with results 35 and −1 give R = 17 and 1226 − 1156 + 578 =
    // 648, the same as 18² + 18². Rounding could leave a tiny negative sum, which the lower bound
    // of 0 keeps out of the square root.
    const double residuals =
        std::max(0.0, static_cast<double>(bets.resultSquares) - 2 * r * static_cast<double>(bets.resultTimesStake) +
                          r * r * static_cast<double>(bets.stakeSquares));
    // The standard error of the mean residual is sqrt(residuals / (n (n − 1))); dividing it by the
    // mean stake, stake / n, gives this form. The two bets above yield 1700 % with a standard
    // error of 1800 points.
    return {100 * r, 100 * std::sqrt(residuals * n / (n - 1)) / stake, true};
}

// The hit rate, the mean of each bet's 0 or 1.
Spread hitRateSpread(const SummaryFigures::Bets& bets)
{
    if (bets.count < 2) {
        return {};
    }
    const auto n = static_cast<double>(bets.count);
    const double p = static_cast<double>(bets.hits) / n;
    // For values of 0 and 1 the sum of the squared deviations is n p (1 − p), which leaves this
    // short form: 5 hits in 10 bets give 50 % with a standard error of about 16.67 points.
    return {100 * p, 100 * std::sqrt(p * (1 - p) / (n - 1)), true};
}

// What chance gives a group's bets: a bet of k numbers, k units, hits with k in 37.
Cell chanceHitRate(const SummaryFigures::Bets& bets)
{
    // The average of the bets' own chances, found from the total stake because a bet puts one unit
    // on each number it covers. One bet of 18 units and one of 1 unit give 100 × 19 / 37 / 2,
    // about 25.68 %.
    return bets.count == 0 ? Cell{}
                           : percentage(100 * static_cast<double>(bets.stake) / 37 / static_cast<double>(bets.count));
}

// The difference between the result per unit staked of a variant and that of its reference, D = R − R', with its
// spread from the coups they played alike: with a = result − R × stake of the variant and b = result' − R' × stake'
// of the reference at each of the m coups that either settled, and S, S' the sums of their stakes, D's standard
// error is sqrt(m/(m − 1) × Σ (a/S − b/S')²), the sum expanded into the running sums of the two and their products.
Spread differenceSpread(const SummaryFigures& f)
{
    const SummaryFigures::Comparison& c = f.comparison;
    const SummaryFigures::Bets mine = f.all();
    const SummaryFigures::Bets& theirs = c.reference;
    // The reference's own column never has a known comparison, because Pairing::compare leaves it
    // alone, so its cells in these rows stay empty. The other conditions keep the divisions below
    // from a zero stake and from m − 1 = 0.
    if (!c.known || c.coups < 2 || mine.stake == 0 || theirs.stake == 0) {
        return {};
    }
    const auto stake = static_cast<double>(mine.stake);
    const auto theirStake = static_cast<double>(theirs.stake);
    const double r = static_cast<double>(mine.won - mine.stake) / stake;
    const double q = static_cast<double>(theirs.won - theirs.stake) / theirStake;
    // The sum of squared residuals as in resultSpread, here for either side with its own result
    // per unit.
    const auto spread = [](const SummaryFigures::Bets& bets, double perUnit) {
        return static_cast<double>(bets.resultSquares) - 2 * perUnit * static_cast<double>(bets.resultTimesStake) +
               perUnit * perUnit * static_cast<double>(bets.stakeSquares);
    };
    const double aa = spread(mine, r);
    const double bb = spread(theirs, q);
    // Σ a × b multiplied out: the four products of result and stake that Pairing::settle sums over
    // the coups, weighted with the two results per unit.
    const double ab = c.resultTimesResult - q * c.resultTimesStake - r * c.stakeTimesResult + r * q * c.stakeTimesStake;
    const auto m = static_cast<double>(c.coups);
    // The square of a/S − b/S' summed over the coups. For a variant that books just what its
    // reference books, the three terms cancel up to rounding, so playing alike narrows the
    // interval instead of widening it.
    const double squares = aa / (stake * stake) + bb / (theirStake * theirStake) - 2 * ab / (stake * theirStake);
    return {100 * (r - q), 100 * std::sqrt(m / (m - 1) * std::max(0.0, squares)), true};
}

template <int Part>
Cell differenceCell(const SummaryFigures& f)
{
    const Spread d = differenceSpread(f);
    switch (Part) {
    case 0:
        // An unknown Spread holds the value 0, so this case has to check `known` itself; the cells
        // of the other parts are checked by Spread's own methods.
        return d.known ? percentage(d.value) : Cell{};
    case 1:
        return d.error();
    case 2:
        return d.interval();
    case 3:
        return d.low();
    case 4:
        return d.high();
    default:
        // Two variants that do equally well differ by 0, so the distance is measured from there
        // and not from the house edge.
        return d.distanceFrom(0);
    }
}

template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupResultError(const SummaryFigures& f)
{
    // Each of these cells works its Spread out anew from the group's sums. That costs a few
    // operations whatever the number of bets, and no result has to be stored between rows.
    return resultSpread(Group(f)).error();
}
template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupResultInterval(const SummaryFigures& f)
{
    return resultSpread(Group(f)).interval();
}
template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupResultLow(const SummaryFigures& f)
{
    return resultSpread(Group(f)).low();
}
template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupResultHigh(const SummaryFigures& f)
{
    return resultSpread(Group(f)).high();
}
template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupResultDistance(const SummaryFigures& f)
{
    // Measured from the house edge and not from 0, so a result of exactly −100/37 % lies 0
    // standard errors away.
    return resultSpread(Group(f)).distanceFrom(HouseEdgePercent);
}
template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupHitRateError(const SummaryFigures& f)
{
    return hitRateSpread(Group(f)).error();
}
template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupHitRateInterval(const SummaryFigures& f)
{
    return hitRateSpread(Group(f)).interval();
}
template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupHitRateLow(const SummaryFigures& f)
{
    return hitRateSpread(Group(f)).low();
}
template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupHitRateHigh(const SummaryFigures& f)
{
    return hitRateSpread(Group(f)).high();
}
template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupHitRateChance(const SummaryFigures& f)
{
    return chanceHitRate(Group(f));
}
template <SummaryFigures::Bets (*Group)(const SummaryFigures&)>
Cell groupHitRateDistance(const SummaryFigures& f)
{
    const Cell chance = chanceHitRate(Group(f));
    // Without bets there is no chance rate, and the value of the empty cell must not be taken for
    // a chance of 0 %. With a single bet the chance is known but the spread is not, so
    // distanceFrom gives the empty cell.
    return chance.kind == Cell::Kind::None ? Cell{} : hitRateSpread(Group(f)).distanceFrom(chance.value);
}

using F = const SummaryFigures&;

// The order here is the order of the table's rows and of the csv columns. writeCsvHeader and
// writeCsvRow both walk this array and skip rows without a key, so names and values stay in step;
// moving, adding or removing a keyed row changes the columns that other programs read. N_ marks a
// label for translation, and tr looks it up when the table is written.
const Row Rows[] = {
    {"coups", N_("Coups entered"), Shown::Always, [](F f) { return whole(f.coups); }},
    {"failed", N_("Failed entries"), Shown::Always, [](F f) { return whole(f.failed); }},
    {"failed_fields", N_("Failed dialog fields"), Shown::Always, [](F f) { return whole(f.failedFields); }},
    {"outside_range", N_("Numbers outside 0–36"), Shown::Always, [](F f) { return whole(f.outsideRange); }},
    {"with_bet", N_("Coups with a bet"), Shown::Always, [](F f) { return whole(f.all().count); }},
    {"stake", N_("Total stake"), Shown::Always, groupStake<allBets>},
    {"hits", N_("Hits"), Shown::Always, groupHits<allBets>},
    {"hit_rate_pct", N_("Hit rate"), Shown::Always, groupHitRate<allBets>},
    {"hit_rate_se_pct", N_("standard error"), Shown::Always, groupHitRateError<allBets>, 2},
    {nullptr, N_("95 % interval"), Shown::ForPeople, groupHitRateInterval<allBets>, 2},
    {"hit_rate_low_pct", nullptr, Shown::ForPrograms, groupHitRateLow<allBets>},
    {"hit_rate_high_pct", nullptr, Shown::ForPrograms, groupHitRateHigh<allBets>},
    {"hit_rate_chance_pct", N_("by chance"), Shown::Always, groupHitRateChance<allBets>, 2},
    {"hit_rate_z", N_("from chance, in standard errors"), Shown::Always, groupHitRateDistance<allBets>, 2},
    {"won", N_("Total won"), Shown::Always, groupWon<allBets>},
    {"result_per_unit_pct", N_("Result per unit staked (single number: %s)"), Shown::Always,
     groupResultPerUnit<allBets>},
    {"result_per_unit_se_pct", N_("standard error"), Shown::Always, groupResultError<allBets>, 2},
    {nullptr, N_("95 % interval"), Shown::ForPeople, groupResultInterval<allBets>, 2},
    {"result_per_unit_low_pct", nullptr, Shown::ForPrograms, groupResultLow<allBets>},
    {"result_per_unit_high_pct", nullptr, Shown::ForPrograms, groupResultHigh<allBets>},
    {"result_per_unit_z", N_("from %s, in standard errors"), Shown::Always, groupResultDistance<allBets>,
     2},
    {"reference_difference_pct", N_("Less the reference's, over the same coups"), Shown::WithAValue,
     differenceCell<0>},
    {"reference_difference_se_pct", N_("standard error"), Shown::WithAValue, differenceCell<1>, 2},
    {nullptr, N_("95 % interval"), Shown::WithAValueForPeople, differenceCell<2>, 2},
    {"reference_difference_low_pct", nullptr, Shown::ForPrograms, differenceCell<3>},
    {"reference_difference_high_pct", nullptr, Shown::ForPrograms, differenceCell<4>},
    {"reference_difference_z", N_("from 0, in standard errors"), Shown::WithAValue, differenceCell<5>, 2},
    {"final_balance", N_("Final balance"), Shown::Always, [](F f) { return perFile(f, whole(f.balance)); }},
    {"highest_balance", N_("Highest balance"), Shown::Always, [](F f) { return whole(f.highest); }},
    {"lowest_balance", N_("Lowest balance"), Shown::Always, [](F f) { return whole(f.lowest); }},
    {"largest_drawdown", N_("Largest drawdown"), Shown::Always, [](F f) { return whole(f.drawdown); }},
    {"longest_losing_run", N_("Longest losing run"), Shown::Always, [](F f) { return whole(f.longestLossRun); }},
    {"win_goal_opened", N_("\"Beenden mit Gewinn\" opened"), Shown::Always, [](F f) { return whole(f.winGoalOpened); }},
    {"win_goal_first_coup", N_("  first at coup"), Shown::Always, [](F f) { return whole(f.winGoalFirstCoup); }},
    {"loss_limit_opened", N_("\"Verlustbegrenzung\" opened"), Shown::Always,
     [](F f) { return whole(f.lossLimitOpened); }},
    {"loss_limit_first_coup", N_("  first at coup"), Shown::Always, [](F f) { return whole(f.lossLimitFirstCoup); }},
    {"ended_line", N_("Program ended on line"), Shown::Always,
     [](F f) { return f.sessions ? Cell{} : perFile(f, lineCell(f.outcome.endedLine)); }},
    {"stopped_line", N_("Stopped on line"), Shown::WithAValue,
     [](F f) { return perFile(f, lineCell(f.outcome.stoppedLine)); }},
    {"sessions", N_("Sessions played"), Shown::WithSessions,
     [](F f) { return withSessions(f, whole(f.sessionsPlayed)); }},
    {"sessions_won", N_("  won"), Shown::WithSessions, [](F f) { return withSessions(f, whole(f.sessionsWon)); }},
    {"sessions_lost", N_("  lost"), Shown::WithSessions, [](F f) { return withSessions(f, whole(f.sessionsLost)); }},
    {"sessions_even", N_("  even"), Shown::WithSessions,
     [](F f) { return withSessions(f, whole(f.sessionsPlayed - f.sessionsWon - f.sessionsLost)); }},
    {"session_result_median", N_("  result, median"), Shown::WithSessions,
     pointCell<&SummaryFigures::sessionResults, 50>},
    {"session_result_best", N_("  result, best"), Shown::WithSessions,
     [](F f) { return withSessions(f, f.sessionResults.empty() ? Cell{} : whole(f.sessionResults.rbegin()->first)); }},
    {"session_result_worst", N_("  result, worst"), Shown::WithSessions,
     [](F f) { return withSessions(f, f.sessionResults.empty() ? Cell{} : whole(f.sessionResults.begin()->first)); }},
    {"session_result_mean", N_("  result, mean"), Shown::WithSessions, meanCell<&SummaryFigures::sessionResults>},
    {"session_result_sd", N_("  result, standard deviation"), Shown::WithSessions,
     deviationCell<&SummaryFigures::sessionResults>},
    {"session_result_p5", N_("  result, 5 % point"), Shown::WithSessions,
     pointCell<&SummaryFigures::sessionResults, 5>},
    {"session_result_p25", N_("  result, 25 % point"), Shown::WithSessions,
     pointCell<&SummaryFigures::sessionResults, 25>},
    {"session_result_p75", N_("  result, 75 % point"), Shown::WithSessions,
     pointCell<&SummaryFigures::sessionResults, 75>},
    {"session_result_p95", N_("  result, 95 % point"), Shown::WithSessions,
     pointCell<&SummaryFigures::sessionResults, 95>},
    {"sessions_reaching_win_goal", N_("  reaching the win goal"), Shown::WithSessions,
     [](F f) { return withSessions(f, whole(f.sessionsReachingWinGoal)); }},
    {"sessions_reaching_win_goal_pct", N_("share"), Shown::WithSessions,
     shareCell<&SummaryFigures::sessionsReachingWinGoal, 0>, 4},
    {nullptr, N_("95 % interval"), Shown::WithSessionsForPeople, shareCell<&SummaryFigures::sessionsReachingWinGoal, 1>,
     4},
    {"sessions_reaching_win_goal_low_pct", nullptr, Shown::ForPrograms,
     shareCell<&SummaryFigures::sessionsReachingWinGoal, 2>},
    {"sessions_reaching_win_goal_high_pct", nullptr, Shown::ForPrograms,
     shareCell<&SummaryFigures::sessionsReachingWinGoal, 3>},
    {"sessions_reaching_loss_limit", N_("  reaching the loss limit"), Shown::WithSessions,
     [](F f) { return withSessions(f, whole(f.sessionsReachingLossLimit)); }},
    {"sessions_reaching_loss_limit_pct", N_("share"), Shown::WithSessions,
     shareCell<&SummaryFigures::sessionsReachingLossLimit, 0>, 4},
    {nullptr, N_("95 % interval"), Shown::WithSessionsForPeople,
     shareCell<&SummaryFigures::sessionsReachingLossLimit, 1>, 4},
    {"sessions_reaching_loss_limit_low_pct", nullptr, Shown::ForPrograms,
     shareCell<&SummaryFigures::sessionsReachingLossLimit, 2>},
    {"sessions_reaching_loss_limit_high_pct", nullptr, Shown::ForPrograms,
     shareCell<&SummaryFigures::sessionsReachingLossLimit, 3>},
    {"session_shown_result_mean", N_("  shown bets' result, mean"), Shown::WithSessions,
     meanCell<&SummaryFigures::shownSessionResults>},
    {"session_shown_result_sd", N_("standard deviation"), Shown::WithSessions,
     deviationCell<&SummaryFigures::shownSessionResults>, 4},
    {"session_shown_result_p5", N_("5 % point"), Shown::WithSessions,
     pointCell<&SummaryFigures::shownSessionResults, 5>, 4},
    {"session_shown_result_p25", N_("25 % point"), Shown::WithSessions,
     pointCell<&SummaryFigures::shownSessionResults, 25>, 4},
    {"session_shown_result_median", N_("median"), Shown::WithSessions,
     pointCell<&SummaryFigures::shownSessionResults, 50>, 4},
    {"session_shown_result_p75", N_("75 % point"), Shown::WithSessions,
     pointCell<&SummaryFigures::shownSessionResults, 75>, 4},
    {"session_shown_result_p95", N_("95 % point"), Shown::WithSessions,
     pointCell<&SummaryFigures::shownSessionResults, 95>, 4},
    {"coups_per_session", N_("  coups per session, mean"), Shown::WithSessions,
     [](F f) {
         // The check for 0 has to be made here, before the division, since withSessions sees only
         // the finished cell.
         return withSessions(f, f.sessionsPlayed == 0
                                    ? Cell{}
                                    : decimal(static_cast<double>(f.coups) / static_cast<double>(f.sessionsPlayed)));
     }},
    {nullptr, N_("Shown bets"), Shown::Always, nullptr},
    {"shown_stake", N_("  Stake"), Shown::Always, groupStake<shownBets>},
    {"shown_hits", N_("  Hits"), Shown::Always, groupHits<shownBets>},
    {"shown_hit_rate_pct", N_("  Hit rate"), Shown::Always, groupHitRate<shownBets>},
    {"shown_hit_rate_se_pct", N_("standard error"), Shown::Always, groupHitRateError<shownBets>, 4},
    {nullptr, N_("95 % interval"), Shown::ForPeople, groupHitRateInterval<shownBets>, 4},
    {"shown_hit_rate_low_pct", nullptr, Shown::ForPrograms, groupHitRateLow<shownBets>},
    {"shown_hit_rate_high_pct", nullptr, Shown::ForPrograms, groupHitRateHigh<shownBets>},
    {"shown_hit_rate_chance_pct", N_("by chance"), Shown::Always, groupHitRateChance<shownBets>, 4},
    {"shown_hit_rate_z", N_("from chance, in standard errors"), Shown::Always,
     groupHitRateDistance<shownBets>, 4},
    {"shown_won", N_("  Won"), Shown::Always, groupWon<shownBets>},
    {"shown_result", N_("  Result"), Shown::Always, groupResult<shownBets>},
    {"shown_result_per_unit_pct", N_("  Result per unit staked"), Shown::Always,
     groupResultPerUnit<shownBets>},
    {"shown_result_per_unit_se_pct", N_("standard error"), Shown::Always, groupResultError<shownBets>, 4},
    {nullptr, N_("95 % interval"), Shown::ForPeople, groupResultInterval<shownBets>, 4},
    {"shown_result_per_unit_low_pct", nullptr, Shown::ForPrograms, groupResultLow<shownBets>},
    {"shown_result_per_unit_high_pct", nullptr, Shown::ForPrograms, groupResultHigh<shownBets>},
    {"shown_result_per_unit_z", N_("from %s, in standard errors"), Shown::Always,
     groupResultDistance<shownBets>, 4},
    {nullptr, N_("Virtual bets (hidden)"), Shown::Always, nullptr},
    {"virtual_stake", N_("  Stake"), Shown::Always, groupStake<hiddenBets>},
    {"virtual_hits", N_("  Hits"), Shown::Always, groupHits<hiddenBets>},
    {"virtual_hit_rate_pct", N_("  Hit rate"), Shown::Always, groupHitRate<hiddenBets>},
    {"virtual_hit_rate_se_pct", N_("standard error"), Shown::Always, groupHitRateError<hiddenBets>, 4},
    {nullptr, N_("95 % interval"), Shown::ForPeople, groupHitRateInterval<hiddenBets>, 4},
    {"virtual_hit_rate_low_pct", nullptr, Shown::ForPrograms, groupHitRateLow<hiddenBets>},
    {"virtual_hit_rate_high_pct", nullptr, Shown::ForPrograms, groupHitRateHigh<hiddenBets>},
    {"virtual_hit_rate_chance_pct", N_("by chance"), Shown::Always, groupHitRateChance<hiddenBets>, 4},
    {"virtual_hit_rate_z", N_("from chance, in standard errors"), Shown::Always,
     groupHitRateDistance<hiddenBets>, 4},
    {"virtual_won", N_("  Won"), Shown::Always, groupWon<hiddenBets>},
    {"virtual_result", N_("  Result"), Shown::Always, groupResult<hiddenBets>},
    {"virtual_result_per_unit_pct", N_("  Result per unit staked"), Shown::Always,
     groupResultPerUnit<hiddenBets>},
    {"virtual_result_per_unit_se_pct", N_("standard error"), Shown::Always, groupResultError<hiddenBets>,
     4},
    {nullptr, N_("95 % interval"), Shown::ForPeople, groupResultInterval<hiddenBets>, 4},
    {"virtual_result_per_unit_low_pct", nullptr, Shown::ForPrograms, groupResultLow<hiddenBets>},
    {"virtual_result_per_unit_high_pct", nullptr, Shown::ForPrograms, groupResultHigh<hiddenBets>},
    {"virtual_result_per_unit_z", N_("from %s, in standard errors"), Shown::Always,
     groupResultDistance<hiddenBets>, 4},
};

// A number as the table shows it: in the locale's manner for people, plainly for other programs.
std::string decimalText(double value, int decimals, bool forPeople)
{
    char digits[64];
    // to_chars does not look at the locale and writes a "." in both forms. For people the number
    // of decimals is fixed; for programs it is the shortest text that reads back as the same
    // double, and `decimals` plays no part.
    const auto end =
        forPeople ? std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed, decimals).ptr
                  : std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    std::string text(digits, end);
    if (forPeople) {
        const std::string_view point = std::localeconv()->decimal_point;
        // The locale's decimal point may be longer than one byte, so it is put in as a string:
        // 12.50 becomes 12,50 where the comma is used.
        if (const std::size_t dot = text.find('.'); dot != std::string::npos && point != ".") {
            text.replace(dot, 1, point);
        }
    }
    return text;
}

std::string cellText(const Cell& cell, bool forPeople)
{
    switch (cell.kind) {
    case Cell::Kind::Whole: {
        std::string text;
        appendNumber(text, cell.whole);
        return text;
    }
    case Cell::Kind::Percent:
        // People see two decimals and the sign. For programs the bare number is written, with the
        // unit left to the "_pct" in the column's key, and the 0 passed for the decimals has no
        // effect.
        return forPeople ? decimalText(cell.value, 2, true) + " %" : decimalText(cell.value, 0, false);
    case Cell::Kind::Decimal:
        return decimalText(cell.value, 1, forPeople);
    case Cell::Kind::Hundredths:
        return decimalText(cell.value, 2, forPeople);
    case Cell::Kind::Interval:
        // Only the summary has it; summary-csv has its ends apart.
        return decimalText(cell.value, 2, true) + " … " + decimalText(cell.high, 2, true) + " %";
    case Cell::Kind::None:
        break;
    }
    // A missing value is a dash for people and an empty field in the csv, so that no program takes
    // it for a number.
    return forPeople ? std::string(None) : std::string();
}

struct Table
{
    std::vector<std::string> header; // the columns' names
    std::vector<const Row*> rows;
    // Runs parallel to `rows`: the cells at an index belong to the row at the same index.
    std::vector<std::vector<std::string>> cells; // per row, one per column; empty for a heading
};

// The rows that the columns need, with their cells; the total last when asked for.
Table makeTable(const std::vector<SummaryWriter::Column>& columns, bool withTotal, bool forPeople)
{
    // Holds pointers into `columns` and, for the last one, to `total` below, which is declared
    // outside its condition so that it outlives the loop over the rows.
    std::vector<const SummaryFigures*> figures;
    figures.reserve(columns.size() + 1);
    for (const SummaryWriter::Column& column : columns) {
        figures.push_back(&column.figures);
    }
    std::optional<SummaryFigures> total;
    if (withTotal) {
        // There must be at least one column; SummaryWriter::write returns before this when there
        // is none. The columns are added in their order, which matters because SummaryFigures::add
        // shifts coup numbers by the coups before and takes the later balance.
        total = columns.front().figures;
        for (std::size_t c = 1; c < columns.size(); ++c) {
            total->add(columns[c].figures);
        }
        figures.push_back(&*total);
    }

    Table table;
    for (const SummaryWriter::Column& column : columns) {
        table.header.push_back(column.name);
    }
    if (withTotal) {
        table.header.emplace_back(tr("Total"));
    }
    // One column with sessions is enough to bring in the session rows for the whole table; the
    // columns without them show the dash there.
    const bool anySessions = std::any_of(figures.begin(), figures.end(), [](const auto* f) { return f->sessions; });
    for (const Row& row : Rows) {
        std::vector<std::string> cells;
        bool anyValue = false;
        if (row.value != nullptr) {
            // The cells are worked out before the row is judged, because a WithAValue row stays
            // only if one of them has a value.
            for (const SummaryFigures* f : figures) {
                const Cell cell = row.value(*f);
                anyValue = anyValue || cell.kind != Cell::Kind::None;
                cells.push_back(cellText(cell, forPeople));
            }
        }
        // Drops the rows that do not suit the columns or the reader. Always rows pass every test,
        // and so do headings, which have that mark and no cells.
        if (((row.shown == Shown::WithSessions || row.shown == Shown::WithSessionsForPeople) && !anySessions) ||
            (row.shown == Shown::WithSessionsForPeople && !forPeople) ||
            ((row.shown == Shown::WithAValue || row.shown == Shown::WithAValueForPeople) && !anyValue) ||
            (row.shown == Shown::WithAValueForPeople && !forPeople) || (row.shown == Shown::ForPeople && !forPeople) ||
            (row.shown == Shown::ForPrograms && forPeople)) {
            continue;
        }
        // The pointer stays valid after the return because Rows lives as long as the program.
        table.rows.push_back(&row);
        table.cells.push_back(std::move(cells));
    }
    return table;
}

} // namespace

namespace {} // namespace

// The squares and products are summed bet by bet, so adding the sums of two groups gives what a
// single pass over all their bets would have given, and the standard errors can be found from the
// total.
void SummaryFigures::Bets::add(const Bets& later)
{
    count += later.count;
    stake += later.stake;
    hits += later.hits;
    won += later.won;
    resultSquares += later.resultSquares;
    stakeSquares += later.stakeSquares;
    resultTimesStake += later.resultTimesStake;
}

// There is one list of waiting bookings and one set of sums for each variant. The reference has
// both as well, so that a variant's number serves as the index; its sums stay unused.
Pairing::Pairing(std::size_t variants, std::size_t reference)
    : reference_(reference), pending_(variants), sums_(variants)
{}

// Keeps a variant's waiting bookings in strictly rising order of coup, which settle's binary
// search relies on. With 3, 5 and 7 waiting, a new booking for 5 removes 7 and 5 and takes their
// place, while one marked as taken back at 5 removes only 7.
void Pairing::book(std::size_t variant, const std::vector<Booking>& bookings)
{
    std::vector<Booking>& pending = pending_[variant];
    for (const Booking& booking : bookings) {
        // A coup of the number of one taken back replaces it.
        while (!pending.empty() && pending.back().coup >= booking.coup + (booking.takenBack() ? 1 : 0)) {
            pending.pop_back();
        }
        // A booking marked as taken back only shortens the list; it is not a coup to compare.
        if (!booking.takenBack()) {
            pending.push_back(booking);
        }
    }
}

// Pairs each variant's bookings up to `coup` with the reference's, adds their products to the sums
// and drops them. Every variant must have booked that far and must not take back beyond it
// afterwards: a booking that comes later for a settled coup would find its counterpart gone and be
// paired with 0.
void Pairing::settle(std::int64_t coup)
{
    const auto upTo = [coup](const std::vector<Booking>& pending) {
        // The number of bookings at or before the coup: with 2, 4 and 9 waiting, settling 4 gives
        // 2.
        return static_cast<std::size_t>(
            std::upper_bound(pending.begin(), pending.end(), coup,
                             [](std::int64_t c, const Booking& booking) { return c < booking.coup; }) -
            pending.begin());
    };
    std::vector<Booking>& theirs = pending_[reference_];
    // Found once, since the reference's list stays whole until every variant has been paired with
    // it.
    const std::size_t theirEnd = upTo(theirs);
    for (std::size_t v = 0; v < pending_.size(); ++v) {
        if (v == reference_) {
            continue;
        }
        std::vector<Booking>& mine = pending_[v];
        const std::size_t myEnd = upTo(mine);
        SummaryFigures::Comparison& sums = sums_[v];
        // The coups that either booked, in order; a coup that one did not book is 0 for it.
        std::size_t i = 0;
        // Starts over for each variant, as all of them are compared with the same stretch of the
        // reference.
        std::size_t j = 0;
        while (i < myEnd || j < theirEnd) {
            Booking a;
            Booking b;
            // The lower of the two front coups. A side that has run out offers the largest number
            // and so never wins over a real coup. Coups 2 and 5 against 2 and 3 are visited as 2,
            // 3 and 5, which counts three coups.
            const std::int64_t next =
                std::min(i < myEnd ? mine[i].coup : std::numeric_limits<std::int64_t>::max(),
                         j < theirEnd ? theirs[j].coup : std::numeric_limits<std::int64_t>::max());
            // Both sides move on when they booked the same coup; otherwise only the one that
            // booked it does.
            if (i < myEnd && mine[i].coup == next) {
                a = mine[i++];
            }
            if (j < theirEnd && theirs[j].coup == next) {
                b = theirs[j++];
            }
            ++sums.coups;
            // Converted before multiplying, so that large amounts do not overflow the integer
            // type.
            sums.resultTimesResult += static_cast<double>(a.result) * static_cast<double>(b.result);
            sums.resultTimesStake += static_cast<double>(a.result) * static_cast<double>(b.stake);
            sums.stakeTimesResult += static_cast<double>(a.stake) * static_cast<double>(b.result);
            sums.stakeTimesStake += static_cast<double>(a.stake) * static_cast<double>(b.stake);
        }
        mine.erase(mine.begin(), mine.begin() + static_cast<std::ptrdiff_t>(myEnd));
    }
    // Only now, after the last variant, may the reference's settled bookings go.
    theirs.erase(theirs.begin(), theirs.begin() + static_cast<std::ptrdiff_t>(theirEnd));
}

// To be called once the coups are settled, as bookings still waiting are not in the sums.
// `reference` must be the figures of the reference over the same coups, because its totals are
// used together with those sums.
void Pairing::compare(std::size_t variant, SummaryFigures& figures, const SummaryFigures& reference)
{
    if (variant == reference_) {
        return;
    }
    // Replaces the whole comparison, so the two fields that the sums do not carry are set after
    // it.
    figures.comparison = sums_[variant];
    figures.comparison.known = true;
    figures.comparison.reference = reference.all();
}

// Finds the point at share p of the sorted results, interpolating between neighbours, without
// spelling out the repeated ones. For −10 once, 0 twice and 30 once, p = 0.75 gives h = 2.25: the
// result at place 2, counted from 0, is 0 and the next is 30, so the point is 0 + 0.25 × 30 = 7.5.
std::optional<double> pointOf(const std::map<Amount, std::int64_t>& results, double p)
{
    std::int64_t n = 0;
    for (const auto& entry : results) {
        n += entry.second;
    }
    if (n == 0) {
        return std::nullopt;
    }
    const double h = static_cast<double>(n - 1) * p;
    const auto below = static_cast<std::int64_t>(std::floor(h));
    std::int64_t seen = 0;
    std::optional<Amount> low;
    for (const auto& [result, count] : results) {
        seen += count;
        // `seen` passes `below` at the entry that holds the result at that place.
        if (!low && seen > below) {
            low = result;
        }
        // The next place may lie in the same entry; the difference is then 0 and the point is the
        // result itself.
        if (low && seen > below + 1) {
            return static_cast<double>(*low) + (h - static_cast<double>(below)) * static_cast<double>(result - *low);
        }
    }
    // Reached when there is no next place, as with p = 1 or a single result; the last result found
    // is then the point.
    return low ? std::optional<double>(static_cast<double>(*low)) : std::nullopt;
}

// highest, lowest and drawdown span all sessions, but the drawdown is measured from the highest
// balance of the current session. With that at 120, a balance of 95 makes a drawdown of 25.
void SummaryFigures::noteBalance(Amount value)
{
    balance = value;
    highest = std::max(highest, value);
    lowest = std::min(lowest, value);
    sessionHighest_ = std::max(sessionHighest_, value);
    drawdown = std::max(drawdown, sessionHighest_ - value);
}

void SummaryFigures::beginSession(const SessionState& state)
{
    // sessionsPlayed rises only in endSession, so this holds for the first session alone. Starting
    // from its balance keeps the initial values of the two fields out of the extremes.
    if (sessionsPlayed == 0) {
        highest = lowest = state.Balance;
    }
    // Starting again from the opening balance keeps a lower start after a good session from
    // counting as a drawdown.
    sessionHighest_ = state.Balance;
    // shown runs on over the sessions, so its result at the start is noted for endSession to
    // subtract.
    shownAtStart_ = shown.won - shown.stake;
    lossRun_ = 0;
    sessionReachedWinGoal_ = false;
    sessionReachedLossLimit_ = false;
    noteBalance(state.Balance);
}

void SummaryFigures::record(const Record& record)
{
    const SessionState& st = *record.state;
    // Counted before the first-coup fields below are set, so a dialog opened by the tenth coup is
    // noted at 10. One opened by a command gets the number of the coup before it.
    if (record.kind != Record::Kind::Command) {
        ++coups;
    }
    // The coup counts the file's coups still played, not those an :undo took back.
    if (record.winGoalOpened > 0) {
        winGoalOpened += record.winGoalOpened;
        // A session counts once as having reached the goal, however often the dialog opened; the
        // openings themselves are added up above.
        sessionReachedWinGoal_ = true;
        winGoalFirstCoup = winGoalFirstCoup.value_or(coups);
    }
    if (record.lossLimitOpened > 0) {
        lossLimitOpened += record.lossLimitOpened;
        sessionReachedLossLimit_ = true;
        lossLimitFirstCoup = lossLimitFirstCoup.value_or(coups);
    }
    failedFields += static_cast<std::int64_t>(record.failedValues);
    if (record.kind == Record::Kind::Coup) {
        outsideRange += record.outsideRange ? 1 : 0;
        const Amount stake = record.settledStake;
        const Amount win = st.CoupWin;
        (record.settledVirtual ? hidden : shown).book(stake, win);
        // A coup without a stake neither lengthens nor ends a losing run. Any win ends it, even
        // one smaller than the stake.
        if (stake > 0) {
            lossRun_ = win > 0 ? 0 : lossRun_ + 1;
            longestLossRun = std::max(longestLossRun, lossRun_);
        }
        // The balance display shows the balance only when a cycle completes.
        noteBalance(st.Balance);
    } else {
        if (record.kind == Record::Kind::FailedCoup) {
            ++failed;
            // The coup's own entry is no dialog's field.
            --failedFields;
        }
        // A failed coup or a command sets the current balance but leaves the highest, the lowest
        // and the drawdown alone.
        balance = st.Balance;
    }
}

// Keeps a state to go back to without copying the results of all sessions, which grow with the
// length of the run.
void SummaryFigures::keepIn(SummaryFigures& place)
{
    // Copied with the results set aside meanwhile; those of `place` stay empty.
    auto results = std::exchange(sessionResults, {});
    auto shownResults = std::exchange(shownSessionResults, {});
    place = *this;
    sessionResults = std::move(results);
    shownSessionResults = std::move(shownResults);
}

// Restores everything but the two result maps, which are empty in `kept` and would be lost in the
// assignment. They change only in endSession, so the state must have been kept in the same
// session; otherwise they would no longer agree with sessionsPlayed.
void SummaryFigures::takeBackTo(const SummaryFigures& kept)
{
    auto results = std::move(sessionResults);
    auto shownResults = std::move(shownSessionResults);
    *this = kept;
    sessionResults = std::move(results);
    shownSessionResults = std::move(shownResults);
}

void SummaryFigures::endSession(const SessionState& state)
{
    // Measured on the balance and therefore over the whole session. A result of 0 is counted
    // neither as won nor as lost; the row for even sessions is what remains of sessionsPlayed.
    const Amount result = state.Balance - state.StartBalance;
    ++sessionsPlayed;
    sessionsWon += result > 0 ? 1 : 0;
    sessionsLost += result < 0 ? 1 : 0;
    sessionsReachingWinGoal += sessionReachedWinGoal_ ? 1 : 0;
    sessionsReachingLossLimit += sessionReachedLossLimit_ ? 1 : 0;
    ++sessionResults[result];
    // With a shown result of 15 at the start and 5 now, the session's own is −10.
    ++shownSessionResults[shown.won - shown.stake - shownAtStart_];
}

// Appends the figures of a later file, so the order of the calls matters: first coups, the final
// balance and the coup count treat `later` as played after these.
void SummaryFigures::add(const SummaryFigures& later)
{
    // Must come before the coups are added up. With 200 coups so far and the later file's first
    // opening at 30, the total's first is at 230; an opening already noted here is earlier and
    // stays.
    for (auto [first, laterFirst] : {std::pair{&winGoalFirstCoup, &later.winGoalFirstCoup},
                                     std::pair{&lossLimitFirstCoup, &later.lossLimitFirstCoup}}) {
        if (!*first && *laterFirst) {
            *first = coups + **laterFirst;
        }
    }
    sessions = sessions || later.sessions;
    files += later.files;
    coups += later.coups;
    failed += later.failed;
    failedFields += later.failedFields;
    outsideRange += later.outsideRange;
    shown.add(later.shown);
    hidden.add(later.hidden);
    balance = later.balance;
    highest = std::max(highest, later.highest);
    lowest = std::min(lowest, later.lowest);
    // The larger of the two and not their sum: a drawdown does not run on from one file into the
    // next.
    drawdown = std::max(drawdown, later.drawdown);
    longestLossRun = std::max(longestLossRun, later.longestLossRun);
    winGoalOpened += later.winGoalOpened;
    lossLimitOpened += later.lossLimitOpened;
    // The lines where a play ended or stopped belong to one file and mean nothing in a total.
    outcome = {};
    sessionsPlayed += later.sessionsPlayed;
    sessionsWon += later.sessionsWon;
    sessionsLost += later.sessionsLost;
    sessionsReachingWinGoal += later.sessionsReachingWinGoal;
    sessionsReachingLossLimit += later.sessionsReachingLossLimit;
    // An unknown comparison adds nothing. A known one is added sum by sum, like the bets, so that
    // the difference and its spread can be worked out for the total.
    if (later.comparison.known) {
        Comparison& c = comparison;
        const Comparison& l = later.comparison;
        c.known = true;
        c.reference.add(l.reference);
        c.coups += l.coups;
        c.resultTimesResult += l.resultTimesResult;
        c.resultTimesStake += l.resultTimesStake;
        c.stakeTimesResult += l.stakeTimesResult;
        c.stakeTimesStake += l.stakeTimesStake;
    }
    // Merging the counts keeps the distribution complete, so the median and the other points of a
    // total come from all sessions and not from the files' own points.
    for (const auto& [result, count] : later.sessionResults) {
        sessionResults[result] += count;
    }
    for (const auto& [result, count] : later.shownSessionResults) {
        shownSessionResults[result] += count;
    }
}

void SummaryWriter::write(OutputBuffer& out, const std::vector<Column>& columns, bool withTotal)
{
    // makeTable starts its total from the first column and needs one.
    if (columns.empty()) {
        return;
    }
    const Table table = makeTable(columns, withTotal, true);
    std::vector<std::string> labels;
    std::size_t labelWidth = 0;
    std::vector<std::size_t> widths;
    for (const std::string& name : table.header) {
        // A column is at least as wide as its name; the cells can only widen it.
        widths.push_back(characterCount(name));
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // Every label goes through format with the house edge, "-2.70 %" where the point is a dot,
        // though only some have a "%s" for it. The indent is put before the translated text and
        // counts towards the label's width.
        labels.push_back(std::string(table.rows[r]->indent, ' ') +
                         format(tr(table.rows[r]->label), {decimalText(HouseEdgePercent, 2, true) + " %"}));
        labelWidth = std::max(labelWidth, characterCount(labels.back()));
        for (std::size_t c = 0; c < table.cells[r].size(); ++c) {
            widths[c] = std::max(widths[c], characterCount(table.cells[r][c]));
        }
    }
    auto pad = [&](std::size_t n) { out.append(std::string(n, ' ')); };
    auto writeRow = [&](std::string_view label, const std::vector<std::string>& cells) {
        out.append(label);
        // A heading has no cells and ends after its label, without trailing blanks.
        if (!cells.empty()) {
            pad(labelWidth - characterCount(label));
            for (std::size_t c = 0; c < cells.size(); ++c) {
                // Aligns the cells to the right with at least two blanks between columns: a cell
                // of 4 characters in a column of 7 gets 5. The first pass made each width at least
                // that of its longest cell, so the unsigned subtraction cannot wrap.
                pad(2 + widths[c] - characterCount(cells[c]));
                out.append(cells[c]);
            }
        }
        out.append('\n');
        // A row of many files' columns is long: what is written goes out rather than gathering.
        out.flushIfFull();
    };
    // The empty label is padded like the others, which puts the names above their columns.
    writeRow("", table.header);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        writeRow(labels[r], table.cells[r]);
    }
    out.append(tr("Amounts in units."));
    out.append('\n');
}

void SummaryWriter::writeCsvHeader(OutputBuffer& out)
{
    // Every figure has its column, whatever the run, so that the reports of many runs can be put together.
    out.append("variant,options,file");
    for (const Row& row : Rows) {
        // Only the key decides. The Shown mark is not looked at, so session rows have their
        // columns even in a run without sessions.
        if (row.key != nullptr) {
            out.append(',');
            out.append(row.key);
        }
    }
    out.append("\r\n");
}

void SummaryWriter::writeCsvRow(OutputBuffer& out, const CsvRow& line)
{
    std::string text;
    appendCsvField(text, line.variant);
    text += ',';
    appendCsvField(text, line.options);
    text += ',';
    appendCsvField(text, line.file);
    for (const Row& row : Rows) {
        // Every keyed row writes its separator even when its cell is empty, which keeps the fields
        // under their names. The texts are plain numbers with a "." and need no quoting.
        if (row.key != nullptr) {
            text += ',';
            text += cellText(row.value(*line.figures), false);
        }
    }
    text += "\r\n";
    out.append(text);
}

} // namespace vantora::replay
