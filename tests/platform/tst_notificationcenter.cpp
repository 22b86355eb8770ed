/*
 * Exercises the shared NotificationCenter. Observers register a callback under a name, and post
 * calls every callback registered under that name, passing the optional sender. Entries go away by
 * name, for all names at once, or when the observer object is destroyed. The center is one
 * instance for the whole run, so each test either lets its stack observers die at its end or
 * removes them, and nothing registered in one test is called by another. Callbacks run in the
 * order they were added, and a removal made during a post already holds for the rest of that post.
 */
#include "support/TestRegistry.h"

#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QTest>

#include <memory>

class TestNotificationCenter : public QObject
{
    Q_OBJECT
    NotificationCenter &center() { return NotificationCenter::instance(); }

private Q_SLOTS:
    void deliversByName()
    {
        QObject a, b;
        QObject sender;
        QStringList calls;
        QObject *received = nullptr;
        center().addObserver(&a, QStringLiteral("loginSuccess"), [&](QObject *o) {
            calls << QStringLiteral("a");
            received = o;
        });
        center().addObserver(&b, QStringLiteral("RefshRightView"), [&](QObject *) { calls << QStringLiteral("b"); });
        center().addObserver(&b, QStringLiteral("loginSuccess"), [&](QObject *) { calls << QStringLiteral("b2"); });

        center().post(QStringLiteral("loginSuccess"), &sender);
        // Only the two loginSuccess callbacks run, a before b2 in the order they were added, and
        // the RefshRightView one is skipped.
        QCOMPARE(calls, (QStringList{QStringLiteral("a"), QStringLiteral("b2")}));
        QCOMPARE(received, &sender);

        calls.clear();
        // Posting without a sender is allowed; b's callback ignores its argument.
        center().post(QStringLiteral("RefshRightView"));
        QCOMPARE(calls, QStringList{QStringLiteral("b")});

        calls.clear();
        // A name that nobody observes calls nothing and is not an error.
        center().post(QStringLiteral("nobodyListens"));
        QVERIFY(calls.isEmpty());
    }

    void destroyedObserverIsForgotten()
    {
        int calls = 0;
        auto observer = std::make_unique<QObject>();
        center().addObserver(observer.get(), QStringLiteral("refshTelTabel"), [&](QObject *) { ++calls; });
        QCOMPARE(center().observerCount(QStringLiteral("refshTelTabel")), 1);
        // Destroying the observer alone drops its entry, with no removeObserver call.
        observer.reset();
        QCOMPARE(center().observerCount(QStringLiteral("refshTelTabel")), 0);
        center().post(QStringLiteral("refshTelTabel"));
        QCOMPARE(calls, 0);
    }

    void removeByName()
    {
        QObject observer;
        int login = 0, refresh = 0;
        center().addObserver(&observer, QStringLiteral("loginSuccess"), [&](QObject *) { ++login; });
        center().addObserver(&observer, QStringLiteral("refshcalulatore"), [&](QObject *) { ++refresh; });
        // With a name, only that name's entry goes; refshcalulatore still fires once.
        center().removeObserver(&observer, QStringLiteral("loginSuccess"));
        center().post(QStringLiteral("loginSuccess"));
        center().post(QStringLiteral("refshcalulatore"));
        QCOMPARE(login, 0);
        QCOMPARE(refresh, 1);
        // Without a name, every entry of the observer goes, so refresh stays 1.
        center().removeObserver(&observer);
        center().post(QStringLiteral("refshcalulatore"));
        QCOMPARE(refresh, 1);
    }

    // An observer called first may remove or destroy a later one: the later
    // one is not called.
    void removedDuringPost()
    {
        QObject first;
        QObject second;
        auto third = std::make_unique<QObject>();
        QStringList calls;
        center().addObserver(&first, QStringLiteral("refshInsurance"), [&](QObject *) {
            calls << QStringLiteral("first");
            center().removeObserver(&second);
            // third is destroyed here, before its turn comes in this same post.
            third.reset();
        });
        center().addObserver(&second, QStringLiteral("refshInsurance"),
                             [&](QObject *) { calls << QStringLiteral("second"); });
        center().addObserver(third.get(), QStringLiteral("refshInsurance"),
                             [&](QObject *) { calls << QStringLiteral("third"); });
        center().post(QStringLiteral("refshInsurance"));
        QCOMPARE(calls, QStringList{QStringLiteral("first")});
        // first is a stack object and would be forgotten at its destruction anyway, but it is
        // removed explicitly while the center still holds it.
        center().removeObserver(&first);
    }

    // An observer may remove itself while it is being called.
    void removesItselfDuringPost()
    {
        QObject observer;
        int calls = 0;
        center().addObserver(&observer, QStringLiteral("refshT_calu"), [&](QObject *) {
            ++calls;
            // Removing itself mid-call is honoured, so the second post finds nothing and calls
            // stays 1.
            center().removeObserver(&observer);
        });
        center().post(QStringLiteral("refshT_calu"));
        center().post(QStringLiteral("refshT_calu"));
        QCOMPARE(calls, 1);
    }

    void nullObserverIgnored()
    {
        // QFAIL inside the callback fails the test if a null observer were ever stored and called.
        center().addObserver(nullptr, QStringLiteral("x-null"), [](QObject *) { QFAIL("called"); });
        QCOMPARE(center().observerCount(QStringLiteral("x-null")), 0);
        center().post(QStringLiteral("x-null"));
    }
};
LUMENAR_TEST(TestNotificationCenter)

#include "tst_notificationcenter.moc"
