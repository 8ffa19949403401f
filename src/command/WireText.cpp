/*
 * Tests texts against a fixed set of characters and requests against a size, and changes neither.
 * The character test is silent; the checks of lists and maps apply it to their entries and log one
 * line however many fail.
 */
#include "command/WireText.h"

#include <algorithm>

#include "runtime/Log.h"

bool isAcceptableAddress(std::string_view text) {
    constexpr std::string_view kAllowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.-_";
    // "cam-1" passes, "cam&x=1" fails at the '&'.
    return text.find_first_not_of(kAllowed) == std::string_view::npos;
}

bool checkAddresses(std::initializer_list<std::string_view> texts) {
    const bool bAcceptable = std::all_of(texts.begin(), texts.end(), isAcceptableAddress);
    if (!bAcceptable) {
        logError("Request refused: an address holds a character that is not allowed");
    }
    return bAcceptable;
}

bool checkParameters(const ParamMap& params) {
    // Stops at the first bad entry; an empty map passes.
    const bool bAcceptable = std::all_of(params.begin(), params.end(), [](const auto& entry) {
        return isAcceptableAddress(entry.first) && isAcceptableAddress(entry.second);
    });
    if (!bAcceptable) {
        logError("Request refused: a parameter holds a character that is not allowed");
    }
    return bAcceptable;
}

bool checkRequestLength(std::string_view request, size_t nMaxLength) {
    // A request of exactly nMaxLength bytes still fits.
    const bool bFits = request.size() <= nMaxLength;
    if (!bFits) {
        logError("Request refused: it is longer than %zu bytes", nMaxLength);
    }
    return bFits;
}
