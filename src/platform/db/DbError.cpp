/*
 * Builds DbError values from a table of Oracle texts. textOf finds a code's text by linear search,
 * and each factory fills the %1 and %2 placeholders with QString::arg. The code and the bare text
 * then go to the two-argument constructor, which gives std::runtime_error the "ORA-nnnnn: " form
 * for what() and keeps the bare text for text(). The context setters fill only empty fields, and
 * technical() appends them below the message.
 */
#include "DbError.h"

namespace db {

namespace {

// The database's own words for the errors the data layer raises itself, one
// place for each text.
struct Known {
    int code;
    const char* text;
};
// Each code appears once, so the table's order has no effect on lookup.
constexpr Known knownTexts[] = {
    {DbError::UniqueConstraint, "unique constraint (%1) violated"},
    {DbError::Busy, "resource busy and acquire with NOWAIT specified or timeout expired"},
    {DbError::InvalidStatement, "invalid SQL statement"},
    {DbError::InvalidOption, "missing or invalid option"},
    {DbError::IllegalVariable, "illegal variable name/number"},
    {DbError::CannotInsertNull, "cannot insert NULL into (%1)"},
    {DbError::PrecisionExceeded,
     "value larger than specified precision allowed for this column %1 (%2)"},
    {DbError::InvalidNumber, "invalid number"},
    {DbError::InvalidRolePassword, "missing or invalid password for role '%1'"},
    {DbError::CheckConstraint, "check constraint (%1) violated"},
    {DbError::ParentKeyNotFound, "integrity constraint violated - parent key not found"},
    {DbError::ChildRecordFound, "integrity constraint violated - child record found"},
    {DbError::NotConnected, "not connected to ORACLE"},
    {DbError::CouldNotResolveService, "TNS:could not resolve the connect identifier specified"},
    {DbError::ValueTooLarge, "value too large for column %1 (maximum: %2)"},
    {DbError::ReadOnly, "database open for read-only access (%1)"},
};

QString textOf(int code)
{
    for (const Known& known : knownTexts) {
        if (known.code == code)
            return QString::fromUtf8(known.text);
    }
    // A code absent from the table, such as InvalidIdentifier or TableNotFound, gives an empty
    // text.
    return QString();
}

// A text with a detail after it: "invalid SQL statement: MERGE is not ...".
QString withDetail(int code, const QString& detail)
{
    // With an empty detail the bare text stands alone, so no trailing ": " appears.
    return detail.isEmpty() ? textOf(code) : textOf(code) + QStringLiteral(": ") + detail;
}

QString formatted(int code, const QString& text)
{
    // The code is padded to five digits with zeros: Busy (54) gives "ORA-00054: " followed by the
    // text, while None leaves the text unprefixed.
    return code == DbError::None
               ? text
               : QStringLiteral("ORA-%1: ").arg(code, 5, 10, QLatin1Char('0')) + text;
}

} // namespace

// The code stays None, so what(), message() and text() all give the message unchanged.
DbError::DbError(const QString& message)
    : std::runtime_error(message.toStdString()), m_text(message)
{
}

// what() is fixed here from the formatted text; message() formats m_text again on each call with
// the same result.
DbError::DbError(int code, const QString& text)
    : std::runtime_error(formatted(code, text).toStdString()), m_code(code), m_text(text)
{
}

QString DbError::message() const
{
    return formatted(m_code, m_text);
}

DbError& DbError::inStatement(const QString& statement)
{
    // Once an inner layer has filled it, a later call from an outer layer changes nothing. The
    // returned reference lets calls chain before a rethrow.
    if (m_context.statement.isEmpty())
        m_context.statement = statement;
    return *this;
}

DbError& DbError::atParameter(const QString& parameter)
{
    if (m_context.parameter.isEmpty())
        m_context.parameter = parameter;
    return *this;
}

QString DbError::technical() const
{
    // For example: "ORA-00001: unique constraint (X) violated", then "\nStatement: ..." and
    // "\nParameter: :ID" only where set.
    QString text = message();
    if (!m_context.statement.isEmpty())
        text += QStringLiteral("\nStatement: ") + m_context.statement;
    if (!m_context.parameter.isEmpty())
        text += QStringLiteral("\nParameter: ") + m_context.parameter;
    return text;
}

DbError DbError::notConnected()
{
    return DbError(NotConnected, textOf(NotConnected));
}

DbError DbError::uniqueConstraint(const QString& constraint)
{
    return DbError(UniqueConstraint, textOf(UniqueConstraint).arg(constraint));
}

DbError DbError::cannotInsertNull(const QString& column)
{
    return DbError(CannotInsertNull, textOf(CannotInsertNull).arg(column));
}

DbError DbError::valueTooLarge(const QString& column, int maximum)
{
    // valueTooLarge("C", 10) gives "value too large for column C (maximum: 10)".
    return DbError(ValueTooLarge, textOf(ValueTooLarge).arg(column).arg(maximum));
}

DbError DbError::precisionExceeded(const QString& column, const QString& type)
{
    return DbError(PrecisionExceeded, textOf(PrecisionExceeded).arg(column, type));
}

DbError DbError::checkConstraint(const QString& constraint)
{
    return DbError(CheckConstraint, textOf(CheckConstraint).arg(constraint));
}

DbError DbError::parentKeyNotFound()
{
    return DbError(ParentKeyNotFound, textOf(ParentKeyNotFound));
}

DbError DbError::childRecordFound()
{
    return DbError(ChildRecordFound, textOf(ChildRecordFound));
}

DbError DbError::invalidNumber()
{
    return DbError(InvalidNumber, textOf(InvalidNumber));
}

DbError DbError::illegalVariable()
{
    return DbError(IllegalVariable, textOf(IllegalVariable));
}

DbError DbError::invalidStatement(const QString& detail)
{
    return DbError(InvalidStatement, withDetail(InvalidStatement, detail));
}

DbError DbError::invalidOption()
{
    return DbError(InvalidOption, textOf(InvalidOption));
}

DbError DbError::couldNotResolveService(const QString& detail)
{
    // Unlike withDetail, the detail follows after a single space, not ": ".
    return DbError(CouldNotResolveService, detail.isEmpty()
                                               ? textOf(CouldNotResolveService)
                                               : textOf(CouldNotResolveService) + u' ' + detail);
}

DbError DbError::invalidRolePassword(const QString& role)
{
    return DbError(InvalidRolePassword, textOf(InvalidRolePassword).arg(role));
}

DbError DbError::busy()
{
    return DbError(Busy, textOf(Busy));
}

DbError DbError::readOnly(const QString& reason)
{
    return DbError(ReadOnly, textOf(ReadOnly).arg(reason));
}

DbError DbError::raisedByStoredCode(int code, const QString& text)
{
    // The code is stored as given, so isUserDefined() is true only when it lies between 20000 and
    // 20999.
    return DbError(code, text);
}

DbError DbError::noRowWritten(const QString& kind)
{
    // Built with no code, so message() carries no ORA prefix. m_rowChanged lets callers recognise
    // this case through rowChanged() instead of matching the text.
    DbError error(QStringLiteral("The %1 statement wrote no row: the row was changed or "
                                 "deleted by another user since it was read")
                      .arg(kind));
    error.m_rowChanged = true;
    return error;
}

} // namespace db
