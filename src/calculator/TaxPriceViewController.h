#pragma once

#include "app/BaseViewController.h"
#include "calculator/CalculatorModel.h"

#include <QList>
#include <optional>

class CalcTableView;
class QLabel;

// The basic taxes and fees of the typed car price, itemised: the total, the
// purchase tax, registration, vehicle and vessel tax and the compulsory
// insurance. Pushed by the calculator; the back button just goes back.
class TaxPriceViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;
    static constexpr int kRowCount = 5;

    explicit TaxPriceViewController(QWidget *parent = nullptr);
    ~TaxPriceViewController() override;

    QString priceStr() const { return m_priceStr; }
    void setPriceStr(const QString &price) { m_priceStr = price; }
    const std::optional<CalculatorModel> &calculatorModel() const { return m_calculatorModel; }
    void setCalculatorModel(const std::optional<CalculatorModel> &model) { m_calculatorModel = model; }

    void viewDidLoad() override;

    CalcTableView *tableView() const { return m_tableView; }
    QLabel *titleLabelAt(int row) const { return m_titles.value(row); }
    QLabel *amountLabelAt(int row) const { return m_amounts.value(row); }

public Q_SLOTS:
    void reloadData();

private:
    QString m_priceStr;
    std::optional<CalculatorModel> m_calculatorModel;
    CalcTableView *m_tableView = nullptr;
    QList<QLabel *> m_titles;
    QList<QLabel *> m_amounts;
};
