/*
 * Streams from a camera for a few seconds and prints its temperatures. Leaves a snapshot and the recordings in a
 * folder, and reads a temperature back from the snapshot.
 *
 *     demo ADDRESS FOLDER
 */
#define _POSIX_C_SOURCE 200809L

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <vantrel/vantrel.h>

/* At 25 frames a second, a line for every 12th frame makes about two lines a second. */
enum { SECONDS = 5, FRAMES_PER_SECOND = 25, FRAMES_PER_LINE = 12, PATH_SIZE = 1024 };

/* Ends the whole program at the first failure, so the steps in main can rely on those before them. */
static void check(int result, const char* step) {
    if (result != ZV_KTR_OK) {
        fprintf(stderr, "Could not %s (result %d); see LogFile/.\n", step, result);
        exit(EXIT_FAILURE);
    }
}

/* An id below ZV_KTR_MIN_ID is an error code, which is handed to check as the result to print. */
static int checkId(int id, const char* step) {
    check(id >= ZV_KTR_MIN_ID ? ZV_KTR_OK : id, step);
    return id;
}

static void printTemperatures(const Y16FrameInfo* frame, void* userData) {
    int* frameCount = userData;
    PointTempInfo hottest, coldest, mean;
    /* The counter stands first in the condition so that it advances on every frame. Frames 0, 12,
       24 and so on go on to be measured, and a line appears only if all three readings succeed. */
    if ((*frameCount)++ % FRAMES_PER_LINE == 0 && ZV_KTR_SDK_GetHighTemp(frame->handle, &hottest) == ZV_KTR_OK &&
        ZV_KTR_SDK_GetLowTemp(frame->handle, &coldest) == ZV_KTR_OK &&
        ZV_KTR_SDK_GetAvegTemp(frame->handle, &mean) == ZV_KTR_OK) {
        printf("hottest %5.1f C at (%3d, %3d)   coldest %5.1f C at (%3d, %3d)   mean %5.1f C\n", hottest.temp,
               hottest.x, hottest.y, coldest.temp, coldest.x, coldest.y, mean.temp);
    }
}

static void printSnapshot(const char* file) {
    int width, height;
    PictureTempPoint hottest, coldest;
    float mean;
    /* The size comes from the file itself, so the rectangle below covers the whole picture. */
    check(ZV_KTR_SDK_GetTempPictureDemension(file, &width, &height), "read the snapshot");
    check(ZV_KTR_SDK_GetRectTemperatureFromPicture(file, 0, 0, width, height, &hottest, &coldest, &mean),
          "measure the snapshot");
    printf("Read back from %s: hottest %.1f C at (%d, %d)\n", file, hottest.temp, hottest.x, hottest.y);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s ADDRESS FOLDER\n", argv[0]);
        return EXIT_FAILURE;
    }
    const char* folder = argv[2];
    char snapshot[PATH_SIZE], video[PATH_SIZE];
    snprintf(snapshot, sizeof snapshot, "%s/snapshot.jpg", folder);
    snprintf(video, sizeof video, "%s/video.avi", folder);

    DeviceInfo camera = {0};
    snprintf(camera.Ip, sizeof camera.Ip, "%s", argv[1]);
    check(ZV_KTR_SDK_Init(), "start the library");
    /* This call reports success as a nonzero value, unlike the others, so it is translated for
       check. It also fills in DevType, which the login and the choice of stream need. */
    check(ZV_KTR_SDK_GetDeviceType(camera.Ip, &camera.DevType) ? ZV_KTR_OK : ZV_KTR_ERROR, "find the camera");
    const int login = checkId(ZV_KTR_SDK_Login(camera, 0), "log in");
    printf("Logged in to %s, device type %d\n", camera.Ip, camera.DevType);

    /* Decides both what the stream carries and whether a video is recorded. Without support, the
       demo keeps to raw data. */
    const int hasVideo = ZV_KTR_SDK_SupportFunction(camera.DevType, ZV_KTR_STREAM_BOTH, ZV_KTR_FUNCTION_STREAM_BOTH);
    const OpenStreamParam stream = {.nPullDataType = hasVideo ? ZV_KTR_STREAM_BOTH : ZV_KTR_STREAM_RAW,
                                    .fnY16Frame = printTemperatures};
    /* Static, so it starts at zero and stays valid for as long as the callback may count in it. */
    static int frameCount;
    const int session = checkId(
        ZV_KTR_SDK_OpenStream(login, &stream, ZV_KTR_PALETTE_IRON, FRAMES_PER_SECOND, &frameCount), "open the stream");
    const ShowPaletteInfo bar = {.show = 1, .position = ZV_KTR_BAR_RIGHT, .offset = 8, .barWidth = 12};
    check(ZV_KTR_SDK_SetShowPaletteInfo(session, &bar), "show the palette bar");

    check(ZV_KTR_SDK_StartRecord(session, folder), "start the raw recording");
    if (hasVideo) {
        check(ZV_KTR_SDK_StartRecordAvi(session, video), "start the video recording");
    }
    sleep(SECONDS);
    /* Taken while the stream is open, since it needs the session. Afterwards things end in
       reverse: recordings, stream, login. */
    check(ZV_KTR_SDK_SnapPictureNoCbFullPath(session, snapshot), "take a snapshot");
    check(ZV_KTR_SDK_StopRecord(session), "finish the raw recording");
    if (hasVideo) {
        check(ZV_KTR_SDK_StopRecordAvi(session), "finish the video recording");
    }
    check(ZV_KTR_SDK_CloseStream(session), "close the stream");
    check(ZV_KTR_SDK_Logout(login), "log out");

    /* Works after the logout because it needs only the file's path, not a session. */
    printSnapshot(snapshot);
    return EXIT_SUCCESS;
}
