#pragma once

#include <QDir>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class LumenarAppDelegate;
class ViewController;

// Walks the client for a visual check: after launch it opens the menu,
// chooses every entry in turn (opening group sections), opens each module's
// side pane, takes the module's own stops, and saves a PNG of the window at
// every step. Then the membership entry once for each demo account. Quits
// when done.
class TourRunner : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLaunchSettleMs = 2600; // the 1.5 s menu hold, the slide, the first answers
    static constexpr int kStepMs = 1400;         // a slide plus the module's first answers

    TourRunner(LumenarAppDelegate *app, const QString &directory, QObject *parent = nullptr);

    void start();

private:
    using Step = std::function<void()>;
    void add(int delayMs, Step step);
    void next();
    void shot(const QString &name);
    // The stop's picture once its ready check holds (or the wait is over).
    void shotWhenReady(const QString &name, const std::function<bool(ViewController *)> &ready, int triesLeft);
    void planMenu();
    // The VIP entry again, signed in: chosen while signed out it leads to
    // the sign-in screen, which is filled in; after the login the entry's
    // own flow opens the member screens. Signs out at the end.
    void planSignedIn(const QString &account, const QString &password, const QString &label);
    // Puts the module's own stops (its next page, a reader, a thread...)
    // right after the current step.
    void planStops(const QString &prefix);
    ViewController *centreTop() const;

    QPointer<LumenarAppDelegate> m_app;
    QDir m_dir;
    QList<QPair<int, Step>> m_steps;
    QPointer<ViewController> m_lastToured;
    int m_counter = 0;
};
