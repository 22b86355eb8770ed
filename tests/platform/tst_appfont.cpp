/*
 * Checks AppFont. autoSizeString gives 0 for null and empty text, and a width that roughly doubles
 * when the text doubles and grows with font size. systemFont uses the requested pixel size and the
 * application font's family.
 */
#include "support/TestRegistry.h"

#include "platform/AppFont.h"

#include <QGuiApplication>
#include <QTest>

class TestAppFont : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void autoSizeString()
    {
        const QFont font = AppFont::systemFont(14);
        QCOMPARE(AppFont::autoSizeString(QString(), font), 0.0f);
        QCOMPARE(AppFont::autoSizeString(QStringLiteral(""), font), 0.0f);
        const float one = AppFont::autoSizeString(QStringLiteral("网络"), font);
        const float two = AppFont::autoSizeString(QStringLiteral("网络网络"), font);
        QVERIFY(one > 10.0f);
        // Doubling the text doubles the width to within one unit.
        QVERIFY(qAbs(two - 2 * one) < 1.0f);
        QVERIFY(AppFont::autoSizeString(QStringLiteral("网络"), AppFont::systemFont(28)) > 1.5f * one);
    }

    void systemFont()
    {
        const QFont font = AppFont::systemFont(14);
        QCOMPARE(font.pixelSize(), 14);
        QCOMPARE(font.family(), QGuiApplication::font().family());
    }
};
LUMENAR_TEST(TestAppFont)

#include "tst_appfont.moc"
