/*
 * Brings simulated cameras to the state that a test starts from: added, then logged in, then
 * streaming, each step building on the one before. A rig keeps the ids that later calls need. A
 * step that fails throws, because an ASSERT would only return from the helper and let the test go
 * on.
 */
#include "system/SystemTest.h"

#include <stdexcept>

namespace {

void require(bool bDone, const char* szStep) {
    if (!bDone) {
        throw std::runtime_error(std::string("Setting the camera up failed at: ") + szStep);
    }
}

}  // namespace

DeviceInfo deviceAt(std::string_view address, int nDeviceType) {
    DeviceInfo info{};
    // `copy` adds no terminator. The array was zeroed above, so an address shorter than the array
    // stays terminated.
    address.copy(info.Ip, sizeof info.Ip);
    info.DevType = nDeviceType;
    return info;
}

void logThroughLibrary(const std::string& strText) {
    ZV_KTR_SDK_ChangeDeviceAddressWithoutConnection("", "", "", "", strText.c_str(), true);
}

namespace {

// The initialiser registers the writer before `main` runs; the constant itself is only a means to
// that.
const bool kLogNamed = (support::setLogWriter(logThroughLibrary), true);

}  // namespace

int Rig::login(int nDeviceType) {
    return nLoginId = ZV_KTR_SDK_Login(deviceAt(camera.address(), nDeviceType), 0);
}

int Rig::open(int nStreamType) {
    const OpenStreamParam param = Recorder::param(nStreamType);
    return nSessionId = ZV_KTR_SDK_OpenStream2(nLoginId, &param, &recorder);
}

Rig& SystemTest::addCamera(sim::Options options) {
    // The first camera finds an empty list and gets 0 + 2, so 127.0.0.2.
    options.strAddress = "127.0.0." + std::to_string(m_rigs.size() + 2);
    // A list does not move its elements, so references to earlier rigs stay valid.
    return m_rigs.emplace_back(options);
}

Rig& SystemTest::loggedIn(int nDeviceType, bool bRtsp) {
    Rig& rig = addCamera({.nType = nDeviceType, .bRtsp = bRtsp});
    require(rig.login(nDeviceType) >= ZV_KTR_MIN_ID, "login");
    return rig;
}

Rig& SystemTest::streaming(int nDeviceType, int nStreamType) {
    // Only a purely raw stream does without RTSP.
    Rig& rig = loggedIn(nDeviceType, nStreamType != ZV_KTR_STREAM_RAW);
    require(rig.open(nStreamType) >= ZV_KTR_MIN_ID, "open");
    require(nStreamType == ZV_KTR_STREAM_H264 ? rig.recorder.awaitPackets() : rig.recorder.awaitRawFrames(),
            "first frame");
    return rig;
}
