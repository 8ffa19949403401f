#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace sim {

/**
 * How a camera departs from its true reply. Start from one of the named faults, or from `Reply{}` for the true reply,
 * and set further fields as needed; they apply in the order listed.
 */
struct Reply {
    /** Sent in place of the true reply; for HTTP that includes the status line. */
    std::optional<std::string> strCanned{};
    /** Written over the reply from `nPatchAt` on. */
    std::string strPatch{};
    size_t nPatchAt = 0;
    /** A shorter reply is filled up to this length with 'x'. */
    size_t nPadTo = 0;
    /** Nothing after this many bytes is sent. */
    std::optional<size_t> nCutAt{};
    std::chrono::milliseconds delay{};
    /** When not 0, the reply goes out in pieces of this size with `pieceGap` between them. */
    size_t nPieceSize = 0;
    std::chrono::milliseconds pieceGap{};
    /** Closes the connection after the reply. Otherwise it stays open until the client closes it. */
    bool bClose = false;
    /** Closes the channel on this request, without a reply, so that the next one is refused. */
    bool bStopListening = false;

    /** The fault is for requests that contain this text... */
    std::string strMatch{};
    /** ...and for this many of them; for all when not set. */
    std::optional<int> nTimes{};

    static Reply canned(std::string strBytes);
    static Reply silent();
    /** Closes the connection after the first `nBytes` of the reply. */
    static Reply closedAfter(size_t nBytes);
    static Reply late(std::chrono::milliseconds delay);
    static Reply inPieces(size_t nSize, std::chrono::milliseconds gap);
    static Reply tooLong(size_t nLength);
    static Reply garbage(size_t nLength);
    /** For TCP 4955 and 4953: a curve block that announces curves of 2 GiB. */
    static Reply badCurveHeader();
    /** For the five-curve block of the older families: entry 5 of the first curve is below entry 4. */
    static Reply fallingCurve();

    Reply times(int nCount) const;
    Reply whenContains(std::string strText) const;

    /** The bytes that go out in place of `strReply`. */
    std::string alter(std::string strReply) const;
};

/** Bytes without meaning, always the same ones. */
std::string garbageBytes(size_t nLength);

}  // namespace sim
