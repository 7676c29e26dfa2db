/*
 * Implements the failed save rule; mostra picks the prompt that matches the message kind.
 */
#include "FalhaValidacao.h"

#include "platform/ui/Prompt.h"

FalhaValidacao::FalhaValidacao(TipoMensagem tipo, QString texto, QStringList abas, QString campo)
    : m_tipo(tipo), m_texto(std::move(texto)), m_abas(std::move(abas)), m_campo(std::move(campo)),
      m_what(m_texto.toUtf8())
{
}

const char* FalhaValidacao::what() const noexcept
{
    return m_what.constData();
}

void FalhaValidacao::mostra() const
{
    switch (m_tipo) {
    case TipoMensagem::CaixaAviso:
        ui::Prompt::warning(m_texto, QStringLiteral("Atenção"));
        break;
    case TipoMensagem::DialogoAviso:
        ui::Prompt::warning(m_texto);
        break;
    case TipoMensagem::DialogoErro:
        ui::Prompt::error(m_texto);
        break;
    }
}
