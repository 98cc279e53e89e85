#include "platform/grid/GridTexts.h"

#include "platform/ui/TextTable.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace grid {

namespace {

constexpr ui::TextEntry entries[] = {
#define GRID_TEXT(Id, ResourceName, English, Turkish) {ResourceName, English, Turkish},
#include "platform/grid/GridTexts.def"
};

} // namespace

ui::TextTable& gridTexts()
{
    static ui::TextTable table(entries);
    return table;
}

QString gridText(GridText id)
{
    return gridTexts().text(size_t(id));
}

QString gridTextResourceName(GridText id)
{
    return QString::fromLatin1(entries[size_t(id)].resourceName);
}

int setGridTexts(const QHash<QString, QString>& byResourceName)
{
    return gridTexts().apply(byResourceName);
}

int loadGridLocalizer(const QString& path, int locale)
{
    return gridTexts().load(path, locale);
}

void resetGridTexts()
{
    gridTexts().reset();
}

void setDialogButtonTexts(QDialogButtonBox& buttons)
{
    if (QPushButton* ok = buttons.button(QDialogButtonBox::Ok)) ok->setText(gridText(GridText::DialogOk));
    if (QPushButton* cancel = buttons.button(QDialogButtonBox::Cancel))
        cancel->setText(gridText(GridText::DialogCancel));
}

} // namespace grid
