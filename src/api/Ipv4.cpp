#include "api/Ipv4.h"

#include <optional>

#include "runtime/Text.h"

namespace {

constexpr size_t kMaxLength = 15;
constexpr int kPartCount = 4;
constexpr int kMaxPart = 255;

std::optional<uint32_t> parseIpv4(std::string_view text) {
    if (text.size() > kMaxLength || text.find_first_not_of("0123456789.") != std::string_view::npos) {
        return std::nullopt;
    }
    uint32_t nAddress = 0;
    int nParts = 0;
    for (const std::string& strPart : splitString(text, ".")) {
        if (strPart.empty()) {
            continue;
        }
        bool bOk = false;
        const int nPart = stringToInt(strPart, &bOk);
        if (!bOk || nPart > kMaxPart) {
            return std::nullopt;
        }
        nAddress = nAddress << 8 | static_cast<uint32_t>(nPart);
        ++nParts;
    }
    return nParts == kPartCount ? std::optional(nAddress) : std::nullopt;
}

}  // namespace

bool isValidIpv4(std::string_view text) {
    return parseIpv4(text).has_value();
}

int ipv4Octet(std::string_view text, int nPart) {
    return static_cast<uint8_t>(ipv4ToUint(text) >> (8 * (kPartCount - 1 - nPart)));
}

uint32_t ipv4ToUint(std::string_view text) {
    return parseIpv4(text).value_or(0);
}
