/*
 * Rebuilds how a recorded row looked right after one change, from the history tables. anteriores
 * and posteriores are plain reads of one change's columns and of the row's later changes. apos
 * starts from the live row, or from a deletion's recorded old values. It then walks the later
 * changes newest first, undoing each one. Rows are column-to-text maps where a missing key means
 * null. Live values are turned into the history's text form so they mix with recorded ones.
 */
#include "RegistroHistorico.h"

#include "HistoricoStatements.h"
#include "platform/db/Field.h"
#include "platform/db/FieldType.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QMap>
#include <optional>

namespace {

using Linha = QMap<QString, QString>; // column -> value text; absent: null

// A value of the current row as the history writes it.
QString texto(const db::Field& campo)
{
    // Dates get the dd/MM/yyyy hh:mm:ss form that vincula parses back; other types go through
    // db::variantToText.
    if (campo.isNull())
        return QString();
    if (campo.type() == db::FieldType::DateTime)
        return campo.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return db::variantToText(campo.value());
}

Linha antesDa(double idHistorico)
{
    // The old values of one change. Nulls are left out, so they read as null through the map's
    // absent-key rule. For a deletion these old values are the deleted row.
    Linha linha;
    for (const RegistroHistorico::Anterior& m : RegistroHistorico::anteriores(idHistorico))
        if (!m.anterior.isNull())
            linha.insert(m.coluna, m.anterior.toString());
    return linha;
}

} // namespace

QList<RegistroHistorico::Anterior> RegistroHistorico::anteriores(double idHistorico)
{
    db::TempQuery query;
    query->setSql(HistoricoStatements::colunas());
    query->paramByName(QStringLiteral("ID_HISTORICO_ALTERACAO")).setFloat(idHistorico);
    query->open();
    QList<Anterior> colunas;
    // One entry per recorded column, in COLUNA order; an unknown id gives an empty list.
    for (; !query->eof(); query->next())
        colunas.append({query->fieldByName(QStringLiteral("COLUNA"))->asString(),
                        query->fieldByName(QStringLiteral("TIPO_VALOR"))->asString(),
                        query->fieldByName(QStringLiteral("VALOR_ANTERIOR"))->value()});
    return colunas;
}

QList<RegistroHistorico::Posterior>
RegistroHistorico::posteriores(const QString& tabela, double idRegistro, double idHistorico)
{
    db::TempQuery query;
    query->setSql(HistoricoStatements::posteriores());
    query->paramByName(QStringLiteral("TABELA")).setText(tabela);
    query->paramByName(QStringLiteral("ID_REGISTRO")).setFloat(idRegistro);
    query->paramByName(QStringLiteral("ID_HISTORICO_ALTERACAO")).setFloat(idHistorico);
    query->open();
    QList<Posterior> depois;
    for (; !query->eof(); query->next())
        depois.append({query->fieldByName(QStringLiteral("ID_HISTORICO_ALTERACAO"))->asFloat(),
                       query->fieldByName(QStringLiteral("OPERACAO"))->asString()});
    return depois;
}

QList<RegistroHistorico::Valor> RegistroHistorico::apos(double idHistorico, bool* existia,
                                                        bool* excluido)
{
    // Both outputs are reset first, so every early return leaves them false.
    if (existia)
        *existia = false;
    if (excluido)
        *excluido = false;
    db::TempQuery alteracao;
    alteracao->setSql(HistoricoStatements::alteracao());
    alteracao->paramByName(QStringLiteral("ID_HISTORICO_ALTERACAO")).setFloat(idHistorico);
    alteracao->open();
    if (alteracao->isEmpty())
        return {};
    const HistoricoStatements::Tabela* tabela =
        HistoricoStatements::tabela(alteracao->fieldByName(QStringLiteral("TABELA"))->asString());
    // A change of an unlisted table gives no values.
    if (!tabela)
        return {};
    const double idRegistro = alteracao->fieldByName(QStringLiteral("ID_REGISTRO"))->asFloat();
    const QString operacao = alteracao->fieldByName(QStringLiteral("OPERACAO"))->asString();

    // The columns in the table's order, and the row as it is now.
    QStringList ordem;
    // An empty optional means the row does not exist at the point being rebuilt. An empty map
    // would mean it exists with every column null.
    std::optional<Linha> linha;
    {
        db::TempQuery atual;
        atual->setSql(HistoricoStatements::registro(*tabela));
        atual->paramByName(QStringLiteral("ID_REGISTRO")).setFloat(idRegistro);
        atual->open();
        // The field list is taken even when no row is found, so a row rebuilt from history still
        // comes out in table order.
        for (int i = 0; i < atual->fieldCount(); ++i)
            ordem.append(atual->field(i)->name().toUpper());
        if (!atual->isEmpty()) {
            linha.emplace();
            for (int i = 0; i < atual->fieldCount(); ++i)
                if (!atual->field(i)->isNull())
                    linha->insert(ordem.at(i), texto(*atual->field(i)));
        }
    }
    // Of a product only its recorded flag.
    if (tabela->nome == QLatin1String("KAVRO_VEN.PRODUTO"))
        ordem = QStringList{QStringLiteral("IMPRIME_ETIQUETA_QUARTEIO")};

    // For a deletion, the rebuilt state is the deleted row itself, and later changes are not
    // consulted.
    if (operacao == QLatin1String("D")) {
        // The row as it was deleted.
        linha = antesDa(idHistorico);
        if (excluido)
            *excluido = true;
    } else {
        // Newest first, each later change is undone in turn. A later insert means the row did not
        // exist before it, so the row is reset. A later deletion restores the row it deleted. A
        // later update puts back its old values. For example, if X is 3 now and a later update
        // moved X from 2 to 3, X becomes 2.
        for (const Posterior& posterior : posteriores(tabela->nome, idRegistro, idHistorico)) {
            if (posterior.operacao == QLatin1String("I")) {
                linha.reset();
            } else if (posterior.operacao == QLatin1String("D")) {
                linha = antesDa(posterior.id);
            } else if (linha) {
                for (const Anterior& m : anteriores(posterior.id)) {
                    if (m.anterior.isNull())
                        linha->remove(m.coluna);
                    else
                        linha->insert(m.coluna, m.anterior.toString());
                }
            }
        }
    }
    // No row at that point: no values, and existia stays false.
    if (!linha)
        return {};
    // For a deletion, the deleted row is returned with existia false and excluido true; for any
    // other change, existia is true.
    if (existia)
        *existia = operacao != QLatin1String("D");
    QList<Valor> valores;
    // A column missing from the map comes out as a null QString. That is how a null value is
    // shown.
    for (const QString& coluna : ordem)
        valores.append({coluna, linha->value(coluna)});
    return valores;
}
