#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace support {

/** An Xvfb of this test alone, which DISPLAY names while the object lives. Make it before any thread starts. */
class XServer {
public:
    /** `vecOptions` go to Xvfb: {"-extension", "GLX"} takes that extension away. Throws when it does not start. */
    explicit XServer(const std::vector<std::string>& vecOptions = {}, int nDepth = 24);
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer();

    /** Ends the server as a crash would. DISPLAY stays. */
    void kill();
    /** A frozen server keeps its connections and answers none. */
    void setFrozen(bool bFrozen) const;

private:
    pid_t m_nPid = 0;
};

}  // namespace support
