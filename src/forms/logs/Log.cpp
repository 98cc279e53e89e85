/*
 * Lists the audit rows read-only and shows the current one on a record page. The constructor
 * builds the page before the list is opened, because the scroll handler writes straight into its
 * edits. CurrentText is the one way the row is read, both for the page and for the two actions.
 * One action turns a deletion's dump into an INSERT on the main connection; the other hands a
 * logged SQL text to the report designer. Both ask for a password and look at ISLEM to see whether
 * the row suits them.
 */
#include "forms/logs/Log.h"

#include "core/data/Connections.h"
#include "core/data/DDSet.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/security/Passwords.h"
#include "core/windows/FormClasses.h"
#include "forms/logs/LogRestore.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/stop/UserError.h"
#include "platform/ui/GuardedHandler.h"

#include <QAction>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// The one list behind both the selected columns and their captions. A column added here is
// selected from LOGLISTESI as well, so the view must have it.
const struct
{
    const char* Name;
    const char* Label;
    int Size;
} LogFields[] = {
    {"LOGID", "Log No", 0},      {"TARIH", "Tarih", 0},
    {"SAAT", "Saat", 11},        {"KULLANICI", "Kullanıcı", 15},
    {"ISLEM", "İşlem", 25},      {"TABLOADI", "Table", 15},
    {"KAYITNO", "Kayıt No", 50}, {"DEGISIKLIK", "Değişiklik", 100},
    {"ICERIK1", "ICERIK1", 0},
};

// Adds a captioned read-only edit to the form layout. Parent owns the edit; the caller only keeps
// the pointer.
QLineEdit* readOnlyEdit(QFormLayout* Layout, QWidget* Parent, const char* Name, const char* Label)
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(QLatin1String(Name));
    edit->setReadOnly(true);
    Layout->addRow(QString::fromUtf8(Label), edit);
    return edit;
}

} // namespace

TFLog::TFLog(QWidget* Owner) : TFStdDev(Owner)
{
    setObjectName(QStringLiteral("FLog"));
    setWindowTitle(QStringLiteral("Log Listesi"));
    tDBG->eTableName = QStringLiteral("LOGLISTESI");
    tDBG->eOrder = QStringLiteral("TARIH DESC,SAAT DESC");
    QStringList columns;
    for (const auto& field : LogFields)
        columns << QLatin1String(field.Name);
    // Becomes the select list in table order: LOGID,TARIH,SAAT and so on up to ICERIK1.
    // CurrentText finds only the fields named here.
    tDBG->eColumns = columns.join(QLatin1Char(','));
    // An empty set allows no kind of update, so the dataset itself refuses changes whatever the
    // grid permits.
    tDBG->eAllowedUpdateKinds = {};
    tDBG->events.afterOpen += [](db::Dataset& DataSet) {
        for (const auto& field : LogFields)
            if (db::Field* f = DataSet.findField(QLatin1String(field.Name)))
                f->setDisplayLabel(QString::fromUtf8(field.Label));
    };
    tDBG->events.afterScroll += [this](db::Dataset&) { ShowCurrentRow(); };
    // Set before CreateRecordPage, which fills Panel3.
    KayitSayfasiAktif = true;
    CreateRecordPage();
}

void TFLog::CreateRecordPage()
{
    auto* layout = new QVBoxLayout(Panel3);
    auto* fields = new QFormLayout;
    layout->addLayout(fields);
    eTARIH = readOnlyEdit(fields, Panel3, "eTARIH", "Tarih");
    eSAAT = readOnlyEdit(fields, Panel3, "eSAAT", "Saat");
    eTABLOADI = readOnlyEdit(fields, Panel3, "eTABLOADI", "Dosya");
    eKULLANICI = readOnlyEdit(fields, Panel3, "eKULLANICI", "Kullanıcı");
    eDEGISIKLIK = readOnlyEdit(fields, Panel3, "eDEGISIKLIK", "DEGISIKLIK");
    mICERIK1 = new QPlainTextEdit(Panel3);
    mICERIK1->setObjectName(QStringLiteral("mICERIK1"));
    mICERIK1->setReadOnly(true);
    layout->addWidget(mICERIK1, 1);
    SpeedButton1 = new QPushButton(QStringLiteral("Silinen Kayıdı Geri Al"), Panel3);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    layout->addWidget(SpeedButton1);
    // Panel3 fills the record page through the page's own layout.
    connect(SpeedButton1, &QPushButton::clicked, this, ui::guarded([this] { SpeedButton1Click(); }));

    RaporTasarmaGnder1 = StdMenu->addAction(QStringLiteral("SQL Rapor Tasarıma Gönder"));
    RaporTasarmaGnder1->setObjectName(QStringLiteral("RaporTasarmaGnder1"));
    connect(RaporTasarmaGnder1, &QAction::triggered, this,
            ui::guarded([this] { RaporTasarmaGnder1Click(); }));
}

void TFLog::FormShow()
{
    TFStdDev::FormShow();
    // Set after the base FormShow so that these values replace any rights it has given, and before
    // UpdateRecordActions, which has to see them.
    YetkiEkle = YetkiSil = YetkiCogalt = false;
    DBG->setEditing(false);
    DBG->setInserting(false);
    dsDBG->setAutoEdit(false);
    UpdateRecordActions();
    // The page is filled once here, so it matches the list even if no scroll has happened since
    // opening.
    ShowCurrentRow();
}

// A closed dataset or an unknown field reads as an empty text, so the page is blanked and the
// ISLEM tests of the actions simply do not match.
QString TFLog::CurrentText(const char* FieldName) const
{
    const db::Field* field = tDBG->isActive() ? tDBG->findField(QLatin1String(FieldName)) : nullptr;
    return field ? field->asString() : QString();
}

void TFLog::ShowCurrentRow()
{
    eTARIH->setText(CurrentText("TARIH"));
    eSAAT->setText(CurrentText("SAAT"));
    eTABLOADI->setText(CurrentText("TABLOADI"));
    eKULLANICI->setText(CurrentText("KULLANICI"));
    eDEGISIKLIK->setText(CurrentText("DEGISIKLIK"));
    mICERIK1->setPlainText(CurrentText("ICERIK1"));
}

void TFLog::SpeedButton1Click()
{
    if (!AskMainSystemPassword()) return;
    // Only a row with ISLEM "SIL" goes on to the restore. This error is thrown outside the try
    // block and so goes to the guarded click handler, not to the message below.
    if (CurrentText("ISLEM") != QLatin1String("SIL"))
        throw stop::UserError(Translate(QStringLiteral("Sadece Silinen LOG kayıtları için kullanılabilir.")));
    try {
        // Building stays inside the try block too: an unknown table or an unreadable value is
        // reported the same way as a failed INSERT, and in the first two cases nothing has been
        // executed.
        const TLogRestoreStatement restore =
            BuildLogRestoreStatement(CurrentText("TABLOADI"), CurrentText("ICERIK1"), *MainConnection());
        MainConnection()->execute(restore.SQL, restore.Values);
    } catch (const std::exception& e) {
        ShowMsg(Translate(QStringLiteral("Silinen kayıt tabloya tekrar eklenemedi. Nedeni : ")) +
                QString::fromUtf8(e.what()));
        // Without this return the success message would follow the failure message.
        return;
    }
    ShowMsg(QStringLiteral("Silinen kayıt tabloya tekrar eklendi."));
}

void TFLog::RaporTasarmaGnder1Click()
{
    // Rows of other kinds are ignored silently, before the password is asked for.
    if (CurrentText("ISLEM") != QLatin1String("SQL")) return;
    if (!AskSystemPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi"), QString())) return;
    QWidget* designer = FindApplicationWindow(QStringLiteral("FRaporTas"));
    if (!designer) designer = CreateRegisteredForm(QStringLiteral("TFRaporTas"));
    // Double quotes become single ones, so AD="X" arrives as AD='X'. CurrentText returns a copy,
    // so the log row keeps its text. The text is appended after whatever the memo already holds.
    if (auto* memo = designer->findChild<QPlainTextEdit*>(QStringLiteral("MM")))
        memo->appendPlainText(CurrentText("ICERIK1").replace(QLatin1Char('"'), QLatin1Char('\'')));
    if (auto* dialog = qobject_cast<QDialog*>(designer))
        dialog->exec();
    else
        designer->show();
    DestroyForm(designer);
}
