/*
 * Shows a PageSettings as a form and hands back an edited copy. The constructor copies the given
 * settings, creates one widget or group of widgets per setting and fills them. settings() reads
 * the widgets back in the same order, so the index-based arrays for lengths, headers and footers
 * must keep one meaning in both places. Nothing is written to the caller's object: whoever opens
 * the dialog checks the result of accept or reject and then calls settings().
 */
#include "platform/grid/print/PageSetupDialog.h"

#include "platform/grid/GridTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace grid {

namespace {

const std::pair<PaperCode, const char*> papers[] = {{PaperCode::A4, "A4"},
                                                    {PaperCode::A5, "A5"},
                                                    {PaperCode::Letter, "Letter"},
                                                    {PaperCode::Custom, "Custom"}};

} // namespace

// A box for one length in millimetres, owned by the dialog. Setting the value comes after range
// and decimals because QDoubleSpinBox clamps and rounds to them: 12.7 comes back as 12.7, but 600
// would come back as 500.
QDoubleSpinBox* PageSetupDialog::lengthBox(double value)
{
    auto* box = new QDoubleSpinBox(this);
    box->setRange(0, 500);
    box->setDecimals(2);
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(value);
    return box;
}

PageSetupDialog::PageSetupDialog(const PageSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("PageSetupDialog"));
    auto* form = new QFormLayout(this);
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("Paper"));
    for (const auto& [code, name] : papers) {
        // The code travels as item data, so the order of the table can change without affecting
        // what settings() returns.
        m_paper->addItem(QString::fromLatin1(name), int(code));
        // The entry just added is the last one, hence count() - 1. A code that is not in the table
        // leaves the combo box on its first entry, A4, and settings() then returns A4.
        if (code == settings.paper) m_paper->setCurrentIndex(m_paper->count() - 1);
    }
    form->addRow(gridText(GridText::PageSetupPaper), m_paper);
    m_customWidth = new QSpinBox(this);
    m_customHeight = new QSpinBox(this);
    // Thousandths of a millimetre, so 10 mm to 2 m. The range has to be set before the values,
    // since a QSpinBox starts with 0 to 99 and would cut 210000 down to 99.
    for (QSpinBox* box : {m_customWidth, m_customHeight})
        box->setRange(10000, 2000000);
    m_customWidth->setValue(settings.customWidth);
    m_customHeight->setValue(settings.customHeight);
    form->addRow(gridText(GridText::PageSetupWidth), m_customWidth);
    form->addRow(gridText(GridText::PageSetupHeight), m_customHeight);
    m_landscape = new QCheckBox(gridText(GridText::PageSetupLandscape), this);
    m_landscape->setChecked(settings.landscape);
    form->addRow(m_landscape);
    // This order is shared with m_lengths, with settings() and with the GridText entries that
    // follow PageSetupMarginLeft; a length added or moved here has to move in all of them.
    const double lengths[6] = {settings.marginLeft,   settings.marginTop,      settings.marginRight,
                               settings.marginBottom, settings.headerDistance, settings.footerDistance};
    for (int i = 0; i < 6; ++i) {
        m_lengths[size_t(i)] = lengthBox(lengths[i]);
        form->addRow(gridText(GridText(int(GridText::PageSetupMarginLeft) + i)), m_lengths[size_t(i)]);
    }
    m_shrink = new QCheckBox(gridText(GridText::PageSetupShrink), this);
    m_shrink->setChecked(settings.shrinkToWidth);
    form->addRow(m_shrink);
    m_title = new QLineEdit(settings.title, this);
    form->addRow(gridText(GridText::PageSetupTitle), m_title);
    // Index 0 is left, 1 centre and 2 right; the captions are found by adding the index to the
    // first GridText entry, so those entries must stay consecutive.
    for (int i = 0; i < 3; ++i) {
        m_headers[size_t(i)] = new QLineEdit(settings.headerTexts[size_t(i)], this);
        form->addRow(gridText(GridText(int(GridText::PageSetupHeaderLeft) + i)), m_headers[size_t(i)]);
    }
    for (int i = 0; i < 3; ++i) {
        m_footers[size_t(i)] = new QLineEdit(settings.footerTexts[size_t(i)], this);
        form->addRow(gridText(GridText(int(GridText::PageSetupFooterLeft) + i)), m_footers[size_t(i)]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    setDialogButtonTexts(*buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// Can be called at any time, since it only reads the widgets. The custom width and height are
// returned even when another paper is chosen, so they are kept for a later switch back to Custom.
PageSettings PageSetupDialog::settings() const
{
    PageSettings s = m_settings;
    s.paper = PaperCode(m_paper->currentData().toInt());
    s.customWidth = m_customWidth->value();
    s.customHeight = m_customHeight->value();
    s.landscape = m_landscape->isChecked();
    s.marginLeft = m_lengths[0]->value();
    s.marginTop = m_lengths[1]->value();
    s.marginRight = m_lengths[2]->value();
    s.marginBottom = m_lengths[3]->value();
    s.headerDistance = m_lengths[4]->value();
    s.footerDistance = m_lengths[5]->value();
    s.shrinkToWidth = m_shrink->isChecked();
    s.title = m_title->text();
    for (int i = 0; i < 3; ++i) {
        s.headerTexts[size_t(i)] = m_headers[size_t(i)]->text();
        s.footerTexts[size_t(i)] = m_footers[size_t(i)]->text();
    }
    return s;
}

} // namespace grid
