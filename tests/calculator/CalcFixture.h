#pragma once

// Shared set-up of the calculator screen tests: a fresh home, a shared store
// loaded from the shipped calculator.dat, a stub content API answering the
// factor refresh, and the calculator inside a navigation stack inside the
// three-pane container, on screen at phone size.

#include "support/EnvelopeText.h"
#include "support/JsonReply.h"
#include "support/StubServer.h"
#include "support/TestHome.h"

#include "service/UserModel.h"
#include "app/LumenarAppDelegate.h"
#include "app/ModelManager.h"
#include "calculator/CalculatorChoices.h"
#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "calculator/CalcTableView.h"
#include "calculator/InsurancePriceViewController.h"
#include "app/OutViewController.h"
#include "calculator/TaxPriceViewController.h"
#include "calculator/VTCalculatorViewController.h"
#include "platform/Defaults.h"
#include "support/WaitTimes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <memory>

namespace calc_test {

// A factor document unlike the shipped one, with numbers and numeric strings
// mixed, so that a refreshed record is recognisable.
inline QByteArray testFactors()
{
    return QByteArrayLiteral(R"({
      "compulsory": 950, "license": "500", "vehicle": 360, "purchase_rate": "0.1", "vat_rate": 0.17,
      "person": 50, "loss": "0.0128", "pilfer": "0.0045", "nature": "0.0015",
      "non_deductible": "0.2", "iability": 0.2,
      "glass_breakage": [{"type": 1, "rate": "0.002"}, {"type": "2", "rate": "0.0031"}],
      "third": [{"price": "710", "base": "5万"}, {"price": 1026, "base": "10万"}, {"price": "1270", "base": "20万"},
                {"price": 1721, "base": "50万"}, {"price": "2242", "base": "100万"}],
      "scratches": [
        {"payout_amount": "2000", "interval": [{"price": "400", "type": "30万以下"}, {"price": "850", "type": "50万以上"}, {"price": "585", "type": "30-50万"}]},
        {"payout_amount": 5000, "interval": [{"price": 570, "type": "30万以下"}, {"price": "1100", "type": "50万以上"}, {"price": "900", "type": "30-50万"}]},
        {"payout_amount": "10000", "interval": [{"price": "760", "type": "30万以下"}, {"price": "1500", "type": "50万以上"}, {"price": "1170", "type": "30-50万"}]},
        {"payout_amount": "20000", "interval": [{"price": "1140", "type": "30万以下"}, {"price": "2250", "type": "50万以上"}, {"price": "1780", "type": "30-50万"}]}
      ],
      "loan": [{"year": "1年", "month_rate": "0.00485"}, {"year": "2年", "month_rate": "0.00512"},
               {"year": "3年", "month_rate": "0.00512"}, {"year": "4年", "month_rate": 0.0054},
               {"year": "5年", "month_rate": "0.0054"}]
    })");
}

inline QByteArray envelope(const QByteArray &value, int status = 1)
{
    return EnvelopeText::wrap(value, status);
}

inline QByteArray shippedFactors()
{
    QFile f(QStringLiteral(LUMENAR_SOURCE_DIR "/resources/calculator.dat"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The factors read straight from a document, for the expected figures.
struct Factors
{
    float compulsory = 0, license = 0, vehicle = 0, purchase = 0, vat = 0;
    float loss = 0, pilfer = 0, nature = 0, nonDeductible = 0, liability = 0;
    QList<float> glass, third, payout, loan;
    QStringList thirdLabel;
    QList<QList<float>> scratch;

    static float number(const QJsonValue &v)
    {
        return v.isString() ? float(v.toString().toDouble()) : float(v.toDouble());
    }

    static Factors from(const QByteArray &document)
    {
        const QJsonObject o = QJsonDocument::fromJson(document).object();
        Factors f;
        f.compulsory = number(o["compulsory"]);
        f.license = number(o["license"]);
        f.vehicle = number(o["vehicle"]);
        f.purchase = number(o["purchase_rate"]);
        f.vat = number(o["vat_rate"]);
        f.loss = number(o["loss"]);
        f.pilfer = number(o["pilfer"]);
        f.nature = number(o["nature"]);
        f.nonDeductible = number(o["non_deductible"]);
        f.liability = number(o["iability"]);
        for (const QJsonValue &g : o["glass_breakage"].toArray())
            f.glass << number(g["rate"]);
        for (const QJsonValue &t : o["third"].toArray()) {
            f.third << number(t["price"]);
            f.thirdLabel << t["base"].toString();
        }
        for (const QJsonValue &s : o["scratches"].toArray()) {
            f.payout << number(s["payout_amount"]);
            QList<float> prices;
            for (const QJsonValue &i : s["interval"].toArray())
                prices << number(i["price"]);
            f.scratch << prices;
        }
        for (const QJsonValue &l : o["loan"].toArray())
            f.loan << number(l["month_rate"]);
        return f;
    }
};

// The user's choices as the tests set them.
struct Choices
{
    int third = 2, glass = 1, scratch = 2;
    int excluded = 0; // bits: 1 loss, 2 pilfer, 4 nature, 8 non-deductible, 16 liability
    int person = 50;
    int ratio = 0, years = 0;

    bool loss() const { return !(excluded & 1); }
    bool pilfer() const { return !(excluded & 2); }
    bool nature() const { return !(excluded & 4); }
    bool nonDeductible() const { return !(excluded & 8); }
    bool liability() const { return !(excluded & 16); }

    void apply(CalculatorChoices *s) const
    {
        s->setTypeTreparation(third);
        s->setTypeTplaceOfOrigin(glass);
        s->setTypeTbodyScratches(scratch);
        s->setTypeTlossCategory(loss() ? 0 : 1);
        s->setTypeTpilferCategory(pilfer() ? 0 : 1);
        s->setTypeTnatureCategory(nature() ? 0 : 1);
        s->setTypeTnondeductibleCategory(nonDeductible() ? 0 : 1);
        s->setTypeTliabilityCategory(liability() ? 0 : 1);
        s->setPersonPrice(person);
        s->setTypeTfirstPeyFor(ratio);
        s->setTypeTperforyear(years);
    }
};

// The figures written out from the formulas, in single precision.
struct Expected
{
    float D = 0, E = 0, F = 0, G = 0, H = 0, N = 0, J = 0, Z = 0, Q = 0;
    float T = 0, purchaseTax = 0, S = 0;

    Expected(const Factors &f, const Choices &c, float L, int bracket)
    {
        D = c.third > 0 ? f.third.value(c.third - 1) : 0.0f;
        E = c.loss() ? f.loss : 0.0f;
        F = c.pilfer() ? f.pilfer : 0.0f;
        G = c.nonDeductible() ? f.nonDeductible : 0.0f;
        H = c.nature() ? f.nature : 0.0f;
        N = c.liability() ? f.liability : 0.0f;
        J = c.glass > 0 ? f.glass.value(c.glass - 1) : 0.0f;
        Z = c.scratch > 0 ? f.scratch.value(c.scratch - 1).value(bracket) : 0.0f;
        Q = float(c.person);
        purchaseTax = f.purchase * L / (1.0f + f.vat);
        T = purchaseTax + f.license + f.vehicle + f.compulsory;
        const float K = D + E * L;
        S = K + F * L + J * L + H * L + G * K + N * D + Q + Z;
    }
};

struct LoanFigures
{
    float down = 0, total = 0, monthly = 0, extra = 0, wan = 0;

    // P, T and I as the screen reads them back from its texts.
    LoanFigures(const Factors &f, const Choices &c, float P, float T, float I)
    {
        const float ratios[] = {0.3f, 0.4f, 0.5f, 0.6f};
        const float d = ratios[c.ratio];
        const int n = c.years + 1;
        const float r = f.loan.value(c.years);
        const float X = powf(1.0f + r, float(12 * n));
        const float B = (1.0f - d) * P;
        const float M = (X - 1.0f) != 0.0f ? r * B * X / (X - 1.0f) : B / float(12 * n);
        monthly = M;
        down = d * P + T + I;
        total = d * P + T + I + M * float(12 * n);
        extra = M * float(12 * n) - B;
        wan = total / 10000.0f;
    }
};

// What C's "%.0f" and "%.2f" print for a float, worked out here without any
// formatter: a float is exact in a double and so is its product with 100, so
// rint (round to nearest, ties to even) rounds the exact value, as C does.
// A zero prints without its minus sign.
inline QString cRound(float v, int decimals)
{
    Q_ASSERT(decimals == 0 || decimals == 2);
    const qint64 scale = decimals == 2 ? 100 : 1;
    const qint64 units = qint64(std::rint(double(v) * double(scale)));
    const qint64 magnitude = units < 0 ? -units : units;
    QString text = QString::number(magnitude / scale);
    if (decimals == 2)
        text += QLatin1Char('.') + QString::number(magnitude % scale).rightJustified(2, QLatin1Char('0'));
    return units < 0 ? QLatin1Char('-') + text : text;
}

inline QString cText(const char *prefix, float v, int decimals, const char *suffix)
{
    return QString::fromUtf8(prefix) + cRound(v, decimals) + QString::fromUtf8(suffix);
}

inline QString yuan(float v)
{
    return cRound(v, 0) + QStringLiteral("元");
}
// The whole-yuan figure a "%.0f元" text stands for.
inline float shown(float v)
{
    return float(std::rint(double(v)));
}

class Fixture
{
public:
    explicit Fixture(const StubServer::Reply &factorReply = {}, bool withUser = false)
        : home(std::make_unique<TestHome>())
    {
        server.route(QStringLiteral("/api.php"), QStringLiteral("a=get_car_factor"), factorReply);
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), server.url(QString()).toString());
        if (withUser) {
            delegate = std::make_unique<LumenarAppDelegate>();
            delegate->setUserModel(std::make_unique<UserModel>());
        }
        store = std::make_unique<ModelManager>();
    }

    ~Fixture()
    {
        container.reset();
        store.reset();
        delegate.reset();
        home.reset();
    }

    static StubServer::Reply reply(const QByteArray &body, int status = 200)
    {
        return JsonReply::make(body, 0, status);
    }

    // Opens the calculator as the menu does and waits for the factor refresh.
    VTCalculatorViewController *open(const QString &name = QStringLiteral("购车计算"), bool waitRefresh = true)
    {
        // As the menu does it: the container is on screen, the new module
        // screen arrives in a new stack and loads while already visible.
        container = std::make_unique<RSwipeViewController>();
        container->resize(320, 460);
        container->show();
        calc = new VTCalculatorViewController(name);
        nav = new NavigationController(calc);
        nav->setNavigationBarHidden(true);
        container->setRootViewController(nav);
        container->setPanType(PanType::LeftOnly);
        container->activateWindow();
        if (!QTest::qWaitForWindowActive(container.get()))
            qWarning("calculator window not active");
        if (waitRefresh && !QTest::qWaitFor([&] { return calc->request() && calc->request()->isFinished(); }, kWaitMs))
            qWarning("factor refresh did not end");
        return calc;
    }

    QLineEdit *field() const { return calc->Tag() == 1 ? calc->textField_TCredit() : calc->textField_TFull(); }
    QLabel *taxLabel() const { return calc->Tag() == 1 ? calc->Taxlabel_TCredit() : calc->Taxlabel_TFull(); }
    QLabel *insuranceLabel() const
    {
        return calc->Tag() == 1 ? calc->InsuranceLaebl_TCredit() : calc->InsuranceLaebl_TFull();
    }

    // Replaces the price as a user would: select everything, type.
    void typePrice(const QString &text)
    {
        QLineEdit *f = field();
        QTest::mouseClick(f, Qt::LeftButton);
        f->selectAll();
        if (text.isEmpty())
            QTest::keyClick(f, Qt::Key_Backspace);
        else
            QTest::keyClicks(f, text);
    }

    // A tap on the calculator's background, below its tables.
    void endEditingByBackground()
    {
        QWidget *content = calc->contentView();
        QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(content->width() / 2, content->height() - 6));
    }

    // A tap on the row's label (not on a control).
    static void tapRow(QWidget *row) { QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2)); }

    template <class T>
    T *waitTop()
    {
        T *top = nullptr;
        const bool arrived = QTest::qWaitFor(
            [&] {
                top = qobject_cast<T *>(nav->topViewController());
                return top && !nav->isTransitioning();
            },
            kWaitMs);
        return arrived ? top : nullptr;
    }

    // Ends editing and opens the insurance breakdown (the last input row).
    InsurancePriceViewController *openInsurance()
    {
        endEditingByBackground();
        tapRow(calc->inputRows().last());
        return waitTop<InsurancePriceViewController>();
    }

    bool waitBackAtCalculator()
    {
        return QTest::qWaitFor([&] { return nav->topViewController() == calc && !nav->isTransitioning(); }, kWaitMs);
    }

    std::unique_ptr<TestHome> home;
    StubServer server;
    std::unique_ptr<LumenarAppDelegate> delegate;
    std::unique_ptr<ModelManager> store;
    // The calculator's launch state the store made.
    CalculatorChoices *choices() const { return CalculatorChoices::sharedInstance(); }
    std::unique_ptr<RSwipeViewController> container;
    NavigationController *nav = nullptr;
    VTCalculatorViewController *calc = nullptr;
};

// The popup currently shown over a screen, if any.
inline OutViewController *popupOver(QWidget *screen)
{
    for (OutViewController *p : screen->findChildren<OutViewController *>()) {
        if (p->isVisible())
            return p;
    }
    return nullptr;
}

} // namespace calc_test
