#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "sim/Socket.h"

namespace sim {

/** Another program, with pipes to its standard input and output. The destructor kills it with SIGKILL. */
class ChildProcess {
public:
    /** The first word is looked up in PATH. Throws when it cannot be run. */
    explicit ChildProcess(std::vector<std::string> vecCommand);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    void writeLine(const std::string& strLine) const;
    /** Waits for the next line; nothing when the program has ended, also when it left a line unfinished. */
    std::optional<std::string> readLine() const;

    void setFrozen(bool bFrozen) const;
    std::chrono::nanoseconds processorTime() const;

private:
    struct Pipe {
        Descriptor readEnd;
        Descriptor writeEnd;
    };

    static Pipe makePipe();
    /** Returns our end of the program's output. */
    Descriptor spawn(std::vector<std::string> vecCommand);

    pid_t m_nPid = 0;
    /** Both ends stay open, so that writing to a program that has ended raises no SIGPIPE. */
    Pipe m_input;
    Descriptor m_output;
    /** What has been read of the output beyond the last line returned. */
    mutable std::string m_strUnread;
};

}  // namespace sim
