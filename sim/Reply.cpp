/*
 * Builds descriptions of faults and applies those that change bytes. The named faults fill in a
 * few fields, times and whenContains return changed copies so that calls can be chained, and alter
 * produces the bytes. Delay, pieces and closing are left for Outbox to carry out.
 */
#include "sim/Reply.h"

#include <algorithm>
#include <random>
#include <utility>

namespace sim {

Reply Reply::canned(std::string strBytes) {
    return {.strCanned = std::move(strBytes)};
}

Reply Reply::silent() {
    return {.nCutAt = 0};
}

Reply Reply::closedAfter(size_t nBytes) {
    return {.nCutAt = nBytes, .bClose = true};
}

Reply Reply::late(std::chrono::milliseconds delay) {
    return {.delay = delay};
}

Reply Reply::inPieces(size_t nSize, std::chrono::milliseconds gap) {
    return {.nPieceSize = nSize, .pieceGap = gap};
}

Reply Reply::tooLong(size_t nLength) {
    return {.nPadTo = nLength};
}

Reply Reply::garbage(size_t nLength) {
    return canned(garbageBytes(nLength));
}

Reply Reply::badCurveHeader() {
    return {.strPatch = "\xFE\xFF\xFF\x7F", .nPatchAt = 1};
}

Reply Reply::fallingCurve() {
    // With two-byte entries, offset 10 is entry 5. Read as a little-endian int16_t, the bytes are
    // -32767.
    return {.strPatch = "\x01\x80", .nPatchAt = 10};
}

Reply Reply::times(int nCount) const {
    Reply reply = *this;
    reply.nTimes = nCount;
    return reply;
}

Reply Reply::whenContains(std::string strText) const {
    Reply reply = *this;
    reply.strMatch = std::move(strText);
    return reply;
}

std::string Reply::alter(std::string strReply) const {
    if (strCanned) {
        strReply = *strCanned;
    }
    // A patch that starts beyond the end is left out, while one that runs over the end lengthens
    // the reply.
    if (nPatchAt < strReply.size()) {
        strReply.replace(nPatchAt, strPatch.size(), strPatch);
    }
    strReply.resize(std::max(strReply.size(), nPadTo), 'x');
    strReply.resize(std::min(strReply.size(), nCutAt.value_or(strReply.size())));
    return strReply;
}

std::string garbageBytes(size_t nLength) {
    std::minstd_rand random;
    std::string strBytes(nLength, '\0');
    std::generate(strBytes.begin(), strBytes.end(), [&] { return static_cast<char>(random() >> 8); });
    return strBytes;
}

}  // namespace sim
