#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// What an empty list shows in its place: a picture and lines of grey text
// under it, centred, letting touches through to the list. Starts hidden.
class EmptyListView : public QWidget
{
public:
    static constexpr int kTextPx = 15;

    EmptyListView(QWidget *picture, int pictureGap, QWidget *parent);

    // A centred line under the ones added before.
    QLabel *addLine(const QString &text);

private:
    QVBoxLayout *m_layout = nullptr;
};
