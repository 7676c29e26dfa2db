#pragma once

#include "platform/db/Query.h"

#include <QStringList>

namespace db {
class UpdateSql;
}

// A list of the detail editor whose rows are written as soon as they are
// posted or deleted, each write in a transaction of its own, outside the save
// of the parameter row. The rows wait in the dataset's update cache until
// written: a write the database refuses leaves its row in the list, unwritten,
// and goes to the database again with the next write of the list.
class ListaGravacaoImediata : public db::Query {
    Q_OBJECT
public:
    ListaGravacaoImediata(const QString& nome, const QStringList& select, QObject* pai);

    db::UpdateSql& atualizacao() const { return *m_atualizacao; }
    void setStatements(const QStringList& insercao, const QStringList& alteracao,
                       const QStringList& exclusao);

    // Writes every row waiting in the cache; an error leaves them waiting.
    void grava();
    // Closes the list, binds `empresa` to its company parameter and opens it
    // again. Rows still waiting to be written are dropped.
    void recarrega(const QString& parametro, double empresa);

private:
    db::UpdateSql* m_atualizacao;
};
