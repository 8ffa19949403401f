#pragma once

#include "soak/Ledger.h"

namespace soak {

/** What the process holds. */
struct Resources {
    int nThreads = 0;
    int nDescriptors = 0;
    /** Megabytes that have been allocated and not freed. */
    double fHeap = 0;
    /** Megabytes without the code, with what is lost to fragmentation. */
    double fResident = 0;

    /** Sets the allocator up so that its free pages can be told from growth. Call it before the first thread. */
    static void prepare();
    /** The least of each over a second, which leaves out the frames and requests that are under way. */
    static Resources measure();

    void print(const std::string& strWhen) const;
    /** Fails the soak on growth since `earlier`, while `nRings` rings of waiting frames may have filled up. */
    void expectNoMoreThan(const Resources& earlier, int nRings, Ledger& ledger) const;
};

}  // namespace soak
