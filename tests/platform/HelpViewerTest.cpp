#include "platform/HelpViewer.h"
#include "support/TempDir.h"

#include <QFile>
#include <QTest>

namespace {
// A stand-in viewer: writes its arguments to a file and ends.
QString makeViewer(const TempDir& d, const QString& name, const QString& out)
{
    d.write(name, QString("#!/bin/sh\necho \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(out).toUtf8());
    QFile::setPermissions(d.file(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return d.file(name);
}
} // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT
private slots:
    void helpFileOpensWithTheOpener()
    {
        TempDir d;
        DesktopHelpViewer viewer(makeViewer(d, "opener", d.file("out")), {});
        QVERIFY(viewer.showHelpFile("/data/lumora.hlp"));
        QTRY_COMPARE(d.read("out"), QByteArray("/data/lumora.hlp\n"));
    }

    void guideStartsTheHelpBrowser()
    {
        TempDir d;
        DesktopHelpViewer viewer("true", {makeViewer(d, "browser", d.file("out")), "help:guide"});
        QVERIFY(viewer.showHelpGuide());
        QTRY_COMPARE(d.read("out"), QByteArray("help:guide\n"));
    }

    void missingViewerIsReportedNotFatal()
    {
        DesktopHelpViewer viewer("/nonexistent/opener", {"/nonexistent/browser"});
        QVERIFY(!viewer.showHelpFile("/data/lumora.hlp"));
        QVERIFY(!viewer.showHelpGuide());
        DesktopHelpViewer noGuide("true", {});
        QVERIFY(!noGuide.showHelpGuide());
    }
};

QTEST_GUILESS_MAIN(HelpViewerTest)
#include "HelpViewerTest.moc"
