#pragma once

#include "platform/grid/print/PageSettings.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace grid {

// Edits PageSettings: paper (A4, A5, Letter, custom size), orientation,
// margins, header and footer distances, shrink to width, title and the
// header and footer texts.
class PageSetupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PageSetupDialog(const PageSettings& settings, QWidget* parent = nullptr);

    PageSettings settings() const;

private:
    QDoubleSpinBox* lengthBox(double value);

    PageSettings m_settings;
    QComboBox* m_paper;
    QSpinBox* m_customWidth;
    QSpinBox* m_customHeight;
    QCheckBox* m_landscape;
    std::array<QDoubleSpinBox*, 6> m_lengths{}; // left, top, right, bottom, header, footer
    QCheckBox* m_shrink;
    QLineEdit* m_title;
    std::array<QLineEdit*, 3> m_headers{};
    std::array<QLineEdit*, 3> m_footers{};
};

} // namespace grid
