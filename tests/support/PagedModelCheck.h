#pragma once

// One check for every paged list model, under QAbstractItemModelTester: the
// model is fed canned answers from tests/data/<folder>/ ("refresh:file" or
// "more:file", one after the other), then a load that fails over a loopback
// stub. After each answer the rows are counted; a refresh must be a reset, a
// further page an insertion at the end. Every row has a main text
// (Qt::DisplayRole), one of them the expected one, and every role the model
// names has a value. A failed load changes no row.

#include "support/JsonReply.h"
#include "support/StubServer.h"
#include "support/TestHome.h"

#include "service/PagedListModel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <memory>

class PagedModelCheck
{
public:
    static QJsonValue canned(const QString &folder, const QString &name)
    {
        QFile file(QStringLiteral(LUMENAR_TEST_DATA_DIR "/") + folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing canned answer %s", qPrintable(name));
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    }

    // The table every item model test fills: the model's name, the steps,
    // the row count after each step and one main text a row must show.
    static void addColumns()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("display");
    }

    // One row of that table, in a fresh home, with the model makeModel makes
    // for the row's name and the canned answers of tests/data/<folder>/.
    template <typename MakeModel>
    static void runRow(MakeModel makeModel, const QString &folder)
    {
        QFETCH(QString, model);
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, rows);
        QFETCH(QString, display);
        TestHome home;
        const std::unique_ptr<PagedListModel> paged = makeModel(model);
        QVERIFY2(paged, qPrintable(model));
        run(*paged, folder, steps, rows, display);
    }

    // rows: the row count after each step.
    static void run(PagedListModel &model, const QString &folder, const QStringList &steps, const QList<int> &rows,
                    const QString &display)
    {
        // The tester fetches more whenever rows change: canned pages only here.
        model.setPageUrl({});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(steps.size(), rows.size());
        for (int i = 0; i < steps.size(); ++i) {
            const bool refresh = steps[i].startsWith(QLatin1String("refresh:"));
            const int before = model.rowCount();
            QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
            QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
            model.receive(refresh ? PagedListModel::Load::Refresh : PagedListModel::Load::More,
                          canned(folder, steps[i].section(QLatin1Char(':'), 1)));
            QVERIFY2(model.rowCount() == rows[i], qPrintable(steps[i]));
            QCOMPARE(resets.size(), refresh ? 1 : 0);
            if (refresh || rows[i] == before) {
                QCOMPARE(inserted.size(), 0);
                continue;
            }
            QCOMPARE(inserted.size(), 1);
            QCOMPARE(inserted.first().at(1).toInt(), before);
            QCOMPARE(inserted.first().at(2).toInt(), rows[i] - 1);
        }

        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QVariant text = model.data(model.index(row, 0), Qt::DisplayRole);
            // A record without that text shows an empty one.
            QVERIFY2(text.typeId() == QMetaType::QString, qPrintable(QString::number(row)));
            texts << text.toString();
        }
        QVERIFY2(texts.contains(display), qPrintable(texts.join(QLatin1Char(','))));
        const QHash<int, QByteArray> roles = model.roleNames();
        QVERIFY(roles.size() > 1);
        for (auto role = roles.cbegin(); role != roles.cend(); ++role)
            QVERIFY2(model.data(model.index(0, 0), role.key()).isValid(), role.value().constData());

        // A load that fails: the rows stay, nothing is loading afterwards.
        StubServer stub;
        stub.route(QStringLiteral("/page"), JsonReply::make("{}", 0, 500));
        model.setPageUrl([&stub](int, PagedListModel::Load) { return stub.url(QStringLiteral("/page")); });
        QSignalSpy failed(&model, &PagedListModel::loadFailed);
        QSignalSpy ended(&model, &PagedListModel::loadEnded);
        const int shown = model.rowCount();
        model.refresh();
        QVERIFY(model.property("loading").toBool());
        QVERIFY(!model.canFetchMore(QModelIndex()));
        QVERIFY(ended.wait(10000));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(model.rowCount(), shown);
        QVERIFY(!model.property("loading").toBool());
        model.setPageUrl({});
    }
};
