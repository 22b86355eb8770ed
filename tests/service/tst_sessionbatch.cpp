/*
 * Checks that saveData calls made while a UserModel::SaveBatch lives leave the session file alone,
 * even across nested batches. The file is written once, when the outermost batch ends, and it then
 * holds the model's latest state. A model destroyed inside the batch writes nothing.
 */
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "service/UserModel.h"
#include "platform/Plist.h"

#include <QTest>

namespace {
// Reads the nick from the file on disk, not from memory; an absent or unreadable file gives a null
// string, which fails the comparisons.
QString savedNick()
{
    const auto v = Plist::readFile(UserModel::sessionFilePath());
    return v ? v->toMap().value(QStringLiteral("KuserNick")).toString() : QString();
}
}

// A burst of session changes is written once, when the outermost batch ends,
// and nothing of it is lost.
class SessionBatchTest : public QObject
{
    Q_OBJECT

private slots:
    void writesOnceWhenTheOutermostBatchEnds()
    {
        TestHome home;
        UserModel user;
        user.setUserNick(QStringLiteral("before"));
        user.saveData();
        {
            const UserModel::SaveBatch outer;
            user.setUserNick(QStringLiteral("first"));
            user.saveData();
            {
                const UserModel::SaveBatch inner;
                user.setUserNick(QStringLiteral("second"));
                user.saveData();
            }
            // The inner batch has ended but the outer one still lives, so the file keeps the nick
            // saved before any batch began.
            QCOMPARE(savedNick(), QStringLiteral("before"));
        }
        QCOMPARE(savedNick(), QStringLiteral("second"));
    }

    void aSessionGoneBeforeTheBatchEndsIsNotWritten()
    {
        TestHome home;
        {
            UserModel keeper;
            keeper.setUserNick(QStringLiteral("kept"));
            keeper.saveData();
        }
        {
            const UserModel::SaveBatch batch;
            auto gone = std::make_unique<UserModel>();
            gone->setUserNick(QStringLiteral("gone"));
            gone->saveData();
            // The model is gone before the batch ends, so the batch's end has nothing of it to
            // write and the keeper's value stays.
            gone.reset();
        }
        QCOMPARE(savedNick(), QStringLiteral("kept"));
    }
};
LUMENAR_TEST(SessionBatchTest)

#include "tst_sessionbatch.moc"
