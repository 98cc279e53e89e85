#pragma once

class QColor;
class QVBoxLayout;
class QWidget;

namespace grid {
class GridTableView;
}

// Page pieces the list forms build alike.

// A margin-less, spacing-less column layout filling Page.
QVBoxLayout* PageLayout(QWidget* Page);

// Odd record numbers in the window colour, even ones in Even, as the data
// module's zebra rows.
void ZebraRows(grid::GridTableView& View, const QColor& Even);
