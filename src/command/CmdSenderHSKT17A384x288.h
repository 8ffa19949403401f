#pragma once

#include "command/CmdSenderHS.h"

/**
 * The sender of the KT17A. That camera has frames with a 32-bit value, answers each frame and needs a pause before
 * most. The analyser and the measure range go on only after an answer; other frames are done once they are sent.
 */
class CmdSenderHSKT17A384x288 : public CmdSenderHS {
public:
    CmdResult addRectAnalyser(int x, int y, int nWidth, int nHeight, int nType, int nPicWidth, int nPicHeight,
                              const std::string& strIpAddr) override;
    CmdResult deleteRectAnalyser(const std::string& strIpAddr) override;

protected:
    bool receiveAnswer(NetTcpSocket2& socket, const FrameBytes& frame) override;

    CmdResult saveParameters(const std::string& strIpAddr) override;
    CmdResult triggerShutter(const std::string& strIpAddr) override;
    CmdResult setSwitchEnableOff(const std::string& strIpAddr) override;
    CmdResult setSwitchEnableOn(const std::string& strIpAddr) override;
    CmdResult setSingleSwitchOff(const std::string& strIpAddr) override;
    CmdResult setSingleSwitchOn(const std::string& strIpAddr) override;
    CmdResult setCompensateTime(const std::string& strIpAddr, int nTime) override;
    CmdResult setCursorMode(const std::string& strIpAddr, int nMode) override;
    CmdResult setAnalyseMode1(const std::string& strIpAddr) override;
    CmdResult setAnalyseMode2(const std::string& strIpAddr) override;
    CmdResult setAnalyseRegion(const std::string& strIpAddr, int x, int y, int nWidth, int nHeight) override;
    CmdResult setPalette(const std::string& strIpAddr, int nPalette) override;
    CmdResult setVskGear(const std::string& strIpAddr, int nGear) override;

private:
    /** After the frame delay. */
    CmdResult sendPaced(const std::string& strIpAddr, FrameCommand command, uint16_t nValue);
    /** After the frame delay; true only when the camera answered. */
    bool sendConfirmed(const std::string& strIpAddr, FrameCommand command, uint16_t nLow, uint16_t nHigh = 0);
};
