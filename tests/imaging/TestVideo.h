#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/Support.h"

using Bytes = std::vector<uint8_t>;

/** What `ffmpeg ARGUMENTS -` writes, which must come without a complaint. */
inline std::string runFfmpeg(const std::string& strArguments) {
    const support::CommandResult result = support::runCommand("ffmpeg -nostdin -v error " + strArguments + " - 2>said");
    EXPECT_EQ(result.nExitCode, 0);
    EXPECT_EQ(support::readFile("said"), "");
    return result.strOutput;
}

/** The packets of a video like a camera's, from one of FFmpeg's sources, with a key frame every ten. */
inline std::vector<Bytes> encodeVideo(const std::string& strSource, int nFrames, const std::string& strOptions = "") {
    const std::string strStream =
        runFfmpeg("-f lavfi -i '" + strSource + "' -frames " + std::to_string(nFrames) +
                  " -c libx264 -threads 1 -tune zerolatency -x264-params keyint=10:scenecut=0:aud=1 -pix_fmt yuv420p " +
                  strOptions + " -f h264");
    const std::string strDelimiter("\0\0\0\1\x09", 5);
    std::vector<Bytes> vecPackets;
    for (size_t nAt = 0; nAt < strStream.size();) {
        const size_t nEnd = std::min(strStream.find(strDelimiter, nAt + 1), strStream.size());
        vecPackets.emplace_back(strStream.data() + nAt, strStream.data() + nEnd);
        nAt = nEnd;
    }
    return vecPackets;
}

/** Matches a pixel's blue, green and red, as far as lossy coding allows. */
inline auto isColour(int nBlue, int nGreen, int nRed) {
    const auto near = [](int nLevel) { return testing::AllOf(testing::Ge(nLevel - 5), testing::Le(nLevel + 5)); };
    return testing::ElementsAre(near(nBlue), near(nGreen), near(nRed));
}

inline std::vector<int> pixelAt(const Bytes& vecPicture, int nWidth, int nX, int nY) {
    const size_t nAt = 3 * static_cast<size_t>(nY * nWidth + nX);
    return {vecPicture.at(nAt), vecPicture.at(nAt + 1), vecPicture.at(nAt + 2)};
}
