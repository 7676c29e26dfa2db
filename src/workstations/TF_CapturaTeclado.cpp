#include "TF_CapturaTeclado.h"

#include "ColumnListBox.h"
#include "framework/ToolbarStrip.h"
#include "ui_TF_CapturaTeclado.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidgetItem>
#include <QToolButton>

namespace workstations {

namespace {

constexpr int CaractereRole = Qt::UserRole;

// The characters a key press types, as the keyboard delivers them to a
// window: Enter 13 (Ctrl+Enter 10), Backspace 8 (Ctrl+Backspace 127),
// Ctrl+A..Ctrl+Z 1..26, Ctrl+[ \ ] 27..29. Tab moves the focus and Esc
// leaves the window, so neither types anything; Alt combinations are
// accelerators.
QString caracteresDaTecla(const QKeyEvent& key)
{
    const bool ctrl = key.modifiers().testFlag(Qt::ControlModifier);
    const bool alt = key.modifiers().testFlag(Qt::AltModifier);
    switch (key.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return {};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return alt ? QString() : QString(QChar(ctrl ? 10 : 13));
    case Qt::Key_Backspace:
        return alt ? QString() : QString(QChar(ctrl ? 127 : 8));
    default:
        break;
    }
    if (ctrl && !alt) {
        const int k = key.key();
        if (k >= Qt::Key_A && k <= Qt::Key_Z)
            return QString(QChar(k - Qt::Key_A + 1));
        switch (k) {
        case Qt::Key_BracketLeft:
            return QString(QChar(27));
        case Qt::Key_Backslash:
            return QString(QChar(28));
        case Qt::Key_BracketRight:
            return QString(QChar(29));
        default:
            return {};
        }
    }
    if (alt && !ctrl)
        return {};
    // Ctrl+Alt is AltGr on some keyboards: what it types counts. A letter
    // beyond the first plane is two halves of the text, but one character.
    QString texto;
    for (const char32_t c : key.text().toUcs4()) {
        if (QChar::isPrint(c))
            texto += QString::fromUcs4(&c, 1);
    }
    return texto;
}

// Control characters cannot be seen, so the list shows their code.
QString textoVisivel(const QString& caractere)
{
    const char16_t c = caractere.at(0).unicode();
    if (c < 32 || c == 127)
        return QStringLiteral("#%1").arg(int(c));
    return caractere;
}

} // namespace

TF_CapturaTeclado::TF_CapturaTeclado(QWidget* parent)
    : TF_Single_Form5(parent), m_ui(std::make_unique<Ui::TF_CapturaTeclado>())
{
    setObjectName(QStringLiteral("F_CapturaTeclado"));
    setWindowTitle(QStringLiteral("Capturar teclas digitadas"));

    auto* panel = new QWidget(clientArea());
    m_ui->setupUi(panel);
    clientLayout()->addWidget(panel);
    Label1 = m_ui->Label1;
    ListBox1 = m_ui->ListBox1;
    btnExcluirSelecao = m_ui->btnExcluirSelecao;
    btnPadrao = m_ui->btnPadrao;

    B_Confirmar = addToolButton(QStringLiteral("B_Confirmar"), QStringLiteral("&Confirmar"),
                                QStringLiteral("Fechar a tela"));
    // "&Confirmar" comes before the inherited "&Sair" on the toolbar.
    if (auto* row = qobject_cast<QHBoxLayout*>(Panel_ToolBar->ToolBar1->layout())) {
        row->removeWidget(B_Confirmar);
        row->insertWidget(row->indexOf(B_Sair), B_Confirmar);
    }

    onClick(B_Confirmar, [this] { B_ConfirmarClick(); });
    onClick(btnExcluirSelecao, [this] { btnExcluirSelecaoClick(); });
    onClick(btnPadrao, [this] { btnPadraoClick(); });
    ListBox1->setFocus();
}

TF_CapturaTeclado::~TF_CapturaTeclado() = default;

std::optional<QString> TF_CapturaTeclado::Captura(QWidget* owner)
{
    TF_CapturaTeclado dialog(owner);
    dialog.showModal();
    if (dialog.retornoModalResult != 1)
        return std::nullopt;
    return dialog.textoCapturado;
}

QString TF_CapturaTeclado::Caracteres() const
{
    QString texto;
    for (int i = 0; i < ListBox1->count(); ++i)
        texto += ListBox1->item(i)->data(CaractereRole).toString();
    return texto;
}

void TF_CapturaTeclado::AdicionaCaractere(const QString& caractere)
{
    auto* item = new QListWidgetItem(textoVisivel(caractere));
    item->setData(CaractereRole, caractere);
    ListBox1->addItem(item);
}

void TF_CapturaTeclado::FormKeyPress(const QString& caractere)
{
    AdicionaCaractere(caractere);
}

void TF_CapturaTeclado::btnExcluirSelecaoClick()
{
    if (ListBox1->count() == 0)
        return;
    const QList<QListWidgetItem*> selecionados = ListBox1->selectedItems();
    if (selecionados.isEmpty())
        return;
    delete selecionados.first();
    // Nothing stays selected, so a second press deletes nothing more.
    ListBox1->setCurrentRow(-1);
    ListBox1->clearSelection();
}

void TF_CapturaTeclado::btnPadraoClick()
{
    AdicionaCaractere(QStringLiteral("\r"));
    AdicionaCaractere(QStringLiteral("\n"));
}

void TF_CapturaTeclado::B_ConfirmarClick()
{
    retornoModalResult = 1;
    close();
}

void TF_CapturaTeclado::B_SairClick()
{
    retornoModalResult = 2;
    close();
}

bool TF_CapturaTeclado::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return TF_Single_Form5::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || !isVisible())
        return TF_Single_Form5::eventFilter(watched, event);
    // Only the first delivery: a key passed on to parents is not seen again.
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : widget != this)
        return false;
    // The window sees the key before its controls and lets it through;
    // Enter is captured here instead of moving to the next control.
    for (const char32_t c : caracteresDaTecla(*static_cast<QKeyEvent*>(event)).toUcs4())
        FormKeyPress(QString::fromUcs4(&c, 1));
    return false;
}

void TF_CapturaTeclado::closeEvent(QCloseEvent* event)
{
    textoCapturado = Caracteres();
    TF_Single_Form5::closeEvent(event);
}

} // namespace workstations
