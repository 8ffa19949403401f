/* Vantrel: network thermal cameras from C and C++. This header brings in the whole main interface. */
#ifndef VANTREL_VANTREL_H
#define VANTREL_VANTREL_H

#include "constants.h"
#include "control.h"
#include "expert_frame.h"
#include "files.h"
#include "identity.h"
#include "measurement.h"
#include "network.h"
#include "picture.h"
#include "records.h"
#include "session.h"
#include "stored.h"
#include "temperature.h"

#endif
