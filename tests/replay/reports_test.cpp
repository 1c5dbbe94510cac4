// SPDX-License-Identifier: GPL-3.0-or-later
// The csv and summary reports and the plot.

#include "replay_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vantora::replay {
namespace {

using testing::run;
using testing::ScriptFolder;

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
    const auto result = run({}, ShownThenVirtual);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, R"(                                  -
Coups eingegeben                 10
Fehleingaben                      1
Coups mit Einsatz                 4
Einsatz gesamt                   23
Treffer                           1
Gewinn gesamt                    36
Endsaldo                       1013
Höchster Saldo                 1013
Niedrigster Saldo               982
Größter Rückgang                 18
Längste Verlustserie              3
"Beenden mit Gewinn" geöffnet     0
"Verlustbegrenzung" geöffnet      0
Programm beendet in Zeile         –
Gezeigte Einsätze
  Einsatz                        11
  Treffer                         0
  Gewinn                          0
  Ergebnis                      -11
Virtuelle Einsätze (verdeckt)
  Einsatz                        12
  Treffer                         1
  Gewinn                         36
  Ergebnis                       24
Beträge in Stücken.
)");
}

// The cells of the summary row that starts with the label.
std::vector<std::string> summaryRow(const std::string& summary, const std::string& label)
{
    std::istringstream lines(summary);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(label, 0) == 0) {
            std::istringstream cells(line.substr(label.size()));
            return {std::istream_iterator<std::string>(cells), std::istream_iterator<std::string>()};
        }
    }
    return {};
}

TEST(SummaryReport, HasAColumnPerFileAndATotal)
{
    ScriptFolder folder;
    const std::string a = folder.write("a.txt", ShownThenVirtual);
    // Ends on the win goal of 1010 at line 6, and stops at a bad command that is never reached.
    const std::string b = folder.write("b.txt", ":hub 100 10\n:on-win-goal end\n1 2 3 4 5\n\n\n1\n2\n:bad\n");
    const std::string c = folder.write("c.txt", "1\n:bad\n");
    const auto result = run({a, b, c});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(summaryRow(result.out, ""), (std::vector<std::string>{a, b, c, "Gesamt"}));
    EXPECT_EQ(summaryRow(result.out, "Coups eingegeben"), (std::vector<std::string>{"10", "6", "1", "17"}));
    EXPECT_EQ(summaryRow(result.out, "Endsaldo"), (std::vector<std::string>{"1013", "1031", "1000", "–"}));
    EXPECT_EQ(summaryRow(result.out, "Niedrigster Saldo"), (std::vector<std::string>{"982", "1000", "1000", "982"}));
    EXPECT_EQ(summaryRow(result.out, "\"Beenden mit Gewinn\" geöffnet"),
              (std::vector<std::string>{"0", "1", "0", "1"}));
    EXPECT_EQ(summaryRow(result.out, "Programm beendet in Zeile"), (std::vector<std::string>{"–", "6", "–", "–"}));
    EXPECT_EQ(summaryRow(result.out, "Abgebrochen in Zeile"), (std::vector<std::string>{"–", "–", "2", "–"}));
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
    // The start balance and the first win goal are in range; the loss limit of 900 and the new goal are not.
    EXPECT_EQ(occurrences(svg, "<path "), 2U);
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

TEST(Plot, ThatCannotBeWrittenIsAnError)
{
    ScriptFolder folder;
    const std::string plot = folder.path("no/such/folder/plot.svg");
    const auto result = run({"--plot", plot}, "1\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "vantora-replay: " + plot + ": cannot write the plot\n");
}

} // namespace
} // namespace vantora::replay
