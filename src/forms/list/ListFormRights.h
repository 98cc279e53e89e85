#pragma once

#include <QString>

// The rights editor's filter of a list form: the rows of exactly Caption and
// of its menu ("<Caption> Menu"), never those of a longer caption.
QString ListFormRightsFilter(const QString& Caption);
