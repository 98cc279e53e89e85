/*
 * Drives small input widgets through their item and button indexes and checks what they report
 * back. Indexes count from 0 in the order of adding, and -1 means none, whether for the chosen
 * radio item or a missing image. Signals are recorded with QSignalSpy, created after the setup it
 * should not count.
 */
#include "platform/ui/ButtonEdit.h"
#include "platform/ui/CheckGroup.h"
#include "platform/ui/DbDateEdit.h"
#include "platform/ui/ImageComboBox.h"
#include "platform/ui/RadioGroup.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(ItemEditors, ButtonEditReportsThePressedButton)
{
    ui::ButtonEdit edit;
    edit.resize(200, 24);
    EXPECT_EQ(edit.addButton(QStringLiteral("Ara"), QStringLiteral("Müşteri ara")), 0);
    EXPECT_EQ(edit.addButton(QStringLiteral("Temizle")), 1);
    edit.setButtonCaption(1, QStringLiteral("Sil"));
    EXPECT_EQ(edit.buttonCaption(1), QStringLiteral("Sil"));
    EXPECT_EQ(edit.buttonHint(0), QStringLiteral("Müşteri ara"));
    edit.show();

    QSignalSpy clicked(&edit, &ui::ButtonEdit::buttonClicked);
    // The check relies on findChildren giving the buttons in the order they were added, so that
    // at(1) is button 1.
    const QList<QToolButton*> buttons = edit.findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    QTest::mouseClick(buttons.at(1), Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    // First emission, first argument: the index of the pressed button.
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 1);
    // The buttons sit at the right edge, clear of the text.
    EXPECT_EQ(buttons.at(1)->geometry().right(), edit.width() - 1);
    EXPECT_LE(buttons.at(0)->geometry().right(), buttons.at(1)->geometry().left());
}

TEST(ItemEditors, RadioGroupChoosesOneItem)
{
    ui::RadioGroup group(QStringLiteral("Ödeme Tipi"));
    group.addItem(QStringLiteral("Peşin"));
    group.addItem(QStringLiteral("Taksitli"));
    EXPECT_EQ(group.itemIndex(), -1);
    QSignalSpy changed(&group, &ui::RadioGroup::itemIndexChanged);
    group.setItemIndex(1);
    EXPECT_EQ(group.itemIndex(), 1);
    group.setItemIndex(0);
    EXPECT_EQ(group.itemIndex(), 0);
    // Counted before the selection is cleared, so the number covers the changes to 1 and then to
    // 0.
    EXPECT_EQ(changed.count(), 2);
    group.setItemIndex(-1);
    EXPECT_EQ(group.itemIndex(), -1);
    group.setItemCaption(0, QStringLiteral("Cash"));
    EXPECT_EQ(group.itemCaptions(), (QStringList{"Cash", "Taksitli"}));
}

TEST(ItemEditors, CheckGroupChecksItemsIndependently)
{
    ui::CheckGroup group(QStringLiteral("Seçenekler"));
    group.addItem(QStringLiteral("Fatura"), true);
    group.addItem(QStringLiteral("Mail"));
    // Item 0 was added checked before this spy exists; the one signal counted comes from
    // setItemChecked on item 1.
    QSignalSpy toggled(&group, &ui::CheckGroup::itemToggled);
    group.setItemChecked(1, true);
    EXPECT_TRUE(group.isItemChecked(0));
    EXPECT_TRUE(group.isItemChecked(1));
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_EQ(toggled.at(0).at(0).toInt(), 1);
}

TEST(ItemEditors, ImageComboBoxSelectsByValue)
{
    ui::ImageComboBox combo;
    combo.addImageItem(QStringLiteral("Açık"), QStringLiteral("A"), 0);
    combo.addImageItem(QStringLiteral("Kapalı"), QStringLiteral("K"));
    combo.setValue(QStringLiteral("K"));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.value(), QVariant(QStringLiteral("K")));
    EXPECT_EQ(combo.imageIndex(0), 0);
    // "Kapalı" was added without an image number, which reads back as -1.
    EXPECT_EQ(combo.imageIndex(1), -1);
    combo.setValue(QStringLiteral("X"));
    // No item holds "X", so the combo has no value rather than keeping "K".
    EXPECT_FALSE(combo.value().isValid());
    combo.setDescription(0, QStringLiteral("Open"));
    EXPECT_EQ(combo.descriptions(), (QStringList{"Open", "Kapalı"}));
}

TEST(ItemEditors, DataBoundDateEditNamesItsField)
{
    ui::DbDateEdit edit;
    edit.setDataField(QStringLiteral("GIRIS"));
    // The field name is read through Qt's property system, by the name "DataField".
    EXPECT_EQ(edit.property("DataField").toString(), QStringLiteral("GIRIS"));
}
