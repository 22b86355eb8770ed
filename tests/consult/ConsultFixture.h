/*
 * Builds the setup each answer-thread test starts from: a new TestHome, a StubServer whose port
 * becomes the CONTENT_ORIGIN default, a delegate holding a new UserModel, and a 320 by 480 host
 * window carrying a MessageView that NoticeProbe watches and that also hosts alerts. The static
 * builders return JSON in the shape the content API answers with, wrapped by envelope, and route
 * registers such a body on the stub under /api.php for a query fragment. After the screen has run,
 * requestsFor, lastRequestFor and queryPieces read back what the stub received. The destructor
 * unhooks the notice view and closes alerts before the members go.
 */
#pragma once

#include "support/AlertProbe.h"
#include "support/EnvelopeText.h"
#include "support/JsonReply.h"
#include "support/NoticeProbe.h"
#include "support/StubServer.h"
#include "support/TestHome.h"

#include "service/UserModel.h"
#include "app/LumenarAppDelegate.h"
#include "platform/AlertView.h"
#include "platform/Defaults.h"
#include "util/MessageView.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <memory>

// A fresh home whose content API is a stub, a delegate with a session and a
// notice view (so notices can be read back), and helpers for the answers the
// question and answer operations give.
class ConsultFixture
{
public:
    // Upper bound in milliseconds for the QTRY waits; a QTRY wait returns as soon as its condition
    // holds, so this only matters when a test fails.
    static constexpr int kWaitMs = 10000;
    // The one path every route is registered under; requests are told apart by their query
    // instead.
    static constexpr const char *kApi = "/api.php";
    // Stored as VANTA_NAME and used as the tags of every built question; fromUtf8 turns the
    // literal into a QString.
    static constexpr const char *kVantaName = "鹿鸣汽车集团";

    ConsultFixture()
        : home(std::make_unique<TestHome>()),
          window(std::make_unique<QWidget>())
    {
        // Members are initialised before the constructor body, so the stub already has its port
        // here and the origin points the app at it.
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), QStringLiteral("http://127.0.0.1:%1").arg(stub.port()));
        Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);
        Defaults::setValue(QStringLiteral("VANTA_NAME"), QString::fromUtf8(kVantaName));
        // Each fixture gets its own UserModel, so a login in one test cannot reach the next; logIn
        // writes into this one.
        delegate.setUserModel(std::make_unique<UserModel>());
        window->resize(320, 480);
        // The view is a child of window, so window deletes it; notice only keeps a non-owning
        // pointer to it.
        notice = new MessageView(QRect(0, 385, 320, 30), window.get());
        delegate.setMessageView(notice);
        // From here on, notices the delegate shows on this view can be checked with noticeShows.
        notices.watch(notice);
        AlertView::setHostWindow(window.get());
    }

    ~ConsultFixture()
    {
        // window is declared after delegate and so is destroyed first, deleting the MessageView
        // child; clearing it here keeps the delegate from holding a pointer to the deleted view.
        delegate.setMessageView(nullptr);
        AlertProbe::closeAll();
        AlertView::setHostWindow(nullptr);
    }

    UserModel *user() const { return delegate.userModel(); }
    // Fills in the fields that make the user count as logged in, for example logIn("10002") gives
    // user id 10002, kvuser "token-10002" and hadRegist true.
    void logIn(const QString &userId)
    {
        user()->setUserId(userId);
        user()->setKvuser(QStringLiteral("token-") + userId);
        user()->setHadRegist(true);
    }

    // Questions with ids first, first + 1, ...; the question text of each
    // can be given (else a short one).
    static QJsonObject question(int id, const QString &text = QString())
    {
        // Every field is a string, numbers included, as the API sends them; question(3) gives
        // question "问题3" and nick "车友3". The check is isNull, not isEmpty, so an explicitly empty
        // text stays empty.
        return QJsonObject{{QStringLiteral("id"), QString::number(id)},
                           {QStringLiteral("question"), text.isNull() ? QStringLiteral("问题%1").arg(id) : text},
                           {QStringLiteral("usernick"), QStringLiteral("车友%1").arg(id)},
                           {QStringLiteral("question_time"), QStringLiteral("2020-01-01 10:00:00")},
                           {QStringLiteral("reply_total"), QStringLiteral("2")},
                           {QStringLiteral("accept_total"), QStringLiteral("1")},
                           {QStringLiteral("tags"), QString::fromUtf8(kVantaName)},
                           {QStringLiteral("isedit"), QStringLiteral("0")},
                           {QStringLiteral("referer"), QStringLiteral("iPhone客户端")}};
    }

    // questionPage(5, 3) gives questions 5, 6 and 7 as {"list": [...]} inside an envelope of
    // status 1 with no message.
    static QByteArray questionPage(int first, int count)
    {
        QJsonArray list;
        for (int i = 0; i < count; ++i)
            list.append(question(first + i));
        return envelope(1, QString(), QJsonObject{{QStringLiteral("list"), list}});
    }

    // Same pattern as question: answer(2) gives nick "答者2" and text "回答2", which the thread tests
    // read back from the cells.
    static QJsonObject answer(int id, const QString &text = QString())
    {
        return QJsonObject{{QStringLiteral("answer_id"), QString::number(id)},
                           {QStringLiteral("answer_nick"), QStringLiteral("答者%1").arg(id)},
                           {QStringLiteral("answer_time"), QStringLiteral("2020-01-02 10:00:00")},
                           {QStringLiteral("answer"), text.isNull() ? QStringLiteral("回答%1").arg(id) : text},
                           {QStringLiteral("comment_total"), QStringLiteral("0")},
                           {QStringLiteral("vote_total"), QStringLiteral("0")},
                           {QStringLiteral("accept_state"), QStringLiteral("0")},
                           {QStringLiteral("referer"), QStringLiteral("官方客服")},
                           {QStringLiteral("isedit"), QStringLiteral("0")}};
    }

    // answers(11, 4) gives ids 11 to 14; the array is returned bare so it can either be nested in
    // a thread or wrapped in an envelope as a page of further answers.
    static QJsonArray answers(int first, int count)
    {
        QJsonArray list;
        for (int i = 0; i < count; ++i)
            list.append(answer(first + i));
        return list;
    }

    // The thread of a question with `count` first answers from `first` on.
    static QByteArray thread(const QString &questionId, int first, int count)
    {
        // reply_total follows count and the question text is "线程问题" plus the id, so thread("7", 1,
        // 3) shows "线程问题7" with answers 1 to 3; isedit is "1" here but "0" on every answer.
        return envelope(1, QString(),
                        QJsonObject{{QStringLiteral("question_id"), questionId},
                                    {QStringLiteral("question"), QStringLiteral("线程问题") + questionId},
                                    {QStringLiteral("question_usernick"), QStringLiteral("提问者")},
                                    {QStringLiteral("question_time"), QStringLiteral("2020-01-01 09:00:00")},
                                    {QStringLiteral("referer"), QStringLiteral("官方网站")},
                                    {QStringLiteral("reply_total"), QString::number(count)},
                                    {QStringLiteral("accept_total"), QStringLiteral("0")},
                                    {QStringLiteral("isedit"), QStringLiteral("1")},
                                    {QStringLiteral("answerlist"), answers(first, count)}});
    }

    // The default value is the empty string, so envelope(status, msg) sends a reply whose value
    // holds nothing.
    static QByteArray envelope(int status, const QString &msg, const QJsonValue &value = QStringLiteral(""))
    {
        return EnvelopeText::make(status, msg, value);
    }

    // delayMs keeps a request in flight for that long and status lets a test send an HTTP failure;
    // both pass straight to JsonReply::make.
    static StubServer::Reply json(const QByteArray &body, int delayMs = 0, int status = 200)
    {
        return JsonReply::make(body, delayMs, status);
    }

    // Always answers with HTTP 200; tests that need another status call stub.route with json
    // directly.
    void route(const QString &query, const QByteArray &body, int delayMs = 0)
    {
        stub.route(QString::fromLatin1(kApi), query, json(body, delayMs));
    }

    // Requests whose target contains the text.
    int requestsFor(const QString &part) const
    {
        // Matches by substring on the decoded target, so a fragment such as "a=qa_info" counts
        // every thread load whatever its other parameters.
        int n = 0;
        for (const StubServer::Request &r : stub.requests())
            n += QString::fromUtf8(r.target).contains(part) ? 1 : 0;
        return n;
    }

    StubServer::Request lastRequestFor(const QString &part) const
    {
        // Walks from the end of the recorded list so the latest match wins; with no match a
        // default-constructed Request comes back.
        for (qsizetype i = stub.requests().size() - 1; i >= 0; --i) {
            if (QString::fromUtf8(stub.requests().at(i).target).contains(part))
                return stub.requests().at(i);
        }
        return {};
    }

    // The query of a request as key / decoded value pairs, in order.
    static QList<QPair<QString, QString>> queryPieces(const QByteArray &target)
    {
        QList<QPair<QString, QString>> pieces;
        // A target without '?' has no query and yields an empty list.
        const qsizetype mark = target.indexOf('?');
        if (mark < 0)
            return pieces;
        for (const QByteArray &piece : target.mid(mark + 1).split('&')) {
            // Only values are percent-decoded, keys are kept as sent; a piece without '=' gets an
            // empty value, and "content=A%26B" gives ("content", "A&B").
            const qsizetype eq = piece.indexOf('=');
            pieces.append({QString::fromUtf8(piece.left(eq)),
                           QUrl::fromPercentEncoding(eq < 0 ? QByteArray() : piece.mid(eq + 1))});
        }
        return pieces;
    }

    static QString md5(const QString &text)
    {
        // Hashes the UTF-8 bytes and returns lowercase hex, the form tests compare the reply's
        // sign parameter with.
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    }

    bool noticeShows(const QString &text) const { return notices.shown(text); }
    static bool alertShows(const QString &message) { return AlertProbe::shows(message); }

    // Holds the network state tests switch with setNetworkUp.
    std::unique_ptr<TestHome> home;
    StubServer stub;
    LumenarAppDelegate delegate;
    std::unique_ptr<QWidget> window;
    // Owned by window; kept only to hand to the delegate and the probe.
    MessageView *notice = nullptr;
    NoticeProbe notices;
};
