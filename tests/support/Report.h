#pragma once

// The output of programs that keep the library busy for long, which its own console lines would bury.

namespace support {

/** Sends the standard output and error to "console.txt" in the working folder. Call it first of all. */
void divertConsole();

/** Prints where the standard output went before. */
[[gnu::format(printf, 1, 2)]] void report(const char* szFormat, ...);

}  // namespace support
