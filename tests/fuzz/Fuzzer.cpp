/*
 * Connects libFuzzer's entry points to the writeSeeds and runInput that each fuzzer defines, and
 * turns a broken rule into an abort, which libFuzzer reports as a crash.
 */
#include "fuzz/Fuzzer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

void Seeds::add(const Bytes& bytes) {
    std::ofstream file(nextPath(), std::ios::binary);
    file << std::string(bytes.begin(), bytes.end()) << std::flush;
    // The flush above has already pushed the bytes out, so a full disk or a missing folder shows
    // in the stream's state here.
    require(file.good(), "a seed can be written");
}

void require(bool bHolds, const char* szRule) {
    if (!bHolds) {
        std::fprintf(stderr, "Broken rule: %s\n", szRule);
        std::abort();
    }
}

// libFuzzer leaves arguments that begin with two dashes to us.
extern "C" int LLVMFuzzerInitialize(const int* pArgc, char*** pArgv) {
    constexpr std::string_view kOption = "--seeds=";
    for (const std::string_view argument : std::span(*pArgv, *pArgc)) {
        if (argument.starts_with(kOption)) {
            Seeds seeds(std::string(argument.substr(kOption.size())));
            writeSeeds(seeds);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    runInput(Input({pData, nSize}));
    return 0;
}
