#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "runtime/Clock.h"

struct FreeXReply {
    void operator()(void* pReply) const { std::free(pReply); }
};

template <class T>
using XReply = std::unique_ptr<T, FreeXReply>;

/**
 * A connection of our own to the X server that DISPLAY names, used by one thread at a time. XCB returns errors as
 * values, where Xlib would end the host process. Hold a `SigPipeGuard` while sending requests.
 */
class XConnection {
public:
    XConnection();

    /** False without a display and after the server has gone. Requests are then ignored. */
    bool isOpen() const { return xcb_connection_has_error(get()) == 0; }
    xcb_connection_t* get() const { return m_pConnection.get(); }

    /** The reply to a request, by its cookie; null after an error or when the server does not answer in time. */
    template <class Reply, class Cookie>
    XReply<Reply> await(Cookie request) {
        return XReply<Reply>(static_cast<Reply*>(awaitReply(request.sequence)));
    }

    /** Whether the server answered the request that `await` last waited for with an error. */
    bool wasRefused() const { return m_bRefused; }
    /** Whether the answer that `await` last gave up on is still missing. Never blocks. */
    bool isStalled();
    /** Whether a request of up to `kMaxRequestBytes` can be sent without blocking; waits a moment for that. */
    bool waitForRoom() const;
    /** Whether a request without a reply has failed since the last call, as far as the server has told us. */
    bool takeErrors();

    static constexpr size_t kMaxRequestBytes = 64 * 1024;

private:
    struct Disconnect {
        void operator()(xcb_connection_t* pConnection) const { xcb_disconnect(pConnection); }
    };

    bool waitFor(short nEvent, Clock::duration limit) const;
    void sendQueued(Clock::duration limit);
    void* awaitReply(unsigned nRequest);
    /** Whether the answer has come; `pbRefused` tells whether it was an error. */
    bool pollForReply(unsigned nRequest, void** ppReply, bool* pbRefused = nullptr);

    std::unique_ptr<xcb_connection_t, Disconnect> m_pConnection;
    std::optional<unsigned> m_nUnanswered;
    bool m_bRefused = false;
};
