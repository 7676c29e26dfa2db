#pragma once

#include <QString>

// Settings of the connection the module opens by itself when no host handed
// its connection over. They never live in code and are never shown or logged.
//
// Read from an INI file named by the environment variable PCP_SETTINGS
// (section [Connection], keys ServerName, UserName, Password, RolePassword),
// then overridden by the environment variables PCP_DB_FILE, PCP_DB_USER,
// PCP_DB_PASSWORD and PCP_ROLE_PASSWORD when they are set.
class ConnectionSettings {
public:
    static ConnectionSettings load();

    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;
};
