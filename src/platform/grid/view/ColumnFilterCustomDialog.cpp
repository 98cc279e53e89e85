/*
 * Asks for up to two conditions on one column and turns them into a FilterList. The constructor
 * lays out an operator box and a value field for each, with the AND and OR buttons between them.
 * OK runs accept(), which test-converts both values and keeps the dialog open on a bad one;
 * filterList() then converts them again to build the result. Call it after acceptance, since
 * before that a value may still fail to convert and throw.
 */
#include "platform/grid/view/ColumnFilterCustomDialog.h"

#include "platform/grid/GridTexts.h"
#include "platform/grid/filter/FilterRowInput.h"
#include "platform/ui/GuardedHandler.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace grid {

namespace {

// The operators in the order both combo boxes list them; the first, Equal, is preselected.
constexpr FilterOperator Offered[] = {
    FilterOperator::Equal,   FilterOperator::NotEqual,     FilterOperator::Less, FilterOperator::LessEqual,
    FilterOperator::Greater, FilterOperator::GreaterEqual, FilterOperator::Like, FilterOperator::NotLike};

} // namespace

ColumnFilterCustomDialog::ColumnFilterCustomDialog(const QString& fieldName, const QString& caption,
                                                   db::FieldKind kind, QWidget* parent)
    : QDialog(parent), m_fieldName(fieldName), m_kind(kind)
{
    setObjectName(QStringLiteral("ColumnFilterCustomDialog"));
    setWindowTitle(caption);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(caption, this), 0, 0, 1, 2);
    for (int i = 0; i < 2; ++i) {
        m_operators[i] = new QComboBox(this);
        m_operators[i]->setObjectName(QStringLiteral("Operator%1").arg(i + 1));
        for (FilterOperator op : Offered)
            m_operators[i]->addItem(filterOperatorText(op), int(op));
        m_values[i] = new QLineEdit(this);
        m_values[i]->setObjectName(QStringLiteral("Value%1").arg(i + 1));
        // The conditions take grid rows 1 and 3: row 0 holds the caption and row 2 is left for the
        // AND and OR buttons.
        grid->addWidget(m_operators[i], i * 2 + 1, 0);
        grid->addWidget(m_values[i], i * 2 + 1, 1);
    }
    m_and = new QRadioButton(gridText(GridText::FilterAnd), this);
    m_or = new QRadioButton(gridText(GridText::FilterOr), this);
    m_and->setChecked(true);
    auto* join = new QHBoxLayout;
    join->addWidget(m_and);
    join->addWidget(m_or);
    join->addStretch();
    grid->addLayout(join, 2, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    setDialogButtonTexts(*buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, ui::guarded(this, &ColumnFilterCustomDialog::accept));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

// Greater with 10 and Less with 20 under AND gives a list of two items on the field. Two blank
// values give an empty list.
FilterList ColumnFilterCustomDialog::filterList() const
{
    FilterList list(m_or->isChecked() ? FilterBoolOperator::Or : FilterBoolOperator::And);
    for (int i = 0; i < 2; ++i) {
        const QString text = m_values[i]->text();
        if (text.trimmed().isEmpty()) continue;
        const std::optional<FilterRowCondition> condition = filterRowCondition(text, m_kind);
        if (!condition) continue;
        // Only the converted value is taken from the condition; the operator comes from the combo
        // box, whose item data holds it as an integer.
        const auto op = FilterOperator(m_operators[i]->currentData().toInt());
        list.addItem(m_fieldName, op, {condition->value}, text);
    }
    return list;
}

// Checks the values in order and stops at the first bad one, so with two bad values the second is
// marked only once the first is corrected.
void ColumnFilterCustomDialog::accept()
{
    for (QLineEdit* edit : m_values) {
        bool valid = true;
        try {
            // Called only for its exception; the result is dropped. Blank values count as valid
            // because filterList() leaves them out.
            if (!edit->text().trimmed().isEmpty()) filterRowCondition(edit->text(), m_kind);
        } catch (const FilterInputError&) {
            valid = false;
        }
        edit->setProperty("invalid", !valid);
        // Runs for valid values as well, which clears the mark left by an earlier attempt.
        edit->setStyleSheet(valid ? QString() : QStringLiteral("QLineEdit { background: #ffd0d0; }"));
        if (!valid) {
            edit->setFocus();
            return;
        }
    }
    QDialog::accept();
}

} // namespace grid
