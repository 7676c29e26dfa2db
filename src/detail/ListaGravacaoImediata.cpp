/*
 * Sets up a cached-update query on the Data_Base connection whose insert, modify and delete
 * statements are applied in a transaction of their own right after each post or delete, then
 * marked as written.
 */
#include "ListaGravacaoImediata.h"

#include "platform/db/Connection.h"
#include "platform/db/UpdateSql.h"

ListaGravacaoImediata::ListaGravacaoImediata(const QString& nome, const QStringList& select,
                                             QObject* pai)
    : db::Query(QStringLiteral("Data_Base"), select, pai), m_atualizacao(new db::UpdateSql(this))
{
    setObjectName(nome);
    setCachedUpdates(true);
    setUpdateObject(m_atualizacao);
    afterPost.add([this](db::Dataset&) { grava(); });
    afterDelete.add([this](db::Dataset&) { grava(); });
}

void ListaGravacaoImediata::setStatements(const QStringList& insercao, const QStringList& alteracao,
                                          const QStringList& exclusao)
{
    m_atualizacao->setSql(db::UpdateKind::Insert, insercao);
    m_atualizacao->setSql(db::UpdateKind::Modify, alteracao);
    m_atualizacao->setSql(db::UpdateKind::Delete, exclusao);
}

void ListaGravacaoImediata::grava()
{
    if (!updatesPending())
        return;
    db::TransactionGuard transacao(connection());
    applyUpdates();
    transacao.commit();
    // commitUpdates runs only after commit has returned, so a failure in applyUpdates or in the
    // commit leaves the rows cached for the next write.
    commitUpdates();
}

void ListaGravacaoImediata::recarrega(const QString& parametro, double empresa)
{
    close();
    paramByName(parametro).setFloat(empresa);
    open();
}
