#pragma once

// Bytes as a camera sends them, for the tests that need no socket.

#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes operator+(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

inline Bytes wordBytes(const std::vector<int>& words) {
    Bytes bytes;
    for (const int nWord : words) {
        bytes.push_back(static_cast<uint8_t>(nWord));
        bytes.push_back(static_cast<uint8_t>(nWord >> 8));
    }
    return bytes;
}

/** The older families' block. The curve of gear g rises by one an entry from `nBase` + 1000 g. */
inline Bytes fiveCurves(int nBase = 0) {
    std::vector<int> entries;
    for (int nGear = 1; nGear <= 5; ++nGear) {
        for (int nEntry = 0; nEntry < 12288; ++nEntry) {
            entries.push_back(nBase + 1000 * nGear + nEntry);
        }
    }
    return wordBytes(entries);
}

struct WireCurve {
    int nRange;
    int nGear;
    std::vector<int> entries;
};

/** The newer families' block. */
inline Bytes headedCurves(const std::vector<WireCurve>& curves) {
    const int nLength = curves.empty() ? 0 : 2 * static_cast<int>(curves[0].entries.size());
    Bytes bytes = Bytes{static_cast<uint8_t>(curves.size())} + wordBytes({nLength, 0});
    for (const WireCurve& curve : curves) {
        bytes = bytes + wordBytes({curve.nRange, curve.nGear, nLength}) + wordBytes(curve.entries);
    }
    return bytes;
}
