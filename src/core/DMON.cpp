/*
 * Sets up two lookup datasets and the data sources that screens bind to. The firm list has its
 * SELECT built from table name and filter, while the project list brings its own SQL and field
 * definitions. Nothing is opened here.
 */
#include "core/DMON.h"

#include "core/data/DDSet.h"
#include "platform/db/dataset/DataSource.h"

namespace {

TDDFieldDef fieldDef(const char* Name, db::ColumnType Type, int Size = 0)
{
    TDDFieldDef def;
    def.Name = QLatin1String(Name);
    def.Type = Type;
    def.Size = Size;
    return def;
}

} // namespace

TFDMON::TFDMON(QObject* Parent) : QObject(Parent)
{
    setObjectName(QStringLiteral("FDMON"));
    tAcenta = std::make_unique<TDDSet>(QStringLiteral("tAcenta"));
    tAcenta->eTableName = QStringLiteral("ACENTA");
    // ISNULL turns a NULL in ARCHIVE into 0, so rows where it was never filled count as not
    // archived.
    tAcenta->eFilter = QStringLiteral("ISNULL(ARCHIVE,0)=0");
    tAcenta->eAllowedUpdateKinds = {};
    dsAcenta = new db::DataSource(tAcenta.get(), this);
    dsAcenta->setObjectName(QStringLiteral("dsAcenta"));
    dsAcenta->setAutoEdit(false);

    TSTSTAKIP = std::make_unique<TDDSet>(QStringLiteral("TSTSTAKIP"));
    // A fixed command text: kept across close and open.
    TSTSTAKIP->eNotClrCT = true;
    TSTSTAKIP->setSql(
        QStringLiteral("SELECT STAKIPID, FIRMAID, PROJEADI, BTARIH FROM [STSTAKIP] ORDER BY PROJEADI "));
    // Names and order follow the SELECT's column list; change both together.
    TSTSTAKIP->FieldDefs = {
        fieldDef("STAKIPID", db::ColumnType::Integer), fieldDef("FIRMAID", db::ColumnType::Integer),
        fieldDef("PROJEADI", db::ColumnType::String, 50), fieldDef("BTARIH", db::ColumnType::DateTime)};
    dsSTSTAKIP = new db::DataSource(TSTSTAKIP.get(), this);
    dsSTSTAKIP->setObjectName(QStringLiteral("dsSTSTAKIP"));
}

TFDMON::~TFDMON()
{
    // Cleared only when it points to this object, so destroying a second instance leaves the
    // global intact.
    if (FDMON == this) FDMON = nullptr;
}
