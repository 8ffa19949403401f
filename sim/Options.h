#pragma once

#include <string>

#include "sim/Scene.h"

namespace sim {

/** Where the camera sends its answer to the LAN search. */
enum class Search { Off, ToSender, ToGroup };

/** What is fixed when a camera is made. */
struct Options {
    /** The device type: 0 to 18 without 12. */
    int nType = 3;
    /** Any local IPv4 address; all of 127.0.0.0/8 is local. */
    std::string strAddress = "127.0.0.2";
    /** HTTP requests with another user name or password get status 401. */
    std::string strUser{};
    std::string strPassword{};
    Scene scene = Scene::Still;
    /** Serves H.264. Off by default because it starts a child process, which takes a moment. */
    bool bRtsp = false;
    /** The size of the H.264 pictures, when not the model's own. */
    int nVideoWidth = 0;
    int nVideoHeight = 0;
    Search search = Search::Off;
    /**
     * Holds datagrams back while the receiver's socket is filling up, so that a busy machine loses none. No real
     * camera can do that: switch it off to measure whether a receiver keeps up.
     */
    bool bWaitForReceiver = true;
};

}  // namespace sim
