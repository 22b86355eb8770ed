// The question list and a thread with the client's font and style sheet at
// phone size: rows sized to their measured texts, nothing clipped, nothing
// overlapping, the input bar clear of the list and of the keyboard. With
// LUMENAR_CONSULT_SHOTS set to a folder, each state is also saved as PNG.
#include "ConsultFixture.h"
#include "support/WaitTimes.h"
#include "support/RealDurations.h"
#include "support/TestRegistry.h"

#include "app/NavigationController.h"
#include "consult/AnswerDetailCell.h"
#include "consult/AnswerQuestionCell.h"
#include "consult/ConsultInputBar.h"
#include "consult/VTQuestionCell.h"
#include "consult/VT_ReAdvisory_ViewController.h"
#include "consult/Vt_Answer_ViewController.h"
#include "service/CommUtils.h"
#include "widgets/GrowingTextView.h"
#include "widgets/ScrollTableView.h"
#include "widgets/SoftKeyboardView.h"
#include "widgets/WrappedText.h"
#include "widgets/WrappedTextView.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QtMath>

namespace {

// Labels whose text does not fit, and parts of a row that overlap or leave it.
QStringList rowFaults(QWidget *row)
{
    // Shows the question list, an empty list and a thread at 320x460 under the app's appearance,
    // fed from routed demo pages, and checks their layout with three fault collectors. rowFaults
    // checks one cell's direct children, tableFaults checks every visible row, and barFaults
    // checks the input bar against the keyboard, the screen's foot and the list. Each collector
    // returns its faults as text, so a failing QVERIFY2 prints all of them at once. Each test gets
    // a fresh ConsultFixture in init and one screen through show(), and cleanup deletes the
    // navigation controller before the fixture. shot() writes PNGs only when LUMENAR_CONSULT_SHOTS
    // names a folder.
    QStringList faults;
    QList<QWidget *> parts;
    for (QWidget *child : row->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Hidden children and hairlines are neither measured nor counted as parts for the overlap
        // checks below.
        if (!child->isVisibleTo(row) || child->objectName() == QLatin1String("Hairline"))
            continue;
        parts << child;
        if (auto *label = qobject_cast<QLabel *>(child)) {
            // Only text labels are measured; a label showing a pixmap is skipped.
            if (label->pixmap().isNull()) {
                // For example, text needing 130 px in a 120 px label gives "needs 130, has 120".
                const int need = label->fontMetrics().horizontalAdvance(label->text());
                if (need > label->width())
                    faults
                        << QStringLiteral("\"%1\" needs %2, has %3").arg(label->text()).arg(need).arg(label->width());
                // One line's ascent plus descent must fit the label's height; empty labels are
                // exempt.
                if (!label->text().isEmpty() &&
                    label->fontMetrics().ascent() + label->fontMetrics().descent() > label->height())
                    faults << QStringLiteral("\"%1\" too low").arg(label->text());
            }
        }
        if (auto *text = qobject_cast<WrappedTextView *>(child)) {
            // Recomputes the wrapped height for the view's own width at the system font of its
            // pixel size; the view must be at least that tall.
            const qreal need =
                WrappedText::height(text->text(), CommUtils::systemFont(text->pixelSize()), text->width());
            if (need > text->height())
                faults << QStringLiteral("text \"%1\" cut").arg(text->text().left(8));
        }
    }
    // Each pair is compared once (j > i), and parts of zero width take no part in the overlap
    // test.
    for (int i = 0; i < parts.size(); ++i) {
        // The parts are direct children, so their geometry is already in the row's coordinates,
        // the same as row->rect().
        if (!row->rect().contains(parts.at(i)->geometry()))
            faults << QStringLiteral("%1 leaves its row").arg(parts.at(i)->objectName());
        for (int j = i + 1; j < parts.size(); ++j) {
            const QWidget *a = parts.at(i);
            const QWidget *b = parts.at(j);
            if (a->width() > 0 && b->width() > 0 && a->geometry().intersects(b->geometry()))
                faults << QStringLiteral("%1 overlaps %2").arg(a->objectName(), b->objectName());
        }
    }
    return faults;
}

QStringList tableFaults(ScrollTableView *table)
{
    QStringList faults;
    // Only visible rows are checked, because a cell is fetched only for those rows.
    for (int row : table->visibleRows()) {
        QWidget *cell = table->cellForRow(row);
        // The cell must be exactly as high as the height the table keeps for that row.
        if (cell->height() != table->rowHeight(row))
            faults << QStringLiteral("row %1 is %2 high, measured %3")
                          .arg(row)
                          .arg(cell->height())
                          .arg(table->rowHeight(row));
        for (const QString &fault : rowFaults(cell))
            faults << QStringLiteral("row %1: %2").arg(row).arg(fault);
    }
    return faults;
}

QByteArray demoQuestions()
{
    QJsonArray list;
    // Builds one question from ConsultFixture::question and overwrites its nick, editor flag,
    // source, reply count and time, all as text.
    auto add = [&list](int id, const QString &nick, const QString &text, int hoursAgo, bool editor,
                       const QString &referer, int replies) {
        QJsonObject q = ConsultFixture::question(id, text);
        q.insert(QStringLiteral("usernick"), nick);
        q.insert(QStringLiteral("isedit"), editor ? QStringLiteral("1") : QStringLiteral("0"));
        q.insert(QStringLiteral("referer"), referer);
        q.insert(QStringLiteral("reply_total"), QString::number(replies));
        // The time is hoursAgo hours and two more minutes before now: hoursAgo 2 gives 7320
        // seconds earlier.
        q.insert(QStringLiteral("question_time"),
                 QDateTime::currentDateTime()
                     .addSecs(-hoursAgo * 3600 - 120)
                     .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        list.append(q);
    };
    add(1, QStringLiteral("鹿鸣汽车小编"),
        QStringLiteral(
            "【保养答疑】新车首保、定期保养的里程和时间要求，大家有疑问都可以在这里提问，客服和技师会统一解答。"),
        2, true, QStringLiteral("官方网站"), 14);
    add(2, QStringLiteral("宁波车友阿明"),
        QStringLiteral("车子冷启动的时候发动机声音有点大，热车后就正常了，需要到店检查吗？"), 5, false,
        QStringLiteral("Android客户端"), 2);
    // This third row (row 2) carries the over-long nick that questionList expects to end in an
    // ellipsis.
    add(3, QStringLiteral("一位名字特别特别长而且还在继续变长的热心车友"), QStringLiteral("请问节假日店里正常营业吗？"),
        30, false, QStringLiteral("iPhone客户端"), 1);
    add(4, QStringLiteral("绍兴老陈"), QStringLiteral("轮胎扎了个钉子，可以补吗还是必须换新的？"), 50, false,
        QStringLiteral("Android客户端"), 3);
    // Status 1 with an empty message, the four questions under "list".
    return ConsultFixture::envelope(1, QString(), QJsonObject{{QStringLiteral("list"), list}});
}

} // namespace

class TestConsultLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<ConsultFixture> f;
    // A QPointer becomes null once its controller is destroyed elsewhere, and deleting a null
    // pointer does nothing, so cleanup's delete stays harmless either way.
    QPointer<NavigationController> nav;

    void shot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("LUMENAR_CONSULT_SHOTS");
        if (dir.isEmpty())
            return;
        // Creates the folder, with any missing parents, before the first picture.
        QDir().mkpath(dir);
        f->window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    template <typename Screen>
    Screen *show(Screen *screen)
    {
        nav = new NavigationController(screen, f->window.get());
        nav->setGeometry(0, 20, 320, 460);
        f->window->show();
        f->window->activateWindow();
        // QVERIFY returns from the function it is in without a value, so it sits in a lambda;
        // show() can still return its Screen pointer while the failure is recorded.
        [&] { QVERIFY(QTest::qWaitForWindowActive(f->window.get())); }();
        return screen;
    }

    // The bar lies above the keyboard (when up), within the screen, and the
    // list ends where the bar's foot position begins.
    static QStringList barFaults(ConsultListViewController *screen)
    {
        QStringList faults;
        const QRect bar = screen->inputBar()->geometry();
        const int h = screen->contentView()->height();
        if (bar.top() < 0 || bar.bottom() >= h)
            faults << QStringLiteral("bar outside the screen");
        // While editing, the bar must touch the keyboard: a keyboard at y 200 needs the bar's
        // bottom at 199.
        if (screen->isEditing() && bar.bottom() + 1 != screen->keyboardView()->y())
            faults << QStringLiteral("bar not just above the keyboard");
        // Otherwise the bar's last pixel row must be h - 1, the screen's last.
        if (!screen->isEditing() && bar.bottom() + 1 != h)
            faults << QStringLiteral("bar not at the foot");
        // The list is measured against the bar's resting height, even when the bar has grown or
        // risen: with h 440 and barHeight 50, the table may end at row 389 at most.
        if (screen->tableView()->geometry().bottom() >= h - screen->inputBar()->barHeight())
            faults << QStringLiteral("list under the bar's foot position");
        const QRect field = screen->textField()->geometry();
        const QRect button = screen->inputBar()->okButton()->geometry();
        if (field.intersects(button) || !screen->inputBar()->rect().contains(field) ||
            !screen->inputBar()->rect().contains(button))
            faults << QStringLiteral("bar parts overlap or stick out");
        // The button needs its text width plus 8 px.
        const int need =
            screen->inputBar()->okButton()->fontMetrics().horizontalAdvance(screen->inputBar()->okButton()->text()) + 8;
        if (need > button.width())
            faults << QStringLiteral("send button text cut");
        return faults;
    }

private Q_SLOTS:
    // Applied once for all tests, so every screen is laid out with the client's font and style
    // sheet.
    void initTestCase() { LumenarAppDelegate::applyAppearance(); }
    void init() { f = std::make_unique<ConsultFixture>(); }
    void cleanup()
    {
        delete nav;
        f.reset();
    }

    void questionList()
    {
        // Only requests whose query contains "page=1&" get the demo page.
        f->route(QStringLiteral("page=1&"), demoQuestions());
        auto *list = show(new VT_ReAdvisory_ViewController(QStringLiteral("在线咨询")));
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 4, kWaitMs);
        // A short pause before geometry is read, after the rows have arrived.
        QTest::qWait(50);
        QStringList faults = tableFaults(list->tableView()) + barFaults(list);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The long name is cut before the time.
        auto *cell = qobject_cast<VTQuestionCell *>(list->tableView()->cellForRow(2));
        // 0x2026 is the horizontal ellipsis, so the nick was cut off.
        QVERIFY(cell->nameLabel()->text().endsWith(QChar(0x2026)));
        // The placeholder fits its one line.
        QCOMPARE(list->textField()->lineCount(), 1);
        shot(QStringLiteral("consult-list"));

        // Typing a long question with the keyboard up must grow the field to three visible lines,
        // and the bar must still sit right above the keyboard.
        list->showKeyboard();
        list->textField()->insertPlainText(
            QStringLiteral("请问保养套餐里包含哪些项目？机油和机滤是原厂的吗？价格大概多少，需要提前几天预约？"));
        QTest::qWait(50);
        faults = barFaults(list);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(list->textField()->visibleLineCount(), 3);
        shot(QStringLiteral("consult-input-keyboard"));

        // After dismissal the typed text stays, and barFaults now checks the bar at the foot,
        // because the screen is no longer editing.
        list->dismissKeyboard();
        faults = barFaults(list);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        shot(QStringLiteral("consult-input-kept"));
    }

    // A notice over a full list: its panel is fully up and the list does not
    // show through.
    void noticeOverTheList()
    {
        f->route(QStringLiteral("page=1&"), demoQuestions());
        auto *list = show(new VT_ReAdvisory_ViewController(QStringLiteral("在线咨询")));
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 4, kWaitMs);
        const RealDurations real; // the notice stays up for the picture
        CommUtils::showMessageWithStr(QStringLiteral("网络数据请求失败！"));
        // Waits until the notice has fully faded in, so the picture shows the panel opaque over
        // the list.
        QTRY_VERIFY_WITH_TIMEOUT(f->notice->opacity() > 0.99, kWaitMs);
        QVERIFY(f->notice->isVisible());
        QCOMPARE(f->notice->titleLabel()->text(), QStringLiteral("网络数据请求失败！"));
        shot(QStringLiteral("consult-notice"));
    }

    void emptyList()
    {
        f->route(QStringLiteral("page=1&"), ConsultFixture::questionPage(0, 0));
        auto *list = show(new VT_ReAdvisory_ViewController(QStringLiteral("在线咨询")));
        // An empty page must bring up the empty view.
        QTRY_VERIFY_WITH_TIMEOUT(list->emptyView()->isVisible(), kWaitMs);
        QTest::qWait(50);
        const QRect area = list->emptyView()->geometry();
        for (QLabel *label : list->emptyView()->findChildren<QLabel *>()) {
            if (!label->isVisibleTo(list->emptyView()))
                continue; // the failure line, shown instead of the invitation
            // Maps the label's origin into the content view so its rectangle can be compared with
            // the empty view's geometry.
            const QRect at(label->mapTo(list->contentView(), QPoint(0, 0)), label->size());
            QVERIFY(area.contains(at));
            QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        }
        shot(QStringLiteral("consult-empty"));
    }

    void thread()
    {
        QJsonArray answers;
        const QStringList texts{QStringLiteral("首保一般在行驶5000公里或购车6个月内进行，以先到者为准，首保工时免费。"),
                                QStringLiteral("我的车刚好4800公里，这周末过去做首保可以吗？"),
                                QStringLiteral("可以的，建议提前一天在客户端预约保养，到店可以直接进工位。"),
                                QStringLiteral("谢谢！")};
        for (int i = 0; i < texts.size(); ++i) {
            // Answers alternate between editor and user; answer i+1 is (4 - i) half-hours old, so
            // the first is two hours old, the last thirty minutes, oldest first.
            QJsonObject a = ConsultFixture::answer(i + 1, texts.at(i));
            a.insert(QStringLiteral("isedit"), i % 2 == 0 ? QStringLiteral("1") : QStringLiteral("0"));
            a.insert(QStringLiteral("answer_nick"),
                     i % 2 == 0 ? QStringLiteral("鹿鸣客服-小林") : QStringLiteral("宁波车友阿明"));
            a.insert(
                QStringLiteral("answer_time"),
                QDateTime::currentDateTime().addSecs(-(4 - i) * 1800).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            answers.append(a);
        }
        QJsonObject value{
            {QStringLiteral("question_id"), QStringLiteral("3023")},
            {QStringLiteral("question"),
             QStringLiteral("【保养答疑】新车首保、定期保养的里程和时间要求，大家有疑问都可以在这里提问。")},
            {QStringLiteral("question_usernick"), QStringLiteral("鹿鸣汽车小编")},
            {QStringLiteral("question_time"),
             QDateTime::currentDateTime().addSecs(-3 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
            {QStringLiteral("referer"), QStringLiteral("官方网站")},
            {QStringLiteral("isedit"), QStringLiteral("1")},
            {QStringLiteral("answerlist"), answers}};
        f->route(QStringLiteral("a=qa_info"), ConsultFixture::envelope(1, QString(), value));
        auto *thread = show(new Vt_Answer_ViewController(QStringLiteral("3023")));
        // Four answers give five table rows.
        QTRY_COMPARE_WITH_TIMEOUT(thread->tableView()->numberOfRows(), 5, kWaitMs);
        QTest::qWait(50);
        QStringList faults = tableFaults(thread->tableView()) + barFaults(thread);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        shot(QStringLiteral("consult-thread"));

        // Opens the answer field; barFaults then checks the bar according to whether the screen
        // reports itself editing.
        thread->answerBtnPressed();
        thread->textField()->insertPlainText(QStringLiteral("好的，谢谢客服"));
        QTest::qWait(50);
        faults = barFaults(thread);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        shot(QStringLiteral("consult-thread-keyboard"));
    }
};

LUMENAR_TEST(TestConsultLook)

#include "tst_consultlook.moc"
