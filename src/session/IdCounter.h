#pragma once

#include <atomic>
#include <limits>

#include "vantrel/constants.h"

/** Hands out login ids or session ids, to any thread. They stay clear of the result codes, also when they wrap. */
class IdCounter {
public:
    explicit constexpr IdCounter(int nLastId = ZV_KTR_MIN_ID) : m_nLastId(nLastId) {}

    int next() {
        int nLastId = m_nLastId;
        while (!m_nLastId.compare_exchange_weak(nLastId, after(nLastId))) {
        }
        return after(nLastId);
    }

private:
    static constexpr int after(int nId) { return nId + 1 == std::numeric_limits<int>::max() ? ZV_KTR_MIN_ID : nId + 1; }

    std::atomic<int> m_nLastId;
};
