#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

/** The two forms of the block of curves that precedes a stream or a single frame. */
enum class CurveBlock {
    /** The older families: the curves of gears 1 to 5, 12288 entries each, and nothing else. */
    FiveGears,
    /** The newer families: count and length, then range, gear, a length that is not relied on and the entries of each.
     */
    WithHeader,
};

struct CurveStruct {
    int nRange = 0;
    int nGear = 0;
    std::vector<int16_t> samples{};

    bool operator==(const CurveStruct&) const = default;
};

/** The calibration curves of one curve block. It never changes, so frames on any thread may share it. */
class CurveTable {
public:
    static constexpr size_t kHeaderSize = 5;
    static constexpr size_t kGears = 5;
    static constexpr size_t kFiveGearsSize = 122880;
    static constexpr size_t kMaxBlockSize = 16 * 1024 * 1024;

    /** The size of the block that `header` begins, `kHeaderSize` included; nothing for an impossible one. */
    static std::optional<size_t> parseCurveHeader(std::span<const uint8_t> header);

    /** `block` has the size that its form demands. Faults of the newer families' curves are logged. */
    CurveTable(CurveBlock form, std::span<const uint8_t> block);

    /** Whether no curve ever falls. */
    bool checkCurves() const;
    /** The first curve of that range and gear. */
    std::optional<size_t> findCurveIndex(int nRange, int nGear) const;
    /** Empty when there is no such curve. */
    std::span<const int16_t> curve(size_t nIndex) const;

    bool operator==(const CurveTable&) const = default;

private:
    void parseCurves(std::span<const uint8_t> block);

    std::vector<CurveStruct> m_curves;
};
