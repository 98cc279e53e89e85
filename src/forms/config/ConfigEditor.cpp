/*
 * Lets the user edit the CONFIG table in the inherited list form and keeps the cache of
 * configuration values in step with it. The constructor sets up the query, the label for the
 * database name and the post handler; posting then adds to the cache and closing clears it.
 */
#include "forms/config/ConfigEditor.h"

#include "core/data/ConnectionDatabaseName.h"
#include "core/data/DDSet.h"
#include "core/settings/ConfigCache.h"

#include <QLabel>
#include <QVBoxLayout>

TFConfig::TFConfig(QWidget* Owner) : TFStdDev(Owner)
{
    setObjectName(QStringLiteral("FConfig"));
    setWindowTitle(QStringLiteral("Konfigürasyon Tablosu"));
    tDBG->eTableName = QStringLiteral("CONFIG");
    tDBG->eColumns = QStringLiteral("CONFIGID,PROGNAME,SECTIONSTR,KEYNAME,VALUESTR");
    tDBG->eOrder = QStringLiteral("CONFIGID");
    LDatabase = new QLabel(TSG);
    LDatabase->setObjectName(QStringLiteral("LDatabase"));
    // Under the list, in the page's own layout.
    static_cast<QVBoxLayout*>(TSG->layout())->addWidget(LDatabase);
    tDBG->events.afterPost += [this](db::Dataset& DataSet) { tDBGAfterPost(DataSet); };
}

void TFConfig::FormShow()
{
    TFStdDev::FormShow();
    // Set on each show, so the label names the database of the grid's connection at that time.
    LDatabase->setText(ConnectionDatabaseName(tDBG->connection()));
}

void TFConfig::tDBGAfterPost(db::Dataset& DataSet)
{
    const QString section = DataSet.fieldByName(QStringLiteral("SECTIONSTR")).asString();
    const QString key = DataSet.fieldByName(QStringLiteral("KEYNAME")).asString();
    QString cached;
    // A key that is already cached keeps its cached value until the form closes.
    if (!FindCachedConfig(section, key, cached))
        CacheConfigValue(section, key, DataSet.fieldByName(QStringLiteral("VALUESTR")).asString());
}

void TFConfig::FormClose(TCloseAction& Action)
{
    TFStdDev::FormClose(Action);
    // Action is not looked at: the cache is emptied whatever the base class decided.
    ClearConfigCache();
}
