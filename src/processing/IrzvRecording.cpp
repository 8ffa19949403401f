/*
 * Writes processed frames to a radiometric recording and moves on to a new file when the current
 * one passes its size limit. One recorder serves all the files, so the old file is stopped before
 * the next is started. The byte count and start time belong to the current file, while the
 * requested folder and the note of an earlier loss link the files into one recording.
 */
#include "processing/IrzvRecording.h"

#include <utility>

#include "processing/FileNames.h"
#include "runtime/Log.h"
#include "runtime/Text.h"

namespace {

ZFileAnalysis::IrzvHeader makeHeader(const basic::DataCfg& cfg) {
    ZFileAnalysis::IrzvHeader header{.szModel = {},
                                     .nFrameRate = cfg.nY16Fps,
                                     .nFrameCount = 0,
                                     .nWidth = cfg.nWidth,
                                     .nHeight = cfg.nHeight,
                                     .nPaletteIndex = cfg.nPaletteIndex,
                                     .aConstants = {200, -50},
                                     .time = currentFileTime(),
                                     .nConstant = 1,
                                     .szComment = {}};
    setFieldText(header.szModel, cfg.szModel);
    setFieldText(header.szComment, "comment info");
    return header;
}

}  // namespace

bool IrzvRecording::irzvStartRecord(const std::string& strFolder, const basic::DataCfg& cfg) {
    // The path is made before the running recording is stopped, so a folder that cannot be made
    // leaves that recording untouched.
    const std::string strPath = makeFileName(strFolder, ".irzv", cfg);
    if (strPath.empty()) {
        return false;
    }
    logPlain("Record irzv file to [%s]", strPath.c_str());
    if (isRunning()) {
        irzvStopRecord();
    }
    if (!m_recorder.startRecord(strPath, makeHeader(cfg))) {
        logError("startRecord() irzv [%s] failed.", strPath.c_str());
        return false;
    }
    // Kept without the day's directory, so a continuation file begun after midnight goes into the
    // new day's directory.
    m_strReqIrzvDir = strFolder;
    m_tIrzvStart = Clock::now();
    m_nIrzvBytes = 0;
    logPlain("startRecord() irzv [%s] OK.", m_recorder.path().c_str());
    return true;
}

bool IrzvRecording::irzvStopRecord() {
    // Read and cleared in one step, so that a loss is not reported again by a later recording.
    const bool bEarlierFileFailed = std::exchange(m_bEarlierFileFailed, false);
    const bool bWasRunning = isRunning();
    // The recorder closes the file also when it cannot finish it, so a failed stop ends the recording as well.
    const bool bComplete = bWasRunning && m_recorder.stopRecord();
    if (bComplete) {
        logPlain("stopRecord() irzv [%s] OK.", m_recorder.path().c_str());
    } else {
        logError("stopRecord() irzv [%s] failed.", m_recorder.path().c_str());
    }
    // Without a running recording there is no file to judge, so a stray stop deletes nothing.
    if (bWasRunning) {
        m_limits.removeIfTooShort("irzv", m_recorder.path(), m_tIrzvStart, m_recorder.frameCount() > 0);
    }
    return bComplete && !bEarlierFileFailed;
}

void IrzvRecording::irzvRecordOneFrame(const Y16FrameDesc& frame) {
    // Checked before writing, so a file may pass the limit by the last frame written.
    if (isRunning() && m_nIrzvBytes > m_limits.nMaxIrzvBytes) {
        const bool bComplete = irzvStopRecord();
        // The stop's result already includes earlier losses, so one incomplete file makes the
        // final stop return false however many good files follow. If no new file starts, the flag
        // stays clear for the next recording.
        m_bEarlierFileFailed = irzvStartRecord(m_strReqIrzvDir, frame.cfg) && !bComplete;
    }
    if (!isRunning()) {
        return;
    }
    const size_t nWritten = m_recorder.recordOneFrame(frame.forAnalysis());
    if (nWritten == 0) {
        logError("irzv recordOneFrame failed.");
    }
    m_nIrzvBytes += nWritten;
}
