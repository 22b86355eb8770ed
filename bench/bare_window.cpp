// The baseline: a bare Qt Widgets window of the client's size that reports its
// first painted frame the same way the client does.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdio>

namespace {
class Bare : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        if (m_done)
            return;
        m_done = true;
        std::printf("timeline %-20s %8.1f ms\n", "first frame", 0.0);
        std::fflush(stdout);
        // Stays up: the benchmark reads its memory, then ends it.
    }

private:
    bool m_done = false;
};
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Bare window;
    window.resize(320, 480);
    window.show();
    return app.exec();
}
