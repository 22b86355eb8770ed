// The booking forms as the app shows them (font and style sheet): 提交 is
// the solid primary button of the other forms, the "?" buttons the small
// outlined secondary one, and the date panel's sheet lies over a dimmed form.
#include "AppointmentsFixture.h"
#include "support/WaitTimes.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"

#include "app/NavigationController.h"
#include "appointments/DatePickerPanel.h"
#include "appointments/ShopWantViewController.h"
#include "appointments/WantAdvisorViewController.h"
#include "stores/CompanyModel.h"
#include "widgets/Palette.h"

#include <QPushButton>
#include <QTest>

namespace {

// Maps a point given in w's own coordinates into window coordinates and reads that pixel from
// shot. So shot must be a grab of window, and w must lie inside window.
QColor pixelAt(const QImage &shot, QWidget *window, QWidget *w, QPoint local)
{
    return QColor(shot.pixel(w->mapTo(window, local)));
}

} // namespace

class TestBookingLook : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppointmentsFixture> f;
    // cleanup resets this before the fixture, so the controller is destroyed while the fixture's
    // window still exists.
    std::unique_ptr<NavigationController> nav;

    // Builds the module form with a title, or the store form primed with a company model (id 88
    // and a name). Either way the form is placed in a 320×460 navigation controller at y 20 inside
    // the fixture window. Callers still wait for exposure and for the form's requests.
    AppointmentFormViewController *open(bool moduleForm)
    {
        AppointmentFormViewController *form = nullptr;
        if (moduleForm) {
            form = new WantAdvisorViewController(QStringLiteral("预约保养"));
        } else {
            auto *shopForm = new ShopWantViewController;
            auto store = std::make_shared<CompanyModel>();
            store->setId(QStringLiteral("88"));
            store->setName(QStringLiteral("鹿鸣汽车杭州西湖店"));
            shopForm->initWithModel(store);
            form = shopForm;
        }
        // Assigning here destroys any controller left from an earlier call.
        nav = std::make_unique<NavigationController>(form, f->window.get());
        nav->setGeometry(0, 20, 320, 460);
        nav->show();
        f->window->show();
        return form;
    }

private Q_SLOTS:
    // Applies the app's font and style sheet once for the class, so the grabs show the forms as
    // the app does.
    void initTestCase() { LumenarAppDelegate::applyAppearance(); }
    void init()
    {
        // Each row gets a fresh fixture with canned answers for the item and city requests the
        // forms send.
        f = std::make_unique<AppointmentsFixture>();
        f->routeItems();
        f->routeCities();
    }
    void cleanup()
    {
        nav.reset();
        f.reset();
    }

    void buttons_data()
    {
        QTest::addColumn<bool>("moduleForm");
        QTest::newRow("module form") << true;
        QTest::newRow("store form") << false;
    }
    void buttons()
    {
        QFETCH(bool, moduleForm);
        AppointmentFormViewController *form = open(moduleForm);
        QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
        QVERIFY(waitForRequestSlot([form] { return form->typeRequest(); }, kWaitMs));
        // Only the module form has a city request and a store help button, so both are handled
        // only after the cast succeeds.
        if (auto *module = qobject_cast<WantAdvisorViewController *>(form))
            QVERIFY(waitForRequestSlot([module] { return module->cityRequest(); }, kWaitMs));
        QList<QPushButton *> helps{form->itemHelpButton()};
        if (auto *module = qobject_cast<WantAdvisorViewController *>(form))
            helps << module->storeHelpButton();
        QPushButton *submit = form->submitButton();
        // Zero margins are enough: the button only has to be inside the viewport for the grab to
        // include it.
        form->scrollView()->ensureWidgetVisible(submit, 0, 0);
        QWidget *window = f->window.get();
        QImage shot = window->grab().toImage();
        // Solid brand blue beside the text, white text in the middle band.
        const QPoint side(8, submit->height() / 2);
        // Samples 8 points in from each side at mid-height, clear of the centred text. Colours are
        // compared by name, so only RGB counts.
        QCOMPARE(pixelAt(shot, window, submit, side).name(), Palette::kBrand.name());
        QCOMPARE(pixelAt(shot, window, submit, QPoint(submit->width() - 8, submit->height() / 2)).name(),
                 Palette::kBrand.name());

        // One scroll serves all help buttons; the loop checks that each one is visible.
        form->scrollView()->ensureWidgetVisible(helps.first(), 0, 0);
        shot = window->grab().toImage();
        for (QPushButton *help : helps) {
            QVERIFY(help->isVisible());
            // The small button keeps its size; white inside a brand ring.
            QCOMPARE(help->size(),
                     QSize(AppointmentFormViewController::kHelpSide, AppointmentFormViewController::kHelpSide));
            // Five points in from the left edge at mid-height is inside the ring, so the pixel
            // must be white.
            QCOMPARE(pixelAt(shot, window, help, QPoint(5, help->height() / 2)).name(), QStringLiteral("#ffffff"));
            const QColor ring = pixelAt(shot, window, help, QPoint(help->width() / 2, 0));
            // The top-middle pixel lies on the ring. The check is loose, needing only blue more
            // than 40 above red, and prints the colour on failure.
            QVERIFY2(ring.blue() > ring.red() + 40, qPrintable(ring.name()));
        }
    }

    // The sheet over the form: the form above it dimmed, the sheet white.
    void datePanelOverADimmedForm()
    {
        AppointmentFormViewController *form = open(true);
        QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
        QVERIFY(waitForRequestSlot([form] { return form->typeRequest(); }, kWaitMs));
        QWidget *window = f->window.get();
        // The form's white margin left of the rows, above where the sheet comes.
        const QPoint ground(4, 150);
        // Window-coordinate sample taken before the panel opens, as the reference lightness.
        const QColor before(window->grab().toImage().pixel(ground));
        form->dateBtnPressed();
        DatePickerPanel *panel = form->datePanel();
        // The sheet has slid fully in once its y equals the panel height minus kHeight.
        QTRY_COMPARE(panel->sheet()->y(), panel->height() - DatePickerPanel::kHeight);
        const QImage shot = window->grab().toImage();
        const QColor dimmed(shot.pixel(ground));
        // Dimmed means at least 40 lightness units darker than the reference. Both colour names
        // are printed on failure.
        QVERIFY2(dimmed.lightness() < before.lightness() - 40, qPrintable(dimmed.name() + before.name()));
        // A point 2 in from the sheet's bottom-left corner must be white.
        QCOMPARE(pixelAt(shot, window, panel->sheet(), QPoint(2, panel->sheet()->height() - 2)).name(),
                 QStringLiteral("#ffffff"));
    }
};

LUMENAR_TEST(TestBookingLook)

#include "tst_bookinglook.moc"
