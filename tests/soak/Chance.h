#pragma once

#include <chrono>
#include <random>
#include <thread>

namespace soak {

/** There is no seed to repeat a run with: the timing of the threads decides more than these numbers do. */
inline int randomIn(int nLowest, int nHighest) {
    thread_local std::minstd_rand t_generator(std::random_device{}());
    return std::uniform_int_distribution(nLowest, nHighest)(t_generator);
}

template <class Container>
auto& anyOf(Container& container) {
    return container[randomIn(0, static_cast<int>(std::size(container)) - 1)];
}

inline void sleepUpTo(std::chrono::milliseconds longest) {
    std::this_thread::sleep_for(std::chrono::milliseconds(randomIn(0, static_cast<int>(longest.count()))));
}

}  // namespace soak
