/*
 * Undoes one recorded change inside a single transaction on the Data_Base connection. desfaz reads
 * the change's table, row key and operation, then checks permissions, the table list, later
 * changes, the recorded columns, the job columns and whether the row is present. Every failed
 * check goes through recusa, which throws a db::DbError. Only after all checks does it build one
 * UPDATE, DELETE or INSERT. Column values come from RegistroHistorico::anteriores and vincula
 * binds each in the type the history recorded. Table names and keys come from HistoricoStatements'
 * fixed list, and column names are checked against the table's real columns first; commit is
 * reached only after the write.
 */
#include "DesfazerAlteracao.h"

#include "HistoricoStatements.h"
#include "RegistroHistorico.h"
#include "framework/UserPermissions.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>

namespace {

const QString kParametros = QStringLiteral("KAVRO_PCP.PARAMETROS");
const QString kProduto = QStringLiteral("KAVRO_VEN.PRODUTO");

using Coluna = RegistroHistorico::Anterior;

// Every refusal goes through here: the throw leaves desfaz before transacao.commit() is reached,
// and the caller receives the message as a db::DbError.
[[noreturn]] void recusa(const QString& mensagem)
{
    throw db::DbError(mensagem);
}

// The table's columns as the database reports them.
QSet<QString> colunasReais(const HistoricoStatements::Tabela& tabela)
{
    // Runs the WHERE 1 = 0 select of camposDaTabela, so no row is fetched but the full field list
    // is. The names are upper-cased so they compare with the recorded column names the same way
    // for every table.
    db::TempQuery query;
    query->setSql(HistoricoStatements::camposDaTabela(tabela));
    query->open();
    QSet<QString> nomes;
    for (int i = 0; i < query->fieldCount(); ++i)
        nomes.insert(query->field(i)->name().toUpper());
    return nomes;
}

bool existe(const HistoricoStatements::Tabela& tabela, double idRegistro)
{
    // True when a row with this key is there now. desfaz uses it both ways: undoing an update or
    // insert needs the row, undoing a deletion needs it gone.
    db::TempQuery query;
    query->setSql(HistoricoStatements::registro(tabela));
    query->paramByName(QStringLiteral("ID_REGISTRO")).setFloat(idRegistro);
    query->open();
    return !query->isEmpty();
}

// A recorded value typed as the history wrote it.
void vincula(db::Param& param, const Coluna& coluna)
{
    // The recorded text is parsed by the type letter. N uses the C locale, so a decimal point is
    // expected: "12.5" binds 12.5 while "12,5" refuses. D uses dd/MM/yyyy hh:mm:ss. Anything else
    // binds as text.
    const QString texto = coluna.anterior.toString();
    if (coluna.tipo == QLatin1String("N")) {
        bool ok = false;
        const double numero = QLocale::c().toDouble(texto, &ok);
        // The null test comes before the ok test, so a null value binds a typed null instead of
        // refusing as an unparsable number.
        if (coluna.anterior.isNull())
            param.setValue(QVariant(), db::FieldType::Float);
        else if (!ok)
            recusa(QStringLiteral("O valor anterior da coluna %1 não é um número.")
                       .arg(coluna.coluna));
        else
            param.setFloat(numero);
    } else if (coluna.tipo == QLatin1String("D")) {
        const QDateTime data = QDateTime::fromString(texto, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        // A null value also gives an invalid date; testing isNull first makes it bind a typed null
        // instead of refusing.
        if (coluna.anterior.isNull())
            param.setValue(QVariant(), db::FieldType::DateTime);
        else if (!data.isValid())
            recusa(
                QStringLiteral("O valor anterior da coluna %1 não é uma data.").arg(coluna.coluna));
        else
            param.setDateTime(data);
    } else if (coluna.anterior.isNull()) {
        // A null text value is still bound with a type, so the column is set to null rather than
        // left without a value.
        param.setValue(QVariant(), db::FieldType::Text);
    } else {
        param.setText(texto);
    }
}

} // namespace

bool DesfazerAlteracao::colunaDoJob(const QString& coluna)
{
    // Exact, case-sensitive match on three names; desfaz refuses any parameter change that
    // recorded one of them.
    return coluna == QLatin1String("BLOQUEIO_PRODUTOS_INATIVOS") ||
           coluna == QLatin1String("HORA_BLOQUEIO_PRODUTO") ||
           coluna == QLatin1String("NUMERO_JOB_BLOQUEIO_PRODUTO");
}

void DesfazerAlteracao::desfaz(double idHistorico)
{
    // The whole undo, reads included, runs under this one transaction; the commit at the end is
    // its only commit.
    db::Connection& conexao = db::Connection::byAlias(QStringLiteral("Data_Base"));
    db::TransactionGuard transacao(conexao);

    db::TempQuery alteracao;
    alteracao->setSql(HistoricoStatements::alteracao());
    alteracao->paramByName(QStringLiteral("ID_HISTORICO_ALTERACAO")).setFloat(idHistorico);
    alteracao->open();
    if (alteracao->isEmpty())
        recusa(QStringLiteral("A alteração não está mais no histórico."));
    // The three values are copied out before close(); everything after works from these copies.
    const QString nomeTabela = alteracao->fieldByName(QStringLiteral("TABELA"))->asString();
    const double idRegistro = alteracao->fieldByName(QStringLiteral("ID_REGISTRO"))->asFloat();
    const QString operacao = alteracao->fieldByName(QStringLiteral("OPERACAO"))->asString();
    alteracao->close();

    // The rights needed follow from the write the undo makes. Every undo needs update rights.
    // Undoing an insert deletes, so it also needs delete rights. Undoing a deletion inserts, so it
    // also needs insert rights.
    const framework::UserPermissions permissoes = framework::UserPermissions::read();
    const bool semPermissao = permissoes.noUpdate ||
                              (operacao == QLatin1String("I") && permissoes.noDelete) ||
                              (operacao == QLatin1String("D") && permissoes.noInsert);
    if (semPermissao)
        recusa(QStringLiteral("Usuário sem permissão para desfazer alterações!"));

    // tabela is null for any name outside HistoricoStatements' list, which refuses here. From this
    // point on, tabela->nome and tabela->chave come from that fixed list, not from the history
    // row.
    const HistoricoStatements::Tabela* tabela = HistoricoStatements::tabela(nomeTabela);
    // Of a product only its flag's updates are recorded; its rows belong to
    // the product register.
    if (!tabela || (tabela->nome == kProduto && operacao != QLatin1String("U")))
        recusa(QStringLiteral("Esta alteração não pode ser desfeita: a tabela registrada não é "
                              "uma das tabelas do histórico."));

    // Only the newest change of a row can be undone. If change 120 is being undone and change 125
    // touched the same row, posteriores returns 125 and this refuses.
    if (!RegistroHistorico::posteriores(tabela->nome, idRegistro, idHistorico).isEmpty())
        recusa(QStringLiteral("O registro foi alterado novamente depois desta alteração. "
                              "Desfaça antes as alterações mais recentes dele."));

    // Each recorded column must be a real column of the table before its name is put into SQL. For
    // the product table, only IMPRIME_ETIQUETA_QUARTEIO passes, whatever columns the table has.
    const QList<Coluna> colunas = RegistroHistorico::anteriores(idHistorico);
    const QSet<QString> reais = colunasReais(*tabela);
    for (const Coluna& coluna : colunas) {
        const bool permitida = tabela->nome == kProduto
                                   ? coluna.coluna == QLatin1String("IMPRIME_ETIQUETA_QUARTEIO")
                                   : reais.contains(coluna.coluna);
        if (!permitida)
            recusa(QStringLiteral("Esta alteração não pode ser desfeita: ela registra uma coluna "
                                  "que a tabela não tem."));
    }
    // An insert is undone by its key alone and needs no columns. An update or deletion with none
    // would give an empty SET or column list.
    if (colunas.isEmpty() && operacao != QLatin1String("I"))
        recusa(QStringLiteral("Esta alteração não registra nenhuma coluna a desfazer."));

    // The whole change is refused if any job column is among its columns, even when other columns
    // changed with it.
    if (tabela->nome == kParametros) {
        for (const Coluna& coluna : colunas)
            if (colunaDoJob(coluna.coluna))
                recusa(QStringLiteral("Esta alteração muda o bloqueio de produtos inativos, que "
                                      "mantém um JOB no banco de dados. Desfaça-a pelo cadastro de "
                                      "parâmetros, gravando o valor anterior."));
    }

    // Row presence must match the operation. After an update or insert the row must still exist,
    // and after a deletion it must still be missing.
    const bool registroExiste = existe(*tabela, idRegistro);
    if (operacao != QLatin1String("D") && !registroExiste)
        recusa(QStringLiteral("O registro desta alteração não existe mais."));
    if (operacao == QLatin1String("D") && registroExiste)
        recusa(QStringLiteral("O registro desta exclusão já existe novamente."));

    db::TempQuery escrita;
    QStringList nomes;
    for (const Coluna& coluna : colunas)
        nomes.append(coluna.coluna);
    // Parameters are named V1, V2, … in colunas order, the same order the binding loop uses. For
    // example, columns A and B give "UPDATE t SET A = :V1, B = :V2 WHERE key = :ID_REGISTRO".
    if (operacao == QLatin1String("U")) {
        QStringList atribuicoes;
        for (int i = 0; i < nomes.size(); ++i)
            atribuicoes.append(QStringLiteral("%1 = :V%2").arg(nomes.at(i)).arg(i + 1));
        escrita->setSql(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :ID_REGISTRO")
                .arg(tabela->nome, atribuicoes.join(QStringLiteral(", ")), tabela->chave));
        escrita->paramByName(QStringLiteral("ID_REGISTRO")).setFloat(idRegistro);
    } else if (operacao == QLatin1String("I")) {
        // Undoing an insert deletes the row by its key; no column value is bound.
        escrita->setSql(QStringLiteral("DELETE FROM %1 WHERE %2 = :ID_REGISTRO")
                            .arg(tabela->nome, tabela->chave));
        escrita->paramByName(QStringLiteral("ID_REGISTRO")).setFloat(idRegistro);
    } else {
        // Undoing a deletion reinserts only the recorded columns. The key column is written only
        // if the history recorded it among them.
        QStringList valores;
        for (int i = 0; i < nomes.size(); ++i)
            valores.append(QStringLiteral(":V%1").arg(i + 1));
        escrita->setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tabela->nome, nomes.join(QStringLiteral(", ")),
                                 valores.join(QStringLiteral(", "))));
    }
    // Skipped for an insert, whose DELETE holds only :ID_REGISTRO.
    if (operacao != QLatin1String("I")) {
        for (int i = 0; i < colunas.size(); ++i)
            vincula(escrita->paramByName(QStringLiteral("V%1").arg(i + 1)), colunas.at(i));
    }
    // An error thrown by the write also leaves before the commit.
    escrita->execSql();
    transacao.commit();
}
