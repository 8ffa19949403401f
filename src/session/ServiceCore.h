#pragma once

#include <mutex>

#include "runtime/WaitEvent.h"
#include "session/CameraList.h"

namespace d1h264f1 {

/**
 * The entry point of every request to a camera. Logins and logouts are decided on its own thread, one at a time; all
 * other requests pass through on their callers' threads. No call may be running when it is deleted.
 */
class ServiceCore final : public mu::MsgHandler, public mu::MsgObjThread {
public:
    ServiceCore();
    ~ServiceCore() override;

    /** Returns the login id, or `ZV_KTR_ERROR_LOGIN`. */
    int login(const DeviceInfo& deviceInfo);
    /** Returns `ZV_KTR_OK`, also for an id that no camera has, or `ZV_KTR_ERROR_LOGOUT`. */
    int logout(int nLoginId);

    /** These return the device core's result, or `ZV_KTR_ERROR` when no camera has the id. */
    int msgToDataCoreAndWaitForResult(int nLoginId, mu::OwnedMsg pMsg, int nTimeoutMs);
    int msgToDataCoreAndWaitForResultSessionId(int nSessionId, mu::OwnedMsg pMsg, int nTimeoutMs);

    /**
     * Whether the camera refuses the request at once on the calling thread, as the two above do before its turn
     * (`DataCore::refusesOwnCallback`), and logs why. False when no camera has the id.
     */
    bool refusesOnThisThread(int nLoginId, mu::Msg& request);
    bool refusesOnThisThreadSessionId(int nSessionId, mu::Msg& request);

private:
    int msgToThisServiceCoreAndWaitForResult(mu::OwnedMsg pMsg, int nFailure);
    /** Logs a turn that `CameraList::Turn` refused, and returns the request's failure code. */
    static int refusedTurn(const mu::Msg& request);
    void logUnknownSession(int nSessionId, const mu::Msg& msg) const;

    // On the service thread.
    void onMsg(mu::Msg& msg) override;
    int createDataCore(DeviceInfo deviceInfo);

    CameraList m_cameras;

    /** Admits one login or logout; the three members below belong to that call. */
    std::mutex m_mtxCall;
    int m_nCaller = Thread::kNoOwner;
    int m_nResult = ZV_KTR_ERROR;
    WaitEvent m_ServiceCoreRtnEvent;
};

}  // namespace d1h264f1
