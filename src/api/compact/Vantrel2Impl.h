#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "api/compact/DeviceMedia.h"

/**
 * The process-wide state of the compact interface: the one open camera and the last failure number. Any thread may
 * use it. The camera's record is shared with the calls that are using it, so a close never pulls it from under one.
 */
class Vantrel2Impl {
public:
    using Device = std::shared_ptr<DeviceMedia>;

    static Vantrel2Impl& instance();

    /** The camera that is now open; null when it could not be, or when one was open already. */
    Device openStream(const char* szIp, const DeviceMedia::Receivers& receivers);
    bool closeStream(int nStreamHandle);

    /** Each gives null when no such camera is open. */
    Device device() const;
    Device findDeviceByIp(const char* szIp) const;
    Device findDeviceByStream(int nStreamHandle) const;

    int lastError() const { return m_nLastError; }
    void setLastError(int nFailure) { m_nLastError = nFailure; }

private:
    bool openStreamDlg(int nLoginId, const DeviceMedia::Receivers& receivers);

    /** Held for a whole open; guards `m_bServiceStarted`. */
    std::mutex m_mtxOpening;
    bool m_bServiceStarted = false;

    mutable std::mutex m_mtxDevice;
    Device m_pDevice;

    std::atomic<int> m_nLastError = LIVE_STREAM_ERROR_NONE;
};
