#pragma once

#include "core/settings/ConfigCache.h"

#include <QList>
#include <QString>

// Settings in table CONFIG, addressed by program word, section and key. A read
// of a missing key inserts the caller's default; values are cached for the run.
// Reads never raise; writes show their errors.

// ProgName empty means ProgramName.
QString ReadConfigEx(const QString& Section, const QString& Key, const QString& Default,
                     const QString& ProgName);
QString ReadConfig(const QString& Section, const QString& Key, const QString& Default,
                   const QString& ProgName = QString());
void WriteConfigEx(const QString& Section, const QString& Key, const QString& Value, const QString& ProgName);
void WriteConfig(const QString& Section, const QString& Key, const QString& Value);

// A group of WriteConfig calls written as one: all rows or none. Begun, it
// holds the right to write to the database, waiting a few seconds (with the
// windows repainting) while another program holds it; meanwhile WriteConfig
// throws its errors to the group's owner instead of showing them, and the
// written values enter the cache only when the group is committed. A group
// destroyed without Commit rolls back. The database errors are db::DbError.
class TConfigWriteGroup
{
public:
    // How long a database held by another program is waited for.
    static constexpr int BusyWaitMs = 4000;

    TConfigWriteGroup();
    ~TConfigWriteGroup();
    TConfigWriteGroup(const TConfigWriteGroup&) = delete;
    TConfigWriteGroup& operator=(const TConfigWriteGroup&) = delete;

    void Commit();

    // The open group, or nullptr.
    static TConfigWriteGroup* Active();
    // A value written inside the group, cached at commit.
    void AddWritten(const QString& Section, const QString& Key, const QString& Value);

private:
    struct TWritten
    {
        QString Section, Key, Value;
    };
    QList<TWritten> FWritten;
    bool FDone = false;
};

// The section of this computer: "<computer name>-<Section>".
QString ComputerSection(const QString& Section);
QString ReadComputerConfig(const QString& Section, const QString& Key, const QString& Default);
// Writes, then drops the cached entry, so the next read goes to the table.
void WriteComputerConfig(const QString& Section, const QString& Key, const QString& Value);
