/*
 * Builds the action sheet's panel from the stored titles and indexes, and builds it anew whenever
 * a button is added or the cancel or destructive index changes. Each button's click goes to
 * ButtonOverlay::clickButton with its index, and the sheet's callback is run from runCallback
 * after the signal. layoutPanel stretches the panel to the layer's width and pins it to the bottom
 * edge.
 */
#include "platform/ActionSheet.h"

#include "platform/RuledLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kSideMargin = 8;
constexpr int kButtonHeight = 44;
}

ActionSheet::ActionSheet(const QString &title, const QStringList &buttonTitles, int cancelButtonIndex,
                         int destructiveButtonIndex, QWidget *parent)
    : ButtonOverlay(buttonTitles, parent),
      m_title(title),
      m_cancelIndex(cancelButtonIndex),
      m_destructiveIndex(destructiveButtonIndex)
{
    setObjectName(QStringLiteral("ActionSheet"));
    // The panel must exist before show(), because layoutPanel dereferences m_panel.
    rebuild();
}

ActionSheet::~ActionSheet() = default;

int ActionSheet::addButtonWithTitle(const QString &title)
{
    m_buttonTitles.append(title);
    rebuild();
    // This is the new button's index: with two titles already present, it returns 2.
    return int(m_buttonTitles.size()) - 1;
}

void ActionSheet::setCancelButtonIndex(int index)
{
    m_cancelIndex = index;
    rebuild();
}

void ActionSheet::setDestructiveButtonIndex(int index)
{
    m_destructiveIndex = index;
    rebuild();
}

void ActionSheet::rebuild()
{
    // Deleting the old panel also deletes its group, title and buttons as children, so m_buttons
    // would otherwise hold dangling pointers. On the first call m_panel is null, and the delete
    // does nothing.
    delete m_panel;
    m_buttons.clear();

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("ActionSheetPanel"));
    auto *column = new QVBoxLayout(m_panel);
    // There is no top margin; the sides and bottom keep 8 points from the layer's edges.
    column->setContentsMargins(kSideMargin, 0, kSideMargin, kSideMargin);
    column->setSpacing(kSideMargin);

    // The ordinary buttons form one rounded group; the cancel button stands alone below.
    auto *group = new QWidget(m_panel);
    group->setObjectName(QStringLiteral("ActionSheetGroup"));
    group->setAttribute(Qt::WA_StyledBackground);
    auto *groupColumn = new QVBoxLayout(group);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->setSpacing(0);
    if (!m_title.isEmpty()) {
        auto *titleLabel = new RuledLabel(m_title, group);
        titleLabel->setObjectName(QStringLiteral("ActionSheetTitle"));
        titleLabel->setAlignment(Qt::AlignCenter);
        groupColumn->addWidget(titleLabel);
    }

    QPushButton *cancel = nullptr;
    for (int i = 0; i < m_buttonTitles.size(); ++i) {
        // The button is created without a parent and is given to the group or to the panel below,
        // depending on whether it is the cancel button.
        auto *b = new QPushButton(m_buttonTitles.at(i));
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(kButtonHeight);
        // i is captured by value, so each button reports its own index into m_buttonTitles.
        connect(b, &QPushButton::clicked, this, [this, i] { clickButton(i); });
        m_buttons << b;
        // The cancel button keeps its place and index in m_buttons but is laid out apart. If the
        // cancel and destructive indexes are the same, the cancel styling wins.
        if (i == m_cancelIndex) {
            b->setObjectName(QStringLiteral("ActionSheetCancelButton"));
            cancel = b;
            continue;
        }
        b->setObjectName(i == m_destructiveIndex ? QStringLiteral("ActionSheetDestructiveButton")
                                                 : QStringLiteral("ActionSheetButton"));
        b->setParent(group);
        groupColumn->addWidget(b);
    }
    // The count includes the title label, so a sheet with no title and only a cancel button hides
    // the empty group.
    if (groupColumn->count() > 0)
        column->addWidget(group);
    else
        group->hide();
    if (cancel) {
        cancel->setParent(m_panel);
        column->addWidget(cancel);
    }
    // Children created after their parent is shown stay hidden until shown, so a sheet that is
    // already open must show and place its new panel here; a hidden one is laid out by show().
    if (isVisible()) {
        m_panel->show();
        layoutPanel();
    }
}

void ActionSheet::runCallback(int index)
{
    // Without a callback, the press is reported only through the signal.
    if (m_callback)
        m_callback(this, index);
}

void ActionSheet::layoutPanel()
{
    m_panel->setFixedWidth(width());
    // The panel takes its content height at the fixed width and is moved so its bottom meets the
    // layer's bottom: a 150-point panel in a 480-point layer sits at y 330.
    m_panel->adjustSize();
    m_panel->move(0, height() - m_panel->height());
}
