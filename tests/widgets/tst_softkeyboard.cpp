// The on-screen keyboard: every key of each layout is labelled and lies
// inside the panel, and taps on the keys type into the target field as the
// phone's keyboard would (shift for one letter, delete, the signs layout,
// space, return; the number pad's "完成" ends a field's editing).
#include "support/TestRegistry.h"

#include "widgets/GrowingTextView.h"
#include "widgets/SoftKeyboardView.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

Q_DECLARE_METATYPE(SoftKeyboardView::Mode)

class TestSoftKeyboard : public QObject
{
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    SoftKeyboardView *keyboard = nullptr;

    SoftKeyboardView *makeKeyboard(SoftKeyboardView::Mode mode, QWidget *target)
    {
        keyboard = new SoftKeyboardView(mode, window.get());
        keyboard->setGeometry(0, 480 - SoftKeyboardView::kHeight, 320, SoftKeyboardView::kHeight);
        keyboard->setTarget(target);
        keyboard->show();
        return keyboard;
    }

    // A finger on the key showing that label.
    void tap(const QString &label)
    {
        const int i = keyboard->keyIndex(label);
        QVERIFY2(i >= 0, qPrintable(QStringLiteral("no key \"%1\"").arg(label)));
        QTest::mouseClick(keyboard, Qt::LeftButton, {}, keyboard->keys().at(i).rect.center().toPoint());
    }

    void tapAll(const QStringList &labels)
    {
        for (const QString &label : labels)
            tap(label);
    }

private Q_SLOTS:
    void init()
    {
        window = std::make_unique<QWidget>();
        window->resize(320, 480);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() { window.reset(); }

    void everyKeyLabelled_data()
    {
        QTest::addColumn<SoftKeyboardView::Mode>("mode");
        QTest::addColumn<int>("keyCount");
        // 26 letters + shift, delete, 123, space, return.
        QTest::newRow("letters") << SoftKeyboardView::Mode::Letters << 31;
        // 25 signs + delete, ABC, space, return.
        QTest::newRow("signs") << SoftKeyboardView::Mode::Signs << 29;
        // 10 digits + delete and done.
        QTest::newRow("number pad") << SoftKeyboardView::Mode::NumberPad << 12;
    }

    void everyKeyLabelled()
    {
        QFETCH(SoftKeyboardView::Mode, mode);
        QFETCH(int, keyCount);
        makeKeyboard(mode, nullptr);
        const QList<SoftKeyboardView::Key> &keys = keyboard->keys();
        QCOMPARE(keys.size(), keyCount);
        QSet<QString> labels;
        for (int i = 0; i < keys.size(); ++i) {
            const SoftKeyboardView::Key &key = keys.at(i);
            QVERIFY2(!key.label.isEmpty(), qPrintable(QString::number(i)));
            labels.insert(key.label);
            QVERIFY2(keyboard->rect().contains(key.rect.toAlignedRect()), qPrintable(key.label));
            for (int j = i + 1; j < keys.size(); ++j)
                QVERIFY2(!key.rect.intersects(keys.at(j).rect), qPrintable(key.label + keys.at(j).label));
        }
        QCOMPARE(labels.size(), keys.size());
    }

    // Letters, one shifted letter, the signs and back, space, delete.
    void typesIntoALineEdit()
    {
        auto *field = new QLineEdit(window.get());
        makeKeyboard(SoftKeyboardView::Mode::Letters, field);
        tapAll({"h", "i"});
        QCOMPARE(field->text(), QStringLiteral("hi"));

        tap(QStringLiteral("⇧"));
        QVERIFY(keyboard->isShifted());
        QVERIFY(keyboard->keyIndex(QStringLiteral("a")) < 0);
        tap(QStringLiteral("A"));
        // Shift holds for one letter only.
        QVERIFY(!keyboard->isShifted());
        tap(QStringLiteral("b"));
        QCOMPARE(field->text(), QStringLiteral("hiAb"));

        tap(QStringLiteral("123"));
        QCOMPARE(keyboard->mode(), SoftKeyboardView::Mode::Signs);
        tapAll({"4", "2", "?"});
        tap(QStringLiteral("ABC"));
        QCOMPARE(keyboard->mode(), SoftKeyboardView::Mode::Letters);
        tap(QStringLiteral("空格"));
        tap(QStringLiteral("z"));
        QCOMPARE(field->text(), QStringLiteral("hiAb42? z"));

        tapAll({"⌫", "⌫"});
        QCOMPARE(field->text(), QStringLiteral("hiAb42?"));
    }

    // Return starts a new line in a text view.
    void returnStartsANewLine()
    {
        auto *view = new GrowingTextView(window.get());
        makeKeyboard(SoftKeyboardView::Mode::Letters, view);
        tapAll({"o", "k", "换行", "n", "o"});
        QCOMPARE(view->text(), QStringLiteral("ok\nno"));
    }

    // The number pad types digits only where the field accepts them and
    // "完成" sends Return.
    void numberPad()
    {
        auto *field = new QLineEdit(window.get());
        field->setMaxLength(4);
        QSignalSpy returned(field, &QLineEdit::returnPressed);
        makeKeyboard(SoftKeyboardView::Mode::NumberPad, field);
        tapAll({"1", "0", "9", "⌫", "8", "7", "6"});
        QCOMPARE(field->text(), QStringLiteral("1087"));
        tap(QStringLiteral("完成"));
        QCOMPARE(returned.count(), 1);
    }

    // A press that leaves the key before it is released types nothing.
    void slidingOffAKeyTypesNothing()
    {
        auto *field = new QLineEdit(window.get());
        makeKeyboard(SoftKeyboardView::Mode::NumberPad, field);
        const QRectF one = keyboard->keys().at(keyboard->keyIndex(QStringLiteral("1"))).rect;
        QTest::mousePress(keyboard, Qt::LeftButton, {}, one.center().toPoint());
        QTest::mouseRelease(keyboard, Qt::LeftButton, {}, (one.center() + QPointF(0, one.height())).toPoint());
        QCOMPARE(field->text(), QString());
    }

    // Without a field to type into, keys do nothing (and nothing breaks).
    void targetGone()
    {
        auto *field = new QLineEdit(window.get());
        makeKeyboard(SoftKeyboardView::Mode::Letters, field);
        delete field;
        QVERIFY(!keyboard->target());
        tap(QStringLiteral("q"));
        QCOMPARE(keyboard->mode(), SoftKeyboardView::Mode::Letters);
    }
};

LUMENAR_TEST(TestSoftKeyboard)

#include "tst_softkeyboard.moc"
