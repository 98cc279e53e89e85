// The standard list form's tools on records: required-field choice, record
// history, documents, solar dates and lines read from a file.
#include "forms/list/StdDev.h"

#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/DDSet.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/desktop/FormRouter.h"
#include "core/helpers/CheckListChoice.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/windows/FormClasses.h"
#include "forms/documents/DocumentsTarget.h"
#include "forms/list/AdoXmlRowset.h"
#include "platform/files/ProgramFolderFiles.h"
#include "platform/ui/SolarDatePicker.h"
#include "platform/ui/UiServices.h"

#include <QDir>
#include <stdexcept>

namespace {

// The first column serves as the record's number in the history filter and the documents folder. A
// null, closed or empty dataset gives an empty string, so tGrid can be passed unchecked.
QString firstFieldText(const db::Dataset* DataSet)
{
    if (!DataSet || !DataSet->isActive() || DataSet->isEmpty() || DataSet->fieldCount() == 0) return {};
    return DataSet->field(0).asString();
}

bool documentsInFixedFolder()
{
    return ReadConfigFlag(QStringLiteral("Belgeler"),
                          QStringLiteral("Belgeler Sabit Bir Klasorde Kullaniliyor"), false);
}

// The slash is added only when NormalizePath leaves none at the end: "D:/Docs" becomes "D:/Docs/",
// while "D:/" stays as it is.
QString withTrailingSlash(QString Folder)
{
    Folder = NormalizePath(Folder);
    if (!Folder.endsWith(QLatin1Char('/'))) Folder += QLatin1Char('/');
    return Folder;
}

} // namespace

// A new choice goes to three places that have to agree: ZorunluAlan, the required flag of each
// tGrid field, and ZORUNLUALAN in the form's FORMLAR row.
void TFStdDev::AZorunluExecute()
{
    if (UserLevel < 5) {
        ShowMsg(QStringLiteral("Yetki Seviyesi 5 ten küçük olduğu için yapılamaz."));
        return;
    }
    if (!tGrid || !tGrid->isActive()) return;
    QStringList names, required;
    for (int i = 0; i < tGrid->fieldCount(); ++i) {
        const db::Field& field = tGrid->field(i);
        names << field.name();
        if (field.isRequired()) required << field.name();
    }
    const QString current = CodeListOf(required);
    QString chosen;
    ChooseCodesFromList(names, current, chosen);
    if (chosen == current) return;
    QString list;
    // Each name gets its own comma, the last one too: "KODU,ADI" is stored as "KODU,ADI,".
    // SkipEmptyParts makes an empty choice an empty list instead of a lone comma.
    for (const QString& name : chosen.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list += name + QLatin1Char(',');
    ZorunluAlan = list;
    // Walks every field, not just the chosen ones, so that a field taken off the list loses its
    // flag.
    for (int i = 0; i < tGrid->fieldCount(); ++i) {
        db::Field& field = tGrid->field(i);
        field.setRequired(IsCodeListed(field.name(), chosen));
    }
    RunSQL(QStringLiteral("UPDATE FORMLAR SET ZORUNLUALAN=") + QuotedSQL(list) +
           QStringLiteral(" WHERE FORMADI=") + QuotedSQL(objectName().toUpper()));
}

// The log rows of the record in the log viewer.
void TFStdDev::OpenRecordHistory(TDDSet* DataSet)
{
    if (!DataSet || !DataSet->isActive()) return;
    // The table name goes with the number because two tables can hold the same number.
    OpenForm(QStringLiteral("TFLog"), 0, this, false,
             QStringLiteral("KAYITNO=") + QuotedSQL(firstFieldText(DataSet)) +
                 QStringLiteral(" AND [TABLOADI]=") + QuotedSQL(DataSet->TableNameFind()));
}

// The dataset follows the page in view: detail first, then record lines, then the list. A null
// tGrid is caught in OpenRecordHistory.
void TFStdDev::AKayitGecmisiExecute()
{
    if (OnDetailPage() && tDetay)
        OpenRecordHistory(tDetay);
    else if (RecordLinesShown() && FtRec)
        OpenRecordHistory(FtRec);
    else
        OpenRecordHistory(tGrid);
}

void TFStdDev::KaytTarihesiLog1Click()
{
    OpenRecordHistory(tGrid);
}

void TFStdDev::ABelgelerExecute()
{
    QWidget* window = FindApplicationWindow(QStringLiteral("FStdBelge"));
    if (!window) window = CreateRegisteredForm(QStringLiteral("TFStdBelge"));
    // Casting null gives null, so a window that was not created and one of the wrong type both end
    // in the error below.
    auto* target = dynamic_cast<TDocumentsTarget*>(window);
    if (!target) throw std::logic_error("TFStdBelge: not a documents window");
    const QString recordId = firstFieldText(tGrid);
    if (FBelgeBelgeNo.isEmpty()) FBelgeBelgeNo = recordId;
    QString folder;
    QString mask;
    if (!documentsInFixedFolder()) {
        // Record 42 gets BELGELER/<form>/42/, and a list without a record uses 00. The form name
        // and number pass through SafeFileName separately, so the slashes between them stay folder
        // separators.
        folder = ProgramFolder() + QStringLiteral("BELGELER/") + SafeFileName(objectName()) +
                 QLatin1Char('/') + SafeFileName(recordId.isEmpty() ? QStringLiteral("00") : recordId) +
                 QLatin1Char('/');
    } else {
        folder = withTrailingSlash(ReadConfig(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Klasoru"),
                                              ProgramFolder() + QStringLiteral("BELGELER/")));
        // The fixed folder is shared, so the mask narrows it to files whose names start with the
        // document number. With a folder per record the mask stays empty.
        mask = SafeFileName(FBelgeBelgeNo) + QLatin1Char('*');
    }
    files::createFolders(folder);
    target->SetDocumentsTarget(folder, recordId, tGrid ? tGrid->TableNameFind() : QString(), mask);
    window->show();
}

// The picker's Gregorian day goes into the list field its text hint names.
void TFStdDev::PersianDateExit(QWidget* Picker)
{
    auto* picker = qobject_cast<ui::SolarDatePicker*>(Picker);
    // An empty picker leaves the field's value alone; it does not clear it.
    if (!picker || picker->isEmpty() || !tGrid || !tGrid->isActive()) return;
    const QString text = picker->gregorianText();
    // The parts are cut by position, so "2024-03-20" gives 2024, 3 and 20 whatever the two
    // separators are.
    const QDate date(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    db::Field& field = tGrid->fieldByName(picker->textHint());
    // The dataset has to be in edit state before the value is set. An edit already running is
    // continued, and nothing is posted here.
    if (!tGrid->isEditing()) tGrid->edit();
    field.setValue(date);
}

void TFStdDev::BBDosyadanOkuClick()
{
    const std::optional<QString> file = ui::uiServices().chooseOpenFile(
        Translate(QStringLiteral("Dosyadan Oku")), ProgramFolder(), QStringLiteral("XML (*.xml);;* (*)"));
    if (file) LoadRecordLinesFromFile(*file);
}

void TFStdDev::LoadRecordLinesFromFile(const QString& FileName)
{
    if (!FtRec) return;
    // The file is read before FtRec is opened, so an exception from the reader leaves the dataset
    // as it was.
    const TAdoXmlRowset rowset = ReadAdoXmlRowset(FileName);
    if (!FtRec->isActive()) FtRec->open();
    AppendAdoXmlRows(rowset, *FtRec);
}
