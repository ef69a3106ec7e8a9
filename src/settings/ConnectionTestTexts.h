#pragma once
#include <QString>

#include <array>

// The words of the connection test in this edition.
struct ConnectionTestTexts {
    QString caption;                           // the report's window
    QString testing;                           // shown while the test runs
    QString cancel;                            // the cancel button
    QString cancelled;                         // the last line of a cancelled test
    QString notAPort;                          // %1: a port name that names no device
    QString portNotOpened;                     // %1: port, %2: the system's reason
    QString portOpened;                        // %1: port, %2: device path
    QString answer;                            // %1: command, %2: the device's answer
    QString noAnswer;                          // %1: command, %2: seconds waited
    QString maker;                             // %1
    QString model;                             // %1
    QString sim;                               // %1: the SIM state in words
    QString simReady;                          // +CPIN: READY
    QString simPin;                            // +CPIN: SIM PIN
    QString simPuk;                            // +CPIN: SIM PUK
    QString registration;                      // %1: the registration in words
    std::array<QString, 6> registrationStates; // +CREG stat 0..5
    QString signal;                            // %1: bars 0..5, %2: dBm
    QString signalUnknown;                     // +CSQ 99
    QString stepDone;                          // %1: step, %2: seconds taken
    QString stepFailed;                        // %1: step, %2: seconds taken, %3: why
    QString connect;                           // TCP/IP steps
    QString bind;
    QString unbind;
    QString noLibrary;    // %1: the loader's reason
    QString badInput;     // the server text, user name or password does not fit
    QString noConnection; // the server cannot be reached
    QString refused;      // %1: the answer's command status, 8 hex digits
    QString lost;         // closed, or no answer in time
};

const ConnectionTestTexts& connectionTestTexts();
