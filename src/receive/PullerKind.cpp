#include "receive/PullerKind.h"

#include "receive/NewerDecoders.h"
#include "receive/OlderDecoders.h"

namespace {

template <class Decoder>
Tracked<FrameDecoder> older(std::string_view /*strDeviceClass*/, int nWidth, int nHeight) {
    return makeTracked<Decoder>(here(), nWidth, nHeight);
}

template <class Decoder>
Tracked<FrameDecoder> newer(std::string_view strDeviceClass, int nWidth, int nHeight) {
    return makeTracked<Decoder>(here(), strDeviceClass, nWidth, nHeight);
}

constexpr RawProtocol kUdp{receiveUdpStream, serveUdpOneFrames, nullptr, "RecvY16Thread thread exit in Y16PullerJX2"};
constexpr RawProtocol kTcp4960{receivePort4960Stream, servePort4960OneFrames};
constexpr RawProtocol kHs{receiveHsStream, serveHsOneFrames, receiveParmLines};

constexpr PullerTraits kPullers[] = {
    {PullerKind::Jx2, kUdp, older<Jx2Decoder>},
    {PullerKind::Jx, kUdp, older<JxDecoder>},
    {PullerKind::Net640x480, kUdp, older<Net640x480Decoder>},
    {PullerKind::Kt12b384x288, kUdp, older<Kt12bDecoder>, Milliseconds(1000)},
    {PullerKind::Net800x600, kTcp4960, older<Net800x600Decoder>},
    {PullerKind::Net640x480Hs, kHs, newer<HsDecoder>},
    {PullerKind::Kt17a384x288Hs, kHs, newer<Kt17aDecoder>},
};

}  // namespace

const PullerTraits& traitsOf(PullerKind kind) {
    return *std::find_if(std::begin(kPullers), std::end(kPullers),
                         [kind](const PullerTraits& traits) { return traits.kind == kind; });
}
