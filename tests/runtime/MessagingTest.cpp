#include <gmock/gmock.h>

#include "runtime/MsgObjThread.h"
#include "runtime/StopSignal.h"
#include "runtime/WaitEvent.h"
#include "support/FreshProcess.h"
#include "support/OwnLog.h"
#include "support/Support.h"

using testing::ElementsAre;
using namespace std::chrono_literals;

namespace {

struct Note : mu::Outcome {
    std::string strText;
};
using NoteMsg = mu::MsgPtr<Note>;

constexpr int kThrows = 13;
constexpr int kLast = 99;

Tracked<NoteMsg> makeNote(int nType) {
    return makeTracked<NoteMsg>(here(), nType, makeTracked<Note>(here()));
}

class Recorder final : public mu::MsgHandler, public mu::MsgObjThread {
public:
    Recorder() : MsgObjThread(static_cast<MsgHandler&>(*this)) {}
    ~Recorder() override { stop(); }
    using MsgObjThread::start;

    void onMsg(mu::Msg& msg) override {
        if (msg.nMsgType == kThrows) {
            throw std::runtime_error("broken");
        }
        vecHandled.push_back(msg.nMsgType);
        if (msg.nMsgType == kLast) {
            done.set();
        }
    }

    std::vector<int> vecHandled;
    WaitEvent done;
};

}  // namespace

/** Thread numbers count from the start of the process, so it runs in a process of its own. */
TEST(MessageThread, HandlesMessagesInOrderBetweenStartAndStopAndSurvivesAnException) {
    support::expectInFreshProcess([] {
        testing::internal::CaptureStdout();
        {
            Recorder recorder;
            recorder.postMsg(makeNote(1));
            recorder.start("first");
            for (const int nType : {2, kThrows, 3, kLast}) {
                recorder.postMsg(makeNote(nType));
            }
            recorder.done.wait(WaitEvent::kNoTimeLimit);
            recorder.stop();
            recorder.postMsg(makeNote(4));
            EXPECT_THAT(recorder.vecHandled, ElementsAre(2, 3, kLast));
            Recorder().start("second");
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "0\n1\n");
        EXPECT_TRUE(MemTracker::instance().records().empty());
        ASSERT_TRUE(support::settleOwnLog());
        EXPECT_EQ(support::copiesInLog("ERROR! m_pMq is NULL"), 1);
        EXPECT_EQ(support::copiesInLog("ERROR! Exception in MsgHandler::onMsg: broken"), 1);
        EXPECT_EQ(support::copiesInLog("After MsgObjThread::stop()"), 3);
        EXPECT_EQ(support::copiesInLog("After m_pThread->join(); in ThreadMq::join"), 2);
    });
}

TEST(Message, CloneCopiesAndReleaseMovesUnderTheSameSerialNumber) {
    const Tracked<NoteMsg> pFirst = makeNote(1);
    const Tracked<NoteMsg> pMsg = makeNote(7);
    const int nId = pMsg->nMsgId;
    EXPECT_EQ(nId, pFirst->nMsgId + 1);
    pMsg->payload().strText = "text";

    const mu::OwnedMsg pClone = pMsg->clone();
    pMsg->payload().strText = "changed";
    const mu::OwnedMsg pMoved = pMsg->release();

    EXPECT_EQ(std::tuple(pMsg->nMsgType, pMsg->nMsgId), std::tuple(0, -1));
    EXPECT_THROW(pMsg->clone()->outcome(), std::logic_error);
    for (const auto& [pOther, szText] : {std::pair(pClone.get(), "text"), std::pair(pMoved.get(), "changed")}) {
        EXPECT_EQ(std::tuple(pOther->nMsgType, pOther->nMsgId), std::tuple(7, nId));
        EXPECT_EQ(dynamic_cast<NoteMsg&>(*pOther).payload().strText, szText);
    }
}

TEST(WaitEvent, SignalsAreKeptButNotCounted) {
    WaitEvent event;
    EXPECT_FALSE(event.wait(0));
    event.set();
    event.set();
    EXPECT_TRUE(event.wait(0));
    EXPECT_FALSE(event.wait(10));
    event.set();
    event.reset();
    EXPECT_FALSE(event.wait(0));
}

TEST(StopSignal, CutsPausesShortUntilItIsReset) {
    StopSignal stop;
    {
        const Thread sleeper("sleeper", [&] { EXPECT_FALSE(stop.sleepFor(1h)); });
        stop.set();
    }
    EXPECT_FALSE(stop.sleepFor(1h));
    stop.reset();
    EXPECT_TRUE(stop.sleepFor(1ms));
}
