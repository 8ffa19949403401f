#pragma once

#include "analysis/IrzvRecorder.h"
#include "processing/RecordingLimits.h"
#include "processing/Y16FrameDesc.h"

/** A camera's radiometric recording, from its start to its stop over as many files as it takes. */
class IrzvRecording {
public:
    explicit IrzvRecording(const RecordingLimits& limits) : m_limits(limits) {}

    bool isRunning() const { return m_recorder.isRecording(); }

    /** Ends a running recording first, unless the folder cannot be made. */
    bool irzvStartRecord(const std::string& strFolder, const basic::DataCfg& cfg);
    /**
     * False when none was running or not all of it was written. None is running afterwards. A file that was
     * recorded too briefly or holds no frame is removed, whatever the result.
     */
    bool irzvStopRecord();
    /** For every processed frame. A recording that cannot go on in a new file ends here. */
    void irzvRecordOneFrame(const Y16FrameDesc& frame);

private:
    const RecordingLimits m_limits;
    ZFileAnalysis::IrzvRecorder m_recorder;
    std::string m_strReqIrzvDir;
    Clock::time_point m_tIrzvStart;
    uint64_t m_nIrzvBytes = 0;
    /** A file before the current one is incomplete. The recording goes on, and its stop reports the loss. */
    bool m_bEarlierFileFailed = false;
};
