#include "session/CameraList.h"

#include <algorithm>
#include <utility>

#include "runtime/Log.h"

CameraList::Turn::Turn(CameraList& list, const std::function<bool(const DataCore&)>& fnChooses) : m_list(list) {
    std::unique_lock lock(m_list.m_mtxDataCorePtList);
    m_list.m_turns.push_back(this);
    Start start = Start::Wait;
    m_list.m_changed.wait(lock, [&] {
        start = mayStart();
        return start != Start::Wait;
    });
    if (start == Start::Refuse) {
        m_list.m_turns.remove(this);
        // A request that reaches no camera holds up nothing, and fails as it would in its turn.
        m_bRefused = m_list.choose(fnChooses) != nullptr;
    } else {
        m_bStarted = true;
        m_pCamera = m_list.choose(fnChooses);
    }
    m_list.m_changed.notify_all();
}

CameraList::Turn::~Turn() {
    const std::lock_guard lock(m_list.m_mtxDataCorePtList);
    m_list.m_turns.remove(this);
    m_list.m_changed.notify_all();
}

/** With the lock held. */
CameraList::Turn::Start CameraList::Turn::mayStart() const {
    const std::list<const Turn*>& turns = m_list.m_turns;
    const auto fnRuns = [](const Turn* pTurn) { return pTurn->m_bStarted; };
    // In order: the first to arrive, and none that went out of turn still runs.
    if (turns.front() == this && std::none_of(turns.begin(), turns.end(), fnRuns)) {
        return Start::Now;
    }
    // A callback serves a running request to its own camera. It goes out of turn ahead only of the turns that came
    // after that request or after its own, and else fails at once rather than hold the request up.
    const int nCaller = Thread::currentOwner();
    bool bPassed = false;
    bool bOlderWaits = false;
    bool bServesOnlyNewer = false;
    for (const Turn* pTurn : turns) {
        if (pTurn == this) {
            bPassed = true;
        } else if (!fnRuns(pTurn)) {
            bOlderWaits = bOlderWaits || !bPassed;
        } else if (pTurn->m_pCamera != nullptr && pTurn->m_pCamera->loginId() == nCaller) {
            if (!bOlderWaits) {
                return Start::Now;
            }
            bServesOnlyNewer = true;
        }
    }
    return bServesOnlyNewer ? Start::Refuse : Start::Wait;
}

void CameraList::add(Tracked<DataCore> pDataCore) {
    const int nLoginId = pDataCore->loginId();
    const std::lock_guard lock(m_mtxDataCorePtList);
    m_DataCorePtList.push_back({nLoginId, std::move(pDataCore)});
}

std::vector<int> CameraList::sessionIds() const {
    const std::lock_guard lock(m_mtxDataCorePtList);
    std::vector<int> vecIds;
    for (const DataCoreInfo& entry : m_DataCorePtList) {
        if (!entry.bRetired) {
            vecIds.push_back(entry.pDataCore->sessionId());
        }
    }
    return vecIds;
}

bool CameraList::refusesOwnCallback(const std::function<bool(const DataCore&)>& fnChooses, mu::Msg& request) {
    // The camera is not deleted while the lock is held: `erase` takes it out of its entry under the lock first. The
    // camera's own locks are taken after this one.
    const std::lock_guard lock(m_mtxDataCorePtList);
    DataCore* pCamera = choose(fnChooses);
    return pCamera != nullptr && pCamera->refusesOwnCallback(request);
}

bool CameraList::retire(int nLoginId, int nCaller) {
    const std::lock_guard lock(m_mtxDataCorePtList);
    DataCoreInfo* pEntry = find(nLoginId);
    if (pEntry == nullptr) {
        return true;
    }
    if (!mayRetire(*pEntry, nCaller)) {
        return false;
    }
    pEntry->bRetired = true;
    return true;
}

bool CameraList::mayRetire(int nLoginId, int nCaller) const {
    const std::lock_guard lock(m_mtxDataCorePtList);
    const DataCoreInfo* pEntry = find(nLoginId);
    return pEntry == nullptr || mayRetire(*pEntry, nCaller);
}

/** With the lock held. */
bool CameraList::mayRetire(const DataCoreInfo& entry, int nCaller) const {
    // Someone waits for the callbacks of a retired camera, and it may be a callback of the camera named here.
    const DataCoreInfo* pCaller = find(nCaller);
    return pCaller == nullptr || (pCaller != &entry && !pCaller->bRetired);
}

void CameraList::erase(int nLoginId) {
    {
        // The turn reaches no camera, so a callback that could only go ahead of an earlier request goes on at once,
        // as one let out of turn would; it still waits below for the requests to this camera.
        const Turn afterEarlierRequests(*this, [](const DataCore&) { return false; });
    }

    std::unique_lock lock(m_mtxDataCorePtList);
    m_changed.wait(lock, [&] {
        const DataCoreInfo* pEntry = find(nLoginId);
        return pEntry == nullptr || (pEntry->pDataCore && !isServing(nLoginId));
    });
    DataCoreInfo* pEntry = find(nLoginId);
    if (pEntry == nullptr || !pEntry->bRetired) {
        return;
    }
    Tracked<DataCore> pDataCore = std::move(pEntry->pDataCore);
    // The deletion waits for the camera's callbacks, which may be calling the library.
    lock.unlock();
    logPlain("Before delete DataCore");
    pDataCore.reset();
    logPlain("After delete DataCore");
    lock.lock();
    m_DataCorePtList.remove_if([&](const DataCoreInfo& entry) { return &entry == pEntry; });
    m_changed.notify_all();
}

CameraList::DataCoreInfo* CameraList::find(int nLoginId) {
    return const_cast<DataCoreInfo*>(std::as_const(*this).find(nLoginId));
}

const CameraList::DataCoreInfo* CameraList::find(int nLoginId) const {
    const auto it = std::find_if(m_DataCorePtList.begin(), m_DataCorePtList.end(),
                                 [&](const DataCoreInfo& entry) { return entry.nLoginId == nLoginId; });
    return it == m_DataCorePtList.end() ? nullptr : &*it;
}

/** With the lock held. A retired camera is left out: its entry may have lost it already. */
DataCore* CameraList::choose(const std::function<bool(const DataCore&)>& fnChooses) const {
    for (const DataCoreInfo& entry : m_DataCorePtList) {
        if (!entry.bRetired && fnChooses(*entry.pDataCore)) {
            return entry.pDataCore.get();
        }
    }
    return nullptr;
}

bool CameraList::isServing(int nLoginId) const {
    return std::any_of(m_turns.begin(), m_turns.end(), [&](const Turn* pTurn) {
        return pTurn->camera() != nullptr && pTurn->camera()->loginId() == nLoginId;
    });
}
