#pragma once

#include <stdexcept>

#include "runtime/Tracked.h"

namespace mu {

constexpr int kPhaseRequest = 0;
constexpr int kPhaseResult = 1;
constexpr int kResultSuccess = 0;
constexpr int kResultFailure = 1;

/** What every payload carries: a request comes back to its sender in the same payload, as a result. */
struct Outcome {
    int nPhase = kPhaseRequest;
    int nResult = kResultSuccess;
};

class Msg;
using OwnedMsg = Tracked<Msg>;

/** A message between two threads. It belongs to one thread at a time. */
class Msg {
public:
    static constexpr int kNoId = -1;

    Msg(const Msg&) = delete;
    Msg& operator=(const Msg&) = delete;
    virtual ~Msg() = default;

    /** A message of the same type and serial number with its own copy of the payload. */
    virtual OwnedMsg clone() const = 0;
    /** Moves type, serial number and payload into a new message and leaves this one empty. */
    virtual OwnedMsg release() = 0;
    /** Throws `std::logic_error` for an empty message. */
    virtual Outcome& outcome() = 0;

    int nMsgType;
    /** The serial number, by which a result names its request. */
    int nMsgId;

protected:
    Msg(int nType, int nId) : nMsgType(nType), nMsgId(nId) {}

    static int nextSerialNumber();
};

/** The envelope of a payload `T`, which derives from `Outcome`. */
template <class T>
class MsgPtr final : public Msg {
public:
    MsgPtr(int nType, Tracked<T> pPayload, int nId = nextSerialNumber())
        : Msg(nType, nId), m_pPayload(std::move(pPayload)) {}

    OwnedMsg clone() const override {
        Tracked<T> pCopy = m_pPayload ? makeTracked<T>(here(), *m_pPayload) : nullptr;
        return makeTracked<MsgPtr>(here(), nMsgType, std::move(pCopy), nMsgId);
    }

    OwnedMsg release() override {
        OwnedMsg pMoved = makeTracked<MsgPtr>(here(), nMsgType, std::move(m_pPayload), nMsgId);
        nMsgType = 0;
        nMsgId = kNoId;
        return pMoved;
    }

    Outcome& outcome() override { return payload(); }

    T& payload() {
        if (!m_pPayload) {
            throw std::logic_error("the message has no payload");
        }
        return *m_pPayload;
    }

private:
    Tracked<T> m_pPayload;
};

/** The receiving side of an object that has a message thread. */
class MsgHandler {
public:
    virtual ~MsgHandler() = default;

    /** The message is deleted when this returns; to keep it or pass it on, `release` it. */
    virtual void onMsg(Msg& msg) = 0;
    /** Called when the queue is empty. True asks to be called again; false lets the thread sleep. */
    virtual bool onIdle() { return false; }
};

}  // namespace mu
