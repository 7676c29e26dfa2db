/*
 * Builds the query with its insert, modify and delete statements attached through an update object
 * created with the query as its parent, so both are made and handed over together.
 */
#include "ParametroDataset.h"

#include "ParametroStatements.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

db::Query* ParametroDataset::criar(QObject* parent)
{
    auto* mainTable = new db::Query(parent);
    mainTable->setObjectName(QStringLiteral("MainTable"));
    mainTable->setDatabaseName(QStringLiteral("Data_Base"));
    mainTable->setSql(ParametroStatements::lista());

    auto* update = new db::UpdateSql(mainTable);
    update->setObjectName(QStringLiteral("UPD_MainTable"));
    update->setDatabaseName(QStringLiteral("Data_Base"));
    update->setSql(db::UpdateKind::Insert, ParametroStatements::insere());
    update->setSql(db::UpdateKind::Modify, ParametroStatements::altera());
    update->setSql(db::UpdateKind::Delete, ParametroStatements::exclui());

    // Edits stay in the dataset until applied.
    mainTable->setCachedUpdates(true);
    mainTable->setUpdateObject(update);
    return mainTable;
}
