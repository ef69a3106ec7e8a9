#pragma once
#include "settings/TcpConnectionTest.h"

// The TCP/IP connection test through the gateway library's probe entry
// (sendual_probe): the library the send uses, found the same way
// (gatewayLibraryName), connects, binds as a transmitter and unbinds, with
// kProbeSeconds for the connection and for each answer. The call runs on a
// worker thread while this one waits through the clock layer, so the window
// stays live; a cancel sets the library's cancel flag and returns at once (the
// worker, which keeps the library loaded, ends within a tenth of a second).
// Writes no file. The same port (1167, unless the server text names one) and
// client name as a send are used.
inline constexpr short kProbeSeconds = 5;
ConnectionTestReport testGatewayConnection(const TcpProbeRequest& request, const std::atomic<bool>& cancelled);
