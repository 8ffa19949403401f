#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace soak {

/** Threads that each repeat one job, and that rest between two jobs when told to. They start out resting. */
class Crew {
public:
    void add(std::function<void()> fnJob);

    void work();
    /** Returns when every thread has finished its job. */
    void rest();

private:
    std::mutex m_mtx;
    std::condition_variable_any m_changed;
    bool m_bWorking = false;
    int m_nBusy = 0;
    std::vector<std::jthread> m_threads;
};

}  // namespace soak
