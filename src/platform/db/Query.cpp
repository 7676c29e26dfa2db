/*
 * Runs a SQL text against the connection named by its alias, either as a statement through execSql
 * or as a dataset through the openSource, fetchRow and closeSource hooks. Private holds the
 * prepared statement and a map from each driver parameter slot to the Param of the same name, both
 * built in prepare and dropped by release. Changing the text or alias, closing as a dataset and
 * the connection's closing signal all release the statement, so the next run prepares it again. At
 * open the first row is read ahead and pendingRow hands it to the first fetchRow.
 */
#include "Query.h"

#include "Connection.h"
#include "DbError.h"
#include "SqlTokenizer.h"

#include <QPointer>

namespace db {

struct Query::Private {
    QString alias = QStringLiteral("Data_Base");
    QStringList sql;
    std::vector<Param> params;
    std::unique_ptr<DriverStatement> statement;
    std::vector<int> paramOfSlot; // driver parameter -> index in params, -1 when unknown
    QPointer<Connection> connection;
    QMetaObject::Connection closingLink;
    bool pendingRow = false; // the first row was read at open to learn the columns
    int columnCount = 0;
    qint64 rowsAffected = 0;

    void release()
    {
        statement.reset();
        pendingRow = false;
    }

    // The statement stays prepared until the text or the alias changes, the
    // query closes as a dataset or the connection closes; a query run again and
    // again (an update statement) is prepared and mapped once.
    void prepare(Query& query)
    {
        if (statement)
            return;
        Connection& c = query.connection();
        // The closing signal is relinked only when the alias now resolves to another connection;
        // the old link is dropped first so one connection at most can close the query.
        if (connection != &c) {
            QObject::disconnect(closingLink);
            connection = &c;
            // When the connection closes, the query closes as a dataset and drops its statement
            // before the connection goes.
            closingLink = QObject::connect(&c, &Connection::closing, &query, [&query, this] {
                query.close();
                release();
            });
        }
        statement = c.prepare(sql.join(QLatin1Char('\n')));
        paramOfSlot.clear();
        for (int slot = 0; slot < statement->parameterCount(); ++slot) {
            const QString name = statement->parameterName(slot);
            int found = -1;
            // A slot whose name has no Param of the same case-insensitive name keeps -1 and is
            // bound to null.
            for (size_t p = 0; p < params.size(); ++p) {
                if (params[p].name().compare(name, Qt::CaseInsensitive) == 0) {
                    found = int(p);
                    break;
                }
            }
            paramOfSlot.push_back(found);
        }
    }
};

Query::Query(QObject* parent) : Dataset(parent), d(std::make_unique<Private>()) {}

Query::Query(const QString& alias, const QStringList& sql, QObject* parent) : Query(parent)
{
    d->alias = alias;
    setSql(sql);
}

// Closing through Dataset::close would run the event handlers of an owner that
// may already be half destroyed; only the statement is released here.
Query::~Query()
{
    d->release();
}

QString Query::databaseName() const
{
    return d->alias;
}

void Query::setDatabaseName(const QString& alias)
{
    // Setting the same alias keeps the query open and its statement prepared.
    if (alias == d->alias)
        return;
    close();
    d->release();
    d->alias = alias;
}

Connection& Query::connection() const
{
    // Looked up on each call, so the alias decides the connection at the time of use.
    return Connection::byAlias(d->alias);
}

QStringList Query::sql() const
{
    return d->sql;
}

void Query::setSql(const QStringList& lines)
{
    close();
    d->release();
    d->sql = lines;
    std::vector<Param> params;
    // A parameter whose name was already there keeps its value and type across the new text; a new
    // name starts null with type Unknown.
    for (const QString& name : SqlTokenizer::parameterNames(lines.join(QLatin1Char('\n')))) {
        Param param(name);
        for (const Param& old : d->params) {
            if (old.name().compare(name, Qt::CaseInsensitive) == 0) {
                param.setValue(old.value(), old.type());
                break;
            }
        }
        params.push_back(param);
    }
    d->params = std::move(params);
}

void Query::setSql(const QString& text)
{
    QString normalized = text;
    // "\r\n" is replaced first, so it makes one line break and not two.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setSql(normalized.split(QLatin1Char('\n')));
}

int Query::paramCount() const
{
    return int(d->params.size());
}

Param& Query::param(int index)
{
    if (index < 0 || index >= int(d->params.size()))
        throw DbError(QStringLiteral("Parameter index out of range: %1").arg(index));
    return d->params[size_t(index)];
}

Param& Query::paramByName(const QString& name)
{
    Param* param = findParam(name);
    if (!param)
        throw DbError(QStringLiteral("Parameter '%1' not found").arg(name));
    return *param;
}

Param* Query::findParam(const QString& name)
{
    for (Param& param : d->params) {
        if (param.name().compare(name, Qt::CaseInsensitive) == 0)
            return &param;
    }
    return nullptr;
}

namespace {

void bindAll(DriverStatement& statement, const std::vector<int>& paramOfSlot,
             const std::vector<Param>& params)
{
    for (size_t slot = 0; slot < paramOfSlot.size(); ++slot) {
        const int p = paramOfSlot[slot];
        if (p < 0) {
            // Unmatched slots are bound null every time, so a statement taken from a driver cache
            // never keeps an earlier run's value.
            statement.bind(int(slot), QVariant(), FieldType::Unknown);
        } else {
            const Param& param = params[size_t(p)];
            statement.bind(int(slot), param.value(), param.type());
        }
    }
}

} // namespace

void Query::execSql()
{
    // An open dataset is closed first; the prepared statement, if any, is reused.
    close();
    d->prepare(*this);
    bindAll(*d->statement, d->paramOfSlot, d->params);
    d->statement->execute();
    // Read right after execute and kept until the next execSql.
    d->rowsAffected = d->statement->rowsAffected();
}

qint64 Query::rowsAffected() const
{
    return d->rowsAffected;
}

std::vector<Dataset::ColumnInfo> Query::openSource()
{
    d->prepare(*this);
    DriverStatement& statement = *d->statement;
    bindAll(statement, d->paramOfSlot, d->params);
    statement.execute();
    // Reading the first row before the columns lets a driver that types
    // expression columns by their values answer.
    d->pendingRow = statement.next();
    d->columnCount = statement.columnCount();
    std::vector<ColumnInfo> columns;
    columns.reserve(size_t(d->columnCount));
    for (int i = 0; i < d->columnCount; ++i)
        columns.push_back({statement.columnName(i), statement.columnType(i),
                           statement.columnSize(i), statement.columnScale(i)});
    return columns;
}

bool Query::fetchRow(QVariant* values)
{
    DriverStatement* statement = d->statement.get();
    // Without a prepared statement there are no rows to fetch.
    if (!statement)
        return false;
    // The first call returns the row read at open without calling next again; later calls advance.
    if (d->pendingRow)
        d->pendingRow = false;
    else if (!statement->next())
        return false;
    statement->readRow(values);
    return true;
}

void Query::closeSource()
{
    // Releasing also clears pendingRow, so a reopen reads its first row afresh.
    d->release();
}

} // namespace db
