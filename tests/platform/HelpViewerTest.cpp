#include "platform/HelpViewer.h"

#include "config-lumora.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {
// A stand-in viewer: writes its arguments to a file and ends.
QString makeViewer(const TempDir& d, const QString& name, const QString& out)
{
    d.write(name, QString("#!/bin/sh\necho \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(out).toUtf8());
    QFile::setPermissions(d.file(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return d.file(name);
}

// Folders that never hold lumora-help, so the fallbacks are what is tested.
const QStringList kNoViewerFolders{};
} // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT
private slots:
    void helpFileOpensWithTheOpener()
    {
        TempDir d;
        DesktopHelpViewer viewer(makeViewer(d, "opener", d.file("out")), {}, kNoViewerFolders);
        QVERIFY(viewer.showHelpFile("/data/lumora.hlp"));
        QTRY_COMPARE(d.read("out"), QByteArray("/data/lumora.hlp\n"));
    }

    void guideStartsTheHelpBrowser()
    {
        TempDir d;
        DesktopHelpViewer viewer("true", {makeViewer(d, "browser", d.file("out")), "help:guide"}, kNoViewerFolders);
        QVERIFY(viewer.showHelpGuide());
        QTRY_COMPARE(d.read("out"), QByteArray("help:guide\n"));
    }

    void missingViewerIsReportedNotFatal()
    {
        DesktopHelpViewer viewer("/nonexistent/opener", {"/nonexistent/browser"}, kNoViewerFolders);
        QVERIFY(!viewer.showHelpFile("/data/lumora.hlp"));
        QVERIFY(!viewer.showHelpGuide());
        DesktopHelpViewer noGuide("true", {}, kNoViewerFolders);
        QVERIFY(!noGuide.showHelpGuide());
        QVERIFY(noGuide.helpGuideCommand().isEmpty());
    }

    // lumora-help is taken from the first folder that has it as an executable;
    // a file of that name that cannot be run is passed over.
    void lumoraHelpIsPreferredWhenFound_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("fileArguments");
        QTest::addColumn<QStringList>("guideArguments");
        QTest::newRow("edition fi") << "fi" << QStringList{"--lang", "fi", "--", "/d/lumora.hlp"}
                                    << QStringList{"--lang", "fi", "--guide"};
        QTest::newRow("edition sv") << "sv" << QStringList{"--lang", "sv", "--", "/d/lumora.hlp"}
                                    << QStringList{"--lang", "sv", "--guide"};
        QTest::newRow("no language") << "" << QStringList{"--", "/d/lumora.hlp"} << QStringList{"--guide"};
    }
    void lumoraHelpIsPreferredWhenFound()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, fileArguments);
        QFETCH(QStringList, guideArguments);
        TempDir d;
        QDir().mkpath(d.file("plain"));
        QDir().mkpath(d.file("libexec"));
        d.write("plain/lumora-help", "not a program\n"); // not executable
        const QString viewerPath = makeViewer(d, "libexec/lumora-help", d.file("out"));
        DesktopHelpViewer viewer("/nonexistent/opener", {"/nonexistent/browser"},
                                 QStringList{d.file("empty"), d.file("plain"), d.file("libexec")});
        viewer.setLanguage(language);
        QCOMPARE(viewer.findLumoraHelp(), viewerPath);
        QCOMPARE(viewer.helpFileCommand("/d/lumora.hlp"), QStringList{viewerPath} + fileArguments);
        QCOMPARE(viewer.helpGuideCommand(), QStringList{viewerPath} + guideArguments);

        // And it is what really starts; a topic goes before the file.
        QVERIFY(viewer.showHelpFile("/d/lumora.hlp"));
        QTRY_COMPARE(d.read("out"), (fileArguments.join(' ') + '\n').toUtf8());
        QFile::remove(d.file("out"));
        QStringList topicArguments = fileArguments;
        const qsizetype at = topicArguments.indexOf("--");
        topicArguments.insert(at, "loki");
        topicArguments.insert(at, "--topic");
        QVERIFY(viewer.showHelpTopic("/d/lumora.hlp", "loki"));
        QTRY_COMPARE(d.read("out"), (topicArguments.join(' ') + '\n').toUtf8());
        QFile::remove(d.file("out"));
        QVERIFY(viewer.showHelpGuide());
        QTRY_COMPARE(d.read("out"), (guideArguments.join(' ') + '\n').toUtf8());
    }

    void withoutLumoraHelpTheDesktopOpenersAreUsed()
    {
        TempDir d;
        d.write("lumora-help", "not a program\n");
        DesktopHelpViewer viewer("xdg-open", {"true", "help:"}, QStringList{d.path()});
        viewer.setLanguage("sv");
        QVERIFY(viewer.findLumoraHelp().isEmpty());
        QCOMPARE(viewer.helpFileCommand("/d/lumora.hlp"), (QStringList{"xdg-open", "/d/lumora.hlp"}));
        QCOMPARE(viewer.helpFileCommand("/d/lumora.hlp", "loki"), (QStringList{"xdg-open", "/d/lumora.hlp"}));
        QCOMPARE(viewer.helpGuideCommand(), (QStringList{"true", "help:"}));
    }

    // The running program's own places come first: beside it, the build tree's
    // tools folder, then the installation's libexec/lumora.
    void ownFoldersAreSearchedFirst()
    {
        const QStringList folders = helpViewerFolders();
        QVERIFY(folders.size() >= 3);
        const QDir here(QCoreApplication::applicationDirPath());
        QCOMPARE(folders.at(0), here.path());
        QCOMPARE(folders.at(1), QDir::cleanPath(here.filePath("../../tools/helpviewer")));
        QCOMPARE(folders.at(2), QDir::cleanPath(here.filePath("../" LUMORA_LIBEXECDIR_RELATIVE "/lumora")));
        QVERIFY(folders.contains(LUMORA_LIBEXECDIR "/lumora"));
    }

    // From the build tree the editions find the lumora-help built beside them
    // (tests sit as deep in the tree as the editions do).
    void builtViewerIsFoundFromTheBuildTree()
    {
        DesktopHelpViewer viewer;
        QCOMPARE(QFileInfo(viewer.findLumoraHelp()).canonicalFilePath(),
                 QFileInfo(LUMORA_HELP_EXECUTABLE).canonicalFilePath());
    }

    // The viewer program: a wrong command line is answered at once, also
    // without a display; a help file keeps its window open until it is closed.
    void viewerProgramAnswersItsCommandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::newRow("no file") << QStringList{} << 2 << "no help file given";
        QTest::newRow("unknown language") << QStringList{"--lang", "en", "x.hlp"} << 2 << "unknown language";
        QTest::newRow("usage") << QStringList{"--help"} << 0 << "lumora-help [--lang fi|sv] --guide";
    }
    void viewerProgramAnswersItsCommandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "xcb"); // would fail if a window were tried
        p.setProcessEnvironment(env);
        p.start(LUMORA_HELP_EXECUTABLE, args);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), exitCode);
        QVERIFY2(QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError()).contains(output),
                 qPrintable(output));
    }

    void viewerProgramStaysOpenOnAMissingFile()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(LUMORA_HELP_EXECUTABLE, {"--lang", "sv", "--", "/nonexistent/lumora.hlp"});
        QVERIFY(p.waitForStarted());
        QVERIFY(!p.waitForFinished(1500)); // its window is up and waits for the user
        p.kill();
        p.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(HelpViewerTest)
#include "HelpViewerTest.moc"
