#pragma once
#include <QString>

#include <array>

// The settings profiles; exactly one is active (check-marked in the menu). `At`
// (a phone or USB modem driven by AT commands) came after the other five and
// is numbered after them.
enum class Profile { Tcp, Dms, Gsm, Dtp, Own, At };

// Every profile, in the order of the settings menu.
inline constexpr std::array<Profile, 6> kProfilesInMenuOrder{Profile::Tcp, Profile::Dms, Profile::Gsm,
                                                             Profile::At,  Profile::Dtp, Profile::Own};

// The profile file of each profile: "tcp.ini", "dms.ini", "gsm.ini", "DTP2.ini",
// "asetus.ini", "at.ini".
QString profileFileName(Profile profile);

// The profile that start-up check-marks for a stored "Asetustiedosto" value:
// "at.ini" (any case) is the AT profile; otherwise its first three characters
// upper-cased select TCP, DMS, GSM or DTP; anything else (also a value shorter
// than three characters, or none) is the own profile.
Profile profileForStoredName(const QString& asetustiedosto);

// Where the program's files are. Established once at start-up and kept for the
// whole run; the data folder always ends in "/".
struct AppPaths {
    QString indexFile;  // windows directory + "lumora.ini"
    QString dataFolder; // value of "polku" + "/" ("/" alone when the key is missing)
};

// The data folder for a "polku" value: cut at the first NUL, "/" appended unless
// it already ends in one.
QString dataFolderFromPolku(const QString& polku);

// Reads "polku" from the index file in `windowsDirectory` and derives both paths.
AppPaths locateAppPaths(const QString& windowsDirectory);

// Whether a data folder found at start-up can hold the program's files.
//   Usable   - an existing folder the user can write into (not the root folder)
//   Missing  - an absolute path that does not exist yet; the user may have it made
//   Unusable - anything else: no "polku", the root folder, a relative or garbled
//              path, a file, a folder that cannot be written
enum class DataFolderState { Usable, Missing, Unusable };
DataFolderState dataFolderState(const QString& dataFolder);

// The data folder used when "polku" gives none: $XDG_DATA_HOME/lumora/.
QString defaultDataFolder();

// True when the folder holds no entries at all.
bool folderIsEmpty(const QString& folder);

const AppPaths& appPaths();
void setAppPaths(const AppPaths& paths);

// data folder + the active profile's file name, read again from "Asetustiedosto"
// each time (the value may have changed since the last call).
QString activeProfilePath();
