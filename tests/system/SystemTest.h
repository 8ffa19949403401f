#pragma once

#include <gmock/gmock.h>

#include <list>

#include "sim/Camera.h"
#include "support/Support.h"
#include "system/Recorder.h"
#include "vantrel/vantrel.h"

DeviceInfo deviceAt(std::string_view address, int nDeviceType);

/**
 * Has the library write a line that holds `strText`: it logs the old address of a change that it refuses. A
 * `support::LogWriter` for `support::settleLog`.
 */
void logThroughLibrary(const std::string& strText);

/** A simulated camera and what the application holds of it. */
struct Rig {
    explicit Rig(const sim::Options& options) : camera(options) {}

    /** These two keep the id that they return. */
    int login(int nDeviceType);
    /** Leaves palette and frame rate alone, and has `recorder` take the callbacks. */
    int open(int nStreamType);

    sim::Camera camera;
    Recorder recorder;
    int nLoginId = ZV_KTR_ERROR;
    int nSessionId = ZV_KTR_ERROR;
};

/**
 * A test of the shared library, which is initialised before it and released after it. Each function makes a further
 * camera, at an address of its own from 127.0.0.2 on; a step that fails throws and so ends the test.
 *
 *     Rig& rig = streaming(ZV_KTR_DEVICE_NET_HS, ZV_KTR_STREAM_RAW);
 *     EXPECT_EQ(ZV_KTR_SDK_CloseStream(rig.nSessionId), ZV_KTR_OK);
 */
class SystemTest : public testing::Test {
protected:
    SystemTest() { ZV_KTR_SDK_Init(); }
    ~SystemTest() override { ZV_KTR_SDK_Release(); }

    /** Not logged in. `options.strAddress` is replaced. */
    Rig& addCamera(sim::Options options);
    Rig& loggedIn(int nDeviceType, bool bRtsp = false);
    /** Returns once the first raw frame, or with `ZV_KTR_STREAM_H264` the first packet, has arrived. */
    Rig& streaming(int nDeviceType, int nStreamType = ZV_KTR_STREAM_RAW);

private:
    std::list<Rig> m_rigs;
};
