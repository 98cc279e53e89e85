/*
 * Only passes the parent on; the field name starts empty.
 */
#include "platform/ui/DbDateEdit.h"

namespace ui {

DbDateEdit::DbDateEdit(QWidget* parent) : DateEdit(parent) {}

} // namespace ui
