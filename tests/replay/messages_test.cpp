// SPDX-License-Identifier: GPL-3.0-or-later
// What vantora-replay tells on standard error, and what it costs: echoed texts escaped and cut, at most ten messages
// of a kind per file, coups outside 0 to 36, texts longer than the window's input takes.

#include "tests/replay/replay_run.h"
#include "tools/replay/replay_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>

namespace vantora::replay {
namespace {

using testing::field;
using testing::records;
using testing::run;
using testing::ScriptFolder;

const std::string NotAnInteger = "' ist kein gültiger Integerwert.\n";
const std::string Outside = "' is not a number from 0 to 36; played as typed\n";

TEST(Messages, EchoedTextsAreEscapedAndCutAfterEightyCharacters)
{
    ScriptFolder folder;
#ifdef _WIN32
    // Windows allows no control character in a file's name.
    const std::string name = "there.txt";
    const std::string shown = folder.path(name);
#else
    const std::string name = "tab\there.txt";
    const std::string shown = folder.path("tab\\there.txt");
#endif
    // The escape character counts as one: with "c" and 78 sevens the piece is cut after 80 characters.
    const std::string file = folder.write(name, "\x1b"
                                                "c" +
                                                    std::string(100, '7') + "x\n:\x07\x7f\xff\n");
    const auto result = run({file});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, shown +
                              ":1: '\\x1b"
                              "c" +
                              std::string(78, '7') + "…" + NotAnInteger + shown +
                              ":2: unknown command ':\\x07\\x7f\\xff'\n");
}

TEST(Messages, AtMostTenOfAKindPerFileThenTheirCount)
{
    ScriptFolder folder;
    // Twelve failed entries and twelve coups outside 0 to 36 in the first file, one of each in the second.
    std::string lines;
    for (int i = 0; i < 12; ++i) {
        lines += "q" + std::to_string(i) + " 4" + std::to_string(i) + "\n";
    }
    const std::string many = folder.write("many.txt", lines);
    const std::string few = folder.write("few.txt", "y 99\n");
    const auto result = run({many, few});
    EXPECT_EQ(result.status, 1);
    std::string expected;
    for (int i = 0; i < 10; ++i) {
        const std::string at = many + ":" + std::to_string(i + 1) + ": '";
        expected += at + "q" + std::to_string(i) + NotAnInteger + at + "4" + std::to_string(i) + Outside;
    }
    expected += many + ": 2 more values that failed the integer conversion\n" + many + ": 2 more coups outside 0–36\n" +
                few + ":1: 'y" + NotAnInteger + few + ":1: '99" + Outside;
    EXPECT_EQ(result.err, expected);
}

TEST(Messages, ACoupOutsideZeroToThirtySixIsPlayedAsTypedCountedAndToldWithoutChangingTheStatus)
{
    const std::string script = "1618\n-3,37\n5\n";
    const auto result = run({"--format", "jsonl"}, script);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "-:1: '1618" + Outside + "-:2: '-3" + Outside + "-:2: '37" + Outside);
    const auto lines = result.lines();
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(field(lines[3], "history"), "[5,37,-3,1618,37,37,37,37,37,37,37,37]");
    EXPECT_EQ(testing::summaryRow(run({}, script).out, "Numbers outside 0–36"), std::vector<std::string>{"3"});
}

TEST(Messages, OfAnItemAreToldOnceWhateverTheVariants)
{
    const auto result = run({"--variant", "A=", "--variant", "B=--games none"}, "x\n99\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "-:1: 'x" + NotAnInteger + "-:2: '99" + Outside);
}

TEST(Messages, TellEachRefusedTextAsRefusedWhenItChangesAndComesBack)
{
    // Short and long texts, some in the message's quotes, repeated and alternating, for one variant and for two
    // that share them.
    const std::vector<std::string> texts = {"a", "bb", "bb", "a", "'q'", "a-text-longer-than-a-short-string-holds",
                                            "'", "a"};
    std::string script;
    std::string expected;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        script += ":hub " + texts[i] + " 10\n";
        expected += "-:" + std::to_string(i + 1) + ": '" + texts[i] + NotAnInteger;
    }
    for (const auto& variants : {std::vector<std::string>{}, {"--variant", "A=", "--variant", "B=--games none"}}) {
        const auto result = run(variants, script);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, expected);
    }
}

TEST(Messages, OfOneVariantAloneNameItAndAreCountedApart)
{
    // B's start balance sits at the edge of the integer range: from the seventh coup on, each limit dialog's
    // proposal no longer converts. A fails only the "x" that both meet.
    const std::string script = "x\n23\n27\n18\n15\n13\n2\n22\n3\n28\n36\n14\n25\n";
    const std::vector<std::string> variants = {"--variant", "A=", "--variant",
                                               "B=--start-balance=-2147483640 --hub 10,10"};
    const auto result = run(variants, script);
    EXPECT_EQ(result.status, 1);
    std::string expected = "-:1: 'x" + NotAnInteger;
    for (int line = 8; line <= 12; ++line) {
        const std::string message = "-:" + std::to_string(line) + ": variant 'B': '-4294967234" + NotAnInteger;
        expected += message + message;
    }
    expected += "-: variant 'B': 2 more values that failed the integer conversion\n";
    EXPECT_EQ(result.err, expected);
    EXPECT_EQ(testing::summaryRow(result.out, "Failed entries"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(testing::summaryRow(result.out, "Failed dialog fields"), (std::vector<std::string>{"0", "12"}));

    // The first variant's failures are named as well when the others do not share them.
    const auto swapped = run({variants[2], variants[3], variants[0], variants[1]}, script);
    EXPECT_NE(swapped.err.find("-:8: variant 'B': '-4294967234"), std::string::npos) << swapped.err;
}

TEST(Messages, AFileWithoutACoupIsWarnedOfWithoutChangingTheStatus)
{
    ScriptFolder folder;
    const std::string empty = folder.write("empty.txt", "");
    const std::string commands = folder.write("commands.txt", "# no coup\n:games seven\n:reset\n");
    const std::string journal = folder.write("journal.txt", ":coup \"17\"\n");
    const auto result = run({empty, commands, journal});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "vantora-replay: " + empty + ": warning: the file holds no coup\nvantora-replay: " +
                              commands + ": warning: the file holds no coup\n");
}

TEST(Messages, FollowTheLocale)
{
    const testing::GermanLocale german;
    std::string script;
    for (int i = 0; i < 11; ++i) {
        script += "40\n";
    }
    const auto result = run({}, script);
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1),
              "-:1: '40' ist keine Zahl von 0 bis 36; wie eingegeben gespielt\n");
    EXPECT_NE(result.err.find("\n-: 1 weiterer Coup außerhalb 0–36\n"), std::string::npos) << result.err;
}

TEST(Messages, OfAMalformedCommandFollowTheLocale)
{
    const testing::GermanLocale german;
    for (const auto& [line, message] : std::vector<std::pair<std::string, std::string>>{
             {":open xyz", "fehlerhafter Befehl ':open xyz'; richtig ist :open "},
             {":answer hub \"5", "fehlerhafter Befehl ':answer hub \"5': ein Text ohne sein schließendes "},
             {":hub 1", "fehlerhafter Befehl ':hub 1'; richtig ist :hub MAXLOSS GOAL\n"}}) {
        SCOPED_TRACE(line);
        const auto result = run({}, line + "\n1\n");
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err.rfind("-:1: " + message, 0), 0U) << result.err;
    }
}

TEST(LongTexts, AreCutWhereTheWindowsInputCutsThem)
{
    // The input takes 32767 characters of a pasted text: here only zeros, which read as 0.
    const auto out = records(std::string(40000, '0') + "17\n");
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(field(out[0], "input").size(), 32767U + 2);
    EXPECT_EQ(field(out[0], "error"), "null");
    EXPECT_EQ(field(out[0], "history"), "[0,37,37,37,37,37,37,37,37,37,37,37]");
}

TEST(LongTexts, CountCharactersAsTheWindowDoes)
{
    // UTF-16 code units: a character of four bytes takes two.
    const std::string clef = "\xF0\x9D\x84\x9E";
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        text += clef;
    }
    EXPECT_EQ(typedText(text).size(), 16383U * 4);
    EXPECT_EQ(typedText(std::string(32767, '1')).size(), 32767U);
    EXPECT_EQ(typedText(std::string(32768, '1')).size(), 32767U);
}

} // namespace
} // namespace vantora::replay
