#pragma once

#include <chrono>
#include <ctime>
#include <string>

/** The clock of every time limit: it does not jump when the system time is set. */
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

/** Whether strictly more than `limit` lies between the two readings, counted in whole microseconds. */
bool isTimeElapsed(Clock::time_point now, Clock::time_point start, Milliseconds limit);

std::tm currentLocalTime();

/** Local time of day, "13:05:09 042". */
std::string currentTimeText();

/** Local date, "20261226". */
std::string currentDateText();

/** Local date and time for file names, "20261226_130509042". */
std::string getTimeStampText();
