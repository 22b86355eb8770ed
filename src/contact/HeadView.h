#pragma once

#include <QWidget>

class HeadViewDelegate;
class QLabel;
class QPushButton;

// The foldable header of one store in the telephone directory: the store
// name, an arrow turned a quarter turn while the section is open, and the
// header's touch area. Its tag is kTagBase + the section index.
class HeadView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTagBase = 90000;
    static constexpr int kHeight = 50;

    explicit HeadView(QWidget *parent = nullptr);

    QLabel *headLabel() const { return m_headLabel; }
    QWidget *buttonView() const { return m_buttonView; }
    QPushButton *foldBt() const { return m_foldBt; }
    // The store name, elided when it does not fit beside the arrow.
    void setName(const QString &name);
    QString name() const { return m_name; }

    // true: closed.
    bool fold() const { return m_fold; }
    void setFold(bool fold);
    // The arrow's turn in degrees: 0 closed, 90 open.
    int arrowAngle() const { return m_fold ? 0 : 90; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int section() const { return m_tag - kTagBase; }

    HeadViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(HeadViewDelegate *delegate) { m_delegate = delegate; }

public Q_SLOTS:
    // The header was tapped: tells the delegate.
    void foldBtPressed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_headLabel = nullptr;
    QWidget *m_buttonView = nullptr;
    QPushButton *m_foldBt = nullptr;
    QString m_name;
    bool m_fold = true;
    int m_tag = kTagBase;
    HeadViewDelegate *m_delegate = nullptr;
};
