/*
 * Holds the grid layer's texts in one table built from GridTexts.def, the same list the header
 * expands into GridText, so entries and enum values run in the same order.
 */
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
    return ui::tableOver<entries>();
}

QString gridText(GridText id)
{
    return gridTexts().text(id);
}

void setDialogButtonTexts(QDialogButtonBox& buttons)
{
    // button() gives null for a button the box lacks, which is then skipped.
    if (QPushButton* ok = buttons.button(QDialogButtonBox::Ok)) ok->setText(gridText(GridText::DialogOk));
    if (QPushButton* cancel = buttons.button(QDialogButtonBox::Cancel))
        cancel->setText(gridText(GridText::DialogCancel));
}

} // namespace grid
