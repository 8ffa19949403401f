#include "soak/Faults.h"

#include "soak/Chance.h"

namespace soak {

namespace {

using namespace std::chrono_literals;

// On both sides of the 2 and 5 seconds of silence after which the library reconnects.
constexpr auto kLongestOutage = 7s;
constexpr auto kLongestCalm = 2s;
constexpr int kMostDamagedFrames = 20;
// In effect all, until the camera behaves again.
constexpr const char* kEveryReply = " 100000";

void kill(Station& station) {
    station.killCamera();
    sleepUpTo(kLongestOutage);
    station.startCamera();
}

/** Unlike a stall this can strike in the middle of a frame or a reply, and the video goes on. */
void freeze(Station& station) {
    station.camera().setFrozen(true);
    sleepUpTo(kLongestOutage);
    station.camera().setFrozen(false);
}

void stall(Station& station) {
    station.camera().tell("stall");
    sleepUpTo(kLongestOutage);
    station.camera().tell("resume");
}

/** One kind of damage at a time: no receiver can tell that a frame has gained as many bytes as it has lost. */
void damageFrames(Station& station, const std::string& strCommand, int nLargestCount) {
    for (int nFrame = randomIn(1, kMostDamagedFrames); nFrame > 0; --nFrame) {
        station.camera().tell(strCommand + " " + std::to_string(randomIn(1, nLargestCount)));
        sleepUpTo(200ms);
    }
}

/** Cuts the connections too, so that the library meets the bad replies while it reconnects. */
void spoilReplies(Station& station, const std::string& strCommand) {
    station.camera().tell(strCommand + kEveryReply);
    station.camera().tell("drop");
    sleepUpTo(kLongestOutage);
    station.camera().tell("behave");
}

struct Fault {
    const char* szName;
    void (*fnInflict)(Station&);
};

constexpr Fault kFaults[] = {
    {"SIGKILL and restart", kill},
    {"lost datagrams", [](Station& station) { damageFrames(station, "lose-datagrams", 40); }},
    {"garbage replies", [](Station& station) { spoilReplies(station, "garbage"); }},
    {"a stall", stall},
    {"garbage in frames", [](Station& station) { damageFrames(station, "insert-bytes", 100000); }},
    {"SIGKILL and restart", kill},
    {"bad curves", [](Station& station) { spoilReplies(station, "bad-curves"); }},
    {"lost bytes", [](Station& station) { damageFrames(station, "lose-bytes", 3000); }},
    {"SIGSTOP and SIGCONT", freeze},
    {"no replies", [](Station& station) { spoilReplies(station, "silent"); }},
};

}  // namespace

void inflictFault(Station& station, size_t nNumber) {
    const Fault& fault = kFaults[nNumber % std::size(kFaults)];
    sleepUpTo(kLongestCalm);
    station.setFaulty(true);
    fault.fnInflict(station);
    station.setFaulty(false);
    station.expectFrames(fault.szName);
}

}  // namespace soak
