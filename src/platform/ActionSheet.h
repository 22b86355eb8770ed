#pragma once

#include "platform/ButtonOverlay.h"

#include <functional>

class QLabel;
class QPushButton;

// An action sheet drawn inside the phone window: a panel rising from the
// bottom over a dimmed background with an optional title, a column of
// buttons and, apart from them, the cancel button. Pressing a button reports
// its index and closes the sheet.
class ActionSheet : public ButtonOverlay
{
    Q_OBJECT
public:
    using Callback = std::function<void(ActionSheet *sheet, int buttonIndex)>;

    // buttonTitles in index order; cancelButtonIndex and destructiveButtonIndex
    // point into it (-1 for none).
    ActionSheet(const QString &title, const QStringList &buttonTitles, int cancelButtonIndex = -1,
                int destructiveButtonIndex = -1, QWidget *parent = nullptr);
    ~ActionSheet() override;

    // Appends a button before the sheet is shown; returns its index.
    int addButtonWithTitle(const QString &title);
    void setCancelButtonIndex(int index);
    void setDestructiveButtonIndex(int index);
    int cancelButtonIndex() const { return m_cancelIndex; }
    int destructiveButtonIndex() const { return m_destructiveIndex; }
    int numberOfButtons() const { return int(m_buttonTitles.size()); }
    QString buttonTitleAtIndex(int index) const { return m_buttonTitles.value(index); }

    void setCallback(Callback callback) { m_callback = std::move(callback); }

    QString title() const { return m_title; }

    static QList<ActionSheet *> visibleSheets() { return visibleOf<ActionSheet>(); }

protected:
    void layoutPanel() override;
    void runCallback(int index) override;

private:
    void rebuild();

    QString m_title;
    int m_cancelIndex = -1;
    int m_destructiveIndex = -1;
    Callback m_callback;
};
