/*
 * Checks IniFile against real files in a temporary folder, comparing both the values it returns
 * and the exact bytes it leaves on disk. Three tables of rows drive parameterized tests for
 * reading, rewriting and unreadable content; the single tests cover listing, deletion, path
 * lookup, reloading and errors. Reads come from a copy held by the object, while a write first
 * takes in what is on disk, so several tests change the file behind the object to tell the two
 * apart. Names of sections and keys match without regard to case throughout, and the first of
 * several equal keys wins.
 */
#include "platform/ini/IniFile.h"
#include "support/TempFolder.h"
#include "support/UnreadableBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using ini::IniFile;
using testsupport::TempFolder;

namespace {

// One file content and one lookup in it. The bytes are given raw, so a row can hold a byte order
// mark, CRLF or text that is not UTF-8.
struct ReadCase
{
    // Becomes part of the test's name through rowName, so it may hold only letters, digits and
    // underscores and must be unique within its table.
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    QString expected; // "<default>" when the key must not be found
};

// Differs from the empty string on purpose: the EmptyValue row expects "", which shows that a key
// with no value counts as found and does not fall back to the default.
const QString kDefault = QStringLiteral("<default>");

// GoogleTest prints a parameter through this operator, so a failing row shows its name and not a
// dump of the struct's bytes.
std::ostream& operator<<(std::ostream& os, const ReadCase& c)
{
    return os << c.name;
}

// Test names from the rows' names.
template <typename Case> std::string rowName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// Adds nothing to the base; it only ties the parameter type to a suite name that TEST_P and the
// instantiation share.
class IniRead : public testing::TestWithParam<ReadCase>
{
};

// Rows are traced by lookup. In DuplicateSection, asking Db for B skips the 3 under [Other] and
// goes on into the second copy, [db], which gives 2. In FirstEqualsSplits only the first equals
// sign separates, so the value keeps "Provider=SQLOLEDB". In LegacyCp1254 the bytes are not valid
// UTF-8 and are read as code page 1254, where C7 is Ç.
TEST_P(IniRead, FindsTheValue)
{
    const ReadCase& c = GetParam();
    TempFolder folder;
    IniFile ini(folder.writeFile("test.ini", c.file));
    EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), kDefault), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, IniRead, testing::Values(
    ReadCase{"Lf",                  "[Db]\nServer=host\n",                        "Db", "Server", "host"},
    ReadCase{"CaseInsensitive",     "[DATABASE]\nserver=x\n",                     "database", "SERVER", "x"},
    ReadCase{"Crlf",                "[Db]\r\nServer=host\r\n",                    "Db", "Server", "host"},
    ReadCase{"Bom",                 "\xEF\xBB\xBF[Db]\nServer=host\n",            "Db", "Server", "host"},
    ReadCase{"NoFinalNewline",      "[Db]\nServer=host",                          "Db", "Server", "host"},
    ReadCase{"ValueTrimmed",        "[Db]\nServer= host \n",                      "Db", "Server", "host"},
    ReadCase{"BlanksAroundEquals",  "[Hotel]\nVeri Tabani Dosyasi = DB\\KORVANA.db\t\n", "Hotel",
             "Veri Tabani Dosyasi", "DB\\KORVANA.db"},
    ReadCase{"InnerBlanksKept",     "[Db]\nName=\t Otel  Adi \n",                 "Db", "Name", "Otel  Adi"},
    ReadCase{"KeyTrimmed",          "[Db]\n  Server =x\n",                        "Db", "Server", "x"},
    ReadCase{"FirstEqualsSplits",   "[Db]\nConn=Provider=SQLOLEDB;Data Source=x\n", "Db", "Conn",
             "Provider=SQLOLEDB;Data Source=x"},
    ReadCase{"NothingEscaped",      "[Db]\nPath=C:\\Otel\\\"x\"\\n\n",            "Db", "Path", "C:\\Otel\\\"x\"\\n"},
    ReadCase{"EmptyValue",          "[Db]\nServer=\n",                            "Db", "Server", ""},
    ReadCase{"DuplicateKeyFirst",   "[Db]\nA=1\nA=2\n",                           "Db", "A", "1"},
    ReadCase{"DuplicateSection",    "[Db]\nA=1\n[Other]\nB=3\n[db]\nB=2\n",      "Db", "B", "2"},
    ReadCase{"OtherSectionNotSeen", "[Db]\nA=1\n[Other]\nB=3\n",                  "Db", "B", kDefault},
    ReadCase{"MissingKey",          "[Db]\nA=1\n",                                "Db", "Z", kDefault},
    ReadCase{"MissingFileSection",  "",                                           "Db", "A", kDefault},
    ReadCase{"KeyBeforeSections",   "Orphan=1\n[Db]\n",                           "Db", "Orphan", kDefault},
    ReadCase{"CommentIsNoKey",      "[Db]\n;Server=old\nServer=new\n",            "Db", "Server", "new"},
    ReadCase{"CommentOnlyKey",      "[Db]\n;Server=old\n",                        "Db", ";Server", kDefault},
    ReadCase{"BrokenLines",         "[Db]\ngarbage\n[broken\n=novalue\n\x01\x02\nServer=host\n",
             "Db", "Server", "host"},
    ReadCase{"SectionSpaces",       "  [ Db ]  trailing\nA=1\n",                  "Db", "A", "1"},
    ReadCase{"TurkishUtf8",         "[Genel]\n\xC5\x9Eirket=\xC3\x87" "a\xC4\x9F" "da\xC5\x9F \xC4\xB0\xC5\x9Fletme\n",
             "Genel", "\xC5\x9Eirket", QStringLiteral("Çağdaş İşletme")},
    ReadCase{"LegacyCp1254",        "[Genel]\nAd=\xC7" "a\xF0" "da\xFE \xDD\xFEletme\n",
             "Genel", "Ad", QStringLiteral("Çağdaş İşletme")}
), rowName<ReadCase>);
// clang-format on

struct RewriteCase
{
    // Serves as the test's name under the same limits as ReadCase's name.
    const char* name;
    QByteArray before; // empty: no file
    const char* section;
    const char* key;
    const char* value;
    // The whole file as expected after one write, compared byte for byte, so untouched lines, line
    // ends and the byte order mark count too.
    QByteArray after;
};

std::ostream& operator<<(std::ostream& os, const RewriteCase& c)
{
    return os << c.name;
}

// Kept apart from IniRead because its rows have another parameter type.
class IniRewrite : public testing::TestWithParam<RewriteCase>
{
};

// A replaced line keeps everything up to its equals sign: "  Server = old" set to new becomes "
// Server =new". A new key goes after the section's last entry and before the blank line that
// follows, as AppendToSection shows. In LegacyToUtf8 the check mark has no code in 1254, so the
// whole file changes to UTF-8 and the old C7 becomes C3 87; in LegacyStaysCp1254 the letter fits
// as FE and the encoding stays.
TEST_P(IniRewrite, WritesTheFile)
{
    const RewriteCase& c = GetParam();
    TempFolder folder;
    // An empty "before" leaves the file absent, so the write has to create it.
    if (!c.before.isEmpty()) folder.writeFile("test.ini", c.before);
    IniFile ini(folder.filePath("test.ini"));
    ini.writeString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value));
    EXPECT_EQ(folder.readFile("test.ini"), c.after);
    // A second object reads from disk, so the value is proved to survive in the file and not just
    // in the first object's memory.
    EXPECT_EQ(IniFile(folder.filePath("test.ini")).readString(c.section, c.key, kDefault),
              QString::fromUtf8(c.value));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, IniRewrite, testing::Values(
    RewriteCase{"ReplaceInPlace",   "[Db]\nA=1\nB=2\n",        "Db", "A", "9", "[Db]\nA=9\nB=2\n"},
    RewriteCase{"KeepsKeySpelling", "[A]\n  Server = old\n",   "a", "SERVER", "new", "[A]\n  Server =new\n"},
    RewriteCase{"AppendToSection",  "[A]\nx=1\n\n[B]\ny=2\n",  "A", "z", "3", "[A]\nx=1\nz=3\n\n[B]\ny=2\n"},
    RewriteCase{"AppendSection",    "[A]\nx=1\n",              "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
    RewriteCase{"CreatesFile",      "",                        "S", "k", "v", "[S]\nk=v\n"},
    RewriteCase{"KeepsCrlf",        "[Db]\r\nA=1\r\n",         "Db", "B", "2", "[Db]\r\nA=1\r\nB=2\r\n"},
    RewriteCase{"KeepsBom",         "\xEF\xBB\xBF[A]\nx=1\n",  "A", "x", "2", "\xEF\xBB\xBF[A]\nx=2\n"},
    RewriteCase{"AddsFinalNewline", "[A]\nx=1",                "A", "y", "2", "[A]\nx=1\ny=2\n"},
    RewriteCase{"DuplicateFirst",   "[A]\nx=1\nx=2\n",         "A", "x", "3", "[A]\nx=3\nx=2\n"},
    RewriteCase{"ValueVerbatim",    "[A]\n",                   "A", "p", "a=b; \"c\"\\", "[A]\np=a=b; \"c\"\\\n"},
    RewriteCase{"KeepsBrokenLines", "junk\n[A]\n???\n\x01\nx=1\n[broken\n", "A", "x", "2",
                "junk\n[A]\n???\n\x01\nx=2\n[broken\n"},
    RewriteCase{"TurkishUtf8",      "[A]\n",                   "A", "\xC5\x9F" "ube", "\xC4\xB0zmir",
                "[A]\n\xC5\x9F" "ube=\xC4\xB0zmir\n"},
    RewriteCase{"LegacyStaysCp1254", "[A]\nad=\xC7\n",         "A", "b", "\xC5\x9F", "[A]\nad=\xC7\nb=\xFE\n"},
    RewriteCase{"LegacyWithBom",    "\xEF\xBB\xBF[A]\nad=\xC7\n", "A", "ad", "\xC5\x9F",
                "\xEF\xBB\xBF[A]\nad=\xFE\n"},
    RewriteCase{"LegacyToUtf8",     "[A]\nad=\xC7\n",          "A", "b", "\xE2\x9C\x93",
                "[A]\nad=\xC3\x87\nb=\xE2\x9C\x93\n"}
), rowName<RewriteCase>);
// clang-format on

TEST(IniFile, ListsSectionsAndKeysInFileOrder)
{
    TempFolder folder;
    // Zeta appears twice with different case and holds b twice. The copies merge under the first
    // spelling: B=3 is dropped as a duplicate of b, and c from the second copy follows a.
    IniFile ini(folder.writeFile("test.ini", "[Zeta]\nb=1\na=2\nB=3\n[alpha]\nk=1\n[ZETA]\nc=4\n"));
    EXPECT_EQ(ini.sections(), (QStringList{"Zeta", "alpha"}));
    EXPECT_EQ(ini.keys("zeta"), (QStringList{"b", "a", "c"}));
    EXPECT_TRUE(ini.sectionExists("ALPHA"));
    EXPECT_FALSE(ini.sectionExists("beta"));
    EXPECT_TRUE(ini.valueExists("alpha", "K"));
    EXPECT_FALSE(ini.valueExists("alpha", "b"));
    // The whole section as key by key: the first of each key, also across copies of the section.
    using Values = QList<std::pair<QString, QString>>;
    EXPECT_EQ(ini.sectionValues("zeta"), (Values{{"b", "1"}, {"a", "2"}, {"c", "4"}}));
    EXPECT_TRUE(ini.sectionValues("beta").isEmpty());
}

TEST(IniFile, ListsManySectionsAndKeysOnceEach)
{
    TempFolder folder;
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += "[S" + QByteArray::number(i) + "]\nk" + QByteArray::number(i) + "=1\n";
    // A late copy of the first section. It adds no section, so the count stays at 20000; K0
    // repeats k0, and only x is new.
    text += "[s0]\nK0=2\nx=3\n";
    IniFile ini(folder.writeFile("many.ini", text));
    const QStringList sections = ini.sections();
    // Asserted and not just expected, because first() and last() below must not be called on an
    // empty list.
    ASSERT_EQ(sections.size(), 20000);
    EXPECT_EQ(sections.first(), "S0");
    EXPECT_EQ(sections.last(), "S19999");
    EXPECT_EQ(ini.keys("S0"), (QStringList{"k0", "x"}));
}

TEST(IniFile, ReadsIntegersAndBooleansLikeDelphi)
{
    TempFolder folder;
    IniFile ini(folder.writeFile("test.ini",
                                 "[N]\ndec=42\nneg=-7\nhex=$1F\nchex=0x10\nbad=12a\nempty=\nsp= 5 \n"
                                 "[B]\nt=1\nf=0\ntwo=2\nword=true\n"));
    EXPECT_EQ(ini.readInteger("N", "dec", 0), 42);
    EXPECT_EQ(ini.readInteger("N", "neg", 0), -7);
    // A dollar sign marks hexadecimal as in Delphi: $1F is 1 * 16 + 15 = 31. The 0x form on the
    // next line is taken as well.
    EXPECT_EQ(ini.readInteger("N", "hex", 0), 31);
    EXPECT_EQ(ini.readInteger("N", "chex", 0), 16);
    // A number followed by a letter yields the default, not the leading 12.
    EXPECT_EQ(ini.readInteger("N", "bad", -1), -1);
    EXPECT_EQ(ini.readInteger("N", "empty", -1), -1);
    EXPECT_EQ(ini.readInteger("N", "sp", -1), 5);
    EXPECT_EQ(ini.readInteger("N", "missing", 3), 3);
    EXPECT_TRUE(ini.readBool("B", "t", false));
    EXPECT_FALSE(ini.readBool("B", "f", true));
    // Booleans are read as integers, and a value other than zero counts as true.
    EXPECT_TRUE(ini.readBool("B", "two", false));
    // The word "true" is no integer, so the default comes back. Both defaults are tried because
    // this one alone would also pass if the word were understood.
    EXPECT_TRUE(ini.readBool("B", "word", true));
    EXPECT_FALSE(ini.readBool("B", "word", false));

    ini.writeInteger("N", "dec", -12);
    ini.writeBool("B", "t", false);
    // Only the two written lines differ; the others keep their text, including the blanks around
    // 5.
    EXPECT_EQ(folder.readFile("test.ini"),
              "[N]\ndec=-12\nneg=-7\nhex=$1F\nchex=0x10\nbad=12a\nempty=\nsp= 5 \n"
              "[B]\nt=0\nf=0\ntwo=2\nword=true\n");
}

TEST(IniFile, DeletesEveryCopyOfAKeyAndErasesEverySectionCopy)
{
    TempFolder folder;
    IniFile ini(folder.writeFile("test.ini", "[A]\nx=1\ny=2\nX=3\n[B]\nx=9\n;note\n[a]\nz=1\n"));
    // Removes x=1 and X=3 together. If only the first went, the second would surface as the key's
    // value, since reads take the first match.
    ini.deleteKey("a", "X");
    EXPECT_EQ(folder.readFile("test.ini"), "[A]\ny=2\n[B]\nx=9\n;note\n[a]\nz=1\n");
    // The section reaches to the next header, so the ;note line inside it goes too.
    ini.eraseSection("B");
    EXPECT_EQ(folder.readFile("test.ini"), "[A]\ny=2\n[a]\nz=1\n");
    // Takes both [A] and [a], which leaves no sections.
    ini.eraseSection("A");
    EXPECT_EQ(folder.readFile("test.ini"), "");
    EXPECT_TRUE(ini.sections().isEmpty());
}

// Deleting something absent is not an error, and it must not leave an empty file behind as a side
// effect.
TEST(IniFile, DeletingFromAMissingFileCreatesNothing)
{
    TempFolder folder;
    IniFile ini(folder.filePath("none.ini"));
    ini.deleteKey("A", "x");
    ini.eraseSection("A");
    EXPECT_FALSE(QFile::exists(folder.filePath("none.ini")));
}

TEST(IniFile, WriteKeepsWhatAnotherProgramWroteMeanwhile)
{
    TempFolder folder;
    IniFile ini(folder.writeFile("test.ini", "[A]\nx=1\n"));
    // Changes the file after the object has loaded it, as another program would.
    folder.writeFile("test.ini", "[A]\nx=1\nother=2\n");
    ini.writeString("A", "y", "3");
    EXPECT_EQ(folder.readFile("test.ini"), "[A]\nx=1\nother=2\ny=3\n");
    // The write also refreshed the object's own copy, so the foreign key is visible without a call
    // to reload().
    EXPECT_EQ(ini.readString("A", "other", ""), "2");
}

TEST(IniFile, ReloadSeesChangesOnDisk)
{
    TempFolder folder;
    IniFile ini(folder.writeFile("test.ini", "[A]\nx=1\n"));
    folder.writeFile("test.ini", "[A]\nx=2\n");
    // Still the old value: a change on disk is not noticed by a read until reload() is called.
    EXPECT_EQ(ini.readString("A", "x", ""), "1");
    ini.reload();
    EXPECT_EQ(ini.readString("A", "x", ""), "2");
}

TEST(IniFile, FindsWindowsPathsCaseInsensitively)
{
    TempFolder folder;
    folder.writeFile("Tnm/formlist.ini", "[Grid]\nWidth=10\n");
    // Backslashes and a different case in both folder and file name. The lookup must find
    // Tnm/formlist.ini, and path() then reports the spelling found on disk.
    IniFile ini(folder.path() + "\\TNM\\FormList.INI");
    EXPECT_EQ(ini.readInteger("grid", "width", 0), 10);
    EXPECT_EQ(ini.path(), folder.filePath("Tnm/formlist.ini"));
}

TEST(IniFile, FindsRelativeWindowsPathsCaseInsensitively)
{
    TempFolder folder;
    folder.writeFile("Database.Ini", "[Hotel]\nServer=x\n");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    IniFile ini("DATABASE.INI");
    // Put back before the checks, so that other tests are not affected. The read below works from
    // the previous folder, which means the constructor has already found and loaded the file;
    // path() stays relative.
    QDir::setCurrent(previous);
    EXPECT_EQ(ini.path(), "Database.Ini");
    EXPECT_EQ(ini.readString("hotel", "server", ""), "x");
}

TEST(IniFile, RejectsWritesThatWouldBreakTheFile)
{
    TempFolder folder;
    IniFile ini(folder.writeFile("test.ini", "[A]\nx=1\n"));
    // Each refused write would not read back as given. A line break would start a second line, the
    // key a=b would be split into key a with value b=1, and a blank key would be trimmed to
    // nothing.
    EXPECT_THROW(ini.writeString("A", "x", "two\nlines"), ini::IniWriteError);
    EXPECT_THROW(ini.writeString("A", "a=b", "1"), ini::IniWriteError);
    EXPECT_THROW(ini.writeString("A", " ", "1"), ini::IniWriteError);
    EXPECT_THROW(ini.writeString("A]", "x", "1"), ini::IniWriteError);
    EXPECT_THROW(ini.writeString("", "x", "1"), ini::IniWriteError);
    // A refused write leaves the earlier content as it was.
    EXPECT_EQ(folder.readFile("test.ini"), "[A]\nx=1\n");
}

TEST(IniFile, ReportsAFileThatCannotBeWritten)
{
    TempFolder folder;
    // A plain file where the path needs a folder, so test.ini cannot be created beneath it.
    folder.writeFile("plain", "not a folder");
    IniFile ini(folder.filePath("plain/test.ini"));
    // Reading treats the unreachable file like a missing one and gives the default; only the write
    // reports the trouble.
    EXPECT_EQ(ini.readString("A", "x", "d"), "d");
    EXPECT_THROW(ini.writeString("A", "x", "1"), ini::IniWriteError);
}

TEST(IniFile, BlanksAroundAWrittenValueAreNotReadBack)
{
    TempFolder folder;
    IniFile ini(folder.writeFile("test.ini", "[A]\nx = old\n"));
    ini.writeString("A", "x", "  new value ");
    // Two blanks before "new": the written value is stored verbatim after the kept "x =". Reading
    // trims both ends, so such blanks cannot be carried through the file.
    EXPECT_EQ(folder.readFile("test.ini"), "[A]\nx =  new value \n");
    EXPECT_EQ(IniFile(folder.filePath("test.ini")).readString("A", "x", {}), "new value");
}

// A content that must be refused, with the reason fault() has to give for it.
struct FaultCase
{
    const char* name;
    // Text with a zero byte needs an explicit length, as a plain literal would end at the zero.
    // ZeroByteInText has 30 bytes: 11 for the header line, 17 for key and value, the zero and the
    // last newline.
    QByteArray bytes;
    ini::IniFault fault;
};

std::ostream& operator<<(std::ostream& os, const FaultCase& c)
{
    return os << c.name;
}

// Has the same name as the enum in namespace ini, so the enum must be written as ini::IniFault in
// this namespace.
class IniFault : public testing::TestWithParam<FaultCase>
{
};

// A file that is not text is neither read nor written: every write throws and
// the bytes stay as they were.
TEST_P(IniFault, ReadsAsEmptyAndIsNeverWritten)
{
    const FaultCase& c = GetParam();
    TempFolder folder;
    const QString path = folder.writeFile("Database.Ini", c.bytes);
    // Construction does not throw on such content; the reason is kept and asked for through
    // fault().
    IniFile ini(path);
    EXPECT_EQ(ini.fault(), c.fault);
    EXPECT_EQ(ini.readString("Database", "SQL Server 2000", kDefault), kDefault);
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_THROW(ini.writeString("Database", "SQL Server 2000", "1"), ini::IniWriteError);
    EXPECT_THROW(ini.deleteKey("Database", "SQL Server 2000"), ini::IniWriteError);
    EXPECT_THROW(ini.eraseSection("Database"), ini::IniWriteError);
    // Compared after all three attempts, so a write that threw only after touching the file would
    // be caught.
    EXPECT_EQ(folder.readFile("Database.Ini"), c.bytes);
}

// Holds the very section and key that the test asks for. Getting the default therefore shows that
// the content was refused, not that the key was missing.
const QString kIniText = QStringLiteral("[Database]\r\nSQL Server 2000=0\r\n");

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, IniFault, testing::Values(
    FaultCase{"Utf16LittleEndianWithBom", testsupport::utf16Bytes(kIniText, false, true),  ini::IniFault::Utf16Text},
    FaultCase{"Utf16BigEndianWithBom",    testsupport::utf16Bytes(kIniText, true, true),   ini::IniFault::Utf16Text},
    FaultCase{"Utf16WithoutBom",          testsupport::utf16Bytes(kIniText, false, false), ini::IniFault::Utf16Text},
    FaultCase{"RandomBytes",              testsupport::pseudoRandomBytes(12345),ini::IniFault::BinaryData},
    FaultCase{"ZeroByteInText",           QByteArray("[Database]\nSQL Server 2000=0\0\n", 30),
              ini::IniFault::BinaryData},
    FaultCase{"ControlCharacters",        "\x01\x02\x03\x04[A]\x05\x06\n",     ini::IniFault::BinaryData},
    FaultCase{"TooLarge",                 "[Hotel]\nVeri Tabani Dosyasi=" + QByteArray(IniFile::LargestFile, 'x') + "\n",
              ini::IniFault::TooLarge}
), rowName<FaultCase>);
// clang-format on

TEST(IniFile, TextEndingInTheOldEndOfFileMarkIsStillRead)
{
    TempFolder folder;
    // One 1A byte after the last entry does not make the file binary, unlike the six control
    // characters in the fault table.
    IniFile ini(folder.writeFile("test.ini", "[A]\nx=1\n\x1A\n"));
    EXPECT_EQ(ini.fault(), ini::IniFault::None);
    EXPECT_EQ(ini.readString("A", "x", {}), "1");
}

TEST(IniFile, AFolderOfTheFilesNameIsNeitherReadNorReplaced)
{
    TempFolder folder;
    // Creates a folder under the name where the ini file is expected.
    QDir().mkpath(folder.filePath("Database.Ini"));
    IniFile ini(folder.filePath("Database.Ini"));
    EXPECT_EQ(ini.fault(), ini::IniFault::NotAFile);
    EXPECT_EQ(ini.readString("Database", "SQL Server 2000", kDefault), kDefault);
    EXPECT_THROW(ini.writeString("Database", "SQL Server 2000", "1"), ini::IniWriteError);
    // Checked after the failed write, which must not have replaced the folder with a file.
    EXPECT_TRUE(QFileInfo(folder.filePath("Database.Ini")).isDir());
}

TEST(IniFile, AnEmptyFileIsReadAndWritten)
{
    TempFolder folder;
    // The file exists with zero bytes, which is no fault. The first section is then written
    // without the blank line that separates a section appended to existing text.
    IniFile ini(folder.writeFile("test.ini", QByteArray()));
    EXPECT_EQ(ini.fault(), ini::IniFault::None);
    ini.writeString("A", "x", "1");
    EXPECT_EQ(folder.readFile("test.ini"), "[A]\nx=1\n");
}

} // namespace
