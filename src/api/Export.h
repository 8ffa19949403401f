#pragma once

// What the exports stand on. Each does its work inside `guarded`, `unchanged` or `collapsed`, so that no exception
// crosses the C boundary:
//
//     int ZV_KTR_SDK_SetPalette(int sessionId, int palette, int /*unused*/) {
//         return api::collapsed(ZV_KTR_ERROR_SET_PALETTE, [&] {
//             return api::request<MSG_TYPE_SET_PALETTE>(api::bySessionId(sessionId), {palette});
//         });
//     }

#include <string>
#include <utility>

#include "model/Messages.h"
#include "runtime/Log.h"
#include "vantrel/vantrel.h"

namespace api {

/** The result of `fnBody`, or `failure` when it throws. */
template <class Result, class Body>
Result guarded(Result failure, Body&& fnBody, const char* szExport = __builtin_FUNCTION()) noexcept {
    Result result = failure;
    runGuarded(szExport, [&] { result = fnBody(); });
    return result;
}

/** For an export that hands on the code of its request. */
template <class Body>
int unchanged(Body&& fnBody, const char* szExport = __builtin_FUNCTION()) noexcept {
    return guarded<int>(ZV_KTR_ERROR, fnBody, szExport);
}

/** For an export with one failure value of its own: all but `ZV_KTR_OK` becomes `nFailure`. */
template <class Body>
int collapsed(int nFailure, Body&& fnBody, const char* szExport = __builtin_FUNCTION()) noexcept {
    return unchanged(fnBody, szExport) == ZV_KTR_OK ? ZV_KTR_OK : nFailure;
}

/** The camera that a request is for. */
struct Target {
    int nId;
    bool bSessionId;
};

constexpr Target byLoginId(int nLoginId) {
    return {nLoginId, false};
}

constexpr Target bySessionId(int nSessionId) {
    return {nSessionId, true};
}

/** Whether the library is initialised. Only for an export that must know beforehand: `send` tests it itself. */
bool hasServiceCore();

/**
 * Hands a request to its camera and waits for the answer, as long as the camera's family allows. Returns
 * `ZV_KTR_OK`, the request's failure code, or `ZV_KTR_ERROR` when the library is not initialised or no camera has
 * the id. The payload's `pOut...` addresses are written before this returns or never.
 */
int send(Target target, mu::OwnedMsg pMsg);

/**
 * Whether the camera refuses the request at once on this thread, as it refuses some from its own callbacks, and logs
 * why. An export that makes several requests asks this of each before it sends the first, so that it fails at once
 * instead of waiting its turn for one request while a later one can only fail. False when the library is not
 * initialised or no camera has the id: `send` tells those.
 */
bool refusesHere(Target target, mu::Msg& request);

template <MsgType N>
bool refusesHere(Target target, basic::MsgFields<N> fields = {}, SourcePlace place = here()) {
    const mu::OwnedMsg pMsg = createMsg<N>(std::move(fields), place);
    return refusesHere(target, *pMsg);
}

/** `request<MSG_TYPE_GET_KF>(byLoginId(loginId), {.pOutValue = kf})` */
template <MsgType N>
int request(Target target, basic::MsgFields<N> fields = {}, SourcePlace place = here()) {
    return send(target, createMsg<N>(std::move(fields), place));
}

/** Reads one value into the caller's variable; a null address is refused. */
template <MsgType N, class Value>
int query(Target target, Value* pValue, SourcePlace place = here()) {
    return pValue != nullptr ? request<N>(target, {.pOutValue = pValue}, place) : ZV_KTR_ERROR;
}

/** A device command with keys of its own. */
inline int postDownloadCmd(Target target, ParamMap params, SourcePlace place = here()) {
    return request<MSG_TYPE_DOWNLOAD_CMD>(target, {std::move(params)}, place);
}

/** A device command (`device_command::k...`) with at most one value. */
inline int sendDownloadCmd(Target target, const char* szType, std::string strData = {}, SourcePlace place = here()) {
    return postDownloadCmd(target, {{param_key::kType, szType}, {param_key::kData, std::move(strData)}}, place);
}

}  // namespace api
