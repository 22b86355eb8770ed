#pragma once

#include <QWidget>

class QLabel;

// A row of the insurance numbers: the company above, its number below.
class InsureTelCell : public QWidget
{
    Q_OBJECT
public:
    explicit InsureTelCell(QWidget *parent);

    void setTexts(const QString &unit, const QString &telephone);
    QLabel *unitLabel() const { return m_unit; }
    QLabel *telephoneLabel() const { return m_telephone; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_unit = nullptr;
    QLabel *m_telephone = nullptr;
};
