#pragma once

#include <QWidget>

class CompanyModel;
class QLabel;

// One row of the store list: the store's name, "地址：" with its address and,
// on the right, how far it is.
class StoreCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;
    static constexpr int kInset = 12;
    static constexpr int kDistanceWidth = 70;

    explicit StoreCell(QWidget *parent = nullptr);
    ~StoreCell() override;

    void setContentData(const CompanyModel *model);

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *addressLabel() const { return m_addressLabel; }
    QLabel *distanceLabel() const { return m_distanceLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_nameLabel = nullptr;
    QLabel *m_addressLabel = nullptr;
    QLabel *m_distanceLabel = nullptr;
    QWidget *m_hairline = nullptr;
};
