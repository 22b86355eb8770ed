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
#include <ctime>

namespace {

// The reader's view of the file, or an empty object (with the reason in error).
QJsonObject readBack(const QByteArray &document, QString *error)
{
    // The directory and the file in it are deleted when dir leaves scope, which is after the
    // reader has exited, because the call below waits for it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.ics"));
    QFile file(path);
    // If the file cannot be opened or is written short, the result is empty and error is left as
    // the caller passed it.
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size())
        return {};
    file.close();
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(LUMENAR_SOURCE_DIR "/tests/appointments/ics_check.py"), path});
    // Twenty seconds at most; on a timeout the reason is set and the result is empty.
    if (!python.waitForFinished(20000)) {
        *error = QStringLiteral("reader did not finish");
        return {};
    }
    *error = QString::fromUtf8(python.readAllStandardError()).trimmed();
    // A non-zero exit gives an empty object, with stderr already stored as the reason.
    if (python.exitCode() != 0)
        return {};
    // Output that does not parse as a JSON object also gives an empty object, and callers treat
    // that as a failure.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// TZ set for one test and put back afterwards, with the C library told both times.
class ZoneGuard
{
public:
    // Records whether TZ was set at all, so that the destructor can unset it instead of leaving an
    // empty value.
    explicit ZoneGuard(const QByteArray &zone)
        : m_had(qEnvironmentVariableIsSet("TZ")),
          m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // tzset makes the C library read TZ again; without it, local time conversions could keep
        // using the previous zone.
        tzset();
    }
    ~ZoneGuard()
    {
        // Puts back the saved value, or removes TZ if there was none, then calls tzset again so
        // later tests see the old zone.
        if (m_had)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_saved;
};

// The value of one content line of a document ("DTSTART" gives what follows "DTSTART:").
QByteArray lineValue(const QByteArray &document, const QByteArray &name)
{
    // Splitting on '\n' leaves the '\r' of each CRLF on the line, and trimmed removes it. Only the
    // first matching line counts, and continuation lines are not joined, so this suits short
    // values such as timestamps. A missing name gives an empty array.
    for (const QByteArray &line : document.split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

AppointmentEvent sample()
{
    // The result of withTime is dereferenced without a check, so this fixed, well-formed time has
    // to parse.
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
        // Every test reads its output back through python3, so the whole case is skipped when
        // python3 is not on the PATH.
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            QSKIP("python3 is needed for the independent reader");
    }

    void readsBack_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("remarks");
        // The rows cover ';', ',' and '\' that need escaping, LF and CRLF inside remarks, texts
        // long enough to fold many times, and a mix of one-, three- and four-octet characters.
        QTest::newRow("plain") << "鹿鸣汽车杭州西湖店"
                               << "杭州市西湖区文三路88号" << QString();
        QTest::newRow("escapes") << "A;B,C\\D"
                                 << "路1号,2号;3号\\后门"
                                 << "第一行\n第二行\r\n第三行";
        // Long Chinese texts fold inside lines; every cut must fall between characters.
        QTest::newRow("long chinese") << QString(60, QChar(0x5E97)) << QString(90, QChar(0x8DEF)) + QStringLiteral("号")
                                      << QString(50, QChar(0x5907));
        // The car emoji is four octets in UTF-8 and two QChars, so a fold must not fall inside it;
        // the 200 'r' remarks fold on plain ASCII.
        QTest::newRow("mixed widths") << QStringLiteral("x") + QString(40, QChar(0x5E97))
                                      << QStringLiteral("ab") + QStringLiteral("🚗").repeated(40)
                                      << QString(200, QLatin1Char('r'));
    }
    void readsBack()
    {
        QFETCH(QString, store);
        QFETCH(QString, address);
        QFETCH(QString, remarks);
        // A zone other than UTC, so that the start is really converted.
        ZoneGuard zone("<+08>-8");
        AppointmentEvent e = sample();
        e.storeName = store;
        e.address = address;
        e.remarks = remarks;
        // A fixed stamp makes DTSTAMP predictable: 2030-05-01 08:00 UTC is written as
        // 20300501T080000Z.
        const QDateTime stamp(QDate(2030, 5, 1), QTime(8, 0), Qt::UTC);
        QString error;
        const QJsonObject ics = readBack(IcsCalendar::document(e, stamp), &error);
        QVERIFY2(!ics.isEmpty(), qPrintable(error));
        const QJsonObject cal = ics.value(QLatin1String("VCALENDAR")).toObject();
        QCOMPARE(cal.value(QLatin1String("VERSION")).toString(), QStringLiteral("2.0"));
        QCOMPARE(cal.value(QLatin1String("PRODID")).toString(), QString::fromLatin1(IcsCalendar::kProductId));
        const QJsonObject event = ics.value(QLatin1String("VEVENT")).toObject();
        // The sample's uid "3f2a9c" comes back with a domain suffix added.
        QCOMPARE(event.value(QLatin1String("UID")).toString(), QStringLiteral("3f2a9c@appointments.lumenar"));
        QCOMPARE(event.value(QLatin1String("DTSTAMP")).toString(), QStringLiteral("20300501T080000Z"));
        QCOMPARE(event.value(QLatin1String("DTSTART")).toString(), QStringLiteral("20300506T020000Z"));
        QCOMPARE(event.value(QLatin1String("DURATION")).toString(), QStringLiteral("PT1H"));
        QCOMPARE(event.value(QLatin1String("SUMMARY")).toString(),
                 QStringLiteral("到店预约：%1（常规保养）").arg(store));
        QCOMPARE(event.value(QLatin1String("LOCATION")).toString(), address);
        QString description = QStringLiteral("预约项目：常规保养");
        // The expected description gets the remarks only when they are non-empty, with CRLF turned
        // into LF, because that is what comes back after escaping and unescaping.
        if (!remarks.isEmpty())
            description +=
                QStringLiteral("\n备注：") + QString(remarks).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(event.value(QLatin1String("DESCRIPTION")).toString(), description);
        const QJsonObject alarm = ics.value(QLatin1String("VALARM")).toObject();
        QCOMPARE(alarm.value(QLatin1String("ACTION")).toString(), QStringLiteral("DISPLAY"));
        // The alarm fires one day before the start.
        QCOMPARE(alarm.value(QLatin1String("TRIGGER")).toString(), QStringLiteral("-P1D"));
    }

    void foldsAtOctets()
    {
        // 80 three-octet characters: cuts at 75 and then 74 octets, never inside one.
        const QByteArray folded = IcsCalendar::foldLine("SUMMARY:" + QString(80, QChar(0x5E97)).toUtf8());
        // Splitting on '\n' leaves each line ending in '\r', except the empty piece after the
        // final CRLF.
        const QList<QByteArray> lines = folded.split('\n');
        for (const QByteArray &line : lines) {
            QVERIFY(line.isEmpty() || line.endsWith('\r'));
            // Subtracting one excludes the '\r'. "SUMMARY:" is 8 octets, so at most 22 whole
            // characters fit on the first line (74 octets), because a 23rd would reach 77.
            QVERIFY(line.size() - 1 <= 75);
        }
        // Removing each CRLF followed by a space undoes the folding, and removing the final CRLF
        // leaves exactly the input, so no octet was lost or added.
        QCOMPARE(QByteArray(folded).replace("\r\n ", "").replace("\r\n", ""),
                 "SUMMARY:" + QString(80, QChar(0x5E97)).toUtf8());
        // Exactly 75 octets stay on one line with only the terminating CRLF; the 76th octet moves
        // to a continuation line that starts with a space.
        QCOMPARE(IcsCalendar::foldLine(QByteArray(75, 'a')), QByteArray(75, 'a') + "\r\n");
        QCOMPARE(IcsCalendar::foldLine(QByteArray(76, 'a')), QByteArray(75, 'a') + "\r\n a\r\n");
    }

    void dayOnlyAndUnreadableTimes()
    {
        AdvisorHistoryModel booking;
        booking.setId(QStringLiteral("31"));
        booking.setName(QStringLiteral("西湖店"));
        // A date with no time of day.
        booking.setTime(QStringLiteral("2030-05-06"));
        std::optional<AppointmentEvent> day = AppointmentEvent::fromHistory(booking);
        // A date-only time gives an all-day event, written as a DATE DTSTART with a duration of
        // one day.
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

        // Rejected times: an empty string, free text, month 13, and a day-first date with slashes.
        for (const char *bad : {"", "明天上午", "2030-13-01 10:00", "06/05/2030"}) {
            booking.setTime(QString::fromUtf8(bad));
            QVERIFY2(!AppointmentEvent::fromHistory(booking), bad);
        }
    }

    // Control characters (DEL and the C1 block included) never reach the
    // file; tab is allowed in TEXT and stays. The reader refuses controls.
    void controlCharactersDropped_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("storeShown");
        QTest::addColumn<QString>("addressShown");
        QTest::addColumn<QString>("remarksShown");
        // Builds a one-character string from a code point.
        auto c = [](int code) { return QString(QChar(code)); };
        QTest::newRow("DEL") << "西湖" + c(0x7F) + "店"
                             << "文三路" + c(0x7F) + "88号" << c(0x7F) + "早到"
                             << "西湖店"
                             << "文三路88号"
                             << "早到";
        // Only the ESC itself (0x1B) is dropped; the "[31m" that followed it is kept as plain
        // text.
        QTest::newRow("C0") << "A" + c(0x01) + "B" + c(0x1B) + "[31mC" << c(0x00) + "路" + c(0x08) + "号"
                            << "x" + c(0x0B) + "y" + c(0x0C) + "z"
                            << "AB[31mC"
                            << "路号"
                            << "xyz";
        // 0x80, 0x85, 0x9B and 0x9F from the C1 block are removed, just like the C0 controls.
        QTest::newRow("C1") << "店" + c(0x85) + c(0x9B) + "名" << c(0x80) + "路"
                            << "备" + c(0x9F) << "店名"
                            << "路"
                            << "备";
        QTest::newRow("tab stays") << QStringLiteral("A\tB") << QStringLiteral("路\t1号") << QStringLiteral("a\tb")
                                   << "A\tB"
                                   << "路\t1号"
                                   << "a\tb";
    }
    void controlCharactersDropped()
    {
        QFETCH(QString, store);
        QFETCH(QString, address);
        QFETCH(QString, remarks);
        QFETCH(QString, storeShown);
        QFETCH(QString, addressShown);
        QFETCH(QString, remarksShown);
        AppointmentEvent e = sample();
        e.storeName = store;
        e.address = address;
        e.remarks = remarks;
        const QByteArray document = IcsCalendar::document(e, QDateTime(QDate(2030, 5, 1), QTime(8, 0), Qt::UTC));
        QString error;
        const QJsonObject ics = readBack(document, &error);
        QVERIFY2(!ics.isEmpty(), qPrintable(error));
        const QJsonObject event = ics.value(QLatin1String("VEVENT")).toObject();
        QCOMPARE(event.value(QLatin1String("SUMMARY")).toString(),
                 QStringLiteral("到店预约：%1（常规保养）").arg(storeShown));
        QCOMPARE(event.value(QLatin1String("LOCATION")).toString(), addressShown);
        // The remarks of every row keep at least one visible character, so the "备注：" line is
        // always expected here.
        QCOMPARE(event.value(QLatin1String("DESCRIPTION")).toString(),
                 QStringLiteral("预约项目：常规保养\n备注：") + remarksShown);
    }

    // DTSTART is the booked local time in UTC, whatever zone the device is in.
    void startInUtc_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("booked");
        QTest::addColumn<QByteArray>("start");
        // POSIX zone strings: the offset is the one to add to local time to get UTC.
        QTest::newRow("UTC+8") << QByteArray("<+08>-8") << "2030-05-06 10:00" << QByteArray("20300506T020000Z");
        QTest::newRow("UTC+8, the day before in UTC")
            << QByteArray("<+08>-8") << "2030-05-06 03:30" << QByteArray("20300505T193000Z");
        QTest::newRow("UTC+8, seconds") << QByteArray("<+08>-8") << "2030-05-06 10:00:15"
                                        << QByteArray("20300506T020015Z");
        QTest::newRow("UTC-5") << QByteArray("<-05>5") << "2030-05-06 10:00" << QByteArray("20300506T150000Z");
        // 21:00 on 31 December at UTC-5 plus 5 hours is 02:00 on 1 January 2031.
        QTest::newRow("UTC-5, the next year in UTC")
            << QByteArray("<-05>5") << "2030-12-31 21:00" << QByteArray("20310101T020000Z");
    }
    void startInUtc()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, booked);
        QFETCH(QByteArray, start);
        ZoneGuard guard(zone);
        const QDateTime stamp(QDate(2030, 5, 1), QTime(8, 0), Qt::UTC);
        // Made in the form, and read from the history.
        std::optional<AppointmentEvent> made = AppointmentEvent::withTime(booked);
        QVERIFY(made);
        QCOMPARE(lineValue(IcsCalendar::document(*made, stamp), "DTSTART"), start);
        AdvisorHistoryModel booking;
        booking.setTime(booked);
        std::optional<AppointmentEvent> read = AppointmentEvent::fromHistory(booking);
        QVERIFY(read);
        QCOMPARE(lineValue(IcsCalendar::document(*read, stamp), "DTSTART"), start);
        // DTSTAMP comes only from the stamp, so the zone does not move it.
        QCOMPARE(lineValue(IcsCalendar::document(*read, stamp), "DTSTAMP"), QByteArray("20300501T080000Z"));
    }

    // A server's identifier cannot steer the file name out of the folder.
    void fileNamesStayInTheirFolder()
    {
        TestHome home;
        UrlOpener::setRecordOnly(true);
        AppointmentEvent e = sample();
        e.uid = QStringLiteral("../../etc/passwd");
        // Only "etcpasswd" survives from "../../etc/passwd", so the name cannot point outside the
        // documents folder.
        QCOMPARE(IcsCalendar::fileName(e), QStringLiteral("appointment-etcpasswd.ics"));
        const QString saved = CalendarExport::saveToDocuments(e);
        QCOMPARE(saved, AppPaths::documentsDir() + QStringLiteral("/appointment-etcpasswd.ics"));
        QVERIFY(QFile::exists(saved));
        e.uid = QStringLiteral("中文");
        // A uid with nothing left after filtering falls back to "event".
        QCOMPARE(IcsCalendar::fileName(e), QStringLiteral("appointment-event.ics"));
    }
};

LUMENAR_TEST(TestIcsCalendar)

#include "tst_icscalendar.moc"
