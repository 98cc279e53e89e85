/*
 * Shows the reports of a module as a tree of categories and reports beside the filter panel and
 * the output buttons, and runs preview, editing and creation for the focused node. PrepareReports
 * comes first: it creates the definition object dsg, points the tree query at the list connection
 * and has LoadTree build the nodes. The commands read what they need from the nodes' hidden
 * columns, such as the GUID and the parent's GUID. Focusing a node loads nothing; a command loads
 * the report into dsg when it needs it. The filter and design frames work on the same dsg, so
 * ReleaseDefinition detaches them before it is replaced.
 */
#include "reporting/tool/ui/FrameTree.h"

#include "platform/db/Connection.h"
#include "platform/db/GuidText.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/stop/UserError.h"
#include "platform/text/TurkishText.h"
#include "platform/ui/GuardedHandler.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/definition/ReportTreeRights.h"
#include "reporting/tool/ui/FrameDesign.h"
#include "reporting/tool/ui/FrameFilter.h"
#include "reporting/tool/ui/FrameTreeView.h"
#include "reporting/tool/ui/ReportingToolPreview.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>
#include <charconv>

namespace {

// The tree statement; %1 the reports table, %2 the rights table, %3 the user group quoted.
const QString TreeSqlFormat = QStringLiteral(
    " SELECT PARENTID,REPORTID,TITLE,CASE WHEN ISNULL(REPORTTYPE,0)=0 THEN     0 ELSE 1 END AS IMGINDEX,  "
    "ORDERNO,REPORTTYPE, GUID, MASTERGUID, MODULEID FROM %1 R  WHERE R.MODULEID = :MODULEID AND REPORTID "
    "NOT IN (SELECT UR.REPORTID  FROM %2 UR WHERE USERCODE='%3' AND RIGHTS<1) AND MASTERGUID NOT IN "
    "(SELECT GUID FROM %1 AS R WHERE R.REPORTID  IN(SELECT UR.REPORTID  FROM %2 UR WHERE USERCODE='%3' "
    "AND RIGHTS<1))  AND MASTERGUID NOT IN ( SELECT RX.GUID FROM %1 AS RX WHERE RX.MASTERGUID IN(  SELECT "
    "GUID FROM %1 AS R WHERE R.REPORTID IN(   SELECT UR.REPORTID  FROM %2 UR WHERE USERCODE='%3' AND "
    "RIGHTS<1   )  ) )  ORDER BY ORDERNO ");

// Name becomes the button's object name; Caption is UTF-8 and has to be read with fromUtf8.
struct TOutputButton
{
    const char* Name;
    const char* Caption;
};
// In TKrvReportTypes order: the index is the button's tag.
const TOutputButton OutputButtons[TfrmTree::OutputButtonCount] = {
    {"btnGrid", "Liste (Grid)"},
    {"btnGridPreview", "Liste (Önizle)"},
    {"btnCustom", "Özel Tasarım"},
    {"btnDynLaser", "Dinamik (Lazer)"},
    {"btnDynDotMatrix", "Dinamik (Nokta Vuruşlu)"},
    {"btnExcel", "Excel'e Gönder"}};

// QString::number(N) without its locale machinery.
QString DecimalText(qlonglong N)
{
    // The longest 64-bit number has 20 characters with its minus sign, so to_chars cannot run out
    // of room and its error code needs no check.
    char Digits[24];
    const char* End = std::to_chars(Digits, Digits + sizeof Digits, N).ptr;
    return QString::fromLatin1(Digits, End - Digits);
}

// The tree's columns are texts. Small numbers (image indexes, report kinds)
// repeat on every row: their texts are made once and shared by the nodes.
QString columnText(const db::Dataset& Q, int Row, int Column)
{
    constexpr int SharedNumbers = 256;
    static const std::array<QString, SharedNumbers> NumberTexts = [] {
        std::array<QString, SharedNumbers> Texts;
        for (int N = 0; N < SharedNumbers; ++N)
            Texts[size_t(N)] = QString::number(N);
        return Texts;
    }();
    const QVariant& Value = Q.value(Row, Column);
    // A null becomes an empty text, which LoadTree does not store in the node.
    if (Value.isNull()) return {};
    const int Type = Value.typeId();
    if (Type == QMetaType::Int || Type == QMetaType::LongLong) {
        const qlonglong N =
            Type == QMetaType::Int ? qvariant_cast<int>(Value) : qvariant_cast<qlonglong>(Value);
        // 255 still comes from the shared table; 256 and negative numbers are written out on their
        // own.
        return N >= 0 && N < SharedNumbers ? NumberTexts[size_t(N)] : DecimalText(N);
    }
    return Value.toString();
}

// The text a node is found by as a parent: its GUID text upper-cased. A GUID
// in its stored form (ASCII without small letters) is its own key.
QString ParentKey(const QString& Guid)
{
    bool Changes = false;
    // One comparison tests for a to z, because the subtraction wraps around in 16 bits: 'b' gives
    // 1, while 'A' gives 65504. Any non-ASCII character also sends the text through toUpper.
    for (const QChar C : Guid)
        Changes |= C.unicode() >= 0x80 || char16_t(C.unicode() - u'a') < 26;
    return Changes ? Guid.toUpper() : Guid;
}

} // namespace

// FAgac owns the data set and TAgac is a plain pointer to it. UpdateActions reads the focused node
// and the action pointers, so it can run only after both Create calls.
TfrmTree::TfrmTree(QWidget* Owner) : QFrame(Owner)
{
    setObjectName(QStringLiteral("frmTree"));
    FAgac = std::make_unique<db::Dataset>(QStringLiteral("TAgac"));
    TAgac = FAgac.get();
    TAgac->setParameterValue(QStringLiteral("MODULEID"), -1);
    CreateComponents();
    CreateActions();
    UpdateActions();
}

// The child widgets are deleted by the base class after this body, so the filter frame still
// exists here and can let go of the definition before dsg is destroyed.
TfrmTree::~TfrmTree()
{
    FreeAll();
}

// ---- components ---------------------------------------------------------------------------------

void TfrmTree::CreateComponents()
{
    auto* Main = new QHBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    auto* Splitter = new QSplitter(Qt::Horizontal, this);
    auto* Left = new QWidget(Splitter);
    auto* LeftLayout = new QVBoxLayout(Left);
    LeftLayout->setContentsMargins(0, 0, 0, 0);
    LeftLayout->addWidget(CreateSearchBar());

    auto* Tree = new TReportTreeWidget(this, Left);
    TTree = Tree;
    TTree->setObjectName(QStringLiteral("TTree"));
    TTree->setColumnCount(TTreeColumnCount);
    TTree->setHeaderHidden(true);
    // The hidden columns are the node's data store: GUID, parent, order and kind are read back
    // from them by the other methods.
    for (int Column = 0; Column < TTreeColumnCount; ++Column)
        TTree->setColumnHidden(Column, Column != TTreeTITLE);
    // The arrows and the indent go with the one column shown.
    TTree->setTreePosition(TTreeTITLE);
    TTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TTree->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* Delegate = new TReportTreeDelegate(this, TTree);
    TTree->setItemDelegate(Delegate);
    // Connected after the view's own slot: the editor is closed when the node is stored.
    connect(Delegate, &QAbstractItemDelegate::closeEditor, this,
            ui::guarded([this](QWidget*, QAbstractItemDelegate::EndEditHint Hint) {
                // Qt passes RevertModelCache when the edit is dropped, for example with Escape,
                // and the second argument hands that on. The node is looked up by its GUID, so no
                // node pointer has to stay valid while the editor is open.
                if (FRenaming)
                    TTreeEdited(FindNodeByGuid(FEditedGuid), Hint == QAbstractItemDelegate::RevertModelCache);
            }));
    connect(TTree, &QTreeWidget::currentItemChanged, this, ui::guarded([this] { UpdateActions(); }));
    LeftLayout->addWidget(TTree, 1);

    pnlRight = CreateRightPanel();
    pnlRight->setParent(Splitter);
    Splitter->addWidget(Left);
    Splitter->addWidget(pnlRight);
    Splitter->setStretchFactor(1, 1);
    Main->addWidget(Splitter);
}

QWidget* TfrmTree::CreateSearchBar()
{
    auto* Bar = new QWidget(this);
    auto* Layout = new QHBoxLayout(Bar);
    Layout->setContentsMargins(0, 0, 0, 0);
    txtSearch = new QLineEdit(Bar);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    // No label beside it: a screen reader announces what it does.
    txtSearch->setAccessibleName(QStringLiteral("Ara"));
    btnSearchNext = new QPushButton(QStringLiteral("Sonraki"), Bar);
    btnSearchNext->setObjectName(QStringLiteral("btnSearchNext"));
    btnSearchClear = new QPushButton(QStringLiteral("X"), Bar);
    btnSearchClear->setObjectName(QStringLiteral("btnSearchClear"));
    // textEdited comes only from the user's typing, not from clear() or setText(), so
    // btnSearchClearClick has to repaint the tree itself.
    connect(txtSearch, &QLineEdit::textEdited, this, ui::guarded([this] { txtSearchPropertiesChange(); }));
    connect(btnSearchNext, &QPushButton::clicked, this, ui::guarded([this] { btnSearchNextClick(); }));
    connect(btnSearchClear, &QPushButton::clicked, this, ui::guarded([this] { btnSearchClearClick(); }));
    Layout->addWidget(txtSearch, 1);
    Layout->addWidget(btnSearchNext);
    Layout->addWidget(btnSearchClear);
    return Bar;
}

QWidget* TfrmTree::CreateRightPanel()
{
    auto* Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlRight"));
    auto* Layout = new QVBoxLayout(Panel);
    frmFilter1 = new TfrmFilter(Panel);
    frmFilter1->setObjectName(QStringLiteral("frmFilter1"));
    Layout->addWidget(frmFilter1, 1);
    auto* Buttons = new QHBoxLayout;
    grpOutput = new QButtonGroup(Panel);
    grpOutput->setExclusive(true);
    for (int Tag = 0; Tag < OutputButtonCount; ++Tag) {
        auto* Button = new QPushButton(QString::fromUtf8(OutputButtons[Tag].Caption), Panel);
        Button->setObjectName(QLatin1String(OutputButtons[Tag].Name));
        Button->setCheckable(true);
        Button->setProperty("Tag", Tag);
        // The group id equals the index in OutputButtons and the report type code;
        // SelectedReportType and OutputButtonClick rely on this.
        grpOutput->addButton(Button, Tag);
        Buttons->addWidget(Button);
        btnOutput[Tag] = Button;
    }
    btnOutput[0]->setChecked(true);
    // idClicked is not sent by setChecked, so ShowDefaultReportType can check a button without
    // starting a preview.
    connect(grpOutput, &QButtonGroup::idClicked, this,
            ui::guarded([this](int Tag) { OutputButtonClick(Tag); }));
    Layout->addLayout(Buttons);
    return Panel;
}

void TfrmTree::CreateActions()
{
    // One row describes a whole action. Target is the address of the member that receives the new
    // action, so the member stays unset if its row is removed, and UpdateActions would then use a
    // bad pointer.
    struct TActionRow
    {
        QAction** Target;
        const char* Name;
        const char* Caption;
        void (TfrmTree::*Handler)();
    };
    const TActionRow Rows[] = {
        {&APrepare, "APrepare", "Hazırla", &TfrmTree::APrepareExecute},
        {&APreview, "APreview", "Önizle", &TfrmTree::APreviewExecute},
        {&AEditReport, "AEditReport", "Raporu Düzenle", &TfrmTree::AEditReportExecute},
        {&ANewReport, "ANewReport", "Yeni Rapor Ekle", &TfrmTree::ANewReportExecute},
        {&ATreeNewNode, "ATreeNewNode", "Yeni Kategori", &TfrmTree::ATreeNewNodeExecute},
        {&ATreeNewSubNode, "ATreeNewSubNode", "Yeni Alt Kategori", &TfrmTree::ATreeNewSubNodeExecute},
        {&ATreeNewReport, "ATreeNewReport", "Yeni Rapor Ekle", &TfrmTree::ATreeNewReportExecute},
        {&ATreeRename, "ATreeRename", "İsim Değiştir", &TfrmTree::ATreeRenameExecute},
        {&ATreeDeleteNode, "ATreeDeleteNode", "Sil", &TfrmTree::ATreeDeleteNodeExecute},
        {&ATreeExpand, "ATreeExpand", "Genişlet", &TfrmTree::ATreeExpandExecute},
        {&ATreeColapse, "ATreeColapse", "Daralt", &TfrmTree::ATreeColapseExecute},
        {&ATreeMoveUp, "ATreeMoveUp", "Yukarı Taşı", &TfrmTree::ATreeMoveUpExecute},
        {&ATreeMoveDown, "ATreeMoveDown", "Aşağı Taşı", &TfrmTree::ATreeMoveDownExecute},
        {&ATreeMoveLeft, "ATreeMoveLeft", "Üst Kategoriye Taşı", &TfrmTree::ATreeMoveLeftExecute},
        {&ATreeReorderAll, "ATreeReorderAll", "Sıralamayı Düzenle", &TfrmTree::ATreeReorderAllExecute},
        {&ATreeCloneReport, "ATreeCloneReport", "Çoğalt", &TfrmTree::ATreeCloneReportExecute},
    };
    for (const TActionRow& Row : Rows) {
        auto* Action = new QAction(QString::fromUtf8(Row.Caption), this);
        Action->setObjectName(QLatin1String(Row.Name));
        // The handler is copied into the lambda, since Rows is gone when this method returns.
        connect(Action, &QAction::triggered, this,
                ui::guarded([this, Handler = Row.Handler] { (this->*Handler)(); }));
        addAction(Action);
        *Row.Target = Action;
    }
}

// Runs whenever the focus changes and after the tree is loaded. The commands for new nodes and for
// reordering everything are not touched here, so an empty tree does not disable them.
void TfrmTree::UpdateActions()
{
    const QTreeWidgetItem* Node = FocusedNode();
    const bool Report = Node && IsReportNode(Node);
    for (QAction* Action : {APrepare, APreview, AEditReport, ATreeCloneReport})
        Action->setEnabled(Report);
    for (QAction* Action :
         {ATreeRename, ATreeDeleteNode, ATreeExpand, ATreeColapse, ATreeMoveUp, ATreeMoveDown, ATreeMoveLeft})
        Action->setEnabled(Node != nullptr);
}

// Nodes already listed stay as they are; table names built from now on use the new value.
void TfrmTree::SetDatabaseName(const QString& Value)
{
    FDatabaseName = Value;
    if (dsg) dsg->FDBName = Value;
}

TfrmDesign* TfrmTree::FrameDesign() const
{
    return frmDesign;
}

TKrvReportTypes TfrmTree::SelectedReportType() const
{
    // checkedId is -1 when no button is checked; the grid list is used then.
    const int Tag = grpOutput->checkedId();
    return Tag < 0 ? TKrvReportTypes::tkrvRTGrid : ReportTypeFromCode(Tag);
}

// ---- loading ------------------------------------------------------------------------------------

void TfrmTree::PrepareReports(db::Connection* DB, TfrmDesign* AFrameDesign, int AAktif_Modul,
                              const QString& ADatabaseName, db::Connection* ListDB, const QString& FUserG)
{
    // Has to run before frmDesign changes, because ReleaseDefinition checks the old design frame
    // for the old definition.
    ReleaseDefinition();
    frmDesign = AFrameDesign;
    dsg = std::make_unique<TKrvReportDesigner>();
    dsg->FDBName = ADatabaseName;
    dsg->SetCnn(DB);
    dsg->SetCnnList(ListDB);
    dsg->Aktif_Modul = AAktif_Modul;
    FDB = DB;
    FAktif_Modul = AAktif_Modul;
    FDatabaseName = ADatabaseName;
    // The parameter hides the member of the same name, hence this->.
    this->FUserG = FUserG;

    TAgac->close();
    // Must come before the statement is built: ReportsTable and RightsTable take their connection
    // from TAgac and throw without one.
    TAgac->setConnection(ListDB);
    QString Group = FUserG;
    // The group is placed inside quotes in the statement, so a quote in it is doubled: O'X becomes
    // O''X.
    Group.replace(QLatin1Char('\''), QStringLiteral("''"));
    // One arg call with all three texts replaces them in a single pass, so a "%1" inside the group
    // name is left alone. Chained calls would replace it again.
    TAgac->setSql(TreeSqlFormat.arg(ReportsTable(), RightsTable(), Group));
    TAgac->setParameterValue(QStringLiteral("MODULEID"), FAktif_Modul);
    TAgac->open();
    LoadTree();
}

void TfrmTree::LoadTree()
{
    // These are positions in the SELECT list of TreeSqlFormat; the two have to change together.
    enum
    {
        cPARENTID,
        cREPORTID,
        cTITLE,
        cIMGINDEX,
        cORDERNO,
        cREPORTTYPE,
        cGUID,
        cMASTERGUID
    };
    // The statement hides three levels below a hidden row; deeper ones go here.
    const TReportTreeRights Rights = TReportTreeRights::Load(TreeConnection(), FDatabaseName, FUserG);
    // Deletes the old nodes, so node pointers kept from before this call are no longer valid.
    TTree->clear();
    // The tree is built in two passes, because ORDERNO may list a child before its parent. The
    // first pass creates the nodes and indexes them by GUID, the second links them.
    QHash<QString, QTreeWidgetItem*> ByGuid;
    QList<QPair<QTreeWidgetItem*, QString>> Nodes; // node and its parent's GUID, in ORDERNO order
    const int RowCount = TAgac->recordCount();
    ByGuid.reserve(RowCount);
    Nodes.reserve(RowCount);
    const TReportNodeMaker Maker;
    // The data set's columns in the order of the tree's (ORDERNO2 has none).
    static const int Sources[TTreeColumnCount] = {cPARENTID, cREPORTID,   cTITLE, cIMGINDEX,  cORDERNO,
                                                  -1,        cREPORTTYPE, cGUID,  cMASTERGUID};
    std::array<QString, TTreeColumnCount> Texts;
    for (int Row = 0; Row < RowCount; ++Row) {
        for (int Column = 0; Column < TTreeColumnCount; ++Column)
            Texts[size_t(Column)] =
                Sources[Column] < 0 ? QString() : columnText(*TAgac, Row, Sources[Column]);
        // A hidden row gets no node and no entry in ByGuid, so a visible row below it would end up
        // at the top.
        if (!Rights.IsVisible(Texts[TTreeGUID])) continue;
        // IMGINDEX is 0 when REPORTTYPE is null or 0, which marks a category; IsReportNode makes
        // the same distinction later.
        QTreeWidgetItem* Node = Maker.NewNode(TAgac->value(Row, cIMGINDEX).toInt() == 0);
        for (int Column = 0; Column < TTreeColumnCount; ++Column)
            if (!Texts[size_t(Column)].isEmpty()) Node->setText(Column, Texts[size_t(Column)]);
        // If a GUID occurs twice, both nodes stay in the tree but children go to the later one.
        // Both sides use ParentKey, so upper and lower case do not matter.
        ByGuid.insert(ParentKey(Texts[TTreeGUID]), Node);
        Nodes.append({Node, ParentKey(Texts[TTreeMASTERGUID])});
    }
    // A row whose parent is not listed, or whose parents loop, stays at the top.
    // The hierarchy is built apart and handed to the view at once.
    QList<QTreeWidgetItem*> TopLevel;
    for (const auto& [Node, ParentGuid] : Nodes) {
        // An empty or unknown parent GUID normally finds nothing, which leaves Parent null and the
        // node at the top.
        QTreeWidgetItem* Parent = ByGuid.value(ParentGuid);
        // Walks up from the wanted parent; meeting Node there would make it its own ancestor. If A
        // and B name each other as parent, A goes under B first, then the walk for B goes from A
        // to B and leaves B at the top. A node naming itself is caught in the first step.
        for (QTreeWidgetItem* Up = Parent; Up && Parent; Up = Up->parent())
            if (Up == Node) Parent = nullptr;
        if (Parent)
            Parent->addChild(Node);
        else
            TopLevel << Node;
    }
    TTree->addTopLevelItems(TopLevel);
    UpdateActions();
}

QString TfrmTree::ReportsTable() const
{
    return ReportToolTable(TreeConnection(), FDatabaseName, QStringLiteral("RT_REPORTS"));
}

QString TfrmTree::RightsTable() const
{
    return ReportToolTable(TreeConnection(), FDatabaseName, QStringLiteral("RT_USERRIGHTS"));
}

db::Connection& TfrmTree::TreeConnection() const
{
    // Callers get a reference and need no check of their own; without a connection the user sees
    // this message instead.
    if (!TAgac->connection()) throw stop::UserError(QStringLiteral("Rapor ağacının bağlantısı yok."));
    return *TAgac->connection();
}

// ---- nodes --------------------------------------------------------------------------------------

bool TfrmTree::IsReportNode(const QTreeWidgetItem* Node)
{
    // Null counts as "not a report", so callers can pass FocusedNode() without testing it first.
    return Node && NodeImageIndex(Node) != 0;
}

QString TfrmTree::NodeGuid(const QTreeWidgetItem* Node)
{
    return Node ? Node->text(TTreeGUID) : QString();
}

QString TfrmTree::NodeTitle(const QTreeWidgetItem* Node)
{
    return Node ? Node->text(TTreeTITLE) : QString();
}

QTreeWidgetItem* TfrmTree::FocusedNode() const
{
    return TTree->currentItem();
}

QTreeWidgetItem* TfrmTree::FindNodeByGuid(const QString& Guid) const
{
    // The comparison is exact, including case, so pass the text as the node stores it.
    for (QTreeWidgetItemIterator It(TTree); *It; ++It)
        if ((*It)->text(TTreeGUID) == Guid) return *It;
    return nullptr;
}

int TfrmTree::AbsoluteIndex(const QTreeWidgetItem* Node) const
{
    // Counts from the top in tree order, including children of collapsed nodes: if the first top
    // node has three children, the second one has index 4.
    int Index = 0;
    for (QTreeWidgetItemIterator It(TTree); *It; ++It, ++Index)
        if (*It == Node) return Index;
    return -1;
}

void TfrmTree::FocusNode(QTreeWidgetItem* Node)
{
    if (!Node) return;
    // A node below a collapsed one is not visible, so all its ancestors are opened before
    // scrolling.
    for (QTreeWidgetItem* Up = Node->parent(); Up; Up = Up->parent())
        Up->setExpanded(true);
    TTree->setCurrentItem(Node);
    TTree->scrollToItem(Node);
    UpdateActions();
}

// ---- search -------------------------------------------------------------------------------------

bool TfrmTree::LikeMatch(const QString& Text, const QString& Pattern)
{
    // Translates an SQL LIKE pattern into a regular expression: % becomes ".*", _ becomes "." and
    // other characters are escaped to stand for themselves. Both sides are upper-cased by the
    // Turkish rules first, so case plays no part.
    QString Expression;
    for (const QChar C : text::turkishUpper(Pattern)) {
        if (C == QLatin1Char('%'))
            Expression += QStringLiteral(".*");
        else if (C == QLatin1Char('_'))
            Expression += QLatin1Char('.');
        else
            Expression += QRegularExpression::escape(QString(C));
    }
    // Anchored at both ends, so the whole title has to match; a search for a part of it must bring
    // its own % signs.
    const QRegularExpression Like(QRegularExpression::anchoredPattern(Expression),
                                  QRegularExpression::DotMatchesEverythingOption);
    return Like.match(text::turkishUpper(Text)).hasMatch();
}

std::pair<int, int> TfrmTree::SearchMatch(const QString& Title, const QString& SearchText)
{
    // Returns start and length of the match, counted in the upper-cased title: "list" in "Oda
    // Listesi" gives {4, 4}. {0, 0} means nothing found or nothing to look for.
    const QString Needle = text::turkishUpper(QString(SearchText).remove(QLatin1Char('%')));
    if (Needle.isEmpty()) return {0, 0};
    const int Start = int(text::turkishUpper(Title).indexOf(Needle));
    return Start < 0 ? std::pair{0, 0} : std::pair{Start, int(Needle.size())};
}

QTreeWidgetItem* TfrmTree::FindNodeFrom(QTreeWidgetItem* Start, const QString& Pattern) const
{
    // The search includes Start itself and goes to the end of the tree without wrapping; a null
    // Start means the whole tree.
    QTreeWidgetItemIterator It = Start ? QTreeWidgetItemIterator(Start) : QTreeWidgetItemIterator(TTree);
    for (; *It; ++It)
        if (LikeMatch((*It)->text(TTreeTITLE), Pattern)) return *It;
    return nullptr;
}

void TfrmTree::txtSearchPropertiesChange()
{
    // Typing looks for titles that begin with the text, from the focused node on. The focus stays
    // put while its title still fits. Resetting FIsNode lets the Next button wrap around once for
    // the new text.
    FIsNode = false;
    if (!txtSearch->text().isEmpty())
        FocusNode(FindNodeFrom(FocusedNode(), txtSearch->text() + QLatin1Char('%')));
    TTree->viewport()->update();
}

void TfrmTree::btnSearchNextClick()
{
    TTree->setFocus();
    const QString Pattern = QLatin1Char('%') + txtSearch->text() + QLatin1Char('%');
    // Stays null when nothing is focused or the focused node is the last one.
    QTreeWidgetItem* Start = nullptr;
    if (QTreeWidgetItem* Focused = FocusedNode()) {
        QTreeWidgetItemIterator After(Focused);
        ++After;
        Start = *After;
    }
    // A null Start must not reach FindNodeFrom, which would search from the top and bypass the
    // FIsNode limit.
    QTreeWidgetItem* Found = Start ? FindNodeFrom(Start, Pattern) : nullptr;
    // The search wraps to the top once per typed text; after that, Next stays on the last match.
    // The first node gets the focus even if the second search finds nothing.
    if (!Found && !FIsNode) {
        FIsNode = true;
        FocusNode(TTree->topLevelItem(0));
        Found = FindNodeFrom(TTree->topLevelItem(0), Pattern);
    }
    FocusNode(Found);
    TTree->viewport()->update();
}

void TfrmTree::btnSearchClearClick()
{
    txtSearch->clear();
    TTree->viewport()->update();
}

// ---- report commands ----------------------------------------------------------------------------

QString TfrmTree::GetSelectedReportUUID(bool OnlyReport)
{
    QTreeWidgetItem* Node = FocusedNode();
    if (!Node) return QString();
    if (!IsReportNode(Node)) return OnlyReport ? QString() : NodeGuid(Node);
    // Asking for a report's id can load its definition and rebuild the filter panel; for a
    // category the GUID is just read from the node.
    PrepareFocusedReport();
    return db::guidText(dsg->ReportId());
}

void TfrmTree::PrepareFocusedReport()
{
    QTreeWidgetItem* Node = FocusedNode();
    if (!dsg || !IsReportNode(Node)) return;
    // A report that is already loaded is not loaded again, which keeps the filter values the user
    // has typed. A null id counts as not loaded even when both sides are equal.
    if (dsg->ReportId() != db::parseGuidText(NodeGuid(Node)) || dsg->ReportId().isNull()) APrepareExecute();
}

void TfrmTree::APrepareExecute()
{
    QTreeWidgetItem* Node = FocusedNode();
    if (!dsg || !IsReportNode(Node)) return;
    FLoading = true;
    // The guard resets FLoading even when LoadReport throws.
    const auto loaded = qScopeGuard([this] { FLoading = false; });
    dsg->LoadReport(NodeGuid(Node), true);
    ShowDefaultReportType();
    // LoadReport stays outside this block, so a report that cannot be loaded still stops the
    // command; only a failing filter is tolerated.
    try {
        frmFilter1->PrepareFilter(dsg.get());
    } catch (const std::exception&) {
        // The filter frame stays empty; the report still runs.
        frmFilter1->FreeAll();
    }
}

void TfrmTree::ShowDefaultReportType()
{
    const int Default = int(dsg->DefaultReportType());
    for (int Tag = 0; Tag < OutputButtonCount; ++Tag) {
        QFont Font = btnOutput[Tag]->font();
        Font.setBold(Tag == Default);
        btnOutput[Tag]->setFont(Font);
    }
    // A default type without a button leaves the checked button unchanged, and no caption is bold.
    if (Default < OutputButtonCount) btnOutput[Default]->setChecked(true);
}

void TfrmTree::APreviewExecute()
{
    if (!IsReportNode(FocusedNode())) return;
    PrepareFocusedReport();
    TFReportingToolPreview::ShowReport(dsg.get(), frmFilter1, SelectedReportType(), true);
}

void TfrmTree::OutputButtonClick(int Tag)
{
    // The callback comes first and is called even when no report is focused.
    if (OnReportTypeClick) OnReportTypeClick(ReportTypeFromCode(Tag));
    PrepareFocusedReport();
    // Loading the report may just have checked its default button instead. The clicked one is
    // checked again because APreviewExecute takes the type from the checked button.
    btnOutput[Tag]->setChecked(true);
    for (int Other = 0; Other < OutputButtonCount; ++Other)
        btnOutput[Other]->setDefault(Other == Tag);
    APreviewExecute();
}

void TfrmTree::AEditReportExecute()
{
    QTreeWidgetItem* Node = FocusedNode();
    if (!dsg || !IsReportNode(Node)) return;
    {
        // The inner block ends before OnStartDesign is called, so FLoading is already false for
        // the callback.
        FLoading = true;
        const auto loaded = qScopeGuard([this] { FLoading = false; });
        dsg->LoadReport(NodeGuid(Node), false);
        if (frmDesign) frmDesign->Load(dsg.get());
    }
    if (OnStartDesign) OnStartDesign(dsg.get());
}

void TfrmTree::ANewReportExecute()
{
    QTreeWidgetItem* Node = FocusedNode();
    QString ParentGuid;
    // A report cannot be a parent: with a report focused the new one goes beside it, with a
    // category focused it goes inside. Without a focused node the parent GUID stays empty.
    if (Node) ParentGuid = IsReportNode(Node) ? Node->text(TTreeMASTERGUID) : NodeGuid(Node);
    // Read before ReleaseDefinition, which destroys the dsg it comes from.
    db::Connection* ListDB = dsg ? dsg->CnnList() : TAgac->connection();
    ReleaseDefinition();
    dsg = TKrvReportDesigner::CreateNewReport(FAktif_Modul, QStringLiteral("Yeni Rapor"), ParentGuid);
    // Reports run on the report connection; the tree's table is on the list connection.
    dsg->SetCnn(FDB ? FDB : ListDB);
    dsg->SetCnnList(ListDB);
    dsg->FDBName = FDatabaseName;
    if (frmDesign) frmDesign->Load(dsg.get());
    // No node is added here; ReportSaved does that once the report is saved.
    if (OnNewReport) OnNewReport(dsg.get());
}

QTreeWidgetItem* TfrmTree::ReportSaved(TKrvReportDesigner* ADesigned)
{
    const QString Guid = db::guidText(ADesigned->ReportId());
    QTreeWidgetItem* Node = nullptr;
    // Compares parsed ids rather than texts, so a different spelling of the same GUID does not
    // create a second node.
    for (QTreeWidgetItemIterator It(TTree); *It && !Node; ++It)
        if (db::parseGuidText((*It)->text(TTreeGUID)) == ADesigned->ReportId()) Node = *It;
    if (Node) {
        Node->setText(TTreeTITLE, ADesigned->ReportCaption());
    } else {
        bool AtTop = false;
        // The place is worked out from the tree as it is now, not from the moment the report was
        // created.
        QTreeWidgetItem* Parent = ParentForNewChild(AtTop);
        Node = new QTreeWidgetItem;
        Node->setText(TTreeTITLE, ADesigned->ReportCaption());
        Node->setText(TTreeREPORTTYPE, QStringLiteral("1"));
        Node->setText(TTreeGUID, Guid);
        Node->setText(TTreeMASTERGUID, NodeGuid(Parent));
        // Without this image index IsReportNode would take the new node for a category.
        SetNodeImageIndex(Node, 1);
        if (Parent)
            Parent->addChild(Node);
        else
            TTree->addTopLevelItem(Node);
    }
    if (TAgac->connection()) ReadReportId(Node);
    FocusNode(Node);
    return Node;
}

void TfrmTree::ReleaseDefinition()
{
    // Neither frame may keep the definition that goes.
    frmFilter1->FreeAll();
    // The design frame may be showing another definition, so it is cleared only when it holds this
    // one. dsg goes last, after both frames have let go.
    if (frmDesign && dsg && frmDesign->Designer() == dsg.get()) frmDesign->FreeAll();
    dsg.reset();
}

void TfrmTree::FreeAll()
{
    // The nodes and the query stay; commands that test dsg do nothing until a new definition is
    // made.
    ReleaseDefinition();
}
