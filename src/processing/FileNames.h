#pragma once

// Naming and dating the files that are written for the application.

#include <string>
#include <string_view>

#include "analysis/Records.h"
#include "model/DataCfg.h"

/**
 * "folder/20261226/192.168.1.100_NETHS_20261226_093015123.jpg", with both folders made. Empty when they cannot be
 * made or the path is too long.
 */
std::string makeFileName(std::string strFolder, std::string_view extension, const basic::DataCfg& cfg);

/** The local time as the files hold it. */
ZFileAnalysis::LocalTime currentFileTime();
