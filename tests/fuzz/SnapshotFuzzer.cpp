// Radiometric snapshots through their reader and the exports on top of it. The input is the file.

#include <cmath>

#include "analysis/Snapshot.h"
#include "analysis/StoredPicture.h"
#include "fuzz/StoredFiles.h"
#include "vantrel/vantrel.h"

using namespace ZFileAnalysis;

void writeSeeds(Seeds& seeds) {
    // Start, a JFIF segment, a scan and the end: all that the reader knows of a JPEG.
    const std::vector<uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0xFF, 0xDA, 0x00, 0x02, 0x55, 0xFF, 0xD9};
    const std::string strPath = seeds.nextPath();
    require(saveFileWithExifAndMeasureInfo(strPath, IfExists::Replace, jpeg, {}, {}, goodFrame().view()) &&
                StoredPicture().openFile(strPath),
            "a good snapshot is read");
}

void runInput(Input input) {
    const std::string strPath = fileWith(input);
    // The exports turn an exception into a failure, so the reader is asked directly first.
    StoredPicture picture;
    if (!picture.openFile(strPath) || !picture.startMeasure()) {
        return;
    }
    const FileParamInfo size = picture.getFileParamInfo();
    std::vector<float> vecMatrix(static_cast<size_t>(size.nWidth) * size.nHeight);
    require(picture.getImageTemperature(vecMatrix) &&
                picture.getPointTemperature(size.nWidth - 1, size.nHeight - 1) == vecMatrix.back() &&
                std::all_of(vecMatrix.begin(), vecMatrix.end(), [](float fTemp) { return std::isfinite(fTemp); }),
            "a snapshot has a temperature for each pixel");

    RectTempInfoE1 info{};
    require(ZV_KTR_SDK_GetRectTemperatureFromPictureE1(strPath.c_str(), 0, size.nHeight, size.nWidth, 0, &info) ==
                ZV_KTR_OK,
            "the whole picture can be measured");
    const auto [itLowest, itHighest] = std::minmax_element(vecMatrix.begin(), vecMatrix.end());
    require(vecMatrix.at(info.minIndex) == *itLowest && vecMatrix.at(info.maxIndex) == *itHighest &&
                info.minTemp <= info.avgTemp && info.avgTemp <= info.maxTemp,
            "a rectangle's figures are those of the matrix");
}
