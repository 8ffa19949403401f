#pragma once

// What the fuzzers share. Each defines `writeSeeds` and `runInput`; scripts/fuzz runs them.

#include <algorithm>
#include <span>
#include <string>

#include "receive/WireBytes.h"

/** The fuzzer's bytes, taken from the front. Numbers past the end are 0, so every input means something. */
class Input {
public:
    explicit Input(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool empty() const { return m_bytes.empty(); }

    /** Fewer at the end. */
    std::span<const uint8_t> takeBytes(size_t nCount) {
        const auto bytes = m_bytes.first(std::min(nCount, m_bytes.size()));
        m_bytes = m_bytes.subspan(bytes.size());
        return bytes;
    }

    std::span<const uint8_t> takeRest() { return takeBytes(m_bytes.size()); }

    template <class T = uint8_t>
    T take() {
        T value{};
        const auto bytes = takeBytes(sizeof value);
        std::copy(bytes.begin(), bytes.end(), reinterpret_cast<uint8_t*>(&value));
        return value;
    }

    /** One byte names the row. */
    template <class Row, size_t N>
    const Row& choose(const Row (&aRows)[N]) {
        return aRows[take() % N];
    }

private:
    std::span<const uint8_t> m_bytes;
};

/** The folder of inputs from which a fuzzer starts. */
class Seeds {
public:
    explicit Seeds(std::string strFolder) : m_strFolder(std::move(strFolder)) {}

    /** For a seed that the library's own code writes. */
    std::string nextPath() { return m_strFolder + "/" + std::to_string(m_nCount++); }
    void add(const Bytes& bytes);

private:
    std::string m_strFolder;
    int m_nCount = 0;
};

/** A wrong result is as much a finding as a crash. */
void require(bool bHolds, const char* szRule);

inline Bytes textBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

/** Well-formed inputs. Called only when the command line has --seeds=FOLDER. */
void writeSeeds(Seeds& seeds);
void runInput(Input input);
