#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;
class VIPCardView;

// What the membership screens share in their layout: the turned card centred
// in the content, message texts and buttons in the client's style.
namespace VIPLayout {
constexpr int kMargin = 20;
constexpr int kMessagePx = 16;
constexpr int kButtonHeight = 42;

void centreCard(VIPCardView *card, QWidget *content);
// A wrapping text of the screen.
QLabel *message(const QString &text, QWidget *parent, int pixelSize = kMessagePx);
// "PrimaryButton" filled, else "SecondaryButton" outlined.
QPushButton *button(const QString &title, QWidget *parent, bool primary);
// The wrapped height of a label at its width.
int heightFor(QLabel *label, int width);
} // namespace VIPLayout
