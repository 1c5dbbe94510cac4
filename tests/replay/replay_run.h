// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/replay/run_replay.h"
#include "tools/replay/translation.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantora::replay::testing {

// One run of the tool in-process: its exit status and what it wrote.
struct Run
{
    int status = 0;
    std::string out;
    std::string err;

    // The lines of standard output, without their ends.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);) {
            result.push_back(line);
        }
        return result;
    }
};

inline Run run(const std::vector<std::string>& args, const std::string& input = {})
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    Run result;
    result.status = runReplay(args, in, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// Plays a script from standard input and returns the jsonl records.
inline std::vector<std::string> records(const std::string& script, std::vector<std::string> options = {})
{
    options.insert(options.begin(), {"--format", "jsonl"});
    return run(options, script).lines();
}

// The raw JSON text of a top-level key of a record: "1000", "\"17\"", "[3,8]", "null".
inline std::string field(std::string_view record, std::string_view key)
{
    std::string quotedKey = "\"";
    quotedKey.append(key).append("\":");
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const char c = record[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (depth == 1 && record.substr(i, quotedKey.size()) == quotedKey) {
            // The value runs to the next comma or closing brace at this depth.
            std::size_t j = i + quotedKey.size();
            const std::size_t start = j;
            int inner = 0;
            bool innerString = false;
            for (; j < record.size(); ++j) {
                const char d = record[j];
                if (innerString) {
                    if (d == '\\') {
                        ++j;
                    } else if (d == '"') {
                        innerString = false;
                    }
                } else if (d == '"') {
                    innerString = true;
                } else if (d == '[' || d == '{') {
                    ++inner;
                } else if (d == ']' || d == '}') {
                    if (inner == 0) {
                        break;
                    }
                    --inner;
                } else if (d == ',' && inner == 0) {
                    break;
                }
            }
            return std::string(record.substr(start, j - start));
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return "<missing " + std::string(key) + ">";
}

// The cells of the summary's row that starts with the label; the header's for an empty label.
inline std::vector<std::string> summaryRow(const std::string& summary, const std::string& label)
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

// The rows of summary-csv, each as its fields under the header's names; quoted fields as RFC 4180 reads them.
inline std::vector<std::map<std::string, std::string>> csvSummary(const std::string& out)
{
    std::vector<std::vector<std::string>> lines(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        if (quoted) {
            if (c == '"' && i + 1 < out.size() && out[i + 1] == '"') {
                lines.back().back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                lines.back().back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            lines.back().emplace_back();
        } else if (c == '\r' && i + 1 < out.size() && out[i + 1] == '\n') {
            lines.emplace_back(1);
            ++i;
        } else {
            lines.back().back() += c;
        }
    }
    lines.pop_back(); // after the last line's end
    std::vector<std::map<std::string, std::string>> rows;
    for (std::size_t r = 1; r < lines.size(); ++r) {
        EXPECT_EQ(lines[r].size(), lines[0].size()) << "row " << r;
        rows.emplace_back();
        for (std::size_t c = 0; c < lines[r].size() && c < lines[0].size(); ++c) {
            rows.back()[lines[0][c]] = lines[r][c];
        }
    }
    return rows;
}

// Expected values of some keys of one record, as raw JSON: {{"balance", "1029"}, {"bet", "[3,8]"}}.
using Fields = std::vector<std::pair<std::string, std::string>>;

// Checks the listed keys of a record.
inline void expectFields(std::string_view record, const Fields& expected)
{
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(field(record, key), value) << "key " << key << " of " << record;
    }
}

// A file's name as a record holds it: a JSON string, in which Windows' backslashes are escaped.
inline std::string jsonPath(std::string_view path)
{
    std::string json = "\"";
    for (const char c : path) {
        json += c == '\\' ? "\\\\" : std::string(1, c);
    }
    return json + "\"";
}

// The tool's texts in German while the object lives, as under a German user's locale. Outside it the tests run in
// the C locale, in English. On Linux that is the locale de_DE.UTF-8 (scripts/install-deps.sh makes it); Windows has
// no locale for messages, and the tool takes its language from LANGUAGE there.
class GermanLocale
{
public:
#ifdef _WIN32
    GermanLocale()
    {
        if (const char* language = std::getenv("LANGUAGE")) {
            language_ = language;
        }
        ::_putenv_s("LANGUAGE", "de");
        useUserLocale();
    }
    ~GermanLocale()
    {
        // An empty value removes the variable.
        ::_putenv_s("LANGUAGE", language_.c_str());
        useUserLocale();
    }
#else
    GermanLocale() : saved_(std::setlocale(LC_ALL, nullptr))
    {
        if (const char* language = std::getenv("LANGUAGE")) {
            language_ = language;
            ::unsetenv("LANGUAGE");
        }
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
            ADD_FAILURE() << "the locale de_DE.UTF-8 is missing; scripts/install-deps.sh makes it";
        }
    }
    ~GermanLocale()
    {
        std::setlocale(LC_ALL, saved_.c_str());
        if (!language_.empty()) {
            ::setenv("LANGUAGE", language_.c_str(), 1);
        }
    }
#endif
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

private:
    std::string saved_;
    std::string language_;
};

// A folder of script files that is removed again at the end of the test.
class ScriptFolder
{
public:
    ScriptFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("vantora-replay-test-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(path_);
    }
    ~ScriptFolder() { std::filesystem::remove_all(path_); }
    ScriptFolder(const ScriptFolder&) = delete;
    ScriptFolder& operator=(const ScriptFolder&) = delete;

    // Writes the file and returns its path.
    std::string write(const std::string& name, std::string_view text) const
    {
        const auto file = path_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    std::string path(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace vantora::replay::testing
