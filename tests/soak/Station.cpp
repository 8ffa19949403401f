/*
 * Runs one simulated camera and uses the SDK against it as an application would: log in, open a
 * stream, check what arrives, close, log out. The SDK hands frames and status to callbacks that
 * get the station back through the user pointer, compare measured temperatures with the simulated
 * scene and raise counters. `expectFrames` polls those counters from another thread, so the shared
 * state is atomic, and a count of changes tells it when its expectation no longer holds. Failures
 * go to the shared ledger with address and device type.
 */
#include "soak/Station.h"

#include <cmath>

#include "sim/Scene.h"
#include "soak/Chance.h"
#include "support/Support.h"

namespace soak {

namespace {

using namespace std::chrono_literals;

constexpr auto kRecoveryLimit = 10s;
// More than the library can have had waiting from before.
constexpr uint64_t kFramesThatProveAStream = 12;
// The scene's noise is 0.15 degrees and some families add up to 0.1. The wrong curve is off by more than 2.
constexpr double kToleranceDegrees = 0.3;
constexpr int kFrameRate = 25;
// With a pause of 500 ms after each failure but the last, five attempts wait two seconds in all
// before the exception goes on to the caller.
constexpr int kStartAttempts = 5;

}  // namespace

Station::Station(Ledger& ledger, int nType, std::string strAddress)
    : m_ledger(ledger), m_model(sim::modelOf(nType)), m_strAddress(std::move(strAddress)) {
    startCamera();
}

bool Station::offers(int nStreamType) const {
    // The sum works only while the SDK numbers its stream functions in the order of its stream
    // types.
    return ZV_KTR_SDK_SupportFunction(m_model.nType, nStreamType, ZV_KTR_FUNCTION_STREAM_H264 + nStreamType) == 1;
}

void Station::startCamera() {
    for (int nAttempt = 1; !m_camera; ++nAttempt) {
        try {
            m_camera.emplace(std::vector<std::string>{"--type", std::to_string(m_model.nType), "--address",
                                                      m_strAddress, "--rtsp",
                                                      offers(ZV_KTR_STREAM_H264) ? "on" : "off"});
        } catch (const std::runtime_error&) {
            // The RTSP server of a killed camera holds its port for a moment longer.
            if (nAttempt == kStartAttempts) {
                throw;
            }
            std::this_thread::sleep_for(500ms);
        }
    }
}

void Station::setFaulty(bool bFaulty) {
    m_bFaulty = bFaulty;
    // Raised after the flag, while `expectFrames` reads the count before the flag. A waiter that
    // still saw the old flag is therefore sure to see the count change.
    ++m_nChanges;
}

void Station::setStreamType(int nStreamType) {
    m_nStreamType = nStreamType;
    ++m_nChanges;
}

bool Station::logIn(int nDeviceType) {
    DeviceInfo info{};
    info.DevType = nDeviceType;
    // `info` starts zeroed and its last byte is never written, so even an address that is cut
    // short stays terminated.
    m_strAddress.copy(info.Ip, sizeof info.Ip - 1);
    return m_ledger.attempt("Login", [&] { return (m_nLoginId = ZV_KTR_SDK_Login(info, 0)) >= ZV_KTR_MIN_ID; });
}

bool Station::open(int nStreamType) {
    OpenStreamParam param{};
    param.nPullDataType = nStreamType;
    param.fnRgbFrame = [](const RgbFrameInfo* pPicture, void* pThis) {
        static_cast<Station*>(pThis)->onPicture(*pPicture);
    };
    param.fnY16Frame = [](const Y16FrameInfo* pFrame, void* pThis) {
        static_cast<Station*>(pThis)->onRawFrame(*pFrame);
    };
    param.fnStreamStatus = [](const StreamStatusInfo*, void* pThis) {
        static_cast<Station*>(pThis)->checkCallbackIsWanted();
    };
    setStreamType(kNoStream);
    // Set before the call, since the first callback may come before `OpenStream` has returned.
    m_bCallbacksWanted = true;
    const bool bOpen = m_ledger.attempt("OpenStream", [&] {
        // The SDK gets `this` for its callbacks, so the station must stay in place until the
        // stream has ended.
        m_nSessionId = ZV_KTR_SDK_OpenStream(m_nLoginId, &param, ZV_KTR_PALETTE_IRON, kFrameRate, this);
        return m_nSessionId >= ZV_KTR_MIN_ID;
    });
    setStreamType(bOpen ? nStreamType : kNoStream);
    return bOpen;
}

void Station::close() {
    // Comes before the call, so that a wait in `expectFrames` ends without a failure when the
    // frames stop.
    setStreamType(kNoStream);
    if (m_ledger.attempt("CloseStream", [this] { return ZV_KTR_SDK_CloseStream(m_nSessionId) == ZV_KTR_OK; })) {
        m_bCallbacksWanted = false;
    }
}

void Station::logOut() {
    setStreamType(kNoStream);
    if (!m_ledger.attempt("Logout", [this] { return ZV_KTR_SDK_Logout(m_nLoginId) == ZV_KTR_OK; })) {
        fail("cannot log out");
    }
    // Logging out ends the callbacks' licence even if an earlier `close` failed and left it
    // standing.
    m_bCallbacksWanted = false;
}

void Station::expectFrames(const std::string& strAfter) {
    const int nChanges = m_nChanges;
    const int nStreamType = m_nStreamType;
    if (nStreamType == kNoStream || m_bFaulty) {
        return;
    }
    // An H.264 stream has to bring pictures only, so its raw target is the count already reached.
    // From 40 raw frames and 100 pictures it needs 40 and 112, another type 52 and 112.
    const uint64_t nRawFrames = m_nRawFrames + (nStreamType == ZV_KTR_STREAM_H264 ? 0 : kFramesThatProveAStream);
    const uint64_t nPictures = m_nPictures + kFramesThatProveAStream;
    const auto isOver = [&] {
        return m_nChanges != nChanges || (m_nRawFrames >= nRawFrames && m_nPictures >= nPictures);
    };
    if (!m_ledger.attempt("frames after " + strAfter, [&] { return support::waitUntil(isOver, kRecoveryLimit); })) {
        fail(std::string(m_nRawFrames < nRawFrames ? "no raw frames" : "no pictures") + " with stream type " +
             std::to_string(nStreamType) + " after " + strAfter);
    }
}

void Station::checkSnapshot(const std::string& strPath) {
    const int nRow = randomIn(0, m_model.nHeight - 1);
    float fWall = 0;
    if (ZV_KTR_SDK_GetPointTemperatureFromPicture(strPath.c_str(), 0, nRow, &fWall) != ZV_KTR_OK) {
        fail("a snapshot cannot be read");
        return;
    }
    checkTemperature("a snapshot's wall", fWall, sim::roomTemperature(m_model.nWidth, m_model.nHeight, 0, nRow));
}

void Station::onRawFrame(const Y16FrameInfo& frame) {
    checkCallbackIsWanted();
    // The number is read from the pixels themselves, and below it tells how warm the ball was in
    // this very frame.
    const std::optional<uint32_t> nFrame =
        sim::wholeFrameNumber({reinterpret_cast<const int16_t*>(frame.data), static_cast<size_t>(frame.count)});
    if (!nFrame) {
        fail("a torn frame");
        return;
    }
    PointTempInfo wall{0, static_cast<int16_t>(randomIn(0, frame.height - 1)), 0};
    PointTempInfo ball{};
    // A frame has no temperatures, and says so, while the camera does not tell its calibration.
    if (ZV_KTR_SDK_GetPointTemp(frame.handle, &wall) == ZV_KTR_OK &&
        ZV_KTR_SDK_GetHighTemp(frame.handle, &ball) == ZV_KTR_OK) {
        checkTemperature("the wall", wall.temp, sim::roomTemperature(frame.width, frame.height, wall.x, wall.y));
        checkTemperature("the ball", ball.temp, sim::ballTemperature(*nFrame));
        // Frames without temperatures are not counted, so `expectFrames` also waits for the
        // calibration to arrive.
        ++m_nRawFrames;
    }
}

void Station::onPicture(const RgbFrameInfo& picture) {
    checkCallbackIsWanted();
    // Three bytes for each pixel: 384 by 288 would make 331776.
    if (picture.size != 3 * m_model.nWidth * m_model.nHeight) {
        fail("a picture of the wrong size");
    }
    ++m_nPictures;
}

void Station::checkCallbackIsWanted() {
    if (!m_bCallbacksWanted) {
        fail("a callback after the end of the stream");
    }
}

void Station::checkTemperature(const char* szWhere, double fMeasured, double fTrue) {
    // Negated so that a NaN, for which every comparison is false, fails as well. With 25 as the
    // true value, 25.25 passes and 25.5 does not.
    if (!(std::abs(fMeasured - fTrue) <= kToleranceDegrees)) {
        fail(szWhere + (" has " + std::to_string(fMeasured)) + " degrees instead of " + std::to_string(fTrue));
    }
}

void Station::fail(const std::string& strWhat) {
    m_ledger.fail(m_strAddress + ", device type " + std::to_string(m_model.nType) + ": " + strWhat);
}

}  // namespace soak
