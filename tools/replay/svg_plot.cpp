// SPDX-License-Identifier: GPL-3.0-or-later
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
        out_ += ' ';
        out_ += style;
        out_ += "/>\n";
    }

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

// Draws the picture layer by layer, each over the ones before.
class SvgPlot::Drawing
{
public:
    explicit Drawing(const std::vector<Curve>& curves) : curves_(curves), scale_(scaleFor(curves))
    {
        svg_.out() += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"960\" height=\"540\" viewBox=\"0 0 960 540\" "
                      "font-family=\"sans-serif\" font-size=\"12\">\n"
                      "<rect width=\"960\" height=\"540\" fill=\"white\"/>\n";
    }

    void title();
    void axes();
    void shading(const Curve& curve, std::string_view colour);
    void limits(const Curve& curve);
    void curve(const Curve& curve, std::string_view colour);
    void markers(const Curve& curve);
    void frame();
    void legend();

    std::string finish()
    {
        svg_.out() += "</svg>\n";
        return std::move(svg_.out());
    }

private:
    static Scale scaleFor(const std::vector<Curve>& curves);

    // Where a bucket's run of coups starts and ends on the x axis, and where its points stand.
    double bucketStart(const Curve& curve, std::size_t i) const
    {
        return scale_.x(std::min(static_cast<double>(i) * perBucket(curve), scale_.xMax));
    }
    double bucketEnd(const Curve& curve, std::size_t i) const
    {
        return scale_.x(std::min(static_cast<double>(i + 1) * perBucket(curve), scale_.xMax));
    }
    double bucketX(const Curve& curve, std::size_t i) const
    {
        if (curve.coupsPerBucket == 1) {
            return scale_.x(static_cast<double>(i));
        }
        const double per = perBucket(curve);
        return scale_.x(std::min(static_cast<double>(i) * per + (per - 1) / 2, scale_.xMax));
    }
    static double perBucket(const Curve& curve) { return static_cast<double>(curve.coupsPerBucket); }

    const std::vector<Curve>& curves_;
    const Scale scale_;
    const double plotLeft_ = scale_.x(0);
    const double plotRight_ = scale_.x(scale_.xMax);
    const double plotTop_ = scale_.y(scale_.yMax);
    const double plotBottom_ = scale_.y(scale_.yMin);
    SvgText svg_;
};

Scale SvgPlot::Drawing::scaleFor(const std::vector<Curve>& curves)
{
    double xMax = 1;
    double yMin = std::numeric_limits<double>::max();
    double yMax = std::numeric_limits<double>::lowest();
    for (const Curve& curve : curves) {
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
    return {xMax, yMin - margin, yMax + margin};
}

void SvgPlot::Drawing::title()
{
    std::string title = "Saldoverlauf";
    if (curves_.size() == 1) {
        title += " – ";
        title += curves_.front().name;
    }
    svg_.text(Width / 2, 24, "middle", title, "font-size=\"16\" font-weight=\"bold\"");
}

// The grid and the tick labels, under the curves.
void SvgPlot::Drawing::axes()
{
    const double yStep = tickStep(scale_.yMax - scale_.yMin, 6);
    for (double v = std::ceil(scale_.yMin / yStep) * yStep; v <= scale_.yMax; v += yStep) {
        svg_.line(plotLeft_, scale_.y(v), plotRight_, scale_.y(v), "stroke=\"#e4e4e4\"");
        std::string label;
        appendNumber(label, static_cast<std::int64_t>(std::llround(v)));
        svg_.text(plotLeft_ - 6, scale_.y(v) + 4, "end", label);
    }
    const double xStep = tickStep(scale_.xMax, 8);
    for (double v = 0; v <= scale_.xMax; v += xStep) {
        svg_.line(scale_.x(v), plotTop_, scale_.x(v), plotBottom_, "stroke=\"#e4e4e4\"");
        std::string label;
        appendNumber(label, static_cast<std::int64_t>(std::llround(v)));
        svg_.text(scale_.x(v), plotBottom_ + 16, "middle", label);
    }
}

// Virtual play: the bets were counted and booked but not shown.
void SvgPlot::Drawing::shading(const Curve& curve, std::string_view colour)
{
    std::string style = "fill=\"";
    style += colour;
    style += "\" fill-opacity=\"0.10\"";
    for (std::size_t i = 0; i < curve.buckets.size();) {
        if (!curve.buckets[i].virtualPlay) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < curve.buckets.size() && curve.buckets[j].virtualPlay) {
            ++j;
        }
        svg_.rect(bucketStart(curve, i), plotTop_, std::max(bucketEnd(curve, j - 1) - bucketStart(curve, i), 1.0),
                  plotBottom_ - plotTop_, style);
        i = j;
    }
}

// The start balance and the limits, as steps, where they fall in range.
void SvgPlot::Drawing::limits(const Curve& curve)
{
    std::string& out = svg_.out();
    for (const auto& [member, lineColour] :
         {std::pair{&Bucket::startBalance, StartColour}, std::pair{&Bucket::upper, UpperColour},
          std::pair{&Bucket::lower, LowerColour}}) {
        std::string path;
        bool open = false;
        Amount previous = 0;
        for (std::size_t i = 0; i < curve.buckets.size(); ++i) {
            const Bucket& b = curve.buckets[i];
            const Amount value = b.*member;
            if (!b.used || !scale_.inRange(static_cast<double>(value))) {
                open = false;
                continue;
            }
            if (!open || value != previous) {
                path += open ? " V" : " M";
                if (!open) {
                    appendCoordinate(path, bucketStart(curve, i));
                    path += ',';
                }
                appendCoordinate(path, scale_.y(static_cast<double>(value)));
            }
            path += " H";
            appendCoordinate(path, bucketEnd(curve, i));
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
}

// The curve: per bucket its first, lowest, highest and last balance.
void SvgPlot::Drawing::curve(const Curve& curve, std::string_view colour)
{
    std::string& out = svg_.out();
    out += "<polyline fill=\"none\" stroke=\"";
    out += colour;
    out += "\" stroke-width=\"1.5\" stroke-linejoin=\"round\" points=\"";
    for (std::size_t i = 0; i < curve.buckets.size(); ++i) {
        const Bucket& b = curve.buckets[i];
        if (!b.used) {
            continue;
        }
        const double x = bucketX(curve, i);
        svg_.point(x, scale_.y(static_cast<double>(b.first)));
        if (b.low != b.high) {
            svg_.point(x, scale_.y(static_cast<double>(b.low)));
            svg_.point(x, scale_.y(static_cast<double>(b.high)));
            svg_.point(x, scale_.y(static_cast<double>(b.last)));
        }
    }
    out += "\"/>\n";
}

// Where a limit dialog opened: a triangle up for the win goal, down for the loss limit.
void SvgPlot::Drawing::markers(const Curve& curve)
{
    std::string& out = svg_.out();
    for (std::size_t i = 0; i < curve.buckets.size(); ++i) {
        const Bucket& b = curve.buckets[i];
        const double x = bucketX(curve, i);
        for (const bool up : {true, false}) {
            if (up ? !b.winGoalOpened : !b.lossLimitOpened) {
                continue;
            }
            const double y = scale_.y(static_cast<double>(up ? b.winGoalAt : b.lossLimitAt));
            const double tip = up ? -7 : 7;
            out += "<polygon points=\"";
            svg_.point(x, y + tip);
            svg_.point(x - 5, y - tip / 2);
            svg_.point(x + 5, y - tip / 2);
            out += "\" fill=\"";
            out += up ? UpperColour : LowerColour;
            out += "\" stroke=\"white\" stroke-width=\"0.8\"/>\n";
        }
    }
}

// The frame and the axis labels, over the curves.
void SvgPlot::Drawing::frame()
{
    svg_.rect(plotLeft_, plotTop_, plotRight_ - plotLeft_, plotBottom_ - plotTop_, "fill=\"none\" stroke=\"#333333\"");
    svg_.text((plotLeft_ + plotRight_) / 2, Height - 18, "middle", "Coup");
    const double yLabel = (plotTop_ + plotBottom_) / 2;
    std::string rotation = "transform=\"rotate(-90 22 ";
    appendCoordinate(rotation, yLabel);
    rotation += ")\"";
    svg_.text(22, yLabel, "middle", "Saldo (Stücke)", rotation);
}

// The legend, above the plot.
void SvgPlot::Drawing::legend()
{
    double x = plotLeft_;
    const double y = 44;
    auto legendLine = [&](std::string_view colour, std::string_view dash, std::string_view label) {
        std::string style = "stroke=\"";
        style += colour;
        style += "\" stroke-width=\"2\"";
        style += dash;
        svg_.line(x, y - 4, x + 18, y - 4, style);
        svg_.text(x + 22, y, "start", label);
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
    std::string swatch = "fill=\"";
    swatch += CurveColours[0];
    swatch += "\" fill-opacity=\"0.15\"";
    svg_.rect(x, y - 10, 18, 12, swatch);
    svg_.text(x + 22, y, "start", "virtuelles Spiel");
}

std::string SvgPlot::render() const
{
    Drawing drawing(curves_);
    drawing.title();
    drawing.axes();
    for (std::size_t c = 0; c < curves_.size(); ++c) {
        const std::string_view colour = CurveColours[c % CurveColours.size()];
        drawing.shading(curves_[c], colour);
        drawing.limits(curves_[c]);
        drawing.curve(curves_[c], colour);
        drawing.markers(curves_[c]);
    }
    drawing.frame();
    drawing.legend();
    return drawing.finish();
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
