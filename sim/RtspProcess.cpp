#include "sim/RtspProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "sim/Socket.h"

namespace sim {

namespace {

pid_t spawn(std::vector<std::string> vecArgs, const Descriptor& output) {
    std::vector<char*> vecPointers(vecArgs.size() + 1);
    for (size_t nAt = 0; nAt < vecArgs.size(); ++nAt) {
        vecPointers[nAt] = vecArgs[nAt].data();
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output.fd(), STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t nPid = 0;
    const int nError = posix_spawn(&nPid, vecPointers[0], &actions, nullptr, vecPointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nError != 0) {
        throw std::system_error(nError, std::generic_category(), vecArgs[0]);
    }
    return nPid;
}

}  // namespace

RtspProcess::RtspProcess(const Options& options, Scene scene) {
    std::array<int, 2> ends = {-1, -1};
    const int nResult = pipe2(ends.data(), O_CLOEXEC);
    const Descriptor fromChild(nResult == 0 ? ends[0] : -1, "pipe");
    m_nPid = spawn({VANTREL_SIM_RTSP, std::to_string(options.nType), options.strAddress,
                    std::to_string(static_cast<int>(scene)), std::to_string(getpid())},
                   Descriptor(ends[1], "pipe"));
    char ready = 0;
    if (TEMP_FAILURE_RETRY(read(fromChild.fd(), &ready, 1)) != 1) {
        kill();
        throw std::runtime_error("the RTSP server did not start on " + options.strAddress);
    }
}

RtspProcess::~RtspProcess() {
    kill();
}

void RtspProcess::setFrozen(bool bFrozen) const {
    ::kill(m_nPid, bFrozen ? SIGSTOP : SIGCONT);
}

void RtspProcess::kill() const {
    ::kill(m_nPid, SIGKILL);
    TEMP_FAILURE_RETRY(waitpid(m_nPid, nullptr, 0));
}

}  // namespace sim
