#pragma once

// The fields of the parameter line that go into the frame record as they are. Most have no known meaning and no name:
// they are known by their offset in the record when pointers have 4 bytes.

#include "receive/ParmLine.h"
#include "vantrel/expert_frame.h"

struct LineField {
    size_t nRecordOffset;
    /** Of the record's word, in bits. */
    int nWidth;
    LineBits bits;
    int nFactor = 1;
};

void copyLineFields(const ParmLine& line, std::span<const LineField> fields, RgbAndMeasureData& record);

/** What every line but the KT17A's holds, and the measurement conditions, which the record repeats. */
void copyCommonFields(const ParmLine& line, const ParamMeasure& measure, RgbAndMeasureData& record);

/** Writes the low `nWidth` bits of the value. */
void setRecordWord(RgbAndMeasureData& record, size_t nRecordOffset, int nWidth, int32_t nValue);

/** The record's word for the shutter temperature, which each family has at its own place in the line. */
constexpr size_t kRecordShutterTemp = 0xFE;
