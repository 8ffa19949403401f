#include "session/Variants.h"

#include <stdexcept>

#include "acquisition/DataPull.h"
#include "command/CmdSenderHS800x600.h"
#include "command/CmdSenderHSKT17A384x288.h"
#include "command/CmdSenderJX.h"
#include "command/CmdSenderNET384x288.h"
#include "imaging/MapperVariants.h"
#include "processing/DataDeal.h"
#include "receive/Y16PullerFamily.h"

// The three classes of each variant; its constants are in model/DeviceVariant.h. A new model needs a row in both.
// clang-format off
#define VANTREL_VARIANTS(X) \
    X(1,  Jx2,                      Y16PullerJX2Min,               CmdSenderJX2,            Y16ToY8Mapper) \
    X(2,  Net,                      Y16PullerNET640x480Min,        CmdSenderJX2,            Y16ToY8MapperNet800x600) \
    X(3,  Jx,                       Y16PullerJXMin,                CmdSenderJX,             Y16ToY8Mapper) \
    X(4,  Net800x600,               Y16PullerNET800x600Min,        CmdSenderJX2,            Y16ToY8MapperNet800x600HS) \
    X(5,  Net384x288,               Y16PullerNET640x480Min,        CmdSenderNET384x288,     Y16ToY8MapperKT12A) \
    X(6,  Kt12b384x288,             Y16PullerKT12B384x288Min,      CmdSenderJX2,            Y16ToY8MapperKT12A) \
    X(7,  Net384x288NoClip,         Y16PullerKT12B384x288Min,      CmdSenderNET384x288,     Y16ToY8MapperKT12A) \
    X(9,  Net800x600Hs,             Y16PullerNET640x480HSMin,      CmdSenderHS800x600,      Y16ToY8MapperNet800x600HS) \
    X(10, Net384x288NoClipFixFocus, Y16PullerKT12B384x288Min,      CmdSenderNET384x288,     Y16ToY8MapperKT12A) \
    X(11, Net640x480Hs,             Y16PullerNET640x480HSMin,      CmdSenderHS,             Y16ToY8MapperNet800x600HS) \
    X(13, NetHs,                    Y16PullerNET640x480HSE2Min,    CmdSenderHS,             Y16ToY8MapperNet) \
    X(14, JxHs,                     Y16PullerNET640x480HSMin,      CmdSenderHS,             Y16ToY8Mapper) \
    X(15, Kt17a384x288,             Y16PullerNET384x288KT17AHSMin, CmdSenderHSKT17A384x288, Y16ToY8MapperNet) \
    X(16, Net384x288VelmoHs,        Y16PullerNET640x480HSMin,      CmdSenderHS,             Y16ToY8MapperNET384x288NOCLIPHS) \
    X(17, Kt12c384x288Hs,           Y16PullerNET640x480HSMin,      CmdSenderHS,             Y16ToY8MapperNET384x288NOCLIPHS) \
    X(18, Kp12b640x480Hs,           Y16PullerNET640x480HSE2Min,    CmdSenderHS,             Y16ToY8MapperNet) \
    X(19, Net640x480VelmoHs,        Y16PullerNET640x480HSMin,      CmdSenderHS,             Y16ToY8MapperNET384x288NOCLIPHS) \
    X(20, Net384x288NoClipHs,       Y16PullerNET640x480HSMin,      CmdSenderHS,             Y16ToY8MapperNET384x288NOCLIPHS)
// clang-format on

#define VANTREL_DECLARE_VARIANT(N, Type, Puller, Sender, Mapper)                \
    namespace d##N##h264f1 {                                                    \
        static_assert(variantOf(DeviceType::Type).nNumber == (N));              \
        struct DataCfg : basic::DataCfg {                                       \
            DataCfg() : basic::DataCfg(variantOf(DeviceType::Type)) {}          \
        };                                                                      \
        using DataPull = d1h264f1::DataPullTpBase<DataCfg, Puller, Sender>;     \
        using DataDeal = d1h264f1::DataDealTpBase<DataCfg, Mapper>;             \
        using DataCore = d1h264f1::DataCoreTpBase<DataCfg, DataPull, DataDeal>; \
    }
VANTREL_VARIANTS(VANTREL_DECLARE_VARIANT)

#define VANTREL_MAKE_VARIANT(N, Type, Puller, Sender, Mapper) \
    case DeviceType::Type:                                    \
        return makeTracked<d##N##h264f1::DataCore>(here(), deviceInfo, nLoginId);

Tracked<DataCore> makeDataCore(const DeviceInfo& deviceInfo, int nLoginId) {
    switch (static_cast<DeviceType>(deviceInfo.DevType)) { VANTREL_VARIANTS(VANTREL_MAKE_VARIANT) }
    throw std::invalid_argument("no variant has this device type");
}
