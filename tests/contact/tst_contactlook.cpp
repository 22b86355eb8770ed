// The contact screens with the client's font and style sheet at phone size:
// directory rows as high as measured, texts inside their rows, the feedback
// lists inside the form. With LUMENAR_CONTACT_SHOTS set to a folder, each
// state is also saved as PNG.
#include "ContactFixture.h"
#include "support/TestRegistry.h"

#include "contact/FeedbackViewController.h"
#include "contact/HeadView.h"
#include "contact/TelListCell.h"
#include "contact/Tel_List_ViewController.h"
#include "contact/VTFeedBackViewController.h"
#include "platform/ActionSheet.h"
#include "widgets/ScrollTableView.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// A label's text fits it (elided texts end in an ellipsis and fit too).
bool fits(const QLabel *label)
{
    return label->fontMetrics().horizontalAdvance(label->text()) <= label->width();
}

} // namespace

class TestContactLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContactFixture> f;

    void shot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("LUMENAR_CONTACT_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        f->window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    QStringList directoryFaults(Tel_List_ViewController *list)
    {
        QStringList faults;
        ScrollTableView *table = list->tableView();
        for (int row : table->visibleRows()) {
            auto *cell = qobject_cast<TelListCell *>(table->cellForRow(row));
            if (!cell || cell->height() != 50)
                faults << QStringLiteral("row %1 is not a 50-point cell").arg(row);
            else if (HeadView *head = cell->hostedHead()) {
                if (head->geometry() != cell->rect() || !fits(head->headLabel()))
                    faults << QStringLiteral("header of row %1 does not fit").arg(row);
            } else if (!fits(cell->numberLabel())) {
                faults << QStringLiteral("number of row %1 does not fit").arg(row);
            }
        }
        return faults;
    }

private Q_SLOTS:
    void initTestCase() { LumenarAppDelegate::applyAppearance(); }
    void init() { f = std::make_unique<ContactFixture>(); }
    void cleanup() { f.reset(); }

    void directory()
    {
        f->user()->setCityName(QStringLiteral("杭州"));
        f->route(QStringLiteral("a=get_shop_list"), ContactFixture::canned(QStringLiteral("store_list.json")));
        auto *list = f->show(new Tel_List_ViewController(QStringLiteral("服务热线")), PanType::Both);
        QTRY_COMPARE_WITH_TIMEOUT(list->headViewArray().size(), 4, ContactFixture::kWaitMs);
        QTest::qWait(50);
        QCOMPARE(directoryFaults(list), QStringList());
        shot(QStringLiteral("directory-first-open"));
        list->selectedWith(list->headViewArray().at(1));
        QTest::qWait(50);
        QCOMPARE(directoryFaults(list), QStringList());
        QCOMPARE(list->tableView()->visibleRows().size(), 4 + 2);
        shot(QStringLiteral("directory-second-open"));
    }

    void feedbackLists()
    {
        auto *screen = f->show(new FeedbackViewController(QStringLiteral("意见反馈")));
        VTFeedBackViewController *form = screen->feBKFeedBackViewCon();
        form->ageButtonPressed();
        ActionSheet *sheet = form->ageSheet();
        QVERIFY(sheet);
        QTest::qWait(50);
        // The nine brackets and the cancel button fit the window without a
        // row squeezed below a finger's height.
        for (int i = 0; i < sheet->numberOfButtons(); ++i) {
            QPushButton *row = sheet->button(i);
            QVERIFY(row->height() >= 44);
            QVERIFY(sheet->rect().contains(QRect(row->mapTo(sheet, QPoint(0, 0)), row->size())));
        }
        shot(QStringLiteral("feedback-lists"));
        sheet->clickButton(sheet->cancelButtonIndex());
    }
};

LUMENAR_TEST(TestContactLook)

#include "tst_contactlook.moc"
