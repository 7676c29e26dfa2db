/*
 * Recognises PostgreSQL server URLs by their scheme and finds a password in them, either after
 * "user:" in the authority or as a password query parameter. It either refuses such a URL or
 * blanks the password out for messages. Names of any other kind pass through both functions
 * untouched.
 */
#include "DatabaseName.h"

#include "DbError.h"

#include <QRegularExpression>

namespace db {

namespace {

// "scheme://user:password@" and "password=..." of the query string.
const QRegularExpression& userPassword()
{
    static const QRegularExpression form(QStringLiteral(R"(^([a-z]+://[^/@:?]*):[^/@?]*@)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form;
}

const QRegularExpression& passwordParameter()
{
    static const QRegularExpression form(QStringLiteral(R"(([?&])password=[^&]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form;
}

} // namespace

bool DatabaseName::isServerUrl(const QString& name)
{
    // Only these two schemes, in any letter case, count as server URLs; anything else is taken as
    // a file of the embedded database.
    return name.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

void DatabaseName::refusePassword(const QString& name)
{
    if (!isServerUrl(name))
        return;
    if (userPassword().match(name).hasMatch() || passwordParameter().match(name).hasMatch())
        throw DbError(QStringLiteral("%1: a database URL carries no password; give it in "
                                     "PGPASSWORD or ~/.pgpass")
                          .arg(shown(name)));
}

QString DatabaseName::shown(const QString& name)
{
    if (!isServerUrl(name))
        return name;
    QString out = name;
    out.replace(userPassword(), QStringLiteral("\\1@"));
    out.replace(passwordParameter(), QStringLiteral("\\1password=***"));
    return out;
}

} // namespace db
