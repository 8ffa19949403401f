/*
 * Talks to the X server under a time limit by polling the connection's descriptor, so that no call
 * here waits for a reply inside XCB. A request is flushed once the descriptor is writable, then
 * its reply is polled for until it comes, the connection breaks or the limit passes. The number of
 * a request given up on is kept, and a later check collects and frees its late reply.
 */
#include "platform/XConnection.h"

#include <poll.h>
#include <xcb/xcbext.h>

#include "runtime/SigPipeGuard.h"
#include "runtime/StopSignal.h"

namespace {

// XCB itself waits without a limit. This one is well below that of the requests that queue behind a painting.
constexpr Milliseconds kServerTimeout{1000};
// The X protocol marks an error with this response type, which no event uses.
constexpr uint8_t kErrorResponse = 0;

}  // namespace

XConnection::XConnection() {
    const SigPipeGuard guard;
    m_pConnection.reset(xcb_connect(nullptr, nullptr));
}

bool XConnection::waitFor(short nEvent, Clock::duration limit) const {
    return isOpen() && waitForDescriptor(xcb_get_file_descriptor(get()), nEvent, limit, nullptr) == WaitResult::Ready;
}

void XConnection::sendQueued(Clock::duration limit) {
    if (waitFor(POLLOUT, limit)) {
        xcb_flush(get());
    }
}

bool XConnection::pollForReply(unsigned nRequest, void** ppReply, bool* pbRefused) {
    xcb_generic_error_t* pError = nullptr;
    const bool bAnswered = xcb_poll_for_reply(get(), nRequest, ppReply, &pError) != 0;
    // XCB leaves the error to its caller, so it is freed here even when `pbRefused` is null.
    const XReply<xcb_generic_error_t> pOwnedError(pError);
    if (pbRefused != nullptr) {
        *pbRefused = pError != nullptr;
    }
    // An error counts as an answer too: the reply is then null, and `awaitReply` stops waiting.
    return bAnswered;
}

void* XConnection::awaitReply(unsigned nRequest) {
    const Clock::time_point deadline = Clock::now() + kServerTimeout;
    sendQueued(kServerTimeout);
    void* pReply = nullptr;
    m_bRefused = false;
    // The poll comes before the wait because XCB may have read the reply already, and the
    // descriptor would then not become readable for it.
    while (!pollForReply(nRequest, &pReply, &m_bRefused) && isOpen()) {
        // The deadline was set before the flush, so 300 ms spent there leave 700 ms here.
        if (!waitFor(POLLIN, deadline - Clock::now())) {
            m_nUnanswered = nRequest;
            break;
        }
    }
    return pReply;
}

bool XConnection::isStalled() {
    if (!m_nUnanswered) {
        return false;
    }
    sendQueued(Milliseconds(0));
    if (void* pReply = nullptr; pollForReply(*m_nUnanswered, &pReply)) {
        const XReply<void> pLateReply(pReply);
        m_nUnanswered.reset();
    }
    return m_nUnanswered.has_value();
}

bool XConnection::waitForRoom() const {
    return waitFor(POLLOUT, kServerTimeout);
}

bool XConnection::takeErrors() {
    bool bFailed = false;
    // This looks only at what earlier reads have queued, without reading from the socket. Ordinary
    // events are freed and dropped along the way.
    while (const XReply<xcb_generic_event_t> pEvent{xcb_poll_for_queued_event(get())}) {
        bFailed |= pEvent->response_type == kErrorResponse;
    }
    return bFailed;
}
