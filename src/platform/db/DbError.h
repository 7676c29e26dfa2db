#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// Where a failure happened. Support staff and tests read it (the statement
// trace, the error window's technical text); the planner's message never
// carries it. The statement is written as the trace writes it: one line, no
// password.
struct ErrorContext {
    QString statement;
    QString parameter; // ":NAME", or ":n" for a parameter known by position only
};

// Every failure of the data layer and of the database is one of these. A
// failure the database reports carries its Oracle code (the nnnnn of
// "ORA-nnnnn") apart from its text; the data layer's own failures carry none.
class DbError : public std::runtime_error {
public:
    // The Oracle codes the module and its tests tell apart.
    enum Code : int {
        None = 0,
        UniqueConstraint = 1,
        Busy = 54,
        InvalidStatement = 900,
        InvalidOption = 922,
        InvalidIdentifier = 904,
        TableNotFound = 942,
        IllegalVariable = 1036,
        CannotInsertNull = 1400,
        PrecisionExceeded = 1438,
        InvalidNumber = 1722,
        CheckConstraint = 2290,
        ParentKeyNotFound = 2291,
        ChildRecordFound = 2292,
        InvalidRolePassword = 1979,
        NotConnected = 3114,
        CouldNotResolveService = 12154,
        ValueTooLarge = 12899,
        ReadOnly = 16000,
        // Raised by stored code with its own text (RAISE_APPLICATION_ERROR).
        FirstUserDefined = 20000,
        LastUserDefined = 20999,
    };

    // A failure of the data layer itself, in its own words: no code.
    explicit DbError(const QString& message);
    // A failure the database reports: its code and its text without the code.
    DbError(int code, const QString& text);

    int code() const { return m_code; }
    QString text() const { return m_text; }
    // "ORA-nnnnn: text" as the database writes it; the text alone without a code.
    QString message() const;
    bool isUserDefined() const { return m_code >= FirstUserDefined && m_code <= LastUserDefined; }
    // The data layer's refusal of a row another user changed (see noRowWritten).
    bool rowChanged() const { return m_rowChanged; }

    const ErrorContext& context() const { return m_context; }
    // Fill in what is not known yet: the innermost layer that knows it wins.
    DbError& inStatement(const QString& statement);
    DbError& atParameter(const QString& parameter);
    // The message with its context below it, for support staff.
    QString technical() const;

    // --- the common errors, in the database's words -------------------------
    static DbError notConnected();
    static DbError uniqueConstraint(const QString& constraint);
    static DbError cannotInsertNull(const QString& column);
    // `column`: "SCHEMA"."TABLE"."COLUMN" as far as known.
    static DbError valueTooLarge(const QString& column, int maximum);
    static DbError precisionExceeded(const QString& column, const QString& type);
    static DbError checkConstraint(const QString& constraint);
    static DbError parentKeyNotFound();
    static DbError childRecordFound();
    static DbError invalidNumber();
    static DbError illegalVariable();
    // `detail`: what in the statement is refused, when there is more to say.
    static DbError invalidStatement(const QString& detail = {});
    static DbError busy();
    // `reason`: the engine's own words for why it cannot write.
    static DbError readOnly(const QString& reason);
    // Stored code's own error, -20000 to -20999 in PL/SQL.
    static DbError raisedByStoredCode(int code, const QString& text);
    static DbError invalidOption();
    static DbError couldNotResolveService(const QString& detail = {});
    static DbError invalidRolePassword(const QString& role);
    // An update statement that wrote no row: another user changed or deleted
    // the row since it was read. `kind` is "insert", "modify" or "delete".
    static DbError noRowWritten(const QString& kind);

private:
    int m_code = None;
    QString m_text;
    ErrorContext m_context;
    bool m_rowChanged = false;
};

// A silent cancellation: the step stops, nobody shows a message. Raised after a
// validation message has already been shown, or when the user declines.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

} // namespace db
