/*
 * Checks the rule that a file name from outside may only be a bare name, without any path in it.
 * Each row is run through isBareFileName() and through bareFileIn(), which must agree: a bare name
 * is joined to the folder, and anything else ends in a FileError.
 */
#include "platform/files/BareFileName.h"
#include "platform/files/FileError.h"

#include <gtest/gtest.h>

namespace {

struct NameCase
{
    const char* name;
    const char* fileName;
    bool bare;
};

class BareName : public testing::TestWithParam<NameCase>
{
};

// The folder /p/Tsr need not exist, as the accepted names are checked only as joined text.
TEST_P(BareName, IsRefusedNamingTheFileUnlessBare)
{
    const QString name = QString::fromUtf8(GetParam().fileName);
    EXPECT_EQ(files::isBareFileName(name), GetParam().bare);
    if (GetParam().bare) {
        EXPECT_EQ(files::bareFileIn(QStringLiteral("/p/Tsr"), name), QStringLiteral("/p/Tsr/") + name);
        return;
    }
    // Caught by hand because the message has to be looked at, not just the type of the exception.
    try {
        files::bareFileIn(QStringLiteral("/p/Tsr"), name);
        FAIL() << "accepted " << GetParam().fileName;
    } catch (const files::FileError& e) {
        // The refused name must appear in double quotes, so that the user can see which file was
        // meant: for .. the message holds "..".
        EXPECT_TRUE(e.message().contains(u'"' + name + u'"')) << e.what();
    }
}

// Backslashes and drive letters are refused on Linux too, where they are ordinary characters in a
// file name. C:GIZLI.TXT has no separator at all and fails on the colon. Two dots are refused only
// as the whole name, so a..b.txt passes.
INSTANTIATE_TEST_SUITE_P(Names, BareName,
                         testing::Values(NameCase{"Plain", "FATURA.Rpf", true},
                                         NameCase{"TurkishLetters", "Müşteri Listesi.FR3", true},
                                         NameCase{"DotsInside", "a..b.txt", true},
                                         NameCase{"Empty", "", false}, NameCase{"Dot", ".", false},
                                         NameCase{"DotDot", "..", false},
                                         NameCase{"ParentPath", "../GIZLI.TXT", false},
                                         NameCase{"WindowsParent", "..\\GIZLI.TXT", false},
                                         NameCase{"SubFolder", "Alt/A.Rpf", false},
                                         NameCase{"Absolute", "/etc/passwd", false},
                                         NameCase{"DrivePath", "C:\\GIZLI.TXT", false},
                                         NameCase{"DriveRelative", "C:GIZLI.TXT", false}),
                         [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

} // namespace
