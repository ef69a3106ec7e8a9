/*
 * Holds the installed test in one function-local static, empty until setTcpConnectionTest replaces
 * it.
 */
#include "settings/TcpConnectionTest.h"

#include <utility>

namespace {

TcpConnectionTest& installed()
{
    static TcpConnectionTest test;
    return test;
}

} // namespace

void setTcpConnectionTest(TcpConnectionTest test) { installed() = std::move(test); }

const TcpConnectionTest& tcpConnectionTest() { return installed(); }
