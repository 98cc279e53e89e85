/*
 * Checks a user code and password against table USER and, if they pass, sets the identity the
 * program runs under. CheckLogin is the centre: it clears the old identity, asks the web service
 * if that is switched on, creates the first users on an empty table, checks the user's row and
 * group, and only then fills FSDM and the globals. Refusals travel as TLoginRefused, which tells
 * the login window what to show and which edit to point at. ReadWebLoginActive, PrepareUserTable
 * and UpgradeUserTableOnShow prepare the setting and the table that these checks read.
 */
#include "core/login/UserLogin.h"

#include "core/audit/AuditLog.h"
#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/desktop/StatusBar.h"
#include "core/login/Branches.h"
#include "core/login/WebLogin.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/SystemLanguage.h"
#include "core/messages/Translate.h"
#include "core/schema/DMSetupTablo.h"
#include "core/security/ModuleEntry.h"
#include "core/security/Passwords.h"
#include "core/settings/ConfigCache.h"
#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/util/PasswordScramble.h"
#include "core/windows/BalloonHint.h"
#include "core/windows/FormClasses.h"
#include "platform/db/Transaction.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/stop/UserError.h"

#include <QLabel>
#include <QTime>
#include <QWidget>

namespace {

const QString LoginSection = QStringLiteral("Login");

std::unique_ptr<db::Dataset> openRows(const QString& SQL)
{
    auto rows = std::make_unique<db::Dataset>();
    rows->setConnection(FSDM->DB);
    rows->setSql(SQL);
    rows->open();
    return rows;
}

// A column missing from the row reads as empty text instead of raising an error.
QString textOf(const db::Dataset& Row, const QString& Column)
{
    const db::Field* field = Row.findField(Column);
    return field ? field->asString() : QString();
}

// A missing column and a NULL both count as 0.
int integerOf(const db::Dataset& Row, const QString& Column)
{
    const db::Field* field = Row.findField(Column);
    return field && !field->isNull() ? field->asInteger() : 0;
}

// Follows the system's language, because these messages can appear before applyLanguage has set
// that of the login.
QString byLanguage(const char* Turkish, const char* English)
{
    return IsTurkishSystem() ? QString::fromUtf8(Turkish) : QString::fromUtf8(English);
}

// The text the typed password is compared with. With the web login on the
// edits keep the typed case, so the stored text is not upper-cased.
QString referenceOf(const QString& Stored)
{
    // ReferencePassword belongs to the normal login. With the web login on, PasswordsScrambled
    // alone decides whether the stored text is unscrambled; the row's SIFRESIFRELI is not looked
    // at.
    if (!WebLoginActive) return ReferencePassword(Stored);
    return PasswordsScrambled ? UnscramblePassword(Stored) : Stored;
}

void checkPassword(const db::Dataset& User, const QString& Typed)
{
    const QString reference = referenceOf(textOf(User, QStringLiteral("SIFRESI")));
    if (Typed == reference) return;
    // The message is shown only when both passwords hold text. If just one is empty, the refusal
    // carries an empty text and is silent.
    const bool worded = !Typed.isEmpty() && !reference.isEmpty();
    throw TLoginRefused(worded ? byLanguage("Kullanıcı Şifresi Hatalı !", "Wrong User Password !")
                               : QString(),
                        TLoginField::Password);
}

QString chosenLanguage(const QString& ListValue)
{
    // The setting "EN" wins over whatever was picked in the list; any other value leaves the
    // choice to the list.
    if (ReadConfig(QStringLiteral("Sistem"), QStringLiteral("Varsayilan Program Dili"),
                   QStringLiteral("TR")) == QLatin1String("EN"))
        return QStringLiteral("EN");
    return LoginLanguageCode(ListValue);
}

void applyLanguage(const QString& Language)
{
    LanguageCode = Language;
    // The comparison is exact, so LoginLanguageCode must deliver "tr" in small letters. With "tr"
    // the report folder stays "RPR"; with "EN" the suffix is "_en" and the folder becomes
    // "RPR_en".
    MultiLanguage = LanguageCode != QLatin1String("tr");
    FSDM->DB->eUserLang = LanguageCode;
    const QString suffix = MultiLanguage ? QStringLiteral("_") + LanguageCode.toLower() : QString();
    RPRFolderName = QStringLiteral("RPR") + suffix;
    FR3FolderName = QStringLiteral("FR3") + suffix;
    FRFFolderName = QStringLiteral("FRF") + suffix;
    // These calls come after the three names are set, and their results are not needed here.
    RPRFolder();
    FR3Folder();
    FRFFolder();
}

void applyIdentity(const db::Dataset& User, const QString& Group, int Level)
{
    // The user code is set first; the user folder and the log switch are handled after it, and
    // that order should stay.
    FSDM->User = textOf(User, QStringLiteral("KODU"));
    FSDM->UserID = textOf(User, QStringLiteral("USERID"));
    LastUserCode = FSDM->User;
    EnsureUserFolder();
    LoadDatabaseLogSwitch();
    FSDM->UserG = Group;
    // This is the stored form from the table, which may be scrambled, not the text the user typed.
    FSDM->UserSifre = textOf(User, QStringLiteral("SIFRESI"));
    UserLevel = Level;
}

void applyUserDetails(const db::Dataset& User)
{
    UserDuty = textOf(User, QStringLiteral("GOREVI"));
    FSDM->UserName = textOf(User, QStringLiteral("ADI"));
    FSDM->UserMuhOnay = integerOf(User, QStringLiteral("MUHONAY"));
    // The same column is kept twice: as text in FSDM->UserID and here as a number, 0 when it is
    // NULL.
    UserIdNumber = integerOf(User, QStringLiteral("USERID"));
    // Relies on applyIdentity having set FSDM->User; an empty code does not overwrite the
    // remembered last user.
    if (!FSDM->User.isEmpty()) WriteComputerConfig(LoginSection, QStringLiteral("Son Kullanici"), FSDM->User);
}

void announceUnreadMessages()
{
    // The check is off unless the setting is exactly "1".
    if (ReadConfig(QStringLiteral("Mesaj"), QStringLiteral("Login Yaptığında Mesajları Kontrol Et"),
                   QStringLiteral("0")) != QLatin1String("1"))
        return;
    const int count = SQLLookupInteger(QStringLiteral("SELECT COUNT(*) FROM MESAJ WHERE ALAN=N") +
                                       QuotedSQL(FSDM->User) + QStringLiteral(" AND OKUNDU = 0 "));
    ShowBalloonHint(-1, -1, QStringLiteral("Mesaj Sistemi"), 200, 10,
                    QString::number(count) + QLatin1Char(' ') +
                        Translate(QStringLiteral("Adet Okunmamış Mesajınız Var")));
}

void showLoginOnMainWindow()
{
    QWidget* main = ApplicationMainForm();
    if (!main) return;
    auto* user = main->findChild<QLabel*>(QStringLiteral("LBLGirisKullanici"));
    auto* time = main->findChild<QLabel*>(QStringLiteral("LBLLoginSaati"));
    // The labels are looked up by object name, and nothing is written unless both are present.
    if (!user || !time) return;
    user->setText(QStringLiteral("Kullanıcı : ") + FSDM->User);
    time->setText(QStringLiteral("Login Saati : ") +
                  QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
}

QString checkedNewPassword(const QString& First, const QString& Second)
{
    if (First != Second)
        throw TLoginRefused(
            Translate(QStringLiteral("Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! "
                                     "Lütfen düzeltiniz."),
                      tkMessage),
            TLoginField::Password);
    // The two entries are equal by now, so testing the first covers both.
    if (First.isEmpty())
        throw TLoginRefused(Translate(QStringLiteral("Yeni Şifrenizi Giriniz.!"), tkMessage),
                            TLoginField::Password);
    if (First == TemporaryPassword())
        throw TLoginRefused(Translate(QStringLiteral("Yeni Şifreniz Geçici Şifre Olamaz.!"), tkMessage),
                            TLoginField::Password);
    return First;
}

void insertFirstUsers(const QString& Password, const QString& Language)
{
    db::Connection& main = *FSDM->DB;
    // Both rows are added or neither. If only one were kept, the table would no longer be empty
    // and CheckLogin would never offer to create the first users again.
    db::runInTransaction(main, [&] {
        if (!SQLHasRows(QStringLiteral("SELECT KODU FROM [USER] WHERE KODU=N'GENEL'")))
            main.execute(QStringLiteral(
                "INSERT INTO [USER] "
                "(KODU,ADI,YETKISI,YGRUBU,SUBEID,ONBURO,STOK,SANTRAL,POS,MUHASEBE,QNV,PERSONEL,"
                "RAPORLAR,SATINALMA,TICSET,SANVORA) VALUES ('GENEL','GENEL',7,1,1,1,1,1,1,1,1,1,1,1,1,1)"));
        // The two rows fit the queries in CheckLogin: "S" has YGRUBU 0 and can log in, while
        // "GENEL" has YGRUBU 1 and serves as the group row that GRUBU of "S" names. A row that
        // already exists is left as it is.
        if (!SQLHasRows(QStringLiteral("SELECT KODU FROM [USER] WHERE KODU=N'S'")))
            main.execute(
                QStringLiteral("INSERT INTO [USER] (KODU,ADI,DIL,GRUBU,YETKISI,SUBEID,ONBURO,QNV,PERSONEL,"
                               "YGRUBU,MUHONAY,SIFRESI,SIFRESIFRELI) VALUES ('S','Supervisor',?,'GENEL',7,1,"
                               "1,1,1,0,7,?,?)"),
                {Language, StoredPasswordForm(Password), PasswordsScrambled ? 1 : 0});
    });
}

} // namespace

// The base class keeps the text as UTF-8, and text() decodes it the same way, so Turkish letters
// survive.
TLoginRefused::TLoginRefused(const QString& Text, TLoginField Field, bool ClearEdits)
    : std::runtime_error(Text.toStdString()), m_field(Field), m_clearEdits(ClearEdits)
{
}

// Has to run before CheckLogin, since the flag decides both whether the service is asked and how
// passwords are compared. A missing setting means off.
void ReadWebLoginActive()
{
    WebLoginActive =
        ReadConfigFlag(LoginSection, QStringLiteral("Sisteme Giris Web Servis Kullan Aktif"), false);
}

void PrepareUserTable()
{
    AddColumnIfMissing(QStringLiteral("USER"), QStringLiteral("DEPARTID"), QStringLiteral("INT"));
    AddColumnIfMissing(QStringLiteral("USER"), QStringLiteral("MUHONAY"), QStringLiteral("INT"));
    AddColumnIfMissing(QStringLiteral("USER"), QStringLiteral("USERGRUPID"), QStringLiteral("INT"));
    AddColumnIfMissing(QStringLiteral("USER"), QStringLiteral("COKLUCALISMA"), QStringLiteral("TINYINT"));
    const QString guard = QStringLiteral("User Tablosu CokluCalisma");
    // The fill happens once, so a NULL that appears later stays. The mark is written after the
    // UPDATE, and a failed UPDATE is therefore tried again on the next call.
    if (ReadConfigFlag(QStringLiteral("Guncelleme"), guard, false)) return;
    RunSQL(QStringLiteral("UPDATE [USER] SET COKLUCALISMA=1 WHERE COKLUCALISMA IS NULL"));
    WriteConfig(QStringLiteral("Guncelleme"), guard, QStringLiteral("1"));
}

void UpgradeUserTableOnShow()
{
    const QString guard = QStringLiteral("User Tablosu 6Guncellendi");
    if (ReadConfig(QStringLiteral("Guncelleme"), guard, QStringLiteral("0")) != QLatin1String("1")) {
        // IDENTITY is SQL Server syntax, so the column cannot be added this way on SQLite.
        if (IsSqlServerConnection(*FSDM->DB)) {
            AddColumnIfMissing(QStringLiteral("USER"), QStringLiteral("USERID"),
                               QStringLiteral("int NOT NULL IDENTITY (1, 1)"));
            AddColumnIfMissing(QStringLiteral("USER"), QStringLiteral("QNV"), QStringLiteral("tinyint"));
        }
        // The embedded schema already holds USERID, MUHONAY and QNV.
        CreateTableFromDataSet(*FSDM->tUser);
        // Only NULL is replaced; a module flag already set to 0 for a user stays 0.
        for (const char* sql : {"UPDATE [USER] SET QNV=1 WHERE QNV IS NULL ",
                                "UPDATE [USER] SET ONBURO=1 WHERE ONBURO IS NULL ",
                                "UPDATE [USER] SET PERSONEL=1 WHERE PERSONEL IS NULL ",
                                "UPDATE [USER] SET MUHASEBE=1 WHERE MUHASEBE IS NULL "})
            RunSQLQuiet(QString::fromLatin1(sql));
        AddColumnIfMissing(QStringLiteral("USER"), QStringLiteral("ESIFRESI"),
                           QStringLiteral("NVARCHAR(50)"));
        WriteConfig(QStringLiteral("Guncelleme"), guard, QStringLiteral("1"));
    }
    // The conversion needs an explicit "0" in the setting. A missing entry reads as "1" and counts
    // as already done.
    if (!PasswordsScrambled ||
        ReadConfig(QStringLiteral("Sistem"), QStringLiteral("User Sifreler Guncellendi"),
                   QStringLiteral("1")) != QLatin1String("0"))
        return;
    const std::unique_ptr<db::Dataset> plain =
        openRows(QStringLiteral("SELECT USERID,SIFRESI,SIFRESIFRELI FROM [USER] WHERE ISNULL(SIFRESI,'')<>'' "
                                "AND ISNULL(SIFRESIFRELI,0)=0"));
    // Password and SIFRESIFRELI change in one statement per row. After an interruption the
    // finished rows no longer match the query above, so a repeat does not scramble them twice.
    for (plain->first(); !plain->eof(); plain->next())
        FSDM->DB->execute(QStringLiteral("UPDATE [USER] SET SIFRESI=?, SIFRESIFRELI=1 WHERE USERID=?"),
                          {ScramblePassword(textOf(*plain, QStringLiteral("SIFRESI"))),
                           plain->fieldByName(QStringLiteral("USERID")).asLargeInt()});
    // Marked as done only after the last row, so a run that broke off is continued.
    WriteConfig(QStringLiteral("Sistem"), QStringLiteral("User Sifreler Guncellendi"), QStringLiteral("1"));
}

// Resets what an earlier login left in FSDM, the level, the branch state and the rights cache.
// LoginDone is not touched; CheckLogin resets it itself.
void ClearLoginIdentity()
{
    UserLevel = 0;
    FSDM->User.clear();
    FSDM->UserID.clear();
    FSDM->UserG.clear();
    FSDM->UserName.clear();
    FSDM->UserSifre.clear();
    FSDM->UserMuhOnay = 0;
    ClearBranchState();
    // Rights cached for an earlier login are read again for the next one.
    ClearRightsCache();
}

QString LoginLanguageCode(const QString& ListValue)
{
    const QString value = ListValue.trimmed();
    if (value.isEmpty() || value.compare(QLatin1String("TURKISH"), Qt::CaseInsensitive) == 0 ||
        value == QLatin1String("TR"))
        return QStringLiteral("tr");
    // "ENGLISH" gives "EN". The case is kept here, and applyLanguage lowers it for the folder
    // names.
    return value.left(2);
}

bool WebLoginCheck(const QString& UserCode, const QString& Password)
{
    // An open session is closed before a new one starts. WebServiceLogout raises an error when the
    // service refuses, which ends the login at this point.
    if (WebSessionOpen) {
        WebServiceLogout(UserCode);
        if (!FSDM->User.isEmpty() && FSDM->User != UserCode) WebServiceLogout(FSDM->User);
    }
    // For a known user the service's yes is not the end: CheckLogin still compares the password
    // with the row in USER.
    if (SQLLookupInteger(QStringLiteral("SELECT COUNT(*) FROM [USER] WHERE KODU=N") + QuotedSQL(UserCode)) >
        0)
        return WebServiceLogin(UserCode, Password);
    if (!WebServiceLogin(UserCode, Password))
        throw stop::UserError(
            UserCode + QStringLiteral(" Kodlu Kullanıcıya WEB Servisden Programa Giriş İzni Alınamadı!"));
    try {
        // Bound values: the password never reaches a statement text or log.
        FSDM->DB->execute(
            QStringLiteral("INSERT INTO [USER] (KODU,SIFRESI,SIFRESIFRELI,ADI,DIL,GRUBU,YETKISI,SUBEID,"
                           "ONBURO,QNV,PERSONEL,YGRUBU,MUHONAY) VALUES (?,?,?,?,'TR','GENEL',0,1,1,1,1,0,0)"),
            {UserCode, StoredPasswordForm(Password), PasswordsScrambled ? 1 : 0, UserCode});
    } catch (const std::exception&) {
        // CheckLogin turns this false into a refusal that also empties both edits.
        return false;
    }
    return true;
}

bool CreateFirstUsers(QString& Password)
{
    QString first;
    QString second;
    if (!EnterPassword(QStringLiteral("S ") + Translate(QStringLiteral("Yeni Şifre")), first)) return false;
    if (!EnterPassword(QStringLiteral("S ") + Translate(QStringLiteral("Yeni Şifre (Tekrar)")), second))
        return false;
    // Password is replaced only once the new one has passed. CheckLogin hands in its own entry, so
    // the comparison that follows uses the new password.
    Password = checkedNewPassword(first, second);
    const QString language = IsTurkishSystem() ? QStringLiteral("TR") : QStringLiteral("EN");
    insertFirstUsers(Password, language);
    ShowMsg(byLanguage("İlk Kullanıcı Kodu S Olarak Eklenmiştir !", "As the first User Code \"S\" Added!"));
    // Holds until applyLanguage sets the language of the finished login.
    LanguageCode = language;
    return true;
}

void CheckLogin(TLoginEntry& Entry)
{
    // Cleared before the first check, so a refusal at any later one leaves nobody logged in.
    ClearLoginIdentity();
    LoginDone = false;
    if (WebLoginActive && !WebLoginCheck(Entry.UserCode, Entry.Password))
        throw TLoginRefused(Translate(QStringLiteral("Kullanıcı WEB Servis Login olamadı"), tkMessage),
                            TLoginField::UserCode, true);
    if (Entry.UserCode.isEmpty())
        throw TLoginRefused(Translate(QStringLiteral("Kullanıcı Kodunu Giriniz"), tkMessage),
                            TLoginField::UserCode);
    AddColumnIfMissing(QStringLiteral("USER"), QStringLiteral("MASRAFMERKEZLERI"),
                       QStringLiteral("NVARCHAR(500)"));
    AddColumnIfMissing(QStringLiteral("USER"), QStringLiteral("OZELKODLAR"), QStringLiteral("NVARCHAR(500)"));
    // The question for a first password comes only when the table is empty, and cancelling it
    // refuses silently. The typed user code is not changed, so anyone who entered a code other
    // than the new "S" is refused by the next query.
    if (SQLLookupInteger(QStringLiteral("SELECT COUNT(*) FROM [USER] ")) == 0 &&
        !CreateFirstUsers(Entry.Password))
        throw TLoginRefused(QString(), TLoginField::Password);

    // Rows with another YGRUBU are groups and cannot log in.
    const std::unique_ptr<db::Dataset> user =
        openRows(QStringLiteral("SELECT * FROM [USER] WHERE ((YGRUBU IS NULL) OR (YGRUBU=0)) AND KODU=N") +
                 QuotedSQL(Entry.UserCode));
    if (user->isEmpty())
        throw TLoginRefused(byLanguage("Kullanıcı Kodu Hatalı !", "Wrong User Code !"),
                            TLoginField::UserCode);
    // Where the column PASIF does not exist, the user counts as active.
    if (const db::Field* inactive = user->findField(QStringLiteral("PASIF"));
        inactive && inactive->asBoolean())
        throw TLoginRefused(Translate(QStringLiteral("Kullanıcının Sisteme Girişi Kapatılmış"), tkMessage),
                            TLoginField::UserCode);
    checkPassword(*user, Entry.Password);
    const QString language = chosenLanguage(Entry.Language);

    // Gate and level on the group row before any of the identity is set.
    QString group = textOf(*user, QStringLiteral("GRUBU"));
    // A user without a group stands as his own, so the query below finds his own row and the gate
    // works on that.
    if (group.isEmpty()) group = textOf(*user, QStringLiteral("KODU"));
    const std::unique_ptr<db::Dataset> groupRow =
        openRows(QStringLiteral("SELECT * FROM [USER] WHERE KODU=N") + QuotedSQL(group));
    const int level = ModuleEntryLevel(*groupRow);

    // All checks that can refuse are behind us. The identity must precede applyUserDetails, which
    // stores FSDM->User as the last user.
    applyLanguage(language);
    applyIdentity(*user, group, level);
    ApplyUserBranchState(*user);
    applyUserDetails(*user);
    // Set before the messages and the access record, which already work for the new user.
    LoginDone = true;
    announceUnreadMessages();
    RecordAccess(QStringLiteral("A"));
    UpdateStatusBar();
    showLoginOnMainWindow();
}
