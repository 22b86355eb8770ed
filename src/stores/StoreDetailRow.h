#pragma once

#include <QString>
#include <QWidget>

// One row of the store detail tables: a label ("地址:"), the value wrapped
// by characters within kValueWidth points, and a disclosure mark when the row
// leads somewhere. Its height follows the value (rowHeight).
class StoreDetailRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kValueWidth = 200;
    static constexpr int kLineHeight = 18;
    static constexpr int kOneLineHeight = 45;
    static constexpr int kExtraHeight = 20;
    static constexpr int kFontPx = 14;
    static constexpr int kLabelWidth = 72;

    StoreDetailRow(const QString &label, QWidget *parent = nullptr);
    ~StoreDetailRow() override;

    // Lines of a value: its height in the 14-point font wrapped by characters
    // within 200 points, over 18, truncated; a null or empty value is one line.
    static int lineCount(const QString &value);
    // 45 points for one line, else lines x 18 + 20.
    static int rowHeight(const QString &value);
    // The height of the text wrapped by characters within the width.
    static qreal wrappedHeight(const QString &text, const QFont &font, qreal width);

    QString label() const { return m_label; }
    QString value() const { return m_value; }
    void setValue(const QString &value);
    bool hasDisclosure() const { return m_disclosure; }
    void setDisclosure(bool on);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_label;
    QString m_value;
    bool m_disclosure = false;
    bool m_pressed = false;
};
