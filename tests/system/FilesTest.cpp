// Snapshots and recordings, read back by the library's readers and by other programs.

#include <sys/mount.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <thread>

#include "support/FreshProcess.h"
#include "system/SystemTest.h"

namespace fs = std::filesystem;
using support::filesUnder;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

namespace {

/** "codec,width,height,rate,frames" as ffprobe finds them by decoding the whole file. */
std::string probe(const std::string& strPath) {
    // The output keeps ffprobe's closing newline, so expected texts end in "\n". The "file:"
    // prefix stops a path with a colon from being read as a protocol, and the single quotes mean
    // that a path must not contain one itself.
    return support::runCommand(
               "ffprobe -v error -count_frames -of csv=p=0 -show_entries "
               "stream=codec_name,width,height,r_frame_rate,nb_read_frames 'file:" +
               strPath + "'")
        .strOutput;
}

// A function with a result cannot use ASSERT, so a wrong count is only recorded here. With several
// files the first is returned and the test goes on to fail; with none, at(0) throws and ends the
// test.
std::string onlyFileUnder(const fs::path& folder) {
    const std::vector<std::string> vecFiles = filesUnder(folder);
    EXPECT_EQ(vecFiles.size(), 1U) << folder;
    return vecFiles.at(0);
}

/** NaN when the file holds no measurement data. */
float storedTemperature(const std::string& strPath, int nX, int nY) {
    // The result code is dropped. The preset NaN tells a caller that the reader wrote nothing, and
    // since NaN is near no number, an EXPECT_NEAR on it fails.
    float fTemp = NAN;
    ZV_KTR_SDK_GetPointTemperatureFromPicture(strPath.c_str(), nX, nY, &fTemp);
    return fTemp;
}

/** At the centre of a recording's first frame; NaN when there is none. */
float recordedTemperature(const std::string& strPath) {
    int nX = 0;
    int nY = 0;
    float fTemp = NAN;
    ZV_KTR_SDK_GetTempVideoFristFrameTemp(strPath.c_str(), &nX, &nY, &fTemp);
    return fTemp;
}

/** Waits until recordings that have been started are old enough to be kept, and have had frames of both kinds. */
void letRecord(Rig& rig) {
    // Call this after the recordings have started, as only time and frames from here on count. A
    // failed ASSERT leaves just this function, and the calling test carries on.
    std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    ASSERT_TRUE(rig.recorder.awaitRawFrames(2));
    ASSERT_TRUE(rig.recorder.awaitPictures(2));
}

// The raw recorder is given a folder, in which it makes a dated subfolder and names the file
// itself, while the AVI recorder is given the file's full name. The folder passed in must already
// exist; "raw" below it need not.
void startBothRecordings(const Rig& rig, const std::string& strFolder) {
    ASSERT_EQ(ZV_KTR_SDK_StartRecord(rig.nSessionId, (strFolder + "/raw").c_str()), ZV_KTR_OK);
    ASSERT_EQ(ZV_KTR_SDK_StartRecordAvi(rig.nSessionId, (strFolder + "/a.avi").c_str()), ZV_KTR_OK);
}

// Size and rate are those of a ZV_KTR_DEVICE_JX recording, so other types need a pattern of their
// own. The frame count must begin with 1 to 9, which makes a file with no decodable frame fail.
void expectPlayable(const std::string& strFolder) {
    EXPECT_NEAR(recordedTemperature(onlyFileUnder(strFolder + "/raw")), 25, 0.15);
    EXPECT_THAT(probe(strFolder + "/a.avi"), MatchesRegex("h264,384,288,12/1,[1-9][0-9]*\n"));
}

using Snapshots = SystemTest;

TEST_F(Snapshots, OneTakenInACallbackHoldsExactlyTheTemperaturesOfThatFrame) {
    Rig& rig = addCamera({.nType = ZV_KTR_DEVICE_NET_HS, .scene = sim::Scene::Live});
    rig.camera.change([](sim::State& state) { state.mapCalibration.at("recvEmiss") = 90; });
    rig.login(ZV_KTR_DEVICE_NET_HS);
    rig.open(ZV_KTR_STREAM_RAW);
    std::vector<float> vecLive(640 * 480);
    // The matrix and the snapshots are taken through the same frame handle within one callback.
    // Taken outside it, they could belong to different frames of the moving scene, and the exact
    // comparison below would not hold.
    ASSERT_TRUE(rig.recorder.inNextRawFrame([&](const Y16FrameInfo& frame) {
        EXPECT_EQ(ZV_KTR_SDK_GetTempMatrix(frame.handle, vecLive.data()), ZV_KTR_OK);
        // Three snapshots of one frame must give three files, although the name pattern below
        // leaves only the date and nine digits to tell them apart.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ZV_KTR_SDK_SnapPicture(frame.handle, "shots"), ZV_KTR_OK);
        }
    }));

    const std::vector<std::string> vecFiles = filesUnder("shots");
    ASSERT_EQ(vecFiles.size(), 3U);
    const std::string& strFile = vecFiles[0];
    EXPECT_THAT(strFile, MatchesRegex("shots/20[0-9]{6}/127\\.0\\.0\\.2_NETHS_20[0-9]{6}_[0-9]{9}\\.jpg"));
    std::vector<float> vecStored(640 * 480);
    EXPECT_EQ(ZV_KTR_SDK_GetGlobalTemperatureFromPicture(strFile.c_str(), vecStored.data()), ZV_KTR_OK);
    // The comparison is exact, without a tolerance. EXPECT_TRUE on the whole vectors also keeps a
    // failure from printing values out of 307200 floats.
    EXPECT_TRUE(vecStored == vecLive);
    EXPECT_EQ(probe(strFile), "mjpeg,640,480,25/1,1\n");
    EXPECT_THAT(support::runCommand("exiftool -T -ImageDescription -Make -Model -Software -Copyright -XResolution "
                                    "-ResolutionUnit -ModifyDate " +
                                    strFile)
                    .strOutput,
                MatchesRegex("ZelvoImageDescription\tZelvoMake\tZelvoModel\tZelvoSoftware\tZelvoCopyrirht\t96\tinches\t"
                             "20[0-9-]+ [0-9:]+\n"));
}

TEST_F(Snapshots, EachKindHasItsPictureAndItsDataWithEveryStreamType) {
    // A snapshot without its image is still a JPEG, as the temperatures need a file to be stored
    // in; its picture is then only 10 x 10.
    constexpr const char* kPicture = "mjpeg,384,288,25/1,1\n";
    constexpr const char* kPlaceholder = "mjpeg,10,10,25/1,1\n";
    // Fixes the three flags so that the uniform call fits the same two-argument signature as the
    // others. The inner lambda copies them, because the parameters are gone by the time it is
    // called.
    const auto uniform = [](int nFullPath, int nImage, int nTemp) {
        return [=](int nSessionId, const char* szPath) {
            return ZV_KTR_SDK_SnapPictureUniform(nSessionId, szPath, nFullPath, nImage, nTemp, nullptr, nullptr);
        };
    };
    // Paths come with slashes, backslashes and a trailing slash, and all must end up under "out".
    // The flag 0x100 is not zero, yet it must count as "no temperatures"; its low byte is 0.
    const struct {
        std::function<int(int, const char*)> fnSnap;
        const char* szPath;
        const char* szPicture;
        bool bData;
    } kinds[] = {
        {ZV_KTR_SDK_SnapPictureNoCb, "out/folder", kPicture, true},
        {ZV_KTR_SDK_SnapPictureNoCbFullPath, "out\\a.jpg", kPicture, true},
        {ZV_KTR_SDK_SnapPictureWithoutTempNoCb, "out\\folder", kPicture, false},
        {ZV_KTR_SDK_SnapPictureWithoutImgNoCb, "out/folder/", kPlaceholder, true},
        {uniform(1, 1, 1), "out/a.jpg", kPicture, true},
        {uniform(0, 1, 0x100), "out/folder", kPicture, false},
        {uniform(0, 0, 1), "out/folder", kPlaceholder, true},
    };
    for (const auto& [nType, nStreamType] : {std::pair{ZV_KTR_DEVICE_JX, ZV_KTR_STREAM_H264},
                                             {ZV_KTR_DEVICE_NET_384X288, ZV_KTR_STREAM_RAW},
                                             {ZV_KTR_DEVICE_KT17A_384X288, ZV_KTR_STREAM_H264},
                                             {ZV_KTR_DEVICE_JX_HS, ZV_KTR_STREAM_BOTH}}) {
        Rig& rig = streaming(nType, nStreamType);
        for (const auto& kind : kinds) {
            // The subtraction gives the kind's index only because the loop variable is a reference
            // into the array.
            SCOPED_TRACE(testing::Message() << "type " << nType << ", kind " << &kind - kinds);
            // The folder is made afresh for each kind and removed at the end of the round, so
            // onlyFileUnder() sees the file of this kind alone.
            fs::create_directory("out");
            ASSERT_EQ(kind.fnSnap(rig.nSessionId, kind.szPath), ZV_KTR_OK);
            const std::string strFile = onlyFileUnder("out");
            // The two sides must agree: "out\\a.jpg" has to be stored as exactly "out/a.jpg",
            // while "out/folder" has to give some other name.
            EXPECT_EQ(strFile == "out/a.jpg", std::string_view(kind.szPath).ends_with("a.jpg"));
            // The point lies in the hot square, at 120 degrees. The matcher takes NaN as equal to
            // NaN, which a plain comparison would not, so a kind without data passes only if
            // nothing was read.
            EXPECT_THAT(storedTemperature(strFile, 288, 72),
                        testing::NanSensitiveFloatNear(kind.bData ? 120 : NAN, 0.1F));
            if (nStreamType == ZV_KTR_STREAM_RAW) {
                EXPECT_EQ(probe(strFile), kind.szPicture);
            }
            fs::remove_all("out");
        }
        // Asking for neither picture nor temperatures succeeds and writes nothing, not even the
        // folder, which the last round has removed.
        EXPECT_EQ(uniform(1, 0, 0)(rig.nSessionId, "out"), ZV_KTR_OK);
        EXPECT_FALSE(fs::exists("out"));
        ZV_KTR_SDK_Logout(rig.nLoginId);
    }
}

TEST_F(Snapshots, BadPathsAndIdsFailAndLeaveNoFile) {
    const int nId = streaming(ZV_KTR_DEVICE_JX, ZV_KTR_STREAM_BOTH).nSessionId;
    std::string strLong = "out";
    // Each step adds 100 characters, so the length goes from 3 to 103 and on to 1003. A single
    // name of 99 characters is within the file system's limit; only the whole path is long.
    while (strLong.size() < 1000) {
        strLong += "/" + std::string(99, 'x');
    }
    // The folders really exist, so a failure below comes from the length and not from a missing
    // parent.
    fs::create_directories(strLong);
    // The cast gives the list one element type. The last entry is a name that FFmpeg would open as
    // a network connection rather than as a file, so it has to be refused before it gets there.
    for (const char* szPath : {static_cast<const char*>(nullptr), "", "out/no/parent", "tcp://127.0.0.1:9/a.avi"}) {
        EXPECT_EQ(ZV_KTR_SDK_SnapPictureNoCb(nId, szPath), ZV_KTR_ERROR_SNAPSHOT);
        EXPECT_EQ(ZV_KTR_SDK_SnapPictureNoCbFullPath(nId, szPath), ZV_KTR_ERROR_SNAPSHOT);
        EXPECT_EQ(ZV_KTR_SDK_SnapPictureUniform(nId, szPath, 0, 1, 0, nullptr, nullptr), ZV_KTR_ERROR_SNAPSHOT);
        EXPECT_EQ(ZV_KTR_SDK_StartRecord(nId, szPath), ZV_KTR_ERROR_START_RECORD);
        EXPECT_EQ(ZV_KTR_SDK_StartRecordAvi(nId, szPath), ZV_KTR_ERROR_START_RECORD);
    }
    EXPECT_EQ(ZV_KTR_SDK_SnapPictureNoCb(nId, strLong.c_str()), ZV_KTR_ERROR_SNAPSHOT);
    EXPECT_EQ(ZV_KTR_SDK_StartRecord(nId, strLong.c_str()), ZV_KTR_ERROR_START_RECORD);
    EXPECT_EQ(ZV_KTR_SDK_SnapPictureNoCb(nId + 1, "out"), ZV_KTR_ERROR_SNAPSHOT);
    // As no start above succeeded, there is nothing to stop and both stops must fail.
    EXPECT_EQ(ZV_KTR_SDK_StopRecord(nId), ZV_KTR_ERROR_STOP_RECORD);
    EXPECT_EQ(ZV_KTR_SDK_StopRecordAvi(nId), ZV_KTR_ERROR_STOP_RECORD);
    EXPECT_THAT(filesUnder("out"), IsEmpty());
}

TEST_F(Snapshots, TheCallDoesNotReturnWhileItsCallbackRuns) {
    Rig& rig = streaming(ZV_KTR_DEVICE_JX);
    // Holds the callback until the library has logged that the request timed out, then 100 ms
    // more. A call that returned on the timeout would find bDone still false, and the callback
    // would later write to a variable that is gone. The size is 384 x 288 x 3 = 331776 bytes.
    const SnapPictureCallback fnOutlastTheRequest = [](const uint8_t*, int nSize, int nWidth, int nHeight,
                                                       void* pDone) {
        EXPECT_EQ(std::tuple(nSize, nWidth, nHeight), std::tuple(331776, 384, 288));
        EXPECT_TRUE(support::waitUntil([] { return support::countInLog("wait msg result time out") > 0; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        *static_cast<bool*>(pDone) = true;
    };
    bool bDone = false;
    EXPECT_EQ(ZV_KTR_SDK_SnapPictureUniform(rig.nSessionId, "a.jpg", 1, 1, 1, fnOutlastTheRequest, &bDone),
              ZV_KTR_ERROR_SNAPSHOT);
    EXPECT_TRUE(bDone);
}

using Recordings = SystemTest;

TEST_F(Recordings, BothKindsPlayAndTheRawOneMeasuresAsTheStreamDid) {
    Rig& rig = streaming(ZV_KTR_DEVICE_NET_HS, ZV_KTR_STREAM_BOTH);
    // The centre of the 640 x 480 picture, measured live before the recording starts. The scene
    // stands still, so the first recorded frame must give exactly the same value.
    PointTempInfo centre{320, 240, 0};
    ASSERT_TRUE(
        rig.recorder.inNextRawFrame([&](const auto& frame) { ZV_KTR_SDK_GetPointTemp(frame.handle, &centre); }));
    startBothRecordings(rig, ".");
    letRecord(rig);
    EXPECT_EQ(ZV_KTR_SDK_StopRecord(rig.nSessionId), ZV_KTR_OK);
    EXPECT_EQ(ZV_KTR_SDK_StopRecordAvi(rig.nSessionId), ZV_KTR_OK);

    const std::string strRaw = onlyFileUnder("raw");
    EXPECT_THAT(strRaw, MatchesRegex("raw/20[0-9]{6}/127\\.0\\.0\\.2_NETHS_20[0-9]{6}_[0-9]{9}\\.irzv"));
    EXPECT_EQ(recordedTemperature(strRaw), centre.temp);
    EXPECT_THAT(probe("a.avi"), MatchesRegex("h264,640,480,25/1,[1-9][0-9]*\n"));
}

TEST_F(Recordings, CloseLogoutAndReleaseFinishThem) {
    const std::string aFolders[] = {"closed", "logged-out", "released"};
    std::vector<Rig*> vecRigs;
    for (const std::string& strFolder : aFolders) {
        fs::create_directory(strFolder);
        vecRigs.push_back(&streaming(ZV_KTR_DEVICE_JX, ZV_KTR_STREAM_BOTH));
        startBothRecordings(*vecRigs.back(), strFolder);
    }
    // All three recordings are already running here, so each of the endings below meets a
    // recording that is long enough to be kept.
    for (Rig* pRig : vecRigs) {
        letRecord(*pRig);
    }
    EXPECT_EQ(ZV_KTR_SDK_CloseStream(vecRigs[0]->nSessionId), ZV_KTR_OK);
    // Closing one stream must finish its own recording and leave the other two running; the count
    // reaches 3 only after the logout and the release.
    EXPECT_EQ(support::countInLog("stopRecord() irzv"), 1);
    EXPECT_EQ(ZV_KTR_SDK_Logout(vecRigs[1]->nLoginId), ZV_KTR_OK);
    ZV_KTR_SDK_Release();

    EXPECT_EQ(support::countInLog("stopRecord() irzv"), 3);
    for (const std::string& strFolder : aFolders) {
        expectPlayable(strFolder);
        // "idx1" is the AVI index, which is written when a file is finished. Finding it shows that
        // the recording was ended properly and not merely cut off.
        EXPECT_THAT(support::readFile(strFolder + "/a.avi"), testing::HasSubstr("idx1"));
    }
}

TEST_F(Recordings, AFullDiskFailsWhatItHitsAndSparesWhatWasWritten) {
    fs::create_directory("disk");
    // A file system of its own lets the test fill a disk without touching the real one. Mounting
    // needs the privileges for it.
    ASSERT_EQ(mount("tmpfs", "disk", "tmpfs", 0, "size=16m"), 0);
    Rig& rig = streaming(ZV_KTR_DEVICE_JX, ZV_KTR_STREAM_BOTH);
    ASSERT_EQ(ZV_KTR_SDK_SnapPictureNoCbFullPath(rig.nSessionId, "disk/a.jpg"), ZV_KTR_OK);
    // Kept for the comparison at the end: a snapshot that fails on the full disk must leave the
    // older file of the same name as it was.
    const std::string strSnapshot = support::readFile("disk/a.jpg");
    ASSERT_EQ(ZV_KTR_SDK_StartRecordAvi(rig.nSessionId, "disk/a.avi"), ZV_KTR_OK);
    letRecord(rig);
    // A raw frame of this size takes over 221000 bytes, so 16 MiB hold about 75 of them. The raw
    // recording starts last, when the AVI is already long enough to be kept.
    ASSERT_EQ(ZV_KTR_SDK_StartRecord(rig.nSessionId, "disk/raw"), ZV_KTR_OK);
    letRecord(rig);

    // The raw recorder gives back the room of a frame that did not fit, so one filling may not be the last.
    EXPECT_TRUE(support::waitUntil([] {
        // Writes zeros until no room is left; appending keeps what earlier rounds have taken. The
        // rounds go on until both recorders have logged a failed write.
        support::runCommand("cat /dev/zero >>disk/filler 2>/dev/null");
        return support::countInLog("irzv recordOneFrame failed.") > 0 &&
               support::countInLog("Error : av_write_frame()") > 0;
    }));
    EXPECT_EQ(ZV_KTR_SDK_SnapPictureNoCbFullPath(rig.nSessionId, "disk/a.jpg"), ZV_KTR_ERROR_SNAPSHOT);
    EXPECT_EQ(ZV_KTR_SDK_SnapPictureNoCb(rig.nSessionId, "disk/shots"), ZV_KTR_ERROR_SNAPSHOT);
    // The stops report that frames were lost, yet the files stay and must be playable up to that
    // point.
    EXPECT_EQ(ZV_KTR_SDK_StopRecord(rig.nSessionId), ZV_KTR_ERROR_STOP_RECORD);
    EXPECT_EQ(ZV_KTR_SDK_StopRecordAvi(rig.nSessionId), ZV_KTR_ERROR_STOP_RECORD);

    // The list is complete, so the failed snapshot has left no partial file in "disk/shots".
    EXPECT_THAT(filesUnder("disk"), ElementsAre("disk/a.avi", "disk/a.jpg", "disk/filler", testing::EndsWith(".irzv")));
    EXPECT_TRUE(support::readFile("disk/a.jpg") == strSnapshot);
    expectPlayable("disk");
    EXPECT_EQ(umount("disk"), 0) << "a file is still open";
}

TEST_F(Recordings, OnesOfACameraGoneQuietLeaveNoFile) {
    Rig& rig = streaming(ZV_KTR_DEVICE_JX, ZV_KTR_STREAM_BOTH);
    rig.camera.setStalled(true);
    ASSERT_TRUE(rig.recorder.awaitStatus(ZV_KTR_STATUS_OFFLINE));
    // Compared again after the recordings stop. Had a single frame or packet come in between, the
    // test would not have shown what happens without any.
    const int nCallbacks = rig.recorder.seen().nRawFrames + rig.recorder.seen().nPackets;
    startBothRecordings(rig, ".");
    // Long enough to be kept, had a frame come.
    std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    EXPECT_EQ(ZV_KTR_SDK_StopRecord(rig.nSessionId), ZV_KTR_OK);
    EXPECT_EQ(ZV_KTR_SDK_StopRecordAvi(rig.nSessionId), ZV_KTR_OK);

    EXPECT_EQ(rig.recorder.seen().nRawFrames + rig.recorder.seen().nPackets, nCallbacks);
    EXPECT_THAT(filesUnder("."), testing::Not(testing::Contains(testing::EndsWith(".irzv"))));
    EXPECT_FALSE(fs::exists("a.avi"));
    EXPECT_EQ(support::countInLog(".irzv] , video too short."), 1);
    EXPECT_EQ(support::countInLog("Remove avi [./a.avi] , video too short."), 1);
}

TEST_F(Recordings, OnesOfACameraThatNeverToldItsCalibrationKeepItsFramesWithoutTemperatures) {
    using namespace std::string_literals;
    constexpr size_t kHead = 1092;
    constexpr size_t kFrameBlock = 221708;  // 384 x 288 samples without a curve
    Rig& rig = loggedIn(ZV_KTR_DEVICE_JX);
    // Deaf before the stream opens, the camera cannot give its calibration, but raw frames still
    // arrive.
    rig.camera.setListening(sim::Channel::Http, false);
    ASSERT_GE(rig.open(ZV_KTR_STREAM_RAW), ZV_KTR_MIN_ID);
    ASSERT_TRUE(rig.recorder.awaitRawFrames());
    ASSERT_EQ(ZV_KTR_SDK_StartRecord(rig.nSessionId, "raw"), ZV_KTR_OK);
    letRecord(rig);
    EXPECT_EQ(ZV_KTR_SDK_StopRecord(rig.nSessionId), ZV_KTR_OK);

    const std::string strRaw = onlyFileUnder("raw");
    // Values that no measurement would give, to show that a failed read leaves all three outputs
    // untouched.
    int nX = -7;
    int nY = -7;
    float fTemp = -7;
    EXPECT_EQ(ZV_KTR_SDK_GetTempVideoFristFrameTemp(strRaw.c_str(), &nX, &nY, &fTemp), ZV_KTR_ERROR);
    EXPECT_EQ(std::tuple(nX, nY, fTemp), std::tuple(-7, -7, -7.0F));

    // Every frame is there as the camera sent it, with no curve to measure it by.
    const std::string strFile = support::readFile(strRaw);
    // Guards the fixed offsets read below; a shorter file would be indexed past its end.
    ASSERT_GT(strFile.size(), kHead + kFrameBlock);
    int32_t nFrames = 0;
    std::memcpy(&nFrames, &strFile[28], sizeof nFrames);
    EXPECT_GE(nFrames, 2);
    // An exact match leaves no room for a half-written frame or for anything after the last one.
    // In a block, the samples start at byte 520 and take 384 x 288 x 2 = 221184 bytes, which
    // leaves 4 after them.
    EXPECT_EQ(strFile.size(), kHead + nFrames * kFrameBlock);
    // Width and height as little-endian 32-bit numbers: 0x180 is 384 and 0x120 is 288. The s
    // suffix keeps the zero bytes, at which a plain C string would end.
    EXPECT_EQ(strFile.substr(32, 8), "\x80\x01\0\0\x20\x01\0\0"s);
    EXPECT_EQ(strFile.substr(kHead, 16), "FRAM\x80\x01\0\0\x20\x01\0\0\0\0\0\0"s);
    const std::vector<int16_t> vecSamples = rig.camera.samples();
    ASSERT_EQ(vecSamples.size(), 384U * 288U);
    EXPECT_EQ(std::memcmp(&strFile[kHead + 520], vecSamples.data(), 2 * vecSamples.size()), 0);
}

/** The application runs in a process of its own, as this one may hold the threads of earlier tests. */
TEST(KilledApplication, LeavesFilesThatCanBeRead) {
    const support::FreshProcessDeathTests fresh;
    // Runs in the child process. If an ASSERT fails in it, the function returns without the
    // signal, and EXPECT_EXIT then reports the wrong kind of exit.
    const auto recordAndDie = [] {
        ZV_KTR_SDK_Init();
        Rig rig({.nType = ZV_KTR_DEVICE_JX, .bRtsp = true});
        rig.login(ZV_KTR_DEVICE_JX);
        rig.open(ZV_KTR_STREAM_BOTH);
        startBothRecordings(rig, ".");
        letRecord(rig);
        ASSERT_EQ(ZV_KTR_SDK_SnapPictureNoCbFullPath(rig.nSessionId, "a.jpg"), ZV_KTR_OK);
        // SIGKILL cannot be caught, so no destructor, stop or flush of the process runs. The
        // checks below see only what had reached the files by then.
        std::raise(SIGKILL);
    };
    EXPECT_EXIT(recordAndDie(), testing::KilledBySignal(SIGKILL), "");
    expectPlayable(".");
    EXPECT_NEAR(storedTemperature("a.jpg", 288, 72), 120, 0.1);
}

}  // namespace
