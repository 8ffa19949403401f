/*
 * Checks which functions each camera type offers, how measuring ranges turn into text, and whether
 * a copied frame message stands on its own. The first test compares a whole support table per type
 * with a string of digits, and the second probes just outside those tables. The last one destroys
 * messages step by step and asks the memory tracker whether anything is left.
 */
#include <gmock/gmock.h>

#include "model/Messages.h"

using testing::ElementsAre;

TEST(FunctionSupport, EveryTypeOffersItsFunctions) {
    // One digit for each key: 1 with video only, 2 with raw frames only, 4 with both, added up.
    const std::pair<int, std::string> aTypes[] = {
        {0, "124777677775677767770077007775550555777777777777777777770072222666666667770000000000"},
        {1, "124777677775677767777777007775550555777777777777777777770072222666666667770000000000"},
        {2, "124777677775677767770077007775550555777777777777777777770077777666666667777777770000"},
        {3, "124777677775677767777777777777770505777777777777777777777772222666666667777777777777"},
        {4, "020222222220222270000000002220000000222222222222222222220022222222222222220000000000"},
        {5, "124777677775677767770077007775550555777777777777777777777072222666666667770000000000"},
        {6, "124777677775677767770077007775550555777777777777777777777072222666666667770000000007"},
        {7, "124777677775677760000000007775550555777777777777777777777072222666666667770000000007"},
        {8, "020222222220222200000000002220000000222222222222222222220022222222222222220000000000"},
        {9, "020222222220222270000000002220000000222222222222222222220222222222222222220000000007"},
        {10, "020222222220222270000000002220000000222222222222222222220222222222222222220000000007"},
        {11, "124777677775677767777777777777770505777777777777777777777772222666666667777777777707"},
        {13, "124777677775677767770077777775550505777777777777777777777772222666666667770000007707"},
        {14, "124777677775677760000000777075550505777777777777777777777772222666666667770000007700"},
        {15, "124777677775677760000000777777770505777777777777777777777772222666666667777777777707"},
        {16, "124777677775677760000000777775550505777777777777777777777772222666666667777777777707"},
        {17, "124777677775677767777777777777770505777777777777777777777777777666666667777777777777"},
        {18, "124777677775677767777777777777777505777777777777777777777772222666666667777777777777"},
    };
    for (const auto& [nType, strExpected] : aTypes) {
        // findVariant gives null for a number it does not know, as the next test shows, so aTypes
        // may list known types only.
        const DFS& table = *findVariant(nType)->pDFS;
        std::string strOffered;
        for (int nKey = 0; nKey < 84; ++nKey) {
            // Columns 0, 1 and 2 stand for video only, raw frames only and both. A key offered in
            // the last two gives 0 + 2 + 4 = 6, and one offered everywhere gives 7. One digit is
            // added per key, so an expected string needs exactly 84 of them, and the place of a
            // digit is its key.
            strOffered += std::to_string(table.isSupported(nKey, 0) + 2 * table.isSupported(nKey, 1) +
                                         4 * table.isSupported(nKey, 2));
        }
        EXPECT_EQ(strOffered, strExpected) << "type " << nType;
    }
}

TEST(FunctionSupport, UnknownTypesKeysAndStreamTypesOfferNothing) {
    // 12 is a gap within the numbers listed above, while -1 and 19 lie just outside both ends.
    for (const int nType : {-1, 12, 19}) {
        EXPECT_EQ(findVariant(nType), nullptr);
    }
    // The valid keys end at 83 and the columns at 2. Each pair leaves one of these ranges by a
    // single step and must give false.
    for (const auto& [nKey, nColumn] : {std::pair(-1, 0), {84, 0}, {4, -1}, {4, 3}}) {
        EXPECT_FALSE(support_tables::DFS_JX.isSupported(nKey, nColumn));
    }
}

TEST(DataCfg, ReportedRangesReplaceTheDefaultText) {
    basic::DataCfg cfg(variantOf(DeviceType::Kt17a384x288));
    // An empty list leaves the default text in place.
    cfg.setMeasureRanges({});
    EXPECT_EQ(cfg.strVskGearDesc, "-40\xA1\xE6~150\xA1\xE6&-40\xA1\xE6~550\xA1\xE6");
    // The ranges appear in the order given, joined by "&", in whole degrees: 150.4 becomes 150.
    // The leading 0 and 2 do not show in the text.
    cfg.setMeasureRanges({.rangeInfoVect = {{0, -20, 150.4F}, {2, 0, 350}}, .rangeGearVect = {}});
    EXPECT_EQ(cfg.strVskGearDesc, "-20\xA1\xE6~150\xA1\xE6&0\xA1\xE6~350\xA1\xE6");
}

TEST(FramePack, ACloneOwnsItsSamplesAndOutlivesItsSource) {
    const int16_t aSamples[] = {1, -2, 3};
    mu::OwnedMsg pMsg = createMsg<MSG_TYPE_Y16PARM_PACK>(
        {.pack = FramePack(defaultFrameRecords(), TrackedBuffer<int16_t>(aSamples), {})});
    mu::OwnedMsg pClone = pMsg->clone();
    // The source goes first, so samples that the clone merely pointed to would be gone by the time
    // they are read below.
    pMsg.reset();

    const RgbAndMeasureData& data = dataOf<MSG_TYPE_Y16PARM_PACK>(*pClone).pack.records().measureData;
    EXPECT_THAT(std::span(data.pY16Data, data.nY16DataLen), ElementsAre(1, -2, 3));
    EXPECT_EQ(data.pCurveData, nullptr);
    // Asking a message for the data of another type throws instead of misreading it.
    EXPECT_THROW(dataOf<MSG_TYPE_GET_KF>(*pClone), std::bad_cast);
    // The reference data points into the clone and must not be used from here on. The tracker
    // covers the whole process, so its list is empty only if no other tracked object is alive.
    pClone.reset();
    EXPECT_TRUE(MemTracker::instance().records().empty());
}
