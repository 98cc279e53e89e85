/*
 * Lets the user edit which user groups may see a report, as rows of RT_USERRIGHTS in the grid of
 * the base form. The constructor only configures datasets and handlers; the rest happens when tDBG
 * opens, when the lookup datasets are opened, the name fields linked to them and the grid columns
 * arranged. The report in question is taken from the form's filter on showing and is needed only
 * by the button that adds the missing groups. The shared tUser dataset serves both as lookup
 * source and as drop-down list.
 */
#include "reporting/tool/ui/ReportUserRights.h"

#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/messages/MessageDialogs.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/GuardedHandler.h"

#include <QMenu>
#include <QTimer>

namespace {

// Drives both the field labels and the grid: the order of the rows is the order of the columns.
// The labels are UTF-8 and must be converted as such.
const struct
{
    const char* Name;
    const char* Label;
    bool Visible;
} RightsColumns[] = {
    {"USERCODE", "Kullanıcı Grubu", true},
    {"USERGNAME", "Kullanıcı Grup Adı", true},
    {"RAPORADI", "Rapor Adı", true},
    {"RIGHTS", "Raporu Görsün", true},
    {"RT_USERRIGHTSID", "RT_USERRIGHTSID", false},
    {"REPORTID", "REPORTID", false},
};

} // namespace

TFReportUserRights::TFReportUserRights(QWidget* Owner) : TFStdDev(Owner)
{
    setObjectName(QStringLiteral("FReportUserRights"));
    setWindowTitle(QStringLiteral("Rapor Yetkileri"));
    TRT_REPORTS = std::make_unique<TDDSet>(QStringLiteral("TRT_REPORTS"));
    if (FSDM) {
        tDBG->setConnection(FSDM->DBSetup);
        TRT_REPORTS->setConnection(FSDM->DBSetup);
    }
    TRT_REPORTS->eTableName = QStringLiteral("RT_REPORTS");
    TRT_REPORTS->setSql(QStringLiteral("SELECT  * FROM [RT_REPORTS] WITH(NOLOCK) "));
    TRT_REPORTS->eColumns = QStringLiteral("REPORTID,TITLE,GUID");
    tDBG->eTableName = QStringLiteral("RT_USERRIGHTS");
    // The two NULL columns only create the fields RAPORADI and USERGNAME; tDBGAfterOpen turns them
    // into lookups for the report title and the group name.
    tDBG->eColumns =
        QStringLiteral("RT_USERRIGHTSID,USERCODE,RIGHTS,REPORTID,NULL AS RAPORADI,NULL AS USERGNAME");
    tDBG->events.afterOpen += [this](db::Dataset& DataSet) { tDBGAfterOpen(DataSet); };
    // New rows start with the right granted, while a row posted with an empty RIGHTS is stored as
    // 0, so it matches one of the two check box values.
    tDBG->events.onNewRecord = [](db::Dataset& DataSet) {
        DataSet.fieldByName(QStringLiteral("RIGHTS")).setValue(1);
    };
    tDBG->events.beforePost = [](db::Dataset& DataSet) {
        db::Field& Rights = DataSet.fieldByName(QStringLiteral("RIGHTS"));
        if (Rights.isNull()) Rights.setValue(0);
    };
    dsUsers = new db::DataSource(FSDM ? FSDM->tUser.get() : nullptr, this);
    dxBarButton1 = bbislem->addAction(QStringLiteral("Kullanıcı Gruplarını Ekle"));
    dxBarButton1->setObjectName(QStringLiteral("dxBarButton1"));
    bbislemItem->setVisible(true);
    connect(dxBarButton1, &QAction::triggered, this, ui::guarded([this] { dxBarButton1Click(); }));
    connect(DBG, &grid::GridTableView::editorSettingsForCell, this,
            ui::guarded([this](grid::GridColumn* Column, int, bool, grid::EditorSettings*) {
                // Other columns leave at once, so the user list is filtered only for the group
                // name editor.
                if (Column->fieldName().compare(QLatin1String("USERGNAME"), Qt::CaseInsensitive) != 0) return;
                DBGUSERGNAMEPropertiesInitPopup();
                // The list is read when the editor is made; the full list is back right after.
                QTimer::singleShot(0, this, [this] { DBGUSERGNAMEPropertiesCloseUp(); });
            }));
}

TFReportUserRights::~TFReportUserRights() = default;

// Runs at each opening of tDBG, including the reopening after groups were added. The lookup
// datasets are opened only if they are not yet active, before fields are linked to them.
void TFReportUserRights::tDBGAfterOpen(db::Dataset& DataSet)
{
    if (!TRT_REPORTS->isActive()) TRT_REPORTS->open();
    if (FSDM && !FSDM->tUser->isActive()) FSDM->tUser->open();
    DataSet.fieldByName(QStringLiteral("RAPORADI"))
        .setLookup({{"REPORTID"}, TRT_REPORTS.get(), {"REPORTID"}, "TITLE"});
    if (FSDM)
        DataSet.fieldByName(QStringLiteral("USERGNAME"))
            .setLookup({{"USERCODE"}, FSDM->tUser.get(), {"KODU"}, "ADI"});
    for (const auto& Column : RightsColumns)
        if (db::Field* Field = DataSet.findField(QLatin1String(Column.Name))) {
            Field->setDisplayLabel(QString::fromUtf8(Column.Label));
            Field->setVisible(Column.Visible);
        }
    PrepareColumns();
}

// Columns are created only when the grid has none, so later openings rearrange the existing ones.
void TFReportUserRights::PrepareColumns()
{
    grid::GridColumns& Columns = DBG->columns();
    if (Columns.isEmpty()) DBG->createColumnsForFields();
    int Index = 0;
    for (const auto& Definition : RightsColumns) {
        grid::GridColumn* Column = Columns.byFieldName(QLatin1String(Definition.Name));
        if (!Column) continue;
        // The position advances only for columns that were found, which leaves no gaps: without
        // RAPORADI, RIGHTS moves to position 2 instead of 3.
        Columns.move(Column, Index++);
        Column->setVisible(Definition.Visible);
    }
    // The drop-down shows ADI and identifies a group by KODU, the same pair the USERGNAME lookup
    // uses.
    if (grid::GridColumn* Group = Columns.byFieldName(QStringLiteral("USERGNAME"))) {
        grid::EditorSettings Editor;
        Editor.kind = grid::EditorKind::LookupCombo;
        Editor.keyFieldNames = QStringLiteral("KODU");
        Editor.listFieldNames = QStringLiteral("ADI");
        Editor.listSource = dsUsers;
        Group->setEditor(Editor);
    }
    if (grid::GridColumn* Rights = Columns.byFieldName(QStringLiteral("RIGHTS"))) {
        grid::EditorSettings Editor;
        Editor.kind = grid::EditorKind::CheckBox;
        Editor.checkedValue = 1;
        Editor.uncheckedValue = 0;
        Rights->setEditor(Editor);
    }
}

// Takes the digits directly after the first "REPORTID=": "REPORTID=42 AND RIGHTS=1" gives 42. No
// key, no digit right behind it, or a number too large for int gives 0, which callers read as no
// report.
int TFReportUserRights::ReportIdFromFilter(const QString& Filter)
{
    const QString Key = QStringLiteral("REPORTID=");
    const qsizetype At = Filter.indexOf(Key, 0, Qt::CaseInsensitive);
    if (At < 0) return 0;
    QString Digits;
    // isDigit also accepts digits of other scripts, hence the extra limit to ASCII.
    for (qsizetype I = At + Key.size(); I < Filter.size() && Filter[I].isDigit() && Filter[I].unicode() < 128;
         ++I)
        Digits += Filter[I];
    bool Ok = false;
    const int Id = Digits.toInt(&Ok);
    return Ok ? Id : 0;
}

// The dataset's current filter comes before the original one. If the chosen filter names no
// report, FReportId keeps its value.
void TFReportUserRights::FormShow()
{
    TFStdDev::FormShow();
    const QString Filter = tDBG->eFilter.isEmpty() ? OrgEFilter : tDBG->eFilter;
    if (Filter.contains(QLatin1String("REPORTID="), Qt::CaseInsensitive))
        FReportId = ReportIdFromFilter(Filter);
}

// Must be paired with DBGUSERGNAMEPropertiesCloseUp: tUser also supplies the names shown in the
// USERGNAME column, and a filter left on would restrict that lookup as well.
void TFReportUserRights::DBGUSERGNAMEPropertiesInitPopup()
{
    if (!FSDM) return;
    FSDM->tUser->setFilterText(QStringLiteral("YGRUBU=1"));
    FSDM->tUser->setFiltered(true);
}

void TFReportUserRights::DBGUSERGNAMEPropertiesCloseUp()
{
    if (!FSDM) return;
    FSDM->tUser->setFiltered(false);
    FSDM->tUser->setFilterText(QString());
}

// Grants the report to each user group that has no row for it yet, so running it twice adds
// nothing the second time. For report 5 the select part begins "SELECT KODU,1,5".
QString TFReportUserRights::AddGroupsSql(int ReportId)
{
    const QString Id = QString::number(ReportId);
    return QStringLiteral("INSERT INTO DIVEROVIVI..RT_USERRIGHTS (USERCODE,RIGHTS,REPORTID) SELECT KODU,1,") +
           Id + QStringLiteral(" FROM [USER] WHERE ISNULL(YGRUBU,0)=1 ") +
           QStringLiteral(
               " AND KODU NOT IN(SELECT DISTINCT ISNULL(USERCODE,'') FROM DIVEROVIVI..RT_USERRIGHTS WHERE "
               "REPORTID=") +
           Id + QStringLiteral(")");
}

void TFReportUserRights::dxBarButton1Click()
{
    if (FReportId == 0) {
        ShowMsg(
            QStringLiteral("Yetkileri eklenecek rapor belli değil; pencereyi raporun yetkilerinden açın."));
        return;
    }
    RunSQL(AddGroupsSql(FReportId), FSDM->DB);
    // The rows were inserted past the dataset, so it has to be reopened to show them.
    tDBG->close();
    tDBG->open();
}
