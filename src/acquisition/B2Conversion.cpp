/*
 * Multiplies the B2 entry of a parameter map by a factor and stores it under a key, both chosen by
 * device class; a map without B2, or with a class that no branch covers, comes back unchanged.
 */
#include "acquisition/B2Conversion.h"

#include <cmath>

#include "model/DeviceType.h"
#include "runtime/Text.h"

namespace {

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
        // Erased first, because szKey may be this same key and a later erase would drop the new
        // value.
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
        // The gear picks the key; a B2 of 1.5 is stored as -150.000000.
        fnWriteAs(parm_name::keyOfGear(parm_name::kB0OfGear, intOf(params, param_key::kGearAdded)), fB2 * -100);
        params.erase(param_key::kGearAdded);
    } else if (device_class::keepsB2AsCorrectionTemp(deviceClass)) {
        fnWriteAs("CorrectionTemp", fB2 * 10);
    }
    return params;
}
