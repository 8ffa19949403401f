#pragma once

// The exchanges with a camera. Each function runs on one of the puller's threads and returns at once after a stop.

#include <string>

#include "receive/CommandQueue.h"
#include "receive/WireFormat.h"

/** What the exchanges ask of their puller and hand to it. */
class TransportHost {
public:
    virtual ~TransportHost() = default;

    /** A stream is about to be asked for. */
    virtual void beginConnection() = 0;
    /** Bytes of frames have arrived. */
    virtual void onStreamData() = 0;
    virtual void onStreamFrame(ReceivedFrame&& frame) = 0;
    virtual void onParmLine(const ParmLine& line) = 0;

    /** Waits for a request for a single frame and takes it; false after a stop. */
    virtual bool takeRequest() = 0;
    /** Decodes the frame of a reply. */
    virtual void onOneFrame(ReceivedFrame&& frame) = 0;
    /** Ends the request, with or without a frame. `bMarkRecord` marks the frame record, as the older families do. */
    virtual void endOneFrame(bool bMarkRecord) = 0;
};

struct CameraLink {
    std::string strIp;
    int nWidth;
    int nHeight;
    const StopSignal& stop;
    CommandQueue& commands;
    TransportHost& host;
};

/** A camera that has sent nothing for this long is asked anew. */
constexpr Milliseconds kSilenceLimit{5000};
/** One older family has its stream on TCP and its single frames on UDP, both at this port. */
constexpr uint16_t kPort4960 = 4960;

// Each of these is one connection, from the request to the pause that is due before the next. Over UDP a connection
// whose curves were refused is followed at once by another, which is shown the refused curves.
void receiveUdpStream(const CameraLink& link);
void receiveHsStream(const CameraLink& link);
void receivePort4960Stream(const CameraLink& link);
void receiveParmLines(const CameraLink& link);

// Each of these serves requests until the stop.
void serveUdpOneFrames(const CameraLink& link);
void serveHsOneFrames(const CameraLink& link);
void servePort4960OneFrames(const CameraLink& link);
