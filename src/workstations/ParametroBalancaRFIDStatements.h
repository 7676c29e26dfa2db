#pragma once

#include <QStringList>

// The statements of a workstation's RFID antennas
// (KAVRO_PCP.PARAMETRO_BALANCA_RFID) and of the antenna catalogue, in the
// ERP's Oracle dialect.
class ParametroBalancaRFIDStatements {
public:
    // The antennas of a workstation (parameter ID_PARAMETRO_BALANCA) with
    // their catalogue columns, and their writes.
    static const QStringList& lista();
    static const QStringList& insere();
    static const QStringList& altera();
    static const QStringList& exclui();
    // The antenna catalogue.
    static const QStringList& antenas();
    // Workstations (of any company) holding an antenna; with :ESTACAO
    // empty, all computers, otherwise the computers of that name.
    static const QStringList& antenaEmUso();
};
