/*
 * Checks the accessible names that NameControlsForScreenReaders gives the controls of a window,
 * read back through Qt's accessibility interface as a screen reader would get them. One test puts
 * captioned, hinted, labelled and bare controls in a single window and compares what is announced
 * for them. The other builds a control in the storage of a destroyed one, so that a stale cache
 * entry may answer for it.
 */
#include "forms/base/AccessibleNames.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <new>

namespace {

QString announced(QWidget* Control)
{
    return QAccessible::queryAccessibleInterface(Control)->text(QAccessible::Name);
}

} // namespace

TEST(NameControlsForScreenReaders, NamesOnlyWhatIsNotAnnouncedByHintOrCaption)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Misafir Listesi"));
    auto* layout = new QVBoxLayout(&window);
    auto* save = new QPushButton(QStringLiteral("&Kaydet"), &window);
    save->setToolTip(QStringLiteral("Kaydı yazar"));
    auto* image = new QToolButton(&window);
    image->setFocusPolicy(Qt::TabFocus);
    image->setToolTip(QStringLiteral("Rapor Hazırlamak İçin Tıklayınız"));
    auto* label = new QLabel(QStringLiteral("Adı"), &window);
    auto* name = new QLineEdit(&window);
    label->setBuddy(name);
    auto* pages = new QTabWidget(&window);
    auto* list = new QListWidget(&window);
    auto* bare = new QLineEdit(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{save, image, label, name, pages, list, bare})
        layout->addWidget(w);

    NameControlsForScreenReaders(&window);
    EXPECT_EQ(announced(save), "Kaydet");
    EXPECT_EQ(announced(image), "Rapor Hazırlamak İçin Tıklayınız");
    EXPECT_EQ(announced(name), "Adı");
    // With neither caption nor hint of their own, the tab widget and the list take the window's
    // title.
    EXPECT_EQ(announced(pages), "Misafir Listesi");
    EXPECT_EQ(announced(list), "Misafir Listesi");
    EXPECT_EQ(announced(bare), ""); // a value box gets its name from its label, never a guess
}

// The accessibility cache keeps the entry of a widget that lost its
// connections before it went; a new control at the freed address must not be
// read through that entry.
TEST(NameControlsForScreenReaders, AControlAtTheAddressOfAFreedOneIsReadAsItself)
{
    // Placement new into one local buffer puts both edits at the same address, which the heap
    // would not promise.
    alignas(QLineEdit) unsigned char place[sizeof(QLineEdit)];
    auto* going = new (place) QLineEdit;
    QAccessible::queryAccessibleInterface(going);
    going->disconnect();
    going->~QLineEdit();

    QWidget window;
    auto* reused = new (place) QLineEdit(&window);
    // Declared after the window, so it runs first: the edit leaves its parent before the window
    // deletes its children, and delete is never called on this buffer.
    const auto freeReused = qScopeGuard([reused] { reused->~QLineEdit(); });
    const QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(reused);
    // An entry that already names the new edit means the stale case did not arise, so there is
    // nothing to test.
    if (entry && entry->object() == reused) GTEST_SKIP() << "the cache kept no entry for the freed widget";
    reused->setToolTip(QStringLiteral("Tutar"));
    NameControlsForScreenReaders(&window);
    EXPECT_EQ(reused->accessibleName(), "Tutar");
}
