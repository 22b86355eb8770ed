// The option list popup on its own, given the calculator's choice for its
// title as the calculator screens give it: each title sets its choice and posts its
// notification, "预约项目" hands the row to the select delegate, a tap outside
// removes it unchosen.
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "app/LumenarAppDelegate.h"
#include "app/ModelManager.h"
#include "app/OutViewController.h"
#include "calculator/CalculatorChoices.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Records each row passed to dismissedWithIndexRow, so a test can see whether the delegate was
// called, and with what.
class BookingForm : public QObject, public OutViewSelectDelegate
{
    Q_OBJECT
public:
    QList<int> rows;
    void dismissedWithIndexRow(int row) override { rows.append(row); }
};

// Reads back the store value that a list title sets. Any other title, such as "预约项目", gives -1.
int choiceFor(const QString &title, const CalculatorChoices &s)
{
    if (title == QStringLiteral("第三方责任险基数"))
        return s.typeTreparation();
    if (title == QStringLiteral("玻璃破碎险基数"))
        return s.typeTplaceOfOrigin();
    if (title == QStringLiteral("车身划痕险基数"))
        return s.typeTbodyScratches();
    if (title == QStringLiteral("首付比例"))
        return s.typeTfirstPeyFor();
    if (title == QStringLiteral("还贷年限"))
        return s.typeTperforyear();
    return -1;
}

// Writes the store value for a list title. Unknown titles change nothing.
void setChoice(const QString &title, CalculatorChoices &s, int value)
{
    if (title == QStringLiteral("第三方责任险基数"))
        s.setTypeTreparation(value);
    else if (title == QStringLiteral("玻璃破碎险基数"))
        s.setTypeTplaceOfOrigin(value);
    else if (title == QStringLiteral("车身划痕险基数"))
        s.setTypeTbodyScratches(value);
    else if (title == QStringLiteral("首付比例"))
        s.setTypeTfirstPeyFor(value);
    else if (title == QStringLiteral("还贷年限"))
        s.setTypeTperforyear(value);
}

} // namespace

class CalcOptionListTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ModelManager> m_store;
    // Later tests expect typeTreparation 2 and typeTfirstPeyFor 0 without setting them, so these
    // start values must hold at the start of each test.
    CalculatorChoices *chosen() const { return CalculatorChoices::sharedInstance(); }
    std::unique_ptr<QWidget> m_host;
    QStringList m_posted;
    // The one owner of both notification observers, so cleanup can remove them together.
    QObject m_observer;

    // Builds the popup as the calculator screens do: texts, title, then the choice for that title.
    // The popup is not owned here; tests track it with QPointer and wait for it to delete itself.
    OutViewController *show(const QString &title, const QStringList &texts, BookingForm *delegate = nullptr)
    {
        auto *popup = new OutViewController;
        popup->setModelArray(texts);
        popup->setTitleStr(title);
        // As the calculator screens open their lists.
        popup->setChoice(CalculatorChoices::listChoice(title));
        if (delegate)
            popup->setSelectDelegate(delegate);
        popup->showOver(m_host.get());
        return popup;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_store = std::make_unique<ModelManager>();
        m_host = std::make_unique<QWidget>();
        m_host->resize(320, 460);
        m_host->show();
        m_posted.clear();
        // Observes both notification names. Each post must come from an OutViewController and is
        // recorded by name, so a test sees exactly which names were posted, and how often.
        for (const char *name : {"refshInsurance", "refshcalulatore"}) {
            const QString n = QString::fromLatin1(name);
            NotificationCenter::instance().addObserver(&m_observer, n, [this, n](QObject *object) {
                QVERIFY(qobject_cast<OutViewController *>(object));
                m_posted << n;
            });
        }
    }

    void cleanup()
    {
        // Removed first because NotificationCenter is a single instance. Otherwise every later
        // init would add another pair of lambdas and m_posted would collect duplicates.
        NotificationCenter::instance().removeObserver(&m_observer);
        m_host.reset();
        m_store.reset();
        m_home.reset();
    }

    void choices_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("notice");
        // Row 5 of the third-party list is "100万". Insurance lists post refshInsurance, while
        // ratio and term post refshcalulatore.
        QTest::newRow("third party") << "第三方责任险基数" << QStringList{"0", "5万", "10万", "20万", "50万", "100万"}
                                     << 5 << "refshInsurance";
        QTest::newRow("glass") << "玻璃破碎险基数" << QStringList{"不选", "国产", "进口"} << 0 << "refshInsurance";
        QTest::newRow("scratches") << "车身划痕险基数" << QStringList{"不选", "2000", "5000", "10000", "20000"} << 3
                                   << "refshInsurance";
        QTest::newRow("ratio") << "首付比例" << QStringList{"30%", "40%", "50%", "60%"} << 3 << "refshcalulatore";
        QTest::newRow("term") << "还贷年限" << QStringList{"1年", "2年", "3年", "4年", "5年"} << 2 << "refshcalulatore";
    }

    void choices()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, texts);
        QFETCH(int, row);
        QFETCH(QString, notice);
        QPointer<OutViewController> popup = show(title, texts);
        QCOMPARE(popup->rowCount(), texts.size());
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(popup->rowButton(i)->text(), texts.at(i));
        QVERIFY(popup->rowButton(row)->isVisible());
        QTest::mouseClick(popup->rowButton(row), Qt::LeftButton);
        QCOMPARE(choiceFor(title, *chosen()), row);
        // Exactly one notification, with the name for that list.
        QCOMPARE(m_posted, QStringList{notice});
        // Right after the click the popup is already hidden or deleted. QTRY then waits for the
        // deletion.
        QVERIFY(!popup || !popup->isVisible());
        QTRY_VERIFY(!popup);
    }

    // The store's current value is marked, and only it; a list that sets
    // no store value marks nothing.
    void currentChoiceMarked_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("marked");
        const QStringList third{"0", "5万", "10万", "20万", "50万", "100万"};
        // current -1 leaves the store as it is, so third party marks its start value 2 and term
        // marks 0. A term of 7, beyond the five rows, marks none, and the booking list marks
        // nothing.
        QTest::newRow("third party, start value") << "第三方责任险基数" << third << -1 << 2;
        QTest::newRow("third party none") << "第三方责任险基数" << third << 0 << 0;
        QTest::newRow("glass imported") << "玻璃破碎险基数" << QStringList{"不选", "国产", "进口"} << 2 << 2;
        QTest::newRow("scratches 20000") << "车身划痕险基数" << QStringList{"不选", "2000", "5000", "10000", "20000"}
                                         << 4 << 4;
        QTest::newRow("ratio 50%") << "首付比例" << QStringList{"30%", "40%", "50%", "60%"} << 2 << 2;
        QTest::newRow("term, start value") << "还贷年限" << QStringList{"1年", "2年", "3年", "4年", "5年"} << -1 << 0;
        QTest::newRow("term beyond the list")
            << "还贷年限" << QStringList{"1年", "2年", "3年", "4年", "5年"} << 7 << -1;
        QTest::newRow("booking") << "预约项目" << QStringList{"保养", "维修"} << -1 << -1;
    }

    void currentChoiceMarked()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, texts);
        QFETCH(int, current);
        QFETCH(int, marked);
        if (current >= 0)
            setChoice(title, *chosen(), current);
        OutViewController *popup = show(title, texts);
        QCOMPARE(popup->currentRow(), marked);
        for (int i = 0; i < popup->rowCount(); ++i) {
            // The marked row is both checked and shows an icon; every other row has neither.
            QCOMPARE(popup->rowButton(i)->isChecked(), i == marked);
            QCOMPARE(!popup->rowButton(i)->icon().isNull(), i == marked);
        }
    }

    // With the client's style sheet the panel has the same rounded corners
    // at its foot as at its head: the dimmed screen shows in all four.
    void roundedCorners_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("short list") << 3;
        QTest::newRow("list that scrolls") << 30;
    }

    void roundedCorners()
    {
        QFETCH(int, rows);
        // The style is applied per test and cleared right after the grab, so the other tests run
        // unstyled.
        LumenarAppDelegate::applyAppearance();
        QStringList texts;
        for (int i = 0; i < rows; ++i)
            texts << QString::number(i);
        OutViewController *popup = show(QStringLiteral("首付比例"), texts);
        QApplication::processEvents();
        const QImage shot = m_host->grab().toImage();
        qApp->setStyleSheet(QString());
        const QRect panel = popup->panel()->geometry();
        // The dimmed reference is 4 px left of the panel at mid height. The white reference is 4
        // px above the panel's foot at its centre.
        const QColor dimmed = shot.pixelColor(panel.left() - 4, panel.center().y());
        const QColor white = shot.pixelColor(panel.center().x(), panel.bottom() - 4);
        QCOMPARE(white, QColor(Qt::white));
        const QList<QPoint> corners{panel.topLeft(), panel.topRight(), panel.bottomLeft(), panel.bottomRight()};
        for (const QPoint &corner : corners) {
            // Takes the pixel one step diagonally inward from each corner. Only a rounded corner
            // lets the dimmed background show there.
            const QPoint inward(corner.x() + (corner.x() == panel.left() ? 1 : -1),
                                corner.y() + (corner.y() == panel.top() ? 1 : -1));
            QVERIFY2(shot.pixelColor(inward) == dimmed,
                     qPrintable(QStringLiteral("corner %1,%2 is %3")
                                    .arg(corner.x())
                                    .arg(corner.y())
                                    .arg(shot.pixelColor(inward).name())));
        }
    }

    void outsideTapChoosesNothing()
    {
        QPointer<OutViewController> popup = show(QStringLiteral("第三方责任险基数"), {"0", "5万"});
        // The popup covers the whole 320×460 host, while the panel lies strictly inside it
        // vertically.
        QCOMPARE(popup->geometry(), m_host->rect());
        const QRect panel = popup->panel()->geometry();
        QVERIFY(panel.top() > 0 && panel.bottom() < m_host->height());
        // A tap on the title inside the panel keeps it.
        QTest::mouseClick(popup->panel(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(popup && popup->isVisible());
        // A tap 20 px below the panel, at the host's horizontal centre, lands on the dimmed area.
        QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(160, panel.bottom() + 20));
        QTRY_VERIFY(!popup);
        // The third-party choice keeps its start value 2, and nothing is posted.
        QCOMPARE(chosen()->typeTreparation(), 2);
        QVERIFY(m_posted.isEmpty());
    }

    void bookingDelegate()
    {
        BookingForm form;
        // A booking list hands the tapped row to its delegate. It posts nothing and leaves the
        // calculator values unchanged.
        QPointer<OutViewController> popup = show(QStringLiteral("预约项目"), {"保养", "维修", "试驾"}, &form);
        QTest::mouseClick(popup->rowButton(1), Qt::LeftButton);
        QCOMPARE(form.rows, QList<int>{1});
        QVERIFY(m_posted.isEmpty());
        QTRY_VERIFY(!popup);
        QCOMPARE(chosen()->typeTreparation(), 2);
        QCOMPARE(chosen()->typeTfirstPeyFor(), 0);

        // Without a delegate, or one that went away: the popup just closes.
        popup = show(QStringLiteral("预约项目"), {"保养"});
        QTest::mouseClick(popup->rowButton(0), Qt::LeftButton);
        QTRY_VERIFY(!popup);
        // A calculator list does not tell a delegate it was given.
        popup = show(QStringLiteral("还贷年限"), {"1年", "2年"}, &form);
        QTest::mouseClick(popup->rowButton(1), Qt::LeftButton);
        QTRY_VERIFY(!popup);
        QCOMPARE(form.rows, QList<int>{1});
        QCOMPARE(chosen()->typeTperforyear(), 1);
        // The delegate is destroyed while the popup is open. selectDelegate() must then give null,
        // and the tap must still close the popup.
        auto gone = std::make_unique<BookingForm>();
        popup = show(QStringLiteral("预约项目"), {"保养"}, gone.get());
        gone.reset();
        QVERIFY(!popup->selectDelegate());
        QTest::mouseClick(popup->rowButton(0), Qt::LeftButton);
        QTRY_VERIFY(!popup);
    }

    // An unknown title changes nothing; a long list scrolls inside the screen.
    void unknownTitleAndLongList()
    {
        QStringList many;
        for (int i = 0; i < 30; ++i)
            many << QStringLiteral("项目%1").arg(i);
        // An unknown title with 30 rows must still fit inside the host.
        QPointer<OutViewController> popup = show(QStringLiteral("别的"), many);
        const QRect panel = popup->panel()->geometry();
        QVERIFY(panel.top() >= 0 && panel.bottom() < m_host->height());
        // Choosing the last row in code posts nothing and leaves the store alone, but still closes
        // the popup.
        popup->selectRow(29);
        QVERIFY(m_posted.isEmpty());
        QCOMPARE(chosen()->typeTreparation(), 2);
        QTRY_VERIFY(!popup);
    }
};

LUMENAR_TEST(CalcOptionListTest)

#include "tst_calcoptionlist.moc"
