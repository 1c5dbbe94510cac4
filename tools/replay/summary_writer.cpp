// SPDX-License-Identifier: GPL-3.0-or-later
#include "summary_writer.h"

#include "text_escape.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace vantora::replay {

namespace {

constexpr std::string_view None = "–";

std::string numberText(std::int64_t value)
{
    std::string text;
    appendNumber(text, value);
    return text;
}

std::string lineText(const std::optional<std::size_t>& line)
{
    return line ? numberText(static_cast<std::int64_t>(*line)) : std::string(None);
}

// How the total column is formed from the files' figures; None shows "–".
enum class Total : std::uint8_t { None, Sum, Highest, Lowest };

std::int64_t combine(Total total, std::int64_t a, std::int64_t b)
{
    switch (total) {
    case Total::Sum:
        return a + b;
    case Total::Highest:
        return std::max(a, b);
    case Total::Lowest:
        return std::min(a, b);
    case Total::None:
        break;
    }
    return b;
}

// A row of figures: its label, the figure of one file (or of one side of its bets), and how the total is formed.
template <typename From>
struct FigureRow
{
    std::string_view label;
    std::int64_t (*value)(const From&);
    Total total;
};

struct Row
{
    std::string label;
    std::vector<std::string> cells; // one per column; empty for a heading
};

} // namespace

void SummaryWriter::beginFile(std::string_view file, const SessionState& state)
{
    Figures& f = files_.emplace_back();
    appendValidUtf8(f.name, file);
    f.balance = f.highest = f.lowest = state.Balance;
}

void SummaryWriter::noteBalance(Figures& f, Amount balance)
{
    f.balance = balance;
    f.highest = std::max(f.highest, balance);
    f.lowest = std::min(f.lowest, balance);
    // The drawdown runs from the highest balance so far.
    f.drawdown = std::max(f.drawdown, f.highest - balance);
}

void SummaryWriter::record(const Record& record)
{
    Figures& f = files_.back();
    const SessionState& st = *record.state;
    for (const Dialog dialog : *record.dialogs) {
        f.winGoalOpened += dialog == Dialog::BeendenMitGewinn ? 1 : 0;
        f.lossLimitOpened += dialog == Dialog::Verlustbegrenzung ? 1 : 0;
    }
    if (record.kind != Record::Kind::Command) {
        ++f.coups;
    }
    if (record.kind == Record::Kind::FailedCoup) {
        ++f.failed;
    }
    if (record.kind == Record::Kind::Coup) {
        const Amount stake = record.settledStake;
        const Amount win = st.CoupWin;
        Bets& side = record.settledVirtual ? f.hidden : f.shown;
        for (Bets* bets : {&f.all, &side}) {
            bets->stake += stake;
            bets->hits += win > 0 ? 1 : 0;
            bets->won += win;
        }
        if (stake > 0) {
            ++f.withBet;
            f.lossRun = win > 0 ? 0 : f.lossRun + 1;
            f.longestLossRun = std::max(f.longestLossRun, f.lossRun);
        }
    }
    noteBalance(f, st.Balance);
}

void SummaryWriter::endFile(const FileOutcome& outcome)
{
    files_.back().outcome = outcome;
}

// The report's rows, made from the files' figures by the tables below, and written as aligned columns.
class SummaryWriter::Table
{
public:
    explicit Table(const std::vector<Figures>& files);
    void write(OutputBuffer& out) const;

private:
    static constexpr FigureRow<Figures> FileRows[] = {
        {"Coups eingegeben", [](const Figures& f) { return f.coups; }, Total::Sum},
        {"Fehleingaben", [](const Figures& f) { return f.failed; }, Total::Sum},
        {"Coups mit Einsatz", [](const Figures& f) { return f.withBet; }, Total::Sum},
        {"Einsatz gesamt", [](const Figures& f) { return f.all.stake; }, Total::Sum},
        {"Treffer", [](const Figures& f) { return f.all.hits; }, Total::Sum},
        {"Gewinn gesamt", [](const Figures& f) { return f.all.won; }, Total::Sum},
        {"Endsaldo", [](const Figures& f) { return f.balance; }, Total::None},
        {"Höchster Saldo", [](const Figures& f) { return f.highest; }, Total::Highest},
        {"Niedrigster Saldo", [](const Figures& f) { return f.lowest; }, Total::Lowest},
        {"Größter Rückgang", [](const Figures& f) { return f.drawdown; }, Total::Highest},
        {"Längste Verlustserie", [](const Figures& f) { return f.longestLossRun; }, Total::Highest},
        {"\"Beenden mit Gewinn\" geöffnet", [](const Figures& f) { return f.winGoalOpened; }, Total::Sum},
        {"\"Verlustbegrenzung\" geöffnet", [](const Figures& f) { return f.lossLimitOpened; }, Total::Sum},
    };
    // Under a heading each for the shown and the hidden bets.
    static constexpr FigureRow<Bets> BetRows[] = {
        {"  Einsatz", [](const Bets& b) { return b.stake; }, Total::Sum},
        {"  Treffer", [](const Bets& b) { return b.hits; }, Total::Sum},
        {"  Gewinn", [](const Bets& b) { return b.won; }, Total::Sum},
        {"  Ergebnis", [](const Bets& b) { return b.won - b.stake; }, Total::Sum},
    };

    template <typename Value>
    void addFigures(std::string_view label, Total total, Value value);
    void addLines(std::string_view label, std::optional<std::size_t> FileOutcome::*line);

    const std::vector<Figures>& files_;
    const bool withTotal_;
    std::vector<Row> rows_;
};

SummaryWriter::Table::Table(const std::vector<Figures>& files) : files_(files), withTotal_(files.size() > 1)
{
    for (const FigureRow<Figures>& row : FileRows) {
        addFigures(row.label, row.total, row.value);
    }
    addLines("Programm beendet in Zeile", &FileOutcome::endedLine);
    if (std::any_of(files_.begin(), files_.end(), [](const Figures& f) { return f.outcome.stoppedLine; })) {
        addLines("Abgebrochen in Zeile", &FileOutcome::stoppedLine);
    }
    for (const auto& section : {std::pair{"Gezeigte Einsätze", &Figures::shown},
                                std::pair{"Virtuelle Einsätze (verdeckt)", &Figures::hidden}}) {
        rows_.push_back({section.first, {}});
        const Bets Figures::*side = section.second;
        for (const FigureRow<Bets>& row : BetRows) {
            addFigures(row.label, row.total, [&](const Figures& f) { return row.value(f.*side); });
        }
    }
}

template <typename Value>
void SummaryWriter::Table::addFigures(std::string_view label, Total total, Value value)
{
    Row row{std::string(label), {}};
    std::int64_t combined = 0;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const std::int64_t v = value(files_[i]);
        row.cells.push_back(numberText(v));
        combined = i == 0 ? v : combine(total, combined, v);
    }
    if (withTotal_) {
        row.cells.push_back(total == Total::None ? std::string(None) : numberText(combined));
    }
    rows_.push_back(std::move(row));
}

void SummaryWriter::Table::addLines(std::string_view label, std::optional<std::size_t> FileOutcome::*line)
{
    Row row{std::string(label), {}};
    for (const Figures& f : files_) {
        row.cells.push_back(lineText(f.outcome.*line));
    }
    if (withTotal_) {
        row.cells.emplace_back(None);
    }
    rows_.push_back(std::move(row));
}

void SummaryWriter::Table::write(OutputBuffer& out) const
{
    std::vector<std::string> header;
    header.reserve(files_.size() + 1);
    for (const Figures& f : files_) {
        header.push_back(f.name);
    }
    if (withTotal_) {
        header.emplace_back("Gesamt");
    }
    std::size_t labelWidth = 0;
    std::vector<std::size_t> widths;
    widths.reserve(header.size());
    for (const std::string& name : header) {
        widths.push_back(characterCount(name));
    }
    for (const Row& row : rows_) {
        labelWidth = std::max(labelWidth, characterCount(row.label));
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            widths[c] = std::max(widths[c], characterCount(row.cells[c]));
        }
    }
    auto pad = [&](std::size_t n) { out.append(std::string(n, ' ')); };
    auto writeRow = [&](std::string_view label, const std::vector<std::string>& cells) {
        out.append(label);
        if (cells.empty()) {
            out.append('\n');
            return;
        }
        pad(labelWidth - characterCount(label));
        for (std::size_t c = 0; c < cells.size(); ++c) {
            pad(2 + widths[c] - characterCount(cells[c]));
            out.append(cells[c]);
        }
        out.append('\n');
    };
    writeRow("", header);
    for (const Row& row : rows_) {
        writeRow(row.label, row.cells);
    }
}

bool SummaryWriter::finish()
{
    if (!files_.empty()) {
        Table(files_).write(out_);
        out_.append("Beträge in Stücken.\n");
    }
    return true;
}

} // namespace vantora::replay
