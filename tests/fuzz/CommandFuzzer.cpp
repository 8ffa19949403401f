// Every operation that reads a camera's reply, and detection. The senders and the socket classes run as they are; only
// the system calls under them are replaced, by a camera that gives one reply to every request and is never waited for.
//
// Input: the operation, the size of the pieces in which the reply arrives, whether the camera then closes, the reply.

#include <netinet/in.h>
#include <poll.h>

#include <cerrno>
#include <cmath>

#include "command/CmdSenderHS800x600.h"
#include "command/CmdSenderHSKT17A384x288.h"
#include "command/CmdSenderJX2.h"
#include "command/Detection.h"
#include "fuzz/Fuzzer.h"

namespace {

// The state shared by runOperation, which fills it, and the replaced system calls, which read it.
// The reply is a view into the input, so the input must outlive the run.
struct {
    std::span<const uint8_t> reply;
    /** 0 for all at once. */
    size_t nPieceSize = 0;
    bool bCloses = false;
    // What the current connection has not received yet; each connect starts it again from the
    // whole reply.
    Input unread{{}};
} g_camera;

constexpr const char* kAddress = "127.0.0.1";

// A new sender for each run keeps one input from influencing the next. The text is checked even
// when the read fails, since a failed read may have filled it too.
template <class Sender, CmdResult (CmdSender::*pRead)(const std::string&, std::string&)>
bool readIdentity() {
    std::string strText;
    const CmdResult result = (Sender().*pRead)(kAddress, strText);
    require(strText.size() < 200 && strText.find('\0') == std::string::npos, "an identity is a C text of 200 bytes");
    return isDone(result);
}

template <class Sender, CmdResult (CmdSender::*pRead)(const std::string&, int&)>
bool readNumber() {
    int nValue = 0;
    return isDone((Sender().*pRead)(kAddress, nValue));
}

template <class Sender>
bool readAllParameters() {
    CalcParmInfo info{};
    return isDone(Sender().getAllCalcParm(kAddress, info));
}

template <class Sender>
bool readParameter(const char* szName) {
    ParamMap params{{param_key::kParmName, szName}};
    return isDone(Sender().getCalcParam(kAddress, params));
}

// Strictly ascending indexes also rule out duplicates. The limits must be finite, so text such as
// "inf" or "1e999" may not get through as a temperature. Both hold for a failed read as well.
bool readRanges() {
    DeviceCfg ranges;
    const CmdResult result = CmdSenderHS().getCurseInfo(kAddress, ranges);
    for (size_t i = 0; i < ranges.rangeInfoVect.size(); ++i) {
        const RangeInfo& range = ranges.rangeInfoVect[i];
        require(i == 0 || ranges.rangeInfoVect[i - 1].nRangeIndex < range.nRangeIndex, "measure ranges ascend");
        require(std::isfinite(range.fMinTemp) && std::isfinite(range.fMaxTemp), "a range's limits are numbers");
    }
    // Passes the parsed ranges on, so that the code using them also runs on whatever the reply
    // produced.
    basic::DataCfg(variantOf(DeviceType::NetHs)).setMeasureRanges(ranges);
    return isDone(result);
}

bool readOverlay() {
    AddStringInfo info{};
    const CmdResult result = CmdSenderHS().getAddStringInfo(kAddress, info);
    require(info.length >= 0 && info.length <= std::ssize(info.osd_string), "an overlay text fits its field");
    return isDone(result);
}

bool detect() {
    return getDeviceType(kAddress).has_value();
}

struct Operation {
    /** True when it succeeded, as it does with the good reply. */
    bool (*fnRun)();
    const char* szGoodReply;
};

// A macro, because only literals can be joined with the text that follows; a constexpr pointer
// could not be.
#define HTTP_OK "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nOK "
constexpr const char* kHttpVersion = HTTP_OK "softwareversion=IRCAM v4.0.0 20240518\n";
constexpr const char* kTextVersion = "KT11A_M v3.0.0 20240518";
// The closing "&" matters: the sender does not accept an alarm field without it.
constexpr const char* kAlarm = "alarm_enable=1&alarm_status=0&alarm_max_temp=80&alarm_min_temp=-5&";

// The position in this table is part of the input format, as writeSeeds stores it in the first
// byte. Inserting or moving an entry changes what existing inputs run, so append new ones at the
// end. An entry pairs a call with a reply that makes it succeed.
constexpr Operation kOperations[] = {
    {detect, kHttpVersion},
    {detect, kTextVersion},
    {readIdentity<CmdSenderJX2, &CmdSender::getARMVersion>, kHttpVersion},
    {readIdentity<CmdSenderJX2, &CmdSender::getDeviceSerialNumber>, HTTP_OK "ir_get_mac_addr=00112233AABB\n"},
    {readNumber<CmdSenderJX2, &CmdSender::getCmdPort>, HTTP_OK "gethttpport=80\n"},
    {readAllParameters<CmdSenderJX2>, HTTP_OK "recvEmiss=98&recvKF1=9000&recvB01=-20&background_temp=230&\n"},
    {[] { return readParameter<CmdSenderJX2>(parm_name::kEmiss); }, HTTP_OK "ir_get_recvemiss=98&\n"},
    {[] { return isDone(CmdSenderJX2().changeDeviceAddress("10.0.0.2", "255.0.0.0", "", "", kAddress, false)); },
     HTTP_OK "netip\n"},
    {readIdentity<CmdSenderHS, &CmdSender::getARMVersion>, kTextVersion},
    {readIdentity<CmdSenderHS, &CmdSender::getDeviceSerialNumber>, "00112233AABB"},
    {readNumber<CmdSenderHS, &CmdSender::getUartCheckAddress>, "1"},
    {readNumber<CmdSenderHS, &CmdSender::getUartRate>, "115200"},
    {readAllParameters<CmdSenderHS>, "recvEmiss=98&recvKF=9000&recvB0=-20&CorrectionTemp=5&recvBackTemp=230&"},
    {readAllParameters<CmdSenderHS800x600>, "recvEmiss=98&recvKF=9000&recvKF4=8000&recvB04=-20&"},
    {[] { return readParameter<CmdSenderHS>(parm_name::kReadAlarmState); }, kAlarm},
    {[] { return readParameter<CmdSenderHS>(parm_name::kAlarmMax); }, kAlarm},
    {[] { return readParameter<CmdSenderHS>(parm_name::kAlarmMin); }, kAlarm},
    {readRanges, "gear=1&measurerange=1&mintemp=-200&maxtemp=3500$gear=2$measurerange=0&maxtemp=1500$"},
    {readOverlay, "osd_status=1&osd_x=10&osd_y=20&osd_string=65,0,66,0&"},
    {[] { return isDone(CmdSenderHS().addStringToStream(0, 0, "65,0", 8, 8, kAddress)); }, "ok"},
    {[] { return isDone(CmdSenderHS().SendNetWorkCmd(NetCmd::UartCheckAddress, 1, kAddress)); }, "ok"},
    {[] { return isDone(CmdSenderHS().SendNetWorkCmd(NetCmd::UartRate, 9600, kAddress)); }, "ok"},
    {[] { return isDone(CmdSenderHS().SendNetWorkCmd(NetCmd::Y16Fps, 25, kAddress)); }, "ok"},
    {[] { return isDone(CmdSenderHSKT17A384x288().SendNetWorkCmd(NetCmd::Shutter, 1, kAddress)); },
     "\x55\xAA\x01\x01\x01\xF0"},
};

// The order of these reads is the input format. The bytes 0, 0, 0 followed by a text run the first
// operation with the text available at once and the connection left open; 0, 3, 1 deliver it in
// pieces of up to 3 bytes and then close. The camera must be filled before fnRun, which connects.
bool runOperation(Input input) {
    const Operation& operation = input.choose(kOperations);
    g_camera.nPieceSize = input.take();
    g_camera.bCloses = input.take() % 2 != 0;
    g_camera.reply = input.takeRest();
    return operation.fnRun();
}

}  // namespace

extern "C" {

// Succeeds at once and rewinds the reply, so an operation that connects several times gets the
// full reply on each connection.
int __wrap_connect(int, const sockaddr*, socklen_t) {
    g_camera.unread = Input(g_camera.reply);
    return 0;
}

// Claims that everything was sent, so a sender has no remainder to send; the request itself is
// ignored.
ssize_t __wrap_sendto(int, const void*, size_t nSize, int, const sockaddr*, socklen_t) {
    return static_cast<ssize_t>(nSize);
}

ssize_t __wrap_recvfrom(int, void* pBuffer, size_t nSize, int, sockaddr*, socklen_t*) {
    // The caller's buffer limits the piece too: with pieces of 100 and room for 40, 40 bytes are
    // delivered and the rest stays for the next call.
    const auto piece =
        g_camera.unread.takeBytes(g_camera.nPieceSize > 0 ? std::min(nSize, g_camera.nPieceSize) : nSize);
    // Once the reply is used up, an open connection reports that nothing is available yet. A
    // closing one falls through and returns 0, which a socket reader takes as the end of the
    // stream.
    if (piece.empty() && !g_camera.bCloses) {
        errno = EAGAIN;
        return -1;
    }
    std::copy(piece.begin(), piece.end(), static_cast<uint8_t*>(pBuffer));
    return std::ssize(piece);
}

// Zero means that the time ran out with nothing ready, so a wait for more data ends immediately
// instead of slowing the run.
int __wrap_ppoll(pollfd*, nfds_t, const timespec*, const sigset_t*) {
    return 0;
}

}  // extern "C"

void writeSeeds(Seeds& seeds) {
    // The braces refuse a narrowing conversion, so a table of more than 255 entries does not
    // compile instead of wrapping the counter.
    for (uint8_t nOperation = 0; nOperation < uint8_t{std::size(kOperations)}; ++nOperation) {
        const Bytes seed = Bytes{nOperation, 0, 0} + textBytes(kOperations[nOperation].szGoodReply);
        // Guards the table: an entry whose reply no longer succeeds would be a seed that stops at
        // the first check. The connection stays open here, so success may not depend on a close.
        require(runOperation(Input(seed)), "an operation takes its good reply");
        seeds.add(seed);
        // The same reply followed by kMaxReplySize digits leads straight to the handling of
        // overlong replies. It may fail, so its result is not required.
        seeds.add(seed + Bytes(Exchange::kMaxReplySize, '1'));
    }
}

void runInput(Input input) {
    // The result is ignored because refusing a malformed reply is a normal outcome; the require
    // checks inside the operations decide.
    runOperation(input);
}
