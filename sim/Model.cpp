/*
 * Gives the port of each channel for a model's family and finds the model for a device type.
 */
#include "sim/Model.h"

#include <stdexcept>
#include <string>

namespace sim {

uint16_t Model::port(Channel channel) const {
    switch (channel) {
        case Channel::Http:
            return 80;
        case Channel::Text:
            return 4953;
        case Channel::Frames:
            return 4954;
        case Channel::Udp:
            return family == Family::Tcp4960 ? 4960 : 4950;
        case Channel::TcpStream:
            return family == Family::Tcp4960 ? 4960 : 4955;
        case Channel::Search:
            return 8000;
        case Channel::Rtsp:
            return isNewer() ? 8554 : 8557;
    }
    return 0;
}

// Searches by nType because it is not an index: type 13 is at index 12, as there is no type 12.
// The reference stays valid for the whole run.
const Model& modelOf(int nType) {
    for (const Model& model : kModels) {
        if (model.nType == nType) {
            return model;
        }
    }
    throw std::invalid_argument("no device type " + std::to_string(nType));
}

}  // namespace sim
