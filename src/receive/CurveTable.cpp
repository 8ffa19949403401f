#include "receive/CurveTable.h"

#include <algorithm>
#include <cstring>

#include "runtime/Log.h"

namespace {

constexpr size_t kRecordHeaderSize = 6;

template <class T>
T numberAt(std::span<const uint8_t> bytes, size_t nOffset) {
    T value{};
    std::memcpy(&value, &bytes[nOffset], sizeof value);
    return value;
}

int curveCount(std::span<const uint8_t> header) {
    return header[0];
}

int32_t curveLength(std::span<const uint8_t> header) {
    return numberAt<int32_t>(header, 1);
}

std::vector<int16_t> entriesOf(std::span<const uint8_t> bytes) {
    std::vector<int16_t> entries(bytes.size() / sizeof(int16_t));
    std::copy_n(bytes.data(), entries.size() * sizeof(int16_t), reinterpret_cast<uint8_t*>(entries.data()));
    return entries;
}

}  // namespace

std::optional<size_t> CurveTable::parseCurveHeader(std::span<const uint8_t> header) {
    const int nCount = curveCount(header);
    const int32_t nLength = curveLength(header);
    logPlain("pCurvesStruct->curve_count=%d, pCurvesStruct->curve_length=%d", nCount, nLength);
    const uint64_t nSize = kHeaderSize + nCount * (static_cast<uint64_t>(nLength) + kRecordHeaderSize);
    if (nLength < 0 || nSize > kMaxBlockSize) {
        logError("Invalid curve header, curve_count=%d, curve_length=%d", nCount, nLength);
        return std::nullopt;
    }
    return nSize;
}

CurveTable::CurveTable(CurveBlock form, std::span<const uint8_t> block) {
    if (form == CurveBlock::WithHeader) {
        parseCurves(block);
        return;
    }
    constexpr size_t kLength = kFiveGearsSize / kGears;
    for (size_t nIndex = 0; nIndex < kGears; ++nIndex) {
        m_curves.push_back({0, static_cast<int>(nIndex) + 1, entriesOf(block.subspan(nIndex * kLength, kLength))});
    }
}

void CurveTable::parseCurves(std::span<const uint8_t> block) {
    const size_t nRecordSize = kRecordHeaderSize + curveLength(block);
    for (int nIndex = 0; nIndex < curveCount(block); ++nIndex) {
        const auto record = block.subspan(kHeaderSize + nIndex * nRecordSize, nRecordSize);
        CurveStruct curve{numberAt<int16_t>(record, 0), numberAt<int16_t>(record, 2),
                          entriesOf(record.subspan(kRecordHeaderSize))};
        logPlain("curve[index, range, gear, len]=[%d, %d, %d, %d]", nIndex, curve.nRange, curve.nGear,
                 numberAt<int16_t>(record, 4));
        const auto fall = std::is_sorted_until(curve.samples.begin(), curve.samples.end());
        if (fall != curve.samples.end()) {
            logError("Curve[%d], element[%d] format error\n", nIndex, static_cast<int>(fall - curve.samples.begin()));
        }
        m_curves.push_back(std::move(curve));
    }
}

bool CurveTable::checkCurves() const {
    return std::all_of(m_curves.begin(), m_curves.end(), [](const CurveStruct& curve) {
        return std::is_sorted(curve.samples.begin(), curve.samples.end());
    });
}

std::optional<size_t> CurveTable::findCurveIndex(int nRange, int nGear) const {
    for (size_t nIndex = 0; nIndex < m_curves.size(); ++nIndex) {
        if (m_curves[nIndex].nRange == nRange && m_curves[nIndex].nGear == nGear) {
            return nIndex;
        }
    }
    return std::nullopt;
}

std::span<const int16_t> CurveTable::curve(size_t nIndex) const {
    return nIndex < m_curves.size() ? m_curves[nIndex].samples : std::span<const int16_t>();
}
