#pragma once

#include "core/state/ProgramGlobals.h"

#include <QObject>
#include <memory>

class TDDSet;

namespace db {
class DataSource;
}

// The front-office lookup data module: the firm list (ACENTA, rows not
// archived, read-only) and the project list (STSTAKIP) with their data
// sources. Nothing in this program creates it; whoever does sets FDMON.
class TFDMON : public QObject
{
    Q_OBJECT
public:
    explicit TFDMON(QObject* Parent = nullptr);
    ~TFDMON() override;

    std::unique_ptr<TDDSet> tAcenta;
    db::DataSource* dsAcenta;
    std::unique_ptr<TDDSet> TSTSTAKIP;
    db::DataSource* dsSTSTAKIP;
};

// FDMON: rows of core/state/ProgramGlobals.def.
