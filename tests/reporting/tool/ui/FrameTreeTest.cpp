/*
 * Runs the report tree frame, TfrmTree, against a setup database and checks what it shows and what
 * it stores. A test seeds RT_REPORTS and RT_USERRIGHTS, calls load(), focuses a node by its title,
 * runs a command of the frame directly, and then compares the tree's shape with the rows in the
 * database. Rows go in before load(), because the tree shows what PrepareReports read. Answers to
 * modal questions are queued before the command that asks them. The tests outside the fixture
 * cover node making and search matching, which need no database.
 */
#include "reporting/ReportToolFixture.h"

#include "platform/db/GuidText.h"
#include "platform/stop/SilentAbort.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/ui/FrameDesign.h"
#include "reporting/tool/ui/FrameFilter.h"
#include "reporting/tool/ui/FrameTree.h"
#include "reporting/tool/ui/FrameTreeView.h"
#include "reporting/tool/ui/ReportingToolPreview.h"
#include "support/ModalDriver.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

// The GUID text of a test row number.
QString guid(int N)
{
    // Pads the number with zeros to twelve decimal digits, so guid(7) ends in 000000000007. The
    // text holds no letters, so letter case never matters for these rows; the test about letter
    // case writes its own GUIDs.
    return QStringLiteral("{00000000-0000-0000-0000-%1}").arg(N, 12, 10, QLatin1Char('0'));
}

// Holds the frame under test and the helpers that seed rows, drive the tree and read back the
// result. Nodes are looked up by title and rows by the number given to addRow, so both should be
// unique within a test.
class FrameTreeTest : public ReportToolFixture
{
protected:
    // A row of RT_REPORTS in the setup database; returns its REPORTID.
    int addRow(int N, int Parent, const QString& Title, int ReportType, int OrderNo, int Module = 1)
    {
        // A Parent of 0 is stored as an empty MASTERGUID, which marks a top-level row, and a
        // negative ReportType as NULL. The parent's row need not exist: addRow(5, 99, ...) makes
        // an orphan.
        FSDM->DBSetup->execute(QStringLiteral("INSERT INTO RT_REPORTS (GUID, MASTERGUID, TITLE, REPORTTYPE, "
                                              "ORDERNO, MODULEID, SQL) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               {guid(N), Parent ? guid(Parent) : QStringLiteral(""), Title,
                                ReportType < 0 ? QVariant() : QVariant(ReportType), OrderNo, Module,
                                QStringLiteral("SELECT 1 AS A")});
        // The insert does not supply REPORTID, so it is read back through the GUID, the one value
        // here that identifies the row.
        return value(*FSDM->DBSetup,
                     QStringLiteral("SELECT REPORTID FROM RT_REPORTS WHERE GUID = '%1'").arg(guid(N)))
            .toInt();
    }
    // Rights of 0 hide the report from the group and 1 grants it, since the tree's statement tests
    // RIGHTS<1. A report without a row here is visible.
    void setRights(int ReportId, const QString& Group, int Rights)
    {
        FSDM->DBSetup->execute(
            QStringLiteral("INSERT INTO RT_USERRIGHTS (USERCODE, RIGHTS, REPORTID) VALUES (?, ?, ?)"),
            {Group, Rights, ReportId});
    }
    // Loads module 1 without a design frame. Calling it a second time reads the rows again, which
    // is how tests prove that a change reached the database and not just the widget.
    void load(const QString& Group = QStringLiteral("G1"))
    {
        tree.PrepareReports(FSDM->DB, nullptr, 1, QStringLiteral("DIVEROVIVI"), FSDM->DBSetup, Group);
    }
    // The tree depth first, one space of indent per level.
    QStringList shape() const
    {
        QStringList Lines;
        // The iterator is given no flags, so it also visits nodes below collapsed parents; the
        // result does not depend on what is expanded.
        for (QTreeWidgetItemIterator It(tree.TTree); *It; ++It) {
            int Depth = 0;
            for (QTreeWidgetItem* Up = (*It)->parent(); Up; Up = Up->parent())
                ++Depth;
            Lines << QString(Depth, QLatin1Char(' ')) + (*It)->text(TfrmTree::TTreeTITLE);
        }
        return Lines;
    }
    // Searches all levels for the exact title and returns the first hit, or null when there is
    // none.
    QTreeWidgetItem* node(const QString& Title) const
    {
        const auto Found =
            tree.TTree->findItems(Title, Qt::MatchExactly | Qt::MatchRecursive, TfrmTree::TTreeTITLE);
        return Found.isEmpty() ? nullptr : Found.first();
    }
    // A title that is not in the tree gives a null item, which leaves the tree without a current
    // node instead of failing here.
    void focus(const QString& Title) { tree.TTree->setCurrentItem(node(Title)); }
    // Types Text (when given) into the open title editor and ends it with Key.
    void finishEdit(const char* Text, Qt::Key Key)
    {
        // Qt places an item editor inside the view's viewport, so the open title editor is the
        // line edit found there.
        auto* Editor = tree.TTree->viewport()->findChild<QLineEdit*>();
        // A failed assertion returns from this helper only; the calling test goes on with its next
        // line.
        ASSERT_NE(Editor, nullptr) << "the title editor is open";
        if (Text) Editor->setText(QString::fromUtf8(Text));
        QTest::keyClick(Editor, Key);
        // Qt's item delegates queue the commit that follows Enter, and a closed editor is deleted
        // later. Both steps must be finished before the caller reads the row, and before the next
        // call searches for an editor, or it could find the old one.
        QApplication::processEvents();
        testsupport::flushDeferredDeletes();
    }
    // Tells a stored node from one that exists only in the tree: 1 for the former, 0 for the
    // latter.
    int rowsOf(const QString& Guid)
    {
        return count(*FSDM->DBSetup, QStringLiteral("SELECT * FROM RT_REPORTS WHERE GUID = '%1'").arg(Guid));
    }
    QString focusedTitle() const { return TfrmTree::NodeTitle(tree.FocusedNode()); }
    // Reads the database and not the node, so it shows what was really stored. The column name
    // goes into the text of the statement because an identifier cannot be bound as a parameter.
    QVariant column(int N, const QString& Column)
    {
        return value(*FSDM->DBSetup,
                     QStringLiteral("SELECT %1 FROM RT_REPORTS WHERE GUID = '%2'").arg(Column, guid(N)));
    }
    // A chain Level0 > Level1 > ... > Level4 (categories, the last a report) and a sibling branch.
    QList<int> addChain()
    {
        // Level L is row L + 1 with row L as its parent, so Level0 gets parent 0 and stands at the
        // top, and Level3 is row 4 below row 3. The returned list is indexed by level.
        QList<int> Ids;
        for (int Level = 0; Level <= 4; ++Level)
            Ids << addRow(Level + 1, Level, QStringLiteral("Level%1").arg(Level), Level == 4 ? 1 : 0, Level);
        addRow(10, 0, QStringLiteral("Other"), 0, 10);
        addRow(11, 10, QStringLiteral("OtherReport"), 1, 11);
        return Ids;
    }

    // GoogleTest builds a new fixture object for each test, so every test starts with a tree that
    // has not been loaded.
    TfrmTree tree;
};

TEST_F(FrameTreeTest, ARowIsShownOnlyWhenNoAncestorIsHiddenForTheGroup)
{
    // The hidden row's level: its descendants one to four levels down go with it.
    for (int HiddenLevel = 0; HiddenLevel <= 4; ++HiddenLevel) {
        SCOPED_TRACE(HiddenLevel);
        // Each pass inserts the same GUIDs again, so the rows of the previous pass have to go
        // first.
        FSDM->DBSetup->execute("DELETE FROM RT_REPORTS");
        FSDM->DBSetup->execute("DELETE FROM RT_USERRIGHTS");
        const QList<int> Ids = addChain();
        setRights(Ids[HiddenLevel], QStringLiteral("G1"), 0);
        setRights(Ids[0], QStringLiteral("G2"), 0); // another group's row
        // In the pass with HiddenLevel 1 this report has two rows for G1, rights 0 and rights 1.
        // The expected shape then stops after Level0, so one row below 1 is enough to hide it.
        setRights(Ids[1], QStringLiteral("G1"), 1); // a granted row
        load();
        // Only the levels above the hidden one remain: with HiddenLevel 2 these are Level0 and
        // Level1. The sibling branch is expected in every pass, which shows that hiding does not
        // spread sideways.
        QStringList Expected;
        for (int Level = 0; Level < HiddenLevel; ++Level)
            Expected << QString(Level, QLatin1Char(' ')) + QStringLiteral("Level%1").arg(Level);
        Expected << "Other"
                 << " OtherReport";
        EXPECT_EQ(shape(), Expected);
        // The statement itself lets the great-grandchild of the top row through.
        if (HiddenLevel == 0) {
            // Of the seven rows, the statement drops Level0 by its own rights, Level1 by its
            // parent and Level2 by its grandparent. Level3, Level4, Other and OtherReport make the
            // 4. The tree must drop Level3 and Level4 itself, and must not mistake them for
            // orphans, which would stay at the top.
            EXPECT_EQ(tree.TAgac->recordCount(), 4);
        }
    }
}

TEST_F(FrameTreeTest, OrphansStayAtTheTopAndSiblingsFollowOrderNo)
{
    addRow(1, 0, "B", 0, 5);
    addRow(2, 0, "A", 0, 1);
    addRow(3, 1, "B2", 1, 9);
    addRow(4, 1, "B1", 1, 3);
    // No row 99 exists. The node goes to the top level and is sorted there by its ORDERNO 2,
    // between A (1) and B (5).
    addRow(5, 99, "Orphan", 1, 2);
    addRow(6, 0, "Null type", -1, 7);
    // Its ORDERNO of 0 would put it first, so its absence from the expected shape shows that the
    // module filter works.
    addRow(7, 0, "Other module", 0, 0, 2);
    // Rows 8 and 9 name each other as parent, so neither can be reached from the top. The expected
    // result keeps both: Loop9 becomes a top-level node and Loop8 stays below it.
    addRow(8, 9, "Loop8", 0, 11);
    addRow(9, 8, "Loop9", 0, 12);
    load();
    EXPECT_EQ(shape(), QStringList({"A", "Orphan", "B", " B1", " B2", "Null type", "Loop9", " Loop8"}))
        << "a loop of parents is cut";
    EXPECT_TRUE(node("A")->font(TfrmTree::TTreeTITLE).bold());
    EXPECT_TRUE(node("Null type")->font(TfrmTree::TTreeTITLE).bold()) << "a NULL type is a category";
    EXPECT_FALSE(node("B1")->font(TfrmTree::TTreeTITLE).bold());
    EXPECT_EQ(node("B1")->text(TfrmTree::TTreeMASTERGUID), guid(1));
    EXPECT_EQ(tree.TTree->columnCount(), 9);
    EXPECT_FALSE(tree.TTree->isColumnHidden(TfrmTree::TTreeTITLE));
    EXPECT_TRUE(tree.TTree->isColumnHidden(TfrmTree::TTreeGUID));
}

TEST_F(FrameTreeTest, AParentIsFoundByItsGuidInAnyLetterCase)
{
    // Takes the GUID texts as they are, because addRow can only produce GUIDs made of digits.
    const auto add = [](const QString& Guid, const QString& Master, const QString& Title, int Type,
                        int OrderNo) {
        FSDM->DBSetup->execute(QStringLiteral("INSERT INTO RT_REPORTS (GUID, MASTERGUID, TITLE, REPORTTYPE, "
                                              "ORDERNO, MODULEID) VALUES (?, ?, ?, ?, ?, 1)"),
                               {Guid, Master, Title, Type, OrderNo});
    };
    add("{0000000A-0000-0000-0000-00000000000B}", "", "Stored", 0, 1);
    add("{0000000c-0000-0000-0000-00000000000d}", "", "Small", 0, 2);
    // Not a GUID at all: the match has to work on plain text as well, and fold letters outside
    // ASCII, since R3 names this parent as AğAç.
    add("AĞAÇ", "", "Turkish", 0, 3);
    add("{0000000E-0000-0000-0000-000000000001}", "{0000000a-0000-0000-0000-00000000000b}", "R1", 1, 4);
    add("{0000000E-0000-0000-0000-000000000002}", "{0000000C-0000-0000-0000-00000000000D}", "R2", 1, 5);
    add("{0000000E-0000-0000-0000-000000000003}", "AğAç", "R3", 1, 6);
    // Ends in 0C where the GUID of Stored ends in 0B. That is a different value and not a
    // different case, so R4 has no parent and stays at the top.
    add("{0000000E-0000-0000-0000-000000000004}", "{0000000A-0000-0000-0000-00000000000C}", "R4", 1, 7);
    load();
    EXPECT_EQ(shape(), QStringList({"Stored", " R1", "Small", " R2", "Turkish", " R3", "R4"}));
    EXPECT_EQ(node("R2")->text(TfrmTree::TTreeMASTERGUID), "{0000000C-0000-0000-0000-00000000000D}")
        << "the node keeps its row's text";
}

TEST_F(FrameTreeTest, ANodesColumnsHoldItsRowsValuesAsTexts)
{
    const int Category = addRow(1, 0, "Category", 0, -5);
    // The values are picked to show formatting mistakes: 1234567 must come out without digit
    // grouping, and type 300 must be kept as it is while the image index becomes 1, as for any
    // type other than 0.
    const int Report = addRow(2, 1, "Report", 300, 1234567);
    load();
    const QTreeWidgetItem* Node = node("Report");
    ASSERT_NE(Node, nullptr);
    // Listed in the order of the tree's columns, so a column that is moved or added needs the same
    // change here.
    const QStringList Expected = {
        "", QString::number(Report), "Report", "1", "1234567", "", "300", guid(2), guid(1)};
    for (int Column = 0; Column < TfrmTree::TTreeColumnCount; ++Column)
        EXPECT_EQ(Node->text(Column), Expected[Column]) << Column;
    EXPECT_EQ(node("Category")->text(TfrmTree::TTreeORDERNO), "-5");
    EXPECT_EQ(node("Category")->text(TfrmTree::TTreeIMGINDEX), "0");
    EXPECT_EQ(node("Category")->text(TfrmTree::TTreeREPORTID), QString::number(Category));
}

TEST_F(FrameTreeTest, ACategoryShowsItsArrowAndItsReportsIndentedBelowIt)
{
    addRow(1, 0, "Muhasebe", 0, 1);
    addRow(2, 1, "Mizan", 1, 2);
    load();
    // visualRect needs a laid-out view, so the frame gets a size and is shown before any position
    // is read.
    tree.resize(600, 400);
    tree.show();
    QApplication::processEvents();
    QTreeWidgetItem* category = node("Muhasebe");
    ASSERT_NE(category, nullptr);
    ASSERT_EQ(category->childCount(), 1);
    EXPECT_EQ(tree.TTree->treePosition(), TfrmTree::TTreeTITLE) << "the tree is drawn in the title column";

    // The arrow stands left of the category's title; opened, its report is indented below it.
    const QModelIndex folder = tree.TTree->model()->index(0, TfrmTree::TTreeTITLE);
    EXPECT_GE(tree.TTree->visualRect(folder).left(), tree.TTree->indentation()) << "room for the arrow";
    // A node below a collapsed parent has no visible rectangle, so the category is opened before
    // its report is measured.
    tree.TTree->expandItem(category);
    QApplication::processEvents();
    // By Qt's model convention children belong to their parent's index in column 0, hence index(0,
    // 0) as the parent even though the title column is measured.
    const QModelIndex report =
        tree.TTree->model()->index(0, TfrmTree::TTreeTITLE, tree.TTree->model()->index(0, 0));
    EXPECT_GT(tree.TTree->visualRect(report).left(), tree.TTree->visualRect(folder).left())
        << "its report is listed indented below it";
}

TEST_F(FrameTreeTest, TheSqlServerTreeStatement)
{
    db::Connection Server(QStringLiteral("Server"));
    // The recording backend stands in for a server: it keeps the statements and parameters it is
    // given, so the SQL Server form can be checked as text.
    db::RecordingBackend& Recording = recordedSqlServer(Server);
    // The quote in the group name must appear doubled in the statement, as O''G, because the group
    // is written into the text. The module number 7 is bound as a parameter.
    tree.PrepareReports(&Server, nullptr, 7, QStringLiteral("DIVEROVIVI"), &Server, QStringLiteral("O'G"));
    ASSERT_FALSE(Recording.statements().isEmpty());
    // The whole text is compared, spaces included. Its three NOT IN conditions test the rights of
    // the row itself, of its parent and of its grandparent; deeper descendants are left to the
    // tree.
    EXPECT_EQ(
        Recording.statements().first(),
        QStringLiteral(
            " SELECT PARENTID,REPORTID,TITLE,CASE WHEN ISNULL(REPORTTYPE,0)=0 THEN     0 ELSE 1 END AS "
            "IMGINDEX,  "
            "ORDERNO,REPORTTYPE, GUID, MASTERGUID, MODULEID FROM DIVEROVIVI..RT_REPORTS R  WHERE R.MODULEID "
            "= ? "
            "AND REPORTID NOT IN (SELECT UR.REPORTID  FROM DIVEROVIVI..RT_USERRIGHTS UR WHERE "
            "USERCODE='O''G' "
            "AND RIGHTS<1) AND MASTERGUID NOT IN (SELECT GUID FROM DIVEROVIVI..RT_REPORTS AS R WHERE "
            "R.REPORTID  IN(SELECT UR.REPORTID  FROM DIVEROVIVI..RT_USERRIGHTS UR WHERE USERCODE='O''G' AND "
            "RIGHTS<1))  AND MASTERGUID NOT IN ( SELECT RX.GUID FROM DIVEROVIVI..RT_REPORTS AS RX WHERE "
            "RX.MASTERGUID IN(  SELECT GUID FROM DIVEROVIVI..RT_REPORTS AS R WHERE R.REPORTID IN(   SELECT "
            "UR.REPORTID  FROM DIVEROVIVI..RT_USERRIGHTS UR WHERE USERCODE='O''G' AND RIGHTS<1   )  ) )  "
            "ORDER BY ORDERNO "));
    EXPECT_EQ(Recording.parameters().first(), QVariantList{7});
}

TEST_F(FrameTreeTest, TypingFindsByPrefixAndNextWrapsToTheTopOnce)
{
    // Depth first the nodes are xab, Abc, cab, ABD. Each title contains "ab", but only Abc and ABD
    // begin with it, which separates a prefix match from a match anywhere.
    addRow(1, 0, "xab", 0, 1);
    addRow(2, 1, "Abc", 1, 2);
    addRow(3, 1, "cab", 1, 3);
    addRow(4, 0, "ABD", 1, 4);
    load();
    focus("cab");
    tree.txtSearch->setText("ab");
    tree.txtSearchPropertiesChange();
    EXPECT_EQ(focusedTitle(), "ABD") << "from the focused node on, by prefix, any case";
    struct
    {
        const char* Focused;
        const char* Next;
    } Steps[] = {{"ABD", "xab"}, {"xab", "Abc"}, {"Abc", "cab"}, {"cab", "ABD"}, {"ABD", "ABD"}};
    for (const auto& Step : Steps) {
        EXPECT_EQ(focusedTitle(), Step.Focused);
        tree.btnSearchNextClick();
        EXPECT_EQ(focusedTitle(), Step.Next) << "after " << Step.Focused;
    }
    EXPECT_TRUE(tree.FIsNode);
    tree.txtSearch->setText("c");
    tree.txtSearchPropertiesChange();
    EXPECT_FALSE(tree.FIsNode) << "typing resets the wrap";
    tree.btnSearchClearClick();
    EXPECT_TRUE(tree.txtSearch->text().isEmpty());
}

TEST_F(FrameTreeTest, TheMatchingPartOfATitleIsDrawnInTheSelectionStyle)
{
    addRow(1, 0, "Günlük Satış", 0, 1);
    load();
    tree.resize(600, 300);
    tree.show();
    // A selected row is painted in the highlight colour too, so selection and current node are
    // cleared to make the starting count 0.
    tree.TTree->clearSelection();
    tree.TTree->setCurrentItem(nullptr);
    const QColor Highlight = tree.TTree->palette().color(QPalette::Active, QPalette::Highlight);
    // Counts the pixels that have exactly the highlight colour. The test asks for more than 50 and
    // not for a fixed number, because the painted area depends on the font.
    const auto highlighted = [&] {
        const QImage Image = tree.TTree->viewport()->grab().toImage();
        int Pixels = 0;
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X)
                Pixels += Image.pixelColor(X, Y) == Highlight;
        return Pixels;
    };
    EXPECT_EQ(highlighted(), 0);
    tree.txtSearch->setText("satış");
    EXPECT_GT(highlighted(), 50);
    tree.txtSearch->setText("yok");
    EXPECT_EQ(highlighted(), 0);
}

TEST(FrameTreeNodes, AMadeNodeIsAFreshNodeWithItsImageIndexAndSharesNothingVisible)
{
    const TReportNodeMaker Maker;
    for (const int ImageIndex : {0, 1}) {
        SCOPED_TRACE(ImageIndex);
        QTreeWidgetItem Fresh;
        SetNodeImageIndex(&Fresh, ImageIndex);
        // The node belongs to no tree, so the caller owns it and has to delete it.
        const std::unique_ptr<QTreeWidgetItem> Made(Maker.NewNode(ImageIndex == 0));
        EXPECT_EQ(NodeImageIndex(Made.get()), ImageIndex);
        EXPECT_EQ(Made->flags(), Fresh.flags());
        EXPECT_EQ(Made->type(), Fresh.type());
        EXPECT_EQ(Made->parent(), nullptr);
        for (int Column = 0; Column < TfrmTree::TTreeColumnCount; ++Column) {
            SCOPED_TRACE(Column);
            // The image index can be read although no column holds any display data, so a made
            // node starts without texts.
            EXPECT_FALSE(Made->data(Column, Qt::DisplayRole).isValid());
            EXPECT_EQ(Made->font(Column), Fresh.font(Column));
            // Copies of one QIcon share a cache key, so equal keys mean that both nodes show the
            // same icon.
            EXPECT_EQ(Made->icon(Column).cacheKey(), Fresh.icon(Column).cacheKey());
        }
    }
    // Changing one node leaves the other nodes and the ones made later as they were.
    const std::unique_ptr<QTreeWidgetItem> First(Maker.NewNode(true));
    const std::unique_ptr<QTreeWidgetItem> Second(Maker.NewNode(true));
    First->setText(TfrmTree::TTreeTITLE, "A");
    // Changing the index to 1 also takes away the bold font, as the last line checks, so index and
    // font change together.
    SetNodeImageIndex(First.get(), 1);
    // Made after First was changed: a change that leaked into the maker would show here, while one
    // shared between existing nodes would show in Second.
    const std::unique_ptr<QTreeWidgetItem> Third(Maker.NewNode(true));
    for (QTreeWidgetItem* Other : {Second.get(), Third.get()}) {
        EXPECT_TRUE(Other->text(TfrmTree::TTreeTITLE).isNull());
        EXPECT_EQ(NodeImageIndex(Other), 0);
        EXPECT_TRUE(Other->font(TfrmTree::TTreeTITLE).bold());
    }
    EXPECT_FALSE(First->font(TfrmTree::TTreeTITLE).bold());
}

TEST(FrameTreeSearch, LikeAndHighlightMatches)
{
    // The capital İ has to match a small i, so the comparison follows Turkish letters and not just
    // ASCII case.
    EXPECT_TRUE(TfrmTree::LikeMatch("İstanbul satış", "is%"));
    EXPECT_TRUE(TfrmTree::LikeMatch("Gelir (2024)", "%(20%"));
    // An underscore stands for exactly one character, here the dot. The dot and the bracket in the
    // patterns around it are plain characters and not regular expression signs.
    EXPECT_TRUE(TfrmTree::LikeMatch("a.b", "a_b"));
    EXPECT_FALSE(TfrmTree::LikeMatch("axb", "a.b"));
    EXPECT_FALSE(TfrmTree::LikeMatch("cab", "ab%"));
    // The pair is start and length: "Günlük " takes positions 0 to 6, so "Sat" starts at 7 and is
    // 3 long. The percent sign adds nothing to the length.
    EXPECT_EQ(TfrmTree::SearchMatch("Günlük Satış", "SAT%"), std::pair(7, 3));
    EXPECT_EQ(TfrmTree::SearchMatch("Günlük Satış", "yok"), std::pair(0, 0));
    // (0, 0) means nothing to highlight. A pattern of wildcards alone has no letters to mark, so
    // it gives the same result as a missing text.
    EXPECT_EQ(TfrmTree::SearchMatch("Günlük Satış", "%"), std::pair(0, 0));
}

TEST_F(FrameTreeTest, MovesStoreTheirOwnOrderAndReorderRenumbersAll)
{
    addRow(1, 0, "A", 0, 10);
    addRow(2, 1, "A1", 1, 20);
    addRow(3, 1, "A2", 1, 30);
    addRow(4, 1, "A3", 1, 40);
    addRow(5, 0, "B", 0, 50);
    addRow(6, 0, "Elsewhere", 0, 60, 2);
    load();

    focus("A1");
    tree.ATreeMoveDownExecute();
    EXPECT_EQ(shape(), QStringList({"A", " A2", " A1", " A3", "B"}));
    // Depth first the tree is now A 0, A2 1, A1 2, A3 3, so A1 stores 2. A2 still has 30 in the
    // database, so stored numbers and shown order agree only after Reorder.
    EXPECT_EQ(column(2, "ORDERNO").toInt(), 2) << "its new absolute index";
    EXPECT_EQ(column(3, "ORDERNO").toInt(), 30) << "the others keep theirs";
    tree.ATreeMoveDownExecute();
    tree.ATreeMoveDownExecute(); // already last: nothing
    EXPECT_EQ(shape(), QStringList({"A", " A2", " A3", " A1", "B"}));
    EXPECT_EQ(column(2, "ORDERNO").toInt(), 3);
    focus("A2");
    tree.ATreeMoveUpExecute(); // already first: nothing
    focus("A3");
    tree.ATreeMoveUpExecute();
    EXPECT_EQ(shape(), QStringList({"A", " A3", " A2", " A1", "B"}));
    // The node leaves its category and takes the place just before it, so A3 ends up above A.
    tree.ATreeMoveLeftExecute();
    EXPECT_EQ(shape(), QStringList({"A3", "A", " A2", " A1", "B"}));
    // The statement filters with MASTERGUID NOT IN (...). In SQL a NULL makes that condition
    // unknown as soon as the list has a row, and the report would drop out of the tree.
    EXPECT_EQ(column(4, "MASTERGUID").toString(), QString());
    EXPECT_FALSE(column(4, "MASTERGUID").isNull()) << "a top-level row keeps an empty parent, not NULL";
    EXPECT_EQ(focusedTitle(), "A3");
    tree.ATreeMoveLeftExecute(); // at the top: nothing
    EXPECT_EQ(shape().first(), "A3");

    tree.Reorder();
    // Pairs of row number and expected index. The shown order is A3, A, A2, A1, B, so row 4 gets
    // 0, row 1 gets 1, and so on across the levels.
    for (const auto& [N, Index] : {std::pair(4, 0), {1, 1}, {3, 2}, {2, 3}, {5, 4}})
        EXPECT_EQ(column(N, "ORDERNO").toInt(), Index) << N;
    EXPECT_EQ(column(6, "ORDERNO").toInt(), 60) << "rows not listed keep theirs";
    const QStringList Before = shape();
    load();
    EXPECT_EQ(shape(), Before);
}

TEST_F(FrameTreeTest, ADropIsTakenOnlyByACategory)
{
    addRow(1, 0, "Cat", 0, 1);
    addRow(2, 1, "Sub", 0, 2);
    addRow(3, 0, "Report", 1, 3);
    addRow(4, 0, "Other", 0, 4);
    load();
    // The focused node is the one being dragged; the argument of the drag methods is the target.
    focus("Cat");
    EXPECT_FALSE(tree.TTreeDragOver(node("Report")));
    EXPECT_FALSE(tree.TTreeDragOver(node("Sub"))) << "not into its own descendant";
    EXPECT_FALSE(tree.TTreeDragOver(nullptr));
    // The drop is called although the drag was refused, to show that the drop checks the target
    // itself and changes nothing.
    tree.TTreeDragDrop(node("Report"));
    EXPECT_EQ(shape(), QStringList({"Cat", " Sub", "Report", "Other"}));

    focus("Report");
    EXPECT_TRUE(tree.TTreeDragOver(node("Sub")));
    tree.TTreeDragDrop(node("Sub"));
    EXPECT_EQ(shape(), QStringList({"Cat", " Sub", "  Report", "Other"}));
    EXPECT_EQ(column(3, "MASTERGUID").toString(), guid(2));
    // Report now stands third depth first, after Cat (0) and Sub (1), so its stored order is 2.
    EXPECT_EQ(column(3, "ORDERNO").toInt(), 2);
}

TEST_F(FrameTreeTest, DeletingACategoryKeepsItsChildrensRows)
{
    addRow(1, 0, "Cat", 0, 1);
    addRow(2, 1, "Child", 1, 2);
    addRow(3, 0, "Report", 1, 3);
    load();
    focus("Cat");
    ui.answerNo();
    // Answering No leaves the command by an exception, so nothing after the question runs and all
    // three rows remain.
    EXPECT_THROW(tree.ATreeDeleteNodeExecute(), stop::SilentAbort);
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM RT_REPORTS"), 3);
    ui.answerYes();
    tree.ATreeDeleteNodeExecute();
    // The child disappears from the tree with its category, but only the category's row is
    // deleted. The child's row keeps a parent GUID that no longer exists, so a later load would
    // show it at the top as an orphan.
    EXPECT_EQ(shape(), QStringList({"Report"}));
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM RT_REPORTS"), 2);
    EXPECT_EQ(column(2, "TITLE").toString(), "Child");
    focus("Report");
    ui.answerYes();
    tree.ATreeDeleteNodeExecute();
    // The questions are the refused and the confirmed one for Cat, then the one for Report; a
    // category and a report are asked about in different words.
    ASSERT_EQ(ui.asked().size(), 3);
    EXPECT_EQ(ui.asked()[0].text, "Kırılımı silmek istediğinizden emin misiniz ?");
    EXPECT_EQ(ui.asked()[2].text, "Rapor kaydını silmek istediğinizden emin misiniz ?");
}

TEST_F(FrameTreeTest, ACloneCopiesTheRowUnderANewGuidAndTitle)
{
    addRow(1, 0, "Cat", 0, 1);
    addRow(2, 1, "Satış", 1, 7);
    // Without a WHERE both rows are changed. RPRNAME must hold a value here, or the later check
    // that the copy leaves it NULL would prove nothing.
    FSDM->DBSetup->execute("UPDATE RT_REPORTS SET RPRNAME = 'SATIS', KEYFIELDS = 'ID', DEFAULTFORMAT = 3");
    load();
    focus("Satış");
    ui.cancelInput();
    tree.ATreeCloneReportExecute();
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM RT_REPORTS"), 2);
    // The apostrophe checks that a title is stored intact; in the query below it is doubled as SQL
    // requires.
    ui.answerText("Ali'nin kopyası");
    tree.ATreeCloneReportExecute();
    EXPECT_EQ(ui.asked()[0].caption, "Rapor Çoğalt");
    EXPECT_EQ(ui.asked()[0].text, "Yeni oluşacak rapor için başlık yazınız");
    EXPECT_EQ(ui.asked()[0].detail, "Kopyası - Satış");
    EXPECT_EQ(ui.messageTexts(), QStringList({"Kopya rapor oluşturuldu!"}));
    const db::ResultSet Copy = FSDM->DBSetup->query(
        "SELECT GUID, MASTERGUID, ORDERNO, RPRNAME, KEYFIELDS, DEFAULTFORMAT, SQL, REPORTID FROM RT_REPORTS "
        "WHERE TITLE = 'Ali''nin kopyası'");
    ASSERT_EQ(Copy.rows.size(), 1u);
    const QVariantList& Row = Copy.rows[0];
    // parseGuidText gives a null GUID for text it cannot read, so this checks that the copy's GUID
    // is well formed, and the next line that it is a new one.
    EXPECT_FALSE(db::parseGuidText(Row[0].toString()).isNull());
    EXPECT_NE(Row[0].toString(), guid(2));
    EXPECT_EQ(Row[1].toString(), guid(1));
    EXPECT_EQ(Row[2].toInt(), 7);
    EXPECT_TRUE(Row[3].isNull());
    EXPECT_EQ(Row[4].toString(), "ID");
    EXPECT_EQ(Row[5].toInt(), 3);
    EXPECT_EQ(Row[6].toString(), "SELECT 1 AS A");
    EXPECT_GT(Row[7].toInt(), column(2, "REPORTID").toInt());
    EXPECT_EQ(shape().size(), 2) << "the tree is not reloaded";
}

TEST_F(FrameTreeTest, NewNodesArePlacedByTheFocusedNodeAndStoredOnRename)
{
    addRow(1, 0, "Cat", 0, 1);
    addRow(2, 1, "Report", 1, 2);
    load();
    focus("Report");
    tree.ATreeNewSubNodeExecute();
    EXPECT_EQ(tree.FocusedNode()->parent(), node("Cat")) << "beside a focused report";
    // Kept as a pointer because the test needs this exact node again after the focus has moved to
    // others.
    QTreeWidgetItem* Sub = tree.FocusedNode();
    EXPECT_EQ(Sub->text(TfrmTree::TTreeIMGINDEX), "206");
    EXPECT_EQ(Sub->text(TfrmTree::TTreeREPORTTYPE), "0");
    EXPECT_EQ(Sub->text(TfrmTree::TTreeMASTERGUID), guid(1));
    EXPECT_FALSE(db::parseGuidText(Sub->text(TfrmTree::TTreeGUID)).isNull());
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM RT_REPORTS"), 2) << "stored only when edited or moved";

    focus("Cat");
    tree.ATreeNewNodeExecute();
    EXPECT_EQ(tree.FocusedNode()->parent(), nullptr);
    // Cat is at top-level index 0, so the new category lands right behind the focused one.
    EXPECT_EQ(tree.TTree->indexOfTopLevelItem(tree.FocusedNode()), 1);

    tree.TTree->setCurrentItem(Sub);
    // The frame is shown before the command because the new report's title editor opens at once
    // and the test types into it.
    tree.show();
    tree.ATreeNewReportExecute();
    QTreeWidgetItem* Report = tree.FocusedNode();
    EXPECT_EQ(Report->parent(), Sub);
    auto* Editor = tree.TTree->findChild<QLineEdit*>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_TRUE(tree.isRenaming());
    Editor->setText("Gelir");
    QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Editor, &Enter);
    QApplication::processEvents();
    const QString Guid = Report->text(TfrmTree::TTreeGUID);
    // Looked up by the node's GUID, which exists before the row does and links the two.
    const db::ResultSet Row = FSDM->DBSetup->query(
        "SELECT TITLE, REPORTTYPE, MASTERGUID, MODULEID, ORDERNO FROM RT_REPORTS WHERE GUID = ?", {Guid});
    ASSERT_EQ(Row.rows.size(), 1u);
    EXPECT_EQ(Row.rows[0][0].toString(), "Gelir");
    EXPECT_EQ(Row.rows[0][1].toInt(), 1);
    EXPECT_EQ(Row.rows[0][2].toString(), Sub->text(TfrmTree::TTreeGUID));
    EXPECT_EQ(Row.rows[0][3].toInt(), 1);
    EXPECT_EQ(Row.rows[0][4].toInt(), tree.AbsoluteIndex(Report));
    EXPECT_FALSE(Report->flags() & Qt::ItemIsEditable) << "editing is switched off again";
    EXPECT_FALSE(tree.isRenaming());
}

TEST_F(FrameTreeTest, ANewNodesTitleEditorStoresItOnlyWhenATitleIsEntered)
{
    addRow(1, 0, "Cat", 0, 1);
    load();
    tree.show();
    struct
    {
        const char* Name;
        void (TfrmTree::*Command)();
        const char* Typed; // nullptr: nothing typed
        Qt::Key Key;
        bool Stored;
    } Cases[] = {
        {"new report, Escape", &TfrmTree::ATreeNewReportExecute, nullptr, Qt::Key_Escape, false},
        {"new report, typed and Escape", &TfrmTree::ATreeNewReportExecute, "Gelir", Qt::Key_Escape, false},
        {"new category, typed and Escape", &TfrmTree::ATreeNewNodeExecute, "Gider", Qt::Key_Escape, false},
        {"new report, Enter without a title", &TfrmTree::ATreeNewReportExecute, nullptr, Qt::Key_Return,
         false},
        {"new category, Enter", &TfrmTree::ATreeNewNodeExecute, "Gider", Qt::Key_Return, true},
        {"new report, Enter", &TfrmTree::ATreeNewReportExecute, "Gelir", Qt::Key_Return, true},
    };
    // Every case starts from Cat, so a new report goes below it and a new category beside it.
    // Nodes from cases that store nothing must be gone again, or they would show in the final
    // shape.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        focus("Cat");
        (tree.*Case.Command)();
        // Opens the title editor if the command has not done so itself, so that all cases can end
        // the same way.
        if (!tree.isRenaming()) tree.ATreeRenameExecute();
        // The GUID is taken before the edit ends, because ending it may delete the node;
        // afterwards the node is looked up again and not reached through an old pointer.
        const QString Guid = TfrmTree::NodeGuid(tree.FocusedNode());
        finishEdit(Case.Typed, Case.Key);
        EXPECT_FALSE(tree.isRenaming());
        QTreeWidgetItem* Node = tree.FindNodeByGuid(Guid);
        EXPECT_EQ(Node != nullptr, Case.Stored) << "a node left unnamed goes again";
        EXPECT_EQ(rowsOf(Guid), Case.Stored ? 1 : 0);
        if (!Node) continue;
        EXPECT_EQ(
            Node->text(TfrmTree::TTreeREPORTID),
            value(*FSDM->DBSetup, "SELECT REPORTID FROM RT_REPORTS WHERE GUID = '" + Guid + "'").toString())
            << "the stored row's id";
    }
    EXPECT_EQ(shape(), QStringList({"Cat", " Gelir", "Gider"}));
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM RT_REPORTS"), 3);
}

TEST_F(FrameTreeTest, StoringANodeStoresItsNewParentsAndEscapeKeepsACategoryWithChildren)
{
    addRow(1, 0, "Cat", 0, 1);
    load();
    tree.show();
    focus("Cat");
    tree.ATreeNewNodeExecute();
    QTreeWidgetItem* Parent = tree.FocusedNode();
    const QString ParentGuid = TfrmTree::NodeGuid(Parent);
    // The new category has the focus, so this node goes below it: two nodes deep, and neither has
    // a row yet.
    tree.ATreeNewSubNodeExecute();
    const QString ChildGuid = TfrmTree::NodeGuid(tree.FocusedNode());
    EXPECT_EQ(rowsOf(ParentGuid), 0);

    tree.TTree->setCurrentItem(Parent);
    tree.ATreeRenameExecute();
    // Escape would normally remove a node that was never stored, but here that would take its
    // child along.
    finishEdit("Vazgeçilen", Qt::Key_Escape);
    ASSERT_EQ(tree.FindNodeByGuid(ParentGuid), Parent) << "a new category with children stays";
    ASSERT_TRUE(tree.FindNodeByGuid(ChildGuid));
    EXPECT_EQ(rowsOf(ParentGuid) + rowsOf(ChildGuid), 0);

    tree.TTree->setCurrentItem(tree.FindNodeByGuid(ChildGuid));
    tree.ATreeRenameExecute();
    finishEdit("Alt", Qt::Key_Return);
    EXPECT_EQ(rowsOf(ChildGuid), 1);
    // If only the child were stored, its MASTERGUID would name a row that does not exist, and the
    // next load would show it at the top.
    EXPECT_EQ(rowsOf(ParentGuid), 1) << "the child's parent is stored with it";

    tree.TTree->setCurrentItem(Parent);
    tree.ATreeRenameExecute();
    finishEdit("Yeni ad", Qt::Key_Escape);
    ASSERT_TRUE(tree.FindNodeByGuid(ChildGuid));
    EXPECT_EQ(tree.FindNodeByGuid(ChildGuid)->parent(), tree.FindNodeByGuid(ParentGuid));
    load();
    // Nodes are found again by GUID, since pointers taken before a load need not outlive it.
    ASSERT_TRUE(tree.FindNodeByGuid(ChildGuid));
    EXPECT_EQ(tree.FindNodeByGuid(ChildGuid)->parent(), tree.FindNodeByGuid(ParentGuid)) << "after a reload";
}

TEST_F(FrameTreeTest, EscapeWhileRenamingAStoredNodeKeepsItsTitleAndRow)
{
    // ORDERNO 5 differs from the node's absolute index 0 on purpose: a store writes the index, so
    // 5 proves that nothing was written and 0 that the row was stored.
    addRow(1, 0, "Cat", 0, 5);
    load();
    tree.show();
    focus("Cat");
    tree.ATreeRenameExecute();
    finishEdit("Yeni ad", Qt::Key_Escape);
    EXPECT_EQ(shape(), QStringList{"Cat"});
    EXPECT_EQ(column(1, "TITLE").toString(), "Cat");
    EXPECT_EQ(column(1, "ORDERNO").toInt(), 5) << "not stored";
    tree.ATreeRenameExecute();
    finishEdit("Yeni ad", Qt::Key_Return);
    EXPECT_EQ(column(1, "TITLE").toString(), "Yeni ad");
    EXPECT_EQ(column(1, "ORDERNO").toInt(), 0);
}

TEST_F(FrameTreeTest, ASavedNewReportsNodeTakesItsRowsId)
{
    addRow(1, 0, "Cat", 0, 1);
    load();
    focus("Cat");
    auto Saved = TKrvReportDesigner::CreateNewReport(1, "Kaydedilen", guid(1));
    // Both connections have to be set before SaveReport, and ReportSaved comes after it, since the
    // id the node takes over exists only once the row does.
    Saved->SetCnn(FSDM->DB);
    Saved->SetCnnList(FSDM->DBSetup);
    Saved->SetReportSql("SELECT 1 AS A");
    Saved->SaveReport();
    QTreeWidgetItem* Added = tree.ReportSaved(Saved.get());
    const QString Id =
        value(*FSDM->DBSetup, "SELECT REPORTID FROM RT_REPORTS WHERE TITLE = 'Kaydedilen'").toString();
    // Without this check two empty texts would count as equal below.
    ASSERT_FALSE(Id.isEmpty());
    EXPECT_EQ(Added->text(TfrmTree::TTreeREPORTID), Id);
}

TEST_F(FrameTreeTest, PrepareLoadsTheFocusedReportAndPressesItsDefaultOutput)
{
    addRow(1, 0, "Cat", 0, 1);
    addRow(2, 1, "Report", 1, 2);
    FSDM->DBSetup->execute("UPDATE RT_REPORTS SET DEFAULTFORMAT = 5");
    load();
    focus("Cat");
    EXPECT_FALSE(tree.APrepare->isEnabled());
    // With true the method answers for reports only, so a focused category gives an empty text;
    // with false it returns the GUID of either kind.
    EXPECT_EQ(tree.GetSelectedReportUUID(true), QString());
    EXPECT_EQ(tree.GetSelectedReportUUID(false), guid(1));
    focus("Report");
    EXPECT_TRUE(tree.APrepare->isEnabled());
    EXPECT_EQ(tree.GetSelectedReportUUID(true), guid(2));
    // Moving the focus is enough to load the definition and check its output button; no command is
    // run in between. The stored DEFAULTFORMAT 5 selects button 5, which is the Excel output.
    EXPECT_EQ(tree.Designer()->ReportCaption(), "Report");
    EXPECT_TRUE(tree.btnOutput[5]->isChecked());
    EXPECT_TRUE(tree.btnOutput[5]->font().bold());
    EXPECT_FALSE(tree.btnOutput[0]->font().bold());
    EXPECT_EQ(tree.SelectedReportType(), TKrvReportTypes::tkrvRTExcel);
    EXPECT_FALSE(tree.isLoading());
}

TEST_F(FrameTreeTest, ASavedDefinitionUpdatesOrAddsItsNode)
{
    addRow(1, 0, "Cat", 0, 1);
    addRow(2, 1, "Report", 1, 2);
    load();
    auto Saved = definition();
    // The definition takes the GUID of row 2, so ReportSaved finds the existing node by it and
    // changes the title instead of adding a node.
    Saved->SetReportId(db::parseGuidText(guid(2)));
    Saved->SetReportCaption("Renamed");
    QTreeWidgetItem* Updated = tree.ReportSaved(Saved.get());
    EXPECT_EQ(Updated, node("Renamed"));

    focus("Renamed");
    // Created with an empty parent, so the place of the new node has to come from the focused one.
    auto Fresh = TKrvReportDesigner::CreateNewReport(1, "Yeni Rapor", QString());
    QTreeWidgetItem* Added = tree.ReportSaved(Fresh.get());
    EXPECT_EQ(Added->parent(), node("Cat")) << "under the focused report's parent";
    EXPECT_EQ(Added->text(TfrmTree::TTreeMASTERGUID), guid(1));
    EXPECT_EQ(Added->text(TfrmTree::TTreeREPORTTYPE), "1");
    // Compared as parsed GUIDs, so the spelling of the text does not matter.
    EXPECT_EQ(db::parseGuidText(Added->text(TfrmTree::TTreeGUID)), Fresh->ReportId());
    EXPECT_EQ(tree.FocusedNode(), Added);
}

TEST_F(FrameTreeTest, EditAndNewReportLoadTheDesignFrameAndRaiseTheirEvents)
{
    addRow(1, 0, "Cat", 0, 1);
    addRow(2, 1, "Report", 1, 2);
    TfrmDesign Design;
    tree.PrepareReports(FSDM->DB, &Design, 1, QStringLiteral("DIVEROVIVI"), FSDM->DBSetup, "G1");
    // These lists and Design live in the test body and are destroyed before the tree, which
    // belongs to the fixture, so the handlers below must not be called after the body ends.
    QList<TKrvReportDesigner*> Started, Created;
    tree.OnStartDesign = [&](TKrvReportDesigner* D) { Started << D; };
    tree.OnNewReport = [&](TKrvReportDesigner* D) { Created << D; };

    focus("Report");
    tree.AEditReportExecute();
    ASSERT_EQ(Started.size(), 1);
    EXPECT_EQ(Started[0], tree.Designer());
    EXPECT_EQ(Design.Designer(), tree.Designer());
    EXPECT_EQ(tree.Designer()->ReportCaption(), "Report");
    EXPECT_FALSE(tree.isLoading());

    tree.ANewReportExecute();
    // The new definition replaces the one being edited, and the design frame has to follow: both
    // must point to the same object again.
    ASSERT_EQ(Created.size(), 1);
    EXPECT_EQ(Design.Designer(), tree.Designer());
    EXPECT_TRUE(tree.Designer()->isNew());
    EXPECT_EQ(tree.Designer()->ReportCaption(), "Yeni Rapor");
    EXPECT_EQ(db::guidText(tree.Designer()->MasterGuid()), guid(1)) << "the focused report's parent";
    EXPECT_EQ(tree.Designer()->Cnn(), FSDM->DB);
    EXPECT_EQ(tree.Designer()->CnnList(), FSDM->DBSetup);
    tree.FreeAll();
    EXPECT_EQ(Design.Designer(), nullptr) << "the design frame lets the freed definition go";
}

TEST_F(FrameTreeTest, AnOutputButtonRaisesItsKindAndRunsTheReport)
{
    // The button really runs the report, so the table its SQL reads has to exist with a row in it.
    exec({"CREATE TABLE SATIS (ID INTEGER, AD NVARCHAR(30))", "INSERT INTO SATIS VALUES (1, 'abc')"});
    addRow(1, 0, "Cat", 0, 1);
    addRow(2, 1, "Report", 1, 2);
    FSDM->DBSetup->execute("UPDATE RT_REPORTS SET SQL = 'SELECT ID, AD FROM SATIS'");
    load();
    QList<TKrvReportTypes> Clicked;
    tree.OnReportTypeClick = [&](TKrvReportTypes Type) { Clicked << Type; };
    focus("Report");
    tree.btnOutput[0]->click();
    EXPECT_EQ(Clicked, QList<TKrvReportTypes>({TKrvReportTypes::tkrvRTGrid}));
    EXPECT_TRUE(tree.btnOutput[0]->isChecked());
    EXPECT_TRUE(tree.btnOutput[0]->isDefault());
    TFReportingToolPreview* Preview = nullptr;
    // The tree does not hand out the preview here, so it is searched among the application's
    // top-level windows; hidden ones are skipped.
    for (QWidget* Widget : QApplication::topLevelWidgets())
        if (auto* Found = qobject_cast<TFReportingToolPreview*>(Widget); Found && Found->isVisible())
            Preview = Found;
    ASSERT_NE(Preview, nullptr);
    EXPECT_EQ(Preview->Designer()->ReportCaption(), "Report");
    EXPECT_NE(Preview->Designer(), tree.Designer()) << "the preview runs a copy";
    // Closes the window and carries out its delayed deletion, so that it does not remain among the
    // top-level windows for later tests.
    Preview->close();
    testsupport::flushDeferredDeletes();
}

} // namespace
