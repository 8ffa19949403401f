/*
 * Times named steps from several threads and turns them into a verdict. Each step is listed as
 * running, carried out without the lock and then added to the tally of its name, while a watchdog
 * thread checks the list for a step that takes too long. One mutex guards the list, the tallies
 * and the failure count.
 */
#include "soak/Ledger.h"

#include <cstdlib>
#include <ctime>

#include "support/Report.h"

namespace soak {

namespace {

using namespace std::chrono_literals;

// A request waits for those of the other threads before its own time limit starts.
constexpr auto kHangLimit = 60s;
constexpr int kFailuresShown = 50;

}  // namespace

Ledger::Ledger()
    : m_watchdog([this](const std::stop_token& stop) {
          while (!stop.stop_requested()) {
              std::this_thread::sleep_for(200ms);
              abortOnHang();
          }
      }) {}

bool Ledger::attempt(const std::string& strName, const std::function<bool()>& fnStep) {
    std::unique_lock lock(m_mtx);
    // A list keeps this iterator valid while other threads add and remove steps. Appending under
    // the lock also keeps the oldest step in front, the only one whose age abortOnHang checks.
    const auto running = m_running.insert(m_running.end(), {strName, Clock::now()});
    lock.unlock();
    const bool bSucceeded = fnStep();
    lock.lock();
    Tally& tally = m_mapTallies[strName];
    ++tally.nTried;
    tally.nSucceeded += bSucceeded ? 1 : 0;
    tally.longest = std::max(tally.longest, Clock::now() - running->start);
    m_running.erase(running);
    return bSucceeded;
}

void Ledger::fail(const std::string& strWhat) {
    const std::lock_guard lock(m_mtx);
    // Failures beyond the limit are not printed but still count.
    if (++m_nFailures <= kFailuresShown) {
        // The local time finds the place in the library's log.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        support::report("FAILED at %02d:%02d:%02d: %s\n", local.tm_hour, local.tm_min, local.tm_sec, strWhat.c_str());
    }
}

bool Ledger::conclude() {
    const std::lock_guard lock(m_mtx);
    support::report("\n%-44s %7s %9s %9s\n", "", "tried", "succeeded", "longest");
    for (const auto& [strName, tally] : m_mapTallies) {
        support::report("%-44s %7d %9d %7.1f s%s\n", strName.c_str(), tally.nTried, tally.nSucceeded,
                        std::chrono::duration<double>(tally.longest).count(), tally.nSucceeded > 0 ? "" : "  FAILED");
        // A name without any success adds one failure however often it was tried: 0 of 5 adds 1,
        // and 1 of 5 adds none.
        m_nFailures += tally.nSucceeded > 0 ? 0 : 1;
    }
    support::report("\n%s, with %d failures.\n", m_nFailures == 0 ? "Passed" : "FAILED", m_nFailures);
    return m_nFailures == 0;
}

void Ledger::abortOnHang() {
    const std::lock_guard lock(m_mtx);
    if (!m_running.empty() && Clock::now() - m_running.front().start > kHangLimit) {
        for (const Running& running : m_running) {
            support::report("FAILED: hangs in %s\n", running.strName.c_str());
        }
        std::abort();
    }
}

}  // namespace soak
