/*
 * Finds an object's band by casting its parent, nullptr otherwise.
 */
#include "platform/report/model/ReportObject.h"

#include "platform/report/model/Band.h"

namespace report {

Band* ReportObject::band() const
{
    return qobject_cast<Band*>(parent());
}

} // namespace report
