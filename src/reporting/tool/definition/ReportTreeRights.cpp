#include "reporting/tool/definition/ReportTreeRights.h"

#include "platform/db/Connection.h"
#include "platform/db/GuidText.h"
#include "platform/db/backends/ResultSet.h"
#include "platform/db/sql/SqlDialect.h"
#include "reporting/tool/definition/Report.Designer.h"

#include <algorithm>
#include <array>

namespace {

// The value of each ASCII hex digit, -1 for every other ASCII character.
constexpr std::array<signed char, 128> HexDigits = [] {
    std::array<signed char, 128> Digits{};
    Digits.fill(-1);
    for (int C = 0; C < 10; ++C)
        Digits[size_t('0' + C)] = char(C);
    for (int C = 0; C < 6; ++C)
        Digits[size_t('a' + C)] = Digits[size_t('A' + C)] = char(10 + C);
    return Digits;
}();

// Where the 32 digits of "{8-4-4-4-12}" stand.
constexpr std::array<int, 32> DigitPositions = {1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12,
                                                13, 15, 16, 17, 18, 20, 21, 22, 23, 25, 26,
                                                27, 28, 29, 30, 31, 32, 33, 34, 35, 36};

int HexDigit(QChar C)
{
    return C.unicode() < HexDigits.size() ? HexDigits[C.unicode()] : -1;
}

// The GUID of a braced text "{8-4-4-4-12 hex digits}" in any case, read in
// place; null for any other text.
QUuid BracedGuid(QStringView Text)
{
    if (Text.size() != 38 || Text[0] != u'{' || Text[37] != u'}' || Text[9] != u'-' || Text[14] != u'-' ||
        Text[19] != u'-' || Text[24] != u'-')
        return {};
    uchar Bytes[16];
    for (size_t B = 0; B < 16; ++B) {
        const int High = HexDigit(Text[DigitPositions[2 * B]]);
        const int Low = HexDigit(Text[DigitPositions[2 * B + 1]]);
        if ((High | Low) < 0) return {};
        Bytes[B] = uchar(High << 4 | Low);
    }
    return QUuid(uint(Bytes[0]) << 24 | uint(Bytes[1]) << 16 | uint(Bytes[2]) << 8 | Bytes[3],
                 ushort(Bytes[4] << 8 | Bytes[5]), ushort(Bytes[6] << 8 | Bytes[7]), Bytes[8], Bytes[9],
                 Bytes[10], Bytes[11], Bytes[12], Bytes[13], Bytes[14], Bytes[15]);
}

} // namespace

QString ReportToolTable(const db::Connection& Cnn, const QString& ADatabaseName, const QString& Table)
{
    if (Cnn.dialect().kind() == db::SqlDialect::Kind::SqlServer)
        return ADatabaseName + QStringLiteral("..") + Table;
    return Table;
}

TReportTreeRights TReportTreeRights::Load(db::Connection& Cnn, const QString& ADatabaseName,
                                          const QString& AUserG)
{
    const QString Reports = ReportToolTable(Cnn, ADatabaseName, QStringLiteral("RT_REPORTS"));
    const QString Rights = ReportToolTable(Cnn, ADatabaseName, QStringLiteral("RT_USERRIGHTS"));
    const db::ResultSet Result = Cnn.query(
        QStringLiteral("SELECT R.[GUID], R.MASTERGUID, CASE WHEN R.REPORTID IN (SELECT UR.REPORTID FROM ") +
            Rights +
            QStringLiteral(" UR WHERE UR.USERCODE = ? AND UR.RIGHTS < 1) THEN 1 ELSE 0 END AS HIDDEN FROM ") +
            Reports + QStringLiteral(" R"),
        {AUserG});
    TReportTreeRights TreeRights;
    TreeRights.FRows.reserve(Result.rows.size());
    for (const db::RowStore::RowRef Row : Result.rows)
        TreeRights.AddRow(Row[0].toString(), Row[1].toString(), Row[2].toInt() > 0);
    return TreeRights;
}

QString TReportTreeRights::GuidKey(const QString& Text)
{
    // The stored form (braced, upper case) is its own key: no parsing per row.
    const bool Stored = Text.size() == 38 && Text.front() == u'{' && Text.back() == u'}' &&
                        std::none_of(Text.cbegin(), Text.cend(), [](QChar C) { return C.isLower(); });
    if (Stored) return Text;
    const QUuid Guid = db::parseGuidText(Text);
    return Guid.isNull() ? Text.trimmed().toUpper() : db::guidText(Guid);
}

// The same equality as GuidKey's texts, without making the braced text of a GUID.
TReportTreeRights::TKey TReportTreeRights::KeyOf(const QString& Text)
{
    if (Text.isEmpty()) return {};
    if (const QUuid Guid = BracedGuid(Text); !Guid.isNull()) return {Guid, {}};
    if (const QUuid Guid = db::parseGuidText(Text); !Guid.isNull()) return {Guid, {}};
    return {QUuid(), Text.trimmed().toUpper()};
}

void TReportTreeRights::AddRow(const QString& Guid, const QString& MasterGuid, bool Hidden)
{
    TRow& Row = FRows[KeyOf(Guid)];
    Row.Parent = KeyOf(MasterGuid);
    Row.Hidden = Row.Hidden || Hidden;
    FAnyHidden = FAnyHidden || Hidden;
    FHiddenKeys.reset();
}

bool TReportTreeRights::IsVisible(const QString& Guid) const
{
    return !FAnyHidden || !HiddenKeys().contains(KeyOf(Guid));
}

const QSet<TReportTreeRights::TKey>& TReportTreeRights::HiddenKeys() const
{
    if (FHiddenKeys) return *FHiddenKeys;
    FHiddenKeys.emplace();
    for (TRow& Row : FRows)
        Row.State = TState::Unknown;
    // Each row is walked once: a walk up the parents ends at a hidden row, at a
    // row already decided, at a missing parent (the top) or where a loop of
    // parents closes; every row it passed shares that answer.
    QList<QHash<TKey, TRow>::iterator> Path;
    for (auto Start = FRows.begin(); Start != FRows.end(); ++Start) {
        if (Start->State != TState::Unknown) continue;
        Path.clear();
        TState Answer = TState::Shown;
        for (auto It = Start; It != FRows.end(); It = FRows.find(It->Parent)) {
            if (It->State == TState::Shown || It->State == TState::Hidden) {
                Answer = It->State;
                break;
            }
            if (It->State == TState::Walking) break;
            It->State = TState::Walking;
            Path << It;
            if (It->Hidden) {
                Answer = TState::Hidden;
                break;
            }
        }
        for (const auto& It : std::as_const(Path)) {
            It->State = Answer;
            if (Answer == TState::Hidden) FHiddenKeys->insert(It.key());
        }
    }
    return *FHiddenKeys;
}

bool ReportVisibleForGroup(db::Connection& Cnn, const QString& ADatabaseName, const QString& AUserG,
                           const QString& ReportGuid)
{
    return TReportTreeRights::Load(Cnn, ADatabaseName, AUserG).IsVisible(ReportGuid);
}
