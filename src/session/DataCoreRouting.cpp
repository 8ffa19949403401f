// What the device core's own thread does. It alone touches the master configuration, and it never blocks.

#include <algorithm>

#include "runtime/Log.h"
#include "runtime/Text.h"
#include "session/DataCore.h"
#include "session/SupportGate.h"

namespace {

void logCmdRtnEvent(const std::string& strRequest) {
    logPlain("m_DownloadCmdRtnEvent.setEvent(); at %s", strRequest.c_str());
}

}  // namespace

void DataCore::onMsg(mu::Msg& msg) {
    switch (msg.nMsgType) {
        case MSG_TYPE_UPDATE_DEVICE_CFG:
            m_pDataCfg->setMeasureRanges(std::move(dataOf<MSG_TYPE_UPDATE_DEVICE_CFG>(msg).value));
            postDataCfg();
            return;
        case MSG_TYPE_UPDATE_PALETTE_INDEX:
            m_pDataCfg->nPaletteIndex = dataOf<MSG_TYPE_UPDATE_PALETTE_INDEX>(msg).value;
            postDataCfg();
            return;
        case MSG_TYPE_ENABLE_STREAM_RECONNECTION:
            m_pDataCfg->bStreamReconnection = dataOf<MSG_TYPE_ENABLE_STREAM_RECONNECTION>(msg).value;
            postDataCfg();
            if (m_callers.complete(msg.nMsgId, true)) {
                logCmdRtnEvent("MSG_TYPE_ENABLE_STREAM_RECONNECTION");
            }
            return;
        case MSG_TYPE_CLOSE_STREAM:
            logPlain("MSG_TYPE_CLOSE_STREAM msg in DataCore");
            break;
        default:
            break;
    }
    const Route* pRoute = findRoute(msg.nMsgType);
    if (pRoute == nullptr) {
        return;
    }
    if (msg.outcome().nPhase == mu::kPhaseResult) {
        onAnswer(msg, *pRoute);
    } else if (checkFunctionSupport(msg)) {
        onRequest(msg, *pRoute);
    }
}

bool DataCore::checkFunctionSupport(mu::Msg& request) {
    const std::optional<int> nFunction = requiredFunction(request);
    if (!nFunction || m_pDataCfg->pDFS->isSupported(*nFunction, m_pDataCfg->streamType())) {
        return true;
    }
    logWarning("Function not support nMsgType=%d, nPullDataType=%d", request.nMsgType, m_pDataCfg->streamType());
    m_callers.complete(request.nMsgId, false);
    return false;
}

void DataCore::onRequest(mu::Msg& request, const Route& route) {
    switch (request.nMsgType) {
        case MSG_TYPE_OPEN_STREAM:
        case MSG_TYPE_OPEN_STREAM_EXPERT:
            takeStreamParam(request);
            break;
        case MSG_TYPE_SET_Y16_FRAME_RATE:
            clampFrameRate(dataOf<MSG_TYPE_SET_Y16_FRAME_RATE>(request).value);
            break;
        case MSG_TYPE_SET_CALC_PARM:
            prepareParmWrite(dataOf<MSG_TYPE_SET_CALC_PARM>(request).params);
            break;
        default:
            break;
    }
    if (workerOf(request, route) == Route::Acquisition) {
        sendToDataPull(request.release());
    } else {
        sendToDataDeal(request.release());
    }
}

void DataCore::onAnswer(mu::Msg& answer, const Route& route) {
    const bool bSuccess = answer.outcome().nResult == mu::kResultSuccess;
    const bool bInTime = m_callers.complete(answer.nMsgId, bSuccess, [&] {
        const bool bCopies = route.fnCopyOut != nullptr && (bSuccess || route.bCopyOnFailure);
        return !bCopies || route.fnCopyOut(answer);
    });
    if (bInTime) {
        logCmdRtnEvent(route.szName != nullptr ? route.szName : formatString("nType=%d", answer.nMsgType));
    }
    // The rate is the camera's, so it is kept only once the camera has taken it. This thread takes the caller's
    // next request only after the new configuration is on its way.
    if (bInTime && answer.nMsgType == MSG_TYPE_SET_Y16_FRAME_RATE && answer.outcome().nResult == mu::kResultSuccess) {
        m_pDataCfg->nY16Fps = dataOf<MSG_TYPE_SET_Y16_FRAME_RATE>(answer).value;
        postDataCfg();
    }
    if (answer.nMsgType == MSG_TYPE_GET_MOTOR_POS) {
        logPlain("getMotorPos=%d, %s", dataOf<MSG_TYPE_GET_MOTOR_POS>(answer).value,
                 bInTime ? "in time" : "but time out");
    }
}

void DataCore::takeStreamParam(mu::Msg& request) {
    auto& open = fieldsOf<payload::OpenStream>(request);
    if (request.nMsgType == MSG_TYPE_OPEN_STREAM && open.streamParam.nPullDataType == ZV_KTR_STREAM_H264) {
        open.streamParam.fnY16Frame = nullptr;
    }
    m_pDataCfg->streamParam = open.streamParam;
    m_pDataCfg->pExpertFrameCallback = open.pExpertFrameCallback;
    m_pDataCfg->pUserData = open.pUserData;
    ++m_pDataCfg->nStreamSerial;
    postDataCfg();
}

void DataCore::clampFrameRate(int& nFps) const {
    const int nAllowed = std::clamp(nFps, m_pDataCfg->nY16FpsMin, m_pDataCfg->nY16FpsMax);
    if (nAllowed != nFps) {
        logWarning("Modify fps from %d to %d that is to download.", nFps, nAllowed);
    }
    nFps = nAllowed;
}

void DataCore::prepareParmWrite(ParamMap& params) const {
    if (params.contains(parm_name::kVskGear)) {
        params[parm_name::kVskGear] = std::to_string(mapMeasureRange(intOf(params, parm_name::kVskGear)));
    }
}

int DataCore::mapMeasureRange(int nGear) const {
    const std::vector<RangeInfo>& vecRanges = m_pDataCfg->deviceCfg.rangeInfoVect;
    const int nCount = static_cast<int>(vecRanges.size());
    if (nGear < 0 || nGear >= nCount) {
        logPlain("m_pDataCfg->deviceCfg.rangeInfoVect.size()=%d", nCount);
        return nGear;
    }
    logPlain("map range from %d to %d", nGear, vecRanges[nGear].nRangeIndex);
    return vecRanges[nGear].nRangeIndex;
}

void DataCore::postDataCfg() {
    sendToDataDeal(makeDataCfgMsg(*m_pDataCfg));
    sendToDataPull(makeDataCfgMsg(*m_pDataCfg));
}
