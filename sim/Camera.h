#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/Model.h"
#include "sim/Options.h"
#include "sim/Reply.h"
#include "sim/Request.h"
#include "sim/Scene.h"
#include "sim/State.h"

namespace sim {

class Device;

/**
 * A simulated thermal camera on the real ports of one local address. It serves from construction to destruction on
 * one thread of its own. Any thread may call any function; each has taken effect when it returns.
 *
 *     sim::Camera camera({.nType = 3, .strAddress = "127.0.0.2"});
 *     camera.change([](sim::State& state) { state.mapCalibration.at("recvEmiss") = 95; });
 *     camera.misbehave(sim::Channel::Text, sim::Reply::silent().times(1));
 *
 * Most commands get no acknowledgement, so wait for a write to show in `requests` or `state`.
 */
class Camera {
public:
    /** Throws when the type is unknown or a port cannot be opened. */
    explicit Camera(const Options& options);
    ~Camera();

    const Model& model() const;
    const std::string& address() const;

    // Settings

    State state() const;
    /** `fnChange` runs on the camera's thread and must not call the camera. */
    void change(const std::function<void(State&)>& fnChange);

    // What arrived

    /**
     * The exact bytes of the last 4096 requests, oldest first. A request is listed once it has been carried out.
     * A connection that was closed without a byte is listed as an empty request.
     */
    std::vector<Request> requests() const;
    std::vector<std::string> requests(Channel channel) const;
    void clearRequests();
    /** The TCP connections that are open now. */
    int connectionCount(Channel channel) const;

    // Faults of the replies

    /**
     * Alters the replies on a channel; the requests are still carried out. Of several faults the oldest that matches
     * is used. The reply to a stream's start request is its curve block; frames follow unless that was cut.
     */
    void misbehave(Channel channel, const Reply& reply);
    /** Removes the faults of every channel. */
    void behave();
    /**
     * Closes a channel with its connections, so that clients are refused, or opens it. This also opens channels that
     * the options or the model leave closed, such as HTTP on a newer camera.
     */
    void setListening(Channel channel, bool bListening);

    // What the streams carry

    /** The curve of the current range and gear. */
    std::vector<int16_t> curve() const;
    /** The samples of a frame under the current scene, range and gear. Only `Scene::Live` depends on the number. */
    std::vector<int16_t> samples(uint32_t nFrame = 0) const;
    /** The raw frames put out so far, single frames included; also the number of the next one. */
    uint32_t framesSent() const;

    // Faults of the streams

    /** These three damage the middle of the next frame (or parameter line) of a stream. */
    void loseDatagrams(size_t nCount);
    void loseBytes(size_t nCount);
    void insertBytes(size_t nCount);
    /** While stalled, connections stay open and commands work, but no stream gets another frame, line or packet. */
    void setStalled(bool bStalled);
    /** Ends every connection and stream, RTSP included; the camera goes on listening. */
    void dropConnections();
    /** Power off: closes every channel. Settings, faults and the list of requests survive. */
    void stop();
    /** Power on: opens the channels that the camera began with. */
    void start();
    void restart();

private:
    std::unique_ptr<Device> m_pDevice;
};

}  // namespace sim
