/*
 * Turns the bytes of one request into an answer and makes the blocks of a stream, with the waiting
 * faults worked into both. answer() lists the request, has it carried out by channel, and then
 * spoils the reply with the first fault that matches. The flow it returns tells the sender to
 * start or stop a stream, whose blocks then come from nextBlock(). Single frames and streams share
 * one frame counter and one renderer, without a lock, so calls must stay on one thread.
 */
#include "sim/Firmware.h"

#include <algorithm>

#include "sim/Commands.h"
#include "sim/Wire.h"

namespace sim {

namespace {

using namespace std::string_view_literals;

constexpr size_t kRequestsKept = 4096;
constexpr int kHighestFrameRate = 1000;
// A single frame over UDP is followed by this many bytes without meaning.
constexpr size_t kSingleFrameSurplus = 112;

}  // namespace

Firmware::Firmware(const Options& options)
    : m_options(options), m_model(modelOf(options.nType)), m_state(initialState(m_model, options)) {}

Answer Firmware::answer(const Request& request) {
    list(request);
    if (request.strBytes.empty()) {
        return {};
    }
    Answer answer = carryOut(request.channel, request.strBytes);
    // A fault is used up only when there is a reply to spoil. An empty string counts as a reply,
    // an unset one does not.
    if (answer.strBytes) {
        answer.manner = takeFault(request);
        answer.strBytes = answer.manner.alter(std::move(*answer.strBytes));
        // A reply that is cut short must not be followed by stream blocks. An unset flow stays
        // unset.
        if (answer.flow && answer.manner.nCutAt) {
            answer.flow = Flow::None;
        }
    }
    return answer;
}

Answer Firmware::carryOut(Channel channel, std::string_view bytes) {
    switch (channel) {
        case Channel::Http:
            return {runHttpRequest(m_model, m_options, m_state, bytes)};
        case Channel::Text:
            // The written zero is part of the comparison, so the client has to send it too.
            if (bytes == "ir_get_once_frame\0"sv) {
                return {curveBlock(m_model, m_state) + nextFrame(channel)};
            }
            return {runTextCommand(m_model, m_state, bytes)};
        case Channel::Frames:
            return {runCommandFrame(m_model, m_state, bytes)};
        case Channel::Udp:
            return carryOutDatagram(bytes);
        case Channel::TcpStream:
            return carryOutStreamRequest(bytes);
        default:
            return bytes == "get_ip\0"sv ? Answer{searchReply(m_state)} : Answer{};
    }
}

Answer Firmware::carryOutDatagram(std::string_view bytes) {
    if (bytes == "ss\0"sv) {
        return {curveBlock(m_model, m_state), Flow::Frames};
    }
    if (bytes == "stop\0"sv) {
        // None ends a stream, whereas an unset flow leaves a running one alone.
        return {.flow = Flow::None};
    }
    if (bytes == "once\0"sv) {
        return {curveBlock(m_model, m_state) + nextFrame(Channel::Udp) + std::string(kSingleFrameSurplus, '\0')};
    }
    if (bytes.starts_with("dhcp=")) {
        runAddressDatagram(m_state, bytes);
    } else {
        // The confirmation is dropped, because commands get no reply on this channel.
        runCommandFrame(m_model, m_state, bytes);
    }
    return {};
}

Answer Firmware::carryOutStreamRequest(std::string_view bytes) {
    if (bytes == (m_model.isNewer() ? "ir_start_y16"sv : "ss\0"sv)) {
        return {curveBlock(m_model, m_state), Flow::Frames};
    }
    if (m_model.isNewer() && bytes == "ir_start_y16=2") {
        return {"", Flow::Lines};
    }
    // A client that stops at once can have both its requests arrive in one piece.
    if (m_model.isNewer() && bytes.ends_with("ir_stop_y16")) {
        return {.flow = Flow::None};
    }
    ++m_state.nRejected;
    return {};
}

std::string Firmware::nextBlock(Flow flow, Channel channel) {
    std::string strBlock = flow == Flow::Lines ? parameterLine(m_model, m_state, channel) : nextFrame(channel);
    // The damage sits in the middle and hits one block, as both counts go back to 0. With 10 to
    // lose and 4 to insert, a block of 100 bytes has bytes 50 to 59 replaced by 4 others and
    // leaves with 94.
    strBlock.replace(strBlock.size() / 2, std::exchange(m_streamFaults.nBytesToLose, 0),
                     garbageBytes(std::exchange(m_streamFaults.nBytesToInsert, 0)));
    return strBlock;
}

std::chrono::nanoseconds Firmware::framePeriod() const {
    // A rate of 25 gives 40 ms. The clamp keeps 0 from dividing and turns it into one second.
    return std::chrono::nanoseconds(std::chrono::seconds(1)) / std::clamp(m_state.nFrameRate, 1, kHighestFrameRate);
}

std::span<const int16_t> Firmware::samples(uint32_t nFrame) {
    const RangeAndGear curve = currentCurve(m_model, m_state);
    const Renderer::Subject subject{m_state.scene, m_model.nWidth, m_model.nHeight, curve.nRange, curve.nGear};
    if (!m_renderer || m_renderer->subject() != subject) {
        m_renderer.emplace(subject);
    }
    return m_renderer->render(nFrame);
}

std::string Firmware::nextFrame(Channel channel) {
    return frameBytes(m_model, m_state, channel, samples(m_nFramesSent++));
}

Reply Firmware::takeFault(const Request& request) {
    for (auto& [channel, reply] : m_vecReplyFaults) {
        // An unset count differs from 0 and so never runs out. A count of 2 serves two replies,
        // after which the entry stays but is passed over.
        if (channel == request.channel && reply.nTimes != 0 &&
            request.strBytes.find(reply.strMatch) != std::string::npos) {
            if (reply.nTimes) {
                --*reply.nTimes;
            }
            return reply;
        }
    }
    return {};
}

void Firmware::list(const Request& request) {
    // The thread may come to requests on different ports in another order than they arrived in.
    const auto before = std::find_if(m_requests.rbegin(), m_requests.rend(), [&](const Request& other) {
        return other.channel == request.channel || other.arrival <= request.arrival;
    });
    // base() is the place just behind the request found, or the front if there was none. Arrivals
    // 5 and 9 on other channels put a 7 between them.
    m_requests.insert(before.base(), request);
    if (m_requests.size() > kRequestsKept) {
        m_requests.pop_front();
    }
}

}  // namespace sim
