#include "platform/grid/GridTexts.h"

#include "platform/ini/IniFile.h"

#include <array>

namespace grid {

namespace {

struct Entry
{
    const char* resourceName;
    const char* defaultText;
};

constexpr Entry entries[] = {
#define GRID_TEXT(Id, ResourceName, Default) {ResourceName, Default},
#include "platform/grid/GridTexts.def"
};

constexpr size_t entryCount = std::size(entries);

std::array<QString, entryCount>& current()
{
    static std::array<QString, entryCount> texts = [] {
        std::array<QString, entryCount> t;
        for (size_t i = 0; i < entryCount; ++i)
            t[i] = QString::fromUtf8(entries[i].defaultText);
        return t;
    }();
    return texts;
}

} // namespace

QString gridText(GridText id)
{
    return current().at(size_t(id));
}

QString gridTextResourceName(GridText id)
{
    return QString::fromLatin1(entries[size_t(id)].resourceName);
}

int setGridTexts(const QHash<QString, QString>& byResourceName)
{
    int replaced = 0;
    for (size_t i = 0; i < entryCount; ++i) {
        const auto it = byResourceName.constFind(QString::fromLatin1(entries[i].resourceName));
        if (it == byResourceName.constEnd()) continue;
        current()[i] = *it;
        ++replaced;
    }
    return replaced;
}

int loadGridLocalizer(const QString& path, int locale)
{
    const ini::IniFile file(path);
    const QString section = QString::number(locale);
    QHash<QString, QString> texts;
    for (const QString& key : file.keys(section))
        texts.insert(key, file.readString(section, key, {}));
    return setGridTexts(texts);
}

void resetGridTexts()
{
    for (size_t i = 0; i < entryCount; ++i)
        current()[i] = QString::fromUtf8(entries[i].defaultText);
}

} // namespace grid
