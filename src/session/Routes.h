#pragma once

#include "runtime/Msg.h"

/** The way of one type of request: to which worker it goes first, and what its answer hands to the caller. */
struct Route {
    enum Worker { Acquisition, Processing };

    int nMsgType;
    Worker worker;
    /**
     * Writes the answer's values to the caller's variables and returns whether they could be handed on; null for an
     * answer that is only a result.
     */
    bool (*fnCopyOut)(mu::Msg& answer) = nullptr;
    /** For the log, which otherwise shows the number. */
    const char* szName = nullptr;
    /**
     * A failed request leaves the caller's variables as they were, except the single value that some reads take from
     * the last frame or from the camera: that is handed on whatever the result.
     */
    bool bCopyOnFailure = false;
};

/** Null for a message that goes to no worker. */
const Route* findRoute(int nMsgType);
