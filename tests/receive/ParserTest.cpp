/*
 * Feeds hand-built camera byte streams to StreamParser and OneFrameReply and checks which frames
 * come out. A Protocol pairs a wire format with a valid curve block and a function that builds
 * frame n, so one test can run over several layouts. A frame's number is written into both its
 * line and its samples, and frameNumber turns it back into n or kTorn. Parsed collects these
 * numbers from a parser while the tests damage the stream. StreamParser hands on a frame once its
 * successor is in place, so the last frame fed is absent from the expected lists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "receive/OneFrameReply.h"
#include "receive/StreamParser.h"
#include "receive/WireBytes.h"
#include "support/OwnLog.h"
#include "support/Support.h"

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

// With 128 bytes of samples a frame is 10 + 1748 + 128 = 1886 bytes in udp() and 10 + 4 + 128 + 32
// = 174 in hs(). Offsets and log texts below hold these figures, so a new size must be carried
// over to them.
constexpr int kWidth = 16;
constexpr int kHeight = 4;
constexpr int kTorn = -1;

const Bytes kMagic = {0x00, 0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x7F};

/** Sample i of frame n is 100 n + i, and word 4 of its line is n. */
Bytes samplesOf(int nFrame) {
    std::vector<int> samples;
    samples.reserve(kWidth * kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        // The values of two frames do not overlap: frame 1 holds 100 to 163, frame 2 holds 200 to
        // 263. Samples mixed from both match neither.
        samples.push_back(100 * nFrame + i);
    }
    return wordBytes(samples);
}

Bytes lineOf(int nFrame, size_t nSize) {
    return Bytes{0x55, 0xAA, 0x38, 0x00} + wordBytes({nFrame}) + Bytes(nSize - 6, 0xEE);
}

int frameNumber(const ReceivedFrame& frame) {
    const int nFrame = frame.line.word(4);
    const Bytes samples = wordBytes({frame.samples.begin(), frame.samples.end()});
    // The samples are checked against the number that the line claims, so a frame joined from two
    // others comes out as kTorn.
    return frame.line.hasHeader() && samples == samplesOf(nFrame) ? nFrame : kTorn;
}

struct Protocol {
    WireFormat format;
    Bytes curves;
    Bytes (*fnFrame)(int nFrame);

    Bytes frames(int nFirst, int nLast) const {
        Bytes bytes;
        for (int nFrame = nFirst; nFrame <= nLast; ++nFrame) {
            bytes = bytes + fnFrame(nFrame);
        }
        return bytes;
    }
};

Protocol udp() {
    return {udpFormat(kWidth, kHeight), fiveCurves(), [](int n) { return kMagic + lineOf(n, 1748) + samplesOf(n); }};
}

Protocol hs() {
    return {hsFormat(kWidth, kHeight), headedCurves({{0, 1, {10, 20, 30, 40}}, {1, 1, {11, 21, 31, 41}}}),
            [](int n) { return kMagic + Bytes(4, 0xEE) + samplesOf(n) + lineOf(n, 32); }};
}

Protocol port4960() {
    return {port4960Format(kWidth, kHeight), fiveCurves(), [](int n) { return lineOf(n, 32) + samplesOf(n); }};
}

struct Parsed {
    // The callback captures this, so a Parsed must stay where it was built. The members it fills
    // are declared before the parser and outlive it.
    explicit Parsed(const Protocol& protocol, const Bytes& bytes = {},
                    std::shared_ptr<const CurveTable> pKnownCurves = nullptr)
        : parser(
              protocol.format,
              [this](ReceivedFrame&& frame) {
                  numbers.push_back(frameNumber(frame));
                  pCurves = frame.pCurves;
              },
              std::move(pKnownCurves)) {
        parser.feed(bytes);
    }

    std::vector<int> numbers;
    std::shared_ptr<const CurveTable> pCurves;
    StreamParser parser;
};

Bytes without(Bytes bytes, size_t nAt, size_t nCount) {
    bytes.erase(bytes.begin() + nAt, bytes.begin() + nAt + nCount);
    return bytes;
}

Bytes with(Bytes bytes, size_t nAt, const Bytes& extra) {
    bytes.insert(bytes.begin() + nAt, extra.begin(), extra.end());
    return bytes;
}

Bytes doubled(const Bytes& bytes, size_t nAt, size_t nCount) {
    return with(bytes, nAt, {bytes.begin() + nAt, bytes.begin() + nAt + nCount});
}

}  // namespace

TEST(StreamParser, HandsOnEveryFrameThatHasASuccessorHoweverTheBytesAreCut) {
    for (const Protocol& protocol : {udp(), hs(), port4960()}) {
        const Bytes stream = protocol.curves + protocol.frames(1, 5);
        // Pieces of 1 and 7 bytes split markers and words between calls; 1000000 exceeds the
        // stream and passes it in one call.
        for (const size_t nPiece : {1, 7, 1472, 1000000}) {
            Parsed parsed(protocol);
            for (size_t nAt = 0; nAt < stream.size(); nAt += nPiece) {
                parsed.parser.feed(std::span(stream).subspan(nAt, std::min(nPiece, stream.size() - nAt)));
            }
            ASSERT_THAT(parsed.numbers, ElementsAre(1, 2, 3, 4));
            EXPECT_EQ(parsed.pCurves->curve(1)[3], protocol.curves == hs().curves ? 41 : 2003);
        }
    }
    EXPECT_EQ(support::countInLog("ERROR!"), 0);
}

TEST(StreamParser, NeverHandsOnAFrameThatLostOrGainedBytesAndRecoversAtOnce) {
    for (const Protocol& protocol : {udp(), hs(), port4960()}) {
        const size_t nSize = protocol.fnFrame(0).size();
        const Bytes frames = protocol.frames(1, 6);
        // One parser takes all the damaged streams in turn, so each round also checks recovery
        // from the one before. Frame 6 of a round may be completed by frame 1 of the next, so the
        // matcher looks for members and not for an exact list.
        Parsed parsed(protocol, protocol.curves);
        // Damage begins between byte 10 of frame 2 and byte 9 of frame 3 and covers at most nSize
        // - 1 bytes. Frame 1 with the first 10 bytes after it, and frames 5 and 6, thus stay
        // whole.
        for (size_t nAt = nSize + 10; nAt < 2 * nSize + 10; nAt += 1 + nSize / 200) {
            for (const size_t nCount : {size_t{1}, size_t{2}, size_t{33}, nSize - 1}) {
                for (const Bytes& damaged : {without(frames, nAt, nCount), doubled(frames, nAt, nCount),
                                             with(frames, nAt, Bytes(nCount, 0x77))}) {
                    parsed.numbers.clear();
                    parsed.parser.feed(damaged);
                    ASSERT_THAT(parsed.numbers, AllOf(Not(Contains(kTorn)), Contains(1), Contains(5)))
                        << nCount << " bytes at " << nAt << ", frames of " << nSize;
                }
            }
        }
    }
}

TEST(StreamParser, NoticesLossesThatAddUpToWholeFrames) {
    const Protocol protocol = udp();
    const Bytes frames = protocol.frames(1, 6);
    // 1886 bytes in all, from the ends of frames 2 and 3.
    const Bytes twoLosses = without(without(frames, 3 * 1886 - 1000, 943), 2 * 1886 - 1000, 943);
    // The later cut is made first so that the offset of the earlier one still holds. Frames 2 and
    // 3 shrink to 943 bytes each, which puts frame 4 exactly 1886 bytes after frame 2; only the
    // marker of frame 3 in between shows the loss.
    EXPECT_THAT(Parsed(protocol, protocol.curves + twoLosses).numbers, ElementsAre(1, 4, 5));

    // From the middle of frame 2 to the middle of frame 3: only the system knows of that.
    Parsed parsed(protocol, protocol.curves);
    // 900 bytes of frame 2 and the last 986 of frame 3 make 1886, so the length and the markers
    // look right. markLoss has to come between the two feeds, where the gap is.
    parsed.parser.feed(std::span(frames).first(1886 + 900));
    parsed.parser.markLoss();
    parsed.parser.feed(std::span(frames).subspan(2 * 1886 + 900));
    EXPECT_THAT(parsed.numbers, ElementsAre(1, 4, 5));
}

TEST(StreamParser, LogsWhyTcpFramesWereLost) {
    const Protocol protocol = hs();
    const Bytes junk(400, 0x77);
    // Frame 3 shrinks to 170 bytes and frame 6 grows to 177, the lengths in the log. Frame 8 is
    // lost as well, because junk stands where its successor should begin.
    const Parsed parsed(protocol, protocol.curves + junk + protocol.frames(1, 2) +
                                      without(protocol.frames(3, 5), 50, 4) +
                                      with(protocol.frames(6, 8), 50, Bytes(3)) + junk + protocol.frames(9, 10));
    EXPECT_THAT(parsed.numbers, ElementsAre(1, 2, 4, 5, 7, 9));
    for (const char* szLine : {"ERROR! Length betweent 2 frames is 170, is NOT FRAMESIZE[174]",
                               "ERROR! Length betweent 2 frames is 177, is NOT FRAMESIZE[174]",
                               "ERROR! Cannot find first frame.", "ERROR! Cannot find second frame."}) {
        EXPECT_GE(support::countInLog(szLine), 1) << szLine;
    }
}

TEST(StreamParser, RefusesCurvesThatWereDamagedOnTheWay) {
    const Bytes five = fiveCurves();
    // In turn: a lost datagram, a repeated one, entry 5 falling to 0 between 1004 and 1006, a
    // negative length, and 255 curves of 0x00010100 = 65792 bytes each.
    const std::pair<Protocol, Bytes> kDamaged[] = {
        {udp(), without(five, 60000, 1472)},
        {udp(), doubled(five, 120000, 1472)},
        {udp(), with(without(five, 10, 2), 10, wordBytes({0}))},
        {hs(), Bytes{1} + wordBytes({-2, -1})},
        {hs(), Bytes{255} + wordBytes({0x0100, 1})},
    };
    for (const auto& [protocol, curves] : kDamaged) {
        const Parsed parsed(protocol, curves + protocol.frames(1, 4));
        EXPECT_TRUE(parsed.parser.isRefused()) << &protocol - &kDamaged[0].first;
        EXPECT_THAT(parsed.numbers, IsEmpty());
    }
    Parsed overrun(udp(), Bytes(five.begin(), five.begin() + 1472));
    overrun.parser.markLoss();
    EXPECT_TRUE(overrun.parser.isRefused());
}

TEST(StreamParser, AcceptsCurvesThatAreTheCamerasOwn) {
    // The fall to 0 is at entry 30 here and at entry 5 in the refused block of the test above; the
    // place makes the difference.
    const Bytes fallingAt30 = with(without(fiveCurves(), 60, 2), 60, wordBytes({0}));
    const std::pair<Protocol, Bytes> kSound[] = {
        {udp(), fallingAt30},
        {udp(), fiveCurves() + Bytes(768)},
        {port4960(), fallingAt30 + Bytes(768)},
        {hs(), headedCurves({{0, 1, {5, 6, 4, 7}}})},
        {hs(), headedCurves({{0, 1, {5, 6, 4, 7}}}) + Bytes(100, 0x77)},
        {hs(), headedCurves({})},
        {hs(), Bytes{1} + wordBytes({3, 0, 0, 1, 3, 500}) + Bytes{9}},
    };
    for (const auto& [protocol, curves] : kSound) {
        EXPECT_THAT(Parsed(protocol, curves + protocol.frames(1, 3)).numbers, ElementsAre(1, 2));
    }
    ASSERT_TRUE(support::settleOwnLog());
    // Two of the blocks fall from 6 to 4 at entry 2. Such a fall is logged but does not make the
    // parser refuse the curves.
    EXPECT_EQ(support::copiesInLog("ERROR! Curve[0], element[2] format error\n"), 2);
}

TEST(StreamParser, TakesFallingUdpCurvesThatAreNotFollowedByAFrameWhenTheCameraSendsThemAgain) {
    const Protocol protocol = udp();
    const Bytes fallingAt30 = with(without(fiveCurves(), 60, 2), 60, wordBytes({0}));
    const Bytes stream = fallingAt30 + Bytes(768) + protocol.frames(1, 3);
    const Parsed first(protocol, stream);
    ASSERT_TRUE(first.parser.isRefused());
    // The same bytes are refused at first and taken once the parser is given the curves of the
    // refused attempt to compare with.
    EXPECT_THAT(Parsed(protocol, stream, first.parser.curves()).numbers, ElementsAre(1, 2));

    // The two copies must come in direct succession: this attempt leaves curves that differ at
    // entry 30, so the falling ones are refused again.
    const Parsed other(protocol, fiveCurves() + Bytes(2) + protocol.frames(1, 3), first.parser.curves());
    EXPECT_TRUE(Parsed(protocol, stream, other.parser.curves()).parser.isRefused());
}

TEST(OneFrameReply, YieldsAFrameOnlyWhenItBeginsRightAfterTheCurves) {
    for (const Protocol& protocol : {udp(), hs()}) {
        OneFrameReply whole(protocol.format);
        for (const uint8_t nByte : protocol.curves + protocol.fnFrame(7)) {
            ASSERT_FALSE(whole.isComplete());
            whole.feed({&nByte, 1});
        }
        ASSERT_TRUE(whole.isComplete());
        EXPECT_EQ(frameNumber(whole.frame().value()), 7);

        OneFrameReply shifted(protocol.format);
        // Two zero bytes move the frame off its place, and a single reply is not searched for a
        // marker further on. Each of the two formats logs this once.
        shifted.feed(protocol.curves + Bytes(2) + protocol.fnFrame(7));
        EXPECT_FALSE(shifted.frame());
    }
    ASSERT_TRUE(support::settleOwnLog());
    EXPECT_EQ(support::copiesInLog("ERROR! Invalid frame header!"), 2);

    OneFrameReply tooLong(hs().format);
    tooLong.feed(headedCurves({{0, 1, std::vector<int>(1000)}}) + hs().fnFrame(7));
    EXPECT_TRUE(tooLong.isRefused());
    EXPECT_FALSE(tooLong.isComplete());
}

TEST(Parsers, SurviveRandomBytesRichInMarkers) {
    std::mt19937 random(1);
    const Protocol protocol = hs();
    const Bytes sound = protocol.curves + protocol.frames(1, 4);
    for (int nRound = 0; nRound < 400; ++nRound) {
        Bytes bytes = sound;
        for (int nEdit = 0; nEdit < 4; ++nEdit) {
            // The curve block is 5 + 2 * 14 = 33 bytes, so about half of the edits fall on it or
            // just behind it. A marker in place of one byte lengthens the stream by 9.
            const size_t nAt = random() % (random() % 2 == 0 ? 40 : bytes.size());
            bytes =
                with(without(bytes, nAt, 1), nAt, random() % 2 == 0 ? kMagic : Bytes{static_cast<uint8_t>(random())});
        }
        EXPECT_LE(Parsed(protocol, bytes).numbers.size(), 4U);
        OneFrameReply reply(protocol.format);
        reply.feed(bytes);
        if (reply.isComplete()) {
            reply.frame();
        }
    }
}
