#pragma once

#include <QString>
#include <QStringList>

namespace db {

// Scanning of statement text that the data layer needs without a parser:
// which named parameters it holds and whether it holds anything at all.
class SqlText {
public:
    // Names of the ":NAME" parameters in order of first use, each once (compared
    // case-insensitively), without the colon. Quoted texts, quoted identifiers,
    // comments, "::" and ":=" hold no parameters.
    static QStringList parameterNames(const QString& sql);
    // True when the text is only blanks and comments.
    static bool isBlank(const QString& sql);
};

} // namespace db
