/*
 * Parses an anonymous PL/SQL block into a tree of steps and runs it step by step over a
 * BlockSession. BlockParser walks the tokens from BEGIN to the final END and turns each statement
 * into a Sql, Commit, Rollback or Nothing step and each FOR loop into a Loop step with its own
 * body. While parsing, a rec.COLUMN reference to an enclosing loop's record is rewritten into a
 * prefixed parameter. The constructor gathers the block's remaining parameters for bind. execute
 * then runs the tree inside its own transaction or under a savepoint, and it fills record
 * parameters from the current loop row.
 */
#include "BlockStatement.h"

#include "OracleDialect.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlTokenizer.h"

namespace erpdb {

using db::SqlToken;
using db::SqlTokenizer;

namespace {

// Loop records are bound as parameters of this prefix: ERPREC__REG__COLUMN.
const QString recordPrefix = QStringLiteral("ERPREC__");

// Savepoint that execute sets, rolls back to and releases when the caller already has a
// transaction open.
const char* const blockSavepoint = "ERPDB_BLOCK";

QString recordParameter(const QString& record, const QString& column)
{
    // Both parts are upper-cased so the name matches the upper-case keys of Values; for example,
    // record "r" and column "id" give "ERPREC__R__ID".
    return recordPrefix + record.toUpper() + QStringLiteral("__") + column.toUpper();
}

[[noreturn]] void syntaxError(const QString& near)
{
    // Uses Oracle's error number and message shape; an empty token means the input ran out and is
    // shown as end-of-file.
    throw db::DbError(6550,
                      QStringLiteral("line 1, column 1:\nPLS-00103: Encountered the "
                                     "symbol \"%1\"")
                          .arg(near.isEmpty() ? QStringLiteral("end-of-file") : near.toUpper()));
}

} // namespace

// For a Sql step, sql holds the text with record references already replaced. For a Loop step, sql
// is the cursor query, record is the upper-cased record name and body holds the nested steps.
struct BlockStatement::Step {
    enum Kind { Sql, Commit, Rollback, Nothing, Loop };
    Kind kind = Nothing;
    QString sql; // statement, or the loop's query
    QString record;
    std::vector<Step> body;
};

namespace {

using Tokens = QList<SqlToken>;
using Step = BlockStatement::Step;

// Holds a reference to the token list, which must outlive the parser; m_pos moves forward only.
class BlockParser {
public:
    BlockParser(const Tokens& tokens, const OracleDialect& dialect)
        : m_tokens(tokens), m_dialect(dialect)
    {
    }

    std::vector<Step> parse()
    {
        int i = SqlTokenizer::skipBlank(m_tokens, 0);
        if (i >= m_tokens.size() || !m_tokens[i].isWord(u"BEGIN"))
            syntaxError(i < m_tokens.size() ? m_tokens[i].text : QString());
        m_pos = i + 1;
        // list(false) consumes everything up to and including the block's END.
        std::vector<Step> steps = list(false);
        // After END: an optional label, ";" and blanks.
        int k = SqlTokenizer::skipBlank(m_tokens, m_pos);
        // Any word directly after END is accepted as a label.
        if (k < m_tokens.size() && m_tokens[k].kind == SqlToken::Word)
            k = SqlTokenizer::skipBlank(m_tokens, k + 1);
        if (k < m_tokens.size() && m_tokens[k].isSymbol(u";"))
            k = SqlTokenizer::skipBlank(m_tokens, k + 1);
        if (k < m_tokens.size())
            syntaxError(m_tokens[k].text);
        return steps;
    }

private:
    // Moves m_pos past blanks onto the next real token, so the caller's ++m_pos consumes exactly
    // that token.
    const SqlToken* peek()
    {
        m_pos = SqlTokenizer::skipBlank(m_tokens, m_pos);
        return m_pos < m_tokens.size() ? &m_tokens[m_pos] : nullptr;
    }

    void expectWord(QStringView word)
    {
        const SqlToken* t = peek();
        if (!t || !t->isWord(word))
            syntaxError(t ? t->text : QString());
        ++m_pos;
    }

    void expectSemicolon()
    {
        const SqlToken* t = peek();
        if (!t || !t->isSymbol(u";"))
            syntaxError(t ? t->text : QString());
        ++m_pos;
    }

    // Statements up to END (of the block) or END LOOP.
    std::vector<Step> list(bool inLoop)
    {
        std::vector<Step> steps;
        // Running out of tokens before END is a syntax error at end-of-file; inside a loop, END
        // must be followed by LOOP and ";".
        for (;;) {
            const SqlToken* t = peek();
            if (!t)
                syntaxError(QString());
            if (t->isWord(u"END")) {
                ++m_pos;
                if (inLoop) {
                    expectWord(u"LOOP");
                    expectSemicolon();
                }
                return steps;
            }
            if (t->isWord(u"FOR")) {
                steps.push_back(loop());
                continue;
            }
            steps.push_back(statement());
        }
    }

    Step loop()
    {
        // Expects the form FOR rec IN ( query ) LOOP body END LOOP;
        ++m_pos; // FOR
        const SqlToken* rec = peek();
        if (!rec || rec->kind != SqlToken::Word)
            syntaxError(rec ? rec->text : QString());
        Step step;
        step.kind = Step::Loop;
        step.record = rec->text.toUpper();
        ++m_pos;
        expectWord(u"IN");
        const SqlToken* open = peek();
        if (!open || !open->isSymbol(u"("))
            syntaxError(open ? open->text : QString());
        // Depth reaches 1 at the opening parenthesis and the scan stops at its match, so nested
        // parentheses stay in the query; "( SELECT (1) FROM x )" goes to depth 1, 2, 1, 0.
        int depth = 0;
        const int start = m_pos + 1;
        for (; m_pos < m_tokens.size(); ++m_pos) {
            if (m_tokens[m_pos].isSymbol(u"("))
                ++depth;
            else if (m_tokens[m_pos].isSymbol(u")") && --depth == 0)
                break;
        }
        if (m_pos >= m_tokens.size())
            syntaxError(QString());
        // The query is rewritten before this loop's record is pushed, so it can use outer records
        // but not its own.
        step.sql = withRecords(m_tokens.mid(start, m_pos - start));
        ++m_pos;
        expectWord(u"LOOP");
        // The record is in scope only while its body is parsed, so sibling statements after END
        // LOOP do not treat rec.COLUMN as a record reference.
        m_records.push_back(step.record);
        step.body = list(true);
        m_records.pop_back();
        return step;
    }

    Step statement()
    {
        // Collects tokens up to the first ";" outside parentheses; a ";" inside an argument list
        // does not end the statement.
        const int start = m_pos;
        int depth = 0;
        for (; m_pos < m_tokens.size(); ++m_pos) {
            const SqlToken& t = m_tokens[m_pos];
            if (t.isSymbol(u"("))
                ++depth;
            else if (t.isSymbol(u")"))
                --depth;
            else if (depth == 0 && t.isSymbol(u";"))
                break;
        }
        if (m_pos >= m_tokens.size())
            syntaxError(QString());
        const Tokens body = m_tokens.mid(start, m_pos - start);
        ++m_pos; // ;
        Step step;
        const SqlToken& first = body.first();
        if (first.isWord(u"COMMIT")) {
            step.kind = Step::Commit;
        } else if (first.isWord(u"ROLLBACK")) {
            step.kind = Step::Rollback;
        } else if (first.isWord(u"NULL")) {
            step.kind = Step::Nothing;
        } else if (first.isWord(u"INSERT") || first.isWord(u"UPDATE") || first.isWord(u"DELETE") ||
                   first.isWord(u"SELECT")) {
            step.kind = Step::Sql;
            step.sql = withRecords(body);
        } else if (first.kind == SqlToken::Word) {
            // A procedure call: name[(arguments)].
            QStringList name{first.text};
            // Gathers a dotted name such as pkg.proc word by word, stopping at the first token
            // that is not "." followed by a word.
            int k = 1;
            while (k + 1 < body.size() && body[k].isSymbol(u".") &&
                   body[k + 1].kind == SqlToken::Word) {
                name << body[k + 1].text;
                k += 2;
            }
            const QString dotted = name.join(u'.');
            // Only routines the dialect knows can be called; any other name fails with Oracle's
            // PLS-00201 error.
            if (!m_dialect.isRoutine(dotted))
                throw db::DbError(6550, QStringLiteral("line 1, column 7:\nPLS-00201: "
                                                       "identifier '%1' must be declared")
                                            .arg(dotted.toUpper()));
            step.kind = Step::Sql;
            // The call is run as a SELECT of the call expression, so it goes through the same
            // prepare and execute path as DML.
            step.sql = QStringLiteral("SELECT ") + withRecords(body);
        } else {
            syntaxError(first.text);
        }
        return step;
    }

    // rec.COLUMN of an enclosing loop becomes a parameter of the statement.
    QString withRecords(const Tokens& body) const
    {
        Tokens out;
        for (int i = 0; i < body.size(); ++i) {
            const SqlToken& t = body[i];
            // Matches word "." word when the first word names an enclosing record, compared in
            // upper case, and is not itself preceded by "."; schema.rec.COL is left alone. For
            // example, r.ID becomes :ERPREC__R__ID.
            if (t.kind == SqlToken::Word && i + 2 < body.size() && body[i + 1].isSymbol(u".") &&
                body[i + 2].kind == SqlToken::Word && (i == 0 || !body[i - 1].isSymbol(u".")) &&
                m_records.contains(t.text.toUpper())) {
                out.append(
                    SqlToken{SqlToken::Param, u':' + recordParameter(t.text, body[i + 2].text)});
                i += 2;
                continue;
            }
            out.append(t);
        }
        return SqlTokenizer::join(out).trimmed();
    }

    const Tokens& m_tokens;
    const OracleDialect& m_dialect;
    int m_pos = 0;
    QStringList m_records;
};

// Re-tokenizes every step and recurses into loop bodies, so a loop's query parameters come before
// those of its body. Leading ":" is dropped, record parameters are skipped, and duplicates are
// removed case-insensitively, keeping the first spelling.
void collectParameters(const std::vector<Step>& steps, QStringList& out)
{
    for (const Step& s : steps) {
        for (const SqlToken& t : SqlTokenizer::tokenize(s.sql)) {
            if (t.kind != SqlToken::Param)
                continue;
            const QString name = t.text.mid(1);
            if (name.startsWith(recordPrefix, Qt::CaseInsensitive))
                continue;
            bool known = false;
            for (const QString& n : std::as_const(out))
                known = known || n.compare(name, Qt::CaseInsensitive) == 0;
            if (!known)
                out << name;
        }
        collectParameters(s.body, out);
    }
}

} // namespace

BlockStatement::BlockStatement(std::shared_ptr<BlockSession> session, const QString& sql)
    : m_session(std::move(session))
{
    // The token list from tokenize lives until this full expression ends, which covers the
    // parser's reference to it.
    m_steps = BlockParser(SqlTokenizer::tokenize(sql), m_session->dialect()).parse();
    collectParameters(m_steps, m_parameters);
}

BlockStatement::~BlockStatement() = default;

int BlockStatement::parameterCount() const
{
    return int(m_parameters.size());
}

QString BlockStatement::parameterName(int index) const
{
    return m_parameters.value(index);
}

void BlockStatement::bind(int index, const QVariant& value, db::FieldType type)
{
    if (index < 0 || index >= parameterCount())
        throw db::DbError::illegalVariable();
    // Stored by upper-case name, so one bind reaches every statement that uses that name. A
    // parameter that is never bound is later read as a default Bound: a null value of Unknown
    // type.
    m_values.insert(m_parameters[index].toUpper(), Bound{value, type});
}

// A block is one statement: what it did since its last COMMIT is undone when
// it fails. Inside the caller's transaction it runs under a savepoint and
// leaves the caller's earlier work alone; outside one it opens its own
// transaction and commits it when it ends.
void BlockStatement::execute()
{
    m_rowsAffected = 0;
    // The choice is re-made on every execute, since a previous run may have changed the session's
    // transaction state.
    m_ownTransaction = !m_session->inTransaction();
    if (m_ownTransaction)
        m_session->startTransaction();
    else
        m_session->savepoint(blockSavepoint);
    try {
        Values records;
        run(m_steps, records);
    } catch (...) {
        if (m_ownTransaction)
            m_session->rollback();
        else
            m_session->rollbackToSavepoint(blockSavepoint);
        // The error propagates only after the work is undone, whether that is the whole
        // transaction or everything back to the savepoint.
        throw;
    }
    // A block that ended the caller's transaction with its own COMMIT or
    // ROLLBACK commits what it did after that, as one without a caller's.
    if (m_ownTransaction)
        m_session->commit();
    else
        m_session->releaseSavepoint(blockSavepoint);
}

// After the block's COMMIT or ROLLBACK its following steps run in a new
// transaction of its own.
void BlockStatement::restartTransaction()
{
    // After the caller's transaction has ended, the savepoint is gone. Setting this flag makes
    // execute's failure and success paths roll back or commit the new transaction instead.
    m_ownTransaction = true;
    if (!m_session->inTransaction())
        m_session->startTransaction();
}

void BlockStatement::runStatement(const QString& sql, const Values& records, QList<Values>* rows)
{
    // Each step is prepared anew on every run, and each run of a loop body prepares it again.
    std::unique_ptr<db::DriverStatement> stmt = m_session->prepare(sql, true);
    for (int i = 0; i < stmt->parameterCount(); ++i) {
        const QString name = stmt->parameterName(i).toUpper();
        // Record parameters come from the current loop scope and all others from bind; both maps
        // are keyed in upper case.
        const Values& source = name.startsWith(recordPrefix) ? records : m_values;
        const Bound bound = source.value(name);
        stmt->bind(i, bound.value, bound.type);
    }
    stmt->execute();
    // Counts rows from every step, including the loop cursor queries.
    m_rowsAffected += stmt->rowsAffected();
    if (!rows)
        return;
    while (stmt->next()) {
        Values row;
        for (int c = 0; c < stmt->columnCount(); ++c)
            row.insert(stmt->columnName(c).toUpper(), Bound{stmt->value(c), stmt->columnType(c)});
        rows->append(row);
    }
}

void BlockStatement::run(const std::vector<Step>& steps, Values& records)
{
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Sql:
            runStatement(step.sql, records, nullptr);
            break;
        case Step::Commit:
            m_session->commit();
            restartTransaction();
            break;
        case Step::Rollback:
            m_session->rollback();
            restartTransaction();
            break;
        case Step::Nothing:
            break;
        case Step::Loop: {
            // The cursor is read first, as Oracle reads it consistently
            // while the body changes the same rows.
            QList<Values> rows;
            // All cursor rows are read into memory before the body runs.
            runStatement(step.sql, records, &rows);
            for (const Values& row : std::as_const(rows)) {
                // Each row gets a copy of the outer scope, so nested loops see outer records. An
                // inner loop reusing a record name overwrites those keys only within this copy.
                Values scope = records;
                for (auto it = row.begin(); it != row.end(); ++it)
                    scope.insert(recordParameter(step.record, it.key()), it.value());
                run(step.body, scope);
            }
            break;
        }
        }
    }
}

} // namespace erpdb
