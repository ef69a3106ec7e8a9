// Every file the program writes, against a full disk and a read-only folder: the
// write fails, the user is told where the program writes interactively, and the
// old file stays whole. The disk is a tiny tmpfs filled to the last byte where
// the machine lets the test mount one; an exceeded file size limit (EFBIG) is
// the same failure injected without privileges.
#include "compose/StandardMessages.h"
#include "directory/RecipientDirectory.h"
#include "log/Loki.h"
#include "log/SendLog.h"
#include "settings/SettingsStore.h"
#include "support/DirectoryRecords.h"
#include "support/ScriptedMessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The two tmpfs faults need a mount this process makes. FileSizeLimit needs only the process's own
// resource limit, and ReadOnlyFolder needs only permission bits.
enum class Fault { FullTmpfs, FileSizeLimit, ReadOnlyTmpfs, ReadOnlyFolder };

// Numbers run downwards, so a sort by number reorders them. For count 300 the first is 0409000300.
// The last record argument alternates between 0 and -1.
QByteArray directoryBytes(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += testdata::record(QStringLiteral("0409%1").arg(count - i, 6, 10, QLatin1Char('0')),
                                QStringLiteral("Nimi %1").arg(i), QStringLiteral("KUORO"), {}, {},
                                qint16(i % 2 ? -1 : 0));
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Includes flush, so a buffered write that fails on disk shows as false here and not later.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

// A folder on which one fault can be switched on and off.
class FaultyFolder {
public:
    // Usable only when the temporary folder exists and, for the tmpfs faults, the mount succeeds.
    // Mounting needs privileges, so otherwise the test skips. The 256k size keeps filling quick.
    explicit FaultyFolder(Fault fault) : m_fault(fault)
    {
        if (!m_dir.isValid())
            return;
        if (fault == Fault::FullTmpfs || fault == Fault::ReadOnlyTmpfs) {
            if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                        "size=256k,mode=0700") != 0)
                return;
            m_mounted = true;
        }
        m_usable = true;
    }
    // Switches the fault off first, so the folder is writable again before the lazy detach unmount
    // and the removal of the temporary folder.
    ~FaultyFolder()
    {
        off();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool usable() const { return m_usable; }
    // The trailing slash lets callers append file names directly.
    QString path() const { return m_dir.path() + QLatin1Char('/'); }

    // Switches the fault on; false when this machine cannot have it.
    bool on()
    {
        const QByteArray p = QFile::encodeName(m_dir.path());
        switch (m_fault) {
        case Fault::FullTmpfs: {
            // Fill every free block, then every free byte of the last one.
            QFile filler(path() + QStringLiteral("filler"));
            if (!filler.open(QIODevice::WriteOnly))
                return false;
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            // Clears the error the failed block write left, before the byte-by-byte pass begins.
            filler.unsetError();
            while (filler.write("x", 1) == 1 && filler.flush()) {
            }
            return true;
        }
        case Fault::FileSizeLimit: {
            ::getrlimit(RLIMIT_FSIZE, &m_oldLimit);
            m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = m_oldLimit;
            // The old file is written before on(), so only writes after it meet the 16-byte limit.
            small.rlim_cur = 16;
            m_limited = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
            return m_limited;
        }
        case Fault::ReadOnlyTmpfs:
            // m_readOnly records a successful remount, so off() knows to remount read-write.
            m_readOnly = ::mount(nullptr, p.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
            return m_readOnly;
        case Fault::ReadOnlyFolder:
            if (::geteuid() == 0)
                return false; // root writes into any folder whatever its mode
            m_readOnly = QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner);
            return m_readOnly;
        }
        return false;
    }

    // Undoes only what the flags say on() did, then clears them. A second call, such as the
    // destructor's after an explicit off(), does nothing more.
    void off()
    {
        const QByteArray p = QFile::encodeName(m_dir.path());
        if (m_limited) {
            ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
            std::signal(SIGXFSZ, m_oldHandler);
            m_limited = false;
        }
        if (m_readOnly && m_fault == Fault::ReadOnlyTmpfs)
            ::mount(nullptr, p.constData(), nullptr, MS_REMOUNT, nullptr);
        if (m_readOnly && m_fault == Fault::ReadOnlyFolder)
            QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_readOnly = false;
    }

private:
    Fault m_fault;
    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_usable = false;
    bool m_limited = false;
    bool m_readOnly = false;
    rlimit m_oldLimit{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

} // namespace

// QTest::addColumn<Fault> and QFETCH need Fault registered as a metatype.
Q_DECLARE_METATYPE(Fault)

class FullDiskTest : public QObject {
    Q_OBJECT

private slots:
    // Crosses every fault with every writer: 4 × 6 = 24 rows.
    void failedWriteKeepsOldFileAndIsReported_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("writer");
        const std::pair<Fault, const char*> faults[] = {{Fault::FullTmpfs, "full tmpfs"},
                                                        {Fault::FileSizeLimit, "file size limit"},
                                                        {Fault::ReadOnlyTmpfs, "read-only tmpfs"},
                                                        {Fault::ReadOnlyFolder, "read-only folder"}};
        const char* writers[] = {"directory rewrite", "directory sort",    "directory group mark",
                                 "send log",          "standard messages", "settings"};
        for (const auto& [fault, faultName] : faults)
            for (const char* writer : writers)
                QTest::addRow("%s, %s", faultName, writer) << fault << QString::fromLatin1(writer);
    }

    void failedWriteKeepsOldFileAndIsReported()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, writer);
        FaultyFolder folder(fault);
        if (!folder.usable())
            QSKIP("this machine does not let the test mount a tmpfs");
        struct Case {
            QString file;
            QByteArray old;
        };
        // The three directory writers share vastaan.dat with 300 records. Each other writer gets
        // its own file with small old content.
        const Case c = writer.startsWith(QLatin1String("directory"))
                           ? Case{QStringLiteral("vastaan.dat"), directoryBytes(300)}
                       : writer == QLatin1String("send log")
                           ? Case{QStringLiteral("loki.txt"), QByteArray("07.12.26 09:00 Vanha rivi, 0401\r\n")}
                       : writer == QLatin1String("standard messages")
                           ? Case{kStandardMessagesFileName, QByteArray("vanha\r\n")}
                           : Case{QStringLiteral("gsm.ini"), QByteArray("[Lumora]\r\npolku=/vanha/\r\n")};
        const QString path = folder.path() + c.file;
        // Written before the fault is switched on, so only the writer under test meets the fault.
        QVERIFY(writeAll(path, c.old));
        if (!folder.on())
            QSKIP("this machine cannot have this fault");

        // boxes.count() is compared with 1 below for the writers marked interactive.
        ScriptedMessageBoxes boxes;
        bool ok = true;
        bool interactive = true;
        if (writer == QLatin1String("directory rewrite")) {
            RecipientDirectory dir(folder.path());
            dir.RewriteDirectory(RecipientDirectory::ClearMarks);
            ok = !dir.failed();
        } else if (writer == QLatin1String("directory sort")) {
            RecipientDirectory dir(folder.path());
            ok = dir.sortBy(RecipientDirectory::ByNumber);
        } else if (writer == QLatin1String("directory group mark")) {
            RecipientDirectory dir(folder.path());
            ok = dir.markGroupFromBox(20, QStringLiteral("kuoro")) && !dir.failed();
        } else if (writer == QLatin1String("send log")) {
            SendLog log;
            log.insertLine(QStringLiteral("07.12.26 09:30 Uusi rivi, 0402"));
            ok = saveSendLogFile(log, path);
        } else if (writer == QLatin1String("standard messages")) {
            interactive = false; // the dialog reports what this returns
            QStringList messages(kStandardMessageCount);
            messages[0] = QStringLiteral("uusi");
            QString error;
            ok = saveStandardMessages(path, messages, &error);
            // A failed save must come with an error text for the dialog to show.
            QVERIFY(ok || !error.isEmpty());
        } else {
            interactive = false;
            ok = WriteSetting(QStringLiteral("Lumora"), QStringLiteral("polku"), QStringLiteral("/uusi/"), path) != 0;
        }
        // Switched off before the checks, so they run in the ordinary state. The destructor would
        // also switch it off if a check returned early.
        folder.off();

        // Every fault here must make the writer report failure, and the file must keep its old
        // bytes exactly.
        QVERIFY2(!ok, "the write was reported as done");
        QCOMPARE(readAll(path), c.old);
        if (interactive)
            QCOMPARE(boxes.count(), 1);
    }
};

// The full QTEST_MAIN is used here, where the other tests use the GUI-less form.
QTEST_MAIN(FullDiskTest)
#include "FullDiskTest.moc"
