#pragma once

#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "command/CmdResult.h"
#include "command/Exchange.h"
#include "command/NetCmd.h"
#include "command/UnreadableValues.h"
#include "model/DataCfg.h"
#include "model/KeyValues.h"

/**
 * Reads and changes the settings of the camera at `strIpAddr`. This class speaks the HTTP protocol of the older
 * families and is the base of every sender. A sender has no thread and keeps no connection: any thread may call it
 * and is blocked until the exchange is over. Outputs are valid only after `CmdResult::Done`.
 */
class CmdSender {
public:
    /** Takes the user name and password from VANTREL_CAMERA_USER and VANTREL_CAMERA_PASSWORD. */
    CmdSender();
    virtual ~CmdSender() = default;

    /** One command without a reply. */
    virtual CmdResult SendNetWorkCmd(NetCmd command, int nValue, const std::string& strIpAddr);

    // Identity. The texts have at most 199 characters.

    /** The model name with which the version text of the newer families begins. */
    virtual CmdResult getVersionHead(const std::string& strIpAddr, std::string& strHead);
    /** The version text without the name before it. */
    virtual CmdResult getARMVersion(const std::string& strIpAddr, std::string& strVersion);
    virtual CmdResult getARMVersionFull(const std::string& strIpAddr, std::string& strVersion);
    virtual CmdResult getDeviceSerialNumber(const std::string& strIpAddr, std::string& strSerial);

    // Calibration and alarms

    virtual CmdResult setCalcParam(const std::string& strIpAddr, const ParamMap& params);
    /** Reads the parameter named by "parmName" into "parmValue", a text that begins with the number. */
    virtual CmdResult getCalcParam(const std::string& strIpAddr, ParamMap& params);
    /**
     * Fills the words that the reply names with a number and keeps the others; a reply without any is a failure.
     * `pStop` ends every wait, as a failure.
     */
    virtual CmdResult getAllCalcParm(const std::string& strIpAddr, CalcParmInfo& info,
                                     const StopSignal* pStop = nullptr);
    /** The measure ranges. A value that is no number is left out, as in the calibration. */
    virtual CmdResult getCurseInfo(const std::string& strIpAddr, DeviceCfg& cfg);

    // What the camera draws into its video. A sequence of commands ends at the first that fails.

    virtual CmdResult addRectAnalyser(int x, int y, int nWidth, int nHeight, int nType, int nPicWidth, int nPicHeight,
                                      const std::string& strIpAddr);
    virtual CmdResult deleteRectAnalyser(const std::string& strIpAddr);
    virtual CmdResult changeAnalyserTemperatureShowType(const std::string& strIpAddr, int nType);
    virtual CmdResult enableDigitalTempWithCursor(const std::string& strIpAddr, int nFlag);
    /** `strText` lists the bytes, two for each of 1 to 50 characters: "65,0,66,0". */
    virtual CmdResult addStringToStream(int x, int y, const std::string& strText, int nPicWidth, int nPicHeight,
                                        const std::string& strIpAddr);
    virtual CmdResult getAddStringInfo(const std::string& strIpAddr, AddStringInfo& info);
    virtual CmdResult setShowPaletteInfoData(const std::string& strIpAddr, const ShowPaletteInfo& info);
    /** The electronic zoom. */
    virtual CmdResult setExLevel(const std::string& strIpAddr, int nLevel, int nCenterX, int nCenterY);

    // Network and serial line

    /** Talks to the camera at `strOldIp`. HTTP has no DHCP switch: the addresses are sent whatever `bDhcp` is. */
    virtual CmdResult changeDeviceAddress(const std::string& strNewIp, const std::string& strNetMask,
                                          const std::string& strGateway, const std::string& strDns,
                                          const std::string& strOldIp, bool bDhcp);
    virtual CmdResult getUartCheckAddress(const std::string& strIpAddr, int& nAddress);
    virtual CmdResult getUartRate(const std::string& strIpAddr, int& nRate);
    /** The camera's own HTTP-port setting. Commands go to port 80 whatever it is. */
    virtual CmdResult getCmdPort(const std::string& strIpAddr, int& nPort);
    virtual CmdResult setCmdPort(const std::string& strIpAddr, int nPort);

protected:
    using ExchangeLock = std::unique_lock<std::timed_mutex>;

    /** Lets one exchange of this sender run at a time. Without `pStop` the lock is always taken. */
    ExchangeLock lockExchange(const StopSignal* pStop = nullptr);

    /** The `SendNetWorkCmd` of an HTTP camera that knows the commands up to `lastKnown`. */
    CmdResult sendHttpCommand(NetCmd command, int nValue, const std::string& strIpAddr, NetCmd lastKnown,
                              const char* szOperation, bool bLogRequest);

    /** The values of this sender's camera that were logged as no numbers. A sender serves one open stream. */
    UnreadableValues m_unreadableValues;

private:
    static constexpr size_t kMaxLongRequestLength = 51199;

    struct HttpCall {
        std::string strQuery;
        std::string strConnectFailure;
        size_t nMaxLength = Exchange::kMaxRequestLength;
        const char* szUserAgent = "Sync";
        bool bLogRequest = false;
        /** For a read, the arguments of `Exchange::receiveReply`. */
        const char* szNameWhenCut = nullptr;
        Milliseconds firstPause{};
    };

    /** One command of an analyser sequence, with its arguments as the log shows them. */
    struct AnalyserStep {
        NetCmd command;
        int nValue;
        const char* szLabel;
    };

    bool sendHttpRequest(Exchange& exchange, const std::string& strIpAddr, const HttpCall& call) const;
    CmdResult writeHttp(const std::string& strIpAddr, const HttpCall& call);
    /** Nothing when no reply came or it has an error status. */
    std::optional<std::string> readHttp(const std::string& strIpAddr, const HttpCall& call,
                                        const StopSignal* pStop = nullptr);
    /** The reply, as text, to the query of a single value. */
    std::optional<std::string> readHttpText(const std::string& strIpAddr, const char* szQuery, const char* szOperation,
                                            const std::string& strConnectFailure);
    std::string withoutCredential(std::string strText) const;

    CmdResult runAnalyserSteps(std::span<const AnalyserStep> steps, const std::string& strIpAddr, bool bLogSuccess);
    CmdResult SendControlCmd(const std::string& strValue, const std::string& strIpAddr);
    CmdResult changeIPAddressThread(const std::string& strOldIp, const std::string& strQuery);

    const std::string m_strCredential;
    std::timed_mutex m_mtxExchange;
};
