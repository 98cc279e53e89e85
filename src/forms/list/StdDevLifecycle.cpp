// The standard list form's creation, its FORMLAR row, showing, page switching and closing.
#include "forms/list/StdDev.h"

#include "core/DataModuleCreate.h"
#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/desktop/FormRouter.h"
#include "core/logs/SQLMonitor.h"
#include "core/logs/TimingTrace.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/SystemLanguage.h"
#include "core/messages/Translate.h"
#include "core/schema/DMSetupTablo.h"
#include "core/settings/ProgramFolders.h"
#include "core/settings/UsersCfg.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"
#include "core/windows/FormTabs.h"
#include "core/windows/StatusText.h"
#include "core/windows/WaitForms.h"
#include "forms/components/ComponentWalk.h"
#include "forms/translation/LangDict.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/view/GridFilterRow.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/ButtonEdit.h"
#include "platform/ui/FocusChain.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDateEdit>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QWidgetAction>
#include <array>

namespace {

// The bar colour of a running instance, indexed by its run number + 1 (the number runs -1..13).
const std::array<QColor, 15> BarColours = {
    QColor(0xF0, 0xF0, 0xF0), QColor(0xDC, 0xE6, 0xF4), QColor(0xE2, 0xF0, 0xD9), QColor(0xFD, 0xE9, 0xD9),
    QColor(0xF2, 0xDC, 0xDB), QColor(0xE5, 0xE0, 0xEC), QColor(0xDB, 0xEE, 0xF3), QColor(0xFF, 0xF2, 0xCC),
    QColor(0xD9, 0xD9, 0xD9), QColor(0xC6, 0xD9, 0xF1), QColor(0xD7, 0xE4, 0xBD), QColor(0xFC, 0xD5, 0xB5),
    QColor(0xE6, 0xB9, 0xB8), QColor(0xCC, 0xC1, 0xDA), QColor(0xB7, 0xDE, 0xE8)};

// Each mark is written before the work that follows it, so a log that ends with FormCreate_4 means
// ReadFormValues was entered but did not finish.
void createTrace(const char* Step)
{
    SQLMonitorAdd(QStringLiteral("FormCreate_") + QLatin1String(Step) + QLatin1Char(' '), false);
}

// The number is that of the step about to run. A log ending at FormShow_3 points to the third
// entry of the table in FormShow, and 10 means that all nine steps returned.
void showTrace(int Step)
{
    SQLMonitorAdd(QStringLiteral("FormShow_") + QString::number(Step) + QStringLiteral("  "), false);
}

// The whole path is tested in either letter case, so a folder name containing these letters counts
// as well as the file name.
bool executableIsGQT()
{
    return QCoreApplication::applicationFilePath().contains(QLatin1String("GQT"), Qt::CaseInsensitive);
}

// A text value cut to its FORMLAR column, quoted.
QString cut(const QString& Text, int Size)
{
    return QuotedSQL(Text.left(Size));
}

// Zero decimals in fixed notation keep the exponent form out of the SQL text: 1024 becomes "1024".
QString number(double Value)
{
    return QString::number(Value, 'f', 0);
}

} // namespace

// The order matters. PrepareDataSets sets tGrid, whose properties ReadFormValues may write into a
// new FORMLAR row. That row then supplies the detail table and keys that PrepareDetailDataSet
// works from.
void TFStdDev::FormCreate()
{
    TRecDDSET = tDBG.get();
    PC->setCurrentIndex(0);
    createTrace("1");
    // A form still carrying the general name takes its own one here. This has to come before
    // ReadFormValues, because objectName is the key of the FORMLAR row; otherwise such forms would
    // all share one row.
    if (objectName().toUpper() == QLatin1String("FSTDDEV") && !StdFormName.isEmpty())
        setObjectName(StdFormName);
    createTrace("2");
    createTrace("3");
    PrepareDataSets();
    createTrace("4");
    ReadFormValues();
    createTrace("5");
    PrepareDetailDataSet();
    createTrace("6");
    FormTasariminiYukle();
    createTrace("7");
    BuildFilterTabs();
    createTrace("8");
    TFormML::FormCreate();
    ApplyBarShortcuts();
    PrepareOptionsCombos();
    ApplyBarColours();
}

// Binds the form's dataset pointers before the FORMLAR row is read. tDetay found here is only the
// designed one; PrepareDetailDataSet replaces it when the row names a detail table.
void TFStdDev::PrepareDataSets()
{
    SetTarihAralik();
    tGrid = ListViewDataSet();
    // tDBG gets its connection first because the next line hands that same connection on to a list
    // dataset that has none.
    if (!tDBG->connection() && FSDM) tDBG->setConnection(FSDM->DB);
    if (!tGrid->connection()) tGrid->setConnection(tDBG->connection());
    // A source whose dataset is not a TDDSet gives null here, which makes SettRec release the
    // dataset it held before.
    SettRec(HasDataSource(RDBD) ? dynamic_cast<TDDSet*>(RDBD->dataset()) : nullptr);
    tDetay = HasDataSource(DBD) ? dynamic_cast<TDDSet*>(DBD->dataset()) : nullptr;
    SetLayoutPaths();
    TabFilitresi.clear();
    TarihFilitresi.clear();
}

// Builds the master-detail link from the FORMLAR row. Without a table name it leaves the designed
// detail dataset alone. Nothing is opened here; PCChange does that when the detail page is shown.
void TFStdDev::PrepareDetailDataSet()
{
    if (DETAYTABLO.isEmpty()) return;
    TDBD->close();
    TDBD->eTableName = DETAYTABLO;
    // With DETAYKEY "SIPNO" and MASTERKEY "ID" the filter reads "SIPNO=:ID": the part after the
    // colon is a parameter named after the master's key field.
    TDBD->eMasterDetayFilter = DETAYKEY + QStringLiteral("=:") + MASTERKEY;
    TDBD->setMasterSource(tDBG.get());
    dsDBD->setDataset(TDBD.get());
    if (DBD) DBD->setDataSource(dsDBD);
    tDetay = TDBD.get();
}

void TFStdDev::FormTasariminiYukle()
{
    ReadConfig(QStringLiteral("Tasarim"), QStringLiteral("Form Tasarimi Aktif"), QStringLiteral("1"));
}

// Loads the form's settings and creates the row on first use. If a query fails, or the row is
// still absent after the insert, it returns early and the form keeps the values it already has.
void TFStdDev::ReadFormValues()
{
    // InsertFormRow stores the name in upper case too. The two must stay alike, or the second
    // query would not find the row just inserted.
    const QString key = QuotedSQL(objectName().toUpper());
    if (!OpenSQLDataSet(qForm, QStringLiteral("SELECT * FROM FORMLAR WITH(NOLOCK) WHERE FORMADI=") + key))
        return;
    if (qForm->isEmpty()) {
        // The new row is read back instead of being assumed, so columns that the INSERT does not
        // name arrive as the database holds them.
        InsertFormRow();
        if (!OpenSQLDataSet(qForm,
                            QStringLiteral("SELECT  * FROM FORMLAR WITH(NOLOCK) WHERE FORMADI=") + key) ||
            qForm->isEmpty())
            return;
    }
    ApplyFormRow(*qForm);
}

// The form's first FORMLAR row; every text is cut to its column.
void TFStdDev::InsertFormRow()
{
    const QString caption = windowTitle();
    // The fallback is written to the members themselves, so a form without record or detail
    // captions keeps the window title in them afterwards.
    if (StdKayitFormCaption.isEmpty()) StdKayitFormCaption = caption;
    if (StdDetayFormCaption.isEmpty()) StdDetayFormCaption = caption;
    // The values are positional: the 18 entries must keep the order of the column list in the
    // INSERT below. WSTATE is stored as 2 for maximized and 0 otherwise, the same code
    // ApplyFormRow and ApplyStoredSize test. The last entry puts a zero before the tag, so a tag
    // of 3 is sent as 03 and read by SQL as 3.
    const QStringList values = {
        cut(objectName().toUpper(), 50),
        QStringLiteral("1"),
        cut(caption, 100),
        QString::number(isMaximized() ? 2 : 0),
        QString::number(StdRecordCount.toInt()),
        cut(caption, 100),
        cut(StdKayitFormCaption, 100),
        cut(StdDetayFormCaption, 100),
        QString::number(DBG->editing() ? 1 : 0),
        QString::number(DBD && DBD->editing() ? 1 : 0),
        cut(tGrid->eTableName, 50),
        cut(tGrid->eFilter, 150),
        cut(tGrid->eColumns, 100),
        cut(tGrid->eOrder, 15),
        number(width()),
        number(height()),
        cut(PStdT->windowTitle(), 15),
        QStringLiteral("0") + QString::number(SDTP1->property("tag").toInt()),
    };
    RunSQL(QStringLiteral("INSERT INTO FORMLAR (FORMADI, TASARIMAKTIF,CAPTION, WSTATE, MAXKAYIT, LBASLIK, "
                          "KBASLIK, DBASLIK, LGIRIS, DGIRIS, ETABLENAME, EFILTER, ECOLUMNS, "
                          "EORDER,WIDTH,HEIGHT,TARIHALANI,TARIHARALIGI )VALUES (") +
           values.join(QLatin1Char(',')) + QLatin1Char(')'));
}

// Copies the row into the members that the later steps use, and sets up window, captions, views
// and date filter on the way. Labels come last, so they can override captions that the form
// already shows.
void TFStdDev::ApplyFormRow(db::Dataset& Row)
{
    const auto text = [&Row](const char* Column) {
        return Row.fieldByName(QLatin1String(Column)).asString();
    };
    const auto integer = [&Row](const char* Column) {
        return Row.fieldByName(QLatin1String(Column)).asInteger();
    };
    KayitSayfasiAktif = integer("KAYITSAYFASIAKTIF") == 1;
    DETAYTABLO = text("DETAYTABLO");
    DETAYKEY = text("DETAYKEY");
    MASTERKEY = text("MASTERKEY");
    // A null column counts as active; only a stored value other than 1 switches this off.
    TasarimAktif = Row.fieldByName(QStringLiteral("TASARIMAKTIF")).isNull() || integer("TASARIMAKTIF") == 1;

    // A maximized form skips the size and position below. Otherwise width and height are judged
    // separately, and a value of 100 or less is ignored: WIDTH 0 with HEIGHT 600 changes the
    // height alone.
    if (integer("WSTATE") == 2) {
        setWindowState(Qt::WindowMaximized);
    } else {
        setWindowState(Qt::WindowNoState);
        if (integer("WIDTH") > 100) resize(integer("WIDTH"), height());
        if (integer("HEIGHT") > 100) resize(width(), integer("HEIGHT"));
        QWidget* main = ApplicationMainForm();
        // The fixed position applies only when three things hold: the executable is not the GQT
        // one, the setting is on (its default), and the main window has a MainImage child.
        if (!executableIsGQT() &&
            ReadConfigFlag(QStringLiteral("Sistem"),
                           QStringLiteral("Ana Ekranda Formlar ToolBar Altinda Kalsın"), true) &&
            main && main->findChild<QWidget*>(QStringLiteral("MainImage")))
            move(50, 150);
    }

    CTSG = Translate(text("LBASLIK"), tkScreenText);
    // Equal texts are compared before translation, so a record or detail caption that matches the
    // list's reuses CTSG without a second lookup.
    CTSR = text("KBASLIK") != text("LBASLIK") ? Translate(text("KBASLIK"), tkScreenText) : CTSG;
    CTSD = text("DBASLIK") != text("LBASLIK") ? Translate(text("DBASLIK"), tkScreenText) : CTSG;

    FormMaxKayitSayisi = text("MAXKAYIT");
    // LGIRIS governs the list view and DGIRIS the detail view, each for both editing and
    // inserting. DBD can be null on a form without a detail view.
    for (grid::GridTableView* view : {DBG, DBD.data()}) {
        if (!view) continue;
        const bool on = integer(view == DBG ? "LGIRIS" : "DGIRIS") == 1;
        view->setEditing(on);
        view->setInserting(on);
    }

    TarihFilitrelemeAlani = text("TARIHALANI");
    // An empty date column turns the date filter off; PCChange reads this flag again whenever it
    // decides whether the date panel shows on the list page.
    TarihFiltresiAktif = !TarihFilitrelemeAlani.isEmpty();
    // The tag takes the stored range first, and SetTarihAralik then runs a second time, since its
    // call in PrepareDataSets came before the row was read.
    SDTP1->setProperty("tag", integer("TARIHARALIGI"));
    SetTarihAralik();
    PStdT->setVisible(TarihFiltresiAktif);

    FilitrelemeAlani = text("TABALAN");
    TabGenisligi = integer("TABGENISLIK");
    TabSql = text("TABSQL");
    Tabs = text("TABS");

    ZorunluAlan = text("ZORUNLUALAN");
    ApplyRequiredFields();
    ApplyLabels(text("ETIKETLER"));
}

// A field is required when its name is one of the comma-separated names.
void TFStdDev::ApplyRequiredFields()
{
    // The fields are those of the open dataset, so a closed list is left untouched.
    if (!tGrid || !tGrid->isActive()) return;
    QStringList names;
    // Spaces and letter case do not matter: "KOD, ad" becomes KOD and AD, and empty parts between
    // commas are dropped.
    for (const QString& name : ZorunluAlan.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names << name.trimmed().toUpper();
    for (int i = 0; i < tGrid->fieldCount(); ++i) {
        db::Field& field = tGrid->field(i);
        // The flag is set both ways, so a field missing from the list stops being required even if
        // the dataset had marked it so.
        field.setRequired(names.contains(field.name().toUpper()));
    }
}

// Entries "component=text;"; text after the last ";" is ignored.
void TFStdDev::ApplyLabels(const QString& Labels)
{
    // Only the first "=" of an entry divides it. In "L1=a=b;X;" the first entry gives component L1
    // the text "a=b"; X has no "=" and is skipped.
    qsizetype start = 0;
    for (qsizetype end = Labels.indexOf(QLatin1Char(';')); end >= 0;
         start = end + 1, end = Labels.indexOf(QLatin1Char(';'), start)) {
        const QString entry = Labels.mid(start, end - start);
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals < 0) continue;
        if (QObject* component = findChild<QObject*>(entry.left(equals)))
            SetComponentCaption(component, entry.mid(equals + 1));
    }
}

void TFStdDev::ApplyBarShortcuts()
{
    for (const char* name : {"mnuSInsert", "mnuSEdit", "mnuSPrint", "mnuSDelete", "mnuSSelectRecord",
                             "mnuSClone", "mnuSDetail", "btnKaydet", "btnVazgec", "mnuMenuItem3"})
        CreateFormShortcut(findChild<QAction*>(QLatin1String(name)));
}

void TFStdDev::ApplyBarColours()
{
    QString style;
    if (ReadConfigFlag(QStringLiteral("Genel"),
                       QStringLiteral("Ayni Anda Acilan Programlarda Renk Ayrimi Kullaniliyor"), false)) {
        // Run number -1 gives index 0 and 13 gives 14. Numbers outside that range are held to the
        // nearest end, so 20 also takes the last colour. Run 0 gives index 1, which is #dce6f4.
        const int index = std::clamp(RandomRunNumber + 1, 0, int(BarColours.size()) - 1);
        style = QStringLiteral("QToolBar { background: %1; }").arg(BarColours[index].name());
    }
    // With the setting off the style is empty, which removes any style sheet set on the two bars
    // before.
    BMBarSmlStd->setStyleSheet(style);
    BMBarCaption->setStyleSheet(style);
}

// CTSD is tried as the name of a list field first. If such a field exists and holds text, the
// current record's value becomes the caption, so it changes with the record; otherwise the record
// caption is used.
QString TFStdDev::CTSD_Olustur() const
{
    if (tGrid && tGrid->isActive()) {
        if (const db::Field* field = tGrid->findField(CTSD); field && !field->asString().isEmpty())
            return field->asString();
    }
    return CTSR;
}

void TFStdDev::SettRec(TDDSet* DataSet)
{
    // The same dataset again keeps its chain (its handler is the form's already).
    if (DataSet == FtRec) return;
    // The old dataset gets its own handler back before the pointer moves on. Without this it would
    // keep a lambda holding this form and could call it after the form is gone.
    if (FtRec) FtRec->events.beforeInsert = FStoredBeforeInsert;
    FtRec = DataSet;
    if (!DataSet) return;
    // The dataset's own handler is kept so that tRecBeforeInsert can call it. Storing it twice for
    // one dataset would save the form's lambda as its own predecessor, and the call would never
    // end; the early return above prevents that.
    FStoredBeforeInsert = DataSet->events.beforeInsert;
    DataSet->events.beforeInsert = [this](db::Dataset& d) { tRecBeforeInsert(d); };
}

// A new record line first saves the list record it belongs to.
void TFStdDev::tRecBeforeInsert(db::Dataset& DataSet)
{
    if (!tGrid || tGrid->state() != db::DatasetState::Insert) return;
    try {
        tGrid->post();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()));
        return;
    }
    if (FStoredBeforeInsert) FStoredBeforeInsert(DataSet);
}

// ---- showing --------------------------------------------------------------------------------------

void TFStdDev::FormShow()
{
    const HourglassScope hourglass;
    ApplyPrintTexts();
    ApplyStoredSize();
    // This must follow ApplyStoredSize, because centring is worked out from the form's current
    // width and height.
    if (executableIsGQT()) PlaceUnderMainWindow();
    RaporDizin = RPRTSRFolder() + objectName() + QLatin1Char('/');
    if (BESubelerItem->isVisible() && ModuleId != 128) BESubeler->setText(UserBranchCodes);
    ui::hideTabBar(PC);

    // The order is deliberate. Removing pages can change which tab is current, so
    // ApplyOpeningPageCaption selects the opening page again after RemoveUnusedPages.
    const std::function<void()> steps[] = {
        [this] { OpenListDataSet(); },
        [this] { AlanlariOku(); },
        [this] { FocusOpeningPage(); },
        [this] { Secildi = false; },
        [this] { RemoveUnusedPages(); },
        [this] { ApplyOpeningPageCaption(); },
        [this] { Yetkilendirme(FSDM ? FSDM->UserG : QString(), TranslationSourceCaption(this), StdMenu); },
        [this] { TFormML::FormShow(); },
        [this] { AddToUsersCfg(windowTitle()); },
    };
    int step = 0;
    for (const auto& run : steps) {
        showTrace(++step);
        run();
    }
    showTrace(10);
}

// Applies the stored size again at each showing, this time held to the screen. The result is read
// from the shared query FSDM->q, so no other query may run on it before the values are taken.
void TFStdDev::ApplyStoredSize()
{
    RunSQL(QStringLiteral("SELECT WIDTH ,HEIGHT, WSTATE FROM FORMLAR WITH(NOLOCK) WHERE FORMADI=") +
           QuotedSQL(objectName()));
    db::Dataset& q = *FSDM->q;
    if (!q.isActive() || q.isEmpty()) return;
    if (q.fieldByName(QStringLiteral("WSTATE")).asInteger() == 2) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    const int w = q.fieldByName(QStringLiteral("WIDTH")).asInteger();
    const int h = q.fieldByName(QStringLiteral("HEIGHT")).asInteger();
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    // A limit of 0 means that no screen was found and leaves the size as it is. On a 1920 pixel
    // wide area a stored width of 2000 becomes 1920.
    const auto capped = [](int Size, int Limit) { return Limit > 0 ? std::min(Size, Limit) : Size; };
    // A stored 0 means no size was kept, so the current one stays.
    if (w != 0) resize(capped(w, area.width()), height());
    if (h != 0) resize(width(), capped(h, area.height()));
}

// Over the main window's area: centred in it, or covering it when the form is to be at most its size.
void TFStdDev::PlaceUnderMainWindow()
{
    QWidget* main = ApplicationMainForm();
    if (!main) return;
    // Without a MainGB child the whole main window serves as the area.
    QWidget* area = main->findChild<QWidget*>(QStringLiteral("MainGB"));
    if (!area) area = main;
    const int captionHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int w = area->width(), h = area->height();
    // The area's top left below the caption, in screen coordinates.
    const QPoint corner(area->x(), area->y() + captionHeight);
    // A child's position is relative to its parent and has to be mapped to the screen, while the
    // main window's own position needs no mapping.
    const QPoint origin = area == main ? corner : area->parentWidget()->mapToGlobal(corner);
    const int x = origin.x(), y = origin.y();
    if (ReadConfig(QStringLiteral("StdForm"), QStringLiteral("Form Boyutu Max Olsun"), QStringLiteral("1")) !=
        QLatin1String("1")) {
        int left = (w - width()) / 2 + x;
        int top = (h - height()) / 2 + y / 2;
        // For an area 1000 wide at x 100, a form 600 wide is centred at 300. One 1200 wide would
        // start at 0 and end beyond 1100, so it is put at the area's left edge, 100.
        if (left + width() > x + w) left = x;
        if (top + height() > y + h) top = y;
        move(left, top);
        return;
    }
    // The form only grows here: a side already longer than the area's keeps its length.
    resize(std::max(width(), w), std::max(height(), h));
    move(corner);
}

// Opens the list; a lost connection is tried once more, other errors offer the table repair.
void TFStdDev::OpenListDataSet()
{
    // A list that is open already, or has neither SQL nor a table name, is left alone.
    if (!tGrid || tGrid->isActive() || (tGrid->sql().isEmpty() && tGrid->eTableName.isEmpty())) return;
    try {
        // A filter left from an earlier showing is dropped before the list is filled again.
        tGrid->setFiltered(false);
        tGrid->setFilterText(QString());
        try {
            FFirstListOpen = true;
            // The count grows while the rows come.
            tGrid->events.fetchProgress = [this](db::Dataset& List, int) {
                if (&List == tGrid) ShowRecordInfo();
            };
            // The guard clears the flag even when Filitrele throws, so FFirstListOpen is true only
            // during this first attempt and not during the retry.
            const auto FirstOpenDone = qScopeGuard([this] { FFirstListOpen = false; });
            Filitrele();
        } catch (const std::exception& e) {
            const QString message = QString::fromUtf8(e.what());
            if (!message.contains(QLatin1String("Bağlantı ")) &&
                !message.contains(QLatin1String("Connection")))
                throw;
            // The connection is closed so that the retry does not use the broken one. An exception
            // from this second open leaves the inner handler and reaches the outer one, which
            // offers the repair.
            FSDM->DB->close();
            tGrid->open();
        }
    } catch (const std::exception& e) {
        if (AskYesNo(
                Translate(QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?")) +
                QLatin1Char('\n') + Translate(QStringLiteral("Hata Mesajı")) + QStringLiteral(" : ") +
                QString::fromUtf8(e.what()) + QLatin1Char(' ') + tGrid->name()))
            CreateTableFromDataSet(*tGrid);
    }
}

void TFStdDev::FocusOpeningPage()
{
    PC->setCurrentIndex(AP);
    try {
        if (OnListPage())
            FocusListGrid();
        else if (OnRecordPage())
            FocusFirstRecordControl();
    } catch (...) {
        // Focusing is best effort.
    }
}

// The list grid's first row, or its filter row, and its first visible column.
void TFStdDev::FocusListGrid()
{
    DBG->setFocus();
    // The first row and column are focused even when the filter row takes the keyboard afterwards,
    // so the grid has a defined position to return to.
    DBG->setFocusedRow(0);
    const QList<grid::GridColumn*> visible = DBG->columns().visibleColumns();
    if (!visible.isEmpty()) DBG->setFocusedColumn(visible.first());
    if (!DBG->filterRowVisible()) return;
    auto* filterRow = DBG->findChild<grid::GridFilterRow*>();
    if (QWidget* editor = filterRow && !visible.isEmpty() ? filterRow->editor(visible.first()) : nullptr)
        editor->setFocus();
    else if (filterRow)
        filterRow->setFocus();
}

// The first control after the record page in tab order that takes the focus
// (a field: the buttons of its bar are commands).
void TFStdDev::FocusFirstRecordControl()
{
    if (!TSR) return;
    // The focus chain is a ring through the whole window, so coming back to TSR means that nothing
    // suitable was found.
    for (QWidget* w = TSR->nextInFocusChain(); w && w != TSR; w = w->nextInFocusChain()) {
        // Visibility is judged relative to this form, which also works while the form itself is
        // not on the screen yet. It leaves out controls on the other, hidden pages.
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !qobject_cast<QToolBar*>(w->parentWidget())) {
            w->setFocus();
            return;
        }
    }
}

// A page the form does not use goes: the detail page without a detail, a
// bare record page when the row does not keep it.
void TFStdDev::RemoveUnusedPages()
{
    if (DETAYTABLO.isEmpty() && !HasDataSource(DBD) && TSD) {
        // Taking the tab out does not destroy the page widget, so it is deleted separately. From
        // then on the tests for TSD fail and the detail methods do nothing.
        PC->removeTab(PC->indexOf(TSD));
        delete TSD.data();
    }
    const auto childCount = [](const QWidget* Parent) {
        return Parent ? Parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() : 0;
    };
    // All conditions must hold before the record page goes. One control beyond the four direct
    // children of Panel3 or the two of TSR, or an LC that is not hidden, is enough to keep it. A
    // missing Panel3 counts as having none.
    if (!KayitSayfasiAktif && TSR && childCount(Panel3) <= 4 && childCount(TSR) <= 2 &&
        (!LC || LC->isHidden())) {
        PC->removeTab(PC->indexOf(TSR));
        delete TSR.data();
    }
    if (cxStdRGrid) cxStdRGrid->setVisible(HasDataSource(RDBD));
}

void TFStdDev::ApplyOpeningPageCaption()
{
    PC->setCurrentIndex(AP);
    if (OnListPage() && !CTSG.isEmpty()) SetCaptionBar(CTSG);
    if ((OnRecordPage() && !CTSR.isEmpty()) || OnDetailPage()) SetCaptionBar(CTSD_Olustur());
    // Opening directly on the detail page runs the full page switch, which opens the detail
    // dataset.
    if (AP == 2) ADetayExecute();
    if (AP == 1) dsDBG->setAutoEdit(true);
}

void TFStdDev::SetCaptionBar(const QString& Text)
{
    mnuFormCaption->setText(Text);
}

// Pages are compared by widget because RemoveUnusedPages can shift the tab indexes. The null test,
// here and in the two methods below, covers a page that was deleted.
bool TFStdDev::OnListPage() const
{
    return TSG && PC->currentWidget() == TSG;
}

bool TFStdDev::OnRecordPage() const
{
    return TSR && PC->currentWidget() == TSR;
}

bool TFStdDev::OnDetailPage() const
{
    return TSD && PC->currentWidget() == TSD;
}

// ---- pages ----------------------------------------------------------------------------------------

void TFStdDev::PCChange()
{
    for (const char* name : {"BBGruplama", "BBAltBilgi", "BBGrupAltBilgi", "BBGFilitre"})
        if (auto* button = findChild<QAction*>(QLatin1String(name))) button->setVisible(OnListPage());
    // The SQL-wait cursor while a page switch opens its datasets.
    const SqlWaitCursor wait;
    // On the list page the date panel depends on the form having a date column; on the detail page
    // it is shown regardless.
    PStdT->setVisible((OnListPage() && TarihFiltresiAktif) || OnDetailPage());
    if (OnDetailPage() && !DETAYTABLO.isEmpty() && tDetay) tDetay->CloseOpen();
    if (tDetay) {
        if (OnDetailPage()) {
            // When OpenFix reports failure, the table is created from the dataset's definition.
            // The record dataset below is handled the same way.
            if (!tDetay->OpenFix()) CreateTableFromDataSet(*tDetay);
            tDetay->last();
            EnsureViewColumns(DBD);
        } else {
            tDetay->close();
        }
    }
    if (FtRec) {
        if (OnRecordPage()) {
            if (!FtRec->OpenFix()) CreateTableFromDataSet(*FtRec);
            EnsureViewColumns(RDBD);
        } else {
            FtRec->close();
        }
    }
    SetCaptionBar(OnListPage() ? CTSG : CTSD_Olustur());
}

void TFStdDev::ADetayExecute()
{
    if (!TSD) return;
    PC->setCurrentWidget(TSD);
    PCChange();
}

void TFStdDev::RecordShow()
{
    if (!TSR) return;
    PC->setCurrentWidget(TSR);
    // The keyboard stays usable: a focus left off the page (a saved record's
    // editor, a closed dialog) goes to its first control.
    QWidget* focused = QApplication::focusWidget();
    // A form not yet visible is skipped here; FormShow sets its first focus through
    // FocusOpeningPage.
    if (isVisible() && (!focused || !TSR->isAncestorOf(focused))) FocusFirstRecordControl();
}

// ---- closing --------------------------------------------------------------------------------------

bool TFStdDev::FormCloseQuery()
{
    if (!OnRecordPage() || !tGrid || tGrid->state() == db::DatasetState::Browse) return true;
    if (!Confirm(QStringLiteral("Kaydetmeden kapatıyorsunuz. Emin misiniz?"))) return false;
    if (FtRec && FtRec->state() == db::DatasetState::Insert)
        FtRec->cancel();
    else
        BtnVazgecClick();
    return true;
}

// QDialog's accept and reject both come through done, so this one check covers those ways of
// closing. Returning without the base call keeps the dialog open.
void TFStdDev::done(int Result)
{
    if (!FormCloseQuery()) return;
    TFormML::done(Result);
}

void TFStdDev::FormClose(TCloseAction& Action)
{
    if (tGrid && tGrid->isActive() && tGrid->state() != db::DatasetState::Browse &&
        !inherits("TFFolyoIslG2") &&
        Confirm(QStringLiteral("Yaptığınız değişiklik kaydedilecektir emin misiniz?"))) {
        try {
            // A failed save does not stop the closing: the user sees the message and the datasets
            // are closed all the same.
            tGrid->post();
        } catch (const std::exception& e) {
            ShowMsg(QString::fromUtf8(e.what()) + QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı."));
        }
    }
    // A form that is only hidden needs its list closed too, since OpenListDataSet loads again at
    // the next showing only if the list is inactive.
    if (tGrid) tGrid->close();
    SetStatusText(QString(), 0);
    if (TSD && tDetay) {
        try {
            // An unfinished detail edit is discarded before the close; only the list's changes are
            // offered for saving.
            if (tDetay->isEditing()) tDetay->cancel();
            tDetay->close();
        } catch (const std::exception& e) {
            ShowMsg(QString::fromUtf8(e.what()) + QStringLiteral(" : Table Kapatılamıyor"));
        }
    }
    SecModu = false;
    TFormML::FormClose(Action);
    // Set after the base call so that this choice is the one that stands: in MDI mode the form is
    // freed, otherwise it is hidden and can be shown again.
    Action = MDIMode ? TCloseAction::caFree : TCloseAction::caHide;
}

void TFStdDev::FormDestroy()
{
    TFormML::FormDestroy();
}

void TFStdDev::FormDeactivate()
{
    ClearFormTabSelection();
}

void TFStdDev::changeEvent(QEvent* Event)
{
    TFormML::changeEvent(Event);
    // Qt sends this event both when a window gains activation and when it loses it; the second
    // test picks out the loss.
    if (Event->type() == QEvent::ActivationChange && !isActiveWindow()) FormDeactivate();
}

void TFStdDev::resizeEvent(QResizeEvent* Event)
{
    TFormML::resizeEvent(Event);
    // FormResize calls resize itself, which leads back here. The flag stops that nested call from
    // starting another round.
    if (!FInResize) FormResize();
}

void TFStdDev::FormResize()
{
    QWidget* main = ApplicationMainForm();
    if (!main || main == this || isMaximized() ||
        ReadConfig(QStringLiteral("Sistem"), QStringLiteral("Standart Ekran Boyutu %70 den kucukse buyut"),
                   QStringLiteral("1")) != QLatin1String("1"))
        return;
    FInResize = true;
    move(10, 100);
    // With a main window 1000 high, a form 500 high grows to 700 and one 950 high is cut to 890.
    // The 110 taken off covers the top offset of 100 and leaves 10 below. The width has a lower
    // bound only.
    const int h = std::min(std::max(height(), int(main->height() * 0.7)), main->height() - 110);
    const int w = std::max(width(), int(main->width() * 0.7));
    resize(w, h);
    FInResize = false;
}

// ---- status ---------------------------------------------------------------------------------------

QString TFStdDev::StateText(int State)
{
    switch (db::DatasetState(State)) {
    case db::DatasetState::Inactive:
        return QStringLiteral("Aktif Değil");
    case db::DatasetState::Edit:
        return QStringLiteral("Düzelt");
    case db::DatasetState::Insert:
        return QStringLiteral("Yeni Kayıt");
    default:
        return QString();
    }
}

// The navigation actions are refreshed here as well, because opening, closing or inserting changes
// whether there is a record before or after the current one.
void TFStdDev::dsDBGStateChange()
{
    SetStatusText(StateText(int(tDBG->state())), 0);
    UpdateNavigationActions();
}
