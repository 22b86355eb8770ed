#pragma once

#include <QWidget>

class Company_Aryicle_Model;
class QFrame;
class QLabel;
class WrappedTextView;

// One row of the article lists: title, summary with the thumbnail at the
// right edge, a line with the views and the update time, and a divider.
// Its height is the entry's imageHeight + 62.
class Company_Article_Cell : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "CelloFFERList";
    static constexpr int kInset = 10;
    static constexpr int kTitleTop = 6;
    static constexpr int kTitleHeight = 26;
    static constexpr int kPartTop = 34; // summary and thumbnail
    static constexpr int kInfoGap = 6;  // between that part and the info line
    static constexpr int kInfoHeight = 14;
    static constexpr int kTitleFontPx = 18;
    static constexpr int kInfoFontPx = 10;

    explicit Company_Article_Cell(QWidget *parent = nullptr);
    ~Company_Article_Cell() override;

    void setContentData(const Company_Aryicle_Model *model);

    QLabel *titleLabel() const { return m_titleLabel; }
    QWidget *contonLabel() const;
    QLabel *snapImageView() const { return m_snapImageView; }
    QLabel *viewsLabel() const { return m_viewsLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QString summaryText() const;
    // The summary box (x, y, width, height) in the row.
    QRect summaryRect() const;

    static int rowHeight(const Company_Aryicle_Model *model);
    // The height of a row whose summary and thumbnail part is imageHeight high.
    static int rowHeight(float imageHeight);

protected:
    // What the row shows; rows of other records with the same layout fill it
    // from theirs.
    void setRow(const QString &title, const QString &summary, const QImage &image, float imageHeight, float imageWidth,
                int views, const QString &time);
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRow();

    QLabel *m_titleLabel = nullptr;
    WrappedTextView *m_contonLabel = nullptr;
    QLabel *m_snapImageView = nullptr;
    QLabel *m_viewsLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QFrame *m_divider = nullptr;
    QString m_title;
    float m_imageHeight = 0;
    float m_imageWidth = 0;
    QSizeF m_imageSize;
};
