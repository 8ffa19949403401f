#include "session/ServiceCore.h"

#include <cinttypes>
#include <functional>
#include <string>
#include <vector>

#include "command/Detection.h"
#include "command/WireText.h"
#include "runtime/Log.h"
#include "runtime/Text.h"
#include "session/IdCounter.h"
#include "session/Variants.h"

namespace {

IdCounter g_loginIds;

/** The address goes into URLs, request headers and file names. */
bool hasUsableAddress(const DeviceInfo& deviceInfo) {
    const std::string_view address = fieldText(deviceInfo.Ip);
    return address.size() < sizeof deviceInfo.Ip && isAcceptableAddress(address);
}

}  // namespace

namespace d1h264f1 {

ServiceCore::ServiceCore() : MsgObjThread(static_cast<MsgHandler&>(*this)) {
    start("vantrel-service");
}

ServiceCore::~ServiceCore() {
    stop();
}

int ServiceCore::login(const DeviceInfo& deviceInfo) {
    if (!hasUsableAddress(deviceInfo)) {
        logError("Login refused: DeviceInfo::Ip is no address.");
        return ZV_KTR_ERROR_LOGIN;
    }
    return msgToThisServiceCoreAndWaitForResult(createMsg<MSG_TYPE_LOGIN>({deviceInfo}), ZV_KTR_ERROR_LOGIN);
}

int ServiceCore::logout(int nLoginId) {
    // Refused before the logins and logouts of other threads, which can take seconds to detect a camera.
    if (!m_cameras.mayRetire(nLoginId, Thread::currentOwner())) {
        logError("The camera cannot be logged out from this callback.");
        return ZV_KTR_ERROR_LOGOUT;
    }
    const int nResult = msgToThisServiceCoreAndWaitForResult(
        createMsg<MSG_TYPE_LOGOUT>({{{param_key::kLoginId, std::to_string(nLoginId)}}}), ZV_KTR_ERROR_LOGOUT);
    if (nResult == ZV_KTR_OK) {
        // Not on the service thread: this waits for the camera's callbacks, which may be waiting for that thread.
        m_cameras.erase(nLoginId);
    }
    return nResult;
}

int ServiceCore::msgToThisServiceCoreAndWaitForResult(mu::OwnedMsg pMsg, int nFailure) {
    const std::lock_guard lock(m_mtxCall);
    logPlain("Into msgToThisServiceCoreAndWaitForResult");
    const std::string strStep = formatString("msg to ServiceCore msgId=%d, pMsg=%" PRIdPTR, pMsg->nMsgId,
                                             reinterpret_cast<intptr_t>(pMsg.get()));
    m_nCaller = Thread::currentOwner();
    m_nResult = nFailure;
    m_ServiceCoreRtnEvent.reset();
    // Each request of the application is traced, however many it makes.
    writeReportLine(LogLevel::Plain, strStep);
    postMsg(std::move(pMsg));
    writeReportLine(LogLevel::Plain, strStep + ". Done");
    m_ServiceCoreRtnEvent.wait(WaitEvent::kNoTimeLimit);
    return m_nResult;
}

void ServiceCore::onMsg(mu::Msg& msg) {
    // The caller waits without a time limit, so it is woken whatever happens.
    runGuarded("ServiceCore::onMsg", [&] {
        if (msg.nMsgType == MSG_TYPE_LOGIN) {
            m_nResult = createDataCore(dataOf<MSG_TYPE_LOGIN>(msg).value);
        } else if (m_cameras.retire(intOf(dataOf<MSG_TYPE_LOGOUT>(msg).params, param_key::kLoginId), m_nCaller)) {
            m_nResult = ZV_KTR_OK;
        } else {
            logError("The camera cannot be logged out from this callback.");
        }
    });
    m_ServiceCoreRtnEvent.set();
}

int ServiceCore::createDataCore(DeviceInfo deviceInfo) {
    if (findVariant(deviceInfo.DevType) == nullptr) {
        if (deviceInfo.DevType != ZV_KTR_DEVICE_DETECT) {
            logWarning("Invalid devictType=%d", deviceInfo.DevType);
        }
        const std::optional<DeviceType> detected = getDeviceType(deviceInfo.Ip);
        if (!detected) {
            logError("getDeviceType failed.");
            return ZV_KTR_ERROR_LOGIN;
        }
        deviceInfo.DevType = static_cast<int>(*detected);
    }
    const int nLoginId = g_loginIds.next();
    logPlain("Create Device: %s", findVariant(deviceInfo.DevType)->szName);
    m_cameras.add(makeDataCore(deviceInfo, nLoginId));
    return nLoginId;
}

namespace {

std::function<bool(const ::DataCore&)> byLoginId(int nLoginId) {
    return [nLoginId](const ::DataCore& camera) { return camera.loginId() == nLoginId; };
}

std::function<bool(const ::DataCore&)> bySessionId(int nSessionId) {
    // -1 is also what a failed open returns, and must not reach whichever camera has not been opened yet.
    return [nSessionId](const ::DataCore& camera) {
        return nSessionId != ::DataCore::kNoSessionId && camera.sessionId() == nSessionId;
    };
}

}  // namespace

int ServiceCore::msgToDataCoreAndWaitForResult(int nLoginId, mu::OwnedMsg pMsg, int nTimeoutMs) {
    const auto fnChooses = byLoginId(nLoginId);
    if (m_cameras.refusesOwnCallback(fnChooses, *pMsg)) {
        return ::DataCore::failureCode(pMsg->nMsgType);
    }
    const CameraList::Turn turn(m_cameras, fnChooses);
    if (turn.refused()) {
        return refusedTurn(*pMsg);
    }
    if (turn.camera() == nullptr) {
        return ZV_KTR_ERROR;
    }
    return turn.camera()->msgToDataCoreAndWaitForResult(std::move(pMsg), nTimeoutMs);
}

int ServiceCore::msgToDataCoreAndWaitForResultSessionId(int nSessionId, mu::OwnedMsg pMsg, int nTimeoutMs) {
    const auto fnChooses = bySessionId(nSessionId);
    if (m_cameras.refusesOwnCallback(fnChooses, *pMsg)) {
        return ::DataCore::failureCode(pMsg->nMsgType);
    }
    const CameraList::Turn turn(m_cameras, fnChooses);
    if (turn.refused()) {
        return refusedTurn(*pMsg);
    }
    if (turn.camera() == nullptr) {
        logUnknownSession(nSessionId, *pMsg);
        return ZV_KTR_ERROR;
    }
    writeReportLine(LogLevel::Plain, formatString("Send msg OK.[nMsgType=%d, nMsgId=%d] in "
                                                  "ServiceCore::msgToDataCoreAndWaitForResultSessionId",
                                                  pMsg->nMsgType, pMsg->nMsgId));
    return turn.camera()->msgToDataCoreAndWaitForResult(std::move(pMsg), nTimeoutMs);
}

int ServiceCore::refusedTurn(const mu::Msg& request) {
    logError("The request cannot go ahead of an earlier one from this callback. [nMsgType=%d]", request.nMsgType);
    return ::DataCore::failureCode(request.nMsgType);
}

bool ServiceCore::refusesOnThisThread(int nLoginId, mu::Msg& request) {
    return m_cameras.refusesOwnCallback(byLoginId(nLoginId), request);
}

bool ServiceCore::refusesOnThisThreadSessionId(int nSessionId, mu::Msg& request) {
    return m_cameras.refusesOwnCallback(bySessionId(nSessionId), request);
}

void ServiceCore::logUnknownSession(int nSessionId, const mu::Msg& msg) const {
    constexpr std::string_view kRule = "- - - - - - - - - - - - - - - ";
    const std::vector<int> vecSessionIds = m_cameras.sessionIds();
    // The cameras are listed whole, however many there are. An application whose timer polls a closed stream fails
    // many times a second, so the list is held back as one line would be; the line with the request's id is not.
    std::vector<std::string> vecList{std::string(kRule)};
    for (const int nId : vecSessionIds) {
        vecList.push_back(formatString("v->pDataCore->sessionId()=%d", nId));
    }
    vecList.emplace_back(kRule);
    writeReport(LogLevel::Plain, "the cameras' session ids, for a request to an unknown session", vecList);
    writeReportLine(LogLevel::Warning,
                    formatString("Send msg failed[nMsgType=%d, nMsgId=%d, nSessionId=%d, m_DataCorePtList.size()=%zu]. "
                                 "in ServiceCore::msgToDataCoreAndWaitForResultSessionId",
                                 msg.nMsgType, msg.nMsgId, nSessionId, vecSessionIds.size()));
}

}  // namespace d1h264f1
