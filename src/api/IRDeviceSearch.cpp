#include "api/IRDeviceSearch.h"

#include <algorithm>
#include <array>

#include "platform/MulticastSocket.h"
#include "runtime/Log.h"
#include "runtime/Text.h"

namespace {

constexpr const char* kGroup = "224.0.1.89";
constexpr uint16_t kSearchPort = 8000;
constexpr uint8_t kRequest[] = "get_ip";  // sent with its terminating zero
constexpr int kReceiveBufferSize = 32768;
constexpr size_t kMaxReplyLength = 2047;
constexpr int kReportedPort = 8557;

constexpr Milliseconds kQuietLimit{3000};
// Hosts that never stop answering must not hold the caller, or fill its memory and the log. The limit is for the
// whole search, however many addresses this machine has, so that it keeps the 30 s that the caller is promised.
constexpr Milliseconds kListenLimit{29000};
constexpr int kMaxDatagrams = 10000;

constexpr size_t kMinIndexLength = 8;

struct DeviceSearchReply {
    std::string strIndex;
    std::string strIp;
    std::string strNetMask;
    std::string strGateWay;
    std::string strDns;
};

constexpr struct {
    std::string_view key;
    std::string DeviceSearchReply::*pValue;
} kReplyKeys[] = {
    {"index:", &DeviceSearchReply::strIndex},
    {"ip_netmask:", &DeviceSearchReply::strNetMask},
    {"ip_gateway:", &DeviceSearchReply::strGateWay},
    {"ip_dnsip:", &DeviceSearchReply::strDns},  // before "ip:", which it ends with
    {"ip:", &DeviceSearchReply::strIp},
};

DeviceSearchReply readTokens(std::string_view reply) {
    DeviceSearchReply values;
    if (reply.find(' ') == std::string_view::npos) {
        return values;
    }
    for (const std::string& strToken : splitString(reply, " ")) {
        for (const auto& [key, pValue] : kReplyKeys) {
            if (strToken.find(key) != std::string::npos) {
                values.*pValue = strToken.substr(key.size());
                break;
            }
        }
    }
    return values;
}

std::string dashedMac(const std::string& strIndex) {
    std::string strMac;
    for (size_t nAt = 0; nAt < 10; nAt += 2) {
        strMac += strIndex.substr(nAt, 2) + "-";
    }
    return strMac + strIndex.substr(strIndex.size() - 2);
}

template <size_t N>
bool setIfItFits(char (&szField)[N], std::string_view text) {
    setFieldText(szField, text);
    return text.size() < N;
}

/** One local address: its sockets, and what they have heard since its request went out. */
struct Listener {
    MulticastSocket socket;
    Clock::time_point quietEnd;
    int nDatagrams = 0;
    bool bListening = true;
    std::vector<DeviceAddress> vecFound;
};

/** Takes the datagram that waits on the listener's sockets. */
void takeReply(Listener& listener) {
    std::array<uint8_t, kMaxReplyLength + 1> buffer{};
    const auto datagram = listener.socket.receive(buffer, Clock::duration::zero());
    if (!datagram) {
        listener.bListening = false;
        return;
    }
    listener.quietEnd = Clock::now() + kQuietLimit;
    listener.bListening = ++listener.nDatagrams < kMaxDatagrams;
    // A datagram too long for the buffer is no camera's reply; those that follow may be.
    if (datagram->bFromSelf || datagram->nLength > kMaxReplyLength) {
        return;
    }
    const char* szReply = reinterpret_cast<const char*>(buffer.data());
    logPlain("IRDeviceSearch:  address_str=[%s]", szReply);
    if (const std::optional<DeviceAddress> address = parseSearchReply(szReply)) {
        listener.vecFound.push_back(*address);
    }
}

/**
 * Listens on all addresses together, so that one whose hosts keep answering leaves the others their time. Each
 * takes one datagram in a round, so that a flood on one does not hide the others.
 */
void collectReplies(std::span<Listener> listeners, Clock::time_point end) {
    for (;;) {
        const Clock::time_point now = Clock::now();
        std::vector<Listener*> vecListening;
        std::vector<MulticastSocket*> vecSockets;
        Clock::time_point wake = end;
        for (Listener& listener : listeners) {
            if (listener.bListening && now < listener.quietEnd) {
                vecListening.push_back(&listener);
                vecSockets.push_back(&listener.socket);
                wake = std::min(wake, listener.quietEnd);
            } else {
                listener.bListening = false;
            }
        }
        if (vecListening.empty() || now >= end) {
            return;
        }
        const std::optional<std::vector<size_t>> ready = MulticastSocket::awaitAny(vecSockets, wake - now);
        if (!ready) {
            return;
        }
        for (const size_t nAt : *ready) {
            takeReply(*vecListening[nAt]);
        }
    }
}

}  // namespace

std::optional<DeviceAddress> parseSearchReply(std::string_view reply) {
    const DeviceSearchReply values = readTokens(reply);
    if (values.strIndex.size() < kMinIndexLength) {
        return std::nullopt;
    }
    logPlain("address.index=%s", values.strIndex.c_str());
    DeviceAddress address{};
    address.Port = kReportedPort;
    if (setIfItFits(address.Mac, dashedMac(values.strIndex)) && setIfItFits(address.Ip, values.strIp) &&
        setIfItFits(address.NetMask, values.strNetMask) && setIfItFits(address.GateWay, values.strGateWay)) {
        return address;
    }
    return std::nullopt;
}

std::optional<std::vector<DeviceAddress>> IRDeviceSearch() {
    const Clock::time_point end = Clock::now() + kListenLimit;
    const std::vector<std::string> vecLocalAddresses = localMulticastAddresses();
    std::vector<Listener> vecListeners(vecLocalAddresses.size());
    for (size_t nAt = 0; nAt < vecLocalAddresses.size(); ++nAt) {
        printLine("ip:" + vecLocalAddresses[nAt]);
        Listener& listener = vecListeners[nAt];
        if (!listener.socket.open(vecLocalAddresses[nAt], kGroup, kSearchPort, kReceiveBufferSize) ||
            !listener.socket.sendToGroup(kRequest, kQuietLimit)) {
            return std::nullopt;
        }
        listener.quietEnd = Clock::now() + kQuietLimit;
    }
    collectReplies(vecListeners, end);

    std::vector<DeviceAddress> vecFound;
    for (const Listener& listener : vecListeners) {
        vecFound.insert(vecFound.end(), listener.vecFound.begin(), listener.vecFound.end());
    }
    return vecFound;
}
