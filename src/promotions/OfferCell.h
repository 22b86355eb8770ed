#pragma once

#include <QImage>
#include <QWidget>

class PromotionModel;
class QFrame;
class QLabel;
class WrappedTextView;

// A row of the current offers, top to bottom: the title on one line, the
// picture (at most 290 x 100, centred) when there is one, the content in
// 13-point type, a line with "浏览:%d" on the left and the publication time on
// the right, and a divider. Its height is PromotionModel::rowHeight().
class OfferCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "CelloFFERList";
    static constexpr int kInset = 10;
    static constexpr int kTitleTop = 6;
    static constexpr int kTitleHeight = 26;
    static constexpr int kBodyTop = 34;          // the content of a row without a picture
    static constexpr int kPictureTop = 38;       // the picture
    static constexpr int kPictureBottomGap = 10; // between the picture and the content
    static constexpr int kInfoGap = 6;           // between the content and the info line
    static constexpr int kInfoHeight = 14;
    static constexpr int kTitleFontPx = 18;
    static constexpr int kInfoFontPx = 10;

    explicit OfferCell(QWidget *parent = nullptr);
    ~OfferCell() override;

    void setContentData(const PromotionModel *model);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *pictureView() const { return m_pictureView; }
    QLabel *viewsLabel() const { return m_viewsLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QString contentText() const;
    QRect contentRect() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRow();

    QLabel *m_titleLabel = nullptr;
    QLabel *m_pictureView = nullptr;
    WrappedTextView *m_contentView = nullptr;
    QLabel *m_viewsLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QFrame *m_divider = nullptr;
    QString m_title;
    QSizeF m_pictureSize;
    float m_contentHeight = 0;
};
