#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/NetTcpSocket.h"

/** One request and its reply, HTTP or text, on a connection of their own that ends with this object. */
class Exchange {
public:
    /** The longest request of most operations: with its terminator it fills 1,024 bytes. */
    static constexpr size_t kMaxRequestLength = 1023;
    static constexpr size_t kChunkSize = 2048;
    static constexpr size_t kMaxReplySize = 10000;
    /** Left to the camera before its version and the like are read, so that the reply is whole by then. */
    static constexpr Milliseconds kSlowReplyPause{100};

    /** `pStop`, which may be null, ends every wait. */
    explicit Exchange(const StopSignal* pStop = nullptr) : m_pStop(pStop), m_socket(pStop) {}

    /** A failure writes `strFailureLine`, unless it is empty, to the log. */
    bool connect(const std::string& strIpAddr, uint16_t nPort, const std::string& strFailureLine = {});
    /** Whether every byte was sent. */
    bool send(std::string_view request);

    /**
     * The whole reply, cut at `kMaxReplySize`; empty when the camera closed without a word, nothing when it stayed
     * silent. `szOperation`, unless null, is named in the log when the reply is cut.
     */
    std::optional<std::string> receiveReply(const char* szOperation = nullptr, Milliseconds firstPause = {});
    /** The first bytes to arrive, with the results of `receiveReply`. */
    std::optional<std::string> receiveFirstChunk();
    /** Throws away up to a chunk of what has arrived, without waiting, and returns the number of bytes. */
    size_t discardArrived();

    bool isStopped() const { return m_pStop != nullptr && m_pStop->isSet(); }

private:
    const StopSignal* m_pStop;
    NetTcpSocket m_socket;
};

/** The error line of most operations that find no camera. */
std::string connectFailureLine(const std::string& strIpAddr, const char* szOperation);
