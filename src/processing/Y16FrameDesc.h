#pragma once

#include "analysis/Records.h"
#include "model/DataCfg.h"
#include "model/FramePack.h"

/** The raw frame that is being processed, with the configuration of its camera. It borrows both. */
struct Y16FrameDesc {
    const basic::DataCfg& cfg;
    FramePack& pack;

    const ExpertFrameInfo& records() const { return pack.records(); }

    ZFileAnalysis::RawFrame forAnalysis() const {
        return {cfg.nWidth, cfg.nHeight, pack.samples(), pack.curve(), records().parmBasicData};
    }
};
