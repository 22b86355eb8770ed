#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// An alert drawn inside the phone window: a title, a message and a row of
// buttons over a dimmed background. Pressing a button reports its index and
// closes the alert.
class AlertView : public QWidget
{
    Q_OBJECT
public:
    using Callback = std::function<void(AlertView *alert, int buttonIndex)>;

    AlertView(const QString &title, const QString &message, const QStringList &buttonTitles,
              QWidget *parent = nullptr);
    ~AlertView() override;

    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    void setCallback(Callback callback) { m_callback = std::move(callback); }

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QStringList buttonTitles() const { return m_buttonTitles; }
    QPushButton *button(int index) const;

    // Shows the alert over the host window (or on its own when there is none).
    void show();
    void clickButton(int index);

    static void setHostWindow(QWidget *window);
    static QWidget *hostWindow();
    static QList<AlertView *> visibleAlerts();

Q_SIGNALS:
    void clickedButtonAtIndex(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPanel();

    QString m_title;
    QString m_message;
    QStringList m_buttonTitles;
    int m_tag = 0;
    Callback m_callback;
    QWidget *m_panel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_messageLabel = nullptr;
    QList<QPushButton *> m_buttons;
};
