/*
 * Builds the bytes that a camera sends: blocks of curves, and frames made of a parameter line and
 * the raw samples. The line is zero after its header; the fields shared by the families go in
 * first, then those of the model's family, and last the bytes that the state lays over them. The
 * channel and the family decide how long the line is, where it stands and what surrounds it.
 * Numbers go out with the lowest byte first.
 */
#include "sim/Wire.h"

#include <algorithm>
#include <bit>
#include <string_view>

namespace sim {

namespace {

using namespace std::string_view_literals;

static_assert(std::endian::native == std::endian::little, "samples go on the wire as they lie in memory");

// The sv suffix keeps the zero bytes, at which a plain C string would end.
constexpr std::string_view kFrameMagic = "\x00\x00\x01\x02\x04\x08\x10\x20\x40\x7F"sv;
constexpr std::string_view kLineHeader = "\x55\xAA\x38\x00"sv;
constexpr size_t kUdpLineSize = 1748;
constexpr size_t kUdpTrailerAt640x480 = 1280;
constexpr size_t kTcpGapAfterMagic = 4;
constexpr int kOlderGears = 5;

/** A number in a parameter line; bits count from the lowest of the little-endian word at `nOffset`. */
struct Field {
    size_t nOffset;
    int nValue;
    int nFirstBit = 0;
    int nBits = 16;
};

// Fields are merged with OR, so several can share a word, but their bits must be zero before.
// Range 2 and gear 1 at 0x2A give 2 | 1 << 4 = 0x12. Negative numbers are cut to two's complement:
// -150 becomes 0xFF6A.
void put(std::string& strLine, std::initializer_list<Field> fields) {
    for (const Field& field : fields) {
        const int nWord = (field.nValue & ((1 << field.nBits) - 1)) << field.nFirstBit;
        strLine[field.nOffset] |= static_cast<char>(nWord);
        strLine[field.nOffset + 1] |= static_cast<char>(nWord >> 8);
    }
}

// 24576, or 0x6000, becomes 00 60 00 00 at a size of 4.
void appendNumber(std::string& strBytes, int nValue, int nSize) {
    for (int nByte = 0; nByte < nSize; ++nByte) {
        strBytes += static_cast<char>(nValue >> (8 * nByte));
    }
}

std::string_view bytesOf(std::span<const int16_t> words) {
    return {reinterpret_cast<const char*>(words.data()), words.size_bytes()};
}

/** Some receivers correct for the detector's distance from the set point of its gear; ours is always right on it. */
int detectorTemp(int nGear) {
    return nGear == 1 ? 30 : 230;
}

void putSharedFields(std::string& strLine, const Model& model, const State& state) {
    put(strLine, {{0x05, state.nFocusing, 2, 1},
                  {0x05, model.bJxLine, 7, 1},
                  {0x10, 310},  // lens
                  {0x12, detectorTemp(state.nGear)},
                  {0x14, state.nStateWord},
                  {0x17, state.nShuttering, 0, 2},
                  {0x20, 3150},  // focal plane
                  {0x22, state.nFpgaVersion},
                  {0x2A, state.nRange, 0, 2},
                  {0x2A, state.nGear, 4, 4},
                  {0x44, 305},  // housing
                  {0x50, 300},  // 0x50 and 0x54: the lens at the last shutter
                  {0x52, state.nShutterTemp},
                  {0x54, 300},
                  {0x56, state.nAmbientTemp},
                  {0x60, state.nMotorPos},
                  {0x74, 3140},  // the focal plane at the last shutter
                  {0x76, 300}});
}

// 0x1B is the high byte of the word at 0x1A. The ten bits of nZoomY reach its bits 0 and 1, so
// nZoomLevel starts at bit 2.
void putHsFields(std::string& strLine, const State& state) {
    put(strLine, {{0x18, state.nZoomX, 1, 10},
                  {0x1A, state.nZoomY, 0, 10},
                  {0x1B, state.nZoomLevel, 2, 2},
                  {0x42, state.nCursorMode, 0, 3},
                  {0x43, state.nAnalyseMode, 0, 2},
                  {0x43, state.nDigitsAtCursor, 2, 1},
                  {0x46, state.nRegionX, 0, 10},
                  {0x48, state.nRegionY, 0, 10},
                  {0x4A, state.nRegionWidth, 0, 10},
                  {0x4C, state.nRegionHeight, 0, 10},
                  {0x4E, state.nShutterTemp}});
}

// The version takes two words here: 0x180512 is sent as 0x0018 and 0x0512, while the shared field
// at 0x22 holds just the low one.
void putKt17aFields(std::string& strLine, const State& state) {
    put(strLine, {{0x24, state.nRange, 0, 1},
                  {0x30, 310},  // lens
                  {0x32, 300},  // the lens at the last shutter
                  {0x34, 305},  // housing
                  {0x36, state.nAmbientTemp},
                  {0x3E, state.nShutterTemp},
                  {0x4A, state.nFpgaVersion >> 16},
                  {0x4C, state.nFpgaVersion}});
}

}  // namespace

RangeAndGear currentCurve(const Model& model, const State& state) {
    if (!model.isNewer()) {
        return {0, std::clamp(state.nGear, 1, kOlderGears)};
    }
    const bool bKt17a = model.family == Family::Kt17a;
    // Range 3 becomes 1 on a KT17A and stays 3 on the others.
    const int nRange = state.nRange & (bKt17a ? 1 : 3);
    const int nGear = bKt17a ? 1 : state.nGear;
    for (const RangeAndGear& entry : state.vecRanges) {
        if (entry.nRange == nRange && entry.nGear == nGear) {
            return entry;
        }
    }
    // A range or gear without a curve of its own falls back to the first one.
    return state.vecRanges.empty() ? RangeAndGear{} : state.vecRanges.front();
}

int curveEntries(const Model& model, const State& state) {
    return model.isNewer() ? state.nCurveEntries : kCurveEntries;
}

std::string curveBlock(const Model& model, const State& state) {
    std::string strBlock;
    if (!model.isNewer()) {
        for (int nGear = 1; nGear <= kOlderGears; ++nGear) {
            // The older block is just the five curves in a row, without counts or lengths.
            strBlock += bytesOf(makeCurve(0, nGear));
        }
        return strBlock;
    }
    const int nCurveBytes = 2 * state.nCurveEntries;
    // Six curves of 12288 entries make 5 + 6 * (6 + 24576) = 147497 bytes.
    appendNumber(strBlock, static_cast<int>(state.vecRanges.size()), 1);
    appendNumber(strBlock, nCurveBytes, 4);
    for (const RangeAndGear& entry : state.vecRanges) {
        for (const int nWord : {entry.nRange, entry.nGear, nCurveBytes}) {
            appendNumber(strBlock, nWord, 2);
        }
        strBlock += bytesOf(makeCurve(entry.nRange, entry.nGear, state.nCurveEntries));
    }
    return strBlock;
}

std::string parameterLine(const Model& model, const State& state, Channel channel) {
    std::string strLine(kLineHeader);
    // The resize fills up with zeros, which put relies on. Over TCP the line is as long as a row
    // of samples.
    strLine.resize(channel == Channel::Udp ? kUdpLineSize : 2 * model.nWidth);
    putSharedFields(strLine, model, state);
    if (model.family == Family::Hs) {
        putHsFields(strLine, state);
    } else if (model.family == Family::Kt17a) {
        putKt17aFields(strLine, state);
    } else {
        put(strLine, {{0x6E, state.nFocusing, 0, 1}});
    }
    // Comes last so that it wins over the fields; offsets past the end are skipped.
    for (const auto& [nOffset, nByte] : state.mapLineBytes) {
        if (nOffset < strLine.size()) {
            strLine[nOffset] = static_cast<char>(nByte);
        }
    }
    return strLine;
}

std::string frameBytes(const Model& model, const State& state, Channel channel, std::span<const int16_t> samples) {
    const std::string strLine = parameterLine(model, state, channel);
    std::string strFrame;
    strFrame.reserve(kFrameMagic.size() + strLine.size() + samples.size_bytes() + kUdpTrailerAt640x480);
    if (channel == Channel::Udp) {
        strFrame.append(kFrameMagic).append(strLine).append(bytesOf(samples));
        // At 640x480 this makes 10 + 1748 + 614400 + 1280 = 617438 bytes.
        strFrame.append(model.nWidth == 640 ? kUdpTrailerAt640x480 : 0, '\0');
    } else if (model.isNewer()) {
        // Here the line follows the samples, whereas the older cameras send it first and without
        // the magic.
        strFrame.append(kFrameMagic).append(kTcpGapAfterMagic, '\0').append(bytesOf(samples)).append(strLine);
    } else {
        strFrame.append(strLine).append(bytesOf(samples));
    }
    return strFrame;
}

}  // namespace sim
