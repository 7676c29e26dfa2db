#pragma once

#include <QString>
#include <QStringList>
#include <exception>

// How a refused save is told to the user.
enum class TipoMensagem {
    CaixaAviso,   // the system box titled "Atenção", warning icon, OK
    DialogoAviso, // a warning message dialog, OK
    DialogoErro,  // an error message dialog, OK
};

// A save rule of the parameter row that failed: the message to show, the tabs
// to bring forward (outer first, then the inner one; empty when the rule brings
// none forward) and the data field whose control takes the cursor (empty when
// the focus stays where it is). The window shows it and refuses the save.
class FalhaValidacao : public std::exception {
public:
    FalhaValidacao(TipoMensagem tipo, QString texto, QStringList abas = {}, QString campo = {});

    TipoMensagem tipo() const { return m_tipo; }
    QString texto() const { return m_texto; }
    QStringList abas() const { return m_abas; }
    QString campo() const { return m_campo; }

    const char* what() const noexcept override;

    // Shows the message through ui::Prompt with its kind.
    void mostra() const;

private:
    TipoMensagem m_tipo;
    QString m_texto;
    QStringList m_abas;
    QString m_campo;
    QByteArray m_what;
};
