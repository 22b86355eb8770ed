/*
 * Shows the basic tax and fee breakdown as a five-row table, with the total first. The amounts
 * come from a CarCostCalculation over the stored model and the shared choices, with the car price
 * parsed from m_priceStr.
 */
#include "calculator/TaxPriceViewController.h"

#include "calculator/CalculatorChoices.h"
#include "calculator/CalcTableView.h"
#include "calculator/CarCostCalculation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kTaxMargin = 15;
}

TaxPriceViewController::TaxPriceViewController(QWidget *parent)
    : BaseViewController(parent)
{
}

TaxPriceViewController::~TaxPriceViewController() = default;

// Builds the rows once and then fills them; reloadData does nothing until the table exists.
void TaxPriceViewController::viewDidLoad()
{
    setTitleText(QStringLiteral("基础税费"));
    setBackButtonVisible(true);

    m_tableView = new CalcTableView(contentView());
    m_tableView->setObjectName(QStringLiteral("TaxTable"));
    auto *content = new QVBoxLayout(contentView());
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(m_tableView);
    const QStringList titles{QStringLiteral("基础税费总计:"), QStringLiteral("置购税："), QStringLiteral("上牌费用："),
                             QStringLiteral("车船使用税："), QStringLiteral("交强险：")};
    // titles.at(i) is read for each row, so kRowCount must not exceed the five titles.
    for (int i = 0; i < kRowCount; ++i) {
        QWidget *row =
            m_tableView->addRow(kRowHeight, i == 0 ? QStringLiteral("CalcTotalRow") : QStringLiteral("CalcRow"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(kTaxMargin, 0, kTaxMargin, 0);
        auto *title = new QLabel(titles.at(i), row);
        title->setObjectName(i == 0 ? QStringLiteral("CalcTotalLabel") : QStringLiteral("CalcRowLabel"));
        auto *amount = new QLabel(row);
        amount->setObjectName(i == 0 ? QStringLiteral("CalcTotalAmount") : QStringLiteral("CalcAmount"));
        amount->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
        layout->addWidget(title);
        layout->addWidget(amount, 1);
        m_titles.append(title);
        m_amounts.append(amount);
    }
    reloadData();
    // The screen may already be on screen when it loads.
    m_tableView->show();
}

void TaxPriceViewController::reloadData()
{
    if (!m_tableView)
        return;
    const CarCostCalculation calc(m_calculatorModel, CalculatorChoices::sharedInstance()->choices());
    const float P = CarCostCalculation::numberOf(m_priceStr);
    // This order must match the titles: total, purchase tax, licence fee, vehicle and vessel tax,
    // compulsory insurance.
    const float amounts[kRowCount] = {calc.taxTotal(P), calc.purchaseTax(P), calc.license(), calc.vehicle(),
                                      calc.compulsory()};
    for (int i = 0; i < kRowCount; ++i)
        m_amounts.at(i)->setText(CarCostCalculation::amountText("%.0f元", amounts[i]));
}
