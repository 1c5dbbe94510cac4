// SPDX-License-Identifier: GPL-3.0-or-later
// The csv and summary reports and the plot.

#include "tests/replay/replay_run.h"
#include "tests/support/case_name.h"
#include "tools/replay/svg_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vantora::replay {
namespace {

using testing::csvSummary;
using testing::run;
using testing::ScriptFolder;
using testing::summaryRow;

TEST(CsvReport, QuotesAsRfc4180AndEndsRowsWithCrlf)
{
    const auto result = run({"--format", "csv"}, "1\"2\n:games seven,favourite\n");
    EXPECT_EQ(result.status, 1);
    const std::string empty = "37 37 37 37 37 37 37 37 37 37 37 37";
    EXPECT_EQ(result.out,
              "file,line,input,error,dialogs,ended,count,win,stake_minus_wins,balance,start_balance,upper,lower,"
              "fallback,play_start,stake,bet,shown,virtual,history\r\n"
              "-,1,\"1\"\"2\",\"'1\"\"2' ist kein gültiger Integerwert.\",,false,1,0,0,1000,1000,100000,-100000,100000,"
              "1000,0,,,false," +
                  empty +
                  "\r\n"
                  "-,2,\":games seven,favourite\",,,false,1,0,0,1000,1000,100000,-100000,100000,1000,0,,,false," +
                  empty + "\r\n");
}

TEST(CsvReport, JoinsListsByBlanksAndDialogsByBars)
{
    const auto result = run({"--format", "csv", "--hub", "100,10"}, "1\n2\n3\n4\n5\n1\n");
    const auto rows = result.lines();
    ASSERT_EQ(rows.size(), 7U);
    EXPECT_EQ(rows[6], "-,6,1,,Beenden mit Gewinn|Hub|Fiktiver Verlust,false,6,36,-31,1031,1000,2046,900,3077,1031,5,"
                       "1 2 3 4 5,1 2 3 4 5,false,1 5 4 3 2 1 37 37 37 37 37 37\r");
}

// A session that bets shown, then virtually, and wins virtually:
//   coup 6 loses the shown five (995), coup 7 the shown six (989); with the threshold at 0 the seven counted then are
//   hidden and lost by coup 8 (982); the five hidden after it win on coup 9 (1013), whose new threshold shows the
//   bets again. Then a failed entry.
const std::string ShownThenVirtual = "1\n2\n3\n4\n5\n6\n:play-start 0\n7\n8\n4\nx\n";

TEST(SummaryReport, KeepsTheShownBetsApartFromTheVirtualOnes)
{
    const testing::GermanLocale german;
    const auto result = run({}, ShownThenVirtual);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, R"(                                                              -
Coups eingegeben                                             10
Fehleingaben                                                  1
Fehlerhafte Dialogfelder                                      0
Zahlen außerhalb 0–36                                         0
Coups mit Einsatz                                             4
Einsatz gesamt                                               23
Treffer                                                       1
Trefferquote                                            25,00 %
  Standardfehler                                        25,00 %
  95-%-Intervall                               -24,00 … 74,00 %
  bei Zufall                                            15,54 %
  Abstand zum Zufall in Standardfehlern                    0,38
Gewinn gesamt                                                36
Ergebnis je Stück Einsatz (Plein: -2,70 %)              56,52 %
  Standardfehler                                       163,70 %
  95-%-Intervall                             -264,33 … 377,38 %
  Abstand zu -2,70 % in Standardfehlern                    0,36
Endsaldo                                                   1013
Höchster Saldo                                             1013
Niedrigster Saldo                                           982
Größter Rückgang                                             18
Längste Verlustserie                                          3
"Beenden mit Gewinn" geöffnet                                 0
  zuerst bei Coup                                             –
"Verlustbegrenzung" geöffnet                                  0
  zuerst bei Coup                                             –
Programm beendet in Zeile                                     –
Gezeigte Einsätze
  Einsatz                                                    11
  Treffer                                                     0
  Trefferquote                                           0,00 %
    Standardfehler                                       0,00 %
    95-%-Intervall                                0,00 … 0,00 %
    bei Zufall                                          14,86 %
    Abstand zum Zufall in Standardfehlern                     –
  Gewinn                                                      0
  Ergebnis                                                  -11
  Ergebnis je Stück Einsatz                           -100,00 %
    Standardfehler                                       0,00 %
    95-%-Intervall                          -100,00 … -100,00 %
    Abstand zu -2,70 % in Standardfehlern                     –
Virtuelle Einsätze (verdeckt)
  Einsatz                                                    12
  Treffer                                                     1
  Trefferquote                                          50,00 %
    Standardfehler                                      50,00 %
    95-%-Intervall                            -48,00 … 148,00 %
    bei Zufall                                          16,22 %
    Abstand zum Zufall in Standardfehlern                  0,68
  Gewinn                                                     36
  Ergebnis                                                   24
  Ergebnis je Stück Einsatz                            200,00 %
    Standardfehler                                     350,00 %
    95-%-Intervall                           -485,99 … 885,99 %
    Abstand zu -2,70 % in Standardfehlern                  0,58
Beträge in Stücken.
)");
}

TEST(SummaryReport, IsEnglishOutsideAGermanLocale)
{
    const auto result = run({}, ShownThenVirtual);
    const auto lines = result.lines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "Hit rate                                                     25.00 %"),
        lines.end())
        << result.out;
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "Result per unit staked (single number: -2.70 %)              56.52 %"),
        lines.end());
    EXPECT_EQ(lines.back(), "Amounts in units.");
}

TEST(SummaryReport, AWinWithoutAStakeIsNoBetAndNoHitButIsWon)
{
    // The sixth coup loses the five numbers; "Reset" takes the stake of the next bet back, but 1 still wins on it.
    const std::string script = "1 2 3 4 5 6\n:reset\n1\n";
    const std::string out = run({}, script).out;
    EXPECT_EQ(summaryRow(out, "Coups with a bet"), std::vector<std::string>{"1"});
    EXPECT_EQ(summaryRow(out, "Hits"), std::vector<std::string>{"0"});
    EXPECT_EQ(summaryRow(out, "Hit rate"), (std::vector<std::string>{"0.00", "%"}));
    EXPECT_EQ(summaryRow(out, "Total won"), std::vector<std::string>{"36"});
    EXPECT_EQ(summaryRow(out, "Longest losing run"), std::vector<std::string>{"1"});
    // The sessions report counts the same bets.
    EXPECT_EQ(run({"--format", "sessions"}, script).lines().back(), "-,1,1,7,7,1,5,36,31,31,5,end-of-file\r");
}

TEST(SummaryReport, HasTheExtremesOfTheBalancesShown)
{
    struct Case
    {
        const char* name;
        std::string script;
        const char* highest;
        const char* lowest;
        const char* drawdown;
        const char* final;
    };
    const std::vector<Case> cases{
        // The balance display goes on showing 995 after "Anfangssaldo" set 800, and the file ends.
        {"a start balance typed last", "1 2 3 4 5 6\n:start-balance 800\n", "1000", "995", "5", "800"},
        // The next coup books its 6 on the 5 already booked, from 800: 789 is shown, 800 never.
        {"a start balance typed before a coup", "1 2 3 4 5 6\n:start-balance 800\n7\n", "1000", "789", "211", "789"},
        {"a start balance above", "1 2 3 4 5 6\n:start-balance 2000\n", "1000", "995", "5", "2000"},
        {"the start of a session", ":start-balance 800\n", "1000", "1000", "0", "800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = run({}, c.script).out;
        EXPECT_EQ(summaryRow(out, "Highest balance"), std::vector<std::string>{c.highest});
        EXPECT_EQ(summaryRow(out, "Lowest balance"), std::vector<std::string>{c.lowest});
        EXPECT_EQ(summaryRow(out, "Largest drawdown"), std::vector<std::string>{c.drawdown});
        EXPECT_EQ(summaryRow(out, "Final balance"), std::vector<std::string>{c.final});
    }
}

TEST(SummaryReport, HasAColumnPerFileAndATotal)
{
    const testing::GermanLocale german;
    ScriptFolder folder;
    const std::string a = folder.write("a.txt", ShownThenVirtual);
    // Ends on the win goal of 1010 at line 6, and stops at a bad command that is never reached.
    const std::string b = folder.write("b.txt", ":hub 100 10\n:on-win-goal end\n1 2 3 4 5\n\n\n1\n2\n:bad\n");
    const std::string c = folder.write("c.txt", "1\n:bad\n");
    const auto result = run({a, b, c});
    EXPECT_EQ(result.status, 2);
    // The files by their names, without their folders.
    EXPECT_EQ(summaryRow(result.out, ""), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "Gesamt"}));
    EXPECT_EQ(summaryRow(result.out, "Coups eingegeben"), (std::vector<std::string>{"10", "6", "1", "17"}));
    EXPECT_EQ(summaryRow(result.out, "Endsaldo"), (std::vector<std::string>{"1013", "1031", "1000", "–"}));
    EXPECT_EQ(summaryRow(result.out, "Niedrigster Saldo"), (std::vector<std::string>{"982", "1000", "1000", "982"}));
    EXPECT_EQ(summaryRow(result.out, "\"Beenden mit Gewinn\" geöffnet"),
              (std::vector<std::string>{"0", "1", "0", "1"}));
    // The first opening is counted over the files in their order: after the ten coups of a.txt.
    EXPECT_EQ(summaryRow(result.out, "  zuerst bei Coup"), (std::vector<std::string>{"–", "6", "–", "16"}));
    EXPECT_EQ(summaryRow(result.out, "Programm beendet in Zeile"), (std::vector<std::string>{"–", "6", "–", "–"}));
    EXPECT_EQ(summaryRow(result.out, "Abgebrochen in Zeile"), (std::vector<std::string>{"–", "–", "2", "–"}));
}

TEST(SummaryReport, AsCsvHasARowPerVariantAndFileAndAColumnPerFigure)
{
    ScriptFolder folder;
    const std::string a = folder.write("a,1.txt", ShownThenVirtual);
    const std::string b = folder.write("b.txt", "1\n99\n");
    const auto result = run({"--format", "summary-csv", a, b});
    EXPECT_EQ(result.out.substr(0, result.out.find(',', 30)), "variant,options,file,coups,failed");
    const auto rows = csvSummary(result.out);
    ASSERT_EQ(rows.size(), 3U);
    const auto column = [&](const std::string& key) {
        std::vector<std::string> cells;
        for (const auto& row : rows) {
            cells.push_back(row.count(key) > 0 ? row.at(key) : "<missing>");
        }
        return cells;
    };
    using Cells = std::vector<std::string>;
    // The files by their names, then the total of them.
    EXPECT_EQ(column("file"), (Cells{"a,1.txt", "b.txt", ""}));
    EXPECT_EQ(column("variant"), (Cells{"", "", ""}));
    EXPECT_EQ(column("coups"), (Cells{"10", "2", "12"}));
    EXPECT_EQ(column("outside_range"), (Cells{"0", "1", "1"}));
    // Plain numbers for other programs; an empty field where the summary shows "–".
    EXPECT_EQ(column("hit_rate_pct"), (Cells{"25", "", "25"}));
    EXPECT_EQ(column("virtual_result_per_unit_pct"), (Cells{"200", "", "200"}));
    EXPECT_EQ(column("final_balance"), (Cells{"1013", "1000", ""}));
    // Every figure has its column, empty where the run has no value for it.
    EXPECT_EQ(column("sessions"), (Cells{"", "", ""}));

    // With variants, the options each was played with, common ones first, and a total per variant; from a file of
    // variants, one a line, as from the command line.
    const std::string variants = folder.write("variants.txt", "# a sweep\nFew=--hub 10,10\r\n\n  Many=\n");
    const auto compared =
        csvSummary(run({"--format", "summary-csv", "--games", "seven", "--variants", variants, a, b}).out);
    ASSERT_EQ(compared.size(), 6U);
    EXPECT_EQ(compared[0].at("variant"), "Few");
    EXPECT_EQ(compared[0].at("options"), "--games seven --hub 10,10");
    EXPECT_EQ(compared[2].at("file"), "");
    EXPECT_EQ(compared[5].at("variant"), "Many");
    EXPECT_EQ(compared[5].at("options"), "--games seven");
    EXPECT_EQ(compared[5].at("coups"), "12");
}

TEST(ShortLabels, TellFilesApartWithAsFewFoldersAsNeeded)
{
    ScriptFolder folder;
    std::filesystem::create_directories(folder.path("x"));
    std::filesystem::create_directories(folder.path("y"));
    const std::string x = folder.write("x/t.txt", "1\n");
    const std::string y = folder.write("y/t.txt", "1\n");
    const std::string other = folder.write("u.txt", "1\n");
    // A label joins its folders as the system writes paths.
    const auto native = [](const char* label) { return std::filesystem::path(label).make_preferred().string(); };
    EXPECT_EQ(summaryRow(run({x, y, other, x}).out, ""),
              (std::vector<std::string>{native("x/t.txt"), "(1)", native("y/t.txt"), "u.txt", native("x/t.txt"), "(2)",
                                        "Total"}));
}

// The standard error, in percent, of the result per unit staked of bets given as (stake, result): that of the mean
// residual result − R × stake over the mean stake, each bet one trial.
double resultPerUnitError(const std::vector<std::pair<double, double>>& bets)
{
    double stake = 0;
    double result = 0;
    for (const auto& [s, r] : bets) {
        stake += s;
        result += r;
    }
    double squares = 0;
    for (const auto& [s, r] : bets) {
        squares += (r - result / stake * s) * (r - result / stake * s);
    }
    const auto n = static_cast<double>(bets.size());
    return 100 * std::sqrt(squares / (n - 1) * n) / stake;
}

TEST(SummaryReport, GivesEachGroupsSpreadAnIntervalAndTheDistanceFromChance)
{
    ScriptFolder folder;
    const std::string a = folder.write("a.txt", ShownThenVirtual);
    const auto rows = csvSummary(run({"--format", "summary-csv", a, a}).out);
    ASSERT_EQ(rows.size(), 3U);
    const auto value = [&](const std::string& key, std::size_t row) {
        const std::string& cell = rows[row].at(key);
        return cell.empty() ? std::nan("") : std::stod(cell);
    };
    // The fixture's bets as (stake, result): 5 and 6 numbers shown and lost, 7 hidden and lost, 5 hidden and won;
    // the total row has them twice.
    const auto times = [](std::size_t count, const std::vector<std::pair<double, double>>& bets) {
        std::vector<std::pair<double, double>> all;
        for (std::size_t k = 0; k < count; ++k) {
            all.insert(all.end(), bets.begin(), bets.end());
        }
        return all;
    };
    for (std::size_t column : {0U, 2U}) {
        SCOPED_TRACE(column);
        const std::size_t copies = column == 0 ? 1 : 2;
        const auto bets = times(copies, {{5, -5}, {6, -6}, {7, -7}, {5, 31}});
        const double r = 100.0 * 13 / 23;
        const double error = resultPerUnitError(bets);
        EXPECT_NEAR(value("result_per_unit_se_pct", column), error, 1e-9);
        EXPECT_NEAR(value("result_per_unit_low_pct", column), r - 1.959963984540054 * error, 1e-9);
        EXPECT_NEAR(value("result_per_unit_high_pct", column), r + 1.959963984540054 * error, 1e-9);
        EXPECT_NEAR(value("result_per_unit_z", column), (r + 100.0 / 37) / error, 1e-9);
        EXPECT_NEAR(value("virtual_result_per_unit_se_pct", column),
                    resultPerUnitError(times(copies, {{7, -7}, {5, 31}})), 1e-9);
        // One hit in four bets, each a trial whatever its numbers; chance gives 23 numbers in 4 × 37.
        const auto n = static_cast<double>(bets.size());
        const double hitError = 100 * std::sqrt(0.25 * 0.75 / (n - 1));
        EXPECT_NEAR(value("hit_rate_se_pct", column), hitError, 1e-9);
        EXPECT_NEAR(value("hit_rate_chance_pct", column), 100.0 * 23 / 37 / 4, 1e-9);
        EXPECT_NEAR(value("hit_rate_z", column), (25 - 100.0 * 23 / 37 / 4) / hitError, 1e-9);
    }
    // Two shown bets that both lost: no spread, an interval of one point, no distance to tell.
    EXPECT_EQ(value("shown_result_per_unit_se_pct", 0), 0);
    EXPECT_EQ(value("shown_result_per_unit_low_pct", 0), -100);
    EXPECT_TRUE(std::isnan(value("shown_result_per_unit_z", 0)));

    const auto summary = run({a}).out;
    // The first interval is the hit rate's: the normal approximation, as wide as four bets make it.
    EXPECT_EQ(summaryRow(summary, "  95 % interval"), (std::vector<std::string>{"-24.00", "…", "74.00", "%"}));
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(Plot, DrawsTheCurveTheLimitsTheDialogsAndTheVirtualPlay)
{
    const testing::GermanLocale german;
    ScriptFolder folder;
    const std::string plot = folder.path("plot.svg");
    // The win goal of 1010 is passed on coup 6 and moved away; closing the threshold dialog leaves the next bets
    // hidden.
    const auto result = run({"--plot", plot, "--hub", "100,10", "--on-win", "close"}, "1 2 3 4 5 1 7 8 9\n");
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string svg = readFile(plot);
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0U);
    EXPECT_NE(svg.find("</svg>\n"), std::string::npos);
    EXPECT_NE(svg.find(">Saldoverlauf – -</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Coup</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Saldo (Stücke)</text>"), std::string::npos);
    EXPECT_EQ(occurrences(svg, "<polyline"), 1U);
    EXPECT_EQ(occurrences(svg, "<polygon"), 1U) << "one marker for the win goal";
    EXPECT_EQ(occurrences(svg, "fill-opacity=\"0.10\""), 1U) << "one stretch of virtual play";
    // The start balance, the play-start threshold (both 1000) and the first win goal are in range; the loss limit of
    // 900 and the new goal are not. The legend names what is drawn, and nothing else.
    EXPECT_EQ(occurrences(svg, "<path "), 3U);
    for (const std::string label :
         {">Saldo<", ">Anfangssaldo<", ">Gewinnziel<", ">Spielbeginn<", ">virtuelles Spiel<"}) {
        EXPECT_EQ(occurrences(svg, label), 1U) << label;
    }
    EXPECT_EQ(occurrences(svg, ">Verlustgrenze<"), 0U);
}

TEST(Plot, ShadesTheVirtualPlayOfTheHiddenBetsThatWereSettled)
{
    ScriptFolder folder;
    const std::string plot = folder.path("plot.svg");
    struct Case
    {
        const char* name;
        std::string script;
        const char* virtualStake;
        std::size_t stretches;
    };
    // Coup 7 hides the seven numbers it counted; coup 8 settles them.
    const std::vector<Case> cases{
        {"a hidden bet that the file ends before", "1\n2\n3\n4\n5\n6\n:play-start 0\n7\n", "0", 0},
        {"a hidden bet settled", "1\n2\n3\n4\n5\n6\n:play-start 0\n7\n8\n", "7", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = run({"--plot", plot}, c.script);
        const std::string hidden = result.out.substr(result.out.find("Virtual bets (hidden)"));
        EXPECT_EQ(summaryRow(hidden, "  Stake"), std::vector<std::string>{c.virtualStake});
        const std::string svg = readFile(plot);
        EXPECT_EQ(occurrences(svg, "fill-opacity=\"0.10\""), c.stretches);
        EXPECT_EQ(occurrences(svg, ">virtual play<"), c.stretches);
    }
}

TEST(Plot, StacksAPanelPerCurveOnOneCoupAxis)
{
    ScriptFolder folder;
    const std::string plot = folder.path("plot.svg");
    const std::string a = folder.write("a.txt", "1 2 3 4 5 6 7 8 9 10 11 12\n");
    const std::string b = folder.write("b.txt", ":play-start 0\n1 2 3 4 5 6\n");
    const auto result = run({"--plot", plot, "--variant", "Plain=", "--variant", "Hub=--hub 8,20", a, b});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string svg = readFile(plot);
    // File after file, each with its variants: four panels, each framed, named and with its curve.
    EXPECT_EQ(occurrences(svg, "<polyline"), 4U);
    EXPECT_EQ(occurrences(svg, "fill=\"none\" stroke=\"#333333\""), 4U);
    std::vector<std::size_t> names;
    for (const std::string& name :
         std::vector<std::string>{"Plain – a.txt", "Hub – a.txt", "Plain – b.txt", "Hub – b.txt"}) {
        names.push_back(svg.find("paint-order=\"stroke\">" + name + "</text>"));
        EXPECT_NE(names.back(), std::string::npos) << name;
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // The coup axis is labelled once, under the lowest panel: its 12 coups in ticks of 1 or 2.
    EXPECT_EQ(occurrences(svg, "text-anchor=\"middle\">12</text>"), 1U);
    // Each variant has one colour in every panel, and one line in the legend by its name.
    std::vector<std::string> strokes;
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) {
        const std::size_t colour = svg.find("stroke=\"", at) + 8;
        strokes.push_back(svg.substr(colour, 7));
    }
    EXPECT_EQ(strokes, (std::vector<std::string>{"#1f5fa8", "#e07b00", "#1f5fa8", "#e07b00"}));
    EXPECT_EQ(occurrences(svg, ">Plain</text>"), 1U);
    EXPECT_EQ(occurrences(svg, ">Hub</text>"), 1U);
    // Only b.txt plays virtually: the legend's swatches are those of its two variants, in their colours.
    EXPECT_EQ(occurrences(svg, "fill-opacity=\"0.15\""), 2U);
    EXPECT_NE(svg.find("fill=\"#1f5fa8\" fill-opacity=\"0.15\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#e07b00\" fill-opacity=\"0.15\""), std::string::npos);
    // One balance axis for all panels: each balance label stands once beside each of them.
    const std::size_t label = svg.find("text-anchor=\"end\">");
    ASSERT_NE(label, std::string::npos);
    const std::string first = svg.substr(label, svg.find('<', label) - label);
    EXPECT_EQ(occurrences(svg, first), 4U) << first;
    // The names stand above their frames, clear of what the panels draw.
    for (const std::string name : {"Plain – a.txt", "Hub – b.txt"}) {
        const std::size_t text = svg.rfind("<text", svg.find(">" + name + "</text>"));
        const double y = std::stod(svg.substr(svg.find("y=\"", text) + 3));
        std::ostringstream frame;
        frame << "y=\"" << std::fixed << std::setprecision(1) << y + 5 << '"';
        const std::size_t rect = svg.rfind("<rect", text); // the panel's frame, drawn just before its name
        EXPECT_EQ(svg.substr(svg.find("y=\"", rect), frame.str().size()), frame.str()) << name;
    }
    // The loss limit of the Hub variant is in range; there is no win goal in range in any panel.
    EXPECT_NE(svg.find(">Loss limit<"), std::string::npos);
    EXPECT_EQ(svg.find(">Win goal<"), std::string::npos);
}

TEST(Plot, GivesEachPanelItsOwnScaleWhenAsked)
{
    // A variant that loses and one that bets nothing: on one scale the flat one's labels are the loser's.
    ScriptFolder folder;
    const std::string plot = folder.path("plot.svg");
    const auto labelsOfPanels = [&](const std::string& scales) {
        const auto result = run({"--plot", plot, "--plot-scales", scales, "--variant", "Loses=--games seven",
                                 "--variant", "Flat=--games none"},
                                "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n");
        EXPECT_EQ(result.status, 0) << result.err;
        const std::string svg = readFile(plot);
        // Each panel's balance labels, drawn before its name.
        std::vector<std::string> panels(1);
        for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
            const std::string element = svg.substr(at, svg.find("</text>", at) - at);
            if (element.find("font-weight=\"bold\" stroke") != std::string::npos) {
                panels.emplace_back();
            } else if (element.find("text-anchor=\"end\"") != std::string::npos) {
                panels.back() += element.substr(element.find('>') + 1) + " ";
            }
        }
        panels.pop_back();
        return panels;
    };
    const auto shared = labelsOfPanels("shared");
    ASSERT_EQ(shared.size(), 2U);
    EXPECT_EQ(shared[0], shared[1]);
    const auto own = labelsOfPanels("own");
    ASSERT_EQ(own.size(), 2U);
    EXPECT_EQ(own[0], shared[0]) << "the loser's range is the range of all";
    EXPECT_NE(own[1], own[0]);
    EXPECT_NE(own[1].find("1000 "), std::string::npos) << own[1];
    EXPECT_EQ(run({"--plot-scales", "each"}).err,
              "vantora-replay: invalid value 'each' for --plot-scales; expected shared or own\n"
              "Try 'vantora-replay --help' for more.\n");
}

TEST(Plot, HasAPanelOfTheRunningResultAcrossTheSessions)
{
    ScriptFolder folder;
    const std::string plot = folder.path("plot.svg");
    const std::string script = "1 2 3 4 5 1\n1 2 3 4 5 6 7\n9 9\n";
    ASSERT_EQ(
        run({"--plot", plot, "--sessions", "--hub", "5,10", "--on-win-goal", "end", "--on-loss-limit", "end"}, script)
            .status,
        0);
    const std::string svg = readFile(plot);
    const std::size_t panel = svg.find(">Running result over the sessions</text>");
    ASSERT_NE(panel, std::string::npos);
    EXPECT_NE(svg.find(">Session</text>"), std::string::npos);
    // From 0 the sums after the sessions' results 31, −11 and 0, and after the last one again.
    const std::size_t points = svg.rfind("points=\"", panel);
    std::istringstream coordinates(svg.substr(points + 8, svg.find('"', points + 8) - points - 8));
    std::vector<double> ys;
    for (std::string point; coordinates >> point;) {
        ys.push_back(std::stod(point.substr(point.find(',') + 1)));
    }
    ASSERT_EQ(ys.size(), 5U);
    EXPECT_LT(ys[1], ys[0]);
    EXPECT_GT(ys[2], ys[1]);
    EXPECT_LT(ys[2], ys[0]);
    EXPECT_EQ(ys[3], ys[2]);
    EXPECT_EQ(ys[4], ys[3]);
    // Without a series, none.
    ASSERT_EQ(run({"--plot", plot}, script).status, 0);
    EXPECT_EQ(readFile(plot).find("Running result"), std::string::npos);
}

// The points of the polylines and polygons of a picture that have the given style, each as its list of (x, y).
std::vector<std::vector<std::pair<double, double>>> shapes(const std::string& svg, const std::string& style)
{
    std::vector<std::vector<std::pair<double, double>>> found;
    for (std::size_t at = svg.find(style); at != std::string::npos; at = svg.find(style, at + 1)) {
        const std::size_t start = svg.find("points=\"", at) + 8;
        std::istringstream coordinates(svg.substr(start, svg.find('"', start) - start));
        found.emplace_back();
        for (std::string point; coordinates >> point;) {
            found.back().emplace_back(std::stod(point), std::stod(point.substr(point.find(',') + 1)));
        }
    }
    return found;
}

TEST(Plot, DrawsASeriesBySessionCoupAsLinesWhenFewAndAsBandsWhenMany)
{
    ScriptFolder folder;
    const std::string plot = folder.path("plot.svg");
    // Few: three sessions of four coups, each its own line from 0 through the end of its coups.
    ASSERT_EQ(run({"--plot", plot, "--sessions", "--session-coups", "4"}, "1 2 3 4\n5 6 7 8\n9 1 2 3\n").status, 0);
    std::string svg = readFile(plot);
    EXPECT_NE(svg.find(">By coup of the session</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Results of the sessions</text>"), std::string::npos);
    const auto lines = shapes(svg, "stroke-opacity=\"0.7\"");
    ASSERT_EQ(lines.size(), 3U);
    for (const auto& line : lines) {
        EXPECT_EQ(line.size(), 5U);
    }
    EXPECT_EQ(svg.find("5–95 % of the sessions"), std::string::npos);
    EXPECT_EQ(occurrences(svg, ">Balance (units)</text>"), 1U) << "and the balance over the coups of the file";
    // Many: 400 sessions of 100 coups, as bands with the median between them, and no line of their own.
    ASSERT_EQ(run({"--plot", plot, "--random", "40000", "--seed", "5", "--sessions", "--session-coups", "100",
                   "--format", "summary-csv"})
                  .status,
              0);
    svg = readFile(plot);
    EXPECT_EQ(shapes(svg, "stroke-opacity=\"0.7\"").size(), 0U);
    const auto outer = shapes(svg, "fill-opacity=\"0.15\" points=");
    const auto inner = shapes(svg, "fill-opacity=\"0.35\" points=");
    ASSERT_EQ(outer.size(), 1U);
    ASSERT_EQ(inner.size(), 1U);
    ASSERT_EQ(outer[0].size(), inner[0].size());
    // Each polygon runs along its upper edge and back along its lower one: at every coup the 25–75 % band lies
    // within the 5–95 % one (a smaller y is higher up).
    const std::size_t n = outer[0].size() / 2;
    ASSERT_EQ(n, 101U);
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(outer[0][i].second, inner[0][i].second);
        EXPECT_GE(outer[0][2 * n - 1 - i].second, inner[0][2 * n - 1 - i].second);
        EXPECT_LE(inner[0][i].second, inner[0][2 * n - 1 - i].second);
    }
    // At most 24 bins of equal width in the histogram.
    const std::size_t bars = occurrences(svg, "fill-opacity=\"0.6\"");
    EXPECT_GE(bars, 2U);
    EXPECT_LE(bars, 24U);
    for (const char* label : {">5–95 % of the sessions<", ">25–75 %<", ">median<", ">expected, −stake/37<"}) {
        EXPECT_EQ(occurrences(svg, label), 1U) << label;
    }
    // One after the other over the coups of the file they would be a solid band: they are not drawn so, and the
    // legend names nothing of that panel.
    EXPECT_EQ(svg.find(">Balance (units)</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">Balance<"), std::string::npos);
    EXPECT_EQ(svg.find(">Start balance<"), std::string::npos);
    // Of two variants, only the one with few sessions has its panel over the coups: its name stands above it and in
    // the legend, the other's in the legend alone.
    ASSERT_EQ(run({"--plot", plot, "--random", "40000", "--seed", "5", "--format", "summary-csv", "--variant",
                   "Many=--session-coups 100", "--variant", "Few=--session-coups 10000"})
                  .status,
              0);
    svg = readFile(plot);
    EXPECT_EQ(occurrences(svg, ">Balance (units)</text>"), 1U);
    EXPECT_EQ(occurrences(svg, ">Many</text>"), 1U);
    EXPECT_EQ(occurrences(svg, ">Few</text>"), 2U);
}

TEST(Plot, TakesBackWithAnUndoTheStakesBehindTheExpectedLoss)
{
    // Each script with its coups taken back draws the line of the expected loss as the same script without them.
    struct Case
    {
        const char* name;
        std::vector<std::string> options;
        std::string withUndo;
        std::string without;
    };
    const std::vector<Case> cases{
        {"OneCoup", {"--sessions"}, "1 2 3 4 5 6 7\n:undo\n8 9 10\n", "1 2 3 4 5 6 8 9 10\n"},
        {"TwoCoups", {"--sessions"}, "1 2 3 4 5 6 7 8\n:undo\n:undo\n9 10\n", "1 2 3 4 5 6 9 10\n"},
        {"InALaterSession",
         {"--session-coups", "8"},
         "1 2 3 4 5 6 7 8\n1 2 3 4 5 6 7\n:undo\n9\n",
         "1 2 3 4 5 6 7 8\n1 2 3 4 5 6 9\n"},
    };
    ScriptFolder folder;
    const std::string plot = folder.path("plot.svg");
    const std::string style = "stroke-width=\"1.5\" stroke-dasharray=\"6 4\" points=";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"--plot", plot};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(run(args, c.without).status, 0);
        const auto expected = shapes(readFile(plot), style);
        ASSERT_EQ(expected.size(), 1U);
        // The loss is there to take back.
        EXPECT_LT(expected[0].front().second, expected[0].back().second);
        ASSERT_EQ(run(args, c.withUndo).status, 0);
        EXPECT_EQ(shapes(readFile(plot), style), expected);
    }
}

TEST(Plot, KeepsTheRunningResultOfAnyNumberOfSessionsInFewPoints)
{
    PlotCurve curve("c");
    for (int k = 1; k <= 5000; ++k) {
        curve.endSession(k % 2 == 0 ? 3 : -1);
    }
    EXPECT_EQ(curve.sessions(), 5000);
    EXPECT_EQ(curve.runningResult(), 2500 * 3 - 2500);
    const auto& points = curve.sessionPoints();
    EXPECT_LE(points.size(), 1024U);
    EXPECT_GE(points.size(), 512U);
    const std::int64_t per = curve.sessionsPerPoint();
    EXPECT_EQ(per, 8);
    for (std::size_t k = 0; k < points.size(); ++k) {
        // After an even number n of sessions the sum is n / 2 × 2.
        EXPECT_EQ(points[k], static_cast<std::int64_t>(k + 1) * per) << k;
    }
}

TEST(Plot, StaysTheSameSizeForALongPermanence)
{
    ScriptFolder folder;
    std::string permanence;
    for (int i = 0; i < 300000; ++i) {
        permanence += std::to_string(i * 13 % 37) + "\n";
    }
    const std::string plot = folder.path("long.svg");
    const auto result = run({"--plot", plot, "--games", "seven,favourite"}, permanence);
    EXPECT_EQ(result.status, 0);
    const std::string svg = readFile(plot);
    // At most four points for each of the 1024 buckets.
    const std::size_t points = svg.find("points=\"", svg.find("<polyline"));
    const std::string curve = svg.substr(points, svg.find('"', points + 8) - points);
    EXPECT_LE(occurrences(curve, ","), 4 * 1024U);
    EXPECT_GT(occurrences(curve, ","), 1000U);
    EXPECT_LT(svg.size(), 200'000U);
}

struct WriteFailure
{
    const char* name;
    std::string plot;
    std::string message;
};

class UnwritablePlot : public ::testing::TestWithParam<WriteFailure>
{};

TEST_P(UnwritablePlot, IsReportedWithItsReasonAndStatusTwo)
{
    const auto result = run({"--plot", GetParam().plot}, "1\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "vantora-replay: " + GetParam().plot + ": cannot write the plot: " + GetParam().message + "\n");
}

TEST(Plot, WhereItCannotBeWrittenStopsTheRunBeforeItPlays)
{
    const auto result = run({"--plot", "/no/such/folder/plot.svg"}, "1\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "") << "nothing played";
}

std::vector<WriteFailure> writeFailures()
{
    std::vector<WriteFailure> failures{{"NoSuchFolder", "/no/such/folder/plot.svg", "No such file or directory"}};
#ifndef _WIN32
    // Windows has no device on which every write fails for a full disk.
    failures.push_back({"DiskFull", "/dev/full", "No space left on device"});
#endif
    return failures;
}

INSTANTIATE_TEST_SUITE_P(Plot, UnwritablePlot, ::testing::ValuesIn(writeFailures()), vantora::testing::CaseName{});

// Standard output on a full disk: every write fails.
class FullDisk : public std::streambuf
{
protected:
    int_type overflow(int_type) override
    {
        errno = ENOSPC;
        return traits_type::eof();
    }
    std::streamsize xsputn(const char*, std::streamsize) override
    {
        errno = ENOSPC;
        return 0;
    }
};

TEST(Report, ThatCannotBeWrittenIsReportedWithItsReasonAndStatusTwo)
{
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {"--format", "jsonl"}, {"--format", "csv"}, {"--help"}}) {
        FullDisk full;
        std::ostream out(&full);
        std::istringstream in("1\n2\n");
        std::ostringstream err;
        EXPECT_EQ(runReplay(args, in, out, err), 2);
        EXPECT_EQ(err.str(), "vantora-replay: cannot write the report: No space left on device\n");
    }
}

} // namespace
} // namespace vantora::replay
