#pragma once

#include "platform/grid/columns/EditorSettings.h"

#include <QVariant>

class QWidget;

namespace db {
class Field;
}

namespace grid {

// The editor widget of a kind (None and Text: a line editor; CheckBox: a
// check box; the field's kind picks date or number widgets for None).
// Grid cells and record-page editors share these.
QWidget* createEditorWidget(const EditorSettings& settings, const db::Field* field, QWidget* parent);
// Shows a field value in an editor made by createEditorWidget.
void setEditorValue(QWidget* editor, const EditorSettings& settings, const QVariant& value);
// The value an editor holds, ready for Field::setValue (texts of number
// editors with "," read as decimals; an empty text is null).
QVariant editorValue(const QWidget* editor, const EditorSettings& settings);
// The kind a field gets when the settings leave it open.
EditorKind effectiveEditorKind(const EditorSettings& settings, const db::Field* field);

} // namespace grid
