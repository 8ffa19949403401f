#pragma once

// What cameras of every family accept as an analyser and as an overlay text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct AnalyserRequest {
    int x;
    int y;
    int nWidth;
    int nHeight;
    int nType;
    int nPicWidth;
    int nPicHeight;

    /** The rectangle may not reach the last column or row. Without a valid one the whole picture is analysed. */
    bool hasValidRect() const;
    void log(const std::string& strIpAddr) const;
};

constexpr size_t kBytesPerOverlayCharacter = 2;

/**
 * The bytes of an overlay text given as "65,0,66,0", read as `decListToBytes` reads them; none when the position or
 * the number of characters is refused.
 */
std::vector<uint8_t> checkedOverlayBytes(int x, int y, std::string_view text, int nPicWidth, int nPicHeight);
/** Whether the text holds nothing but the numbers, signs, commas and blanks of such a list. */
bool isOverlayList(std::string_view text);
