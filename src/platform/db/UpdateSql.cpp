/*
 * Runs a dataset's insert, modify and delete statements one row at a time. Each kind keeps its own
 * prepared driver statement and a map from driver parameters to dataset fields, both built at
 * first use and rebuilt when the text, the alias, the connection or the dataset's field layout
 * changes. Parameters named with the OLD_ prefix read the row's values as read; all others read
 * the current values.
 */
#include "UpdateSql.h"

#include "Connection.h"
#include "Dataset.h"
#include "DbError.h"
#include "SqlTokenizer.h"

#include <QPointer>
#include <vector>

namespace db {

namespace {

const QLatin1String oldPrefix("OLD_");

// A parameter of an update statement: which field it reads, new or as read.
struct Binding {
    int field; // -1: the dataset has no such field, binds null
    bool old;
    FieldType type;
};

QString kindName(UpdateKind kind)
{
    switch (kind) {
    case UpdateKind::Insert:
        return QStringLiteral("insert");
    case UpdateKind::Delete:
        return QStringLiteral("delete");
    case UpdateKind::Modify:
        break;
    }
    return QStringLiteral("modify");
}

[[noreturn]] void wrongRowCount(UpdateKind kind, qint64 rows)
{
    // No row written has an error of its own; any other count besides one, say 3 for a modify,
    // reads "The modify statement wrote 3 rows instead of one".
    if (rows == 0)
        throw DbError::noRowWritten(kindName(kind));
    throw DbError(QStringLiteral("The %1 statement wrote %2 rows instead of one")
                      .arg(kindName(kind))
                      .arg(rows));
}

} // namespace

struct UpdateSql::Private {
    struct Statement {
        // Whether the text is blank is worked out once per text, since setSql replaces the whole
        // entry.
        bool checked = false; // blank and names known
        bool blank = false;
        std::unique_ptr<DriverStatement> prepared;
        const Dataset* mappedFor = nullptr;
        quint64 layout = 0;
        std::vector<Binding> bindings; // by driver parameter
    };
    Statement statements[3];
    QPointer<Connection> connection;
    QMetaObject::Connection closingLink;

    void releaseAll()
    {
        for (Statement& s : statements)
            s.prepared.reset();
    }

    // The driver's statement for the kind, prepared at first use; nullptr for a
    // statement that writes nothing.
    DriverStatement* prepared(UpdateSql& owner, UpdateKind kind)
    {
        Statement& s = statements[int(kind)];
        const QString text = owner.m_sql[int(kind)].join(QLatin1Char('\n'));
        if (!s.checked) {
            s.blank = SqlTokenizer::isBlank(text);
            s.checked = true;
        }
        if (s.blank)
            return nullptr;
        if (!s.prepared) {
            Connection& c = Connection::byAlias(owner.m_alias);
            // A QPointer turns null when its connection is destroyed, so a new connection object
            // also takes this path; statements prepared on the previous connection are dropped and
            // only the closing signal of the current one is followed.
            if (connection != &c) {
                QObject::disconnect(closingLink);
                releaseAll();
                connection = &c;
                // A statement of a closed connection is gone with it.
                closingLink =
                    QObject::connect(&c, &Connection::closing, &owner, [this] { releaseAll(); });
            }
            s.prepared = c.prepare(text);
            // A freshly prepared statement may list its parameters differently, so the field map
            // is built again.
            s.mappedFor = nullptr;
        }
        return s.prepared.get();
    }

    void map(Statement& s, const Dataset& dataset)
    {
        if (s.mappedFor == &dataset && s.layout == dataset.fieldLayout())
            return;
        s.bindings.clear();
        const int count = s.prepared->parameterCount();
        for (int i = 0; i < count; ++i) {
            QString name = s.prepared->parameterName(i);
            // The prefix test ignores case: ":old_ID" reads field ID from the values as read,
            // while ":ID" reads it from the current values.
            const bool old = name.startsWith(oldPrefix, Qt::CaseInsensitive);
            if (old)
                name = name.mid(oldPrefix.size());
            const Field* field = dataset.findField(name);
            s.bindings.push_back(
                {field ? field->index() : -1, old, field ? field->type() : FieldType::Unknown});
        }
        s.mappedFor = &dataset;
        s.layout = dataset.fieldLayout();
    }
};

UpdateSql::UpdateSql(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {}

UpdateSql::~UpdateSql() = default;

void UpdateSql::setDatabaseName(const QString& alias)
{
    if (alias == m_alias)
        return;
    m_alias = alias;
    // The next applyRow prepares afresh on the connection of the new alias.
    d->releaseAll();
}

QStringList UpdateSql::sql(UpdateKind kind) const
{
    return m_sql[int(kind)];
}

void UpdateSql::setSql(UpdateKind kind, const QStringList& lines)
{
    m_sql[int(kind)] = lines;
    d->statements[int(kind)] = Private::Statement();
}

void UpdateSql::applyRow(const Dataset& dataset, UpdateKind kind, std::span<const QVariant> values,
                         std::span<const QVariant> oldValues)
{
    DriverStatement* statement = d->prepared(*this, kind);
    if (!statement)
        return;
    Private::Statement& s = d->statements[int(kind)];
    d->map(s, dataset);
    for (size_t i = 0; i < s.bindings.size(); ++i) {
        const Binding& b = s.bindings[i];
        const std::span<const QVariant> source = b.old ? oldValues : values;
        // An unknown field, or a span too short to hold that field's index, binds a null of the
        // mapped type.
        if (b.field >= 0 && size_t(b.field) < source.size())
            statement->bind(int(i), source[size_t(b.field)], b.type);
        else
            statement->bind(int(i), QVariant(), b.type);
    }
    statement->execute();
    const qint64 rows = statement->rowsAffected();
    // Each statement must write exactly one row; zero or several rows throw after the statement
    // has already run.
    if (rows != 1)
        wrongRowCount(kind, rows);
}

} // namespace db
