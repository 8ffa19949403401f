/*
 * Tests an analyser rectangle and an overlay text against the picture size. Both checks begin with
 * the same corner test, which counts from zero and fails for a picture without width or height.
 */
#include "command/PictureRules.h"

#include "runtime/Log.h"
#include "runtime/Text.h"

namespace {

constexpr size_t kMaxOverlayCharacters = 50;

bool isInPicture(int x, int y, int nPicWidth, int nPicHeight) {
    return x >= 0 && x < nPicWidth && y >= 0 && y < nPicHeight;
}

}  // namespace

bool AnalyserRequest::hasValidRect() const {
    // The corner test comes first, so both differences are at least 1. With nPicWidth 384 and x
    // 10, a width of 373 passes and 374 does not.
    return isInPicture(x, y, nPicWidth, nPicHeight) && nWidth > 0 && nHeight > 0 && nWidth < nPicWidth - x &&
           nHeight < nPicHeight - y;
}

void AnalyserRequest::log(const std::string& strIpAddr) const {
    logPlain("x=%d, y=%d, width=%d, height=%d, type=%d, nPicWidth=%d, nPicHeight=%d, strIpAddr=%s", x, y, nWidth,
             nHeight, nType, nPicWidth, nPicHeight, strIpAddr.c_str());
}

bool isOverlayList(std::string_view text) {
    return text.find_first_not_of("0123456789,-+ ") == std::string_view::npos;
}

std::vector<uint8_t> checkedOverlayBytes(int x, int y, std::string_view text, int nPicWidth, int nPicHeight) {
    if (!isInPicture(x, y, nPicWidth, nPicHeight)) {
        return {};
    }
    std::vector<uint8_t> vecBytes = decListToBytes(text);
    const size_t nCharacters = vecBytes.size() / kBytesPerOverlayCharacter;
    // 100 bytes make 50 characters and pass; 102 make 51 and are refused.
    if (nCharacters == 0 || nCharacters > kMaxOverlayCharacters) {
        return {};
    }
    return vecBytes;
}
