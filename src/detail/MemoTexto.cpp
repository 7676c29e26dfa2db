#include "MemoTexto.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <utility>

namespace {

// The document's own end of a line in its raw text.
constexpr QChar fimDeLinha = QChar::ParagraphSeparator;

// The line breaks of `texto` in order, split as the document splits a text
// inserted into it: CR LF is one break; LF, CR, the paragraph separator and
// the frame marks are one each.
QStringList quebrasDe(const QString& texto)
{
    QStringList quebras;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n') {
            quebras << QStringLiteral("\r\n");
            ++i;
        } else if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == 0xFDD0 ||
                   c == 0xFDD1) {
            quebras << QString(QChar(c));
        }
    }
    return quebras;
}

} // namespace

MemoTexto::MemoTexto(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int posicao, int, int) { documentoMudou(posicao); });
}

QString MemoTexto::texto() const
{
    const QStringList linhas = document()->toRawText().split(fimDeLinha);
    QString texto = linhas.first();
    for (qsizetype i = 1; i < linhas.size(); ++i)
        texto += m_quebras.value(i - 1, quebraPadrao()) + linhas.at(i);
    return texto;
}

void MemoTexto::setTexto(const QString& texto)
{
    m_inserindo = true;
    setPlainText(texto);
    m_inserindo = false;
    m_quebras = quebrasDe(texto);
}

void MemoTexto::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText() || isReadOnly()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // The pasted text's own breaks replace those of the lines it is pasted over.
    const QTextCursor cursor = textCursor();
    const int primeira = document()->findBlock(cursor.selectionStart()).blockNumber();
    const int ultima = document()->findBlock(cursor.selectionEnd()).blockNumber();
    m_inserindo = true;
    QPlainTextEdit::insertFromMimeData(source);
    m_inserindo = false;
    const qsizetype linha = qMin<qsizetype>(primeira, m_quebras.size());
    m_quebras.remove(linha, qMin<qsizetype>(ultima - primeira, m_quebras.size() - linha));
    const QStringList coladas = quebrasDe(source->text());
    for (qsizetype i = 0; i < coladas.size(); ++i)
        m_quebras.insert(linha + i, coladas.at(i));
}

void MemoTexto::keyPressEvent(QKeyEvent* event)
{
    // A soft line break would be stored as a character no statement reads as
    // a new line: a typed one ends the line instead.
    if (event == QKeySequence::InsertLineSeparator && !isReadOnly()) {
        QTextCursor cursor = textCursor();
        cursor.insertBlock();
        setTextCursor(cursor);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoTexto::documentoMudou(int posicao)
{
    const QString atual = document()->toRawText();
    const QString anterior = std::exchange(m_anterior, atual);
    if (m_inserindo)
        return;
    // The document may report more than it changed: what changed lies between
    // the text both share at the start (from the reported position at most)
    // and the text both share at the end.
    qsizetype inicio = 0;
    const qsizetype menor = qMin(anterior.size(), atual.size());
    while (inicio < menor && inicio < posicao && anterior.at(inicio) == atual.at(inicio))
        ++inicio;
    qsizetype fimAnterior = anterior.size();
    qsizetype fimAtual = atual.size();
    while (fimAnterior > inicio && fimAtual > inicio &&
           anterior.at(fimAnterior - 1) == atual.at(fimAtual - 1)) {
        --fimAnterior;
        --fimAtual;
    }
    const qsizetype linha = QStringView(anterior).left(inicio).count(fimDeLinha);
    const qsizetype tiradas =
        QStringView(anterior).mid(inicio, fimAnterior - inicio).count(fimDeLinha);
    const qsizetype postas = QStringView(atual).mid(inicio, fimAtual - inicio).count(fimDeLinha);
    const QString padrao = quebraPadrao();
    m_quebras.remove(qMin(linha, m_quebras.size()),
                     qMax<qsizetype>(0, qMin(tiradas, m_quebras.size() - linha)));
    for (qsizetype i = 0; i < postas; ++i)
        m_quebras.insert(qMin(linha + i, m_quebras.size()), padrao);
}

QString MemoTexto::quebraPadrao() const
{
    return m_quebras.isEmpty() ? QStringLiteral("\n") : m_quebras.first();
}
