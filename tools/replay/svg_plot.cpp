// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/svg_plot.h"

#include "tools/replay/output_buffer.h"
#include "tools/replay/summary_writer.h"
#include "tools/replay/text_escape.h"
#include "tools/replay/translation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace vantora::replay {

namespace {

// Gathers balances during play into a limited number of buckets and columns, and draws the curves
// as one SVG document. While play runs, add() fills buckets by coup, bySession() fills columns by
// coup of the session, and endSession() closes a session and resets its running values; when room
// runs out, entries are merged in pairs and each covers twice as much. To draw, the Painter's
// constructor settles the balance ranges and which curves and limit lines appear, then paint()
// works out the heights and appends layer after layer to the single string in SvgText. SVG paints
// in document order, so a later layer covers an earlier one.
constexpr double Width = 960;
// Holds the rotated axis title at x = 22 and the tick labels, which end 6 before the panel's left
// edge, at 84.
constexpr double Left = 90;
constexpr double Right = 24;
constexpr double TitleY = 24;
constexpr double LegendTop = 44;     // the base line of the legend's first row
constexpr double LegendRow = 18;     // the height of a row of the legend
constexpr double SingleHeight = 420; // the panel of a single curve
constexpr double MinPanelHeight = 120;
constexpr double PanelGap = 14;
constexpr double NameBand = 18; // above a panel of several, for its name
// Must hold the tick labels 16 below the last panel and the axis title 46 below it.
constexpr double Bottom = 64;
constexpr double SessionsGap = 70; // between the coup panels and that of the sessions: the coup axis's labels
constexpr double SessionsHeight = 160;
constexpr double SeriesHeight = 300; // the panel by coup of the session of a single curve
constexpr double HistogramGap = 70;  // between the running result and the histogram beside it: its balance labels

constexpr std::array<std::string_view, 8> CurveColours{"#1f5fa8", "#e07b00", "#6a3d9a", "#008b8b",
                                                       "#8c564b", "#d6379b", "#4d4d4d", "#9a9a00"};
constexpr std::string_view StartColour = "#555555";
constexpr std::string_view UpperColour = "#2e8b57";
constexpr std::string_view LowerColour = "#c0392b";
constexpr std::string_view PlayStartColour = "#b8860b";
// Begins with a blank so that it can be appended directly to a finished attribute; colourStyle()
// adds no blank of its own.
constexpr std::string_view Dashed = " stroke-dasharray=\"6 4\"";

std::string_view curveColour(std::size_t index)
{
    // Wraps round, so with eight colours group 8 gets the colour of group 0 again.
    return CurveColours[index % CurveColours.size()];
}

void appendCoordinate(std::string& out, double value)
{
    // std::to_chars ignores the locale, so the decimal mark stays a point, as SVG needs; in a
    // locale with a decimal comma, a stream or printf could break the coordinate lists. One
    // decimal is kept: 12.345 becomes 12.3.
    char digits[32];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed, 1).ptr;
    out.append(digits, end);
}

std::string numberLabel(double value)
{
    std::string label;
    // Tick positions are sums of steps held as doubles, so rounding to an integer removes any
    // residue and prints a negative zero as plain 0.
    appendNumber(label, static_cast<std::int64_t>(std::llround(value)));
    return label;
}

// A round step for about `count` ticks over the range: 1, 2 or 5 times a power of ten.
double tickStep(double range, int count)
{
    // The lower bound keeps std::log10 away from 0 when the range is empty.
    const double raw = std::max(range / count, 1e-9);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (raw <= factor * power) {
            // For a range of 1000 and 8 ticks, raw is 125 and power 100; 1 × 100 is too small, so
            // the step is 200. Steps below 1 are raised to 1, as numberLabel() prints whole
            // numbers and finer ticks would repeat a label.
            return std::max(factor * power, 1.0);
        }
    }
    // Reached when raw lies above five times the power: 700 has the power 100, and the step
    // becomes 1000.
    return std::max(10.0 * power, 1.0);
}

// Where a panel lies in the picture and how it maps coups and balances into it.
struct Panel
{
    double top;
    double bottom;
    // Must be above 0, as x() divides by it; each caller starts its maximum at 1 or uses at least
    // one bin of width 1.
    double xMax;
    double yMin;
    double yMax;
    double leftEdge = Left;
    double rightEdge = Width - Right;

    double left() const { return leftEdge; }
    double right() const { return rightEdge; }
    double x(double coup) const { return leftEdge + coup / xMax * (rightEdge - leftEdge); }
    // SVG's y grows downwards, so yMax maps to the top: with top 100, bottom 520 and a range of 0
    // to 100, a balance of 75 lies at 100 + 25/100 × 420 = 205. yMax must differ from yMin, which
    // the margins added by the callers ensure.
    double y(double balance) const { return top + (yMax - balance) / (yMax - yMin) * (bottom - top); }
    bool inRange(double balance) const { return balance >= yMin && balance <= yMax; }
};

// The SVG elements the layers are drawn with.
class SvgText
{
public:
    // Lets a caller write elements this class has no method for, such as paths and polygons. It is
    // the same string the other methods append to, so an element begun here must be closed before
    // the next one is started.
    std::string& out() { return out_; }

    void text(double x, double y, std::string_view anchor, std::string_view content, std::string_view extra = {})
    {
        out_ += "<text";
        coordinate("x", x);
        coordinate("y", y);
        out_ += " text-anchor=\"";
        out_ += anchor;
        out_ += '"';
        if (!extra.empty()) {
            out_ += ' ';
            out_ += extra;
        }
        out_ += '>';
        // The content goes through appendXmlText(), because names and translations may hold
        // characters such as & or <. The anchor and the extra attributes are written as they stand
        // and must already be valid attribute text.
        appendXmlText(out_, content);
        out_ += "</text>\n";
    }

    void line(double x1, double y1, double x2, double y2, std::string_view style)
    {
        out_ += "<line";
        coordinate("x1", x1);
        coordinate("y1", y1);
        coordinate("x2", x2);
        coordinate("y2", y2);
        end(style);
    }

    void rect(double x, double y, double width, double height, std::string_view style)
    {
        out_ += "<rect";
        coordinate("x", x);
        coordinate("y", y);
        coordinate("width", width);
        coordinate("height", height);
        end(style);
    }

    void polyline(const std::vector<std::pair<double, double>>& points, std::string_view style)
    {
        out_ += "<polyline fill=\"none\" ";
        out_ += style;
        out_ += " points=\"";
        for (const auto& [x, y] : points) {
            point(x, y);
        }
        out_ += "\"/>\n";
    }

    // Appends a bare "x,y " pair, meant for use inside a points attribute that the caller has
    // opened and will close.
    void point(double x, double y)
    {
        appendCoordinate(out_, x);
        out_ += ',';
        appendCoordinate(out_, y);
        out_ += ' ';
    }

private:
    // An attribute with a coordinate or a length, and the blank before it.
    void coordinate(std::string_view name, double value)
    {
        out_ += ' ';
        out_ += name;
        out_ += "=\"";
        appendCoordinate(out_, value);
        out_ += '"';
    }

    // The attributes of style and the end of an empty element.
    void end(std::string_view style)
    {
        // The style must consist of complete attributes, as colourStyle() builds them; it is not
        // escaped or checked.
        out_ += ' ';
        out_ += style;
        out_ += "/>\n";
    }

    std::string out_;
};

// Builds one attribute with its colour and appends `more` unchanged, so `more` has to start with a
// blank when it holds further attributes.
std::string colourStyle(std::string_view attribute, std::string_view colour, std::string_view more = {})
{
    std::string style(attribute);
    style += "=\"";
    style += colour;
    style += '"';
    style += more;
    return style;
}

} // namespace

// Joins two neighbouring buckets, `a` being the earlier one. Starting from a copy of `b` keeps the
// later last balance, limits and start balances, and only the first balance is taken from `a`. For
// example, 100/90/120/95 and 96/80/97/85 as first/low/high/last give 100/80/120/85.
PlotCurve::Bucket PlotCurve::merged(const Bucket& a, const Bucket& b)
{
    if (!a.used || !b.used) {
        // An unused bucket carries no balance, so its low and high must not enter the minimum and
        // maximum; if neither is used, `b` is returned and the result stays unused.
        return a.used ? a : b;
    }
    Bucket m = b;
    m.first = a.first;
    m.low = std::min(a.low, b.low);
    m.high = std::max(a.high, b.high);
    m.virtualPlay = a.virtualPlay || b.virtualPlay;
    m.winGoalOpened = a.winGoalOpened || b.winGoalOpened;
    // When a dialog opened in both halves, the earlier opening gives the marker's balance, the
    // same rule add() follows within one bucket.
    m.winGoalAt = a.winGoalOpened ? a.winGoalAt : b.winGoalAt;
    m.lossLimitOpened = a.lossLimitOpened || b.lossLimitOpened;
    m.lossLimitAt = a.lossLimitOpened ? a.lossLimitAt : b.lossLimitAt;
    return m;
}

// Notes the balance after a coup in the bucket that covers it. The coup must not be negative, as
// it becomes an unsigned index. A bucket is not rolled back: entering the same coup again widens
// its low and high and overwrites its last balance and limits.
void PlotCurve::add(std::int64_t coup, const SessionState& state, const Record* record)
{
    auto index = static_cast<std::size_t>(coup / coupsPerBucket_);
    while (index >= MaxBuckets) {
        // Pads with unused buckets first, so that 2i + 1 is a valid index in the loop even when
        // the curve skipped coups.
        buckets_.resize(MaxBuckets);
        for (std::size_t i = 0; i < MaxBuckets / 2; ++i) {
            // Works in place because the pair read at 2i and 2i + 1 never lies before the slot
            // written at i. With one coup per bucket, coups 6 and 7 move from buckets 6 and 7 into
            // bucket 3, which is also where 6 / 2 and 7 / 2 point once coupsPerBucket_ has
            // doubled.
            buckets_[i] = merged(buckets_[2 * i], buckets_[2 * i + 1]);
        }
        buckets_.resize(MaxBuckets / 2);
        coupsPerBucket_ *= 2;
        // Has to be worked out again with the doubled size; the loop repeats if a coup far ahead
        // still does not fit.
        index = static_cast<std::size_t>(coup / coupsPerBucket_);
    }
    if (index >= buckets_.size()) {
        // Coups that were skipped leave unused buckets in between, which the drawing passes over.
        buckets_.resize(index + 1);
    }
    Bucket& b = buckets_[index];
    const Amount balance = state.Balance;
    if (!b.used) {
        b.used = true;
        // The first balance sets low and high as well, so that the default values of a fresh
        // bucket do not count as extremes.
        b.first = b.low = b.high = balance;
    }
    b.low = std::min(b.low, balance);
    b.high = std::max(b.high, balance);
    b.last = balance;
    b.startBalance = state.StartBalance;
    b.upper = state.UpperLimit;
    b.lower = state.LowerLimit;
    b.playStart = state.PlayStartBalance;
    // The maximum keeps the coup axis from shrinking when an earlier coup is entered again.
    lastCoup_ = std::max(lastCoup_, coup);
    // Without a record, just the balance and the limits are noted; virtual play and opened dialogs
    // can be told from a record alone.
    if (record == nullptr) {
        return;
    }
    // Where a hidden bet was settled: one that a session's end leaves on the table was never played.
    b.virtualPlay = b.virtualPlay || (record->settledVirtual && record->settledStake > 0);
    // The limit dialogs as the record says they opened.
    if (record->winGoalOpened > 0 && !b.winGoalOpened) {
        // The first opening in a bucket counts; later ones leave the marker's balance as it is.
        b.winGoalOpened = true;
        b.winGoalAt = balance;
    }
    if (record->lossLimitOpened > 0 && !b.lossLimitOpened) {
        b.lossLimitOpened = true;
        b.lossLimitAt = balance;
    }
}

// Follows the running session by its own coup count. A column is committed when the session moves
// past it, at which point result_ and stake_ still hold the values after its last coup there; this
// is why they are updated at the very end. record.state must not be null.
void PlotCurve::bySession(const Record& record)
{
    const SessionState& state = *record.state;
    if (state.CoupCount < 1) {
        return;
    }
    // CoupCount starts at 1, so with 10 coups per column the coups 1 to 10 fall in column 0 and
    // coup 11 opens column 1.
    auto column = static_cast<std::size_t>((state.CoupCount - 1) / coupsPerColumn_);
    while (column >= MaxColumns) {
        // Two columns into one: the sessions as they stood at the end of the later one.
        columns_.resize(MaxColumns);
        for (std::size_t i = 0; i < MaxColumns / 2; ++i) {
            SessionColumn& a = columns_[2 * i];
            SessionColumn& b = columns_[2 * i + 1];
            SessionColumn m;
            // The results of a column count each session that reached it. Sessions that ended in
            // `a` are missing from `b`, so they are added from a.ended. If 10 sessions reach `a`,
            // 3 end there and 7 go on to `b`, the merged column again holds 7 + 3 = 10.
            m.results = std::move(b.results);
            m.stakes = b.stakes + a.endedStakes;
            m.ended = std::move(a.ended);
            m.endedStakes = a.endedStakes + b.endedStakes;
            // This must run before b.ended is added to m.ended: the sessions that ended in `b` are
            // already in b.results and would be counted twice.
            for (const auto& [result, count] : m.ended) {
                m.results[result] += count;
            }
            for (const auto& [result, count] : b.ended) {
                m.ended[result] += count;
            }
            columns_[i] = std::move(m);
        }
        columns_.resize(MaxColumns / 2);
        for (std::vector<Amount>& line : lines_) {
            for (std::size_t i = 0; 2 * i < line.size(); ++i) {
                // Keeps the value at the end of each pair, and the last value alone when the count
                // is odd: five values at indices 0 to 4 shrink to those at 1, 3 and 4. Without the
                // std::min the last step would read past the end.
                line[i] = line[std::min(2 * i + 1, line.size() - 1)];
            }
            line.resize((line.size() + 1) / 2);
        }
        coupsPerColumn_ *= 2;
        // The running session's column has to shrink along with the others, or its next commit
        // would land in the wrong place.
        column_ /= 2;
        column = static_cast<std::size_t>((state.CoupCount - 1) / coupsPerColumn_);
    }
    // An :undo that goes back over a column's start leaves the session in the later column.
    if (column > column_) {
        commitColumn(false);
        column_ = column;
    }
    if (record.kind == Record::Kind::Coup) {
        // Set afresh from the balance, while stake_ is a sum over the session's coups; records of
        // other kinds change neither.
        result_ = state.Balance - state.StartBalance;
        stake_ += static_cast<double>(record.settledStake);
    }
}

void PlotCurve::keep(std::size_t depth)
{
    // Stores the pair that takeBack() restores. Columns that are already committed and the
    // position column_ are not part of it.
    kept_.keep(depth, {result_, stake_});
}

void PlotCurve::takeBack()
{
    std::pair<Amount, double> kept;
    // When kept_ has nothing to give back, the running result and stake stay as they are.
    if (kept_.takeBack(kept)) {
        std::tie(result_, stake_) = kept;
    }
}

// Enters the running session into its current column with its result and its stakes so far. With
// `ended` it is entered a second time in the column's ended sums, from which sessionBands()
// carries it into all later columns.
void PlotCurve::commitColumn(bool ended)
{
    if (columns_.size() <= column_) {
        columns_.resize(column_ + 1);
    }
    SessionColumn& c = columns_[column_];
    ++c.results[result_];
    c.stakes += stake_;
    if (ended) {
        ++c.ended[result_];
        c.endedStakes += stake_;
    }
    // sessions_ counts finished sessions, so it is also the index of the running one; endSession()
    // therefore raises it after the commit.
    if (sessions_ < FewSessions) {
        if (lines_.size() <= static_cast<std::size_t>(sessions_)) {
            lines_.resize(static_cast<std::size_t>(sessions_) + 1);
        }
        std::vector<Amount>& line = lines_[static_cast<std::size_t>(sessions_)];
        // Columns the session skipped are filled with its last known result, or with 0 if it has
        // no value yet, so that index i in a line stands for column i.
        line.resize(column_ + 1, line.empty() ? 0 : line.back());
        line[column_] = result_;
    }
}

void PlotCurve::endSession(Amount result)
{
    // The result handed in replaces the one followed coup by coup, so that the last column, the
    // histogram and the running total all use the same figure.
    result_ = result;
    commitColumn(true);
    column_ = 0;
    result_ = 0;
    stake_ = 0;
    ++sessionResults_[result];
    ++sessions_;
    if (sessions_ > FewSessions) {
        // Once there are more than FewSessions, the bands are drawn in place of the lines, so the
        // stored lines are dropped and their memory is released.
        lines_.clear();
        lines_.shrink_to_fit();
    }
    runningResult_ += result;
    // Point k stands for the total after (k + 1) × sessionsPerPoint_ sessions. Totals in between
    // are not stored; sessionsPanel() adds the final one from runningResult().
    if (sessions_ % sessionsPerPoint_ != 0) {
        return;
    }
    if (sessionPoints_.size() == MaxBuckets) {
        // Every other point: those after an even multiple of the sessions per point.
        for (std::size_t i = 0; i < MaxBuckets / 2; ++i) {
            // Point 2i + 1 stood after (2i + 2) × s sessions, which is (i + 1) × 2s, so the rule
            // for the index holds again once s has doubled. From points after 1, 2, 3 and 4
            // sessions, those after 2 and 4 remain.
            sessionPoints_[i] = sessionPoints_[2 * i + 1];
        }
        sessionPoints_.resize(MaxBuckets / 2);
        sessionsPerPoint_ *= 2;
        // The current session may not be a multiple of the doubled distance; adding its total
        // anyway would shift the later points on the axis.
        if (sessions_ % sessionsPerPoint_ != 0) {
            return;
        }
    }
    sessionPoints_.push_back(runningResult_);
}

namespace {

using Bucket = PlotCurve::Bucket;

// The dashed lines a panel may show, in the order of the legend.
struct LineKind
{
    // A pointer to the member, so that the constructor and lines() can run over all kinds in one
    // loop. A new dashed line needs a field in the bucket and an entry in LineKinds.
    Amount Bucket::*value;
    std::string_view colour;
    const char* label;
};

// N_ just marks the texts for translation; tr() translates them when the legend is built.
const std::array<LineKind, 4> LineKinds{{
    {&Bucket::startBalance, StartColour, N_("Start balance")},
    {&Bucket::upper, UpperColour, N_("Win goal")},
    {&Bucket::lower, LowerColour, N_("Loss limit")},
    {&Bucket::playStart, PlayStartColour, N_("Play start")},
}};

// One entry of the legend: a line or dashed line, or a swatch for each curve with virtual play.
struct LegendEntry
{
    enum class Kind { Line, Dashed, Swatches };
    Kind kind;
    std::vector<std::string_view> colours;
    std::string label;
    std::string_view opacity = "0.15"; // of a swatch

    double width() const
    {
        // An estimate, as no font metrics are at hand: 22 per mark, which is 18 drawn and 4 blank,
        // and 7 per character. Swatches in two colours with a label of 12 characters come to 44 +
        // 8 + 84 = 136.
        const double mark = kind == Kind::Swatches ? 22.0 * static_cast<double>(colours.size()) : 22.0;
        return mark + 8 + 7.0 * static_cast<double>(characterCount(label));
    }
};

// A curve's sessions by coup of the session: at the start and at the end of each column, the 5, 25, 50, 75 and 95 %
// points of their results (a session that ended stands at its last) and the mean loss that the house's edge takes of
// their stakes so far.
struct SessionBand
{
    double coup = 0;
    std::array<double, 5> points{};
    double expected = 0;
};

std::vector<SessionBand> sessionBands(const PlotCurve& curve)
{
    // The first band stays all zero at coup 0, so every curve and band starts from a result of 0.
    std::vector<SessionBand> bands(1);
    std::map<Amount, std::int64_t> ended;
    double endedStakes = 0;
    const auto& columns = curve.sessionColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Sessions that ended in earlier columns are counted in again with their final result. If
        // 4 of 10 sessions end in the first column, the second still describes 10 and not just the
        // 6 that went on, so the bands do not jump when sessions drop out.
        std::map<Amount, std::int64_t> results = ended;
        std::int64_t sessions = 0;
        for (const auto& [result, count] : columns[i].results) {
            results[result] += count;
        }
        for (const auto& entry : results) {
            sessions += entry.second;
        }
        SessionBand band;
        band.coup = static_cast<double>(static_cast<std::int64_t>(i + 1) * curve.coupsPerColumn());
        for (std::size_t k = 0; k < band.points.size(); ++k) {
            band.points[k] = pointOf(results, std::array{0.05, 0.25, 0.5, 0.75, 0.95}[k]).value_or(0);
        }
        // The mean stake per session divided by 37: stakes of 7400 over 10 sessions give a mean of
        // 740 and an expected result of −20. Without sessions there is no mean, and 0 is used.
        band.expected = sessions == 0 ? 0 : -(columns[i].stakes + endedStakes) / static_cast<double>(sessions) / 37;
        bands.push_back(band);
        // Added after the band is worked out, because this column's results already include the
        // sessions that ended in it.
        for (const auto& [result, count] : columns[i].ended) {
            ended[result] += count;
        }
        endedStakes += columns[i].endedStakes;
    }
    return bands;
}

// Draws the picture layer by layer: what is drawn is worked out first, so that the legend above the panels names
// exactly that.
class Painter
{
public:
    Painter(const std::vector<const PlotCurve*>& curves, const std::vector<std::string>& groups, bool ownScales);

    std::string paint();

private:
    void legend(const std::vector<std::vector<LegendEntry>>& rows);
    void axes(const Panel& panel, bool coupLabels);
    void shading(const Panel& panel, const PlotCurve& curve, std::string_view colour);
    void lines(const Panel& panel, const PlotCurve& curve);
    void curveLine(const Panel& panel, const PlotCurve& curve, std::string_view colour);
    void markers(const Panel& panel, const PlotCurve& curve);
    void frame(const Panel& panel);
    void panelName(const Panel& panel, std::string_view name, std::string_view colour);
    void axisLabels(double top, double bottom);
    void sessionsPanel(double top, double right);
    // By coup of the session, a panel per curve of a series: each session's line when there are few, else the
    // bands of the sessions' results and their median; and the loss the house's edge gives.
    void sessionCoupsPanels(double top, double panelHeight, double band);
    void seriesPanel(const Panel& panel, std::size_t c, const std::vector<SessionBand>& bands, bool coupLabels);
    void histogram(double top, double left);
    std::vector<std::size_t> seriesCurves() const;

    std::vector<LegendEntry> legendEntries() const;
    static std::vector<std::vector<LegendEntry>> legendRows(std::vector<LegendEntry> entries);

    // The x of a point within a bucket: 0 its start, 1 its end.
    static double bucketX(const Panel& panel, const PlotCurve& curve, std::size_t i, double within)
    {
        const auto per = static_cast<double>(curve.coupsPerBucket());
        // Clipped at the end of the axis: with 4 coups per bucket and xMax 14, bucket 3 reaches
        // from 12 to 14 and not to 16.
        return panel.x(std::min(static_cast<double>(i) * per + within * per, panel.xMax));
    }
    // The x of a bucket's points: the coup itself, or the middle of the bucket's coups.
    static double pointX(const Panel& panel, const PlotCurve& curve, std::size_t i)
    {
        if (curve.coupsPerBucket() == 1) {
            return panel.x(static_cast<double>(i));
        }
        const auto per = static_cast<double>(curve.coupsPerBucket());
        // With 4 coups per bucket, bucket 3 covers the coups 12 to 15 and its points lie at 13.5.
        return panel.x(std::min(static_cast<double>(i) * per + (per - 1) / 2, panel.xMax));
    }

    // The colour goes by the group, so curves of one group look alike and need one legend entry.
    std::string_view colour(std::size_t c) const { return curveColour(curves_[c]->group()); }

    // References, not copies: both vectors and the curves pointed to must outlive the painter.
    const std::vector<const PlotCurve*>& curves_;
    const std::vector<std::string>& groups_;
    std::vector<std::size_t> balanceCurves_; // those drawn over the coups of their file
    double xMax_ = 1;
    std::vector<std::pair<double, double>> ranges_; // per panel, the balances it shows, margin included
    std::array<bool, LineKinds.size()> lineDrawn_{};
    bool sessions_ = false; // some curve played a series of sessions
    std::vector<bool> shaded_;
    SvgText svg_;
};

Painter::Painter(const std::vector<const PlotCurve*>& curves, const std::vector<std::string>& groups, bool ownScales)
    : curves_(curves), groups_(groups), shaded_(curves.size())
{
    // One balance axis for all panels, so that a steep curve looks steep beside a flat one; or, when asked, each its
    // own, so that the shape of a flat one shows.
    const auto withMargin = [](double low, double high) {
        // With no used bucket the extremes keep their starting values and low exceeds high; 0 to 1
        // then stands in, which the margin widens to −1 to 2.
        if (low > high) {
            low = 0;
            high = 1;
        }
        // Five percent on each side, but at least 1, so that a balance constant at 500 gets the
        // range 499 to 501 and Panel::y() does not divide by 0.
        const double margin = std::max((high - low) * 0.05, 1.0);
        return std::pair{low - margin, high + margin};
    };
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (std::size_t c = 0; c < curves_.size(); ++c) {
        sessions_ = sessions_ || curves_[c]->sessions() > 0;
        // Many sessions one after the other are a solid band over the coups of the file, which shows nothing: they
        // are drawn by coup of the session alone, where their bands show how they went.
        if (curves_[c]->sessions() > PlotCurve::FewSessions) {
            // A placeholder that keeps ranges_ indexed by curve; this curve is left out of
            // balanceCurves_, so no balance panel reads it.
            ranges_.emplace_back();
            continue;
        }
        balanceCurves_.push_back(c);
        xMax_ = std::max(xMax_, static_cast<double>(curves_[c]->lastCoup()));
        double ownLow = std::numeric_limits<double>::max();
        double ownHigh = std::numeric_limits<double>::lowest();
        for (const Bucket& b : curves_[c]->buckets()) {
            if (b.used) {
                ownLow = std::min(ownLow, static_cast<double>(b.low));
                ownHigh = std::max(ownHigh, static_cast<double>(b.high));
            }
            shaded_[c] = shaded_[c] || b.virtualPlay;
        }
        low = std::min(low, ownLow);
        high = std::max(high, ownHigh);
        ranges_.push_back(withMargin(ownLow, ownHigh));
    }
    if (!ownScales) {
        ranges_.assign(curves_.size(), withMargin(low, high));
    }
    // Runs after the ranges are final, as the legend should name a line just when its value falls
    // inside a panel. The condition has to match the one in lines().
    for (const std::size_t c : balanceCurves_) {
        for (std::size_t k = 0; k < LineKinds.size(); ++k) {
            for (const Bucket& b : curves_[c]->buckets()) {
                const auto value = static_cast<double>(b.*LineKinds[k].value);
                lineDrawn_[k] = lineDrawn_[k] || (b.used && value >= ranges_[c].first && value <= ranges_[c].second);
            }
        }
    }
}

std::vector<LegendEntry> Painter::legendEntries() const
{
    std::vector<LegendEntry> entries;
    // The groups that have a curve, in their order.
    std::vector<std::size_t> drawn;
    for (const PlotCurve* curve : curves_) {
        drawn.push_back(curve->group());
    }
    // std::unique drops adjacent repeats, so the group numbers must be sorted first; this also
    // puts the legend in group order.
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    if (curves_.size() == 1) {
        if (!balanceCurves_.empty()) {
            entries.push_back({LegendEntry::Kind::Line, {colour(0)}, tr("Balance")});
        }
    } else {
        for (const std::size_t g : drawn) {
            // A group number without a name gets an empty label instead of an access past the end.
            entries.push_back({LegendEntry::Kind::Line, {curveColour(g)}, g < groups_.size() ? groups_[g] : ""});
        }
    }
    for (std::size_t k = 0; k < LineKinds.size(); ++k) {
        if (lineDrawn_[k]) {
            entries.push_back({LegendEntry::Kind::Dashed, {LineKinds[k].colour}, tr(LineKinds[k].label)});
        }
    }
    LegendEntry swatches{LegendEntry::Kind::Swatches, {}, tr("virtual play")};
    for (const std::size_t g : drawn) {
        for (std::size_t c = 0; c < curves_.size(); ++c) {
            if (shaded_[c] && curves_[c]->group() == g) {
                swatches.colours.push_back(curveColour(g));
                // One swatch per group is enough, however many of its curves have virtual play.
                break;
            }
        }
    }
    if (!swatches.colours.empty()) {
        entries.push_back(std::move(swatches));
    }
    const std::vector<std::size_t> series = seriesCurves();
    if (!series.empty()) {
        std::vector<std::string_view> colours;
        bool bands = false;
        for (const std::size_t c : series) {
            // Compares with the previous colour alone, so neighbouring curves of one group share a
            // mark.
            if (colours.empty() || colours.back() != colour(c)) {
                colours.push_back(colour(c));
            }
            bands = bands || curves_[c]->sessions() > PlotCurve::FewSessions;
        }
        if (bands) {
            entries.push_back({LegendEntry::Kind::Swatches, colours, tr("5–95 % of the sessions"), "0.15"});
            entries.push_back({LegendEntry::Kind::Swatches, colours, tr("25–75 %"), "0.35"});
            entries.push_back({LegendEntry::Kind::Line, colours, tr("median")});
        }
        entries.push_back({LegendEntry::Kind::Dashed, colours, tr("expected, −stake/37")});
    }
    return entries;
}

std::vector<std::size_t> Painter::seriesCurves() const
{
    std::vector<std::size_t> series;
    for (std::size_t c = 0; c < curves_.size(); ++c) {
        if (curves_[c]->sessions() > 0) {
            series.push_back(c);
        }
    }
    return series;
}

// Fills the rows from left to right and starts a new one when an entry would pass the right edge
// at 936: at x = 800, an entry 150 wide moves to the next row. An entry too wide for any row still
// goes into an empty one. There is at least one row even without entries, which paint() relies on
// when it subtracts 1 from their number.
std::vector<std::vector<LegendEntry>> Painter::legendRows(std::vector<LegendEntry> entries)
{
    std::vector<std::vector<LegendEntry>> rows(1);
    double x = Left;
    for (LegendEntry& entry : entries) {
        const double width = entry.width() + 14;
        if (x + width > Width - Right && !rows.back().empty()) {
            rows.emplace_back();
            x = Left;
        }
        x += width;
        rows.back().push_back(std::move(entry));
    }
    return rows;
}

void Painter::legend(const std::vector<std::vector<LegendEntry>>& rows)
{
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double y = LegendTop + static_cast<double>(r) * LegendRow;
        double x = Left;
        for (const LegendEntry& entry : rows[r]) {
            double mark = x;
            for (const std::string_view colour : entry.colours) {
                if (entry.kind == LegendEntry::Kind::Swatches) {
                    svg_.rect(mark, y - 10, 18, 12,
                              colourStyle("fill", colour, " fill-opacity=\"" + std::string(entry.opacity) + "\""));
                } else {
                    svg_.line(mark, y - 4, mark + 18, y - 4,
                              colourStyle("stroke", colour,
                                          entry.kind == LegendEntry::Kind::Dashed
                                              ? " stroke-width=\"2\"" + std::string(Dashed)
                                              : " stroke-width=\"2\""));
                }
                mark += 22;
            }
            svg_.text(mark + 2, y, "start", entry.label);
            // The same advance as in legendRows(), so that the row breaks chosen there fit what is
            // drawn here.
            x += entry.width() + 14;
        }
    }
}

void Painter::axes(const Panel& panel, bool coupLabels)
{
    // Low panels get about three ticks, as six would crowd the labels.
    const double yStep = tickStep(panel.yMax - panel.yMin, panel.bottom - panel.top >= 300 ? 6 : 3);
    // Starts at the first multiple of the step inside the range: for −10 to 210 in a panel 420
    // high, the step is 50 and the ticks run from 0 to 200.
    for (double v = std::ceil(panel.yMin / yStep) * yStep; v <= panel.yMax; v += yStep) {
        svg_.line(panel.left(), panel.y(v), panel.right(), panel.y(v), "stroke=\"#e4e4e4\"");
        svg_.text(panel.left() - 6, panel.y(v) + 4, "end", numberLabel(v));
    }
    const double xStep = tickStep(xMax_, 8);
    for (double v = 0; v <= xMax_; v += xStep) {
        svg_.line(panel.x(v), panel.top, panel.x(v), panel.bottom, "stroke=\"#e4e4e4\"");
        if (coupLabels) {
            svg_.text(panel.x(v), panel.bottom + 16, "middle", numberLabel(v));
        }
    }
}

void Painter::shading(const Panel& panel, const PlotCurve& curve, std::string_view colour)
{
    // Virtual play: the bets were counted and booked but not shown.
    const auto& buckets = curve.buckets();
    for (std::size_t i = 0; i < buckets.size();) {
        if (!buckets[i].virtualPlay) {
            ++i;
            continue;
        }
        std::size_t j = i;
        // Neighbouring buckets are joined into one rectangle; separate translucent ones would show
        // seams where their edges meet.
        while (j < buckets.size() && buckets[j].virtualPlay) {
            ++j;
        }
        const double from = bucketX(panel, curve, i, 0);
        // With one coup per bucket, a last bucket that starts at xMax has no width after the
        // clipping; the minimum of 1 keeps it visible.
        svg_.rect(from, panel.top, std::max(bucketX(panel, curve, j - 1, 1) - from, 1.0), panel.bottom - panel.top,
                  colourStyle("fill", colour, " fill-opacity=\"0.10\""));
        i = j;
    }
}

// Builds one path per kind of line. `open` tells whether the path can go on from the previous
// bucket; an unused bucket or a value out of range closes it, and the next one starts with a new
// M. Values of 100, 100 and 150 give M, H, H, V, H: flat over two buckets, then a vertical step.
void Painter::lines(const Panel& panel, const PlotCurve& curve)
{
    // As steps, where they fall in range.
    const auto& buckets = curve.buckets();
    for (const LineKind& kind : LineKinds) {
        std::string path;
        bool open = false;
        Amount previous = 0;
        for (std::size_t i = 0; i < buckets.size(); ++i) {
            const Bucket& b = buckets[i];
            const Amount value = b.*kind.value;
            if (!b.used || !panel.inRange(static_cast<double>(value))) {
                open = false;
                continue;
            }
            // A V is needed when the value changes; an unchanged value just extends the horizontal
            // line.
            if (!open || value != previous) {
                path += open ? " V" : " M";
                if (!open) {
                    appendCoordinate(path, bucketX(panel, curve, i, 0));
                    path += ',';
                }
                appendCoordinate(path, panel.y(static_cast<double>(value)));
            }
            path += " H";
            appendCoordinate(path, bucketX(panel, curve, i, 1));
            open = true;
            previous = value;
        }
        if (!path.empty()) {
            std::string& out = svg_.out();
            out += "<path d=\"";
            out += path;
            out += "\" fill=\"none\" ";
            out += colourStyle("stroke", kind.colour, " stroke-width=\"1.2\"");
            out += Dashed;
            out += "/>\n";
        }
    }
}

void Painter::curveLine(const Panel& panel, const PlotCurve& curve, std::string_view colour)
{
    // Per bucket its first, lowest, highest and last balance.
    std::string& out = svg_.out();
    out += "<polyline fill=\"none\" ";
    out += colourStyle("stroke", colour, " stroke-width=\"1.5\" stroke-linejoin=\"round\"");
    out += " points=\"";
    const auto& buckets = curve.buckets();
    for (std::size_t i = 0; i < buckets.size(); ++i) {
        const Bucket& b = buckets[i];
        if (!b.used) {
            continue;
        }
        const double x = pointX(panel, curve, i);
        svg_.point(x, panel.y(static_cast<double>(b.first)));
        // All four points share one x, which draws a vertical stroke and keeps the peaks of a
        // bucket covering many coups. When low equals high they coincide and one point is enough.
        if (b.low != b.high) {
            svg_.point(x, panel.y(static_cast<double>(b.low)));
            svg_.point(x, panel.y(static_cast<double>(b.high)));
            svg_.point(x, panel.y(static_cast<double>(b.last)));
        }
    }
    out += "\"/>\n";
}

void Painter::markers(const Panel& panel, const PlotCurve& curve)
{
    // Where a limit dialog opened: a triangle up for the win goal, down for the loss limit.
    const auto& buckets = curve.buckets();
    std::string& out = svg_.out();
    for (std::size_t i = 0; i < buckets.size(); ++i) {
        const Bucket& b = buckets[i];
        for (const bool up : {true, false}) {
            if (up ? !b.winGoalOpened : !b.lossLimitOpened) {
                continue;
            }
            const double x = pointX(panel, curve, i);
            const double y = panel.y(static_cast<double>(up ? b.winGoalAt : b.lossLimitAt));
            // Negative is upwards in SVG. For a win goal at y = 200 the tip lies at 193 and the
            // base at 203.5, so the triangle surrounds the balance at which the dialog opened.
            const double tip = up ? -7 : 7;
            out += "<polygon points=\"";
            svg_.point(x, y + tip);
            svg_.point(x - 5, y - tip / 2);
            svg_.point(x + 5, y - tip / 2);
            out += "\" ";
            out += colourStyle("fill", up ? UpperColour : LowerColour, " stroke=\"white\" stroke-width=\"0.8\"");
            out += "/>\n";
        }
    }
}

void Painter::frame(const Panel& panel)
{
    svg_.rect(panel.left(), panel.top, panel.right() - panel.left(), panel.bottom - panel.top,
              "fill=\"none\" stroke=\"#333333\"");
}

void Painter::panelName(const Panel& panel, std::string_view name, std::string_view colour)
{
    // Above the frame, clear of the curves; the halo keeps it readable over a grid line.
    svg_.text(panel.left(), panel.top - 5, "start", name,
              colourStyle("fill", colour,
                          " font-weight=\"bold\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\""));
}

void Painter::sessionsPanel(double top, double right)
{
    // The running result after each session, one line per curve in its colour, against the sessions.
    double sessions = 1;
    // Starting from 0 keeps the zero line and the curves' common starting point inside the panel.
    double low = 0;
    double high = 0;
    for (const PlotCurve* curve : curves_) {
        sessions = std::max(sessions, static_cast<double>(curve->sessions()));
        for (const Amount point : curve->sessionPoints()) {
            low = std::min(low, static_cast<double>(point));
            high = std::max(high, static_cast<double>(point));
        }
        // The final total may lie outside the stored points, which are thinned out for long
        // series.
        low = std::min(low, static_cast<double>(curve->runningResult()));
        high = std::max(high, static_cast<double>(curve->runningResult()));
    }
    const double margin = std::max((high - low) * 0.05, 1.0);
    const Panel panel{top, top + SessionsHeight, sessions, low - margin, high + margin, Left, right};
    const double yStep = tickStep(panel.yMax - panel.yMin, 5);
    for (double v = std::ceil(panel.yMin / yStep) * yStep; v <= panel.yMax; v += yStep) {
        svg_.line(panel.left(), panel.y(v), panel.right(), panel.y(v), "stroke=\"#e4e4e4\"");
        svg_.text(panel.left() - 6, panel.y(v) + 4, "end", numberLabel(v));
    }
    const double xStep = tickStep(sessions, 8);
    for (double v = 0; v <= sessions; v += xStep) {
        svg_.line(panel.x(v), panel.top, panel.x(v), panel.bottom, "stroke=\"#e4e4e4\"");
        svg_.text(panel.x(v), panel.bottom + 16, "middle", numberLabel(v));
    }
    svg_.line(panel.left(), panel.y(0), panel.right(), panel.y(0),
              colourStyle("stroke", StartColour, " stroke-width=\"1.2\"" + std::string(Dashed)));
    std::string& out = svg_.out();
    for (std::size_t c = 0; c < curves_.size(); ++c) {
        const PlotCurve& curve = *curves_[c];
        if (curve.sessions() == 0) {
            continue;
        }
        out += "<polyline fill=\"none\" ";
        out += colourStyle("stroke", colour(c), " stroke-width=\"1.5\" stroke-linejoin=\"round\"");
        out += " points=\"";
        svg_.point(panel.x(0), panel.y(0));
        const auto& points = curve.sessionPoints();
        for (std::size_t k = 0; k < points.size(); ++k) {
            svg_.point(panel.x(static_cast<double>((static_cast<std::int64_t>(k) + 1) * curve.sessionsPerPoint())),
                       panel.y(static_cast<double>(points[k])));
        }
        // Ends the line at the last session: with a point every 4 sessions and 1037 played, the
        // last stored point stands at 1036.
        svg_.point(panel.x(static_cast<double>(curve.sessions())), panel.y(static_cast<double>(curve.runningResult())));
        out += "\"/>\n";
    }
    frame(panel);
    svg_.text(panel.left(), panel.top - 5, "start", tr("Running result over the sessions"),
              "font-weight=\"bold\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\"");
    svg_.text((Left + right) / 2, panel.bottom + 46, "middle", tr("Session"));
}

void Painter::seriesPanel(const Panel& panel, std::size_t c, const std::vector<SessionBand>& b, bool coupLabels)
{
    const PlotCurve& curve = *curves_[c];
    const std::string_view colour = this->colour(c);
    std::string& out = svg_.out();
    const double yStep = tickStep(panel.yMax - panel.yMin, panel.bottom - panel.top >= 200 ? 5 : 3);
    for (double v = std::ceil(panel.yMin / yStep) * yStep; v <= panel.yMax; v += yStep) {
        svg_.line(panel.left(), panel.y(v), panel.right(), panel.y(v), "stroke=\"#e4e4e4\"");
        svg_.text(panel.left() - 6, panel.y(v) + 4, "end", numberLabel(v));
    }
    const double xStep = tickStep(panel.xMax, 8);
    for (double v = 0; v <= panel.xMax; v += xStep) {
        svg_.line(panel.x(v), panel.top, panel.x(v), panel.bottom, "stroke=\"#e4e4e4\"");
        if (coupLabels) {
            svg_.text(panel.x(v), panel.bottom + 16, "middle", numberLabel(v));
        }
    }
    svg_.line(panel.left(), panel.y(0), panel.right(), panel.y(0),
              colourStyle("stroke", StartColour, " stroke-width=\"1.2\"" + std::string(Dashed)));
    if (curve.sessions() > PlotCurve::FewSessions) {
        // The outer band, the inner over it, then the median.
        for (const auto& [lower, upper, opacity] : {std::tuple{0U, 4U, "0.15"}, std::tuple{1U, 3U, "0.35"}}) {
            out += "<polygon ";
            out += colourStyle("fill", colour, " fill-opacity=\"" + std::string(opacity) + "\"");
            out += " points=\"";
            // The outline runs forwards along the upper edge and back along the lower one, so that
            // the polygon closes without crossing itself.
            for (const SessionBand& point : b) {
                svg_.point(panel.x(point.coup), panel.y(point.points[upper]));
            }
            for (auto it = b.rbegin(); it != b.rend(); ++it) {
                svg_.point(panel.x(it->coup), panel.y(it->points[lower]));
            }
            out += "\"/>\n";
        }
        std::vector<std::pair<double, double>> median;
        median.reserve(b.size());
        for (const SessionBand& point : b) {
            median.emplace_back(panel.x(point.coup), panel.y(point.points[2]));
        }
        svg_.polyline(median, colourStyle("stroke", colour, " stroke-width=\"1.5\" stroke-linejoin=\"round\""));
    } else {
        for (const auto& line : curve.sessionLines()) {
            // Value i is the result at the end of column i, so the start at coup 0 with result 0
            // has to be added.
            std::vector<std::pair<double, double>> points{{panel.x(0), panel.y(0)}};
            for (std::size_t i = 0; i < line.size(); ++i) {
                points.emplace_back(
                    panel.x(static_cast<double>(static_cast<std::int64_t>(i + 1) * curve.coupsPerColumn())),
                    panel.y(static_cast<double>(line[i])));
            }
            svg_.polyline(points, colourStyle("stroke", colour,
                                              " stroke-width=\"1\" stroke-opacity=\"0.7\" stroke-linejoin=\"round\""));
        }
    }
    std::vector<std::pair<double, double>> expected;
    expected.reserve(b.size());
    for (const SessionBand& point : b) {
        expected.emplace_back(panel.x(point.coup), panel.y(point.expected));
    }
    svg_.polyline(expected, colourStyle("stroke", colour, " stroke-width=\"1.5\"" + std::string(Dashed)));
    frame(panel);
}

// Works out the bands of all series first, because the panels share one scale for coups and
// results and can be compared; then it stacks the panels and labels the coup axis under the last
// one.
void Painter::sessionCoupsPanels(double top, double panelHeight, double band)
{
    const std::vector<std::size_t> series = seriesCurves();
    std::vector<std::vector<SessionBand>> bands;
    double coups = 1;
    double low = 0;
    double high = 0;
    for (const std::size_t c : series) {
        bands.push_back(sessionBands(*curves_[c]));
        const bool few = curves_[c]->sessions() <= PlotCurve::FewSessions;
        for (const SessionBand& b : bands.back()) {
            coups = std::max(coups, b.coup);
            // For few sessions the percentage points are not drawn, so they leave the range
            // unchanged; the lines themselves widen it below.
            low = std::min({low, b.expected, few ? low : b.points.front()});
            high = std::max({high, b.expected, few ? high : b.points.back()});
        }
        for (const auto& line : curves_[c]->sessionLines()) {
            for (const Amount value : line) {
                low = std::min(low, static_cast<double>(value));
                high = std::max(high, static_cast<double>(value));
            }
        }
    }
    const double margin = std::max((high - low) * 0.05, 1.0);
    for (std::size_t s = 0; s < series.size(); ++s) {
        const double panelTop = top + static_cast<double>(s) * (panelHeight + PanelGap + band);
        const Panel panel{panelTop, panelTop + panelHeight, coups, low - margin, high + margin};
        seriesPanel(panel, series[s], bands[s], s + 1 == series.size());
        if (series.size() > 1) {
            panelName(panel, tr("By coup of the session") + std::string(" – ") + curves_[series[s]]->name(),
                      colour(series[s]));
        } else {
            panelName(panel, tr("By coup of the session"), colour(series[s]));
        }
    }
    // Takes off the gap and band counted after the last panel: three panels of 120 with a gap of
    // 14 and a band of 18 take 3 × 152 − 32 = 424.
    const double bottom = top + static_cast<double>(series.size()) * (panelHeight + PanelGap + band) - PanelGap - band;
    svg_.text((Left + Width - Right) / 2, bottom + 46, "middle", tr("Coup of the session"));
    const double middle = (top + bottom) / 2;
    // Rotates about the text's own anchor, so the 22 here must equal the x passed to text(), or
    // the label would swing out of place.
    std::string rotation = "transform=\"rotate(-90 22 ";
    appendCoordinate(rotation, middle);
    rotation += ")\"";
    svg_.text(22, middle, "middle", tr("Result of the session (units)"), rotation);
}

void Painter::histogram(double top, double left)
{
    // The sessions' results in bins of equal width, each curve's bar beside the others' in its colour.
    const std::vector<std::size_t> series = seriesCurves();
    Amount lowest = std::numeric_limits<Amount>::max();
    Amount highest = std::numeric_limits<Amount>::lowest();
    for (const std::size_t c : series) {
        const auto& results = curves_[c]->sessionResults();
        if (!results.empty()) {
            lowest = std::min(lowest, results.begin()->first);
            highest = std::max(highest, results.rbegin()->first);
        }
    }
    // No curve has a result; returning here avoids working out a span from the starting values.
    if (lowest > highest) {
        return;
    }
    const Amount span = highest - lowest + 1;
    // Rounds span / 24 up, which gives at most 24 bins of whole units. Results from −30 to 70 have
    // a span of 101, a width of 5 and 21 bins, and the result 70 falls into bin 100 / 5 = 20, the
    // last one.
    const Amount width = (span + 23) / 24;
    const auto bins = static_cast<std::size_t>((span + width - 1) / width);
    std::vector<std::vector<std::int64_t>> counts;
    // Starts at 1 so that the vertical axis has a height above 0.
    std::int64_t most = 1;
    for (const std::size_t c : series) {
        counts.emplace_back(bins, 0);
        for (const auto& [result, count] : curves_[c]->sessionResults()) {
            std::int64_t& bin = counts.back()[static_cast<std::size_t>((result - lowest) / width)];
            bin += count;
            most = std::max(most, bin);
        }
    }
    const Panel panel{top,
                      top + SessionsHeight,
                      static_cast<double>(static_cast<Amount>(bins) * width),
                      0,
                      static_cast<double>(most) * 1.05,
                      left,
                      Width - Right};
    const double yStep = tickStep(panel.yMax, 4);
    for (double v = 0; v <= panel.yMax; v += yStep) {
        svg_.line(panel.left(), panel.y(v), panel.right(), panel.y(v), "stroke=\"#e4e4e4\"");
        svg_.text(panel.left() - 6, panel.y(v) + 4, "end", numberLabel(v));
    }
    const double xStep = tickStep(panel.xMax, 4);
    for (double v = 0; v <= panel.xMax; v += xStep) {
        svg_.text(panel.x(v), panel.bottom + 16, "middle", numberLabel(v + static_cast<double>(lowest)));
    }
    // Each bin is split evenly between the curves: with a width of 5 and two curves, the second
    // curve's bar starts 2.5 into the bin.
    const auto share = static_cast<double>(width) / static_cast<double>(series.size());
    for (std::size_t s = 0; s < series.size(); ++s) {
        for (std::size_t i = 0; i < bins; ++i) {
            if (counts[s][i] == 0) {
                continue;
            }
            const double from = static_cast<double>(static_cast<Amount>(i) * width) + static_cast<double>(s) * share;
            const double x = panel.x(from);
            const double y = panel.y(static_cast<double>(counts[s][i]));
            svg_.rect(x, y, std::max(panel.x(from + share) - x, 1.0), panel.bottom - y,
                      colourStyle("fill", colour(series[s]), " fill-opacity=\"0.6\""));
        }
    }
    frame(panel);
    svg_.text(panel.left(), panel.top - 5, "start", tr("Results of the sessions"),
              "font-weight=\"bold\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\"");
    svg_.text((panel.left() + panel.right()) / 2, panel.bottom + 46, "middle", tr("Result (units), sessions per bin"));
}

void Painter::axisLabels(double top, double bottom)
{
    svg_.text((Left + Width - Right) / 2, bottom + 46, "middle", "Coup");
    const double middle = (top + bottom) / 2;
    std::string rotation = "transform=\"rotate(-90 22 ";
    appendCoordinate(rotation, middle);
    rotation += ")\"";
    svg_.text(22, middle, "middle", tr("Balance (units)"), rotation);
}

// Lays out the picture from top to bottom before drawing, as the root element and the white
// background need the total height. The legend comes first because its number of rows moves all
// the panels down.
std::string Painter::paint()
{
    const auto rows = legendRows(legendEntries());
    const double band = curves_.size() > 1 ? NameBand : 0;
    const double panelsTop = LegendTop + static_cast<double>(rows.size() - 1) * LegendRow + 12 + band;
    const auto count = static_cast<double>(balanceCurves_.size());
    // Several panels share the height of a single one until they reach the minimum: three get 140
    // each, five get 120 and the picture grows.
    const double panelHeight = count <= 1 ? SingleHeight : std::max(MinPanelHeight, SingleHeight / count);
    const double panelsBottom = panelsTop + count * panelHeight + (count - 1) * (PanelGap + band);
    // With a series of sessions: a panel per curve of one by coup of the session, then the running result and the
    // histogram of the sessions' results beside it.
    const auto series = static_cast<double>(seriesCurves().size());
    const double seriesBand = series > 1 ? NameBand : 0;
    const double seriesHeight = series <= 1 ? SeriesHeight : std::max(MinPanelHeight, SeriesHeight / series);
    // Without balance panels the series takes their place at the top; the name band is set to its
    // full height, as a series panel has a title even when there is one curve.
    const double seriesTop = count == 0 ? panelsTop - band + NameBand
                                        : std::max(panelsBottom, panelsTop + panelHeight) + SessionsGap + NameBand;
    const double seriesBottom = seriesTop + series * seriesHeight + (series - 1) * (PanelGap + seriesBand);
    const double sessionsTop = seriesBottom + SessionsGap + NameBand;
    const double height =
        sessions_ ? sessionsTop + SessionsHeight + Bottom : std::max(panelsBottom, panelsTop + panelHeight) + Bottom;

    std::string& out = svg_.out();
    // The 960 here and in the viewBox below repeats Width and has to be changed together with it.
    std::string size = "width=\"960\" height=\"";
    appendCoordinate(size, height);
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size + "\" viewBox=\"0 0 960 ";
    appendCoordinate(out, height);
    out += "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg_.rect(0, 0, Width, height, "fill=\"white\"");
    std::string title = tr("Balance over the coups");
    if (curves_.size() == 1) {
        title += " – ";
        title += curves_.front()->name();
    }
    svg_.text(Width / 2, TitleY, "middle", title, "font-size=\"16\" font-weight=\"bold\"");
    legend(rows);

    for (std::size_t k = 0; k < balanceCurves_.size(); ++k) {
        const std::size_t c = balanceCurves_[k];
        const double top = panelsTop + static_cast<double>(k) * (panelHeight + PanelGap + band);
        const Panel panel{top, top + panelHeight, xMax_, ranges_[c].first, ranges_[c].second};
        const PlotCurve& curve = *curves_[c];
        const std::string_view colour = this->colour(c);
        // From back to front: grid, shading, dashed lines, curve, markers, frame. A different
        // order would let the grid or the shading cover the curve.
        axes(panel, k + 1 == balanceCurves_.size());
        shading(panel, curve, colour);
        lines(panel, curve);
        curveLine(panel, curve, colour);
        markers(panel, curve);
        frame(panel);
        if (curves_.size() > 1) {
            panelName(panel, curve.name(), colour);
        }
    }
    if (!balanceCurves_.empty()) {
        axisLabels(panelsTop, std::max(panelsBottom, panelsTop + panelHeight));
    }
    if (sessions_) {
        sessionCoupsPanels(seriesTop, seriesHeight, seriesBand);
        // The running result takes 58 % of the usable width of 846, up to x = 580.7; the histogram
        // starts 70 further right, leaving room for its labels.
        const double split = Left + (Width - Left - Right) * 0.58;
        sessionsPanel(sessionsTop, split);
        histogram(sessionsTop, split + HistogramGap);
    }
    out += "</svg>\n";
    return out;
}

} // namespace

std::string SvgPlot::render(const std::vector<const PlotCurve*>& curves, const std::vector<std::string>& groups,
                            bool ownScales)
{
    // A painter serves for one picture: paint() appends to a string that is not cleared, so a
    // second call would add a second document to the first.
    return Painter(curves, groups, ownScales).paint();
}

} // namespace vantora::replay
