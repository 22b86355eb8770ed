#pragma once

#include <QWidget>

class QLabel;

// One row of the city pane: the city's name and, on the chosen row, a mark.
class CityCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;

    explicit CityCell(QWidget *parent = nullptr);
    ~CityCell() override;

    void setCity(const QString &name, bool selected);
    bool isMarked() const { return m_marked; }
    QLabel *nameLabel() const { return m_nameLabel; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_nameLabel = nullptr;
    bool m_marked = false;
};
