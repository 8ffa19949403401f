#include "processing/StreamBacklog.h"

#include "model/Messages.h"
#include "runtime/Log.h"

namespace {

/** Roughly what a queued message takes besides its data. */
constexpr size_t kMessageBytes = 512;
constexpr std::chrono::minutes kWarningInterval{1};

size_t costOf(mu::Msg& msg) {
    return msg.nMsgType == MSG_TYPE_H264_DATA ? kMessageBytes + dataOf<MSG_TYPE_H264_DATA>(msg).bytes.size() : 1;
}

}  // namespace

bool StreamBacklog::admit(mu::Msg& msg) {
    Budget* pBudget = budgetOf(msg);
    if (pBudget == nullptr) {
        return true;
    }
    if (pBudget->nUsed < pBudget->nLimit) {
        pBudget->nUsed += costOf(msg);
        return true;
    }
    if (const Clock::time_point now = Clock::now(); now >= pBudget->tNextWarning.load()) {
        pBudget->tNextWarning = now + kWarningInterval;
        logWarning("Processing does not keep up, %s are dropped", pBudget->szWhat);
    }
    return false;
}

void StreamBacklog::release(mu::Msg& msg) {
    if (Budget* pBudget = budgetOf(msg)) {
        pBudget->nUsed -= costOf(msg);
    }
}

StreamBacklog::Budget* StreamBacklog::budgetOf(const mu::Msg& msg) {
    switch (msg.nMsgType) {
        case MSG_TYPE_Y16PARM_PACK:
            return &m_rawFrames;
        case MSG_TYPE_H264_DATA:
            return &m_videoBytes;
        case MSG_TYPE_FOCUS_SHUTTER_STATE:
            return &m_reports;
        default:
            return nullptr;
    }
}
