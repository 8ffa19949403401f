#pragma once

// The measurements of the system benchmark. Each starts its own cameras and the library, and throws when they fail.

#include <chrono>
#include <cstdint>
#include <vector>

namespace bench {

/** Raw streams are measured in windows of this length, each on its own. */
constexpr std::chrono::seconds kRawWindow{2};

struct RawStreams {
    uint64_t nSent = 0;
    /** Whole, with their picture and their temperature matrix. */
    uint64_t nDelivered = 0;
    /** Of the whole process, over the windows whose median it is: a burst of other work spoils only a few. */
    double fMedianMillisecondsPerFrame = 0;
    /** The most that the process has held beyond what it held before the library was started. */
    double fMegabytes = 0;
};

struct VideoStream {
    double fOurCpuSecondsPerPicture = 0;
    double fFfmpegCpuSecondsPerPicture = 0;
};

struct Latency {
    double fMedianSeconds = 0;
    double fPercentile99Seconds = 0;
};

RawStreams measureRawStreams(int nDeviceType, int nCameras, int nWindows);
/** The two take the same camera's video at the same time. Their start does not count. */
VideoStream measureVideoStream(std::chrono::seconds duration);
/** The share of one core. */
double measureIdleLoad(int nCameras, std::chrono::seconds duration);
/** Of `ZV_KTR_SDK_GetSpanMin`, while the camera streams. */
Latency measureLocalRequest();

double median(std::vector<double> vecValues);

}  // namespace bench
