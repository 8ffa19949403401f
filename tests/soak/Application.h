#pragma once

// What the application's threads do. Their files go into `strFolder`, which is theirs alone and is emptied each time.

#include "soak/Station.h"

namespace soak {

/** One request or snapshot, whatever state the camera and its stream are in. */
void makeAnyRequest(Ledger& ledger, Station& station, const std::string& strFolder);
void makeEveryRequest(Ledger& ledger, Station& station, const std::string& strFolder);

/** Logs in, opens a stream once or twice, perhaps records, perhaps closes, and logs out. */
void visit(Ledger& ledger, Station& station, const std::string& strFolder);

}  // namespace soak
