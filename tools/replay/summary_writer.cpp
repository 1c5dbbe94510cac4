#include "summary_writer.h"

#include "text_escape.h"

#include <algorithm>
#include <functional>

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

bool SummaryWriter::finish()
{
    if (files_.empty()) {
        return true;
    }
    const bool withTotal = files_.size() > 1;
    std::vector<Row> rows;
    // A row of figures: one cell per file, and the total made by `total` (or "–" without one).
    auto add = [&](std::string label, const std::function<std::int64_t(const Figures&)>& value,
                   const std::function<std::int64_t(std::int64_t, std::int64_t)>& total = {}) {
        Row row{std::move(label), {}};
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < files_.size(); ++i) {
            const std::int64_t v = value(files_[i]);
            row.cells.push_back(numberText(v));
            sum = i == 0 || !total ? v : total(sum, v);
        }
        if (withTotal) {
            row.cells.push_back(total ? numberText(sum) : std::string(None));
        }
        rows.push_back(std::move(row));
    };
    auto addLines = [&](std::string label, std::optional<std::size_t> FileOutcome::*line) {
        Row row{std::move(label), {}};
        for (const Figures& f : files_) {
            row.cells.push_back(lineText(f.outcome.*line));
        }
        if (withTotal) {
            row.cells.emplace_back(None);
        }
        rows.push_back(std::move(row));
    };
    const auto sum = std::plus<std::int64_t>();
    const auto highest = [](std::int64_t a, std::int64_t b) { return std::max(a, b); };
    const auto lowest = [](std::int64_t a, std::int64_t b) { return std::min(a, b); };
    auto addBets = [&](std::string heading, Bets Figures::*bets) {
        rows.push_back({std::move(heading), {}});
        add(
            "  Einsatz", [&](const Figures& f) { return (f.*bets).stake; }, sum);
        add(
            "  Treffer", [&](const Figures& f) { return (f.*bets).hits; }, sum);
        add(
            "  Gewinn", [&](const Figures& f) { return (f.*bets).won; }, sum);
        add(
            "  Ergebnis", [&](const Figures& f) { return (f.*bets).won - (f.*bets).stake; }, sum);
    };

    add(
        "Coups eingegeben", [](const Figures& f) { return f.coups; }, sum);
    add(
        "Fehleingaben", [](const Figures& f) { return f.failed; }, sum);
    add(
        "Coups mit Einsatz", [](const Figures& f) { return f.withBet; }, sum);
    add(
        "Einsatz gesamt", [](const Figures& f) { return f.all.stake; }, sum);
    add(
        "Treffer", [](const Figures& f) { return f.all.hits; }, sum);
    add(
        "Gewinn gesamt", [](const Figures& f) { return f.all.won; }, sum);
    add("Endsaldo", [](const Figures& f) { return f.balance; });
    add(
        "Höchster Saldo", [](const Figures& f) { return f.highest; }, highest);
    add(
        "Niedrigster Saldo", [](const Figures& f) { return f.lowest; }, lowest);
    add(
        "Größter Rückgang", [](const Figures& f) { return f.drawdown; }, highest);
    add(
        "Längste Verlustserie", [](const Figures& f) { return f.longestLossRun; }, highest);
    add(
        "\"Beenden mit Gewinn\" geöffnet", [](const Figures& f) { return f.winGoalOpened; }, sum);
    add(
        "\"Verlustbegrenzung\" geöffnet", [](const Figures& f) { return f.lossLimitOpened; }, sum);
    addLines("Programm beendet in Zeile", &FileOutcome::endedLine);
    if (std::any_of(files_.begin(), files_.end(), [](const Figures& f) { return f.outcome.stoppedLine; })) {
        addLines("Abgebrochen in Zeile", &FileOutcome::stoppedLine);
    }
    addBets("Gezeigte Einsätze", &Figures::shown);
    addBets("Virtuelle Einsätze (verdeckt)", &Figures::hidden);

    std::vector<std::string> header;
    header.reserve(files_.size() + 1);
    for (const Figures& f : files_) {
        header.push_back(f.name);
    }
    if (withTotal) {
        header.emplace_back("Gesamt");
    }
    std::size_t labelWidth = 0;
    std::vector<std::size_t> widths;
    for (const std::string& name : header) {
        widths.push_back(characterCount(name));
    }
    for (const Row& row : rows) {
        labelWidth = std::max(labelWidth, characterCount(row.label));
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            widths[c] = std::max(widths[c], characterCount(row.cells[c]));
        }
    }
    auto pad = [&](std::size_t n) { out_.append(std::string(n, ' ')); };
    auto writeRow = [&](std::string_view label, const std::vector<std::string>& cells) {
        out_.append(label);
        if (cells.empty()) {
            out_.append('\n');
            return;
        }
        pad(labelWidth - characterCount(label));
        for (std::size_t c = 0; c < cells.size(); ++c) {
            pad(2 + widths[c] - characterCount(cells[c]));
            out_.append(cells[c]);
        }
        out_.append('\n');
    };
    writeRow("", header);
    for (const Row& row : rows) {
        writeRow(row.label, row.cells);
    }
    out_.append("Beträge in Stücken.\n");
    return true;
}

} // namespace vantora::replay
