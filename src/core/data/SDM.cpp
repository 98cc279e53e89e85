/*
 * Builds and takes down the shared data module. The constructor publishes the instance in FSDM
 * first and creates the connections before the datasets, because each scratch dataset is bound to
 * DB as it is made.
 */
#include "core/data/SDM.h"

#include "core/state/DataModuleUser.h"

#include "platform/db/dataset/DataSource.h"

TFSDM::TFSDM(QObject* Parent) : QObject(Parent)
{
    setObjectName(QStringLiteral("FSDM"));
    FSDM = this;
    SetDataModuleUser(this, &User);
    createConnections();
    createScratchDatasets();
    createSharedDatasets();
    dsGrafik = new db::DataSource(this);
    dsGrafik->setObjectName(QStringLiteral("dsGrafik"));
}

TFSDM::~TFSDM()
{
    // This body runs before the members are destroyed, so DB closes while the scratch datasets
    // still exist.
    DB->close();
    ClearDataModuleUser(this);
    if (FSDM == this) FSDM = nullptr;
}

void TFSDM::createScratchDatasets()
{
// The same list declares the members in the class, so one row there both declares and creates a
// dataset.
#define KORVANA_SCRATCH_DATASET(Name)                                                                        \
    Name = std::make_unique<db::Dataset>(QStringLiteral(#Name));                                             \
    Name->setConnection(DB);
#include "core/data/ScratchDatasets.def"
}
