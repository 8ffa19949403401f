/*
 * Runs the TCP and UDP socket classes against peers made of plain system calls on the same
 * machine. The helpers bind, listen, accept and read on one fixed port, and hand out descriptors
 * that close themselves, which frees the port for the next test. Because of that shared port, the
 * tests cannot run side by side. Within a TCP test the listener comes first, then the client's
 * connect, then the accept; the kernel completes the connection in between, so one thread can play
 * both sides.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/udp.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <csignal>
#include <thread>

#include "platform/NetTcpSocket.h"
#include "platform/NetTcpSocket2.h"
#include "platform/NetUdpSocket.h"
#include "support/Support.h"

using namespace std::chrono_literals;

namespace {

constexpr uint16_t kPort = 4000;

FileDescriptor boundSocket(int nType) {
    FileDescriptor fd(socket(AF_INET, nType, 0));
    // An earlier test's connection to the port may still wait out its last packets.
    const int nReuse = 1;
    // For datagram sockets the first condition already holds, so the option is set on stream
    // sockets only.
    EXPECT_TRUE(nType != SOCK_STREAM || setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &nReuse, sizeof nReuse) == 0);
    // The zeroed address means every local interface, so the socket can be reached through
    // 127.0.0.1.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kPort);
    EXPECT_EQ(bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
}

// Up to the backlog, the kernel completes connections before anyone accepts them. A client can
// therefore connect first and be accepted later by the same thread.
FileDescriptor listener(int nBacklog = 4) {
    FileDescriptor fd = boundSocket(SOCK_STREAM);
    EXPECT_EQ(listen(fd.get(), nBacklog), 0);
    return fd;
}

FileDescriptor acceptFrom(const FileDescriptor& server) {
    return FileDescriptor(accept(server.get(), nullptr, nullptr));
}

// Blocks until something arrives and returns one read's worth, at most 64 bytes. The end of the
// connection and an error both give an empty string; without the max, an error's -1 would turn
// into an enormous length.
std::string readSome(const FileDescriptor& fd) {
    char aBytes[64];
    return {aBytes, static_cast<size_t>(std::max<ssize_t>(read(fd.get(), aBytes, sizeof aBytes), 0))};
}

}  // namespace

TEST(NetTcpSocket, ExchangesBytesAlsoOnADescriptorAbove1023) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // The fillers and the sockets need more than 1024 descriptors, which is a common soft limit.
    // The process may raise it itself as far as the hard limit.
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 2048);
    setrlimit(RLIMIT_NOFILE, &limit);
    std::vector<FileDescriptor> vecFillers;
    // A new descriptor gets the lowest free number, so after 1024 copies the sockets below get
    // numbers from 1024 up. These do not fit into the fd_set that select() uses.
    while (vecFillers.size() < 1024) {
        vecFillers.emplace_back(dup(STDERR_FILENO));
    }

    NetTcpSocket client;
    EXPECT_FALSE(client.ConnectTo("127.0.0.1", kPort));
    // Without a connection, writing reports 0 bytes; -1 is for a connection that has broken.
    EXPECT_EQ(client.WriteComm(asBytes("early")), 0);
    const FileDescriptor server = listener();
    ASSERT_TRUE(client.ConnectTo("localhost", kPort));
    EXPECT_FALSE(client.ConnectTo("127.0.0.1", kPort)) << "one connection at a time";

    FileDescriptor peer = acceptFrom(server);
    uint8_t aReply[8];
    EXPECT_EQ(client.WriteComm(asBytes("ask")), 3);
    EXPECT_EQ(readSome(peer), "ask");
    // Nothing has been sent yet and no waiting time is given, so this returns 0. The 30 s further
    // down are only an upper limit.
    EXPECT_EQ(client.ReadComm(aReply), 0);
    ASSERT_EQ(write(peer.get(), "ok", 2), 2);
    EXPECT_EQ(client.ReadComm(aReply, 30s), 2);
    // Assigning an empty descriptor closes the peer's end. The client sees that as -1, unlike the
    // 0 for no data. A first write may still succeed before the peer's reset arrives, hence the
    // repeated attempts below.
    peer = {};
    EXPECT_EQ(client.ReadComm(aReply, 30s), -1);
    // Writing on must fail, not raise SIGPIPE.
    EXPECT_TRUE(support::waitUntil([&] { return client.WriteComm(asBytes("x")) == -1; }));
}

TEST(NetTcpSocket2, RefusedUnresolvedAndUnansweredConnectionsFail) {
    // Nobody listens yet, so the attempt is refused. A refused connection and an unknown name both
    // give -2, a missing answer gives -1.
    EXPECT_EQ(NetTcpSocket2("127.0.0.1", kPort).connect(), -2);

    // With its queue full, a listener leaves further attempts unanswered.
    const FileDescriptor server = listener(0);
    EXPECT_EQ(NetTcpSocket2("camera.invalid", kPort).connect(), -2);
    EXPECT_FALSE(NetTcpSocket().ConnectTo("", kPort));
    // Even with a backlog of 0, Linux queues one connection. This one takes that place and is not
    // accepted, so the next attempt gets no answer.
    NetTcpSocket2 first("127.0.0.1", kPort);
    ASSERT_GE(first.connect(), 0);
    EXPECT_EQ(NetTcpSocket2("127.0.0.1", kPort).connect(), -1);
}

TEST(NetTcpSocket2, AWaitOutlastsSignalsButNotAStop) {
    const FileDescriptor server = listener();
    StopSignal stop;
    NetTcpSocket2 client("127.0.0.1", kPort, &stop);
    ASSERT_GE(client.connect(), 0);
    const FileDescriptor peer = acceptFrom(server);

    // By default SIGUSR1 would end the process. With an empty handler it merely interrupts the
    // system call in which the reader is waiting.
    std::signal(SIGUSR1, [](int) {});
    // Declared after everything it uses, so it is joined before the client, the signal and the
    // peer are destroyed.
    std::jthread reader([&] {
        uint8_t aBytes[8];
        EXPECT_EQ(client.receive(aBytes, 1h), 1);
        EXPECT_TRUE(client.sendAll(asBytes("got it")));
        EXPECT_EQ(client.receive(aBytes, 1h), -1);
        EXPECT_TRUE(client.sendAll(asBytes("goodbye")));
    });
    // Spread over some 20 ms, so that signals also arrive while the reader is already waiting. If
    // one ended the wait, receive would not return the 1 expected above.
    for (int i = 0; i < 20; ++i) {
        pthread_kill(reader.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(write(peer.get(), "x", 1), 1);
    EXPECT_EQ(readSome(peer), "got it");
    // Set only after "got it" has arrived, so the first exchange is surely over. The stop ends the
    // second wait long before its hour, yet "goodbye" can still be sent.
    stop.set();
    EXPECT_EQ(readSome(peer), "goodbye");
}

TEST(NetUdpSocket, SendsOnlyToAnAddressThatResolves) {
    const FileDescriptor server = boundSocket(SOCK_DGRAM);
    EXPECT_FALSE(NetUdpSocket("camera.invalid", kPort).send(asBytes("lost")));
    EXPECT_TRUE(NetUdpSocket("127.0.0.1", kPort).send(asBytes("sent")));
    EXPECT_EQ(readSome(server), "sent");
}

TEST(NetUdpSocket, ReceivesFromTheCameraOnlyAndMarksWhereTheSystemDroppedDatagrams) {
    const FileDescriptor camera = boundSocket(SOCK_DGRAM);
    NetUdpSocket client("127.0.0.1", kPort);
    // The client's port is not known beforehand; the camera learns it from this datagram. Reading
    // into no buffer at all discards the text and keeps the sender's address.
    ASSERT_TRUE(client.send(asBytes("hello")));
    sockaddr_in clientAddress{};
    socklen_t nLength = sizeof clientAddress;
    ASSERT_EQ(recvfrom(camera.get(), nullptr, 0, 0, reinterpret_cast<sockaddr*>(&clientAddress), &nLength), 0);
    const auto sendToClient = [&](const FileDescriptor& from, std::string_view text) {
        sendto(from.get(), text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&clientAddress), nLength);
    };
    // Writes "!" before each datagram that follows a loss: "!de" means that something was lost
    // before d and nothing between d and e.
    const auto received = [&] {
        std::string strText;
        for (const Datagram& datagram : client.receive(30s)) {
            strText.append(datagram.bAfterLoss ? "!" : "").append(datagram.bytes.begin(), datagram.bytes.end());
        }
        return strText;
    };

    const FileDescriptor stranger(socket(AF_INET, SOCK_DGRAM, 0));
    const sockaddr_in strangerAddress = makeSockAddr("127.0.0.9", 0).value();
    ASSERT_EQ(bind(stranger.get(), reinterpret_cast<const sockaddr*>(&strangerAddress), nLength), 0);
    sendToClient(camera, "a");
    sendToClient(stranger, "x");
    sendToClient(camera, "b");
    // The stranger's datagram is left out and does not count as a loss, or this would be "a!b".
    EXPECT_EQ(received(), "ab");
    EXPECT_FALSE(client.hasDropped());

    // The kernel raises so small a size to its own minimum, which still fills up after a few
    // datagrams.
    client.setReceiveBufferSize(1);
    while (!client.hasDropped()) {
        sendToClient(camera, "c");
    }
    // These were queued before the loss, so none is marked. The mark goes to the first datagram
    // that got in afterwards, the d.
    EXPECT_EQ(received().find_first_not_of('c'), std::string::npos);
    sendToClient(camera, "d");
    sendToClient(camera, "e");
    EXPECT_EQ(received(), "!de");

    // The same when the system hands on several datagrams as one.
    const int nDatagramSize = 1;
    // From now on each send is cut into datagrams of one byte, so "fg" makes two.
    ASSERT_EQ(setsockopt(camera.get(), IPPROTO_UDP, UDP_SEGMENT, &nDatagramSize, sizeof nDatagramSize), 0);
    for (int nBurst = 0; nBurst < 100; ++nBurst) {
        sendToClient(camera, "fg");
    }
    // How many bursts fit is up to the system, so only the start is certain. In the next text the
    // mark belongs to h alone, although i comes from the same send.
    EXPECT_TRUE(received().starts_with("fg"));
    sendToClient(camera, "hi");
    EXPECT_EQ(received(), "!hi");
}

TEST(Socket, IsNotInheritedByChildProcesses) {
    // The flag closes the descriptor when a child runs another program, which could otherwise keep
    // the connection open.
    EXPECT_EQ(fcntl(Socket(Socket::Kind::Stream, nullptr).descriptor(), F_GETFD), FD_CLOEXEC);
}
