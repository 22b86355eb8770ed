#pragma once

// Walks the accessibility tree under a widget, as a screen reader would, and
// lists what it could not announce: a control the keyboard can reach that
// has no name, and a control that acts on a press (a button, a field) whose
// role says nothing (no role, or a plain client area).

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

class AccessibleTreeCheck
{
public:
    static QStringList problems(QWidget *root)
    {
        QStringList out;
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(root))
            walk(iface, QString(), out);
        return out;
    }

private:
    static void walk(QAccessibleInterface *iface, const QString &path, QStringList &out)
    {
        auto *widget = qobject_cast<QWidget *>(iface->object());
        if (widget && !widget->isVisible())
            return;
        const QString here = path + QLatin1Char('/') +
            (widget && !widget->objectName().isEmpty()
                 ? widget->objectName()
                 : QString::fromLatin1(iface->object() ? iface->object()->metaObject()->className() : "?"));
        const QAccessible::State state = iface->state();
        const bool interactive =
            widget && (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget));
        if (widget && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
            iface->text(QAccessible::Name).trimmed().isEmpty() && !state.invisible)
            out << here + QStringLiteral(": focusable without a name");
        if (interactive && (iface->role() == QAccessible::NoRole || iface->role() == QAccessible::Client))
            out << here + QStringLiteral(": interactive without a role");
        for (int i = 0; i < iface->childCount(); ++i)
            if (QAccessibleInterface *child = iface->child(i))
                walk(child, here, out);
    }
};
