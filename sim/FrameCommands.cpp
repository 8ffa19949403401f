// Binary command frames: 55 AA, the body's length, the body, a check byte, F0. The body is three bytes that name the
// command and then its value, high byte first.

#include <cstdint>
#include <span>

#include "sim/Commands.h"

namespace sim {

namespace {

using namespace std::string_view_literals;

constexpr size_t kLengthAt = 2;
constexpr size_t kBodyAt = 3;
// The two start bytes, the length, the check byte and the end byte, which the length does not
// count.
constexpr size_t kFraming = 5;
constexpr size_t kNameSize = 3;
// A frame in the same format: length 1, body 00, and check byte 01, since 01 ^ 00 ^ 01 is 0.
constexpr std::string_view kKt17aAnswer = "\x55\xAA\x01\x00\x01\xF0"sv;

enum class Effect {
    Set,
    SetInverted,
    Count,
    SetHalves,  // two 16-bit values, for `pField` and `pSecondField`
    SetFixed,
    None,
};

// The name is the body's first three bytes read as one number. A null field is allowed with
// Effect::None alone, because apply() follows the pointer for the other effects without a test.
struct Command {
    uint32_t nName;
    int State::*pField;
    Effect effect = Effect::Set;
    int State::*pSecondField = nullptr;
    int nFixed = 0;
};

// Stands outside the tables because its value has eight bytes and fills four fields.
constexpr uint32_t kSetRegion = 0xA30001;

// With a 16-bit value. Every model takes these.
constexpr Command kShortCommands[] = {
    {0x010003, &State::nShutterInterval},
    {0x010005, &State::nSaveCommands, Effect::Count},
    {0x010011, &State::nCursorMode},
    {0x010013, &State::nAnalyseMode},
    {0x020001, &State::nImageFlip},
    {0x020002, &State::nPalette},
    {0x020003, &State::nZoomLevel},
    {0x020006, &State::nLastFocusCode},
    {0x020011, &State::nShutterCommands, Effect::Count},
    {0x020012, &State::nMotorPos},
    {0x020102, &State::nContrast},
    {0x020103, &State::nBrightness},
    {0x020105, &State::nIgnoreRatio},
    {0x020207, &State::nDigitsAtCursor},
    {0x020218, &State::nPaletteBar},
    {0xA0000A, &State::nZoomX},
    {0xA0000B, &State::nZoomY},
    {0xA10113, &State::nRange},
    {0xA10312, &State::nAutoShutter},
    {0xA10313, &State::nShutterClosed},
};

// With a 32-bit value: the KT17A's own.
constexpr Command kLongCommands[] = {
    {0x010001, &State::nShutterInterval},
    {0x010004, &State::nSaveCommands, Effect::Count},
    {0x020004, &State::nPalette},
    {0x020108, &State::nShutterCommands, Effect::Count},
    {0x02020A, nullptr, Effect::None},
    {0x02020B, nullptr, Effect::None},
    {0x040009, &State::nRange},
    {0x040301, &State::nCursorMode},
    {0x040302, &State::nRegionX, Effect::SetHalves, &State::nRegionY},
    {0x040303, &State::nRegionWidth, Effect::SetHalves, &State::nRegionHeight},
    {0x040304, &State::nAnalyseMode, Effect::SetFixed, nullptr, 0},
    {0x040305, &State::nAnalyseMode, Effect::SetFixed, nullptr, 1},
    {0x040306, &State::nAnalyseMode, Effect::SetFixed, nullptr, 2},
    {0xA00208, &State::nShutterClosed, Effect::SetInverted},
};

uint32_t bigEndian(std::string_view bytes) {
    uint32_t nValue = 0;
    for (const char byte : bytes) {
        // Without the cast, a byte from 80 up could be sign-extended and overwrite the higher
        // bits. The bytes 01 F4 give 500.
        nValue = nValue << 8 | static_cast<uint8_t>(byte);
    }
    return nValue;
}

// Needs the length byte to be there, so callers test the size first. A length of 5 makes a frame
// of 10 bytes.
size_t announcedSize(std::string_view frame) {
    return bigEndian(frame.substr(kLengthAt, 1)) + kFraming;
}

bool isSound(std::string_view frame) {
    // The first test guards the others and makes sure that runBody() can cut out a name. Bytes
    // after the announced end make the frame unsound.
    if (frame.size() < kFraming + kNameSize || frame.size() != announcedSize(frame) || !frame.starts_with("\x55\xAA") ||
        !frame.ends_with('\xF0')) {
        return false;
    }
    // The check byte cancels the length and the body.
    char check = 0;
    // Runs from the length up to and including the check byte. In 55 AA 05 01 00 03 00 1E 19 F0,
    // the bytes 05 to 1E combine to 19, which the check byte brings to 0; the frame sets the
    // shutter interval to 30.
    for (const char byte : frame.substr(kLengthAt, frame.size() - kLengthAt - 1)) {
        check ^= byte;
    }
    return check == 0;
}

void apply(const Command& command, int nValue, State& state) {
    switch (command.effect) {
        case Effect::Set:
            state.*command.pField = nValue;
            break;
        case Effect::SetInverted:
            state.*command.pField = nValue == 0 ? 1 : 0;
            break;
        case Effect::Count:
            // The value is ignored, as the command is an event and not a setting.
            ++(state.*command.pField);
            break;
        case Effect::SetHalves:
            // A value of 0x00640032 gives 100 to the first field and 50 to the second.
            state.*command.pField = nValue >> 16;
            state.*command.pSecondField = nValue & 0xFFFF;
            break;
        case Effect::SetFixed:
            state.*command.pField = command.nFixed;
            break;
        case Effect::None:
            break;
    }
}

bool runBody(const Model& model, State& state, std::string_view body) {
    const uint32_t nName = bigEndian(body.substr(0, kNameSize));
    std::string_view value = body.substr(kNameSize);
    if (nName == kSetRegion && value.size() == 8) {
        for (int* pField : {&state.nRegionX, &state.nRegionY, &state.nRegionWidth, &state.nRegionHeight}) {
            *pField = static_cast<int16_t>(bigEndian(value.substr(0, 2)));
            // Each turn takes two bytes off the front, so the order of the fields above is the
            // order on the wire. These values are signed: FF FF becomes -1.
            value.remove_prefix(2);
        }
        return true;
    }
    // The value's size chooses the table, and the long one is for the KT17A alone. With another
    // size the span stays empty and the command is refused.
    std::span<const Command> commands;
    if (value.size() == 2) {
        commands = kShortCommands;
    } else if (value.size() == 4 && model.family == Family::Kt17a) {
        commands = kLongCommands;
    }
    for (const Command& command : commands) {
        if (command.nName == nName) {
            // A 16-bit value is not sign-extended here, so FF FF arrives as 65535.
            apply(command, static_cast<int>(bigEndian(value)), state);
            return true;
        }
    }
    return false;
}

}  // namespace

bool isWholeCommandFrame(std::string_view bytes) {
    // Looks at the length alone and accepts surplus bytes. Whether the frame is sound is left to
    // runCommandFrame(), which also refuses any surplus.
    return bytes.size() > kLengthAt && bytes.size() >= announcedSize(bytes);
}

std::string runCommandFrame(const Model& model, State& state, std::string_view frame) {
    // The state is touched only once the frame is sound. A frame of 10 bytes has its body in the 5
    // bytes from index 3.
    if (!isSound(frame) || !runBody(model, state, frame.substr(kBodyAt, frame.size() - kFraming))) {
        ++state.nRejected;
        return {};
    }
    return std::string(model.family == Family::Kt17a ? kKt17aAnswer : "");
}

}  // namespace sim
