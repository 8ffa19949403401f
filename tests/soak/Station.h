#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "sim/CameraProcess.h"
#include "sim/Model.h"
#include "soak/Ledger.h"
#include "vantrel/vantrel.h"

namespace soak {

/**
 * One camera in its own process, and the application's end of it, which checks every frame that arrives. One thread
 * tampers with the camera, one logs in and opens, and any may make requests with the ids.
 */
class Station {
public:
    Station(Ledger& ledger, int nType, std::string strAddress);

    const sim::Model& model() const { return m_model; }
    bool offers(int nStreamType) const;

    void startCamera();
    void killCamera() { m_camera.reset(); }
    const sim::CameraProcess& camera() const { return *m_camera; }
    void setFaulty(bool bFaulty);

    bool logIn(int nDeviceType);
    bool open(int nStreamType);
    void close();
    void logOut();
    /** The latest ones, which may no longer be valid. */
    int loginId() const { return m_nLoginId; }
    int sessionId() const { return m_nSessionId; }

    /**
     * Fails the soak unless an open stream delivers within the limit all that its type promises. A fault, or the end
     * of the stream, lets it off.
     */
    void expectFrames(const std::string& strAfter);
    /** Fails the soak unless the snapshot shows the scene's temperatures. */
    void checkSnapshot(const std::string& strPath);

    uint64_t rawFrames() const { return m_nRawFrames; }
    uint64_t pictures() const { return m_nPictures; }

private:
    static constexpr int kNoStream = -1;

    void onRawFrame(const Y16FrameInfo& frame);
    void onPicture(const RgbFrameInfo& picture);
    void checkCallbackIsWanted();
    void checkTemperature(const char* szWhere, double fMeasured, double fTrue);
    void setStreamType(int nStreamType);
    void fail(const std::string& strWhat);

    Ledger& m_ledger;
    const sim::Model& m_model;
    const std::string m_strAddress;
    std::optional<sim::CameraProcess> m_camera;

    std::atomic<int> m_nLoginId = 0;
    std::atomic<int> m_nSessionId = 0;
    std::atomic<bool> m_bCallbacksWanted = false;
    std::atomic<bool> m_bFaulty = false;
    std::atomic<int> m_nStreamType = kNoStream;
    /** Counts the changes of the two above. */
    std::atomic<int> m_nChanges = 0;

    /** Those that were whole and could be measured. */
    std::atomic<uint64_t> m_nRawFrames = 0;
    std::atomic<uint64_t> m_nPictures = 0;
};

}  // namespace soak
