/*
 * Keeps the one user session as a property-list dictionary on disk. forEachField lists every key
 * in a fixed order with its getter and setter, and both saveData and readData walk that one list.
 * The date key has no accessors, and the password is read but never written. SaveBatch keeps a
 * nesting depth and a list of waiting sessions shared by every UserModel, so saves requested
 * inside a batch are written once, when the outermost batch ends.
 */
#include "service/UserModel.h"

#include "platform/LogCategories.h"
#include "platform/Plist.h"
#include "platform/AppPaths.h"

#include <QFileInfo>
#include <QVariantMap>
#include <utility>

namespace {
// The session file's keys in the order they are written, with their fields
// ("lastUpDateTime" is the date field and has none).
template <typename Fn>
void forEachField(Fn &&fn)
{
    fn("KuserId", &UserModel::userId, &UserModel::setUserId);
    fn("KuserIden", &UserModel::userIden, &UserModel::setUserIden);
    fn("KuserName", &UserModel::userName, &UserModel::setUserName);
    fn("KuserNick", &UserModel::userNick, &UserModel::setUserNick);
    fn("KpassWord", &UserModel::passWord, &UserModel::setPassWord);
    fn("Kuduser", &UserModel::kvuser, &UserModel::setKvuser);
    // Its getter and setter are null, so each callback must test for this key before calling
    // through them.
    fn("lastUpDateTime", nullptr, nullptr);
    fn("VIPname", &UserModel::VIPname, &UserModel::setVIPname);
    fn("VIPphone", &UserModel::VIPphone, &UserModel::setVIPphone);
    fn("VIPbegintime", &UserModel::VIPbegintime, &UserModel::setVIPbegintime);
    fn("VIPendtime", &UserModel::VIPendtime, &UserModel::setVIPendtime);
    fn("VIPstatus", &UserModel::VIPstatus, &UserModel::setVIPstatus);
    fn("VIPreason", &UserModel::VIPreason, &UserModel::setVIPreason);
    fn("VIPtype", &UserModel::VIPtype, &UserModel::setVIPtype);
    fn("VIPCardNO", &UserModel::VIPCardNO, &UserModel::setVIPCardNO);
    fn("VIPCardName", &UserModel::VIPCardName, &UserModel::setVIPCardName);
    fn("cityName", &UserModel::cityName, &UserModel::setCityName);
    fn("Offer_Name", &UserModel::Offer_Name, &UserModel::setOffer_Name);
    fn("Articl_Name", &UserModel::Articl_Name, &UserModel::setArticl_Name);
    fn("Want_Ad_Name", &UserModel::Want_Ad_Name, &UserModel::setWant_Ad_Name);
    fn("Tel_Ad_Name", &UserModel::Tel_Ad_Name, &UserModel::setTel_Ad_Name);
    fn("Answer_Name", &UserModel::Answer_Name, &UserModel::setAnswer_Name);
    fn("Introduce_Name", &UserModel::Introduce_Name, &UserModel::setIntroduce_Name);
    fn("Shop_Name", &UserModel::Shop_Name, &UserModel::setShop_Name);
    fn("Category_Name", &UserModel::Category_Name, &UserModel::setCategory_Name);
    fn("Login_Name", &UserModel::Login_Name, &UserModel::setLogin_Name);
    fn("About_Name", &UserModel::About_Name, &UserModel::setAbout_Name);
    fn("Pay_Name", &UserModel::Pay_Name, &UserModel::setPay_Name);
    fn("Insurance_Name", &UserModel::Insurance_Name, &UserModel::setInsurance_Name);
    fn("Weather_Name", &UserModel::Weather_Name, &UserModel::setWeather_Name);
    fn("FeedBack_Name", &UserModel::FeedBack_Name, &UserModel::setFeedBack_Name);
    fn("Vip_Name", &UserModel::Vip_Name, &UserModel::setVip_Name);
}

using Getter = QString (UserModel::*)() const;
using Setter = void (UserModel::*)(const QString &);

constexpr const char *kPasswordKey = "KpassWord";
constexpr const char *kDateKey = "lastUpDateTime";

// A logged-out session with no titles yet, written at once.
void startNewSession(UserModel &user)
{
    // Every text field is set to empty text, not null, before the write, so the new file holds
    // every key with an empty value and a valid date.
    user.setLastUpDateTime(QDateTime::currentDateTime());
    user.setCityName(QStringLiteral(""));
    user.initName();
    user.initData();
    user.saveData();
}

QString textOf(const QVariant &value)
{
    // Numbers become their text, so an integer 42 in the file reads back as "42". Any other type
    // gives null text, which the setter stores as null.
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::Double: return value.toString();
    default: return QString(); // missing, or a date, list or dictionary
    }
}
}

UserModel::UserModel()
{
    // An existing session is read as it is. Otherwise a logged-out session is built and written at
    // once, so the file exists after the first launch.
    if (QFileInfo::exists(sessionFilePath())) {
        readData();
        return;
    }
    startNewSession(*this);
}

QString UserModel::sessionFileName()
{
    return QStringLiteral("qyvt_kor_vel.dat");
}

QString UserModel::sessionFilePath()
{
    return AppPaths::filePath(sessionFileName());
}

namespace {
// Nesting depth of the live SaveBatch objects, shared by every UserModel. Saves are deferred while
// it is above zero.
int g_saveBatchDepth = 0;
QList<UserModel *> g_batchedSessions;
}

UserModel::~UserModel()
{
    // A session destroyed inside a batch is dropped from the list, so the end of the batch never
    // calls saveData on it.
    g_batchedSessions.removeAll(this);
}

UserModel::SaveBatch::SaveBatch()
{
    ++g_saveBatchDepth;
}

UserModel::SaveBatch::~SaveBatch()
{
    // Only the outermost batch writes: with two nested batches, the inner one only brings the
    // depth from 2 to 1.
    if (--g_saveBatchDepth > 0)
        return;
    // The list is emptied before the writes. The depth is already zero, so each saveData here
    // writes directly instead of queuing itself again.
    const QList<UserModel *> sessions = std::exchange(g_batchedSessions, {});
    for (UserModel *session : sessions)
        session->saveData();
}

void UserModel::saveData()
{
    // Inside a batch the write is only noted, so a session saved five times in one batch is
    // written once.
    if (g_saveBatchDepth > 0) {
        if (!g_batchedSessions.contains(this))
            g_batchedSessions.append(this);
        return;
    }
    Plist::OrderedDict dict;
    forEachField([this, &dict](const char *key, Getter get, Setter) {
        if (qstrcmp(key, kDateKey) == 0) {
            if (m_lastUpDateTime.isValid())
                dict.append({QString::fromLatin1(key), m_lastUpDateTime});
            return;
        }
        if (qstrcmp(key, kPasswordKey) == 0)
            return; // never written: the password stays in memory
        // A field without a value is left out; an empty one is written empty,
        // so that it reads back as empty text and not as a missing value.
        const QString value = (this->*get)();
        if (!value.isNull())
            dict.append({QString::fromLatin1(key), value});
    });
    Plist::writeFile(sessionFilePath(), Plist::toXml(dict), true);
}

void UserModel::readData()
{
    const QString path = sessionFilePath();
    if (!QFileInfo::exists(path))
        return;
    const std::optional<QVariant> root = Plist::readFile(path);
    // A file that cannot be parsed, or whose root is not a dictionary, gets a fresh session, which
    // startNewSession writes in its place.
    if (!root || root->typeId() != QMetaType::QVariantMap) {
        // Logged out, with a readable file in its place (a folder there is
        // left alone and the session lives in memory only).
        qCWarning(lcSession, "session file is not a readable dictionary: %s", qPrintable(path));
        startNewSession(*this);
        return;
    }
    const QVariantMap dict = root->toMap();

    forEachField([this, &dict](const char *key, Getter, Setter set) {
        // Every listed field is overwritten, so a key missing from the file sets its field to
        // null. The password, never written, reads back null unless the file holds one.
        const QVariant value = dict.value(QString::fromLatin1(key));
        if (qstrcmp(key, kDateKey) == 0) {
            // Only a stored date is accepted. Text or a number under this key gives an invalid
            // date, which saveData then leaves out.
            m_lastUpDateTime = value.typeId() == QMetaType::QDateTime ? value.toDateTime() : QDateTime();
            return;
        }
        (this->*set)(textOf(value));
    });
    // Registration is derived from the stored kvuser, so it is not a key of the file itself.
    m_hadRegist = !m_kvuser.isEmpty();
}

void UserModel::initVIP()
{
    const QString empty = QStringLiteral("");
    m_VIPphone = empty;
    m_VIPendtime = empty;
    m_VIPbegintime = empty;
    m_VIPname = empty;
    m_VIPreason = empty;
    m_VIPCardNO = empty;
    m_VIPCardName = empty;
    // The VIP text fields start empty, while status and type start with these fixed values.
    // initData calls this first.
    m_VIPstatus = QStringLiteral("4");
    m_VIPtype = QStringLiteral("1");
}

void UserModel::initData()
{
    initVIP();
    const QString empty = QStringLiteral("");
    m_userNick = empty;
    m_userName = empty;
    m_userIden = empty;
    m_userId = empty;
    m_passWord = empty;
    m_kvuser = empty;
    m_hadRegist = false;
}

void UserModel::initName()
{
    const QString empty = QStringLiteral("");
    m_Offer_Name = empty;
    m_Articl_Name = empty;
    m_Want_Ad_Name = empty;
    m_Tel_Ad_Name = empty;
    m_Answer_Name = empty;
    m_Introduce_Name = empty;
    m_Shop_Name = empty;
    m_Category_Name = empty;
    m_Login_Name = empty;
    m_About_Name = empty;
    m_FeedBack_Name = empty;
    m_Pay_Name = empty;
    m_Weather_Name = empty;
    m_Insurance_Name = empty;
    m_Vip_Name = empty;
}
