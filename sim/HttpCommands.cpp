// The command protocol of the older families: GET /vb.htm?key=value&key=value.

#include <optional>

#include "sim/Commands.h"
#include "sim/Pairs.h"

namespace sim {

namespace {

constexpr std::string_view kRequestStart = "GET /vb.htm?";
constexpr std::string_view kRequestLineEnd = " HTTP/1.1\r\n";
constexpr std::string_view kSetPrefix = "ir_set_";
constexpr std::string_view kGetPrefix = "ir_get_";
constexpr size_t kGuardKeyLength = 19;

// write() tries these before its rule for the "ir_set_" prefix, so a key listed here is not first
// taken for a calibration value.
constexpr Setting kSettings[] = {
    {"ir_zoom", &State::nVideoZoom},
    {"ir_brightness", &State::nBrightness},
    {"ir_contrast", &State::nContrast},
    {"ir_palette", &State::nPalette},
    {"ir_focus", &State::nLastFocusCode},
    {"ir_set_stepping_motor", &State::nMotorPos},
    {"ir_cursor_mode", &State::nCursorMode},
    {"detailinfo1", &State::nAnalyserShown},
    {"ir_analyse_mode", &State::nAnalyseMode},
    {"ir_set_region_x", &State::nRegionX},
    {"ir_set_region_y", &State::nRegionY},
    {"ir_set_region_w", &State::nRegionWidth},
    {"ir_set_region_h", &State::nRegionHeight},
    {"ir_set_osd_enable", &State::nOsdEnabled},
    {"ir_set_switch_enable", &State::nAutoShutter},
    {"ir_set_single_switch", &State::nShutterClosed},
    {"ir_compensatetime", &State::nShutterInterval},
    {"ir_set_y16_fps", &State::nFrameRate},
    {"ir_set_dimming_algorithm", &State::nDimming},
    {"ir_vskgear", &State::nRange},
    {"ir_tmp_alarm_enable", &State::nAlarmEnabled},
    {"ir_set_tmp_alarm_value", &State::nAlarmMax},
    {"ir_set_tmp_alarm_max_value", &State::nAlarmMax},
    {"ir_set_tmp_alarm_min_value", &State::nAlarmMin},
    {"httpport", &State::nHttpPort},
    {"netip", nullptr, &State::strAddress},
    {"netmask", nullptr, &State::strNetmask},
    {"gateway", nullptr, &State::strGateway},
    {"dnsip", nullptr, &State::strDns},
    // Taken without any effect.
    {"ir_set_tmp_cf"},
    {"ir_shutter_switch"},
    {"sdformat"},
    {"ir_save_jpg"},
    {"ir_start_avi"},
    {"ir_stop_avi"},
};

// read() follows pNumber without a test, so each entry needs a number field.
constexpr Setting kAlarmReads[] = {
    {"ir_get_tmp_alarm_state", &State::nAlarmEnabled},
    {"ir_get_tmp_alarm_max_value", &State::nAlarmMax},
    {"ir_get_tmp_alarm_min_value", &State::nAlarmMin},
};

// The address keys differ in part from those over HTTP ("ip" here, "netip" there) but lead to the
// same fields.
constexpr Setting kDatagramSettings[] = {
    {"dhcp", &State::nDhcp},
    {"ip", nullptr, &State::strAddress},
    {"netmask", nullptr, &State::strNetmask},
    {"gateway", nullptr, &State::strGateway},
    {"dnsip", nullptr, &State::strDns},
};

std::string base64(std::string_view text) {
    constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string strCoded;
    // Each step takes six bits out of a 16-bit window made of the current byte and the next, or 0
    // after the last. For "Ma" the window 4D61 gives 19 and 22, then 6100 gives 4, so the digits
    // are "TWE".
    for (size_t nBit = 0; nBit < 8 * text.size(); nBit += 6) {
        const size_t nAt = nBit / 8;
        const unsigned nNext = nAt + 1 < text.size() ? static_cast<uint8_t>(text[nAt + 1]) : 0;
        strCoded += kDigits[(static_cast<uint8_t>(text[nAt]) << 8 | nNext) >> (10 - nBit % 8) & 63];
    }
    // Fills up to a multiple of four, so "TWE" becomes "TWE=". The outer remainder keeps a length
    // that already fits from getting four more.
    return strCoded.append((4 - strCoded.size() % 4) % 4, '=');
}

bool isAuthorised(const Options& options, std::string_view request) {
    const std::string strValue = "Basic " + base64(options.strUser + ":" + options.strPassword) + "\r\n";
    // The line breaks on both sides make the match cover a whole header line, so a longer value
    // does not pass. The space after the colon is optional.
    return request.find("\r\nAuthorization:" + strValue) != std::string_view::npos ||
           request.find("\r\nAuthorization: " + strValue) != std::string_view::npos;
}

/** Clients take the first '=' of the whole reply for that of the value, so no header may hold one. */
std::string httpReply(std::string_view status, const std::string& strBody) {
    return "HTTP/1.1 " + std::string(status) +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(strBody.size()) + "\r\n\r\n" + strBody;
}

/** The value is "x.y.count." and then each character's second and first byte. */
bool setOverlayText(State& state, std::string_view value) {
    const std::vector<std::string> vecNumbers = split(value, '.');
    // The size is tested before the count is read, and nothing in the state changes until the
    // count agrees with the parts. "10.20.2.0.65.0.66" has 3 + 2 * 2 = 7 parts.
    if (vecNumbers.size() < 3 || vecNumbers.size() != 3 + 2 * static_cast<size_t>(leadingNumber(vecNumbers[2]))) {
        return false;
    }
    state.nOsdX = leadingNumber(vecNumbers[0]);
    state.nOsdY = leadingNumber(vecNumbers[1]);
    state.strOsdText.clear();
    for (size_t nAt = 3; nAt < vecNumbers.size(); nAt += 2) {
        // Swaps the two bytes of each character and separates all numbers by commas: the parts 0,
        // 65, 0, 66 become "65,0,66,0".
        state.strOsdText += (nAt == 3 ? "" : ",") + vecNumbers[nAt + 1] + "," + vecNumbers[nAt];
    }
    return true;
}

// Returns false for a key or value that is not taken, which the caller reports as "NG". The order
// matters: the table and the special keys come before the general prefix.
bool write(State& state, const Pair& pair) {
    const auto& [strKey, strValue] = pair;
    if (applySetting(kSettings, pair, state)) {
        return true;
    }
    if (strKey == "ir_shutter") {
        ++state.nShutterCommands;
        return true;
    }
    if (strKey == "ir_save_param" || strKey == "ir_save_region_value" || strKey == "ir_save_calc_param") {
        ++state.nSaveCommands;
        return true;
    }
    if (strKey == "ir_enable_background_temp") {
        // The calibration knows this value under another key, so the pair is renamed on the way.
        return applyCalibration({"bg_temp_flag", strValue}, state);
    }
    if (strKey == "ir_set_osd") {
        return setOverlayText(state, strValue);
    }
    if (!strKey.starts_with(kSetPrefix)) {
        return false;
    }
    // A key of this length without a value is accepted and changes nothing.
    const bool bGuard = strKey.size() == kGuardKeyLength && strValue.empty();
    // The calibration's keys have no prefix, so it is cut off here, as read() does with "ir_get_".
    return bGuard || applyCalibration({strKey.substr(kSetPrefix.size()), strValue}, state);
}

// An empty result means that the pair is no known read, and the caller then tries it as a write.
std::optional<std::string> read(const Model& model, State& state, const Pair& pair) {
    const std::string& strKey = pair.first;
    // The value counts as well: "paratest" with any other value is not answered here.
    if (pair == Pair("paratest", "softwareversion")) {
        return "softwareversion=" + state.strVersion + "\n";
    }
    if (strKey == "ir_get_mac_addr") {
        return "ir_get_mac_addr=" + state.strSerial + "\n";
    }
    if (strKey == "gethttpport") {
        return "gethttpport=" + std::to_string(state.nHttpPort) + "\n";
    }
    if (strKey == "ir_get_calc_param") {
        return calibrationList(model, state);
    }
    for (const Setting& setting : kAlarmReads) {
        if (setting.key == strKey) {
            return pairText(strKey, state.*setting.pNumber) + "\n";
        }
    }
    // An unknown name after "ir_get_" ends as no result. write() does not know it either, so the
    // client gets "NG".
    const int* pValue =
        strKey.starts_with(kGetPrefix) ? findCalibration(state, strKey.substr(kGetPrefix.size())) : nullptr;
    return pValue != nullptr ? std::optional(pairText(strKey, *pValue) + "\n") : std::nullopt;
}

}  // namespace

bool isWholeHttpRequest(std::string_view bytes) {
    // The blank line after the headers completes a request, and no body is waited for.
    return bytes.find("\r\n\r\n") != std::string_view::npos;
}

std::string runHttpRequest(const Model& model, const Options& options, State& state, std::string_view request) {
    const size_t nQueryEnd = request.find(kRequestLineEnd);
    // The fixed start cannot contain the line's end, so once both are found the query's length
    // below cannot go negative.
    if (!request.starts_with(kRequestStart) || nQueryEnd == std::string_view::npos || !isWholeHttpRequest(request)) {
        ++state.nRejected;
        return httpReply("400 Bad Request", "");
    }
    // Comes after the test of the form, so a malformed request gets 400 whatever its credentials.
    if (!isAuthorised(options, request)) {
        ++state.nRejected;
        return httpReply("401 Unauthorized", "");
    }
    std::string strBody;
    for (const Pair& pair : splitPairs(request.substr(kRequestStart.size(), nQueryEnd - kRequestStart.size()))) {
        // Pairs are carried out in order and independently: one that is refused adds an "NG" line
        // and a rejection, but neither undoes earlier pairs nor stops later ones. The status stays
        // 200, so a client has to read the lines.
        if (const std::optional<std::string> strValues = read(model, state, pair)) {
            strBody += "OK " + *strValues;
        } else if (write(state, pair)) {
            strBody += "OK " + pair.first + "\n";
        } else {
            ++state.nRejected;
            strBody += "NG " + pair.first + "\n";
        }
    }
    return httpReply("200 OK", strBody);
}

void runAddressDatagram(State& state, std::string_view text) {
    // The text ends at the first zero, or with the datagram if there is none.
    for (const Pair& pair : splitPairs(text.substr(0, text.find('\0')), ',')) {
        // Each refused pair counts once, and the others still take effect.
        state.nRejected += applySetting(kDatagramSettings, pair, state) ? 0 : 1;
    }
}

}  // namespace sim
