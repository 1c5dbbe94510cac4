// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of vantora-replay's summary: reads a permanence (coups cut at commas, semicolons, square brackets, blanks
// and tabs, CRLF line ends, a byte-order mark and # comment lines), plays it on the floor of the cycle
// (bench/bet_floor.h) as vantora-replay's default answers do (playing on at the limits, confirming every proposal),
// and sums up what the summary's figures are made of, in the same columns as `vantora-replay --format summary-csv`.
// It reads the file in one piece and looks at each coup where it lies; it keeps no record per coup and no state to
// take back, and writes no table, so it is what a summary of such a file cannot do without.
//   vantora-summary-floor GAMES FILE    GAMES: none, or seven, sleeper, favourite joined by commas

#include "bench/bet_floor.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

using vantora::floor::BetFloor;
using vantora::floor::CoupResult;

struct Bets
{
    std::int64_t count = 0; // settled with a stake
    std::int64_t stake = 0;
    std::int64_t hits = 0;
    std::int64_t won = 0;
    // For the spread of the results, as the summary keeps them.
    double resultSquares = 0;
    double stakeSquares = 0;
    double resultTimesStake = 0;

    void add(std::int64_t staked, std::int64_t win)
    {
        count += staked > 0 ? 1 : 0;
        stake += staked;
        hits += win > 0 ? 1 : 0;
        won += win;
        const auto result = static_cast<double>(win - staked);
        resultSquares += result * result;
        stakeSquares += static_cast<double>(staked) * static_cast<double>(staked);
        resultTimesStake += result * static_cast<double>(staked);
    }
};

struct Figures
{
    std::int64_t coups = 0;
    std::int64_t failed = 0;
    std::int64_t failedFields = 0;
    std::int64_t outsideRange = 0;
    Bets all;
    Bets shown;
    Bets hidden;
    std::int64_t balance = 0;
    std::int64_t highest = 0;
    std::int64_t lowest = 0;
    std::int64_t sessionHighest = 0;
    std::int64_t drawdown = 0;
    std::int64_t lossRun = 0;
    std::int64_t longestLossRun = 0;
    std::int64_t winGoalOpened = 0;
    std::int64_t lossLimitOpened = 0;
    std::optional<std::int64_t> winGoalFirst;
    std::optional<std::int64_t> lossLimitFirst;

    void noteBalance(std::int64_t value)
    {
        balance = value;
        highest = std::max(highest, value);
        lowest = std::min(lowest, value);
        sessionHighest = std::max(sessionHighest, value);
        drawdown = std::max(drawdown, sessionHighest - value);
    }

    void add(const CoupResult& r)
    {
        ++coups;
        failedFields += r.failedFields;
        if (r.winGoalDialog) {
            ++winGoalOpened;
            winGoalFirst = winGoalFirst.value_or(coups);
        }
        if (r.lossDialog) {
            ++lossLimitOpened;
            lossLimitFirst = lossLimitFirst.value_or(coups);
        }
        if (!r.entered) {
            ++failed;
        } else {
            outsideRange += r.number ? 0 : 1;
            all.add(r.settled, r.win);
            (r.settledHidden ? hidden : shown).add(r.settled, r.win);
            if (r.settled > 0) {
                lossRun = r.win > 0 ? 0 : lossRun + 1;
                longestLossRun = std::max(longestLossRun, lossRun);
            }
        }
        noteBalance(r.balance);
    }
};

bool readFile(const char* name, std::string& text)
{
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        return false;
    }
    char block[1 << 16];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) {
        text.append(block, n);
    }
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read;
}

constexpr bool isCut(char c)
{
    return c == ',' || c == ';' || c == '[' || c == ']' || c == ' ' || c == '\t' || c == '\r';
}

std::string optionalText(const std::optional<std::int64_t>& value)
{
    return value ? std::to_string(*value) : std::string();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: vantora-summary-floor GAMES FILE\n", stderr);
        return 2;
    }
    const std::string_view games = argv[1];
    vantora::floor::Start start;
    start.seven = games.find("seven") != std::string_view::npos;
    start.sleeper = games.find("sleeper") != std::string_view::npos;
    start.favourite = games.find("favourite") != std::string_view::npos;
    start.playOn = true;
    start.confirmWin = true;

    std::string text;
    if (!readFile(argv[2], text)) {
        std::perror(argv[2]);
        return 2;
    }
    std::string_view rest = text;
    if (rest.starts_with("\xEF\xBB\xBF")) {
        rest.remove_prefix(3);
    }

    BetFloor bets(start);
    Figures f;
    f.noteBalance(start.startBalance);
    f.highest = f.lowest = start.startBalance;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (line.starts_with('#')) {
            continue;
        }
        if (line.starts_with(':')) {
            std::fputs("vantora-summary-floor: reads permanences only, without commands\n", stderr);
            return 2;
        }
        for (std::size_t i = 0; i < line.size();) {
            while (i < line.size() && isCut(line[i])) {
                ++i;
            }
            const std::size_t first = i;
            while (i < line.size() && !isCut(line[i])) {
                ++i;
            }
            if (i > first) {
                f.add(bets.enter(line.substr(first, i - first)));
            }
        }
    }

    std::printf(
        "coups,failed,failed_fields,outside_range,with_bet,stake,hits,won,final_balance,highest_balance,lowest_balance,"
        "largest_drawdown,longest_losing_run,win_goal_opened,win_goal_first_coup,loss_limit_opened,"
        "loss_limit_first_coup,shown_stake,shown_hits,shown_won,virtual_stake,virtual_hits,virtual_won\n");
    std::printf("%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%s,%lld,%s,%lld,%lld,%lld,%lld,"
                "%lld,%lld\n",
                static_cast<long long>(f.coups), static_cast<long long>(f.failed),
                static_cast<long long>(f.failedFields), static_cast<long long>(f.outsideRange),
                static_cast<long long>(f.all.count), static_cast<long long>(f.all.stake),
                static_cast<long long>(f.all.hits), static_cast<long long>(f.all.won),
                static_cast<long long>(f.balance), static_cast<long long>(f.highest), static_cast<long long>(f.lowest),
                static_cast<long long>(f.drawdown), static_cast<long long>(f.longestLossRun),
                static_cast<long long>(f.winGoalOpened), optionalText(f.winGoalFirst).c_str(),
                static_cast<long long>(f.lossLimitOpened), optionalText(f.lossLimitFirst).c_str(),
                static_cast<long long>(f.shown.stake), static_cast<long long>(f.shown.hits),
                static_cast<long long>(f.shown.won), static_cast<long long>(f.hidden.stake),
                static_cast<long long>(f.hidden.hits), static_cast<long long>(f.hidden.won));
    // The sums for the spread of the results, which the summary's columns are computed from.
    std::printf("# spread %.17g %.17g %.17g\n", f.all.resultSquares, f.all.stakeSquares, f.all.resultTimesStake);
    return 0;
}
