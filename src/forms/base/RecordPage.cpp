/*
 * Adds one bound editor row to a record form, with the layout's parent widget as the editor's
 * parent.
 */
#include "forms/base/RecordPage.h"

#include "platform/grid/editors/FieldEditor.h"

#include <QFormLayout>

grid::FieldEditor* AddRecordField(QFormLayout* Layout, db::DataSource* Source, const QString& Field,
                                  const QString& Label, const grid::EditorSettings& Settings)
{
    auto* editor = new grid::FieldEditor(Settings, Layout->parentWidget());
    editor->setObjectName(QLatin1Char('e') + Field);
    // A label "&Name" gives the accessible name "Name"; the row itself keeps the accelerator mark.
    editor->setAccessibleName(QString(Label).remove(QLatin1Char('&')));
    editor->setDataSource(Source);
    editor->setFieldName(Field);
    Layout->addRow(Label, editor);
    return editor;
}
