/*
 * Starts the camera program as a child process and talks to it line by line: after its "ready",
 * each command gets one line in answer, and one that does not begin with "ok" is thrown as an
 * error.
 */
#include "sim/CameraProcess.h"

#include <iterator>
#include <sstream>
#include <stdexcept>

namespace sim {

namespace {

constexpr std::string_view kOk = "ok";

std::vector<std::string> commandFor(const std::vector<std::string>& vecOptions) {
    // `setpriv` has the kernel kill the program when the thread that started it ends.
    std::vector<std::string> vecCommand = {"setpriv", "--pdeathsig", "KILL", VANTREL_SIM};
    vecCommand.insert(vecCommand.end(), vecOptions.begin(), vecOptions.end());
    return vecCommand;
}

}  // namespace

CameraProcess::CameraProcess(const std::vector<std::string>& vecOptions) : ChildProcess(commandFor(vecOptions)) {
    if (readLine() != "ready") {
        throw std::runtime_error("the simulated camera did not start");
    }
}

std::string CameraProcess::tell(const std::string& strCommand) const {
    writeLine("all " + strCommand);
    const std::string strAnswer = readLine().value_or("it has ended");
    if (!strAnswer.starts_with(kOk)) {
        throw std::runtime_error("the simulated camera failed to " + strCommand + ": " + strAnswer);
    }
    return strAnswer.substr(kOk.size());
}

std::vector<uint32_t> CameraProcess::framesSent() const {
    // Reading numbers skips the blanks between them, so an answer "ok 5 7" gives {5, 7}.
    std::istringstream counts(tell("frames"));
    return {std::istream_iterator<uint32_t>(counts), {}};
}

}  // namespace sim
