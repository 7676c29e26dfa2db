/*
 * Reads the statement trace that connections write to a temporary file while a TraceFile lives,
 * and answers what tests ask of it. The constructor points the trace variable at the file and the
 * destructor restores the variable. lines() parses the whole file again on each call, so
 * hasStatement() and carrying() see everything written up to that moment. ignoreSoFar() stores a
 * count of parsed lines, and carrying() skips that many.
 */
#include "TraceFile.h"

#include "platform/db/SqlTokenizer.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const char* const variable = "ERPDB_TRACE";

// Each run of whitespace becomes one space and the ends are trimmed, so "a\n   b " becomes "a b",
// the form in which the trace writes statements.
QString collapsed(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed();
}

// The text a '...' literal stands for.
QString literalText(const QString& token)
{
    // Drops the surrounding quotes and turns each doubled quote into one, so the token 'it''s'
    // gives it's.
    return token.mid(1, token.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
}

// A value inside a string literal matches as a substring. A word or number token matches only when
// it equals the whole value. Both comparisons ignore case, and other token kinds never match. So
// 42 is found in '1420' and in 42, but not in a word token such as X42.
bool holds(const QString& statement, const QString& value)
{
    for (const db::SqlToken& token : db::SqlTokenizer::tokenize(statement)) {
        switch (token.kind) {
        case db::SqlToken::String:
            if (literalText(token.text).contains(value, Qt::CaseInsensitive))
                return true;
            break;
        case db::SqlToken::Word:
        case db::SqlToken::Number:
            if (token.text.compare(value, Qt::CaseInsensitive) == 0)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace

// The old value and whether the variable was set are both taken in the initialiser list, before
// the body's qputenv overwrites the variable.
TraceFile::TraceFile()
    : m_previous(qgetenv(variable)), m_hadPrevious(qEnvironmentVariableIsSet(variable))
{
    qputenv(variable, QFile::encodeName(path()));
}

TraceFile::~TraceFile()
{
    // m_hadPrevious tells an empty old value apart from an unset variable, so a variable that was
    // unset is unset again rather than left empty.
    if (m_hadPrevious)
        qputenv(variable, m_previous);
    else
        qunsetenv(variable);
}

QString TraceFile::path() const
{
    return m_dir.filePath(QStringLiteral("trace.txt"));
}

QList<TraceFile::Line> TraceFile::lines() const
{
    QList<Line> result;
    QFile file(path());
    // When no connection has traced yet, there is no file and the list is empty.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    static const QString inBlock = QStringLiteral("(in block) ");
    for (const QString& text : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        // time, statement, parameter names, duration
        const QStringList fields = text.split(u'\t');
        // Every line must have exactly four tab-separated fields; any other line aborts the whole
        // test run.
        if (fields.size() != 4)
            qFatal("unexpected trace line: %s", qPrintable(text));
        Line line;
        line.statement = fields.at(1);
        if (line.statement.startsWith(inBlock))
            line.statement.remove(0, inBlock.size());
        // The second line of a statement that returned rows: the same text.
        static const QRegularExpression rows(
            QStringLiteral(R"(^\((closed after )?\d+ rows?, \d+\.\d{3} ms of work\) )"));
        // The follow-up line of a statement that returned rows is skipped. A statement then counts
        // once, both here and in the count that ignoreSoFar() stores.
        if (rows.match(line.statement).hasMatch())
            continue;
        line.parameters = fields.at(2).split(u' ', Qt::SkipEmptyParts);
        // Whether the statement failed is read only from the suffix of the duration field.
        line.failed = fields.at(3).endsWith(QStringLiteral(" failed"));
        result.append(line);
    }
    return result;
}

bool TraceFile::hasStatement(const QString& text, const QStringList& parameters) const
{
    const QString wanted = collapsed(text);
    for (const Line& line : lines()) {
        // The collapsed text is matched as a substring of the statement. Every parameter must also
        // be among the line's names, ignoring case, and an empty list of parameters matches on the
        // text alone.
        if (!line.statement.contains(wanted))
            continue;
        bool named = true;
        for (const QString& parameter : parameters)
            named = named && line.parameters.contains(parameter, Qt::CaseInsensitive);
        if (named)
            return true;
    }
    return false;
}

QStringList TraceFile::carrying(const QString& value) const
{
    const QString wanted = value.trimmed();
    QStringList found;
    // A blank value matches nothing, rather than every statement.
    if (wanted.isEmpty())
        return found;
    const QList<Line> traced = lines();
    // Starts at the line count that ignoreSoFar() stored. Lines are parsed the same way both
    // times, so the indices refer to the same statements.
    for (qsizetype i = m_ignored; i < traced.size(); ++i)
        if (holds(traced.at(i).statement, wanted))
            found.append(traced.at(i).statement);
    return found;
}

void TraceFile::ignoreSoFar()
{
    m_ignored = lines().size();
}
