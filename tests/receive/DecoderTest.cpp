/*
 * Runs decoders on parameter lines made by hand and compares the records they fill with expected
 * texts, word by word. A line is joined with samples and a curve table into a frame; the decoder
 * first selects the curve for it and then decodes it. Helpers turn the records into strings short
 * enough for a table of cases. The decoder is kept between frames, so tests that decode repeatedly
 * also check what it remembers, such as the gear in use or a reference temperature. Some refusals
 * and choices are visible in the log, whose lines are counted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "receive/PullerKind.h"
#include "receive/WireBytes.h"
#include "runtime/Text.h"
#include "support/OwnLog.h"
#include "support/Support.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/** Offsets and 16-bit values. */
using LineWords = std::vector<std::pair<size_t, int>>;

// 75541 does not fit into 16 bits: for gear 5 nKF is expected as 75541 - 65536 = 10005, while the
// block of the Kt12b case has the whole number at offset 52. The entries 9001, 9002 and 9003 turn
// up for gears 1, 2 and 3.
constexpr CalcParmInfo kCalibration{25,    1100000000, 120000000, 13000, 14500, 150, 165, 95,  60,   9001, 9002,
                                    9003,  9004,       75541,     110,   -220,  330, 440, 550, 1500, 2500, 1999,
                                    -3250, 780,        2,         -55,   1,     0,   17,  501, 602,  703};

/** No two bytes alike, but: JX2 format, range 2, gear 2, and temperatures on both sides of zero. */
ParmLine lineWith(const LineWords& changes) {
    Bytes bytes(128);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // As 73 is odd, the values stay distinct modulo 256, and a decoder that reads at a wrong
        // offset gets a wrong number. Offset 0x20, for example, gets the bytes 73 and 146, which
        // make the word 0x9249.
        bytes[i] = static_cast<uint8_t>(i * 73 + 41);
    }
    LineWords words = {{0x00, 0xAA55}, {0x02, 0x38}, {0x04, 0x064D}, {0x10, 352}, {0x12, 187},
                       {0x2A, 0x7326}, {0x36, -71},  {0x3E, -83},    {0x44, 305}, {0x4E, -150},
                       {0x50, -42},    {0x52, -200}, {0x54, -31},    {0x56, 248}};
    // The changes go last, so that they overwrite a default at the same offset.
    words.insert(words.end(), changes.begin(), changes.end());
    for (const auto& [nOffset, nValue] : words) {
        // Takes the first two bytes of the int, which are its low half on a little-endian machine;
        // -71 is stored as 0xFFB9.
        std::memcpy(&bytes[nOffset], &nValue, 2);
    }
    return ParmLine(bytes);
}

// One decoder and the curve table offered to it. Both last longer than a frame, so successive
// calls of decode act like the frames of one stream.
class Decoding {
public:
    explicit Decoding(PullerKind kind, std::string_view strDeviceClass = "")
        : pDecoder(traitsOf(kind).fnMakeDecoder(strDeviceClass, 384, 288)) {}

    // Makes a new table object even when the block equals the last one, which lets a test tell a
    // new table from new contents.
    void setCurves(CurveBlock form, const Bytes& block) { m_pCurves = std::make_shared<CurveTable>(form, block); }

    FramePack decode(const LineWords& changes = {}, const std::optional<CalcParmInfo>& calibration = kCalibration) {
        ReceivedFrame frame{lineWith(changes), TrackedBuffer<int16_t>(384 * 288), m_pCurves};
        // The curve has to be selected while the frame is still whole, as the next line moves it
        // away. The answer is kept for tests that ask whether this frame called for a new
        // calibration.
        bAskedForCalibration = pDecoder->selectCurve(frame);
        return pDecoder->decode(std::move(frame), calibration);
    }

    Tracked<FrameDecoder> pDecoder;
    bool bAskedForCalibration = false;

private:
    std::shared_ptr<CurveTable> m_pCurves = std::make_shared<CurveTable>(CurveBlock::FiveGears, fiveCurves());
};

/** "offset:value" for each 32-bit word that differs from the other record's. */
std::string differingWords(const void* pWords, const void* pOther, int nBegin, int nEnd, const char* szFormat) {
    std::string strText;
    // nBegin only shifts the offsets that are printed; reading starts at the pointers themselves.
    for (int nOffset = 0; nOffset < nEnd - nBegin; nOffset += 4) {
        int32_t nWord = 0;
        // Copying the bytes works for fields of whatever type. The value printed is the first
        // record's, so a word that is zero there and set in the other appears as 0.
        std::memcpy(&nWord, static_cast<const char*>(pWords) + nOffset, 4);
        if (std::memcmp(&nWord, static_cast<const char*>(pOther) + nOffset, 4) != 0) {
            strText += (strText.empty() ? "" : " ") + formatString(szFormat, nBegin + nOffset, nWord);
        }
    }
    return strText;
}

// Compared with a zeroed block, a word that stays zero is not printed. An offset absent from an
// expected text, such as 12 in the first case, is therefore a check that the word is 0.
std::string blockText(const Y16ParmBasicData& block) {
    const Y16ParmBasicData zero{};
    return differingWords(&block, &zero, 0, 504, "%d:%d");
}

/** With the offsets that the record has when pointers have 4 bytes. */
std::string recordText(const RgbAndMeasureData& record, const RgbAndMeasureData& other) {
    // Starting at the field itself keeps the width of pointers in front of it from shifting the
    // offsets. The end is exclusive, so the last word compared is at 464, printed as 1D0.
    return differingWords(record.aLineWords1, other.aLineWords1, 32, 468, "%X:%X");
}

// Temperatures can appear twice, as an integer before the slash and in degrees after it: 248 and
// 24.8. %g leaves out trailing zeros, hence -20.
std::string measureText(const ParamMeasure& m) {
    return formatString("%d %d %d %d %d %d %d %d %d / %g %g %g %g %g %g", m.nShutterTemp, m.nAmbientTemp, m.nJpmTemp,
                        m.nAuxTemp, m.nRefTemp, m.nGear, m.nKF, m.nChangedRtemp, m.nStateWord, m.fK1, m.fK2, m.fB0,
                        m.fB2, m.fAmbientTemp, m.fShutterTemp);
}

struct Case {
    PullerKind kind;
    const char* szDeviceClass;
    // Laid over the defaults of lineWith, so an empty list means the default line.
    LineWords changes;
    // In the cases with a JX-format line, offsets 84, 88 and 92 hold 1, -3 and 7: these are 1.999,
    // -3.25 and 7.8 with their fractions cut off. Elsewhere the calibration's own 1999, -3250 and
    // 780 stand there.
    const char* szBlock;
    // The kinds take the same field from different words: nShutterTemp is the -200 of 0x52 for Jx,
    // but the 305 of 0x44 for the Net kinds. Where the firmware reports hundredths, 305 is cut to
    // 30 before it becomes a float, so the text has 3 and not 3.05.
    const char* szMeasure;
    /** Where it differs from `kJxRecord`; the KT17A's from zero. */
    const char* szRecord;
};

// clang-format off
constexpr const char* kJxRecord =
    "28:FFFFFFFF 2C:4D 34:100 38:100 3C:F 40:D 44:2800 48:1 4C:BA70000 50:DE950003 54:1607027 58:BB 5C:D 60:D "
    "64:2600 68:6F 70:2 74:3 78:200 7C:4A000001 80:6E25DC93 84:3 88:1 90:1 94:1 98:2 A4:9249 A8:24DB AC:B66D "
    "B0:48FF B4:1 B8:1B52 BC:5F C0:19 C4:3C C8:FFFFFFC9 CC:1 D0:10002 D4:73000002 D8:9047FEB5 DC:B46B22D9 "
    "E0:6A21FFB9 E4:8E45FCB3 E8:B269FFAD EC:3 F4:681F0131 F8:8C43FAB1 FC:FF381ED5 100:FFE1 104:F88A41 118:D289";
// Shared by the Net640x480Hs cases, whatever their device class. The upper half of word FC shows
// which shutter temperature was taken: FF6A is the -150 of offset 0x4E, where kJxRecord has FF38,
// the -200 of 0x52.
constexpr const char* kHsRecord =
    "FC:FF6A1ED5 19C:1 1A8:2 1B0:3 1B4:1F 1B8:2B1 1BC:43 1C0:2D5 1C4:1 1C8:3 1CC:100 1D0:93";

// Word 0x04 with bit 15 makes a JX-format line; word 0x22 of 0x0A1E is the firmware that reports hundredths.
const Case kCases[] = {
    {PullerKind::Jx, "", {},
     "0:384 4:288 8:95 16:60 20:25 24:248 28:246 36:248 40:-200 44:50 48:3874 52:9002 56:1100000000 60:120000000 "
     "64:13000 68:14500 72:150 76:165 80:1500 84:1999 88:-3250 92:780 96:-28087",
     "-200 248 37449 305 0 2 9002 -42 0 / 1500 2.5 -22 7.8 24.8 -20",
     ""},
    {PullerKind::Jx, "", {{0x04, 0x864D}},
     "0:384 4:288 8:95 16:60 20:25 24:248 28:246 36:248 40:-200 44:89 48:3734 52:9002 56:1100000000 60:120000000 "
     "64:13000 68:14500 72:150 76:165 80:1500 84:1 88:-3 92:7 96:-28087 100:34365 104:6351",
     "-200 248 37449 305 0 2 9002 -42 0 / 1500 2.5 -22 7.8 24.8 -20",
     ""},
    {PullerKind::Jx2, "", {},
     "0:384 4:288 8:95 16:60 20:25 24:248 28:246 36:248 40:-200 44:50 48:3874 52:9002 56:1100000000 60:120000000 "
     "64:13000 68:14500 72:150 76:165 80:1500 84:1999 88:-3250 92:780 96:-28087 104:-42",
     "-200 248 37449 305 0 2 9002 -42 0 / 1500 2.5 -22 7.8 24.8 -20",
     "B8:6D4 114:FFFFFFD6 124:641B 128:D 12C:A 130:6 134:F 138:1 13C:1 140:1 144:1AD1 148:AC63 14C:3EF5 150:D087 "
     "154:1 158:62 15C:AB 160:F4 164:18CF863D 178:61 180:1 188:3 190:3CF3 194:85 198:10100"},
    {PullerKind::Net640x480, "", {},
     "0:384 4:288 8:95 16:60 20:25 24:248 28:246 36:248 40:-200 44:-989 48:73 52:9002 56:1100000000 60:120000000 "
     "64:13000 68:14500 72:150 76:165 80:1500 84:1999 88:-3250 92:780 96:-28087",
     "305 -1 37449 352 0 2 9002 187 9949 / 1500 2.5 -2.2 7.8 30.5 -20",
     ""},
    {PullerKind::Net640x480, "", {{0x04, 0x864D}},
     "0:384 4:288 8:95 16:60 20:25 24:248 28:246 36:248 40:-200 44:124 48:4842 52:9002 56:1100000000 60:120000000 "
     "64:13000 68:14500 72:150 76:165 80:1500 84:1 88:-3 92:7 96:-28087 100:34365 104:6351",
     "305 -1 37449 352 0 2 9002 187 9949 / 1500 2.5 -2.2 7.8 30.5 -20",
     ""},
    {PullerKind::Kt12b384x288, "", {{0x2A, 0x7356}, {0x6E, 0x0001}},
     "0:384 4:288 8:95 16:60 20:25 24:-55 36:-200 40:248 52:75541 56:1100000000 60:120000000 80:1500 84:1999 "
     "88:-3250 92:780 136:2500 140:550 180:-200 184:248 188:-200",
     "-200 248 37449 305 0 5 10005 -42 0 / 1500 2.5 55 7.8 24.8 -20",
     "D4:73000005 19C:1"},
    {PullerKind::Net800x600, "", {{0x2A, 0x7316}},
     "0:384 4:288 8:95 16:60 20:25 24:248 28:246 36:248 40:-200 44:-956 48:28157 52:9001 56:1100000000 "
     "60:120000000 64:13000 68:14500 72:150 76:165 80:1500 84:1999 88:-3250 92:780 96:-28087",
     "305 -1 37449 352 0 1 9001 187 0 / 1500 2.5 1.1 7.8 30.5 -20",
     "D4:73000001"},
    {PullerKind::Net800x600, "", {{0x22, 0x0A1E}},
     "0:384 4:288 8:95 16:60 20:25 24:248 28:246 36:248 40:-20 44:-118 48:243 52:9002 56:1100000000 60:120000000 "
     "64:13000 68:14500 72:150 76:165 80:1500 84:1999 88:-3250 92:780 96:-28087",
     "30 -1 37449 352 0 2 9002 187 0 / 1500 2.5 -2.2 7.8 3 -2",
     "A8:A1E FC:FFEC1ED5"},
    {PullerKind::Net800x600, "", {{0x04, 0x864D}},
     "0:384 4:288 8:95 16:60 20:25 24:248 28:246 36:248 40:-200 44:124 48:4842 52:9002 56:1100000000 60:120000000 "
     "64:13000 68:14500 72:150 76:165 80:1500 84:1 88:-3 92:7 96:-28087 100:34365 104:6351",
     "305 -1 37449 352 0 2 9002 187 0 / 1500 2.5 -2.2 7.8 30.5 -20",
     ""},
    {PullerKind::Net640x480Hs, "NETHS", {},
     "0:384 4:288 8:95 16:60 20:25 24:248 28:17 36:248 40:-150 44:-831 48:29829 52:9001 56:1100000000 60:120000000 "
     "64:13000 68:14500 72:150 76:165 80:1500 84:1999 88:-3250 92:780 96:-28087 136:2500 140:110 180:305 184:352 "
     "188:-42",
     "305 -150 37449 352 65494 2 9001 187 9949 / 1500 2.5 1.1 7.8 30.5 -15",
     kHsRecord},
    {PullerKind::Net640x480Hs, "JXHS", {{0x04, 0x864D}},
     "0:384 4:288 8:95 16:60 20:25 24:248 28:246 36:248 40:-150 44:-831 48:3909 52:9001 56:1100000000 60:120000000 "
     "64:13000 68:14500 72:150 76:165 80:1500 84:1 88:-3 92:7 96:-28087 100:34365 104:6351",
     "305 -150 37449 352 65494 2 9001 187 9949 / 1500 2.5 1.1 7.8 30.5 -15",
     kHsRecord},
    {PullerKind::Net640x480Hs, "NET640x480VELMOHS", {},
     "0:384 4:288 8:95 16:60 20:25 24:248 28:17 36:248 40:-150 44:-831 48:29829 52:9001 56:1100000000 60:120000000 "
     "64:13000 68:14500 72:150 76:165 80:1500 84:1999 88:-3250 92:780 96:-28087 136:2500 140:110 180:305 184:-150 "
     "188:305",
     "305 -150 37449 352 65494 2 9001 187 9949 / 1500 2.5 1.1 7.8 30.5 -15",
     kHsRecord},
    {PullerKind::Net640x480Hs, "NET384x288NOCLIPHS", {},
     "0:384 4:288 8:95 16:60 20:25 24:-55 28:17 36:187 40:305 52:9001 56:1100000000 60:120000000 64:13000 68:14500 "
     "72:150 76:165 80:1500 84:1999 88:-3250 92:780 96:37449 100:-28087 104:6351 108:2 136:2500 140:110 180:305 "
     "184:305 188:305 224:501 228:602 232:703",
     "305 -150 37449 352 65494 2 9001 187 9949 / 1.5 0.25 1.1 7.8 30.5 -15",
     kHsRecord},
    {PullerKind::Kt17a384x288Hs, "KT17A384x288", {},
     "0:384 4:288 8:95 16:60 20:25 24:-71 28:17 36:-71 40:-83 52:9001 56:1100000000 60:120000000 64:13000 68:14500 "
     "72:150 76:165 80:1500 84:1999 88:-3250 92:780 108:1 136:2500 140:110 180:18173 184:8921 188:46187 192:10000 "
     "200:1 208:1 212:64691 216:100",
     "0 0 0 0 0 1 9001 0 9949 / 1500 2.5 1.1 -0.11 0 0",
     "4C:BA70000 50:3 A8:8C431ED5 D0:10000 D4:2 1A8:1"},
};
// clang-format on

}  // namespace

TEST(Decoders, FillTheRecords) {
    // The default line decoded by Jx is the base that other kinds are compared with. It is checked
    // in full first, since the shorter texts in the table say nothing about words that agree with
    // it.
    const RgbAndMeasureData jxRecord = Decoding(PullerKind::Jx).decode().records().measureData;
    EXPECT_EQ(recordText(jxRecord, {}), kJxRecord);
    for (const Case& test : kCases) {
        // Names the index of the case in any failure below.
        SCOPED_TRACE(&test - kCases);
        const FramePack pack = Decoding(test.kind, test.szDeviceClass).decode(test.changes);
        const ExpertFrameInfo& records = pack.records();
        EXPECT_EQ(blockText(records.parmBasicData), test.szBlock);
        EXPECT_EQ(measureText(records.paramMeasure), test.szMeasure);
        const bool bKt17a = test.kind == PullerKind::Kt17a384x288Hs;
        EXPECT_EQ(recordText(records.measureData, bKt17a ? RgbAndMeasureData{} : jxRecord), test.szRecord);
        // The calibration has to reach the records byte for byte; its scaled values are in
        // paramMeasure.
        EXPECT_EQ(std::memcmp(&records.calcParmInfo, &kCalibration, sizeof kCalibration), 0);

        const ParamMeasure& m = records.paramMeasure;
        // These come out alike for every case, so they are checked here and not repeated in each
        // szMeasure.
        EXPECT_THAT((std::array<int, 8>{m.nWidth, m.nHeight, m.nEmiss, m.nEmissivity, m.nBgTempSwitch, m.nBgTemp,
                                        m.nHumidity, m.nDistance}),
                    ElementsAre(384, 288, 95, 95, 1, -55, 60, 25));
        // The six distance coefficients each have a scale of their own: 1100000000 / 10^9 = 1.1,
        // 120000000 / 10^8 = 1.2, 13000 / 10^4 = 1.3, 14500 / 10^3 = 14.5, 150 / 100 = 1.5 and 165
        // / 10 = 16.5.
        EXPECT_THAT((std::array{m.fK3, m.fK4, m.fDisA0, m.fDisA1, m.fDisB0, m.fDisB1, m.fDisC0, m.fDisC1}),
                    ElementsAre(1.999F, -3.25F, 1.1F, 1.2F, 1.3F, 14.5F, 1.5F, 16.5F));
    }
}

TEST(Decoders, RefuseALineWithoutItsHeader) {
    // The numbers are running totals, so the order of the rows matters: the first three kinds
    // refuse silently, and each later one adds a line.
    const std::pair<PullerKind, int> kLogged[] = {{PullerKind::Jx, 0},
                                                  {PullerKind::Kt12b384x288, 0},
                                                  {PullerKind::Net800x600, 0},
                                                  {PullerKind::Jx2, 1},
                                                  {PullerKind::Net640x480, 2},
                                                  {PullerKind::Net640x480Hs, 3},
                                                  {PullerKind::Kt17a384x288Hs, 4}};
    for (const auto& [kind, nLinesSoFar] : kLogged) {
        const Decoding decoding(kind);
        EXPECT_TRUE(decoding.pDecoder->accepts(lineWith({})));
        // 0x0138 differs from the valid 0x38 only in the byte at 0x03, so the whole word has to be
        // compared.
        EXPECT_FALSE(decoding.pDecoder->accepts(lineWith({{0x02, 0x0138}})));
        // A copy within a second of the last is counted a second later.
        EXPECT_TRUE(support::awaitCopiesInOwnLog("WARNING! Invalid Y16 data head.", nLinesSoFar));
        EXPECT_EQ(support::copiesInLog("WARNING! Invalid Y16 data head."), nLinesSoFar);
    }
    // A line that a silent kind wrote late would have escaped the checks in the loop; it would
    // show in this total.
    ASSERT_TRUE(support::settleOwnLog());
    EXPECT_EQ(support::copiesInLog("WARNING! Invalid Y16 data head."), 4);
}

TEST(Decoders, GiveNoCurveWithoutACalibrationAndSaturateAnAbsurdOne) {
    Decoding decoding(PullerKind::Jx2);
    // Without a calibration the samples still come through, 384 * 288 = 110592 of them, and only
    // the curve is left out.
    const FramePack uncalibrated = decoding.decode({}, std::nullopt);
    EXPECT_EQ(uncalibrated.samples().size(), 110592U);
    EXPECT_THAT(uncalibrated.curve(), IsEmpty());

    CalcParmInfo absurd = kCalibration;
    absurd.recvK3 = INT32_MAX;
    // With the largest 16-bit value at 0x56 the correction goes far beyond 32 bits. It has to stop
    // at INT32_MAX and not wrap round.
    EXPECT_EQ(decoding.decode({{0x56, 32767}}, absurd).records().parmBasicData.Correction2, INT32_MAX);
}

TEST(OlderDecoders, TakeCurveAndCoefficientsByGear) {
    Decoding decoding(PullerKind::Jx);
    EXPECT_THAT(decoding.decode({{0x2A, 0x70}}).curve(), IsEmpty());
    // The order of the rows matters. Gear 6 has no curve of its own but keeps the gear in use
    // before it, here 3, and with it that gear's nKF. Gear 0 gets the curve and nKF of gear 1.
    const std::array<int, 3> kGearCurveAndKF[] = {{0, 1000, 9001}, {3, 3000, 9003}, {6, 3000, 9003}, {5, 5000, 10005}};
    for (const auto& [nGear, nFirstEntry, nKF] : kGearCurveAndKF) {
        const FramePack pack = decoding.decode({{0x2A, nGear << 4}});
        ASSERT_EQ(pack.curve().size(), 12288U);
        EXPECT_EQ(pack.curve().front(), nFirstEntry);
        EXPECT_EQ(pack.records().paramMeasure.nKF, nKF);
    }

    // New tables: the same curves again, then those of a camera that has been replaced.
    decoding.setCurves(CurveBlock::FiveGears, fiveCurves());
    // The loop ended on gear 5, so neither gear nor contents change, and a new table object alone
    // does not call for a calibration.
    decoding.decode({{0x2A, 0x50}});
    EXPECT_FALSE(decoding.bAskedForCalibration);
    decoding.setCurves(CurveBlock::FiveGears, fiveCurves(7));
    // Gear 6 again keeps the gear before it, now 5, but reads it from the new tables: 5000 + 7.
    // The changed contents call for a calibration although the gear in effect is the same.
    EXPECT_EQ(decoding.decode({{0x2A, 0x60}}).curve().front(), 5007);
    EXPECT_TRUE(decoding.bAskedForCalibration);
}

TEST(OlderDecoders, Net640x480CorrectsForTheDriftSinceTheLastShutter) {
    Decoding decoding(PullerKind::Net640x480);
    // All coefficients are zero except recvK4, whose 1000 amounts to a factor of 1. Correction2 is
    // then the plain difference between the temperature at 0x10 and its reference. The shutter
    // state is in the upper byte of the word at 0x16.
    const auto correction = [&](int nTemp, int nShutterState) {
        CalcParmInfo calibration{};
        calibration.recvK4 = 1000;
        const FramePack pack = decoding.decode({{0x10, nTemp}, {0x16, nShutterState << 8}, {0x2A, 0x30}}, calibration);
        return pack.records().parmBasicData.Correction2;
    };
    // The calls build on one another. The first frame makes 300 the reference, and state 2 leaves
    // it, so 320 gives 20. State 1 moves it to 330, so 340 gives 10. After restart, 250 counts as
    // a first frame again.
    EXPECT_EQ(correction(300, 0), 0);
    EXPECT_EQ(correction(320, 2), 20);
    EXPECT_EQ(correction(330, 1), 0);
    EXPECT_EQ(correction(340, 0), 10);
    decoding.pDecoder->restart();
    EXPECT_EQ(correction(250, 0), 0);
}

TEST(NewerDecoders, FindTheCurveOfRangeAndGearInEveryNewTable) {
    Decoding decoding(PullerKind::Net640x480Hs);
    const auto curve = [&](int nRange, int nGear) {
        const FramePack pack = decoding.decode({{0x2A, nRange | nGear << 4}});
        EXPECT_EQ(pack.records().measureData.nVskGear, nRange);
        // Copied, because the pack that owns the curve ends with this call.
        return std::vector(pack.curve().begin(), pack.curve().end());
    };
    // Each entry gives range, gear and the values of its curve.
    decoding.setCurves(CurveBlock::WithHeader, headedCurves({{0, 1, {1, 2}}, {1, 1, {3, 4}}, {1, 2, {5, 6}}}));
    // The first frame's calibration is the one read at the connection; a new range or gear needs its own.
    for (int nFrame = 0; nFrame < 2; ++nFrame) {
        EXPECT_THAT(curve(1, 2), ElementsAre(5, 6));
        EXPECT_FALSE(decoding.bAskedForCalibration);
        // Two frames leave one line, as the choice is logged when it is made and not for each
        // frame. Indices count from 0, so [2] is the third entry.
        EXPECT_EQ(support::countInLog("Use HsCurve[2], range=1, gear=2"), 1);
    }
    EXPECT_THAT(curve(1, 1), ElementsAre(3, 4));
    EXPECT_TRUE(decoding.bAskedForCalibration);
    // Returning to an earlier pair counts as a change too: the comparison is with the frame
    // before, not with all pairs seen.
    EXPECT_THAT(curve(1, 2), ElementsAre(5, 6));
    EXPECT_TRUE(decoding.bAskedForCalibration);

    decoding.setCurves(CurveBlock::WithHeader, headedCurves({{0, 1, {1, 2, 3}}, {1, 2, {7, 8, 9}}}));
    // Range and gear are the same as in the last frame, yet the new table has to be searched: the
    // entry has moved to index 1 and has three values.
    EXPECT_THAT(curve(1, 2), ElementsAre(7, 8, 9));
    // A pair that is not in the table falls back to entry 0, with an error in the log.
    EXPECT_THAT(curve(3, 2), ElementsAre(1, 2, 3));
    EXPECT_EQ(support::countInLog("ERROR! Cannot find curve by CurveStruct[range=3, gear=2, len=0], use 0"), 1);

    decoding.setCurves(CurveBlock::WithHeader, headedCurves({}));
    // An empty table has no entry 0 to fall back to, so the frame goes without a curve.
    EXPECT_THAT(curve(3, 2), IsEmpty());
}
