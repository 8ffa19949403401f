/*
 * Spreads one recording over several files by checking the size before each packet and opening a
 * continuation when the limit is passed. The requested path is kept apart from the recorder's file
 * name, because every continuation is opened from it. Each opened file gets its own start time, so
 * whether it was too short is judged file by file.
 */
#include "processing/AviRecording.h"

#include <utility>

#include "runtime/Log.h"
#include "runtime/Paths.h"

bool AviRecording::startRecordAvi(std::string strPath, const basic::DataCfg& cfg) {
    if (isRunning()) {
        stopRecordAvi();
    }
    normalizePathSeparators(strPath);
    m_strReqAviPath = std::move(strPath);
    m_recorder.setFrameRate(cfg.nAviFrameRate);
    return noteStart(m_recorder.open(m_strReqAviPath, cfg.nWidth, cfg.nHeight));
}

bool AviRecording::stopRecordAvi() {
    // Taking the flag also clears it, so a loss is reported once and does not reach the next
    // recording.
    const bool bEarlierFileFailed = std::exchange(m_bEarlierFileFailed, false);
    // This must be read before the close, after which the recorder no longer counts as open.
    const bool bWasRunning = isRunning();
    const bool bComplete = m_recorder.close();
    if (bComplete) {
        logPlain("stopRecordAvi() avi [%s] OK.", m_recorder.fileName().c_str());
    } else {
        logError("stopRecordAvi() avi [%s] failed.", m_recorder.fileName().c_str());
    }
    if (bWasRunning) {
        m_limits.removeIfTooShort("avi", m_recorder.fileName(), m_tAviStart, m_recorder.storedCount() > 0);
    }
    return bComplete && !bEarlierFileFailed;
}

void AviRecording::writePacket(std::span<const uint8_t> packet, const basic::DataCfg& cfg) {
    // A file may pass the limit by its last packet: with a limit of 100, a file of 95 still takes
    // 10 more, and the packet after that opens a new file.
    if (m_recorder.byteCount() > m_limits.nMaxAviBytes) {
        const bool bComplete = stopRecordAvi();
        const bool bGoesOn = noteStart(m_recorder.openContinuation(m_strReqAviPath, cfg.nWidth, cfg.nHeight));
        // The stop above also returns false for a loss in an earlier file, so the flag travels on
        // from file to file.
        m_bEarlierFileFailed = bGoesOn && !bComplete;
    }
    m_recorder.writePacket(packet);
}

bool AviRecording::noteStart(bool bOpened) {
    if (bOpened) {
        m_tAviStart = Clock::now();
        logPlain("startRecordAvi() avi [%s] OK.", m_recorder.fileName().c_str());
    } else {
        logError("startRecordAvi() avi [%s] failed.", m_recorder.fileName().c_str());
    }
    return bOpened;
}
