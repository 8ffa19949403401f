/*
 * Logs in to the camera at the given address and opens a raw stream, whose callback prints the
 * hottest point of the frames until Enter is pressed.
 */
#include <stdio.h>
#include <vantrel/vantrel.h>

static void onFrame(const Y16FrameInfo* frame, void* name) {
    PointTempInfo hottest;
    if (ZV_KTR_SDK_GetHighTemp(frame->handle, &hottest) == ZV_KTR_OK) {
        printf("%s: %.1f C at (%d, %d)\n", (const char*)name, hottest.temp, hottest.x, hottest.y);
    }
}

int main(int argc, char** argv) {
    DeviceInfo camera = {.DevType = ZV_KTR_DEVICE_DETECT};
    OpenStreamParam stream = {.nPullDataType = ZV_KTR_STREAM_RAW, .fnY16Frame = onFrame};
    snprintf(camera.Ip, sizeof camera.Ip, "%s", argc > 1 ? argv[1] : "");

    ZV_KTR_SDK_Init();
    int login = ZV_KTR_SDK_Login(camera, 0);
    /* camera.Ip doubles as the user data that onFrame prints, so it must outlive the stream. */
    if (login < ZV_KTR_MIN_ID || ZV_KTR_SDK_OpenStream2(login, &stream, camera.Ip) < ZV_KTR_MIN_ID) {
        return 1;
    }
    getchar(); /* Frames arrive until Enter is pressed. */
    return ZV_KTR_SDK_Logout(login);
}
