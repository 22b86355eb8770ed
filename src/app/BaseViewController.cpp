/*
 * Provides the frame every screen builds on: a title bar with a centred title and left menu, back
 * and right buttons, over a content view that fills the rest. The constructor creates these
 * children, wires each button to its overridable handler and lays them out. resizeEvent repeats
 * layoutFrame, which places the bar, the buttons and the title and then refits the title. fitTitle
 * shrinks the title font one pixel at a time down to a floor and elides whatever still doesn't
 * fit. An accessibility factory, installed once, names the right button for screen readers.
 */
#include "app/BaseViewController.h"

#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "widgets/Icons.h"
#include "widgets/Palette.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {

// The right button shows a word on some screens and only the pane icon on
// others; a screen reader hears the word, or what the icon stands for.
class RightButtonAccessible : public QAccessibleWidget
{
public:
    explicit RightButtonAccessible(QPushButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // Only the name is changed; every other text comes from the base interface.
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        auto *b = static_cast<QPushButton *>(widget());
        // An explicit accessible name wins, then the button's text. When the button shows only the
        // pane icon, "右侧栏" is used.
        if (!b->accessibleName().isEmpty())
            return b->accessibleName();
        return b->text().isEmpty() ? QStringLiteral("右侧栏") : b->text();
    }

    // The press action is listed so assistive tools can offer it, and doAction maps it to click.
    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }

    void doAction(const QString &name) override
    {
        if (name == pressAction())
            static_cast<QPushButton *>(widget())->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface *rightButtonAccessible(const QString &, QObject *object)
{
    auto *button = qobject_cast<QPushButton *>(object);
    // Only a QPushButton named "RightButton" whose parent is named "TitleBar" gets this interface.
    // Returning nullptr for everything else leaves those objects to Qt's other factories.
    return button && button->objectName() == QLatin1String("RightButton") && button->parentWidget() &&
            button->parentWidget()->objectName() == QLatin1String("TitleBar")
        ? new RightButtonAccessible(button)
        : nullptr;
}
QPushButton *makeBarButton(QWidget *bar, const QString &name, const QIcon &icon)
{
    auto *b = new QPushButton(bar);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setIconSize(QSize(Icons::kIconSize, Icons::kIconSize));
    b->setFlat(true);
    // Reached by Tab but never focused by a tap, which would take the focus
    // from a field being typed into.
    b->setFocusPolicy(Qt::TabFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
}

BaseViewController::BaseViewController(QWidget *parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("BaseViewController"));
    setAttribute(Qt::WA_StyledBackground);
    resize(320, 460);

    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("ContentView"));
    m_contentView->setAttribute(Qt::WA_StyledBackground);

    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("TitleBar"));
    m_titleBar->setAttribute(Qt::WA_StyledBackground);

    m_titleLabel = new QLabel(m_titleBar);
    m_titleLabel->setObjectName(QStringLiteral("TitleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_titleLabel->font();
    font.setPixelSize(Palette::kTitleFontPx);
    m_titleLabel->setFont(font);

    m_menuBtn = makeBarButton(m_titleBar, QStringLiteral("MenuButton"), Icons::menu());
    m_backBtn = makeBarButton(m_titleBar, QStringLiteral("BackButton"), Icons::backArrow());
    m_backBtn->hide();
    // Icon-only: screen readers say what they do.
    m_menuBtn->setAccessibleName(QStringLiteral("菜单"));
    m_backBtn->setAccessibleName(QStringLiteral("返回"));
    // The function-local static is initialised once, so the factory is installed a single time
    // however many screens are built.
    static const bool rightButtonNamed = [] {
        QAccessible::installFactory(rightButtonAccessible);
        return true;
    }();
    Q_UNUSED(rightButtonNamed);
    m_rightButton = makeBarButton(m_titleBar, QStringLiteral("RightButton"), Icons::rightPane());
    // The right button starts hidden; screens that need it show it themselves, as the account
    // forms do.
    m_rightButton->hide();

    connect(m_menuBtn, &QPushButton::clicked, this, &BaseViewController::btnIsPressend);
    connect(m_rightButton, &QPushButton::clicked, this, &BaseViewController::rightBtnPressed);
    connect(m_backBtn, &QPushButton::clicked, this, &BaseViewController::backBtnPressed);

    layoutFrame();
}

BaseViewController::~BaseViewController() = default;

void BaseViewController::setTitleText(const QString &title)
{
    m_title = title;
    // The full title is kept in m_title so fitTitle can refit it from scratch after every resize.
    fitTitle();
}

void BaseViewController::setBackButtonVisible(bool visible)
{
    m_backBtn->setVisible(visible);
    // Back and menu share the left slot, so exactly one of them shows.
    m_menuBtn->setVisible(!visible);
}

// Does nothing here; screens that use the menu button override it.
void BaseViewController::btnIsPressend() { }

void BaseViewController::rightBtnPressed()
{
    if (RSwipeViewController *swipe = swipeViewController())
        swipe->showRightViewController();
}

void BaseViewController::backBtnPressed()
{
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void BaseViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    layoutFrame();
}

void BaseViewController::layoutFrame()
{
    const int bar = Palette::kTitleBarHeight;
    const int w = width();
    m_titleBar->setGeometry(0, 0, w, bar);
    // Clamped at 0 so a window shorter than the bar never gets a negative content height.
    m_contentView->setGeometry(0, bar, w, qMax(0, height() - bar));
    m_menuBtn->setGeometry(0, 0, kBarButtonWidth, bar);
    m_backBtn->setGeometry(0, 0, kBarButtonWidth, bar);
    m_rightButton->setGeometry(w - kBarButtonWidth, 0, kBarButtonWidth, bar);
    // Centred on the bar, clear of the buttons on both sides.
    m_titleLabel->setGeometry(kBarButtonWidth + 4, 0, qMax(0, w - 2 * (kBarButtonWidth + 4)), bar);
    fitTitle();
}

void BaseViewController::fitTitle()
{
    const int room = m_titleLabel->width();
    QFont font = m_titleLabel->font();
    int px = Palette::kTitleFontPx;
    font.setPixelSize(px);
    // If the title measures 260 px but the room is 224, px steps down until the text fits or
    // reaches kTitleMinFontPx. Whatever is still too wide at the floor is elided below.
    while (px > kTitleMinFontPx && QFontMetrics(font).horizontalAdvance(m_title) > room) {
        --px;
        font.setPixelSize(px);
    }
    m_titleLabel->setFont(font);
    m_titleLabel->setText(QFontMetrics(font).elidedText(m_title, Qt::ElideRight, room));
    // The tooltip carries the full title only when the shown text was elided.
    m_titleLabel->setToolTip(m_titleLabel->text() == m_title ? QString() : m_title);
}
