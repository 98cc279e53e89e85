/*
 * Ties one editor widget to one field of a data source, in both directions. Dataset signals lead
 * to refresh, which shows the field's value; user input leads to onUserChange, which puts the
 * dataset into edit mode, and then to commit, which writes the value. Three flags keep the
 * directions apart: m_pending marks input not yet written, m_reading marks values being shown, and
 * m_writing marks a write in progress. The widget is replaced when the name, the settings or the
 * resulting editor kind change.
 */
#include "platform/grid/editors/FieldEditor.h"

#include "platform/db/DbError.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/grid/editors/EditorFactory.h"
#include "platform/text/WallClock.h"
#include "platform/ui/ButtonEdit.h"
#include "platform/ui/FocusChain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace grid {

FieldEditor::FieldEditor(const EditorSettings& settings, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_label(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    m_label->hide();
    // Comes last because it adds the editor to the layout and refreshes the label, so both must
    // exist.
    buildEditor();
}

FieldEditor::~FieldEditor() = default;

void FieldEditor::setDataSource(db::DataSource* source)
{
    if (m_source == source) return;
    // Drops the old source's signals, which would otherwise keep refreshing this editor.
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &db::DataSource::dataChanged, this, &FieldEditor::onDataChanged);
        connect(m_source, &db::DataSource::activeChanged, this, &FieldEditor::refresh);
        connect(m_source, &db::DataSource::stateChanged, this, &FieldEditor::follow);
        connect(m_source, &db::DataSource::finishInput, this, &FieldEditor::finishInput);
        connect(m_source, &QObject::destroyed, this, &FieldEditor::refresh);
    }
    refresh();
}

void FieldEditor::setFieldName(const QString& name)
{
    m_fieldName = name;
    // The kind may depend on the field, so a new name needs a new widget.
    buildEditor();
}

db::Field* FieldEditor::field() const
{
    return m_source && m_source->isActive() ? m_source->field(m_fieldName) : nullptr;
}

// A lookup field stores its key field.
db::Field* FieldEditor::targetField() const
{
    db::Field* f = field();
    if (!f || !f->isLookup()) return f;
    const db::LookupDefinition* lookup = f->lookup();
    // Of several key fields only the first is written. A lookup without key fields gives null, and
    // user input is then ignored.
    return lookup && !lookup->keyFields.isEmpty() ? m_source->field(lookup->keyFields.first()) : nullptr;
}

void FieldEditor::setSettings(const EditorSettings& settings)
{
    m_settings = settings;
    buildEditor();
}

void FieldEditor::buildEditor()
{
    delete m_editor;
    // Must be set before refresh runs below: refresh compares it with the current kind and calls
    // back here on a difference, which would otherwise recurse without end.
    m_builtKind = effectiveEditorKind(m_settings, field());
    m_editor = createEditorWidget(m_settings, field(), this);
    m_editor->setObjectName(QStringLiteral("Editor"));
    layout()->addWidget(m_editor);
    setFocusProxy(m_editor);
    connectEditor();
    refresh();
}

// Choices, ticks, dates and spin values are written at once; typed text waits until the editor is
// left. Some of these signals, such as textChanged and valueChanged, also fire when a program sets
// the value, so refresh depends on m_reading to keep them out.
void FieldEditor::connectEditor()
{
    if (auto* e = qobject_cast<QPlainTextEdit*>(m_editor)) {
        connect(e, &QPlainTextEdit::textChanged, this, [this] { onUserChange(false); });
        // A plain text edit has no editingFinished signal, so the event filter commits on focus
        // loss instead.
        e->installEventFilter(this);
    } else if (auto* e = qobject_cast<QCheckBox*>(m_editor)) {
        connect(e, &QCheckBox::clicked, this, [this] { onUserChange(true); });
    } else if (auto* e = qobject_cast<QComboBox*>(m_editor)) {
        connect(e, &QComboBox::activated, this, [this] { onUserChange(true); });
        e->installEventFilter(this);
    } else if (auto* e = qobject_cast<QDateTimeEdit*>(m_editor)) {
        connect(e, &QDateTimeEdit::dateTimeChanged, this, [this] { onUserChange(true); });
        e->installEventFilter(this);
    } else if (auto* e = qobject_cast<QDoubleSpinBox*>(m_editor)) {
        connect(e, &QDoubleSpinBox::valueChanged, this, [this] { onUserChange(true); });
    } else if (auto* e = qobject_cast<QLineEdit*>(m_editor)) {
        connect(e, &QLineEdit::textEdited, this, [this] { onUserChange(false); });
        connect(e, &QLineEdit::editingFinished, this, [this] {
            // editingFinished also comes without a change, so an untouched value is not written
            // back.
            if (m_pending) commit();
        });
        if (auto* b = qobject_cast<ui::ButtonEdit*>(e))
            connect(b, &ui::ButtonEdit::buttonClicked, this, &FieldEditor::buttonClicked);
    }
}

void FieldEditor::onDataChanged(const db::DatasetChange& change)
{
    if (m_writing) return;
    const db::Dataset* d = m_source ? m_source->dataset() : nullptr;
    // Rows count from 0 and recNo from 1, so row 4 is current when recNo is 5. A negative row is
    // taken as concerning the current record.
    const bool current = change.row < 0 || !d || change.row == d->recNo() - 1;
    if (change.kind == db::DatasetChange::RecordChanged && !current) return;
    // These two may arrive while the user is typing, so follow can keep the input; other changes
    // reload the value and drop it.
    if (change.kind == db::DatasetChange::RecordChanged || change.kind == db::DatasetChange::StateChanged)
        follow();
    else
        refresh();
}

void FieldEditor::finishInput(db::PendingInput what)
{
    // Nothing is done during a write of its own, since that input is already on its way to the
    // field.
    if (m_writing || !m_pending) return;
    if (what == db::PendingInput::Write)
        commit();
    else
        refresh();
}

void FieldEditor::follow()
{
    const db::Dataset* d = m_source ? m_source->dataset() : nullptr;
    // Unwritten input survives as long as the dataset is being edited; once editing has ended, it
    // gives way to the stored value.
    if (m_pending && d && d->isEditing()) return;
    refresh();
}

void FieldEditor::refresh()
{
    m_pending = false;
    db::Field* f = field();
    // The dataset may have opened, closed or changed its field type. buildEditor calls refresh
    // again, this time with matching kinds.
    if (effectiveEditorKind(m_settings, f) != m_builtKind) return buildEditor();
    updateLabel();
    m_editor->setEnabled(f && !m_settings.readOnly && !f->isReadOnly() && !f->isCalculated());
    // The list is refilled before the value is set, so that its key can be found among the new
    // entries.
    if (qobject_cast<QComboBox*>(m_editor)) refillList();
    const db::Field* shown = targetField();
    // An empty dataset has no record to read, so the editor is shown blank.
    const QVariant value = shown && !shown->dataset().isEmpty() ? shown->value() : QVariant();
    m_reading = true;
    setEditorValue(m_editor, m_settings, value);
    m_reading = false;
}

void FieldEditor::onUserChange(bool writeNow)
{
    if (m_reading || m_writing || !targetField()) return;
    // Set before edit(), so that a state change raised by it finds the input pending and follow
    // does not overwrite what was just typed.
    m_pending = true;
    if (!m_source->edit()) {
        refresh(); // no auto edit: the dataset's value stays
        return;
    }
    if (writeNow) commit();
}

// Returns true when there is nothing to write. After a DbError the input stays on screen and
// pending, so leaving the editor tries again.
bool FieldEditor::commit()
{
    db::Field* target = targetField();
    if (!target || !m_pending) return true;
    QVariant value = editorValue(m_editor, m_settings);
    const bool text = target->kind() == db::FieldKind::String || target->kind() == db::FieldKind::Memo;
    // Blank text means null for numbers, dates and the like; string and memo fields keep it as
    // text.
    if (!text && value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        value = QVariant();
    m_lastError.clear();
    // setValue can raise change signals; the flag stops them from refreshing the editor in the
    // middle of the write.
    m_writing = true;
    try {
        // Asked again because editing may have ended since the input was typed. The throw sends a
        // refusal down the same path as a failed conversion.
        if (!m_source->edit())
            throw db::DbError(db::DbErrorKind::Other, QStringLiteral("Dataset is not in edit mode"));
        target->setValue(value);
        m_pending = false;
    } catch (const db::DbError& error) {
        m_lastError = error.text();
    }
    m_writing = false;
    if (!m_lastError.isEmpty()) {
        // Emitted after m_writing is cleared, so a handler that triggers a refresh is not ignored.
        emit editError(m_lastError);
        return false;
    }
    return true;
}

void FieldEditor::refillList()
{
    auto* combo = static_cast<QComboBox*>(m_editor);
    const QVariant current = combo->currentData();
    // Restores the earlier flag instead of clearing it, so a caller that is already reading stays
    // protected.
    const bool wasReading = std::exchange(m_reading, true);
    // A throwaway combo from the factory supplies the entries, blank one included, while the real
    // widget keeps its focus and connections. It has no parent and is deleted below.
    QWidget* fresh = createEditorWidget(m_settings, field(), nullptr);
    auto* source = static_cast<QComboBox*>(fresh);
    combo->clear();
    for (int i = 0; i < source->count(); ++i)
        combo->addItem(source->itemText(i), source->itemData(i));
    delete fresh;
    // The choice is restored by key, as its row may have moved; a key no longer listed falls back
    // to the blank entry.
    const int at = combo->findData(current);
    combo->setCurrentIndex(at < 0 ? 0 : at);
    m_reading = wasReading;
}

void FieldEditor::dropDownList()
{
    auto* combo = qobject_cast<QComboBox*>(m_editor);
    if (!combo) return;
    // The hook runs before the refill, so a filter it puts on the list takes effect in this popup.
    if (m_listFilterHook) m_listFilterHook(*this);
    refillList();
    combo->showPopup();
}

bool FieldEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && qobject_cast<QComboBox*>(m_editor)) {
        const bool opening = event->type() == QEvent::MouseButtonPress ||
                             (event->type() == QEvent::KeyPress &&
                              (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4 ||
                               (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down &&
                                static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier)));
        // The event is consumed, as dropDownList has already opened the popup with fresh entries.
        // A disabled combo gets the event unchanged.
        if (opening && m_editor->isEnabled()) {
            dropDownList();
            return true;
        }
    }
    if (watched == m_editor && event->type() == QEvent::KeyPress &&
        dateKeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    // Covers editors that have the filter installed; the event still goes on to the widget.
    if (watched == m_editor && event->type() == QEvent::FocusOut && m_pending) commit();
    return QWidget::eventFilter(watched, event);
}

// A date editor: Tab leaves it instead of walking its sections; on an empty
// date, typing or stepping starts from today.
bool FieldEditor::dateKeyPress(QKeyEvent* event)
{
    auto* e = qobject_cast<QDateTimeEdit*>(m_editor);
    if (!e) return false;
    const int key = event->key();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Key_Backtab and Shift+Tab both move backwards; Ctrl or Alt combinations are left to
        // others.
        ui::focusNextOutside(this, key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return true;
    }
    const bool starts = (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Up || key == Qt::Key_Down ||
                        key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    // The key is not consumed, so it then acts on today's date. Without this, Up would step from
    // the minimum date that stands for blank.
    if (starts && e->dateTime() == e->minimumDateTime() && !e->isReadOnly())
        e->setDateTime(text::wallClock(QDate::currentDate(), QTime(0, 0)));
    return false;
}

bool FieldEditor::labelVisible() const
{
    // isHidden tells the label's own setting; isVisible would also be false while the page around
    // it is not shown.
    return !m_label->isHidden();
}

void FieldEditor::setLabelVisible(bool visible)
{
    m_label->setVisible(visible);
    updateLabel();
}

QString FieldEditor::labelText() const
{
    return m_label->text();
}

void FieldEditor::updateLabel()
{
    const db::Field* f = field();
    m_label->setText(f ? f->displayLabel() : m_fieldName);
    // Set on each update because buildEditor may have replaced the widget.
    m_label->setBuddy(m_editor);
    // A screen reader announces the caption the page gives the editor, else the field's label.
    m_editor->setAccessibleName(accessibleName().isEmpty() ? m_label->text() : accessibleName());
}

} // namespace grid
