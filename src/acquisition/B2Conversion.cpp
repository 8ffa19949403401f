#include "acquisition/B2Conversion.h"

#include <cmath>
#include <iterator>

#include "model/DeviceType.h"
#include "runtime/Text.h"

namespace {

/** Detector gears 1 to 5 have a B0 word each; any other gear counts as the first. */
const char* b0KeyOfGear(int nGear) {
    constexpr const char* kKeys[] = {"recvb00", "recvb01", "recvb02", "recvb03", "recvb04"};
    return nGear >= 1 && nGear <= std::ssize(kKeys) ? kKeys[nGear - 1] : kKeys[0];
}

float roundToFiveDecimals(float fValue) {
    constexpr float kScale = 100000;
    return std::round(fValue * kScale) / kScale;
}

}  // namespace

ParamMap convertB2(ParamMap params, std::string_view deviceClass) {
    if (!params.contains(parm_name::kWriteB2)) {
        return params;
    }
    const float fB2 = stringToFloat(params[parm_name::kWriteB2]);
    const auto fnWriteAs = [&](const char* szKey, float fValue) {
        params.erase(parm_name::kWriteB2);
        params[szKey] = formatString("%f", fValue);
    };
    if (deviceClass == device_class::kJx2) {
        fnWriteAs(parm_name::kWriteB2, fB2 * -1000);
    } else if (deviceClass == device_class::kNet800x600) {
        fnWriteAs(parm_name::kWriteB2, roundToFiveDecimals(fB2 * -100));
    } else if (deviceClass == device_class::kNet) {
        fnWriteAs(parm_name::kWriteB2, fB2 * -100);
    } else if (deviceClass == device_class::kKt17a384x288) {
        fnWriteAs("recvB0", fB2 * -1000);
    } else if (device_class::keepsB2PerGear(deviceClass)) {
        fnWriteAs(b0KeyOfGear(intOf(params, param_key::kGearAdded)), fB2 * -100);
        params.erase(param_key::kGearAdded);
    } else if (device_class::keepsB2AsCorrectionTemp(deviceClass)) {
        fnWriteAs("CorrectionTemp", fB2 * 10);
    }
    return params;
}
