// system_bench [udp|tcp|video|idle|request]...: the shared library against cameras in another process. Fails when a
// figure misses its limit. It needs a private network and writes into the working folder; scripts/bench provides both.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "Measurements.h"
#include "support/Report.h"
#include "vantrel/constants.h"

namespace {

using namespace std::chrono_literals;
using support::report;

constexpr int kCameras = 32;
// A round takes the two figures of a ratio at much the same time, so that they see much the same machine: one camera
// and then all, or the library and ffmpeg side by side. The cost of a picture differs from one process to the next by
// more than it varies within one, which fresh processes in every round even out.
constexpr int kRounds = 3;
constexpr int kWindowsWithOne = 5;
constexpr int kWindowsWithAll = 10;
constexpr double kFramesPerSecond = 25;
constexpr auto kVideoRound = 20s;

/** Measures in a child process, so that no measurement finds memory or threads of an earlier one. */
template <class Measure, class... Args>
auto inFreshProcess(Measure fnMeasure, Args... args) {
    decltype(fnMeasure(args...)) result{};
    int aPipe[2];
    const pid_t nPid = pipe(aPipe) == 0 ? fork() : -1;
    if (nPid == 0) {
        try {
            result = fnMeasure(args...);
            _exit(write(aPipe[1], &result, sizeof result) < 0 ? EXIT_FAILURE : EXIT_SUCCESS);
        } catch (const std::exception& error) {
            report("%s\n", error.what());
            _exit(EXIT_FAILURE);
        }
    }
    int nStatus = -1;
    if (nPid < 0 || waitpid(nPid, &nStatus, 0) < 0 || nStatus != 0 || read(aPipe[0], &result, sizeof result) < 0) {
        report("The measurement failed.\n");
        std::exit(EXIT_FAILURE);
    }
    close(aPipe[0]);
    close(aPipe[1]);
    return result;
}

/** Prints the figures and remembers whether one has missed its limit. */
class Sheet {
public:
    static void note(const char* szName, double fValue) { report("  %-48s %9.3f\n", szName, fValue); }

    void atMost(const char* szName, double fValue, double fLimit) {
        judge(szName, fValue, "at most", fLimit, fValue <= fLimit);
    }
    void atLeast(const char* szName, double fValue, double fLimit) {
        judge(szName, fValue, "at least", fLimit, fValue >= fLimit);
    }

    bool allMet() const { return m_bAllMet; }

private:
    void judge(const char* szName, double fValue, const char* szRule, double fLimit, bool bMet) {
        report("  %-48s %9.3f   %s %g%s\n", szName, fValue, szRule, fLimit, bMet ? "" : "  MISSED");
        m_bAllMet = m_bAllMet && bMet;
    }

    bool m_bAllMet = true;
};

/** The ratio of each round, to the end of the line. */
void reportRounds(const std::vector<double>& vecRatios) {
    report("ratios of the rounds");
    for (const double fRatio : vecRatios) {
        report(" %.3f", fRatio);
    }
    report("\n");
}

template <int kDeviceType>
void benchRawStreams(Sheet& sheet) {
    std::vector<double> vecOne;
    std::vector<double> vecAll;
    std::vector<double> vecRatios;
    uint64_t nSent = 0;
    uint64_t nDelivered = 0;
    double fMegabytes = 0;
    for (int nRound = 0; nRound < kRounds; ++nRound) {
        const auto one = inFreshProcess(bench::measureRawStreams, kDeviceType, 1, kWindowsWithOne);
        const auto all = inFreshProcess(bench::measureRawStreams, kDeviceType, kCameras, kWindowsWithAll);
        vecOne.push_back(one.fMedianMillisecondsPerFrame);
        vecAll.push_back(all.fMedianMillisecondsPerFrame);
        vecRatios.push_back(all.fMedianMillisecondsPerFrame / one.fMedianMillisecondsPerFrame);
        nSent += all.nSent;
        nDelivered += all.nDelivered;
        fMegabytes = std::max(fMegabytes, all.fMegabytes);
    }
    const auto fSent = static_cast<double>(nSent);
    const double fSeconds = static_cast<double>(kRounds * kWindowsWithAll * bench::kRawWindow.count());
    report("  %lu frames sent, %lu delivered; ", nSent, nDelivered);
    reportRounds(vecRatios);
    // Cameras that fall behind, or that a slow TCP receiver holds back, would make the rest look better than it is.
    sheet.atLeast("sent, % of the frame rate", 100 * fSent / (kCameras * kFramesPerSecond * fSeconds), 99);
    sheet.atLeast("delivered, % of those sent", 100 * static_cast<double>(nDelivered) / fSent, 99.9);
    Sheet::note("processor ms a frame with one camera", bench::median(vecOne));
    Sheet::note("processor ms a frame with all", bench::median(vecAll));
    sheet.atMost("ratio, median of the rounds", bench::median(vecRatios), 1.25);
    sheet.atMost("peak MB a camera", fMegabytes / kCameras, 64);
}

void benchVideo(Sheet& sheet) {
    std::vector<double> vecOurs;
    std::vector<double> vecFfmpeg;
    std::vector<double> vecRatios;
    for (int nRound = 0; nRound < kRounds; ++nRound) {
        const auto video = inFreshProcess(bench::measureVideoStream, kVideoRound);
        vecOurs.push_back(1e3 * video.fOurCpuSecondsPerPicture);
        vecFfmpeg.push_back(1e3 * video.fFfmpegCpuSecondsPerPicture);
        vecRatios.push_back(video.fOurCpuSecondsPerPicture / video.fFfmpegCpuSecondsPerPicture);
    }
    report("  ");
    reportRounds(vecRatios);
    Sheet::note("processor ms a picture", bench::median(vecOurs));
    Sheet::note("the same for ffmpeg -threads 1", bench::median(vecFfmpeg));
    sheet.atMost("ratio, median of the rounds", bench::median(vecRatios), 1.2);
}

void benchIdle(Sheet& sheet) {
    sheet.atMost("% of one core", 100 * inFreshProcess(bench::measureIdleLoad, kCameras, 10s), 1);
}

void benchRequest(Sheet& sheet) {
    const auto latency = inFreshProcess(bench::measureLocalRequest);
    sheet.atMost("median ms", 1e3 * latency.fMedianSeconds, 1);
    Sheet::note("99th percentile ms", 1e3 * latency.fPercentile99Seconds);
}

struct Case {
    std::string_view name;
    const char* szTitle;
    void (*fnRun)(Sheet&);
};

constexpr Case kCases[] = {
    {"udp", "32 raw streams over UDP, with picture and temperature matrix", benchRawStreams<ZV_KTR_DEVICE_NET>},
    {"tcp", "32 raw streams over TCP, with picture and temperature matrix", benchRawStreams<ZV_KTR_DEVICE_NET_HS>},
    {"video", "One video stream to BGR pictures", benchVideo},
    {"idle", "32 cameras logged in and idle", benchIdle},
    {"request", "A request that the library answers itself, while the camera streams", benchRequest},
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> vecNames(argv + 1, argv + argc);
    std::vector<Case> vecCases;
    std::copy_if(std::begin(kCases), std::end(kCases), std::back_inserter(vecCases), [&](const Case& each) {
        return vecNames.empty() || std::find(vecNames.begin(), vecNames.end(), each.name) != vecNames.end();
    });
    if (vecCases.size() < vecNames.size() || std::getenv("VANTREL_ISOLATED") == nullptr) {
        std::fputs("usage: scripts/bench [udp|tcp|video|idle|request]...\n", stderr);
        return EXIT_FAILURE;
    }
    support::divertConsole();
    Sheet sheet;
    for (const Case& each : vecCases) {
        report("\n%s\n", each.szTitle);
        each.fnRun(sheet);
    }
    return sheet.allMet() ? EXIT_SUCCESS : EXIT_FAILURE;
}
