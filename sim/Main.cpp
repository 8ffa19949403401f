// vantrel-sim: one or more simulated cameras, with faults on request through the standard input.

#include <arpa/inet.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <list>
#include <map>
#include <stdexcept>

#include "sim/Camera.h"
#include "sim/Pairs.h"
#include "sim/Socket.h"

namespace {

// main prints this text only after a std::invalid_argument, which parseArguments, number and
// choose throw. Other exceptions print just their message.
constexpr const char* kUsage = R"(usage: vantrel-sim [OPTION...] --type N --address A [[OPTION...] --address A]...

Each --address starts cameras with the options before it; options after the last one apply to it too.
  --type N                   device type, 0 to 18 without 12 (default 3)
  --count N                  that many cameras, on consecutive addresses
  --scene live|still|flat    (default live)
  --rate N                   raw frames a second until a client sets the rate
  --rtsp on|off              serve H.264 (default on)
  --search sender|group|off  where the answer to the LAN search goes (default sender)
  --lossless on|off          hold UDP back while the receiver is behind (default off)
The HTTP user name and password are VANTREL_CAMERA_USER and VANTREL_CAMERA_PASSWORD.

It prints "ready" and runs until SIGTERM or SIGINT. Each line "ADDRESS|all COMMAND [N]" on the standard input is
answered with a line that begins with "ok" or "error":
  stop, start, restart, stall, resume, drop, behave
  lose-datagrams N, lose-bytes N, insert-bytes N   damage the next frame
  bad-curves N                                     spoil the curves of the next N streams
  garbage N, silent N                              spoil the next N command replies
  frames                                           "ok" and the number of raw frames sent so far
)";

using Settings = std::map<std::string, std::string>;

// Accepts digits only: the check that parsing stopped at pEnd turns down "12x", and "-5" parses
// but fails the sign test.
int number(const std::string& strText) {
    int nValue = 0;
    const char* pEnd = strText.data() + strText.size();
    if (strText.empty() || std::from_chars(strText.data(), pEnd, nValue).ptr != pEnd || nValue < 0) {
        throw std::invalid_argument("not a number: " + strText);
    }
    return nValue;
}

// Looks up option words at the start and command words later. The exception for an unknown word
// brings up the usage text in the first case and an "error" line from runLine in the second.
template <typename T>
T choose(const std::string& strWord, const std::map<std::string, T>& mapChoices) {
    const auto choice = mapChoices.find(strWord);
    if (choice == mapChoices.end()) {
        throw std::invalid_argument("unknown word: " + strWord);
    }
    return choice->second;
}

std::string environmentText(const char* pName) {
    const char* pValue = std::getenv(pName);
    return pValue != nullptr ? pValue : "";
}

std::string addressPlus(const std::string& strAddress, int nSteps) {
    const in_addr address{htonl(ntohl(sim::socketAddress(strAddress, 0).sin_addr.s_addr) + nSteps)};
    std::array<char, INET_ADDRSTRLEN> text{};
    return inet_ntop(AF_INET, &address, text.data(), text.size());
}

/** One entry for each --address. */
std::vector<Settings> parseArguments(const std::vector<std::string>& vecArgs) {
    // Holds the defaults and is also the list of known options, since a key that is not in it is
    // refused below.
    Settings settings = {{"--type", "3"}, {"--address", ""}, {"--count", "1"},       {"--scene", "live"},
                         {"--rate", "0"}, {"--rtsp", "on"},  {"--search", "sender"}, {"--lossless", "off"}};
    std::vector<Settings> vecGroups;
    for (size_t nAt = 0; nAt < vecArgs.size(); nAt += 2) {
        if (!settings.contains(vecArgs[nAt]) || nAt + 1 == vecArgs.size()) {
            throw std::invalid_argument("bad option " + vecArgs[nAt]);
        }
        // Settings carry over from one group to the next: "--type 9 --address A --address B" gives
        // both addresses type 9.
        settings[vecArgs[nAt]] = vecArgs[nAt + 1];
        if (vecArgs[nAt] == "--address") {
            vecGroups.push_back(settings);
        }
    }
    if (vecGroups.empty()) {
        throw std::invalid_argument("no --address");
    }
    // Brings in options that follow the last --address. With "--address A --rate 10", the group
    // was stored with rate 0 and gets 10 here. Options between two addresses do not reach back to
    // the earlier one.
    vecGroups.back() = settings;
    return vecGroups;
}

void addCameras(const Settings& settings, std::list<sim::Camera>& cameras) {
    using sim::Scene;
    using sim::Search;
    const std::map<std::string, bool> mapSwitch = {{"on", true}, {"off", false}};
    const int nRate = number(settings.at("--rate"));
    for (int nAt = 0; nAt < number(settings.at("--count")); ++nAt) {
        // A std::list neither moves nor copies its cameras when another one is added, so
        // references to them stay valid.
        sim::Camera& camera = cameras.emplace_back(sim::Options{
            .nType = number(settings.at("--type")),
            .strAddress = addressPlus(settings.at("--address"), nAt),
            .strUser = environmentText("VANTREL_CAMERA_USER"),
            .strPassword = environmentText("VANTREL_CAMERA_PASSWORD"),
            .scene = choose<Scene>(settings.at("--scene"),
                                   {{"live", Scene::Live}, {"still", Scene::Still}, {"flat", Scene::Flat}}),
            .bRtsp = choose(settings.at("--rtsp"), mapSwitch),
            .search = choose<Search>(settings.at("--search"),
                                     {{"sender", Search::ToSender}, {"group", Search::ToGroup}, {"off", Search::Off}}),
            .bWaitForReceiver = choose(settings.at("--lossless"), mapSwitch),
        });
        // 0 stands for no --rate and leaves the frame rate that the camera's state starts with.
        if (nRate > 0) {
            camera.change([&](sim::State& state) { state.nFrameRate = nRate; });
        }
    }
}

/** Returns what the command adds to the "ok". */
std::string runCommand(sim::Camera& camera, const std::string& strCommand, int nCount) {
    using sim::Reply;
    const sim::Model& model = camera.model();
    // The two kinds of family send curves in different layouts, so each needs its own way of
    // spoiling them.
    const Reply badCurves = model.isNewer() ? Reply::badCurveHeader() : Reply::fallingCurve();
    std::string strResult;
    // The map holds functions, and the call at the end runs only the chosen one. An unknown
    // command throws before the camera is touched. nCount matters only to the commands that pass
    // it on.
    choose<std::function<void()>>(
        strCommand,
        {
            {"stop", [&] { camera.stop(); }},
            {"start", [&] { camera.start(); }},
            {"restart", [&] { camera.restart(); }},
            {"stall", [&] { camera.setStalled(true); }},
            {"resume", [&] { camera.setStalled(false); }},
            {"drop", [&] { camera.dropConnections(); }},
            {"behave", [&] { camera.behave(); }},
            {"lose-datagrams", [&] { camera.loseDatagrams(nCount); }},
            {"lose-bytes", [&] { camera.loseBytes(nCount); }},
            {"insert-bytes", [&] { camera.insertBytes(nCount); }},
            {"bad-curves", [&] { camera.misbehave(model.streamChannel(), badCurves.times(nCount)); }},
            {"garbage", [&] { camera.misbehave(model.commandChannel(), Reply::garbage(300).times(nCount)); }},
            {"silent", [&] { camera.misbehave(model.commandChannel(), Reply::silent().times(nCount)); }},
            {"frames", [&] { strResult = " " + std::to_string(camera.framesSent()); }},
        })();
    // Empty except for "frames", whose result brings its own leading space, so that "all frames"
    // with two cameras reads like "ok 120 118".
    return strResult;
}

std::string runLine(std::list<sim::Camera>& cameras, const std::string& strLine) {
    // split drops empty pieces, so extra spaces between the words do no harm.
    const std::vector<std::string> vecWords = sim::split(strLine, ' ');
    std::string strResults;
    bool bFound = false;
    // An exception ends the loop for the whole line. With "all", cameras earlier in the list may
    // already have carried out the command, yet the answer is just the error.
    try {
        for (sim::Camera& camera : cameras) {
            // The size is tested first because a blank line gives no words to index.
            if (vecWords.size() >= 2 && (vecWords[0] == "all" || vecWords[0] == camera.address())) {
                // Without a third word the count is 1, so "all silent" spoils one command reply of
                // each camera. Further words are ignored.
                strResults += runCommand(camera, vecWords[1], vecWords.size() > 2 ? number(vecWords[2]) : 1);
                bFound = true;
            }
        }
    } catch (const std::exception& error) {
        return std::string("error: ") + error.what();
    }
    return bFound ? "ok" + strResults : "error: expected a camera's address and a command";
}

/** Must come before the first thread, which inherits the mask. */
sim::Descriptor catchEndSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Blocked signals stay pending for the signalfd to report. Unblocked, they would end the
    // process at once, without the cameras being destroyed.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // In the background of a terminal, reading the standard input must fail and not suspend the cameras.
    std::signal(SIGTTIN, SIG_IGN);
    return {signalfd(-1, &signals, SFD_CLOEXEC), "signalfd"};
}

// One thread waits for both the end signal and the commands, so a command that takes long also
// delays the reaction to a signal.
void serveUntilSignal(std::list<sim::Camera>& cameras, const sim::Descriptor& signals) {
    std::array<pollfd, 2> polled = {{{signals.fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}}};
    std::string strLine;
    // The loop ends only when poll succeeds and reports the signal descriptor. That is tested
    // before the input, so a signal wins over commands still waiting to be read.
    while (poll(polled.data(), polled.size(), -1) < 0 || polled[0].revents == 0) {
        char character = 0;
        if (polled[1].revents == 0) {
            continue;
        }
        // Reads a single byte each time so that nothing is left in a buffer of the program, where
        // poll could not see it.
        if (read(STDIN_FILENO, &character, 1) != 1) {
            // At the end of the input, or when reading fails, the negative descriptor makes poll
            // skip this entry. The cameras run on until a signal, and the loop does not spin. A
            // last line without a newline is not run.
            polled[1].fd = -1;
        } else if (character != '\n') {
            strLine += character;
        } else {
            // std::endl flushes, so a program that drives this one through a pipe gets each answer
            // without delay.
            std::cout << runLine(cameras, strLine) << std::endl;
            strLine.clear();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Declared before the cameras so that it also outlives them.
        const sim::Descriptor signals = catchEndSignals();
        std::list<sim::Camera> cameras;
        // All option names are checked before the first camera is made, but the values are checked
        // only as addCameras reaches each group.
        for (const Settings& settings : parseArguments({argv + 1, argv + argc})) {
            addCameras(settings, cameras);
        }
        // Printed once all cameras have been made, so whoever started the program can wait for it
        // before connecting.
        std::cout << "ready" << std::endl;
        serveUntilSignal(cameras, signals);
        return EXIT_SUCCESS;
    } catch (const std::invalid_argument& error) {
        // This handler must stay ahead of the next one, which would catch std::invalid_argument as
        // well.
        std::cerr << "vantrel-sim: " << error.what() << "\n\n" << kUsage;
    } catch (const std::exception& error) {
        std::cerr << "vantrel-sim: " << error.what() << "\n";
    }
    return EXIT_FAILURE;
}
