#pragma once

#include <QDateTime>
#include <QString>

// clang-format off
#define LUMENAR_TEXT_FIELD(name, setter)                         \
public:                                                          \
    QString name() const { return m_##name; }                    \
    void setter(const QString &value) { m_##name = value; }      \
                                                                 \
private:                                                         \
    QString m_##name;
// clang-format on

// The one user session: who is logged in, the VIP state, the user's city, the
// last cache cleaning and the module titles of the menu. Kept in the session
// file "qyvt_kor_vel.dat" of the documents folder.
class UserModel
{
public:
    // Reads the session file, or creates a fresh session and saves it.
    UserModel();
    ~UserModel();
    UserModel(const UserModel &) = default;
    UserModel &operator=(const UserModel &) = default;

    // While one is alive, saveData() only notes the session; when the last one
    // ends, each noted session is written once. For bursts of changes, such as
    // the menu's module titles at launch.
    class SaveBatch
    {
    public:
        SaveBatch();
        ~SaveBatch();
        SaveBatch(const SaveBatch &) = delete;
        SaveBatch &operator=(const SaveBatch &) = delete;
    };

    // Writes the session file atomically, owner-only (0600), keys in a fixed
    // order. Empty fields are left out, and so is the password: it stays in
    // memory only.
    void saveData();
    // Reads the session file when it exists; a missing key leaves the field
    // null, an unreadable file leaves every field empty (logged out).
    void readData();
    void initVIP();
    void initData();
    void initName();

    bool hadRegist() const { return m_hadRegist; }
    void setHadRegist(bool on) { m_hadRegist = on; }
    QDateTime lastUpDateTime() const { return m_lastUpDateTime; }
    void setLastUpDateTime(const QDateTime &when) { m_lastUpDateTime = when; }

    static QString sessionFileName();
    static QString sessionFilePath();

    LUMENAR_TEXT_FIELD(userId, setUserId)
    LUMENAR_TEXT_FIELD(userIden, setUserIden)
    LUMENAR_TEXT_FIELD(userName, setUserName)
    LUMENAR_TEXT_FIELD(userNick, setUserNick)
    LUMENAR_TEXT_FIELD(passWord, setPassWord)
    LUMENAR_TEXT_FIELD(kvuser, setKvuser)
    LUMENAR_TEXT_FIELD(cityName, setCityName)
    LUMENAR_TEXT_FIELD(VIPstatus, setVIPstatus)
    LUMENAR_TEXT_FIELD(VIPtype, setVIPtype)
    LUMENAR_TEXT_FIELD(VIPname, setVIPname)
    LUMENAR_TEXT_FIELD(VIPphone, setVIPphone)
    LUMENAR_TEXT_FIELD(VIPbegintime, setVIPbegintime)
    LUMENAR_TEXT_FIELD(VIPendtime, setVIPendtime)
    LUMENAR_TEXT_FIELD(VIPreason, setVIPreason)
    LUMENAR_TEXT_FIELD(VIPCardNO, setVIPCardNO)
    LUMENAR_TEXT_FIELD(VIPCardName, setVIPCardName)
    LUMENAR_TEXT_FIELD(Offer_Name, setOffer_Name)
    LUMENAR_TEXT_FIELD(Articl_Name, setArticl_Name)
    LUMENAR_TEXT_FIELD(Want_Ad_Name, setWant_Ad_Name)
    LUMENAR_TEXT_FIELD(Tel_Ad_Name, setTel_Ad_Name)
    LUMENAR_TEXT_FIELD(Answer_Name, setAnswer_Name)
    LUMENAR_TEXT_FIELD(Introduce_Name, setIntroduce_Name)
    LUMENAR_TEXT_FIELD(Shop_Name, setShop_Name)
    LUMENAR_TEXT_FIELD(Category_Name, setCategory_Name)
    LUMENAR_TEXT_FIELD(Login_Name, setLogin_Name)
    LUMENAR_TEXT_FIELD(About_Name, setAbout_Name)
    LUMENAR_TEXT_FIELD(FeedBack_Name, setFeedBack_Name)
    LUMENAR_TEXT_FIELD(Pay_Name, setPay_Name)
    LUMENAR_TEXT_FIELD(Weather_Name, setWeather_Name)
    LUMENAR_TEXT_FIELD(Insurance_Name, setInsurance_Name)
    LUMENAR_TEXT_FIELD(Vip_Name, setVip_Name)

private:
    bool m_hadRegist = false;
    QDateTime m_lastUpDateTime;
};

#undef LUMENAR_TEXT_FIELD
