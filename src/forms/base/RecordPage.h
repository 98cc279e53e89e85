#pragma once

#include "platform/grid/columns/EditorSettings.h"

#include <QString>

class QFormLayout;
namespace grid {
class FieldEditor;
}

// One labelled editor of a record page bound to Field of Source, named
// "e" + Field; the label is the row's caption.
grid::FieldEditor* AddRecordField(QFormLayout* Layout, db::DataSource* Source, const QString& Field,
                                  const QString& Label, const grid::EditorSettings& Settings = {});
