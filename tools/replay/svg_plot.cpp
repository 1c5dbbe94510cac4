#include "svg_plot.h"

#include "output_buffer.h"
#include "text_escape.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>

namespace vantora::replay {

namespace {

constexpr double Width = 960;
constexpr double Height = 540;
constexpr double Left = 90;
constexpr double Right = 24;
constexpr double Top = 56;
constexpr double Bottom = 64;

constexpr std::array<std::string_view, 8> CurveColours{"#1f5fa8", "#e07b00", "#6a3d9a", "#008b8b",
                                                       "#8c564b", "#d6379b", "#4d4d4d", "#9a9a00"};
constexpr std::string_view StartColour = "#555555";
constexpr std::string_view UpperColour = "#2e8b57";
constexpr std::string_view LowerColour = "#c0392b";

void appendCoordinate(std::string& out, double value)
{
    char digits[32];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed, 1).ptr;
    out.append(digits, end);
}

// A round step for about `count` ticks over the range: 1, 2 or 5 times a power of ten.
double tickStep(double range, int count)
{
    const double raw = std::max(range / count, 1e-9);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (raw <= factor * power) {
            return std::max(factor * power, 1.0);
        }
    }
    return std::max(10.0 * power, 1.0);
}

// Maps coups and balances to the picture.
struct Scale
{
    double xMax;
    double yMin;
    double yMax;

    double x(double coup) const { return Left + coup / xMax * (Width - Left - Right); }
    double y(double balance) const { return Top + (yMax - balance) / (yMax - yMin) * (Height - Top - Bottom); }
    bool inRange(double balance) const { return balance >= yMin && balance <= yMax; }
};

class SvgText
{
public:
    std::string& out() { return out_; }

    void text(double x, double y, std::string_view anchor, std::string_view content, std::string_view extra = {})
    {
        out_ += "<text x=\"";
        appendCoordinate(out_, x);
        out_ += "\" y=\"";
        appendCoordinate(out_, y);
        out_ += "\" text-anchor=\"";
        out_ += anchor;
        out_ += '"';
        if (!extra.empty()) {
            out_ += ' ';
            out_ += extra;
        }
        out_ += '>';
        appendXmlText(out_, content);
        out_ += "</text>\n";
    }

    void line(double x1, double y1, double x2, double y2, std::string_view style)
    {
        out_ += "<line x1=\"";
        appendCoordinate(out_, x1);
        out_ += "\" y1=\"";
        appendCoordinate(out_, y1);
        out_ += "\" x2=\"";
        appendCoordinate(out_, x2);
        out_ += "\" y2=\"";
        appendCoordinate(out_, y2);
        out_ += "\" ";
        out_ += style;
        out_ += "/>\n";
    }

    void point(double x, double y)
    {
        appendCoordinate(out_, x);
        out_ += ',';
        appendCoordinate(out_, y);
        out_ += ' ';
    }

private:
    std::string out_;
};

} // namespace

void SvgPlot::beginFile(std::string_view file, const SessionState& state)
{
    Curve& curve = curves_.emplace_back();
    appendValidUtf8(curve.name, file);
    add(curve, state.CoupCount, state, nullptr);
}

void SvgPlot::record(const Record& record)
{
    add(curves_.back(), record.state->CoupCount, *record.state, &record);
}

SvgPlot::Bucket SvgPlot::merged(const Bucket& a, const Bucket& b)
{
    if (!a.used || !b.used) {
        return a.used ? a : b;
    }
    Bucket m = b;
    m.first = a.first;
    m.low = std::min(a.low, b.low);
    m.high = std::max(a.high, b.high);
    m.virtualPlay = a.virtualPlay || b.virtualPlay;
    m.winGoalOpened = a.winGoalOpened || b.winGoalOpened;
    m.winGoalAt = a.winGoalOpened ? a.winGoalAt : b.winGoalAt;
    m.lossLimitOpened = a.lossLimitOpened || b.lossLimitOpened;
    m.lossLimitAt = a.lossLimitOpened ? a.lossLimitAt : b.lossLimitAt;
    return m;
}

void SvgPlot::add(Curve& curve, std::int64_t coup, const SessionState& state, const Record* record)
{
    auto index = static_cast<std::size_t>(coup / curve.coupsPerBucket);
    while (index >= MaxBuckets) {
        curve.buckets.resize(MaxBuckets);
        for (std::size_t i = 0; i < MaxBuckets / 2; ++i) {
            curve.buckets[i] = merged(curve.buckets[2 * i], curve.buckets[2 * i + 1]);
        }
        curve.buckets.resize(MaxBuckets / 2);
        curve.coupsPerBucket *= 2;
        index = static_cast<std::size_t>(coup / curve.coupsPerBucket);
    }
    if (index >= curve.buckets.size()) {
        curve.buckets.resize(index + 1);
    }
    Bucket& b = curve.buckets[index];
    const Amount balance = state.Balance;
    if (!b.used) {
        b.used = true;
        b.first = b.low = b.high = balance;
    }
    b.low = std::min(b.low, balance);
    b.high = std::max(b.high, balance);
    b.last = balance;
    b.startBalance = state.StartBalance;
    b.upper = state.UpperLimit;
    b.lower = state.LowerLimit;
    curve.lastCoup = std::max(curve.lastCoup, coup);
    if (record == nullptr) {
        return;
    }
    b.virtualPlay = b.virtualPlay || record->isVirtual;
    for (const Dialog dialog : *record->dialogs) {
        if (dialog == Dialog::BeendenMitGewinn && !b.winGoalOpened) {
            b.winGoalOpened = true;
            b.winGoalAt = balance;
        }
        if (dialog == Dialog::Verlustbegrenzung && !b.lossLimitOpened) {
            b.lossLimitOpened = true;
            b.lossLimitAt = balance;
        }
    }
}

std::string SvgPlot::render() const
{
    double xMax = 1;
    double yMin = std::numeric_limits<double>::max();
    double yMax = std::numeric_limits<double>::lowest();
    for (const Curve& curve : curves_) {
        xMax = std::max(xMax, static_cast<double>(curve.lastCoup));
        for (const Bucket& b : curve.buckets) {
            if (b.used) {
                yMin = std::min(yMin, static_cast<double>(b.low));
                yMax = std::max(yMax, static_cast<double>(b.high));
            }
        }
    }
    if (yMin > yMax) {
        yMin = 0;
        yMax = 1;
    }
    const double margin = std::max((yMax - yMin) * 0.05, 1.0);
    const Scale scale{xMax, yMin - margin, yMax + margin};

    SvgText svg;
    std::string& out = svg.out();
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"960\" height=\"540\" viewBox=\"0 0 960 540\" "
           "font-family=\"sans-serif\" font-size=\"12\">\n"
           "<rect width=\"960\" height=\"540\" fill=\"white\"/>\n";
    std::string title = "Saldoverlauf";
    if (curves_.size() == 1) {
        title += " – ";
        title += curves_.front().name;
    }
    svg.text(Width / 2, 24, "middle", title, "font-size=\"16\" font-weight=\"bold\"");

    // Grid and tick labels.
    const double plotLeft = scale.x(0);
    const double plotRight = scale.x(xMax);
    const double plotTop = scale.y(scale.yMax);
    const double plotBottom = scale.y(scale.yMin);
    const double yStep = tickStep(scale.yMax - scale.yMin, 6);
    for (double v = std::ceil(scale.yMin / yStep) * yStep; v <= scale.yMax; v += yStep) {
        svg.line(plotLeft, scale.y(v), plotRight, scale.y(v), "stroke=\"#e4e4e4\"");
        std::string label;
        appendNumber(label, static_cast<std::int64_t>(std::llround(v)));
        svg.text(plotLeft - 6, scale.y(v) + 4, "end", label);
    }
    const double xStep = tickStep(xMax, 8);
    for (double v = 0; v <= xMax; v += xStep) {
        svg.line(scale.x(v), plotTop, scale.x(v), plotBottom, "stroke=\"#e4e4e4\"");
        std::string label;
        appendNumber(label, static_cast<std::int64_t>(std::llround(v)));
        svg.text(scale.x(v), plotBottom + 16, "middle", label);
    }

    for (std::size_t c = 0; c < curves_.size(); ++c) {
        const Curve& curve = curves_[c];
        const std::string_view colour = CurveColours[c % CurveColours.size()];
        const double per = static_cast<double>(curve.coupsPerBucket);
        auto bucketStart = [&](std::size_t i) { return scale.x(std::min(static_cast<double>(i) * per, xMax)); };
        auto bucketEnd = [&](std::size_t i) { return scale.x(std::min(static_cast<double>(i + 1) * per, xMax)); };
        auto bucketMiddle = [&](std::size_t i) {
            return scale.x(std::min(static_cast<double>(i) * per + (per - 1) / 2, xMax));
        };

        // Virtual play: the bets were counted and booked but not shown.
        for (std::size_t i = 0; i < curve.buckets.size();) {
            if (!curve.buckets[i].virtualPlay) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < curve.buckets.size() && curve.buckets[j].virtualPlay) {
                ++j;
            }
            out += "<rect x=\"";
            appendCoordinate(out, bucketStart(i));
            out += "\" y=\"";
            appendCoordinate(out, plotTop);
            out += "\" width=\"";
            appendCoordinate(out, std::max(bucketEnd(j - 1) - bucketStart(i), 1.0));
            out += "\" height=\"";
            appendCoordinate(out, plotBottom - plotTop);
            out += "\" fill=\"";
            out += colour;
            out += "\" fill-opacity=\"0.10\"/>\n";
            i = j;
        }

        // The start balance and the limits, as steps, where they fall in range.
        for (const auto& [member, lineColour] :
             {std::pair{&Bucket::startBalance, StartColour}, std::pair{&Bucket::upper, UpperColour},
              std::pair{&Bucket::lower, LowerColour}}) {
            std::string path;
            bool open = false;
            Amount previous = 0;
            for (std::size_t i = 0; i < curve.buckets.size(); ++i) {
                const Bucket& b = curve.buckets[i];
                const Amount value = b.*member;
                if (!b.used || !scale.inRange(static_cast<double>(value))) {
                    open = false;
                    continue;
                }
                if (!open || value != previous) {
                    path += open ? " V" : " M";
                    if (!open) {
                        appendCoordinate(path, bucketStart(i));
                        path += ',';
                    }
                    appendCoordinate(path, scale.y(static_cast<double>(value)));
                }
                path += " H";
                appendCoordinate(path, bucketEnd(i));
                open = true;
                previous = value;
            }
            if (!path.empty()) {
                out += "<path d=\"";
                out += path;
                out += "\" fill=\"none\" stroke=\"";
                out += lineColour;
                out += "\" stroke-width=\"1.2\" stroke-dasharray=\"6 4\"/>\n";
            }
        }

        // The curve: per bucket its first, lowest, highest and last balance.
        out += "<polyline fill=\"none\" stroke=\"";
        out += colour;
        out += "\" stroke-width=\"1.5\" stroke-linejoin=\"round\" points=\"";
        for (std::size_t i = 0; i < curve.buckets.size(); ++i) {
            const Bucket& b = curve.buckets[i];
            if (!b.used) {
                continue;
            }
            const double x = curve.coupsPerBucket == 1 ? scale.x(static_cast<double>(i)) : bucketMiddle(i);
            svg.point(x, scale.y(static_cast<double>(b.first)));
            if (b.low != b.high) {
                svg.point(x, scale.y(static_cast<double>(b.low)));
                svg.point(x, scale.y(static_cast<double>(b.high)));
                svg.point(x, scale.y(static_cast<double>(b.last)));
            }
        }
        out += "\"/>\n";

        // Where a limit dialog opened: a triangle up for the win goal, down for the loss limit.
        for (std::size_t i = 0; i < curve.buckets.size(); ++i) {
            const Bucket& b = curve.buckets[i];
            const double x = curve.coupsPerBucket == 1 ? scale.x(static_cast<double>(i)) : bucketMiddle(i);
            for (const bool up : {true, false}) {
                if (up ? !b.winGoalOpened : !b.lossLimitOpened) {
                    continue;
                }
                const double y = scale.y(static_cast<double>(up ? b.winGoalAt : b.lossLimitAt));
                const double tip = up ? -7 : 7;
                out += "<polygon points=\"";
                svg.point(x, y + tip);
                svg.point(x - 5, y - tip / 2);
                svg.point(x + 5, y - tip / 2);
                out += "\" fill=\"";
                out += up ? UpperColour : LowerColour;
                out += "\" stroke=\"white\" stroke-width=\"0.8\"/>\n";
            }
        }
    }

    // Frame and axis labels.
    out += "<rect x=\"";
    appendCoordinate(out, plotLeft);
    out += "\" y=\"";
    appendCoordinate(out, plotTop);
    out += "\" width=\"";
    appendCoordinate(out, plotRight - plotLeft);
    out += "\" height=\"";
    appendCoordinate(out, plotBottom - plotTop);
    out += "\" fill=\"none\" stroke=\"#333333\"/>\n";
    svg.text((plotLeft + plotRight) / 2, Height - 18, "middle", "Coup");
    const double yLabel = (plotTop + plotBottom) / 2;
    std::string rotation = "transform=\"rotate(-90 22 ";
    appendCoordinate(rotation, yLabel);
    rotation += ")\"";
    svg.text(22, yLabel, "middle", "Saldo (Stücke)", rotation);

    // Legend, above the plot.
    double x = plotLeft;
    const double y = 44;
    auto legendLine = [&](std::string_view colour, std::string_view dash, std::string_view label) {
        std::string style = "stroke=\"";
        style += colour;
        style += "\" stroke-width=\"2\"";
        style += dash;
        svg.line(x, y - 4, x + 18, y - 4, style);
        svg.text(x + 22, y, "start", label);
        x += 30 + 7.0 * static_cast<double>(characterCount(label));
    };
    if (curves_.size() > 1) {
        for (std::size_t c = 0; c < curves_.size(); ++c) {
            legendLine(CurveColours[c % CurveColours.size()], "", curves_[c].name);
        }
    } else {
        legendLine(CurveColours[0], "", "Saldo");
    }
    legendLine(StartColour, " stroke-dasharray=\"6 4\"", "Anfangssaldo");
    legendLine(UpperColour, " stroke-dasharray=\"6 4\"", "Gewinnziel");
    legendLine(LowerColour, " stroke-dasharray=\"6 4\"", "Verlustgrenze");
    out += "<rect x=\"";
    appendCoordinate(out, x);
    out += "\" y=\"";
    appendCoordinate(out, y - 10);
    out += "\" width=\"18\" height=\"12\" fill=\"";
    out += CurveColours[0];
    out += "\" fill-opacity=\"0.15\"/>\n";
    svg.text(x + 22, y, "start", "virtuelles Spiel");
    out += "</svg>\n";
    return out;
}

bool SvgPlot::finish()
{
    std::ofstream file(path_, std::ios::binary);
    const std::string picture = render();
    file.write(picture.data(), static_cast<std::streamsize>(picture.size()));
    file.close();
    return !file.fail();
}

} // namespace vantora::replay
