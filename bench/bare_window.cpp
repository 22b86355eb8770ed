// The baselines: a bare Qt Widgets window of the client's size that reports its
// first painted frame the same way the client does. With --text it also draws
// one line of Chinese in the client's font, so it pays for loading that font
// as the client must. With --page FILE it instead draws the newest ten
// articles of FILE (the demo platform's articles) the way the client's first
// list page shows them: every summary measured for its row, the rows that fit
// the window drawn. That is the text the client's first screen must lay out,
// so the gap between it and the client is the client's own cost.
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

struct Entry
{
    QString title;
    QString summary;
    QString info;
    int summaryHeight = 0;
};

QFont sized(int pixels)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    return font;
}

// The list's sizes: a 13 px summary in a 300 px box at most 60 high, 62 px of
// title and info line around it, 18 px titles, 10 px info.
constexpr int kTextWidth = 300;
constexpr int kSummaryMax = 60;
constexpr int kRowFixed = 62;

QList<Entry> newestPage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QJsonObject> articles;
    for (const QJsonValue &v : QJsonDocument::fromJson(file.readAll()).array())
        articles.append(v.toObject());
    std::stable_sort(articles.begin(), articles.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QLatin1String("last_update_date")).toString().toLongLong() >
            b.value(QLatin1String("last_update_date")).toString().toLongLong();
    });
    QList<Entry> page;
    const QFontMetrics summary(sized(13));
    for (const QJsonObject &a : articles.mid(0, 10)) {
        Entry e;
        e.title = a.value(QLatin1String("title")).toString();
        e.summary = a.value(QLatin1String("summary")).toString();
        e.info = QStringLiteral("浏览:%1  2024-12-11 15:33").arg(a.value(QLatin1String("views")).toString());
        const QRect r = summary.boundingRect(QRect(0, 0, kTextWidth, 1 << 20), Qt::TextWordWrap, e.summary);
        e.summaryHeight = std::min(r.height(), kSummaryMax);
        page.append(e);
    }
    return page;
}

class Bare : public QWidget
{
public:
    Bare(bool text, QList<Entry> page)
        : m_text(text),
          m_page(std::move(page))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_text)
            painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("欢迎使用汽车服务"));
        int top = 44;
        for (const Entry &e : std::as_const(m_page)) {
            if (top >= height())
                break;
            painter.setFont(sized(18));
            painter.drawText(QRect(10, top + 8, kTextWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(e.title, Qt::ElideRight, kTextWidth));
            painter.setFont(sized(13));
            painter.drawText(QRect(10, top + 34, kTextWidth, e.summaryHeight), Qt::TextWordWrap, e.summary);
            painter.setFont(sized(10));
            painter.drawText(QRect(10, top + 38 + e.summaryHeight, kTextWidth, 14), Qt::AlignLeft, e.info);
            top += e.summaryHeight + kRowFixed;
        }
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
    QList<Entry> m_page;
    bool m_done = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    const bool page = argc > 2 && std::strcmp(argv[1], "--page") == 0;
    if (text || page) {
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(14);
        font.setStyleHint(QFont::SansSerif);
        QApplication::setFont(font);
    }
    Bare window(text, page ? newestPage(QString::fromLocal8Bit(argv[2])) : QList<Entry>());
    window.resize(320, 480);
    window.show();
    return app.exec();
}
