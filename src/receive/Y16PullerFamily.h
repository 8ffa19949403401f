#pragma once

// The eight pullers. They differ only in their transport and in the decoder of their parameter lines.

#include "receive/Y16PullerBase.h"

template <PullerKind kKind>
class Y16PullerOf final : public Y16PullerBase {
public:
    /** Either callback may be empty. */
    Y16PullerOf(std::string_view strDeviceClass, int nWidth, int nHeight, ParmPackCallback fnParmPack,
                FocusShutterCallback fnFocusShutter)
        : Y16PullerBase(kKind, strDeviceClass, nWidth, nHeight, std::move(fnParmPack), std::move(fnFocusShutter)) {}
    ~Y16PullerOf() override { stopThreads(); }
};

using Y16PullerJX2 = Y16PullerOf<PullerKind::Jx2>;
using Y16PullerJX = Y16PullerOf<PullerKind::Jx>;
using Y16PullerNET640x480 = Y16PullerOf<PullerKind::Net640x480>;
using Y16PullerKT12B384x288 = Y16PullerOf<PullerKind::Kt12b384x288>;
using Y16PullerNET800x600 = Y16PullerOf<PullerKind::Net800x600>;
using Y16PullerNET640x480HS = Y16PullerOf<PullerKind::Net640x480Hs>;
using Y16PullerNET640x480HSE2 = Y16PullerNET640x480HS;
using Y16PullerNET384x288KT17AHS = Y16PullerOf<PullerKind::Kt17a384x288Hs>;

// The names under which the variants own them.
using Y16PullerJX2Min = Y16PullerJX2;
using Y16PullerJXMin = Y16PullerJX;
using Y16PullerNET640x480Min = Y16PullerNET640x480;
using Y16PullerKT12B384x288Min = Y16PullerKT12B384x288;
using Y16PullerNET800x600Min = Y16PullerNET800x600;
using Y16PullerNET640x480HSMin = Y16PullerNET640x480HS;
using Y16PullerNET640x480HSE2Min = Y16PullerNET640x480HSE2;
using Y16PullerNET384x288KT17AHSMin = Y16PullerNET384x288KT17AHS;
