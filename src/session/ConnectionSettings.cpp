/*
 * Builds the connection settings from an optional INI file and then from environment variables.
 * Each variable that is set replaces the file's value.
 */
#include "ConnectionSettings.h"

#include <QSettings>
#include <QtGlobal>

namespace {

// Checks whether the variable is set rather than whether it is empty, so a variable set to an
// empty string clears the value.
void override(QString& value, const char* variable)
{
    if (qEnvironmentVariableIsSet(variable))
        value = qEnvironmentVariable(variable);
}

} // namespace

ConnectionSettings ConnectionSettings::load()
{
    ConnectionSettings settings;
    // An unset or empty PCP_SETTINGS skips the file and leaves all four fields empty before the
    // overrides.
    const QString file = qEnvironmentVariable("PCP_SETTINGS");
    if (!file.isEmpty()) {
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Connection"));
        settings.serverName = ini.value(QStringLiteral("ServerName")).toString();
        settings.userName = ini.value(QStringLiteral("UserName")).toString();
        settings.password = ini.value(QStringLiteral("Password")).toString();
        settings.rolePassword = ini.value(QStringLiteral("RolePassword")).toString();
    }
    override(settings.serverName, "PCP_DB_FILE");
    override(settings.userName, "PCP_DB_USER");
    override(settings.password, "PCP_DB_PASSWORD");
    override(settings.rolePassword, "PCP_ROLE_PASSWORD");
    return settings;
}
