/*
 * Pushes synthetic ffmpeg pictures through the H.264 decoder and the JPEG encoder and looks at the
 * colours that come out. Every picture is made by quarters() and judged by expectQuarters(), so
 * the colours and the layout of the two must agree. Decoding tests pass an H264DecoderState from
 * call to call, because packets depend on headers and pictures that came before them. Output
 * buffers are filled with a known byte beforehand, so that a refused packet can be shown to have
 * written nothing.
 */
#include <algorithm>
#include <initializer_list>

#include "TestVideo.h"
#include "imaging/H264Decoder.h"
#include "imaging/JpegEncoder.h"

namespace {

using testing::Each;

/** Orange, with a blue top left quarter. */
std::string quarters(const std::string& strSize) {
    // The box is drawn in 4:4:4, where colour has full resolution, so its edge is not rounded to
    // pairs of pixels. In BGR order the two colours are 20 80 E0 and C0 40 20, the bytes
    // expectQuarters() looks for.
    return "color=0xE08020:" + strSize + ",format=yuv444p,drawbox=w=iw/2:h=ih/2:c=0x2040C0:t=fill";
}

/** The units of a packet whose type is one of `types`, each with its start code, in their order. */
Bytes unitsOf(const Bytes& vecPacket, std::initializer_list<int> types) {
    const Bytes vecStart = {0, 0, 1};
    Bytes vecUnits;
    // The search is for the three-byte start code. Where a stream uses the four-byte form, the
    // extra zero ends up at the tail of the unit before, and one in front of the first unit is
    // dropped.
    auto start = std::search(vecPacket.begin(), vecPacket.end(), vecStart.begin(), vecStart.end());
    while (start != vecPacket.end()) {
        const auto end = std::search(start + 3, vecPacket.end(), vecStart.begin(), vecStart.end());
        // The low five bits of the byte after the start code are the unit's type. A start code at
        // the very end of the packet has no such byte, so that is checked before start[3] is read.
        if (start + 3 != vecPacket.end() && std::count(types.begin(), types.end(), start[3] & 0x1F) > 0) {
            vecUnits.insert(vecUnits.end(), start, end);
        }
        start = end;
    }
    return vecUnits;
}

// Looks at the four corner pixels, which also catches a wrong row length or a flipped picture. The
// buffer may be longer than the picture, as with the guard bytes of the first test.
void expectQuarters(const Bytes& vecPicture, int nWidth, int nHeight) {
    EXPECT_THAT(pixelAt(vecPicture, nWidth, 0, 0), isColour(0xC0, 0x40, 0x20));
    EXPECT_THAT(pixelAt(vecPicture, nWidth, nWidth - 1, 0), isColour(0x20, 0x80, 0xE0));
    EXPECT_THAT(pixelAt(vecPicture, nWidth, 0, nHeight - 1), isColour(0x20, 0x80, 0xE0));
    EXPECT_THAT(pixelAt(vecPicture, nWidth, nWidth - 1, nHeight - 1), isColour(0x20, 0x80, 0xE0));
}

TEST(H264Decoder, GivesEveryKindOfStreamAtTheConfiguredSizeAndNeverWritesPastIt) {
    const std::pair<const char*, const char*> aStreams[] = {
        {"384x288", ""},
        {"400x300", ""},
        {"66x50", ""},
        {"384x288", "-pix_fmt yuv444p"},
        {"384x288", "-pix_fmt yuv422p10le"},
        {"384x288", "-pix_fmt yuvj420p"},
        {"384x288", "-vf colormatrix=bt601:bt709 -colorspace bt709"},
    };
    constexpr uint8_t kGuard = 0xEE;
    H264DecoderState state;  // one for all, as when a camera is set up anew while it streams
    for (const auto& [szSize, szOptions] : aStreams) {
        SCOPED_TRACE(std::string(szSize) + " " + szOptions);
        const std::vector<Bytes> vecPackets = encodeVideo(quarters(szSize), 2, szOptions);
        // Packet 0 is asked for at the first size and packet 1 at the second, so the output size
        // changes within a running stream as well as between streams.
        const std::pair<int, int> aSizes[] = {{384, 288}, {200, 150}};
        for (size_t i = 0; i < std::size(aSizes); ++i) {
            const auto [nWidth, nHeight] = aSizes[i];
            // The span handed to the decoder ends 64 bytes before the memory does. For 200 x 150
            // it covers 90000 bytes, and a write past them changes a guard byte.
            Bytes vecMemory(nWidth * nHeight * 3 + 64, kGuard);
            const std::span output(vecMemory.data(), vecMemory.size() - 64);
            testing::internal::CaptureStderr();
            EXPECT_TRUE(decodeH264ToBgr(state, vecPackets.at(i), output, nWidth, nHeight));
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            expectQuarters(vecMemory, nWidth, nHeight);
            EXPECT_THAT(Bytes(vecMemory.end() - 64, vecMemory.end()), Each(kGuard));
        }
    }
}

TEST(H264Decoder, PassesOverUselessPacketsInSilenceAndGoesOn) {
    const std::vector<Bytes> vecPackets = encodeVideo(quarters("64x48"), 11);
    H264DecoderState state;
    Bytes vecPicture(64 * 48 * 3, 7);

    testing::internal::CaptureStderr();
    // None of these gives a picture: nothing, a start code without a unit, bytes without a start
    // code, and a picture from the middle of the stream, given to a decoder that has had no
    // earlier one.
    for (const Bytes& vecUseless : {Bytes{}, Bytes{0, 0, 1}, Bytes(999, 0xFF), vecPackets.at(5), Bytes{}}) {
        EXPECT_FALSE(decodeH264ToBgr(state, vecUseless, vecPicture, 64, 48));
    }
    // The buffer holds 9216 bytes and 64 x 49 would need 9408. For -64 x -48 the product is 9216
    // again, so a check of the product alone would let the negative size through.
    EXPECT_FALSE(decodeH264ToBgr(state, vecPackets.at(0), vecPicture, 64, 49));
    EXPECT_FALSE(decodeH264ToBgr(state, vecPackets.at(0), vecPicture, -64, -48));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_THAT(vecPicture, Each(7));

    EXPECT_TRUE(decodeH264ToBgr(state, vecPackets.at(10), vecPicture, 64, 48));
    expectQuarters(vecPicture, 64, 48);
}

TEST(H264Decoder, LeavesPicturesFarLargerThanShownUndecodedAndGoesOnWithThoseThatFit) {
    // Shown at 64 x 48, a picture may have 12288 pixels: 128 x 96 has as many, 130 x 96 has more. Noise makes each
    // picture one part of over 8 kB, far longer than its header.
    const std::string strNoise = ",noise=alls=100:allf=t:all_seed=5";
    constexpr int kKeySlice = 5;
    H264DecoderState state;
    Bytes vecPicture(64 * 48 * 3, 7);
    for (const std::string& strAdded : {std::string(), strNoise}) {
        const std::vector<Bytes> vecTooLarge = encodeVideo(quarters("130x96") + strAdded, 3);
        const std::vector<Bytes> vecLargest = encodeVideo(quarters("128x96") + strAdded, 1);
        const size_t nKeySliceSize = unitsOf(vecTooLarge.at(0), {kKeySlice}).size();
        // Checks the test's own input: the key picture's part must exceed 8192 bytes with noise
        // and stay within them without it, or the two rounds would not cover both lengths.
        EXPECT_EQ(nKeySliceSize > 8192, !strAdded.empty()) << nKeySliceSize;
        // Going from refused to decoded and back shows that a refusal does not stick to the state,
        // and neither does an acceptance.
        for (const std::vector<Bytes>* pStream : {&vecTooLarge, &vecLargest, &vecTooLarge}) {
            for (const Bytes& vecPacket : *pStream) {
                EXPECT_EQ(decodeH264ToBgr(state, vecPacket, vecPicture, 64, 48), pStream == &vecLargest);
            }
            if (pStream == &vecLargest) {
                // Noise shifts the corner colours, so they are compared in the plain round alone.
                if (strAdded.empty()) {
                    expectQuarters(vecPicture, 64, 48);
                }
                // The fill is restored, so that the check after the loop speaks for the refused
                // pictures that follow.
                vecPicture.assign(vecPicture.size(), 7);
            }
        }
        EXPECT_THAT(vecPicture, Each(7));
    }
    // Twelve pictures of 130x96 were refused, six in each round, yet the log has one line for
    // them.
    EXPECT_EQ(support::countInLog("WARNING! H264 picture of 130x96 is more than four times 64x48, it is not decoded"),
              1);
    EXPECT_EQ(support::countInLog("H264 picture of"), 1);

    // A stream may say that only a corner of its pictures is to be shown; the decoder makes room for all of them.
    for (const Bytes& vecPacket : encodeVideo(quarters("1024x768"), 2, "-x264-params crop-rect=0,0,960,720")) {
        EXPECT_FALSE(decodeH264ToBgr(state, vecPacket, vecPicture, 64, 48));
    }
    EXPECT_THAT(vecPicture, Each(7));
    EXPECT_EQ(support::countInLog("WARNING! H264 picture of 1024x768 is more than four times 64x48, it is not decoded"),
              1);
}

TEST(H264Decoder, DecodesNoPartOfAPacketThatIsFarLargerThanShown) {
    // These are the H.264 unit types of a sequence parameter set, a picture parameter set and a
    // slice of a key picture.
    constexpr int kSequence = 7;
    constexpr int kPictureSet = 8;
    constexpr int kKeySlice = 5;
    const Bytes vecSmall = encodeVideo(quarters("64x48"), 1).at(0);
    const Bytes vecLarge = encodeVideo("color=red:size=1024x768", 1).at(0);
    // The first packet is taken by value, so appending to it leaves the caller's packet as it was.
    const auto fnJoin = [](Bytes vecFirst, const Bytes& vecSecond) {
        vecFirst.insert(vecFirst.end(), vecSecond.begin(), vecSecond.end());
        return vecFirst;
    };
    Bytes vecPicture(64 * 48 * 3, 7);
    {
        // The picture that fits comes first, the other one after it in the same packet.
        H264DecoderState state;
        EXPECT_TRUE(decodeH264ToBgr(state, fnJoin(vecSmall, vecLarge), vecPicture, 64, 48));
        expectQuarters(vecPicture, 64, 48);
    }
    {
        // The stream's headers of the small pictures come in a packet that is not decoded.
        H264DecoderState state;
        vecPicture.assign(vecPicture.size(), 7);
        // Headers alone give no picture, but they tell the decoder the large size by which the
        // slice in the next packet is judged.
        EXPECT_FALSE(decodeH264ToBgr(state, unitsOf(vecLarge, {kSequence, kPictureSet}), vecPicture, 64, 48));
        EXPECT_FALSE(
            decodeH264ToBgr(state, fnJoin(unitsOf(vecLarge, {kKeySlice}), unitsOf(vecSmall, {kSequence, kPictureSet})),
                            vecPicture, 64, 48));
        // This packet is a bare slice. It can be decoded only if the small stream's headers were
        // taken from the packet refused just before.
        EXPECT_TRUE(decodeH264ToBgr(state, unitsOf(vecSmall, {kKeySlice}), vecPicture, 64, 48));
        expectQuarters(vecPicture, 64, 48);
    }
}

TEST(JpegEncoder, KeepsSizeAndColours) {
    // Neither 50 nor 38 is a multiple of 8, so the last JPEG blocks of the small picture are only
    // partly filled.
    for (const auto& [nWidth, nHeight] : {std::pair{640, 480}, {50, 38}}) {
        const std::string strSize = std::to_string(nWidth) + "x" + std::to_string(nHeight);
        const std::string strSource =
            runFfmpeg("-f lavfi -i " + quarters(strSize) + " -frames 1 -pix_fmt bgr24 -f rawvideo");
        testing::internal::CaptureStderr();
        const Bytes vecJpeg = encodeBgrAsJpeg(Bytes(strSource.begin(), strSource.end()), nWidth, nHeight);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        support::writeFile("a.jpg", std::string(vecJpeg.begin(), vecJpeg.end()));

        // With -T exiftool prints a dash for a tag that is not there, so the last column demands a
        // JPEG without a JFIF header.
        EXPECT_EQ(support::runCommand("exiftool -T -FileType -ImageSize -JFIFVersion a.jpg").strOutput,
                  "JPEG\t" + strSize + "\t-\n");
        const std::string strDecoded = runFfmpeg("-i a.jpg -pix_fmt bgr24 -sws_flags accurate_rnd -f rawvideo");
        expectQuarters(Bytes(strDecoded.begin(), strDecoded.end()), nWidth, nHeight);
    }
    // 10 x 10 pixels need 300 bytes, so 299 are one too few. The answer to that and to an empty
    // picture is an empty result, not an exception.
    EXPECT_TRUE(encodeBgrAsJpeg(Bytes(299, 255), 10, 10).empty());
    EXPECT_TRUE(encodeBgrAsJpeg({}, 0, 0).empty());
}

}  // namespace
