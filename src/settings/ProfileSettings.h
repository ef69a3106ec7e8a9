#pragma once
#include "settings/SettingsControlTexts.h"

#include <QString>

#include <array>
#include <optional>

class Comm1;

// Everything a profile file ("asetus.ini", "dms.ini", "gsm.ini", "DTP2.ini",
// "tcp.ini", "at.ini") holds, as the program uses it. Texts are what the file holds;
// the two waits and the option groups are read with the dialog's rules (see
// readProfileSettings).
struct ProfileSettings {
    // Section "Asetukset": serial line, waits and prefix.
    QString portti;                // "COM1".."COM4", or a device path, as typed
    QString nopeus;                // bits per second as typed
    std::optional<int> pariteetti; // option 0..4: none, odd, even, mark, space
    std::optional<int> data;       // option 0..4: 4..8 data bits
    std::optional<int> stop;       // option 0..2: 1, 1.5, 2 stop bits
    std::optional<int> vuonohjaus; // option 0..3: none, XON/XOFF, RTS, RTS and XON/XOFF
    QString odota;                 // seconds to wait for the acknowledgement
    QString viive;                 // seconds of delay after the connection is made
    QString aikakatkaisu;          // seconds to wait for the connection
    QString etuliite;              // sender number prefix
    QString viestikeskus;          // AT profile: service centre number; empty uses the SIM's
    // Section "Asetukset", TCP/IP gateway.
    QString palvelin;     // server
    QString käyttäjänimi; // user name
    QString versioId;     // "VersioId": "LUMORA1.0" or the encoded password
    // Section "Asetukset", read by the send driver and never written.
    QString sms;     // "SMS": encoded recipient address template
    QString merivox; // encoded packet network address
    // Section "Sanomakeskus": the data card's service centres.
    std::array<QString, 4> nimi;   // "Nimi1".."Nimi4"
    std::array<QString, 4> numero; // "Numero1".."Numero4"
    std::optional<int> keskus;     // selected row 0..3 ("Keskus" 1..4)
    // Section "Modeemin ohjaus".
    QString soitto;    // dial command
    QString katkaise1; // first hang-up command
    QString katkaise2; // second hang-up command
    QString alustus;   // initialisation command

    bool operator==(const ProfileSettings&) const = default;
};

// Reads a profile file. A missing file or key reads as empty, with these rules:
// - "odota" and "viive" are the number their text starts with, as text ("abc"
//   and "" give "0");
// - an option group holds the option its stored number selects; a value outside
//   the group selects none (it is logged and skipped). An empty "pariteetti" or
//   "vuonohjaus" reads as 0 and so selects option 0;
// - "Keskus" selects a row only when the read copied at least one character.
ProfileSettings readProfileSettings(const QString& file);

// Writes what the communication settings dialog edits, in this order: section
// "Asetukset" "portti", "odota", "viive", "etuliite", "nopeus", "aikakatkaisu";
// section "Modeemin ohjaus" "soitto", "katkaise1", "katkaise2", "alustus";
// "pariteetti", "data", "stop", "vuonohjaus"; with `centres` then section
// "Sanomakeskus" "Keskus", "Numero1".."Numero4", "Nimi1".."Nimi4"; last section
// "Asetukset" "viestikeskus" (empty in every profile but the AT one, so it adds
// nothing to their files). An option
// group that selects nothing leaves its key as it is; an empty text deletes its
// key. Every key is tried; returns false when any could not be written.
bool writeCommunicationSettings(const ProfileSettings& settings, const QString& file, bool centres);

// Writes what the TCP/IP dialog edits: "palvelin", "käyttäjänimi", "etuliite" and
// "VersioId" of section "Asetukset", in this order. Returns false when any key
// could not be written.
bool writeTcpSettings(const ProfileSettings& settings, const QString& file);

// Configures the serial component from a profile: a "portti" that is a device
// path is opened as it is, otherwise the port number is the fourth character of
// "portti" ("COM3" gives 3, mapped through the index file); the line settings text (for example
// "9600,N,8,1") when a stop-bits option is selected, and the flow control. A
// value the component refuses is logged and skipped; the component then keeps
// what it had.
void configureSerialPort(Comm1& comm, const ProfileSettings& settings);

// The device a stored port opens: a device path as it is, "COM1".."COM4" through
// the index file's [Sarjaportit] (as `comm` maps it); nothing for any other name.
std::optional<QString> serialDeviceOf(const QString& portti, const Comm1& comm);

// The line settings text: the speed, then "," and the parity letter (N, O, E, M,
// S), "," and the data bits, "," and the stop bits. A parity or data option that
// is not selected leaves its part out (the component then refuses the text);
// with no stop-bits option there is no text.
std::optional<QString> lineSettingsText(const ProfileSettings& settings);

// What the transports read: the texts of the settings as the dialogs hold them.
SettingsControlTexts controlTextsOf(const ProfileSettings& settings);
TcpipControlTexts tcpipControlTextsOf(const ProfileSettings& settings);
