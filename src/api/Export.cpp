#include "api/Export.h"

#include "api/ServiceLease.h"

bool api::hasServiceCore() {
    return static_cast<bool>(ServiceLease());
}

int api::send(Target target, mu::OwnedMsg pMsg) {
    const ServiceLease service;
    if (!service) {
        return ZV_KTR_ERROR;
    }
    constexpr int kTimeout = DataCore::kDefaultTimeout;
    return target.bSessionId ? service->msgToDataCoreAndWaitForResultSessionId(target.nId, std::move(pMsg), kTimeout)
                             : service->msgToDataCoreAndWaitForResult(target.nId, std::move(pMsg), kTimeout);
}

bool api::refusesHere(Target target, mu::Msg& request) {
    const ServiceLease service;
    if (!service) {
        return false;
    }
    return target.bSessionId ? service->refusesOnThisThreadSessionId(target.nId, request)
                             : service->refusesOnThisThread(target.nId, request);
}
