#include "UpdateSql.h"

#include "Dataset.h"
#include "DbError.h"
#include "Query.h"
#include "SqlTokenizer.h"

#include <vector>

namespace db {

namespace {

const QLatin1String oldPrefix("OLD_");

// A parameter of an update statement: which field it reads, new or as read.
struct Target {
    QString field;
    bool old = false;
};

struct Binding {
    int param;
    int field; // -1: the dataset has no such field, binds null
    bool old;
    FieldType type;
};

} // namespace

struct UpdateSql::Private {
    struct Statement {
        std::unique_ptr<Query> query;
        bool blank = false;
        std::vector<Target> targets; // by parameter index
        const Dataset* mappedFor = nullptr;
        quint64 layout = 0;
        std::vector<Binding> bindings;
    };
    Statement statements[3];

    // Builds the statement's query once and keeps it for every later row.
    Query* prepared(UpdateKind kind, const QString& alias, const QStringList& lines)
    {
        Statement& s = statements[int(kind)];
        if (!s.query) {
            s.blank = SqlTokenizer::isBlank(lines.join(QLatin1Char('\n')));
            s.query = std::make_unique<Query>();
            s.query->setDatabaseName(alias);
            s.query->setSql(lines);
            s.targets.clear();
            for (int i = 0; i < s.query->paramCount(); ++i) {
                const QString name = s.query->param(i).name();
                if (name.startsWith(oldPrefix, Qt::CaseInsensitive))
                    s.targets.push_back({name.mid(oldPrefix.size()), true});
                else
                    s.targets.push_back({name, false});
            }
        } else if (s.query->databaseName() != alias) {
            s.query->setDatabaseName(alias);
        }
        return s.query.get();
    }
};

UpdateSql::UpdateSql(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {}

UpdateSql::~UpdateSql() = default;

QStringList UpdateSql::sql(UpdateKind kind) const
{
    return m_sql[int(kind)];
}

void UpdateSql::setSql(UpdateKind kind, const QStringList& lines)
{
    m_sql[int(kind)] = lines;
    d->statements[int(kind)] = Private::Statement();
}

void UpdateSql::apply(UpdateKind kind, const ValueLookup& lookup)
{
    Private::Statement& s = d->statements[int(kind)];
    Query* query = d->prepared(kind, m_alias, m_sql[int(kind)]);
    if (s.blank)
        return;
    for (size_t i = 0; i < s.targets.size(); ++i) {
        QVariant value;
        FieldType type = FieldType::Unknown;
        Param& param = query->param(int(i));
        if (lookup(s.targets[i].field, s.targets[i].old, value, type))
            param.setValue(value, type);
        else
            param.clear();
    }
    query->execSql();
}

void UpdateSql::apply(Dataset& dataset, UpdateKind kind)
{
    applyRow(dataset, kind, dataset.currentValues(), dataset.currentOldValues());
}

void UpdateSql::applyRow(const Dataset& dataset, UpdateKind kind, const QVariantList& values,
                         const QVariantList& oldValues)
{
    applyRow(dataset, kind, std::span<const QVariant>(values.constData(), size_t(values.size())),
             std::span<const QVariant>(oldValues.constData(), size_t(oldValues.size())));
}

void UpdateSql::applyRow(const Dataset& dataset, UpdateKind kind, std::span<const QVariant> values,
                         std::span<const QVariant> oldValues)
{
    Private::Statement& s = d->statements[int(kind)];
    Query* query = d->prepared(kind, m_alias, m_sql[int(kind)]);
    if (s.blank)
        return;
    if (s.mappedFor != &dataset || s.layout != dataset.fieldLayout()) {
        s.bindings.clear();
        for (size_t i = 0; i < s.targets.size(); ++i) {
            const Field* field = dataset.findField(s.targets[i].field);
            s.bindings.push_back({int(i), field ? field->index() : -1, s.targets[i].old,
                                  field ? field->type() : FieldType::Unknown});
        }
        s.mappedFor = &dataset;
        s.layout = dataset.fieldLayout();
    }
    for (const Binding& b : s.bindings) {
        Param& param = query->param(b.param);
        if (b.field < 0) {
            param.clear();
            continue;
        }
        const std::span<const QVariant> source = b.old ? oldValues : values;
        if (size_t(b.field) < source.size())
            param.setValue(source[size_t(b.field)], b.type);
        else
            param.setValue(QVariant(), b.type);
    }
    query->execSql();
}

} // namespace db
