/*
 * Checks the import of .rpr text files, whose layout gives a new report its SQL, title and grid
 * columns. A test writes its lines to a file in the fixture's folder, imports it and compares the
 * grid design it gets. Columns come from three neighbouring lines: captions, dashes that mark the
 * widths, and field names. Bad layouts, other file types and a cancelled file choice give a null
 * report.
 */
#include "reporting/ReportToolFixture.h"

#include "reporting/tool/definition/Report.Designer.h"

namespace {

class RprImportTest : public ReportToolFixture
{
protected:
    std::unique_ptr<TKrvReportDesigner> import(const QStringList& Lines)
    {
        // The lines end in CRLF, the last one too, and the text is stored as UTF-8.
        folder.writeFile("RPR/MUSTERI.rpr", (Lines.join("\r\n") + "\r\n").toUtf8());
        return TKrvReportDesigner::CreateNewReportFromRprFile(1, folder.filePath("RPR/MUSTERI.rpr"),
                                                              QString());
    }
    static QString design(const TKrvReportDesigner& Report)
    {
        // The design starts with the three-byte UTF-8 mark, which is checked here and cut off so
        // that the cases can compare plain text.
        EXPECT_TRUE(Report.GridDesign().startsWith("\xEF\xBB\xBF"));
        return QString::fromUtf8(Report.GridDesign().mid(3));
    }
};

TEST_F(RprImportTest, ColumnsTitleAndSqlComeFromTheLayout)
{
    auto Report = import({"select a,b from t order by a", "", "   MÜŞTERİ LİSTESİ", "Kod    Adı",
                          "------ ----------", "^KOD:6 ADI]", ""});
    ASSERT_TRUE(Report);
    EXPECT_EQ(Report->ReportSqlText(), QStringLiteral("select a,b from t "))
        << "cut before ORDER BY, blank kept";
    // The blanks that centre the title in the layout are trimmed.
    EXPECT_EQ(Report->ReportCaption(), QStringLiteral("MÜŞTERİ LİSTESİ"));
    EXPECT_EQ(Report->RprName(), QStringLiteral("MUSTERI.rpr"));
    EXPECT_TRUE(Report->isNew());
    EXPECT_TRUE(Report->isDesigned());
    EXPECT_EQ(Report->Aktif_Modul, 1);
    // Index is not the column's place in the grid: the second column has 7, after the six lines of
    // KOD's section, and its ID is one higher. The markers around the names and the width after
    // the colon are dropped.
    EXPECT_EQ(design(*Report),
              QStringLiteral("[KOD]\r\nIndex=1\r\nID=2\r\nCaption=Kod\r\nFieldName=KOD\r\nVisible=1\r\n"
                             "[ADI]\r\nIndex=7\r\nID=8\r\nCaption=Adı\r\nFieldName=ADI\r\nVisible=1\r\n"));
}

TEST_F(RprImportTest, EdgeCasesOfTheDashedLines)
{
    // In the first case the field under the first dashes is blank, so SOY opens the design and
    // gets Index 1. In the second, the dashes follow the SQL directly, which makes that line the
    // caption line.
    struct Case
    {
        const char* Name;
        QStringList Lines;
        QString Design;
    } Cases[] = {
        {"a blank field adds no section",
         {"select 1", "AD  SOYAD", "--- -----", "    ~SOY"},
         "[SOY]\r\nIndex=1\r\nID=2\r\nCaption=SOYAD\r\nFieldName=SOY\r\nVisible=1\r\n"},
        {"the second line takes its captions from the SQL line",
         {"selectx", "-------", "+ALAN"},
         "[ALAN]\r\nIndex=1\r\nID=2\r\nCaption=selectx\r\nFieldName=ALAN\r\nVisible=1\r\n"},
        {"width and marker",
         {"select 1", "Ad", "------", "^AD:20"},
         "[AD]\r\nIndex=1\r\nID=2\r\nCaption=Ad\r\nFieldName=AD\r\nVisible=1\r\n"},
    };
    for (const Case& C : Cases) {
        auto Report = import(C.Lines);
        ASSERT_TRUE(Report) << C.Name;
        EXPECT_EQ(design(*Report), C.Design) << C.Name;
    }
}

TEST_F(RprImportTest, ADashedLastLineGivesAClearError)
{
    EXPECT_FALSE(import({"select 1", "Ad", "------"}));
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts()[0].contains("3. satır")) << ui.messageTexts()[0].toStdString();
}

TEST_F(RprImportTest, OnlyRprFilesAreImported)
{
    folder.writeFile("RPR/X.txt", "select 1\r\n");
    EXPECT_FALSE(TKrvReportDesigner::CreateNewReportFromRprFile(1, folder.filePath("RPR/X.txt"), QString()));
    // An empty path makes the import ask for a file, and the scripted answer cancels it.
    ui.cancelFile();
    EXPECT_FALSE(TKrvReportDesigner::CreateNewReportFromRprFile(1, QString(), QString()));
}

} // namespace
