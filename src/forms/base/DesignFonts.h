#pragma once

#include <QFont>
#include <QList>

// The fonts the base windows are designed in: the windows set them, and
// start-up prepares them ahead of the first window.
QFont FormMLDesignFont();
QFont SimpleDesignFont();
QFont SimpleBandFont();
QList<QFont> BaseFormFonts();
