#include "sim/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <system_error>

namespace sim {

ChildProcess::ChildProcess(std::vector<std::string> vecCommand)
    : m_input(makePipe()), m_output(spawn(std::move(vecCommand))) {}

ChildProcess::~ChildProcess() {
    kill(m_nPid, SIGKILL);
    TEMP_FAILURE_RETRY(waitpid(m_nPid, nullptr, 0));
}

void ChildProcess::writeLine(const std::string& strLine) const {
    const std::string strBytes = strLine + '\n';
    if (TEMP_FAILURE_RETRY(write(m_input.writeEnd.fd(), strBytes.data(), strBytes.size())) < 0) {
        throw std::system_error(errno, std::generic_category(), "write");
    }
}

std::optional<std::string> ChildProcess::readLine() const {
    // A byte at a time would cost a system call each, and a benchmark counts the reader's processor time.
    size_t nEnd = m_strUnread.find('\n');
    while (nEnd == std::string::npos) {
        std::array<char, 4096> aBytes{};
        const ssize_t nRead = TEMP_FAILURE_RETRY(read(m_output.fd(), aBytes.data(), aBytes.size()));
        if (nRead <= 0) {
            return std::nullopt;
        }
        m_strUnread.append(aBytes.data(), static_cast<size_t>(nRead));
        nEnd = m_strUnread.find('\n');
    }
    std::string strLine = m_strUnread.substr(0, nEnd);
    m_strUnread.erase(0, nEnd + 1);
    return strLine;
}

void ChildProcess::setFrozen(bool bFrozen) const {
    kill(m_nPid, bFrozen ? SIGSTOP : SIGCONT);
}

std::chrono::nanoseconds ChildProcess::processorTime() const {
    clockid_t nClock = 0;
    timespec time{};
    if (clock_getcpuclockid(m_nPid, &nClock) != 0 || clock_gettime(nClock, &time) != 0) {
        throw std::runtime_error("no processor time for process " + std::to_string(m_nPid));
    }
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

ChildProcess::Pipe ChildProcess::makePipe() {
    std::array<int, 2> ends{};
    const int nResult = pipe2(ends.data(), O_CLOEXEC);
    return {{nResult == 0 ? ends[0] : -1, "pipe"}, {ends[1], "pipe"}};
}

Descriptor ChildProcess::spawn(std::vector<std::string> vecCommand) {
    std::vector<char*> vecPointers(vecCommand.size() + 1);
    for (size_t nAt = 0; nAt < vecCommand.size(); ++nAt) {
        vecPointers[nAt] = vecCommand[nAt].data();
    }
    Pipe output = makePipe();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, m_input.readEnd.fd(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.writeEnd.fd(), STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // A process group of its own, so that it stays frozen or running as told. When a process group is orphaned while
    // a member is stopped, the kernel sends the whole group SIGHUP and SIGCONT, and the group that a test runs in is
    // orphaned when whatever started the tests ends before them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int nError = posix_spawnp(&m_nPid, vecPointers[0], &actions, &attributes, vecPointers.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (nError != 0) {
        throw std::system_error(nError, std::generic_category(), vecCommand[0]);
    }
    return std::move(output.readEnd);
}

}  // namespace sim
