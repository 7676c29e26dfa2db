#include "TF_ParametroSQL.h"

#include "platform/ui/NumberInput.h"
#include "platform/ui/Prompt.h"

TF_ParametroSQL::TF_ParametroSQL(QWidget* parent) : framework::TFilter5(parent)
{
    setObjectName(QStringLiteral("F_ParametroSQL"));
    setWindowTitle(QStringLiteral("SQL Código de Barras"));
    resize(560, 360);
    Memo1 = new MemoTexto(clientArea());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    clientLayout()->addWidget(Memo1, 1);
}

QString TF_ParametroSQL::texto() const
{
    return Memo1->texto();
}

void TF_ParametroSQL::setTexto(const QString& texto)
{
    Memo1->setTexto(texto);
}

void TF_ParametroSQL::SpeedButton2Click()
{
    // Refused here, by the window's title, rather than by the database
    // naming its column on saving. The column counts characters: a letter
    // beyond the first plane is one.
    if (m_tamanhoMaximo > 0 && texto().toUcs4().size() > m_tamanhoMaximo) {
        ui::Prompt::warning(ui::NumberInput::tooLong(windowTitle(), m_tamanhoMaximo));
        Memo1->setFocus();
        return;
    }
    framework::TFilter5::SpeedButton2Click();
}
