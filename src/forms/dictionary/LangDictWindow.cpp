/*
 * Shows the dictionary table of the setup database in a list and fills it from the words of other
 * windows, a central server, XML files or a translation service. Two data sets are at work: the
 * list's own, tDBG, and tServer, which is reopened for one key at a time. Commands on selected
 * rows go through ForEachSelectedRow, which moves the list's current row, so their steps read and
 * write whichever row is current. Commands that write to the table without going through the list
 * reopen it afterwards.
 */
#include "forms/dictionary/LangDictWindow.h"

#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/data/SQLLiterals.h"
#include "core/desktop/FormRouter.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/security/Passwords.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/KrvUtils.h"
#include "core/windows/FormClasses.h"
#include "core/windows/WaitForms.h"
#include "forms/base/RaiseError.h"
#include "forms/dictionary/GoogleTranslate.h"
#include "forms/dictionary/LangDictRepair.h"
#include "forms/dictionary/LangDictXmlImport.h"
#include "forms/list/AdoXmlRowset.h"
#include "forms/list/AdoXmlWriter.h"
#include "forms/translation/LangDict.h"
#include "platform/grid/columns/GridColumn.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/GuardedHandler.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>

namespace {

constexpr int ServerCommandTimeout = 300;
constexpr int ServerKeySize = 300;
constexpr int VisibleColumnWidth = 250;

// One table feeds the column list of both data sets, the field labels and the grid columns, so a
// new language column is added here once. It reaches the exchange with the server only if
// ServerLanguages names it too.
const struct
{
    const char* Name;
    const char* Label;
    bool Visible;
} LangDictFields[] = {
    {"ID", "ID", false},      {"APPNAME", "App", false}, {"TYPE", "Type", false},  {"TR", "Turkish", true},
    {"EN", "English", true},  {"NOTE", "Notes", false},  {"DE", "German", false},  {"NL", "Dutch", false},
    {"FR", "French", true},   {"RU", "Russian", false},  {"IT", "Italian", false}, {"AR", "Arabic", false},
    {"FA", "Persian", false},
};

// The languages exchanged with the central server, in this order.
const char* const ServerLanguages[] = {"EN", "FR", "DE", "RU", "AR", "IT"};

const QLatin1String XmlFilter("XML Data (*.xml)|*.xml");

QString fieldNames()
{
    QStringList names;
    for (const auto& field : LangDictFields)
        names << QLatin1String(field.Name);
    return names.join(QLatin1Char(','));
}

QString text(const db::Dataset& DataSet, const char* Field)
{
    return DataSet.fieldByName(QLatin1String(Field)).asString();
}

void refuseTurkish()
{
    // Called first by the commands that record words, so that they stop before anything is
    // collected when MultiLanguage is off.
    if (!MultiLanguage) RaiseError(QStringLiteral("Türkçe olduğu için çevrilmez."));
}

// The main window: "FMain", else "FMainS", else "FGQTMain", else the application's main form.
QWidget* mainWindow()
{
    // The order matters: the first name that has a window wins, and the later ones are not looked
    // at.
    for (const char* name : {"FMain", "FMainS", "FGQTMain"})
        if (QWidget* window = FindApplicationWindow(QLatin1String(name))) return window;
    return ApplicationMainForm();
}

} // namespace

QPointer<QWidget>& LangDictCallingForm()
{
    // One pointer serves the whole program, so each ShowLangDictForm call replaces the window
    // remembered before. Being a QPointer, it turns null by itself when that window is destroyed.
    static QPointer<QWidget> form;
    return form;
}

void ShowLangDictForm(TFormML* Form)
{
    // Set before the dictionary opens, so that its commands do not find the previous caller.
    LangDictCallingForm() = Form;
    OpenForm(QStringLiteral("TFLangDict"), 0, nullptr, false);
}

TFLangDict::TFLangDict(QWidget* Owner) : TFStdDev(Owner)
{
    setObjectName(QStringLiteral("FLangDict"));
    setWindowTitle(QStringLiteral("Langauge Dictionary"));
    // Without FSDM the window can still be built; its data sets are then given no connection here.
    if (FSDM) tDBG->setConnection(FSDM->DBSetup);
    tDBG->eTableName = QStringLiteral("LANGDICT");
    tDBG->eColumns = fieldNames();
    // Labels and visibility are set after each open, on the fields the data set has at that
    // moment. findField lets a column that is absent be passed over.
    tDBG->events.afterOpen += [](db::Dataset& DataSet) {
        for (const auto& field : LangDictFields)
            if (db::Field* f = DataSet.findField(QLatin1String(field.Name))) {
                f->setDisplayLabel(QLatin1String(field.Label));
                f->setVisible(field.Visible);
            }
        if (db::Field* id = DataSet.findField(QStringLiteral("ID"))) id->setReadOnly(true);
    };

    // tServer stays closed here: OpenServerRowOf opens it with a filter for a single key, so the
    // server's whole table is not loaded.
    tServer = std::make_unique<TDDSet>(QStringLiteral("tServer"));
    if (FSDM) tServer->setConnection(FSDM->dbKORVANA);
    tServer->eTableName = QStringLiteral("LANGDICT");
    tServer->eColumns = fieldNames();
    tServer->setCommandTimeout(ServerCommandTimeout);
    CreateColumns();
    CreateMenu();
}

TFLangDict::~TFLangDict() = default;

void TFLangDict::CreateColumns()
{
    for (const auto& field : LangDictFields) {
        grid::GridColumn* column = DBG->columns().add(QLatin1String(field.Name));
        column->setCaption(QLatin1String(field.Label));
        column->setVisible(field.Visible);
        if (field.Visible) column->setWidth(VisibleColumnWidth);
    }
}

void TFLangDict::CreateMenu()
{
    // Builds one menu entry and wires it to a member function through ui::guarded. The caption
    // goes through fromUtf8 because it may hold Turkish letters, while object names are plain
    // ASCII. The action belongs to the window and is returned for the member that keeps it.
    const auto item = [this](QWidget* Menu, const char* Name, const char* Caption,
                             void (TFLangDict::*Handler)()) {
        auto* action = new QAction(QString::fromUtf8(Caption), this);
        action->setObjectName(QLatin1String(Name));
        Menu->addAction(action);
        connect(action, &QAction::triggered, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
        return action;
    };
    FormdakiKelimeleriEkle1 = item(StdMenu, "FormdakiKelimeleriEkle1", "Formdaki Kelimeleri Ekle",
                                   &TFLangDict::FormdakiKelimeleriEkle1Click);
    SunucudanBul1 = item(StdMenu, "SunucudanBul1", "Sunucudan Çevir", &TFLangDict::SunucudanBul1Click);
    Dier1 = StdMenu->addMenu(QStringLiteral("Diğer"));
    Dier1->setObjectName(QStringLiteral("Dier1"));
    AnaFormdakiKelimeleriEkle1 = item(Dier1, "AnaFormdakiKelimeleriEkle1", "Ana Formdaki Kelimeleri Ekle",
                                      &TFLangDict::AnaFormdakiKelimeleriEkle1Click);
    DataModldekiKelimeleriEkle1 = item(Dier1, "DataModldekiKelimeleriEkle1", "Data Modüldeki Kelimeleri Ekle",
                                       &TFLangDict::DataModldekiKelimeleriEkle1Click);
    XMLOlarakSakla1 = item(Dier1, "XMLOlarakSakla1", "XML Olarak Sakla", &TFLangDict::XMLOlarakSakla1Click);
    XMLdenGncelle1 = item(Dier1, "XMLdenGncelle1", "XML den Güncelle", &TFLangDict::XMLdenGncelle1Click);
    FixDictonary1 = item(Dier1, "FixDictonary1", "Fix Dictonary ", &TFLangDict::FixDictonary1Click);
    SeiliOlanlarGoogledanevir1 = item(Dier1, "SeiliOlanlarGoogledanevir1", "Seçili Olanları Google'dan Çevir",
                                      &TFLangDict::SeiliOlanlarGoogledanevir1Click);
    // The entry is created and connected like the others but starts hidden.
    SeiliOlanlarGoogledanevir1->setVisible(false);
    Seillikelimelerisunucudagncelle1 =
        item(Dier1, "Seillikelimelerisunucudagncelle1", "Seçilli kelimeleri sunucuda güncelle",
             &TFLangDict::Seillikelimelerisunucudagncelle1Click);
}

void TFLangDict::ForEachSelectedRow(const std::function<void()>& Step)
{
    // A closed or empty list runs no step, so the callers need no check of their own before
    // reading the current row.
    if (!tDBG->isActive() || tDBG->isEmpty()) return;
    // The selection is copied before the loop, because the steps edit and post rows of the very
    // list being walked.
    QList<db::Bookmark> rows = DBG->selectedBookmarks();
    if (rows.isEmpty()) rows << tDBG->bookmark();
    // A bookmark that no longer leads to a row is skipped. An exception from Step ends the walk,
    // and rows posted before it stay posted. Afterwards the list stands on the last row reached,
    // not on the one it started from.
    for (db::Bookmark row : rows)
        if (tDBG->gotoBookmark(row)) Step();
}

void TFLangDict::ShowRecordedWords()
{
    activateWindow();
    // Words are recorded in the table and not through this data set, so the list must be read
    // again to show them.
    tDBG->CloseOpen();
    HideWaitForm();
}

void TFLangDict::FormdakiKelimeleriEkle1Click()
{
    refuseTurkish();
    QWidget* form = LangDictCallingForm();
    // The calling window may have been destroyed while the dictionary stayed open, as the
    // dictionary is not modal; the command then does nothing.
    if (!form) return;
    CollectFormWords(form);
    ShowRecordedWords();
}

void TFLangDict::AnaFormdakiKelimeleriEkle1Click()
{
    refuseTurkish();
    TranslateForm(mainWindow());
    // The suite's second main-window reference has no counterpart in this program.
    ShowRecordedWords();
}

void TFLangDict::DataModldekiKelimeleriEkle1Click()
{
    refuseTurkish();
    CollectFormWords(FSDM);
    // The suite's module data module has no counterpart in this program.
    ShowRecordedWords();
}

void TFLangDict::OpenServerRowOf(const QString& WaitText)
{
    // Closing first drops the previous key's row, including one left open when an earlier step
    // raised an error, and lets the new filter take effect on the open below.
    tServer->close();
    tServer->eFilter = QStringLiteral("TR=") + QuotedSQL(text(*tDBG, "TR"));
    // Shown before the open, which may wait for the remote server, so the user sees which word is
    // being worked on.
    UpdateWaitForm(WaitText);
    tServer->open();
}

void TFLangDict::SunucudanBul1Click()
{
    // The guard hides the wait window also when a step raises an error halfway through the
    // selection.
    const auto hideAtEnd = qScopeGuard([] { HideWaitForm(); });
    // The wait texts are set untranslated, so that they are not recorded themselves.
    ShowWaitForm(QString());
    ForEachSelectedRow([this] {
        OpenServerRowOf(text(*tDBG, "TR") + QStringLiteral(" is translating..."));
        if (!tServer->isEmpty()) {
            tDBG->edit();
            // Only gaps are filled, and a translation already in the list wins. With EN "Save" and
            // no FR here, and EN "Store" and FR "Enregistrer" on the server, only FR is taken
            // over.
            for (const char* language : ServerLanguages)
                if (!text(*tServer, language).isEmpty() && text(*tDBG, language).isEmpty())
                    tDBG->fieldByName(QLatin1String(language)).setValue(text(*tServer, language));
            tDBG->post();
        }
        tServer->close();
    });
}

void TFLangDict::Seillikelimelerisunucudagncelle1Click()
{
    // Asked once, before the first row, as this command writes to the central server; without the
    // code nothing is opened or changed.
    if (!AskCounterCode()) return;
    const auto hideAtEnd = qScopeGuard([] { HideWaitForm(); });
    ShowWaitForm(QString());
    ForEachSelectedRow([this] {
        OpenServerRowOf(text(*tDBG, "TR") + QStringLiteral(" is updated..."));
        // A word the server does not know gets a new row; otherwise the row that is current after
        // the open is edited.
        if (tServer->isEmpty())
            tServer->append();
        else
            tServer->edit();
        tServer->fieldByName(QStringLiteral("TR")).setValue(text(*tDBG, "TR").left(ServerKeySize));
        // The same rule as in SunucudanBul1Click with the sides swapped: a text already on the
        // server is kept, and an empty text of the list is not sent.
        for (const char* language : ServerLanguages)
            if (!text(*tDBG, language).isEmpty() && text(*tServer, language).isEmpty())
                tServer->fieldByName(QLatin1String(language)).setValue(text(*tDBG, language));
        tServer->post();
        tServer->close();
    });
}

void TFLangDict::XMLOlarakSakla1Click()
{
    const QString path = SelectSaveFile(XmlFilter, QStringLiteral("XML Dosyası Oluştur"));
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty()) SaveAsXmlFile(path);
}

void TFLangDict::SaveAsXmlFile(const QString& FileName)
{
    SaveDataSetAsAdoXml(*tDBG, FileName);
}

void TFLangDict::XMLdenGncelle1Click()
{
    const QString path = SelectOpenFile(XmlFilter, QStringLiteral("XML Dosyası Aç"));
    if (!path.isEmpty()) UpdateFromXmlFile(path);
}

void TFLangDict::UpdateFromXmlFile(const QString& FileName)
{
    // The file is read before the hourglass and the wait window appear, so an error in reading it
    // leaves the screen and the list as they were.
    const TAdoXmlRowset rowset = ReadAdoXmlRowset(FileName);
    HourglassOn();
    // The list is reopened after a failed import too, because ImportLangDictRows tries to commit
    // the rows already taken before it passes the error on. Errors of the reopening are swallowed:
    // an exception leaving the guard's destructor would end the program.
    const auto reopenAtEnd = qScopeGuard([this] {
        try {
            tDBG->CloseOpen();
        } catch (...) {
        }
        HideWaitForm();
    });
    ShowWaitForm(QStringLiteral("Dil dosyası aktarımı başlıyor"));
    const QString source = QStringLiteral("Dil dosyası aktarılıyor...(%d / %d)");
    // Translated once, ahead of the import, since the callback below runs for each row of the
    // file.
    const QString format = Translate(source);
    // The total comes first and the current row second: for row 3 of 250 the text receives 250,
    // then 3.
    ImportLangDictRows(rowset, *FSDM->DBSetup, [&](int Count, int Current) {
        UpdateWaitForm(FormatTranslated(format, source, {Count, Current}));
    });
}

void TFLangDict::FixDictonary1Click()
{
    FixLangDict(*FSDM->DBSetup);
    // The repair deletes and inserts the rows anew, so those the list holds are out of date. If
    // the repair raises an error, neither the reopening nor the message is reached.
    tDBG->CloseOpen();
    ShowMsg(QStringLiteral("Dictonary is fixed !"));
}

void TFLangDict::SeiliOlanlarGoogledanevir1Click()
{
    TranslateSelectedRows(TTranslateService::FromInstallation());
}

void TFLangDict::TranslateSelectedRows(const TTranslateService& Service)
{
    // These checks all come before the first row, so a wrong setting is reported once and no row
    // is touched. GoogleTranslate itself would only return an empty text for a bad key or address,
    // and the command would end without a word.
    if (IsTurkishLanguage(LanguageCode))
        RaiseError(QStringLiteral("Login olurken lütfen yabancı bir dil seçiniz"));
    const std::optional<QString> column = LanguageColumnName(LanguageCode);
    // The language must have a column name and the list must contain that column. The order of the
    // two tests keeps *column from being read when there is none.
    if (!column || !tDBG->findField(*column))
        RaiseError(QStringLiteral("Sözlükte bu dilin sütunu yok : ") + LanguageCode);
    if (!IsTranslateApiKey(Service.ApiKey))
        RaiseError(QStringLiteral("Çeviri servisinin anahtarı (Installation.Ini [Translation] \"API Key\") "
                                  "tanımlı değil ya da geçersiz."));
    if (!KeepsTheKeyPrivate(Service))
        RaiseError(
            QStringLiteral("Çeviri servisinin adresi (Installation.Ini [Translation] \"Service Address\") "
                           "https olmalı; düz http yalnızca bu bilgisayardaki bir servise izinli."));
    ForEachSelectedRow([&] {
        db::Field& target = tDBG->fieldByName(*column);
        // This return leaves only the current row's step, and the walk goes on with the next row.
        // Translations already present are kept and cost no request.
        if (!target.asString().isEmpty()) return;
        const QString translation =
            GoogleTranslate(Service, QStringLiteral("TR"), LanguageCode, text(*tDBG, "TR"));
        // Tested before edit(), so a failed request leaves the row unchanged. Each success is
        // posted at once, so an error in a later row does not undo it.
        if (translation.isEmpty()) return;
        tDBG->edit();
        target.setValue(translation);
        tDBG->post();
    });
}
