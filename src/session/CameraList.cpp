#include "session/CameraList.h"

#include <algorithm>
#include <utility>

#include "runtime/Log.h"

CameraList::Turn::Turn(CameraList& list, const std::function<bool(const DataCore&)>& fnChooses) : m_list(list) {
    std::unique_lock lock(m_list.m_mtxDataCorePtList);
    m_list.m_turns.push_back(this);
    m_list.m_changed.wait(lock, [this] { return mayStart(); });
    // A turn that goes early moves to the front, so that no other starts before it has ended.
    m_list.m_turns.splice(m_list.m_turns.begin(), m_list.m_turns,
                          std::find(m_list.m_turns.begin(), m_list.m_turns.end(), this));
    m_pCamera = m_list.choose(fnChooses);
    m_list.m_changed.notify_all();
}

CameraList::Turn::~Turn() {
    const std::lock_guard lock(m_list.m_mtxDataCorePtList);
    m_list.m_turns.remove(this);
    m_list.m_changed.notify_all();
}

bool CameraList::Turn::mayStart() const {
    return m_list.m_turns.front() == this || m_list.isServing(Thread::currentOwner());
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
