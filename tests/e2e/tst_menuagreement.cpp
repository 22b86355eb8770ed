// The shipped menu file and the demo platform's data agree: every article and
// category a menu entry opens exists on the platform, and an entry that opens
// one article opens the article named after it.
#include "support/DemoProcess.h"
#include "support/WaitTimes.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <utility>

namespace {

struct MenuEntry
{
    QString name;
    QString articleId;
    QString categoryId;
};

void collect(const QJsonArray &entries, QList<MenuEntry> &into)
{
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        into << MenuEntry{entry.value(QStringLiteral("name")).toString(),
                          entry.value(QStringLiteral("article_id")).toString(),
                          entry.value(QStringLiteral("category_id")).toString()};
        collect(entry.value(QStringLiteral("children")).toArray(), into);
    }
}

} // namespace

class TestMenuAgreement : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<DemoProcess> m_platform;
    QNetworkAccessManager m_network;
    QList<MenuEntry> m_entries;

    std::pair<int, QByteArray> get(const QByteArray &pathAndQuery)
    {
        std::unique_ptr<QNetworkReply> reply(
            m_network.get(QNetworkRequest(QUrl::fromEncoded(m_platform->origin().toUtf8() + pathAndQuery))));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        if (!reply->isFinished() && !done.wait(kWaitMs))
            return {-1, {}};
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QFile file(QStringLiteral(LUMENAR_SOURCE_DIR "/resources/menulist.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject menu =
            QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("value")).toObject();
        collect(menu.value(QStringLiteral("value")).toArray(), m_entries);
        QVERIFY(!m_entries.isEmpty());
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start(m_dir.filePath(QStringLiteral("menu.sqlite"))));
    }

    void cleanupTestCase() { m_platform.reset(); }

    void articlesExistAndMatchTheirEntries()
    {
        int articles = 0;
        for (const MenuEntry &entry : std::as_const(m_entries)) {
            if (entry.articleId.isEmpty())
                continue;
            ++articles;
            const auto [status, page] =
                get("/api.php?m=article&a=view2&vanta_id=1024&article_id=" + QUrl::toPercentEncoding(entry.articleId));
            QVERIFY2(status == 200, qPrintable(entry.name + QLatin1Char(' ') + entry.articleId));
            static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"));
            const QString pageTitle = title.match(QString::fromUtf8(page)).captured(1);
            QVERIFY2(pageTitle.contains(entry.name), qPrintable(entry.name + QStringLiteral(" opens ") + pageTitle));
        }
        QVERIFY(articles > 0);
    }

    void categoriesExist()
    {
        const auto [status, body] = get("/api.php?m=category&a=list&vanta_id=1024&datatype=json");
        QCOMPARE(status, 200);
        QSet<QString> known;
        for (const QJsonValue &value : QJsonDocument::fromJson(body).object().value(QStringLiteral("value")).toArray())
            known << value.toObject().value(QStringLiteral("id")).toString();
        int categories = 0;
        for (const MenuEntry &entry : std::as_const(m_entries)) {
            if (entry.categoryId.isEmpty())
                continue;
            ++categories;
            QVERIFY2(known.contains(entry.categoryId), qPrintable(entry.name + QLatin1Char(' ') + entry.categoryId));
            // And the category has articles to list.
            const auto [listStatus, list] = get("/api.php?m=article&a=list&vanta_id=1024&start=0&limit=10&datatype=json"
                                                "&category_id=" +
                                                QUrl::toPercentEncoding(entry.categoryId));
            QCOMPARE(listStatus, 200);
            QVERIFY2(!QJsonDocument::fromJson(list)
                          .object()
                          .value(QStringLiteral("value"))
                          .toObject()
                          .value(QStringLiteral("articlelist"))
                          .toArray()
                          .isEmpty(),
                     qPrintable(entry.name));
        }
        QVERIFY(categories > 0);
    }
};

LUMENAR_TEST(TestMenuAgreement)

#include "tst_menuagreement.moc"
