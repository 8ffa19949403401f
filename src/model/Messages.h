/*
 * Ties message types to the structs they carry at compile time, so that sender and handler agree
 * on the fields. A sender names the type to `createMsg`, which finds the fields in the catalogue,
 * joins them with an outcome in one `Payload` and wraps that in an owned message. A handler gets
 * them back with `dataOf` or `fieldsOf`, whose checked cast needs the message to have been made
 * with exactly the same `Fields`. Configuration snapshots have no row here and go through
 * `createMsgOfType`, because their type number depends on the configuration.
 */
#pragma once

// The message catalogue: which payload each message type carries, and how messages are made and read.

#include "model/MsgType.h"
#include "model/Payloads.h"
#include "runtime/Msg.h"

namespace catalogue {

using namespace payload;

// Declared without a body, so that a message type with no row below fails to compile in
// `createMsg` and `dataOf` instead of getting some default payload.
template <MsgType N>
struct Entry;

template <class T>
struct Carries {
    using Fields = T;
};

// clang-format off
template <> struct Entry<MSG_TYPE_LOGIN>                            : Carries<Value<DeviceInfo>> {};
template <> struct Entry<MSG_TYPE_LOGOUT>                           : Carries<KeyValues> {};
template <> struct Entry<MSG_TYPE_OPEN_STREAM>                      : Carries<OpenStream> {};
template <> struct Entry<MSG_TYPE_OPEN_STREAM_EXPERT>               : Carries<OpenStream> {};
template <> struct Entry<MSG_TYPE_CLOSE_STREAM>                     : Carries<Nothing> {};
// A sender that leaves out `tReceived` gets the time at which the fields are built, not the time
// at which a worker reads them.
template <> struct Entry<MSG_TYPE_H264_DATA>                        : Carries<H264Packet> {};
template <> struct Entry<MSG_TYPE_REQ_ONE_FRAME>                    : Carries<Nothing> {};
template <> struct Entry<MSG_TYPE_START_RECORD>                     : Carries<Value<std::string>> {};
template <> struct Entry<MSG_TYPE_STOP_RECORD>                      : Carries<Nothing> {};
template <> struct Entry<MSG_TYPE_START_RECORD_AVI>                 : Carries<Value<std::string>> {};
template <> struct Entry<MSG_TYPE_STOP_RECORD_AVI>                  : Carries<Nothing> {};
// Only this snapshot has typed fields. The four after it carry key/value text, so
// `fieldsOf<SnapPicture>` throws for them.
template <> struct Entry<MSG_TYPE_SNAP_PICTURE_UNIFORM>             : Carries<SnapPicture> {};
template <> struct Entry<MSG_TYPE_SNAP_PICTURE_NO_CB>               : Carries<KeyValues> {};
template <> struct Entry<MSG_TYPE_SNAP_PICTURE_NO_CB_FULL_PATH>     : Carries<KeyValues> {};
template <> struct Entry<MSG_TYPE_SNAP_PICTURE_WITHOUT_TEMP_NO_CB>  : Carries<KeyValues> {};
template <> struct Entry<MSG_TYPE_SNAP_PICTURE_WITHOUT_IMG_NO_CB>   : Carries<KeyValues> {};
template <> struct Entry<MSG_TYPE_SET_PALETTE>                      : Carries<Value<int>> {};
// `Query<int>` is a different class from the `Value<int>` of a setter, although both have an int
// `value`, so reading one as the other throws.
template <> struct Entry<MSG_TYPE_GET_MOTOR_POS>                    : Carries<Query<int>> {};
template <> struct Entry<MSG_TYPE_ENABLE_STREAM_RECONNECTION>       : Carries<Value<bool>> {};
template <> struct Entry<MSG_TYPE_SET_Y16_FRAME_RATE>               : Carries<Value<int>> {};
template <> struct Entry<MSG_TYPE_GET_ARM_VERSION>                  : Carries<TextQuery> {};
template <> struct Entry<MSG_TYPE_GET_FPGA_VERSION>                 : Carries<TextQuery> {};
template <> struct Entry<MSG_TYPE_SET_CALC_PARM>                    : Carries<KeyValues> {};
template <> struct Entry<MSG_TYPE_GET_CALC_PARM>                    : Carries<KeyValues> {};
template <> struct Entry<MSG_TYPE_GET_MEASURE_PARAM>                : Carries<Query<CalcParmInfo>> {};
template <> struct Entry<MSG_TYPE_Y16PARM_PACK>                     : Carries<RawFrame> {};
template <> struct Entry<MSG_TYPE_FOCUS_SHUTTER_STATE>              : Carries<FocusShutterState> {};
template <> struct Entry<MSG_TYPE_GET_DEVICE_PARM>                  : Carries<KeyValues> {};
template <> struct Entry<MSG_TYPE_DEVICE_INFO>                      : Carries<Query<DeviceInfo>> {};
template <> struct Entry<MSG_TYPE_DOWNLOAD_CMD>                     : Carries<KeyValues> {};
template <> struct Entry<MSG_TYPE_GET_DEVICE_SERIAL_NUMBER>         : Carries<TextQuery> {};
template <> struct Entry<MSG_TYPE_GET_KF>                           : Carries<Query<int>> {};
template <> struct Entry<MSG_TYPE_DETECTOR_GEAR>                    : Carries<Query<int>> {};
template <> struct Entry<MSG_TYPE_SET_ADJUST_LIGHT_MODE>            : Carries<Value<int>> {};
template <> struct Entry<MSG_TYPE_GET_ADJUST_LIGHT_MODE>            : Carries<Query<int>> {};
template <> struct Entry<MSG_TYPE_GET_BRIGHTNESS_AND_CONTRAST>      : Carries<BrightnessAndContrast> {};
template <> struct Entry<MSG_TYPE_SET_IGNORE_RATIO>                 : Carries<Value<int>> {};
template <> struct Entry<MSG_TYPE_SET_BRIGHTNESS>                   : Carries<Value<int>> {};
template <> struct Entry<MSG_TYPE_SET_CONTRAST>                     : Carries<Value<int>> {};
template <> struct Entry<MSG_TYPE_GET_SPAN>                         : Carries<Span> {};
template <> struct Entry<MSG_TYPE_SET_SPAN_MIN>                     : Carries<Value<float>> {};
template <> struct Entry<MSG_TYPE_SET_SPAN_MAX>                     : Carries<Value<float>> {};
template <> struct Entry<MSG_TYPE_GET_PALETTE_DATA_SIZE>            : Carries<Query<int>> {};
template <> struct Entry<MSG_TYPE_GET_PALETTE_DATA>                 : Carries<PaletteData> {};
template <> struct Entry<MSG_TYPE_GET_VSK_GEAR>                     : Carries<Query<int>> {};
template <> struct Entry<MSG_TYPE_GET_RECT_ANALYSER_INFO>           : Carries<Query<RectAnalyserInfo>> {};
template <> struct Entry<MSG_TYPE_GET_ADD_STRING_INFO>              : Carries<Query<AddStringInfo>> {};
template <> struct Entry<MSG_TYPE_SET_SHOW_PALETTE_INFO>            : Carries<Value<ShowPaletteInfo>> {};
template <> struct Entry<MSG_TYPE_UPDATE_DEVICE_CFG>                : Carries<Value<DeviceCfg>> {};
template <> struct Entry<MSG_TYPE_UPDATE_PALETTE_INDEX>             : Carries<Value<int>> {};
template <> struct Entry<MSG_TYPE_SET_EX_LEVEL>                     : Carries<ExLevel> {};
template <> struct Entry<MSG_TYPE_GET_EX_LEVEL>                     : Carries<ExLevel> {};
template <> struct Entry<MSG_TYPE_GET_UART_CHECK_ADDRESS>           : Carries<Query<int>> {};
template <> struct Entry<MSG_TYPE_GET_UART_RATE>                    : Carries<Query<int>> {};
// clang-format on

}  // namespace catalogue

namespace basic {

template <MsgType N>
using MsgFields = typename catalogue::Entry<N>::Fields;

// The fields become a base class, so their members are reached directly and the outcome comes
// along in the same object. A base must be a class, so a bare number has to be wrapped, as in
// `Value<int>`.
template <class Fields>
struct Payload : Fields, mu::Outcome {
    explicit Payload(Fields fields) : Fields(std::move(fields)) {}
};

template <MsgType N>
using MsgData = Payload<MsgFields<N>>;

}  // namespace basic

/** For a type that is known only at run time; `Fields` must be what the catalogue gives for it. */
template <class Fields>
mu::OwnedMsg createMsgOfType(int nMsgType, Fields fields, SourcePlace place = here()) {
    using Data = basic::Payload<Fields>;
    // `Fields` is deduced from the argument, and nothing here compares it with the catalogue. A
    // `Query<int>` sent as MSG_TYPE_SET_PALETTE compiles, and fails only when the reader asks for
    // `Value<int>`.
    return makeTracked<mu::MsgPtr<Data>>(place, nMsgType, makeTracked<Data>(place, std::move(fields)));
}

/** `createMsg<MSG_TYPE_GET_KF>({.pOutValue = pKf})` */
template <MsgType N>
mu::OwnedMsg createMsg(basic::MsgFields<N> fields = {}, SourcePlace place = here()) {
    // `place` is handed on because the default of `createMsgOfType` would be evaluated here and
    // not at the caller's line.
    return createMsgOfType(N, std::move(fields), place);
}

/** A snapshot of the configuration; read it with `fieldsOf<basic::DataCfg>`. */
inline mu::OwnedMsg makeDataCfgMsg(const basic::DataCfg& cfg, SourcePlace place = here()) {
    // `cfg` is copied into the message, so later changes by the sender do not reach it.
    // `Worker::onMsg` moves that copy out, so each worker needs a message of its own.
    return createMsgOfType(MSG_TYPE_DATA_CFG(cfg), cfg, place);
}

/** The payload, for code that serves several types with the same fields. Throws when it has other fields. */
template <class Fields>
Fields& fieldsOf(mu::Msg& msg) {
    // The cast looks at the class, not at `nMsgType`: messages of MSG_TYPE_SET_PALETTE and
    // MSG_TYPE_SET_CONTRAST both pass as `Value<int>`, so the caller must tell them apart by
    // number. A mismatch throws `std::bad_cast`.
    return dynamic_cast<mu::MsgPtr<basic::Payload<Fields>>&>(msg).payload();
}

/** The payload of a message of type N. */
template <MsgType N>
basic::MsgFields<N>& dataOf(mu::Msg& msg) {
    return fieldsOf<basic::MsgFields<N>>(msg);
}
