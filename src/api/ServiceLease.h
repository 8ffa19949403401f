#pragma once

#include "session/ServiceCore.h"

/** One export's use of the process-wide service object, which is not deleted while a lease on it lives. */
class ServiceLease {
public:
    ServiceLease();
    ServiceLease(const ServiceLease&) = delete;
    ServiceLease& operator=(const ServiceLease&) = delete;
    ~ServiceLease();

    /** False before the library is initialised and while the service object is being replaced. */
    explicit operator bool() const { return m_pServiceCore != nullptr; }
    d1h264f1::ServiceCore* operator->() const { return m_pServiceCore; }

private:
    d1h264f1::ServiceCore* m_pServiceCore;
};

enum class OldService { Delete, LeaveRunning };

/** Puts a new service object in place once all leases have ended. In a stream's callback: does nothing, false. */
bool replaceServiceCore(OldService fate);
