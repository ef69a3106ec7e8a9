#pragma once
#include <QString>

#include <array>

// The captions of the communication settings dialog `asetukset` in this
// edition. Texts that both editions share ("&OK", the data and stop bit
// numbers, the option "Xon/Xoff") are not here.
struct SettingsTexts {
    QString caption;  // the window
    QString Frame3D2; // serial group
    QString Label4;   // port
    QString Label5;   // speed
    QString Frame3D6; // flow control
    std::array<QString, 4> vuonohjaus;
    QString Frame3D5; // parity
    std::array<QString, 5> pariteetti;
    QString Frame3D3;     // data bits
    QString Frame3D4;     // stop bits
    QString Frame3D1;     // modem group
    QString Label1;       // dial command
    QString Label2;       // hang-up commands
    QString Label3;       // initialisation
    QString Label6;       // connection time-out
    QString sekunnissa;   // its unit
    QString Label10;      // delay after connecting
    QString Label9;       // its unit
    QString Label8;       // acknowledgement time-out
    QString Label11;      // its unit
    QString Label7;       // sender number prefix
    QString sanomakeskus; // service centre column heading
    QString label13;      // number column heading
    QString Peruuta;
    QString Command1;     // help
    QString viestikeskus; // AT profile: service centre number (empty: the SIM's)
    QString testaa;       // the connection test button
};

const SettingsTexts& settingsTexts();
