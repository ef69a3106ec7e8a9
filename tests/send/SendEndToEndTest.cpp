#include <QTest>
class SendEndToEndTest : public QObject {
    Q_OBJECT
};
QTEST_GUILESS_MAIN(SendEndToEndTest)
#include "SendEndToEndTest.moc"
