#pragma once

#include "forms/list/StdDev.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The log viewer: the audit rows of LOG through the view LOGLISTESI, read
// only, with a record page. It puts a deleted record back from its row's
// field dump and hands a logged SQL text to the legacy report designer.
class TFLog : public TFStdDev
{
    Q_OBJECT

public:
    explicit TFLog(QWidget* Owner = nullptr);

    void FormShow() override;
    // Selecting or editing a row shows it; adding, deleting and copying do nothing.
    void AYenileExecute() override { RecordShow(); }
    void ASecExecute() override { RecordShow(); }
    void AEkleExecute() override {}
    void ASilExecute() override {}
    void ACogaltExecute() override {}

    // "Silinen Kayıdı Geri Al".
    void SpeedButton1Click();
    // "SQL Rapor Tasarıma Gönder".
    void RaporTasarmaGnder1Click();

    QLineEdit* eTARIH;
    QLineEdit* eSAAT;
    QLineEdit* eTABLOADI;
    QLineEdit* eKULLANICI;
    QLineEdit* eDEGISIKLIK;
    QPlainTextEdit* mICERIK1;
    QPushButton* SpeedButton1;
    QAction* RaporTasarmaGnder1;

private:
    void CreateRecordPage();
    void ShowCurrentRow();
    QString CurrentText(const char* FieldName) const;
};
