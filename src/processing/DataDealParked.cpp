// The requests that are answered from the next raw frame.

#include <algorithm>

#include "processing/DataDeal.h"
#include "runtime/Log.h"
#include "runtime/Text.h"

namespace {

// Keep this list in step with the cases of `completePendingMsg`. A type that is only listed here
// is parked and then refused at the next frame, and one that only has a case there never reaches
// it.
constexpr MsgType kNeedFrame[] = {
    MSG_TYPE_SNAP_PICTURE_UNIFORM,
    MSG_TYPE_SNAP_PICTURE_NO_CB,
    MSG_TYPE_SNAP_PICTURE_NO_CB_FULL_PATH,
    MSG_TYPE_SNAP_PICTURE_WITHOUT_TEMP_NO_CB,
    MSG_TYPE_SNAP_PICTURE_WITHOUT_IMG_NO_CB,
    MSG_TYPE_GET_MOTOR_POS,
    MSG_TYPE_GET_FPGA_VERSION,
    MSG_TYPE_GET_CALC_PARM,
    MSG_TYPE_DEVICE_INFO,
    MSG_TYPE_GET_KF,
    MSG_TYPE_DETECTOR_GEAR,
    MSG_TYPE_GET_VSK_GEAR,
    MSG_TYPE_GET_RECT_ANALYSER_INFO,
};

// Fits the snapshot requests that carry their path as a key and value. The uniform snapshot has a
// payload of its own.
std::string pathIn(mu::Msg& msg) {
    return valueOf(fieldsOf<payload::KeyValues>(msg).params, param_key::kData);
}

}  // namespace

// True means that the message has been given away, so the caller must not touch it again.
bool DataDeal::parkIfFrameNeeded(mu::Msg& msg) {
    if (std::count(std::begin(kNeedFrame), std::end(kNeedFrame), msg.nMsgType) == 0) {
        return false;
    }
    if (msg.nMsgType == MSG_TYPE_DEVICE_INFO) {
        logPlain("reqOneFrameIfNeededAndBufferMsg in DataDeal::onMsg MSG_TYPE_DEVICE_INFO");
    }
    reqOneFrameIfNeededAndBufferMsg(msg.release());
    return true;
}

void DataDeal::reqOneFrameIfNeededAndBufferMsg(mu::OwnedMsg pMsg) {
    // This stream type does not bring raw frames by itself, so each request asks for one. Two
    // requests parked before the first frame arrives ask for two, but that first frame answers
    // both.
    if (cfg().streamType() == ZV_KTR_STREAM_H264) {
        m_dataCore.sendToDataPull(createMsg<MSG_TYPE_REQ_ONE_FRAME>());
        logPlain("Req One frame to Y16Puller");
    }
    // Parking after the request is early enough: the frame arrives as a message for this same
    // thread, which cannot handle it before this function has returned.
    m_parked.add(std::move(pMsg));
}

// Called at the end of a frame's processing, while that frame is still current, so all requests
// parked by then are answered from the same frame, oldest first.
void DataDeal::finishPendingMsgs() {
    while (const mu::OwnedMsg pMsg = m_parked.takeOldest()) {
        completePendingMsg(*pMsg);
    }
}

void DataDeal::completePendingMsg(mu::Msg& msg) {
    // Cases that return have sent their own result or given the message away. Those that break
    // only fill in a value and share the successful reply at the end, so a new case must do one or
    // the other, never both.
    switch (msg.nMsgType) {
        case MSG_TYPE_SNAP_PICTURE_UNIFORM:
            return reply(msg, snapPictureUniform(dataOf<MSG_TYPE_SNAP_PICTURE_UNIFORM>(msg)));
        case MSG_TYPE_SNAP_PICTURE_NO_CB:
            return reply(msg, snapPicture(pathIn(msg)));
        case MSG_TYPE_SNAP_PICTURE_NO_CB_FULL_PATH:
            return reply(msg, snapPictureFullPath(pathIn(msg)));
        case MSG_TYPE_SNAP_PICTURE_WITHOUT_TEMP_NO_CB:
            return reply(msg, snapPictureWithoutTemp(pathIn(msg)));
        case MSG_TYPE_SNAP_PICTURE_WITHOUT_IMG_NO_CB:
            return reply(msg, snapPictureWithoutImg(pathIn(msg)));
        case MSG_TYPE_GET_CALC_PARM:
            return readB2(msg);
        case MSG_TYPE_GET_MOTOR_POS:
            dataOf<MSG_TYPE_GET_MOTOR_POS>(msg).value = m_frameValues.motorPos();
            logPlain("getMotorPos=%d in DataDeal_1", m_frameValues.motorPos());
            break;
        case MSG_TYPE_GET_FPGA_VERSION:
            setFieldText(dataOf<MSG_TYPE_GET_FPGA_VERSION>(msg).szText, m_frameValues.firmwareDateText());
            break;
        case MSG_TYPE_DEVICE_INFO:
            readDeviceInfo(dataOf<MSG_TYPE_DEVICE_INFO>(msg).value);
            break;
        case MSG_TYPE_GET_KF:
            dataOf<MSG_TYPE_GET_KF>(msg).value = m_frameValues.kf();
            break;
        case MSG_TYPE_DETECTOR_GEAR:
            dataOf<MSG_TYPE_DETECTOR_GEAR>(msg).value = m_frameValues.gear();
            break;
        case MSG_TYPE_GET_VSK_GEAR:
            // Unlike the detector gear above, which is the frame's own number, this one is mapped
            // through the device configuration.
            dataOf<MSG_TYPE_GET_VSK_GEAR>(msg).value = m_frameValues.mapMeasureRangeIndex(cfg().deviceCfg);
            break;
        case MSG_TYPE_GET_RECT_ANALYSER_INFO:
            dataOf<MSG_TYPE_GET_RECT_ANALYSER_INFO>(msg).value = m_analyser.info();
            break;
        default:
            return replyFailed(msg);
    }
    reply(msg, true);
}

void DataDeal::readB2(mu::Msg& msg) {
    ParamMap& params = dataOf<MSG_TYPE_GET_CALC_PARM>(msg).params;
    // Reading B2 is the one parameter query served here; any other name is refused.
    if (valueOf(params, param_key::kParmName) != parm_name::kReadB2) {
        return replyFailed(msg);
    }
    // For these device classes the frame's value is not used. The message leaves with `passOn`, so
    // no reply may follow here.
    if (device_class::keepsB2AsCorrectionTemp(cfg().strDeviceClass)) {
        return passOn(msg);
    }
    const float fB2 = m_frameValues.b2(cfg().strDeviceClass);
    logPlain("fB2=%f in MSG_TYPE_GET_CALC_PARM in DataDeal_1", fB2);
    // The value travels as text with six decimals, so 0.95 becomes "0.950000".
    params[param_key::kParmValue] = formatString("%f", fB2);
    reply(msg, true);
}

// Only the firmware text comes from the frame; the rest is configuration. It is the reason why
// this request has to wait for a frame.
void DataDeal::readDeviceInfo(DeviceInfo& info) const {
    setFieldText(info.Ip, cfg().cameraAddress());
    info.DevType = cfg().deviceInfo.DevType;
    logPlain("deviceInfo.DevType = %d in DataDeal", info.DevType);
    setFieldText(info.Version, m_frameValues.firmwareDateText());
    info.Width = cfg().nWidth;
    info.Height = cfg().nHeight;
    info.DeviceLimits = cfg().deviceLimits();
    setFieldText(info.VskGearDesc, cfg().strVskGearDesc);
}
