/*
 * Checks that the application style sheet parses and that the frame widgets and drawn icons get
 * their expected colours, geometry and sizes. initTestCase installs the sheet on the whole
 * application once, capturing Qt messages while a screen is styled so that parse warnings fail the
 * run. cleanupTestCase removes the sheet again. The other tests render widgets or icons into
 * images and compare pixels at fixed points.
 */
#include "support/MenuData.h"
#include "support/TestRegistry.h"

#include "app/BaseViewController.h"
#include "app/LeftViewController.h"
#include "app/RightViewController.h"
#include "widgets/Icons.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

// The style sheet loads and gives the frame pieces their look.
class TestLook : public QObject
{
    Q_OBJECT

private:
    // Renders the widget with grab and reads one pixel of the resulting image.
    static QColor pixel(QWidget *w, QPoint p) { return w->grab().toImage().pixelColor(p); }
    // The message handler is a captureless lambda, so it cannot capture the local list; it appends
    // through this static pointer, which is set only while the handler is installed.
    static inline QStringList *messages = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        QFile qss(QStringLiteral(":/resources/style.qss"));
        QVERIFY(qss.open(QIODevice::ReadOnly));
        QStringList seen;
        messages = &seen;
        QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { messages->append(text); });
        // Parse warnings appear once a widget is actually styled, so a screen is built, shown and
        // grabbed while the handler still collects messages.
        qApp->setStyleSheet(QString::fromUtf8(qss.readAll()));
        {
            // The inner scope destroys the screen before the previous handler is restored.
            BaseViewController screen;
            screen.show();
            screen.grab();
        }
        qInstallMessageHandler(previous);
        // Reset so the handler pointer never outlives the local list it points to.
        messages = nullptr;
        // Any message mentioning "parse" fails the run, and all collected messages are printed.
        QVERIFY2(seen.filter(QStringLiteral("parse")).isEmpty(), qPrintable(seen.join(QLatin1Char('\n'))));
    }

    // Clears the application-wide sheet so later test classes in the same process start unstyled.
    void cleanupTestCase() { qApp->setStyleSheet(QString()); }

    void titleBarAndContent()
    {
        BaseViewController screen;
        screen.setTitleText(QStringLiteral("预约试驾"));
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // y = 2 lies inside the title bar and y = 300 lies in the content area.
        QCOMPARE(pixel(&screen, QPoint(160, 2)), QColor(0x1F, 0x4E, 0x8C));
        QCOMPARE(pixel(&screen, QPoint(160, 300)), QColor(Qt::white));
        QCOMPARE(screen.titleLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
        // The menu icon is drawn in white on the bar.
        const QImage bar = screen.titleBar()->grab().toImage();
        bool white = false;
        // Scans the top-left 44×44 of the bar for any white pixel; this checks the icon's colour,
        // not its shape.
        for (int x = 0; x < 44 && !white; ++x)
            for (int y = 0; y < 44 && !white; ++y)
                white = bar.pixelColor(x, y) == QColor(Qt::white);
        QVERIFY(white);
    }

    void panesAndRows()
    {
        LeftViewController left;
        left.resize(320, 460);
        // Parented to the pane, so the menu is deleted along with it.
        auto *menu = new ExpandableTableView(&left);
        menu->setGeometry(left.contentRect());
        QList<QPair<int, int>> selected;
        MenuData data;
        menu->setDataSource(data.source(&selected));
        // Row 2 is selected so its highlight colour can be sampled at (5, 5).
        menu->selectRow(2, 0);
        left.show();
        QVERIFY(QTest::qWaitForWindowExposed(&left));
        QCOMPARE(left.contentRect(), QRect(0, 0, 220, 460));
        // (300, 400) lies outside the 220-wide content rect, so this samples the pane's own
        // background.
        QCOMPARE(pixel(&left, QPoint(300, 400)), QColor(0x2B, 0x2F, 0x36));
        QCOMPARE(menu->rowWidget(0, 0)->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(pixel(menu->rowWidget(2, 0), QPoint(5, 5)), QColor(0x3D, 0x6F, 0xB0));
        QCOMPARE(menu->rowWidget(0, 0)->font().pixelSize(), 16);

        RightViewController right;
        right.resize(320, 460);
        right.show();
        // The right pane's content is offset by 100 in a 320-wide window, so the content spans x
        // 100 to 320.
        QCOMPARE(right.contentRect(), QRect(100, 0, 220, 460));
        QCOMPARE(pixel(&right, QPoint(200, 200)), QColor(0xF0, 0xF1, 0xF3));
    }

    void iconsAreDrawn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("menu") << int(Icons::Kind::Menu);
        QTest::newRow("right pane") << int(Icons::Kind::RightPane);
        QTest::newRow("back") << int(Icons::Kind::BackArrow);
        QTest::newRow("chevron") << int(Icons::Kind::Chevron);
    }

    void iconsAreDrawn()
    {
        QFETCH(int, kind);
        // 22 logical pixels at ratio 2.0 give a 44×44 image with a device-independent size of
        // 22×22.
        const QPixmap pm = Icons::pixmap(Icons::Kind(kind), 22, Qt::white, 2.0);
        QCOMPARE(pm.size(), QSize(44, 44));
        QCOMPARE(pm.deviceIndependentSize(), QSizeF(22, 22));
        const QImage img = pm.toImage();
        // Counts pixels with alpha above 200. More than 20 but fewer than half of 1936 (that is,
        // fewer than 968) means something was drawn without filling the square, and the
        // transparent corner means the background stays unpainted.
        int opaque = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                opaque += img.pixelColor(x, y).alpha() > 200;
        QVERIFY(opaque > 20);
        QVERIFY(opaque < img.width() * img.height() / 2);
        QCOMPARE(img.pixelColor(0, 0).alpha(), 0);
    }
};
LUMENAR_TEST(TestLook)

#include "tst_look.moc"
