#pragma once

#include "forms/list/StdDev.h"

#include <QPlainTextEdit>
#include <QPointer>

class QAction;

// The company list of the setup database (SIRKETLER) with the users each
// company is open to (SIRKETLER_YETKI). The connection string is shown with
// its password masked and is set only through the connection-string editor.
class TFSIRKETLER : public TFStdDev
{
    Q_OBJECT

public:
    explicit TFSIRKETLER(QWidget* Owner = nullptr);

    void FormShow() override;
    void qDatabaseBeforeOpen();
    void tDBGAfterScroll();
    void TDBDNewRecord(db::Dataset& DataSet);
    // "Data Şirket" takes only a name of the database list.
    void TDBDBeforePost(db::Dataset& DataSet);
    void RDBDKULLANICILARPropertiesButtonClick();
    void BalantSzdizesiTanmla1Click();
    void SeiliirketiEkle1Click();

    QStringList qDatabase;              // the names "Data Şirket" picks from
    QPointer<QPlainTextEdit> MSIRKETCS; // the connection string, password masked
    QAction* BalantSzdizesiTanmla1;
    QAction* SeiliirketiEkle1;
    QAction* RDBDKULLANICILAR;

private:
    QString CurrentCompanyId() const;
    void ShowConnectionString();
};
