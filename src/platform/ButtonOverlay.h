#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QPushButton;

// What the alert and the action sheet share: a layer over the whole host
// window with a dimmed ground and a panel of buttons. Pressing a button (or
// clickButton) reports its index, first as the signal, then to the callback
// of the kind, and closes the layer.
class ButtonOverlay : public QWidget
{
    Q_OBJECT
public:
    ~ButtonOverlay() override;

    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    QStringList buttonTitles() const { return m_buttonTitles; }
    QPushButton *button(int index) const { return m_buttons.value(index); }

    // Shows the layer over the host window (or on its own when there is none).
    void show();
    void clickButton(int index);

    // The window alerts and sheets cover.
    static void setHostWindow(QWidget *window);
    static QWidget *hostWindow();

Q_SIGNALS:
    void clickedButtonAtIndex(int index);

protected:
    ButtonOverlay(const QStringList &buttonTitles, QWidget *parent);

    // Places m_panel within the layer.
    virtual void layoutPanel() = 0;
    virtual void runCallback(int index) = 0;

    // The open layers of one kind, oldest first.
    template <class Kind>
    static QList<Kind *> visibleOf()
    {
        QList<Kind *> out;
        for (ButtonOverlay *overlay : visible())
            if (auto *kind = qobject_cast<Kind *>(overlay))
                out << kind;
        return out;
    }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    QStringList m_buttonTitles;
    QList<QPushButton *> m_buttons;
    QWidget *m_panel = nullptr;

private:
    static QList<ButtonOverlay *> &visible();

    int m_tag = 0;
};
