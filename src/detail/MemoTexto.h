#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// A multi-line text box that gives back its text exactly as it was given or
// pasted. The text document behind a plain text box turns every line break
// (CR LF, LF, CR) into one kind of paragraph end, and its plain text turns
// non-breaking blanks into blanks: a stored text would change just by being
// shown and confirmed. The box remembers the break that ended each line.
class MemoTexto : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoTexto(QWidget* parent = nullptr);

    QString texto() const;
    void setTexto(const QString& texto);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void documentoMudou(int posicao);
    // The break a line typed in the box ends with: that of the text's lines.
    QString quebraPadrao() const;

    QStringList m_quebras; // the break after each line but the last, in order
    QString m_anterior;    // the document's text before its last change
    bool m_inserindo = false;
};
