#pragma once
#include <QString>

#include <array>

// What the transports read from the loaded communication settings dialog: the
// texts of its boxes, which are the running copy of the active profile.
struct SettingsControlTexts {
    QString soitto;                // dial command
    QString alustus;               // initialisation command
    QString katko1;                // first hang-up command
    QString katko2;                // second hang-up command
    QString etu;                   // sender number prefix
    QString odota;                 // seconds to wait for the acknowledgement
    QString viive;                 // seconds of delay after the connection is made
    QString Aikakatkaisu;          // seconds to wait for the connection
    int selectedCentre = -1;       // selected row of Option3D1 (0..3), -1 for none
    std::array<QString, 4> keskus; // service centre names
    std::array<QString, 4> numero; // service centre numbers
};

// What the send driver reads from the TCP/IP dialog.
struct TcpipControlTexts {
    QString palvelin;
    QString käyttäjänimi;
    QString etu;
};
