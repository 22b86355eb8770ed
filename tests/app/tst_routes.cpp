#include "support/TestRegistry.h"

#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"

#include <QTest>

Q_DECLARE_METATYPE(ModuleScreens::Pane)

namespace {
constexpr int kNotAtLaunch = -1;
constexpr int kNoModuleCode = 4242; // no module registers it
}

// The module folders register their rows before main(); the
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
        QCOMPARE(row->panType, PanType(panType));
        QCOMPARE(row->pane, pane);
        QCOMPARE(row->launchPane ? int(*row->launchPane) : kNotAtLaunch, launchPane);
        QCOMPARE(row->typeRigt, typeRigt);
    }

    // The reader and the category lists come with the content folder.
    void categoryListsAreRouted() { QVERIFY(ModuleScreens::hasCategoryList()); }

    // Tests replace rows; reset() brings back the ones the modules registered.
    void resetRestoresTheRegisteredRows()
    {
        ModuleScreens::addRoute({.code = ModuleCode::Article, .panType = PanType::LeftOnly});
        ModuleScreens::addRoute({.code = kNoModuleCode, .panType = PanType::LeftOnly});
        ModuleScreens::setCategoryFactory(nullptr);
        QCOMPARE(ModuleScreens::route(ModuleCode::Article)->panType, PanType::LeftOnly);
        ModuleScreens::reset();
        QCOMPARE(ModuleScreens::route(ModuleCode::Article)->panType, PanType::Both);
        QVERIFY(!ModuleScreens::route(kNoModuleCode));
        QVERIFY(ModuleScreens::hasCategoryList());
    }
};
LUMENAR_TEST(ModuleRoutesTest)

#include "tst_routes.moc"
