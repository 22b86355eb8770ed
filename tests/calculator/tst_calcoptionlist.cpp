// The option list popup on its own: each title sets its choice and posts its
// notification, "预约项目" hands the row to the select delegate, a tap outside
// removes it unchosen.
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "app/ModelManager.h"
#include "calculator/OutViewController.h"
#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

class BookingForm : public QObject
{
    Q_OBJECT
public:
    QList<int> rows;
public slots:
    void dismissedWithIndexRow(int row) { rows.append(row); }
};

class NotDelegate : public QObject
{
    Q_OBJECT
};

int choiceFor(const QString &title, const ModelManager &s)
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

} // namespace

class CalcOptionListTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ModelManager> m_store;
    std::unique_ptr<QWidget> m_host;
    QStringList m_posted;
    QObject m_observer;

    OutViewController *show(const QString &title, const QStringList &texts, QObject *delegate = nullptr)
    {
        auto *popup = new OutViewController;
        popup->setModelArray(texts);
        popup->setTitleStr(title);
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
        QTest::newRow("third party") << "第三方责任险基数" << QStringList{"0", "5万", "10万", "20万", "50万", "100万"} << 5
                                     << "refshInsurance";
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
        QCOMPARE(choiceFor(title, *m_store), row);
        QCOMPARE(m_posted, QStringList{notice});
        QVERIFY(!popup || !popup->isVisible());
        QTRY_VERIFY(!popup);
    }

    void outsideTapChoosesNothing()
    {
        QPointer<OutViewController> popup = show(QStringLiteral("第三方责任险基数"), {"0", "5万"});
        QCOMPARE(popup->geometry(), m_host->rect());
        const QRect panel = popup->panel()->geometry();
        QVERIFY(panel.top() > 0 && panel.bottom() < m_host->height());
        // A tap on the title inside the panel keeps it.
        QTest::mouseClick(popup->panel(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(popup && popup->isVisible());
        QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(160, panel.bottom() + 20));
        QTRY_VERIFY(!popup);
        QCOMPARE(m_store->typeTreparation(), 2);
        QVERIFY(m_posted.isEmpty());
    }

    void bookingDelegate()
    {
        BookingForm form;
        QPointer<OutViewController> popup = show(QStringLiteral("预约项目"), {"保养", "维修", "试驾"}, &form);
        QTest::mouseClick(popup->rowButton(1), Qt::LeftButton);
        QCOMPARE(form.rows, QList<int>{1});
        QVERIFY(m_posted.isEmpty());
        QTRY_VERIFY(!popup);
        QCOMPARE(m_store->typeTreparation(), 2);
        QCOMPARE(m_store->typeTfirstPeyFor(), 0);

        // Without a delegate, with one that cannot answer, or one that went
        // away: the popup just closes.
        NotDelegate other;
        for (QObject *delegate : {static_cast<QObject *>(nullptr), static_cast<QObject *>(&other)}) {
            popup = show(QStringLiteral("预约项目"), {"保养"}, delegate);
            QTest::mouseClick(popup->rowButton(0), Qt::LeftButton);
            QTRY_VERIFY(!popup);
        }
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
        QPointer<OutViewController> popup = show(QStringLiteral("别的"), many);
        const QRect panel = popup->panel()->geometry();
        QVERIFY(panel.top() >= 0 && panel.bottom() < m_host->height());
        popup->selectRow(29);
        QVERIFY(m_posted.isEmpty());
        QCOMPARE(m_store->typeTreparation(), 2);
        QTRY_VERIFY(!popup);
    }
};

LUMENAR_TEST(CalcOptionListTest)

#include "tst_calcoptionlist.moc"
