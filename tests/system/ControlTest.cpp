// Every control export against an older, a newer and the KT17A camera: what goes on the wire and what comes back.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>

#include "system/SystemTest.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

constexpr int kOlder = ZV_KTR_DEVICE_NET;
constexpr int kNewer = ZV_KTR_DEVICE_KP12B_640X480_HS;
constexpr int kKt17a = ZV_KTR_DEVICE_KT17A_384X288;
// The parameter of the `EveryControl` tests is an index into this array and into `aWire` alike, so
// the order here must stay that of the three columns in `kCalls`.
constexpr int kCameras[] = {kOlder, kNewer, kKt17a};

/** The family does not offer the function. */
constexpr const char* kRefused = "refused";
/** It succeeds without a command: the library answers itself, or from the next frame. */
constexpr const char* kLocal = "";

// Both ids travel together so that one signature fits the functions that take a login and those
// that take a session. `EachFunctionTakesOnlyItsOwnKindOfId` swaps the two on purpose.
struct Ids {
    int login;
    int session;
};

/** Room for whatever a function writes. */
struct {
    // The tables and the tests share this storage, and nothing clears it between calls. A check on
    // one of its values therefore means something only right after a successful call that writes
    // that value.
    int aInts[3];
    float fValue;
    char szText[400];
    RectAnalyserInfo analyser;
    AddStringInfo overlay;
    MeasureParmInfo parameters;
    DeviceInfo device;
} out;

// One row serves several tests. For example, `SetBrightness` with 70 gives -1 for an unknown id
// and 39 when it is refused or fails. The older camera must receive the text ?ir_brightness=70,
// the newer one a binary command whose eighth byte is 46, which is 70 in hexadecimal, and the
// KT17A column expects a refusal.
struct Call {
    const char* szName;
    // A plain function pointer, so the lambda behind it cannot capture. Whatever a call needs
    // besides the ids must be a constant or an object at namespace scope, such as `out`.
    int (*fnCall)(Ids);
    /** Without a camera of that id, and for a request that is refused or fails. */
    int nUnknown;
    int nFailed;
    /** What each of `kCameras` receives. */
    const char* aWire[3];
};

// Expands to two initializers, the readable name and the function, so it fits any struct that
// begins with those two members. `CALL(Shutter, id.login, 0)` becomes the text "Shutter(id.login,
// 0)" and a lambda that returns `ZV_KTR_SDK_Shutter(id.login, 0)`. The arguments must call the ids
// `id`, after the lambda's parameter.
#define CALL(function, ...) #function "(" #__VA_ARGS__ ")", [](Ids id) { return ZV_KTR_SDK_##function(__VA_ARGS__); }

// Passed with the length 4, because the zero bytes belong to the text and rule out a terminator.
// The text commands are expected to carry the bytes in decimal, as 72,0,73,0.
constexpr unsigned char kHi[] = {72, 0, 73, 0};
// At namespace scope so that the lambdas of the table can take its address. The picture test looks
// for the bar at column 5 of row 112.
constexpr ShowPaletteInfo kLeftBar{1, ZV_KTR_BAR_LEFT, 5, {-1, -1}, 10};

// clang-format off
const Call kCalls[] = {
    {CALL(Shutter, id.login, 0), 8, 8, {"?ir_shutter=1 ", "55AA05020011000117F0", "55AA07020108000000010DF0"}},
    {CALL(EnableShutter, id.login, 0), 26, 26, {"?ir_set_switch_enable=1 ", "55AA05A103120001B4F0", kRefused}},
    {CALL(DisableShutter, id.login, 0), 27, 27,
     {"?ir_set_switch_enable=0 ", "55AA05A103120000B5F0", "55AA070100010000000007F0"}},
    {CALL(SetShutterTime, id.login, 255, 0), 28, 28,
     {"?ir_compensatetime=255 ", "55AA0501000300FF", "55AA07010001000000FF"}},
    {CALL(ShutterClose, id.login, 0), -1, -1,
     {"?ir_set_single_switch=1 ", "55AA05A103130001B5F0", "55AA07A0020800000000ADF0"}},
    {CALL(ShutterOpen, id.login, 0), -1, -1,
     {"?ir_set_single_switch=0 ", "55AA05A103130000B4F0", "55AA07A0020800000001ACF0"}},

    {CALL(FocusStop, id.session), -1, 39, {"?ir_focus=0 ", "55AA05020006000001F0", kRefused}},
    {CALL(FocusFar, id.session), -1, 39, {"?ir_focus=1 ", "55AA05020006000100F0", kRefused}},
    {CALL(FocusNear, id.session), -1, 39, {"?ir_focus=2 ", "55AA05020006000203F0", kRefused}},
    {CALL(FocusAuto, id.session), -1, 39, {"?ir_focus=3 ", "55AA05020006000302F0", kRefused}},
    {CALL(FocusFarFine, id.session), -1, 39, {kRefused, "55AA05020006000504F0", kRefused}},
    {CALL(FocusNearFine, id.session), -1, 39, {kRefused, "55AA05020006000607F0", kRefused}},
    {CALL(SendNetWorkCmd, id.session, 14, 2, 0), -1, 39, {"?ir_focus=2 ", "55AA05020006000203F0", kRefused}},
    {CALL(SendNetWorkCmd, id.session, 14, 9, 0), -1, 39, {kLocal, kLocal, kLocal}},
    {CALL(setMotorPostition, id.login, 100, 0), 15, 15, {"?ir_set_stepping_motor=100 ", "55AA050200120064", kRefused}},
    {CALL(getMotorPostition, id.login, out.aInts, 0), 14, 14, {kLocal, kLocal, kRefused}},

    {CALL(AddRectAnalyser, id.login, 10, 20, 100, 50, 3), 18, 18,
     {"?ir_set_region_w=100 ", "55AA0BA30001000A001400640032", "55AA070403030064003255F0"}},
    {CALL(DeleteRectAnalyser, id.login), 19, 19,
     {"?detailinfo1=0 ", "55AA05010013000116F0", "55AA070403040000000004F0"}},
    {CALL(ChangeAnalyserTemperatureShowType, id.login, 2), 20, 20,
     {"?ir_cursor_mode=2 ", "55AA05010011000217F0", "55AA070403010000000203F0"}},
    {CALL(EnableRectAnalyserDigitalTempWithCursor, id.login), -1, -1, {kRefused, kRefused, kRefused}},
    {CALL(DisableRectAnalyserDigitalTempWithCursor, id.login), -1, -1, {kRefused, kRefused, kRefused}},
    {CALL(GetRectAnalyserInfo, id.login, &out.analyser), -1, -1, {kRefused, kLocal, kLocal}},

    {CALL(AddStringToStream, id.login, 11, 20, kHi, 4, "utf16"), 24, 24,
     {"?ir_set_osd=11.20.2.0.72.0.73. ", "osd_x=10&osd_y=20&osd_string=72,0,73,0\n", "osd_string=72,0,73,0\n"}},
    {CALL(EnableAddStringToStream, id.login), 23, 23, {"?ir_set_osd_enable=1 ", kRefused, kRefused}},
    {CALL(DisableAddStringToStream, id.login), 25, 25, {"?ir_set_osd_enable=0 ", "osd_status=0\n", "osd_status=0\n"}},
    {CALL(GetAddStringInfo, id.login, &out.overlay), -1, -1, {kRefused, "ir_get_init_param", "ir_get_init_param"}},

    {CALL(SetUartCheckAddress, id.login, 7), -1, -1, {kRefused, "set_rs_485_address=7\n", "set_rs_485_address=7\n"}},
    {CALL(GetUartCheckAddress, id.login, out.aInts), -1, -1, {kRefused, "get_rs_485_address", "get_rs_485_address"}},
    {CALL(SetUartRate, id.login, 4800), -1, -1, {kRefused, "set_uart_speed=4800\n", "set_uart_speed=4800\n"}},
    {CALL(GetUartRate, id.login, out.aInts), -1, -1, {kRefused, "get_uart_speed", "get_uart_speed"}},
    {CALL(setY16FramePerSecond, id.login, 40, 0), 38, 38,
     {"?ir_set_y16_fps=25 ", "ir_set_y16_fps=25\n", "ir_set_y16_fps=25\n"}},
    {CALL(DisableStreamReconnection, id.login, 0), -1, 39, {kLocal, kLocal, kLocal}},
    {CALL(EnableStreamReconnection, id.login, 0), -1, 39, {kLocal, kLocal, kLocal}},
    {CALL(ChangeDeviceAddress, id.session, "10.0.5.9", "255.255.0.0", "10.0.5.1", "10.0.5.2", "127.0.0.2", false), 4, 4,
     {"10.0.5.9", "=ip_adress=10.0.5.9&mask_adress=255.255.0.0&dns_adress=10.0.5.2&gateway_adress=10.0.5.1\n",
      "=ip_adress=10.0.5.9&"}},

    {CALL(setEmiss, id.login, 0.955F, 0), -1, 39, {"?ir_set_recvemiss=96&", "=recvEmiss=96\n", "=recvEmiss=96\n"}},
    {CALL(setDistance, id.login, 2.3F, 0), -1, 39,
     {"?ir_set_recvdistance=23&", "=recvDistance=23\n", "=recvDistance=23\n"}},
    {CALL(setHumidity, id.login, 100, 0), -1, 39,
     {"?ir_set_recvhumidity=100&", "=recvHumidity=100\n", "=recvHumidity=100\n"}},
    {CALL(setBackgroundTemp, id.login, -3.47F, 0), -1, 39,
     {"?ir_set_background_temp=-34&", "=recvBackTemp=-34\n", "=recvBackTemp=-34\n"}},
    {CALL(setBackgroundTempSwitch, id.login, 5, 0), -1, 39,
     {"?ir_enable_background_temp=1 ", "=recvBackFlag=1\n", "=recvBackFlag=1\n"}},
    {CALL(setB2, id.login, 1.5F, 0), -1, 39,
     {"?ir_set_recvb2=-150.000000&", "=CorrectionTemp=15.000000\n", "=recvB0=-1500.000000\n"}},
    {CALL(getEmiss, id.login, &out.fValue, 0), -1, -1, {"get_calc_param", "get_calc_param", "get_calc_param"}},
    {CALL(getDistance, id.login, &out.fValue, 0), -1, -1, {"get_calc_param", "get_calc_param", "get_calc_param"}},
    {CALL(getHumidity, id.login, out.aInts, 0), -1, -1, {"get_calc_param", "get_calc_param", "get_calc_param"}},
    {CALL(getBackgroundTemp, id.login, &out.fValue, 0), -1, -1, {"get_calc_param", "get_calc_param", "get_calc_param"}},
    {CALL(getBackgroundTempSwitch, id.login, out.aInts, 0), -1, -1,
     {"get_calc_param", "get_calc_param", "get_calc_param"}},
    {CALL(getB2, id.login, &out.fValue, 0), -1, -1, {kLocal, "get_calc_param", kLocal}},
    {CALL(getMeasureParamInfo, id.login, &out.parameters), -1, -1, {kRefused, "get_calc_param", "get_calc_param"}},
    {CALL(saveB2, id.login, 0), -1, 39, {"?ir_save_calc_param=1 ", "ir_save_calc_param", "ir_save_calc_param"}},
    {CALL(saveCalcParm, id.login, 0), -1, 39, {"?ir_save_calc_param=1 ", "ir_save_calc_param", "ir_save_calc_param"}},
    {CALL(SaveParam, id.session), -1, 39, {"?ir_save_calc_param=1 ", "ir_save_calc_param", "ir_save_calc_param"}},
    {CALL(GetDetectorGear, id.session, out.aInts), -1, 39, {kLocal, kLocal, kLocal}},
    {CALL(GetGearKf, id.session, out.aInts), -1, -1, {kLocal, kLocal, kLocal}},
    {CALL(GetGearKfL, id.login, out.aInts), -1, -1, {kLocal, kLocal, kLocal}},
    {CALL(SetGearKf, id.session, 9000), -1, 39, {"?ir_set_recvkf0=9000&", "=recvKF=9000\n", "=recvKF=9000\n"}},
    {CALL(SetVskGear, id.session, 1), -1, 39, {kRefused, "55AA05A101130001", "55AA07040009000000010BF0"}},
    {CALL(GetVskGear, id.session, out.aInts), -1, 39, {kRefused, kLocal, kLocal}},
    {CALL(GetVskGearL, id.login, out.aInts), -1, 39, {kRefused, kLocal, kLocal}},
    {CALL(SetDeviceAlarmState, id.session, 1), -1, 39, {"?ir_tmp_alarm_enable=1&", "=alarm_status=1\n", kRefused}},
    {CALL(SetDeviceAlarmMax, id.session, 45.5F), -1, 39,
     {"?ir_set_tmp_alarm_max_value=455&", "=alarm_max_temp=45\n", kRefused}},
    {CALL(SetDeviceAlarmMin, id.session, -5.5F), -1, 39,
     {"?ir_set_tmp_alarm_min_value=-55&", "=alarm_min_temp=-5\n", kRefused}},
    {CALL(GetDeviceAlarmState, id.session, out.aInts), -1, 39, {"get_tmp_alarm_state", "get_temp_alarm", kRefused}},
    {CALL(GetDeviceAlarmMax, id.session, &out.fValue), -1, -1, {"get_tmp_alarm_max", "get_temp_alarm", kRefused}},
    {CALL(GetDeviceAlarmMin, id.session, &out.fValue), -1, -1, {"get_tmp_alarm_min", "get_temp_alarm", kRefused}},

    {CALL(SetPalette, id.session, 3, 0), 9, 9, {"?ir_palette=3 ", "55AA050200020003", "55AA0702000400000005"}},
    {CALL(GetPaletteDataSize, id.session, out.aInts), -1, 39, {kLocal, kLocal, kLocal}},
    {CALL(GetPaletteData, id.session, nullptr, nullptr, nullptr, nullptr, nullptr), -1, 39, {kLocal, kLocal, kLocal}},
    {CALL(SetShowPaletteInfo, id.session, &kLeftBar), -1, -1, {kLocal, "55AA050202180003", "55AA050202180003"}},
    {CALL(SetShowPaletteInfo, id.session, nullptr), -1, -1, {kLocal, "55AA050202180000", "55AA050202180000"}},
    {CALL(SetAdjustLightMode, id.session, 2), -1, 39, {"?ir_set_dimming_algorithm=0 ", kLocal, kLocal}},
    {CALL(GetAdjustLightMode, id.session, out.aInts), -1, 39, {kLocal, kLocal, kLocal}},
    {CALL(SetSpanMin, id.session, 10), -1, 39, {kLocal, kLocal, kLocal}},
    {CALL(SetSpanMax, id.session, 40), -1, 39, {kLocal, kLocal, kLocal}},
    {CALL(GetSpanMin, id.session, &out.fValue), -1, 39, {kLocal, kLocal, kLocal}},
    {CALL(GetSpanMax, id.session, &out.fValue), -1, 39, {kLocal, kLocal, kLocal}},
    {CALL(SetBrightness, id.session, 70), -1, 39, {"?ir_brightness=70 ", "55AA050201030046", kRefused}},
    {CALL(SetContrast, id.session, 30), -1, 39, {"?ir_contrast=30 ", "55AA05020102001E", kRefused}},
    {CALL(GetBrightness, id.session, out.aInts), -1, 39, {kLocal, kLocal, kRefused}},
    {CALL(GetContrast, id.session, out.aInts), -1, 39, {kLocal, kLocal, kRefused}},
    {CALL(SetIgnoreRatio, id.session, 2), -1, 39, {kLocal, kLocal, kLocal}},
    {CALL(SetImageFlip, id.session, 3), -1, 39, {kLocal, "55AA050200010003", "55AA050200010003"}},
    {CALL(SetExLevel, id.session, 1, 320, 240), -1, -1, {kRefused, "55AA05A0000A0140", kRefused}},
    {CALL(GetExLevel, id.session, out.aInts), -1, -1, {kLocal, kLocal, kLocal}},

    {CALL(GetArmVersion, id.login, out.szText, 0), 16, 16, {"softwareversion", "get_arm_version", "get_arm_version"}},
    {CALL(GetFpgaVersion, id.login, out.szText, 0), 16, 16, {kLocal, kLocal, kLocal}},
    {CALL(GetDeviceVersion, id.login, out.szText, 0), 16, 16, {kLocal, kLocal, kLocal}},
    {CALL(GetDeviceSerialNumber, id.login, out.szText, 0), 29, 29, {"GET /vb.htm?", "get_mac_addr", "get_mac_addr"}},
    {CALL(GetDeviceInfo, id.login, &out.device, 0), 1, 1, {kLocal, kLocal, kLocal}},
};
// clang-format on

Ids idsOf(const Rig& rig) {
    return {rig.nLoginId, rig.nSessionId};
}

/** All that the camera has received, a request on each line, binary ones in hexadecimal. */
std::string received(const Rig& rig) {
    std::string strAll;
    for (const sim::Request& request : rig.camera.requests()) {
        // Binary commands are recognised by their first two bytes. They are turned into digits
        // because they may hold zero bytes, which the C strings of the table could not express.
        if (request.strBytes.starts_with("\x55\xAA")) {
            for (const char cByte : request.strBytes) {
                // Two digits and the terminator.
                char szHex[3];
                // Where plain char is signed, the byte AA would otherwise be widened to FFFFFFAA,
                // and the small buffer would keep only FF of it.
                std::snprintf(szHex, sizeof szHex, "%02X", static_cast<unsigned char>(cByte));
                strAll += szHex;
            }
        } else {
            strAll += request.strBytes;
        }
        // Keeps a search from matching across two requests. It also lets an expected text that
        // ends in a newline pin the end of a value: =recvEmiss=96 with the newline is not found in
        // =recvEmiss=960.
        strAll += '\n';
    }
    return strAll;
}

void expectOnTheWire(const Rig& rig, const char* szText) {
    // Polls, since a call may return before the camera has recorded what was sent. The failure
    // message collects the requests again, so it shows what had arrived by the end of the wait.
    EXPECT_TRUE(support::waitUntil([&] { return received(rig).find(szText) != std::string::npos; }))
        << szText << " is not in\n"
        << received(rig);
}

class Control : public SystemTest {};

class EveryControl : public SystemTest, public testing::WithParamInterface<size_t> {
protected:
    // Opened while the fixture is constructed, which is after its bases, so `GetParam` already
    // works and each test body starts with a running stream. Both kinds of stream are asked for,
    // and the expected commands in `kCalls` hold for that choice.
    Rig& m_rig = streaming(kCameras[GetParam()], ZV_KTR_STREAM_BOTH);
};

}  // namespace

// The end of the range is exclusive, so the parameters are 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(OlderNewerKt17a, EveryControl, testing::Range<size_t>(0, std::size(kCameras)));

// Runs the rows from top to bottom against one stream, so a setting made by one row is still in
// force for the rows after it.
TEST_P(EveryControl, ReachesTheCameraOrIsRefused) {
    for (const Call& call : kCalls) {
        SCOPED_TRACE(call.szName);
        const char* szWire = call.aWire[GetParam()];
        // Without this, a request from an earlier row could satisfy a later one: `getEmiss` and
        // `getDistance`, for instance, both look for get_calc_param.
        m_rig.camera.clearRequests();
        // This compares pointers, not texts. It works because the rows name the constant
        // `kRefused` itself; a row that spelled out the word would be taken for an expected
        // command.
        EXPECT_EQ(call.fnCall(idsOf(m_rig)), szWire == kRefused ? call.nFailed : ZV_KTR_OK);
        if (szWire != kRefused) {
            expectOnTheWire(m_rig, szWire);
        }
    }
}

TEST_P(EveryControl, FailsWhenTheCameraTakesNoCommand) {
    // All three channels stop listening, because which of them a command takes depends on the
    // function and on the camera.
    for (const sim::Channel channel : {sim::Channel::Http, sim::Channel::Text, sim::Channel::Frames}) {
        m_rig.camera.setListening(channel, false);
    }
    for (const Call& call : kCalls) {
        // Calls that need no command are left out, as they may still succeed from what the library
        // knows. Refused ones stay in: they give the same `nFailed` whether or not the camera
        // listens.
        if (call.aWire[GetParam()] != kLocal) {
            EXPECT_EQ(call.fnCall(idsOf(m_rig)), call.nFailed) << call.szName;
        }
    }
}

// Uses no fixture and no camera. Here `nUnknown` counts, which can differ from `nFailed`:
// `FocusStop` gives -1 for an unknown session but 39 for a failed request.
TEST(ControlWithoutInit, EveryFunctionGivesItsFailureValue) {
    for (const Call& call : kCalls) {
        // The ids lie in the range that a login or a stream can get, so it is the lack of a camera
        // that makes the calls fail, not an impossible number.
        EXPECT_EQ(call.fnCall({ZV_KTR_MIN_ID + 1, ZV_KTR_MIN_ID + 1}), call.nUnknown) << call.szName;
    }
}

TEST_F(Control, EachFunctionTakesOnlyItsOwnKindOfId) {
    // The two counters start alike; a second login tells them apart.
    loggedIn(kNewer);
    // If both counters start at n, the first camera has login n, while this one has login n+1 and
    // session n. The two ids of this rig therefore differ, and swapping them is a real change.
    const Rig& rig = streaming(kNewer);
    // The session's number is also the login of the first camera, so this logs that camera out.
    // Otherwise the login functions below, given the session's number, would reach it and succeed.
    ASSERT_EQ(ZV_KTR_SDK_Logout(rig.nSessionId), ZV_KTR_OK);
    for (const Call& call : kCalls) {
        // The ids are swapped here: each function gets a number that is valid only as the other
        // kind.
        EXPECT_EQ(call.fnCall({rig.nSessionId, rig.nLoginId}), call.nUnknown) << call.szName;
    }
}

// Several cases lie just past a value that `kCalls` has accepted: a shutter time of 256 after 255,
// a motor position of 101 after 100, a humidity of 101 after 100. The rest are null pointers,
// numbers that are not finite, and other values or combinations that must be turned down.
TEST_F(Control, BadArgumentsAreRefusedAndSendNothing) {
    // This camera accepts every function listed below when the arguments are good, as its column
    // in `kCalls` shows, so a failure here is due to the argument and not to the family.
    Rig& rig = streaming(kNewer, ZV_KTR_STREAM_BOTH);
    const struct {
        const char* szName;
        int (*fnCall)(Ids);
        int nResult;
    } aCases[] = {
        {CALL(SetShutterTime, id.login, 0, 0), 28},
        {CALL(SetShutterTime, id.login, 256, 0), 28},
        {CALL(SendNetWorkCmd, id.session, 16, 1, 0), -1},
        {CALL(setMotorPostition, id.login, 101, 0), 15},
        {CALL(SetImageFlip, id.session, -1), -1},
        {CALL(SetImageFlip, id.session, 4), -1},
        {CALL(SetIgnoreRatio, id.session, 4), 39},
        {CALL(SetExLevel, id.session, 1, 100, 240), -1},
        {CALL(AddStringToStream, id.login, 0, 0, kHi, 4, "UTF16"), 24},
        {CALL(AddStringToStream, id.login, 0, 0, kHi, 4, nullptr), 24},
        {CALL(AddStringToStream, id.login, 0, 0, nullptr, 4, "utf16"), 24},
        {CALL(AddStringToStream, id.login, 0, 0, kHi, -4, "utf16"), 24},
        {CALL(ChangeDeviceAddress, id.session, "10.0.5.9", "255.0.0.0", "10.0.6.1", "10.0.5.2", "127.0.0.2", true), 4},
        {CALL(ChangeDeviceAddress, id.session, "10.0.5.9", nullptr, "10.0.5.1", "10.0.5.2", "127.0.0.2", true), 4},
        {CALL(setEmiss, id.login, 1.01F, 0), -1},
        {CALL(setEmiss, id.login, -0.01F, 0), -1},
        {CALL(setEmiss, id.login, NAN, 0), -1},
        {CALL(setHumidity, id.login, 0, 0), -1},
        {CALL(setHumidity, id.login, 101, 0), -1},
        {CALL(setDistance, id.login, 3e8F, 0), -1},
        {CALL(setBackgroundTemp, id.login, NAN, 0), -1},
        {CALL(setB2, id.login, -INFINITY, 0), -1},
        {CALL(SetDeviceAlarmMax, id.session, INFINITY), -1},
        {CALL(SetSpanMin, id.session, NAN), -1},
        {CALL(SetSpanMax, id.session, INFINITY), -1},
        {CALL(getEmiss, id.login, nullptr, 0), -1},
        {CALL(getB2, id.login, nullptr, 0), -1},
        {CALL(getMeasureParamInfo, id.login, nullptr), -1},
        {CALL(GetDeviceAlarmState, id.session, nullptr), -1},
        {CALL(GetDeviceAlarmMin, id.session, nullptr), -1},
        {CALL(getMotorPostition, id.login, nullptr, 0), 14},
        {CALL(GetExLevel, id.session, nullptr), -1},
        {CALL(GetArmVersion, id.login, nullptr, 0), 16},
        {CALL(GetDeviceVersion, id.login, nullptr, 0), 16},
        {CALL(GetDeviceInfo, id.login, nullptr, 0), 1},
    };
    for (const auto& test : aCases) {
        EXPECT_EQ(test.fnCall(idsOf(rig)), test.nResult) << test.szName;
    }
    // The requests are not cleared first, so both checks also cover what logging in and opening
    // the stream have sent. Other texts may be on record, which is why only those with ir_set are
    // ruled out.
    EXPECT_THAT(rig.camera.requests(sim::Channel::Frames), testing::IsEmpty());
    EXPECT_THAT(received(rig), testing::Not(HasSubstr("ir_set")));
}

TEST_P(EveryControl, MeasurementParametersReadBack) {
    const int nId = m_rig.nLoginId;
    // Success is 0, so the combined value is 0 only when every call succeeded. C++ leaves the
    // order of the operands open, so no call in such a chain may rely on another one having run
    // before it.
    ASSERT_EQ(ZV_KTR_SDK_setEmiss(nId, 0.95F, 0) | ZV_KTR_SDK_setDistance(nId, 2.99F, 0) |
                  ZV_KTR_SDK_setHumidity(nId, 41, 0) | ZV_KTR_SDK_setBackgroundTemp(nId, -3.5F, 0) |
                  ZV_KTR_SDK_setBackgroundTempSwitch(nId, 1, 0) | ZV_KTR_SDK_setB2(nId, 1.5F, 0) |
                  ZV_KTR_SDK_SetGearKf(m_rig.nSessionId, 9000),
              ZV_KTR_OK);

    MeasureParmInfo read{};
    // The frames show KF and B2 once their receiver has read the calibration again.
    EXPECT_TRUE(support::waitUntil([&] { return ZV_KTR_SDK_GetGearKfL(nId, &read.kf) == 0 && read.kf == 9000; }));
    // Each value is read by its own function into its own field. `kf` is already there from the
    // wait above, and `vskGear` keeps the 0 that it was initialized with.
    ASSERT_EQ(ZV_KTR_SDK_getEmiss(nId, &read.emiss, 0) | ZV_KTR_SDK_getDistance(nId, &read.distance, 0) |
                  ZV_KTR_SDK_getHumidity(nId, &read.humidity, 0) |
                  ZV_KTR_SDK_getBackgroundTemp(nId, &read.backgroundTemp, 0) |
                  ZV_KTR_SDK_getBackgroundTempSwitch(nId, &read.backgroundTempSwitch, 0) |
                  ZV_KTR_SDK_getB2(nId, &read.b2, 0),
              ZV_KTR_OK);
    // The distance went in as 2.99 and comes back as 2.9: it travels in whole tenths with the rest
    // cut off, so 2.99 is sent as 29. The other values fit their steps and come back unchanged.
    EXPECT_THAT(read, testing::FieldsAre(0.95F, 2.9F, 41, -3.5F, 1, 1.5F, 9000, 0));

    // The older family refuses both `SetVskGear` and `getMeasureParamInfo`, as `kCalls` has it.
    if (kCameras[GetParam()] != kOlder) {
        ASSERT_EQ(ZV_KTR_SDK_SetVskGear(m_rig.nSessionId, 1), ZV_KTR_OK);
        // Cleared so that the values checked below can only come from the combined read, not from
        // the single ones above.
        read = {};
        // The new gear may take a moment to show, so the whole structure is read again until it
        // does.
        EXPECT_TRUE(
            support::waitUntil([&] { return ZV_KTR_SDK_getMeasureParamInfo(nId, &read) == 0 && read.vskGear == 1; }));
        EXPECT_THAT(read, testing::FieldsAre(0.95F, 2.9F, 41, -3.5F, 1, 1.5F, 9000, 1));
    }
}

TEST_F(Control, AlarmsReadBackInTheCamerasResolution) {
    // Both cameras are given 45.5 and -5.5. The older one receives tenths, 455 and -55, and keeps
    // the half degree; the newer one receives whole degrees, 45 and -5, so the fraction is lost
    // towards zero.
    for (const auto& [nType, fMax, fMin] : {std::tuple(kOlder, 45.5F, -5.5F), std::tuple(kNewer, 45.0F, -5.0F)}) {
        const int nId = streaming(nType).nSessionId;
        ASSERT_EQ(ZV_KTR_SDK_SetDeviceAlarmState(nId, 1) | ZV_KTR_SDK_SetDeviceAlarmMax(nId, 45.5F) |
                      ZV_KTR_SDK_SetDeviceAlarmMin(nId, -5.5F),
                  ZV_KTR_OK);
        std::tuple<int, float, float> read;
        // `fMin` is a structured binding, which not every compiler lets a lambda capture by
        // reference, so the lambda gets a copy under the same name.
        EXPECT_TRUE(support::waitUntil([&, fMin = fMin] {
            return ZV_KTR_SDK_GetDeviceAlarmMin(nId, &std::get<2>(read)) == ZV_KTR_OK && std::get<2>(read) == fMin;
        }));
        // Read only once the new minimum has shown up; until then the camera's earlier values
        // might still come back.
        ASSERT_EQ(ZV_KTR_SDK_GetDeviceAlarmState(nId, &std::get<0>(read)) |
                      ZV_KTR_SDK_GetDeviceAlarmMax(nId, &std::get<1>(read)),
                  ZV_KTR_OK);
        EXPECT_EQ(read, std::tuple(1, fMax, fMin));
    }
}

TEST_F(Control, TheCamerasOwnSettingsReadBack) {
    // All three cameras of `kCalls` refuse the two functions that switch the analyser's
    // temperature with the cursor. This model accepts them, so their success is tested here.
    Rig& rig = streaming(ZV_KTR_DEVICE_NET_640X480_VELMO_HS, ZV_KTR_STREAM_H264);
    const int nId = rig.nLoginId;
    ASSERT_EQ(ZV_KTR_SDK_setMotorPostition(nId, 77, 0) | ZV_KTR_SDK_AddRectAnalyser(nId, 10, 20, 300, 50, 3) |
                  ZV_KTR_SDK_SetExLevel(rig.nSessionId, 2, 300, 200) |
                  ZV_KTR_SDK_EnableRectAnalyserDigitalTempWithCursor(nId) |
                  ZV_KTR_SDK_AddStringToStream(nId, 12, 34, kHi, 4, "utf16") | ZV_KTR_SDK_SetUartCheckAddress(nId, 7) |
                  ZV_KTR_SDK_SetUartRate(nId, 4800),
              ZV_KTR_OK);

    // `labelFlag` is waited for, because the analyser's state need not be known to the library as
    // soon as the setters return.
    EXPECT_TRUE(support::waitUntil(
        [&] { return ZV_KTR_SDK_GetRectAnalyserInfo(nId, &out.analyser) == 0 && out.analyser.labelFlag == 1; }));
    // After the first field come the last argument of `AddRectAnalyser`, 3, its four numbers 10,
    // 20, 300 and 50, and `labelFlag`.
    EXPECT_THAT(out.analyser, testing::FieldsAre(2, 3, 10, 20, 300, 50, 1));
    ASSERT_EQ(ZV_KTR_SDK_GetExLevel(rig.nSessionId, out.aInts), ZV_KTR_OK);
    EXPECT_THAT(out.aInts, ElementsAre(2, 300, 200));
    // Writes over the zoom values just checked. Each call has an element of its own, so the result
    // does not depend on the order in which the calls run.
    ASSERT_EQ(ZV_KTR_SDK_getMotorPostition(nId, &out.aInts[0], 0) | ZV_KTR_SDK_GetUartCheckAddress(nId, &out.aInts[1]) |
                  ZV_KTR_SDK_GetUartRate(nId, &out.aInts[2]) | ZV_KTR_SDK_GetAddStringInfo(nId, &out.overlay),
              ZV_KTR_OK);
    EXPECT_THAT(out.aInts, ElementsAre(77, 7, 4800));
    EXPECT_EQ(std::tuple(out.overlay.osd_status, out.overlay.osd_x, out.overlay.osd_y), std::tuple(1, 12, 34));
    // Both strings are built with a length. Without one they would end at the first zero byte,
    // after the H.
    EXPECT_EQ(std::string(out.overlay.osd_string, out.overlay.length), std::string("H\0I\0", 4));

    ASSERT_EQ(ZV_KTR_SDK_DisableRectAnalyserDigitalTempWithCursor(nId), ZV_KTR_OK);
    // There is no read after the switch-off; the command that reaches the camera is the proof.
    expectOnTheWire(rig, "55AA050202070000");
}

TEST_F(Control, TheLibraryKeepsThePictureSettingsOfARawStream) {
    const int nId = streaming(kOlder).nSessionId;
    // The chain includes closing the stream, yet the reads below use the same session id and must
    // succeed: the settings and the id outlive the stream.
    ASSERT_EQ(ZV_KTR_SDK_SetBrightness(nId, 70) | ZV_KTR_SDK_SetContrast(nId, 30) |
                  ZV_KTR_SDK_SetAdjustLightMode(nId, ZV_KTR_LIGHT_FIXED_SPAN) | ZV_KTR_SDK_SetIgnoreRatio(nId, 5) |
                  ZV_KTR_SDK_CloseStream(nId) | ZV_KTR_SDK_SetSpanMin(nId, -1.5F) | ZV_KTR_SDK_SetSpanMax(nId, 40.25F),
              ZV_KTR_OK);
    float aSpan[2] = {};
    ASSERT_EQ(ZV_KTR_SDK_GetBrightness(nId, &out.aInts[0]) | ZV_KTR_SDK_GetContrast(nId, &out.aInts[1]) |
                  ZV_KTR_SDK_GetAdjustLightMode(nId, &out.aInts[2]) | ZV_KTR_SDK_GetSpanMin(nId, &aSpan[0]) |
                  ZV_KTR_SDK_GetSpanMax(nId, &aSpan[1]),
              ZV_KTR_OK);
    // The 2 is the light mode, `ZV_KTR_LIGHT_FIXED_SPAN`.
    EXPECT_THAT(out.aInts, ElementsAre(70, 30, 2));
    EXPECT_THAT(aSpan, ElementsAre(-1.5F, 40.25F));

    int nSize = 0;
    ASSERT_EQ(ZV_KTR_SDK_GetPaletteDataSize(nId, &nSize), ZV_KTR_OK);
    ASSERT_EQ(nSize, 9216);
    // `GetPaletteData` is not told how large the buffer is, so the caller must provide the size
    // that `GetPaletteDataSize` reports.
    std::vector<unsigned char> vecData(9216);
    ASSERT_EQ(ZV_KTR_SDK_GetPaletteData(nId, vecData.data(), &out.aInts[0], &out.aInts[1], &out.aInts[2], out.szText),
              0);
    // 9 palettes of 256 colours with 4 bytes each make the 9216 bytes.
    EXPECT_THAT(out.aInts, ElementsAre(9, 256, 4));
    EXPECT_STREQ(out.szText, "bgra");
    // The last colour of the last palette, in the order bgra: blue 0, green 0, red 223. The next
    // test expects the same colour at the top of the teal-red bar.
    EXPECT_THAT(std::span(vecData).last(4), ElementsAre(0, 0, 223, 0));
}

TEST_F(Control, APictureSettingThatMissesTheCameraChangesNothingUnlessTheLibraryMakesThePictures) {
    const struct {
        int nType;
        int nStreamType;
        // The results expected once the camera takes no commands. With a raw stream the library
        // makes the pictures itself, so the palette and the bar still change, with result 0. With
        // both streams they need the camera and fail with 9 and -1. The zoom fails in every case.
        int nPalette;
        int nBarOff;
        int nZoom;
    } cases[] = {
        {kOlder, ZV_KTR_STREAM_RAW, 0, 0, -1},
        {kNewer, ZV_KTR_STREAM_RAW, 0, 0, -1},
        {kNewer, ZV_KTR_STREAM_BOTH, 9, -1, -1},
    };
    const std::vector<int> vecWhite{254, 254, 254};
    const std::vector<int> vecTealRedTop{0, 0, 223};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nType << " " << c.nStreamType);
        Rig& rig = streaming(c.nType, c.nStreamType);
        // Under a sanitizer on a busy machine the processing thread can fall behind 25 frames a second, and the
        // picture settings, which queue up behind its frames twice, then miss their 3 s.
        rig.camera.change([](sim::State& state) { state.nFrameRate = 5; });
        // Gives the three colour bytes of one pixel near the top of the palette bar.
        const auto fnTopOfBar = [&] {
            // Two pictures more than seen so far, because the first of them may have been begun
            // before the setting changed.
            EXPECT_TRUE(rig.recorder.awaitPictures(rig.recorder.seen().nPictures + 2));
            const Recorder::Seen seen = rig.recorder.seen();
            // Row 112, column 5, three bytes to a pixel. In a picture 640 wide that is (112 * 640
            // + 5) * 3 = 215055.
            const size_t nAt = (112 * static_cast<size_t>(seen.nWidth) + 5) * 3;
            return std::vector<int>(seen.vecPicture.begin() + nAt, seen.vecPicture.begin() + nAt + 3);
        };
        // The bar must be switched on while the camera still listens, since the newer one has to
        // receive a command for it.
        ASSERT_EQ(ZV_KTR_SDK_SetShowPaletteInfo(rig.nSessionId, &kLeftBar), ZV_KTR_OK);
        EXPECT_EQ(fnTopOfBar(), vecWhite);
        // The stream that is already open has to go on, because `fnTopOfBar` still waits for new
        // pictures below.
        for (const sim::Channel channel : {sim::Channel::Http, sim::Channel::Text, sim::Channel::Frames}) {
            rig.camera.setListening(channel, false);
        }

        EXPECT_EQ(ZV_KTR_SDK_SetPalette(rig.nSessionId, ZV_KTR_PALETTE_TEAL_RED, 0), c.nPalette);
        // A palette that was refused must leave the bar white; one that was taken must show in the
        // pictures, not just in the result.
        EXPECT_EQ(fnTopOfBar(), c.nPalette == ZV_KTR_OK ? vecTealRedTop : vecWhite);
        EXPECT_EQ(ZV_KTR_SDK_SetExLevel(rig.nSessionId, 1, 320, 240), c.nZoom);
        int aZoom[3] = {};
        ASSERT_EQ(ZV_KTR_SDK_GetExLevel(rig.nSessionId, aZoom), ZV_KTR_OK);
        // A refused zoom must not be remembered: the read gives zeros, not the 320 and 240 that
        // were asked for.
        EXPECT_THAT(aZoom, c.nZoom == ZV_KTR_OK ? ElementsAre(1, 320, 240) : ElementsAre(0, 0, 0));
        EXPECT_EQ(ZV_KTR_SDK_SetShowPaletteInfo(rig.nSessionId, nullptr), c.nBarOff);
        // Either colour means that the bar is still drawn, since the palette in force differs
        // between the cases. The bar may be gone only if switching it off succeeded.
        EXPECT_EQ(fnTopOfBar() == vecWhite || fnTopOfBar() == vecTealRedTop, c.nBarOff != ZV_KTR_OK);
        // The rate has to reach the camera for every kind of stream, so this fails even where the
        // library makes the pictures.
        EXPECT_EQ(ZV_KTR_SDK_setY16FramePerSecond(rig.nLoginId, 40, 0), ZV_KTR_ERROR_SET_FRAME_RATE);

        // A raw recording's head names the rate and the palette in force; the rate has stayed at its first value.
        const std::string strFolder = "raw" + std::to_string(c.nType) + "_" + std::to_string(c.nStreamType);
        ASSERT_EQ(ZV_KTR_SDK_StartRecord(rig.nSessionId, strFolder.c_str()), ZV_KTR_OK);
        // The folder is named after the case, so exactly one file is expected, and it must exist
        // as soon as `StartRecord` has returned.
        const std::vector<std::string> vecFiles = support::filesUnder(strFolder);
        ASSERT_EQ(vecFiles.size(), 1U);
        // 44 bytes are the 11 integers of four bytes that are copied into `aHead`. The rate is at
        // index 6 and the palette at index 10.
        const std::string strHead = support::readFile(vecFiles[0]).substr(0, 44);
        int32_t aHead[11];
        std::memcpy(aHead, strHead.data(), sizeof aHead);
        EXPECT_EQ(aHead[6], 1);
        EXPECT_EQ(aHead[10], c.nPalette == ZV_KTR_OK ? ZV_KTR_PALETTE_TEAL_RED : ZV_KTR_PALETTE_WHITE_HOT);
        ZV_KTR_SDK_StopRecord(rig.nSessionId);
    }
}

TEST_F(Control, KfAndTheIgnoreRatioOfAnOlderCamera) {
    Rig& rig = streaming(kOlder, ZV_KTR_STREAM_BOTH);
    rig.camera.change([](sim::State& state) { state.nGear = 3; });
    // The gear has to be known to the library before KF is set, because the command names the
    // gear. Set too early, KF would go to the gear before.
    EXPECT_TRUE(support::waitUntil(
        [&] { return ZV_KTR_SDK_GetDetectorGear(rig.nSessionId, out.aInts) == 0 && out.aInts[0] == 3; }));
    ASSERT_EQ(ZV_KTR_SDK_SetGearKf(rig.nSessionId, 9000) | ZV_KTR_SDK_SetIgnoreRatio(rig.nSessionId, 2), ZV_KTR_OK);
    // The command counts gears from 0, so gear 3 is recvkf2.
    expectOnTheWire(rig, "?ir_set_recvkf2=9000&");
    // The eighth byte, 02, is the ratio.
    expectOnTheWire(rig, "55AA05020105000201F0");
}

TEST_F(Control, FocusAndShutterExcludeEachOther) {
    // The camera's state comes with its raw frames, and during a video stream with its parameter lines.
    for (const int nStreamType : {ZV_KTR_STREAM_RAW, ZV_KTR_STREAM_H264}) {
        SCOPED_TRACE(nStreamType);
        Rig& rig = streaming(kNewer, nStreamType);
        // Puts the camera into the given state, waits until the library has learnt of it, and
        // returns the results of two focus and two shutter commands.
        const auto fnResultsWhile = [&](int nFocusing, int nShuttering) {
            rig.camera.change([&](sim::State& state) {
                state.nFocusing = nFocusing;
                state.nShuttering = nShuttering;
                // The position serves as a marker: 10 while the shutter works and 11 while the
                // focus moves. Once the library reports the new number, it has a frame from after
                // the change.
                state.nMotorPos = 10 + nFocusing;
            });
            // During a video stream the position is read from a frame fetched for it, which brings the state too.
            EXPECT_TRUE(nStreamType == ZV_KTR_STREAM_H264 || support::waitUntil([&] {
                            return ZV_KTR_SDK_getMotorPostition(rig.nLoginId, out.aInts, 0) == 0 &&
                                   out.aInts[0] == 10 + nFocusing;
                        }));
            // Until the next frame or line the library knows the state before.
            EXPECT_TRUE(support::waitUntil([&] {
                // Repeats the very command that the new state must block, until it is refused:
                // focusing gives 39 while the shutter works, and the shutter gives 8 while the
                // focus moves.
                return nShuttering == 1 ? ZV_KTR_SDK_FocusFar(rig.nSessionId) == 39
                                        : ZV_KTR_SDK_Shutter(rig.nLoginId, 0) == 8;
            }));
            // The elements of a braced list are evaluated from left to right, so the commands go
            // out in the order written.
            return std::vector{ZV_KTR_SDK_FocusFar(rig.nSessionId), ZV_KTR_SDK_setMotorPostition(rig.nLoginId, 5, 0),
                               ZV_KTR_SDK_Shutter(rig.nLoginId, 0), ZV_KTR_SDK_ShutterOpen(rig.nLoginId, 0)};
        };
        // While the shutter works, both focus commands fail and `Shutter` itself is still taken.
        EXPECT_THAT(fnResultsWhile(0, 1), ElementsAre(39, 15, 0, -1));
        // While the focus moves it is the other way round. `ShutterOpen` fails in both states.
        EXPECT_THAT(fnResultsWhile(1, 0), ElementsAre(0, 0, 8, -1));
    }
}

TEST_F(Control, TheCameraSaysWhoItIs) {
    Rig& rig = streaming(kKt17a);
    ASSERT_EQ(ZV_KTR_SDK_GetDeviceSerialNumber(rig.nLoginId, out.szText, 0), ZV_KTR_OK);
    EXPECT_STREQ(out.szText, "02007F000002");
    ASSERT_EQ(ZV_KTR_SDK_GetDeviceVersion(rig.nLoginId, out.szText, 0), ZV_KTR_OK);
    EXPECT_STREQ(out.szText, "V2.3.5 20240518");

    // A reference to the shared storage, so after the second `GetDeviceInfo` below it shows the
    // new contents.
    const DeviceInfo& info = out.device;
    ASSERT_EQ(ZV_KTR_SDK_GetDeviceInfo(rig.nLoginId, &out.device, 0), ZV_KTR_OK);
    EXPECT_STREQ(info.Ip, "127.0.0.2");
    EXPECT_STREQ(info.Version, "V2.3.5 20240518");
    EXPECT_STREQ(info.VskGearDesc, "-40\xA1\xE6~150\xA1\xE6&-40\xA1\xE6~550\xA1\xE6");
    EXPECT_EQ(std::tuple(info.DevType, info.Width, info.Height), std::tuple(14, 384, 288));
    EXPECT_THAT(info.DeviceLimits,
                testing::FieldsAre(0, 1000, ElementsAre(1, 255, 0), ElementsAre(1.0F, 0.001F, 10000.0F),
                                   ElementsAre(0, 100, 50), 0, 1));

    // A version far longer than the field. The word before the space is dropped, and 99 of the 150
    // letters are kept.
    rig.camera.change([](sim::State& state) { state.strVersion = "KT17A " + std::string(150, 'v'); });
    ASSERT_EQ(ZV_KTR_SDK_GetDeviceInfo(rig.nLoginId, &out.device, 0), ZV_KTR_OK);
    EXPECT_EQ(info.Version, std::string(99, 'v'));
    // The long text must leave the picture size as it was.
    EXPECT_EQ(info.Width, 384);

    // With the text channel closed the call still succeeds, but with a shorter answer: the
    // 20240518 that also ended the first one, and none of the letters set above.
    rig.camera.setListening(sim::Channel::Text, false);
    ASSERT_EQ(ZV_KTR_SDK_GetDeviceVersion(rig.nLoginId, out.szText, 0), ZV_KTR_OK);
    EXPECT_STREQ(out.szText, "20240518");
}

TEST_F(Control, ReadsFromFramesFailWhenTheCameraIsDead) {
    Rig& rig = streaming(kOlder);
    rig.camera.stop();
    // Waits until the library itself reports the loss. Before that, the reads below could still be
    // answered from a stream that it takes to be running.
    ASSERT_TRUE(rig.recorder.awaitStatus(ZV_KTR_STATUS_OFFLINE));
    int nPosition = -7;
    EXPECT_EQ(ZV_KTR_SDK_getMotorPostition(rig.nLoginId, &nPosition, 0), 14);
    // -7 is no position that the camera could report, so finding it shows that the failed call
    // wrote nothing.
    EXPECT_EQ(nPosition, -7);
    // This gives -1 and not the 39 of `kCalls`. The command of an older camera names the gear,
    // which the library must learn from the camera first.
    EXPECT_EQ(ZV_KTR_SDK_SetGearKf(rig.nSessionId, 1), -1);
    EXPECT_EQ(ZV_KTR_SDK_GetDeviceVersion(rig.nLoginId, out.szText, 0), 16);
    EXPECT_EQ(ZV_KTR_SDK_GetDeviceInfo(rig.nLoginId, &out.device, 0), 1);
}

TEST_F(Control, AFailedReadLeavesTheCallersVariablesAsTheyWere) {
    Rig& rig = streaming(ZV_KTR_DEVICE_NET_640X480_VELMO_HS);
    // There is no wait for the offline status here: each of the reads below has to ask the camera,
    // which no longer answers, so they fail whether or not the loss has been noticed.
    rig.camera.stop();
    int nState = -7;
    char szSerial[ZV_KTR_TEXT_SIZE] = "kept";
    char szVersion[ZV_KTR_TEXT_SIZE] = "kept";
    AddStringInfo overlay{3, 4, 5, "kept", 4};
    const AddStringInfo before = overlay;
    EXPECT_EQ(ZV_KTR_SDK_GetDeviceAlarmState(rig.nSessionId, &nState), ZV_KTR_ERROR_REQUEST);
    EXPECT_EQ(ZV_KTR_SDK_GetDeviceSerialNumber(rig.nLoginId, szSerial, 0), ZV_KTR_ERROR_GET_SERIAL_NUMBER);
    EXPECT_EQ(ZV_KTR_SDK_GetArmVersion(rig.nLoginId, szVersion, 0), ZV_KTR_ERROR_GET_VERSION);
    EXPECT_EQ(ZV_KTR_SDK_GetAddStringInfo(rig.nLoginId, &overlay), ZV_KTR_ERROR);
    EXPECT_EQ(nState, -7);
    EXPECT_STREQ(szSerial, "kept");
    EXPECT_STREQ(szVersion, "kept");
    // Compares the whole structure, so a change to the bytes behind the end of the text would be
    // found too.
    EXPECT_EQ(std::memcmp(&overlay, &before, sizeof overlay), 0);
}

TEST_F(Control, AValueThatIsNoNumberFailsItsReadAndChangesNothing) {
    using sim::Reply;
    // Each value starts at -7, which none of the replies contains, so a value that was not written
    // can be told from one that was read.
    struct Read {
        int nResult;
        float fEmiss = -7;
        float fDistance = -7;
        int nHumidity = -7;
    };
    Rig& older = streaming(kOlder);
    // Has the camera answer the calibration request with the given pairs and reads three of its
    // values, each with a request function of its own.
    const auto readCalibration = [&](const std::string& strPairs) {
        // Ends the misbehaviour of the round before, so that only the reply set up next applies.
        // That one is limited to the calibration request, and the stream goes on as usual.
        older.camera.behave();
        older.camera.misbehave(
            sim::Channel::Http,
            Reply::canned("HTTP/1.1 200 OK\r\n\r\nOK " + strPairs + "&\n").whenContains("ir_get_calc_param"));
        Read read{};
        // The combined result is 0 only if all three reads succeeded. Which of them failed shows
        // in the values that are still -7.
        read.nResult = ZV_KTR_SDK_getEmiss(older.nLoginId, &read.fEmiss, 0) |
                       ZV_KTR_SDK_getDistance(older.nLoginId, &read.fDistance, 0) |
                       ZV_KTR_SDK_getHumidity(older.nLoginId, &read.nHumidity, 0);
        return std::tuple(read.nResult, read.fEmiss, read.fDistance, read.nHumidity);
    };
    // A good reply comes first: 95 hundredths are 0.95 and 20 tenths are 2.0. It shows that the
    // canned reply is really read, so the failures below come from the values in it.
    EXPECT_EQ(readCalibration("recvEmiss=95&recvDistance=20&recvHumidity=60"), std::tuple(0, 0.95F, 2.0F, 60));
    // Only the read of the value itself fails, as for a value that the reply leaves out.
    const std::pair<const char*, std::tuple<int, float, float, int>> aReplies[] = {
        {"recvEmiss=junk&recvDistance=20&recvHumidity=60", {ZV_KTR_ERROR, -7.0F, 2.0F, 60}},
        {"recvEmiss=95junk&recvDistance=20&recvHumidity=60", {ZV_KTR_ERROR, -7.0F, 2.0F, 60}},
        {"recvEmiss=95&recvDistance=&recvHumidity=60", {ZV_KTR_ERROR, 0.95F, -7.0F, 60}},
        {"recvEmiss=95&recvDistance=1e99&recvHumidity=60", {ZV_KTR_ERROR, 0.95F, -7.0F, 60}},
        {"recvEmiss=95&recvDistance=20&recvHumidity=nan", {ZV_KTR_ERROR, 0.95F, 2.0F, -7}},
        {"recvEmiss=95&recvDistance=20&recvHumidity=6 0", {ZV_KTR_ERROR, 0.95F, 2.0F, -7}},
        {"recvDistance=20&recvHumidity=60", {ZV_KTR_ERROR, -7.0F, 2.0F, 60}},
        {"recvEmiss=--&recvDistance=x&recvHumidity=", {ZV_KTR_ERROR, -7.0F, -7.0F, -7}},
    };
    // The cases cover words, digits with something after them, an empty value, one too large for a
    // float, nan, a space between digits, and a missing key.
    for (const auto& [szPairs, expected] : aReplies) {
        EXPECT_EQ(readCalibration(szPairs), expected) << szPairs;
    }

    Rig& newer = streaming(kNewer);
    const auto readAlarm = [&](const std::string& strReply) {
        newer.camera.behave();
        newer.camera.misbehave(sim::Channel::Text, Reply::canned(strReply).whenContains("ir_get_temp_alarm"));
        int nState = -7;
        float fMax = -7;
        // The constructor takes its arguments by reference and copies them after both calls have
        // returned. The tuple therefore holds what the calls wrote to `nState` and `fMax`,
        // whatever order the arguments are evaluated in.
        return std::tuple(ZV_KTR_SDK_GetDeviceAlarmState(newer.nSessionId, &nState),
                          ZV_KTR_SDK_GetDeviceAlarmMax(newer.nSessionId, &fMax), nState, fMax);
    };
    EXPECT_EQ(readAlarm("alarm_max_temp=40&alarm_min_temp=-5&alarm_enable=1&alarm_status=1"),
              std::tuple(0, 0, 1, 40.0F));
    // Unlike the calibration, an alarm reply counts as a whole: one bad value fails both reads,
    // even an empty minimum, which neither of them asks for.
    for (const char* szReply : {"alarm_max_temp=nan&alarm_min_temp=-5&alarm_enable=1&alarm_status=1",
                                "alarm_max_temp=40&alarm_min_temp=-5&alarm_enable=1&alarm_status=junk",
                                "alarm_max_temp=40&alarm_min_temp=&alarm_enable=1&alarm_status=1",
                                "alarm_max_temp=inf&alarm_min_temp=-5&alarm_enable=1&alarm_status=1"}) {
        EXPECT_EQ(readAlarm(szReply), std::tuple(ZV_KTR_ERROR_REQUEST, ZV_KTR_ERROR, -7, -7.0F)) << szReply;
    }

    // This family keeps B2 in the calibration's CorrectionTemp.
    const auto readB2 = [&](const std::string& strReply) {
        newer.camera.behave();
        newer.camera.misbehave(sim::Channel::Text, Reply::canned(strReply).whenContains("ir_get_calc_param"));
        float fB2 = -7;
        // As in `readAlarm`, `fB2` is copied only after the call has written it.
        return std::pair(ZV_KTR_SDK_getB2(newer.nLoginId, &fB2, 0), fB2);
    };
    // CorrectionTemp is in tenths, so 15 is read as 1.5, matching the 15.000000 that `setB2` sends
    // for 1.5.
    EXPECT_EQ(readB2("recvEmiss=95&CorrectionTemp=15&\n"), std::pair(0, 1.5F));
    // The cast makes this a pair of int and float, the type that `readB2` returns. A missing value
    // fails just like one that is no number.
    EXPECT_EQ(readB2("recvEmiss=95&\n"), std::pair(static_cast<int>(ZV_KTR_ERROR), -7.0F));
    EXPECT_EQ(readB2("recvEmiss=95&CorrectionTemp=x&\n"), std::pair(static_cast<int>(ZV_KTR_ERROR), -7.0F));
}

TEST(ControlWithoutInit, TheLibraryKnowsItsVersionAndTheFamilies) {
    // Just enough room: the version has eight characters, and the ninth is the terminator.
    char szVersion[9];
    ASSERT_EQ(ZV_KTR_SDK_GetSDKVersion(0, szVersion), ZV_KTR_OK);
    EXPECT_STREQ(szVersion, "1.0.0.95");
    EXPECT_EQ(ZV_KTR_SDK_GetSDKVersion(0, nullptr), -1);
    // The answer is 1 for yes and 0 for no, not a result code. `ZV_KTR_DEVICE_DETECT` asks for
    // detection and names no family, so the answer for it is 0.
    EXPECT_EQ(ZV_KTR_SDK_SupportFunction(ZV_KTR_DEVICE_JX, ZV_KTR_STREAM_RAW, ZV_KTR_FUNCTION_RECORD_IRZV), 1);
    EXPECT_EQ(ZV_KTR_SDK_SupportFunction(ZV_KTR_DEVICE_JX, ZV_KTR_STREAM_RAW, ZV_KTR_FUNCTION_RECORD_AVI), 0);
    EXPECT_EQ(ZV_KTR_SDK_SupportFunction(ZV_KTR_DEVICE_DETECT, ZV_KTR_STREAM_RAW, ZV_KTR_FUNCTION_SHUTTER), 0);
}
