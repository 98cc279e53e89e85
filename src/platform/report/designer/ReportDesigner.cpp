/*
 * Lets the user edit a report in place: a tree shows its pages, bands and objects, and a table
 * shows the properties of the current one. Selecting a tree item fills the table, and an edited
 * cell is written straight into the component. Tree items hold plain pointers to components, so
 * adding or deleting one rebuilds the tree and then restores a selection. m_modified is set by
 * each accepted change and cleared by a successful save.
 */
#include "platform/report/designer/ReportDesigner.h"

#include "platform/report/ReportError.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/Report.h"
#include "platform/report/preview/PreviewDialog.h"
#include "platform/report/serialization/PropertyText.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

namespace {

// Set on tree items, in column 0, while kPropertyRole is set on the value cells of the table.
constexpr int kComponentRole = Qt::UserRole + 1;
constexpr int kPropertyRole = Qt::UserRole + 2;
// Marks the row of the name, which is not edited through a meta property; real property indexes
// start at 0, so -1 cannot clash.
constexpr int kNameRow = -1;

// The cast relies on addTreeItem() storing nothing but ReportComponent pointers under this role.
// The root item has no such data, so it gives null just as a missing item does.
ReportComponent* componentOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<ReportComponent*>(item->data(0, kComponentRole).value<QObject*>()) : nullptr;
}

// The bar must already have its layout, which receives the button.
QToolButton* makeButton(QWidget* bar, const QString& objectName, const QString& caption)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(objectName);
    button->setText(caption);
    bar->layout()->addWidget(button);
    return button;
}

} // namespace

ReportDesigner::ReportDesigner(Report* report, QWidget* parent)
    : QDialog(parent), m_report(report), m_tree(new QTreeWidget(this)),
      m_properties(new QTableWidget(0, 2, this)), m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("reportDesigner"));
    setWindowTitle(QStringLiteral("Rapor Tasarımı"));
    auto* bar = new QWidget(this);
    bar->setLayout(new QHBoxLayout);
    bar->layout()->setContentsMargins(0, 0, 0, 0);
    // Comes after setLayout(), because makeButton() adds to the bar's layout.
    buildToolBar(bar);

    m_tree->setObjectName(QStringLiteral("objectTree"));
    m_tree->setHeaderHidden(true);
    m_properties->setObjectName(QStringLiteral("propertyTable"));
    m_properties->setHorizontalHeaderLabels({QStringLiteral("Özellik"), QStringLiteral("Değer")});
    m_properties->horizontalHeader()->setStretchLastSection(true);
    m_properties->verticalHeader()->hide();
    m_status->setObjectName(QStringLiteral("statusLabel"));

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_properties);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_status);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { fillProperties(); });
    // This signal also fires for changes made by code, so propertyEdited() has to ignore those
    // made while the table is being filled.
    connect(m_properties, &QTableWidget::itemChanged, this, &ReportDesigner::propertyEdited);
    fillTree();
    resize(900, 600);
}

void ReportDesigner::buildToolBar(QWidget* bar)
{
    auto* addBandButton = makeButton(bar, QStringLiteral("btnAddBand"), QStringLiteral("Bant Ekle"));
    auto* menu = new QMenu(addBandButton);
    for (BandType type : allBandTypes()) {
        QAction* action = menu->addAction(bandTypeName(type));
        // The type is captured by value, as the loop variable is gone when the action fires.
        connect(action, &QAction::triggered, this, [this, type] { addBand(type); });
    }
    addBandButton->setMenu(menu);
    addBandButton->setPopupMode(QToolButton::InstantPopup);
    connect(makeButton(bar, QStringLiteral("btnAddMemo"), QStringLiteral("Memo Ekle")), &QToolButton::clicked,
            this, [this] { addMemo(); });
    connect(makeButton(bar, QStringLiteral("btnDelete"), QStringLiteral("Sil")), &QToolButton::clicked, this,
            &ReportDesigner::deleteSelected);
    connect(makeButton(bar, QStringLiteral("btnPreview"), QStringLiteral("Önizle")), &QToolButton::clicked,
            this, &ReportDesigner::preview);
    connect(makeButton(bar, QStringLiteral("btnSave"), QStringLiteral("Kaydet")), &QToolButton::clicked, this,
            [this] { save(false); });
    connect(makeButton(bar, QStringLiteral("btnSaveAs"), QStringLiteral("Farklı Kaydet")),
            &QToolButton::clicked, this, [this] { save(true); });
    // The stretch takes up the free width and pushes the close button to the right end.
    static_cast<QHBoxLayout*>(bar->layout())->addStretch(1);
    connect(makeButton(bar, QStringLiteral("btnClose"), QStringLiteral("Kapat")), &QToolButton::clicked, this,
            &QDialog::reject);
}

// ---- Tree

void ReportDesigner::refresh()
{
    fillTree();
}

QTreeWidgetItem* ReportDesigner::addTreeItem(QTreeWidgetItem* parent, ReportComponent* component)
{
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, QStringLiteral("%1 (%2)").arg(component->name(), component->tagName()));
    // Stored as QObject* because componentOf() reads exactly that type back from the variant.
    item->setData(0, kComponentRole, QVariant::fromValue<QObject*>(component));
    return item;
}

void ReportDesigner::fillTree()
{
    // Read before clear(), which destroys the items that hold the selection.
    ReportComponent* selected = selectedComponent();
    m_tree->clear();
    auto* root = new QTreeWidgetItem(m_tree);
    root->setText(0, m_report->name().isEmpty() ? QStringLiteral("Rapor") : m_report->name());
    for (ReportPage* page : m_report->pages()) {
        QTreeWidgetItem* pageItem = addTreeItem(root, page);
        for (Band* band : page->bands()) {
            QTreeWidgetItem* bandItem = addTreeItem(pageItem, band);
            for (ReportObject* object : band->objects())
                addTreeItem(bandItem, object);
        }
    }
    m_tree->expandAll();
    // Making an item current triggers fillProperties() through the connected signal. With no
    // earlier selection that signal does not come, so the table is filled directly below.
    selectComponent(selected);
    if (!selected) fillProperties();
}

ReportComponent* ReportDesigner::selectedComponent() const
{
    return componentOf(m_tree->currentItem());
}

// Leaves the selection as it is when the component is null or not in the tree.
void ReportDesigner::selectComponent(ReportComponent* component)
{
    if (!component) return;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if (componentOf(*it) == component) {
            m_tree->setCurrentItem(*it);
            return;
        }
    }
}

// ---- Properties

void ReportDesigner::fillProperties()
{
    // Held while cells are inserted, so that propertyEdited() does not take them for user input.
    m_filling = true;
    m_properties->setRowCount(0);
    if (ReportComponent* component = selectedComponent()) {
        auto addRow = [&](const QString& name, const QString& value, int propertyIndex) {
            int row = m_properties->rowCount();
            m_properties->insertRow(row);
            auto* nameItem = new QTableWidgetItem(name);
            // Enabled but not editable, so only the value column accepts typing.
            nameItem->setFlags(Qt::ItemIsEnabled);
            auto* valueItem = new QTableWidgetItem(value);
            valueItem->setData(kPropertyRole, propertyIndex);
            m_properties->setItem(row, 0, nameItem);
            m_properties->setItem(row, 1, valueItem);
        };
        addRow(QStringLiteral("name"), component->name(), kNameRow);
        const QMetaObject* meta = component->metaObject();
        // Starts past the properties of QObject itself: objectName has index 0, so the first row
        // taken from here has index 1. The index is stored with the cell and looked up again in
        // the same component's meta object by propertyEdited().
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
            addRow(QString::fromLatin1(meta->property(i).name()), propertyText(component, meta->property(i)),
                   i);
    }
    m_filling = false;
}

// Applies one edited cell to the selected component. A refused text is reported and the table
// refilled from the component, which brings the old value back; an accepted one stays in the cell
// as typed.
void ReportDesigner::propertyEdited(QTableWidgetItem* item)
{
    ReportComponent* component = selectedComponent();
    if (m_filling || !component || item->column() != 1) return;
    const int index = item->data(kPropertyRole).toInt();
    const QString text = item->text();
    bool ok = true;
    if (index == kNameRow) {
        ReportComponent* other = m_report->findComponent(text);
        // A blank name is refused, as is one that the lookup finds on another component. Finding
        // the component itself is fine.
        ok = !text.trimmed().isEmpty() && (!other || other == component);
        if (ok) component->setName(text.trimmed());
    } else {
        ok = setPropertyFromText(component, component->metaObject()->property(index), text);
    }
    if (!ok) {
        showStatus(QStringLiteral("Geçersiz değer: %1").arg(text));
        // Queued because refilling deletes the very item whose change signal is still being
        // handled.
        QMetaObject::invokeMethod(
            this, [this] { fillProperties(); }, Qt::QueuedConnection);
        return;
    }
    m_modified = true;
    showStatus(QString());
    // Only a rename changes the labels in the tree. The rebuild also refills the table, so it is
    // queued for the same reason.
    if (index == kNameRow)
        QMetaObject::invokeMethod(
            this, [this] { fillTree(); }, Qt::QueuedConnection);
}

void ReportDesigner::showStatus(const QString& text)
{
    m_status->setText(text);
}

// ---- Editing

ReportPage* ReportDesigner::targetPage()
{
    // Climbs the parent chain, so a selected object or band leads to the page it is on. Without a
    // page on the way the first one is used, and an empty report gets a new page, so the result
    // does not depend on a selection.
    QObject* c = selectedComponent();
    while (c && !qobject_cast<ReportPage*>(c))
        c = c->parent();
    if (auto* page = qobject_cast<ReportPage*>(c)) return page;
    if (!m_report->pages().isEmpty()) return m_report->pages().first();
    return m_report->addPage();
}

Band* ReportDesigner::targetBand() const
{
    // A selected band or an object inside one gives that band. With a page, the root or nothing
    // selected the climb ends in null.
    QObject* c = selectedComponent();
    while (c && !qobject_cast<Band*>(c))
        c = c->parent();
    return qobject_cast<Band*>(c);
}

Band* ReportDesigner::addBand(BandType type)
{
    ReportPage* page = targetPage();
    // Places the new band 10 units below the lowest bottom edge: with bands at 0 (height 40) and
    // 50 (height 20) the candidates are 50 and 80, so it goes to 80. On an empty page it goes to
    // 0. This runs before addBand() so that the new band does not count itself.
    double top = 0;
    for (const Band* band : page->bands())
        top = std::max(top, band->top() + band->height() + 10);
    Band* band = page->addBand(type);
    band->setTop(top);
    m_modified = true;
    // The tree must be rebuilt first, or selectComponent() would find no item for the new band.
    fillTree();
    selectComponent(band);
    return band;
}

ReportObject* ReportDesigner::addMemo()
{
    Band* band = targetBand();
    // A memo needs a band to live in; unlike a page for addBand(), none is created here.
    if (!band) {
        showStatus(QStringLiteral("Önce bir bant seçin."));
        return nullptr;
    }
    // The page decides the memo class; a band without a page gets the ordinary one.
    auto* memo = band->page() && band->page()->isDotMatrix() ? band->addObject<DotMatrixMemoView>()
                                                             : band->addObject<MemoView>();
    memo->setGeometry(QRectF(0, 0, 100, 18));
    // Starts out showing its own name, so the new memo is not blank.
    memo->setText(memo->name());
    m_modified = true;
    fillTree();
    selectComponent(memo);
    return memo;
}

void ReportDesigner::deleteSelected()
{
    ReportComponent* component = selectedComponent();
    if (!component) return;
    // Fetched before the delete, after which the component can no longer be asked.
    QObject* parent = component->parent();
    m_tree->clear(); // its items point at the component
    delete component;
    m_modified = true;
    // The tree is empty by now, so fillTree() sees no selection and does not touch the deleted
    // component; it also clears the table of the old properties.
    fillTree();
    // Moves the selection up one level, for example from a deleted memo to its band.
    if (auto* parentComponent = qobject_cast<ReportComponent*>(parent)) selectComponent(parentComponent);
}

// ---- Preview and saving

void ReportDesigner::preview()
{
    try {
        // Runs on the report in memory, so the preview includes unsaved edits. A false result ends
        // the preview without a message.
        if (!m_report->prepare()) return;
        PreviewDialog dialog(m_report->preparedReport(), this);
        dialog.setPrinterName(m_report->printerName());
        dialog.exec();
    } catch (const ReportError& e) {
        // Catches design and expression errors too, as both derive from ReportError.
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

bool ReportDesigner::save(bool saveAs)
{
    bool saved = false;
    try {
        // A save hook, when set, replaces the saving to a file completely, and its result decides
        // whether the report counts as saved.
        saved = m_saveHook ? m_saveHook(*m_report, saveAs) : saveToOwnFile(saveAs);
    } catch (const ReportError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
        return false;
    }
    // A cancelled or failed save leaves the flag as it was, so the changes still count as unsaved.
    if (saved) m_modified = false;
    return saved;
}

// Asks for a path on "save as" or when the report has no file yet; cancelling the dialog gives an
// empty path and returns false.
bool ReportDesigner::saveToOwnFile(bool saveAs)
{
    QString path = m_report->fileName();
    if (saveAs || path.isEmpty())
        path = QFileDialog::getSaveFileName(this, QStringLiteral("Farklı Kaydet"), path);
    if (path.isEmpty()) return false;
    m_report->saveToFile(path);
    // Set only after the file is written, so an exception while saving keeps the report on its
    // former file name.
    m_report->setFileName(path);
    return true;
}

} // namespace report
