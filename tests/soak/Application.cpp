/*
 * Makes library calls in the way an application would, singly or as whole sessions. Single
 * requests come from one table, picked at random or gone through in order, and each runs inside a
 * ledger step that counts ZV_KTR_OK as success. A session logs in, opens streams and logs out
 * through the station, and passes only its recordings to the ledger here. Both put their files
 * into a scratch folder that is removed with its contents afterwards, so threads that run at the
 * same time need different folder names.
 */
#include "soak/Application.h"

#include <filesystem>

#include "soak/Chance.h"

namespace soak {

namespace {

using namespace std::chrono_literals;

/** A folder that exists while this does. */
class Scratch {
public:
    explicit Scratch(std::string strFolder) : m_strFolder(std::move(strFolder)) {
        // Creates the last level of the path only, and accepts a folder that already exists.
        std::filesystem::create_directory(m_strFolder);
    }
    // A copy would remove the folder while the other object still uses it.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        std::error_code error;
        // With an error code this does not throw for a failed removal, which in a destructor would
        // end the program.
        std::filesystem::remove_all(m_strFolder, error);
    }

private:
    std::string m_strFolder;
};

// The ids are read from the station when a Target is built, so {station, strFolder} is enough, and
// they do not follow a later login. Both references must outlive it.
struct Target {
    Station& station;
    const std::string& strFolder;
    int nLoginId = station.loginId();
    int nSessionId = station.sessionId();
};

int snapRawPicture(const Target& target) {
    const std::string strPath = target.strFolder + "/raw.jpg";
    const int nResult = ZV_KTR_SDK_SnapPictureNoCbFullPath(target.nSessionId, strPath.c_str());
    if (nResult == ZV_KTR_OK) {
        // The picture is checked here because the folder is gone once makeRequest returns.
        target.station.checkSnapshot(strPath);
    }
    return nResult;
}

int snapShownPicture(const Target& target) {
    const std::string strPath = target.strFolder + "/shown.jpg";
    const int nResult = ZV_KTR_SDK_SnapPictureUniform(target.nSessionId, strPath.c_str(), 1, 1, 1, nullptr, nullptr);
    if (nResult == ZV_KTR_OK) {
        target.station.checkSnapshot(strPath);
    }
    return nResult;
}

int getDeviceInfo(const Target& target) {
    DeviceInfo info{};
    return ZV_KTR_SDK_GetDeviceInfo(target.nLoginId, &info, 0);
}

int getEmissivity(const Target& target) {
    float fEmissivity = 0;
    return ZV_KTR_SDK_getEmiss(target.nLoginId, &fEmissivity, 0);
}

int changeMeasureRange(const Target& target) {
    // Both bounds are included: a model with 3 ranges gets 0, 1 or 2.
    return ZV_KTR_SDK_SetVskGear(target.nSessionId, randomIn(0, target.station.model().nRanges - 1));
}

int changePalette(const Target& target) {
    return ZV_KTR_SDK_SetPalette(target.nSessionId, randomIn(0, ZV_KTR_PALETTE_COUNT - 1), 0);
}

// A plain function pointer also takes lambdas without captures, which lets the table be constexpr.
struct Request {
    const char* szName;
    int (*fnMake)(const Target&);
};

// None of them changes the temperatures that the scene must be measured with.
constexpr Request kRequests[] = {
    {"SnapPictureNoCbFullPath", snapRawPicture},
    {"SnapPictureUniform", snapShownPicture},
    {"GetDeviceInfo", getDeviceInfo},
    {"getEmiss", getEmissivity},
    {"setEmiss", [](const Target& target) { return ZV_KTR_SDK_setEmiss(target.nLoginId, 1, 0); }},
    {"SetVskGear", changeMeasureRange},
    {"SetPalette", changePalette},
    {"Shutter", [](const Target& target) { return ZV_KTR_SDK_Shutter(target.nLoginId, 0); }},
    {"FocusAuto", [](const Target& target) { return ZV_KTR_SDK_FocusAuto(target.nSessionId); }},
};

void makeRequest(Ledger& ledger, const Request& request, const Target& target) {
    // Made before the step starts and removed after it ends, so neither counts towards its time.
    const Scratch scratch(target.strFolder);
    ledger.attempt(request.szName, [&] { return request.fnMake(target) == ZV_KTR_OK; });
}

/** The recording ends with the stream. */
void startRecording(Ledger& ledger, const Target& target, int nStreamType) {
    // Both calls share one name and so one tally. A raw stream is recorded into the folder, the
    // others into a named file.
    ledger.attempt("StartRecord, StartRecordAvi", [&] {
        const std::string strVideo = target.strFolder + "/video.avi";
        return (nStreamType == ZV_KTR_STREAM_RAW
                    ? ZV_KTR_SDK_StartRecord(target.nSessionId, target.strFolder.c_str())
                    : ZV_KTR_SDK_StartRecordAvi(target.nSessionId, strVideo.c_str())) == ZV_KTR_OK;
    });
}

bool heads() {
    return randomIn(0, 1) == 1;
}

}  // namespace

void makeAnyRequest(Ledger& ledger, Station& station, const std::string& strFolder) {
    makeRequest(ledger, anyOf(kRequests), {station, strFolder});
}

void makeEveryRequest(Ledger& ledger, Station& station, const std::string& strFolder) {
    for (const Request& request : kRequests) {
        makeRequest(ledger, request, {station, strFolder});
    }
}

void visit(Ledger& ledger, Station& station, const std::string& strFolder) {
    // Declared first and so destroyed last: the folder outlasts the logout at the end, and with it
    // a recording whose stream was not closed before.
    const Scratch scratch(strFolder);
    sleepUpTo(200ms);
    if (!station.logIn(heads() ? station.model().nType : ZV_KTR_DEVICE_DETECT)) {
        return;
    }
    for (int nOpens = randomIn(1, 2); nOpens > 0; --nOpens) {
        const int nWish = randomIn(ZV_KTR_STREAM_H264, ZV_KTR_STREAM_BOTH);
        // A stream that this station does not offer is replaced by the raw one.
        const int nStreamType = station.offers(nWish) ? nWish : ZV_KTR_STREAM_RAW;
        if (!station.open(nStreamType)) {
            continue;
        }
        // The other half ends while it is still connecting.
        if (heads()) {
            startRecording(ledger, {station, strFolder}, nStreamType);
            station.expectFrames("OpenStream");
            sleepUpTo(1s);
        }
        // When this is skipped, the next open or the logout meets a stream that is still open.
        if (heads()) {
            station.close();
        }
    }
    station.logOut();
}

}  // namespace soak
