#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>

/**
 * Names in the log each value of a camera that is no number, once for each key while it lives: the camera sends the
 * same reply each time it is asked, and the application may ask as often as it likes. Any thread may use it.
 */
class UnreadableValues {
public:
    /** `szSubject` begins the line, as in "The calibration reply"; the key is one of the library's own. */
    void log(const char* szSubject, std::string_view key, std::string_view value);

private:
    std::mutex m_mtxLogged;
    std::set<std::string, std::less<>> m_setLogged;
};
