/*
 * Checks two stages of one path: how a text template's band line becomes column descriptions, and
 * how a report host turns those columns into a design it can prepare and export. The parser tests
 * fill a TTemplateLayoutState directly. The host tests take a host from PrepareForm, which binds
 * the fixture's in-memory rows as frDB, set TSRFile and call Duzenle, which reads the template and
 * rebuilds the design. The template has to be written and TSRFile set before Duzenle runs. The
 * temporary folder and the ReportConditionsText global are shared state.
 */
#include "reporting/ReportingFixture.h"

#include "core/state/ProgramGlobals.h"
#include "platform/report/ReportError.h"
#include "platform/report/data/MemoryDataSet.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/Report.h"
#include "platform/report/model/Units.h"
#include "reporting/hosts/FastReport5.h"
#include "reporting/hosts/TemplateLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QProcess>

namespace {

using report::FieldKind;

// One band marker and the column it must yield. The texts are UTF-8, because one marker holds the
// euro sign. The flag total is compared with the column's AltToplam, while group says whether the
// state's GrupAlani must carry the field name or stay empty.
struct MarkerCase
{
    const char* name;
    const char* marker;
    const char* field;
    const char* alignment;
    const char* format;
    bool total;
    bool group;
};

class TemplateBandTest : public testing::TestWithParam<MarkerCase>
{
};

// Wraps the marker in braces, so that it makes up the whole band, and reads back the single
// column. The null data set means that the field name can come from the marker text alone.
TEST_P(TemplateBandTest, MarkerKinds)
{
    const MarkerCase& c = GetParam();
    TTemplateLayoutState state;
    const QString marker = QString::fromUtf8(c.marker);
    // The caption line starts with a blank because the band's opening brace takes the first
    // character, so CAP stands exactly over the marker. The caption is padded to the marker's
    // length: "[$X]" gives "CAP " with 4 characters.
    ParseTemplateBand(state, QStringLiteral("{") + marker + QStringLiteral("}"),
                      QStringLiteral(" ") + QStringLiteral("CAP").leftJustified(marker.size()), nullptr);
    // AlanSayisi is the index of the last column and not a count, so 0 means one column. It is
    // asserted because the checks below read Alanlar[0].
    ASSERT_EQ(state.AlanSayisi, 0);
    const AlanR& column = state.Alanlar[0];
    EXPECT_EQ(column.AlanAdi, QString::fromUtf8(c.field));
    EXPECT_EQ(column.Alignment, QString::fromUtf8(c.alignment));
    EXPECT_EQ(column.DFormat, QString::fromUtf8(c.format));
    EXPECT_EQ(column.AltToplam, c.total);
    EXPECT_EQ(state.GrupAlani, c.group ? column.AlanAdi : QString());
    // The width counts brackets and padding in characters, not bytes: "[TARIH:D ]" is 10 wide, and
    // "[€X]" is 4 although its UTF-8 form takes 6 bytes.
    EXPECT_EQ(column.GenisLik, marker.size());
}

// A digit after ~ or | sets the decimals and is not part of the name: 1 ends the format in ".#", 4
// in ".####". The signs ~, $ and + ask for a total, while |, € and > only align to the right. A
// suffix such as :N or :D is cut from the name, and ^ makes the field the group field. The names
// become parts of test names, so they must stay unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Markers, TemplateBandTest,
    testing::Values(MarkerCase{"Tilde1", "[~1X]", "X", "Right", "###,###.#", true, false},
                    MarkerCase{"Bar3", "[|3X]", "X", "Right", "###,###.###", false, false},
                    MarkerCase{"Tilde4", "[~4X ]", "X", "Right", "###,###.####", true, false},
                    MarkerCase{"Dollar", "[$X]", "X", "Right", "###,###.##", true, false},
                    MarkerCase{"Euro", "[€X]", "X", "Right", "###,###.##", false, false},
                    MarkerCase{"Greater", "[>X]", "X", "Right", "###,###", false, false},
                    MarkerCase{"Plus", "[+X:N]", "X", "Right", "###,###", true, false},
                    MarkerCase{"Caret", "[^X]", "X", "Left", "", false, true},
                    MarkerCase{"Typed", "[TARIH:D ]", "TARIH", "Left", "", false, false},
                    MarkerCase{"Underscore", "[_KOD]", "KOD", "Left", "", false, false}),
    [](const testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.name); });

TEST(TemplateLayout, TwoColumnsWithCaptionsAndTotal)
{
    TTemplateLayoutState state;
    // Markers padded to 14 characters each; captions two lines above the band.
    state.TasarimSatirlari = {QString(),
                              QStringLiteral("      MÜŞTERİ LİSTESİ"),
                              QString(),
                              QStringLiteral(" Adı            Tutar"),
                              QStringLiteral(" -------------- --------------"),
                              QStringLiteral("{") + QStringLiteral("[NAME").leftJustified(13) +
                                  QStringLiteral("] ") + QStringLiteral("[~2AMOUNT").leftJustified(13) +
                                  QStringLiteral("]}")};
    // The columns are matched with their captions by position. The first marker fills characters 1
    // to 14 after the brace and a blank follows, so the second starts at character 16, and the
    // caption line two lines above is laid out to the same positions.
    AlanlariBelirle(state, nullptr);
    EXPECT_EQ(state.RaporBaslik, QStringLiteral("MÜŞTERİ LİSTESİ"));
    // Two columns, since the value is the last index.
    ASSERT_EQ(state.AlanSayisi, 1);
    EXPECT_EQ(state.Alanlar[0].AlanAdi, QStringLiteral("NAME"));
    EXPECT_EQ(state.Alanlar[0].GenisLik, 14);
    EXPECT_EQ(state.Alanlar[0].Alignment, QStringLiteral("Left"));
    EXPECT_FALSE(state.Alanlar[0].AltToplam);
    EXPECT_EQ(state.Alanlar[1].AlanAdi, QStringLiteral("AMOUNT"));
    EXPECT_EQ(state.Alanlar[1].GenisLik, 14);
    // The 2 in "[~2AMOUNT" ends up as two decimals in the format, and the name checked above is
    // AMOUNT without it.
    EXPECT_EQ(state.Alanlar[1].DFormat, QStringLiteral("###,###.##"));
    EXPECT_TRUE(state.Alanlar[1].AltToplam);
    EXPECT_EQ(state.Alanlar[0].KolonBaslik, QStringLiteral("Adı"));
}

TEST(TemplateLayout, FieldByNumberNamesTheThirdField)
{
    report::MemoryDataSet data;
    data.addField(QStringLiteral("A"), FieldKind::String);
    data.addField(QStringLiteral("B"), FieldKind::String);
    data.addField(QStringLiteral("TUTAR"), FieldKind::Float);
    TTemplateLayoutState state;
    // Numbers count from zero, so .02 picks the third field, TUTAR. With three fields .09 lies
    // past the end, and the column then keeps an empty name; nothing is thrown.
    ParseTemplateBand(state, QStringLiteral("{[.02] [.09]}"), QString(), &data);
    EXPECT_EQ(state.Alanlar[0].AlanAdi, QStringLiteral("TUTAR"));
    EXPECT_EQ(state.Alanlar[1].AlanAdi, QString());
}

TEST(TemplateLayout, ColumnWidthRoundsHalvesToEven)
{
    // 5 * 0.5 = 2.5 goes down to the even 2, while 7 * 0.5 = 3.5 goes up to the even 4. Rounding
    // halves away from zero would give 3 for the first. 10 * 1.26 = 12.6 is no half and rounds to
    // 13 as usual.
    EXPECT_EQ(ScaledColumnWidth(5, 0.5), 2);
    EXPECT_EQ(ScaledColumnWidth(7, 0.5), 4);
    EXPECT_EQ(ScaledColumnWidth(10, 1.26), 13);
}

// Gives the host tests an FR3 folder for the saved design, one OTEL row, and a two-row data set
// that the tests bind to their hosts.
class ReportHostTest : public ReportingFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the lines below already use its folder and its
        // database.
        ReportingFixture::SetUp();
        QDir(folder.path()).mkpath(QStringLiteral("FR3"));
        exec({QStringLiteral(
                  "CREATE TABLE OTEL (OTEL NVARCHAR(60), ODASAYI INT, KISISAYI INT, UNVAN NVARCHAR(60))"),
              QStringLiteral("INSERT INTO OTEL VALUES ('OTEL KORVANA', 10, 20, 'KORVANA')")});
        data.addField(QStringLiteral("NAME"), FieldKind::String);
        data.addField(QStringLiteral("AMOUNT"), FieldKind::Float);
        // The names hold Turkish letters outside Latin-1, so a wrong encoding on the way to the
        // PDF shows. The two amounts add up to 1244.75, the total the PDF test looks for.
        data.addRow({QStringLiteral("Ayşe Öztürk"), 1234.5});
        data.addRow({QStringLiteral("Çağrı"), 10.25});
    }

    // A template whose band holds columns of the given total width.
    void writeWideTemplate(const QString& Name, int NameWidth)
    {
        // NameWidth is the whole width of the NAME column, brackets included: the text is padded
        // to NameWidth - 1 and the closing bracket adds one. It must be at least 6, as padding
        // never shortens "[NAME". The AMOUNT column is always 11 + 1 = 12 characters.
        const QString band = QStringLiteral("{") + QStringLiteral("[NAME").leftJustified(NameWidth - 1) +
                             QStringLiteral("] ") + QStringLiteral("[~AMOUNT").leftJustified(11) +
                             QStringLiteral("]}");
        // The title comes first and the captions stand two lines above the band, the places where
        // the layout reader expects them.
        writeLayout(Name, {QStringLiteral(" SATIŞ RAPORU"), QString(), QStringLiteral(" Ad"),
                           QStringLiteral(" --"), band});
    }

    // Hosts hold a pointer to this set. It is a fixture member and the hosts are locals of the
    // tests, so it outlives them.
    report::MemoryDataSet data;
};

TEST_F(ReportHostTest, PrepareFormKeepsIdsDatesAndDataSets)
{
    // The caller owns the host that PrepareForm returns, hence the unique_ptr.
    std::unique_ptr<TFFastReport5> host(
        TFFastReport5::PrepareForm({QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("12")},
                                   QDate(2024, 1, 1), QDate(2024, 1, 31), &data));
    EXPECT_EQ(host->objectName(), QStringLiteral("FFastReport5"));
    EXPECT_EQ(host->BoundDataSet(QStringLiteral("frDB")), &data);
    EXPECT_EQ(host->BoundDataSet(QStringLiteral("frDB2")), nullptr);
    report::ExpressionContext context;
    // An expression evaluated outside a report run knows nothing of the host by itself. It needs
    // both the host's function table and its variable callback before names such as GetRecordIds
    // can be resolved.
    context.setFunctions(&host->fr->functions());
    context.setVariableCallback(host->fr->variableCallback());
    EXPECT_EQ(context.evaluate(QStringLiteral("GetRecordIds")).toString(), QStringLiteral("5,9,12"));
    // Ids are indexed from zero: 1 gives the second id, "9", and a call without an argument gives
    // the first. Three ids end at index 2, so GetRecordId(3) below must throw and not return an
    // empty text.
    EXPECT_EQ(context.evaluate(QStringLiteral("GetRecordId(1)")).toString(), QStringLiteral("9"));
    EXPECT_EQ(context.evaluate(QStringLiteral("GetRecordId")).toString(), QStringLiteral("5"));
    EXPECT_EQ(context.evaluate(QStringLiteral("FilterEndDate")).toDate(), QDate(2024, 1, 31));
    EXPECT_THROW(context.evaluate(QStringLiteral("GetRecordId(3)")), report::ExpressionError);
    // The function is declared as Yaziyla and looked up in capitals, so the lookup must ignore
    // case.
    EXPECT_EQ(host->fr->functions().find(QStringLiteral("YAZIYLA"))->declaration,
              QStringLiteral("function Yaziyla(Sayi:Extended):string"));
}

TEST_F(ReportHostTest, BuiltInDesignHasTheNamedParts)
{
    std::unique_ptr<TFFastReport5> host(TFFastReport5::PrepareForm({}, QDate(), QDate(), &data));
    // Bands and memos are found by these names, also by the Duzenle tests below, so renaming a
    // part of the built-in design breaks such lookups. EXPECT instead of ASSERT lets one run list
    // every missing name.
    for (const char* name :
         {"Page1", "ReportTitle1", "Memo1",  "Unvan1",       "PageHeader1", "Kosullar", "MasterData1",
          "Memo4", "PageFooter1",  "Memo36", "Yetkili",      "Memo34",      "Header1",  "Footer1",
          "Memo3", "GroupHeader1", "GMemo",  "GroupFooter1", "Memo2",       "Memo5"})
        EXPECT_NE(host->fr->findComponent(QString::fromLatin1(name)), nullptr) << name;
    for (const char* style : {"Title", "Header", "Group header", "Data", "Group footer", "Header line"})
        EXPECT_NE(host->fr->style(QString::fromLatin1(style)), nullptr) << style;
}

// The built-in title reads: its white text lies on a fill, and the date and
// the time under it both fit their memo.
TEST_F(ReportHostTest, BuiltInTitleIsLegibleAndShowsTheWholeDateAndTime)
{
    std::unique_ptr<TFFastReport5> host(TFFastReport5::PrepareForm({}, QDate(), QDate(), &data));
    ASSERT_TRUE(host->fr->prepare());
    ASSERT_FALSE(host->fr->preparedReport()->isEmpty());
    const report::PreparedPage& page = host->fr->preparedReport()->pages().first();
    // Returns the first item of that name on the page, or null. The pointer leads into the
    // prepared page itself and is valid only while the host keeps that prepared report.
    const auto item = [&page](const char* name) -> const report::PreparedItem* {
        for (const report::PreparedItem& each : page.items)
            if (each.objectName == QLatin1String(name)) return &each;
        return nullptr;
    };
    const report::PreparedItem* title = item("Memo1");
    ASSERT_NE(title, nullptr);
    // Both checks are needed: a fully transparent fill can still carry a colour that differs from
    // the font's.
    EXPECT_NE(title->fill.alpha(), 0) << "a fill under the white text";
    EXPECT_NE(title->fill.rgb(), title->font.color.rgb());

    const report::PreparedItem* stamp = item("Memo5");
    ASSERT_NE(stamp, nullptr);
    // Exactly one line break means two lines, the date and the time below it.
    ASSERT_EQ(stamp->text.count(u'\n'), 1) << stamp->text.toStdString();
    QFont font(stamp->font.family);
    font.setPointSizeF(stamp->font.size);
    const QFontMetricsF metrics(font);
    // The box is 1e6 high so that it cannot limit the measured text. The memo's vertical gap
    // counts twice, above and below the text.
    const double needed =
        metrics.boundingRect(QRectF(0, 0, stamp->rect.width(), 1e6), Qt::AlignRight, stamp->text).height() +
        2 * report::kMemoGapY;
    EXPECT_GE(stamp->rect.height(), needed) << "the time under the date is not cut";
}

TEST_F(ReportHostTest, DuzenleBuildsColumnsPortraitAndLandscape)
{
    struct Case
    {
        int nameWidth;
        report::Orientation orientation;
        double units;
    };
    // The two cases sit on either side of the limit: 127 + 12 = 139 characters of markers still
    // give a portrait page, 128 + 12 = 140 give a landscape one.
    for (const Case& c :
         {Case{127, report::Orientation::Portrait, 718}, Case{128, report::Orientation::Landscape, 1060}}) {
        SCOPED_TRACE(c.nameWidth);
        writeWideTemplate(QStringLiteral("SATIS.LST"), c.nameWidth);
        // Without this the second pass would find the design saved by the first. Removing it also
        // makes the exists check below prove that this pass wrote the file.
        QFile::remove(folder.filePath(QStringLiteral("FR3/Sablon.FR3")));
        std::unique_ptr<TFFastReport5> host(TFFastReport5::PrepareForm({}, QDate(), QDate(), &data));
        host->TSRFile = QStringLiteral("SATIS.LST");
        // Filled beforehand to show that Duzenle empties the global, so the text cannot leak into
        // the next report.
        ReportConditionsText = QStringLiteral("Koşul");
        host->Duzenle();
        EXPECT_TRUE(ReportConditionsText.isEmpty());
        EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("FR3/Sablon.FR3"))));
        auto* page = host->fr->findObject<report::ReportPage>(QStringLiteral("Page1"));
        EXPECT_EQ(page->orientation(), c.orientation);
        auto* header = host->fr->findObject<report::Band>(QStringLiteral("Header1"));
        ASSERT_EQ(header->objects().size(), 2);
        const double total = header->objects()[0]->width() + header->objects()[1]->width() + 3;
        EXPECT_NEAR(total, c.units, 1.0);
        EXPECT_EQ(host->fr->findObject<report::MemoView>(QStringLiteral("Memo1"))->text(),
                  QStringLiteral("SATIŞ RAPORU"));
        // The built-in design has a GroupHeader1. No marker of this template starts with ^, so
        // Duzenle must have taken the band out.
        EXPECT_EQ(host->fr->findComponent(QStringLiteral("GroupHeader1")), nullptr);
        auto* footer = host->fr->findObject<report::Band>(QStringLiteral("Footer1"));
        QStringList footerTexts;
        for (auto* object : footer->objects())
            if (auto* memo = qobject_cast<report::MemoView*>(object)) footerTexts << memo->text();
        // The ~ in front of AMOUNT asks for a total, which becomes a SUM over the rows of
        // MasterData1. Other objects in the footer are skipped by the cast above.
        EXPECT_TRUE(footerTexts.contains(QStringLiteral("[SUM(<frDB.\"AMOUNT\">,MasterData1)]")));
    }
}

TEST_F(ReportHostTest, DuzenleTellsWhyTheTemplateIsNotSavedAndGoesOnWithTheBuiltInDesign)
{
    writeWideTemplate(QStringLiteral("SATIS.LST"), 20);
    testsupport::TempFolder outside;
    const QString templatePath = folder.filePath(QStringLiteral("FR3/Sablon.FR3"));
    // The place where Duzenle saves its design becomes a link to a file that does not exist yet in
    // another folder. A save that followed the link would create that file.
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("Sablon.FR3")), templatePath));
    std::unique_ptr<TFFastReport5> host(TFFastReport5::PrepareForm({}, QDate(), QDate(), &data));
    host->TSRFile = QStringLiteral("SATIS.LST");

    host->Duzenle();

    const QString shown = ui.messageTexts().join(u'\n');
    // The user must learn both the file and the reason; "bağlantı" is the word for the link.
    EXPECT_TRUE(shown.contains(QStringLiteral("Sablon.FR3"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("bağlantı"))) << shown.toStdString();
    // Shows that nothing was written through the link.
    EXPECT_FALSE(QFileInfo::exists(outside.filePath(QStringLiteral("Sablon.FR3"))));
    // The title still comes from the text template, so the refused save did not stop the rest of
    // Duzenle.
    EXPECT_EQ(host->fr->findObject<report::MemoView>(QStringLiteral("Memo1"))->text(),
              QStringLiteral("SATIŞ RAPORU"));
}

TEST_F(ReportHostTest, DuzenleWithoutTemplateOrFieldsFails)
{
    std::unique_ptr<TFFastReport5> host(TFFastReport5::PrepareForm({}, QDate(), QDate(), &data));
    host->TSRFile = QStringLiteral("YOK.LST");
    // A try block instead of EXPECT_THROW, because the message is checked too. FAIL returns from
    // the test and throws nothing that the catch below could take.
    try {
        host->Duzenle();
        FAIL() << "no error";
    } catch (const report::ReportError& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" Form Dosyasi Bulunamadi")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("YOK.LST")));
    }
    writeLayout(QStringLiteral("BOS.LST"), {QStringLiteral("{[#  ]}")});
    host->TSRFile = QStringLiteral("BOS.LST");
    // Now the file exists, but its band holds no bracketed marker, so there are no columns to
    // build from and Duzenle must throw.
    writeLayout(QStringLiteral("BOS.LST"), {QStringLiteral("{ yok }")});
    EXPECT_THROW(host->Duzenle(), report::ReportError);
}

TEST_F(ReportHostTest, DuzenleCreatesUnvan1AndGroupBands)
{
    // A template design without Unvan1.
    {
        // Makes the saved design from a plain host: deleting the component takes it out of the
        // report before the save. The scope ends this host before the one under test is created.
        TFFastReport5 host;
        delete host.fr->findComponent(QStringLiteral("Unvan1"));
        host.fr->saveToFile(folder.filePath(QStringLiteral("FR3/Sablon.FR3")));
    }
    // ^NAME makes NAME the group field and $AMOUNT asks for its total, which is what the group
    // bands below come from.
    writeLayout(QStringLiteral("GRUP.LST"),
                {QStringLiteral(" LİSTE"), QString(), QStringLiteral(" Ad         Tutar"),
                 QStringLiteral(" --"), QStringLiteral("{[^NAME    ] [$AMOUNT  ]}")});
    std::unique_ptr<TFFastReport5> host(TFFastReport5::PrepareForm({}, QDate(), QDate(), &data));
    host->TSRFile = QStringLiteral("GRUP.LST");
    host->Duzenle();
    auto* unvan = host->fr->findObject<report::MemoView>(QStringLiteral("Unvan1"));
    ASSERT_NE(unvan, nullptr);
    // The stored design had no Unvan1, so this memo is one that Duzenle created, at its fixed
    // place and size.
    EXPECT_EQ(unvan->geometry(), QRectF(0, 0, 400, 32));
    EXPECT_TRUE(unvan->text().startsWith(QStringLiteral("Korvana \n")));
    auto* group = host->fr->findObject<report::Band>(QStringLiteral("GroupHeader1"));
    ASSERT_NE(group, nullptr);
    // The condition names the field through the data set's alias, frDB, with the field name in
    // double quotes.
    EXPECT_EQ(group->condition(), QStringLiteral("frDB.\"NAME\""));
    auto* groupFooter = host->fr->findObject<report::Band>(QStringLiteral("GroupFooter1"));
    ASSERT_NE(groupFooter, nullptr);
    EXPECT_EQ(groupFooter->objects().size(), 2); // the line memo and the total
}

TEST_F(ReportHostTest, DuzenleReportPrintsToPdf)
{
    writeLayout(QStringLiteral("PDF.LST"),
                {QStringLiteral(" MÜŞTERİ LİSTESİ"), QString(), QStringLiteral(" Adı            Tutar"),
                 QStringLiteral(" --"), QStringLiteral("{[NAME         ] [~AMOUNT      ]}")});
    std::unique_ptr<TFFastReport5> host(TFFastReport5::PrepareForm({}, QDate(), QDate(), &data));
    host->TSRFile = QStringLiteral("PDF.LST");
    host->Duzenle();
    // Duzenle only builds the design. The pages come from PrepareReport, and the export below
    // writes those prepared pages, so this order must be kept.
    ASSERT_TRUE(host->PrepareReport());
    const QString pdf = folder.filePath(QStringLiteral("out.pdf"));
    host->ExportPreparedToPdf(pdf);
    QProcess process;
    // Needs pdftotext on the path. The last argument "-" sends the text to standard output, and
    // -layout keeps columns side by side. If the program cannot be started, the wait below fails
    // the test.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished());
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("MÜŞTERİ LİSTESİ"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ayşe Öztürk"))) << text.toStdString();
    // 1234.5 with a dot for thousands, a decimal comma and two decimals.
    EXPECT_TRUE(text.contains(QStringLiteral("1.234,50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Adı"))) << text.toStdString();
    // The footer total, 1234.5 + 10.25 = 1244.75, which is printed without a thousands dot, unlike
    // the row value.
    EXPECT_TRUE(text.contains(QStringLiteral("1244,75"))) << text.toStdString();
}

} // namespace
