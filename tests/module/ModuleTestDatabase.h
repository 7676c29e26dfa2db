#pragma once

#include "ErpTestDatabase.h"

// An ERP database for the module's tests, reached through the connection
// "ModuleTest" so that the module's own "Data_Base" stays free to adopt it.
class ModuleTestDatabase : public ErpTestDatabase {
public:
    explicit ModuleTestDatabase(const QString& file = QStringLiteral(":memory:"), bool demo = false)
        : ErpTestDatabase(demo ? Content::Demo : Content::SchemaOnly, alias(), file)
    {
    }

    static QString alias() { return QStringLiteral("ModuleTest"); }
};
