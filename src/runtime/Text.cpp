#include "runtime/Text.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "runtime/Log.h"

namespace {

/** Switches the calling thread, and no other, to the "C" locale while it lives. */
class PlainLocale {
public:
    PlainLocale() : m_previous(uselocale(plain())) {}
    PlainLocale(const PlainLocale&) = delete;
    PlainLocale& operator=(const PlainLocale&) = delete;
    ~PlainLocale() { uselocale(m_previous); }

private:
    static locale_t plain() {
        static locale_t s_locale = newlocale(LC_ALL_MASK, "C", nullptr);
        return s_locale;
    }

    locale_t m_previous;
};

/** Runs `fnParse`, which works like strtol, and accepts a result within the range of `Number`. */
template <class Number, class Parse>
Number parseNumber(std::string_view text, bool* pOk, Parse fnParse) {
    const std::string strText(text);
    const PlainLocale locale;
    char* pEnd = nullptr;
    const auto value = fnParse(strText.c_str(), &pEnd);
    const bool bOk = pEnd != strText.c_str() && value >= std::numeric_limits<Number>::lowest() &&
                     value <= std::numeric_limits<Number>::max();
    if (pOk != nullptr) {
        *pOk = bOk;
    }
    return bOk ? static_cast<Number>(value) : 0;
}

template <class Format>
std::string joinBytes(std::span<const uint8_t> bytes, Format fnFormat) {
    std::string strList;
    for (const uint8_t nByte : bytes) {
        strList += (strList.empty() ? "" : ",") + fnFormat(nByte);
    }
    return strList;
}

}  // namespace

std::string formatString(const char* szFormat, ...) {
    va_list args;
    va_start(args, szFormat);
    std::string strText = formatStringV(szFormat, args);
    va_end(args);
    return strText;
}

std::string formatStringV(const char* szFormat, va_list args) {
    const PlainLocale locale;
    char szText[kMaxFormattedLength + 1] = {};
    std::vsnprintf(szText, sizeof szText, szFormat, args);
    return szText;
}

int stringToInt(std::string_view text, bool* pOk) {
    return parseNumber<int>(text, pOk,
                            [](const char* szText, char** ppEnd) { return std::strtoll(szText, ppEnd, 10); });
}

float stringToFloat(std::string_view text, bool* pOk) {
    return parseNumber<float>(text, pOk, [](const char* szText, char** ppEnd) { return std::strtof(szText, ppEnd); });
}

std::string bytesToDecList(std::span<const uint8_t> bytes) {
    return joinBytes(bytes, [](uint8_t nByte) { return std::to_string(nByte); });
}

std::string bytesToHexList(std::span<const uint8_t> bytes) {
    return joinBytes(bytes, [](uint8_t nByte) { return formatString("%02X", nByte); });
}

std::vector<uint8_t> decListToBytes(std::string_view text) {
    std::vector<uint8_t> vecBytes;
    for (const std::string& strPiece : splitString(text, ",")) {
        bool bOk = false;
        const int nValue = stringToInt(strPiece, &bOk);
        if (bOk) {
            vecBytes.push_back(static_cast<uint8_t>(nValue));
        }
    }
    return vecBytes;
}

std::vector<std::string> splitString(std::string_view text, std::string_view delimiter) {
    std::vector<std::string> vecPieces;
    for (size_t nEnd = text.find(delimiter); nEnd != std::string_view::npos; nEnd = text.find(delimiter)) {
        vecPieces.emplace_back(text.substr(0, nEnd));
        text.remove_prefix(nEnd + delimiter.size());
    }
    vecPieces.emplace_back(text);
    return vecPieces;
}

std::string base64encode(std::string_view bytes) {
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    constexpr size_t kBytesPerLine = 57;

    if (bytes.empty()) {
        logError("strlen(str) is 0, in ::base64encode");
    }
    std::string strEncoded;
    for (size_t nAt = 0; nAt < bytes.size(); nAt += 3) {
        const std::string_view group = bytes.substr(nAt, 3);
        uint32_t nBits = 0;
        for (size_t i = 0; i < group.size(); ++i) {
            nBits |= static_cast<uint32_t>(static_cast<uint8_t>(group[i])) << (16 - 8 * i);
        }
        for (size_t i = 0; i < 4; ++i) {
            strEncoded += i <= group.size() ? kAlphabet[(nBits >> (18 - 6 * i)) & 0x3F] : '=';
        }
        if ((nAt + group.size()) % kBytesPerLine == 0) {
            strEncoded += "\r\n";
        }
    }
    return strEncoded;
}
