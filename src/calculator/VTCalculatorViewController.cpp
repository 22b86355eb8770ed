/*
 * The car cost calculator screen keeps both the full-payment and the loan rows in one input table
 * and one result table, and shows one set or the other by m_Tag (0 full, 1 loan). A keystroke in
 * the active price field runs textChanged, which computes taxes and insurance with
 * CarCostCalculation from this screen's copy of the factors and the shared choices, stores the
 * price, tax and insurance texts in m_CarPrice, m_TaxPrice and m_InsurancePrice, and then redraws
 * the results. A mode switch copies the other mode's texts into those three strings before the
 * tables reload, so the typed price follows the user across modes. viewDidLoad must run first: it
 * takes the factor copy, starts the refresh request and builds every widget the later methods
 * read.
 */
#include "calculator/VTCalculatorViewController.h"

#include "service/UserModel.h"
#include "app/NavigationController.h"

#include "calculator/CalcTableView.h"
#include "calculator/CalculatorChoices.h"
#include "calculator/CalculatorFactors.h"
#include "calculator/CarCostCalculation.h"
#include "calculator/InsurancePriceViewController.h"
#include "app/OutViewController.h"
#include "calculator/TaxPriceViewController.h"
#include "platform/LogCategories.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationName.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "service/CommUtils.h"
#include "widgets/Icons.h"
#include "widgets/FieldEditEvent.h"
#include "widgets/SoftKeyboardView.h"
#include "widgets/WrappedLabel.h"
#include "widgets/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <cstdio>
#include <tuple>

namespace {
constexpr int kFormMargin = 15;
constexpr int kLabelWidth = 88;
constexpr int kSpacing = 6;
constexpr int kChevronSize = 14;
constexpr int kFieldHeight = 30;
constexpr int kModeButtonWidth = 76;
constexpr int kModeButtonGap = 10;
constexpr int kDisclaimerHeight = 20;

// Every form row gets the same side margins and spacing; the two-text result rows override the
// margins afterwards.
QHBoxLayout *rowLayout(QWidget *row)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(kFormMargin, 0, kFormMargin, 0);
    layout->setSpacing(kSpacing);
    return layout;
}

QLabel *rowTitle(QWidget *row, const QString &text)
{
    auto *label = new QLabel(text, row);
    label->setObjectName(QStringLiteral("CalcRowLabel"));
    label->setFixedWidth(kLabelWidth);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return label;
}

// A small grey marker at the right end of a row: ">" for a row that opens a
// screen, "v" for one that opens an option list.
QLabel *marker(QWidget *row, bool down)
{
    auto *label = new QLabel(row);
    label->setObjectName(QStringLiteral("CalcRowMarker"));
    QPixmap pixmap =
        Icons::pixmap(Icons::Kind::Chevron, kChevronSize, Palette::kSecondaryText, row->devicePixelRatioF());
    if (down)
        pixmap = pixmap.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(kChevronSize + 4);
    return label;
}

// An out-of-range index gives an empty string, so a stored choice of 5 against a three-item list
// leaves the label blank instead of failing.
QString textAt(const QStringList &texts, int index)
{
    return index >= 0 && index < texts.size() ? texts.at(index) : QString();
}
} // namespace

VTCalculatorViewController::VTCalculatorViewController(const QString &name, QWidget *parent)
    : BaseViewController(parent),
      m_name(name)
{
}

// Observers are removed first so no notification reaches a half-destroyed screen, and the request
// is cancelled so neither callback runs afterwards. m_OutViewVC is a QPointer, so the list is
// deleted only while it still exists.
VTCalculatorViewController::~VTCalculatorViewController()
{
    NotificationCenter::instance().removeObserver(this);
    for (QLineEdit *field : {m_textField_TFull, m_textField_TCredit}) {
        if (field)
            field->removeEventFilter(this);
    }
    m_request.cancel();
    if (m_OutViewVC)
        delete m_OutViewVC.data();
}

void VTCalculatorViewController::viewDidLoad()
{
    auto &center = NotificationCenter::instance();
    center.addObserver(this, NotificationName::refshT_calu, [this](QObject *) { refsh_price(); });
    center.addObserver(this, NotificationName::refshcalulatore, [this](QObject *) { refshTable(); });

    // The shared factors are copied, so a later refresh changes only this screen and the
    // breakdowns it opens; a null shared record leaves the screen without factors.
    const std::shared_ptr<const CalculatorModel> &factors = CalculatorFactors::sharedInstance()->calcuatorModel();
    m_calculatorModel = factors ? std::optional<CalculatorModel>(*factors) : std::nullopt;
    sendFactorRequest();
    // Starting in full-payment mode makes the first reloadInputTable show the full-payment rows.
    m_Tag = 0;

    // An empty screen name falls back to the user's name when a user exists; otherwise the title
    // stays empty.
    QString title = m_name;
    if (title.isEmpty()) {
        if (UserModel *user = CommUtils::userModel())
            title = user->Pay_Name();
    }
    setTitleText(title);

    // The reloads read the widgets buildTables creates, so buildTables must run first.
    buildTables();
    reloadInputTable();
    reloadFootTable();
}

void VTCalculatorViewController::viewWillAppear()
{
    BaseViewController::viewWillAppear();
    // Each appearance recomputes from the active field, so returning from a breakdown or an option
    // list redraws the figures with the current choices.
    textChanged();
}

OutViewController *VTCalculatorViewController::OutViewVC() const
{
    return m_OutViewVC;
}

// ---- factor refresh ----

void VTCalculatorViewController::sendFactorRequest()
{
    // The answer arrives in RequestDiFinish and a failure in RequestDidFail; m_request holds the
    // request until one of them runs or the destructor cancels it.
    m_request.issue(this, NetURL::GetCar_factorRequest(), &VTCalculatorViewController::RequestDiFinish,
                    &VTCalculatorViewController::RequestDidFail);
}

void VTCalculatorViewController::RequestDiFinish(HttpRequest *request)
{
    // An answer with no entries, or with a status other than success, changes nothing and leaves
    // the current factors.
    const QJsonValue root = ResponseEnvelope::parse(*request);
    if (!CommUtils::hasEntries(root))
        return;
    const ResponseEnvelope envelope(root);
    if (envelope.status() != ResponseEnvelope::kStatusSuccess)
        return;
    const QJsonValue value = envelope.value();
    // A success has three outcomes: no object clears the factors, a usable document replaces them,
    // and anything else is refused.
    if (!value.isObject()) {
        // A success without a factor document leaves the screen without factors.
        m_calculatorModel.reset();
    } else if (std::optional<CalculatorModel> refreshed = CalculatorModel::fromUsableDocument(value)) {
        m_calculatorModel = std::move(refreshed);
    } else {
        // One the calculator cannot use whole is refused, as a damaged copy
        // of the factor file is: the factors on screen stay.
        qCWarning(lcCalculator, "calculator factor refresh refused: the answer is not a usable factor document");
        return;
    }
    // The figures on screen follow the factors they were computed from.
    textChanged();
}

void VTCalculatorViewController::RequestDidFail(HttpRequest *)
{
    // The shipped factors stay; nothing to tell the user.
}

// ---- building ----

QLineEdit *VTCalculatorViewController::makePriceField(QWidget *row)
{
    QHBoxLayout *layout = rowLayout(row);
    layout->addWidget(rowTitle(row, QStringLiteral("裸车售价：")));
    auto *field = new QLineEdit(row);
    field->setObjectName(QStringLiteral("CalcPriceField"));
    field->setAlignment(Qt::AlignCenter);
    // kPriceMaxLength is 9, so with the digits-only validator the largest price is 999999999 and
    // the text is either empty or a non-negative integer.
    field->setMaxLength(kPriceMaxLength);
    // The number pad types digits only.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    // Click focus only, so the number pad comes up through a tap on a field.
    field->setFocusPolicy(Qt::ClickFocus);
    field->setFixedHeight(kFieldHeight);
    layout->addWidget(field, 1);
    auto *unit = new QLabel(QStringLiteral("元"), row);
    unit->setObjectName(QStringLiteral("CalcRowLabel"));
    layout->addWidget(unit);
    // The filter lets eventFilter see this field's edit beginning and ending, which drives the
    // number pad.
    field->installEventFilter(this);
    // textEdited fires only for user edits, not for setText, so reloadInputTable writing the price
    // back does not start another recomputation.
    connect(field, &QLineEdit::textEdited, this, &VTCalculatorViewController::textChanged);
    return field;
}

QLabel *VTCalculatorViewController::makeValueRow(QWidget *row, const QString &title, bool chevronDown)
{
    QHBoxLayout *layout = rowLayout(row);
    layout->addWidget(rowTitle(row, title));
    auto *value = new QLabel(row);
    value->setObjectName(QStringLiteral("CalcValue"));
    value->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    layout->addWidget(value, 1);
    // chevronDown selects the rotated marker used by the option-list rows.
    layout->addWidget(marker(row, chevronDown));
    return value;
}

void VTCalculatorViewController::buildTables()
{
    QWidget *content = contentView();
    m_tableView = new CalcTableView(content);
    m_tableView->setObjectName(QStringLiteral("CalcInputTable"));
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This starting height is temporary; layoutContent sizes the table to its rows.
    m_tableView->resize(content->width(), kRowHeight * 6);

    // Each call appends one row of kRowHeight to the input table, so rows appear in the order they
    // are created here.
    auto row = [this] { return m_tableView->addRow(kRowHeight); };

    m_modeRow = row();
    QHBoxLayout *modeLayout = rowLayout(m_modeRow);
    modeLayout->addWidget(rowTitle(m_modeRow, QStringLiteral("购买方式：")));
    m_TFullBtn = new QPushButton(QStringLiteral("全额"), m_modeRow);
    m_TCreditBtn = new QPushButton(QStringLiteral("贷款"), m_modeRow);
    for (QPushButton *b : {m_TFullBtn, m_TCreditBtn}) {
        b->setObjectName(QStringLiteral("CalcModeButton"));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        b->setFixedSize(kModeButtonWidth, kFieldHeight);
    }
    modeLayout->addWidget(m_TFullBtn);
    // The layout already puts kSpacing between widgets, so only the difference is added: 6 + 4
    // gives the 10 px kModeButtonGap.
    modeLayout->addSpacing(kModeButtonGap - kSpacing);
    modeLayout->addWidget(m_TCreditBtn);
    modeLayout->addStretch(1);
    // A click on the selected mode leaves it selected.
    connect(m_TFullBtn, &QPushButton::clicked, this, &VTCalculatorViewController::firstBtnIsPressed);
    connect(m_TCreditBtn, &QPushButton::clicked, this, &VTCalculatorViewController::secondBtnIsPressed);

    // Both modes get their own price, tax and insurance rows; reloadInputTable hides the set that
    // does not belong to m_Tag.
    m_priceFullRow = row();
    m_textField_TFull = makePriceField(m_priceFullRow);
    m_priceCreditRow = row();
    m_textField_TCredit = makePriceField(m_priceCreditRow);

    m_ratioRow = row();
    m_ratioLabel = makeValueRow(m_ratioRow, QStringLiteral("首付比例："), true);
    m_yearRow = row();
    m_yearLabel = makeValueRow(m_yearRow, QStringLiteral("还贷年限："), true);

    m_taxFullRow = row();
    m_Taxlabel_TFull = makeValueRow(m_taxFullRow, QStringLiteral("基本税费："), false);
    m_taxCreditRow = row();
    m_Taxlabel_TCredit = makeValueRow(m_taxCreditRow, QStringLiteral("基本税费："), false);
    m_insuranceFullRow = row();
    m_InsuranceLaebl_TFull = makeValueRow(m_insuranceFullRow, QStringLiteral("商业保险："), false);
    m_insuranceCreditRow = row();
    m_InsuranceLaebl_TCredit = makeValueRow(m_insuranceCreditRow, QStringLiteral("商业保险："), false);

    connect(m_tableView, &CalcTableView::rowTapped, this, &VTCalculatorViewController::rowTapped);
    connect(m_tableView, &CalcTableView::backgroundTapped, this, &VTCalculatorViewController::endEditing);
    connect(m_tableView, &CalcTableView::scrollBegan, this, &VTCalculatorViewController::endEditing);

    m_footTableView = new CalcTableView(content);
    m_footTableView->setObjectName(QStringLiteral("CalcResultTable"));
    m_footTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Three result rows: the total, then the down-payment and month rows that only loan mode
    // shows.
    m_footTableView->resize(content->width(), kResultRowHeight * 3);
    const auto resultLabel = [](QWidget *row, const QString &name) {
        auto *label = new QLabel(row);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    m_resultTotalRow = m_footTableView->addRow(kResultRowHeight, QStringLiteral("CalcResultRow"));
    m_totalLabel = resultLabel(m_resultTotalRow, QStringLiteral("CalcResultTotal"));
    rowLayout(m_resultTotalRow)->addWidget(m_totalLabel);
    m_resultPayRow = m_footTableView->addRow(kResultRowHeight, QStringLiteral("CalcResultRow"));
    m_resultMonthRow = m_footTableView->addRow(kResultRowHeight, QStringLiteral("CalcResultRow"));
    m_downLabel = resultLabel(m_resultPayRow, QStringLiteral("CalcResultText"));
    m_allLabel = resultLabel(m_resultPayRow, QStringLiteral("CalcResultText"));
    m_monthLabel = resultLabel(m_resultMonthRow, QStringLiteral("CalcResultText"));
    m_extraLabel = resultLabel(m_resultMonthRow, QStringLiteral("CalcResultText"));
    // The pay and month rows each split into two equal halves, because both labels have stretch 1.
    for (auto [row, left, right] : {std::tuple{m_resultPayRow, m_downLabel, m_allLabel},
                                    std::tuple{m_resultMonthRow, m_monthLabel, m_extraLabel}}) {
        QHBoxLayout *layout = rowLayout(row);
        // The result rows use the narrower kSpacing side margin instead of kFormMargin.
        layout->setContentsMargins(kSpacing, 0, kSpacing, 0);
        layout->addWidget(left, 1);
        layout->addWidget(right, 1);
    }
    // The filter lets each paint of the month row write the loan's diagnostic line from
    // eventFilter.
    m_resultMonthRow->installEventFilter(this);
    connect(m_footTableView, &CalcTableView::rowTapped, this, &VTCalculatorViewController::endEditing);
    connect(m_footTableView, &CalcTableView::backgroundTapped, this, &VTCalculatorViewController::endEditing);

    m_KtmpLabel = new WrappedLabel(QString::fromUtf8(kDisclaimer), content);
    m_KtmpLabel->setObjectName(QStringLiteral("CalcDisclaimer"));
    m_KtmpLabel->setAlignment(Qt::AlignCenter);

    // The pad stays hidden until a price field begins editing.
    m_keyboard = new SoftKeyboardView(SoftKeyboardView::Mode::NumberPad, content);
    m_keyboard->hide();

    layoutContent();
    // The screen may already be on screen when it loads.
    m_tableView->show();
    m_footTableView->show();
    m_KtmpLabel->show();
}

void VTCalculatorViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutContent();
}

// The input table sits at the top, the result table kTableGap below it, and the disclaimer half a
// gap below that: with kTableGap 10 the disclaimer starts 5 px under the results.
void VTCalculatorViewController::layoutContent()
{
    // Resize events can arrive before buildTables; without a table there is nothing to place.
    if (!m_tableView)
        return;
    const int w = contentView()->width();
    int y = 0;
    m_tableView->setGeometry(0, y, w, m_tableView->rowsHeight());
    y += m_tableView->rowsHeight() + kTableGap;
    m_footTableView->setGeometry(0, y, w, m_footTableView->rowsHeight());
    y += m_footTableView->rowsHeight() + kTableGap / 2;
    m_KtmpLabel->setGeometry(kFormMargin, y, w - 2 * kFormMargin, kDisclaimerHeight);
    // Not raised here: this runs on every keystroke, and a raise repaints the
    // whole pad. It goes on top when it is shown.
    if (m_keyboard)
        m_keyboard->setGeometry(0, contentView()->height() - SoftKeyboardView::kHeight, w, SoftKeyboardView::kHeight);
}

QList<QWidget *> VTCalculatorViewController::inputRows() const
{
    return m_tableView ? m_tableView->visibleRows() : QList<QWidget *>();
}

// Full-payment mode gives one text, the total; loan mode gives five, the total and then the left
// and right text of each loan row.
QStringList VTCalculatorViewController::resultTexts() const
{
    QStringList out;
    if (!m_footTableView)
        return out;
    out << m_totalLabel->text();
    if (m_Tag == 1)
        out << m_downLabel->text() << m_allLabel->text() << m_monthLabel->text() << m_extraLabel->text();
    return out;
}

// ---- tables ----

void VTCalculatorViewController::refshTable()
{
    reloadInputTable();
    reloadFootTable();
}

// Visibility and the checked button are set from m_Tag alone, then the stored strings are written
// into the active mode's widgets.
void VTCalculatorViewController::reloadInputTable()
{
    if (!m_tableView)
        return;
    const bool loan = m_Tag == 1;
    m_tableView->setRowHidden(m_priceFullRow, loan);
    m_tableView->setRowHidden(m_taxFullRow, loan);
    m_tableView->setRowHidden(m_insuranceFullRow, loan);
    m_tableView->setRowHidden(m_priceCreditRow, !loan);
    m_tableView->setRowHidden(m_ratioRow, !loan);
    m_tableView->setRowHidden(m_yearRow, !loan);
    m_tableView->setRowHidden(m_taxCreditRow, !loan);
    m_tableView->setRowHidden(m_insuranceCreditRow, !loan);
    m_TFullBtn->setChecked(!loan);
    m_TCreditBtn->setChecked(loan);

    QLineEdit *field = activeField();
    // Writing only on a difference avoids a needless reset of a field that already shows the
    // price.
    if (field->text() != m_CarPrice)
        field->setText(m_CarPrice);
    // No price, no figures: the same rule as the recomputation.
    const bool blank = CarCostCalculation::isBlankPrice(m_CarPrice);
    (loan ? m_Taxlabel_TCredit : m_Taxlabel_TFull)->setText(blank ? QString() : m_TaxPrice);
    (loan ? m_InsuranceLaebl_TCredit : m_InsuranceLaebl_TFull)->setText(blank ? QString() : m_InsurancePrice);

    // The ratio and term labels show the texts at the indices held in the shared choice store.
    const CalculatorChoices *store = CalculatorChoices::sharedInstance();
    m_ratioLabel->setText(textAt(CarCostCalculation::firstPayTexts(), store->typeTfirstPeyFor()));
    m_yearLabel->setText(textAt(CarCostCalculation::yearTexts(), store->typeTperforyear()));
    layoutContent();
}

void VTCalculatorViewController::reloadFootTable()
{
    if (!m_footTableView)
        return;
    const bool loan = m_Tag == 1;
    m_footTableView->setRowHidden(m_resultPayRow, !loan);
    m_footTableView->setRowHidden(m_resultMonthRow, !loan);
    m_KtmpLabel->setVisible(!loan);

    const float P = CarCostCalculation::numberOf(m_CarPrice);
    const float T = CarCostCalculation::numberOf(m_TaxPrice);
    const float I = CarCostCalculation::numberOf(m_InsurancePrice);

    // Full payment: the total is price plus tax plus insurance, divided by kWan.
    if (!loan) {
        // Its own rule: any price reading as integer 0.
        const bool noPrice = CarCostCalculation::integerOf(m_CarPrice) == 0;
        m_totalLabel->setText(
            noPrice ? QStringLiteral("最终总价:0元")
                    : CarCostCalculation::amountText("最终总价:%.2f万元", (P + T + I) / CarCostCalculation::kWan));
        layoutContent();
        return;
    }

    // Loan figures come from a calculation built with this screen's factors and the current shared
    // choices.
    const CarCostCalculation calc(m_calculatorModel, CalculatorChoices::sharedInstance()->choices());
    const CarCostCalculation::Loan l = calc.loan(P, T, I);
    // The total is truncated to decide on the zero text, so a loan total of 0.8 gives int 0 and
    // shows the zero text rather than 0.80.
    m_totalLabel->setText(int(l.totalWan) == 0 ? QStringLiteral("最终总价:0万")
                                               : CarCostCalculation::amountText("最终总价:%.2f万", l.totalWan));
    // A blank price shows fixed zero texts instead of the computed loan figures.
    if (CarCostCalculation::isBlankPrice(m_CarPrice)) {
        m_downLabel->setText(QStringLiteral("首付:0元"));
        m_allLabel->setText(QStringLiteral("总共:0元"));
        m_monthLabel->setText(QStringLiteral("月供:0元"));
        m_extraLabel->setText(QStringLiteral("多付:0元"));
    } else {
        m_downLabel->setText(CarCostCalculation::amountText("首付:%0.f元", l.downPayment));
        m_allLabel->setText(CarCostCalculation::amountText("总共:%0.f元", l.totalPaid));
        m_monthLabel->setText(CarCostCalculation::amountText("月供:%0.f元", l.monthly));
        m_extraLabel->setText(CarCostCalculation::amountText("多付:%0.f元", l.extraPaid));
    }
    // The loan is kept so the next paint of the month row logs the figures it shows.
    m_drawnLoan = l;
    layoutContent();
}

// Drawing loan row 2 writes the loan's diagnostic line (formatted by C
// directly). It goes with the drawing, not the keystroke: a frame that shows
// several keystrokes' figures writes one line, and typing stays cheap.
void VTCalculatorViewController::logDrawnLoan() const
{
    const CarCostCalculation::Loan &l = m_drawnLoan;
    char line[512];
    // The line goes to a fixed 512-byte buffer; snprintf cuts anything longer.
    std::snprintf(line, sizeof line, "%f-%f-%f--%d--%f-%f-%f", double(l.price), double(l.ratio), double(l.monthRate),
                  l.yearIndex, double(l.growth), double(l.principal), double(l.monthly));
    qCDebug(lcCalculator, "%s", line);
}

QLineEdit *VTCalculatorViewController::activeField() const
{
    // Tag 1 selects the loan field; any other value selects the full-payment field.
    return m_Tag == 1 ? m_textField_TCredit : m_textField_TFull;
}

// ---- recomputation ----

void VTCalculatorViewController::textChanged()
{
    // Notifications or viewWillAppear can call this before the tables exist.
    if (!m_tableView)
        return;
    const bool loan = m_Tag == 1;
    QLineEdit *field = activeField();
    QLabel *taxLabel = loan ? m_Taxlabel_TCredit : m_Taxlabel_TFull;
    QLabel *insuranceLabel = loan ? m_InsuranceLaebl_TCredit : m_InsuranceLaebl_TFull;

    // The calculation is rebuilt on each call, so a factor refresh or a new choice counts from the
    // next recomputation.
    const CarCostCalculation calc(m_calculatorModel, CalculatorChoices::sharedInstance()->choices());
    const float L = CarCostCalculation::numberOf(field->text());
    taxLabel->setText(CarCostCalculation::amountText("%.0f元", calc.taxTotal(L)));
    insuranceLabel->setText(CarCostCalculation::amountText("%.0f元", calc.insuranceTotal(L)));

    // The texts are stored before the blanking below, so a blank price still leaves the computed
    // texts in m_TaxPrice and m_InsurancePrice; the display hides them by the same rule when the
    // table reloads.
    m_CarPrice = field->text();
    m_TaxPrice = taxLabel->text();
    m_InsurancePrice = insuranceLabel->text();

    if (CarCostCalculation::isBlankPrice(m_CarPrice)) {
        taxLabel->setText(QString());
        insuranceLabel->setText(QString());
    }
    // The results are redrawn from the strings just stored.
    reloadFootTable();
}

void VTCalculatorViewController::refsh_price()
{
    textChanged();
}

// ---- modes ----

void VTCalculatorViewController::firstBtnIsPressed()
{
    // Ending the edit first hides the pad and clears m_editingField before the field being edited
    // is hidden.
    endEditing();
    if (m_Tag == 0) {
        // The button is checkable, so a click on the selected mode unchecks it; checking it again
        // keeps it selected.
        m_TFullBtn->setChecked(true);
        return;
    }
    m_KtmpLabel->show();
    m_Tag = 0;
    // The loan mode's texts become the shared strings, and refshTable writes them into the
    // full-payment widgets.
    m_CarPrice = m_textField_TCredit->text();
    m_TaxPrice = m_Taxlabel_TCredit->text();
    m_InsurancePrice = m_InsuranceLaebl_TCredit->text();
    refshTable();
}

void VTCalculatorViewController::secondBtnIsPressed()
{
    endEditing();
    if (m_Tag == 1) {
        m_TCreditBtn->setChecked(true);
        return;
    }
    m_KtmpLabel->hide();
    m_Tag = 1;
    // The full-payment texts become the shared strings that refshTable writes into the loan
    // widgets.
    m_CarPrice = m_textField_TFull->text();
    m_TaxPrice = m_Taxlabel_TFull->text();
    m_InsurancePrice = m_InsuranceLaebl_TFull->text();
    refshTable();
}

// ---- taps ----

void VTCalculatorViewController::rowTapped(QWidget *row)
{
    // A tap while a price is being edited only closes the pad; a second tap opens the row.
    if (m_editingField) {
        endEditing();
        return;
    }
    if (row == m_ratioRow)
        openOptionList(QString::fromUtf8(OutViewController::kFirstPayTitle), CarCostCalculation::firstPayTexts());
    else if (row == m_yearRow)
        openOptionList(QString::fromUtf8(OutViewController::kYearTitle), CarCostCalculation::yearTexts());
    else if (row == m_taxFullRow || row == m_taxCreditRow)
        openTaxBreakdown();
    else if (row == m_insuranceFullRow || row == m_insuranceCreditRow)
        openInsuranceBreakdown();
}

void VTCalculatorViewController::openOptionList(const QString &title, const QStringList &texts)
{
    // The list opens with the current choice for this title, and m_OutViewVC is passed by
    // reference so the list it holds is replaced.
    OutViewController::replaceOver(this, m_OutViewVC, title, texts, CalculatorChoices::listChoice(title));
}

void VTCalculatorViewController::openTaxBreakdown()
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // The price handed over is read from the field at the moment of the tap.
    m_CarPrice = activeField()->text();
    nav->setNavigationBarHidden(true);
    auto *breakdown = new TaxPriceViewController;
    breakdown->setPriceStr(m_CarPrice);
    // The breakdown gets this screen's refreshed factors, not the shared store's.
    breakdown->setCalculatorModel(m_calculatorModel);
    nav->pushViewController(breakdown, true);
}

void VTCalculatorViewController::openInsuranceBreakdown()
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // The price handed over is read from the field at the moment of the tap.
    m_CarPrice = activeField()->text();
    nav->setNavigationBarHidden(true);
    auto *breakdown = new InsurancePriceViewController;
    breakdown->setCalculatorModel(m_calculatorModel);
    breakdown->setCarPrice(m_CarPrice);
    nav->pushViewController(breakdown, true);
}

void VTCalculatorViewController::btnIsPressend()
{
    // While a price is edited, the left button first closes the pad and opens nothing.
    if (m_editingField) {
        endEditing();
        return;
    }
    showLeftViewController();
}

void VTCalculatorViewController::mousePressEvent(QMouseEvent *event)
{
    // Any press on the screen ends the edit before the base class handles it.
    endEditing();
    BaseViewController::mousePressEvent(event);
}

// ---- keyboard ----

void VTCalculatorViewController::endEditing()
{
    // Only focus is cleared here; m_editingField is reset and the pad hidden in eventFilter when
    // the field's Ended event arrives.
    if (QLineEdit *field = m_editingField)
        field->clearFocus();
}

void VTCalculatorViewController::keyboardDidShow()
{
    // While the pad is up the container pans with kPanTypeKeyboard, which is PanType::None;
    // kPanTypeNormal restores LeftOnly.
    setContainerPanType(kPanTypeKeyboard);
}

void VTCalculatorViewController::keyboardWillHide()
{
    setContainerPanType(kPanTypeNormal);
}

bool VTCalculatorViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Loan-mode paints of the month row log the drawn loan; the event still goes on to the field
    // checks and the base class.
    if (watched == m_resultMonthRow && event->type() == QEvent::Paint && m_Tag == 1)
        logDrawnLoan();
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (field && (field == m_textField_TFull || field == m_textField_TCredit)) {
        switch (FieldEditEvent::classify(event)) {
        case FieldEditEvent::Began:
            // A second Began from the field already being edited is ignored, so the pad is not
            // shown, raised and panned again. It is raised here because layoutContent does not
            // raise it.
            if (m_editingField != field) {
                m_editingField = field;
                m_keyboard->setTarget(field);
                m_keyboard->show();
                m_keyboard->raise();
                keyboardDidShow();
            }
            break;
        case FieldEditEvent::Ended:
            // An Ended from a field that is not being edited is ignored, so it cannot hide a pad
            // opened by the other field.
            if (m_editingField == field) {
                m_editingField = nullptr;
                m_keyboard->hide();
                keyboardWillHide();
            }
            break;
        // An end request is consumed after the edit ends, so the base class does not handle it.
        case FieldEditEvent::EndRequested: endEditing(); return true;
        case FieldEditEvent::None: break;
        }
    }
    return BaseViewController::eventFilter(watched, event);
}
