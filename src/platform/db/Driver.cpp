/*
 * Gives DriverStatement default column metadata and a row reader built from one value() call per
 * column, and keeps one process-wide list of driver factories looked up by case-insensitive name.
 * registerDriver replaces the factory of a name already listed in place and otherwise appends, so
 * the first name ever registered stays first and is what createDriver builds for an empty name.
 */
#include "Driver.h"

#include "DbError.h"

#include <memory>
#include <utility>
#include <vector>

namespace db {

int DriverStatement::columnSize(int) const
{
    return 0;
}

int DriverStatement::columnScale(int) const
{
    return -1;
}

void DriverStatement::readRow(QVariant* values) const
{
    const int count = columnCount();
    int built = 0;
    try {
        // If value() throws for column k, only the k values built so far are destroyed before the
        // exception goes on.
        for (; built < count; ++built)
            std::construct_at(values + built, value(built));
    } catch (...) {
        std::destroy_n(values, built);
        throw;
    }
}

namespace {

struct Registration {
    QString name;
    DriverFactory factory;
};

std::vector<Registration>& registry()
{
    // A function-local static is created on first call, so registering from another file's static
    // initialiser still finds it.
    static std::vector<Registration> drivers;
    return drivers;
}

} // namespace

void registerDriver(const QString& name, DriverFactory factory)
{
    for (Registration& r : registry()) {
        if (r.name.compare(name, Qt::CaseInsensitive) == 0) {
            r.factory = std::move(factory);
            return;
        }
    }
    registry().push_back({name, std::move(factory)});
}

std::unique_ptr<Driver> createDriver(const QString& name)
{
    const auto& drivers = registry();
    if (drivers.empty())
        throw DbError(QStringLiteral("No database driver is registered"));
    if (name.isEmpty())
        return drivers.front().factory();
    for (const Registration& r : drivers) {
        if (r.name.compare(name, Qt::CaseInsensitive) == 0)
            return r.factory();
    }
    throw DbError(QStringLiteral("Database driver '%1' is not registered").arg(name));
}

} // namespace db
