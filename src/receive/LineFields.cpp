#include "receive/LineFields.h"

#include <cstddef>
#include <cstring>

namespace {

/** The record's pointers all lie before this offset. */
constexpr size_t kFirstLineWord = 0x20;

// Record offset and width; line offset, first bit and bit count; factor.
// clang-format off
constexpr LineField kCommonFields[] = {
    {0x2C, 32, {0x04, 0, 8}},       {0x30, 32, {0x05, 0, 1}},       {0x34, 32, {0x05, 1, 1}, 256},
    {0x38, 32, {0x05, 2, 1}, 256},  {0x3C, 32, {0x06, 0, 4}},       {0x40, 32, {0x06, 4, 4}},
    {0x44, 32, {0x07, 0, 8}, 256},  {0x48, 32, {0x08, 0, 2}},       {0x4C, 16, {0x08, 2, 2}},
    {0x4E, 16, {0x08, 4, 12}},      {0x50, 16, {0x0A, 0, 8}},       {0x52, 16, {0x0C}},
    {0x54, 16, {0x0E}},             {0x56, 16, {0x10}},             {0x58, 16, {0x12}},
    {0x5C, 32, {0x14, 0, 4}},       {0x60, 32, {0x14, 4, 4}},       {0x64, 32, {0x15, 0, 8}, 256},
    {0x68, 32, {0x16, 0, 8}},       {0x6C, 32, {0x17, 0, 2}},       {0x70, 32, {0x17, 2, 2}},
    {0x74, 32, {0x17, 4, 2}},       {0x78, 32, {0x17, 6, 2}, 256},  {0x7C, 16, {0x18, 0, 1}},
    {0x80, 16, {0x1A}},             {0x82, 16, {0x1C}},             {0x84, 32, {0x1E, 0, 2}},
    {0x88, 32, {0x1E, 2, 1}},       {0x8C, 32, {0x1E, 3, 1}},       {0x90, 32, {0x1E, 4, 1}},
    {0x94, 32, {0x1E, 5, 1}},       {0x98, 32, {0x1E, 6, 2}},       {0x9C, 32, {0x1F, 6, 1}},
    {0xA0, 32, {0x1F, 7, 1}},       {0xA4, 16, {0x20}},             {0xA8, 32, {0x22}},
    {0xAC, 32, {0x24}},             {0xB0, 32, {0x26}},             {0xB4, 32, {0x28, 0, 2}},
    {0xB8, 32, {0x28, 3, 13}},      {0xD0, 16, {0x2A, 0, 2}},       {0xD2, 16, {0x2A, 2, 2}},
    {0xD4, 16, {0x2A, 4, 4}},       {0xD6, 16, {0x2B, 0, 8}, 256},  {0xD8, 16, {0x2C}},
    {0xDA, 16, {0x2E}},             {0xDC, 16, {0x30}},             {0xDE, 16, {0x32}},
    {0xE0, 16, {0x36}},             {0xE2, 16, {0x38}},             {0xE4, 16, {0x3A}},
    {0xE6, 16, {0x3C}},             {0xE8, 16, {0x3E}},             {0xEA, 16, {0x40}},
    {0xEC, 32, {0x42, 0, 2}},       {0xF0, 32, {0x43, 0, 2}, 256},  {0xF4, 16, {0x44}},
    {0xF6, 16, {0x46}},             {0xF8, 16, {0x48}},             {0xFA, 16, {0x4A}},
    {0xFC, 16, {0x4C}},             {0xFE, 16, {0x52}},             {0x100, 32, {0x54}},
    {0x104, 16, {0x58}},            {0x106, 16, {0x56}},            {0x118, 32, {0x60}},
};
// clang-format on

}  // namespace

void setRecordWord(RgbAndMeasureData& record, size_t nRecordOffset, int nWidth, int32_t nValue) {
    const size_t nPlace = offsetof(RgbAndMeasureData, aLineWords1) + nRecordOffset - kFirstLineWord;
    std::memcpy(reinterpret_cast<uint8_t*>(&record) + nPlace, &nValue, nWidth / 8);
}

void copyLineFields(const ParmLine& line, std::span<const LineField> fields, RgbAndMeasureData& record) {
    for (const LineField& field : fields) {
        setRecordWord(record, field.nRecordOffset, field.nWidth, line.bits(field.bits) * field.nFactor);
    }
}

void copyCommonFields(const ParmLine& line, const ParamMeasure& measure, RgbAndMeasureData& record) {
    copyLineFields(line, kCommonFields, record);
    setRecordWord(record, 0x28, 32, -1);
    setRecordWord(record, 0x7E, 16, line.bits({0x19, 0, 8}) * 256 + line.bits({0x18, 1, 7}));
    setRecordWord(record, 0xBC, 32, measure.nEmiss);
    setRecordWord(record, 0xC0, 32, measure.nDistance);
    setRecordWord(record, 0xC4, 32, measure.nHumidity);
    setRecordWord(record, 0xC8, 32, measure.nBgTemp);
    setRecordWord(record, 0xCC, 32, measure.nBgTempSwitch);
}
