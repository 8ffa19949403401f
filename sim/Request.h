#pragma once

#include <chrono>
#include <string>

namespace sim {

/** The ways into a camera. */
enum class Channel {
    Http,       // TCP 80: the commands of the older families
    Text,       // TCP 4953: the text commands and single frames of the newer families
    Frames,     // TCP 4954: the binary commands of the newer families
    Udp,        // UDP 4950: stream, single frames and address change of the older families; type 4 has it on 4960
    TcpStream,  // TCP 4955: the frame and parameter-line streams of the newer families; type 4 has it on 4960
    Search,     // UDP 224.0.1.89:8000
    Rtsp,       // TCP 8557 (older families) or 8554; its requests are not listed and its replies cannot be altered
};

struct Request {
    Channel channel = Channel::Http;
    std::string strBytes{};
    /** When the kernel took the bytes in, however late the camera's thread came to them. */
    std::chrono::system_clock::time_point arrival{};
};

}  // namespace sim
