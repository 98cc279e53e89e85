#pragma once

#include "platform/grid/columns/EditorSettings.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QKeyEvent;
class QLabel;

namespace db {
class DataSource;
class Field;
struct DatasetChange;
enum class PendingInput;
} // namespace db

namespace grid {

// A stand-alone editor bound to one field of a data source, as a record
// page holds them: text, mask, currency, spin, date, check box, lookup
// combo, button edit or memo, made by the editor factory from the same
// settings a grid column carries.
//
// It shows the field of the current record whenever the dataset opens,
// scrolls or changes it; it is disabled while the dataset is closed or
// lacks the field. The user's first change puts the dataset into edit
// state through the data source (auto edit; without it the change is
// undone). Check boxes, combos, dates and spins write at once; texts when
// editing finishes (and on commit()). A value the field refuses stays in
// the editor, the record stays in edit state and editError tells why.
class FieldEditor : public QWidget
{
    Q_OBJECT

public:
    explicit FieldEditor(const EditorSettings& settings = {}, QWidget* parent = nullptr);
    ~FieldEditor() override;

    db::DataSource* dataSource() const { return m_source; }
    void setDataSource(db::DataSource* source);
    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);
    // The bound field; null without an open dataset that has it.
    db::Field* field() const;

    const EditorSettings& settings() const { return m_settings; }
    // Makes a new inner editor for the settings.
    void setSettings(const EditorSettings& settings);
    QWidget* editorWidget() const { return m_editor; }

    // A caption before the editor with the field's display label. The inner
    // editor's accessible name is this widget's (set before the field), else
    // that label.
    bool labelVisible() const;
    void setLabelVisible(bool visible);
    QString labelText() const;

    // Lookup combos: called before the list drops down, so that a form can
    // narrow the list's dataset (a local filter); the list is then read anew.
    using ListFilterHook = std::function<void(FieldEditor& editor)>;
    void setListFilterHook(ListFilterHook hook) { m_listFilterHook = std::move(hook); }
    // Runs the hook, reads the list and shows it.
    void dropDownList();

    // Writes what the editor shows into the field; false (lastError set) when refused.
    bool commit();
    const QString& lastError() const { return m_lastError; }
    // Shows the field's value again.
    void refresh();

signals:
    void editError(const QString& message);
    // A button of a button edit was pressed.
    void buttonClicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool dateKeyPress(QKeyEvent* event);

private:
    void buildEditor();
    void connectEditor();
    void onDataChanged(const db::DatasetChange& change);
    // Before the dataset moves or changes state: the pending text goes into the record, or is dropped.
    void finishInput(db::PendingInput what);
    // refresh() unless the user's change waits to be written into the edited record.
    void follow();
    void onUserChange(bool writeNow);
    db::Field* targetField() const;
    void refillList();
    void updateLabel();

    EditorSettings m_settings;
    QPointer<db::DataSource> m_source;
    QString m_fieldName;
    QWidget* m_editor = nullptr;
    EditorKind m_builtKind = EditorKind::None;
    QLabel* m_label;
    ListFilterHook m_listFilterHook;
    QString m_lastError;
    bool m_reading = false;
    bool m_writing = false;
    bool m_pending = false;
};

} // namespace grid
