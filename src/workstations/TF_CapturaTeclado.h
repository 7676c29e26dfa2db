#pragma once

#include "framework/TF_Single_Form5.h"

#include <QString>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace Ui {
class TF_CapturaTeclado;
}

namespace workstations {

class ColumnListBox;

// Records the characters of the keys pressed (or sent by a keyboard-type
// reader), control characters included, so that a reader's start and end
// strings can be stored. A new dialog is made for each capture.
class TF_CapturaTeclado : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_CapturaTeclado(QWidget* parent = nullptr);
    ~TF_CapturaTeclado() override;

    // Shows the dialog modally over `owner`: the captured text when the user
    // confirmed (possibly empty), nothing when he left any other way.
    static std::optional<QString> Captura(QWidget* owner);

    // 1 confirmed, 2 left with "&Sair"; 0 closed any other way.
    int retornoModalResult = 0;
    // The captured characters in order, set when the window closes.
    QString textoCapturado;

    QLabel* Label1 = nullptr;
    ColumnListBox* ListBox1 = nullptr;
    QPushButton* btnExcluirSelecao = nullptr;
    QPushButton* btnPadrao = nullptr;
    QToolButton* B_Confirmar = nullptr;

    // The characters of the list, in order (what textoCapturado receives).
    QString Caracteres() const;

protected:
    // One character typed (a letter beyond the first plane is two halves).
    void FormKeyPress(const QString& caractere);
    void btnExcluirSelecaoClick();
    void btnPadraoClick();
    void B_ConfirmarClick();
    void B_SairClick() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void AdicionaCaractere(const QString& caractere);

    std::unique_ptr<Ui::TF_CapturaTeclado> m_ui;
};

} // namespace workstations
