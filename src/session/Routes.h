#pragma once

#include "runtime/Msg.h"

/** The way of one type of request: to which worker it goes first, and what its answer hands to the caller. */
struct Route {
    enum Worker { Acquisition, Processing };

    int nMsgType;
    Worker worker;
    /** Writes the answer's values to the caller's variables; null for an answer that is only a result. */
    void (*fnCopyOut)(mu::Msg& answer) = nullptr;
    /** For the log, which otherwise shows the number. */
    const char* szName = nullptr;
};

/** Null for a message that goes to no worker. */
const Route* findRoute(int nMsgType);
