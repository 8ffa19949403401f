#pragma once

// What the fuzzers of the two file formats share. In their programs every checksum is 0, for the library's writers as
// for its readers, so that a changed file still gets past its checksums, as a forged one would.

#include "analysis/FrameBlock.h"
#include "fuzz/Fuzzer.h"

/** The path of a file in memory that holds the rest of the input until the next call. */
std::string fileWith(Input input);

/** 4 x 3 pixels and a short curve. */
ZFileAnalysis::StoredFrame goodFrame();
