/*
 * Builds the input widget for a field and moves values in and out of it. createEditorWidget
 * settles the kind, builds the matching widget and stamps the kind on it as a property.
 * setEditorValue and editorValue read that stamp and cast accordingly, so they must be given
 * widgets built here, with the same settings. The two mirror each other: the blank date, the blank
 * list entry and the decimal comma written by one are understood by the other.
 */
#include "platform/grid/editors/EditorFactory.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/grid/columns/LookupList.h"
#include "platform/text/WallClock.h"
#include "platform/ui/ButtonEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace grid {

namespace {

const char* const KindProperty = "gridEditorKind";

// The static_casts below rely on this stamp, not on a type check, so a new kind needs a matching
// widget type in all three switches.
EditorKind kindOf(const QWidget* editor)
{
    return EditorKind(editor->property(KindProperty).toInt());
}

QString numberText(const QVariant& value)
{
    if (value.isNull()) return {};
    // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 shows as "0,3". No
    // grouping signs are written, which keeps the text readable for numberFrom.
    return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QVariant numberFrom(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return {};
    t.remove(QLatin1Char(' '));
    // Points are thousands separators only when a comma is present as well: "1.234,56" becomes
    // "1234.56", while "12.5" keeps its point as the decimal sign.
    if (t.contains(QLatin1Char(',')) && t.contains(QLatin1Char('.'))) t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t; // the field converts the text (and names itself when it cannot)
}

void fillLookup(QComboBox* combo, const EditorSettings& s)
{
    // Entry 0 is blank with a null key. It stands for no value, and setEditorValue falls back to
    // it. An invalid list leaves just this entry.
    combo->addItem(QString(), QVariant());
    const LookupList list(s);
    for (int row = 0; row < list.count(); ++row)
        combo->addItem(list.textAt(row), list.keyAt(row));
}

// The typed characters only: the mask's literal characters removed.
QString withoutMaskLiterals(const QString& text, const QString& delphiMask)
{
    static const QString codes = QStringLiteral("LlAaCc09#!<>");
    // Only the part before the first ";" is the mask itself. For "00/00/0000;0;_" the literal is
    // "/", so the text "01/02/2024" comes back as "01022024".
    const QString mask = delphiMask.section(QLatin1Char(';'), 0, 0);
    QString literals;
    for (int i = 0; i < mask.size(); ++i) {
        // A backslash turns the next character into a literal even if it is a mask code, so both
        // are consumed together.
        if (mask.at(i) == QLatin1Char('\\') && i + 1 < mask.size())
            literals += mask.at(++i);
        else if (!codes.contains(mask.at(i)))
            literals += mask.at(i);
    }
    QString out;
    for (QChar c : text)
        if (!literals.contains(c)) out += c;
    return out;
}

} // namespace

// An explicit kind wins over the field. With neither a kind nor a field the result is Text, so
// None is not returned; number fields also end up as Text unless the settings ask for Spin or
// Currency.
EditorKind effectiveEditorKind(const EditorSettings& settings, const db::Field* field)
{
    if (settings.kind != EditorKind::None || !field)
        return settings.kind == EditorKind::None ? EditorKind::Text : settings.kind;
    switch (field->kind()) {
    case db::FieldKind::Date:
    case db::FieldKind::DateTime:
        return EditorKind::Date;
    case db::FieldKind::Boolean:
        return EditorKind::CheckBox;
    case db::FieldKind::Memo:
        return EditorKind::Memo;
    default:
        return EditorKind::Text;
    }
}

QWidget* createEditorWidget(const EditorSettings& settings, const db::Field* field, QWidget* parent)
{
    const EditorKind kind = effectiveEditorKind(settings, field);
    QWidget* editor = nullptr;
    switch (kind) {
    case EditorKind::Mask: {
        auto* e = new QLineEdit(parent);
        e->setInputMask(qtInputMask(settings.editMask));
        editor = e;
        break;
    }
    case EditorKind::Spin: {
        auto* e = new QDoubleSpinBox(parent);
        // Equal limits, such as 0 and 0, mean that no limits are set; the wide range then replaces
        // the spin box's own narrow default.
        const bool limited = settings.minValue != settings.maxValue;
        e->setRange(limited ? settings.minValue : -1e15, limited ? settings.maxValue : 1e15);
        e->setSingleStep(settings.increment);
        // Integer fields take no decimals, other fields use their scale with negatives raised to
        // 0, and without a field there are two.
        e->setDecimals(field && db::isIntegerKind(field->kind()) ? 0 : qMax(0, field ? field->scale() : 2));
        editor = e;
        break;
    }
    case EditorKind::Date: {
        auto* e = new QDateTimeEdit(parent);
        e->setTimeSpec(Qt::UTC); // wall-clock values: no hour of the day is skipped
        e->setCalendarPopup(true);
        // The earliest date stands for no date and shows blank.
        e->setSpecialValueText(QStringLiteral(" "));
        // The time is shown just for DateTime; editorValue drops it for the other date kinds.
        e->setDisplayFormat(settings.dateKind == DateEditorKind::DateTime
                                ? QStringLiteral("dd.MM.yyyy HH:mm:ss")
                                : QStringLiteral("dd.MM.yyyy"));
        editor = e;
        break;
    }
    case EditorKind::CheckBox:
        editor = new QCheckBox(parent);
        break;
    case EditorKind::LookupCombo: {
        auto* e = new QComboBox(parent);
        fillLookup(e, settings);
        editor = e;
        break;
    }
    case EditorKind::ButtonEdit: {
        auto* e = new ui::ButtonEdit(parent);
        for (const QString& caption : settings.buttons)
            e->addButton(caption);
        editor = e;
        break;
    }
    case EditorKind::Memo:
        editor = new QPlainTextEdit(parent);
        break;
    case EditorKind::Currency:
    case EditorKind::Text:
    case EditorKind::None: {
        auto* e = new QLineEdit(parent);
        // A length in the settings beats the field's size, which applies to string fields alone.
        if (settings.maxLength > 0)
            e->setMaxLength(settings.maxLength);
        else if (field && field->kind() == db::FieldKind::String && field->size() > 0)
            e->setMaxLength(field->size());
        e->setAlignment(kind == EditorKind::Currency ? Qt::AlignRight : Qt::AlignLeft);
        editor = e;
        break;
    }
    }
    // The resolved kind is stored, not settings.kind, which may still be None.
    editor->setProperty(KindProperty, int(kind));
    if (settings.readOnly) editor->setEnabled(false);
    return editor;
}

void setEditorValue(QWidget* editor, const EditorSettings& settings, const QVariant& value)
{
    switch (kindOf(editor)) {
    case EditorKind::Spin:
        static_cast<QDoubleSpinBox*>(editor)->setValue(value.toDouble());
        break;
    case EditorKind::Date: {
        auto* e = static_cast<QDateTimeEdit*>(editor);
        // A plain date is shown as midnight of that day; other values go through their date-time
        // form.
        const QDateTime dt = value.typeId() == QMetaType::QDate ? text::wallClock(value.toDate(), QTime(0, 0))
                                                                : text::wallClock(value.toDateTime());
        // The minimum is the marker for no date, which editorValue turns back into null.
        e->setDateTime(dt.isValid() ? dt : e->minimumDateTime());
        break;
    }
    case EditorKind::CheckBox: {
        // Null is unticked. A value that is not a bool is compared as text, so the string "1"
        // ticks a box whose checked value is the number 1.
        const bool ticked = !value.isNull() && (value.typeId() == QMetaType::Bool
                                                    ? value.toBool()
                                                    : value.toString() == settings.checkedValue.toString());
        static_cast<QCheckBox*>(editor)->setChecked(ticked);
        break;
    }
    case EditorKind::LookupCombo: {
        auto* e = static_cast<QComboBox*>(editor);
        // A key missing from the list shows the blank entry instead of leaving the previous choice
        // in place.
        const int i = value.isNull() ? 0 : e->findData(value);
        e->setCurrentIndex(i < 0 ? 0 : i);
        break;
    }
    case EditorKind::Memo:
        static_cast<QPlainTextEdit*>(editor)->setPlainText(value.toString());
        break;
    case EditorKind::Currency:
        static_cast<QLineEdit*>(editor)->setText(numberText(value));
        break;
    default: {
        auto* e = static_cast<QLineEdit*>(editor);
        // Text editors can hold doubles too; these get the decimal comma, and other types use
        // their plain text.
        const bool number = value.typeId() == QMetaType::Double;
        e->setText(number ? numberText(value) : value.toString());
        break;
    }
    }
}

QVariant editorValue(const QWidget* editor, const EditorSettings& settings)
{
    switch (kindOf(editor)) {
    case EditorKind::Spin:
        return static_cast<const QDoubleSpinBox*>(editor)->value();
    case EditorKind::Date: {
        const auto* e = static_cast<const QDateTimeEdit*>(editor);
        const QDateTime dt = e->dateTime();
        if (dt == e->minimumDateTime()) return QVariant();
        return settings.dateKind == DateEditorKind::DateTime ? QVariant(dt) : QVariant(dt.date());
    }
    case EditorKind::CheckBox:
        // Returns the values from the settings, which need not be booleans.
        return static_cast<const QCheckBox*>(editor)->isChecked() ? settings.checkedValue
                                                                  : settings.uncheckedValue;
    case EditorKind::LookupCombo:
        return static_cast<const QComboBox*>(editor)->currentData();
    case EditorKind::Memo:
        return static_cast<const QPlainTextEdit*>(editor)->toPlainText();
    case EditorKind::Currency:
        // Gives cleaned-up text, or null for blank input, not a number; the conversion is left to
        // the field.
        return numberFrom(static_cast<const QLineEdit*>(editor)->text());
    case EditorKind::Mask: {
        const auto* e = static_cast<const QLineEdit*>(editor);
        // The mask's own settings decide whether its separators belong to the stored value.
        return maskSavesLiterals(settings.editMask) ? e->text()
                                                    : withoutMaskLiterals(e->text(), settings.editMask);
    }
    default:
        return static_cast<const QLineEdit*>(editor)->text();
    }
}

} // namespace grid
