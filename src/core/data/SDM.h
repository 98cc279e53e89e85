#pragma once

#include "core/state/ProgramGlobals.h"

#include "core/data/DDSet.h"
#include "core/data/KorvanaDB.h"

#include <QObject>
#include <memory>

class QWidget;
namespace db {
class DataSource;
}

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

// FSDM: rows of core/state/ProgramGlobals.def.
