#include "runtime/Msg.h"

#include <atomic>
#include <limits>

int mu::Msg::nextSerialNumber() {
    static std::atomic<unsigned> s_nCount = 0;
    // Every frame takes a number, so the counter does wrap. It must never yield `kNoId`.
    return static_cast<int>(s_nCount++ & std::numeric_limits<int>::max());
}
