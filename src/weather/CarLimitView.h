#pragma once

#include <QJsonObject>
#include <QWidget>
#include <optional>

// Today's and tomorrow's plate restriction: two halves captioned "今日" and
// "明日" with "限行", each showing the restricted tail numbers ("1和6") or
// "不限行". Without a record only the captions are drawn.
class CarLimitView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 92;

    CarLimitView(const QRect &frame, const std::optional<QJsonObject> &carDictionary, QWidget *parent = nullptr);
    ~CarLimitView() override;

    const std::optional<QJsonObject> &carDictionary() const { return m_carDictionary; }
    // What a half shows for a value: the numbers joined with "和" when the
    // value's leading integer is not 0, else "不限行".
    static QString restrictionText(const QJsonValue &value);
    // The texts shown for "today" and "tomorrow"; null without a record.
    QString todayText() const;
    QString tomorrowText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintHalf(class QPainter &p, const QRect &area, const QString &caption, const QString &value) const;

    std::optional<QJsonObject> m_carDictionary;
};
