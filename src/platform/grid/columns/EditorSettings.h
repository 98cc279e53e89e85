#pragma once

#include "platform/db/dataset/DataSource.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace grid {

enum class EditorKind
{
#define EDITOR_KIND(Name, StoredName, Description) Name,
#include "platform/grid/columns/EditorKinds.def"
};

// The stored name of a kind ("TcxDateEditProperties"); empty for None.
QString editorKindName(EditorKind kind);
// The kind of a stored name; None for an empty or unknown name.
EditorKind editorKindFromName(const QString& name);

// Date editor kinds as stored: 0 date, 1 date and time.
enum class DateEditorKind
{
    Date = 0,
    DateTime = 1
};

// Horizontal alignment as stored: -1 the field's own, 0 left, 1 right, 2 centre.
enum class ColumnAlignment
{
    Default = -1,
    Left = 0,
    Right = 1,
    Center = 2
};

// An editor kind with its settings; only the settings of the kind apply.
struct EditorSettings
{
    EditorKind kind = EditorKind::None;
    QString displayFormat; // currency, spin and date editors
    ColumnAlignment alignment = ColumnAlignment::Default;
    bool readOnly = false;
    int maxLength = 0; // text, mask, button edit; 0 unlimited

    // Mask: a Delphi edit mask ("!99/99/0000;1;_").
    QString editMask;

    // Spin.
    double minValue = 0;
    double maxValue = 0; // min == max: unlimited
    double increment = 1;

    // Date.
    DateEditorKind dateKind = DateEditorKind::Date;

    // Check box: the stored values for ticked and not ticked. A null value is
    // shown not ticked; the box is never grayed.
    QVariant checkedValue = 1;
    QVariant uncheckedValue = 0;

    // Lookup combo: key field(s) of the list stored into the column's field,
    // the list field(s) shown, and the list's records.
    QString keyFieldNames;
    QString listFieldNames;
    QPointer<db::DataSource> listSource;

    // Button edit: the buttons' captions.
    QStringList buttons;

    // Booleans shown as "true text;false text" ("Evet;Hayır"); empty: the field's text.
    QString booleanDisplayValues;

    bool operator==(const EditorSettings&) const = default;
};

// A Delphi edit mask ("!99/99/0000;1;_") as a Qt input mask: 0 (required
// digit) and 9 (optional digit) swap meaning, C/c become X/x, the blank
// character follows ";". Empty for an empty mask.
QString qtInputMask(const QString& delphiMask);
// The mask's second section: literals are saved with the value (default yes).
bool maskSavesLiterals(const QString& delphiMask);

} // namespace grid
