#pragma once

#include "app/BaseViewController.h"
#include "calculator/CalculatorModel.h"
#include "calculator/CarCostCalculation.h"
#include "service/RequestSlot.h"

#include <QPointer>
#include <optional>

class CalcTableView;
class HttpRequest;
class OutViewController;
class QLabel;
class SoftKeyboardView;
class QLineEdit;
class QPushButton;

// The car purchase cost calculator: the bare price, full payment or a loan
// (down-payment ratio and term), the basic taxes and fees and the commercial
// insurance total, and the results below. The taxes and insurance rows open
// their breakdowns on this screen's stack.
//
// The factors come from the shared store and are refreshed from the server
// each time the screen is opened; the refreshed record stays with this
// screen and is handed to the breakdowns.
class VTCalculatorViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr int kPriceMaxLength = 9;
    static constexpr int kRowHeight = 44;
    static constexpr int kResultRowHeight = 40;
    static constexpr int kTableGap = 10;
    // Pan types of the container while the keyboard is up / down.
    static constexpr PanType kPanTypeKeyboard = PanType::None;
    static constexpr PanType kPanTypeNormal = PanType::LeftOnly;

    static constexpr const char *kDisclaimer = "计算结果仅供参考，实际应缴费以当地为准。";

    explicit VTCalculatorViewController(const QString &name = QString(), QWidget *parent = nullptr);
    ~VTCalculatorViewController() override;

    void viewDidLoad() override;
    void viewWillAppear() override;

    // 0 full payment, 1 loan.
    int Tag() const { return m_Tag; }
    QString CarPrice() const { return m_CarPrice; }
    QString TaxPrice() const { return m_TaxPrice; }
    QString InsurancePrice() const { return m_InsurancePrice; }
    const std::optional<CalculatorModel> &calculatorModel() const { return m_calculatorModel; }
    HttpRequest *request() const { return m_request.get(); }
    OutViewController *OutViewVC() const;
    // Asks the server for the current factors (each opening does).
    void sendFactorRequest();

    QLineEdit *textField_TFull() const { return m_textField_TFull; }
    QLineEdit *textField_TCredit() const { return m_textField_TCredit; }
    QLabel *Taxlabel_TFull() const { return m_Taxlabel_TFull; }
    QLabel *Taxlabel_TCredit() const { return m_Taxlabel_TCredit; }
    QLabel *InsuranceLaebl_TFull() const { return m_InsuranceLaebl_TFull; }
    QLabel *InsuranceLaebl_TCredit() const { return m_InsuranceLaebl_TCredit; }
    QPushButton *TFullBtn() const { return m_TFullBtn; }
    QPushButton *TCreditBtn() const { return m_TCreditBtn; }
    CalcTableView *tableView() const { return m_tableView; }
    CalcTableView *footTableView() const { return m_footTableView; }
    QLabel *KtmpLabel() const { return m_KtmpLabel; }

    // The input rows of the current mode, top to bottom, and their labels.
    QList<QWidget *> inputRows() const;
    // The result texts shown, row by row ("left" and "right" in loan rows 1, 2).
    QStringList resultTexts() const;
    QLabel *ratioLabel() const { return m_ratioLabel; }
    QLabel *yearLabel() const { return m_yearLabel; }
    // The price field that is being edited, if any.
    QLineEdit *editingField() const { return m_editingField; }
    // The number pad shown at the foot while a price is edited.
    SoftKeyboardView *keyboardView() const { return m_keyboard; }

public Q_SLOTS:
    void btnIsPressend() override;
    void firstBtnIsPressed();
    void secondBtnIsPressed();
    void textChanged();
    void refsh_price();
    void refshTable();
    // Ends the editing of a price field (the keyboard goes down).
    void endEditing();

    void RequestDiFinish(HttpRequest *request);
    void RequestDidFail(HttpRequest *request);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildTables();
    void layoutContent();
    void rowTapped(QWidget *row);
    void openOptionList(const QString &title, const QStringList &texts);
    void openTaxBreakdown();
    void openInsuranceBreakdown();
    void keyboardDidShow();
    void keyboardWillHide();
    void reloadInputTable();
    void reloadFootTable();
    QLineEdit *activeField() const;
    void logDrawnLoan() const;
    QLineEdit *makePriceField(QWidget *row);
    QLabel *makeValueRow(QWidget *row, const QString &title, bool chevron);

    int m_Tag = 0;
    QString m_name;
    QString m_CarPrice;
    QString m_TaxPrice;
    QString m_InsurancePrice;
    std::optional<CalculatorModel> m_calculatorModel;
    RequestSlot m_request;
    QPointer<OutViewController> m_OutViewVC;

    QLineEdit *m_textField_TFull = nullptr;
    QLineEdit *m_textField_TCredit = nullptr;
    QLabel *m_Taxlabel_TFull = nullptr;
    QLabel *m_Taxlabel_TCredit = nullptr;
    QLabel *m_InsuranceLaebl_TFull = nullptr;
    QLabel *m_InsuranceLaebl_TCredit = nullptr;
    QPushButton *m_TFullBtn = nullptr;
    QPushButton *m_TCreditBtn = nullptr;
    CalcTableView *m_tableView = nullptr;
    CalcTableView *m_footTableView = nullptr;
    QLabel *m_KtmpLabel = nullptr;
    SoftKeyboardView *m_keyboard = nullptr;

    // Input rows (both modes; the other mode's rows are hidden).
    QWidget *m_modeRow = nullptr;
    QWidget *m_priceFullRow = nullptr;
    QWidget *m_priceCreditRow = nullptr;
    QWidget *m_ratioRow = nullptr;
    QWidget *m_yearRow = nullptr;
    QWidget *m_taxFullRow = nullptr;
    QWidget *m_taxCreditRow = nullptr;
    QWidget *m_insuranceFullRow = nullptr;
    QWidget *m_insuranceCreditRow = nullptr;
    QLabel *m_ratioLabel = nullptr;
    QLabel *m_yearLabel = nullptr;

    // Result rows: the total, then two rows of two texts in loan mode.
    QWidget *m_resultTotalRow = nullptr;
    QWidget *m_resultPayRow = nullptr;
    QWidget *m_resultMonthRow = nullptr;
    QLabel *m_totalLabel = nullptr;
    QLabel *m_downLabel = nullptr;
    QLabel *m_allLabel = nullptr;
    QLabel *m_monthLabel = nullptr;
    QLabel *m_extraLabel = nullptr;

    QPointer<QLineEdit> m_editingField;
    // The figures loan row 2 shows, for its diagnostic line.
    CarCostCalculation::Loan m_drawnLoan;
};
