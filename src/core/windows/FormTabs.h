#pragma once

#include <QString>

class QTabBar;
class QWidget;

// The tab bar "PCForms" at the bottom of the main window: one tab per window
// opened non-modally in MDI mode, newest first; a tab shows its window when
// clicked and closes it from its close button.

// The bar, created on first use (null without a main window).
QTabBar* EnsureFormTabBar();
// The bar when it exists.
QTabBar* FormTabBar();
void AddFormTab(const QString& Caption, QWidget* Form);
// A caption with "-" keeps the text before it and at most 20 characters from it on.
void SetFormTabCaption(const QString& Caption, QWidget* Form);
void SelectFormTab(QWidget* Form);
// No tab looks current (a list form lost the focus) until a tab is selected again.
void ClearFormTabSelection();
// Whether a tab looks current.
bool FormTabShowsSelection();
void RemoveFormTab(QWidget* Form);
// The tab index of Form, -1 when it has none.
int FormTabIndex(QWidget* Form);
// The text a tab shows for Caption.
QString FormTabCaption(const QString& Caption);
// Click of a tab: shows its window (restored when minimised); a tab without one goes.
void PCFFormShow();
