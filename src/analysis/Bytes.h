#pragma once

// Records and arrays as the bytes of a file.

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace ZFileAnalysis {

static_assert(std::endian::native == std::endian::little, "The files hold records as they lie in memory.");

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

/** A type without padding, whose bytes are all its own. */
template <class T>
concept Storable = std::has_unique_object_representations_v<T>;

template <Storable T>
ByteView bytesOfArray(std::span<const T> values) {
    return {reinterpret_cast<const uint8_t*>(values.data()), values.size_bytes()};
}

template <Storable T>
ByteView bytesOf(const T& record) {
    return bytesOfArray(std::span<const T>(&record, 1));
}

void append(Bytes& bytes, ByteView more);

/** Moves the front of `bytes` into the values. False, and nothing is taken, when there are too few. */
template <Storable T>
bool takeArray(ByteView& bytes, std::span<T> values) {
    if (bytes.size() < values.size_bytes()) {
        return false;
    }
    if (!values.empty()) {
        std::memcpy(values.data(), bytes.data(), values.size_bytes());
    }
    bytes = bytes.subspan(values.size_bytes());
    return true;
}

template <Storable T>
bool take(ByteView& bytes, T& record) {
    return takeArray(bytes, std::span<T>(&record, 1));
}

/** CRC-32. */
uint32_t checksum(ByteView bytes);

constexpr size_t kSealSize = sizeof(uint32_t);

/** Appends the checksum of the bytes. */
void seal(Bytes& bytes);

/** Whether the bytes end with the checksum of the rest. */
bool isSealed(ByteView bytes);

template <Storable T>
constexpr size_t kSealedSize = sizeof(T) + kSealSize;

/** The record followed by its checksum. */
template <Storable T>
Bytes sealed(const T& record) {
    Bytes bytes;
    append(bytes, bytesOf(record));
    seal(bytes);
    return bytes;
}

/** The sealed record that the bytes begin with, if it is whole and undamaged. */
template <Storable T>
std::optional<T> unseal(ByteView bytes) {
    T record{};
    if (bytes.size() < kSealedSize<T> || !isSealed(bytes.first(kSealedSize<T>)) || !take(bytes, record)) {
        return std::nullopt;
    }
    return record;
}

}  // namespace ZFileAnalysis
