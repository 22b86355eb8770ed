#pragma once

#include "app/ViewController.h"
#include "app/OutViewChoice.h"
#include "app/OutViewSelectDelegate.h"

#include <QPointer>
#include <QStringList>
#include <type_traits>

class QLabel;
class QPushButton;
class QScrollArea;

// The option list popup: the screen dims, a panel shows titleStr above a
// list of the modelArray texts. Choosing row i sets the choice the list was
// given (and posts its notification), or, for "预约项目", hands i to the
// select delegate; then the popup removes itself. A tap outside the list
// removes it without a choice.
//
// The select delegate is a QObject implementing OutViewSelectDelegate; it is
// not owned and may go away at any time.
class OutViewController : public ViewController
{
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 260;
    static constexpr int kTitleHeight = 46;
    static constexpr int kRowHeight = 44;
    static constexpr int kScreenMargin = 30; // least room kept around the panel

    // The titles of the lists.
    static constexpr const char *kThirdTitle = "第三方责任险基数";
    static constexpr const char *kGlassTitle = "玻璃破碎险基数";
    static constexpr const char *kScratchTitle = "车身划痕险基数";
    static constexpr const char *kFirstPayTitle = "首付比例";
    static constexpr const char *kYearTitle = "还贷年限";
    static constexpr const char *kBookingTitle = "预约项目";

    explicit OutViewController(QWidget *parent = nullptr);
    ~OutViewController() override;

    QStringList modelArray() const { return m_modelArray; }
    void setModelArray(const QStringList &texts);
    QString titleStr() const { return m_titleStr; }
    void setTitleStr(const QString &title);
    // Null once the delegate is gone.
    OutViewSelectDelegate *selectDelegate() const { return m_delegateObject ? m_selectDelegate : nullptr; }
    template <typename Delegate>
    void setSelectDelegate(Delegate *delegate)
    {
        static_assert(std::is_base_of_v<QObject, Delegate> && std::is_base_of_v<OutViewSelectDelegate, Delegate>,
                      "the select delegate is a QObject implementing OutViewSelectDelegate");
        m_delegateObject = delegate;
        m_selectDelegate = delegate;
    }
    void clearSelectDelegate()
    {
        m_delegateObject = nullptr;
        m_selectDelegate = nullptr;
    }

    // Lays the popup over the whole of host and shows it.
    void showOver(QWidget *host);
    // A new list with that title and those rows over host, in place of the
    // one current held (which goes); current then holds the new one.
    static OutViewController *replaceOver(QWidget *host, QPointer<OutViewController> &current, const QString &title,
                                          const QStringList &texts, const OutViewChoice &choice = {});
    const OutViewChoice &choice() const { return m_choice; }
    void setChoice(const OutViewChoice &choice);
    // Row i chosen (what a tap on it does).
    void selectRow(int row);
    // Removed without a choice (what a tap outside the list does).
    void dismiss();

    QWidget *panel() const { return m_panel; }
    QPushButton *rowButton(int row) const;
    int rowCount() const { return int(m_rows.size()); }
    // The row of the current value (marked), or -1 when the list knows none.
    int currentRow() const;

Q_SIGNALS:
    // The popup is leaving the screen (with or without a choice).
    void removed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void rebuildRows();
    void markCurrentRow();
    void layoutPanel();
    void removeFromScreen();

    QStringList m_modelArray;
    QString m_titleStr;
    OutViewChoice m_choice;
    // The object watches for the delegate's destruction.
    QPointer<QObject> m_delegateObject;
    OutViewSelectDelegate *m_selectDelegate = nullptr;
    QWidget *m_panel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QList<QPushButton *> m_rows;
    bool m_removed = false;
};
