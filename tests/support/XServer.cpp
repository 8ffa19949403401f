#include "support/XServer.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace support {

namespace {

/** Reads what the server writes when it is ready; false when it ended instead. */
bool readLine(int nFd) {
    char c = 0;
    while (read(nFd, &c, 1) == 1 && c != '\n') {
    }
    return c == '\n';
}

}  // namespace

XServer::XServer(const std::vector<std::string>& vecOptions, int nDepth) {
    // It listens only on an abstract socket, which belongs to the test's private network. The number must still be
    // unique, because the server names a temporary keymap file after it.
    const std::string strDisplay = ":" + std::to_string(getpid());
    std::vector<std::string> vecWords = {"Xvfb",
                                         strDisplay,
                                         "-displayfd",
                                         "1",
                                         "-nolock",
                                         "-noreset",
                                         "-nolisten",
                                         "unix",
                                         "-screen",
                                         "0",
                                         "1280x1024x" + std::to_string(nDepth)};
    vecWords.insert(vecWords.end(), vecOptions.begin(), vecOptions.end());
    std::vector<char*> vecArgs(vecWords.size() + 1, nullptr);
    for (size_t i = 0; i < vecWords.size(); ++i) {
        vecArgs[i] = vecWords[i].data();
    }

    int aPipe[2];
    if (pipe2(aPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe for Xvfb");
    }
    m_nPid = fork();
    if (m_nPid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A process group of its own, so that a frozen server stays frozen. When a process group is orphaned while
        // a member is stopped, the kernel sends the whole group SIGHUP and SIGCONT, and the group that a test runs
        // in is orphaned when whatever started the tests ends before them. SIGHUP also has the server drop its
        // clients.
        setpgid(0, 0);
        dup2(aPipe[1], STDOUT_FILENO);
        execvp(vecArgs[0], vecArgs.data());
        _exit(EXIT_FAILURE);
    }
    close(aPipe[1]);
    const bool bReady = readLine(aPipe[0]);
    close(aPipe[0]);
    if (!bReady) {
        kill();
        throw std::runtime_error("Xvfb did not start");
    }
    setenv("DISPLAY", strDisplay.c_str(), 1);
    // Mesa's drawing and cache threads synchronise in ways that the thread sanitizer cannot see, so go without them.
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
}

XServer::~XServer() {
    kill();
    unsetenv("DISPLAY");
}

void XServer::kill() {
    if (m_nPid > 0) {
        ::kill(m_nPid, SIGKILL);
        waitpid(m_nPid, nullptr, 0);
        m_nPid = 0;
    }
}

void XServer::setFrozen(bool bFrozen) const {
    ::kill(m_nPid, bFrozen ? SIGSTOP : SIGCONT);
    waitpid(m_nPid, nullptr, bFrozen ? WUNTRACED : WCONTINUED);
}

}  // namespace support
