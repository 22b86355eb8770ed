/*
 * Builds and drives the itemised commercial insurance screen: a ten-row table whose first row, the
 * total, stays pinned, with a premium per cover, round toggle buttons for five covers, three
 * buttons that open option lists, and a digits-only passenger amount field. Every button press,
 * every option-list selection (which arrives as the refshInsurance notification) and the end of
 * each passenger edit lead to reloadData. reloadData recomputes all amounts from the shared
 * CalculatorChoices store through CarCostCalculation, using the stored model and car price. The
 * passenger field's focus events, seen through the event filter, show and hide a number pad and
 * write the typed amount back to the store. buildTable must run before reloadData, which returns
 * early until the table exists.
 */
#include "calculator/InsurancePriceViewController.h"

#include "calculator/CalculatorChoices.h"
#include "app/NavigationController.h"
#include "calculator/CalcTableView.h"
#include "calculator/CarCostCalculation.h"
#include "app/OutViewController.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationName.h"
#include "service/JsonValues.h"
#include "widgets/FieldEditEvent.h"
#include "widgets/Palette.h"
#include "widgets/SoftKeyboardView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
constexpr int kInsuranceMargin = 12;
constexpr int kInsuranceLabelWidth = 122;
// Logical side of the toggle icon; togglePixmap draws in this 22-unit coordinate space, and the
// check mark's path coordinates assume it.
constexpr int kToggleIconSize = 22;

const QColor kToggleOff(0xC4, 0xC8, 0xCE);

// Draws one toggle state at the given device pixel ratio. The pixmap holds 22*dpr physical pixels,
// for example 66 at dpr 3, but with its ratio set it paints in 22-unit logical coordinates, so one
// box and one check path serve every density.
QPixmap togglePixmap(bool selected, qreal dpr)
{
    QPixmap pixmap(QSize(kToggleIconSize, kToggleIconSize) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    // A transparent fill lets the row behind show through the corners outside the circle.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1.5 inset keeps the unselected state's 1.6-wide ring, which extends 0.8 outside the box,
    // inside the pixmap edge.
    const QRectF box(1.5, 1.5, kToggleIconSize - 3, kToggleIconSize - 3);
    if (selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::kBrand);
        p.drawEllipse(box);
        QPainterPath check;
        check.moveTo(6.5, 11.5);
        check.lineTo(9.8, 14.8);
        check.lineTo(15.8, 8.0);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(check);
    } else {
        p.setPen(QPen(kToggleOff, 1.6));
        p.setBrush(Qt::white);
        p.drawEllipse(box);
    }
    return pixmap;
}

// Bundles the toggle at 1x, 2x and 3x so QIcon can pick the pixmap that matches the screen's
// density instead of scaling a single one.
QIcon toggleIcon(bool selected)
{
    QIcon icon;
    for (qreal dpr : {1.0, 2.0, 3.0})
        icon.addPixmap(togglePixmap(selected, dpr));
    return icon;
}

// Which toggle flips which of the calculator choices.
struct ToggleChoice
{
    // Member-function pointers into CalculatorChoices; both are null for a tag that is not a
    // toggle.
    int (CalculatorChoices::*get)() const;
    void (CalculatorChoices::*set)(int);
};

// Maps each of the five toggle tags to its getter/setter pair. Any other tag, including TagThird,
// TagGlass and TagScratches, gets a null pair, which btnPressend checks before calling through it.
ToggleChoice toggleFor(int tag)
{
    switch (tag) {
    case InsurancePriceViewController::TagLoss:
        return {&CalculatorChoices::typeTlossCategory, &CalculatorChoices::setTypeTlossCategory};
    case InsurancePriceViewController::TagPilfer:
        return {&CalculatorChoices::typeTpilferCategory, &CalculatorChoices::setTypeTpilferCategory};
    case InsurancePriceViewController::TagNature:
        return {&CalculatorChoices::typeTnatureCategory, &CalculatorChoices::setTypeTnatureCategory};
    case InsurancePriceViewController::TagNonDeductible:
        return {&CalculatorChoices::typeTnondeductibleCategory, &CalculatorChoices::setTypeTnondeductibleCategory};
    case InsurancePriceViewController::TagLiability:
        return {&CalculatorChoices::typeTliabilityCategory, &CalculatorChoices::setTypeTliabilityCategory};
    default: return {nullptr, nullptr};
    }
}
} // namespace

InsurancePriceViewController::InsurancePriceViewController(QWidget *parent)
    : BaseViewController(parent)
{
}

// Unregisters the observer so no later refshInsurance post reaches a destroyed object, and deletes
// any option list still open; m_OutViewVC is a QPointer, so it is null if the list has already
// deleted itself.
InsurancePriceViewController::~InsurancePriceViewController()
{
    NotificationCenter::instance().removeObserver(this);
    // The field exists only once buildTable has run.
    if (m_personField)
        m_personField->removeEventFilter(this);
    if (m_OutViewVC)
        delete m_OutViewVC.data();
}

OutViewController *InsurancePriceViewController::OutViewVC() const
{
    return m_OutViewVC;
}

// Texts of the third-party option list. reloadData also uses them as a fallback label, looked up
// by the stored index, so an entry's position is the value that gets stored.
const QStringList &InsurancePriceViewController::thirdTexts()
{
    static const QStringList texts{QStringLiteral("0"),    QStringLiteral("5万"),  QStringLiteral("10万"),
                                   QStringLiteral("20万"), QStringLiteral("50万"), QStringLiteral("100万")};
    return texts;
}

// Index 0 ("not chosen") is also the text reloadData shows when there is no glass cover or the
// stored index is out of range.
const QStringList &InsurancePriceViewController::glassTexts()
{
    static const QStringList texts{QStringLiteral("不选"), QStringLiteral("国产"), QStringLiteral("进口")};
    return texts;
}

// Used only by the scratch option list; reloadData labels the scratch button from the
// calculation's payout, not from these texts.
const QStringList &InsurancePriceViewController::scratchTexts()
{
    static const QStringList texts{QStringLiteral("不选"), QStringLiteral("2000"), QStringLiteral("5000"),
                                   QStringLiteral("10000"), QStringLiteral("20000")};
    return texts;
}

// Subscribes to refshInsurance, which option-list selections post, then builds the table and fills
// it once.
void InsurancePriceViewController::viewDidLoad()
{
    NotificationCenter::instance().addObserver(this, NotificationName::refshInsurance,
                                               [this](QObject *) { reloadData(); });
    setTitleText(QStringLiteral("商业保险"));
    setBackButtonVisible(true);
    buildTable();
    reloadData();
}

// Records rows, titles and amounts in row order, so index i of m_rows, m_titles and m_amounts is
// table row i. Buttons go into m_buttons in creation order and are found later by their tag
// property.
void InsurancePriceViewController::buildTable()
{
    m_tableView = new CalcTableView(contentView());
    m_tableView->setObjectName(QStringLiteral("InsuranceTable"));
    auto *content = new QVBoxLayout(contentView());
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(m_tableView);

    struct Spec
    {
        const char *title;
        int tag; // 0: no button
        bool toggle;
    };
    // Tag 0 rows (the total and the passenger row) get no button. Toggle rows get a round icon
    // button; the remaining rows get a text button that btnPressend turns into an option list.
    const Spec specs[kRowCount] = {
        {"商业保险总计:", 0, false},
        {"第三者责任险：", TagThird, false},
        {"车辆损失险：", TagLoss, true},
        {"全车盗抢险：", TagPilfer, true},
        {"玻璃破碎险：", TagGlass, false},
        {"自燃损失险：", TagNature, true},
        {"不计免陪特约险：", TagNonDeductible, true},
        {"无过责任险：", TagLiability, true},
        {"车上人员责任险：", 0, false},
        {"车身划痕险：", TagScratches, false},
    };

    for (int i = 0; i < kRowCount; ++i) {
        const Spec &spec = specs[i];
        QWidget *row =
            m_tableView->addRow(kRowHeight, i == 0 ? QStringLiteral("CalcTotalRow") : QStringLiteral("CalcRow"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(kInsuranceMargin, 0, kInsuranceMargin, 0);
        layout->setSpacing(8);
        auto *title = new QLabel(QString::fromUtf8(spec.title), row);
        title->setObjectName(i == 0 ? QStringLiteral("CalcTotalLabel") : QStringLiteral("CalcRowLabel"));
        title->setFixedWidth(kInsuranceLabelWidth);
        layout->addWidget(title);
        m_rows.append(row);
        m_titles.append(title);

        // The passenger row has no amount label. A null placeholder keeps m_amounts aligned with
        // row indices, so m_amounts[9] in reloadData is still the scratch row.
        if (i == PassengerRow) {
            m_amounts.append(nullptr);
            layout->addStretch(1);
            m_personField = new QLineEdit(row);
            m_personField->setObjectName(QStringLiteral("InsurancePersonField"));
            m_personField->setAlignment(Qt::AlignCenter);
            m_personField->setFixedSize(kControlWidth, kControlHeight);
            // The validator accepts only digits or an empty text, so editingEnded only ever parses
            // a non-negative number or nothing.
            m_personField->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_personField));
            m_personField->setInputMethodHints(Qt::ImhDigitsOnly);
            // With ClickFocus, a tap focuses the field and starts editing through the event
            // filter; tab traversal does not.
            m_personField->setFocusPolicy(Qt::ClickFocus);
            // The filter turns the field's focus events into editingBegan and editingEnded; see
            // eventFilter.
            m_personField->installEventFilter(this);
            layout->addWidget(m_personField);
            continue;
        }

        auto *amount = new QLabel(row);
        amount->setObjectName(i == 0 ? QStringLiteral("CalcTotalAmount") : QStringLiteral("CalcAmount"));
        amount->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
        layout->addWidget(amount, 1);
        m_amounts.append(amount);

        if (spec.tag == 0) {
            // Space the width of a button plus the spacing keeps this row's amount right-aligned
            // with the amounts of rows that have a button.
            layout->addSpacing(kControlWidth + layout->spacing());
            continue;
        }
        auto *button = new QPushButton(row);
        button->setObjectName(spec.toggle ? QStringLiteral("InsuranceToggle") : QStringLiteral("InsuranceChoice"));
        // This tag property is how buttonWithTag finds the button later.
        button->setProperty("tag", spec.tag);
        button->setFixedSize(kControlWidth, kControlHeight);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        if (spec.toggle)
            button->setIconSize(QSize(kToggleIconSize, kToggleIconSize));
        const int tag = spec.tag;
        // The tag is captured by value because spec refers to a local array that is gone once
        // buildTable returns.
        connect(button, &QPushButton::clicked, this, [this, tag] { btnPressend(tag); });
        layout->addWidget(button);
        m_buttons.append(button);
    }

    // The total stays in view while the rows scroll, so that an edited
    // amount and the total it changes are seen together.
    m_tableView->setPinnedRow(m_rows.first());

    // The number pad writes into the passenger field and stays hidden until editingBegan positions
    // and shows it.
    m_keyboard = new SoftKeyboardView(SoftKeyboardView::Mode::NumberPad, contentView());
    m_keyboard->setTarget(m_personField);
    m_keyboard->hide();

    // Tapping a row or the background, or starting to scroll, ends passenger editing, which
    // commits the typed amount.
    connect(m_tableView, &CalcTableView::rowTapped, this, &InsurancePriceViewController::endEditing);
    connect(m_tableView, &CalcTableView::backgroundTapped, this, &InsurancePriceViewController::endEditing);
    connect(m_tableView, &CalcTableView::scrollBegan, this, &InsurancePriceViewController::endEditing);
    // The screen may already be on screen when it loads.
    m_tableView->show();
}

// Linear search over the buttons made in buildTable; it returns null for an unknown tag.
// reloadData dereferences the result directly and passes only tags that buildTable created.
QPushButton *InsurancePriceViewController::buttonWithTag(int tag) const
{
    for (QPushButton *b : m_buttons) {
        if (b->property("tag").toInt() == tag)
            return b;
    }
    return nullptr;
}

// Builds a fresh CarCostCalculation from the optional model and the store's current choices, and
// parses the car price string with numberOf. A left-out cover shows 0元, an unchosen option shows
// its plain or index-0 text, and the five toggles are redrawn from the same include flags, so the
// screen matches the store after any change.
void InsurancePriceViewController::reloadData()
{
    if (!m_tableView)
        return;
    const CalculatorChoices *store = CalculatorChoices::sharedInstance();
    const CarCostCalculation calc(m_calculatorModel, store->choices());
    const float L = CarCostCalculation::numberOf(m_carPrice);
    const auto money = [](float v) { return CarCostCalculation::amountText("%.0f元", v); };
    static const QString none = QStringLiteral(" 0");
    static const QString excluded = QStringLiteral("0元");

    // Unlike the rows, the total is shown without the 元 suffix.
    m_amounts[0]->setText(CarCostCalculation::amountText("%.0f", calc.insuranceTotal(L)));

    // Third-party liability: the document's label of the chosen cover.
    QString thirdTitle = QStringLiteral("0");
    if (calc.hasThirdParty()) {
        thirdTitle = calc.thirdPartyLabel();
        // An empty label from the calculation falls back to the option text at the stored index;
        // an index out of range yields an empty text.
        if (thirdTitle.isEmpty())
            thirdTitle = thirdTexts().value(store->typeTreparation());
    }
    buttonWithTag(TagThird)->setText(thirdTitle);
    m_amounts[1]->setText(calc.hasThirdParty() ? money(calc.thirdParty()) : none);

    m_amounts[2]->setText(calc.includesLoss() ? money(calc.vehicleDamage(L)) : excluded);
    m_amounts[3]->setText(calc.includesPilfer() ? money(calc.theft(L)) : excluded);

    // The default argument to value keeps an out-of-range stored origin index from blanking the
    // button.
    buttonWithTag(TagGlass)->setText(
        calc.hasGlass() ? glassTexts().value(store->typeTplaceOfOrigin(), glassTexts().at(0)) : glassTexts().at(0));
    m_amounts[4]->setText(calc.hasGlass() ? money(calc.glass(L)) : none);

    m_amounts[5]->setText(calc.includesNature() ? money(calc.selfIgnition(L)) : excluded);
    m_amounts[6]->setText(calc.includesNonDeductible() ? money(calc.nonDeductibleRow(L)) : excluded);
    m_amounts[7]->setText(calc.includesLiability() ? money(calc.noFaultRow()) : excluded);

    // The field is not overwritten while the user types; editingEnded stores the text and reloads
    // afterwards.
    if (!m_editing)
        m_personField->setText(QString::asprintf("%d", store->personPrice()));

    buttonWithTag(TagScratches)
        ->setText(calc.hasScratches() ? CarCostCalculation::amountText("%0.f", calc.scratchPayout())
                                      : QStringLiteral("0"));
    m_amounts[9]->setText(calc.hasScratches() ? CarCostCalculation::amountText("%0.f元", calc.scratchPremium(L))
                                              : none);

    // The two arrays are parallel: included[i] is the state of the toggle whose tag is toggles[i].
    const bool included[] = {calc.includesLoss(), calc.includesPilfer(), calc.includesNature(),
                             calc.includesNonDeductible(), calc.includesLiability()};
    const int toggles[] = {TagLoss, TagPilfer, TagNature, TagNonDeductible, TagLiability};
    for (int i = 0; i < 5; ++i) {
        QPushButton *button = buttonWithTag(toggles[i]);
        button->setIcon(toggleIcon(included[i]));
        button->setProperty("selected", included[i]);
        button->setAccessibleName(included[i] ? QStringLiteral("已选") : QStringLiteral("未选"));
    }
}

// Ends any passenger edit first, so a typed amount is saved before the tap takes effect. The three
// option tags open a list. A toggle tag flips its choice, treating any nonzero value as on, so 1
// becomes 0, 2 becomes 0 and 0 becomes 1. An unknown tag changes nothing but still reloads.
void InsurancePriceViewController::btnPressend(int tag)
{
    endEditing();
    CalculatorChoices *store = CalculatorChoices::sharedInstance();
    switch (tag) {
    case TagThird: openOptionList(QString::fromUtf8(OutViewController::kThirdTitle), thirdTexts()); break;
    case TagGlass: openOptionList(QString::fromUtf8(OutViewController::kGlassTitle), glassTexts()); break;
    case TagScratches: openOptionList(QString::fromUtf8(OutViewController::kScratchTitle), scratchTexts()); break;
    default: {
        const ToggleChoice choice = toggleFor(tag);
        if (choice.get)
            (store->*choice.set)((store->*choice.get)() == 0 ? 1 : 0);
        break;
    }
    }
    reloadData();
}

// Replaces any list still tracked in m_OutViewVC with a new one over this screen; the selection
// comes back through the refshInsurance notification.
void InsurancePriceViewController::openOptionList(const QString &title, const QStringList &texts)
{
    OutViewController::replaceOver(this, m_OutViewVC, title, texts, CalculatorChoices::listChoice(title));
}

// Forwards to backBtnPressed so both back paths share one exit.
void InsurancePriceViewController::btnIsPressend()
{
    backBtnPressed();
}

void InsurancePriceViewController::backBtnPressed()
{
    // A passenger amount still being typed counts.
    endEditing();
    // Posted before popping so the calculator recomputes with the choices changed here.
    NotificationCenter::instance().post(NotificationName::refshT_calu, this);
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// A press on the screen that no child widget consumed ends editing, as a tap on the table does.
void InsurancePriceViewController::mousePressEvent(QMouseEvent *event)
{
    endEditing();
    BaseViewController::mousePressEvent(event);
}

// Ends editing only by clearing the field's focus, which leaves the commit to the event filter's
// Ended path.
void InsurancePriceViewController::endEditing()
{
    if (m_editing)
        m_personField->clearFocus();
}

// Blocks the container's pan gesture and pins the pad to the bottom of the content view. It also
// insets the table by the pad's height, so the passenger row can scroll into the space above the
// pad.
void InsurancePriceViewController::editingBegan()
{
    m_editing = true;
    setContainerPanType(kPanTypeKeyboard);
    const int padHeight = SoftKeyboardView::kHeight;
    m_keyboard->setGeometry(0, contentView()->height() - padHeight, contentView()->width(), padHeight);
    m_keyboard->show();
    m_keyboard->raise();
    // Keep the field above the number pad, under the total.
    m_tableView->setBottomInset(padHeight);
    // The second argument is the height left visible above the pad; for example, a 500-pixel
    // viewport with a pad of height H leaves 500 − H for the row.
    m_tableView->scrollRowToVisible(m_rows.at(PassengerRow), m_tableView->viewport()->height() - padHeight);
}

// Commits the typed text to the store as an integer via JsonValues::intValue, hides the pad,
// restores the normal pan, and reloads so the field shows the stored amount.
void InsurancePriceViewController::editingEnded()
{
    m_editing = false;
    CalculatorChoices::sharedInstance()->setPersonPrice(JsonValues::intValue(QJsonValue(m_personField->text())));
    m_keyboard->hide();
    m_tableView->setBottomInset(0);
    setContainerPanType(kPanTypeNormal);
    reloadData();
}

// Only the passenger field is handled here. The m_editing checks make Began and Ended idempotent,
// so repeated focus events neither show the pad again nor commit twice. EndRequested is consumed
// and becomes endEditing; every other event still reaches the base filter.
bool InsurancePriceViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_personField) {
        switch (FieldEditEvent::classify(event)) {
        case FieldEditEvent::Began:
            if (!m_editing)
                editingBegan();
            break;
        case FieldEditEvent::Ended:
            if (m_editing)
                editingEnded();
            break;
        case FieldEditEvent::EndRequested: endEditing(); return true;
        case FieldEditEvent::None: break;
        }
    }
    return BaseViewController::eventFilter(watched, event);
}
