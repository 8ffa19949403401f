// ".irzv" recordings through their reader and the export on top of it. The input is the file.

#include <cmath>

#include "analysis/IrzvRecorder.h"
#include "analysis/StoredRecording.h"
#include "fuzz/StoredFiles.h"
#include "vantrel/vantrel.h"

using namespace ZFileAnalysis;

namespace {

// Reads the middle pixel of the frame whose index was just set; a header of 4 x 3 pixels gives the
// point (2, 1). A found frame may still have no temperature, but a failed seek must not leave one
// behind.
std::optional<float> centreOfFrame(StoredRecording& recording, int32_t nIndex) {
    const bool bFound = recording.setRecordIndex(nIndex);
    const IrzvHeader& header = recording.getRecordHeaderInfo();
    const auto fTemp = recording.getRecordCurrFramePointTemperature(header.nWidth / 2, header.nHeight / 2);
    require(!fTemp || (bFound && std::isfinite(*fTemp)), "only a frame that was found has temperatures");
    return fTemp;
}

}  // namespace

void writeSeeds(Seeds& seeds) {
    const StoredFrame frame = goodFrame();
    IrzvHeader header{};
    header.nWidth = frame.nWidth;
    header.nHeight = frame.nHeight;

    IrzvRecorder recorder;
    StoredRecording recording;
    // The chain runs from left to right, so the recording is stopped before it is opened for
    // reading. With two frames, index 1 is the last one. The optional counts as true even if the
    // temperature is 0.
    require(recorder.startRecord(seeds.nextPath(), header) && recorder.recordOneFrame(frame.view()) > 0 &&
                recorder.recordOneFrame(frame.view()) > 0 && recorder.stopRecord() &&
                recording.openRecord(recorder.path()) && centreOfFrame(recording, 1),
            "a good recording is read");
}

void runInput(Input input) {
    const std::string strPath = fileWith(input);
    // The export turns an exception into a failure, so the reader is asked directly first.
    StoredRecording recording;
    if (!recording.openRecord(strPath)) {
        return;
    }
    const std::optional<float> fFirst = centreOfFrame(recording, 0);
    // With a count of 1 the last frame is the one read above, and a count of 0 would ask for index
    // -1.
    if (const int32_t nCount = recording.getRecordHeaderInfo().nFrameCount; nCount > 1) {
        centreOfFrame(recording, nCount - 1);
    }

    int nX = 0;
    int nY = 0;
    float fTemp = 0;
    const bool bRead = ZV_KTR_SDK_GetTempVideoFristFrameTemp(strPath.c_str(), &nX, &nY, &fTemp) == ZV_KTR_OK;
    require(bRead ? fFirst == fTemp : !fFirst, "the export gives the first frame's centre");
}
