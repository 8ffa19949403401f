#pragma once

#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace soak {

using Clock = std::chrono::steady_clock;

/** What was tried, how it went and what failed the soak, from any thread. It aborts the program on a hang. */
class Ledger {
public:
    Ledger();

    /** Runs and times one step. A step may fail, since cameras do, but one that never succeeds fails the soak. */
    bool attempt(const std::string& strName, const std::function<bool()>& fnStep);
    void fail(const std::string& strWhat);

    /** Prints the table of steps and the verdict, and returns whether the soak has passed. */
    bool conclude();

private:
    struct Tally {
        int nTried = 0;
        int nSucceeded = 0;
        Clock::duration longest{};
    };
    struct Running {
        std::string strName;
        Clock::time_point start;
    };

    void abortOnHang();

    std::mutex m_mtx;
    std::map<std::string, Tally> m_mapTallies;
    std::list<Running> m_running;
    int m_nFailures = 0;
    std::jthread m_watchdog;
};

}  // namespace soak
