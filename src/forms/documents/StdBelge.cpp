/*
 * The documents window of one record: it lists the record's folder, adds and deletes files there,
 * and opens the scanning window. The opener supplies folder, record, table and mask through
 * SetDocumentsTarget, and ShowFolder brings the list and QR code in line with them. Additions and
 * deletions are logged against that table and record, only after the file operation succeeded. The
 * file rules themselves lie in the DocumentFiles functions.
 */
#include "forms/documents/StdBelge.h"

#include "core/audit/AuditLog.h"
#include "core/data/Config.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/windows/FormClasses.h"
#include "forms/base/FormFactory.h"
#include "forms/documents/DocumentFiles.h"
#include "forms/documents/ShellListView.h"
#include "forms/documents/StdBelgeTara.h"
#include "platform/imaging/QrCode.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/UiServices.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Pairs of caption and mask separated by "|", the form dialogFilter expects; used when the
// configuration holds no list.
const QString DefaultFilter = QStringLiteral(
    "Word Belge|*.doc*|Excel Belge|*.xls*|Resim Belge|*.jpg|Resim Belge|*.png|Text Belge|*.txt|PDF|*.pdf");

// "Word Belge|*.doc*|PDF|*.pdf" as the file dialog's "Word Belge (*.doc*);;PDF (*.pdf)".
QString dialogFilter(const QString& delphiFilter)
{
    const QStringList parts = delphiFilter.split(u'|');
    QStringList filters;
    // Takes the parts two by two and drops an unpaired last one. Several masks in a pair are
    // separated by spaces for Qt: "Resim|*.jpg;*.png" becomes "Resim (*.jpg *.png)".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
    return filters.join(QStringLiteral(";;"));
}

// A typed name without an extension gets the default one, when that is a plain extension.
QString withDefaultExtension(const QString& path, const QString& extension)
{
    QString ext = extension;
    // "*.pdf" becomes "pdf", so "/d/scan" turns into "/d/scan.pdf". A default of "*" or a mask
    // such as "123*" still holds a wildcard and leaves the path alone, as does a path that exists
    // or already has a suffix.
    if (ext.startsWith(QLatin1String("*."))) ext = ext.mid(2);
    if (QFileInfo::exists(path) || !QFileInfo(path).suffix().isEmpty() || ext.isEmpty() ||
        ext.contains(u'*') || ext.contains(u'?'))
        return path;
    return path + u'.' + ext;
}

QPushButton* actionButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default, so Enter could otherwise trigger adding or
    // deleting.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFStdBelge::TFStdBelge(QWidget* Owner) : TFSimple(Owner)
{
    setObjectName(QStringLiteral("FStdBelge"));
    setWindowTitle(QStringLiteral("İlgili Dökümanlar"));
    resize(760, 480);
    // The window has nothing to post: changes take effect at once, so only closing remains.
    BtnPost->hide();
    BtnVazgec->setText(QStringLiteral("&Kapat"));

    auto* layout = new QHBoxLayout(Panel3);
    // Creates rgtip as well, which the side column and the connection below need.
    SLV = AddDocumentsList(*layout, rgtip);

    auto* side = new QVBoxLayout;
    side->addWidget(rgtip);
    BBEkle = actionButton(QStringLiteral("BBEkle"), QStringLiteral("&Ekle"), Panel3);
    BBSil = actionButton(QStringLiteral("BBSil"), QStringLiteral("&Sil"), Panel3);
    BBTara = actionButton(QStringLiteral("BBTara"), QStringLiteral("&Tara"), Panel3);
    for (QPushButton* button : {BBEkle, BBSil, BBTara})
        side->addWidget(button);
    QrCode = new QLabel(Panel3);
    QrCode->setObjectName(QStringLiteral("QrCode"));
    QrCode->setAlignment(Qt::AlignCenter);
    side->addWidget(QrCode);
    side->addStretch();
    layout->addLayout(side);

    // Adding is done in BtnPostClick although BtnPost is hidden; this button is its visible way
    // in.
    connect(BBEkle, &QPushButton::clicked, this, ui::guarded([this] { BtnPostClick(); }));
    connect(BBSil, &QPushButton::clicked, this, ui::guarded([this] { BBSilClick(); }));
    connect(BBTara, &QPushButton::clicked, this, ui::guarded([this] { BBTaraClick(); }));
    connect(rgtip, &ui::RadioGroup::itemIndexChanged, this, ui::guarded([this] { rgtipClick(); }));
}

QString TFStdBelge::DocumentsFolder() const
{
    return NormalizePath(HedefDizin);
}

void TFStdBelge::SetDocumentsTarget(const QString& Folder, const QString& RecordId, const QString& Table,
                                    const QString& Mask)
{
    HedefDizin = Folder;
    RecordID = RecordId;
    TableName = Table;
    HdfFilterFileExt = Mask;
    // A visible window follows its new target at once; a hidden one catches up in FormShow.
    if (isVisible()) ShowFolder();
}

void TFStdBelge::FormShow()
{
    TFSimple::FormShow();
    // Read so that the keys exist; the opener uses them.
    ReadConfig(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Sabit Bir Klasorde Kullaniliyor"),
               QStringLiteral("0"));
    ReadConfig(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Klasoru"),
               ProgramFolder() + QStringLiteral("BELGELER"));
    ShowFolder();
}

// Brings everything shown in line with the current target. The folder is created before it is
// listed. SetRoot still lists with the previous mask, and SetMask at the end re-reads with the new
// one, so the final list is right.
void TFStdBelge::ShowFolder()
{
    const QString folder = DocumentsFolder();
    EnsureDocumentsFolder(folder);
    SLV->SetRoot(folder);
    rgtip->setToolTip(folder);
    QrCode->setToolTip(folder);
    QrCode->setPixmap(QPixmap::fromImage(imaging::qrCodeImage(folder, 3)));
    SLV->SetMask(HdfFilterFileExt);
}

// Ties the entry to the record set by SetDocumentsTarget, with a text such as "BELGE -> /d/a.pdf".
void TFStdBelge::LogDocument(const QString& Operation, const QString& Path) const
{
    WriteLog(TableName, RecordID, Operation, QStringLiteral("BELGE -> ") + Path);
}

void TFStdBelge::BtnPostClick()
{
    QString filter =
        ReadConfig(QStringLiteral("Belge"), QStringLiteral("Izin Verilen Belge Turleri"), DefaultFilter);
    // The target's mask takes precedence over the configured default type. A mask with a wildcard,
    // such as "123*", therefore means no extension is added.
    const QString defaultExtension =
        !HdfFilterFileExt.isEmpty()
            ? HdfFilterFileExt
            : ReadConfig(QStringLiteral("Belge"), QStringLiteral("Varsayilan Belge Turu"),
                         QStringLiteral("*"));
    const std::optional<QString> chosen =
        ui::uiServices().chooseOpenFile(Translate(QStringLiteral("Dosyayı Seçiniz")), QString(),
                                        filter.isEmpty() ? QString() : dialogFilter(filter));
    if (!chosen || chosen->isEmpty()) return;
    const QString added =
        CopyIntoDocuments(withDefaultExtension(*chosen, defaultExtension), DocumentsFolder());
    // Empty when the replacement was declined or the file was already the one in the folder;
    // nothing changed, so nothing is logged. A failed copy throws and skips the log as well.
    if (added.isEmpty()) return;
    LogDocument(QStringLiteral("EKLE"), added);
    SLV->Refresh();
}

void TFStdBelge::BBSilClick()
{
    const QString question =
        Translate(QStringLiteral("Seçilen dosya(lar) silinecektir emin misiniz?"), tkMessage);
    const QString caption = Translate(QStringLiteral("Dikkat"));
    // SelectedPaths returns its own list, so deleting files does not disturb the loop. The
    // question comes once per file, and any answer but Yes skips only that file.
    for (const QString& path : SLV->SelectedPaths()) {
        if (ui::uiServices().ask(question, false, caption) != ui::Answer::Yes) continue;
        QString error;
        // Logged only when the file is really gone; a failure is shown and the loop goes on with
        // the next file.
        if (DeleteDocument(path, DocumentsFolder(), error))
            LogDocument(QStringLiteral("SIL"), path);
        else
            PresentMessage(TMessageRequest(TMessageDialogKind::Error, error));
    }
    // One refresh after the loop also shows the files that were kept or could not be deleted.
    SLV->Refresh();
}

void TFStdBelge::BBTaraClick()
{
    // Reuses a scanning window that is already open; the cast gives null when none is found, and
    // one is then created.
    auto* scanning = qobject_cast<TFStdBelgeTara*>(FindApplicationWindow(QStringLiteral("FStdBelgeTara")));
    if (!scanning) scanning = CreateForm<TFStdBelgeTara>();
    // Set on each press and before showing, so a reused window works for the documents window that
    // asked last.
    scanning->Documents = this;
    scanning->show();
    scanning->raise();
}

void TFStdBelge::rgtipClick()
{
    SLV->SetViewStyleIndex(rgtip->itemIndex());
}
