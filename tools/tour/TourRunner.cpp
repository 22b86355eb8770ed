/*
 * Drives the running app through a scripted tour and saves window pictures into a directory. Steps
 * are (delay, callable) pairs held in m_steps. next() takes the front step, runs it after its
 * delay through a single-shot timer, then schedules the following one, and quits once the queue is
 * empty. planMenu queues a visit to each menu entry. planStops places the stops of the screen an
 * entry opened ahead of the remaining queue, and shotWhenReady puts itself back at the front until
 * its check passes or its tries run out. While m_app is null, steps are skipped but the queue
 * still advances.
 */
#include "tour/TourRunner.h"

#include "service/UserModel.h"
#include "accounts/VTSignInViewController.h"
#include "app/FirstMenuModel.h"
#include "app/LumenarAppDelegate.h"
#include "app/ModelManager.h"
#include "app/ModuleCode.h"
#include "app/PhoneWindow.h"
#include "app/ReruLeft_ViewController.h"
#include "app/RSwipeViewController.h"
#include "app/NavigationController.h"
#include "tour/TourStops.h"
#include "platform/AlertView.h"
#include "service/CurrentSession.h"
#include "widgets/ExpandableTableView.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QTimer>

TourRunner::TourRunner(LumenarAppDelegate *app, const QString &directory, QObject *parent)
    : QObject(parent),
      m_app(app),
      m_dir(directory)
{
    // Creates the output directory itself if it does not exist yet.
    m_dir.mkpath(QStringLiteral("."));
}

void TourRunner::start()
{
    // The launch picture waits kLaunchSettleMs. planMenu runs as a step, so the menu is read only
    // after that wait.
    add(kLaunchSettleMs, [this] { shot(QStringLiteral("launch")); });
    add(0, [this] { planMenu(); });
    next();
}

void TourRunner::add(int delayMs, Step step)
{
    // Appends at the back; planStops and shotWhenReady instead place steps at the front to run
    // before the rest.
    m_steps.append({delayMs, std::move(step)});
}

void TourRunner::next()
{
    if (m_steps.isEmpty()) {
        QTimer::singleShot(0, qApp, &QApplication::quit);
        return;
    }
    // The step is moved out of the list before its timer fires, so steps it adds or prepends are
    // seen by the next() call it makes afterwards.
    auto [delay, step] = m_steps.takeFirst();
    // Each step runs and then calls next() from the same callback, so steps run one at a time in
    // queue order.
    QTimer::singleShot(delay, this, [this, step] {
        if (m_app)
            step();
        next();
    });
}

void TourRunner::shot(const QString &name)
{
    // Without an app or window nothing is saved and the counter is not advanced.
    if (!m_app || !m_app->window())
        return;
    QString safe = name;
    safe.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>| ]")), QStringLiteral("-"));
    const QString file =
        m_dir.filePath(QStringLiteral("%1-%2.png").arg(++m_counter, 2, 10, QLatin1Char('0')).arg(safe));
    m_app->window()->grab().save(file);
}

void TourRunner::shotWhenReady(const QString &name, const std::function<bool(ViewController *)> &ready, int triesLeft)
{
    ViewController *top = centreTop();
    // With no check or no top screen it shoots at once. Otherwise it polls every kPollMs while
    // tries remain, then warns and shoots anyway.
    if (ready && top && !ready(top)) {
        if (triesLeft > 0) {
            // Asked again before any later step: next() takes this one first.
            m_steps.prepend(
                {TourStops::kPollMs, [this, name, ready, triesLeft] { shotWhenReady(name, ready, triesLeft - 1); }});
            return;
        }
        qWarning("tour: %s pictured before it was ready", qPrintable(name));
    }
    // An empty name only waits for readiness and takes no picture.
    if (!name.isEmpty())
        shot(name);
}

ViewController *TourRunner::centreTop() const
{
    // Returns null when there is no app or container; when the centre is a navigation stack, its
    // top screen is returned.
    RSwipeViewController *container = m_app ? m_app->swipeViewController() : nullptr;
    ViewController *root = container ? container->rootViewController() : nullptr;
    if (auto *navigation = qobject_cast<NavigationController *>(root))
        return navigation->topViewController();
    return root;
}

void TourRunner::planStops(const QString &prefix)
{
    // An entry that opens nothing leaves the last module in place: its
    // stops were taken already.
    ViewController *top = centreTop();
    // The m_lastToured check keeps one screen's stops from being queued twice in a row.
    if (!top || top == m_lastToured)
        return;
    m_lastToured = top;
    QList<QPair<int, Step>> steps;
    for (const TourStop &stop : TourStops::forScreen(top)) {
        // Each stop becomes an action step that looks up the top screen when it runs, followed by
        // a picture step after settleMs. planStops passes kReadyMs / kPollMs as the number of
        // readiness polls.
        steps.append({0, [this, act = stop.act] {
                          if (ViewController *top = centreTop())
                              act(top);
                      }});
        const QString name = stop.name.isEmpty() ? QString() : prefix + QLatin1Char('-') + stop.name;
        steps.append({stop.settleMs, [this, name, ready = stop.ready] {
                          shotWhenReady(name, ready, TourStops::kReadyMs / TourStops::kPollMs);
                      }});
    }
    // Placing the new steps ahead of the queue makes all stops run, in order, before anything
    // queued earlier.
    m_steps = steps + m_steps;
}

void TourRunner::planMenu()
{
    ModelManager *store = m_app->modelManager();
    // Without a model manager nothing more is queued, so the tour ends after the launch picture.
    if (!store)
        return;
    // Dismiss whatever alert a step left behind before the next one.
    auto closeAlerts = [] {
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->clickButton(0);
    };
    auto openMenu = [this] {
        if (RSwipeViewController *c = m_app->swipeViewController(); c && !c->showLeft())
            c->showLeftViewController();
    };
    add(0, openMenu);
    add(kStepMs / 2, [this] { shot(QStringLiteral("menu")); });

    const auto &menu = store->MenuArray();
    for (int s = 0; s < menu.size(); ++s) {
        const FirstMenuModel &entry = menu.at(s);
        // Row 0 is the heading. An entry with children is visited at its child rows 1 to n only; a
        // leaf is visited at row 0 only. For example, three children give rows 1, 2 and 3.
        const int rows = entry.childrenArray().isEmpty() ? 1 : int(entry.childrenArray().size()) + 1;
        for (int r = entry.childrenArray().isEmpty() ? 0 : 1; r < rows; ++r) {
            const QString code = r == 0 ? entry.code() : entry.childrenArray().at(r - 1).code();
            const QString name = r == 0 ? entry.name() : entry.childrenArray().at(r - 1).name();
            add(0, closeAlerts);
            add(0, openMenu);
            // A child row's section is opened without animation first, so the row exists and is
            // visible before it is scrolled to and tapped.
            add(kStepMs / 3, [this, s, r] {
                ExpandableTableView *table = m_app->leftController()->categoryTableView();
                if (r > 0 && !table->isSectionOpen(s))
                    table->openSection(s, false);
                table->scrollToRow(s, r);
                table->tapRow(s, r);
            });
            add(kStepMs, [this, code, name] {
                shot(code + QLatin1Char('-') + name);
                // The stops of the opened screen are placed ahead of the right-panel steps that
                // follow.
                planStops(code + QLatin1Char('-') + name);
            });
            add(0, [this, code, name] {
                RSwipeViewController *c = m_app->swipeViewController();
                // The right panel is shown only when panning works both ways and a right
                // controller exists.
                if (c && c->panType() == PanType::Both && c->rightViewController())
                    c->showRightViewController();
            });
            add(kStepMs, [this, code, name] {
                RSwipeViewController *c = m_app->swipeViewController();
                // If the right panel is showing, it is pictured with a -right suffix, then
                // showRightViewController is called again.
                if (c && c->showRight()) {
                    shot(code + QLatin1Char('-') + name + QStringLiteral("-right"));
                    c->showRightViewController();
                }
            });
            // Empty step that only adds a kStepMs / 4 pause before the next entry.
            add(kStepMs / 4, [] {});
        }
    }
    // The demo platform's two accounts: one without a membership, one whose
    // membership was approved.
    planSignedIn(QStringLiteral("13800138000"), QStringLiteral("demo123"), QStringLiteral("member-none"));
    planSignedIn(QStringLiteral("demo@luming-auto.example.cn"), QStringLiteral("demo123"),
                 QStringLiteral("member-approved"));
}

void TourRunner::planSignedIn(const QString &account, const QString &password, const QString &label)
{
    const QString vip = QString::number(ModuleCode::Vip);
    int section = -1;
    int row = -1;
    const auto &menu = m_app->modelManager()->MenuArray();
    // Finds the first entry whose code equals the Vip module code: row 0 for a leaf, row c + 1 for
    // a child. If none matches, this account queues nothing.
    for (int s = 0; s < menu.size() && section < 0; ++s) {
        const FirstMenuModel &entry = menu.at(s);
        if (entry.childrenArray().isEmpty() && entry.code() == vip) {
            section = s;
            row = 0;
        }
        for (int c = 0; c < entry.childrenArray().size() && section < 0; ++c)
            if (entry.childrenArray().at(c).code() == vip) {
                section = s;
                row = c + 1;
            }
    }
    if (section < 0)
        return;
    add(0, [] {
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->clickButton(0);
    });
    add(0, [this] {
        if (RSwipeViewController *c = m_app->swipeViewController(); c && !c->showLeft())
            c->showLeftViewController();
    });
    add(kStepMs / 3, [this, section, row] {
        ExpandableTableView *table = m_app->leftController()->categoryTableView();
        if (row > 0 && !table->isSectionOpen(section))
            table->openSection(section, false);
        table->scrollToRow(section, row);
        table->tapRow(section, row);
    });
    add(kStepMs, [this, account, password] {
        // The form is filled only when the tapped entry opened the sign-in screen; otherwise the
        // step does nothing.
        auto *form = qobject_cast<VTSignInViewController *>(centreTop());
        if (!form)
            return;
        form->siEmailTextField()->setText(account);
        form->siPasswordTextField()->setText(password);
        form->loginBtnPressed();
    });
    // The login, the membership type and status answers, the slide.
    add(kStepMs * 2, [this, vip, label] {
        const QString prefix = vip + QStringLiteral("-") + label;
        shot(prefix);
        planStops(prefix);
    });
    // The logout as a user meets it: from the account row of the open menu.
    add(0, [this] {
        if (RSwipeViewController *c = m_app->swipeViewController(); c && !c->showLeft())
            c->showLeftViewController();
    });
    add(kStepMs / 3, [this] {
        UserModel *user = CurrentSession::userModel();
        // Only a registered user is sent down the logout path from the menu's account row.
        if (user && user->hadRegist())
            m_app->leftController()->gotoLoginWithName(QString());
    });
    add(kStepMs / 3, [this, vip, label] {
        // The confirmation alert is found by its message text, pictured, and then answered with
        // button 1.
        for (AlertView *alert : AlertView::visibleAlerts())
            if (alert->message() == QStringLiteral("你确定要注销登录吗？")) {
                shot(vip + QStringLiteral("-") + label + QStringLiteral("-logout-alert"));
                alert->clickButton(1);
            }
    });
    // Empty step that adds a final kStepMs pause before the next account or the end of the tour.
    add(kStepMs, [] {});
}
