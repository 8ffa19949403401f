#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "sim/Model.h"
#include "sim/Options.h"
#include "sim/Reply.h"
#include "sim/Request.h"
#include "sim/Scene.h"
#include "sim/State.h"

namespace sim {

/** What a client is sent again and again after the reply. */
enum class Flow { None, Frames, Lines };

struct Answer {
    /** Not set for a request that never has a reply. */
    std::optional<std::string> strBytes{};
    /** Set when the request starts or stops a stream. */
    std::optional<Flow> flow{};
    /** How the bytes, already altered, are to be sent. */
    Reply manner{};
};

/** The faults that are waiting for the streams. */
struct StreamFaults {
    size_t nBytesToLose = 0;
    size_t nBytesToInsert = 0;
    bool bStalled = false;
};

/** A camera without its sockets: it turns requests into answers and makes the frames. Used by the camera's thread. */
class Firmware {
public:
    explicit Firmware(const Options& options);

    const Options& options() const { return m_options; }
    const Model& model() const { return m_model; }
    State& state() { return m_state; }
    std::deque<Request>& requests() { return m_requests; }
    std::vector<std::pair<Channel, Reply>>& replyFaults() { return m_vecReplyFaults; }
    StreamFaults& streamFaults() { return m_streamFaults; }
    uint32_t framesSent() const { return m_nFramesSent; }

    /** Carries out the request and lists it. */
    Answer answer(const Request& request);
    /** The next frame or line of a stream, with the damage that was asked for. */
    std::string nextBlock(Flow flow, Channel channel);
    std::chrono::nanoseconds framePeriod() const;
    std::span<const int16_t> samples(uint32_t nFrame);

private:
    Answer carryOut(Channel channel, std::string_view bytes);
    Answer carryOutDatagram(std::string_view bytes);
    Answer carryOutStreamRequest(std::string_view bytes);
    std::string nextFrame(Channel channel);
    Reply takeFault(const Request& request);
    void list(const Request& request);

    const Options m_options;
    const Model& m_model;
    State m_state;
    std::deque<Request> m_requests;
    std::vector<std::pair<Channel, Reply>> m_vecReplyFaults;
    StreamFaults m_streamFaults;
    std::optional<Renderer> m_renderer;
    uint32_t m_nFramesSent = 0;
};

}  // namespace sim
