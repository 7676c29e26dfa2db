/*
 * Implements the small shared database lookups. Each one opens its own temporary query, runs one
 * statement and reads one value before the query goes out of scope. Local helpers turn a date-time
 * into a day count and give one null result for missing rows. RegistroAlterado inspects a
 * dataset's current row in memory, without the database, and SubstituiTexto is a plain text
 * replacement.
 */
#include "SharedDb.h"

#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QDateTime>

namespace {

// The server time may come back as a date-time or already as a number; both end up as a day count.
double asDayCount(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return db::toDayCount(value.toDateTime());
    return value.toDouble();
}

QVariant nullVariant()
{
    return QVariant();
}

} // namespace

// Takes the database server's clock rather than the workstation's, read by the column alias Data.
double DataHoraServidor()
{
    db::TempQuery query;
    query->setSql(QStringLiteral("SELECT SYSDATE Data FROM DUAL"));
    query->open();
    return asDayCount(query->value(QStringLiteral("Data")));
}

double ProximoSequencial(const QString& sequence)
{
    // The name is trimmed and spliced into the statement text, because a sequence name cannot be a
    // bound parameter.
    const QString name = sequence.trimmed();
    try {
        db::TempQuery query;
        query->setSql(QStringLiteral("SELECT ") + name +
                      QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL"));
        query->open();
        return query->fieldByName(QStringLiteral("SEQUENCIAL"))->asFloat();
    } catch (const db::DbError& e) {
        // Drawing a number writes: another session holding the database past
        // the wait is told as such, the sequence is there.
        if (e.code() == db::DbError::Busy)
            throw;
        // Every other database error, whatever its cause, is reported as a missing sequence, and
        // the original message is dropped.
        throw db::DbError(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    } catch (...) {
        // Exceptions that are not database errors get the same message.
        throw db::DbError(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    }
}

QString NomeEmpresa(double empresa)
{
    // Zero and negative codes return before any query is run.
    if (empresa <= 0)
        return QStringLiteral("<Todas>");
    db::TempQuery query;
    query->setSql(QStringLiteral(
        "select RAZAO_SOCIAL NOME from KAVRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    query->paramByName(QStringLiteral("empresa")).setFloat(empresa);
    query->open();
    // An unknown code gives an empty string, not the text for all companies.
    if (query->isEmpty())
        return QString();
    return query->fieldByName(QStringLiteral("NOME"))->asString().toUpper();
}

QVariant EmpresaAtual()
{
    db::TempQuery query;
    query->setSql(QStringLiteral("select KAVRO.PKG_KAVRO.Get_Empresa EMPRESA from dual"));
    query->open();
    // The value is narrowed to int before wrapping, so the variant's type is int whatever the
    // column's numeric type.
    return QVariant::fromValue(int(query->fieldByName(QStringLiteral("EMPRESA"))->asInteger()));
}

// Builds one or two lines: the select with the key compared to parameter :1 and, when a condition
// is given, an AND line that wraps it in parentheses so an OR inside it cannot widen the match.
// Example: T, NOME, ID, ATIVO=1 gives SELECT NOME FROM T WHERE ID = :1 and AND (ATIVO=1).
QStringList BuscaValorSql(const QString& tabela, const QString& campo, const QString& campoChave,
                          const QString& condicao)
{
    QStringList lines{QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela +
                      QStringLiteral(" WHERE ") + campoChave + QStringLiteral(" = :1")};
    if (!condicao.isEmpty())
        lines.append(QStringLiteral("AND (") + condicao + QLatin1Char(')'));
    return lines;
}

QVariant BuscaValor(const QString& tabela, const QString& campo, const QString& campoChave,
                    const QString& condicao, const QVariant& valor)
{
    db::TempQuery query;
    query->setSql(BuscaValorSql(tabela, campo, campoChave, condicao));
    // The value is bound as text whatever its type, which leaves the conversion to the database.
    query->paramByName(QStringLiteral("1")).setText(db::variantToText(valor));
    query->open();
    if (query->isEmpty())
        return nullVariant();
    // Only the first row's first column is returned; any further rows are ignored.
    return query->field(0)->value();
}

QVariant ValorConfiguracao(const QString& campo)
{
    db::TempQuery query;
    // The column name is spliced into the text and then used again to read the field; only the
    // first row of the configuration table is read.
    query->setSql(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM KAVRO.CONFIG_KAVRO"));
    query->open();
    if (query->isEmpty())
        return nullVariant();
    return query->fieldByName(campo)->value();
}

double LayoutAtivo(double idLayout)
{
    db::TempQuery query;
    query->setSql(QStringLiteral(
        "SELECT ativo FROM kavro_ven.layout_exp WHERE id_layout_exp = :id_layout_exp"));
    query->paramByName(QStringLiteral("id_layout_exp")).setFloat(idLayout);
    query->open();
    // A missing layout gives 0, the same result as a stored 0.
    if (query->isEmpty())
        return 0;
    return query->fieldByName(QStringLiteral("ativo"))->asFloat();
}

// Blob fields count as changed when they are marked modified, in any state. In Edit, other fields
// compare their current and old values by text form; in Insert, any non-null field counts. In any
// other state a non-empty dataset reports only blob changes.
bool RegistroAlterado(const db::Dataset* dataset)
{
    if (!dataset || !dataset->isActive())
        return false;
    const db::DatasetState state = dataset->state();
    // An empty dataset has no current row to compare unless a row is being inserted.
    if (state != db::DatasetState::Insert && dataset->isEmpty())
        return false;
    for (int i = 0; i < dataset->fieldCount(); ++i) {
        const db::Field* field = dataset->field(i);
        if (field->isBlob()) {
            if (field->isBlobModified())
                return true;
        } else if (state == db::DatasetState::Edit) {
            if (db::variantToText(field->value()) != db::variantToText(field->oldValue()))
                return true;
        } else if (state == db::DatasetState::Insert) {
            if (!field->isNull())
                return true;
        }
    }
    return false;
}

// Searches only the remainder after each replacement, so text that novo inserts is never searched
// again. Example: texto aaa, antigo aa, novo b gives ba. With an empty antigo, indexOf would match
// at 0 forever, hence the early return.
QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo)
{
    if (antigo.isEmpty())
        return texto;
    QString result;
    QString rest = texto;
    for (;;) {
        const qsizetype at = rest.indexOf(antigo);
        if (at < 0) {
            result += rest;
            return result;
        }
        result += rest.left(at) + novo;
        rest = rest.mid(at + antigo.size());
    }
}
