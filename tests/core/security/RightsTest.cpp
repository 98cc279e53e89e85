/*
 * Tests how rights are derived, cached and applied to opening forms. A USERD row for a user code
 * and window caption becomes a string of digits, one code per granted column; without a row the
 * user's level supplies the string. The string is cached under "code-caption", and the Has...Right
 * functions look for a code in it. MayOpenForm picks the right that a purpose needs, and
 * CheckFormOpenRight adds the refusal message.
 */
#include "RightsFixture.h"
#include "core/data/SDM.h"
#include "core/state/ProgramGlobals.h"

namespace {

// A level and the rights string it must give when no row exists.
struct LevelCase
{
    int level;
    const char* rights;
};

class RightsLevelTest : public testing::TestWithParam<LevelCase>
{
};

TEST_P(RightsLevelTest, WithoutARowTheLevelGivesTheRights)
{
    EXPECT_EQ(RightsStringOfLevel(GetParam().level), QLatin1String(GetParam().rights));
}

// Codes are appended as the level rises, not sorted: level 3 adds 3 (YENILE) after 9, and level 4
// adds 4 (SIL) after that. Level 7 gives the same as level 4.
INSTANTIATE_TEST_SUITE_P(Levels, RightsLevelTest,
                         testing::Values(LevelCase{0, ""}, LevelCase{1, "1"}, LevelCase{2, "1256789"},
                                         LevelCase{3, "12567893"}, LevelCase{4, "125678934"},
                                         LevelCase{7, "125678934"}));

TEST(RightsStringTest, CodesFollowTheColumnOrder)
{
    TRightsRow all;
    all.fill(true);
    // A code is the column's position plus one, and codes are joined without a separator, so index
    // 9 (GORUNTULE) yields "10". A search for "1" therefore also hits "10".
    EXPECT_EQ(RightsStringOfRow(all), QStringLiteral("12345678910"));
    TRightsRow viewOnly{};
    viewOnly[9] = true;
    EXPECT_EQ(RightsStringOfRow(viewOnly), QStringLiteral("10"));
    EXPECT_EQ(RightsStringOfRow(TRightsRow{}), QString());
    EXPECT_EQ(RightsColumnList(),
              QStringLiteral("LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY,GORUNTULE"));
}

class RightsTest : public RightsFixture
{
};

TEST_F(RightsTest, NoRowAndLevelTwo)
{
    UserLevel = 2;
    // Level 2 gives "1256789", which lacks 3 but holds 8.
    EXPECT_FALSE(HasRight(QStringLiteral("S"), QStringLiteral("Cari Kartlar"), QStringLiteral("3")));
    EXPECT_TRUE(HasRight(QStringLiteral("S"), QStringLiteral("Cari Kartlar"), QStringLiteral("8")));
    EXPECT_EQ(cached(QStringLiteral("S-Cari Kartlar")), QStringLiteral("1256789"));
}

TEST_F(RightsTest, ViewRightAloneAlsoGrantsListing)
{
    grant(QStringLiteral("S"), QStringLiteral("Cari Kartlar"), QStringLiteral("GORUNTULE"));
    // The row grants only GORUNTULE, cached as "10"; the listing code "1" is found inside it.
    // Changing how codes are joined or searched would change this result.
    EXPECT_TRUE(HasListRight(QStringLiteral("S"), QStringLiteral("Cari Kartlar")));
    EXPECT_FALSE(HasEditRight(QStringLiteral("S"), QStringLiteral("Cari Kartlar")));
    EXPECT_EQ(cached(QStringLiteral("S-Cari Kartlar")), QStringLiteral("10"));
}

TEST_F(RightsTest, CachedEntryStaysUntilTheCacheIsCleared)
{
    grant(QStringLiteral("S"), QStringLiteral("Kasa"), QStringLiteral("LISTE"));
    // This first check stores "1" in the cache, which is why the UPDATE below goes unnoticed until
    // ClearRightsCache().
    EXPECT_FALSE(HasEditRight(QStringLiteral("S"), QStringLiteral("Kasa")));
    FSDM->DB->execute(QStringLiteral("UPDATE USERD SET YENILE=1"));
    EXPECT_FALSE(HasEditRight(QStringLiteral("S"), QStringLiteral("Kasa")));
    ClearRightsCache();
    EXPECT_TRUE(HasEditRight(QStringLiteral("S"), QStringLiteral("Kasa")));
}

TEST_F(RightsTest, ListRightFillsTheMenuEntry)
{
    UserLevel = 1;
    EXPECT_TRUE(HasListRight(QStringLiteral("S"), QStringLiteral("Kasa")));
    // Asking for the listing right also fills the entry of the matching menu caption. With no row
    // for it, the entry gets all codes from 1 to 9, not the "1" that level 1 gives the window
    // itself.
    EXPECT_EQ(cached(QStringLiteral("S-Kasa MENU")), QStringLiteral("123456789"));

    // A row for the menu caption takes precedence over that full string: LISTE and SIL give "14".
    // It is found although the row says "Menu" and the lookup says "MENU".
    grant(QStringLiteral("S"), QStringLiteral("Banka Menu"), QStringLiteral("LISTE,SIL"));
    EXPECT_TRUE(HasListRight(QStringLiteral("S"), QStringLiteral("Banka")));
    EXPECT_EQ(cached(QStringLiteral("S-Banka MENU")), QStringLiteral("14"));

    // Other digits leave the menu entry alone; a " MENU" caption asked directly gets the level defaults.
    EXPECT_FALSE(HasEditRight(QStringLiteral("S"), QStringLiteral("Stok")));
    EXPECT_EQ(cached(QStringLiteral("S-Stok MENU")), QStringLiteral("<missing>"));
    EXPECT_FALSE(HasRight(QStringLiteral("S"), QStringLiteral("Stok MENU"), QStringLiteral("2")));
    EXPECT_EQ(cached(QStringLiteral("S-Stok MENU")), QStringLiteral("1"));
}

TEST_F(RightsTest, RowsAreFoundUnderTheCaptionAsWrittenWithTurkishLettersAndQuotes)
{
    grant(QStringLiteral("S"), QStringLiteral("Müşteri'ler"), QStringLiteral("LISTE,YENILE"));
    EXPECT_TRUE(HasEditRight(QStringLiteral("S"), QStringLiteral("Müşteri'ler")));
    // LISTE is 1 and YENILE is 3.
    EXPECT_EQ(cached(QStringLiteral("S-Müşteri'ler")), QStringLiteral("13"));
    // A folded caption is another window: it does not borrow the row.
    EXPECT_FALSE(HasEditRight(QStringLiteral("S"), QStringLiteral("MUSTERI'LER")));
}

TEST_F(RightsTest, QueryTextOnSqlServer)
{
    db::RecordingBackend& recording = recordSqlServer();
    // Level 3 includes listing, so the check succeeds from the level defaults.
    UserLevel = 3;
    EXPECT_TRUE(HasListRight(QStringLiteral("S"), QStringLiteral("Müşteri'ler")));
    const QStringList rights = recording.statements().filter(QStringLiteral("USERD"));
    // One listing check sends two queries: the caption, then the caption with " MENU". The text is
    // compared exactly, including the double blanks around FORM and the doubled quote in the
    // caption.
    ASSERT_EQ(rights.size(), 2);
    EXPECT_EQ(
        rights.at(0),
        QStringLiteral("SELECT LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY,GORUNTULE FROM USERD "
                       "WHERE KODU = 'S' AND  FORM  = 'Müşteri''ler'"));
    EXPECT_EQ(
        rights.at(1),
        QStringLiteral("SELECT LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY,GORUNTULE FROM USERD "
                       "WHERE KODU = 'S' AND  FORM  = 'Müşteri''ler MENU'"));
}

// One rule for opening a form. The name becomes part of the test name, so it must be unique and
// hold only letters, digits or underscores.
struct OpenCase
{
    const char* name;
    TFormOpenPurpose purpose;
    const char* rights; // columns granted on the caption
    int moduleId;
    bool mayOpen;
};

// Takes the parameter through WithParamInterface because RightsFixture already supplies the test
// base class.
class FormOpenRuleTest : public RightsFixture, public testing::WithParamInterface<OpenCase>
{
};

TEST_P(FormOpenRuleTest, Rule)
{
    const OpenCase& c = GetParam();
    // MayOpenForm receives no user code; it checks the rights of UserG, so the grant below uses
    // the same code.
    FSDM->UserG = QStringLiteral("GENEL");
    ModuleId = c.moduleId;
    grant(QStringLiteral("GENEL"), QStringLiteral("Stok Kartları"), QLatin1String(c.rights));
    EXPECT_EQ(MayOpenForm(c.purpose, QStringLiteral("Stok Kartları")), c.mayOpen);
}

// Changing accepts either YENILE or SEC. Selection passes with GORUNTULE alone because its "10"
// contains the listing code. OtherForm asks for the edit right in module 1 but only for listing in
// module 4096, so the same LISTE grant gives opposite results.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormOpenRuleTest,
    testing::Values(OpenCase{"ListNeedsList", TFormOpenPurpose::ListFormToList, "LISTE", 1, true},
                    OpenCase{"ListRefused", TFormOpenPurpose::ListFormToList, "YENILE", 1, false},
                    OpenCase{"EditByEditRight", TFormOpenPurpose::ListFormToChange, "YENILE", 1, true},
                    OpenCase{"EditBySelectRight", TFormOpenPurpose::ListFormToChange, "SEC", 1, true},
                    OpenCase{"EditRefused", TFormOpenPurpose::ListFormToChange, "LISTE", 1, false},
                    OpenCase{"SelectionNeedsList", TFormOpenPurpose::ForSelection, "GORUNTULE", 1, true},
                    OpenCase{"OtherNeedsEdit", TFormOpenPurpose::OtherForm, "LISTE", 1, false},
                    OpenCase{"OtherInModule4096NeedsList", TFormOpenPurpose::OtherForm, "LISTE", 4096, true},
                    OpenCase{"CompanyLoginNeverChecked", TFormOpenPurpose::CompanyLogin, "", 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RightsTest, ChecksOffOpenEverything)
{
    // No row is granted here; the same form is refused in the next test, where the checks stay on.
    RightsActive = false;
    EXPECT_TRUE(MayOpenForm(TFormOpenPurpose::OtherForm, QStringLiteral("Kasa")));
}

TEST_F(RightsTest, RefusalMessages)
{
    FSDM->UserG = QStringLiteral("GENEL");
    EXPECT_FALSE(CheckFormOpenRight(TFormOpenPurpose::OtherForm, QStringLiteral("Kasa")));
    // The third argument selects the wording without Turkish letters, as the second expected
    // message shows.
    EXPECT_FALSE(CheckFormOpenRight(TFormOpenPurpose::OtherForm, QStringLiteral("Kasa"), true));
    // A non-empty NoRightMessage replaces the whole text, including the group code and form name.
    NoRightMessage = QStringLiteral("Yöneticinize başvurunuz.");
    EXPECT_FALSE(CheckFormOpenRight(TFormOpenPurpose::OtherForm, QStringLiteral("Kasa")));
    EXPECT_EQ(uiDouble.messageTexts(),
              (QStringList{QStringLiteral("GENEL Kodlu Grup veya Kullanıcının Kasa Formunu Açma Yetkisi Yok"),
                           QStringLiteral("GENEL Kodlu Grup veya Kullanicinin Kasa Formunu Acma Yetkisi Yok"),
                           QStringLiteral("Yöneticinize başvurunuz.")}));
}

} // namespace
