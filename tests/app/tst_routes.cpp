#include "support/TestRegistry.h"

#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "app/TourStops.h"
#include "calculator/VTCalculatorViewController.h"
#include "consult/VT_ReAdvisory_ViewController.h"
#include "content/Company_Article_ViewController.h"
#include "content/VTCategoryListViewController.h"

#include <QTest>

Q_DECLARE_METATYPE(ModuleScreens::Pane)
Q_DECLARE_METATYPE(const QMetaObject *)

namespace {
constexpr int kNotAtLaunch = -1;
constexpr int kNoModuleCode = 4242; // no module registers it
}

// The module folders register their rows and tour stops before main(); the
// rows carry the start-up and menu tables' pan types and panes.
class ModuleRoutesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ModuleScreens::reset(); }

    void shippedRows_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("panType");
        QTest::addColumn<ModuleScreens::Pane>("pane");
        QTest::addColumn<int>("launchPane");
        QTest::addColumn<int>("typeRigt");
        using P = ModuleScreens::Pane;
        QTest::newRow("200 newest articles")
            << int(ModuleCode::Article) << 0 << P::Categories << int(P::Categories) << -1;
        // Start-up gives the questions the category pane, the menu leaves the pane as it is.
        QTest::newRow("401 questions") << int(ModuleCode::ReAdvisory) << 1 << P::None << int(P::Categories) << -1;
        QTest::newRow("1102 calculator") << int(ModuleCode::Calculator) << 1 << P::None << kNotAtLaunch << -1;
    }

    void shippedRows()
    {
        QFETCH(int, code);
        QFETCH(int, panType);
        QFETCH(ModuleScreens::Pane, pane);
        QFETCH(int, launchPane);
        QFETCH(int, typeRigt);
        const ModuleScreens::Route *row = ModuleScreens::route(code);
        QVERIFY(row);
        QVERIFY(row->screen);
        QCOMPARE(row->code, code);
        QCOMPARE(row->panType, panType);
        QCOMPARE(row->pane, pane);
        QCOMPARE(row->launchPane ? int(*row->launchPane) : kNotAtLaunch, launchPane);
        QCOMPARE(row->typeRigt, typeRigt);
    }

    // The reader and the category lists come with the content folder.
    void categoryListsAreRouted() { QVERIFY(ModuleScreens::hasCategoryList()); }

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

    // Tests replace rows; reset() brings back the ones the modules registered.
    void resetRestoresTheRegisteredRows()
    {
        ModuleScreens::addRoute({.code = ModuleCode::Article, .panType = 1});
        ModuleScreens::addRoute({.code = kNoModuleCode, .panType = 1});
        ModuleScreens::setCategoryFactory(nullptr);
        QCOMPARE(ModuleScreens::route(ModuleCode::Article)->panType, 1);
        ModuleScreens::reset();
        QCOMPARE(ModuleScreens::route(ModuleCode::Article)->panType, 0);
        QVERIFY(!ModuleScreens::route(kNoModuleCode));
        QVERIFY(ModuleScreens::hasCategoryList());
        QVERIFY(!TourStops::forScreen(VTCalculatorViewController::staticMetaObject).isEmpty());
    }
};
LUMENAR_TEST(ModuleRoutesTest)

#include "tst_routes.moc"
