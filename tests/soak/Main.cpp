// soak SECONDS: streams from failing cameras while other threads log in and out and make requests. It needs a private
// network and writes into the working folder; scripts/soak provides both.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "soak/Application.h"
#include "soak/Chance.h"
#include "soak/Crew.h"
#include "soak/Faults.h"
#include "soak/Resources.h"
#include "support/Report.h"

namespace soak {

namespace {

using namespace std::chrono_literals;

struct SteadyStream {
    int nDeviceType;
    int nStreamType;
};

// Opened once, so they have to come back from every fault by themselves.
constexpr SteadyStream kSteadyStreams[] = {
    {ZV_KTR_DEVICE_JX2, ZV_KTR_STREAM_RAW},                     // UDP
    {ZV_KTR_DEVICE_NET, ZV_KTR_STREAM_BOTH},                    // UDP and RTSP
    {ZV_KTR_DEVICE_JX, ZV_KTR_STREAM_H264},                     // RTSP, single frames over UDP
    {ZV_KTR_DEVICE_NET_800X600, ZV_KTR_STREAM_RAW},             // TCP 4960
    {ZV_KTR_DEVICE_NET_HS, ZV_KTR_STREAM_RAW},                  // TCP 4955
    {ZV_KTR_DEVICE_KT17A_384X288, ZV_KTR_STREAM_BOTH},          // TCP 4955 and RTSP
    {ZV_KTR_DEVICE_NET_384X288_NOCLIP_HS, ZV_KTR_STREAM_H264},  // RTSP, single frames and parameter lines over TCP
};
// A raw stream has a ring of waiting frames; video and single frames have none.
constexpr int kSteadyRings = static_cast<int>(std::ranges::count_if(
    kSteadyStreams, [](const SteadyStream& stream) { return stream.nStreamType != ZV_KTR_STREAM_H264; }));
// Each has a thread that logs in and out all the time.
constexpr int kVisitedTypes[] = {ZV_KTR_DEVICE_NET_384X288, ZV_KTR_DEVICE_NET_800X600, ZV_KTR_DEVICE_KP12B_640X480_HS};
constexpr int kRequestThreads = 2;

constexpr auto kShortestRound = 20s;
constexpr int kMostRounds = 20;

/** Works in rounds. Between two rounds only the steady streams run, so the process must hold the same each time. */
class Soak {
public:
    Soak() {
        for (const SteadyStream& stream : kSteadyStreams) {
            addStation(stream.nDeviceType);
        }
        for (const int nType : kVisitedTypes) {
            m_crew.add([this, &station = addStation(nType), strFolder = "visit" + std::to_string(nType)] {
                visit(m_ledger, station, strFolder);
            });
        }
        for (int nThread = 0; nThread < kRequestThreads; ++nThread) {
            m_crew.add([this, strFolder = "request" + std::to_string(nThread)] {
                makeAnyRequest(m_ledger, anyOf(m_stations), strFolder);
                sleepUpTo(100ms);
            });
        }
    }

    bool run(std::chrono::seconds duration) {
        m_ledger.attempt("Init", [] { return ZV_KTR_SDK_Init() == ZV_KTR_OK; });
        // This opens the log, which stays open.
        ZV_KTR_LogMemInfo();
        const Resources idle = Resources::measure();
        idle.print("after Init");

        openSteadyStreams();
        const Resources streaming = Resources::measure();
        streaming.print("streaming");
        runRounds(duration, streaming);

        m_ledger.attempt("Release", [] { return ZV_KTR_SDK_Release() == ZV_KTR_OK; });
        const Resources released = Resources::measure();
        released.print("after Release");
        // The rings have gone with their streams.
        released.expectNoMoreThan(idle, 0, m_ledger);
        printFrameCounts();
        return m_ledger.conclude();
    }

private:
    Station& addStation(int nType) {
        const size_t nIndex = m_stations.size();
        Station& station = m_stations.emplace_back(m_ledger, nType, "127.0.0." + std::to_string(nIndex + 2));
        // Each starts at another fault, so that a short run sees them all.
        m_crew.add([&station, nFault = nIndex]() mutable { inflictFault(station, nFault++); });
        return station;
    }

    void openSteadyStreams() {
        for (size_t nAt = 0; nAt < std::size(kSteadyStreams); ++nAt) {
            Station& station = m_stations[nAt];
            if (!station.logIn(kSteadyStreams[nAt].nDeviceType) || !station.open(kSteadyStreams[nAt].nStreamType)) {
                m_ledger.fail("cannot open a sound camera of type " + std::to_string(station.model().nType));
            }
            station.expectFrames("OpenStream");
            // What the library allocates on first use is no growth.
            makeEveryRequest(m_ledger, station, "first");
        }
    }

    void runRounds(std::chrono::seconds duration, const Resources& streaming) {
        const auto nRounds = std::clamp<int64_t>(duration / kShortestRound, 1, kMostRounds);
        const Clock::time_point start = Clock::now();
        for (int nRound = 1; nRound <= nRounds; ++nRound) {
            m_crew.work();
            std::this_thread::sleep_until(start + duration * nRound / nRounds);
            m_ledger.attempt("the end of a round", [this] {
                m_crew.rest();
                return true;
            });
            const Resources now = Resources::measure();
            now.print("after " + std::to_string((Clock::now() - start) / 1s) + " s");
            now.expectNoMoreThan(streaming, kSteadyRings, m_ledger);
        }
    }

    void printFrameCounts() const {
        support::report("\n");
        for (const Station& station : m_stations) {
            support::report("device type %2d: %6lu raw frames checked, %6lu pictures\n", station.model().nType,
                            station.rawFrames(), station.pictures());
        }
    }

    Ledger m_ledger;
    std::deque<Station> m_stations;
    Crew m_crew;
};

}  // namespace

}  // namespace soak

int main(int argc, char** argv) {
    const int nSeconds = argc == 2 ? std::atoi(argv[1]) : 0;
    if (nSeconds <= 0 || std::getenv("VANTREL_ISOLATED") == nullptr) {
        std::fputs("usage: scripts/soak [SECONDS]\n", stderr);
        return EXIT_FAILURE;
    }
    support::divertConsole();
    soak::Resources::prepare();
    return soak::Soak().run(std::chrono::seconds(nSeconds)) ? EXIT_SUCCESS : EXIT_FAILURE;
}
