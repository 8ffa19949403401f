// The snapshots and recordings that are asked for by session id.

#include <memory>
#include <mutex>

#include "api/Export.h"

namespace {

/**
 * Lends the application's picture callback to a request for the length of one call. A request that has timed out
 * may still be carried out, and the application may by then have freed its user data.
 */
class LentCallback {
public:
    LentCallback(SnapPictureCallback fnCallback, void* pUserData) : m_pUserData(pUserData) {
        m_pLoan->fnCallback = fnCallback;
    }
    LentCallback(const LentCallback&) = delete;
    LentCallback& operator=(const LentCallback&) = delete;
    /** Waits for the callback if it is running. */
    ~LentCallback() {
        const std::lock_guard lock(m_pLoan->mtxCall);
        m_pLoan->fnCallback = nullptr;
    }

    std::function<void(const RgbFrameInfo&)> caller() const {
        return [pLoan = m_pLoan, pUserData = m_pUserData](const RgbFrameInfo& picture) {
            const std::lock_guard lock(pLoan->mtxCall);
            if (pLoan->fnCallback != nullptr) {
                pLoan->fnCallback(picture.data, picture.size, picture.width, picture.height, pUserData);
            }
        };
    }

private:
    struct Loan {
        std::mutex mtxCall;
        SnapPictureCallback fnCallback = nullptr;
    };

    std::shared_ptr<Loan> m_pLoan = std::make_shared<Loan>();
    void* m_pUserData;
};

/** A caller that passes a flag as a one-byte boolean leaves the other bytes undefined. */
bool isFlagSet(int nFlag) {
    return static_cast<uint8_t>(nFlag) != 0;
}

template <MsgType N>
int snap(int nSessionId, const char* szPath, const char* szExport = __builtin_FUNCTION()) {
    const auto fnBody = [&] {
        return szPath == nullptr ? ZV_KTR_ERROR
                                 : api::request<N>(api::bySessionId(nSessionId), {{{param_key::kData, szPath}}});
    };
    return api::collapsed(ZV_KTR_ERROR_SNAPSHOT, fnBody, szExport);
}

template <MsgType N>
int startRecording(int nSessionId, const char* szPath, const char* szExport = __builtin_FUNCTION()) {
    const auto fnBody = [&] {
        return szPath == nullptr ? ZV_KTR_ERROR : api::request<N>(api::bySessionId(nSessionId), {szPath});
    };
    return api::collapsed(ZV_KTR_ERROR_START_RECORD, fnBody, szExport);
}

template <MsgType N>
int stopRecording(int nSessionId, const char* szExport = __builtin_FUNCTION()) {
    const auto fnBody = [&] { return api::request<N>(api::bySessionId(nSessionId)); };
    return api::collapsed(ZV_KTR_ERROR_STOP_RECORD, fnBody, szExport);
}

}  // namespace

int ZV_KTR_SDK_SnapPictureNoCb(int sessionId, const char* folder) {
    return snap<MSG_TYPE_SNAP_PICTURE_NO_CB>(sessionId, folder);
}

int ZV_KTR_SDK_SnapPictureNoCbFullPath(int sessionId, const char* file) {
    return snap<MSG_TYPE_SNAP_PICTURE_NO_CB_FULL_PATH>(sessionId, file);
}

int ZV_KTR_SDK_SnapPictureWithoutTempNoCb(int sessionId, const char* folder) {
    return snap<MSG_TYPE_SNAP_PICTURE_WITHOUT_TEMP_NO_CB>(sessionId, folder);
}

int ZV_KTR_SDK_SnapPictureWithoutImgNoCb(int sessionId, const char* folder) {
    return snap<MSG_TYPE_SNAP_PICTURE_WITHOUT_IMG_NO_CB>(sessionId, folder);
}

int ZV_KTR_SDK_SnapPictureUniform(int sessionId, const char* path, int fullPath, int withImage, int withTemp,
                                  SnapPictureCallback callback, void* userData) {
    return api::collapsed(ZV_KTR_ERROR_SNAPSHOT, [&]() -> int {
        if (path == nullptr) {
            return ZV_KTR_ERROR;
        }
        const LentCallback lent(callback, userData);
        payload::SnapPicture request{path, isFlagSet(fullPath), isFlagSet(withImage), isFlagSet(withTemp)};
        request.fnShowPicture = lent.caller();
        return api::request<MSG_TYPE_SNAP_PICTURE_UNIFORM>(api::bySessionId(sessionId), std::move(request));
    });
}

int ZV_KTR_SDK_StartRecord(int sessionId, const char* folder) {
    return startRecording<MSG_TYPE_START_RECORD>(sessionId, folder);
}

int ZV_KTR_SDK_StopRecord(int sessionId) {
    return stopRecording<MSG_TYPE_STOP_RECORD>(sessionId);
}

int ZV_KTR_SDK_StartRecordAvi(int sessionId, const char* file) {
    return startRecording<MSG_TYPE_START_RECORD_AVI>(sessionId, file);
}

int ZV_KTR_SDK_StopRecordAvi(int sessionId) {
    return stopRecording<MSG_TYPE_STOP_RECORD_AVI>(sessionId);
}
