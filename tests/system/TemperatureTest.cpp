// Pictures and temperatures, from the simulated scene to the application.

#include <thread>

#include "support/XServer.h"
#include "system/SystemTest.h"

using testing::AllOf;
using testing::FieldsAre;
using testing::Ge;
using testing::Le;

namespace {

/** What a camera of this type may report for a true temperature: a tenth off, and some add up to another. */
auto isReading(int nType, double fTrue) {
    const bool bJitter = nType == ZV_KTR_DEVICE_JX2 || nType == ZV_KTR_DEVICE_NET_800X600 ||
                         nType == ZV_KTR_DEVICE_NET_800X600_HS || nType == ZV_KTR_DEVICE_NET_640X480_HS;
    // For a true 30 degrees the types with jitter may report 29.9 to 30.2, the others 29.9 to
    // 30.1.
    return AllOf(Ge(fTrue - 0.1), Le(fTrue + (bJitter ? 0.2 : 0.1)));
}

/** Asks every temperature function about `sim::Scene::Still`. */
void expectStillScene(int nType, const Y16FrameInfo& frame) {
    // Has to run inside the raw frame callback of the frame's own camera, as the handle is refused
    // elsewhere. The ASSERT on the size comes first because the loop below derives each pixel's
    // place from the model's width.
    const int nWidth = sim::modelOf(nType).nWidth;
    const int nHeight = sim::modelOf(nType).nHeight;
    ASSERT_EQ(std::pair(frame.width, frame.height), std::pair(nWidth, nHeight));
    // The hottest pixel, 120 degrees, lies at three quarters of the width and one quarter of the
    // height; the coldest, -15 degrees, lies diagonally opposite. At 384 x 288 these are (288, 72)
    // and (96, 216).
    const auto nHotX = static_cast<int16_t>(3 * nWidth / 4);
    const auto nHotY = static_cast<int16_t>(nHeight / 4);

    std::vector<float> vecMatrix(frame.count);
    ASSERT_EQ(ZV_KTR_SDK_GetTempMatrix(frame.handle, vecMatrix.data()), ZV_KTR_OK);
    // Only the extremes of the error are kept, so a bad matrix fails twice at most and not once
    // for each pixel. Both start at 0, which lies within the tolerance and so cannot fail by
    // itself.
    double fLeastError = 0;
    double fMostError = 0;
    for (int i = 0; i < frame.count; ++i) {
        const double fError = vecMatrix[i] - sim::stillTemperature(nWidth, nHeight, i % nWidth, i / nWidth);
        fLeastError = std::min(fLeastError, fError);
        fMostError = std::max(fMostError, fError);
    }
    EXPECT_THAT(fLeastError, isReading(nType, 0));
    EXPECT_THAT(fMostError, isReading(nType, 0));

    // A point far outside the frame is still answered. Its coordinates come back as they were
    // passed, and the reading is 30 degrees; the top left corner, at 20, would not match.
    PointTempInfo point{10000, -5, 0};
    EXPECT_EQ(ZV_KTR_SDK_GetPointTemp(frame.handle, &point), ZV_KTR_OK);
    EXPECT_THAT(point, FieldsAre(10000, -5, isReading(nType, 30)));
    EXPECT_EQ(ZV_KTR_SDK_GetHighTemp(frame.handle, &point), ZV_KTR_OK);
    EXPECT_THAT(point, FieldsAre(nHotX, nHotY, isReading(nType, 120)));
    EXPECT_EQ(ZV_KTR_SDK_GetLowTemp(frame.handle, &point), ZV_KTR_OK);
    EXPECT_THAT(point, FieldsAre(nWidth / 4, 3 * nHeight / 4, isReading(nType, -15)));
    // A mean has no place, so the coordinates that the lowest pixel left in `point` must be reset
    // to 0.
    EXPECT_EQ(ZV_KTR_SDK_GetAvegTemp(frame.handle, &point), ZV_KTR_OK);
    EXPECT_THAT(point, FieldsAre(0, 0, AllOf(Ge(24.9), Le(25.4))));

    const TempRectInfo hotQuarter{nHotX, nHotY, 5, 5};
    EXPECT_EQ(ZV_KTR_SDK_GetRectHighTemp(frame.handle, {0, 0, 1, 9}, &point), ZV_KTR_OK);
    EXPECT_THAT(point, FieldsAre(0, 0, isReading(nType, 20)));
    // Of the equal pixels at 80 degrees the one below the hot pixel is expected, not the one to
    // its right. That is what a search down each column in turn gives when it keeps the first
    // match.
    EXPECT_EQ(ZV_KTR_SDK_GetRectLowTemp(frame.handle, hotQuarter, &point), ZV_KTR_OK);
    EXPECT_THAT(point, FieldsAre(nHotX, nHotY + 1, isReading(nType, 80)));
    // Starting one column further right leaves the hot pixel out, so the mean is 80 degrees. With
    // it, the mean would be (24 * 80 + 120) / 25 = 81.6.
    EXPECT_EQ(ZV_KTR_SDK_GetRectAvegTemp(frame.handle, {static_cast<int16_t>(nHotX + 1), nHotY, 5, 5}, &point),
              ZV_KTR_OK);
    EXPECT_THAT(point, FieldsAre(0, 0, isReading(nType, 80)));

    RectTempInfoE1 info{};
    // The order here is left, right, bottom, top, unlike the function for stored pictures, which
    // takes left, bottom, right, top. Right and bottom are exclusive, which makes 4 columns and 7
    // rows.
    EXPECT_EQ(ZV_KTR_SDK_GetRectTemperatureInfoE1(frame.handle, nHotX - 3, nHotX + 1, nHotY + 1, nHotY - 6, &info),
              ZV_KTR_OK);
    EXPECT_THAT(info.minTemp / 100.0, isReading(nType, 80));
    EXPECT_THAT(info.maxTemp / 100.0, isReading(nType, 120));
    // In hundredths of a degree: 27 pixels at 80 and one at 120 give 2280 / 28 = 81.43, so about
    // 8143. Inclusive edges would give 40 pixels and 8100, which is too low.
    EXPECT_THAT(info.avgTemp, AllOf(Ge(8130), Le(8180)));
    // The top left pixel of the rectangle, the first of the equal ones. The functions for stored
    // pictures report the last.
    EXPECT_EQ(info.minIndex, (nHotY - 6) * nWidth + nHotX - 3);
    EXPECT_EQ(info.maxIndex, nHotY * nWidth + nHotX);
}

int greyAt(const Recorder::Seen& seen, int nX, int nY) {
    // Three bytes make a pixel, and the middle one stands for its grey. `at` throws if no picture
    // has arrived or the place lies outside it.
    return seen.vecPicture.at(3 * static_cast<size_t>(nY * seen.nWidth + nX) + 1);
}

void expectHotSpotBrighter(const Recorder::Seen& seen) {
    // Both places are three columns right of the extreme pixels, so the areas around them are
    // compared and not the single pixels.
    EXPECT_GT(greyAt(seen, 3 * seen.nWidth / 4 + 3, seen.nHeight / 4),
              greyAt(seen, seen.nWidth / 4 + 3, 3 * seen.nHeight / 4) + 50);
}

class EveryType : public SystemTest, public testing::WithParamInterface<sim::Model> {};

TEST_P(EveryType, MeasuresAndShowsTheScene) {
    const int nType = GetParam().nType;
    Rig& rig = streaming(nType);
    // The measuring happens in the callback, where the handle works; the picture is checked
    // afterwards on what the recorder has kept.
    ASSERT_TRUE(rig.recorder.inNextRawFrame([&](const Y16FrameInfo& frame) { expectStillScene(nType, frame); }));

    const Recorder::Seen seen = rig.recorder.seen();
    ASSERT_EQ(seen.vecPicture.size(), 3U * GetParam().nWidth * GetParam().nHeight);
    expectHotSpotBrighter(seen);
}

// Names each case after its type number, which must therefore be unique among the models.
INSTANTIATE_TEST_SUITE_P(Temperatures, EveryType, testing::ValuesIn(sim::kModels),
                         [](const auto& test) { return "Type" + std::to_string(test.param.nType); });

using Temperatures = SystemTest;

TEST_F(Temperatures, CamerasThatRunTogetherKeepTheirOwnCurvesAndScenes) {
    Rig& flat = loggedIn(ZV_KTR_DEVICE_NET_HS);
    // Scene and range are changed before the stream opens, so the camera never streams the still
    // scene to this rig.
    flat.camera.change([](sim::State& state) {
        state.scene = sim::Scene::Flat;
        state.nRange = 2;
    });
    // Set before `open`, so that the first frame is checked as well. In a flat scene all pixels
    // are equal, and the first, (0, 0), is reported as the highest.
    flat.recorder.onRawFrame([](const Y16FrameInfo& frame) {
        PointTempInfo high{};
        EXPECT_EQ(ZV_KTR_SDK_GetHighTemp(frame.handle, &high), ZV_KTR_OK);
        EXPECT_THAT(high, FieldsAre(0, 0, isReading(ZV_KTR_DEVICE_NET_HS, 25)));
    });
    ASSERT_GE(flat.open(ZV_KTR_STREAM_RAW), ZV_KTR_MIN_ID);

    std::vector<Rig*> vecRigs = {&flat};
    // The second `ZV_KTR_DEVICE_NET_HS` has another scene and range than the flat one, so a curve
    // kept by type and not by camera would fail here.
    for (const int nType : {ZV_KTR_DEVICE_JX2, ZV_KTR_DEVICE_NET_HS, ZV_KTR_DEVICE_KT17A_384X288}) {
        vecRigs.push_back(&streaming(nType));
        // `nType` is captured by value because the callback goes on running after the loop
        // variable is gone.
        vecRigs.back()->recorder.onRawFrame([nType](const Y16FrameInfo& frame) { expectStillScene(nType, frame); });
    }
    for (Rig* pRig : vecRigs) {
        // The checks run in the callbacks. Waiting for five raw frames from each rig makes sure
        // that they have run while all four cameras stream.
        EXPECT_TRUE(pRig->recorder.awaitRawFrames(5));
    }
}

TEST_F(Temperatures, AnUnreadCalibrationGivesPicturesButNoTemperaturesUntilItIsRead) {
    Rig& rig = loggedIn(ZV_KTR_DEVICE_JX);
    // The camera has to misbehave before the stream opens, otherwise the calibration could already
    // have been read. For the same reason this test does not use `streaming`.
    rig.camera.misbehave(sim::Channel::Http, sim::Reply::canned("HTTP/1.1 500 Busy\r\n\r\n"));
    ASSERT_GE(rig.open(ZV_KTR_STREAM_RAW), ZV_KTR_MIN_ID);
    // The result is taken inside the callback, where the handle is valid, and starts as an error
    // so that a frame that never comes does not count as a measurement.
    const auto measures = [&] {
        int nResult = ZV_KTR_ERROR;
        EXPECT_TRUE(rig.recorder.inNextRawFrame([&](const Y16FrameInfo& frame) {
            PointTempInfo high{};
            nResult = ZV_KTR_SDK_GetHighTemp(frame.handle, &high);
        }));
        return nResult == ZV_KTR_OK;
    };

    ASSERT_TRUE(rig.recorder.awaitPictures());
    expectHotSpotBrighter(rig.recorder.seen());
    EXPECT_FALSE(measures());
    // A snapshot needs the calibration too: without it the call fails and leaves no file behind.
    EXPECT_EQ(ZV_KTR_SDK_SnapPictureNoCbFullPath(rig.nSessionId, "shot.jpg"), ZV_KTR_ERROR_SNAPSHOT);
    EXPECT_FALSE(std::filesystem::exists("shot.jpg"));

    rig.camera.behave();
    // The stream stays open and nothing is called to repeat the reading, so the library has to ask
    // the camera again by itself. Until it does, `measures` returns false and is polled again.
    ASSERT_TRUE(support::waitUntil(measures));
    EXPECT_TRUE(
        rig.recorder.inNextRawFrame([](const Y16FrameInfo& frame) { expectStillScene(ZV_KTR_DEVICE_JX, frame); }));
}

TEST_F(Temperatures, AnUnreadableCalibrationValueFailsOnlyTheReadThatHandsItOut) {
    struct Case {
        int nType;
        const char* szKey;
        const char* szText;
        int nEmissResult;
        int nHumidityResult;
        const char* szLogged;
    };
    // The first value is returned by neither getter, so both succeed. In the others only the
    // getter of the broken value fails. The four logged texts all differ, since the copies are
    // counted over one log that the cameras share.
    constexpr Case kCases[] = {
        {ZV_KTR_DEVICE_NET_HS, "recvDis_a0", "", ZV_KTR_OK, ZV_KTR_OK, "recvDis_a0=\"\""},
        {ZV_KTR_DEVICE_NET_HS, "recvHumidity", "--", ZV_KTR_OK, ZV_KTR_ERROR, "recvHumidity=\"--\""},
        {ZV_KTR_DEVICE_NET_HS, "recvEmiss", "95,5", ZV_KTR_ERROR, ZV_KTR_OK, "recvEmiss=\"95,5\""},
        {ZV_KTR_DEVICE_JX, "recvHumidity", "", ZV_KTR_OK, ZV_KTR_ERROR, "recvHumidity=\"\""},
    };
    std::vector<Rig*> vecRigs;
    for (const Case& row : kCases) {
        Rig& rig = loggedIn(row.nType);
        // Changed before `open`, so that the stream's first calibration reply already holds the
        // unreadable text.
        rig.camera.change([&](sim::State& state) { state.mapCalibrationText[row.szKey] = row.szText; });
        ASSERT_GE(rig.open(ZV_KTR_STREAM_RAW), ZV_KTR_MIN_ID);
        vecRigs.push_back(&rig);
    }
    const auto calibrationReads = [](const Rig& rig) {
        return std::ranges::count_if(
            rig.camera.requests(rig.camera.model().commandChannel()),
            [](const std::string& strRequest) { return strRequest.find("ir_get_calc_param") != std::string::npos; });
    };
    std::vector<std::ptrdiff_t> vecReads;
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].szLogged);
        Rig& rig = *vecRigs[i];
        const int nType = kCases[i].nType;
        ASSERT_TRUE(rig.recorder.inNextRawFrame([&](const Y16FrameInfo& frame) { expectStillScene(nType, frame); }));
        // No real reading is -7, so a failed getter can be seen to have left its output alone. The
        // readable values are 1.0 for the emissivity and 60 for the humidity.
        float fEmiss = -7;
        int nHumidity = -7;
        EXPECT_EQ(ZV_KTR_SDK_getEmiss(rig.nLoginId, &fEmiss, 0), kCases[i].nEmissResult);
        EXPECT_EQ(ZV_KTR_SDK_getHumidity(rig.nLoginId, &nHumidity, 0), kCases[i].nHumidityResult);
        EXPECT_EQ(fEmiss, kCases[i].nEmissResult == ZV_KTR_OK ? 1.0F : -7.0F);
        EXPECT_EQ(nHumidity, kCases[i].nHumidityResult == ZV_KTR_OK ? 60 : -7);
        // Counted after the getters, so that requests they may cause belong to the starting count
        // and not to the repeats looked for below.
        vecReads.push_back(calibrationReads(rig));
    }

    // The reply was read, so the camera is not asked again, and the value is named once for the whole stream.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    // The log has to be complete before its lines are counted, or a second copy could still be on
    // its way.
    ASSERT_TRUE(support::settleLog(support::logWriter()));
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].szLogged);
        EXPECT_EQ(calibrationReads(*vecRigs[i]), vecReads[i]);
        EXPECT_TRUE(vecRigs[i]->recorder.inNextRawFrame(
            [&](const Y16FrameInfo& frame) { expectStillScene(kCases[i].nType, frame); }));
        EXPECT_EQ(support::copiesInLog(std::string("no number: ") + kCases[i].szLogged), 1);
    }
}

TEST_F(Temperatures, AHandleWorksOnlyInsideItsOwnCamerasCallback) {
    // Tries all the functions with a handle that must not work here. The starting values 1, 2, 3
    // and 4 show that a refused call writes nothing, and the missing folder shows that a refused
    // snapshot does not even create it.
    const auto expectRefused = [](void* pHandle) {
        PointTempInfo point{1, 2, 3};
        float fMatrix = 4;
        RectTempInfoE1 info{};
        const int aResults[] = {ZV_KTR_SDK_GetTempMatrix(pHandle, &fMatrix),
                                ZV_KTR_SDK_GetPointTemp(pHandle, &point),
                                ZV_KTR_SDK_GetHighTemp(pHandle, &point),
                                ZV_KTR_SDK_GetLowTemp(pHandle, &point),
                                ZV_KTR_SDK_GetAvegTemp(pHandle, &point),
                                ZV_KTR_SDK_GetRectHighTemp(pHandle, {0, 0, 9, 9}, &point),
                                ZV_KTR_SDK_GetRectLowTemp(pHandle, {0, 0, 9, 9}, &point),
                                ZV_KTR_SDK_GetRectAvegTemp(pHandle, {0, 0, 9, 9}, &point),
                                ZV_KTR_SDK_GetRectTemperatureInfoE1(pHandle, 0, 9, 9, 0, &info)};
        EXPECT_THAT(aResults, testing::Each(ZV_KTR_ERROR));
        EXPECT_THAT(point, FieldsAre(1, 2, 3));
        EXPECT_EQ(fMatrix, 4);
        EXPECT_EQ(ZV_KTR_SDK_SnapPicture(pHandle, "shots"), ZV_KTR_ERROR_SNAPSHOT);
        EXPECT_FALSE(std::filesystem::exists("shots"));
    };
    Rig& first = streaming(ZV_KTR_DEVICE_JX);
    Rig& second = streaming(ZV_KTR_DEVICE_JX);
    void* pHandle = nullptr;
    ASSERT_TRUE(first.recorder.inNextRawFrame([&](const Y16FrameInfo& frame) {
        pHandle = frame.handle;
        // The join keeps the callback running while the other thread tries the handle, so the
        // handle is refused for the thread and not for its age.
        std::thread(expectRefused, pHandle).join();
        expectRefused(nullptr);
        // The handle is valid at this place, so these three can fail only because of the null
        // argument.
        EXPECT_EQ(ZV_KTR_SDK_GetHighTemp(pHandle, nullptr), ZV_KTR_ERROR);
        EXPECT_EQ(ZV_KTR_SDK_GetTempMatrix(pHandle, nullptr), ZV_KTR_ERROR);
        EXPECT_EQ(ZV_KTR_SDK_SnapPicture(pHandle, nullptr), ZV_KTR_ERROR_SNAPSHOT);
    }));
    // The callback has returned, so the same handle is refused on the test's thread as well.
    expectRefused(pHandle);
    expectRefused(nullptr);
    // Being inside some callback is not enough: the second camera is of the same type and
    // streaming, yet the first one's handle is refused there.
    ASSERT_TRUE(second.recorder.inNextRawFrame([&](const Y16FrameInfo&) { expectRefused(pHandle); }));
    ASSERT_EQ(ZV_KTR_SDK_Logout(first.nLoginId), ZV_KTR_OK);
    expectRefused(pHandle);
}

using Pictures = SystemTest;

TEST_F(Pictures, TheVideoIsDecodedWithAndWithoutRawFrames) {
    for (const auto& [nType, nStreamType] :
         {std::pair{ZV_KTR_DEVICE_JX, ZV_KTR_STREAM_H264}, {ZV_KTR_DEVICE_NET_HS, ZV_KTR_STREAM_BOTH}}) {
        Rig& rig = streaming(nType, nStreamType);
        ASSERT_TRUE(rig.recorder.awaitPictures(3));
        const Recorder::Seen seen = rig.recorder.seen();
        // Three bytes for each pixel: 3 * 384 * 288 = 331776 and 3 * 640 * 480 = 921600.
        ASSERT_EQ(seen.vecPicture.size(), nType == ZV_KTR_DEVICE_JX ? 331776U : 921600U);
        const auto [itDarkest, itBrightest] = std::minmax_element(seen.vecPicture.begin(), seen.vecPicture.end());
        // A spread of more than 100 levels rules out a picture of one even shade, which would have
        // the right size too.
        EXPECT_GT(*itBrightest - *itDarkest, 100);
        EXPECT_LE(seen.nPictures, seen.nPackets);
        // With `ZV_KTR_STREAM_H264` no raw frame may arrive at all, so there the pictures can come
        // only from the video.
        EXPECT_EQ(seen.nRawFrames > 0, nStreamType == ZV_KTR_STREAM_BOTH);
    }
}

// Base classes are constructed in this order, so the X server is up before `ZV_KTR_SDK_Init` runs
// and is taken down only after the release.
class Overlays : private support::XServer, public SystemTest {};

TEST_F(Overlays, TheCamerasAnalyserIsDrawnIntoRawPictures) {
    Rig& rig = loggedIn(ZV_KTR_DEVICE_NET_HS);
    rig.camera.change([](sim::State& state) {
        state.nAnalyseMode = ZV_KTR_ANALYSER_RECTANGLE;
        state.nCursorMode = 0;
        // A region one column wide and 90 rows high, from (100, 300) on. The hottest pixel of the
        // whole frame, at (480, 120), lies outside it.
        std::tie(state.nRegionX, state.nRegionY, state.nRegionWidth, state.nRegionHeight) = std::tuple(100, 300, 1, 90);
    });
    ASSERT_GE(rig.open(ZV_KTR_STREAM_RAW), ZV_KTR_MIN_ID);

    // The label lies beside the rectangle's hottest pixel, not the frame's. All else in the picture is grey.
    const auto isLabelled = [](const Recorder::Seen& seen, int nX, int nY) {
        // Looks at the pixel nine right of and nine below the given place. A grey pixel has three
        // equal bytes, so a first byte of 0 with a third of 255 can only come from the drawing.
        const size_t nAt = 3 * static_cast<size_t>((nY + 9) * seen.nWidth + nX + 9);
        return seen.vecPicture.at(nAt) == 0 && seen.vecPicture.at(nAt + 2) == 255;
    };
    // The analyser's settings may reach the pictures later than the first frame does, so pictures
    // are checked until one has the label.
    ASSERT_TRUE(
        support::waitUntil([&] { return rig.recorder.awaitPictures() && isLabelled(rig.recorder.seen(), 100, 300); }));
    EXPECT_FALSE(isLabelled(rig.recorder.seen(), 480, 120));
}

}  // namespace
