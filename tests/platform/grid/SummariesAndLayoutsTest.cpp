/*
 * Tests column summaries and saved grid layouts on views over the fixture's local room dataset.
 * Summaries are checked first as plain calculations over row lists, then as view footers that have
 * to follow edits, filters and reopening. Layouts are saved to bytes or to a section of an ini
 * file and restored into fresh views, which must end up with the same settings. Several tests save
 * again after restoring, since equal text shows that nothing was lost or rewritten on the way.
 * Damaged input has to fail without changing the view.
 */
#include "GridFixture.h"
#include "platform/grid/layout/GridLayout.h"
#include "platform/grid/summary/SummaryCalculator.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ini/IniFile.h"

#include <QHeaderView>
#include <QTableView>
#include <functional>
#include <numeric>

namespace {

using grid::GridTableView;
using grid::SummaryKind;

class SummariesAndLayoutsTest : public gridtest::GridFixture
{
protected:
    // The name is set before the columns are made because column names such as DBGKODU begin with
    // it, and layouts use them as section names. Two views with the same name can therefore
    // exchange layouts. The caller owns the view.
    std::unique_ptr<GridTableView> makeView(const QString& name)
    {
        auto view = std::make_unique<GridTableView>();
        view->setObjectName(name);
        view->setDataSource(&source);
        view->createColumnsForFields();
        return view;
    }

    // Turns room IDs into row numbers. The rooms are numbered from 1 in dataset order, so ID 2 is
    // row 1.
    std::vector<int> rows(std::initializer_list<int> ids) const
    {
        std::vector<int> out;
        for (int id : ids)
            out.push_back(id - 1);
        return out;
    }
};

TEST_F(SummariesAndLayoutsTest, SummariesAgainstHandComputedValues)
{
    const db::Field& fiyat = dataset.fieldByName("FIYAT"); // MONEY: Currency
    ASSERT_EQ(fiyat.kind(), db::FieldKind::Currency);
    // Three prices of 0.10. Comparing with EXPECT_EQ and not with a tolerance is deliberate, since
    // the sum has to be the very double 0.3.
    const QVariant tenths = grid::computeSummary(fiyat, SummaryKind::Sum, rows({2, 3, 4}));
    EXPECT_EQ(tenths.toDouble(), 0.3); // exact, not 0.30000000000000004
    EXPECT_EQ(grid::summaryText(fiyat, {SummaryKind::Sum, "#,##0.00"}, tenths), "0,30");

    std::vector<int> all(10);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_DOUBLE_EQ(grid::computeSummary(fiyat, SummaryKind::Sum, all).toDouble(), 531.4); // C302 is null
    EXPECT_EQ(grid::computeSummary(fiyat, SummaryKind::Count, all).toInt(), 9);
    // 531.4 divided by the nine rooms with a price is 59.04444 and so on; the currency result is
    // rounded to four decimals. Dividing by all ten rooms would give 53.14.
    EXPECT_DOUBLE_EQ(grid::computeSummary(fiyat, SummaryKind::Average, all).toDouble(), 59.0444);
    EXPECT_EQ(grid::computeSummary(fiyat, SummaryKind::Min, all).toDouble(), 0.1);
    EXPECT_EQ(grid::computeSummary(fiyat, SummaryKind::Max, all).toDouble(), 250.0);
    EXPECT_EQ(grid::computeSummary(dataset.fieldByName("ADI"), SummaryKind::Max, all).toString(), "Şato");
    // Room 6 has no price. A sum over nothing but nulls is null and not 0.
    EXPECT_TRUE(grid::computeSummary(fiyat, SummaryKind::Sum, rows({6})).isNull());
    EXPECT_EQ(grid::computeSummary(dataset.fieldByName("KAT"), SummaryKind::Sum, all).toLongLong(), 30);

    // The footer follows the view's filter.
    auto view = makeView("DBG");
    grid::GridColumn* column = view->columns().byFieldName("FIYAT");
    column->setSummary(grid::SummaryPosition::Footer, {SummaryKind::Sum, "#,##0.00"});
    // Floor 2 has rooms 3 and 4 at 0.10 each.
    view->setFilterRowText(view->columns().byFieldName("KAT"), "2");
    EXPECT_EQ(view->footerText(column), "0,20");
}

// The footer keeps its sum between changes: every change of the rows or of
// a value shows in it, a regrouping or a second read changes nothing.
TEST_F(SummariesAndLayoutsTest, FooterSumFollowsEachChangeOfTheRowsAndValues)
{
    auto view = makeView("DBG");
    grid::GridColumn* fiyat = view->columns().byFieldName("FIYAT");
    grid::GridColumn* kat = view->columns().byFieldName("KAT");
    fiyat->setSummary(grid::SummaryPosition::Footer, {SummaryKind::Sum, "#,##0.00"});
    // Writes to the current record, so the dataset must already be in edit or append mode when
    // this is called.
    const auto setFiyat = [this](double value) { dataset.fieldByName("FIYAT").setAsFloat(value); };
    struct Step
    {
        const char* name;
        std::function<void()> change;
        QString footer;
    };
    // Each step starts from the state the one before it left, so the order can't be changed
    // freely. The first room costs 100.10: typing 200.10 raises 531,40 to 631,40, cancelling takes
    // it back and posting keeps it. The appended 8.60 gives 640,00 until it's deleted.
    const Step steps[] = {
        {"first read", [] {}, "531,40"},
        {"grouped", [&] { view->groupBy(kat); }, "531,40"},
        {"ungrouped", [&] { view->ungroupAll(); }, "531,40"},
        {"value typed in an edit", [&] { dataset.edit(), setFiyat(200.10); }, "631,40"},
        {"edit cancelled", [&] { dataset.cancel(); }, "531,40"},
        {"edit posted", [&] { dataset.edit(), setFiyat(200.10), dataset.post(); }, "631,40"},
        {"record appended", [&] { dataset.append(), setFiyat(8.60), dataset.post(); }, "640,00"},
        {"record deleted", [&] { dataset.deleteRecord(); }, "631,40"},
        {"filtered", [&] { view->setFilterRowText(kat, "2"); }, "0,20"},
        {"filter cleared", [&] { view->setFilterRowText(kat, QString()); }, "631,40"},
        {"count instead",
         [&] {
             // A changed kind of summary must replace the kept sum. Ten rooms with one null price
             // count as 9.
             fiyat->setSummary(grid::SummaryPosition::Footer, {SummaryKind::Count, {}});
         },
         "9"},
        {"reopened on other rows",
         [&] {
             // The sum is asked for again before the reopen, so the footer has to follow both the
             // new setting and the new rows. Rooms 7 to 10 add up to 181,00.
             fiyat->setSummary(grid::SummaryPosition::Footer, {SummaryKind::Sum, "#,##0.00"});
             dataset.close();
             dataset.setSql("SELECT * FROM ODA WHERE ID > 6 ORDER BY ID");
             dataset.open();
         },
         "181,00"},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(view->footerText(fiyat), step.footer) << step.name;
        // The second read has to agree with the first, whether it's computed anew or taken from
        // the kept sum.
        EXPECT_EQ(view->footerText(fiyat), step.footer) << step.name << ", read again";
    }
}

TEST_F(SummariesAndLayoutsTest, FooterSumOfACalculatedFieldFollowsItsCalculationAtEachRead)
{
    int factor = 1;
    // Column 0 is the ID, so the field yields the ID times the factor: 1 to 10 add up to 55, and
    // to 110 once the factor is 2. Nothing signals that change, so a kept sum would still show 55.
    dataset.fieldByName("KAT").setCalculation(
        [&factor](const db::Dataset& d, int row) { return d.value(row, 0).toInt() * factor; });
    auto view = makeView("DBG");
    grid::GridColumn* kat = view->columns().byFieldName("KAT");
    kat->setSummary(grid::SummaryPosition::Footer, {SummaryKind::Sum, {}});
    EXPECT_EQ(view->footerText(kat), "55");
    factor = 2; // no change the dataset could tell
    EXPECT_EQ(view->footerText(kat), "110");
}

TEST_F(SummariesAndLayoutsTest, TwoViewsInOneFileEachRewritingOnlyItsOwnSections)
{
    const QString path = folder.filePath("Tnm/FORM2.tnm");
    auto list = makeView("DBG");
    auto detail = makeView("DBD");
    {
        // The block ends this IniFile before the same path is opened by another one, so what's
        // read below comes from the saved file.
        ini::IniFile file(path);
        list->columns().byFieldName("ADI")->setCaption("Oda Adı");
        list->columns().byFieldName("ADI")->setWidth(140);
        list->columns().byFieldName("KAT")->setVisible(false);
        // Moves the third column, ADI, to the front on screen while its index in the column list
        // stays the same. The restored view is checked for that shown position.
        list->tableView()->horizontalHeader()->moveSection(2, 0);
        list->setSorting({{list->columns().byFieldName("KAT"), grid::SortOrder::Descending},
                          {list->columns().byFieldName("KODU"), grid::SortOrder::Ascending}});
        grid::GridLayout::save(*list, file, "DBG");
        detail->columns().byFieldName("KODU")->setWidth(33);
        grid::GridLayout::save(*detail, file, "DBD");
        // The list view is saved a second time after the detail view. Its new caption must replace
        // the old one, and the detail view's width of 33 must survive.
        list->columns().byFieldName("ADI")->setCaption("Değişti");
        grid::GridLayout::save(*list, file, "DBG");
    }
    ini::IniFile file(path);
    EXPECT_EQ(file.readString("DBD/DBDKODU", "Width", {}), "33");
    EXPECT_EQ(file.readString("DBG/DBGADI", "Caption", {}), "Değişti");

    auto restored = makeView("DBG");
    // The restored view starts out different on purpose: ADI is missing and has to be created from
    // the layout, and a second KODU column, named DBGKODU_2, isn't in the layout and has to stay.
    restored->columns().remove(restored->columns().byFieldName("ADI"));
    restored->columns().add("KODU")->setCaption("kept"); // a column the layout lacks stays
    ASSERT_TRUE(grid::GridLayout::restore(*restored, file, "DBG"));
    const grid::GridColumn* adi = restored->columns().byFieldName("ADI");
    ASSERT_NE(adi, nullptr);
    EXPECT_EQ(adi->caption(), "Değişti");
    EXPECT_EQ(adi->width(), 140);
    EXPECT_FALSE(restored->columns().byFieldName("KAT")->isVisible());
    EXPECT_EQ(restored->tableView()->horizontalHeader()->visualIndex(adi->index()), 0);
    const auto sorted = restored->columns().sortedColumns();
    ASSERT_EQ(sorted.size(), 2);
    EXPECT_EQ(sorted[0].column->fieldName(), "KAT");
    EXPECT_EQ(sorted[0].order, grid::SortOrder::Descending);
    EXPECT_NE(restored->columns().byComponentName("DBGKODU_2"), nullptr);
    // The file has no section of this name, which restore reports as false.
    EXPECT_FALSE(grid::GridLayout::restore(*restored, file, "RDBD"));
}

TEST_F(SummariesAndLayoutsTest, AColumnNamedTwiceTakesItsLastSectionAndSortsOnce)
{
    // KODU appears in two sections with different places in the sorting. The later one wins whole,
    // with descending order and place 2, so KAT comes first although KODU began at place 0.
    const QByteArray twice = "[DBG]\r\nVersion=1\r\n"
                             "[DBG/DBGKODU]\r\nFieldName=KODU\r\nSortOrder=1\r\nSortIndex=0\r\n"
                             "[DBG/DBGKAT]\r\nFieldName=KAT\r\nSortOrder=2\r\nSortIndex=1\r\n"
                             "[DBG/KOPYA]\r\nFieldName=KODU\r\nSortOrder=2\r\nSortIndex=2\r\n";
    auto view = makeView("DBG");
    ASSERT_TRUE(grid::GridLayout::restoreFromBytes(*view, twice));
    const QList<grid::SortedColumn> sorted = view->columns().sortedColumns();
    ASSERT_EQ(sorted.size(), 2);
    EXPECT_EQ(sorted[0].column->fieldName(), "KAT");
    EXPECT_EQ(sorted[1].column->fieldName(), "KODU");
    EXPECT_EQ(sorted[1].order, grid::SortOrder::Descending);

    const QByteArray saved = grid::GridLayout::saveToBytes(*view);
    auto again = makeView("DBG");
    ASSERT_TRUE(grid::GridLayout::restoreFromBytes(*again, saved));
    EXPECT_EQ(grid::GridLayout::saveToBytes(*again), saved);
}

// Whatever a layout read, saving it, restoring that and saving again gives the same text.
TEST_F(SummariesAndLayoutsTest, SaveRestoreSaveGivesTheSameText)
{
    // Layouts with repeated fields, repeated sections, shared or skipped sort places, and blanks
    // in a caption. The names also serve as file names, so two cases must not share one.
    const struct
    {
        const char* name;
        QByteArray layout;
    } cases[] = {
        {"SortedTwiceFirstPlace", "[DBG]\r\nVersion=1\r\n"
                                  "[DBG/DBGKODU]\r\nFieldName=KODU\r\nSortOrder=1\r\nSortIndex=1\r\n"
                                  "[DBG/KOPYA]\r\nFieldName=KODU\r\nSortOrder=0\r\nSortIndex=-1\r\n"},
        {"SortedOnceUnsortedLater", "[DBG]\r\nVersion=1\r\n"
                                    "[DBG/DBGKAT]\r\nFieldName=KAT\r\nSortOrder=1\r\nSortIndex=0\r\n"
                                    "[DBG/DBGKODU]\r\nFieldName=KODU\r\nSortOrder=2\r\nSortIndex=1\r\n"
                                    "[DBG/KOPYA]\r\nFieldName=KODU\r\nSortOrder=0\r\n"},
        {"SameSectionTwice", "[DBG]\r\nVersion=1\r\n"
                             "[DBG/DBGKAT]\r\nFieldName=KAT\r\nSortOrder=1\r\nSortIndex=0\r\n"
                             "[DBG/DBGKODU]\r\nFieldName=KODU\r\nSortOrder=1\r\nSortIndex=1\r\n"
                             "[DBG/DBGKAT]\r\nFieldName=KAT\r\nSortOrder=0\r\n"},
        {"GroupedTwice", "[DBG]\r\nVersion=1\r\n"
                         "[DBG/DBGKODU]\r\nFieldName=KODU\r\nGroupIndex=0\r\nSortOrder=1\r\nSortIndex=1\r\n"
                         "[DBG/DBGKAT]\r\nFieldName=KAT\r\nSortOrder=1\r\nSortIndex=0\r\n"
                         "[DBG/KOPYA]\r\nFieldName=KODU\r\nGroupIndex=0\r\nSortOrder=2\r\nSortIndex=2\r\n"},
        {"TwiceAtOnePlace", "[DBG]\r\nVersion=1\r\n"
                            "[DBG/DBGKODU]\r\nFieldName=KODU\r\nSortOrder=1\r\nSortIndex=1\r\n"
                            "[DBG/KOPYA]\r\nFieldName=KODU\r\nSortOrder=1\r\nSortIndex=1\r\n"},
        {"Gap", "[DBG]\r\nVersion=1\r\n"
                "[DBG/DBGKODU]\r\nFieldName=KODU\r\nSortOrder=1\r\nSortIndex=3\r\n"},
        {"CaptionBlanks", "[DBG]\r\nVersion=1\r\n"
                          "[DBG/DBGKODU]\r\nFieldName=KODU\r\nCaption=  Oda  Kodu  \r\n"},
    };
    for (const auto& c : cases) {
        auto first = makeView("DBG");
        ASSERT_TRUE(grid::GridLayout::restoreFromBytes(*first, c.layout)) << c.name;
        // The comparison starts from this first save and not from the input, which may be
        // irregular and needn't come back as written. From here on the text has to stay fixed.
        const QByteArray saved = grid::GridLayout::saveToBytes(*first);
        auto again = makeView("DBG");
        ASSERT_TRUE(grid::GridLayout::restoreFromBytes(*again, saved)) << c.name;
        EXPECT_EQ(grid::GridLayout::saveToBytes(*again).toStdString(), saved.toStdString()) << c.name;
        // The same through a layout file.
        const QString path = folder.filePath(QStringLiteral("Tnm/%1.tnm").arg(QLatin1String(c.name)));
        {
            ini::IniFile file(path);
            grid::GridLayout::save(*first, file, "DBG");
        }
        // Restoring from the file has to lead to the same bytes as restoring from bytes, so the
        // two ways of storing can't drift apart.
        ini::IniFile file(path);
        auto fromFile = makeView("DBG");
        ASSERT_TRUE(grid::GridLayout::restore(*fromFile, file, "DBG")) << c.name;
        EXPECT_EQ(grid::GridLayout::saveToBytes(*fromFile).toStdString(), saved.toStdString()) << c.name;
    }
}

// A caption comes back from bytes as from a layout file: blanks around it
// dropped, other white space kept.
TEST_F(SummariesAndLayoutsTest, CaptionsKeepTheirBlanksFromBytesAsFromAFile)
{
    // Ordinary blanks, a no-break space, an ideographic space, tabs and a form feed. They tell a
    // trim of plain blanks from one that removes other white space too.
    const QString captions[] = {QStringLiteral("  Oda  Kodu  "), QStringLiteral("Oda\u00A0"),
                                QStringLiteral("\u3000Kat"), QStringLiteral("\tKat\t"),
                                QStringLiteral("Kat\f")};
    int n = 0;
    for (const QString& caption : captions) {
        auto view = makeView("DBG");
        view->columns().byFieldName("KODU")->setCaption(caption);
        const QString path = folder.filePath(QStringLiteral("Tnm/C%1.tnm").arg(++n));
        {
            ini::IniFile file(path);
            grid::GridLayout::save(*view, file, "DBG");
        }
        ini::IniFile file(path);
        auto fromFile = makeView("DBG");
        ASSERT_TRUE(grid::GridLayout::restore(*fromFile, file, "DBG"));
        auto fromBytes = makeView("DBG");
        ASSERT_TRUE(grid::GridLayout::restoreFromBytes(*fromBytes, grid::GridLayout::saveToBytes(*view)));
        // The caption from the file is the reference. The test asks that both routes agree and
        // doesn't spell out the expected text.
        const QString viaFile = fromFile->columns().byFieldName("KODU")->caption();
        EXPECT_EQ(fromBytes->columns().byFieldName("KODU")->caption().toStdString(), viaFile.toStdString())
            << n;
    }
}

TEST_F(SummariesAndLayoutsTest, BytesCarryFilterAndSummariesOnRequestAndBadLayoutsChangeNothing)
{
    auto view = makeView("RDBD");
    view->columns().byFieldName("FIYAT")->setSummary(grid::SummaryPosition::Footer,
                                                     {SummaryKind::Sum, "0.00"});
    view->setFilterRowText(view->columns().byFieldName("KAT"), "3");
    // Filter and summaries are left out unless both options are given, on saving as well as on
    // restoring. The plain view below reads the same bytes without them and must stay unfiltered
    // and without a footer.
    const grid::GridLayoutOptions all{.filter = true, .summaries = true};
    const QByteArray bytes = grid::GridLayout::saveToBytes(*view, all);

    auto other = makeView("RDBD");
    ASSERT_TRUE(grid::GridLayout::restoreFromBytes(*other, bytes, all));
    EXPECT_EQ(other->filterCriteria().filterText(), "[KAT] = 3");
    // Two rooms are on floor 3, so the restored filter is in force and not just stored.
    EXPECT_EQ(other->visibleRowCount(), 2);
    EXPECT_EQ(other->columns().byFieldName("FIYAT")->summary(grid::SummaryPosition::Footer).kind,
              SummaryKind::Sum);

    auto plain = makeView("RDBD");
    grid::GridLayout::restoreFromBytes(*plain, bytes);
    EXPECT_TRUE(plain->filterCriteria().isEmpty());
    EXPECT_EQ(plain->columns().byFieldName("FIYAT")->summary(grid::SummaryPosition::Footer).kind,
              SummaryKind::None);

    // A field the dataset lacks is skipped; the rest applies.
    QByteArray missing = bytes;
    // The layout now names a field the dataset doesn't have. Restoring reports it in the list of
    // skipped fields and makes no column for it.
    missing.replace("FieldName=ADI", "FieldName=YOKALAN");
    auto skipping = makeView("RDBD");
    skipping->columns().remove(skipping->columns().byFieldName("ADI"));
    grid::GridLayout::restoreFromBytes(*skipping, missing);
    EXPECT_EQ(grid::GridLayout::lastSkippedFields(), QStringList{"YOKALAN"});
    EXPECT_EQ(skipping->columns().byFieldName("YOKALAN"), nullptr);

    // Five kinds of damage: a width that isn't a number, an empty field name, a sort order out of
    // range, a value ahead of the first section, and an unfinished filter. Each case edits its own
    // copy, because replace changes the array in place.
    for (const QByteArray& damaged :
         {QByteArray(bytes).replace("Width=64", "Width=wide"),
          QByteArray(bytes).replace("FieldName=KODU", "FieldName="),
          QByteArray(bytes).replace("SortOrder=0", "SortOrder=7"), QByteArray("Width=1\r\n[RDBD]\r\n"),
          QByteArray(bytes).replace("Filter=[KAT] = 3", "Filter=[KAT] = ")}) {
        auto target = makeView("RDBD");
        // A width set by hand serves as a marker. If the restore applied columns before finding
        // the damage, 77 would be overwritten, so the whole layout has to be checked first, the
        // filter included.
        target->columns().byFieldName("KODU")->setWidth(77);
        EXPECT_THROW(grid::GridLayout::restoreFromBytes(*target, damaged, all), grid::GridLayoutError);
        EXPECT_EQ(target->columns().byFieldName("KODU")->width(), 77);
        EXPECT_TRUE(target->filterCriteria().isEmpty());
    }
}

} // namespace
