#pragma once

#include "receive/FrameDecoder.h"
#include "receive/Transport.h"

enum class PullerKind { Jx2, Jx, Net640x480, Kt12b384x288, Net800x600, Net640x480Hs, Kt17a384x288Hs };

/** The exchanges of one raw protocol. */
struct RawProtocol {
    using Exchange = void (*)(const CameraLink& link);

    Exchange fnStream;
    Exchange fnOneFrames;
    /** Runs beside `fnOneFrames`; null where the camera has no such stream. */
    Exchange fnParmLines = nullptr;
    /** Logged when the stream's receive thread ends, unless null. */
    const char* szStreamEndText = nullptr;
};

/** All that sets one kind of puller apart. */
struct PullerTraits {
    PullerKind kind;
    RawProtocol protocol;
    Tracked<FrameDecoder> (*fnMakeDecoder)(std::string_view strDeviceClass, int nWidth, int nHeight);
    /** How long the camera takes until it reports a calibration that was written to it. */
    Milliseconds settleTime{0};
};

const PullerTraits& traitsOf(PullerKind kind);
