#include "command/Exchange.h"

#include <algorithm>

#include "command/WireText.h"
#include "runtime/Log.h"
#include "runtime/Text.h"
#include "runtime/Tracked.h"

namespace {

constexpr Milliseconds kFirstByteLimit{3000};
// Replies have no terminator: one ends when the camera has been quiet for this long.
constexpr Milliseconds kQuietGap{20};
// A peer that drips bytes without such a gap would otherwise hold the caller for minutes.
constexpr Milliseconds kWholeReplyLimit{3000};

}  // namespace

bool Exchange::connect(const std::string& strIpAddr, uint16_t nPort, const std::string& strFailureLine) {
    if (!checkAddresses({strIpAddr})) {
        return false;
    }
    const bool bConnected = m_socket.ConnectTo(strIpAddr, nPort);
    if (!bConnected && !strFailureLine.empty() && !isStopped()) {
        writeLog(LogLevel::Error, strFailureLine);
    }
    return bConnected;
}

bool Exchange::send(std::string_view request) {
    const bool bSent = m_socket.WriteComm(asBytes(request)) == static_cast<int>(request.size());
    if (!bSent) {
        logError("Sending a request failed");
    }
    return bSent;
}

std::optional<std::string> Exchange::receiveReply(const char* szOperation, Milliseconds firstPause) {
    sleepUnlessStopped(firstPause, m_pStop);

    // The spare byte tells a reply that is too long from one that just fits.
    auto area = TrackedBuffer<uint8_t>::uninitialised(kMaxReplySize + 1);
    const std::span<uint8_t> space(area);
    int nRead = m_socket.ReadComm(space, kFirstByteLimit);
    if (nRead == 0) {
        return std::nullopt;
    }

    const Clock::time_point start = Clock::now();
    size_t nCollected = 0;
    for (; nRead > 0; nRead = m_socket.ReadComm(space.subspan(nCollected), kQuietGap)) {
        nCollected += static_cast<size_t>(nRead);
        if (isTimeElapsed(Clock::now(), start, kWholeReplyLimit)) {
            return std::nullopt;
        }
    }
    // A stop may have cut the reply in the middle of a number.
    if (isStopped()) {
        return std::nullopt;
    }
    if (nCollected > kMaxReplySize && szOperation != nullptr) {
        logError("Recv too many bytes in %s", szOperation);
    }
    return std::string(area.begin(), area.begin() + std::min(nCollected, kMaxReplySize));
}

std::optional<std::string> Exchange::receiveFirstChunk() {
    uint8_t aChunk[kChunkSize];
    const int nRead = m_socket.ReadComm(aChunk, kFirstByteLimit);
    if (nRead == 0 || isStopped()) {
        return std::nullopt;
    }
    return std::string(aChunk, aChunk + std::max(nRead, 0));
}

size_t Exchange::discardArrived() {
    uint8_t aChunk[kChunkSize];
    return static_cast<size_t>(std::max(m_socket.ReadComm(aChunk), 0));
}

std::string connectFailureLine(const std::string& strIpAddr, const char* szOperation) {
    return formatString("Connect to %s failed in %s", strIpAddr.c_str(), szOperation);
}
