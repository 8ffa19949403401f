// The exports that concern the library as a whole.

#include "runtime/Log.h"
#include "runtime/MemTracker.h"
#include "vantrel/vantrel.h"

int ZV_KTR_LogMemInfo() {
    runGuarded(__func__, [] { MemTracker::instance().logMemInfo(); });
    return ZV_KTR_OK;
}
