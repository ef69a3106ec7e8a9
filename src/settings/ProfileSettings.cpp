/*
 * Moves profile settings between the profile file and ProfileSettings, and from there into the
 * serial port and the dialogs' control texts. Reading loads each key on its own, so a bad value is
 * logged and affects only its own field. Writing first tightens the file's mode, then tries every
 * key and returns false when any of them failed. Choice fields travel as indexes and are stored as
 * numbers or texts.
 */
#include "settings/ProfileSettings.h"

#include "platform/Comm1.h"
#include "platform/Logging.h"
#include "platform/SerialPorts.h"
#include "settings/PrivateProfileFile.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"

#include <stdexcept>

namespace {

const QString kAsetukset = QStringLiteral("Asetukset");
const QString kSanomakeskus = QStringLiteral("Sanomakeskus");
const QString kModeemi = QStringLiteral("Modeemin ohjaus");

// One value of a read; a failure is logged and the rest still load.
template <typename F> void step(F&& read) { runSkippingOnError(lcSettings, "profile value", std::forward<F>(read)); }

// The option a stored value selects. A value outside its group selects none and
// is logged; an empty one is simply not there.
std::optional<int> chosenOption(const QString& file, const QString& key, const QString& value,
                                std::optional<int> option)
{
    // An empty value gives nothing without a log. A non-empty value the rule does not recognise
    // throws; step logs it, and the field keeps its earlier value.
    if (!option && !value.isEmpty())
        throw std::invalid_argument(
            QStringLiteral("%1=%2 in %3 is not one of its choices").arg(key, value, file).toStdString());
    return option;
}

// Writes keys one after another; every key is tried even after a failure.
struct Writer {
    const QString& file;
    bool saved = true;
    void operator()(const QString& section, const QString& key, const QString& value)
    {
        // WriteSetting returns 0 on failure; the failure is only remembered in `saved`, so the
        // keys after it are still written.
        if (WriteSetting(section, key, value, file) == 0) {
            qCWarning(lcSettings) << "could not write" << key << "of section" << section << "to" << file;
            saved = false;
        }
    }
    void operator()(const QString& section, const QString& key, std::optional<int> option, QString (*text)(int))
    {
        // An unset option writes nothing and leaves the stored key as it was.
        if (option)
            (*this)(section, key, text(*option));
    }
};

void keepPrivate(const QString& file)
{
    // The file may hold a password that anyone could decode.
    if (!keepProfileFilePrivate(file))
        qCWarning(lcSettings) << "could not make" << file << "readable by its owner only";
}

} // namespace

ProfileSettings readProfileSettings(const QString& file)
{
    ProfileSettings s;
    auto read = [&](const QString& section, const QString& key, int* copied = nullptr) {
        return ReadSetting(section, key, file, 4096, copied);
    };
    auto text = [&](QString* field, const QString& section, const QString& key) {
        step([&] { *field = read(section, key); });
    };
    // Reads from section Asetukset only and turns the text into an option index through `rule`.
    auto option = [&](std::optional<int>* field, const QString& key, std::optional<int> (*rule)(const QString&)) {
        step([&] {
            const QString value = read(kAsetukset, key);
            *field = chosenOption(file, key, value, rule(value));
        });
    };

    text(&s.portti, kAsetukset, QStringLiteral("portti"));
    text(&s.nopeus, kAsetukset, QStringLiteral("nopeus"));
    option(&s.pariteetti, QStringLiteral("pariteetti"), parityOption);
    option(&s.data, QStringLiteral("data"), dataBitsOption);
    option(&s.stop, QStringLiteral("stop"), stopBitsOption);
    option(&s.vuonohjaus, QStringLiteral("vuonohjaus"), flowControlOption);
    step([&] { s.odota = leadingNumberText(read(kAsetukset, QStringLiteral("odota"))); });
    step([&] { s.viive = leadingNumberText(read(kAsetukset, QStringLiteral("viive"))); });
    text(&s.aikakatkaisu, kAsetukset, QStringLiteral("aikakatkaisu"));
    text(&s.etuliite, kAsetukset, QStringLiteral("etuliite"));
    text(&s.viestikeskus, kAsetukset, QStringLiteral("viestikeskus"));
    text(&s.palvelin, kAsetukset, QStringLiteral("palvelin"));
    text(&s.käyttäjänimi, kAsetukset, QStringLiteral("käyttäjänimi"));
    text(&s.versioId, kAsetukset, QStringLiteral("VersioId"));
    text(&s.sms, kAsetukset, QStringLiteral("SMS"));
    text(&s.merivox, kAsetukset, QStringLiteral("merivox"));

    // Four centres: keys Nimi1..Nimi4 and Numero1..Numero4 of section Sanomakeskus go to indexes
    // 0..3.
    for (int k = 0; k < 4; ++k) {
        text(&s.nimi[k], kSanomakeskus, QStringLiteral("Nimi%1").arg(k + 1));
        text(&s.numero[k], kSanomakeskus, QStringLiteral("Numero%1").arg(k + 1));
    }
    step([&] {
        int copied = 0;
        const QString keskus = read(kSanomakeskus, QStringLiteral("Keskus"), &copied);
        // When the read copied no characters, the key is absent or empty and keskus is left
        // unchanged.
        if (copied >= 1)
            s.keskus = chosenOption(file, QStringLiteral("Keskus"), keskus, centreOption(keskus));
    });

    text(&s.soitto, kModeemi, QStringLiteral("soitto"));
    text(&s.katkaise1, kModeemi, QStringLiteral("katkaise1"));
    text(&s.katkaise2, kModeemi, QStringLiteral("katkaise2"));
    text(&s.alustus, kModeemi, QStringLiteral("alustus"));
    return s;
}

bool writeCommunicationSettings(const ProfileSettings& s, const QString& file, bool centres)
{
    // The mode is set before any key is written, so a missing file is created private and not made
    // private afterwards.
    keepPrivate(file);
    Writer write{file};
    write(kAsetukset, QStringLiteral("portti"), s.portti);
    write(kAsetukset, QStringLiteral("odota"), s.odota);
    write(kAsetukset, QStringLiteral("viive"), s.viive);
    write(kAsetukset, QStringLiteral("etuliite"), s.etuliite);
    write(kAsetukset, QStringLiteral("nopeus"), s.nopeus);
    write(kAsetukset, QStringLiteral("aikakatkaisu"), s.aikakatkaisu);

    write(kModeemi, QStringLiteral("soitto"), s.soitto);
    write(kModeemi, QStringLiteral("katkaise1"), s.katkaise1);
    write(kModeemi, QStringLiteral("katkaise2"), s.katkaise2);
    write(kModeemi, QStringLiteral("alustus"), s.alustus);

    const auto number = [](int k) { return QString::number(k); };
    // Parity and flow control are written as their index; data bits as index plus 4, so index 4 is
    // stored as "8".
    write(kAsetukset, QStringLiteral("pariteetti"), s.pariteetti, number);
    write(kAsetukset, QStringLiteral("data"), s.data, [](int k) { return QString::number(k + 4); });
    write(kAsetukset, QStringLiteral("stop"), s.stop, stopBitsText);
    write(kAsetukset, QStringLiteral("vuonohjaus"), s.vuonohjaus, number);

    // Only with `centres` are the selected centre (index plus 1, so index 0 is stored as "1") and
    // the four numbers and names written; viestikeskus is written either way.
    if (centres) {
        write(kSanomakeskus, QStringLiteral("Keskus"), s.keskus, [](int k) { return QString::number(k + 1); });
        for (int k = 0; k < 4; ++k)
            write(kSanomakeskus, QStringLiteral("Numero%1").arg(k + 1), s.numero[k]);
        for (int k = 0; k < 4; ++k)
            write(kSanomakeskus, QStringLiteral("Nimi%1").arg(k + 1), s.nimi[k]);
    }
    write(kAsetukset, QStringLiteral("viestikeskus"), s.viestikeskus);
    return write.saved;
}

// Writes only server, user name, prefix and VersioId; SMS and the serial keys are left as stored.
bool writeTcpSettings(const ProfileSettings& s, const QString& file)
{
    keepPrivate(file);
    Writer write{file};
    write(kAsetukset, QStringLiteral("palvelin"), s.palvelin);
    write(kAsetukset, QStringLiteral("käyttäjänimi"), s.käyttäjänimi);
    write(kAsetukset, QStringLiteral("etuliite"), s.etuliite);
    write(kAsetukset, QStringLiteral("VersioId"), s.versioId);
    return write.saved;
}

std::optional<QString> lineSettingsText(const ProfileSettings& s)
{
    // Without stop bits there is no line-settings text at all; parity and data bits are each left
    // out when unset.
    if (!s.stop)
        return std::nullopt;
    QString text = s.nopeus;
    if (s.pariteetti)
        text += QLatin1Char(',') + QStringLiteral("NOEMS").at(*s.pariteetti);
    if (s.data)
        text += QLatin1Char(',') + QString::number(*s.data + 4);
    return text + QLatin1Char(',') + stopBitsText(*s.stop);
}

std::optional<QString> serialDeviceOf(const QString& portti, const Comm1& comm)
{
    // A device path is returned as given. Otherwise a port number from 1 to 4 is mapped through
    // comm, and anything else gives nothing.
    if (isDevicePath(portti))
        return portti;
    const std::optional<short> port = portNumber(portti);
    if (port && *port >= 1 && *port <= 4)
        return comm.devicePathOf(*port);
    return std::nullopt;
}

void configureSerialPort(Comm1& comm, const ProfileSettings& s)
{
    // Each of the three steps is guarded on its own, so a failing port setting does not keep the
    // line settings or flow control from being applied.
    runSkippingOnError(lcSerial, "serial port", [&] {
        // A port text that is neither a device path nor a port number leaves the port as it was.
        if (isDevicePath(s.portti))
            comm.DevicePath(s.portti);
        else if (const auto port = portNumber(s.portti))
            comm.CommPort(*port);
    });
    runSkippingOnError(lcSerial, "serial line settings", [&] {
        if (const auto settings = lineSettingsText(s))
            comm.Settings(*settings);
    });
    runSkippingOnError(lcSerial, "serial flow control", [&] {
        if (s.vuonohjaus)
            comm.Handshaking(*s.vuonohjaus);
    });
}

SettingsControlTexts controlTextsOf(const ProfileSettings& s)
{
    SettingsControlTexts t;
    t.soitto = s.soitto;
    t.alustus = s.alustus;
    t.katko1 = s.katkaise1;
    t.katko2 = s.katkaise2;
    t.etu = s.etuliite;
    t.odota = s.odota;
    t.viive = s.viive;
    t.Aikakatkaisu = s.aikakatkaisu;
    // No selected centre is passed on as -1.
    t.selectedCentre = s.keskus.value_or(-1);
    t.keskus = s.nimi;
    t.numero = s.numero;
    return t;
}

TcpipControlTexts tcpipControlTextsOf(const ProfileSettings& s)
{
    return TcpipControlTexts{s.palvelin, s.käyttäjänimi, s.etuliite};
}
