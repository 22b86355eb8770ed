/*
 * Checks DateText's two conversions: intervalSinceNow turns a stored timestamp into a Chinese
 * relative-age text, measured against a given time or the current clock, and timeChangetoStr
 * writes a QDateTime back in that stored format. The rows pin where one unit gives way to the
 * next: minutes below an hour, hours below a day, days after that, each truncated toward zero.
 * They also cover times ahead of now and the round trip between the two functions.
 */
#include "support/TestRegistry.h"

#include "util/DateText.h"

#include <QTest>
#include <QTimeZone>

class TestTimes : public QObject
{
    Q_OBJECT
private:
    // Parses text with the same DateText::kDateFormat the code under test reads, in local time,
    // then shifts it by ms so a row can fall between whole seconds.
    static QDateTime at(const char *text, int ms = 0)
    {
        return QDateTime::fromString(QString::fromLatin1(text), QLatin1String(DateText::kDateFormat)).addMSecs(ms);
    }

private Q_SLOTS:
    void intervalSinceNow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");
        const QDateTime noon = at("2024-07-15 12:00:00");
        QTest::newRow("just now") << "2024-07-15 12:00:00" << noon << QStringLiteral("0分钟前");
        QTest::newRow("59 seconds") << "2024-07-15 11:59:01" << noon << QStringLiteral("0分钟前");
        QTest::newRow("30 minutes") << "2024-07-15 11:30:00" << noon << QStringLiteral("30分钟前");
        // 11:00:01 to 12:00:00.400 is 3599.4 seconds, just under an hour, so the minutes are
        // truncated to 59 rather than rounded to 60.
        QTest::newRow("59.99 minutes") << "2024-07-15 11:00:01" << at("2024-07-15 12:00:00", 400)
                                       << QStringLiteral("59分钟前");
        // At exactly one hour, and at exactly 24 hours below, no unit applies and the expected
        // text is empty; QCOMPARE counts null and empty strings as equal, and the check after it
        // also requires the result to be non-null.
        QTest::newRow("exactly 1 hour") << "2024-07-15 11:00:00" << noon << QString();
        QTest::newRow("1 hour 1 second") << "2024-07-15 10:59:59" << noon << QStringLiteral("1小时前");
        QTest::newRow("5 hours") << "2024-07-15 07:00:00" << noon << QStringLiteral("5小时前");
        QTest::newRow("23.99 hours") << "2024-07-14 12:00:30" << noon << QStringLiteral("23小时前");
        QTest::newRow("exactly 24 hours") << "2024-07-14 12:00:00" << noon << QString();
        QTest::newRow("a day and a second") << "2024-07-14 11:59:59" << noon << QStringLiteral("1天前");
        QTest::newRow("3 days") << "2024-07-12 12:00:00" << noon << QStringLiteral("3天前");
        // 2023-06-11 to 2024-06-11 is 366 days because of 29 February 2024, and 34 more days reach
        // 15 July, giving 400.
        QTest::newRow("400 days") << "2023-06-11 12:00:00" << noon << QStringLiteral("400天前");
        // Times ahead of now are given in minutes with a minus sign, even two days ahead (-2880);
        // 90 seconds ahead truncates to -1 and 30 seconds ahead to 0.
        QTest::newRow("5 minutes ahead") << "2024-07-15 12:05:00" << noon << QStringLiteral("-5分钟前");
        QTest::newRow("30 seconds ahead") << "2024-07-15 12:00:30" << noon << QStringLiteral("0分钟前");
        QTest::newRow("90 seconds ahead") << "2024-07-15 12:01:30" << noon << QStringLiteral("-1分钟前");
        QTest::newRow("10 minutes ahead") << "2024-07-15 12:10:00" << noon << QStringLiteral("-10分钟前");
        QTest::newRow("2 days ahead") << "2024-07-17 12:00:00" << noon << QStringLiteral("-2880分钟前");
    }
    void intervalSinceNow()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        QVERIFY(now.isValid());
        const QString got = DateText::intervalSinceNow(text, now);
        QCOMPARE(got, expected);
        QVERIFY(!got.isNull());
    }

    // Texts that do not parse count from 1970-01-01 00:00:00 UTC.
    void intervalSinceNowUnparsable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("garbage") << QStringLiteral("yesterday");
        QTest::newRow("date only") << QStringLiteral("2024-07-15");
        QTest::newRow("empty") << QString();
        QTest::newRow("impossible date") << QStringLiteral("2024-02-30 12:00:00");
    }
    void intervalSinceNowUnparsable()
    {
        QFETCH(QString, text);
        // Now is 2024-07-15 05:00 UTC; 1970-01-01 to 2024-07-15 is 19919 whole days, and the extra
        // five hours do not reach another day.
        const QDateTime now = QDateTime(QDate(2024, 7, 15), QTime(0, 0), QTimeZone::utc()).addSecs(3600 * 5);
        QCOMPARE(DateText::intervalSinceNow(text, now), QStringLiteral("19919天前"));
    }

    void intervalSinceNowUsesTheClock()
    {
        // 630 seconds ago reads as 10 minutes after truncation, and it stays at 10 for another 30
        // seconds of test run time before it would become 11.
        const QDateTime tenMinutesAgo = QDateTime::currentDateTime().addSecs(-600 - 30);
        QCOMPARE(DateText::intervalSinceNow(tenMinutesAgo.toString(QLatin1String(DateText::kDateFormat))),
                 QStringLiteral("10分钟前"));
    }

    void timeChangetoStr()
    {
        // The 600 ms are dropped in the written text, not rounded up to 07:08:10.
        const QDateTime local(QDate(2013, 5, 6), QTime(7, 8, 9, 600));
        QCOMPARE(DateText::timeChangetoStr(local), QStringLiteral("2013-05-06 07:08:09"));
        // The same moment given in UTC is written in the device's time zone.
        QCOMPARE(DateText::timeChangetoStr(local.toUTC()), QStringLiteral("2013-05-06 07:08:09"));
        QVERIFY(DateText::timeChangetoStr(QDateTime()).isNull());
        // What it writes reads back.
        const QDateTime now = at("2024-07-15 12:00:00");
        QCOMPARE(DateText::intervalSinceNow(DateText::timeChangetoStr(now.addSecs(-3 * 3600 - 5)), now),
                 QStringLiteral("3小时前"));
    }
};
LUMENAR_TEST(TestTimes)

#include "tst_datetext.moc"
