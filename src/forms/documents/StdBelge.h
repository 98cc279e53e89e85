#pragma once

#include "forms/base/SIMPLE.h"
#include "forms/documents/DocumentsTarget.h"

class QPushButton;
class TShellListView;
namespace ui {
class RadioGroup;
}

// The documents of a record: the files of HedefDizin, added by copying,
// deleted after a question per file, and scanned in the scanning window.
// Every addition and deletion is written to the audit log.
class TFStdBelge : public TFSimple, public TDocumentsTarget
{
    Q_OBJECT

public:
    explicit TFStdBelge(QWidget* Owner = nullptr);

    void FormShow() override;
    // The opener's folder, record, table and mask; an open window shows the new folder.
    void SetDocumentsTarget(const QString& Folder, const QString& RecordId, const QString& Table,
                            const QString& Mask) override;
    // "&Ekle": copies a chosen file into the folder.
    void BtnPostClick() override;
    void BBSilClick();
    void BBTaraClick();
    void rgtipClick();

    // The folder as the opener gives it ("...\BELGELER\FORM\12\"); created when missing.
    QString HedefDizin;
    QString RecordID;
    QString TableName;
    // A file mask (the document number and "*"), or empty.
    QString HdfFilterFileExt;

    // Lists the folder and draws its QR code.
    void ShowFolder();
    // The folder as a path of this system.
    QString DocumentsFolder() const;
    // Writes the audit row of an added or deleted document.
    void LogDocument(const QString& Operation, const QString& Path) const;

    TShellListView* SLV;
    ui::RadioGroup* rgtip;
    QPushButton* BBEkle;
    QPushButton* BBSil;
    QPushButton* BBTara;
    QLabel* QrCode;
};
