#include "api/ServiceLease.h"

#include <condition_variable>
#include <mutex>
#include <vector>

#include "runtime/Immortal.h"
#include "runtime/Log.h"

namespace {

using OwnedService = Tracked<d1h264f1::ServiceCore>;

struct ServiceSlot {
    /** Held for a whole replacement; guards `vecLeftRunning`. */
    std::mutex mtxReplace;
    std::vector<OwnedService> vecLeftRunning;

    std::mutex mtxService;
    std::condition_variable leaseEnded;
    OwnedService pServiceCore;
    int nLeases = 0;
};

ServiceSlot& slot() {
    static Immortal<ServiceSlot> s_slot;
    return *s_slot;
}

/** The slot is emptied first, so that callbacks which call the library meanwhile fail instead of waiting. */
OwnedService takeServiceCore() {
    std::unique_lock lock(slot().mtxService);
    OwnedService pServiceCore = std::move(slot().pServiceCore);
    slot().leaseEnded.wait(lock, [] { return slot().nLeases == 0; });
    return pServiceCore;
}

}  // namespace

ServiceLease::ServiceLease() {
    const std::lock_guard lock(slot().mtxService);
    m_pServiceCore = slot().pServiceCore.get();
    if (m_pServiceCore != nullptr) {
        ++slot().nLeases;
    }
}

ServiceLease::~ServiceLease() {
    if (m_pServiceCore != nullptr) {
        const std::lock_guard lock(slot().mtxService);
        --slot().nLeases;
        slot().leaseEnded.notify_one();
    }
}

bool replaceServiceCore(OldService fate) {
    if (Thread::isLibraryThread()) {
        logError("The library cannot be initialised or released from a callback.");
        return false;
    }
    const std::lock_guard replacing(slot().mtxReplace);
    if (OwnedService pOld = takeServiceCore(); pOld && fate == OldService::LeaveRunning) {
        slot().vecLeftRunning.push_back(std::move(pOld));
    }
    OwnedService pNew = makeTracked<d1h264f1::ServiceCore>(here());
    const std::lock_guard lock(slot().mtxService);
    slot().pServiceCore = std::move(pNew);
    return true;
}
