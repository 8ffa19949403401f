/*
 * Measures what the library costs while simulated cameras in another process feed it: processor
 * time, memory, delivered frames and the delay of a request. A Rig starts the cameras, then the
 * library, and logs in. Callbacks on its streams count pictures or record frame numbers, while the
 * measuring function reads clocks and counters before and after a span and divides the
 * differences. Whatever a callback writes to is declared before the Rig, so that the library is
 * released first. A failed step throws through require.
 */
#include "Measurements.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "sim/CameraProcess.h"
#include "sim/Scene.h"
#include "support/Support.h"
#include "vantrel/vantrel.h"

namespace bench {

namespace {

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

constexpr int kFrameRate = 25;
// Sizes both the temperature matrix and the view over a frame's data, so the measured device types
// have to deliver 640x480 frames.
constexpr size_t kPixels = 640 * 480;
/** The start of a stream does work of its own, which does not count. */
constexpr auto kRawSettle = 1s;

void require(bool bHolds, const char* szStep) {
    if (!bHolds) {
        throw std::runtime_error(std::string("could not ") + szStep);
    }
}

// Counts all threads of this process, so the library's own threads are included and the cameras'
// process is not.
double cpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Every camera has a loopback address of its own: the last number is 2 for camera 0 and 33 for
// camera 31.
std::string addressOf(int nCamera) {
    return "127.0.0." + std::to_string(2 + nCamera);
}

/** Cameras in another process, and the library logged in to them. Declare it after whatever the callbacks use. */
class Rig {
public:
    // Login ids are stored in camera order, so a camera's index finds both its address and its id.
    Rig(int nDeviceType, int nCameras, bool bVideo = false)
        : m_cameras({"--type", std::to_string(nDeviceType), "--count", std::to_string(nCameras), "--rtsp",
                     bVideo ? "on" : "off", "--lossless", "off", "--address", addressOf(0)}) {
        require(ZV_KTR_SDK_Init() == ZV_KTR_OK, "start the library");
        for (int nCamera = 0; nCamera < nCameras; ++nCamera) {
            DeviceInfo info{};
            info.DevType = nDeviceType;
            // The copy leaves out the last byte, which stays zero from the initialisation and ends
            // the string.
            addressOf(nCamera).copy(info.Ip, sizeof info.Ip - 1);
            m_vecLoginIds.push_back(ZV_KTR_SDK_Login(info, 0));
            require(m_vecLoginIds.back() >= ZV_KTR_MIN_ID, "log in");
        }
    }
    // The body runs before the members are destroyed, so the library lets go while the cameras are
    // still there.
    ~Rig() { ZV_KTR_SDK_Release(); }

    int open(int nCamera, const OpenStreamParam& param, void* pUserData) const {
        const int nSessionId =
            ZV_KTR_SDK_OpenStream(m_vecLoginIds[nCamera], &param, ZV_KTR_PALETTE_IRON, kFrameRate, pUserData);
        require(nSessionId >= ZV_KTR_MIN_ID, "open a stream");
        return nSessionId;
    }

    std::vector<uint32_t> framesSent() const { return m_cameras.framesSent(); }

private:
    sim::CameraProcess m_cameras;
    std::vector<int> m_vecLoginIds;
};

/** The application's end of a raw stream: takes the picture and the temperature matrix of every frame. */
class RawViewer {
public:
    /** Returns the session id once frames arrive. */
    int open(const Rig& rig, int nCamera) {
        OpenStreamParam param{};
        param.nPullDataType = ZV_KTR_STREAM_RAW;
        // The library takes plain function pointers, so the lambdas capture nothing and find their
        // viewer through the user data.
        param.fnRgbFrame = [](const RgbFrameInfo*, void* pThis) { static_cast<RawViewer*>(pThis)->m_bPicture = true; };
        param.fnY16Frame = [](const Y16FrameInfo* pFrame, void* pThis) {
            static_cast<RawViewer*>(pThis)->take(*pFrame);
        };
        const int nSessionId = rig.open(nCamera, param, this);
        // The caller's clock starts only after a frame has passed all checks in take, so
        // connecting is not measured.
        require(support::waitUntil([this] { return countFrames(0, UINT32_MAX) > 0; }), "receive a frame");
        return nSessionId;
    }

    /** Those numbered from `nFirst` to before `nEnd`. */
    uint64_t countFrames(uint32_t nFirst, uint32_t nEnd) const {
        const std::lock_guard lock(m_mtxNumbers);
        return std::count_if(m_vecNumbers.begin(), m_vecNumbers.end(),
                             [&](uint32_t nNumber) { return nNumber >= nFirst && nNumber < nEnd; });
    }

    /** All so far. */
    uint64_t countFrames() const {
        const std::lock_guard lock(m_mtxNumbers);
        return m_vecNumbers.size();
    }

private:
    // Counts a frame only if its picture came before it, its matrix could be read and its samples
    // yield a frame number. The matrix is computed for every frame, because its cost belongs to
    // the measurement.
    void take(const Y16FrameInfo& frame) {
        const bool bMeasured = ZV_KTR_SDK_GetTempMatrix(frame.handle, m_vecMatrix.data()) == ZV_KTR_OK;
        const auto nNumber = sim::wholeFrameNumber({reinterpret_cast<const int16_t*>(frame.data), kPixels});
        // The exchange comes first so that the flag is cleared for every frame. Behind a failed
        // check it would stay set and vouch for the next frame's picture.
        if (std::exchange(m_bPicture, false) && bMeasured && nNumber) {
            // The measuring thread counts the numbers while frames still arrive.
            const std::lock_guard lock(m_mtxNumbers);
            m_vecNumbers.push_back(*nNumber);
        }
    }

    bool m_bPicture = false;
    std::vector<float> m_vecMatrix = std::vector<float>(kPixels);
    mutable std::mutex m_mtxNumbers;
    std::vector<uint32_t> m_vecNumbers;
};

/** Waits for the progress report in which ffmpeg has made that many pictures, and returns its count. */
int waitForPictures(const sim::ChildProcess& ffmpeg, int nAtLeast) {
    constexpr std::string_view kKey = "frame=";
    int nPictures = 0;
    while (nPictures < nAtLeast) {
        const std::optional<std::string> strLine = ffmpeg.readLine();
        require(strLine.has_value(), "take the video with ffmpeg");
        // From "frame=123" the part after the key gives 123. Lines with other keys leave the count
        // as it was.
        nPictures = strLine->starts_with(kKey) ? std::stoi(strLine->substr(kKey.size())) : nPictures;
    }
    return nPictures;
}

}  // namespace

RawStreams measureRawStreams(int nDeviceType, int nCameras, int nWindows) {
    // Read before the viewers and the library exist, so that their memory counts towards the
    // result.
    const double fMegabytesBefore = support::memoryMegabytes("VmRSS");
    std::deque<RawViewer> viewers(nCameras);
    const Rig rig(nDeviceType, nCameras);
    for (int nCamera = 0; nCamera < nCameras; ++nCamera) {
        viewers[nCamera].open(rig, nCamera);
    }
    std::this_thread::sleep_for(kRawSettle);
    const auto countAll = [&viewers] {
        uint64_t nFrames = 0;
        for (const RawViewer& viewer : viewers) {
            nFrames += viewer.countFrames();
        }
        return nFrames;
    };

    RawStreams result;
    const std::vector<uint32_t> vecFirst = rig.framesSent();
    std::vector<double> vecMilliseconds;
    double fCpu = cpuSeconds();
    uint64_t nFrames = countAll();
    for (int nWindow = 0; nWindow < nWindows; ++nWindow) {
        std::this_thread::sleep_for(kRawWindow);
        // Each reading ends one window and starts the next, so nothing falls between them. If
        // processor time goes from 10.0 to 10.5 s and the frames from 1000 to 1050, the window
        // yields 1e3 * 0.5 / 50 = 10 ms a frame.
        const double fCpuBefore = std::exchange(fCpu, cpuSeconds());
        const uint64_t nFramesBefore = std::exchange(nFrames, countAll());
        // A window without frames counts as endless.
        vecMilliseconds.push_back(1e3 * (fCpu - fCpuBefore) / static_cast<double>(nFrames - nFramesBefore));
    }
    const std::vector<uint32_t> vecEnd = rig.framesSent();
    result.fMedianMillisecondsPerFrame = median(vecMilliseconds);
    // The last frames are still on their way.
    std::this_thread::sleep_for(1s);
    for (int nCamera = 0; nCamera < nCameras; ++nCamera) {
        // Both sides cover the same numbers. With 100 sent at first and 150 at the end, 50 were
        // sent, and countFrames looks for 100 to 149.
        result.nSent += vecEnd[nCamera] - vecFirst[nCamera];
        result.nDelivered += viewers[nCamera].countFrames(vecFirst[nCamera], vecEnd[nCamera]);
    }
    // VmHWM is the peak resident size and VmRSS the current one, so this is the peak above the
    // starting level.
    result.fMegabytes = support::memoryMegabytes("VmHWM") - fMegabytesBefore;
    return result;
}

VideoStream measureVideoStream(std::chrono::seconds duration) {
    std::atomic<int> nOurPictures = 0;
    const Rig rig(ZV_KTR_DEVICE_NET_HS, 1, true);
    OpenStreamParam param{};
    param.nPullDataType = ZV_KTR_STREAM_H264;
    param.fnRgbFrame = [](const RgbFrameInfo*, void* pCount) { ++*static_cast<std::atomic<int>*>(pCount); };
    rig.open(0, param, &nOurPictures);
    // The progress option writes the lines that waitForPictures reads. The null output discards
    // the pictures, which leaves reading, decoding and conversion to BGR as the work.
    const sim::ChildProcess ffmpeg({"ffmpeg", "-v", "error", "-progress", "-", "-filter_threads", "1", "-threads", "1",
                                    "-i", "rtsp://" + addressOf(0) + ":8554/video", "-pix_fmt", "bgr24", "-f", "null",
                                    "-"});

    // By then it has caught up with what it held back while it probed the stream.
    const int nItsFirst = waitForPictures(ffmpeg, 4 * kFrameRate);
    // Counters and clocks are read right after the progress report, so both sides start their span
    // at nearly the same moment.
    const int nOurFirst = nOurPictures;
    const auto itsCpuBefore = ffmpeg.processorTime();
    const double fOurCpuBefore = cpuSeconds();
    // For 20 s this waits for 25 * 20 = 500 further pictures, so the video's own pace sets the
    // length of the span.
    const int nItsLast = waitForPictures(ffmpeg, nItsFirst + kFrameRate * static_cast<int>(duration.count()));
    // Each side is divided by its own number of pictures, as the two need not have made equally
    // many: 1 s over 500 pictures is 0.002 s each.
    return {(cpuSeconds() - fOurCpuBefore) / (nOurPictures - nOurFirst),
            Seconds(ffmpeg.processorTime() - itsCpuBefore).count() / (nItsLast - nItsFirst)};
}

// No stream is opened, so only the logins are kept up. Using 0.1 s of processor time in 10 s gives
// 0.01.
double measureIdleLoad(int nCameras, std::chrono::seconds duration) {
    const Rig rig(ZV_KTR_DEVICE_NET_HS, nCameras);
    const double fCpuBefore = cpuSeconds();
    std::this_thread::sleep_for(duration);
    return (cpuSeconds() - fCpuBefore) / Seconds(duration).count();
}

Latency measureLocalRequest() {
    constexpr size_t kRequests = 2000;
    RawViewer viewer;
    const Rig rig(ZV_KTR_DEVICE_NET_HS, 1);
    const int nSessionId = viewer.open(rig, 0);
    std::vector<double> vecSeconds;
    while (vecSeconds.size() < kRequests) {
        // Each request has to wake the library's threads, as an application's would.
        std::this_thread::sleep_for(2ms);
        float fSpanMin = 0;
        // The clock starts after the pause, so only the request itself is timed.
        const auto start = std::chrono::steady_clock::now();
        require(ZV_KTR_SDK_GetSpanMin(nSessionId, &fSpanMin) == ZV_KTR_OK, "read the span");
        vecSeconds.push_back(Seconds(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(vecSeconds.begin(), vecSeconds.end());
    // In the sorted 2000 values these are the entries at index 1000 and 1980.
    return {vecSeconds[kRequests / 2], vecSeconds[kRequests * 99 / 100]};
}

// Needs at least one value. Takes a copy, so sorting leaves the caller's order alone. An even
// count gives the mean of the middle two: 1, 2, 3, 10 gives 2.5.
double median(std::vector<double> vecValues) {
    std::sort(vecValues.begin(), vecValues.end());
    const size_t nHalf = vecValues.size() / 2;
    return vecValues.size() % 2 == 1 ? vecValues[nHalf] : (vecValues[nHalf - 1] + vecValues[nHalf]) / 2;
}

}  // namespace bench
