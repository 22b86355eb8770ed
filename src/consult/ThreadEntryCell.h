#pragma once

#include <QWidget>

class WrappedTextView;
class QFrame;
class QLabel;

// What the rows of a thread share: the writer's name with the editor badge,
// the text (280 points wide, as tall as its lines) and a footer with where it
// came from on the left and how long ago on the right, above a hairline.
class ThreadEntryCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kInset = 10;
    static constexpr int kTextLeft = 20;
    static constexpr int kTextWidth = 280;
    static constexpr int kNameTop = 8;
    static constexpr int kNameHeight = 20;
    static constexpr int kFooterHeight = 16;
    static constexpr int kBadgeGap = 4;
    static constexpr int kTextFontPx = 14;
    static constexpr int kFooterFontPx = 10;

    ~ThreadEntryCell() override;

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *editImage() const { return m_editImage; }
    QLabel *referLabel() const { return m_referLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }

    // The height of a text as the row lays it out.
    static int textHeight(const QString &text);

protected:
    struct Geometry
    {
        int textTop;
        int footerGap;
        int nameRight; // where the name (and its badge) must end
        int dividerLeft;
    };

    ThreadEntryCell(const QString &objectName, const QString &nameObjectName, int nameFontPx,
                    const QString &textObjectName, QWidget *parent);

    void setEntry(const QString &name, bool edited, const QString &text, const QString &refer, const QString &time);
    virtual Geometry entryGeometry() const = 0;

    void resizeEvent(QResizeEvent *event) override;

    WrappedTextView *m_textView = nullptr;

private:
    void layoutEntry();

    QLabel *m_nameLabel = nullptr;
    QLabel *m_editImage = nullptr;
    QLabel *m_referLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QFrame *m_divider = nullptr;
    QString m_name;
    QString m_refer;
};
