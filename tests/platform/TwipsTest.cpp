#include "platform/Twips.h"

#include <QTest>

// Design positions in twips to pixels: the nearest pixel, halves away from
// zero, the same for every control (a truncating copy put the progress panel
// a pixel off its neighbours).
class TwipsTest : public QObject {
    Q_OBJECT
private slots:
    void nearestPixel_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        const std::pair<int, int> rows[] = {{0, 0},  {7, 0},    {8, 1},      {15, 1}, {22, 1},  {23, 2},
                                            {50, 3}, {265, 18}, {7740, 516}, {-7, 0}, {-8, -1}, {-30, -2}};
        for (auto [twips, pixels] : rows)
            QTest::addRow("%d", twips) << twips << pixels;
    }
    void nearestPixel()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(twipsToPixels(twips), pixels);
    }

    void rectangleConvertsEachSide() { QCOMPARE(twipsRect(-30, 265, 7785, 8), QRect(-2, 18, 519, 1)); }
};

QTEST_APPLESS_MAIN(TwipsTest)
#include "TwipsTest.moc"
