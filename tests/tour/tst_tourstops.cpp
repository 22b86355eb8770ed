#include "support/TestRegistry.h"

#include "appointments/WantAdvisorViewController.h"
#include "calculator/VTCalculatorViewController.h"
#include "consult/VT_ReAdvisory_ViewController.h"
#include "content/Company_Article_ViewController.h"
#include "content/VTCategoryListViewController.h"
#include "tour/TourStops.h"

#include <QTest>

Q_DECLARE_METATYPE(const QMetaObject *)

// The tour's stops come from tools/tour/<folder>/, listed by the build; the
// product registers none of them.
class TourStopsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tourStopsOfTheShippedScreens_data()
    {
        QTest::addColumn<const QMetaObject *>("screenClass");
        QTest::addColumn<QString>("firstStop");
        QTest::newRow("newest articles") << &Company_Article_ViewController::staticMetaObject << "next-page";
        QTest::newRow("category list") << &VTCategoryListViewController::staticMetaObject << "next-page";
        QTest::newRow("questions") << &VT_ReAdvisory_ViewController::staticMetaObject << "keyboard";
        QTest::newRow("calculator") << &VTCalculatorViewController::staticMetaObject << "price";
    }

    void tourStopsOfTheShippedScreens()
    {
        QFETCH(const QMetaObject *, screenClass);
        QFETCH(QString, firstStop);
        const QList<TourStop> stops = TourStops::forScreen(*screenClass);
        QVERIFY(stops.size() >= 2);
        QCOMPARE(stops.first().name, firstStop);
        // The last stop only goes back to the module's first screen.
        QVERIFY(stops.last().name.isEmpty());
        for (const TourStop &stop : stops)
            QVERIFY(stop.act);
    }

    // scripts/tour-staff.py confirms the tour's booking once a "*-history.png"
    // exists; the confirmed history must come after that picture and wait for
    // the confirmation instead of a fixed time.
    void confirmedHistoryFollowsTheWaitingOne()
    {
        const QList<TourStop> stops = TourStops::forScreen(WantAdvisorViewController::staticMetaObject);
        qsizetype waiting = -1;
        qsizetype confirmed = -1;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            if (stops.at(i).name == QStringLiteral("history"))
                waiting = i;
            if (stops.at(i).name == QStringLiteral("history-confirmed"))
                confirmed = i;
        }
        QVERIFY(waiting >= 0);
        QVERIFY(confirmed > waiting);
        QVERIFY(stops.at(confirmed).ready);
    }
};
LUMENAR_TEST(TourStopsTest)

#include "tst_tourstops.moc"
