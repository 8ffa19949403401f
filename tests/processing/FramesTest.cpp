/*
 * Sends raw frames, video packets and requests through the processing thread and checks what the
 * application's callbacks receive. Harness stands in for the application: a test sets its
 * callbacks, posts messages, and looks at the results once feed, ask or settle has returned.
 * Callbacks run on the processing thread, so one that blocks or throws affects what comes after
 * it, and several tests do just that. A test frame holds samples of 200, or 20 degrees, unless a
 * test changes them.
 */
#include <future>

#include "imaging/MapperVariants.h"
#include "imaging/TestVideo.h"
#include "processing/Harness.h"

using support::countInLog;
using testing::ElementsAre;

namespace {

/** Holds the processing thread in a callback, as a stalled application would, until it is let go. */
class Stall {
public:
    // May be called again and again: after the release it returns at once, so one release also
    // lets all later callbacks pass.
    void hold() const { m_released.wait(); }
    // Only one call is allowed, as a promise throws when it is set twice.
    void release() { m_release.set_value(); }

private:
    // Must stay above m_released, whose initialiser takes the future from it.
    std::promise<void> m_release;
    std::shared_future<void> m_released = m_release.get_future();
};

// Copies the pixels, so that a test can look at them after the callback has returned.
Bytes bytesOf(const RgbFrameInfo& picture) {
    return {picture.data, picture.data + picture.size};
}

TEST(RawFrames, EachCallbackGetsItsTurnEvenAfterOneThrows) {
    // Static because the expert callback below is a plain function pointer, whose lambda can
    // capture nothing. It is cleared in case the test runs more than once in a process.
    static std::vector<std::string> s_vecCalls;
    s_vecCalls.clear();
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_RAW);
    deal.fnPicture = [](const RgbFrameInfo& picture) {
        s_vecCalls.emplace_back("picture");
        // 331776 is 384 * 288 pixels of three bytes each.
        EXPECT_THAT(picture, testing::FieldsAre(testing::NotNull(), 331776, 384, 288));
        throw std::runtime_error("application bug");
    };
    void* pHandle = nullptr;
    // The handle leads to its DataDeal only while this callback runs; the packet callback, which
    // comes later, finds null. What is thrown here is not even a std::exception, and the expert
    // callback must still get its turn.
    deal.fnRawFrame = [&](const Y16FrameInfo& frame) {
        s_vecCalls.emplace_back("raw");
        pHandle = frame.handle;
        EXPECT_NE(DataDeal::ofFrameHandle(pHandle), nullptr);
        throw 1;
    };
    deal.fnPacket = [&](const H264PacketInfo&) {
        s_vecCalls.emplace_back("packet");
        EXPECT_EQ(DataDeal::ofFrameHandle(pHandle), nullptr);
    };
    deal.cfg.pExpertFrameCallback = [](const ExpertFrameInfo* pFrame, void* pUnused) {
        s_vecCalls.emplace_back("expert");
        EXPECT_EQ(pUnused, nullptr);
        EXPECT_EQ(pFrame->calcParmInfo.recvK1, 12);
        // The last of the 384 * 288 = 110592 samples, so the whole frame has to be there.
        EXPECT_EQ(pFrame->measureData.pY16Data[110591], 200);
    };
    deal.open();
    TestFrame frame(deal.cfg);
    frame.records.calcParmInfo.recvK1 = 12;

    EXPECT_EQ(deal.askWith<MSG_TYPE_GET_KF>(frame), Fate::Done);
    deal.postPacket({});
    deal.settle();
    EXPECT_THAT(s_vecCalls, ElementsAre("picture", "raw", "expert", "packet"));
}

TEST(RawFrames, TheRecordCarriesTheCamerasState) {
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_BOTH);
    deal.fnPicture = [](const RgbFrameInfo&) { ADD_FAILURE() << "pictures come from the video"; };
    Y16FrameInfo info{};
    deal.fnRawFrame = [&](const Y16FrameInfo& frame) { info = frame; };
    TestFrame frame(deal.cfg);
    frame.records.measureData.nFocusing = 1;
    // The state word counts as a whole, not bit by bit: 1 and 3 set flag A, 2 and 3 set flag B,
    // but 5 sets neither although its lowest bit is set.
    for (const auto& [nStateWord, nFlagA, nFlagB] : {std::tuple{1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {5, 0, 0}}) {
        frame.records.paramMeasure.nStateWord = nStateWord;
        deal.feed(frame);
        EXPECT_EQ(std::tie(info.count, info.width, info.height, info.focusing, info.flagA, info.flagB),
                  std::tuple(110592, 384, 288, 1, nFlagA, nFlagB));
    }
}

TEST(RawFrames, NothingOfAnEndedStreamOrOfTheWrongSizeIsDelivered) {
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_BOTH);
    int nCallbacks = 0;
    deal.fnRawFrame = [&](const Y16FrameInfo&) { ++nCallbacks; };
    deal.fnPacket = [&](const H264PacketInfo&) { ++nCallbacks; };
    // Offers one packet and one frame, and returns how many of the two arrived. The exchange sets
    // the count back to 0 for the next call.
    const auto deliveredOf = [&](const TestFrame& frame) {
        deal.postPacket(Bytes{1});
        deal.feed(frame);
        return std::exchange(nCallbacks, 0);
    };
    const TestFrame frame(deal.cfg);
    EXPECT_EQ(deliveredOf(frame), 2);
    // The frame has the size of another camera type, so only the packet arrives.
    EXPECT_EQ(deliveredOf(TestFrame(variantOf(DeviceType::Net))), 1);
    deal.ask<MSG_TYPE_CLOSE_STREAM>();
    EXPECT_EQ(deliveredOf(frame), 0);
    deal.open();
    EXPECT_EQ(deliveredOf(frame), 2);
    // With the number one lower, the same packet and frame belong to an earlier stream, although a
    // stream is open.
    --deal.cfg.nStreamSerial;
    EXPECT_EQ(deliveredOf(frame), 0);
}

TEST(RawFrames, AFrameThatHadToQueueIsSkipped) {
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_BOTH);
    TestFrame frame(deal.cfg);
    TestFrame queued(deal.cfg);
    queued.at(0, 0) = 1;
    bool bQueuedSeen = false;
    // Posts the marked frame while the first is still being processed, so it has to wait its turn.
    // If it is delivered after all, it posts nothing, which ends the round, and the next round
    // tries again.
    deal.fnRawFrame = [&](const Y16FrameInfo& info) {
        bQueuedSeen = info.data[0] == 1;
        if (!bQueuedSeen) {
            deal.postFrame(queued);
        }
    };
    // A busy machine may itself put 2 ms between the two, but not every time.
    EXPECT_TRUE(support::waitUntil([&] {
        deal.feed(frame);
        deal.settle();
        return !bQueuedSeen;
    }));
}

TEST(RawFrames, TheZoomComesBeforeMeasuringAndTheCamerasOwnWins) {
    for (const DeviceType type : {DeviceType::Net, DeviceType::NetHs}) {
        Harness deal(type, ZV_KTR_STREAM_RAW);
        PointTempInfo high{};
        deal.fnRawFrame = [&](const Y16FrameInfo& frame) {
            DataDeal::ofFrameHandle(frame.handle)->temperatures().getHighTemperature(high);
        };
        deal.ask<MSG_TYPE_SET_EX_LEVEL>({1, 320, 240});
        TestFrame frame(deal.cfg);
        RgbAndMeasureData& data = frame.records.measureData;
        // The camera reports level 2 while the application has asked for level 1. Net goes by the
        // request and NetHs by the camera.
        std::tie(data.nExLevel, data.nCenterX, data.nCenterY) = std::tuple(2, 320, 240);
        // The hottest sample lies in the corner, outside the zoomed part, so measuring before
        // zooming would find it instead.
        frame.at(0, 0) = 3000;
        // 10 right of and 5 below the centre. Level 1 doubles these distances, which gives (340,
        // 250); level 2 multiplies them by four, which gives (360, 260).
        frame.at(330, 245) = 1000;
        deal.feed(frame);
        EXPECT_THAT(high,
                    type == DeviceType::Net ? testing::FieldsAre(340, 250, 60) : testing::FieldsAre(360, 260, 60));
    }
}

TEST(RawFrames, TheLinearModesMapTheSpan) {
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_RAW);
    Bytes vecPicture;
    std::pair<float, float> span;
    deal.fnPicture = [&](const RgbFrameInfo& picture) { vecPicture = bytesOf(picture); };
    deal.fnRawFrame = [&](const Y16FrameInfo& frame) { span = {frame.spanMin, frame.spanMax}; };
    TestFrame frame(deal.cfg);
    // 40 degrees amid 20, so mode 1 takes 20 to 40 as its span and maps its ends to the levels 1
    // and 254.
    frame.at(1, 0) = 600;

    deal.ask<MSG_TYPE_SET_ADJUST_LIGHT_MODE>({1});
    deal.feed(frame);
    EXPECT_EQ(span, std::pair(20.0F, 40.0F));
    EXPECT_THAT(pixelAt(vecPicture, 384, 0, 0), ElementsAre(1, 1, 1));
    EXPECT_THAT(pixelAt(vecPicture, 384, 1, 0), ElementsAre(254, 254, 254));

    deal.ask<MSG_TYPE_SET_ADJUST_LIGHT_MODE>({2});
    // Only the minimum is set and the maximum stays 40, so 20 degrees now lies halfway and becomes
    // a middle grey.
    deal.ask<MSG_TYPE_SET_SPAN_MIN>({0});
    deal.feed(frame);
    EXPECT_EQ(span, std::pair(0.0F, 40.0F));
    EXPECT_THAT(pixelAt(vecPicture, 384, 0, 0), isColour(127, 127, 127));

    // Without temperatures there is no picture, but the raw frame still comes.
    vecPicture.clear();
    // Emptied so that the 40 below can only come from the next frame.
    span = {};
    frame.vecCurve.clear();
    deal.feed(frame);
    EXPECT_TRUE(vecPicture.empty());
    EXPECT_EQ(span.second, 40);
}

TEST(RawFrames, SnapshotsAndTheSpanDoNotDependOnAnImageCallback) {
    // Plays the same scene with or without an image callback and returns the snapshot and the
    // upper end of the span. Each run needs a new mapper, so that nothing carried over from
    // earlier frames reaches the other run.
    const auto resultsOf = [](Tracked<Y16ToY8Mapper> pMapper, bool bCallback) {
        Harness deal(DeviceType::Jx, ZV_KTR_STREAM_RAW, {}, std::move(pMapper));
        if (!bCallback) {
            deal.cfg.streamParam.fnRgbFrame = nullptr;
            // Opened again so that the stream runs without the callback just removed.
            deal.open();
        }
        TestFrame frame(deal.cfg);
        frame.records.measureData.nVskGear = 1;
        deal.ask<MSG_TYPE_SET_BRIGHTNESS>({70});
        // The scene changes from frame to frame: two thirds of the samples climb from 100 to 780.
        // Had the frames been skipped for want of a callback, whatever the mapper carries over
        // would differ in the snapshot.
        for (int nFrame = 0; nFrame < 18; ++nFrame) {
            for (size_t i = 0; i < frame.vecSamples.size(); ++i) {
                frame.vecSamples[i] = static_cast<int16_t>(i % 3 == 0 ? i % 1000 : 100 + 40 * nFrame);
            }
            deal.feed(frame);
        }
        // Neither is known, so the earlier ones stay in force. The range shows only in a narrow scene.
        deal.ask<MSG_TYPE_SET_BRIGHTNESS>({200});
        frame.records.measureData.nVskGear = 3;
        for (int16_t& nSample : frame.vecSamples) {
            nSample = std::clamp<int16_t>(nSample, 400, 600);
        }
        Bytes vecPicture;
        deal.askWith<MSG_TYPE_SNAP_PICTURE_UNIFORM>(
            frame, {"a.jpg", true, true, false, [&](const RgbFrameInfo& picture) { vecPicture = bytesOf(picture); }});

        deal.ask<MSG_TYPE_SET_ADJUST_LIGHT_MODE>({1});
        deal.feed(frame);
        deal.ask<MSG_TYPE_GET_SPAN>();
        return std::pair(vecPicture, deal.latest<MSG_TYPE_GET_SPAN>().fMax);
    };
    EXPECT_TRUE(resultsOf(makeTracked<Y16ToY8MapperNET384x288NOCLIPHS>(here()), false) ==
                resultsOf(makeTracked<Y16ToY8MapperNET384x288NOCLIPHS>(here()), true));
    EXPECT_TRUE(resultsOf(makeTracked<Y16ToY8MapperNet800x600>(here()), false) ==
                resultsOf(makeTracked<Y16ToY8MapperNet800x600>(here()), true));
}

TEST(Video, TheCallbackGetsTheBarAndSnapshotsTheBarePictureOfThisStream) {
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_H264);
    Bytes vecShown;
    deal.fnPicture = [&](const RgbFrameInfo& picture) { vecShown = bytesOf(picture); };
    const auto snapped = [&] {
        Bytes vecPicture;
        deal.askWith<MSG_TYPE_SNAP_PICTURE_UNIFORM>(
            TestFrame(deal.cfg),
            {"a.jpg", true, true, true, [&](const RgbFrameInfo& picture) { vecPicture = bytesOf(picture); }});
        return vecPicture;
    };
    deal.ask<MSG_TYPE_SET_SHOW_PALETTE_INFO>({{1, ZV_KTR_BAR_RIGHT, 5, {-1, -1}, 10}});
    for (const Bytes& packet : encodeVideo("color=red:size=384x288", 2)) {
        deal.postPacket(packet);
    }
    deal.settle();
    // Pixels are blue, green, red, so (0, 0, 255) is the red of the video.
    EXPECT_THAT(pixelAt(vecShown, 384, 100, 16), isColour(0, 0, 255));
    EXPECT_THAT(pixelAt(vecShown, 384, 369, 16), ElementsAre(254, 254, 254));
    // The same spot that shows the bar in the callback's picture is plain video in the snapshot.
    EXPECT_THAT(pixelAt(snapped(), 384, 369, 16), isColour(0, 0, 255));

    // No packet of the new stream has come yet. The snapshot must be black rather than show the
    // last picture of the old one.
    deal.open();
    EXPECT_THAT(snapped(), testing::Each(0));
}

TEST(Video, AnImageCallbackThatFallsBehindMissesPicturesButNoPackets) {
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_H264);
    int nPictures = 0;
    int nPackets = 0;
    deal.fnPicture = [&](const RgbFrameInfo&) { ++nPictures; };
    deal.fnPacket = [&](const H264PacketInfo&) { ++nPackets; };
    for (const Bytes& packet : encodeVideo("color=red:size=384x288", 40)) {
        // Stamped two seconds ago, so each packet seems to have waited that long. All 40 still
        // reach the packet callback, but pictures are left out.
        deal.post(createMsg<MSG_TYPE_H264_DATA>(
            {TrackedBuffer<uint8_t>(packet), deal.cfg.nStreamSerial, Clock::now() - std::chrono::seconds(2)}));
    }
    deal.settle();
    EXPECT_EQ(nPackets, 40);
    EXPECT_GE(nPictures, 1);
    EXPECT_LT(nPictures, 30);
}

TEST(Backlog, ABlockedCallbackCostsBoundedMemoryAndNoRequest) {
    // Declared before the harness and so destroyed after it, as the callback uses it on the
    // processing thread.
    Stall stall;
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_BOTH);
    // Atomic because the test reads it while the callback is still blocked; nFrames is read only
    // after feed has returned.
    std::atomic<int> nPackets = 0;
    int nFrames = 0;
    deal.fnPacket = [&](const H264PacketInfo&) {
        ++nPackets;
        stall.hold();
    };
    deal.fnRawFrame = [&](const Y16FrameInfo&) { ++nFrames; };
    deal.postPacket({});
    // The first packet must have reached the callback before the objects are counted, so that
    // everything posted later stays in the queue.
    EXPECT_TRUE(support::waitUntil([&] { return nPackets == 1; }));

    const size_t nObjects = MemTracker::instance().records().size();
    const TestFrame frame(deal.cfg);
    // One MiB each, so a queue without a limit would grow by 100 MiB here.
    const Bytes vecPacket(1 << 20, 0xFF);
    for (int i = 0; i < 100; ++i) {
        deal.postFrame(frame);
        deal.postPacket(vecPacket);
    }
    // Posted last, onto full queues, and still accepted. It accounts for two objects: 8 * 4 + 32 *
    // 3 + 2 = 130.
    const int nRequest = deal.post(createMsg<MSG_TYPE_GET_SPAN>());
    // Eight frames of four objects each, 32 packets of three, and the request.
    EXPECT_EQ(MemTracker::instance().records().size() - nObjects, 130U);
    // 92 frames and 68 packets find no room, yet the log gets two lines, not one for each.
    EXPECT_EQ(countInLog("Processing does not keep up"), 2);

    stall.release();
    // Waits for the last message posted before the counters are reset, so that the backlog does
    // not count below.
    EXPECT_EQ(deal.fateOf(nRequest), Fate::Done);
    nFrames = nPackets = 0;
    for (int i = 0; i < 10; ++i) {
        deal.postPacket(Bytes{1});
        deal.feed(frame);
    }
    // Ten packets and ten frames: once the backlog is gone, nothing is dropped any more.
    EXPECT_EQ(nFrames + nPackets, 20);
}

}  // namespace
