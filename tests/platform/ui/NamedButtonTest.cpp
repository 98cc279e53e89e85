/*
 * Checks that namedButton gives a button its object name and caption and turns off autoDefault,
 * which QPushButtons in a dialog otherwise have on.
 */
#include "platform/ui/NamedButton.h"

#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(NamedButtonTest, FoundByNameAndNeverTheDialogsDefault)
{
    QDialog dialog;
    QPushButton* made = ui::namedButton(&dialog, QStringLiteral("BtnPost"), QStringLiteral("&Select"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("BtnPost")), made);
    EXPECT_EQ(made->text(), QStringLiteral("&Select"));
    EXPECT_FALSE(made->autoDefault());
}

} // namespace
