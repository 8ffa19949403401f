// The exports that start the library, log cameras in and out, and open and close their streams.

#include "api/Export.h"
#include "api/ServiceLease.h"

namespace {

constexpr int kOpenTimeoutMs = 20000;
constexpr int kExpertOpenTimeoutMs = 30000;
constexpr int kTestResult = 100;

/** `nFailure` when the library is not initialised or `fnBody` throws. */
template <class Body>
int withService(int nFailure, Body&& fnBody, const char* szExport = __builtin_FUNCTION()) {
    const auto fnLeased = [&] {
        const ServiceLease service;
        return service ? fnBody(service) : nFailure;
    };
    return api::guarded(nFailure, fnLeased, szExport);
}

payload::OpenStream openFields(const OpenStreamParam* pParam, ExpertFrameCallback fnExpertFrame, void* pUserData) {
    return {pParam != nullptr ? *pParam : OpenStreamParam{}, fnExpertFrame, pUserData};
}

/** The stream is open whatever becomes of these two. */
void applyOpenSettings(int nLoginId, int nPalette, int nFps) {
    runGuarded(__func__, [&] {
        api::request<MSG_TYPE_SET_PALETTE>(api::byLoginId(nLoginId), {nPalette});
        api::request<MSG_TYPE_SET_Y16_FRAME_RATE>(api::byLoginId(nLoginId), {nFps});
    });
}

}  // namespace

int ZV_KTR_SDK_Init() {
    return ZV_KTR_SDK_Release();
}

int ZV_KTR_SDK_Release() {
    return api::unchanged([] {
        if (!replaceServiceCore(OldService::Delete)) {
            return ZV_KTR_ERROR;
        }
        // The old cameras' last lines are written whole, also those that the log held back.
        writeHeldCounts();
        return ZV_KTR_OK;
    });
}

int ZV_KTR_SDK_Test() {
    return api::unchanged([] { return replaceServiceCore(OldService::LeaveRunning) ? kTestResult : ZV_KTR_ERROR; });
}

int ZV_KTR_SDK_Test2(int value, TestCallback callback) {
    return api::unchanged([&] {
        if (callback == nullptr) {
            return ZV_KTR_ERROR;
        }
        const int aValues[] = {0, 0, 384, 288};
        callback(aValues, value);
        return ZV_KTR_OK;
    });
}

int ZV_KTR_SDK_Login(DeviceInfo info, int /*unused*/) {
    return withService(ZV_KTR_ERROR_LOGIN, [&](const ServiceLease& service) {
        logPlain("ZV_KTR_SDK_Login");
        return service->login(info);
    });
}

int ZV_KTR_SDK_Logout(int loginId) {
    return withService(ZV_KTR_ERROR_LOGOUT, [&](const ServiceLease& service) { return service->logout(loginId); });
}

int ZV_KTR_SDK_OpenStream(int loginId, const OpenStreamParam* param, int palette, int fps, void* userData) {
    const int nResult = ZV_KTR_SDK_OpenStream2(loginId, param, userData);
    if (nResult >= ZV_KTR_MIN_ID) {
        applyOpenSettings(loginId, palette, fps);
    }
    return nResult;
}

int ZV_KTR_SDK_OpenStream2(int loginId, const OpenStreamParam* param, void* userData) {
    return withService(ZV_KTR_ERROR_OPEN_STREAM, [&](const ServiceLease& service) {
        logPlain("ZV_KTR_SDK_OpenStream");
        return service->msgToDataCoreAndWaitForResult(
            loginId, createMsg<MSG_TYPE_OPEN_STREAM>(openFields(param, nullptr, userData)), kOpenTimeoutMs);
    });
}

int ZV_KTR_SDK_OpenStream_Expert(int loginId, const OpenStreamParam* param, const ExpertFrameCallback* frameCallback,
                                 int palette, int fps, void* userData) {
    const int nResult = withService(ZV_KTR_ERROR_OPEN_STREAM, [&](const ServiceLease& service) {
        const ExpertFrameCallback fnExpertFrame = frameCallback != nullptr ? *frameCallback : nullptr;
        return service->msgToDataCoreAndWaitForResult(
            loginId, createMsg<MSG_TYPE_OPEN_STREAM_EXPERT>(openFields(param, fnExpertFrame, userData)),
            kExpertOpenTimeoutMs);
    });
    if (nResult >= ZV_KTR_MIN_ID) {
        applyOpenSettings(loginId, palette, fps);
    }
    return nResult;
}

int ZV_KTR_SDK_CloseStream(int sessionId) {
    return withService(ZV_KTR_ERROR_CLOSE_STREAM, [&](const ServiceLease& service) {
        logPlain("Before Send msg in ZV_KTR_SDK_CloseStream");
        const int nResult = service->msgToDataCoreAndWaitForResultSessionId(
            sessionId, createMsg<MSG_TYPE_CLOSE_STREAM>(), DataCore::kDefaultTimeout);
        logPlain("After Send msg in ZV_KTR_SDK_CloseStream");
        return nResult;
    });
}
