/*
 * Lets any thread work with a simulated camera whose parts live on the loop's thread. Most public
 * functions pass a lambda to `loop.call`, which runs it there and returns when it is done, so they
 * take no lock here. Commands, raw frames and searches are served by endpoints in the loop, while
 * RTSP is a separate process that `Device` holds. `start` opens the initial channels; `stop` ends
 * endpoints and process but leaves the firmware, and with it the settings and faults, for the next
 * `start`.
 */
#include "sim/Camera.h"

#include <optional>

#include "sim/Endpoints.h"
#include "sim/Firmware.h"
#include "sim/Loop.h"
#include "sim/RtspProcess.h"
#include "sim/Wire.h"

namespace sim {

/** The parts of a camera. All but the constant ones belong to the loop's thread. */
class Device {
public:
    explicit Device(const Options& options) : firmware(options) {}

    /** Runs the function on the camera's thread and returns its result. */
    template <typename Function>
    auto ask(Function function) {
        // Created first and assigned on the loop's thread, so the result type must be
        // default-constructible. A lambda that returns `firmware.state()` yields a value, not a
        // reference, so the caller gets a finished copy.
        decltype(function(firmware)) result{};
        loop.call([&] { result = function(firmware); });
        return result;
    }

    void setListening(Channel channel, bool bListening) {
        // RTSP has no endpoint in the loop. Opening an open channel changes nothing: `openChannel`
        // and the check of `rtsp` see to that.
        if (channel != Channel::Rtsp) {
            bListening ? openChannel(loop, firmware, channel) : closeChannel(loop, channel);
        } else if (!bListening) {
            rtsp.reset();
        } else if (!rtsp) {
            rtsp.emplace(firmware.options(), firmware.state().scene);
            // A new process knows nothing of a stall that was set while RTSP was closed.
            rtsp->setFrozen(firmware.streamFaults().bStalled);
        }
    }

    Firmware firmware;
    std::optional<RtspProcess> rtsp;
    Loop loop;  // last, so that its thread ends before the rest goes
};

namespace {

std::vector<Channel> initialChannels(const Model& model, const Options& options) {
    std::vector<Channel> vecChannels = {model.commandChannel(), model.streamChannel(), model.singleFrameChannel()};
    if (model.isNewer()) {
        vecChannels.push_back(Channel::Frames);
    }
    if (options.search != Search::Off) {
        vecChannels.push_back(Channel::Search);
    }
    if (options.bRtsp) {
        // First, so that no client of another channel is kept waiting while it starts.
        vecChannels.insert(vecChannels.begin(), Channel::Rtsp);
    }
    return vecChannels;
}

}  // namespace

Camera::Camera(const Options& options) : m_pDevice(std::make_unique<Device>(options)) {
    start();
}

// Defined here because destroying the `unique_ptr` needs the complete `Device`, which the header
// only declares.
Camera::~Camera() = default;

const Model& Camera::model() const {
    return m_pDevice->firmware.model();
}

const std::string& Camera::address() const {
    return m_pDevice->firmware.options().strAddress;
}

State Camera::state() const {
    return m_pDevice->ask([](Firmware& firmware) { return firmware.state(); });
}

void Camera::change(const std::function<void(State&)>& fnChange) {
    m_pDevice->loop.call([&] { fnChange(m_pDevice->firmware.state()); });
}

std::vector<Request> Camera::requests() const {
    return m_pDevice->ask(
        [](Firmware& firmware) { return std::vector(firmware.requests().begin(), firmware.requests().end()); });
}

std::vector<std::string> Camera::requests(Channel channel) const {
    std::vector<std::string> vecBytes;
    for (const Request& request : requests()) {
        if (request.channel == channel) {
            vecBytes.push_back(request.strBytes);
        }
    }
    return vecBytes;
}

void Camera::clearRequests() {
    m_pDevice->loop.call([&] { m_pDevice->firmware.requests().clear(); });
}

int Camera::connectionCount(Channel channel) const {
    int nCount = 0;
    m_pDevice->loop.call([&] {
        m_pDevice->loop.forEach([&](const Endpoint& endpoint) {
            // A listener has the same channel as its connections, so the channel alone would count
            // it too.
            nCount += endpoint.channel() == channel && endpoint.isConnection() ? 1 : 0;
        });
    });
    return nCount;
}

void Camera::misbehave(Channel channel, const Reply& reply) {
    m_pDevice->loop.call([&] { m_pDevice->firmware.replyFaults().emplace_back(channel, reply); });
}

void Camera::behave() {
    m_pDevice->loop.call([&] { m_pDevice->firmware.replyFaults().clear(); });
}

void Camera::setListening(Channel channel, bool bListening) {
    m_pDevice->loop.call([&] { m_pDevice->setListening(channel, bListening); });
}

std::vector<int16_t> Camera::curve() const {
    // Taken once, so that range, gear and entries belong to the same moment even if another thread
    // changes the state meanwhile.
    const State now = state();
    const RangeAndGear current = currentCurve(model(), now);
    return makeCurve(current.nRange, current.nGear, curveEntries(model(), now));
}

std::vector<int16_t> Camera::samples(uint32_t nFrame) const {
    return m_pDevice->ask([&](Firmware& firmware) {
        const std::span<const int16_t> rendered = firmware.samples(nFrame);
        // The span does not own its samples, so they are copied before the loop's thread goes on.
        return std::vector(rendered.begin(), rendered.end());
    });
}

uint32_t Camera::framesSent() const {
    return m_pDevice->ask([](Firmware& firmware) { return firmware.framesSent(); });
}

void Camera::loseDatagrams(size_t nCount) {
    loseBytes(nCount * kDatagramSize);
}

void Camera::loseBytes(size_t nCount) {
    // Amounts add up: `loseBytes(3)` and then `loseBytes(4)` before the next frame make 7 bytes to
    // lose.
    m_pDevice->loop.call([&] { m_pDevice->firmware.streamFaults().nBytesToLose += nCount; });
}

void Camera::insertBytes(size_t nCount) {
    m_pDevice->loop.call([&] { m_pDevice->firmware.streamFaults().nBytesToInsert += nCount; });
}

void Camera::setStalled(bool bStalled) {
    m_pDevice->loop.call([&] {
        m_pDevice->firmware.streamFaults().bStalled = bStalled;
        if (m_pDevice->rtsp) {
            m_pDevice->rtsp->setFrozen(bStalled);
        }
    });
}

void Camera::dropConnections() {
    m_pDevice->loop.call([&] {
        if (m_pDevice->rtsp) {
            // Replacing the process drops the RTSP clients; if RTSP is closed, it stays closed.
            // This is the function of `Device`, as the code already runs on the loop's thread.
            m_pDevice->setListening(Channel::Rtsp, false);
            m_pDevice->setListening(Channel::Rtsp, true);
        }
        m_pDevice->loop.forEach([](Endpoint& endpoint) { endpoint.dropClients(); });
    });
}

void Camera::stop() {
    m_pDevice->loop.call([&] {
        m_pDevice->rtsp.reset();
        m_pDevice->loop.forEach([](Endpoint& endpoint) { endpoint.end(); });
    });
}

void Camera::start() {
    for (const Channel channel : initialChannels(model(), m_pDevice->firmware.options())) {
        setListening(channel, true);
    }
}

void Camera::restart() {
    // Brings back the initial set of channels: one opened later by `setListening` stays closed,
    // and an initial one that was closed opens again.
    stop();
    start();
}

}  // namespace sim
