// The answers to the LAN search, which any host on the network can send. The input is the answer.

#include "api/IRDeviceSearch.h"
#include "fuzz/Fuzzer.h"
#include "runtime/Text.h"

void writeSeeds(Seeds& seeds) {
    constexpr const char* kReply =
        "index:00112233AABB ip:10.0.0.2 ip_netmask:255.255.255.0 ip_gateway:10.0.0.1 ip_dnsip:10.0.0.1";
    require(parseSearchReply(kReply).has_value(), "a good answer is taken");
    seeds.add(textBytes(kReply));
}

void runInput(Input input) {
    const auto bytes = input.takeRest();
    const auto address = parseSearchReply({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (address) {
        const auto isTerminated = [](const auto& szField) { return fieldText(szField).size() < sizeof szField; };
        require(isTerminated(address->Mac) && isTerminated(address->Ip) && isTerminated(address->NetMask) &&
                    isTerminated(address->GateWay),
                "an address is made of C texts");
    }
}
