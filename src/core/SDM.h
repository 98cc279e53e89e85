#pragma once

#include "core/data/DDSet.h"
#include "core/data/KorvanaDB.h"
#include "core/security/PasswordScramble.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <memory>

class QWidget;
namespace db {
class DataSource;
}

// ---- Program globals (set once at start, read everywhere) -----------------

extern QString ProgramIniSection; // "Hotel": section of Database.Ini naming the database file
extern QString ProgramName;       // program word of CONFIG rows ("HOTEL", "QNV")
extern int ModuleId;              // 1 front office, 8 point of sale, 16 commercial, 64 accounting
extern QString ProgramVersion;
extern QString SuiteInstanceName; // the suite's own SQL Server instance, "MEROZSQL"
extern QString RPRFolderName;
// The conditions of the legacy query form, printed above text-report bands.
extern QString ReportConditionsText;
// The name of the report being run (its design file under FR3).
extern QString CurrentReportName;
extern QString FR3FolderName;
extern QString FRFFolderName;
extern QString StdRecordCount;
extern QString PresetConnectionString; // set by the company login; replaces the ini parameters
extern QString SelectedDatabaseName;   // set by the database selection; overrides the ini name
extern int UserLevel;
extern QString WindowsUserName;
extern QString HostName;
extern QString HostIP;
extern QString MenuFileName;
extern QString InstallationName;
extern QString LanguageCode;
extern bool MultiLanguage;
extern bool PasswordsScrambled;
extern int RandomRunNumber;

// ---- Connection globals ----------------------------------------------------

extern bool SQLServerMode; // false: the embedded (SQLite) database in place of Access
extern QString ServerName;
extern QString LoginName;
extern QString PasswordPart; // ";Password=...;Persist Security Info=True;" or ";Persist Security Info=False;"
extern QString DatabaseName;
extern bool ProgramDateFollowsNightAudit;
extern QString ActiveDatabaseName;
extern QString UserBranchId;
// The logged-in user's branch codes (comma list); empty until someone logs in.
extern QString UserBranchCodes;
// The SQL condition of the user's branch (the form router sets it at each open).
extern QString BranchFilter;
extern QStringList InstalledSQLServerInstances;
extern QString FirstSQLServerInstance;
extern bool SuiteInstanceInstalled;

// The executable's folder with a trailing "/" (tests use a temporary one).
QString ProgramFolder();
void SetProgramFolder(const QString& Folder);

// ---- The shared data module -------------------------------------------------

// One instance for the run (FSDM): the connections, the scratch datasets of
// the SQL routines and the logged-in user.
class TFSDM : public QObject
{
    Q_OBJECT
public:
    explicit TFSDM(QObject* Parent = nullptr);
    ~TFSDM() override;

    // Connections; DB, DBSetup, DBAutoLog and DBEnt open on their first statement.
    TKorvanaDB* DB;
    TKorvanaDB* DBSetup;   // setup database DIVEROVIVI
    TKorvanaDB* DBAutoLog; // database AUTOLOG
    TKorvanaDB* DBEnt;     // a sibling product's database of the user's branch
    TKorvanaDB* DBExcel;
    db::Connection* ADOdb; // master-database checks
    db::Connection* DBS;
    db::Connection* DBD;
    db::Connection* dbKORVANA; // the maker's central server

    // Scratch datasets of the SQL routines; a routine leaves its result open in its own one.
#define KORVANA_SCRATCH_DATASET(Name) std::unique_ptr<db::Dataset> Name;
#include "core/data/ScratchDatasets.def"

    // The shared suite datasets (users, rights, log, configuration, companies, ...).
#define KORVANA_SHARED_DATASET(Name, Connection, Table, Columns, Filter, Order, Master, MasterFilter)        \
    std::unique_ptr<TDDSet> Name;
#include "core/data/SharedDatasets.def"

    // The chart window's source: the legacy query form points it at q.
    db::DataSource* dsGrafik;

    // Logged-in user.
    QString User;
    QString UserID;
    QString UserG;
    QString UserName;
    QString UserSifre;
    int UserMuhOnay = 0;
    QString SecilenDonemID;
    bool DeletingItems = false;
    bool LogAktif = false;
    QString RaporuMaileEmailAt;
    bool DatabaseGenelBakimYapilmali = false;
    double HafizadakiGirilenRakam = 0;
    bool isSifreDegissin = false;
    bool GridEnterIleYenile = false;
    QString TransLogId;
    bool StartedTramsLog = false;

    // The creation steps (CreateDataModule runs them once) and the end of the run.
    void DataModuleCreate();
    void DataModuleDestroy();
    // Applies the skin.
    void GorunumuAyarla();

    void DBEntBeforeConnect(db::Connection& Connection);
    void DBEntAfterConnect(db::Connection& Connection);

    // A new user starts at level 7.
    void tUserNewRecord(db::Dataset& DataSet);
    // Asks first; the user's rights (USERD rows of the code) go with the user.
    void tUserBeforeDelete(db::Dataset& DataSet);
    // A new rate row is dated with the program date.
    void tDovizDNewRecord(db::Dataset& DataSet);
    void tKurGirNewRecord(db::Dataset& DataSet);
    // An empty, unfiltered currency table gets TL, USD, EURO and GBP.
    void tDovizAfterOpen(db::Dataset& DataSet);
    // A new message is from the logged-in user, now, unread.
    void tMesajNewRecord(db::Dataset& DataSet);

private:
    void createConnections();
    void createScratchDatasets();
    void createSharedDatasets();
    void linkLocationChain();
};

extern TFSDM* FSDM;

// ---- Connection parameters and connections ---------------------------------

void ReadConnectionParams();
QString BuildSQLServerConnectionString(const QString& DatabaseName = QString());
bool SetupConnectionString(db::Connection& Connection, const QString& DatabaseName);
void ConnectDB(db::Connection& Connection);
QString DefaultServerName();
void ListSQLServerInstances(QStringList& List);
QString ReadStoredPassword();
bool SQLServerDatabaseExists(const QString& Name);
QString ConnectionDatabaseName(const db::Connection* Connection);
QString ServerNameOfMainConnection();
QString EditConnectionString();
// The installation settings beside the executable (Installation.Ini, owner-only):
// the suite instance's default password and the central server's parameters.
QString InstallationSetting(const QString& Section, const QString& Key);

// ---- SQL execution helpers ---------------------------------------------------

// Connection nullptr means FSDM->DB.
void RunSQL(const QString& SQL, db::Connection* Connection = nullptr);
void RunSQLQuiet(const QString& SQL, db::Connection* Connection = nullptr);
void RunSQLOnLookup(const QString& SQL, db::Connection* Connection = nullptr);
void OpenSQLTimeout(const QString& SQL);
void OpenSQLOnQ3(const QString& SQL);
void OpenSQLOnQ5(const QString& SQL);
void OpenSQLOnQ6(const QString& SQL);

bool SQLHasRows(const QString& SQL, db::Connection* Connection = nullptr);
bool SQLHasRowsOnDateQuery(const QString& SQL);
bool SQLExists(const QString& SQL);
// A new TDDSet is made when DataSet is empty; the caller owns it.
bool OpenSQLDataSet(std::unique_ptr<TDDSet>& DataSet, const QString& SQL,
                    db::Connection* Connection = nullptr);

// Separate queries owned by the caller.
std::unique_ptr<db::Dataset> OpenQuery(const QString& SQL, db::Connection* Connection = nullptr);
qint64 ExecQuery(const QString& SQL, db::Connection* Connection = nullptr);

QString SQLLookupString(const QString& SQL, db::Connection* Connection = nullptr);
QDateTime SQLLookupDate(const QString& SQL, db::Connection* Connection = nullptr);
int SQLLookupInteger(const QString& SQL);

void ReportSQLError(const QString& Text);
// The error dialog, then the silent abort: never returns.
[[noreturn]] void ShowStopError(const QString& Text);
[[noreturn]] void ShowStopErrorFmt(const QString& Format, const QVariantList& Args);

// ---- Literals and small helpers ----------------------------------------------

QString QuotedSQL(const QString& Text);
QString SQLDateValue(const QDate& Date);
QString SQLDateValue(const QDateTime& Date);
QString SQLDateTimeValue(const QDateTime& DateTime);
QString SQLTimeLiteral(const QString& Format, const QTime& Time);
QString SQLProgramDate();
// The business date (table PTARIH).
QDate ProgramDate();

QDate ParseDDMMYYYY(const QString& Text);
QDate FirstDayOfMonth(const QDate& Date);
QDate LastDayOfMonth(const QDate& Date);
QDate FirstDayOfYear(const QDate& Date);
QDate LastDayOfYear(const QDate& Date);
bool HasProperty(const QObject* Component, const QString& PropertyName);
