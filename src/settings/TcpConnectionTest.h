#pragma once
#include "settings/SerialConnectionTest.h"

#include <QString>

#include <atomic>
#include <functional>

// What the TCP/IP connection test tries: the values of the TCP/IP dialog as
// they stand, not the saved file.
struct TcpProbeRequest {
    QString server;
    QString userName;
    QString password;
};

// The TCP/IP connection test: connect, bind with the user name and password,
// unbind, each step reported with its result and time. It goes through the
// gateway library, which the send layer owns, so the program installs it at
// start-up; until then (and in a program without it) the TCP/IP dialog offers
// no test. The test waits through the clock layer and returns as soon as
// `cancelled` turns true.
using TcpConnectionTest =
    std::function<ConnectionTestReport(const TcpProbeRequest& request, const std::atomic<bool>& cancelled)>;

void setTcpConnectionTest(TcpConnectionTest test);
const TcpConnectionTest& tcpConnectionTest();
