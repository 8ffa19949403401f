/*
 * Builds dated file paths and converts the local time to the form stored in files; failures to
 * name a file come back as an empty string.
 */
#include "processing/FileNames.h"

#include "runtime/Clock.h"
#include "runtime/Paths.h"
#include "runtime/Text.h"

std::string makeFileName(std::string strFolder, std::string_view extension, const basic::DataCfg& cfg) {
    normalizePathSeparators(strFolder);
    if (!ensureDatedDir(strFolder)) {
        return {};
    }
    std::string strPath = strFolder + "/" + cfg.cameraAddress() + "_";
    strPath.append(cfg.strDeviceClass).append("_").append(getTimeStampText()).append(extension);
    return strPath.size() <= kMaxFormattedLength ? strPath : std::string();
}

ZFileAnalysis::LocalTime currentFileTime() {
    const std::tm now = currentLocalTime();
    // `tm` counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
    return {now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec};
}
