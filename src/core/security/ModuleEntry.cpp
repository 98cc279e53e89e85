/*
 * Decides whether the logged-in group may enter the running module and which rights level it gets
 * there. ModuleEntryLevel looks up the module's columns by the global ModuleId, applies the entry
 * gate if it is switched on, then reads the level from the general or the module's column. Each
 * switch has a one-time preparation of the USER table, which must run before the column it fills
 * is read.
 */
#include "core/security/ModuleEntry.h"

#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/SQLHelpers.h"
#include "core/messages/Translate.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/stop/UserError.h"

#include <stdexcept>

namespace {

const QString Section = QStringLiteral("Yetkilendirme");

struct TModuleColumns
{
    int ModuleId;
    const char* EntryFlag;
    const char* LevelColumn;
};

// A module added here also needs its columns in entryFlags and levelColumns, or the preparations
// will leave them unfilled.
constexpr TModuleColumns moduleColumns[] = {
    {1, "ONBURO", "YETKISIOTEL"},
    {16, "QNV", "YETKISIQNV"},
    {8, "POS", "YETKISIPOS"},
    {8192, "SANVORA", "YETKISISANVORA"},
    {128, "PERSONEL", "YETKISIPERSONEL"},
};

// The preparation order of the entry flags and of the level columns.
constexpr const char* entryFlags[] = {"QNV", "ONBURO", "POS", "SANVORA", "PERSONEL"};
constexpr const char* levelColumns[] = {"YETKISIOTEL", "YETKISIPOS", "YETKISIQNV", "YETKISIPERSONEL",
                                        "YETKISISANVORA"};

const TModuleColumns* runningModule()
{
    for (const TModuleColumns& module : moduleColumns)
        if (module.ModuleId == ModuleId) return &module;
    return nullptr;
}

bool isOn(const QString& Key)
{
    return ReadConfigFlag(Section, Key, false);
}

// Runs Prepare once per database under the guard key; true when it ran.
template <class Prepare> bool runOnce(const QString& GuardKey, Prepare&& prepare)
{
    // The guard is written after the preparation, so one that throws is tried again at the next
    // login.
    if (isOn(GuardKey)) return false;
    prepare();
    WriteConfig(Section, GuardKey, QStringLiteral("1"));
    return true;
}

void openEveryModuleOnce()
{
    // The order of the two statements matters. Values NULL and 0 become 1 and 0 in the first, and
    // the second then finds a 1 and leaves the explicit 0 alone. Only a column without a single 1,
    // such as 0 and 0, is opened for every row.
    for (const char* flag : entryFlags) {
        const QString column = QLatin1String(flag);
        RunSQLQuiet(QStringLiteral("UPDATE [USER] SET ") + column + QStringLiteral("=1 WHERE ") + column +
                    QStringLiteral(" IS NULL"));
        RunSQLQuiet(QStringLiteral("UPDATE [USER] SET ") + column +
                    QStringLiteral("=1 WHERE NOT EXISTS(SELECT 1 FROM [USER] WHERE ") + column +
                    QStringLiteral("=1)"));
    }
}

void fillModuleLevelsOnce()
{
    // Only NULL levels take the general YETKISI; a level already set for a module is kept.
    for (const char* level : levelColumns) {
        const QString column = QLatin1String(level);
        RunSQLQuiet(QStringLiteral("UPDATE [USER] SET ") + column + QStringLiteral("=YETKISI WHERE ") +
                    column + QStringLiteral(" IS NULL"));
    }
}

void reopen(db::Dataset& Row)
{
    Row.close();
    Row.open();
}

int columnValue(const db::Dataset& Row, const char* Column)
{
    // A column missing from the row reads as 0, which means no entry at the gate and level 0
    // afterwards.
    const db::Field* field = Row.findField(QLatin1String(Column));
    return field ? field->asInteger() : 0;
}

} // namespace

int ModuleEntryLevel(db::Dataset& GroupRow)
{
    // Null for a module that is not in the table: it has no entry flag to fail and uses the
    // general level.
    const TModuleColumns* module = runningModule();
    if (isOn(QStringLiteral("Modul Bazinda Giris Sinirlamasi Devrede"))) {
        if (runOnce(QStringLiteral("Modul Bazinda Giris Yetkisi On Hazirlik Yapildi v2"),
                    openEveryModuleOnce))
            reopen(GroupRow);
        // A group row that does not exist opens no module.
        if (GroupRow.isEmpty() || (module && columnValue(GroupRow, module->EntryFlag) == 0))
            throw stop::UserError(Translate(QStringLiteral("Bu Programa Giriş İzniniz Yok!."), tkMessage));
    }
    // Reached with an empty row only when the entry gate is off.
    if (GroupRow.isEmpty()) return 0;
    if (!isOn(QStringLiteral("Modul Bazinda Yetki Seviyeleri Devrede")))
        return columnValue(GroupRow, "YETKISI");
    if (runOnce(QStringLiteral("Modul Bazinda Yetki Seviyesi On Hazirlik Yapildi v1"), fillModuleLevelsOnce))
        reopen(GroupRow);
    return columnValue(GroupRow, module ? module->LevelColumn : "YETKISI");
}
