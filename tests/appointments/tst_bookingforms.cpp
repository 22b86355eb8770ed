// The two booking forms against a stub: the checks of each form in their
// order with their messages, what the booking request carries (people "1" by
// default, remarks left out when empty, the item signed, "!!!" unsigned), the
// item list and its popup, the date panel, the module form's store and its
// preselection when the module opens again, the answers and failures, and the
// calendar offer after an accepted booking.
#include "AppointmentsFixture.h"
#include "support/WaitTimes.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"

#include "app/NavigationController.h"
#include "appointments/AdvisorHistoryModel.h"
#include "appointments/AdvisorHistoryViewController.h"
#include "appointments/AppointmentEvent.h"
#include "appointments/CalendarExport.h"
#include "appointments/DatePickerPanel.h"
#include "appointments/IcsCalendar.h"
#include "appointments/ShopWantViewController.h"
#include "appointments/WantAdvisorViewController.h"
#include "app/OutViewController.h"
#include "platform/AppPaths.h"
#include "platform/Durations.h"
#include "service/NetURL.h"
#include "stores/CitySelectSheet.h"
#include "stores/CompanyModel.h"
#include "stores/ShopDetailViewController.h"
#include "stores/StoreDetailRow.h"
#include "widgets/GrowingTextView.h"
#include "widgets/SoftKeyboardView.h"
#include "widgets/FlickScroll.h"
#include "widgets/WheelColumn.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>

namespace {

// Hashes the UTF-8 bytes of the text with MD5 and returns the digest as lowercase hex.
// bookingRequest uses it to rebuild the expected "sign" value from the text it expects to be
// signed.
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace

// One test object covers both booking forms. QtTest runs init before, and cleanup after, each test
// function and each data row. Every case therefore starts with a fresh fixture, fresh routes and
// no navigation controller left from an earlier case.
class TestBookingForms : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppointmentsFixture> f;
    // Holds the navigation controller that hosts the form under test. Assigning a new one destroys
    // the previous controller. cleanup releases it before the fixture, so it never outlives the
    // window it was built with.
    std::unique_ptr<NavigationController> nav;

    // Builds the module form and hosts it in a new navigation controller, which replaces any
    // controller opened earlier in the same test. It returns the form so the test can drive it
    // directly.
    WantAdvisorViewController *openModule()
    {
        // formTexts checks that this title string is the one the form shows.
        auto *form = new WantAdvisorViewController(QStringLiteral("预约保养"));
        nav = std::make_unique<NavigationController>(form, f->window.get());
        // Every test uses the same 320 by 460 frame at y 20. The wheel layout and the tap points
        // in the date tests depend on this width and height.
        nav->setGeometry(0, 20, 320, 460);
        nav->show();
        f->window->show();
        return form;
    }
    // Builds the store form for store "88". The test cases read the store's values back in several
    // places: "shopid" in the request, the store label, and the store name and address in the
    // calendar entry.
    ShopWantViewController *openStoreForm()
    {
        auto *form = new ShopWantViewController;
        auto store = std::make_shared<CompanyModel>();
        store->setId(QStringLiteral("88"));
        store->setName(QStringLiteral("鹿鸣汽车杭州西湖店"));
        store->setAddress(QStringLiteral("杭州市西湖区文三路88号"));
        store->setLatitude(30.28);
        store->setLongitude(120.13);
        // The model goes in before the form is put on screen. The store label and the booking's
        // store id are both read from it.
        form->initWithModel(store);
        nav = std::make_unique<NavigationController>(form, f->window.get());
        nav->setGeometry(0, 20, 320, 460);
        nav->show();
        f->window->show();
        return form;
    }
    // Waits for the item list (and the city list) to be in.
    static bool loaded(AppointmentFormViewController *form)
    {
        // Returns false if the item request has not settled within kWaitMs, so each caller can
        // QVERIFY the result. The lambda reads the request the form holds at each poll, not one
        // captured up front.
        return waitForRequestSlot([form] { return form->typeRequest(); }, kWaitMs);
    }
    // Sets all five entries in one call. People and remarks default to empty strings, so a
    // three-value call also clears any earlier people or remarks. The date field can be set here
    // even though it is read-only to the user.
    static void fill(AppointmentFormViewController *form, const QString &date, const QString &name,
                     const QString &mobile, const QString &people = QString(), const QString &remarks = QString())
    {
        form->dateField()->setText(date);
        form->nameField()->setText(name);
        form->mobileField()->setText(mobile);
        form->peopleField()->setText(people);
        form->remarksView()->setText(remarks);
    }
    // Submits and returns the booking request's target (empty when none went out).
    QByteArray submit(AppointmentFormViewController *form)
    {
        // Counts earlier "a=save" requests first. A target from an earlier submit in the same test
        // is then never mistaken for this one's.
        const int before = f->requestsFor(QStringLiteral("a=save"));
        form->submitBtnPressed();
        // The form starts no booking request when a check fails. In that case the empty result
        // stands for "nothing went out", and the notice shows why.
        if (!form->advisorRequest())
            return {};
        if (!waitForRequestSlot([form] { return form->advisorRequest(); }, kWaitMs))
            return {};
        // Even after the request settles, the target is returned only if the count of saves grew.
        // For example, with 2 saves before and 3 after, the last target is returned; with 2 and 2,
        // the result is empty.
        return f->requestsFor(QStringLiteral("a=save")) > before ? f->lastTargetFor(QStringLiteral("a=save"))
                                                                 : QByteArray();
    }

private Q_SLOTS:
    void init()
    {
        // Default routes for the item list, the city list and saving. Several cases later call
        // route again for the same key with another answer, and the later answer is the one the
        // forms receive.
        f = std::make_unique<AppointmentsFixture>();
        f->routeItems();
        f->routeCities();
        f->routeSave();
    }
    void cleanup()
    {
        // The controller goes first, and the fixture whose window it was created with goes after
        // it.
        nav.reset();
        f.reset();
    }

    void formTexts()
    {
        // Checks the texts and placeholders of the module form. Then it checks the store form,
        // which shows a store name row in place of a picker.
        WantAdvisorViewController *form = openModule();
        QVERIFY(loaded(form));
        QCOMPARE(form->titleText(), QStringLiteral("预约保养"));
        QStringList labels;
        for (QLabel *l : form->rowLabels())
            labels << l->text();
        // The row labels are compared in on-screen order, so moving a row fails this check as
        // well.
        QCOMPARE(labels, (QStringList{"预约日期:", "选择分店:", "预约项目:", "姓名:", "手机号码:", "人数:", "备注:"}));
        QCOMPARE(form->introLabel()->text(), QString::fromUtf8(AppointmentFormViewController::kIntro));
        QCOMPARE(form->dateField()->placeholderText(), QStringLiteral("必填"));
        QCOMPARE(form->nameField()->placeholderText(), QStringLiteral("必填"));
        QCOMPARE(form->mobileField()->placeholderText(), QStringLiteral("必填"));
        QCOMPARE(form->peopleField()->placeholderText(), QStringLiteral("选填"));
        QCOMPARE(form->remarksView()->placeholder(), QStringLiteral("选填"));
        QCOMPARE(form->submitButton()->text(), QStringLiteral("提交"));
        // The date can only be set through the date panel, never typed.
        QVERIFY(form->dateField()->isReadOnly());

        // Opening the store form replaces the navigation controller, so the module form's
        // controller is destroyed here.
        ShopWantViewController *shopForm = openStoreForm();
        QVERIFY(loaded(shopForm));
        QCOMPARE(shopForm->titleText(), QStringLiteral("我要预约"));
        QCOMPARE(shopForm->storeTitleLabel()->text(), QStringLiteral("分店名称:"));
        QCOMPARE(shopForm->storeLabel()->text(), QStringLiteral("鹿鸣汽车杭州西湖店"));
        // Only the store form is checked for a visible back button here.
        QVERIFY(shopForm->backBtn()->isVisible());
    }

    // Module form: date, name, mobile, in that order; any mobile text goes.
    void moduleFormChecks_data()
    {
        // An empty "message" means the booking is expected to go out. Any other value is the one
        // notice text expected, with no request sent.
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("message");
        const QString date = QStringLiteral("2030-05-06 10:00");
        // With every entry empty only the date message shows. This is the evidence that the date
        // is checked first.
        QTest::newRow("all empty") << QString() << QString() << QString() << "请选择预约日期";
        QTest::newRow("no date") << QString() << "王五"
                                 << "13800138000"
                                 << "请选择预约日期";
        QTest::newRow("no name") << date << QString() << "13800138000"
                                 << "请填写预约人姓名";
        // The literal names "null" and "(null)" are rejected like an empty name.
        QTest::newRow("name null") << date << "null"
                                   << "13800138000"
                                   << "请填写预约人姓名";
        // The mobile is empty too, yet the name message shows. This proves the name is checked
        // before the mobile.
        QTest::newRow("name (null)") << date << "(null)"
                                     << ""
                                     << "请填写预约人姓名";
        QTest::newRow("no mobile") << date << "王五" << QString() << "请填写预约人联系方式";
        // The module form accepts any non-empty mobile. The next two rows show that neither
        // letters nor a short number are rejected.
        QTest::newRow("letters as mobile") << date << "王五"
                                           << "abc" << QString();
        QTest::newRow("short mobile") << date << "王五"
                                      << "123" << QString();
    }
    void moduleFormChecks()
    {
        QFETCH(QString, date);
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(QString, message);
        WantAdvisorViewController *form = openModule();
        QVERIFY(loaded(form));
        // Records what the form's own notice view shows. The module form reports there, not
        // through the fixture's shared notices.
        NoticeProbe own(form->noticeView());
        fill(form, date, name, mobile);
        const QByteArray target = submit(form);
        if (message.isEmpty()) {
            QVERIFY(!target.isEmpty());
            // The mobile travels unchanged, so the "abc" row sends telephone=abc.
            QCOMPARE(AppointmentsFixture::value(target, QStringLiteral("telephone")), mobile);
        } else {
            QVERIFY(target.isEmpty());
            QCOMPARE(own.texts(), QStringList{message});
            // Its own notice view, not the shared one.
            QVERIFY(f->notices.texts().isEmpty());
        }
    }

    // Store form: the mobile number first, then date and name.
    void storeFormChecks_data()
    {
        // The same columns as the module form's checks, for the store form's own order of checks
        // and its own messages.
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("message");
        const QString date = QStringLiteral("2030-05-06 10:00");
        // With every entry empty the mobile message wins, so the store form checks the mobile
        // before the date.
        QTest::newRow("all empty") << QString() << QString() << QString() << "请填写正确的手机号";
        QTest::newRow("letters") << date << "王五"
                                 << "abc"
                                 << "请填写正确的手机号";
        // A ten-digit number is rejected, as is an eleven-digit one starting "12". The accepted
        // rows start "13", "15" and "18".
        QTest::newRow("ten digits") << date << "王五"
                                    << "1380013800"
                                    << "请填写正确的手机号";
        QTest::newRow("bad prefix") << date << "王五"
                                    << "12800138000"
                                    << "请填写正确的手机号";
        // A valid mobile with no date and no name gets the date message. The date is therefore
        // checked before the name.
        QTest::newRow("no date") << QString() << QString() << "13800138000"
                                 << "请选择预约日期";
        QTest::newRow("no name") << date << QString() << "15800138000"
                                 << "请填写预约人姓名";
        QTest::newRow("name null") << date << "null"
                                   << "18800138000"
                                   << "请填写预约人姓名";
        QTest::newRow("good") << date << "王五"
                              << "13800138000" << QString();
    }
    void storeFormChecks()
    {
        QFETCH(QString, date);
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(QString, message);
        // Unlike the module form, the store form reports through the fixture's shared notices
        // (compared below).
        ShopWantViewController *form = openStoreForm();
        QVERIFY(loaded(form));
        fill(form, date, name, mobile);
        const QByteArray target = submit(form);
        if (message.isEmpty()) {
            QVERIFY(!target.isEmpty());
            // The store id comes from the model given to initWithModel, not from any picker.
            QCOMPARE(AppointmentsFixture::value(target, QStringLiteral("shopid")), QStringLiteral("88"));
        } else {
            QVERIFY(target.isEmpty());
            QCOMPARE(f->notices.texts(), QStringList{message});
        }
    }

    // What goes out: people "1" when empty, remarks only when given, the
    // item signed up to its piece.
    void bookingRequest_data()
    {
        // "keys" is the exact ordered list of query keys in the booking target, and "count" is the
        // people value expected to go out.
        QTest::addColumn<QString>("people");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("keys");
        // Every booking with an item has this order. Only time, shopid, userid and uuid come after
        // id, and the last key is the signature.
        const QStringList plain = {"m",  "a",    "datatype", "vantaid", "name", "telephone", "count",
                                   "id", "time", "shopid",   "userid",  "uuid", "sign"};
        QStringList withRemark = plain;
        // Index 7 is just after "count" (m 0, a 1, datatype 2, vantaid 3, name 4, telephone 5,
        // count 6). So "remark" lands between "count" and "id".
        withRemark.insert(7, QStringLiteral("remark"));
        // Empty people goes out as "1".
        QTest::newRow("defaults") << QString() << QString() << "1" << plain;
        // The remarks hold "&" and "=". The decoded value must still match the input, which shows
        // the value is escaped in the query.
        QTest::newRow("people and remarks") << "3"
                                            << "上午到，A&B=1"
                                            << "3" << withRemark;
    }
    void bookingRequest()
    {
        QFETCH(QString, people);
        QFETCH(QString, remarks);
        QFETCH(QString, count);
        QFETCH(QStringList, keys);
        // Gives the request a known user id to compare in "userid".
        f->delegate.userModel()->setUserId(QStringLiteral("u-5"));
        WantAdvisorViewController *form = openModule();
        QVERIFY(loaded(form));
        // Before any choice, the first item of the list is held, with id "1".
        QCOMPARE(form->advisId(), QStringLiteral("1"));
        QCOMPARE(form->itemLabel()->text(), QStringLiteral("常规保养"));
        // The city list settles on its own. The first store of the first city, "101", is waited
        // for before filling in, so shopid is known.
        QTRY_COMPARE_WITH_TIMEOUT(form->currentModel()->shopid(), QStringLiteral("101"), kWaitMs);
        fill(form, QStringLiteral("2030-05-06 10:00"), QStringLiteral("王五"), QStringLiteral("13800138000"), people,
             remarks);
        const QByteArray target = submit(form);
        QCOMPARE(AppointmentsFixture::keys(target), keys);
        QCOMPARE(AppointmentsFixture::value(target, QStringLiteral("count")), count);
        QCOMPARE(AppointmentsFixture::value(target, QStringLiteral("id")), QStringLiteral("1"));
        QCOMPARE(AppointmentsFixture::value(target, QStringLiteral("shopid")), QStringLiteral("101"));
        QCOMPARE(AppointmentsFixture::value(target, QStringLiteral("userid")), QStringLiteral("u-5"));
        // The device id comes from the test home's fixed value.
        QCOMPARE(AppointmentsFixture::value(target, QStringLiteral("uuid")), QString::fromLatin1(TestHome::kDeviceId));
        if (!remarks.isEmpty())
            QCOMPARE(AppointmentsFixture::value(target, QStringLiteral("remark")), remarks);
        // The signature covers the unescaped text up to the item.
        QString signedText = NetURL::contentBase() +
            QStringLiteral("m=app_reserve&a=save&datatype=json&vantaid=1024&name=王五&telephone=13800138000&count=") +
            count;
        // Remarks are signed only when present, in the same place as in the query: after count and
        // before id.
        if (!remarks.isEmpty())
            signedText += QStringLiteral("&remark=") + remarks;
        // The signed text stops at the item id and adds the suffix. Time, shopid, userid and uuid
        // are not covered. For the defaults row the middle reads "...&count=1&id=1".
        signedText += QStringLiteral("&id=1") + NetURL::signSuffix();
        // The signature is the MD5 hex of that unescaped text, so "上午到，A&B=1" is hashed as typed,
        // not as escaped.
        QCOMPARE(AppointmentsFixture::value(target, QStringLiteral("sign")), md5(signedText));
    }

    void itemChoiceAndItsPopup()
    {
        WantAdvisorViewController *form = openModule();
        QVERIFY(loaded(form));
        QVERIFY(form->itemButton()->isVisible());
        // Starts from the top, so the jump to kScrollToY caused by the item button can be seen.
        form->scrollView()->verticalScrollBar()->setValue(0);
        form->itemBtnPressed();
        QCOMPARE(form->scrollView()->verticalScrollBar()->value(), AppointmentFormViewController::kScrollToY);
        // A QPointer becomes null when the popup is deleted. The QTRY_VERIFY checks below wait on
        // exactly that.
        QPointer<OutViewController> popup = form->itemList();
        QVERIFY(popup);
        QCOMPARE(popup->titleStr(), QStringLiteral("预约项目"));
        // The popup lists the item types in the order the list answer gave them.
        QCOMPARE(popup->modelArray(), (QStringList{"常规保养", "维修检测", "新车试驾"}));
        // The item the form holds (the first, until one is chosen) is marked.
        QCOMPARE(popup->currentRow(), 0);
        QVERIFY(popup->rowButton(0)->isChecked());
        QVERIFY(!popup->rowButton(2)->isChecked());
        // A second tap drops the earlier popup.
        form->itemBtnPressed();
        QTRY_VERIFY(!popup);
        popup = form->itemList();
        // The third row is the third item, with id "3". The label and advisId follow it, and the
        // popup closes.
        QTest::mouseClick(popup->rowButton(2), Qt::LeftButton);
        QCOMPARE(form->itemLabel()->text(), QStringLiteral("新车试驾"));
        QCOMPARE(form->advisId(), QStringLiteral("3"));
        QTRY_VERIFY(!popup);
        // Opened again, the list marks the item just chosen and only that one.
        form->itemBtnPressed();
        popup = form->itemList();
        QVERIFY(popup);
        QCOMPARE(popup->currentRow(), 2);
        // Row 2 must be the only checked row, so a mark left on row 0 would fail.
        for (int i = 0; i < popup->rowCount(); ++i)
            QCOMPARE(popup->rowButton(i)->isChecked(), i == 2);
        // Closes without choosing, so the held item stays "3" for the booking below.
        popup->dismiss();
        QTRY_VERIFY(!popup);
        fill(form, QStringLiteral("2030-05-06 10:00"), QStringLiteral("王五"), QStringLiteral("13800138000"));
        QCOMPARE(AppointmentsFixture::value(submit(form), QStringLiteral("id")), QStringLiteral("3"));
    }

    // Without items the booking goes out unsigned and "!!!" stays.
    void noItemsUnsigned_data()
    {
        // Every row leaves the store form with no items. The rows cover an HTTP failure, an empty
        // array, status 0 given as a number or as text, and a body that is not JSON.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("httpStatus");
        QTest::newRow("failed") << QByteArray() << 500;
        // A success envelope whose list is empty.
        QTest::newRow("empty list") << EnvelopeText::make(1, QString(), QJsonArray()) << 200;
        QTest::newRow("status 0")
            << AppointmentsFixture::data(QStringLiteral("items.json")).replace("\"status\":1", "\"status\":0") << 200;
        QTest::newRow("status 0 as text") << AppointmentsFixture::data(QStringLiteral("items_status_text.json"))
                                                 .replace("\"status\":\"1\"", "\"status\":\"0\"")
                                          << 200;
        QTest::newRow("not json") << QByteArray("oops") << 200;
    }
    void noItemsUnsigned()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, httpStatus);
        f->route(QStringLiteral("a=get_reserve_type"), body, 0, httpStatus);
        ShopWantViewController *form = openStoreForm();
        QVERIFY(loaded(form));
        // With no items the item id stays the marker "!!!". The booking below then carries no id
        // and no signature.
        QCOMPARE(form->advisId(), QStringLiteral("!!!"));
        QVERIFY(form->modelArray().isEmpty());
        QCOMPARE(form->itemLabel()->text(), QStringLiteral("暂无预约类型"));
        // The item button is hidden. Pressing it directly still opens no popup.
        QVERIFY(!form->itemButton()->isVisible());
        form->itemBtnPressed();
        QVERIFY(!form->itemList());
        fill(form, QStringLiteral("2030-05-06 10:00"), QStringLiteral("王五"), QStringLiteral("13800138000"));
        const QByteArray target = submit(form);
        // Without an item the order differs from a signed booking: no id, no sign, and shopid
        // comes last after uuid.
        QCOMPARE(AppointmentsFixture::keys(target),
                 (QStringList{"m", "a", "datatype", "vantaid", "name", "telephone", "count", "time", "userid", "uuid",
                              "shopid"}));
        // This test sets no user id, and the key is still sent with an empty value.
        QCOMPARE(AppointmentsFixture::value(target, QStringLiteral("userid")), QStringLiteral(""));
    }

    // The status of the item list is read as every envelope's is: a text
    // "1" is success too, and the booking goes out signed with the item.
    void itemListStatus_data()
    {
        // Both rows are success answers. One has a numeric status and one has the status as text
        // "1".
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("number") << AppointmentsFixture::data(QStringLiteral("items.json"))
                                << QStringList{"常规保养", "维修检测", "新车试驾"};
        // The text-status file holds only the one item "常规保养".
        QTest::newRow("text") << AppointmentsFixture::data(QStringLiteral("items_status_text.json"))
                              << QStringList{"常规保养"};
    }
    void itemListStatus()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, types);
        f->route(QStringLiteral("a=get_reserve_type"), body);
        ShopWantViewController *form = openStoreForm();
        QVERIFY(loaded(form));
        QStringList shown;
        // Reads the item types the form kept, in order, to compare them with the expected list.
        for (const Base_0ne_Model &item : form->modelArray())
            shown << item.type();
        QCOMPARE(shown, types);
        QCOMPARE(form->itemLabel()->text(), QStringLiteral("常规保养"));
        QCOMPARE(form->advisId(), QStringLiteral("1"));
        QVERIFY(form->itemButton()->isVisible());
        fill(form, QStringLiteral("2030-05-06 10:00"), QStringLiteral("王五"), QStringLiteral("13800138000"));
        const QByteArray target = submit(form);
        QCOMPARE(AppointmentsFixture::value(target, QStringLiteral("id")), QStringLiteral("1"));
        // Having items, the booking carries the first item's id and a signature.
        QVERIFY(AppointmentsFixture::keys(target).contains(QStringLiteral("sign")));
    }

    void answersAndFailures()
    {
        WantAdvisorViewController *form = openModule();
        QVERIFY(loaded(form));
        // Every module-form message in this test is read from the form's own notice view.
        NoticeProbe own(form->noticeView());
        fill(form, QStringLiteral("2030-05-06 10:00"), QStringLiteral("王五"), QStringLiteral("13800138000"));

        // A refusal shows its message; the entries stay.
        f->routeSave(QStringLiteral("预约时间已满"), 0);
        QVERIFY(!submit(form).isEmpty());
        QCOMPARE(own.texts(), QStringList{"预约时间已满"});
        QCOMPARE(form->nameField()->text(), QStringLiteral("王五"));
        QVERIFY(ActionSheet::visibleSheets().isEmpty());
        // No message, or no JSON: nothing shows.
        QTRY_VERIFY(form->noticeView()->isHidden());
        own.clear();
        // A success without "msg" and then a body that is not JSON. Both still count as requests
        // sent, and neither shows a message.
        f->route(QStringLiteral("a=save"), QByteArray(R"({"status":1})"));
        QVERIFY(!submit(form).isEmpty());
        f->route(QStringLiteral("a=save"), QByteArray("<html>"));
        QVERIFY(!submit(form).isEmpty());
        // On failure the joined texts are printed, separated by "|".
        QVERIFY2(own.texts().isEmpty(), qPrintable(own.texts().join(QLatin1Char('|'))));
        // A failure: "预约失败" in the form's own view, the network notice when offline.
        f->route(QStringLiteral("a=save"), QByteArray(), 0, 500);
        QVERIFY(!submit(form).isEmpty());
        QCOMPARE(own.texts(), QStringList{"预约失败"});
        QVERIFY(f->notices.texts().isEmpty());
        // With the network marked down, the same failure also puts the network notice through the
        // shared notices. closeAll removes any alert left open.
        f->home->setNetworkUp(false);
        QVERIFY(!submit(form).isEmpty());
        QVERIFY(f->notices.shown(QStringLiteral("网络数据请求失败！")));
        AlertProbe::closeAll();

        // The store form: the shared notice, "预约失败" alone.
        nav.reset();
        QTRY_VERIFY(f->notice->isHidden());
        f->notices.clear();
        ShopWantViewController *shopForm = openStoreForm();
        QVERIFY(loaded(shopForm));
        fill(shopForm, QStringLiteral("2030-05-06 10:00"), QStringLiteral("王五"), QStringLiteral("13800138000"));
        // The network is still down and saving still answers 500. Even so, the store form's shared
        // notices hold only "预约失败", with no network notice.
        QVERIFY(!submit(shopForm).isEmpty());
        QCOMPARE(f->notices.texts(), QStringList{"预约失败"});
        AlertProbe::closeAll();
        f->home->setNetworkUp(true);
        // Back online with a success message: it is added after the earlier failure text.
        f->routeSave(QStringLiteral("预约成功"));
        QVERIFY(!submit(shopForm).isEmpty());
        QCOMPARE(f->notices.texts(), (QStringList{"预约失败", "预约成功"}));
    }

    void calendarOfferAfterABooking()
    {
        ShopWantViewController *form = openStoreForm();
        QVERIFY(loaded(form));
        fill(form, QStringLiteral("2030-05-06 10:00"), QStringLiteral("王五"), QStringLiteral("13800138000"));
        QVERIFY(!submit(form).isEmpty());
        // An accepted booking brings up one action sheet offering the calendar.
        QTRY_COMPARE(ActionSheet::visibleSheets().size(), 1);
        ActionSheet *sheet = ActionSheet::visibleSheets().first();
        QCOMPARE(sheet->title(), QStringLiteral("添加到日历"));
        QCOMPARE(sheet->buttonTitles(), (QStringList{"打开日历文件", "存入文稿", "取消"}));
        // The event is built from the store model, the held item and the date text. "2030-05-06
        // 10:00" becomes 10:00 on 6 May 2030.
        QVERIFY(form->bookedEvent());
        QCOMPARE(form->bookedEvent()->storeName, QStringLiteral("鹿鸣汽车杭州西湖店"));
        QCOMPARE(form->bookedEvent()->address, QStringLiteral("杭州市西湖区文三路88号"));
        QCOMPARE(form->bookedEvent()->item, QStringLiteral("常规保养"));
        QCOMPARE(form->bookedEvent()->start, QDateTime(QDate(2030, 5, 6), QTime(10, 0)));
        // Button 1 is "存入文稿". It writes the entry to the documents folder under the file name
        // derived from the event.
        sheet->clickButton(1);
        const QString saved = QDir(AppPaths::documentsDir()).filePath(IcsCalendar::fileName(*form->bookedEvent()));
        QVERIFY(QFile::exists(saved));
        QVERIFY(f->notices.shown(QStringLiteral("已存入文稿")));

        // Again, opened through the system this time.
        QVERIFY(!submit(form).isEmpty());
        QTRY_COMPARE(ActionSheet::visibleSheets().size(), 1);
        // Button 0 is "打开日历文件". It hands a local file in the caches folder to UrlOpener, whose
        // list then holds exactly that one URL.
        ActionSheet::visibleSheets().first()->clickButton(0);
        QCOMPARE(UrlOpener::opened().size(), 1);
        const QUrl opened = UrlOpener::opened().first();
        QVERIFY(opened.isLocalFile());
        QVERIFY(opened.toLocalFile().startsWith(AppPaths::cachesDir()));
        QFile file(opened.toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is checked only for an iCalendar "SUMMARY:" line.
        QVERIFY(file.readAll().contains("SUMMARY:"));
    }

    // A booking exported right after it was made and again from the history
    // is one calendar entry: the platform's identifier names it, else its
    // store, time and item.
    void calendarEntryMatchesTheHistory_data()
    {
        // Each row pairs a save answer with a matching history record. "withItems" false makes the
        // item list fail, so the booking has no item.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("withItems");
        QTest::addColumn<QString>("historyId");
        QTest::addColumn<QString>("historyTime");
        QTest::addColumn<QString>("historyType");
        // The id comes from "value.id" as a string. With an id, the history's time and type are
        // read the same way in every id row.
        QTest::newRow("platform id") << QByteArray(R"({"status":1,"msg":"预约成功","value":{"id":"77"}})") << true
                                     << "77"
                                     << "2030-05-06 10:00"
                                     << "常规保养";
        // A numeric id gives the same entry as the string "77". The time here has seconds and the
        // type is empty, and the entries still match.
        QTest::newRow("platform id as a number")
            << QByteArray(R"({"status":1,"msg":"预约成功","value":{"id":77}})") << true << "77"
            << "2030-05-06 10:00:00" << QString();
        // With no id, the store, time and item name the entry. "10:00:00" in the history equals
        // the booked "10:00".
        QTest::newRow("no id in the answer")
            << QByteArray(R"({"status":1,"msg":"预约成功","value":""})") << true << QString() << "2030-05-06 10:00:00"
            << "常规保养";
        // Without an id or an item, store and time alone must match, with an empty history type.
        QTest::newRow("no id, no item") << QByteArray(R"({"status":1,"msg":"预约成功"})") << false << QString()
                                        << "2030-05-06 10:00"
                                        << "";
    }
    void calendarEntryMatchesTheHistory()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, withItems);
        QFETCH(QString, historyId);
        QFETCH(QString, historyTime);
        QFETCH(QString, historyType);
        f->route(QStringLiteral("a=save"), answer);
        if (!withItems)
            f->route(QStringLiteral("a=get_reserve_type"), QByteArray(), 0, 500);
        ShopWantViewController *form = openStoreForm();
        QVERIFY(loaded(form));
        fill(form, QStringLiteral("2030-05-06 10:00"), QStringLiteral("王五"), QStringLiteral("13800138000"));
        QVERIFY(!submit(form).isEmpty());
        QTRY_COMPARE(ActionSheet::visibleSheets().size(), 1);
        QVERIFY(form->bookedEvent());

        AdvisorHistoryModel booking;
        booking.setId(historyId);
        booking.setShopId(QStringLiteral("88"));
        booking.setName(QStringLiteral("鹿鸣汽车杭州西湖店"));
        booking.setTime(historyTime);
        booking.setType(historyType);
        // fromHistory returns no event when it cannot build one, hence the check before use.
        const std::optional<AppointmentEvent> fromHistory = AppointmentEvent::fromHistory(booking);
        QVERIFY(fromHistory);
        // The same booking must give the same uid and the same file name. Exporting twice then
        // names one entry.
        QCOMPARE(form->bookedEvent()->uid, fromHistory->uid);
        QCOMPARE(IcsCalendar::fileName(*form->bookedEvent()), IcsCalendar::fileName(*fromHistory));
        // Another booking is another entry.
        AdvisorHistoryModel other = booking;
        // Without an id the time tells bookings apart, so the time changes. With an id only the id
        // changes, and the store and time are kept.
        if (historyId.isEmpty())
            other.setTime(QStringLiteral("2030-05-06 11:00"));
        else
            other.setId(QStringLiteral("78"));
        QVERIFY(AppointmentEvent::fromHistory(other)->uid != form->bookedEvent()->uid);
    }

    // The module form's entry has its store's address: from the store records
    // when they hold the store, else from the store's detail on the platform.
    void moduleFormEntryHasTheAddress_data()
    {
        // "inRecords" puts the store into the fixture's store records. "detailRequests" is how
        // many store detail requests are expected.
        QTest::addColumn<bool>("inRecords");
        QTest::addColumn<int>("detailStatus");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("detailRequests");
        // Found in the records, so no detail request is made.
        QTest::newRow("store records") << true << 200 << "杭州市西湖区文三路88号" << 0;
        // Not in the records: one detail request is made, and its address is used.
        QTest::newRow("store detail") << false << 200 << "杭州市西湖区保俶路1号" << 1;
        // The detail request fails, so the entry has no address and no LOCATION line.
        QTest::newRow("detail failed") << false << 500 << "" << 1;
    }
    void moduleFormEntryHasTheAddress()
    {
        QFETCH(bool, inRecords);
        QFETCH(int, detailStatus);
        QFETCH(QString, address);
        QFETCH(int, detailRequests);
        if (inRecords) {
            // The wanted store "101" is second in the records, so it must be found by id, not by
            // position.
            auto other = std::make_shared<CompanyModel>();
            other->setId(QStringLiteral("102"));
            other->setAddress(QStringLiteral("杭州市滨江区江南大道1号"));
            auto shop = std::make_shared<CompanyModel>();
            shop->setId(QStringLiteral("101"));
            shop->setAddress(QStringLiteral("杭州市西湖区文三路88号"));
            f->lists()->setCompanyArray({other, shop});
        }
        // The detail answer carries an address that differs from the records. This shows which
        // source was used.
        f->route(QStringLiteral("a=get_shop_info"),
                 QByteArray(R"({"status":1,"msg":"","value":{"id":"101","address":"杭州市西湖区保俶路1号"}})"), 0,
                 detailStatus);
        WantAdvisorViewController *form = openModule();
        QVERIFY(loaded(form));
        // The booking is made for "101" only once the city list has settled on it.
        QTRY_COMPARE_WITH_TIMEOUT(form->currentModel()->shopid(), QStringLiteral("101"), kWaitMs);
        NoticeProbe own(form->noticeView());
        fill(form, QStringLiteral("2030-05-06 10:00"), QStringLiteral("王五"), QStringLiteral("13800138000"));
        QVERIFY(!submit(form).isEmpty());
        // The wait is longer here because the offer can depend on the detail request finishing
        // first.
        QTRY_COMPARE_WITH_TIMEOUT(ActionSheet::visibleSheets().size(), 1, kWaitMs);
        QVERIFY(form->bookedEvent());
        QCOMPARE(form->bookedEvent()->address, address);
        const QByteArray document = IcsCalendar::document(*form->bookedEvent());
        // The CRLF prefix means LOCATION must start a line of its own in the iCalendar text. It is
        // present only when there is an address.
        QCOMPARE(document.contains("\r\nLOCATION:"), !address.isEmpty());
        if (!address.isEmpty())
            QVERIFY(document.contains(("LOCATION:" + address).toUtf8()));
        QCOMPARE(f->requestsFor(QStringLiteral("a=get_shop_info")), detailRequests);
        if (detailRequests)
            QCOMPARE(AppointmentsFixture::value(f->lastTargetFor(QStringLiteral("a=get_shop_info")),
                                                QStringLiteral("shop_id")),
                     QStringLiteral("101"));
        // The booking went through: a failed look-up tells nothing.
        QCOMPARE(own.texts(), QStringList{"预约成功"});
        QVERIFY(f->notices.texts().isEmpty());
    }

    void datePanel()
    {
        WantAdvisorViewController *form = openModule();
        QVERIFY(loaded(form));
        DatePickerPanel *panel = form->datePanel();
        QVERIFY(!panel->isShown());
        // The name field takes focus first, so the check below can show that opening the panel
        // ends editing.
        form->nameField()->setFocus();
        // The panel opens at about the current time. The lower bound drops the seconds of a point
        // one minute back. From 10:00:30, for example, before is 09:59:30 and the bound is
        // 09:59:00.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
        QTest::mouseClick(form->dateButton(), Qt::LeftButton);
        QVERIFY(panel->isShown());
        // A sheet at the foot of the form, over all of it, dimmed.
        QTRY_VERIFY(panel->isVisible() && panel->sheet()->geometry().bottom() == panel->height() - 1);
        // The panel covers the form's whole content view. The sheet is its lower kHeight pixels.
        QCOMPARE(panel->geometry(), form->contentView()->rect());
        QCOMPARE(panel->sheet()->height(), DatePickerPanel::kHeight);
        QCOMPARE(panel->mode(), DatePickerPanel::Mode::DateAndTime);
        QVERIFY(panel->date() >= before.addSecs(-before.time().second()) &&
                panel->date() <= QDateTime::currentDateTime());
        QVERIFY(!form->editingField());
        QCOMPARE(form->scrollView()->verticalScrollBar()->value(), AppointmentFormViewController::kScrollToY);

        // The date button switches to date only and hides the hour and minute wheels. The time
        // button brings them back.
        QTest::mouseClick(panel->dateButton(), Qt::LeftButton);
        QCOMPARE(panel->mode(), DatePickerPanel::Mode::Date);
        QVERIFY(panel->column(DatePickerPanel::Hour)->isHidden());
        QVERIFY(panel->column(DatePickerPanel::Minute)->isHidden());
        QTest::mouseClick(panel->timeButton(), Qt::LeftButton);
        QCOMPARE(panel->mode(), DatePickerPanel::Mode::DateAndTime);
        QVERIFY(panel->column(DatePickerPanel::Hour)->isVisible());
        QVERIFY(panel->column(DatePickerPanel::Minute)->isVisible());

        // A date set and then cancelled never reaches the field.
        panel->setDate(QDateTime(QDate(2030, 12, 24), QTime(9, 30)));
        QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
        QVERIFY(!panel->isShown());
        QTRY_VERIFY(!panel->isVisible());
        QVERIFY(form->dateField()->text().isEmpty());

        form->dateBtnPressed();
        panel->setDate(QDateTime(QDate(2030, 12, 24), QTime(9, 30)));
        QTest::mouseClick(panel->doneButton(), Qt::LeftButton);
        // "Done" writes "yyyy-MM-dd HH:mm", with the hour and minute padded to two digits.
        QCOMPARE(form->dateField()->text(), QStringLiteral("2030-12-24 09:30"));
        QTRY_VERIFY(!panel->isVisible());

        // Editing a field puts the panel away; Return in the name moves to the mobile.
        form->dateBtnPressed();
        QVERIFY(panel->isShown());
        form->nameField()->setFocus();
        // A FocusIn event is sent explicitly, so the form sees the focus change whether or not the
        // window is active.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(form->nameField(), &focusIn);
        QTRY_VERIFY(!panel->isShown());
        QCOMPARE(form->editingField(), form->nameField());
        // Return in the name field moves editing to the mobile field, and the keyboard switches to
        // the number pad.
        QTest::keyClick(form->nameField(), Qt::Key_Return);
        QCOMPARE(form->editingField(), form->mobileField());
        QCOMPARE(form->keyboardView()->mode(), SoftKeyboardView::Mode::NumberPad);
    }

    // The wheels: their rows and limits, the days following the month.
    void wheelRows_data()
    {
        // "start" is set first, then the month wheel is turned to "month". "days" is the day count
        // that month should show, and "written" is the text "Done" should produce.
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("written");
        // The day 31 does not exist in February 2030, so the day becomes 28.
        QTest::newRow("31 January to February")
            << QDateTime(QDate(2030, 1, 31), QTime(8, 0)) << 2 << 28 << "2030-02-28 08:00";
        // 2028 is a leap year, so February has 29 days and the day becomes 29.
        QTest::newRow("to a leap February")
            << QDateTime(QDate(2028, 1, 31), QTime(8, 0)) << 2 << 29 << "2028-02-29 08:00";
        QTest::newRow("31 March to April")
            << QDateTime(QDate(2030, 3, 31), QTime(23, 59)) << 4 << 30 << "2030-04-30 23:59";
        // Day 15 exists in December, so it is kept.
        QTest::newRow("15 November to December")
            << QDateTime(QDate(2030, 11, 15), QTime(0, 5)) << 12 << 31 << "2030-12-15 00:05";
        // Years below 1970 are clamped to the first year row; the month and day are unchanged.
        QTest::newRow("before the first year")
            << QDateTime(QDate(1969, 7, 1), QTime(9, 0)) << 7 << 31 << "1970-07-01 09:00";
        // Years above 2099 are clamped to the last year row.
        QTest::newRow("after the last year")
            << QDateTime(QDate(2100, 6, 30), QTime(9, 0)) << 6 << 30 << "2099-06-30 09:00";
    }
    void wheelRows()
    {
        QFETCH(QDateTime, start);
        QFETCH(int, month);
        QFETCH(int, days);
        QFETCH(QString, written);
        WantAdvisorViewController *form = openModule();
        QVERIFY(loaded(form));
        DatePickerPanel *panel = form->datePanel();
        auto texts = [panel](DatePickerPanel::Column c) { return panel->column(c)->texts(); };
        // 1970 to 2099 inclusive is 2099 - 1970 + 1 = 130 rows.
        QCOMPARE(texts(DatePickerPanel::Year).size(), 130);
        QCOMPARE(texts(DatePickerPanel::Year).first(), QStringLiteral("1970年"));
        QCOMPARE(texts(DatePickerPanel::Year).last(), QStringLiteral("2099年"));
        QCOMPARE(texts(DatePickerPanel::Month).size(), 12);
        QCOMPARE(texts(DatePickerPanel::Month).first(), QStringLiteral("1月"));
        QCOMPARE(texts(DatePickerPanel::Month).last(), QStringLiteral("12月"));
        QCOMPARE(texts(DatePickerPanel::Hour).size(), 24);
        QCOMPARE(texts(DatePickerPanel::Hour).first(), QStringLiteral("00时"));
        QCOMPARE(texts(DatePickerPanel::Hour).last(), QStringLiteral("23时"));
        QCOMPARE(texts(DatePickerPanel::Minute).size(), 60);
        QCOMPARE(texts(DatePickerPanel::Minute).last(), QStringLiteral("59分"));

        form->dateBtnPressed();
        panel->setDate(start);
        // Wheel rows are zero-based, so month 2 is row 1.
        panel->column(DatePickerPanel::Month)->scrollToRow(month - 1);
        // Turning the wheel settles over time, so the day count is read only after the month row
        // is current.
        QTRY_COMPARE(panel->column(DatePickerPanel::Month)->currentRow(), month - 1);
        QCOMPARE(texts(DatePickerPanel::Day).size(), days);
        QCOMPARE(texts(DatePickerPanel::Day).last(), QStringLiteral("%1日").arg(days));
        QTest::mouseClick(panel->doneButton(), Qt::LeftButton);
        QCOMPARE(form->dateField()->text(), written);
    }

    // Wheels turned by taps on their rows; "确定" writes what they show,
    // "取消" and a tap on the dimmed form leave the field as it was.
    void wheelChoice()
    {
        WantAdvisorViewController *form = openModule();
        QVERIFY(loaded(form));
        DatePickerPanel *panel = form->datePanel();
        form->dateBtnPressed();
        panel->setDate(QDateTime(QDate(2030, 5, 6), QTime(10, 0)));
        // The sheet has to finish sliding in before taps, so each row rect maps to where that row
        // really is.
        QTRY_COMPARE(panel->sheet()->y(), panel->height() - DatePickerPanel::kHeight);
        // Two rows below the band on the day wheel, one above on the hour, one below on the minute.
        const QList<QPair<DatePickerPanel::Column, int>> taps = {
            {DatePickerPanel::Day, 7}, {DatePickerPanel::Hour, 9}, {DatePickerPanel::Minute, 1}};
        // From 6 May at 10:00, the rows work out as follows. Day row 7 is the 8th (day 6 is row
        // 5). Hour row 9 is 09 (10 is row 10). Minute row 1 is 01 (00 is row 0). Together they
        // give "2030-05-08 09:01".
        for (const auto &[which, row] : taps) {
            WheelColumn *column = panel->column(which);
            // A tap on a row that is off the centre band turns the wheel to that row.
            QTest::mouseClick(column, Qt::LeftButton, Qt::NoModifier, column->rowRect(row).center());
            QTRY_COMPARE(column->currentRow(), row);
        }
        QTest::mouseClick(panel->doneButton(), Qt::LeftButton);
        QCOMPARE(form->dateField()->text(), QStringLiteral("2030-05-08 09:01"));
        QTRY_VERIFY(!panel->isVisible());

        // Date only: the time the wheels hold goes with it.
        form->dateBtnPressed();
        panel->setDate(QDateTime(QDate(2031, 2, 3), QTime(7, 45)));
        // Switching to date only keeps the time the wheels hold, so 07:45 is still written.
        QTest::mouseClick(panel->dateButton(), Qt::LeftButton);
        QTest::mouseClick(panel->doneButton(), Qt::LeftButton);
        QCOMPARE(form->dateField()->text(), QStringLiteral("2031-02-03 07:45"));

        // Each round opens the panel, sets another date, and leaves without "Done". It uses "取消"
        // in the first round and a tap on the dimmed area above the sheet in the second. The field
        // must keep "2031-02-03 07:45".
        for (bool ground : {false, true}) {
            form->dateBtnPressed();
            QTRY_COMPARE(panel->sheet()->y(), panel->height() - DatePickerPanel::kHeight);
            panel->setDate(QDateTime(QDate(2032, 1, 1), QTime(12, 0)));
            if (ground)
                QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(160, panel->sheet()->y() / 2));
            else
                QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
            QVERIFY(!panel->isShown());
            QTRY_VERIFY(!panel->isVisible());
            QCOMPARE(form->dateField()->text(), QStringLiteral("2031-02-03 07:45"));
        }
    }

    // Date-and-time mode: five wheels side by side; date only: the three date
    // wheels take the whole width, no gap is left where the time was.
    void wheelLayout()
    {
        WantAdvisorViewController *form = openModule();
        QVERIFY(loaded(form));
        DatePickerPanel *panel = form->datePanel();
        form->dateBtnPressed();
        // The sheet has to finish sliding in before the wheel geometry is read.
        QTRY_COMPARE(panel->sheet()->y(), panel->height() - DatePickerPanel::kHeight);
        for (DatePickerPanel::Mode mode : {DatePickerPanel::Mode::DateAndTime, DatePickerPanel::Mode::Date}) {
            panel->setMode(mode);
            // Date-only mode shows the year, month and day wheels. The other mode also shows hour
            // and minute.
            const int count = mode == DatePickerPanel::Mode::Date ? 3 : 5;
            QRect previous;
            for (int c = 0; c < DatePickerPanel::ColumnCount; ++c) {
                WheelColumn *column = panel->column(DatePickerPanel::Column(c));
                QCOMPARE(column->isVisible(), c < count);
                // Hidden wheels are only checked for being hidden. Their geometry does not count
                // toward the layout.
                if (c >= count)
                    continue;
                const QRect r = column->geometry();
                // Each visible wheel sits below the button bar and inside the sheet, with the
                // fixed wheel height and at least 48 pixels of width.
                QVERIFY(r.top() >= DatePickerPanel::kBarHeight && r.bottom() < panel->sheet()->height());
                QCOMPARE(r.height(), WheelColumn::kHeight);
                QVERIFY(r.width() >= 48);
                if (!previous.isNull())
                    QVERIFY(r.left() > previous.right());
                // Each wheel must start to the right of the previous one, so the visible wheels do
                // not overlap and run left to right.
                previous = r;
            }
            // The last wheel reaches the sheet's right margin.
            QVERIFY2(previous.right() >= panel->sheet()->width() - 12, qPrintable(QString::number(previous.right())));
        }
    }

    // An accepted booking's message is shown on its own first; the calendar
    // offer comes once the notice has gone.
    void bookingMessageBeforeTheCalendarOffer_data()
    {
        // Runs the same check once for each form.
        QTest::addColumn<bool>("moduleForm");
        QTest::newRow("module form") << true;
        QTest::newRow("store form") << false;
    }
    void bookingMessageBeforeTheCalendarOffer()
    {
        QFETCH(bool, moduleForm);
        f->routeSave(QStringLiteral("预约成功，我们会尽快与您联系"));
        AppointmentFormViewController *form = nullptr;
        // The store form shows messages in the shared notice, and the module form in its own view.
        MessageView *notice = f->notice;
        if (moduleForm) {
            WantAdvisorViewController *module = openModule();
            // The module form's city request settles before the booking, so the offer timing is
            // not mixed with it.
            QVERIFY(waitForRequestSlot([module] { return module->cityRequest(); }, kWaitMs));
            notice = module->noticeView();
            form = module;
        } else {
            form = openStoreForm();
        }
        QVERIFY(loaded(form));
        fill(form, QStringLiteral("2030-05-06 10:00"), QStringLiteral("王五"), QStringLiteral("13800138000"));
        // Holds long enough to look between the message and the offer.
        const double saved = Durations::scale();
        Durations::setScale(0.25);
        const auto restore = qScopeGuard([saved] { Durations::setScale(saved); });
        // The real button is clicked, so the same path as a user's tap is followed.
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(waitForRequestSlot([form] { return form->advisorRequest(); }, kWaitMs));
        // Right after the answer the message is on screen and no sheet has shown yet.
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->titleStr(), QStringLiteral("预约成功，我们会尽快与您联系"));
        QVERIFY(ActionSheet::visibleSheets().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(ActionSheet::visibleSheets().size(), 1, kWaitMs);
        // By the time the offer appears, the message has gone.
        QVERIFY(notice->isHidden());
        QCOMPARE(ActionSheet::visibleSheets().first()->title(), QStringLiteral("添加到日历"));
    }

    // The history opened while the message shows: the offer does not come up
    // over it, but once the form is back.
    void calendarOfferWaitsForTheForm()
    {
        WantAdvisorViewController *form = openModule();
        QVERIFY(loaded(form));
        // An empty history answer, so the history screen opens with nothing to load.
        f->route(QStringLiteral("get_reserve_history"), EnvelopeText::make(1, QString(), QJsonArray()));
        fill(form, QStringLiteral("2030-05-06 10:00"), QStringLiteral("王五"), QStringLiteral("13800138000"));
        const double saved = Durations::scale();
        Durations::setScale(0.25);
        const auto restore = qScopeGuard([saved] { Durations::setScale(saved); });
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(waitForRequestSlot([form] { return form->advisorRequest(); }, kWaitMs));
        QVERIFY(ActionSheet::visibleSheets().isEmpty());
        // The right button opens the history while the booking message is still showing.
        QTest::mouseClick(form->right_Button(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AdvisorHistoryViewController *>(nav->topViewController()));
        // Past the hold the history is still alone on screen.
        QTest::qWait(Durations::hold(AppointmentFormViewController::kCalendarOfferDelayMs) + 100);
        QVERIFY(ActionSheet::visibleSheets().isEmpty());
        // Back on the form, the held offer appears after all.
        nav->popViewControllerAnimated(true);
        QTRY_COMPARE_WITH_TIMEOUT(ActionSheet::visibleSheets().size(), 1, kWaitMs);
        QVERIFY(nav->topViewController() == form);
    }

    // "我要预约" on a store's detail opens the store form for that store.
    void storeDetailBooksAtItsStore()
    {
        // The detail screen can open the booking form only when a booking factory is present.
        QVERIFY(ShopDetailViewController::hasBookingFactory());
        auto store = std::make_shared<CompanyModel>();
        store->setId(QStringLiteral("88"));
        store->setName(QStringLiteral("鹿鸣汽车杭州西湖店"));
        auto *detail = new ShopDetailViewController;
        detail->setCompanyModel(store);
        nav = std::make_unique<NavigationController>(detail, f->window.get());
        nav->setGeometry(0, 20, 320, 460);
        nav->show();
        f->window->show();
        // The detail rows are built after it shows; section 2, row 0 is the booking row.
        QTRY_VERIFY(detail->row(2, 0));
        QCOMPARE(detail->row(2, 0)->label(), QStringLiteral("我要预约"));
        QTest::mouseClick(detail->row(2, 0), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ShopWantViewController *>(nav->topViewController()));
        auto *form = qobject_cast<ShopWantViewController *>(nav->topViewController());
        // The form gets the same model object the detail screen holds, not a copy with equal
        // values.
        QVERIFY(form->currentModel() == store);
        QCOMPARE(form->storeLabel()->text(), QStringLiteral("鹿鸣汽车杭州西湖店"));
        QVERIFY(loaded(form));
        fill(form, QStringLiteral("2030-05-06 10:00"), QStringLiteral("王五"), QStringLiteral("13800138000"));
        // The booking goes to the store of the detail screen.
        QCOMPARE(AppointmentsFixture::value(submit(form), QStringLiteral("shopid")), QStringLiteral("88"));
    }

    // The store picked in the module form is preselected when it opens again.
    void storePreselection()
    {
        WantAdvisorViewController *form = openModule();
        // Store preselection starts once the city list has arrived.
        QVERIFY(waitForRequestSlot([form] { return form->cityRequest(); }, kWaitMs));
        // Cities without stores are left out; the first store of the first city.
        QCOMPARE(form->cityModelArray().size(), 2);
        QCOMPARE(form->cityModelArray().first()->cityname(), QStringLiteral("杭州"));
        QCOMPARE(f->lists()->cityArray().size(), 2);
        QCOMPARE(form->currentModel()->shopid(), QStringLiteral("101"));
        QCOMPARE(form->storeLabel()->text(), QStringLiteral("鹿鸣汽车杭州西湖店"));
        // currentShopname holds the store's id "101", not its name.
        QCOMPARE(f->lists()->currentShopname(), QStringLiteral("101"));
        QVERIFY(form->storeButton()->isVisible());

        // The picker sheet: another city, its first store, confirmed.
        QTest::mouseClick(form->storeButton(), Qt::LeftButton);
        QPointer<CitySelectSheet> sheet = form->storeSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->rowsInComponent(0), (QStringList{"杭州", "宁波"}));
        QCOMPARE(sheet->provinceIndex(), 0);
        // Row 1 of component 0 is the second city. Confirming takes its first store, "201", and
        // records it in the shared lists.
        sheet->didSelectRow(1, 0);
        sheet->confirm();
        QCOMPARE(form->storeLabel()->text(), QStringLiteral("鹿鸣汽车宁波鄞州店"));
        QCOMPARE(f->lists()->currentShopname(), QStringLiteral("201"));
        QCOMPARE(f->lists()->currentShop()->shopid(), QStringLiteral("201"));
        // Cancelling changes nothing.
        QTest::mouseClick(form->storeButton(), Qt::LeftButton);
        QVERIFY(form->storeSheet());
        // A different row is chosen and then cancelled. The label stays on the Ningbo store.
        form->storeSheet()->didSelectRow(0, 0);
        form->storeSheet()->cancel();
        QCOMPARE(form->storeLabel()->text(), QStringLiteral("鹿鸣汽车宁波鄞州店"));

        // The form is destroyed. The choice survives in the fixture's shared lists, which the next
        // module form reads.
        nav.reset();
        WantAdvisorViewController *again = openModule();
        QVERIFY(waitForRequestSlot([again] { return again->cityRequest(); }, kWaitMs));
        QCOMPARE(again->currentModel()->shopid(), QStringLiteral("201"));
        QCOMPARE(again->storeLabel()->text(), QStringLiteral("鹿鸣汽车宁波鄞州店"));
        QTest::mouseClick(again->storeButton(), Qt::LeftButton);
        QVERIFY(again->storeSheet());
        // The picker reopens on the stored store: the second city and its first store.
        QCOMPARE(again->storeSheet()->provinceIndex(), 1);
        QCOMPARE(again->storeSheet()->cityIndex(), 0);
        again->storeSheet()->cancel();
        fill(again, QStringLiteral("2030-05-06 10:00"), QStringLiteral("王五"), QStringLiteral("13800138000"));
        // The preselected store is the one booked.
        QCOMPARE(AppointmentsFixture::value(submit(again), QStringLiteral("shopid")), QStringLiteral("201"));
    }

    void noStores_data()
    {
        // Both rows leave no store to pick: a failed request, and a list whose one city has no
        // stores next to an empty entry.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("httpStatus");
        QTest::newRow("failed") << QByteArray() << 500;
        QTest::newRow("no city with stores")
            << QByteArray(R"({"status":1,"value":[{"cityname":"温州","cityshop":[]},""]})") << 200;
    }
    void noStores()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, httpStatus);
        // A stored store id from earlier, so clearing it can be observed.
        f->lists()->setCurrentShopname(QStringLiteral("101"));
        f->route(QStringLiteral("a=get_shop_city_list"), body, 0, httpStatus);
        WantAdvisorViewController *form = openModule();
        QVERIFY(waitForRequestSlot([form] { return form->cityRequest(); }, kWaitMs));
        QCOMPARE(form->storeLabel()->text(), QStringLiteral("暂无分店信息"));
        QVERIFY(!form->storeButton()->isVisible());
        // The store of an earlier list is not kept for the picker.
        QCOMPARE(f->lists()->currentShopname(), QStringLiteral(""));
        // A booking still goes out, with an empty store id.
        fill(form, QStringLiteral("2030-05-06 10:00"), QStringLiteral("王五"), QStringLiteral("13800138000"));
        const QByteArray target = submit(form);
        QVERIFY(AppointmentsFixture::keys(target).contains(QStringLiteral("shopid")));
        // "shopid" is still sent, with an empty value.
        QCOMPARE(AppointmentsFixture::value(target, QStringLiteral("shopid")), QString());
    }

    void historyButton()
    {
        WantAdvisorViewController *form = openModule();
        QVERIFY(loaded(form));
        f->route(QStringLiteral("get_reserve_history"), EnvelopeText::make(1, QString(), QJsonArray()));
        // The date panel is opened first, so the test can show that opening the history puts it
        // away.
        form->dateBtnPressed();
        QTest::mouseClick(form->right_Button(), Qt::LeftButton);
        QVERIFY(!form->datePanel()->isShown());
        // The history screen is pushed on top of the form.
        QTRY_VERIFY(qobject_cast<AdvisorHistoryViewController *>(nav->topViewController()));
    }
};

LUMENAR_TEST(TestBookingForms)

#include "tst_bookingforms.moc"
