#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

// The membership card: a card-shaped drawing with the card's name, the
// enterprise's display name, the validity and the number. Turned, it lies a
// quarter turn clockwise (its top to the right), so that the landscape card
// fills a portrait screen; unturned it is drawn flat at the widget's size.
// A line whose text is empty is not drawn.
class VIPCardView : public QWidget
{
    Q_OBJECT
public:
    // The card's own frame, landscape.
    static constexpr int kCardWidth = 380;
    static constexpr int kCardHeight = 240;
    static constexpr int kCardNameMaxWidth = 230;
    static constexpr int kCardNamePx = 20;

    explicit VIPCardView(bool turned, QWidget *parent = nullptr);

    bool isTurned() const { return m_turned; }
    QString cardName() const { return m_cardName; }
    void setCardName(const QString &text);
    QString vantaName() const { return m_vantaName; }
    void setVantaName(const QString &text);
    QString validText() const { return m_validText; }
    void setValidText(const QString &text);
    QString numberText() const { return m_numberText; }
    void setNumberText(const QString &text);

    // Where the card's name stands on the landscape card: as wide as its
    // text, at most kCardNameMaxWidth.
    QRectF cardNameRect() const;
    // The card name as drawn (elided when wider than the label).
    QString shownCardName() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintCard(QPainter &p) const;

    bool m_turned;
    QString m_cardName;
    QString m_vantaName;
    QString m_validText;
    QString m_numberText;
};
