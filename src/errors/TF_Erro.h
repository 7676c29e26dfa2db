#pragma once

#include "platform/ui/ModuleDialog.h"

#include <QString>
#include <exception>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class TF_Erro;
}

// The error window: every error that escapes an event handler of the module's
// windows ends in Translate, which shows the database's translation of the
// message and keeps the raw text, with the statement and parameter it failed
// on, for the technical report.
class TF_Erro : public ui::ModuleDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    // The module-wide error handler; Sender may be null. Errors of the online
    // accounting ("CTB_ONLINE") open the inconsistency viewer instead, unless
    // the database recorded none.
    void Translate(QObject* Sender, const std::exception& E);
    // The database's translation of a raw error text into the session's
    // language, as this window shows it; the raw text when the database
    // cannot answer.
    static QString Traducao(const QString& mensagem);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // The report "Copiar informações técnicas" puts on the clipboard: five
    // lines, each ended by CR LF.
    QString InformacoesTecnicas() const;

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copiarinformaestcnicas1 = nullptr;
    QAction* Fechar1 = nullptr;

    QString sMensagemTecnica;

private:
    // `tecnica`: the raw text with where it failed (statement, parameter),
    // for the report only; the translation is of the raw text alone.
    void MostraTraducao(const QString& mensagem, const QString& tecnica);
    void centerOnScreen();

    std::unique_ptr<Ui::TF_Erro> m_ui;
};

extern TF_Erro* F_Erro;
