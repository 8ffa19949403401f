#pragma once

#include "acquisition/StateReports.h"
#include "command/CmdSender.h"
#include "model/Pipeline.h"
#include "receive/H264Puller.h"
#include "receive/Y16Puller.h"

/**
 * The acquisition object of one camera. Its thread opens and closes the streams (DataPullStreams.cpp) and carries
 * out requests one after another, blocking on each exchange with the camera (DataPull.cpp). Frames do not pass that
 * thread: the receivers post them straight to the processing object.
 */
class DataPull : public basic::DataPull {
protected:
    DataPull(basic::DataCore& dataCore, const DeviceVariant& variant) : basic::DataPull(dataCore, variant) {}

    virtual Tracked<CmdSender> makeCmdSender() const = 0;
    virtual Tracked<Y16Puller> makeY16Puller(Y16Puller::ParmPackCallback fnParmPack,
                                             Y16Puller::FocusShutterCallback fnFocusShutter) const = 0;

    /** Ends the message thread, which must not see the destruction begin. */
    void shutDown();

private:
    void onRequest(mu::Msg& msg) override;

    // Each of these returns whether the request succeeded.
    bool carryOut(mu::Msg& request);
    bool askCamera(mu::Msg& request);
    bool sendLightSetting(NetCmd command, int nValue);
    bool queueIgnoreRatio(int nRatio);
    bool writeCalcParm(const ParamMap& params);
    bool readB2(ParamMap& params);
    bool readDeviceParm(ParamMap& params);
    bool readText(CmdResult (CmdSender::*pfnRead)(const std::string&, std::string&), payload::TextQuery& query);
    bool send(NetCmd command, int nValue);
    int cameraPalette(int nPalette) const;

    bool openStream(bool bExpert);
    bool closeStream();
    void reportMeasureRanges();
    bool onOpenStreamH264Only();
    bool onOpenStreamY16Only();
    void openY16ForH264Only();
    void createY16Puller();
    void deleteReceiversAndSender();

    Tracked<CmdSender> m_pCmdSender;  // declared before the puller, which borrows it
    StateReports m_stateReports;      // the same
    Tracked<Y16Puller> m_pY16Puller;
    Tracked<basic::H264Puller> m_pH264Puller;
};

namespace d1h264f1 {

/** The acquisition object with the raw puller and the command sender of one variant. */
template <class Cfg, class Puller, class Sender>
class DataPullTpBase final : public ::DataPull {
public:
    explicit DataPullTpBase(basic::DataCore& dataCore) : ::DataPull(dataCore, Cfg()) { start("vantrel-pull"); }
    ~DataPullTpBase() override { shutDown(); }

private:
    Tracked<CmdSender> makeCmdSender() const override { return makeTracked<Sender>(here()); }

    Tracked<Y16Puller> makeY16Puller(Y16Puller::ParmPackCallback fnParmPack,
                                     Y16Puller::FocusShutterCallback fnFocusShutter) const override {
        return makeTracked<Puller>(here(), cfg().strDeviceClass, cfg().nWidth, cfg().nHeight, std::move(fnParmPack),
                                   std::move(fnFocusShutter));
    }
};

}  // namespace d1h264f1
