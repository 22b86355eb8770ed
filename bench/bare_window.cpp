// The baselines: a bare Qt Widgets window of the client's size that reports its
// first painted frame the same way the client does. With --text it also draws
// one line of Chinese in the client's font, so it pays for loading that font
// as the client must.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {
class Bare : public QWidget
{
public:
    explicit Bare(bool text)
        : m_text(text)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_text)
            painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("欢迎使用汽车服务"));
        if (m_done)
            return;
        m_done = true;
        std::printf("timeline %-20s %8.1f ms\n", "first frame", 0.0);
        std::fflush(stdout);
        // Stays up unless asked to leave: the benchmark reads its memory, then ends it.
        if (qEnvironmentVariableIntValue("LUMENAR_EXIT_AFTER_FIRST_FRAME") == 1)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

private:
    bool m_text = false;
    bool m_done = false;
};
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    if (text) {
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(14);
        font.setStyleHint(QFont::SansSerif);
        QApplication::setFont(font);
    }
    Bare window(text);
    window.resize(320, 480);
    window.show();
    return app.exec();
}
