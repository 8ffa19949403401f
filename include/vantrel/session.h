/* Starting the library, logging cameras in and out, and opening their streams. */
#ifndef VANTREL_SESSION_H
#define VANTREL_SESSION_H

#include "constants.h"
#include "expert_frame.h"
#include "records.h"

/**
 * Writes one line to the log for each object that the library holds: its address and the source file and line
 * that made it. Needs no `ZV_KTR_SDK_Init`. Returns `ZV_KTR_OK`.
 */
ZV_KTR_API int ZV_KTR_LogMemInfo(void);

#endif
