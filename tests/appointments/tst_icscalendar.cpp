// The calendar file of a booking, read back by an independent strict reader
// (ics_check.py, beside this test): required properties, CRLF, folding at
// 75 octets without splitting a character, and TEXT escaping that survives
// the round trip.
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "appointments/AdvisorHistoryModel.h"
#include "appointments/AppointmentEvent.h"
#include "appointments/CalendarExport.h"
#include "appointments/IcsCalendar.h"
#include "platform/AppPaths.h"
#include "platform/UrlOpener.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The reader's view of the file, or an empty object (with the reason in error).
QJsonObject readBack(const QByteArray &document, QString *error)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.ics"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size())
        return {};
    file.close();
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(LUMENAR_SOURCE_DIR "/tests/appointments/ics_check.py"), path});
    if (!python.waitForFinished(20000)) {
        *error = QStringLiteral("reader did not finish");
        return {};
    }
    *error = QString::fromUtf8(python.readAllStandardError()).trimmed();
    if (python.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

AppointmentEvent sample()
{
    AppointmentEvent e = *AppointmentEvent::withTime(QStringLiteral("2030-05-06 10:00"));
    e.uid = QStringLiteral("3f2a9c");
    e.storeName = QStringLiteral("鹿鸣汽车杭州西湖店");
    e.address = QStringLiteral("杭州市西湖区文三路88号");
    e.item = QStringLiteral("常规保养");
    return e;
}

} // namespace

class TestIcsCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            QSKIP("python3 is needed for the independent reader");
    }

    void readsBack_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("remarks");
        QTest::newRow("plain") << "鹿鸣汽车杭州西湖店"
                               << "杭州市西湖区文三路88号" << QString();
        QTest::newRow("escapes") << "A;B,C\\D"
                                 << "路1号,2号;3号\\后门"
                                 << "第一行\n第二行\r\n第三行";
        // Long Chinese texts fold inside lines; every cut must fall between characters.
        QTest::newRow("long chinese") << QString(60, QChar(0x5E97)) << QString(90, QChar(0x8DEF)) + QStringLiteral("号")
                                      << QString(50, QChar(0x5907));
        QTest::newRow("mixed widths") << QStringLiteral("x") + QString(40, QChar(0x5E97))
                                      << QStringLiteral("ab") + QStringLiteral("🚗").repeated(40)
                                      << QString(200, QLatin1Char('r'));
    }
    void readsBack()
    {
        QFETCH(QString, store);
        QFETCH(QString, address);
        QFETCH(QString, remarks);
        AppointmentEvent e = sample();
        e.storeName = store;
        e.address = address;
        e.remarks = remarks;
        const QDateTime stamp(QDate(2030, 5, 1), QTime(8, 0), Qt::UTC);
        QString error;
        const QJsonObject ics = readBack(IcsCalendar::document(e, stamp), &error);
        QVERIFY2(!ics.isEmpty(), qPrintable(error));
        const QJsonObject cal = ics.value(QLatin1String("VCALENDAR")).toObject();
        QCOMPARE(cal.value(QLatin1String("VERSION")).toString(), QStringLiteral("2.0"));
        QCOMPARE(cal.value(QLatin1String("PRODID")).toString(), QString::fromLatin1(IcsCalendar::kProductId));
        const QJsonObject event = ics.value(QLatin1String("VEVENT")).toObject();
        QCOMPARE(event.value(QLatin1String("UID")).toString(), QStringLiteral("3f2a9c@appointments.lumenar"));
        QCOMPARE(event.value(QLatin1String("DTSTAMP")).toString(), QStringLiteral("20300501T080000Z"));
        QCOMPARE(event.value(QLatin1String("DTSTART")).toString(),
                 QString::fromLatin1(IcsCalendar::utcStamp(QDateTime(QDate(2030, 5, 6), QTime(10, 0)))));
        QCOMPARE(event.value(QLatin1String("DURATION")).toString(), QStringLiteral("PT1H"));
        QCOMPARE(event.value(QLatin1String("SUMMARY")).toString(),
                 QStringLiteral("到店预约：%1（常规保养）").arg(store));
        QCOMPARE(event.value(QLatin1String("LOCATION")).toString(), address);
        QString description = QStringLiteral("预约项目：常规保养");
        if (!remarks.isEmpty())
            description +=
                QStringLiteral("\n备注：") + QString(remarks).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(event.value(QLatin1String("DESCRIPTION")).toString(), description);
        const QJsonObject alarm = ics.value(QLatin1String("VALARM")).toObject();
        QCOMPARE(alarm.value(QLatin1String("ACTION")).toString(), QStringLiteral("DISPLAY"));
        QCOMPARE(alarm.value(QLatin1String("TRIGGER")).toString(), QStringLiteral("-P1D"));
    }

    void foldsAtOctets()
    {
        // 80 three-octet characters: cuts at 75 and then 74 octets, never inside one.
        const QByteArray folded = IcsCalendar::foldLine("SUMMARY:" + QString(80, QChar(0x5E97)).toUtf8());
        const QList<QByteArray> lines = folded.split('\n');
        for (const QByteArray &line : lines) {
            QVERIFY(line.isEmpty() || line.endsWith('\r'));
            QVERIFY(line.size() - 1 <= 75);
        }
        QCOMPARE(QByteArray(folded).replace("\r\n ", "").replace("\r\n", ""),
                 "SUMMARY:" + QString(80, QChar(0x5E97)).toUtf8());
        QCOMPARE(IcsCalendar::foldLine(QByteArray(75, 'a')), QByteArray(75, 'a') + "\r\n");
        QCOMPARE(IcsCalendar::foldLine(QByteArray(76, 'a')), QByteArray(75, 'a') + "\r\n a\r\n");
    }

    void dayOnlyAndUnreadableTimes()
    {
        AdvisorHistoryModel booking;
        booking.setId(QStringLiteral("31"));
        booking.setName(QStringLiteral("西湖店"));
        booking.setTime(QStringLiteral("2030-05-06"));
        std::optional<AppointmentEvent> day = AppointmentEvent::fromHistory(booking);
        QVERIFY(day && day->allDay);
        QString error;
        const QJsonObject ics = readBack(IcsCalendar::document(*day), &error);
        QVERIFY2(!ics.isEmpty(), qPrintable(error));
        const QJsonObject event = ics.value(QLatin1String("VEVENT")).toObject();
        QCOMPARE(event.value(QLatin1String("DTSTART")).toString(), QStringLiteral("20300506"));
        QCOMPARE(event.value(QLatin1String("DURATION")).toString(), QStringLiteral("P1D"));
        // No address: no LOCATION rather than an empty one.
        QVERIFY(!event.contains(QLatin1String("LOCATION")));
        // The same booking names the same entry; another one another.
        AdvisorHistoryModel other = booking;
        other.setId(QStringLiteral("32"));
        QCOMPARE(AppointmentEvent::fromHistory(booking)->uid, day->uid);
        QVERIFY(AppointmentEvent::fromHistory(other)->uid != day->uid);

        for (const char *bad : {"", "明天上午", "2030-13-01 10:00", "06/05/2030"}) {
            booking.setTime(QString::fromUtf8(bad));
            QVERIFY2(!AppointmentEvent::fromHistory(booking), bad);
        }
    }

    // A server's identifier cannot steer the file name out of the folder.
    void fileNamesStayInTheirFolder()
    {
        TestHome home;
        UrlOpener::setRecordOnly(true);
        AppointmentEvent e = sample();
        e.uid = QStringLiteral("../../etc/passwd");
        QCOMPARE(IcsCalendar::fileName(e), QStringLiteral("appointment-etcpasswd.ics"));
        const QString saved = CalendarExport::saveToDocuments(e);
        QCOMPARE(saved, AppPaths::documentsDir() + QStringLiteral("/appointment-etcpasswd.ics"));
        QVERIFY(QFile::exists(saved));
        e.uid = QStringLiteral("中文");
        QCOMPARE(IcsCalendar::fileName(e), QStringLiteral("appointment-event.ics"));
    }
};

LUMENAR_TEST(TestIcsCalendar)

#include "tst_icscalendar.moc"
