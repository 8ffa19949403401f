/*
 * Looks up message parameters as text or integers, and carries addresses as decimal text.
 */
#include "model/KeyValues.h"

#include <bit>
#include <charconv>
#include <cstdint>

#include "runtime/Text.h"

std::string valueOf(const ParamMap& params, std::string_view key) {
    const auto found = params.find(key);
    return found != params.end() ? found->second : std::string();
}

int intOf(const ParamMap& params, std::string_view key) {
    return stringToInt(valueOf(params, key));
}

std::string addressToText(const void* pVariable) {
    return std::to_string(std::bit_cast<uintptr_t>(pVariable));
}

// Text with no leading digits, or a number too large for an address, leaves 0 and so gives null.
void* textToAddress(std::string_view text) {
    uintptr_t nAddress = 0;
    std::from_chars(text.data(), text.data() + text.size(), nAddress);
    return std::bit_cast<void*>(nAddress);
}
