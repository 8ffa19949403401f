#include "runtime/MemTracker.h"

#include <algorithm>
#include <cinttypes>
#include <string_view>
#include <utility>

#include "runtime/Immortal.h"
#include "runtime/Log.h"
#include "runtime/Text.h"

MemTracker& MemTracker::instance() {
    static Immortal<MemTracker> s_tracker;
    return *s_tracker;
}

void MemTracker::add(const void* pObject, SourcePlace place) {
    const std::lock_guard lock(m_mtxRecords);
    m_records.insert_or_assign(pObject, MemRecord{pObject, place.file, place.line});
}

void MemTracker::remove(const void* pObject) noexcept {
    const std::lock_guard lock(m_mtxRecords);
    m_records.erase(pObject);
}

std::vector<MemRecord> MemTracker::records() const {
    std::vector<MemRecord> vecRecords;
    {
        const std::lock_guard lock(m_mtxRecords);
        for (const auto& [pObject, record] : m_records) {
            vecRecords.push_back(record);
        }
    }
    std::stable_sort(vecRecords.begin(), vecRecords.end(), [](const MemRecord& left, const MemRecord& right) {
        return std::pair(std::string_view(left.file), left.line) < std::pair(std::string_view(right.file), right.line);
    });
    return vecRecords;
}

void MemTracker::logMemInfo() const {
    for (const MemRecord& record : records()) {
        writeReportLine(LogLevel::Plain, formatString("%" PRIdPTR ", %s, %d", reinterpret_cast<intptr_t>(record.ptr),
                                                      record.file, record.line));
    }
}
