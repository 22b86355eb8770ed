#pragma once

#include "platform/ButtonOverlay.h"

#include <functional>

class QLabel;
class QPushButton;

// An alert drawn inside the phone window: a title, a message and a row of
// buttons over a dimmed background. Pressing a button reports its index and
// closes the alert.
class AlertView : public ButtonOverlay
{
    Q_OBJECT
public:
    using Callback = std::function<void(AlertView *alert, int buttonIndex)>;

    AlertView(const QString &title, const QString &message, const QStringList &buttonTitles, QWidget *parent = nullptr);
    ~AlertView() override;

    void setCallback(Callback callback) { m_callback = std::move(callback); }

    QString title() const { return m_title; }
    QString message() const { return m_message; }

    static QList<AlertView *> visibleAlerts() { return visibleOf<AlertView>(); }

protected:
    void layoutPanel() override;
    void runCallback(int index) override;

private:
    QString m_title;
    QString m_message;
    Callback m_callback;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_messageLabel = nullptr;
};
