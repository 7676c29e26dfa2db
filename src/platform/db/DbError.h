#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// Every failure of the data layer and of the database is one of these. The
// message is the database's own text (for the ERP database: "ORA-nnnnn: ...").
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A silent cancellation: the step stops, nobody shows a message. Raised after a
// validation message has already been shown, or when the user declines.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

} // namespace db
