// The data module's shared suite datasets and the handlers hung on them.
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/helpers/LocationChain.h"
#include "core/helpers/ProgramDate.h"
#include "core/login/Branches.h"
#include "core/login/Companies.h"
#include "core/messages/MessageDialogs.h"
#include "core/schema/FrameworkTables.h"
#include "platform/db/dataset/Field.h"
#include "platform/stop/UserError.h"

#include <QDateTime>
#include <QHash>
#include <stdexcept>

namespace {

// One row of SharedDatasets.def as data. The pointers to members let createSharedDatasets fill
// every TFSDM dataset in one loop instead of repeating the set-up for each.
struct SharedDatasetRow
{
    std::unique_ptr<TDDSet> TFSDM::*Member;
    const char* Name;
    TKorvanaDB* TFSDM::*Connection;
    const char* Table;
    const char* Columns;
    const char* Filter;
    const char* Order;
    const char* Master;
    const char* MasterFilter;
};

// #Name makes the dataset's name equal to its member name, and that is the text a detail row must
// give in its Master column.
const SharedDatasetRow SharedDatasetRows[] = {
#define KORVANA_SHARED_DATASET(Name, Connection, Table, Columns, Filter, Order, Master, MasterFilter)        \
    {&TFSDM::Name, #Name, &TFSDM::Connection, Table, Columns, Filter, Order, Master, MasterFilter},
#include "core/data/SharedDatasets.def"
};

// The designed fields of a dataset on a framework table: its columns.
QList<TDDFieldDef> FrameworkFieldDefs(const QString& Table)
{
    QList<TDDFieldDef> fields;
    // A table the framework does not define gives an empty list, not an error.
    if (const db::TableDefinition* table = FindFrameworkTable(TFrameworkTableSet::Std, Table))
        for (const db::ColumnDefinition& column : table->columns) {
            TDDFieldDef field;
            field.Name = column.name;
            field.Type = column.type;
            field.Size = column.size;
            fields.append(field);
        }
    return fields;
}

} // namespace

void TFSDM::createSharedDatasets()
{
    // Holds the datasets built so far. A master is looked up here, so its row must stand above its
    // details in SharedDatasets.def; otherwise the detail gets neither a master nor its
    // MasterFilter.
    QHash<QString, TDDSet*> byName;
    for (const SharedDatasetRow& row : SharedDatasetRows) {
        auto dataset = std::make_unique<TDDSet>(QLatin1String(row.Name));
        // The connection pointer is copied at this moment, so the connections must have been
        // created before this method runs.
        dataset->setConnection(this->*row.Connection);
        dataset->eTableName = QLatin1String(row.Table);
        dataset->eColumns = QLatin1String(row.Columns);
        dataset->eFilter = QLatin1String(row.Filter);
        dataset->eOrder = QLatin1String(row.Order);
        if (TDDSet* master = byName.value(QLatin1String(row.Master))) {
            dataset->eMasterDetayFilter = QLatin1String(row.MasterFilter);
            dataset->setMasterSource(master);
        }
        byName.insert(dataset->name(), dataset.get());
        // Moving the unique_ptr hands ownership to the module but leaves the dataset at its
        // address, so the raw pointers in byName and in the details' master links stay valid.
        this->*row.Member = std::move(dataset);
    }
    // The login brings USER's columns up to date from these fields.
    tUser->FieldDefs = FrameworkFieldDefs(QStringLiteral("USER"));
    // The handlers capture the module, which owns these datasets. They are attached only after the
    // loop, because the members are empty until then.
    tUser->events.onNewRecord = [this](db::Dataset& d) { tUserNewRecord(d); };
    tUser->events.beforeDelete = [this](db::Dataset& d) { tUserBeforeDelete(d); };
    tDovizD->events.onNewRecord = [this](db::Dataset& d) { tDovizDNewRecord(d); };
    tKurGir->events.onNewRecord = [this](db::Dataset& d) { tKurGirNewRecord(d); };
    tDoviz->events.afterOpen = [this](db::Dataset& d) { tDovizAfterOpen(d); };
    tMesaj->events.onNewRecord = [this](db::Dataset& d) { tMesajNewRecord(d); };
    tSIRKETLER->events.beforeOpen = tSIRKETLERBeforeOpen;
    tSube->events.afterOpen = tSubeAfterOpen;
    linkLocationChain();
}

// A new location row gets its dataset's level; a row with rows of the next
// level under it is not deleted.
void TFSDM::linkLocationChain()
{
    // Pairs each dataset with its level. The raw pointers come from members that
    // createSharedDatasets has just filled, so this runs as its last step.
    const struct
    {
        TDDSet* DataSet;
        TLocationLevel Level;
    } chain[] = {{TULKE.get(), TLocationLevel::Ulke},
                 {TSEHIRLER.get(), TLocationLevel::Sehir},
                 {TILCE.get(), TLocationLevel::Ilce},
                 {TMAHALLE.get(), TLocationLevel::Mahalle},
                 {TSEMT.get(), TLocationLevel::Semt}};
    // Level is captured by value because the handler runs long after this method has returned.
    const auto guardDelete = [](TDDSet& DataSet, int Level) {
        DataSet.events.beforeDelete = [Level](db::Dataset& d) {
            CheckLocationDelete(Level, d.fieldByName(QStringLiteral("ID")).asLargeInt());
        };
    };
    for (const auto& link : chain) {
        const int level = int(link.Level);
        link.DataSet->events.onNewRecord = [level](db::Dataset& d) {
            d.fieldByName(QStringLiteral("REFTYPE")).setAsInteger(level);
        };
        // Only levels that compare no higher than Ilce get the delete check; the new-row handler
        // above is set for all five.
        if (link.Level <= TLocationLevel::Ilce) guardDelete(*link.DataSet, level);
    }
    // Designs are parents of the cities.
    guardDelete(*TDESIGNES, int(TLocationLevel::Ulke));
}

void TFSDM::tUserNewRecord(db::Dataset& DataSet)
{
    DataSet.fieldByName(QStringLiteral("YETKISI")).setAsInteger(7);
}

void TFSDM::tUserBeforeDelete(db::Dataset& DataSet)
{
    // Throwing leaves before the DELETE below, so a refused question removes no rights.
    if (!Confirm(QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?")))
        throw stop::UserError(QStringLiteral("İşlem iptal Edildi"));
    // Runs on the dataset's own connection, not the default FSDM->DB, so the rights are removed
    // from the same database as the user. KODU is read now, while the user's row is still the
    // current one.
    RunSQL(QStringLiteral("DELETE FROM USERD WHERE KODU=") +
               QuotedSQL(DataSet.fieldByName(QStringLiteral("KODU")).asString()),
           DataSet.connection());
}

void TFSDM::tDovizDNewRecord(db::Dataset& DataSet)
{
    // An invalid QTime beside a valid date gives midnight, so the rate row carries the business
    // date with no time of day.
    DataSet.fieldByName(QStringLiteral("TARIH")).setAsDateTime(QDateTime(ProgramDate(), QTime()));
}

void TFSDM::tKurGirNewRecord(db::Dataset& DataSet)
{
    tDovizDNewRecord(DataSet);
}

void TFSDM::tDovizAfterOpen(db::Dataset& DataSet)
{
    // The cast holds because this handler is attached to tDoviz, which is created as a TDDSet; it
    // must not be attached to another kind of dataset.
    auto& currencies = static_cast<TDDSet&>(DataSet);
    // An empty result proves an empty table only when nothing narrowed it. A query for one
    // currency may find no row while the table has others, and seeding then would add duplicates.
    if (currencies.sql().contains(QLatin1String("WHERE"), Qt::CaseInsensitive) ||
        !currencies.eFilter.isEmpty() || !currencies.isEmpty())
        return;
    for (const char* code : {"TL", "USD", "EURO", "GBP"}) {
        currencies.append();
        // The code is written by position, so the currency code must stay the first column of the
        // dataset.
        currencies.field(0).setAsString(QLatin1String(code));
        currencies.post();
    }
}

void TFSDM::tMesajNewRecord(db::Dataset& DataSet)
{
    DataSet.fieldByName(QStringLiteral("GONDEREN")).setAsString(User);
    // Messages take the computer's clock, unlike the rate rows, which take the program date.
    DataSet.fieldByName(QStringLiteral("TARIH")).setAsDateTime(QDateTime::currentDateTime());
    DataSet.fieldByName(QStringLiteral("OKUNDU")).setAsInteger(0);
}
