#pragma once

#include "receive/Calibration.h"
#include "receive/FrameQueue.h"
#include "receive/PullerKind.h"
#include "receive/StatusReporter.h"
#include "receive/Y16Puller.h"
#include "runtime/WaitEvent.h"

/**
 * The threads of every puller. A stream has a receive thread, which cuts out whole frames and never waits for anything
 * but the camera, and a parse thread, which decodes them and may have to read the calibration first. Single frames are
 * fetched and decoded by one thread; the newer families have a second one for their stream of parameter lines.
 */
class Y16PullerBase : public Y16Puller, private TransportHost {
public:
    Y16PullerBase(PullerKind kind, std::string_view strDeviceClass, int nWidth, int nHeight,
                  ParmPackCallback fnParmPack, FocusShutterCallback fnFocusShutter);
    ~Y16PullerBase() override { stopThreads(); }

    void setDeviceIp(const std::string& strIp) final { m_strIp = strIp; }
    void setCmdSender(CmdSender* pCmdSender) final { m_pCmdSender = pCmdSender; }
    ConnectStatusCallback setConnectStatusCallback(ConnectStatusCallback fnConnectStatus) final;

    bool prepareStreamMode() final { return stopOneFrameThreads(); }
    void startStreamThreads() final;
    bool stopStreamThreads() final;

    bool prepareOneFrameMode() final { return stopStreamThreads(); }
    void startOneFrameThreads() final;
    bool stopOneFrameThreads() final;
    void requestOneFrame() final;

    void queueCommand(std::span<const uint8_t> packet, int nFlag) final;
    bool confirmDeviceType(uint8_t* pType) final;
    void setNeedCalcParam(bool bNeed) final { m_calibration.setWritten(bNeed); }

protected:
    /** A derived class calls this in its own destructor, because the threads make virtual calls on this object. */
    void stopThreads();

private:
    enum class Mode { Idle, Stream, OneFrame };

    void enterMode(Mode mode);
    void startExchange(const char* szThreadName, RawProtocol::Exchange fnExchange, const char* szEndText);

    void beginConnection() final;
    void onStreamData() final;
    void onStreamFrame(ReceivedFrame&& frame) final { m_pFrames->push(frame); }
    void onParmLine(const ParmLine& line) final;
    bool takeRequest() final;
    void onOneFrame(ReceivedFrame&& frame) final;
    void endOneFrame(bool bMarkRecord) final;

    void threadFunParseData();
    bool ProcessMeasureParam(ReceivedFrame&& frame);
    bool readCalibration(CalcParmInfo& record) const;

    const PullerTraits& m_traits;
    const ParmPackCallback m_fnParmPack;
    const FocusShutterCallback m_fnFocusShutter;

    // For the next start.
    std::string m_strIp;
    CmdSender* m_pCmdSender = nullptr;
    ConnectStatusCallback m_fnConnectStatus;

    StopSignal m_stop;
    CommandQueue m_commands;
    Calibration m_calibration;
    Tracked<FrameDecoder> m_pDecoder;
    /** The `bJX2Line` of the last frame, if its decoder can tell. */
    std::optional<uint8_t> m_nLineFormat;

    std::mutex m_mtxRequests;
    std::condition_variable m_requested;
    size_t m_nReqOneFrameCount = 0;
    WaitEvent m_oneFrameDone;

    // These change only while no thread runs.
    Mode m_mode = Mode::Idle;
    CameraLink m_link;
    CmdSender* m_pActiveSender = nullptr;
    Tracked<FrameQueue> m_pFrames;
    Tracked<StatusReporter> m_pStatus;
    std::vector<Tracked<Thread>> m_threads;
};
