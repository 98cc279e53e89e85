// The older list form's print actions: the record, list and detail prints,
// their default text layouts in Tsr and the layout maintenance entries.
#include "forms/ado/StdADO.h"

#include "core/DataModuleCreate.h"
#include "core/data/Config.h"
#include "core/data/DDSet.h"
#include "core/desktop/FormRouter.h"
#include "core/helpers/ExternalPrograms.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/security/Passwords.h"
#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/windows/FormClasses.h"
#include "forms/ado/AdoListLayout.h"
#include "forms/base/ListFormOutput.h"
#include "platform/db/dataset/FieldKindSet.h"
#include "platform/files/ProgramFolderFiles.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ini/IniFile.h"
#include "platform/stop/UserError.h"
#include "platform/ui/UiServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextEdit>
#include <stdexcept>

namespace {

const QString Raporlar = QStringLiteral("Raporlar");
// ShowModal result of TFRPFSec that stands for a cancelled choice; ChooseRecordLayout turns it
// into an empty string, on which PrintRecClick stops.
constexpr int ChooserCancel = 10;
// The one result of TFLCTuru that ends ReportClick; every other result goes on in the same way.
constexpr int OutputCancel = 2;

// Columns printed right-aligned: numbers and Booleans.
constexpr db::FieldKindSet PrintNumberKinds = db::NumericKinds | db::FieldKindSet{db::FieldKind::Boolean};

// Disables the controls of the data sets for a print and opens the line and
// detail data sets; at the end (also on failure) closes those two and
// enables every control again.
class PrintSession
{
public:
    // List must not be null, since it is used without a test; Lines and Detail may each be null
    // and are then skipped here and in the destructor. The pointers are borrowed and must outlive
    // the session.
    PrintSession(db::Dataset* List, db::Dataset* Lines, db::Dataset* Detail)
        : FList(List), FLines(Lines), FDetail(Detail)
    {
        FList->disableControls();
        for (db::Dataset* second : {FLines, FDetail}) {
            if (!second) continue;
            second->open();
            second->disableControls();
        }
    }
    // Closes both data sets whatever their state was before the session, unlike BitBtn7Click and
    // IslemleriIleYazdir, which leave an already open detail open.
    ~PrintSession()
    {
        for (db::Dataset* second : {FLines, FDetail}) {
            if (!second) continue;
            second->close();
            second->enableControls();
        }
        FList->enableControls();
    }
    // Not copyable: a second object would close the data sets and enable their controls once more.
    PrintSession(const PrintSession&) = delete;
    PrintSession& operator=(const PrintSession&) = delete;

private:
    db::Dataset* FList;
    db::Dataset* FLines;
    db::Dataset* FDetail;
};

// Hides every field of the list but those of the grid's columns while the
// list prints; the controls and all fields come back at the end.
class ListPrintFields
{
public:
    ListPrintFields(db::Dataset& List, const grid::GridTableView& Grid) : FList(List)
    {
        FList.disableControls();
        // Hides all fields first and then shows those with a grid column, so fields A, B and C
        // with columns A and C leave only B hidden. A column without a matching field is passed
        // over.
        for (int i = 0; i < FList.fieldCount(); ++i)
            FList.field(i).setVisible(false);
        for (const grid::GridColumn* column : Grid.columns().all())
            if (db::Field* field = FList.findField(column->fieldName())) field->setVisible(true);
    }
    ~ListPrintFields()
    {
        for (int i = 0; i < FList.fieldCount(); ++i)
            FList.field(i).setVisible(true);
        FList.enableControls();
    }
    ListPrintFields(const ListPrintFields&) = delete;
    ListPrintFields& operator=(const ListPrintFields&) = delete;

private:
    db::Dataset& FList;
};

// The grid's columns as the text layouts see them: the caption, else the
// field's display label, else the field name.
QList<TListColumn> GridListColumns(const grid::GridTableView& Grid)
{
    // Also works for a grid without a data set: no field is found then, so the title is the
    // caption or the field name and no column counts as numeric.
    QList<TListColumn> columns;
    const db::Dataset* data = Grid.dataset();
    for (const grid::GridColumn* column : Grid.columns().all()) {
        const db::Field* field = data ? data->findField(column->fieldName()) : nullptr;
        const QString title = !column->caption().isEmpty() ? column->caption()
                              : field                      ? field->displayLabel()
                                                           : column->fieldName();
        // The last value is the right-align flag. It stays false for a column whose field is not
        // found, because no kind can be tested.
        columns.append(
            {column->fieldName(), title, column->width(), field && PrintNumberKinds.contains(field->kind())});
    }
    return columns;
}

// Hands a print to the text report hook and returns the hook's result. A hook that is not set is
// reported by name and gives false. Detail may be null, as in BitBtn7Click.
bool printText(const QString& Layout, db::Dataset* Header, db::Dataset* Detail)
{
    const auto& print = ListFormOutput().PrintTextReport;
    if (!print) {
        ShowListFormOutputMissing(QStringLiteral("PrintTextReport"));
        return false;
    }
    return print(Layout, Header, Detail, QString());
}

} // namespace

// The print methods that write a default layout and the Notepad entries both take their path from
// here, so the file a user edits is the one that was generated.
QString TFStdAdo::TsrFile(const QString& Name) const
{
    return BareFileInFolder(TSRFolder(), Name);
}

QString TFStdAdo::ChooseRecordLayout()
{
    // In section Raporlar each key is the name shown to the user and its value is the layout's
    // base name; PrintRecClick adds the extension.
    ini::IniFile file(TnmFileName());
    // An empty section is seeded with one entry, so an object named TFX gets the key "TFX Formu"
    // with the value "TFX".
    if (file.keys(Raporlar).isEmpty())
        file.writeString(Raporlar, objectName() + QStringLiteral(" Formu"), objectName());
    const QStringList keys = file.keys(Raporlar);
    // With a single entry there is nothing to choose: no window is shown and the object name is
    // returned without reading that entry's value.
    if (keys.size() < 2) return objectName();
    QWidget* window = CreateRegisteredForm(QStringLiteral("TFRPFSec"), this);
    auto* chooser = qobject_cast<TFormML*>(window);
    auto* list = window->findChild<QListWidget*>(QStringLiteral("LB"));
    // Both the form type and its list LB are needed. The window is destroyed before the throw, as
    // nothing else here would release it.
    if (!chooser || !list) {
        DestroyForm(window);
        throw std::logic_error("TFRPFSec: no list LB");
    }
    list->addItems(keys);
    list->setCurrentRow(0);
    const int result = chooser->ShowModal();
    // The text is taken before DestroyForm, because the list is a child of that window. Without a
    // current row the first key counts as chosen.
    const QString chosen = list->currentItem() ? list->currentItem()->text() : keys.first();
    DestroyForm(window);
    if (result == ChooserCancel) return {};
    return file.readString(Raporlar, chosen, objectName());
}

// Picks a layout, opens the data sets through PrintSession and runs either the FR3 report or the
// text report, depending on a setting in the form's .tnm file.
void TFStdAdo::PrintRecClick()
{
    const QString tnm =
        FileInFolder(FileInFolder(ProgramFolder(), QStringLiteral("Tnm")), Name8() + QStringLiteral(".tnm"));
    // A form without a .tnm file prints nothing and shows no message. The test comes before
    // ChooseRecordLayout, which may write an entry and open a window.
    if (!QFileInfo::exists(tnm)) return;
    const QString layout = ChooseRecordLayout();
    if (layout.isEmpty()) return;
    ini::IniFile file(tnm);
    QString useDesign = file.readString(QStringLiteral("Yazdır"), QStringLiteral("FRF Dizaynı Kullan"), {});
    // A missing or empty setting becomes "1" and is written back, so the file shows the value in
    // use. "1" selects the FR3 report; any other value leads to the text layout.
    if (useDesign.isEmpty()) {
        useDesign = QStringLiteral("1");
        file.writeString(QStringLiteral("Yazdır"), QStringLiteral("FRF Dizaynı Kullan"), useDesign);
    }
    TDDSet* lines = RecordLinesDataSet();
    TDDSet* detail = DetailDataSet();
    // Created before the two ways part, so that its destructor closes the data sets on each return
    // below and also when a report throws.
    PrintSession session(tDBG.get(), lines, detail);
    if (useDesign == QLatin1String("1")) {
        const auto& run = ListFormOutput().RunFR3Report;
        if (!run) {
            ShowListFormOutputMissing(QStringLiteral("RunFR3Report"));
            return;
        }
        // The list keeps three places in a fixed order; lines and detail are passed on even when
        // they are null.
        run(layout + QStringLiteral(".FR3"), {tDBG.get(), lines, detail}, false, false);
        return;
    }
    // The text report takes just one data set besides the list: the detail if there is one, else
    // the record lines, else the list itself.
    db::Dataset* second = detail  ? static_cast<db::Dataset*>(detail)
                          : lines ? static_cast<db::Dataset*>(lines)
                                  : tDBG.get();
    printText(layout + QStringLiteral(".Rpf"), tDBG.get(), second);
}

void TFStdAdo::IslemleriIleYazdir()
{
    if (!tDBG->isActive() || tDBG->isEmpty()) return;
    const auto& header = ListFormOutput().TextReportFileHeader;
    if (!header) {
        ShowListFormOutputMissing(QStringLiteral("TextReportFileHeader"));
        return;
    }
    // Runs before the question, so it has been called even when the user then declines the print.
    header(tDBG.get(), objectName());
    if (!Confirm(QStringLiteral("Kayıt Yazdırılacaktır. Emin misiniz ? "))) return;
    TDDSet* detail = DetailDataSet();
    const bool wasOpen = detail && detail->isActive();
    if (detail) detail->open();
    // Closes the detail only if this method opened it, and does so also when printText throws.
    const auto closeDetail = qScopeGuard([detail, wasOpen] {
        if (detail && !wasOpen) detail->close();
    });
    printText(Name8() + QStringLiteral(".Rpf"), tDBG.get(), detail);
}

// Asks for the output type, makes sure a layout exists and prints the list with only the grid's
// columns visible. An empty or closed list ends in a UserError.
void TFStdAdo::ReportClick()
{
    if (ShowFormWithRight(QStringLiteral("TFLCTuru"), 0, this) == OutputCancel) return;
    if (!tDBG->isActive() || tDBG->isEmpty())
        throw stop::UserError(Translate(QStringLiteral("Yazdırılacak Kayıt Yok ! ")));
    // The layout is created before the question, so the file may exist even after the user answers
    // no.
    RaporOlustur(DBG);
    const QString caption = CaptionBar->text();
    if (!AskYesNo(caption + QLatin1Char(' ') + Translate(QStringLiteral("Yazdırılacaktır. Emin misiniz ? "))))
        return;
    ReportTitleText = caption;
    ListPrintFields fields(*tDBG, *DBG);
    // The list serves as header and as detail data set at once.
    printText(Name8() + QStringLiteral(".Lst"), tDBG.get(), tDBG.get());
}

// Writes the default list layout only when no readable file is there, so a layout edited by hand
// survives. Later changes to the grid's columns therefore do not reach an existing layout by
// themselves.
void TFStdAdo::RaporOlustur(grid::GridTableView* Grid)
{
    const QString path = TsrFile(Name8() + QStringLiteral(".Lst"));
    if (QFileInfo(path).isReadable()) return;
    const bool turkish = LanguageCode.compare(QLatin1String("tr"), Qt::CaseInsensitive) == 0;
    if (!SaveTextLines(path, AdoListLayoutLines(GridListColumns(*Grid), CTSG, turkish, MultiLanguage)))
        throw stop::UserError(QStringLiteral("%1 yazılamadı").arg(path));
}

// Prints from the detail data set alone, with the layout "D" + Name7() + ".Rpf". If that file does
// not exist, a default one is built from the detail's field names.
void TFStdAdo::BitBtn7Click()
{
    TDDSet* detail = DetailDataSet();
    if (!detail || !tDBG->isActive() || tDBG->isEmpty()) return;
    const QString layout = QStringLiteral("D") + Name7() + QStringLiteral(".Rpf");
    const QString path = TsrFile(layout);
    if (!QFileInfo::exists(path)) {
        // The detail is opened to read its field names and then put back into its former state,
        // before the file is written.
        const bool wasOpen = detail->isActive();
        detail->open();
        const QStringList names = detail->fieldNames();
        if (!wasOpen) detail->close();
        if (!SaveTextLines(path, AdoDetailRecordLayoutLines(names)))
            throw stop::UserError(QStringLiteral("%1 yazılamadı").arg(path));
    }
    if (ui::uiServices().ask(QStringLiteral("Kayıt Yazdırılacaktır. Emin misiniz ? ")) != ui::Answer::Yes)
        return;
    printText(layout, detail, nullptr);
}

void TFStdAdo::BitBtn8Click()
{
    TDDSet* detail = DetailDataSet();
    if (!detail || !detail->isActive() || detail->isEmpty())
        throw stop::UserError(Translate(QStringLiteral("Gönderilecek Kayıt Yok ! ")));
    const QString caption = CaptionBar->text();
    // The setting defaults to "1" and only "0" turns Excel off, so any other text in the
    // configuration also exports to Excel.
    if (ReadConfig(QStringLiteral("StdForm"), QStringLiteral("Detay Listede Excel Aktif"),
                   QStringLiteral("1")) != QLatin1String("0")) {
        const auto& excel = ListFormOutput().ExportDataSetToExcel;
        if (!excel) {
            ShowListFormOutputMissing(QStringLiteral("ExportDataSetToExcel"));
            return;
        }
        excel(detail, caption);
        return;
    }
    const QString layout = QStringLiteral("D") + Name7() + QStringLiteral(".Lst");
    const auto& header = ListFormOutput().TextReportHeader;
    if (!header) {
        ShowListFormOutputMissing(QStringLiteral("TextReportHeader"));
        return;
    }
    // Gets the columns of DBD and the layout name before the question is asked, so it has run even
    // when the user declines.
    header(GridListColumns(*DBD), layout, caption + QStringLiteral(" Raporu"));
    if (!AskYesNo(caption + QLatin1Char(' ') + Translate(QStringLiteral("Yazdırılacaktır. Emin misiniz ? "))))
        return;
    printText(layout, detail, detail);
}

void TFStdAdo::ListektsnOtomaikDizaynEt1Click()
{
    if (!Confirm(QStringLiteral("Mevcut Forma Göre Liste Çıktı Dizaynı Yeniden Yapılacak"))) return;
    // RaporOlustur leaves a readable file untouched, so the old layout has to go first or nothing
    // would be rebuilt.
    files::removeFile(TsrFile(Name8() + QStringLiteral(".Lst")));
    RaporOlustur(DBG);
    ShowMsg(QStringLiteral("Mevcut Forma Göre Liste Çıktı Dizaynı Yapıldı"));
}

// Common end of the four layout entries below. Without the main system password it returns and
// opens nothing.
void TFStdAdo::OpenTsrInNotepad(const QString& FileName)
{
    if (!AskMainSystemPassword()) return;
    RunNotepad(TsrFile(FileName));
}

void TFStdAdo::RaporFormat1Click()
{
    OpenTsrInNotepad(Name8() + QStringLiteral(".Lst"));
}

void TFStdAdo::YazdrFormat1Click()
{
    OpenTsrInNotepad(Name8() + QStringLiteral(".Rpf"));
}

void TFStdAdo::DetayRaporFormu1Click()
{
    // The same file name that BitBtn8Click prints with when Excel is turned off.
    OpenTsrInNotepad(QStringLiteral("D") + Name7() + QStringLiteral(".Lst"));
}

void TFStdAdo::DetayYazdrFormu1Click()
{
    OpenTsrInNotepad(QStringLiteral("D") + Name7() + QStringLiteral(".Rpf"));
}

void TFStdAdo::RaporTasarm1Click()
{
    if (!AskSystemPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi"), {})) return;
    QWidget* window = CreateRegisteredForm(QStringLiteral("TFRaporTas"), this);
    const QString sql = ListCommandText(*tDBG);
    // MM may be either kind of text box; the list's command text is appended to whichever is
    // found, and the window opens without it if there is neither.
    if (auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("MM")))
        memo->appendPlainText(sql);
    else if (auto* rich = window->findChild<QTextEdit*>(QStringLiteral("MM")))
        rich->append(sql);
    if (auto* designer = qobject_cast<TFormML*>(window)) designer->ShowModal();
    DestroyForm(window);
}
