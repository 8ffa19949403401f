#pragma once

#include "imaging/AviRecorderMin.h"
#include "model/DataCfg.h"
#include "processing/RecordingLimits.h"

/** A camera's video recording, from its start to its stop over as many files as it takes. */
class AviRecording {
public:
    explicit AviRecording(const RecordingLimits& limits) : m_limits(limits) {}

    bool isRunning() const { return m_recorder.isOpen(); }

    /** Ends a running recording first. */
    bool startRecordAvi(std::string strPath, const basic::DataCfg& cfg);
    /**
     * False when none was running or not all of it was written. None is running afterwards. A file that was
     * recorded too briefly or holds no frame is removed, whatever the result.
     */
    bool stopRecordAvi();
    /** For every packet of the stream. A recording that cannot go on in a new file ends here. */
    void writePacket(std::span<const uint8_t> packet, const basic::DataCfg& cfg);
    void forgetStream() { m_recorder.forgetStream(); }

private:
    bool noteStart(bool bOpened);

    const RecordingLimits m_limits;
    AviRecorderMin m_recorder;
    std::string m_strReqAviPath;
    Clock::time_point m_tAviStart;
    /** A file before the current one is incomplete. The recording goes on, and its stop reports the loss. */
    bool m_bEarlierFileFailed = false;
};
