/*
 * Handles errors for the module's windows. Translate checks for the online-accounting marker and
 * tries the inconsistency viewer first. Otherwise it passes the message and its technical text to
 * MostraTraducao. MostraTraducao keeps the technical text, shows the database's translation of the
 * message in a frameless modal window, and paints the window's background once. A context menu on
 * the memo copies a report made of the shown text and the technical text.
 */
#include "TF_Erro.h"

#include "TF_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/ErrorRouter.h"
#include "ui_TF_Erro.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyle>

// The instance the header declares extern; it starts as null here.
TF_Erro* F_Erro = nullptr;

namespace {

const QString marcaContabil = QStringLiteral("CTB_ONLINE");

// A top-to-bottom gradient with a one-pixel border. The border rectangle is shrunk by one so its
// right and bottom edges stay inside the pixmap.
QPixmap fundo(const QSize& size)
{
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(0xF4, 0xF6, 0xFA));
    gradient.setColorAt(1, QColor(0xD9, 0xE1, 0xEC));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(QColor(0x7A, 0x8A, 0xA0));
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

// The database's texts may break lines with CR, LF or both.
QString linhasDoMemo(QString text)
{
    // CR LF must be replaced first, or "a\r\nb" would become two line breaks instead of one.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The message is bound to :1 and the function's result is read from the column aliased mensagem.
// Only database errors fall back to the raw text; any other exception propagates.
QString traducao(const QString& mensagem)
{
    try {
        db::TempQuery query;
        query->setSql(QStringLiteral("select kavro.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        query->paramByName(QStringLiteral("1")).setText(mensagem);
        query->open();
        return query->fieldByName(QStringLiteral("mensagem"))->asString();
    } catch (const db::DbError&) {
        // The database cannot answer (a lost connection, for one): the raw
        // text is all there is to show.
        return mensagem;
    }
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent)
    : ui::ModuleDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_ui(std::make_unique<Ui::TF_Erro>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("F_Erro"));
    Image1 = m_ui->Image1;
    Image2 = m_ui->Image2;
    Memo1 = m_ui->Memo1;
    SpeedButton1 = m_ui->SpeedButton1;

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Return and the keypad's Enter both close the window.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Enter closes the window wherever the focus is, the memo included.
    addAction(Fechar1);

    ui::ErrorRouter::connect(SpeedButton1, &QPushButton::clicked, this,
                             [this] { SpeedButton1Click(); });
    ui::ErrorRouter::connect(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    ui::ErrorRouter::connect(Copiarinformaestcnicas1, &QAction::triggered, this,
                             [this] { Copiarinformaestcnicas1Click(); });
    // The menu opens at the click, mapped from the memo's coordinates to the screen.
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Memo1->mapToGlobal(pos)); });
}

TF_Erro::~TF_Erro() = default;

void TF_Erro::Translate(QObject* Sender, const std::exception& E)
{
    Q_UNUSED(Sender)
    const QString mensagem = ui::ErrorRouter::messageOf(E);
    // An accounting error whose inconsistencies the viewer has shown needs no
    // further message; one for which none was recorded, or whose viewer could
    // not be shown, is reported like any other, or the failed operation would
    // pass unnoticed.
    if (mensagem.contains(marcaContabil)) {
        try {
            // If the viewer throws, the error is dropped here and the original message is reported
            // below.
            if (TF_ProcessarContabilizacaoInconsistencia::ProcessaInconsistencias(parentWidget()))
                return;
        } catch (const std::exception&) {
        }
    }
    // Only a database error carries a separate technical text; for any other error the report
    // repeats the message.
    const auto* erro = dynamic_cast<const db::DbError*>(&E);
    MostraTraducao(mensagem, erro ? erro->technical() : mensagem);
}

void TF_Erro::MostraTraducao(const QString& mensagem, const QString& tecnica)
{
    // The technical text is stored before the window shows, so the copy action reports the error
    // now displayed.
    sMensagemTecnica = tecnica;
    // Drawn when first shown: the window is made at library start, and most
    // sessions never show it.
    if (Image1->pixmap().isNull()) {
        // The background is drawn at the window's current size. The memo is made transparent so
        // the gradient shows through it.
        Image1->setPixmap(fundo(size()));
        Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
        Memo1->viewport()->setAutoFillBackground(false);
        Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    }
    Memo1->setPlainText(linhasDoMemo(Traducao(mensagem)));
    centerOnScreen();
    // Focus on the button lets Enter close at once.
    SpeedButton1->setFocus();
    showModal();
}

QString TF_Erro::Traducao(const QString& mensagem)
{
    return traducao(mensagem);
}

void TF_Erro::centerOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window keeps its position.
    if (!screen)
        return;
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TF_Erro::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

QString TF_Erro::InformacoesTecnicas() const
{
    // Every line break becomes CR LF, so a memo of "a\nb" is copied as "a\r\nb". The technical
    // text is first normalised by linhasDoMemo so its CR-only breaks also come out as CR LF.
    const QString fim = QStringLiteral("\r\n");
    QString memo = Memo1->toPlainText();
    memo.replace(QLatin1Char('\n'), fim);
    return QStringLiteral("****** Mensagem Exibida ******") + fim + memo + fim + fim +
           QStringLiteral("****** Mensagem Técnica ******") + fim +
           linhasDoMemo(sMensagemTecnica).replace(QLatin1Char('\n'), fim) + fim;
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QGuiApplication::clipboard()->setText(InformacoesTecnicas());
}
