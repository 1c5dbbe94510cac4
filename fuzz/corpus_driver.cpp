// SPDX-License-Identifier: GPL-3.0-or-later
// Plays every file of the given corpus folders (or single files) through the fuzz target once, in name order: the
// corpus as an ordinary test, built by the normal compiler without libFuzzer. A finding of the target aborts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<char> contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        } else {
            files.push_back(path);
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::cerr << "no corpus files found\n";
        return 1;
    }
    for (const auto& file : files) {
        const std::vector<char> data = contents(file);
        // A copy of its own, so that a read past the end is caught by the sanitizers as it would be by libFuzzer.
        const auto copy = std::make_unique<std::uint8_t[]>(data.size());
        std::copy(data.begin(), data.end(), copy.get());
        LLVMFuzzerTestOneInput(copy.get(), data.size());
    }
    std::cout << "played " << files.size() << " inputs\n";
    return 0;
}
