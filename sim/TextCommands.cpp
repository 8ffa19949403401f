// The text protocol of the newer families: a bare command, or command=arguments, without any framing.

#include <optional>

#include "sim/Commands.h"
#include "sim/Pairs.h"

namespace sim {

namespace {

constexpr int kTenthsPerDegree = 10;

constexpr Setting kSettings[] = {
    {"ir_set_y16_fps", &State::nFrameRate},
    {"ir_set_max_min_display_status", &State::nAnalyserShown},
    {"set_rs_485_address", &State::nUartAddress},
    {"set_uart_speed", &State::nUartRate},
};

// A scale of 10 turns the stored tenths into the whole degrees of the protocol: 1000 is sent as
// 100.
constexpr Setting kAlarmSettings[] = {
    {"alarm_status", &State::nAlarmEnabled},
    {"alarm_max_temp", &State::nAlarmMax, nullptr, kTenthsPerDegree},
    {"alarm_min_temp", &State::nAlarmMin, nullptr, kTenthsPerDegree},
};

constexpr Setting kOverlaySettings[] = {
    {"osd_status", &State::nOsdEnabled},
    {"osd_x", &State::nOsdX},
    {"osd_y", &State::nOsdY},
    {"osd_string", nullptr, &State::strOsdText},
};

constexpr Setting kAddressSettings[] = {
    {"ip_adress", nullptr, &State::strAddress},
    {"mask_adress", nullptr, &State::strNetmask},
    {"dns_adress", nullptr, &State::strDns},
    {"gateway_adress", nullptr, &State::strGateway},
};

/** The commands whose argument is a list of pairs. */
struct ListCommand {
    std::string_view name;
    std::span<const Setting> settings;
    // With this set, a pair that matches none of the settings is tried as a calibration value.
    bool bTakesCalibration;
};

// The first command has no settings of its own, so its pairs all go to the calibration.
constexpr ListCommand kListCommands[] = {
    {"ir_set_calc_param", {}, true},
    {"ir_set_temp_alarm", kAlarmSettings, true},
    {"ir_set_osd_info", kOverlaySettings, false},
    {"ir_set_ip_adress", kAddressSettings, false},
};

std::string withoutLastCharacter(const std::string& strText) {
    // For an empty text the length wraps round to the largest size_t, which substr takes as the
    // whole text, so the result is empty too.
    return strText.substr(0, strText.size() - 1);
}

std::string rangeList(const State& state) {
    std::string strList;
    for (const RangeAndGear& entry : state.vecRanges) {
        // The entries end in $, and the last one is cut off below.
        strList += pairText("gear", entry.nGear) + pairText("measurerange", entry.nRange) +
                   pairText("mintemp", entry.nMinTemp) + "maxtemp=" + std::to_string(entry.nMaxTemp) + "$";
    }
    return withoutLastCharacter(strList);
}

std::string settingList(std::span<const Setting> settings, const State& state) {
    std::string strList;
    for (const Setting& setting : settings) {
        // A setting without a number is a text. The division drops the rest: at a scale of 10,
        // 1005 goes out as 100.
        strList += setting.pNumber != nullptr ? pairText(setting.key, state.*setting.pNumber / setting.nScale)
                                              : std::string(setting.key) + "=" + state.*setting.pText + "&";
    }
    return withoutLastCharacter(strList);
}

std::optional<std::string> read(const Model& model, const State& state, std::string_view command) {
    // The replies are all built before the names are compared. A command has to match a name in
    // full, so one with arguments is no query.
    const std::pair<std::string_view, std::string> replies[] = {
        {"ir_get_arm_version", state.strVersion},
        {"ir_get_mac_addr", state.strSerial},
        {"ir_get_calc_param", calibrationList(model, state)},
        {"ir_get_temp_alarm", pairText("alarm_enable", state.nAlarmEnabled) + settingList(kAlarmSettings, state)},
        {"ir_get_init_param", settingList(kOverlaySettings, state)},
        {"get_curse_info", rangeList(state)},
        {"get_rs_485_address", std::to_string(state.nUartAddress)},
        {"get_uart_speed", std::to_string(state.nUartRate)},
    };
    for (const auto& [name, strReply] : replies) {
        if (name == command) {
            return strReply;
        }
    }
    return std::nullopt;
}

bool writeList(State& state, const ListCommand& command, std::string_view list) {
    bool bAllKnown = true;
    for (const Pair& pair : splitPairs(list)) {
        // The right side of &= is evaluated even after a failure, so the known pairs take effect
        // although the command as a whole is answered with an error.
        bAllKnown &=
            applySetting(command.settings, pair, state) || (command.bTakesCalibration && applyCalibration(pair, state));
    }
    return bAllKnown;
}

bool write(State& state, std::string_view text) {
    if (text == "ir_save_calc_param") {
        ++state.nSaveCommands;
        return true;
    }
    if (text == "ir_set_open_dhcp") {
        state.nDhcp = 1;
        return true;
    }
    // The first half is looked up among the list commands; if it is none of them, the pair itself
    // is one setting.
    const Pair pair = splitPair(text);
    for (const ListCommand& command : kListCommands) {
        if (command.name == pair.first) {
            return writeList(state, command, pair.second);
        }
    }
    return applySetting(kSettings, pair, state);
}

}  // namespace

std::string runTextCommand(const Model& model, State& state, std::string_view command) {
    // Queries go first. An empty reply counts as an answer as well, since the optional holds a
    // text.
    if (const std::optional<std::string> strReply = read(model, state, command)) {
        return *strReply;
    }
    if (write(state, command)) {
        return "ok";
    }
    // Counted once for the command, however many of its pairs were unknown.
    ++state.nRejected;
    return "error";
}

std::string searchReply(const State& state) {
    return "index:" + state.strSerial + " ip:" + state.strAddress + " ip_netmask:" + state.strNetmask +
           " ip_gateway:" + state.strGateway + " ip_dnsip:" + state.strDns;
}

}  // namespace sim
