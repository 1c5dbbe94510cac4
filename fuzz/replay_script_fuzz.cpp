// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: vantora-replay on any bytes, in process. An input that starts with "--" carries the command line on its
// first line, cut at blanks: options, which may name a plot (--plot=NAME), a file of variants (--variants=NAME, its
// lines the input's up to its first empty line) and threads (--jobs=N, up to 4); and file names, each a file in a
// folder of the run that holds the script (a name after "!" is one that does not exist, "-" standard input). The rest
// of the input is the script, on standard input when no file is named, or with --random the random tables of a fixed
// seed. Whatever the bytes, the run must end with a status of 0, 1 or 2, say why on the error stream when the status
// is not 0 (with status 0 only coups outside 0 to 36 are told there), write no raw control character to the error
// stream or to a report a terminal shows (the summary, the help), and write a report that is valid UTF-8 in its
// format: one JSON object per line for jsonl and sessions-jsonl, with no raw control character, each record of a series
// with its session, rows of the header's width for the csv ones (which keep the bytes raw); the plot is valid UTF-8
// with no control character outside its line ends.
#include "tools/replay/command_line.h"
#include "tools/replay/run_replay.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using vantora::replay::CommandLine;
using vantora::replay::ReportFormat;

[[noreturn]] void fail(std::string_view what, std::string_view detail)
{
    std::fprintf(stderr, "%.*s:\n%.*s\n", static_cast<int>(what.size()), what.data(), static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t code = 0;
        std::size_t length = 1;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1FU;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0FU;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07U;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3FU);
        }
        constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// A JSON reader that only says whether the text is one well-formed value.
class JsonCheck
{
public:
    explicit JsonCheck(std::string_view text) : text_(text) {}

    bool isObject() { return peek() == '{' && value(0) && pos_ == text_.size(); }

private:
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    bool eat(char c)
    {
        if (peek() != c) {
            return false;
        }
        ++pos_;
        return true;
    }
    bool eat(std::string_view word)
    {
        if (text_.substr(pos_, word.size()) != word) {
            return false;
        }
        pos_ += word.size();
        return true;
    }

    bool value(int depth)
    {
        if (depth > 16) {
            return false;
        }
        switch (peek()) {
        case '{':
            return container('}', depth, true);
        case '[':
            return container(']', depth, false);
        case '"':
            return string();
        case 't':
            return eat("true");
        case 'f':
            return eat("false");
        case 'n':
            return eat("null");
        default:
            return number();
        }
    }

    bool container(char close, int depth, bool keys)
    {
        ++pos_;
        if (eat(close)) {
            return true;
        }
        do {
            if (keys && !(string() && eat(':'))) {
                return false;
            }
            if (!value(depth + 1)) {
                return false;
            }
        } while (eat(','));
        return eat(close);
    }

    bool string()
    {
        if (!eat('"')) {
            return false;
        }
        while (pos_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[pos_++]);
            if (c == '"') {
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            if (c != '\\') {
                continue;
            }
            const char escape = peek();
            ++pos_;
            if (escape == 'u') {
                for (int k = 0; k < 4; ++k) {
                    if (std::string_view("0123456789abcdefABCDEF").find(peek()) == std::string_view::npos ||
                        peek() == '\0') {
                        return false;
                    }
                    ++pos_;
                }
            } else if (std::string_view("\"\\/bfnrt").find(escape) == std::string_view::npos || escape == '\0') {
                return false;
            }
        }
        return false;
    }

    bool number()
    {
        const std::size_t start = pos_;
        eat('-');
        if (!eat('0')) {
            if (peek() < '1' || peek() > '9') {
                return false;
            }
            while (peek() >= '0' && peek() <= '9') {
                ++pos_;
            }
        }
        return pos_ > start;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// The number of fields of each row of an RFC 4180 text; nothing when a quoted field is not closed or a quote stands
// inside an unquoted field.
std::optional<std::vector<std::size_t>> csvRowWidths(std::string_view text)
{
    std::vector<std::size_t> widths;
    std::size_t fields = 1;
    std::size_t i = 0;
    bool fieldStart = true;
    while (i < text.size()) {
        const char c = text[i];
        if (fieldStart && c == '"') {
            ++i;
            for (;;) {
                if (i >= text.size()) {
                    return std::nullopt;
                }
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            fieldStart = false;
            if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                return std::nullopt;
            }
            continue;
        }
        fieldStart = false;
        if (c == '"') {
            return std::nullopt;
        }
        if (c == ',') {
            ++fields;
            fieldStart = true;
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            i += c == '\r' ? 1 : 0;
            widths.push_back(fields);
            fields = 1;
            fieldStart = true;
        }
        ++i;
    }
    if (!fieldStart || fields > 1) {
        return std::nullopt; // the last row has no line end
    }
    return widths;
}

// The folder of this run's files.
const std::filesystem::path& runFolder()
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantora-replay-fuzz-" + std::to_string(std::random_device{}()));
    return folder;
}

// A name as a file of the folder can have it: no folder separator, no NUL, neither "." nor "..".
std::string fileName(std::string_view name)
{
    std::string file(name);
    std::replace(file.begin(), file.end(), '/', '_');
    std::replace(file.begin(), file.end(), '\0', '_');
    if (file.empty() || file == "." || file == "..") {
        file.insert(0, "_");
    }
    return file;
}

// The command line of the first line of an input that starts with "--", its files made in the run's folder; the rest
// of the input is the script. Nothing is read from or written to a place outside the folder.
struct Run
{
    std::vector<std::string> args;
    std::vector<std::filesystem::path> files; // made, to be checked or removed
    std::optional<std::filesystem::path> plot;
    bool namesFiles = false;
};

Run commandLineOf(std::string_view& input)
{
    Run run;
    if (!input.starts_with("--")) {
        return run;
    }
    const std::size_t end = std::min(input.find('\n'), input.size());
    std::string_view line = input.substr(0, end);
    input.remove_prefix(std::min(end + 1, input.size()));
    std::vector<std::string_view> names;
    while (!line.empty()) {
        const std::size_t blank = std::min(line.find(' '), line.size());
        const std::string_view arg = line.substr(0, blank);
        line.remove_prefix(std::min(blank + 1, line.size()));
        if (arg.empty() || arg == "--") {
            continue;
        }
        if (arg.starts_with("--plot=")) {
            run.plot = runFolder() / fileName(arg.substr(7));
            run.args.push_back("--plot=" + run.plot->string());
        } else if (arg.starts_with("--variants=")) {
            // The variants' file: the input's lines up to its first empty one.
            const std::size_t blankLine = input.find("\n\n");
            const std::size_t length = std::min(blankLine, input.size());
            const std::filesystem::path file = runFolder() / fileName(arg.substr(11));
            std::ofstream(file, std::ios::binary | std::ios::trunc) << input.substr(0, length);
            input.remove_prefix(std::min(length + 2, input.size()));
            run.files.push_back(file);
            run.args.push_back("--variants=" + file.string());
        } else if (arg.starts_with("--jobs")) {
            // Threads cost only time: at most 4.
            if (arg.size() == 8 && arg[6] == '=' && arg[7] >= '1' && arg[7] <= '4') {
                run.args.emplace_back(arg);
            }
        } else if (arg.starts_with("--plot") || arg.starts_with("--variants")) {
            continue; // their file would be the next argument, outside the folder
        } else if (arg.starts_with("--")) {
            run.args.emplace_back(arg);
        } else {
            names.push_back(arg);
        }
    }
    for (const std::string_view name : names) {
        run.namesFiles = true;
        if (name == "-") {
            run.args.emplace_back("-");
        } else if (name.starts_with("!")) {
            run.args.push_back((runFolder() / ("missing-" + fileName(name.substr(1)))).string());
        } else {
            const std::filesystem::path file = runFolder() / fileName(name);
            std::ofstream(file, std::ios::binary | std::ios::trunc) << input;
            run.files.push_back(file);
            run.args.push_back(file.string());
        }
    }
    return run;
}

// Whether the text holds a control character other than a line end or a tab, raw as a terminal would act on it: C0,
// DEL, or C1 in UTF-8.
bool hasRawControl(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
            return true;
        }
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            return true;
        }
    }
    return false;
}

std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether the file of a record is standard input, a file of the run or a random table ("random-1", ...), and then
// `next` follows.
bool fileThen(std::string_view text, std::string_view next)
{
    constexpr std::string_view fileKey = "\"file\":\"";
    if (!text.starts_with(fileKey)) {
        return false;
    }
    text.remove_prefix(fileKey.size());
    if (text.starts_with("-\"")) {
        return text.substr(2).starts_with(next);
    }
    // The run's folder as JSON writes it: a backslash (Windows's separator) doubled.
    std::string folder;
    for (const char c : runFolder().string()) {
        folder += c == '\\' ? "\\\\" : std::string(1, c);
    }
    if (text.starts_with(folder)) {
        std::size_t i = folder.size();
        while (i < text.size() && text[i] != '"') {
            i += text[i] == '\\' ? 2 : 1;
        }
        return i < text.size() && text.substr(i + 1).starts_with(next);
    }
    if (!text.starts_with("random-")) {
        return false;
    }
    text.remove_prefix(7);
    const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
    return digits > 0 && text.substr(digits).starts_with("\"") && text.substr(digits + 1).starts_with(next);
}

// Whether a jsonl record (or a session's row) begins as the tool writes one: the variant's name when variants are
// played, then the file and `next`.
bool startsAsRecord(std::string_view line, std::string_view next)
{
    constexpr std::string_view variantKey = "{\"variant\":\"";
    if (!line.starts_with(variantKey)) {
        return line.starts_with("{") && fileThen(line.substr(1), next);
    }
    std::size_t i = variantKey.size();
    while (i < line.size() && line[i] != '"') {
        i += line[i] == '\\' ? 2 : 1;
    }
    return i < line.size() && line.substr(i + 1).starts_with(",") && fileThen(line.substr(i + 2), next);
}

// Whether a record's line number is followed by its session's number.
bool hasSession(std::string_view line)
{
    const std::size_t key = line.find(",\"line\":");
    if (key == std::string_view::npos) {
        return false;
    }
    const std::size_t after = line.find_first_not_of("0123456789", key + 8);
    return after != std::string_view::npos && line.substr(after).starts_with(",\"session\":");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::error_code ignored;
    std::filesystem::remove_all(runFolder(), ignored);
    std::filesystem::create_directories(runFolder());
    Run run = commandLineOf(input);
    std::vector<std::string>& args = run.args;
    std::string parseError;
    std::optional<CommandLine> options = CommandLine::parse(args, parseError);
    if (options && options->randomCoups > 0) {
        // Random tables of a fixed seed, so that an input always plays alike, and not so many coups that it plays
        // slowly.
        const auto variants = static_cast<std::int64_t>(std::max<std::size_t>(1, options->variants.size()));
        if (options->randomCoups > 200'000 || options->runs > 200'000 ||
            options->randomCoups * options->runs * variants > 200'000) {
            return 0;
        }
        if (!options->seed) {
            args.insert(args.end(), {"--seed", "1"});
            options = CommandLine::parse(args, parseError);
        }
    } else if (!run.namesFiles) {
        args.emplace_back("-");
    }

    std::istringstream in{std::string(input)};
    std::ostringstream out;
    std::ostringstream err;
    const int status = vantora::replay::runReplay(args, in, out, err);
    const std::string report = out.str();
    const std::string errors = err.str();
    const std::string plot = run.plot ? contents(*run.plot) : std::string();
    std::filesystem::remove_all(runFolder(), ignored);

    if (status < 0 || status > 2) {
        fail("exit status out of range", std::to_string(status));
    }
    if (status != 0 && errors.empty()) {
        fail("no error reported for a failing status", errors);
    }
    if (!errors.empty() && errors.back() != '\n') {
        fail("the last error message has no line end", errors);
    }
    for (std::size_t start = 0; start < errors.size();) {
        const std::size_t end = errors.find('\n', start);
        const std::string_view line = std::string_view(errors).substr(start, end - start);
        // A usage error is followed by the usual hint.
        if (!line.starts_with("vantora-replay: ") && !line.starts_with("-:") && !line.starts_with("random-") &&
            !line.starts_with(runFolder().string()) && line != "Try 'vantora-replay --help' for more.") {
            fail("an error message without its origin", line);
        }
        const bool outsideRange =
            line.ends_with(" is not a number from 0 to 36; played as typed") || line.ends_with(" outside 0–36");
        const bool noCoup = line.starts_with("vantora-replay: ") && line.ends_with(": warning: the file holds no coup");
        if (status == 0 && !outsideRange && !noCoup) {
            fail("an error reported with status 0", line);
        }
        if (hasRawControl(line)) {
            fail("a control character in a message", line);
        }
        start = end + 1;
    }
    if (!isValidUtf8(report)) {
        fail("the report is not valid UTF-8", report);
    }
    if (!isValidUtf8(plot) || hasRawControl(plot)) {
        fail("the plot is not valid UTF-8 without control characters", plot);
    }
    if (!options || options->help || options->version) {
        if (hasRawControl(report)) {
            fail("a control character in the help", report);
        }
        return 0;
    }
    // The summary is written for a person at a terminal; the other formats, for programs, escape as their own rules
    // say.
    if (options->format == ReportFormat::Summary && hasRawControl(report)) {
        fail("a raw control character in a report a terminal shows", report);
    }
    if (report.empty() && status == 2) {
        return 0; // a value of the options that failed the conversion is a usage error: nothing is played
    }
    if (options->format == ReportFormat::Jsonl || options->format == ReportFormat::SessionsJsonl) {
        const bool sessionRows = options->format == ReportFormat::SessionsJsonl;
        // Without variants, whether the records belong to a series; with them, it may differ between the variants.
        const bool seriesKnown = !options->namedVariants;
        const bool series = options->common.sessions;
        for (std::size_t start = 0; start < report.size();) {
            const std::size_t end = report.find('\n', start);
            if (end == std::string::npos) {
                fail("a jsonl record without its line end", report.substr(start));
            }
            const std::string_view line = std::string_view(report).substr(start, end - start);
            if (!startsAsRecord(line, sessionRows ? ",\"session\":" : ",\"line\":") || !JsonCheck(line).isObject()) {
                fail("a jsonl record that is not a JSON object", line);
            }
            // Every control character escaped, DEL and the C1 ones too.
            if (hasRawControl(line)) {
                fail("a raw control character in a jsonl record", line);
            }
            if (!sessionRows && seriesKnown && hasSession(line) != series) {
                fail(series ? "a record of a series without its session" : "a session in a record of no series", line);
            }
            start = end + 1;
        }
    } else if (options->format == ReportFormat::Csv || options->format == ReportFormat::SummaryCsv ||
               options->format == ReportFormat::Sessions) {
        const auto widths = csvRowWidths(report);
        if (!widths || widths->empty()) {
            fail("the csv report does not parse", report);
        }
        for (const std::size_t width : *widths) {
            if (width != widths->front()) {
                fail("a csv row of another width than the header", report);
            }
        }
    }
    return 0;
}
