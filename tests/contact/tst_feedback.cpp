// The feedback form: refused texts, the network check, the dictionary handed
// to the analytics agent (read back from its log), the age and sex sheets,
// and editing with the container's pan type.
#include "ContactFixture.h"
#include "support/TestRegistry.h"

#include "contact/FeedbackViewController.h"
#include "contact/VTFeedBackViewController.h"
#include "platform/ActionSheet.h"
#include "platform/Analytics.h"

#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// The feedback lines of the analytics log, oldest first.
QList<QJsonObject> handedOver()
{
    // When the log cannot be opened the list comes back empty, so tests that expect nothing handed
    // over pass both when no log exists and when it holds no feedback lines.
    QList<QJsonObject> out;
    QFile log(Analytics::logPath());
    if (!log.open(QIODevice::ReadOnly))
        return out;
    // Splitting on '\n' leaves an empty piece after the last newline. fromJson gives an empty
    // object for that piece and for any line that is not a JSON object, and its "kind" never
    // equals "feedback", so such lines are skipped.
    for (const QByteArray &line : log.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.value(QLatin1String("kind")).toString() == QLatin1String("feedback"))
            out << entry.value(QLatin1String("content")).toObject();
    }
    return out;
}

// Taps the sheet's button with that title, as a finger would.
void tapSheetButton(ActionSheet *sheet, const QString &title)
{
    // indexOf gives -1 when no button carries the title. The check then fails and prints that
    // title, before button() is asked for the index.
    const int index = int(sheet->buttonTitles().indexOf(title));
    QVERIFY2(index >= 0, qPrintable(title));
    QTest::mouseClick(sheet->button(index), Qt::LeftButton);
}

} // namespace

// Each slot starts from a fresh fixture and screen built in init(). The QPointer fields turn null,
// rather than dangle, once the widgets they watch are destroyed.
class TestFeedback : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContactFixture> f;
    QPointer<FeedbackViewController> screen;
    QPointer<VTFeedBackViewController> form;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ContactFixture>();
        // show() hands back the controller it is given. The title passed in here is the one
        // formLayout expects from titleText().
        screen = f->show(new FeedbackViewController(QStringLiteral("意见反馈")));
        // Every slot drives the screen's inner feedback form through this pointer.
        form = screen->feBKFeedBackViewCon();
    }
    // listButtonsToggle shows that dropping the fixture also takes down a sheet that is still
    // open.
    void cleanup() { f.reset(); }

    void formLayout()
    {
        QCOMPARE(screen->titleText(), QStringLiteral("意见反馈"));
        // Translating a rect by minus its own position moves it to the origin. If the content view
        // is at (0,64) with size 320x504, the form must be exactly (0,0,320,504) inside it.
        QCOMPARE(form->geometry(), screen->contentView()->geometry().translated(-screen->contentView()->pos()));
        QCOMPARE(form->headerLabel()->text(),
                 QStringLiteral("欢迎您提宝贵的意见和建议，您留下的每个字都用来改善我们的服务"));
        // Before editing, the hint is the text view's real plain text. Submission has to refuse
        // it, as refusals checks.
        QCOMPARE(form->textView()->toPlainText(), QStringLiteral("请输入您的反馈意见（字数500字以内）"));
        // The two leading spaces belong to the title. After a choice, "：" and the chosen text
        // follow them, as handedOverDictionary expects.
        QCOMPARE(form->ageButton()->text(), QStringLiteral("  年龄"));
        QCOMPARE(form->sexButton()->text(), QStringLiteral("  性别"));
        QCOMPARE(form->submitButton()->text(), QStringLiteral("提交反馈意见"));
    }

    // Each button opens an action sheet over the window: its choices in the
    // given order, then "取消"; every row a finger's 44 points high, the
    // whole sheet on screen.
    void choiceSheets_data()
    {
        QTest::addColumn<bool>("age");
        QTest::addColumn<QStringList>("choices");
        // There are nine brackets. Row i is handed over as i+1: row 0 as "1", row 6 as "7", row 8
        // as "9".
        QTest::newRow("age") << true << QStringList{"18岁以下", "18-24", "25-30", "31-35", "36-40",
                                                    "41-45",    "45-50", "51-60", "60以上"};
        QTest::newRow("sex") << false << QStringList{"男", "女"};
    }
    void choiceSheets()
    {
        QFETCH(bool, age);
        QFETCH(QStringList, choices);
        // No sheet may be left over from before. The list comparison after the click then proves
        // that this click opened exactly one sheet.
        QVERIFY(ActionSheet::visibleSheets().isEmpty());
        QTest::mouseClick(age ? form->ageButton() : form->sexButton(), Qt::LeftButton);
        ActionSheet *sheet = age ? form->ageSheet() : form->sexSheet();
        QVERIFY(sheet);
        QCOMPARE(ActionSheet::visibleSheets(), QList<ActionSheet *>{sheet});
        // Cancel comes after the choices, so its index equals the number of choices: 9 for age and
        // 2 for sex.
        QCOMPARE(sheet->buttonTitles(), choices + QStringList{QStringLiteral("取消")});
        QCOMPARE(sheet->cancelButtonIndex(), choices.size());
        QCOMPARE(sheet->window(), form->window());
        // The form's centre, mapped into window coordinates, must fall inside the sheet, so the
        // sheet lies over the form.
        QVERIFY(sheet->geometry().contains(form->mapTo(form->window(), form->rect().center())));
        for (int i = 0; i < sheet->numberOfButtons(); ++i) {
            QPushButton *row = sheet->button(i);
            QVERIFY(row->isVisible());
            QVERIFY(row->height() >= 44);
            // The row's top-left in window coordinates, together with its size, must lie inside
            // the window's rect. That catches a row pushed past the bottom edge.
            const QRect onWindow(row->mapTo(sheet->window(), QPoint(0, 0)), row->size());
            QVERIFY2(sheet->window()->rect().contains(onWindow), qPrintable(row->text()));
        }
        // Cancel closes the sheet and chooses nothing.
        tapSheetButton(sheet, QStringLiteral("取消"));
        // The sheet may close after the click returns, so these checks poll. The form's accessor
        // is also polled until it turns null.
        QTRY_VERIFY(ActionSheet::visibleSheets().isEmpty());
        QTRY_VERIFY(!(age ? form->ageSheet() : form->sexSheet()));
        // Cancel leaves both values at 0, the same 0 that is sent as "0" when nothing was chosen.
        QCOMPARE(form->age(), 0);
        QCOMPARE(form->sex(), 0);
        QCOMPARE(form->ageButton()->text(), QStringLiteral("  年龄"));
        QCOMPARE(form->sexButton()->text(), QStringLiteral("  性别"));
    }

    // Nothing is handed over for an empty text or the hint, typed or untouched.
    void refusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("edit");
        // Without editing, the text view still holds the hint.
        QTest::newRow("untouched hint") << QString() << false;
        QTest::newRow("cleared") << QString() << true;
        QTest::newRow("hint typed again") << QStringLiteral("请输入您的反馈意见（字数500字以内）") << true;
        // The literal text "null" is refused like an empty text.
        QTest::newRow("null text") << QStringLiteral("null") << true;
    }
    void refusals()
    {
        QFETCH(QString, text);
        QFETCH(bool, edit);
        if (edit) {
            // beginEditing clears the hint, as the next check shows, so the inserted text stands
            // alone.
            form->beginEditing();
            QCOMPARE(form->textView()->toPlainText(), QString());
            form->textView()->insertPlainText(text);
        }
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        // The refusal notice must show and the success notice must not.
        QVERIFY(f->noticeShows(QStringLiteral("请输入要反馈的内容")));
        QVERIFY(!f->noticeShows(QStringLiteral("提交成功！")));
        // The log is read after the click, so any entry written for this submission would appear
        // here.
        QVERIFY(handedOver().isEmpty());
    }

    // The dictionary handed over: "0" for what was not chosen.
    void handedOverDictionary_data()
    {
        // A row of -1 means that sheet is never opened.
        QTest::addColumn<int>("ageRow"); // -1: not chosen
        QTest::addColumn<int>("sexRow");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("ageTitle");
        QTest::addColumn<QString>("sexTitle");
        // The values are strings: "0" when nothing was chosen, otherwise row plus one.
        QTest::newRow("nothing chosen") << -1 << -1 << QStringLiteral("0") << QStringLiteral("0")
                                        << QStringLiteral("  年龄") << QStringLiteral("  性别");
        QTest::newRow("under 18, male") << 0 << 0 << QStringLiteral("1") << QStringLiteral("1")
                                        << QStringLiteral("  年龄：18岁以下") << QStringLiteral("  性别：男");
        QTest::newRow("over 60, female") << 8 << 1 << QStringLiteral("9") << QStringLiteral("2")
                                         << QStringLiteral("  年龄：60以上") << QStringLiteral("  性别：女");
        QTest::newRow("age only") << 6 << -1 << QStringLiteral("7") << QStringLiteral("0")
                                  << QStringLiteral("  年龄：45-50") << QStringLiteral("  性别");
    }
    void handedOverDictionary()
    {
        QFETCH(int, ageRow);
        QFETCH(int, sexRow);
        QFETCH(QString, age);
        QFETCH(QString, sex);
        QFETCH(QString, ageTitle);
        QFETCH(QString, sexTitle);
        form->beginEditing();
        form->textView()->insertPlainText(QStringLiteral("门店的休息区可以再大一些"));
        if (ageRow >= 0) {
            QTest::mouseClick(form->ageButton(), Qt::LeftButton);
            QVERIFY(form->ageSheet());
            // The title is taken from the controller's own list, so the row index, the tapped
            // title and the value sent stay in step. For example, row 6 is "45-50" and is sent as
            // "7".
            tapSheetButton(form->ageSheet(), VTFeedBackViewController::ageBrackets().at(ageRow));
            QTRY_VERIFY(!form->ageSheet());
        }
        if (sexRow >= 0) {
            QTest::mouseClick(form->sexButton(), Qt::LeftButton);
            QVERIFY(form->sexSheet());
            tapSheetButton(form->sexSheet(), VTFeedBackViewController::sexes().at(sexRow));
            QTRY_VERIFY(!form->sexSheet());
        }
        // No sheet may still be open when submit is clicked.
        QVERIFY(ActionSheet::visibleSheets().isEmpty());
        QCOMPARE(form->ageButton()->text(), ageTitle);
        QCOMPARE(form->sexButton()->text(), sexTitle);
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(f->noticeShows(QStringLiteral("提交成功！")));
        const QList<QJsonObject> sent = handedOver();
        // A single submission must add exactly one feedback line to the log.
        QCOMPARE(sent.size(), 1);
        // The whole object is compared, so a missing or extra key fails as well as a wrong value.
        QCOMPARE(sent.first(),
                 (QJsonObject{{QStringLiteral("UMengFeedbackGender"), sex},
                              {QStringLiteral("UMengFeedbackAge"), age},
                              {QStringLiteral("UMengFeedbackContent"), QStringLiteral("门店的休息区可以再大一些")}}));
        // The form keeps what was written.
        QCOMPARE(form->textView()->toPlainText(), QStringLiteral("门店的休息区可以再大一些"));
    }

    // Without network: the network notice, nothing handed over.
    void withoutNetwork()
    {
        form->beginEditing();
        form->textView()->insertPlainText(QStringLiteral("很好"));
        // The network goes down only after valid text is in place, so the network is the only
        // reason left for a refusal.
        f->home->setNetworkUp(false);
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(f->noticeShows(QStringLiteral("网络数据请求失败！")));
        QVERIFY(!f->noticeShows(QStringLiteral("提交成功！")));
        QVERIFY(handedOver().isEmpty());
    }

    // Pressed again, a button closes its open sheet without a choice; a
    // sheet still open goes with the form.
    void listButtonsToggle()
    {
        QVERIFY(!form->ageSheet());
        // The slot is called directly rather than through a click.
        form->sexButtonPressed();
        // The QPointer lets the check below see the sheet's destruction as a null pointer.
        QPointer<ActionSheet> sheet = form->sexSheet();
        QVERIFY(sheet && sheet->isVisible());
        // A second press while the sheet is open closes it and leaves sex at 0.
        form->sexButtonPressed();
        QTRY_VERIFY(!sheet);
        QCOMPARE(form->sex(), 0);
        form->ageButtonPressed();
        sheet = form->ageSheet();
        QVERIFY(sheet);
        // The age sheet is still open here. A plain QVERIFY, with no polling, requires it to be
        // gone as soon as the fixture is reset.
        f.reset();
        QVERIFY(!sheet);
    }

    // Editing locks the container (pan type 3) and closes an open menu; a
    // touch on the form, or the menu button, ends it (pan type 1). The menu
    // button opens the menu only when not editing.
    void editingAndPanType()
    {
        // The left menu is opened first, so that beginEditing can be seen closing it.
        f->swipe->showLeftViewController();
        QTRY_VERIFY_WITH_TIMEOUT(f->swipe->showLeft() && !f->swipe->isSettling(), ContactFixture::kWaitMs);
        form->beginEditing();
        QVERIFY(form->isEditing());
        // The pan type changes at once. The menu closes with settling, so showLeft is polled.
        QCOMPARE(f->swipe->panType(), PanType::None);
        QTRY_VERIFY_WITH_TIMEOUT(!f->swipe->showLeft() && !f->swipe->isSettling(), ContactFixture::kWaitMs);
        QCOMPARE(form->textView()->toPlainText(), QString());
        // Editing clears the hint and sets the text colour to 0x222222.
        QCOMPARE(form->textView()->palette().color(QPalette::Text), QColor(0x22, 0x22, 0x22));

        // A click at a point on the form ends editing and gives the pan type back as LeftOnly.
        QTest::mouseClick(form, Qt::LeftButton, {}, QPoint(300, 400));
        QVERIFY(!form->isEditing());
        QCOMPARE(f->swipe->panType(), PanType::LeftOnly);

        form->beginEditing();
        // While editing, the menu button only ends editing and leaves the menu closed. A second
        // click, once editing is over, opens it.
        QTest::mouseClick(screen->menuBtn(), Qt::LeftButton);
        QVERIFY(!form->isEditing());
        QCOMPARE(f->swipe->panType(), PanType::LeftOnly);
        QVERIFY(!f->swipe->showLeft());
        QTest::mouseClick(screen->menuBtn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->swipe->showLeft(), ContactFixture::kWaitMs);
    }
};

LUMENAR_TEST(TestFeedback)

#include "tst_feedback.moc"
