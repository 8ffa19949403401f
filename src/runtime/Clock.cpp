/*
 * Reads the system clock as local time and formats it for log lines and file names. Each text
 * comes from a single reading, so its parts belong together.
 */
#include "runtime/Clock.h"

#include "runtime/Text.h"

namespace {

struct LocalTime : std::tm {
    int nMillisecond;
};

LocalTime localNow() {
    const auto now = std::chrono::system_clock::now();
    // `to_time_t` may round, so the time is cut to the whole second first: 5.999 s gives second 5
    // and 999 ms, not second 6.
    const auto second = std::chrono::floor<std::chrono::seconds>(now);
    const std::time_t nSeconds = std::chrono::system_clock::to_time_t(second);
    LocalTime time{};
    localtime_r(&nSeconds, &time);
    time.nMillisecond = static_cast<int>(std::chrono::duration_cast<Milliseconds>(now - second).count());
    return time;
}

std::string dateText(const LocalTime& time) {
    return formatString("%4d%02d%02d", time.tm_year + 1900, time.tm_mon + 1, time.tm_mday);
}

}  // namespace

bool isTimeElapsed(Clock::time_point now, Clock::time_point start, Milliseconds limit) {
    // With a limit of 250 ms, 250000.9 microseconds are cut to 250000 and give false; 250001 give
    // true.
    return std::chrono::duration_cast<std::chrono::microseconds>(now - start) > limit;
}

std::tm currentLocalTime() {
    return localNow();
}

std::string currentTimeText() {
    const LocalTime now = localNow();
    return formatString("%02d:%02d:%02d %03d", now.tm_hour, now.tm_min, now.tm_sec, now.nMillisecond);
}

std::string currentDateText() {
    return dateText(localNow());
}

std::string getTimeStampText() {
    const LocalTime now = localNow();
    return dateText(now) + formatString("_%02d%02d%02d%03d", now.tm_hour, now.tm_min, now.tm_sec, now.nMillisecond);
}
