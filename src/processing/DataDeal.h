#pragma once

#include "imaging/H264Decoder.h"
#include "model/Pipeline.h"
#include "processing/Analyser.h"
#include "processing/AviRecording.h"
#include "processing/ElectronicZoom.h"
#include "processing/FrameColouring.h"
#include "processing/FrameValues.h"
#include "processing/IrzvRecording.h"
#include "processing/ParkedRequests.h"
#include "processing/StreamBacklog.h"
#include "processing/TemperatureQueries.h"

/**
 * A camera's processing object. Its thread turns raw frames and video packets into the application's callbacks,
 * recordings and snapshots, and answers the requests about them. No other thread touches it except to post a
 * message, so it has no lock.
 */
class DataDeal : public basic::DataDeal {
public:
    ~DataDeal() override;

    /** Drops frames and packets for which the queue has no room. */
    void postMsg(mu::OwnedMsg pMsg) override;

    /**
     * The object that a frame handle names, provided that the calling thread is processing a raw frame of it; else
     * null. The handle is only compared, so it may be anything.
     */
    static DataDeal* ofFrameHandle(const void* pHandle);

    // These two work on the current frame.
    TemperatureQueries& temperatures() { return m_temperatures; }
    bool snapPicture(const std::string& strFolder);

protected:
    DataDeal(basic::DataCore& dataCore, const DeviceVariant& variant, Tracked<Y16ToY8Mapper> pMapper,
             const RecordingLimits& limits);

    /** For the destructor of the most derived class. */
    void stopProcessing();

private:
    class CurrentFrameScope;
    enum class PictureSource { RawFrame, LatestVideo };

    // DataDeal.cpp: the life of a stream.
    void onRequest(mu::Msg& msg) override;
    void onDataCfg(const basic::DataCfg& previous) override;
    bool isOfOpenStream(int nStreamSerial) const;
    void endStream();
    void stopRecordings();

    // DataDealRequests.cpp: the requests that need no frame.
    bool handleRecordingRequest(mu::Msg& msg);
    bool handleImageRequest(mu::Msg& msg);
    void handleCameraRequest(mu::Msg& msg);
    void setLocallyOrPassOn(mu::Msg& msg, int* pSetting);
    void setPalette(mu::Msg& msg);
    void takeSetting(mu::Msg& answer);
    const char* refusalOf(const ParamMap& command) const;
    void passOn(mu::Msg& msg) { m_dataCore.sendToDataPull(msg.release()); }
    void replyFailed(mu::Msg& msg) { reply(msg, false); }

    // DataDealParked.cpp: the requests that wait for the next frame.
    bool parkIfFrameNeeded(mu::Msg& msg);
    void reqOneFrameIfNeededAndBufferMsg(mu::OwnedMsg pMsg);
    void finishPendingMsgs();
    void completePendingMsg(mu::Msg& msg);
    void readB2(mu::Msg& msg);
    void readDeviceInfo(DeviceInfo& info) const;

    // DataDealFrames.cpp: raw frames and video packets.
    void onY16ParmPack(FramePack& pack);
    bool passesRateLimit();
    void processFrameOutputs(const Y16FrameDesc& frame);
    void onY16ToRgb(const Y16FrameDesc& frame);
    void callY16Callback(const Y16FrameDesc& frame);
    void onH264Packet(payload::H264Packet& packet);
    bool isWorthShowing(const payload::H264Packet& packet) const;
    void callRgbCallback(std::span<uint8_t> picture);
    void decorateRgb(std::span<uint8_t> picture);
    std::span<uint8_t> pictureIn(TrackedBuffer<uint8_t>& buffer) const;
    RgbFrameInfo describe(std::span<uint8_t> picture) const;

    // DataDealSnapshots.cpp
    bool snapPictureFullPath(const std::string& strFile);
    bool snapPictureWithoutTemp(const std::string& strFolder);
    bool snapPictureWithoutImg(const std::string& strFolder);
    bool snapPictureUniform(const payload::SnapPicture& request);
    /** `bNeedsFolder`: nothing is made when the dated folder cannot be. */
    bool snapJpg(const payload::SnapPicture& request, PictureSource source, bool bNeedsFolder);

    const int m_nVariantNumber;
    StreamBacklog m_backlog;
    ParkedRequests m_parked;
    bool m_bStreamOpen = false;

    /** Null between frames. */
    const Y16FrameDesc* m_pCurY16Frame = nullptr;
    Clock::time_point m_tLastY16Frame = Clock::now();
    Clock::time_point m_tLastTooManyWarn = Clock::now();
    FrameValues m_frameValues;
    int m_nFocusing = 0;
    int m_nShuttering = 0;

    ElectronicZoom m_zoom;
    TemperatureQueries m_temperatures;
    Analyser m_analyser;
    FrameColouring m_colouring;  // declared after the temperatures, which it borrows
    RgbDataDecorator m_decorator;
    H264DecoderState m_decoderState;
    Clock::time_point m_tLastVideoPicture;
    /** The picture of a raw frame that the image callback gets, and may draw in. */
    TrackedBuffer<uint8_t> m_callbackPicture;

    IrzvRecording m_irzvRecording;
    AviRecording m_aviRecording;
};

namespace d1h264f1 {

/** The running processing object with the configuration and the mapper of one variant. */
template <class Cfg, class Mapper>
class DataDealTpBase final : public ::DataDeal {
public:
    explicit DataDealTpBase(basic::DataCore& dataCore, const RecordingLimits& limits = {})
        : ::DataDeal(dataCore, Cfg(), makeTracked<Mapper>(here()), limits) {
        start("vantrel-deal");
    }
    ~DataDealTpBase() override { stopProcessing(); }
};

}  // namespace d1h264f1
