#pragma once

#include "command/CmdSender.h"
#include "command/CommandFrame.h"

class NetTcpSocket2;

/**
 * The sender of the newer families: settings travel as text commands on TCP port 4953, direct controls as binary
 * frames on TCP port 4954. Only the command table and the version and calibration operations take the exchange
 * lock; the frame operations never do, because those call them.
 */
class CmdSenderHS : public CmdSender {
public:
    CmdResult SendNetWorkCmd(NetCmd command, int nValue, const std::string& strIpAddr) override;

    CmdResult getVersionHead(const std::string& strIpAddr, std::string& strHead) override;
    CmdResult getARMVersion(const std::string& strIpAddr, std::string& strVersion) override;
    CmdResult getARMVersionFull(const std::string& strIpAddr, std::string& strVersion) override;
    CmdResult getDeviceSerialNumber(const std::string& strIpAddr, std::string& strSerial) override;

    /** A map that holds "ir_vskgear" sets the measure range and nothing else. */
    CmdResult setCalcParam(const std::string& strIpAddr, const ParamMap& params) override;
    /** Only the alarm's state and limits can be read singly. */
    CmdResult getCalcParam(const std::string& strIpAddr, ParamMap& params) override;
    CmdResult getAllCalcParm(const std::string& strIpAddr, CalcParmInfo& info,
                             const StopSignal* pStop = nullptr) override;
    CmdResult getCurseInfo(const std::string& strIpAddr, DeviceCfg& cfg) override;

    CmdResult addRectAnalyser(int x, int y, int nWidth, int nHeight, int nType, int nPicWidth, int nPicHeight,
                              const std::string& strIpAddr) override;
    CmdResult deleteRectAnalyser(const std::string& strIpAddr) override;
    CmdResult changeAnalyserTemperatureShowType(const std::string& strIpAddr, int nType) override;
    CmdResult enableDigitalTempWithCursor(const std::string& strIpAddr, int nFlag) override;
    CmdResult addStringToStream(int x, int y, const std::string& strText, int nPicWidth, int nPicHeight,
                                const std::string& strIpAddr) override;
    CmdResult getAddStringInfo(const std::string& strIpAddr, AddStringInfo& info) override;
    CmdResult setShowPaletteInfoData(const std::string& strIpAddr, const ShowPaletteInfo& info) override;
    CmdResult setExLevel(const std::string& strIpAddr, int nLevel, int nCenterX, int nCenterY) override;

    CmdResult changeDeviceAddress(const std::string& strNewIp, const std::string& strNetMask,
                                  const std::string& strGateway, const std::string& strDns, const std::string& strOldIp,
                                  bool bDhcp) override;
    CmdResult getUartCheckAddress(const std::string& strIpAddr, int& nAddress) override;
    CmdResult getUartRate(const std::string& strIpAddr, int& nRate) override;
    CmdResult getCmdPort(const std::string&, int&) override { return CmdResult::Unsupported; }
    CmdResult setCmdPort(const std::string&, int) override { return CmdResult::Unsupported; }

protected:
    enum class Delivery { NotSent, Sent, Answered };

    /** Sends one frame on a connection of its own. */
    Delivery sendFrame(const std::string& strIpAddr, const FrameBytes& frame);
    /** Whether the camera answered the frame just sent. Most models never do, and nothing is read. */
    virtual bool receiveAnswer(NetTcpSocket2& /*socket*/, const FrameBytes& /*frame*/) { return false; }
    /** A frame that is done once it is sent, answered or not. */
    CmdResult sendCommand(const std::string& strIpAddr, FrameCommand command, std::initializer_list<uint16_t> words);

    /** Stores the keys that this model reports. False when the reply holds none of them with a number. */
    virtual bool readCalibrationReply(std::string_view reply, CalcParmInfo& info);
    /** An unknown type is logged and left out, which is no failure. */
    CmdResult setCursorModeIfKnown(const std::string& strIpAddr, int nType);

    // The controls whose frames differ between models.
    virtual CmdResult saveRegion(const std::string& strIpAddr);
    virtual CmdResult saveParameters(const std::string& strIpAddr);
    virtual CmdResult triggerShutter(const std::string& strIpAddr);
    virtual CmdResult setSwitchEnableOff(const std::string& strIpAddr);
    virtual CmdResult setSwitchEnableOn(const std::string& strIpAddr);
    virtual CmdResult setSingleSwitchOff(const std::string& strIpAddr);
    virtual CmdResult setSingleSwitchOn(const std::string& strIpAddr);
    virtual CmdResult setCompensateTime(const std::string& strIpAddr, int nTime);
    virtual CmdResult setCursorMode(const std::string& strIpAddr, int nMode);
    /** Mode 1 analyses the whole picture, mode 2 the region. */
    virtual CmdResult setAnalyseMode1(const std::string& strIpAddr);
    virtual CmdResult setAnalyseMode2(const std::string& strIpAddr);
    virtual CmdResult setAnalyseRegion(const std::string& strIpAddr, int x, int y, int nWidth, int nHeight);
    virtual CmdResult setPalette(const std::string& strIpAddr, int nPalette);
    virtual CmdResult setVskGear(const std::string& strIpAddr, int nGear);

private:
    using FrameOperation = CmdResult (CmdSenderHS::*)(const std::string&);

    CmdResult sendSwitch(const std::string& strIpAddr, int nValue, FrameOperation pOff, FrameOperation pOn);
    CmdResult sendFocus(const std::string& strIpAddr, int nAction);
    CmdResult sendExLevelCenter(const std::string& strIpAddr, FrameCommand command, int nCenter);
    /** The version text is the model's name, a blank and the version. */
    CmdResult readVersionParts(const std::string& strIpAddr, std::string& strHead, std::string& strVersion);
};
