#pragma once

#include "forms/base/FormMLU.h"

#include <memory>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
namespace db {
class Connection;
class Dataset;
} // namespace db

// The database selection: an embedded database file of the DB folder or a
// database of a SQL Server, or a new SQL Server database. The choice goes
// into Database.Ini, the main connection is opened on it and the logged-in
// user is checked again there (else the company login opens).
class TFDYSec : public TFormML
{
    Q_OBJECT

public:
    explicit TFDYSec(QWidget* Owner = nullptr);
    ~TFDYSec() override;

    void FormCreate() override;
    void FormShow() override;
    void FormKeyDown(QKeyEvent* Event, int& Key) override;
    void RServerClick();
    void EDBNameKeyUp();
    void BtnPostClick();
    void YSKurClick();

    QTabWidget* PC; // page 0 the embedded database, 1 SQL Server
    QListWidget* FLB;
    QGroupBox* GBServer;
    QLineEdit* ESQLServerName;
    QLineEdit* ESQLServerUser;
    QLineEdit* ESQLServerPsd;
    QPushButton* RServer;
    QGroupBox* GBNewDatabase;
    QLineEdit* EDBName;
    QPushButton* YSKur;
    QProgressBar* PB;
    QListWidget* DBGSec; // column NAME of qSec
    QPushButton* BtnPost;
    QPushButton* BtnVazgec;

    std::unique_ptr<db::Connection> DBC;
    std::unique_ptr<db::Dataset> qSec;

private:
    bool OnServerPage() const;
    QString ChosenName() const;
    void WriteServerParams();
    void OpenMainConnection();
    void RecheckUser(bool OnlyWhenLoggedIn);
    void CheckNewDatabaseName(const QString& Name);
};
