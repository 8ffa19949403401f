#pragma once

// Numbers are written and read in the "C" locale, whatever the host application has chosen.

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/** The longest text that `formatString` returns. */
constexpr size_t kMaxFormattedLength = 1023;

/** Formats as printf does and cuts the result at `kMaxFormattedLength`. */
[[gnu::format(printf, 1, 2)]] std::string formatString(const char* szFormat, ...);
[[gnu::format(printf, 1, 0)]] std::string formatStringV(const char* szFormat, va_list args);

/** The decimal number that the text begins with, after blanks; 0 when there is none or it does not fit. */
int stringToInt(std::string_view text, bool* pOk = nullptr);
float stringToFloat(std::string_view text, bool* pOk = nullptr);

/** "85,170" */
std::string bytesToDecList(std::span<const uint8_t> bytes);
/** "55,AA" */
std::string bytesToHexList(std::span<const uint8_t> bytes);
/** The low byte of each number of a comma-separated list; pieces that hold no number are skipped. */
std::vector<uint8_t> decListToBytes(std::string_view text);

/** The pieces between the delimiters, empty ones included. */
std::vector<std::string> splitString(std::string_view text, std::string_view delimiter);

/** Standard Base64 with CR LF after every 76 characters. */
std::string base64encode(std::string_view bytes);

/** The text of a fixed-size field, which need not be terminated. */
template <size_t N>
std::string_view fieldText(const char (&szField)[N]) {
    return {szField, strnlen(szField, N)};
}

/** Fills a fixed-size field with the text, cut to fit, and zeros. */
template <size_t N>
void setFieldText(char (&szField)[N], std::string_view text) {
    std::fill(szField + text.copy(szField, N - 1), szField + N, '\0');
}
