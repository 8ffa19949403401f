#include "api/compact/Vantrel2Impl.h"

#include <bit>
#include <thread>

#include "api/Export.h"
#include "runtime/Immortal.h"
#include "runtime/Text.h"

namespace {

constexpr Milliseconds kPauseAfterClose{500};

/**
 * A callback of the main interface that hands its record to `Handler`. The user value is the login id and not the
 * camera's record: the stream runs before that exists, and what it delivers until then finds none and is dropped.
 */
template <auto Handler, class Info>
void forward(const Info* pInfo, void* pLoginId) {
    const Vantrel2Impl::Device pDevice = Vantrel2Impl::instance().device();
    if (pDevice && pDevice->loginHandle() == std::bit_cast<intptr_t>(pLoginId)) {
        ((*pDevice).*Handler)(*pInfo);
    }
}

int detectAndLogIn(const char* szIp) {
    DeviceInfo info{};
    setFieldText(info.Ip, szIp);
    if (fieldText(info.Ip) != szIp || !ZV_KTR_SDK_GetDeviceType(szIp, &info.DevType)) {
        return ZV_KTR_ERROR_LOGIN;
    }
    return ZV_KTR_SDK_Login(info, 0);
}

}  // namespace

Vantrel2Impl& Vantrel2Impl::instance() {
    static Immortal<Vantrel2Impl> s_impl;
    return *s_impl;
}

Vantrel2Impl::Device Vantrel2Impl::openStream(const char* szIp, const DeviceMedia::Receivers& receivers) {
    const std::unique_lock opening(m_mtxOpening, std::try_to_lock);
    if (!opening || device()) {
        return nullptr;
    }
    m_bServiceStarted = m_bServiceStarted || ZV_KTR_SDK_Release() == ZV_KTR_OK;
    if (!m_bServiceStarted || szIp == nullptr) {
        return nullptr;
    }
    const int nLoginId = detectAndLogIn(szIp);
    if (nLoginId < ZV_KTR_MIN_ID) {
        return nullptr;
    }
    if (!api::guarded(false, [&] { return openStreamDlg(nLoginId, receivers); })) {
        ZV_KTR_SDK_Logout(nLoginId);
    }
    return device();
}

bool Vantrel2Impl::openStreamDlg(int nLoginId, const DeviceMedia::Receivers& receivers) {
    OpenStreamParam param{};
    param.nPullDataType = ZV_KTR_STREAM_H264;
    param.fnRgbFrame = forward<&DeviceMedia::onRgbFrame>;
    param.fnH264Packet = forward<&DeviceMedia::onH264Packet>;
    param.fnStreamStatus = forward<&DeviceMedia::onStatus>;
    const int nSessionId = ZV_KTR_SDK_OpenStream2(nLoginId, &param, std::bit_cast<void*>(intptr_t{nLoginId}));
    if (nSessionId < ZV_KTR_MIN_ID) {
        return false;
    }
    DeviceInfo info{};
    if (ZV_KTR_SDK_GetDeviceInfo(nLoginId, &info, 0) != ZV_KTR_OK) {
        ZV_KTR_SDK_CloseStream(nSessionId);
        return false;
    }
    Device pDevice = makeTracked<DeviceMedia>(here(), nLoginId, nSessionId, info, receivers);
    logPlain("Vantrel2Impl::openStreamDlg return");
    const std::lock_guard lock(m_mtxDevice);
    m_pDevice = std::move(pDevice);
    return true;
}

bool Vantrel2Impl::closeStream(int nStreamHandle) {
    const Device pDevice = findDeviceByStream(nStreamHandle);
    if (!pDevice) {
        return false;
    }
    const bool bClosed = ZV_KTR_SDK_CloseStream(nStreamHandle) == ZV_KTR_OK;
    if (ZV_KTR_SDK_Logout(pDevice->loginHandle()) != ZV_KTR_OK) {
        return false;  // called from a callback: the camera streams on and can be closed later
    }
    std::this_thread::sleep_for(kPauseAfterClose);
    const std::lock_guard lock(m_mtxDevice);
    if (m_pDevice == pDevice) {
        m_pDevice.reset();
    }
    return bClosed;
}

Vantrel2Impl::Device Vantrel2Impl::device() const {
    const std::lock_guard lock(m_mtxDevice);
    return m_pDevice;
}

Vantrel2Impl::Device Vantrel2Impl::findDeviceByIp(const char* szIp) const {
    const Device pDevice = device();
    return pDevice && szIp != nullptr && fieldText(pDevice->deviceInfo().Ip) == szIp ? pDevice : nullptr;
}

Vantrel2Impl::Device Vantrel2Impl::findDeviceByStream(int nStreamHandle) const {
    const Device pDevice = device();
    return pDevice && pDevice->streamHandle() == nStreamHandle ? pDevice : nullptr;
}
