#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <vector>

#include "session/DataCore.h"

/**
 * The logged-in cameras, and the line in which the requests to all of them wait for their turn. Any thread may use
 * it; its lock is never held while a request runs or a camera is deleted.
 *
 * Requests are served one at a time in order of arrival, with one exception: a callback goes out of turn while a
 * request to its own camera runs, because that request may be waiting for the callback to return. It goes ahead only
 * of the requests that came after the one it serves. Were it to go ahead of an older one, callbacks that read each
 * other's cameras could pass the turn between them without end; such a request fails at once instead, and the
 * request that it would serve does not wait for it either.
 */
class CameraList {
public:
    /** One request's turn: the constructor waits for it. The chosen camera is not deleted before the turn ends. */
    class Turn {
    public:
        Turn(CameraList& list, const std::function<bool(const DataCore&)>& fnChooses);
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn();

        /** Null when no camera was chosen, or the turn was refused. */
        DataCore* camera() const { return m_pCamera; }
        /**
         * The turn was not taken: a callback could only have gone out of turn ahead of an older request. Never so for
         * a request that no camera would take; that one has no camera at once.
         */
        bool refused() const { return m_bRefused; }

    private:
        enum class Start { Wait, Now, Refuse };
        Start mayStart() const;

        CameraList& m_list;
        DataCore* m_pCamera = nullptr;
        bool m_bStarted = false;
        bool m_bRefused = false;
    };

    void add(Tracked<DataCore> pDataCore);
    std::vector<int> sessionIds() const;

    /**
     * Whether the camera that a turn would choose refuses the request at once, as it does some from its own callbacks
     * (`DataCore::refusesOwnCallback`). It takes no turn, so the refusal does not wait for other cameras' requests.
     */
    bool refusesOwnCallback(const std::function<bool(const DataCore&)>& fnChooses, mu::Msg& request);

    /**
     * Hides the camera from further requests, so that `erase` can delete it. `nCaller` is the camera whose callback
     * asks for this, if any. False when waiting for the camera's threads could mean waiting for that callback.
     */
    bool retire(int nLoginId, int nCaller);
    /**
     * False when `retire` would refuse, for good: a camera's callback stays its own and a retired camera stays
     * retired. It takes no turn, so the refusal does not wait for logins and logouts.
     */
    bool mayRetire(int nLoginId, int nCaller) const;
    /** Deletes a retired camera once the requests before this call are served, or waits while another thread does. */
    void erase(int nLoginId);

private:
    struct DataCoreInfo {
        int nLoginId;
        /** Null while the camera is being deleted. */
        Tracked<DataCore> pDataCore;
        bool bRetired = false;
    };

    DataCoreInfo* find(int nLoginId);
    const DataCoreInfo* find(int nLoginId) const;
    bool mayRetire(const DataCoreInfo& entry, int nCaller) const;
    DataCore* choose(const std::function<bool(const DataCore&)>& fnChooses) const;
    bool isServing(int nLoginId) const;

    mutable std::mutex m_mtxDataCorePtList;
    std::condition_variable m_changed;
    /** In order of arrival, those that run and those that wait. */
    std::list<const Turn*> m_turns;
    std::list<DataCoreInfo> m_DataCorePtList;
};
