/*
 * Tests the behaviour that a dialog gets from TFSimple: its title band, Return as a move to the
 * next field, the modal results of its buttons and who frees it. The fixture creates a small
 * record dialog, marks it modal and shows it, and frees it after each test. The modal tests hide
 * it first and queue their click or key before ShowModal, which blocks until the dialog ends.
 */
#include "forms/base/SIMPLE.h"

#include "forms/base/FormFactory.h"
#include "support/ModalDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using testsupport::flushDeferredDeletes;

namespace {

// A small record dialog: two edits, a check box and a grid in the client area.
class TFRecordDialog : public TFSimple
{
public:
    explicit TFRecordDialog(QWidget* owner = nullptr) : TFSimple(owner)
    {
        setWindowTitle(QStringLiteral("Kayıt Düzenle"));
        auto* layout = new QVBoxLayout(Panel3);
        // Qt's tab order follows the order in which the widgets are created: first, second, check,
        // grid, extra. The Return test depends on it, with extra as the last stop before the wrap.
        first = new QLineEdit(Panel3);
        second = new QLineEdit(Panel3);
        check = new QCheckBox(QStringLiteral("Aktif"), Panel3);
        grid = new QTableView(Panel3);
        grid->setModel(new QStandardItemModel(3, 2, grid));
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second),
                           static_cast<QWidget*>(check), static_cast<QWidget*>(grid)})
            layout->addWidget(w);
        extra = new QPushButton(QStringLiteral("Ekle"), Panel3); // a tab stop that Return must not press
        layout->addWidget(extra);
        // Both buttons raise the same counter, so posts == 0 shows that Return pressed neither of
        // them.
        connect(BtnPost, &QPushButton::clicked, this, [this] { ++posts; });
        connect(extra, &QPushButton::clicked, this, [this] { ++posts; });
    }
    QLineEdit* first;
    QLineEdit* second;
    QCheckBox* check;
    QTableView* grid;
    QPushButton* extra;
    int posts = 0;
};

struct DialogFixture : ::testing::Test
{
    void SetUp() override
    {
        dialog = CreateForm<TFRecordDialog>();
        // Keeps the dialog alive when it closes; one that is not modal is freed on close, as the
        // last test shows.
        dialog->Modal = true;
        dialog->show();
    }
    void TearDown() override
    {
        DestroyForm(dialog);
        flushDeferredDeletes();
    }
    // Sends the key to the field that has the focus inside the dialog, so a test sets the focus
    // first.
    void pressReturn() { QTest::keyClick(dialog->focusWidget(), Qt::Key_Return); }

    QPointer<TFRecordDialog> dialog;
};

} // namespace

TEST_F(DialogFixture, TitleBandShowsTheCaptionAndButtonsAreNoTabStops)
{
    EXPECT_EQ(dialog->Panel2->text(), QStringLiteral("Kayıt Düzenle"));
    EXPECT_EQ(dialog->BtnPost->text(), QStringLiteral("&Kaydet"));
    EXPECT_EQ(dialog->BtnVazgec->text(), QStringLiteral("&Vazgeç"));
    // A click takes focus (the field is left before the button acts); Tab does not.
    EXPECT_EQ(dialog->BtnPost->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(dialog->BtnVazgec->focusPolicy(), Qt::ClickFocus);
    EXPECT_FALSE(dialog->btnStartDesign->isVisible());
    // A default or auto-default button would take Return for itself, and the key could no longer
    // move between fields.
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    for (const QPushButton* button : buttons)
        EXPECT_FALSE(button->autoDefault() || button->isDefault()) << button->text().toStdString();
}

TEST_F(DialogFixture, EnterMovesToTheNextFieldAndWrapsWithoutPressingAButton)
{
    dialog->first->setFocus();
    pressReturn();
    EXPECT_EQ(dialog->focusWidget(), dialog->second);
    pressReturn();
    EXPECT_EQ(dialog->focusWidget(), dialog->check);
    dialog->extra->setFocus(); // the last tab stop
    pressReturn();
    EXPECT_EQ(dialog->focusWidget(), dialog->first);
    EXPECT_EQ(dialog->posts, 0);
    EXPECT_TRUE(dialog->isVisible());
}

// A grid uses Return itself, so the move to the next field must leave it out.
TEST_F(DialogFixture, ReturnInsideAGridStaysInTheGrid)
{
    dialog->grid->setFocus();
    pressReturn();
    EXPECT_EQ(dialog->focusWidget(), dialog->grid);
}

TEST_F(DialogFixture, SaveAndCancelEndTheModalDialogWithTheirResults)
{
    dialog->hide(); // shown modally from here on
    testsupport::clickOnNextModal(QStringLiteral("BtnPost"));
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    // The same dialog runs modally three times in a row, which works only because ending a modal
    // run hides it without freeing it.
    testsupport::clickOnNextModal(QStringLiteral("BtnVazgec"));
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    testsupport::onNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    flushDeferredDeletes();
    EXPECT_FALSE(dialog.isNull()); // a modal dialog is freed by its caller
}

TEST(Simple, ANonModalDialogIsFreedOnClose)
{
    // Modal is left unset here, so close() also frees the dialog. The QPointer turns null once the
    // deferred delete has run.
    QPointer<TFRecordDialog> dialog = CreateForm<TFRecordDialog>();
    dialog->show();
    dialog->close();
    flushDeferredDeletes();
    EXPECT_TRUE(dialog.isNull());
}
