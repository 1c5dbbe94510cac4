// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/script_reader.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

namespace vantora::script {
namespace {

// What a reader hands out, as text: "C1:17" for a coup on line 1, "K2::reset" for a command on line 2.
std::vector<std::string> itemsOf(ScriptReader& reader)
{
    std::vector<std::string> items;
    // The step calls next() again, so the loop stops at the first End item, which is not listed
    // itself.
    for (ScriptItem item = reader.next(); item.kind != ScriptItem::Kind::End; item = reader.next()) {
        items.push_back((item.kind == ScriptItem::Kind::Coup ? "C" : "K") + std::to_string(item.line) + ":" +
                        std::string(item.text));
    }
    return items;
}

std::vector<std::string> itemsOf(const std::string& script)
{
    std::istringstream in(script);
    ScriptReader reader(in);
    return itemsOf(reader);
}

// The same, as blocks of items take them: a block takes most coups in one copy of the stretch of input they lie in.
std::vector<std::string> itemsByBlocks(const std::string& script)
{
    std::istringstream in(script);
    ScriptReader reader(in);
    std::vector<std::string> items;
    ItemBlock block;
    // atEnd() is asked before each fill. A fill that finds only the end adds nothing, and the
    // inner loop then does nothing.
    while (!reader.atEnd()) {
        reader.fill(block, true);
        for (std::size_t i = 0; i < block.size(); ++i) {
            const ScriptItem item = block[i];
            items.push_back((item.kind == ScriptItem::Kind::Coup ? "C" : "K") + std::to_string(item.line) + ":" +
                            std::string(item.text));
        }
        // fill() keeps what the block already holds, so without this the items of one round would
        // be listed again in the next.
        block.clear();
    }
    return items;
}

struct ReaderCase
{
    const char* name;
    std::string script;
    // The expected items in order, in the form itemsOf() writes; empty when the script holds
    // nothing to hand out.
    std::vector<std::string> items;
};

class ScriptReaderCases : public ::testing::TestWithParam<ReaderCase>
{};

// Each row is read twice, by next() and by fill(), against the same list, so a difference between
// the two ways fails the row.
TEST_P(ScriptReaderCases, CutsTheScriptIntoCoupsAndCommands)
{
    EXPECT_EQ(itemsOf(GetParam().script), GetParam().items);
    EXPECT_EQ(itemsByBlocks(GetParam().script), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptReaderCases,
    ::testing::Values(ReaderCase{"OneCoupPerLine", "17\n12\n", {"C1:17", "C2:12"}},
                      ReaderCase{"Commas", "12,13,16,18,0,12", {"C1:12", "C1:13", "C1:16", "C1:18", "C1:0", "C1:12"}},
                      ReaderCase{"BlanksAndTabs", "12 13\t16", {"C1:12", "C1:13", "C1:16"}},
                      ReaderCase{"SquareBrackets", "[12, 13, 16]", {"C1:12", "C1:13", "C1:16"}},
                      ReaderCase{"EmptyPiecesDropped", ";;12;;13; ,", {"C1:12", "C1:13"}},
                      ReaderCase{"CrlfAndNoFinalNewline", "1\r\n2\r\n3", {"C1:1", "C2:2", "C3:3"}},
                      ReaderCase{"ByteOrderMarkRemoved",
                                 "\xEF\xBB\xBF"
                                 "5\n:reset",
                                 {"C1:5", "K2::reset"}},
                      ReaderCase{"ByteOrderMarkOnlyAtTheStart",
                                 "5\n\xEF\xBB\xBF"
                                 "6",
                                 {"C1:5", "C2:\xEF\xBB\xBF"
                                          "6"}},
                      ReaderCase{"PartOfAMarkIsText",
                                 "\xEF\xBB"
                                 "7",
                                 {"C1:\xEF\xBB"
                                  "7"}},
                      ReaderCase{"EmptyAndBlankLinesCounted", "\n  \t\n\r\n5", {"C4:5"}},
                      ReaderCase{"CommentAfterBlanksAndTabs", " \t# 17 is not a coup\n7", {"C2:7"}},
                      ReaderCase{"HashAfterASeparatorIsACoup", ",#\n", {"C1:#"}},
                      ReaderCase{"HashInsideAPiece", "1#2", {"C1:1#2"}},
                      ReaderCase{"CommandIsTheWholeLine", ":hub 100 50 \r\n8", {"K1::hub 100 50 ", "C2:8"}},
                      ReaderCase{"CommandOnlyAtTheFirstCharacter", " :reset", {"C1::reset"}},
                      ReaderCase{"CommandWithoutNewline", "1\n:games none", {"C1:1", "K2::games none"}},
                      ReaderCase{"LoneCarriageReturnIsText", "12\r13\n5\r", {"C1:12\r13", "C2:5\r"}},
                      ReaderCase{"NothingButAMark", "\xEF\xBB\xBF", {}},
                      ReaderCase{"KindsOfLinesInTurn",
                                 "1,2\n# x\n3 4#5\r\n:reset\n6,\r\n\n7\r8\n9",
                                 {"C1:1", "C1:2", "C3:3", "C3:4#5", "K4::reset", "C5:6", "C7:7\r8", "C8:9"}}),
    vantora::testing::CaseName{});

// An interactive input: one byte per read, nothing ever waiting.
class TrickleBuffer : public std::streambuf
{
public:
    explicit TrickleBuffer(std::string text) : text_(std::move(text)) {}

    int waits = 0;

protected:
    // The stream calls this whenever its get area is used up. The area set here is one byte long,
    // so the next byte needs another call. At the end pos_ stays put, and further calls give eof
    // again.
    int_type underflow() override
    {
        if (pos_ == text_.size()) {
            return traits_type::eof();
        }
        current_ = text_[pos_++];
        setg(&current_, &current_, &current_ + 1);
        // to_int_type() goes through unsigned char, so no byte of the text can equal eof.
        return traits_type::to_int_type(current_);
    }
    // in_avail() gets this answer when the get area is empty: 0 means that nothing is known to be
    // waiting, whereas -1 would announce the end.
    std::streamsize showmanyc() override { return 0; }

private:
    std::string text_;
    std::size_t pos_ = 0;
    // The get area points at this byte after underflow() has returned, so it has to be a member
    // and not a local.
    char current_ = 0;
};

TEST(ScriptReader, ReadsAnInputThatArrivesByteByByteAndShowsProgressBeforeEachWait)
{
    // The mark, both CRLF pairs and every piece arrive split over several reads. The items are
    // "C2:12", "C2:13", "K3::reset", "C4:1" and "C4:2".
    const std::string script = "\xEF\xBB\xBF# permanence\r\n12,13\r\n:reset\r\n[1 2]";
    TrickleBuffer trickle(script);
    std::istream in(&trickle);
    ScriptReader reader(in);
    int waits = 0;
    reader.setBeforeWait([&] { ++waits; });
    EXPECT_EQ(itemsOf(reader), itemsOf(script));
    // Each of the 37 bytes takes a read of its own; the read that finds the end may add a wait,
    // hence no exact count.
    EXPECT_GE(waits, static_cast<int>(script.size()));
}

TEST(ScriptReader, FillsABlockWithWhatIsWaitingAndWaitsOnlyWhenAskedTo)
{
    TrickleBuffer trickle("12,13\n:reset\n");
    std::istream in(&trickle);
    ScriptReader reader(in);
    int waits = 0;
    reader.setBeforeWait([&] { ++waits; });
    ItemBlock block;
    reader.fill(block, false);
    EXPECT_TRUE(block.empty()) << "nothing is ever waiting in a trickle";
    EXPECT_EQ(waits, 0);
    // Allowed to wait, fill() reads on only until it has an item: the comma completes "12", and
    // "13" is left for a later call.
    reader.fill(block, true);
    ASSERT_EQ(block.size(), 1U);
    EXPECT_EQ(block[0].text, "12");
    EXPECT_GT(waits, 0);

    // A file is all there: one fill takes every item, and one that may wait finds the end.
    std::istringstream file("1\n:reset\n[2, 3]");
    ScriptReader whole(file);
    ItemBlock all;
    whole.fill(all, false);
    // The four are "1", ":reset", "2" and "3". The assertions on the size stop the test before an
    // index could run past the block.
    ASSERT_EQ(all.size(), 4U);
    whole.fill(all, true);
    EXPECT_TRUE(whole.atEnd());
    ASSERT_EQ(all.size(), 4U);
    EXPECT_EQ(all[1].kind, ScriptItem::Kind::Command);
    EXPECT_EQ(all[3].text, "3");
    EXPECT_EQ(all[3].line, 3U);
}

// The first item is cut at the limit, and the other two thirds of the sevens are dropped up to the
// comma: they don't come back as further items.
TEST(ScriptReader, KeepsNoMoreOfAPieceThanItsLimit)
{
    std::istringstream in(std::string(3 * ScriptReader::MaxItemBytes, '7') + ",8");
    ScriptReader reader(in);
    EXPECT_EQ(reader.next().text.size(), ScriptReader::MaxItemBytes);
    EXPECT_EQ(reader.next().text, "8");
}

TEST(ScriptReader, HandsOutTheCoupsOfOneLongLineOneByOne)
{
    std::string line;
    for (int i = 0; i < 200000; ++i) {
        // The line grows to 545940 bytes and ends with a comma, which must not yield an empty last
        // item.
        line += std::to_string(i % 37) + ",";
    }
    std::istringstream in(line);
    ScriptReader reader(in);
    int count = 0;
    for (ScriptItem item = reader.next(); item.kind != ScriptItem::Kind::End; item = reader.next()) {
        // count is also the index of the item expected, so the 38th must be "0" again. ASSERT ends
        // the test at the first wrong item instead of reporting thousands.
        ASSERT_EQ(item.text, std::to_string(count % 37));
        ASSERT_EQ(item.line, 1U);
        ++count;
    }
    // Catches a reader that ends early, which the checks inside the loop can't see.
    EXPECT_EQ(count, 200000);
}

} // namespace
} // namespace vantora::script
