#pragma once

#include <QString>
#include <stdexcept>

namespace xlsx {

// A workbook that cannot be built or written.
class XlsxError : public std::runtime_error
{
public:
    explicit XlsxError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace xlsx
