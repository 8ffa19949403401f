// The bytes of every transport through the parsers of streams, single frames and parameter lines, and what those let
// through into the transport's decoders.
//
// Input: the puller, the frame size, the size of the pieces in which the bytes arrive, the piece after which some are
// known to be lost, a change to the curves where their block has a fixed size, the bytes.

#include "fuzz/Decoding.h"
#include "model/DeviceType.h"
#include "receive/OneFrameReply.h"
#include "receive/StreamParser.h"

namespace {

/** A row also holds the parameter line, of which the decoders read 128 bytes. */
constexpr int kWidths[] = {64, 65, 8};
constexpr int kHeights[] = {1, 2, 3};

WireFormat formatOf(PullerKind kind, int nWidth, int nHeight) {
    const RawProtocol::Exchange fnStream = traitsOf(kind).protocol.fnStream;
    if (fnStream == receiveUdpStream) {
        return udpFormat(nWidth, nHeight);
    }
    return fnStream == receiveHsStream ? hsFormat(nWidth, nHeight) : port4960Format(nWidth, nHeight);
}

/** This block is far too long for an input, so the fuzzer only changes one entry of a good one. */
Bytes changedFiveCurves(Input& input) {
    static const Bytes s_good = fiveCurves();
    Bytes curves = s_good;
    const size_t nAt = input.take<uint16_t>() * sizeof(int16_t) % curves.size();
    curves[nAt + 1] ^= input.take();
    return curves;
}

struct Arrival {
    size_t nPieceSize = SIZE_MAX;
    /** Counted from 1; 0 for no loss. */
    size_t nLossAfter = 0;

    template <class Parser>
    void feed(Parser& parser, std::span<const uint8_t> bytes) const {
        Input rest(bytes);
        for (size_t nPiece = 1; !rest.empty(); ++nPiece) {
            parser.feed(rest.takeBytes(nPieceSize));
            if (nPiece == nLossAfter) {
                parser.markLoss();
            }
        }
    }
};

std::vector<ReceivedFrame> parseStream(const WireFormat& format, const Bytes& curves, std::span<const uint8_t> bytes,
                                       const Arrival& arrival) {
    std::vector<ReceivedFrame> vecFrames;
    StreamParser parser(format, [&](ReceivedFrame&& frame) { vecFrames.push_back(std::move(frame)); });
    parser.feed(curves);
    arrival.feed(parser, bytes);
    require(parser.isRefused() == parser.space().empty(), "a parser takes bytes until it refuses the stream");
    require(parser.hasCurves() || vecFrames.empty(), "no frame comes without curves");
    return vecFrames;
}

bool haveSameSamples(const ReceivedFrame& left, const ReceivedFrame& right) {
    return std::equal(left.samples.begin(), left.samples.end(), right.samples.begin(), right.samples.end());
}

std::optional<ReceivedFrame> parseOneFrame(const WireFormat& format, const Bytes& curves,
                                           std::span<const uint8_t> bytes) {
    OneFrameReply reply(format);
    reply.feed(curves);
    reply.feed(bytes);
    require(reply.space().empty() == (reply.isComplete() || reply.isRefused()), "a reply takes bytes until it ends");
    return reply.isComplete() ? reply.frame() : std::nullopt;
}

void parseLines(const FrameDecoder& decoder, int nWidth, std::span<const uint8_t> bytes, const Arrival& arrival) {
    BlockParser parser(parmLineFormat(nWidth), [&](std::span<const uint8_t> block) {
        const ParmLine line(block);
        require(line.hasHeader(), "a parameter line begins with its header");
        decoder.shuttering(line);
    });
    arrival.feed(parser, bytes);
}

/** Returns the number of frames that were decoded. */
int receive(Input input) {
    const PullerKind kind = input.choose(kPullerKinds);
    const int nWidth = input.choose(kWidths);
    const int nHeight = input.choose(kHeights);
    const Arrival arrival{size_t{input.take()} + 1, input.take()};
    const WireFormat format = formatOf(kind, nWidth, nHeight);
    const Bytes curves = format.curves == CurveBlock::FiveGears ? changedFiveCurves(input) : Bytes();
    const auto bytes = input.takeRest();

    std::vector<ReceivedFrame> vecFrames = parseStream(format, curves, bytes, arrival);
    if (arrival.nLossAfter == 0) {
        const std::vector<ReceivedFrame> vecAtOnce = parseStream(format, curves, bytes, {});
        require(std::equal(vecFrames.begin(), vecFrames.end(), vecAtOnce.begin(), vecAtOnce.end(), haveSameSamples),
                "the frames do not depend on how the bytes were cut");
    }
    if (std::optional<ReceivedFrame> frame = parseOneFrame(format, curves, bytes)) {
        vecFrames.push_back(std::move(*frame));
    }

    const Tracked<FrameDecoder> pDecoder = traitsOf(kind).fnMakeDecoder(device_class::kNetHs, nWidth, nHeight);
    if (traitsOf(kind).protocol.fnParmLines != nullptr) {
        parseLines(*pDecoder, nWidth, bytes, arrival);
    }
    int nDecoded = 0;
    for (ReceivedFrame& frame : vecFrames) {
        if (const auto pack = decodeFrame(*pDecoder, std::move(frame), CalcParmInfo{})) {
            require(std::ssize(pack->samples()) == nWidth * nHeight, "a frame has a sample for each pixel");
            ++nDecoded;
        }
    }
    return nDecoded;
}

Bytes goodFrame(const WireFormat& format, uint8_t nFill) {
    Bytes frame(format.frame.nSize, nFill);
    std::copy(format.frame.marker.begin(), format.frame.marker.end(), frame.begin());
    std::copy_n(goodLine(format.nLineSize).begin(), format.nLineSize, &frame[format.nLineOffset]);
    return frame;
}

}  // namespace

void writeSeeds(Seeds& seeds) {
    for (uint8_t nKind = 0; nKind < uint8_t{std::size(kPullerKinds)}; ++nKind) {
        const WireFormat format = formatOf(kPullerKinds[nKind], kWidths[0], kHeights[0]);
        const Bytes start =
            Bytes{nKind, 0, 0, 99, 0} + (format.curves == CurveBlock::FiveGears ? Bytes{0, 1, 0} : goodHeadedCurves());
        const Bytes seed = start + goodFrame(format, 1) + goodFrame(format, 2) + goodFrame(format, 3);
        // The stream's last frame waits for the next marker; the single frame makes up for it.
        require(receive(Input(seed)) == 3, "a good stream gives its frames");
        seeds.add(seed);
    }
    const auto nHs = static_cast<uint8_t>(std::size(kPullerKinds) - 1);
    const Bytes line = goodLine(parmLineFormat(kWidths[0]).nSize);
    seeds.add(Bytes{nHs, 0, 0, 99, 0} + line + line + line);
}

void runInput(Input input) {
    receive(input);
}
