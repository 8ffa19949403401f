#include "command/CmdSenderNET384x288.h"

#include "command/WireText.h"
#include "platform/NetUdpSocket.h"

namespace {

constexpr uint16_t kUdpCommandPort = 4950;

}  // namespace

CmdResult CmdSenderNET384x288::changeDeviceAddress(const std::string& strNewIp, const std::string& strNetMask,
                                                   const std::string& strGateway, const std::string& strDns,
                                                   const std::string& strOldIp, bool bDhcp) {
    const std::string strText = std::string("dhcp=") + (bDhcp ? "1" : "0") + ",ip=" + strNewIp +
                                ",netmask=" + strNetMask + ",gateway=" + strGateway + ",dnsip=" + strDns;
    if (!checkAddresses({strNewIp, strNetMask, strGateway, strDns, strOldIp}) ||
        !checkRequestLength(strText, Exchange::kMaxRequestLength)) {
        return CmdResult::Failed;
    }
    // The camera expects the terminator as well.
    return doneIf(NetUdpSocket(strOldIp, kUdpCommandPort).send(asBytes(strText + '\0')));
}
