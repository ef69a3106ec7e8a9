/*
 * Holds a serial port's settings as text and numbers while it is closed, and applies them to a
 * SerialDevice once it is open. parseLineSettings reads the settings text, and lineSettings
 * combines it with the handshaking mode into the form the device is configured with. The setters
 * that change line settings reconfigure an open device before storing the value, so a refused
 * change leaves the stored one as it was. Opening maps the port number to a device path through
 * the index file, unless a path was given, and Input hands out received bytes from a buffer
 * cleared on each open and close.
 */
#include "platform/Comm1.h"

#include "platform/IniFile.h"
#include "platform/Logging.h"
#include "platform/SerialDevice.h"

#include <QStringList>

namespace {

const QString kPortSection = QStringLiteral("Sarjaportit");

// Function-local static shared by every Comm1 made without its own index file; it stays empty
// until setDefaultIndexFile is called.
QString& defaultIndexFile()
{
    static QString file;
    return file;
}

// Reads "speed,parity,data,stop" ("9600,N,8,1"). Parity is one of N, O, E, M, S;
// stop bits are 1, 1.5 or 2. Returns false with *why for a malformed text.
bool parseLineSettings(const QString& text, SerialLineSettings* out, QString* why)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) {
        *why = QStringLiteral("line settings \"%1\" do not have four parts").arg(text);
        return false;
    }
    const QString speed = parts[0].trimmed();
    const QString parity = parts[1].trimmed().toUpper();
    const QString data = parts[2].trimmed();
    const QString stop = parts[3].trimmed();

    bool ok = false;
    const int bps = speed.toInt(&ok);
    // toInt accepts a leading '+', so it is refused separately; "+9600" would otherwise parse as
    // 9600.
    if (!ok || bps <= 0 || speed.startsWith(QLatin1Char('+'))) {
        *why = QStringLiteral("invalid speed \"%1\"").arg(speed);
        return false;
    }
    out->speed = bps;

    static const QString letters = QStringLiteral("NOEMS");
    if (parity.size() != 1 || !letters.contains(parity[0])) {
        *why = QStringLiteral("invalid parity \"%1\"").arg(parts[1]);
        return false;
    }
    // The letter's position in "NOEMS" is cast to Parity, so 'E' gives Parity(2).
    out->parity = SerialLineSettings::Parity(letters.indexOf(parity[0]));

    // Only a single digit is checked here; in Settings(), SerialDevice::supports then decides
    // whether the device takes that many data bits.
    if (data.size() != 1 || !data[0].isDigit()) {
        *why = QStringLiteral("invalid data bits \"%1\"").arg(data);
        return false;
    }
    out->dataBits = data[0].digitValue();

    if (stop == QLatin1String("1"))
        out->stopBits = SerialLineSettings::StopBits::One;
    else if (stop == QLatin1String("1.5"))
        out->stopBits = SerialLineSettings::StopBits::OneAndHalf;
    else if (stop == QLatin1String("2"))
        out->stopBits = SerialLineSettings::StopBits::Two;
    else {
        *why = QStringLiteral("invalid stop bits \"%1\"").arg(stop);
        return false;
    }
    return true;
}

SerialLineSettings lineSettings(const QString& text, int handshaking)
{
    SerialLineSettings s;
    QString why;
    parseLineSettings(text, &s, &why); // the stored text was checked when it was set
    // Mode 3 sets both flags: modes 1 and 3 set XON/XOFF, modes 2 and 3 set RTS/CTS.
    s.xonXoff = handshaking == 1 || handshaking == 3;
    s.rtsCts = handshaking == 2 || handshaking == 3;
    return s;
}

} // namespace

Comm1::Comm1(const QString& indexFile) : m_indexFile(indexFile) {}

Comm1::~Comm1() = default;

void Comm1::setIndexFile(const QString& indexFile) { m_indexFile = indexFile; }

void Comm1::setDefaultIndexFile(const QString& indexFile) { defaultIndexFile() = indexFile; }

void Comm1::CommPort(short port)
{
    if (port < 1 || port > 4)
        throw CommError(QStringLiteral("invalid port number %1").arg(port).toStdString());
    if (PortOpen())
        throw CommError("the port number cannot change while the port is open");
    m_port = port;
    m_devicePath.clear();
}

void Comm1::DevicePath(const QString& path)
{
    if (PortOpen())
        throw CommError("the device cannot change while the port is open");
    m_devicePath = path;
}

short Comm1::CommPort() const { return m_port; }

void Comm1::Settings(const QString& settings)
{
    SerialLineSettings parsed;
    QString why;
    if (!parseLineSettings(settings, &parsed, &why) || !SerialDevice::supports(parsed, &why))
        throw CommError(why.toStdString());
    // An open device is reconfigured with the current handshaking before m_settings changes, so a
    // refused configuration throws and the old text stays.
    if (PortOpen()) {
        parsed.xonXoff = m_handshaking == 1 || m_handshaking == 3;
        parsed.rtsCts = m_handshaking == 2 || m_handshaking == 3;
        if (!m_device->configure(parsed))
            throw CommError(m_device->errorString().toStdString());
    }
    m_settings = settings;
}

QString Comm1::Settings() const { return m_settings; }

void Comm1::Handshaking(int mode)
{
    if (mode < 0 || mode > 3)
        throw CommError(QStringLiteral("invalid flow control %1").arg(mode).toStdString());
    // Same order: the open device takes the new mode first, and m_handshaking changes only if the
    // device accepts it.
    if (PortOpen() && !m_device->configure(lineSettings(m_settings, mode)))
        throw CommError(m_device->errorString().toStdString());
    m_handshaking = mode;
}

int Comm1::Handshaking() const { return m_handshaking; }

void Comm1::InputLen(short n)
{
    if (n < 0)
        throw CommError(QStringLiteral("invalid input length %1").arg(n).toStdString());
    m_inputLen = n;
}

short Comm1::InputLen() const { return m_inputLen; }

void Comm1::PortOpen(bool open)
{
    if (!open) {
        // Closing needs no open port: resetting an empty pointer and clearing an empty buffer just
        // leave it closed.
        m_device.reset();
        m_received.clear();
        return;
    }
    if (PortOpen())
        throw CommError("the port is already open");
    auto device = std::make_unique<SerialDevice>();
    const QString path = devicePath();
    if (!device->open(path, lineSettings(m_settings, m_handshaking))) {
        // The device's own reason (no such device, permission, in use) goes to
        // the log; the caller ends its send through the error exit.
        qCWarning(lcSerial) << "serial port" << path << "cannot be opened:" << device->errorString();
        throw CommError(device->errorString().toStdString());
    }
    m_device = std::move(device);
    m_received.clear();
}

bool Comm1::PortOpen() const { return m_device && m_device->isOpen(); }

void Comm1::Output(const QByteArray& bytes)
{
    if (!PortOpen())
        throw CommError("the port is closed");
    if (!m_device->write(bytes))
        throw CommError(m_device->errorString().toStdString());
}

QByteArray Comm1::Input()
{
    if (!PortOpen())
        throw CommError("the port is closed");
    if (!m_device->read(&m_received))
        throw CommError(m_device->errorString().toStdString());
    QByteArray result;
    // With InputLen 4 and 10 bytes buffered, 4 are returned and 6 stay; the next call reads new
    // bytes onto those 6.
    if (m_inputLen == 0 || m_received.size() <= m_inputLen) {
        result.swap(m_received);
    } else {
        // InputLen n hands out at most n bytes per read; the rest waits.
        result = m_received.left(m_inputLen);
        m_received.remove(0, m_inputLen);
    }
    return result;
}

QString Comm1::devicePath() const { return m_devicePath.isEmpty() ? devicePathOf(m_port) : m_devicePath; }

QString Comm1::devicePathOf(short port) const
{
    // A component's own index file takes precedence over the default; with neither, or with no
    // value for the key, the /dev/ttyS path below applies.
    const QString index = m_indexFile.isEmpty() ? defaultIndexFile() : m_indexFile;
    const QString key = QStringLiteral("COM%1").arg(port);
    QString configured;
    if (!index.isEmpty()) {
        inifile::getPrivateProfileString(kPortSection, key, &configured, 4096, index);
        // A value ends at its first NUL, as every settings read does.
        const qsizetype nul = configured.indexOf(QChar(0));
        if (nul >= 0)
            configured.truncate(nul);
    }
    if (!configured.isEmpty())
        return configured;
    // Port 1 maps to /dev/ttyS0 and port 4 to /dev/ttyS3.
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}
