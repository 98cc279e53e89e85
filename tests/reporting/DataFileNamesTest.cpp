/*
 * Runs seven readers of data-named files against three kinds of name that are more than a bare
 * file name: one through the parent, an absolute path and one into a subfolder. Each reader must
 * throw, and the message must contain the name as it was given. The fixture's second temporary
 * folder holds the file for the absolute path, and its content is compared at the end.
 */
#include "reporting/ReportingFixture.h"

#include "core/settings/IniValues.h"
#include "core/settings/ProgramFolders.h"
#include "reporting/hosts/FastReport3.h"
#include "reporting/hosts/SDMReports.h"
#include "reporting/textreport/TextLayout.h"

#include <QDir>
#include <functional>

namespace {

// One reader of a file whose name comes from data.
struct ReaderCase
{
    const char* name;
    // Opens the file named Name; throws the refusal.
    std::function<void(const QString& Name)> read;
};

// GoogleTest prints a failing parameter through this; without it the output would be the bytes of
// the struct.
std::ostream& operator<<(std::ostream& os, const ReaderCase& c)
{
    return os << c.name;
}

enum class NameKind
{
    Parent,
    Absolute,
    SubFolder
};

class DataFileNames : public ReportingFixture,
                      public testing::WithParamInterface<std::tuple<ReaderCase, NameKind>>
{
protected:
    testsupport::TempFolder outside;
};

const ReaderCase kReaders[] = {
    {"TextLayout",
     [](const QString& Name) {
         QStringList lines;
         QString path;
         ReadTextLayoutFile(TSRFolder(), Name, lines, path);
         EXPECT_TRUE(lines.isEmpty());
     }},
    {"ReportHostLayout",
     [](const QString& Name) {
         TFFastReport3 host;
         host.TSRFile = Name;
         host.DizayniOku();
     }},
    {"FormReportDesign", [](const QString& Name) { RunFormReport(Name, nullptr); }},
    {"FR3ReportDesign", [](const QString& Name) { RunFR3Report(Name); }},
    {"DesignedFormReport", [](const QString& Name) { DesignFormReport(Name, nullptr); }},
    {"TextReportTemplate", [](const QString& Name) { TextReportHeader({}, Name, QStringLiteral("Başlık")); }},
    {"ColumnLayoutValue",
     [](const QString& Name) {
         ReadTnmValue(Name, QStringLiteral("Alanlar"), QStringLiteral("A"), QStringLiteral("yok"));
     }},
};

std::string caseName(const testing::TestParamInfo<std::tuple<ReaderCase, NameKind>>& info)
{
    // Indexed by NameKind, so the order must follow the enum. GoogleTest takes only letters,
    // digits and underscores in these names, and each must be unique, for example
    // TextLayout_ParentFolder.
    const char* kinds[] = {"ParentFolder", "AbsolutePath", "SubFolder"};
    return std::string(std::get<0>(info.param).name) + "_" + kinds[int(std::get<1>(info.param))];
}

} // namespace

TEST_P(DataFileNames, AreBareNamesInsideTheirFolder)
{
    const auto& [reader, kind] = GetParam();
    outside.writeFile(QStringLiteral("GIZLI.TXT"), "[GIZLI]\r\n");
    // A second copy in the program folder, where "../GIZLI.TXT" leads from a folder directly below
    // it. With a real file at that place, a reader that followed the name would find it rather
    // than fail for a missing file.
    folder.writeFile(QStringLiteral("GIZLI.TXT"), "[GIZLI]\r\n");
    QDir().mkpath(TSRFolder() + QStringLiteral("Alt"));
    const QString name = kind == NameKind::Parent     ? QStringLiteral("../GIZLI.TXT")
                         : kind == NameKind::Absolute ? outside.filePath(QStringLiteral("GIZLI.TXT"))
                                                      : QStringLiteral("Alt\\GIZLI.TXT");
    try {
        reader.read(name);
        ADD_FAILURE() << "read " << name.toStdString();
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(name)) << e.what();
    }
    EXPECT_EQ(outside.readFile(QStringLiteral("GIZLI.TXT")), "[GIZLI]\r\n");
}

INSTANTIATE_TEST_SUITE_P(Readers, DataFileNames,
                         testing::Combine(testing::ValuesIn(kReaders),
                                          testing::Values(NameKind::Parent, NameKind::Absolute,
                                                          NameKind::SubFolder)),
                         caseName);
