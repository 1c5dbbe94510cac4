// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that vantora-replay keeps its memory flat however long the permanence or a line of it: plays 100,000 and then
// 1,000,000 generated coups with every game on, a jsonl report and a plot, in process, then one line of 50 MB run
// together without a separator, and compares the peak resident memory after each. Neither later run may raise the
// peak by more than 1 MiB. The same for series of sessions, for eight variants on one thread and then on all, and for
// 100,000 random tables, in records and in summary-csv. Under the sanitizers, whose allocator keeps freed memory for a
// while, the figures mean nothing: the check is skipped there.
#include "tools/replay/run_replay.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef _WIN32
// windows.h first: psapi.h needs its types.
#include <windows.h>
//
#include <psapi.h>
#endif

namespace {

constexpr int Skipped = 77;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderSanitizer = true;
#else
constexpr bool UnderSanitizer = false;
#endif
#else
constexpr bool UnderSanitizer = false;
#endif

// A permanence made up as it is read: one pseudo-random pocket per line, never held whole.
class PermanenceSource : public std::streambuf
{
public:
    explicit PermanenceSource(long coups) : left_(coups) {}

protected:
    int_type underflow() override
    {
        std::size_t size = 0;
        while (left_ > 0 && size + 4 <= buffer_.size()) {
            state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
            const auto pocket = static_cast<unsigned>((state_ >> 33) % 37);
            if (pocket >= 10) {
                buffer_[size++] = static_cast<char>('0' + pocket / 10);
            }
            buffer_[size++] = static_cast<char>('0' + pocket % 10);
            buffer_[size++] = '\n';
            --left_;
        }
        if (size == 0) {
            return traits_type::eof();
        }
        setg(buffer_.data(), buffer_.data(), buffer_.data() + size);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    long left_;
    std::uint64_t state_ = 1;
    std::vector<char> buffer_ = std::vector<char>(1 << 16);
};

// One line of digits run together, made up as it is read.
class LongLineSource : public std::streambuf
{
public:
    explicit LongLineSource(long bytes) : left_(bytes) {}

protected:
    int_type underflow() override
    {
        if (left_ <= 0) {
            return traits_type::eof();
        }
        const auto size = static_cast<std::size_t>(std::min<long>(left_, static_cast<long>(buffer_.size())));
        left_ -= static_cast<long>(size);
        setg(buffer_.data(), buffer_.data(), buffer_.data() + size);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    long left_;
    std::vector<char> buffer_ = std::vector<char>(1 << 16, '7');
};

// Counts what is written and keeps nothing.
class Discard : public std::streambuf
{
public:
    std::uint64_t bytes = 0;

protected:
    int_type overflow(int_type c) override
    {
        ++bytes;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        bytes += static_cast<std::uint64_t>(n);
        return n;
    }
};

// The peak resident memory of this process so far, in KiB: the kernel's high-water mark, on Windows the process's
// own counter of its peak working set.
long peakKiB()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) == 0) {
        return -1;
    }
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 10, '\n');
    }
    return -1;
#endif
}

long play(std::streambuf& source, long coups, const std::vector<std::string>& args)
{
    std::istream in(&source);
    Discard report;
    Discard errors;
    std::ostream out(&report);
    std::ostream err(&errors);
    const int status = vantora::replay::runReplay(args, in, out, err);
    // The long line is one coup that fails the conversion.
    const int expected = coups == 1 ? 1 : 0;
    // A record takes more than 100 bytes, a session's row of ten coups more than 50, a summary something.
    const auto perCoup = args[3] == "jsonl" ? 100 : args[3] == "sessions" ? 5 : 0;
    const std::uint64_t least = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(coups) * perCoup);
    if (status != expected || report.bytes < least) {
        std::cerr << "the run of " << coups << " coups did not go through: status " << status << "\n";
        return -1;
    }
    return peakKiB();
}

} // namespace

int main(int argc, char** argv)
{
    if (UnderSanitizer) {
        std::cout << "skipped under the sanitizers\n";
        return Skipped;
    }
    const std::string plot = std::string(argc > 1 ? argv[1] : ".") + "/replay_memory_check.svg";
    // First, while the peak is low: eight variants in sessions on one thread, then on as many as there are processors;
    // then 100,000 random tables.
    std::vector<std::string> variants = {
        "--games", "seven,sleeper,favourite", "--format", "summary", "--session-coups", "100", "--jobs", "1"};
    for (const char* hub : {"500,200", "300,200", "1000,500", "200,100", "500,500", "100,50", "50,50", "2000,100"}) {
        variants.push_back("--variant");
        variants.push_back(std::string("Hub ") + hub + "=--hub " + hub);
    }
    PermanenceSource oneThread(200'000);
    const long oneThreadRun = play(oneThread, 200'000, variants);
    variants.erase(variants.begin() + 6, variants.begin() + 8);
#ifdef __GLIBC__
    // What the run on one thread freed goes back to the system, as at the start of a process of its own: else it stays
    // in the arena of the main thread, which the threads of the next run do not allocate from.
    malloc_trim(0);
#endif
    PermanenceSource allThreads(200'000);
    const long allThreadsRun = play(allThreads, 200'000, variants);
    PermanenceSource unread(0);
    const long randomRun = play(unread, 0, {"--random", "10", "--format", "jsonl", "--runs", "100000", "--seed", "1"});
    // Summary-csv of 10,000 and then of 100,000 of them, a row each, on every processor (so that under Windows, whose
    // working set grows with each thread, both runs have the same threads, and each thread plays tables of its own in
    // both: every thread takes whole tables).
    const long fewCsvRun =
        play(unread, 0, {"--random", "10", "--format", "summary-csv", "--runs", "10000", "--seed", "1"});
    const long randomCsvRun =
        play(unread, 0, {"--random", "10", "--format", "summary-csv", "--runs", "100000", "--seed", "1"});
    const std::vector<std::string> records = {"--games", "seven,sleeper,favourite", "--format", "jsonl", "--plot",
                                              plot};
    PermanenceSource shortPermanence(100'000);
    const long shortRun = play(shortPermanence, 100'000, records);
    PermanenceSource longPermanence(1'000'000);
    const long longRun = play(longPermanence, 1'000'000, records);
    LongLineSource longLine(50L << 20);
    const long lineRun = play(longLine, 1, records);
    // Sessions of ten coups: 10,000 and then 100,000 of them, a row each, and the summary of as many.
    const std::vector<std::string> sessions = {
        "--games", "seven,sleeper,favourite", "--format", "sessions", "--session-coups", "10", "--plot", plot};
    PermanenceSource fewSessions(100'000);
    const long fewRun = play(fewSessions, 100'000, sessions);
    PermanenceSource manySessions(1'000'000);
    const long manyRun = play(manySessions, 1'000'000, sessions);
    std::vector<std::string> summary = sessions;
    summary[3] = "summary";
    PermanenceSource summedSessions(1'000'000);
    const long summaryRun = play(summedSessions, 1'000'000, summary);
    std::cout << "peak resident memory after 100,000 coups: " << shortRun << " KiB; after 1,000,000 more: " << longRun
              << " KiB; after a line of 50 MB: " << lineRun << " KiB; after 10,000 sessions: " << fewRun
              << " KiB; after 100,000 more: " << manyRun << " KiB; after their summary: " << summaryRun
              << " KiB; after 8 variants on one thread: " << oneThreadRun << " KiB; on all: " << allThreadsRun
              << " KiB; after 100,000 random tables: " << randomRun
              << " KiB; after summary-csv of 10,000: " << fewCsvRun << " KiB; of 100,000: " << randomCsvRun << " KiB\n";
    if (shortRun < 0 || longRun < 0 || lineRun < 0 || fewRun < 0 || manyRun < 0 || summaryRun < 0 || oneThreadRun < 0 ||
        allThreadsRun < 0 || randomRun < 0 || fewCsvRun < 0 || randomCsvRun < 0) {
        return 1;
    }
#ifndef _WIN32
    // Under Windows (Wine here) the working set grows by about a megabyte with each thread, whatever the data.
    if (allThreadsRun - oneThreadRun > 1024) {
        std::cerr << "memory grows with the number of threads\n";
        return 1;
    }
#endif
    if (randomRun - allThreadsRun > 1024 || randomCsvRun - fewCsvRun > 1024) {
        std::cerr << "memory grows with the number of random tables\n";
        return 1;
    }
    if (manyRun - shortRun > 1024 || summaryRun - shortRun > 1024) {
        std::cerr << "memory grows with the number of sessions\n";
        return 1;
    }
    if (longRun - shortRun > 1024) {
        std::cerr << "memory grows with the length of the permanence\n";
        return 1;
    }
    if (lineRun - shortRun > 1024) {
        std::cerr << "memory grows with the length of a line\n";
        return 1;
    }
    return 0;
}
