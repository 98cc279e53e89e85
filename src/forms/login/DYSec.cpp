/*
 * Lets the user choose the database the program works in, an SQLite file or a database on an SQL
 * Server, or create a new one on the server. DBC and qSec talk to the server only to list
 * databases and check names; the program's own work runs on FSDM->DB. Selecting and creating both
 * write the choice to the ini file and set the global mode first, because OpenMainConnection then
 * reads the connection parameters again. RecheckUser comes last, since it looks the user up in the
 * database just opened. An active qSec marks a server list that loaded successfully, and
 * BtnPostClick relies on it.
 */
#include "forms/login/DYSec.h"

#include "core/data/ConnectionSettings.h"
#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "core/desktop/StatusBar.h"
#include "core/login/Branches.h"
#include "core/login/CompanyDatabase.h"
#include "core/login/DatabaseSelection.h"
#include "core/logs/ActionFile.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/SystemLanguage.h"
#include "core/messages/Translate.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/DatabaseCreation.h"
#include "core/security/ModuleEntry.h"
#include "core/security/Rights.h"
#include "core/settings/ConfigCache.h"
#include "core/settings/IniValues.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/PasswordScramble.h"
#include "platform/db/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/files/FileError.h"
#include "platform/files/ProgramFolderFiles.h"
#include "platform/files/SafeFileWriter.h"
#include "platform/stop/UserError.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/NamedButton.h"

#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

const QString DatabaseSection = QStringLiteral("Database");
const QString ServerSection = QStringLiteral("SQL Server Params");

// Ends the running command by exception, so callers need no return after it. The button handlers
// that reach it are wrapped in ui::guarded.
[[noreturn]] void refuse(const QString& Text)
{
    throw stop::UserError(Text);
}

// Only the Turkish text goes through Translate; the English one is returned as given.
QString byLanguage(const QString& Turkish, const QString& English)
{
    return IsTurkishSystem() ? Translate(Turkish, tkMessage) : English;
}

QLineEdit* edit(const QString& Name, QWidget* Parent)
{
    auto* e = new QLineEdit(Parent);
    e->setObjectName(Name);
    return e;
}

// A column the table does not have reads as empty text, the same as an empty value.
QString textOf(const db::Dataset& Row, const QString& Column)
{
    const db::Field* field = Row.findField(Column);
    return field ? field->asString() : QString();
}

// Database.Ini as it was, put back when a new database could not be made.
class IniSnapshot
{
public:
    // Takes the copy at once, so the object has to be created before the first write to the ini
    // file.
    IniSnapshot() : m_path(ProgramFolder() + DatabaseIniName() + QStringLiteral(".Ini"))
    {
        QFile file(m_path);
        m_existed = file.open(QIODevice::ReadOnly);
        if (m_existed) m_bytes = file.readAll();
    }
    // Puts the old bytes back, or removes the file if there was none before. File errors are
    // swallowed because YSKurClick calls this while another exception may be on its way, and that
    // one must reach the user.
    void restore() const
    {
        try {
            if (m_existed)
                files::SafeFileWriter::write(m_path, m_bytes);
            else
                files::removeFile(m_path);
        } catch (const files::FileError&) {
            // The snapshot is put back as far as it can be; the failure that led here is reported.
        }
    }

private:
    QString m_path;
    // Raw bytes read without text conversion, so the file comes back exactly as it was, line ends
    // and encoding included.
    QByteArray m_bytes;
    bool m_existed = false;
};

} // namespace

// Builds both pages with English texts, which FormCreate replaces on a Turkish system. The order
// of tabs and form rows matters: other methods address them by index.
TFDYSec::TFDYSec(QWidget* Owner)
    : TFormML(Owner), DBC(std::make_unique<db::Connection>(QStringLiteral("DBC"))),
      qSec(std::make_unique<db::Dataset>())
{
    setObjectName(QStringLiteral("FDYSec"));
    setWindowTitle(QStringLiteral("Database Operations"));
    resize(360, 510);
    DBC->setConnectionTimeout(50);
    // The list runs on the dialog's own connection, so browsing a server leaves the main
    // connection alone until a choice is confirmed.
    qSec->setConnection(DBC.get());
    qSec->setCommandTimeout(100);

    auto* layout = new QVBoxLayout(this);
    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    layout->addWidget(PC, 1);

    auto* filePage = new QWidget(PC);
    filePage->setObjectName(QStringLiteral("TSSQLite"));
    auto* fileLayout = new QVBoxLayout(filePage);
    FLB = new QListWidget(filePage);
    FLB->setObjectName(QStringLiteral("FLB"));
    fileLayout->addWidget(FLB);
    // This tab must stay first. Its index 0 and the server page's index 1 are tested by
    // OnServerPage and stored in the ini file as the database mode.
    PC->addTab(filePage, QStringLiteral("SQLite"));

    auto* serverPage = new QWidget(PC);
    serverPage->setObjectName(QStringLiteral("TSSQLServer"));
    auto* serverLayout = new QVBoxLayout(serverPage);
    GBServer = new QGroupBox(QStringLiteral("MS SQL Server Params"), serverPage);
    GBServer->setObjectName(QStringLiteral("GBServer"));
    auto* params = new QFormLayout(GBServer);
    ESQLServerName = edit(QStringLiteral("ESQLServerName"), GBServer);
    ESQLServerUser = edit(QStringLiteral("ESQLServerUser"), GBServer);
    ESQLServerPsd = edit(QStringLiteral("ESQLServerPsd"), GBServer);
    ESQLServerPsd->setEchoMode(QLineEdit::Password);
    params->addRow(QStringLiteral("SQL &Server Name / IP"), ESQLServerName);
    params->addRow(QStringLiteral("SQL &User Name"), ESQLServerUser);
    params->addRow(QStringLiteral("SQL User &Password"), ESQLServerPsd);
    RServer = ui::namedButton(GBServer, QStringLiteral("RServer"), QStringLiteral("Show &DBs "));
    params->addRow(RServer);
    serverLayout->addWidget(GBServer);

    GBNewDatabase = new QGroupBox(QStringLiteral("Create A New Database"), serverPage);
    GBNewDatabase->setObjectName(QStringLiteral("GBNewDatabase"));
    auto* create = new QFormLayout(GBNewDatabase);
    EDBName = edit(QStringLiteral("EDBName"), GBNewDatabase);
    YSKur = ui::namedButton(GBNewDatabase, QStringLiteral("YSKur"), QStringLiteral("&Create"));
    PB = new QProgressBar(GBNewDatabase);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setValue(0);
    create->addRow(QStringLiteral("Na&me"), EDBName);
    create->addRow(YSKur, PB);
    serverLayout->addWidget(GBNewDatabase);
    DBGSec = new QListWidget(serverPage);
    DBGSec->setObjectName(QStringLiteral("DBGSec"));
    serverLayout->addWidget(DBGSec, 1);
    PC->addTab(serverPage, QStringLiteral("MS SQL Server"));

    auto* buttons = new QHBoxLayout;
    BtnPost = ui::namedButton(this, QStringLiteral("BtnPost"), QStringLiteral("&Select"));
    // Tab passes over the button; it takes the focus by mouse click only.
    BtnPost->setFocusPolicy(Qt::ClickFocus);
    BtnVazgec = ui::namedButton(this, QStringLiteral("BtnVazgec"), QStringLiteral("&Cancel"));
    SetCancelButton(BtnVazgec);
    buttons->addStretch();
    buttons->addWidget(BtnPost);
    buttons->addWidget(BtnVazgec);
    layout->addLayout(buttons);

    connect(RServer, &QPushButton::clicked, this, ui::guarded([this] { RServerClick(); }));
    connect(YSKur, &QPushButton::clicked, this, ui::guarded([this] { YSKurClick(); }));
    connect(BtnPost, &QPushButton::clicked, this, ui::guarded([this] { BtnPostClick(); }));
    connect(BtnVazgec, &QPushButton::clicked, this, ui::guarded([this] { SetModalResult(mrCancel); }));
    // textEdited reports typing but not setText, so the correction made in EDBNameKeyUp does not
    // call it again.
    connect(EDBName, &QLineEdit::textEdited, this, ui::guarded([this] { EDBNameKeyUp(); }));
}

// Defined here, where db::Connection and db::Dataset are complete types, as the unique_ptr members
// need for deletion.
TFDYSec::~TFDYSec() = default;

void TFDYSec::FormCreate()
{
    TFormML::FormCreate();
    if (!IsTurkishSystem()) return;
    // The cast relies on the constructor giving this group a QFormLayout.
    auto* params = static_cast<QFormLayout*>(GBServer->layout());
    const QString captions[] = {QStringLiteral("SQL &Server Adı"), QStringLiteral("SQL &Kullanıcı Adı"),
                                QStringLiteral("SQL Kullanıcı Şi&fresi")};
    // Rows 0 to 2 are server, user and password in the order the constructor added them. The
    // button in row 3 has no label and gets its text separately.
    for (int row = 0; row < 3; ++row)
        if (auto* label = qobject_cast<QLabel*>(params->itemAt(row, QFormLayout::LabelRole)->widget()))
            label->setText(captions[row]);
    RServer->setText(QStringLiteral("Göster"));
    GBNewDatabase->setTitle(QStringLiteral("Yeni bir veritabanı yarat"));
    if (auto* label = qobject_cast<QLabel*>(
            static_cast<QFormLayout*>(GBNewDatabase->layout())->itemAt(0, QFormLayout::LabelRole)->widget()))
        label->setText(QStringLiteral("A&dı"));
    BtnPost->setText(QStringLiteral("&Seç"));
    BtnVazgec->setText(QStringLiteral("&Vazgeç"));
}

void TFDYSec::FormShow()
{
    TFormML::FormShow();
    // Only a stored "0" opens the SQLite page; any other value, and the default "1", opens the
    // server page.
    const QString mode =
        ReadDatabaseIni(DatabaseSection, QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
    FLB->clear();
    FLB->addItems(CompanyDatabaseFiles(ProgramFolder() + QStringLiteral("DB")));
    ESQLServerName->setText(ServerName);
    ESQLServerUser->setText(LoginName);
    // The stored password is filled in, so confirming without touching the field writes the same
    // password back.
    ESQLServerPsd->setText(ReadStoredPassword());
    PC->setCurrentIndex(mode == QLatin1String("0") ? 0 : 1);
    // The server list is not loaded here. The current database can be marked only if an earlier
    // RServerClick left qSec open.
    if (OnServerPage() && qSec->isActive()) {
        const QString wanted =
            ReadDatabaseIni(ServerSection, QStringLiteral("Database Name"), QStringLiteral("SERVER"));
        // MatchFixedString compares the whole name without regard to letter case.
        const QList<QListWidgetItem*> found = DBGSec->findItems(wanted, Qt::MatchFixedString);
        if (!found.isEmpty()) DBGSec->setCurrentItem(found.first());
    }
    if (ESQLServerName->text().isEmpty()) ESQLServerName->setFocus();
}

void TFDYSec::FormKeyDown(QKeyEvent* Event, int& Key)
{
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && ESQLServerName->hasFocus()) {
        // Enter in the server name field loads the list. The key is cleared and the base handler
        // skipped, so the same key press has no second effect.
        Key = 0;
        RServerClick();
        return;
    }
    TFormML::FormKeyDown(Event, Key);
}

bool TFDYSec::OnServerPage() const
{
    return PC->currentIndex() == 1;
}

// Reloads the database list with the values now in the three fields. A missing user name is
// refused before anything is closed, so the old list survives it; a failed connection is reported
// here and does not reach the caller as an exception.
void TFDYSec::RServerClick()
{
    if (ESQLServerName->text().isEmpty()) {
        ESQLServerName->setFocus();
        ShowMsg(byLanguage(QStringLiteral("Lütfen SQL Server Adını veya IP Adresini Giriniz"),
                           QStringLiteral("Please Enter Server Name or IP Address")));
    }
    if (ESQLServerUser->text().isEmpty()) {
        ESQLServerUser->setFocus();
        refuse(byLanguage(QStringLiteral("Lütfen SQL Server Kullanıcı Kodunu ve Şifresini Giriniz."),
                          QStringLiteral("Please Enter SQL User Name and Password")));
    }
    // The dataset is closed before its connection gets a new connection string, and the old names
    // go with it.
    qSec->close();
    DBGSec->clear();
    DBC->setConnectionString(
        MasterConnectionString(ESQLServerName->text(), ESQLServerUser->text(), ESQLServerPsd->text()));
    try {
        qSec->setSql(ServerDatabaseListSQL());
        qSec->open();
        for (qSec->first(); !qSec->eof(); qSec->next())
            DBGSec->addItem(qSec->field(0).asString());
        // The first name is preselected. With no databases there is no current item, and
        // ChosenName then returns an empty string.
        DBGSec->setCurrentRow(0);
        DBGSec->setFocus();
    } catch (const std::exception& e) {
        // Leaves qSec inactive, which makes BtnPostClick refuse until a list has loaded.
        qSec->close();
        ShowMsg(QString::fromUtf8(e.what()));
    }
}

// Keeps ASCII letters and digits only: "Şirket 2024_a" becomes "irket2024a", losing the Ş, the
// space and the underscore.
void TFDYSec::EDBNameKeyUp()
{
    const QString text = EDBName->text();
    QString kept;
    for (const QChar c : text)
        if (c.unicode() < 128 && c.isLetterOrNumber()) kept += c;
    // Unchanged text is not set again, because setText would move the cursor to the end while the
    // user types in the middle.
    if (kept != text) EDBName->setText(kept);
}

// The name comes from the list on the visible page. Empty means nothing is selected there.
QString TFDYSec::ChosenName() const
{
    const QListWidgetItem* item = OnServerPage() ? DBGSec->currentItem() : FLB->currentItem();
    return item ? item->text() : QString();
}

// Leaves out "Database Name": YSKurClick calls this before the new database exists and carries its
// name in SelectedDatabaseName. The password is written in scrambled form.
void TFDYSec::WriteServerParams()
{
    WriteDatabaseIni(ServerSection, QStringLiteral("Server Name"), ESQLServerName->text());
    WriteDatabaseIni(ServerSection, QStringLiteral("Pswd Encrypted"),
                     ScramblePassword(ESQLServerPsd->text()));
    WriteDatabaseIni(ServerSection, QStringLiteral("Login Name"), ESQLServerUser->text());
}

// Moves the main connection to the database described by the ini file. The caller must have
// written the ini values and set SQLServerMode and SelectedDatabaseName beforehand.
void TFDYSec::OpenMainConnection()
{
    // The cached settings and the preset connection string belong to the previous database, so
    // both go before the parameters are read.
    ClearConfigCache();
    PresetConnectionString.clear();
    ReadConnectionParams();
    // A name in SelectedDatabaseName wins, as after YSKurClick has created a database.
    // BtnPostClick leaves it empty, so DatabaseName is used there.
    ActiveDatabaseName = SelectedDatabaseName.isEmpty() ? DatabaseName : SelectedDatabaseName;
    // Set here: the main connection's before-connect may be the caller of this dialog.
    SetupConnectionString(*FSDM->DB, ActiveDatabaseName);
    FSDM->DBSetup->close(); // the side databases follow on their next open
    FSDM->DBAutoLog->close();
    FSDM->DB->open();
    // This schema step is for the SQLite mode only and needs the connection opened just above.
    if (!SQLServerMode) EnsureEmbeddedSchema();
}

// Makes the selected database the start-up choice for everyone using this ini file. All checks and
// the question come before the main connection is closed, so a refusal or a No leaves the program
// working where it was.
void TFDYSec::BtnPostClick()
{
    if (OnServerPage()) {
        if (ESQLServerName->text().isEmpty())
            refuse(Translate(QStringLiteral("Önce Server Adını Yazınız"), tkMessage));
        if (ESQLServerUser->text().isEmpty())
            refuse(Translate(QStringLiteral("Önce User Adını Yazınız"), tkMessage));
        // Without a loaded list there is no name from this server to choose.
        if (!qSec->isActive()) refuse(Translate(QStringLiteral("Önce Databaseleri Seçiniz"), tkMessage));
    }
    const QString name = ChosenName();
    if (name.isEmpty()) return;
    if (!AskYesNo(
            Translate(QStringLiteral("Açılıştaki Varsayılan Olarak Seçilen Şirket : ")) + name +
            QLatin1Char('\r') +
            Translate(QStringLiteral(
                "Tüm Kullanıcılar Sisteme Tekrar Girdiğinde Bu Şirkette Çalışacaklar ! Emin misiniz ?"))))
        return;
    FSDM->DB->close();
    // Writes 0 for the SQLite page and 1 for the server page, the value FormShow reads back.
    WriteDatabaseIni(DatabaseSection, QStringLiteral("SQL Server 2000"), QString::number(PC->currentIndex()));
    SQLServerMode = OnServerPage();
    SelectedDatabaseName.clear();
    if (OnServerPage()) {
        WriteDatabaseIni(ServerSection, QStringLiteral("Server Name"), ESQLServerName->text());
        WriteDatabaseIni(ServerSection, QStringLiteral("Database Name"), name);
        WriteDatabaseIni(ServerSection, QStringLiteral("Pswd Encrypted"),
                         ScramblePassword(ESQLServerPsd->text()));
        WriteDatabaseIni(ServerSection, QStringLiteral("Login Name"), ESQLServerUser->text());
    } else {
        // The list shows bare file names from the DB folder, so the folder is put in front:
        // "firma.db" is stored as "DB\firma.db".
        WriteDatabaseIni(ProgramIniSection, QStringLiteral("Veri Tabanı Dosyası"),
                         QStringLiteral("DB\\") + name);
    }
    // Logged before the switch, while FSDM->User is still the user who made the choice.
    WriteActionFile(QStringLiteral("Sistem.Act"),
                    FSDM->User + QStringLiteral(" Db:") + name + QStringLiteral(" Degistirdi."));
    SelectedDatabaseName.clear();
    OpenMainConnection();
    // List forms apply their rights only while this is set.
    RightsActive = true;
    UpdateStatusBar();
    // The dialog has its result before the user is checked, because RecheckUser may open the login
    // form.
    SetModalResult(mrOk);
    RecheckUser(false);
}

// The logged-in user in the database now open: the login's gate, level and
// branch state again, else the company login.
void TFDYSec::RecheckUser(bool OnlyWhenLoggedIn)
{
    // YSKurClick passes true: a database created before anyone has logged in does not bring up the
    // login from here.
    if (OnlyWhenLoggedIn && FSDM->User.isEmpty()) return;
    db::Dataset user;
    user.setConnection(FSDM->DB);
    // Bound values: the stored password never reaches a statement text.
    user.setSql(QStringLiteral("SELECT * FROM [USER] WHERE KODU=? AND (SIFRESI=? OR SIFRESI IS NULL)"));
    user.setParameters({FSDM->User, FSDM->UserSifre});
    bool passed = false;
    // Without a user name there is nothing to look up, and the company login opens directly.
    if (!FSDM->User.isEmpty()) {
        user.open();
        if (!user.isEmpty()) {
            QString group = textOf(user, QStringLiteral("GRUBU"));
            // A user without a group counts as a group of one: user AYSE with an empty GRUBU is
            // checked through AYSE's own row.
            if (group.isEmpty()) group = FSDM->User;
            db::Dataset groupRow;
            groupRow.setConnection(FSDM->DB);
            groupRow.setSql(QStringLiteral("SELECT * FROM [USER] WHERE KODU=?"));
            groupRow.setParameters({group});
            groupRow.open();
            try {
                // Called before any assignment, so an exception from it leaves the group, name and
                // level as they were.
                const int level = ModuleEntryLevel(groupRow);
                FSDM->UserG = group;
                FSDM->UserName = textOf(user, QStringLiteral("ADI"));
                UserLevel = level;
                ApplyUserBranchState(user);
                passed = true;
            } catch (const std::exception&) {
                // the gate refused: the company login asks again
            }
        }
    }
    // Reached with passed false when there is no user name, no matching row, or an exception while
    // the level or branch state was being set.
    if (!passed) OpenForm(QStringLiteral("TFLogin2"), 0, nullptr, true);
}

// Needs DBC open, which YSKurClick checks first. A name must pass IsNewDatabaseName and then
// differ from every database on the server. Both refusals throw, so returning normally means the
// name can be used.
void TFDYSec::CheckNewDatabaseName(const QString& Name)
{
    if (Name.isEmpty()) {
        EDBName->setFocus();
        refuse(QStringLiteral("Please Enter New Database Name"));
    }
    bool taken = !IsNewDatabaseName(Name);
    if (!taken) {
        db::Dataset all;
        all.setConnection(DBC.get());
        all.setSql(AllServerDatabasesSQL());
        all.open();
        // Letter case is ignored, so "firma" is refused when "FIRMA" exists. The loop ends at the
        // first match.
        for (all.first(); !all.eof() && !taken; all.next())
            taken = all.field(0).asString().compare(Name, Qt::CaseInsensitive) == 0;
    }
    if (taken) {
        EDBName->clear();
        EDBName->setFocus();
        refuse(QStringLiteral("Please Enter A Different Database Name"));
    }
}

// Creates the database and moves the program into it. Until DMDatabaseYarat succeeds, the ini file
// can be put back from the snapshot; after that the new settings stay.
void TFDYSec::YSKurClick()
{
    // Connects with the values now in the fields. RServerClick shows a connection failure without
    // throwing it, so the state of DBC tells whether to go on.
    RServerClick();
    if (!DBC->isOpen()) return;
    const QString name = EDBName->text();
    CheckNewDatabaseName(name);
    // Taken after the name check and before the first ini write, so it holds the settings of the
    // previous database.
    const IniSnapshot before;
    WriteDatabaseIni(DatabaseSection, QStringLiteral("SQL Server 2000"), QString::number(PC->currentIndex()));
    SelectedDatabaseName.clear();
    WriteServerParams();
    SQLServerMode = true;
    ClearConfigCache();
    PB->setValue(PB->value() + 10);
    // Kept until OpenMainConnection, which opens the database under this name.
    SelectedDatabaseName = name;
    bool created = false;
    try {
        created = DMDatabaseYarat(name, QStringLiteral("null"), QString::number(ModuleId));
    } catch (...) {
        // The ini file goes back first and the cache is cleared after it, so the next read finds
        // the old settings. The exception then continues to the guarded click handler.
        before.restore();
        ClearConfigCache();
        throw;
    }
    if (!created) {
        // A plain false gets the same restoration as an exception, but ends without a message from
        // here and leaves the dialog open.
        before.restore();
        ClearConfigCache();
        return;
    }
    OpenMainConnection();
    // Comes after OpenMainConnection, when the new database is the one in use.
    EnsureLanguageTables();
    RightsActive = true;
    UpdateStatusBar();
    SetModalResult(mrOk);
    FSDM->DatabaseGenelBakimYapilmali = true;
    RecheckUser(true);
}
