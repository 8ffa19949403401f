#include "command/UnreadableValues.h"

#include "runtime/Log.h"

void UnreadableValues::log(const char* szSubject, std::string_view key, std::string_view value) {
    std::string strLine = std::string(szSubject) + " holds a value that is no number: " + std::string(key);
    const std::lock_guard lock(m_mtxLogged);
    if (m_setLogged.insert(strLine).second) {
        // Written whole, so that the log escapes even a NUL of the value. Held back by the key, which is the library's
        // own: a camera that writes many values oddly has each of them named.
        writeLog(LogLevel::Error, strLine, strLine + "=\"" + std::string(value) + "\"");
    }
}
