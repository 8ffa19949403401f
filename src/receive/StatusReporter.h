#pragma once

#include <condition_variable>
#include <mutex>

#include "receive/Y16Puller.h"
#include "runtime/Clock.h"
#include "runtime/Thread.h"

/**
 * Reports about once a second whether data arrives. It has its own thread because the callback runs the application's
 * code, which may take long or ask the library for something that needs the next frame, and because the receive
 * thread spends seconds at a time on connecting to a camera that has gone.
 */
class StatusReporter {
public:
    explicit StatusReporter(Y16Puller::ConnectStatusCallback fnStatus);
    StatusReporter(const StatusReporter&) = delete;
    StatusReporter& operator=(const StatusReporter&) = delete;
    ~StatusReporter();

    void noteData();

private:
    void run();

    Y16Puller::ConnectStatusCallback m_fnStatus;
    std::mutex m_mtxState;
    std::condition_variable m_changed;
    Clock::time_point m_lastData = Clock::now();
    bool m_bNewData = false;
    bool m_bExit = false;
    Tracked<Thread> m_pThread;
};
