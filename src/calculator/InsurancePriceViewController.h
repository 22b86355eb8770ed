#pragma once

#include "app/BaseViewController.h"
#include "calculator/CalculatorModel.h"

#include <QList>
#include <QPointer>
#include <optional>

class CalcTableView;
class OutViewController;
class QLabel;
class QLineEdit;
class QPushButton;
class SoftKeyboardView;

// The commercial insurance, itemised: each cover with its premium, toggles
// to include or leave out covers, option lists for the third-party cover,
// the glass origin and the scratch payout, and the passenger liability
// amount. The choices live in the shared store; leaving the screen tells the
// calculator to recompute ("refshT_calu").
class InsurancePriceViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;
    static constexpr int kRowCount = 10;
    static constexpr int kControlWidth = 72;
    static constexpr int kControlHeight = 28;
    static constexpr PanType kPanTypeKeyboard = PanType::None;
    static constexpr PanType kPanTypeNormal = PanType::LeftOnly;

    // Button tags.
    enum Tag {
        TagThird = 1001,
        TagLoss = 1002,
        TagPilfer = 1003,
        TagGlass = 1004,
        TagNature = 1005,
        TagNonDeductible = 1006,
        TagLiability = 1007,
        TagScratches = 1009,
    };
    enum RowIndex {
        PassengerRow = 8
    };

    explicit InsurancePriceViewController(QWidget *parent = nullptr);
    ~InsurancePriceViewController() override;

    QString carPrice() const { return m_carPrice; }
    void setCarPrice(const QString &price) { m_carPrice = price; }
    const std::optional<CalculatorModel> &calculatorModel() const { return m_calculatorModel; }
    void setCalculatorModel(const std::optional<CalculatorModel> &model) { m_calculatorModel = model; }

    void viewDidLoad() override;

    OutViewController *OutViewVC() const;
    QLineEdit *personField() const { return m_personField; }
    CalcTableView *tableView() const { return m_tableView; }
    QWidget *rowAt(int row) const { return m_rows.value(row); }
    QLabel *titleLabelAt(int row) const { return m_titles.value(row); }
    // Null for the passenger row, which has no amount.
    QLabel *amountLabelAt(int row) const { return m_amounts.value(row); }
    QPushButton *buttonWithTag(int tag) const;
    bool isEditing() const { return m_editing; }
    // The number pad shown at the foot while the passenger amount is edited.
    SoftKeyboardView *keyboardView() const { return m_keyboard; }

    // The option list texts of the three choice buttons.
    static const QStringList &thirdTexts();
    static const QStringList &glassTexts();
    static const QStringList &scratchTexts();

public Q_SLOTS:
    void btnPressend(int tag);
    void btnIsPressend() override;
    void backBtnPressed() override;
    void reloadData();
    void endEditing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildTable();
    void openOptionList(const QString &title, const QStringList &texts);
    void editingBegan();
    void editingEnded();

    QString m_carPrice;
    std::optional<CalculatorModel> m_calculatorModel;
    QPointer<OutViewController> m_OutViewVC;
    CalcTableView *m_tableView = nullptr;
    QLineEdit *m_personField = nullptr;
    SoftKeyboardView *m_keyboard = nullptr;
    QList<QWidget *> m_rows;
    QList<QLabel *> m_titles;
    QList<QLabel *> m_amounts;
    QList<QPushButton *> m_buttons;
    bool m_editing = false;
};
