/*
 * Edits the rows of the OPTIONS table in the inherited list form. One column table drives both the
 * query and the look of the grid, while two record handlers fill in the fields the user need not
 * type: defaults when a record is started, the value and the change time just before it is posted.
 */
#include "forms/config/Sabitler.h"

#include "core/data/DDSet.h"
#include "core/data/SDM.h"

#include <QDateTime>

namespace {

// The order here is the column order of the query. ID is fetched but hidden in the grid.
const struct
{
    const char* Name;
    const char* Label;
    bool Visible;
} OptionColumns[] = {
    {"NAME", "Adı", true},          {"VALUE", "Değeri", true},
    {"ACTIVE", "Aktif", true},      {"SECTION", "Bölüm", true},
    {"MODIFIED", "MODIFIED", true}, {"CREATED", "CREATED", true},
    {"DELETED", "DELETED", true},   {"ID", "ID", false},
};

db::Field& fieldOf(db::Dataset& DataSet, const char* Name)
{
    return DataSet.fieldByName(QLatin1String(Name));
}

} // namespace

TFSabitler::TFSabitler(QWidget* Owner) : TFStdDev(Owner)
{
    setObjectName(QStringLiteral("FSabitler"));
    setWindowTitle(QStringLiteral("Sabitler"));
    // Without FSDM the grid keeps the connection it already has.
    if (FSDM) tDBG->setConnection(FSDM->DBSetup);
    tDBG->eTableName = QStringLiteral("OPTIONS");
    QStringList columns;
    for (const auto& column : OptionColumns)
        columns << QLatin1String(column.Name);
    tDBG->eColumns = columns.join(QLatin1Char(','));
    tDBG->eOrder = QStringLiteral("NAME");
    tDBG->events.afterOpen += [](db::Dataset& DataSet) {
        for (const auto& column : OptionColumns)
            if (db::Field* field = DataSet.findField(QLatin1String(column.Name))) {
                // Labels hold Turkish letters, so they are decoded as UTF-8, while the plain
                // column names can be read as Latin-1.
                field->setDisplayLabel(QString::fromUtf8(column.Label));
                field->setVisible(column.Visible);
            }
    };
    tDBG->events.onNewRecord = [this](db::Dataset& DataSet) { tDBGNewRecord(DataSet); };
    tDBG->events.beforePost = [this](db::Dataset& DataSet) { tDBGBeforePost(DataSet); };
}

void TFSabitler::tDBGNewRecord(db::Dataset& DataSet)
{
    fieldOf(DataSet, "SECTION").setValue(CurrentOptionsSection.toUpper());
    fieldOf(DataSet, "ACTIVE").setValue(true);
    fieldOf(DataSet, "DELETED").setValue(false);
    fieldOf(DataSet, "CREATED").setValue(QDateTime::currentDateTime());
}

void TFSabitler::tDBGBeforePost(db::Dataset& DataSet)
{
    db::Field& value = fieldOf(DataSet, "VALUE");
    // Runs for new and edited records alike: NAME "KG" with an empty VALUE is posted with VALUE
    // "KG".
    if (value.asString().isEmpty()) value.setValue(fieldOf(DataSet, "NAME").value());
    // A newly inserted record is not in the Edit state, so it gets CREATED but no MODIFIED.
    if (DataSet.state() == db::DatasetState::Edit)
        fieldOf(DataSet, "MODIFIED").setValue(QDateTime::currentDateTime());
}
