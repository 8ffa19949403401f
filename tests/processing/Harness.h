#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <mutex>
#include <set>

#include "processing/DataDeal.h"
#include "support/Support.h"

/** A raw frame in the making. Under its curve a sample of 20 * T - 200 is T degrees; it starts at 20 all over. */
struct TestFrame {
    explicit TestFrame(const DeviceVariant& variant);

    int16_t& at(int nX, int nY) { return vecSamples.at(nY * nWidth + nX); }
    FramePack pack() const;

    int nWidth;
    ExpertFrameInfo records = defaultFrameRecords();
    std::vector<int16_t> vecSamples;
    std::vector<int16_t> vecCurve;
};

/** What became of a request. */
enum class Fate { Done, Failed, PassedOn, Waiting };

/** A processing object with this as its device core, and with the test as its receivers and its application. */
class Harness : public basic::DataCore {
public:
    static constexpr RecordingLimits kKeepAllFiles{.tooShort = Milliseconds(-1)};

    Harness(DeviceType type, int nStreamType, const RecordingLimits& limits = kKeepAllFiles,
            Tracked<Y16ToY8Mapper> pMapper = makeTracked<Y16ToY8Mapper>(here()));
    ~Harness() override { logout(); }

    /** Begins a new stream under `cfg`. */
    void open();
    void logout() { m_pDeal.reset(); }

    /** Returns the message's serial number at once. */
    int post(mu::OwnedMsg pMsg);
    void postFrame(const TestFrame& frame);
    void postPacket(std::span<const uint8_t> packet);
    /** Waits until all that was posted has been handled. */
    void settle();
    Fate fateOf(int nMsgId);
    void abandon(int nMsgId);

    /** Has the frame processed, well clear of the rate limit. */
    void feed(const TestFrame& frame);

    template <MsgType N>
    Fate ask(basic::MsgFields<N> fields = {}) {
        return fateOf(post(createMsg<N>(std::move(fields))));
    }

    /** For a request that waits for a frame. */
    template <MsgType N>
    Fate askWith(const TestFrame& frame, basic::MsgFields<N> fields = {}) {
        const int nMsgId = post(createMsg<N>(std::move(fields)));
        feed(frame);
        return fateOf(nMsgId);
    }

    /** The payload of the latest message of that type that came out, in either direction. */
    template <MsgType N>
    basic::MsgFields<N> latest() {
        return dataOf<N>(latestOfType(N));
    }
    int countSent(int nMsgType);

    basic::DataCfg cfg;
    /**
     * How the acquisition object answers the picture settings that come back through the processing object; none
     * leaves them passed on and unanswered.
     */
    std::optional<bool> cameraTakesSettings = true;
    /** The application's callbacks. Set them only while the object is settled. */
    std::function<void(const RgbFrameInfo&)> fnPicture;
    std::function<void(const H264PacketInfo&)> fnPacket;
    std::function<void(const Y16FrameInfo&)> fnRawFrame;

private:
    struct Sent {
        mu::OwnedMsg pMsg;
        bool bToDataPull;
    };

    void sendToDataPull(mu::OwnedMsg pMsg) override;
    void sendToDataDeal(mu::OwnedMsg pMsg) override { post(std::move(pMsg)); }
    void sendToDataCore(mu::OwnedMsg pMsg) override;
    bool isAwaited(int nMsgId) const override;
    Fate lookUp(int nMsgId);
    mu::Msg& latestOfType(int nMsgType);

    mutable std::mutex m_mtxSent;
    std::vector<Sent> m_vecSent;
    std::set<int> m_abandoned;
    Tracked<DataDeal> m_pDeal;
};
