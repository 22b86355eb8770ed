// One keystroke in the calculator's price field, as the user types: the key
// event through the field and its validator, the recomputation of taxes,
// insurance and results, and the shown figures updated (labels and layout).
// The repaint that follows is measured apart. Main-thread CPU time (see
// BenchFigures.h). Both modes (full payment and
// loan), the screen inside its navigation stack and container at phone size
// on the offscreen platform; the shipped factors.
//
// Usage: lumenar-bench-calculator [keystrokes per mode, default 3000]
#include "BenchFigures.h"

#include "support/StubServer.h"
#include "support/TestHome.h"

#include "app/LumenarAppDelegate.h"
#include "app/ModelManager.h"
#include "calculator/CalculatorChoices.h"
#include "calculator/CalculatorFactors.h"
#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "calculator/CarCostCalculation.h"
#include "calculator/VTCalculatorViewController.h"
#include "platform/Defaults.h"
#include "service/HttpRequest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

constexpr double kTargetUs = 50;

// Digits typed up to six, then erased again: every step is one keystroke.
Qt::Key keyAt(int i)
{
    const int step = i % 12;
    static const Qt::Key digits[] = {Qt::Key_1, Qt::Key_5, Qt::Key_8, Qt::Key_0, Qt::Key_3, Qt::Key_7};
    return step < 6 ? digits[step] : Qt::Key_Backspace;
}

bool measureMode(VTCalculatorViewController *calc, bool loan, int keystrokes)
{
    QLineEdit *field = loan ? calc->textField_TCredit() : calc->textField_TFull();
    QTest::mouseClick(field, Qt::LeftButton);
    field->setFocus();
    field->clear();
    QApplication::processEvents();

    BenchFigures::Samples keystroke;
    BenchFigures::Samples repaint;
    for (int i = 0; i < keystrokes; ++i) {
        const Qt::Key key = keyAt(i);
        keystroke.measure([&] { QTest::keyClick(field, key); });
        // The repaint of what the keystroke changed, as the event loop runs it.
        repaint.measure([] { QApplication::processEvents(); });
    }
    if (field->text().isEmpty() && calc->resultTexts().isEmpty())
        return false;

    const QByteArray name = QByteArray("calculator keystroke, ") + (loan ? "loan" : "full payment");
    const bool met = keystroke.report(name.constData(), "us", 1, kTargetUs);
    std::printf("  %s: then the event loop's turn (repaint of the changes): median %.0f us, p95 %.0f us CPU\n",
                loan ? "loan" : "full payment", BenchFigures::median(repaint.cpu),
                BenchFigures::percentile(repaint.cpu, 95));
    return met;
}

void measureFormulas()
{
    const std::shared_ptr<const CalculatorModel> &factors = CalculatorFactors::sharedInstance()->calcuatorModel();
    const CarCostCalculation calc(factors ? std::optional<CalculatorModel>(*factors) : std::nullopt,
                                  CalculatorChoices::sharedInstance()->choices());
    constexpr int kRounds = 20000;
    float sink = 0;
    BenchFigures::Samples run;
    run.measure([&] {
        for (int i = 0; i < kRounds; ++i) {
            const float price = float(100000 + i);
            const float t = calc.taxTotal(price);
            const float s = calc.insuranceTotal(price);
            sink += calc.loan(price, t, s).monthly;
        }
    });
    std::printf("  formulas alone (taxes, insurance, loan): %.3f us CPU a price (checksum %.0f)\n",
                run.cpu.front() / kRounds, double(sink) / kRounds);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int keystrokes = argc > 1 ? qMax(12, QByteArray(argv[1]).toInt()) : 3000;
    TestHome::initProcess();
    TestHome home;
    LumenarAppDelegate::applyAppearance();
    // The factor refresh gets no factors: the shipped ones stay.
    StubServer stub;
    Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), stub.url(QString()).toString());
    auto store = std::make_unique<ModelManager>();

    auto container = std::make_unique<RSwipeViewController>();
    container->resize(320, 460);
    container->show();
    auto *calc = new VTCalculatorViewController(QStringLiteral("购车计算"));
    auto *nav = new NavigationController(calc);
    nav->setNavigationBarHidden(true);
    container->setRootViewController(nav);
    container->activateWindow();
    if (!QTest::qWaitForWindowExposed(container.get()) ||
        !QTest::qWaitFor([&] { return calc->request() && calc->request()->isFinished(); }, 5000)) {
        std::fprintf(stderr, "the calculator did not open\n");
        return 2;
    }

    bool met = measureMode(calc, false, keystrokes);
    QTest::mouseClick(calc->TCreditBtn(), Qt::LeftButton);
    met = measureMode(calc, true, keystrokes) && met;
    measureFormulas();

    container.reset();
    store.reset();
    return met ? 0 : 1;
}
