#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>

#include <functional>

// A whole factor document damaged in one place each, in every way that would
// leave a calculator row without its factor: a factor or a list of the wrong
// type, absent, empty or short lists, list entries of the wrong type, numbers
// out of range. No case is usable by the calculator.
class DamagedFactors
{
public:
    struct Case
    {
        const char *name;
        QByteArray document;
    };

    static QList<Case> cases(const QByteArray &intact)
    {
        const QJsonValue undefined(QJsonValue::Undefined);
        const auto set = [&intact](const char *path, const QJsonValue &value) {
            return edited(intact, QString::fromLatin1(path), [value](const QJsonValue &) { return value; });
        };
        const auto shortened = [&intact](const char *path) {
            return edited(intact, QString::fromLatin1(path), [](const QJsonValue &list) {
                QJsonArray shorter = list.toArray();
                shorter.removeLast();
                return QJsonValue(shorter);
            });
        };
        return {
            // Wrong types.
            {"compulsory a list", set("compulsory", QJsonArray{950})},
            {"purchase_rate an object", set("purchase_rate", QJsonObject{{"v", 0.1}})},
            {"vat_rate a boolean", set("vat_rate", true)},
            {"iability not a number", set("iability", QStringLiteral("n/a"))},
            {"loss null", set("loss", QJsonValue::Null)},
            {"third an object", set("third", QJsonObject{{"price", 673}, {"base", "5万"}})},
            {"third entry a text", set("third/1", QStringLiteral("971"))},
            {"third price a list", set("third/0/price", QJsonArray{673})},
            {"glass rate an object", set("glass_breakage/1/rate", QJsonObject{{"rate", 0.0025}})},
            {"scratch payout a word", set("scratches/0/payout_amount", QStringLiteral("two thousand"))},
            {"scratch interval a text", set("scratches/2/interval", QStringLiteral("400"))},
            {"loan rate a boolean", set("loan/3/month_rate", false)},
            // Absent.
            {"vehicle absent", set("vehicle", undefined)},
            {"third label absent", set("third/2/base", undefined)},
            {"loan absent", set("loan", undefined)},
            // Empty lists.
            {"third empty", set("third", QJsonArray())},
            {"glass_breakage empty", set("glass_breakage", QJsonArray())},
            {"scratches empty", set("scratches", QJsonArray())},
            {"loan empty", set("loan", QJsonArray())},
            {"scratch interval empty", set("scratches/1/interval", QJsonArray())},
            // Short lists: the last choice would find nothing.
            {"third short", shortened("third")},
            {"glass_breakage short", shortened("glass_breakage")},
            {"scratches short", shortened("scratches")},
            {"scratch interval short", shortened("scratches/3/interval")},
            {"loan short", shortened("loan")},
            // Out of range.
            {"compulsory infinite", set("compulsory", QStringLiteral("1e999"))},
            {"vehicle past float range", set("vehicle", 1e39)},
            {"loss negative infinite", set("loss", QStringLiteral("-1e999"))},
            {"third price negative", set("third/0/price", -1)},
            {"loan rate infinite", set("loan/0/month_rate", QStringLiteral("9e99"))},
        };
    }

    // The document with the value at `path` ("third/2/price") replaced by what
    // `change` makes of it; an undefined result removes the key.
    static QByteArray edited(const QByteArray &document, const QString &path,
                             const std::function<QJsonValue(const QJsonValue &)> &change)
    {
        const QJsonValue root = QJsonDocument::fromJson(document).object();
        return QJsonDocument(editAt(root, path.split(QLatin1Char('/')), change).toObject())
            .toJson(QJsonDocument::Compact);
    }

private:
    static QJsonValue editAt(const QJsonValue &value, QStringList path,
                             const std::function<QJsonValue(const QJsonValue &)> &change)
    {
        if (path.isEmpty())
            return change(value);
        const QString step = path.takeFirst();
        if (value.isArray()) {
            QJsonArray array = value.toArray();
            const qsizetype i = step.toInt();
            const QJsonValue inner = editAt(array.at(i), path, change);
            if (inner.isUndefined())
                array.removeAt(i);
            else
                array.replace(i, inner);
            return array;
        }
        QJsonObject object = value.toObject();
        const QJsonValue inner = editAt(object.value(step), path, change);
        if (inner.isUndefined())
            object.remove(step);
        else
            object.insert(step, inner);
        return object;
    }
};
