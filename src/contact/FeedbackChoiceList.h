#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QPushButton;

// A drop-down list of choices shown under its button on the feedback form;
// choosing a row reports its index.
class FeedbackChoiceList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 22;

    FeedbackChoiceList(const QStringList &choices, QWidget *parent);

    QStringList choices() const { return m_choices; }
    QPushButton *row(int index) const { return m_rows.value(index); }
    // Shown flag.
    bool isShown() const { return !isHidden(); }
    int listHeight() const { return int(m_choices.size()) * kRowHeight + 2; }

Q_SIGNALS:
    void chosen(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QStringList m_choices;
    QList<QPushButton *> m_rows;
};
